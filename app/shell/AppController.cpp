#include "AppController.h"

CAppController::CAppController()
    : QObject(nullptr)
{
    m_pServer = new CIPCServer(FindWindow(L"FoliosetWndClass"), this);
}

CAppController::~CAppController()
{
    delete m_pServer;
}

void CAppController::OnIPCMessageReceived(unsigned int message, int* data, int count)
{
    // Any local program can post here: only the one request with its one
    // value, 0 or 1, is taken. The emission is queued to the GUI thread.
    if (message != RegisterIPCMessage(L"UM_RURUD_MARKER_PASTE") || count != 1 || !data)
        return;
    const unsigned int value = static_cast<unsigned int>(data[0]);
    if (value <= 1)
        emit onMarkerScreenSnapper(static_cast<int>(value));
}
