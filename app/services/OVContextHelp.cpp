#include "OVContextHelp.h"

#include "OnlineHelp.h"

OVContextHelp* OVContextHelp::m_HelpInstance = nullptr;

OVContextHelp::OVContextHelp()
{
    m_pages[FoliosetSoftware] = CAtlString(L"FSFoliosetSoftware.htm");
    m_pages[ObjectProperties] = CAtlString(L"FSChangingObjectProperties.htm");
    m_pages[NoPage] = CAtlString(L"");
    m_pages[LinkObject] = CAtlString(L"FSAddingLinkObject.htm");
    m_pages[AttachingSounds] = CAtlString(L"FSAttachingSounds.htm");
    m_pages[PropertiesTab] = CAtlString(L"FSChangingObjectProperties.htm");
    m_pages[WhiteboardView] = CAtlString(L"FSChangingObjectProperties.htm");
    m_pages[SavingFile] = CAtlString(L"FSSavingFoliosetFile.htm");
    m_pages[ExportingFiles] = CAtlString(L"FSExportingFiles.htm");
    m_pages[Gallery] = CAtlString(L"FSGallery.htm");
    m_pages[GalleryTab] = CAtlString(L"FSGallery.htm");
    m_pages[AttachingCopyFile] = CAtlString(L"FSAttachingCopyFile.htm");
    m_pages[EditingText] = CAtlString(L"FSEditingText.htm");
    m_pages[ScreenSnapperToolbar] = CAtlString(L"ScreenSnapperToolbar.htm");
}

OVContextHelp* OVContextHelp::instance()
{
    if (!m_HelpInstance)
        m_HelpInstance = new OVContextHelp;
    return m_HelpInstance;
}

void OVContextHelp::displayHelpTopic(HelpTopic topic)
{
    // An unknown topic gets an empty page: the help opens without a context.
    const CAtlString page = instance()->m_pages[topic];
    DisplayOnlineHelp(page);
}
