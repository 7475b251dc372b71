// What the board service reports to the capture tool's board client: one
// received message, dispatched by its id through the capture core's larger
// table to handlers that walk every camera target list; the same bytes as
// an int-array answer and, as text, as a tool description whose pointer id
// is looked up. A count that the bytes cannot hold must drop the message
// without reserving room for it.
#include "FuzzSupport.h"

#include "CaptureOBSDKEventHandlers.h"
#include "CaptureOBSDKInternal.h"
#include "IntArrayResponseMessage.h"
#include "MessageBuffer.h"

#include <clocale>
#include <cstring>
#include <string>

namespace {

unsigned g_sum = 0;

class Reader2 : public capture::COBSDK2AdvancedEventHandler, public capture::COBSDK2BoardSettingsEventHandler
{
public:
    void OnKestroTrackerDataEx(int, int count, COBSDKCameraTargetList* lists) override
    {
        for (int list = 0; list < count; ++list)
            for (int index = 0; index < lists[list].GetCount(); ++index) {
                COBSDKCameraTarget target;
                lists[list].GetAt(index, target);
                g_sum += static_cast<unsigned>(target.First()) + static_cast<unsigned>(target.Fourth());
            }
    }
};

class Reader3 : public capture::COBSDK3AdvancedEventHandler, public capture::COBSDK3BoardSettingsEventHandler
{
};

struct Client {
    Client() : core(2)
    {
        core.SetOBSDK2AdvancedEventHandler(&reader2);
        core.SetOBSDK2BoardSettingsEventHandler(&reader2);
        core.AddOBSDK3AdvancedEventHandler(&reader3);
        core.AddOBSDK3BoardSettingsEventHandler(&reader3);
    }
    capture::COBSDKInternal core;
    Reader2 reader2;
    Reader3 reader3;
};

CSmartPointer<MessageBufferIntf> BufferOf(const uint8_t* data, size_t size)
{
    char* bytes = size ? new char[size] : nullptr;
    if (bytes)
        memcpy(bytes, data, size);
    CSmartPointer<MessageBufferIntf> buffer;
    CMessageBuffer::Create(&buffer, static_cast<uint32_t>(size), bytes);
    return buffer;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    setlocale(LC_ALL, "C.UTF-8");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static Client* client = new Client;
    FuzzSupport::OutsideAccessWatch watch;
    client->core.QueueData(BufferOf(data, size));
    client->core.ProcessData(-1);

    CSmartPointer<CIntArrayResponseMessage> answer;
    CIntArrayResponseMessage::Create(&answer, 331, 0);
    if (answer->Deserialize(BufferOf(data, size)))
        g_sum += static_cast<unsigned>(answer->GetSize());

    const std::wstring text(data, data + size);
    g_sum += static_cast<unsigned>(capture::COBSDKInternal::GetPointerIDFromXML(text.c_str()));
    return 0;
}
