// The board service facades of the running program. The whiteboard view
// has all four: the version-2 facade and its advanced form on the shared
// client core, and a version-3 facade with a core of its own and its
// advanced form. The in-place text editor has a version-3 facade alone.
#pragma once

#include "IBoardServiceFacades.h"

#include <memory>

class COBSDK2;
class COBSDK2Advanced;
class COBSDK3;
class COBSDK3Advanced;

class CBoardServiceFacades : public IBoardServiceFacades
{
public:
    enum class Kind { View, Editor };

    explicit CBoardServiceFacades(Kind kind = Kind::View);
    ~CBoardServiceFacades() override;

    COBSDK2* Version2() const { return m_version2.get(); }
    COBSDK3* Version3() const { return m_version3.get(); }

    bool HasVersion2() const override { return m_version2 != nullptr; }
    bool HasVersion2Advanced() const override { return m_advanced != nullptr; }
    bool HasVersion3() const override { return m_version3 != nullptr; }
    bool HasVersion3Advanced() const override { return m_advanced3 != nullptr; }
    void SetEventHandlers(COBSDK2EventHandler* version2, COBSDK2AdvancedEventHandler* advanced,
                          COBSDK3EventHandler* version3, COBSDK3MessageReceivedEventHandler* messages) override;
    // The view's window goes to both cores, with tool changes as XML,
    // gestures, mouse events for every board and multi-point contacts; the
    // editor's to its own core.
    void OBSDKAttach(COBSDKWnd& window) override;
    void OBSDKDetachWnd(COBSDKWnd& window) override;
    int OBSDKSendMouseEvents(COBSDKWnd& window, int flag, int pointer) override;
    int OBSDKGetBoardNumberFromPointerID(int pointerId) override;
    bool OBSDKIsABoardConnected() override;
    int OBSDKGetBoardCount() override;
    int OBSDKProcessData() override;
    int OBSDKProcessData3(int count) override;
    int OBSDKGetBoardStatus(int board) override;
    int OBSDKGetBoardCapabilities(int board, int capability) override;
    int OBSDKSendGestures(COBSDKWnd& window, int flag, int board) override;
    int OBSDKSetBoardToolXMLW(int board, const wchar_t* xml) override;
    int OBSDKSetBoardToolXMLExW(int board, const wchar_t* xml) override;
    int OBSDKGetBoardModelNumber(int board) override;
    int OBSDKGetBoardIntSetting(int setting, int board) override;
    int OBSDKGetBoardDisplayRectangle(int board, int* a, int* b, int* c, int* d) override;
    int OBSDKGetBoardDoubleClickZoneSize(int board) override;

private:
    // Borrowing facades go before the ones they borrow from.
    std::unique_ptr<COBSDK2> m_version2;
    std::unique_ptr<COBSDK2Advanced> m_advanced;
    std::unique_ptr<COBSDK3> m_version3;
    std::unique_ptr<COBSDK3Advanced> m_advanced3;
    // The version-3 handler added, taken out when another is set.
    COBSDK3EventHandler* m_version3Handler = nullptr;
};
