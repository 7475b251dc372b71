// The board service facades of the running program: the version-2 client
// over the shared client core. The advanced and version-3 facades come
// with the rest of the board service client; until then they are absent.
#pragma once

#include "IBoardServiceFacades.h"

#include <memory>

class COBSDK2;

class CBoardServiceFacades : public IBoardServiceFacades
{
public:
    CBoardServiceFacades();
    ~CBoardServiceFacades() override;

    COBSDK2* Version2() const { return m_version2.get(); }

    bool HasVersion2() const override { return m_version2 != nullptr; }
    bool HasVersion2Advanced() const override { return false; }
    bool HasVersion3() const override { return false; }
    bool HasVersion3Advanced() const override { return false; }
    void SetEventHandlers(COBSDK2EventHandler* version2, COBSDK2AdvancedEventHandler* advanced,
                          COBSDK3EventHandler* version3, COBSDK3MessageReceivedEventHandler* messages) override;
    void OBSDKAttach(COBSDKWnd& window) override;
    int OBSDKGetBoardNumberFromPointerID(int pointerId) override;
    bool OBSDKIsABoardConnected() override;
    int OBSDKGetBoardCount() override { return 0; }
    int OBSDKProcessData() override;
    int OBSDKProcessData3(int) override { return 0; }
    int OBSDKGetBoardStatus(int) override { return -1; }
    int OBSDKGetBoardCapabilities(int, int) override { return -1; }
    int OBSDKSendGestures(COBSDKWnd&, int, int) override { return -1; }
    int OBSDKSetBoardToolXMLW(int, const wchar_t*) override { return -1; }
    int OBSDKSetBoardToolXMLExW(int, const wchar_t*) override { return -1; }
    int OBSDKGetBoardModelNumber(int) override { return 0; }
    int OBSDKGetBoardIntSetting(int, int) override { return 0; }
    int OBSDKGetBoardDisplayRectangle(int, int*, int*, int*, int*) override { return -1; }
    int OBSDKGetBoardDoubleClickZoneSize(int) override { return 0; }

private:
    std::unique_ptr<COBSDK2> m_version2;
};
