/*
 * Routes each board call to one of up to four SDK facades, so that the view and the text editor
 * can use the same interface. The version-3 facade is made for both kinds, the other three for the
 * View kind only. Where both versions can answer, version 2 is preferred; where the needed facade
 * is absent, the caller gets a fixed 0 or -1 and no service call is made. Event handlers are
 * borrowed pointers, set apart from attaching and cleared in the destructor before any facade
 * goes.
 */
#include "BoardServiceFacades.h"

#include "OBSDK2.h"
#include "OBSDK2Advanced.h"
#include "OBSDK2BoardSettings.h"
#include "OBSDK3.h"
#include "OBSDK3Advanced.h"
#include "OBSDKInternal.h"

namespace {

// How the view asks for its board input.
const OBSDK_GESTURE_EVENT_FLAG kViewGestures = static_cast<OBSDK_GESTURE_EVENT_FLAG>(4);
const OBSDK_MOUSE_EVENT_FLAG kViewMouseEvents = OBSDK_MOUSE_EVENTS_AND_XY;
// Passed as the board for gestures and as the pointer for mouse events.
const int kAllBoards = -1;

} // namespace

CBoardServiceFacades::CBoardServiceFacades(Kind kind)
{
    if (kind == Kind::View) {
        m_version2.reset(new COBSDK2(false));
        m_advanced.reset(new COBSDK2Advanced());
    }
    m_version3.reset(new COBSDK3());
    // Built on *m_version3, so it can only be made after that facade exists.
    if (kind == Kind::View)
        m_advanced3.reset(new COBSDK3Advanced(*m_version3));
}

// The cores must not call handlers that are going; the borrowing facade
// goes before its base.
CBoardServiceFacades::~CBoardServiceFacades()
{
    SetEventHandlers(nullptr, nullptr, nullptr, nullptr);
    m_advanced3.reset();
    m_version3.reset();
    m_advanced.reset();
    m_version2.reset();
}

void CBoardServiceFacades::SetEventHandlers(COBSDK2EventHandler* version2, COBSDK2AdvancedEventHandler* advanced,
                                            COBSDK3EventHandler* version3, COBSDK3MessageReceivedEventHandler* messages)
{
    // Version 3 adds and removes handlers instead of replacing one, so the previous handler is
    // taken out first; otherwise both would stay registered. Null only removes, and setting the
    // same handler twice leaves it added once.
    if (m_version3) {
        m_version3->SetMessageReceivedEventHandler(messages);
        if (m_version3Handler)
            m_version3->RemoveEventHandler(m_version3Handler);
        m_version3Handler = version3;
        if (version3)
            m_version3->AddEventHandler(version3);
    }
    if (m_version2)
        m_version2->SetEventHandler(version2);
    if (m_advanced)
        m_advanced->SetEventHandler(advanced);
}

void CBoardServiceFacades::OBSDKAttach(COBSDKWnd& window)
{
    // A missing version-2 facade marks the Editor kind. Past this test m_advanced exists too,
    // since the constructor makes both together, and it is used below without a check.
    if (!m_version2) {
        m_version3->OBSDKAttach(window, false);
        return;
    }
    // Sent also while the service is away: each is recorded and sent again
    // once it is found.
    m_version2->OBSDKSendXMLToolChanges(true);
    m_version2->OBSDKAttach(window, true);
    m_version3->OBSDKAttach(window, true);
    // The requests that name the window come after both attaches.
    m_advanced->OBSDKSendGestures(window, kViewGestures, kAllBoards);
    m_version2->OBSDKSendMouseEvents(window, kViewMouseEvents, kAllBoards);
    m_advanced->OBSDKSendMultiPointContacts(true);
}

void CBoardServiceFacades::OBSDKDetachWnd(COBSDKWnd& window)
{
    // A View window was attached to both cores, so it has to leave both.
    if (m_version2)
        m_version2->OBSDKDetachWnd(window);
    m_version3->OBSDKDetach(window);
}

int CBoardServiceFacades::OBSDKSendMouseEvents(COBSDKWnd& window, int flag, int pointer)
{
    // The cast checks nothing: an unknown flag value is passed on as it is.
    const auto mouseFlag = static_cast<OBSDK_MOUSE_EVENT_FLAG>(flag);
    if (m_version2)
        return m_version2->OBSDKSendMouseEvents(window, mouseFlag, pointer);
    return m_version3->OBSDKSendMouseEvents(window, mouseFlag, pointer);
}

int CBoardServiceFacades::OBSDKGetBoardNumberFromPointerID(int pointerId)
{
    return m_version3->OBSDKGetBoardNumberFromPointerID(pointerId);
}

bool CBoardServiceFacades::OBSDKIsABoardConnected()
{
    if (m_version2)
        return m_version2->OBSDKIsABoardConnected();
    // Version 3 answers through its argument, so false is the result if the call writes nothing.
    bool connected = false;
    m_version3->OBSDKIsABoardConnected(connected);
    return connected;
}

int CBoardServiceFacades::OBSDKGetBoardCount()
{
    if (m_version2)
        return m_version2->OBSDKGetBoardCount();
    // Zero boards is likewise the answer if nothing is written.
    int count = 0;
    m_version3->OBSDKGetBoardCount(count);
    return count;
}

int CBoardServiceFacades::OBSDKProcessData()
{
    // The Editor kind has nothing to process here; its data goes through OBSDKProcessData3.
    return m_version2 ? m_version2->OBSDKProcessData() : 0;
}

int CBoardServiceFacades::OBSDKProcessData3(int count)
{
    return m_version3->OBSDKProcessData(count);
}

int CBoardServiceFacades::OBSDKGetBoardStatus(int board)
{
    // The Editor kind gets -1 without asking a board, as in the other advanced calls below.
    return m_advanced ? m_advanced->OBSDKGetBoardStatus(board) : -1;
}

int CBoardServiceFacades::OBSDKGetBoardCapabilities(int board, int capability)
{
    return m_advanced ? m_advanced->OBSDKGetBoardCapabilities(board, static_cast<OBSDK_BOARD_CAPABILITIES>(capability))
                      : -1;
}

int CBoardServiceFacades::OBSDKSendGestures(COBSDKWnd& window, int flag, int board)
{
    return m_advanced ? m_advanced->OBSDKSendGestures(window, static_cast<OBSDK_GESTURE_EVENT_FLAG>(flag), board) : -1;
}

int CBoardServiceFacades::OBSDKSetBoardToolXMLW(int board, const wchar_t* xml)
{
    return m_advanced ? m_advanced->OBSDKSetBoardToolXMLW(board, xml) : -1;
}

int CBoardServiceFacades::OBSDKSetBoardToolXMLExW(int board, const wchar_t* xml)
{
    // Uses the advanced form of version 3, unlike OBSDKSetBoardToolXMLW, which uses that of
    // version 2.
    return m_advanced3 ? m_advanced3->OBSDKSetBoardToolXMLExW(board, xml) : -1;
}

// Board queries go through a settings facade made on the view's facade for
// the one question.
int CBoardServiceFacades::OBSDKGetBoardModelNumber(int board)
{
    if (!m_version2)
        return 0;
    // The settings object lives for this call only and is given a plain pointer; m_version2 keeps
    // the ownership.
    COBSDK2BoardSettings settings(m_version2.get());
    return settings.OBSDKGetBoardModelNumber(board);
}

int CBoardServiceFacades::OBSDKGetBoardIntSetting(int setting, int board)
{
    if (!m_version2)
        return 0;
    COBSDK2BoardSettings settings(m_version2.get());
    return static_cast<int>(settings.OBSDKGetBoardIntSetting(static_cast<_OBSDK_BOARD_INT_SETTING>(setting), board));
}

int CBoardServiceFacades::OBSDKGetBoardDisplayRectangle(int board, int* a, int* b, int* c, int* d)
{
    // On this path the four output values are left untouched, so callers must look at the result
    // before reading them.
    if (!m_version2)
        return -1;
    COBSDK2BoardSettings settings(m_version2.get());
    return settings.OBSDKGetBoardDisplayRectangle(board, a, b, c, d);
}

int CBoardServiceFacades::OBSDKGetBoardDoubleClickZoneSize(int board)
{
    if (!m_version2)
        return 0;
    COBSDK2BoardSettings settings(m_version2.get());
    return settings.OBSDKGetBoardDoubleClickZoneSize(board);
}
