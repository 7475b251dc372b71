// The capture tool's launcher entries.
#include "CaptureBoardToolsLauncher.h"

#include "IPCChannel.h"

namespace capture
{

namespace
{
// Window show codes handed to the launch.
const int kHidden = 0;
const int kNormal = 1;
const int kShown = 5;
} // namespace

HWND CBoardToolsLauncher::FindTaviGuiWindow()
{
    return ::FindWindow(nullptr, L"TaviGui");
}

HWND CBoardToolsLauncher::StopTaviGui()
{
    return FindTaviGuiWindow();
}

HWND CBoardToolsLauncher::FindTaviServiceWindow()
{
    return ::FindWindow(nullptr, L"TaviController");
}

bool CBoardToolsLauncher::IsScreenCurtainInstalled()
{
    return IsApplicationInstalled(L"ScreenCurtain", true);
}

int CBoardToolsLauncher::StartTaviGui(CAtlString arguments, bool wait)
{
    return StartDiagApplication(nullptr, L"TaviGui", arguments, kNormal, wait);
}

int CBoardToolsLauncher::StartTaviGui(bool wait)
{
    return StartDiagApplication(nullptr, L"TaviGui", CAtlString(), kHidden, wait);
}

int CBoardToolsLauncher::UninstallTaviService(bool wait)
{
    return StartDiagApplication(nullptr, L"TaviService", L"-uninstall", kShown, wait);
}

int CBoardToolsLauncher::InstallTaviService(bool wait)
{
    return StartDiagApplication(nullptr, L"TaviService", L"-install", kShown, wait);
}

int CBoardToolsLauncher::StopTaviService(bool wait)
{
    return StartDiagApplication(nullptr, L"TaviService", L"-terminate", kHidden, wait);
}

int CBoardToolsLauncher::StartTaviService(bool wait)
{
    return StartDiagApplication(nullptr, L"TaviService", L"-start", kHidden, wait);
}

int CBoardToolsLauncher::StartVistrel(bool wait)
{
    return StartDiagApplication(nullptr, L"Vistrel", CAtlString(), kNormal, wait);
}

} // namespace capture
