// The capture tool's companion-tool launcher: the main program's launcher
// and the entries only the capture tool carries (the board service's own
// programs and the screen shade check).
#pragma once

#include "BoardToolsLauncher.h"

namespace capture
{

class CBoardToolsLauncher : public ::CBoardToolsLauncher
{
public:
    // The window look-ups go by class name only, so they answer what the
    // channel answers for no class name.
    HWND FindTaviGuiWindow();
    // Looks the window up and stops nothing.
    HWND StopTaviGui();
    HWND FindTaviServiceWindow();
    // Whether the screen shade stands in the main product's folder.
    bool IsScreenCurtainInstalled();

    // Each starts its program from the board drivers' folder and answers
    // what StartDiagApplication answers; the flag is passed on.
    int StartTaviGui(CAtlString arguments, bool wait);
    int StartTaviGui(bool wait);
    int UninstallTaviService(bool wait);
    int InstallTaviService(bool wait);
    int StopTaviService(bool wait);
    int StartTaviService(bool wait);
    int StartVistrel(bool wait);

    // The table-orientation tool is not part of this build.
    int StartTableOrient(bool) { return -1; }
    HWND FindTableOrientWindow() { return nullptr; }
};

} // namespace capture
