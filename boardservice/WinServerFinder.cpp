#include "WinServerFinder.h"

#include "SocketBase.h"

#include <cstring>

unsigned short g_usServerPortToUseByClient = 0;

char CWinServerFinder::m_szClientIPAddress[16] = {};

CWinServerFinder::CWinServerFinder(CWinServerFinderCallbackIntf* callback, const wchar_t*, const wchar_t**, int,
                                   const wchar_t*, bool)
    : m_callback(callback)
{
}

CWinServerFinder::~CWinServerFinder()
{
    Stop();
    Join();
}

unsigned short CWinServerFinder::FindServerPort(const wchar_t*, const wchar_t*, const wchar_t*, bool)
{
    return g_usServerPortToUseByClient;
}

bool CWinServerFinder::UseWinServerFinder()
{
    return g_usServerPortToUseByClient != 0;
}

unsigned short CWinServerFinder::GetServerPortNumber()
{
    return 0;
}

const char* CWinServerFinder::GetClientIPAddressAsString()
{
    strncpy(m_szClientIPAddress, CSocketBase::LOCALHOST_ADDRESS, sizeof m_szClientIPAddress - 1);
    m_szClientIPAddress[sizeof m_szClientIPAddress - 1] = '\0';
    return m_szClientIPAddress;
}
