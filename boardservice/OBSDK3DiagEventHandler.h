// The event handler of the board service's version-3 diagnostics events:
// those of version 2 but the three-value hardware version, with the raw
// controller data. Texts and byte blocks are valid during the call only.
// Every callback has an empty default.
#pragma once

class COBSDK3DiagEventHandler
{
public:
    virtual ~COBSDK3DiagEventHandler();

    virtual void OnKestroFWFlashCompletedPercentage(int) {}
    virtual void OnKestroFWFlashTotalPercentage(int) {}
    virtual void OnKestroFWFlashResult(bool) {}
    virtual void OnKestroAllAliveCams(bool) {}
    virtual void OnKestroFWFlashWizardFileNameA(char*) {}
    virtual void OnKestroFWFlashWizardFileNameW(wchar_t*) {}
    virtual void OnKestroFWFlashWizardResult(int) {}
    virtual void OnKestroViewData(unsigned char*, int, unsigned char, unsigned char) {}
    virtual void OnKestroDeviceTargetSector(int, int, int) {}
    virtual void OnRowDelay(int, int, int) {}
    virtual void OnFrameDelay(int, int, int) {}
    virtual void OnStartCol(int, int, int) {}
    virtual void OnStartRow(int, int, int) {}
    virtual void OnAtodGain(int, unsigned char, unsigned char, unsigned char) {}
    virtual void OnIntegration(int, int, int) {}
    virtual void OnKestroSerialNumsW(int, int, wchar_t*, int) {}
    virtual void OnKestroSerialNumsA(int, int, char*, int) {}
    virtual void OnKestroFWVersions(int, int, unsigned char, int, int) {}
    virtual void OnKestroFWUpgradeInfo(int, unsigned char, int, int) {}
    virtual void OnKestroFWChecksums(int, int, unsigned char, int) {}
    virtual void OnFirmwareChecksumsA(int, int, unsigned char, char*) {}
    virtual void OnFirmwareChecksumsW(int, int, unsigned char, wchar_t*) {}
    virtual void OnKestroCalibrationData(unsigned char*, int) {}
    virtual void OnFendraFWVersions(int, unsigned char, int, int) {}
    virtual void OnFendraFWChecksums(int, unsigned char, int) {}
    virtual void OnFendraPresent(int) {}
    virtual void OnFendraCheckUpgrade(int) {}
    virtual void OnFendraFlashPercentage(int) {}
    virtual void OnFendraFlashStep(int) {}
    virtual void OnFendraFlashError(int) {}
    virtual void OnFendraButtonEvent(int) {}
    virtual void OnFendraQueryResult(int, int, int) {}
    virtual void OnDeviceCheckUpgrade(int, int) {}
    virtual void OnDeviceFlashPercentage(int) {}
    virtual void OnDeviceFlashStep(int) {}
    virtual void OnDeviceFlashError(int) {}
    virtual void OnDeviceHardwareVersionA(int, int, char*) {}
    virtual void OnDeviceHardwareVersionW(int, int, wchar_t*) {}
    virtual void OnGetHardwareParameter(int, int, double) {}
    virtual void OnGetIntHardwareParameter(int, int, int) {}
    virtual void OnRawDataFromController(int, int, unsigned char*, int) {}
};
