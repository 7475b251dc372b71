// Turns window and message-box styles around for right-to-left interface
// languages, asking the system's language settings.
#pragma once

#include "IGUILang.h"

class CBasicLayoutManager
{
public:
    // Binds the layout questions to the system's language settings; the
    // argument is not consulted.
    // Points m_pGUILang at the process-wide settings and returns them.
    static IGUILang* InitLayoutManager(IGUILang* guiLang = nullptr);

    // Adds the right-to-left extended window style (0x400000) when needed.
    static DWORD ReturnDialogStyleAccordingtoCurrentGUILang(DWORD& style);
    // Adds right alignment and right-to-left reading (0x180000) when needed.
    static DWORD ReturnMessageBoxStyleAccordingtoCurrentGUILang(DWORD& flags);

    // Whether the interface language reads right to left.
    static bool IsUIRightToLeft();

    static IGUILang* m_pGUILang;
    static CGenericGUILang m_BuildInGUILang;
};
