// Opens web pages, PDF files and a calculator in the user's desktop programs:
// the desktop's own opener first, then a fixed list of well-known programs
// found on the search path. Programs get their arguments directly, never
// through a shell.
#pragma once

#include "AtlString.h"

// Desktop classes answered by GetDesktopEnvironment.
enum DesktopEnvironment {
    DesktopNoSession = 0,
    DesktopKDE = 1,
    DesktopGNOME = 2,
    DesktopOther = 3
};

// The desktop the user is logged into, from the session variables.
int GetDesktopEnvironment();

// Starts the first program of the null-terminated name list that exists in a
// PATH folder (PATH order first, then list order), detached, with argument as
// its only argument (none when empty). True when a program was found.
bool LaunchApp(const char* const* names, const CAtlString& argument);

class CAppLauncher {
public:
    // Desktop openers: waited for; true when the opener ended in time or is
    // still running then (it is never stopped: it may be the user's browser).
    static bool OpenKDEBrowser(const CAtlString& url);
    static bool OpenGnomeBrowser(const CAtlString& url);
    static bool OpenKDEPDF(const CAtlString& path);
    static bool OpenGnomePDF(const CAtlString& path);

    // The fixed program lists.
    static bool OpenOtherBrowser(const CAtlString& url);
    static bool OpenOtherPDF(const CAtlString& path);
    static bool OpenKDECalculator();
    static bool OpenGnomeCalculator();
    static bool OpenOtherCalculator();

    // The choice by desktop.
    static void OpenDefaultBrowser(const CAtlString& url);
    static bool OpenDefaultBrowserForHelp(const CAtlString& url);
    static bool OpenPDFViewer(const CAtlString& path);
    static bool OpenCalculator();

    // How long a desktop opener is waited for; 30000 ms unless changed.
    static void SetOpenerWaitMs(int milliseconds);
};
