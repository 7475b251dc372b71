// What the messaging tests share: byte tables written as hex, buffers made
// from them, a logger that keeps what it is told, and socket pairs.
#pragma once

#include "ErrorLogger.h"
#include "MessageBuffer.h"
#include "SmartPointer.h"

#include <sys/socket.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <sstream>
#include <string>
#include <vector>

namespace MessagingTest {

using Bytes = std::vector<uint8_t>;

// "00 0a ff" -> {0x00, 0x0a, 0xff}; blanks and commas are ignored.
inline Bytes Hex(const std::string& text)
{
    Bytes bytes;
    std::string digits;
    for (char c : text)
        if (isxdigit(static_cast<unsigned char>(c)))
            digits += c;
    for (size_t i = 0; i + 1 < digits.size(); i += 2)
        bytes.push_back(static_cast<uint8_t>(strtoul(digits.substr(i, 2).c_str(), nullptr, 16)));
    return bytes;
}

inline Bytes BytesOf(MessageBufferIntf* buffer)
{
    char* data = nullptr;
    uint32_t size = 0;
    if (buffer)
        buffer->GetInternalBuffer(&data, &size);
    return data ? Bytes(data, data + size) : Bytes();
}

// A buffer of exactly these bytes, so that a read past them is a read past
// the heap block.
inline CSmartPointer<MessageBufferIntf> BufferOf(const Bytes& bytes)
{
    CSmartPointer<MessageBufferIntf> buffer;
    char* data = bytes.empty() ? nullptr : new char[bytes.size()];
    if (data)
        memcpy(data, bytes.data(), bytes.size());
    CMessageBuffer::Create(&buffer, static_cast<uint32_t>(bytes.size()), data);
    return buffer;
}

inline std::string HexOf(const Bytes& bytes)
{
    std::ostringstream text;
    for (size_t i = 0; i < bytes.size(); ++i) {
        static const char digits[] = "0123456789ABCDEF";
        if (i)
            text << ' ';
        text << digits[bytes[i] >> 4] << digits[bytes[i] & 15];
    }
    return text.str();
}

// Installed for its own life.
class RecordingLogger : public CErrorLoggerIntf
{
public:
    RecordingLogger() { SetErrorLogger(this); }
    ~RecordingLogger() override { SetErrorLogger(nullptr); }
    void LogMessage(const char* text) override
    {
        std::lock_guard<std::mutex> lock(mutex);
        texts.push_back(text);
    }
    std::vector<std::string> Texts()
    {
        std::lock_guard<std::mutex> lock(mutex);
        return texts;
    }

private:
    std::mutex mutex;
    std::vector<std::string> texts;
};

// A connected pair of stream sockets, closed with the pair unless taken.
class SocketPair
{
public:
    SocketPair()
    {
        if (socketpair(AF_UNIX, SOCK_STREAM, 0, ends) != 0)
            ends[0] = ends[1] = -1;
    }
    ~SocketPair()
    {
        for (int end : ends)
            if (end != -1)
                close(end);
    }
    SocketPair(const SocketPair&) = delete;
    SocketPair& operator=(const SocketPair&) = delete;

    // Hands one end over to an owner that closes it.
    int Take(int which)
    {
        const int end = ends[which];
        ends[which] = -1;
        return end;
    }
    void Close(int which)
    {
        if (ends[which] != -1)
            close(ends[which]);
        ends[which] = -1;
    }

    int ends[2];
};

// Writes all bytes to a blocking descriptor.
inline bool WriteAll(int descriptor, const Bytes& bytes)
{
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = send(descriptor, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
        if (n <= 0)
            return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

} // namespace MessagingTest
