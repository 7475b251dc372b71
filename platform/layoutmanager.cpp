// Right-to-left style adjustments.
#include "layoutmanager.h"

#include "LinuxGUILangSettings.h"

namespace
{
const DWORD kRightToLeftWindowStyle = 0x400000;
const DWORD kRightToLeftMessageBoxFlags = 0x180000;
} // namespace

IGUILang* CBasicLayoutManager::m_pGUILang = nullptr;
CGenericGUILang CBasicLayoutManager::m_BuildInGUILang;

IGUILang* CBasicLayoutManager::InitLayoutManager(IGUILang* /*guiLang*/)
{
    m_pGUILang = CLinuxGUILangSettings::GetInstance();
    return m_pGUILang;
}

DWORD CBasicLayoutManager::ReturnDialogStyleAccordingtoCurrentGUILang(DWORD& style)
{
    // The pointer is bound on first use, so callers need no earlier InitLayoutManager call;
    // without this check the query below would go through a null pointer.
    if (!m_pGUILang)
        InitLayoutManager();
    // Bits are added to the caller's own variable as well as returned. A left-to-right language
    // leaves the value alone and does not clear the bit if it was already set.
    if (m_pGUILang->IsUIRightToLeft())
        style |= kRightToLeftWindowStyle;
    return style;
}

DWORD CBasicLayoutManager::ReturnMessageBoxStyleAccordingtoCurrentGUILang(DWORD& flags)
{
    if (!m_pGUILang)
        InitLayoutManager();
    if (m_pGUILang->IsUIRightToLeft())
        flags |= kRightToLeftMessageBoxFlags;
    return flags;
}

bool CBasicLayoutManager::IsUIRightToLeft()
{
    if (!m_pGUILang)
        InitLayoutManager(nullptr);
    return m_pGUILang->IsUIRightToLeft();
}
