#include "IPCChannel.h"

#include <cstdint>
#include <cwchar>
#include <mutex>
#include <utility>

namespace {

// The class-name table every program of the suite holds in this order; the
// 1-based row is the pseudo handle. Row 26 repeats row 1 and is never found.
const wchar_t* const kClassNames[] = {
    L"QWidget",
    L"FoliosetWndClass",
    L"SnapperWndClass",
    L"PrintGrabWndClass",
    L"PrintGrab2WndClass",
    L"PrintGrab3WndClass",
    L"KeypadWndClass",
    L"AlignWndClass",
    L"KestroTrackWndClass",
    L"KestroViewWndClass",
    L"KestroFirmwareWndClass",
    L"KestroFlashWndClass",
    L"PortWizardWndClass",
    L"VossilyWndClass",
    L"DuoWndClass",
    L"ScreenSetupWndClass",
    L"FloatBarWndClass",
    L"InkLayerWndClass",
    L"PointerWndClass",
    L"BoardKitWndClass",
    L"SessionRecorderWndClass",
    L"BeamWndClass",
    L"CurtainWndClass",
    L"MagnifierWndClass",
    L"CalcPadWndClass",
    L"QWidget",
    L"ClipPlayerWndClass",
    L"VossilySlidesWndClass",
    L"LaunchPadWndClass",
    L"HubWndClass",
    L"MorvaneWndClass",
    L"TrevlinWndClass",
    L"OskaneWndClass",
    L"BoardServiceWndClass",
    L"GreeterWndClass",
};

std::mutex& starterLock()
{
    static std::mutex lock;
    return lock;
}

CIPCServer::EndpointStarter& starter()
{
    static CIPCServer::EndpointStarter current;
    return current;
}

} // namespace

HWND FindWindow(const wchar_t* className)
{
    if (!className)
        return reinterpret_cast<HWND>(std::uintptr_t(1));
    const std::uintptr_t rows = sizeof kClassNames / sizeof kClassNames[0];
    for (std::uintptr_t row = 0; row < rows; ++row)
        if (std::wcscmp(kClassNames[row], className) == 0)
            return reinterpret_cast<HWND>(row + 1);
    // Unknown names share the first row's handle, as every peer does.
    return reinterpret_cast<HWND>(std::uintptr_t(1));
}

unsigned int RegisterIPCMessage(const wchar_t* name)
{
    if (!name)
        return 0;
    // 32-bit arithmetic that wraps, as every peer computes it.
    std::uint32_t sum = 0;
    for (std::uint32_t position = 1; *name; ++name, ++position)
        sum += position * static_cast<std::uint32_t>(*name);
    return 0xC000u + static_cast<unsigned int>(sum % 0x3FFFu);
}

CIPCServer::CIPCServer(HWND handle, IIPCEventInterface* target)
    : m_handle(handle)
    , m_target(target)
{
    EndpointStarter start;
    {
        std::lock_guard<std::mutex> guard(starterLock());
        start = starter();
    }
    if (start)
        m_close = start(handle, target);
}

CIPCServer::~CIPCServer()
{
    if (m_close)
        m_close();
}

void CIPCServer::SetEndpointStarter(EndpointStarter newStarter)
{
    std::lock_guard<std::mutex> guard(starterLock());
    starter() = std::move(newStarter);
}

namespace {

CIPCClient::Poster& poster()
{
    static CIPCClient::Poster current;
    return current;
}

} // namespace

bool CIPCClient::PostMessage(HWND handle, unsigned int message, int* data, int count)
{
    const Poster current = poster();
    return current ? current(handle, message, data, count) : false;
}

void CIPCClient::SetPoster(Poster poster)
{
    ::poster() = std::move(poster);
}
