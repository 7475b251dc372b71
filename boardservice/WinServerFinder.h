// The fallback finder of the board service's port, by window name and
// preference keys. Nothing on this platform records the port that way: it
// finds no port and its thread never calls back, so a core that falls back
// to it stays unconnected.
#pragma once

#include "ThreadBase.h"

class CWinServerFinderCallbackIntf
{
public:
    virtual ~CWinServerFinderCallbackIntf() = default;
    virtual void OnWinServerPortFound(unsigned short port) = 0;
};

// The fallback port; no operation of the suite changes it from 0.
extern unsigned short g_usServerPortToUseByClient;

class CWinServerFinder : public CThreadBase
{
public:
    // Only the callback is kept.
    CWinServerFinder(CWinServerFinderCallbackIntf* callback, const wchar_t* windowName, const wchar_t** keyPaths,
                     int keyPathCount, const wchar_t* valueName, bool flag);
    ~CWinServerFinder() override;

    static unsigned short FindServerPort(const wchar_t* windowName, const wchar_t* keyPath, const wchar_t* valueName,
                                         bool flag);
    static bool UseWinServerFinder();
    static unsigned short GetServerPortNumber();
    // "127.0.0.1", kept in m_szClientIPAddress.
    static const char* GetClientIPAddressAsString();

    void Run() override {}

    static char m_szClientIPAddress[16];

private:
    // Kept for the lookups that never find a port here.
    [[maybe_unused]] CWinServerFinderCallbackIntf* m_callback;
};
