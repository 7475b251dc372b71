// What the board service reports to the board client: one received message,
// dispatched by its id to handlers of every kind of both interface
// versions. The handlers read every text to its end and every byte block
// to its size, so a report that leaves a text unterminated or a size past
// its block is caught.
#include "FuzzSupport.h"

#include "MessageBuffer.h"
#include "OBSDK2BoardSettingsEventHandler.h"
#include "OBSDK2DiagEventHandler.h"
#include "OBSDK2TestEventHandler.h"
#include "OBSDK3BoardSettingsEventHandler.h"
#include "OBSDK3DiagEventHandler.h"
#include "OBSDK3TestEventHandler.h"
#include "OBSDKInternal.h"

#include <clocale>
#include <cstring>
#include <cwchar>

namespace {

unsigned g_sum = 0;

void ReadText(const char* text)
{
    if (text)
        g_sum += static_cast<unsigned>(std::strlen(text));
}

void ReadText(const wchar_t* text)
{
    if (text)
        g_sum += static_cast<unsigned>(std::wcslen(text));
}

void ReadBytes(const unsigned char* bytes, int size)
{
    for (int i = 0; bytes && i < size; ++i)
        g_sum += bytes[i];
}

template <class Diag> class Reader : public Diag
{
public:
    void OnKestroFWFlashWizardFileNameA(char* text) override { ReadText(text); }
    void OnKestroFWFlashWizardFileNameW(wchar_t* text) override { ReadText(text); }
    void OnKestroViewData(unsigned char* bytes, int size, unsigned char, unsigned char) override
    {
        ReadBytes(bytes, size);
    }
    void OnKestroSerialNumsW(int, int, wchar_t* text, int) override { ReadText(text); }
    void OnKestroSerialNumsA(int, int, char* text, int) override { ReadText(text); }
    void OnFirmwareChecksumsW(int, int, unsigned char, wchar_t* text) override { ReadText(text); }
    void OnFirmwareChecksumsA(int, int, unsigned char, char* text) override { ReadText(text); }
    void OnKestroCalibrationData(unsigned char* bytes, int size) override { ReadBytes(bytes, size); }
    void OnDeviceHardwareVersionA(int, int, char* text) override { ReadText(text); }
    void OnDeviceHardwareVersionW(int, int, wchar_t* text) override { ReadText(text); }
};

class Reader2 : public Reader<COBSDK2DiagEventHandler>
{
public:
    void OnDeviceHardwareVersion(int, char* text, int) override { ReadText(text); }
};

class Reader3 : public Reader<COBSDK3DiagEventHandler>
{
public:
    void OnRawDataFromController(int, int, unsigned char* bytes, int size) override { ReadBytes(bytes, size); }
};

struct Client {
    Client() : core(2)
    {
        core.SetOBSDK2BoardSettingsEventHandler(&settings2);
        core.SetOBSDK2DiagEventHandler(&diag2);
        core.SetOBSDK2TestEventHandler(&test2);
        core.AddOBSDK3BoardSettingsEventHandler(&settings3);
        core.AddOBSDK3DiagEventHandler(&diag3);
        core.AddOBSDK3TestEventHandler(&test3);
    }
    COBSDKInternal core;
    COBSDK2BoardSettingsEventHandler settings2;
    Reader2 diag2;
    COBSDK2TestEventHandler test2;
    COBSDK3BoardSettingsEventHandler settings3;
    Reader3 diag3;
    COBSDK3TestEventHandler test3;
};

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
    char* bytes = size ? new char[size] : nullptr;
    if (bytes)
        memcpy(bytes, data, size);
    CSmartPointer<MessageBufferIntf> buffer;
    CMessageBuffer::Create(&buffer, static_cast<uint32_t>(size), bytes);
    client->core.QueueData(buffer);
    client->core.ProcessData(-1);
    return 0;
}
