// What the board service sends the board client: one received message,
// read as the message of its id by every payload class of the client. The
// first byte gives the number of ints (1 to 8) the variable-int classes
// expect; the rest is the message. Whatever a class accepts must read back
// the same once written, and the exact classes must write back the bytes
// they read.
#include "FuzzSupport.h"

#include "BoardPayloadCheck.h"
#include "MessageBuffer.h"

#include <clocale>
#include <cstring>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    setlocale(LC_ALL, "C.UTF-8");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    FuzzSupport::OutsideAccessWatch watch;
    const int count = 1 + data[0] % 8;
    char* bytes = size > 1 ? new char[size - 1] : nullptr;
    if (bytes)
        memcpy(bytes, data + 1, size - 1);
    CSmartPointer<MessageBufferIntf> buffer;
    CMessageBuffer::Create(&buffer, static_cast<uint32_t>(size - 1), bytes);
    const std::string broken = CheckEveryBoardPayload(buffer, count);
    FuzzSupport::Check(broken.empty(), broken.c_str());
    return 0;
}
