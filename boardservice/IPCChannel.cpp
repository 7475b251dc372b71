/*
 * Turns class names into pseudo handles, handles into handshakes and message names into numbers by
 * computation alone, so programs agree on them without asking each other. It also defines the
 * channel's shared connection manager and locks. Of the Win32-shaped calls, some forward to these
 * functions or to CIPCClient, and the sends do nothing.
 */
#include "IPCChannel.h"

#include <cstdint>
#include <cwchar>

// New names belong at the end: inserting or moving a row changes the handles of those after it,
// and with them the handshakes under which ports are recorded.
const wchar_t* const g_classNameArrayIPC[35] = {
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

CSCriticalSection csLockHandlingFile_G;
CSCriticalSection csLockPrinting_G;
CConnectionManager connManager_G;

HWND FindWindowClassID(const wchar_t* className)
{
    if (!className)
        return reinterpret_cast<HWND>(std::uintptr_t(1));
    const std::uintptr_t rows = sizeof g_classNameArrayIPC / sizeof g_classNameArrayIPC[0];
    // The first match wins: "SnapperWndClass" in the third row gives 3, and "QWidget" gives 1
    // although it appears again further down.
    for (std::uintptr_t row = 0; row < rows; ++row)
        if (std::wcscmp(g_classNameArrayIPC[row], className) == 0)
            return reinterpret_cast<HWND>(row + 1);
    // Unknown names share the first row's handle, as every peer does.
    return reinterpret_cast<HWND>(std::uintptr_t(1));
}

HWND FindWindow(const wchar_t* className)
{
    return FindWindowClassID(className);
}

unsigned int RegisterIPCMessage(const wchar_t* name)
{
    if (!name)
        return 0;
    // 32-bit arithmetic that wraps, as every peer computes it.
    std::uint32_t sum = 0;
    // Position counts as well as character: "AB" gives 1 * 65 + 2 * 66 = 197, and so 0xC0C5, while
    // "BA" gives 196.
    for (std::uint32_t position = 1; *name; ++name, ++position)
        sum += position * static_cast<std::uint32_t>(*name);
    // The result lies between 0xC000 and 0xFFFE, so it never equals the 0 that stands for no name.
    // Different names can share a number.
    return 0xC000u + static_cast<unsigned int>(sum % 0x3FFFu);
}

void ConvertHWNDToHandshake(HWND handle, unsigned char* out)
{
    static const char prefix[] = "FoliosetIPC";
    static const char digits[] = "0123456789ABCDEF";
    // The caller provides room for 16 bytes. Handle 34 is 0x22 and gives "FoliosetIPC0022".
    const unsigned value = static_cast<unsigned>(reinterpret_cast<std::uintptr_t>(handle) & 0xFFFFu);
    unsigned char* cursor = out;
    for (const char* c = prefix; *c; ++c)
        *cursor++ = static_cast<unsigned char>(*c);
    for (int shift = 12; shift >= 0; shift -= 4)
        *cursor++ = static_cast<unsigned char>(digits[(value >> shift) & 0xF]);
    *cursor = 0;
}

bool PostMessage(HWND target, unsigned int message, unsigned int wParam, long lParam)
{
    // Both values travel as int, so lParam has to fit one.
    int values[2] = {static_cast<int>(wParam), static_cast<int>(lParam)};
    return CIPCClient::PostMessage(target, message, values, 2);
}

long SendMessage(HWND, unsigned int, unsigned int, long)
{
    return 0;
}

long SendMessageTimeout(HWND, unsigned int, unsigned int, long, unsigned int, unsigned int, unsigned long*)
{
    return 0;
}

unsigned int RegisterWindowMessage(const wchar_t* name)
{
    return RegisterIPCMessage(name);
}

HWND FindWindow(const wchar_t* className, const wchar_t*)
{
    return FindWindowClassID(className);
}
