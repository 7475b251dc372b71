#include "BoardServiceFacades.h"

#include "OBSDK2.h"

CBoardServiceFacades::CBoardServiceFacades() : m_version2(new COBSDK2(false))
{
}

// The core must not call a handler that is going.
CBoardServiceFacades::~CBoardServiceFacades()
{
    if (m_version2)
        m_version2->SetEventHandler(nullptr);
}

void CBoardServiceFacades::SetEventHandlers(COBSDK2EventHandler* version2, COBSDK2AdvancedEventHandler*,
                                            COBSDK3EventHandler*, COBSDK3MessageReceivedEventHandler*)
{
    m_version2->SetEventHandler(version2);
}

void CBoardServiceFacades::OBSDKAttach(COBSDKWnd& window)
{
    m_version2->OBSDKAttach(window, true);
}

int CBoardServiceFacades::OBSDKGetBoardNumberFromPointerID(int pointerId)
{
    return m_version2->OBSDKGetBoardNumberFromPointerID(pointerId);
}

// The client does not read the boards' status yet: it knows of none.
bool CBoardServiceFacades::OBSDKIsABoardConnected()
{
    return OBSDKGetBoardCount() > 0;
}

int CBoardServiceFacades::OBSDKProcessData()
{
    return m_version2->OBSDKProcessData();
}
