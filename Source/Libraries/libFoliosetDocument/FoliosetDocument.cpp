/*
 * Stores the document's state as plain values behind getters and setters, with no notification
 * sent when one changes. Object ids come from a counter, and the links between assessments and
 * pages live in one map that is searched by key in one direction and by value in the other. Page
 * list, theme controller, graph and temporary-file manager are answered as null, so callers have
 * to test them before use.
 */
#include "FoliosetDocument.h"

CFoliosetDocument::CFoliosetDocument(const COrvelDirectoryPath& workingDirectory)
    : m_nNextObjectID(0),
      m_bOpenedOldFolioset(false),
      m_bNeedsUserName(false),
      m_bLoadedFSK(false),
      m_eSaveFormat(XSAVE_NORMAL),
      m_bThemeDesignMode(false),
      m_pFSTallixManager(nullptr),
      m_WorkingDirectory(workingDirectory)
{
}

CFoliosetDocument::~CFoliosetDocument() {}

CFoliosetNotifier* CFoliosetDocument::GetNotifier()
{
    return &m_Notifier;
}

ANNOTATION_ID CFoliosetDocument::GetNextUniqueObjectID()
{
    // Hands out the current value and then steps on: a new document gives 0, then 1, then 2. Ids
    // are not taken back, so one that was given out does not return while the counter has room.
    return m_nNextObjectID++;
}

boost::shared_ptr<IPageListController> CFoliosetDocument::GetPageListController()
{
    return boost::shared_ptr<IPageListController>();
}

boost::shared_ptr<IPageListModel> CFoliosetDocument::GetPageListModel()
{
    return boost::shared_ptr<IPageListModel>();
}

boost::shared_ptr<IFoliosetThemeController> CFoliosetDocument::GetThemeController()
{
    return boost::shared_ptr<IFoliosetThemeController>();
}

boost::shared_ptr<IFoliosetRdf> CFoliosetDocument::GetRdf()
{
    return boost::shared_ptr<IFoliosetRdf>();
}

ITempFileManager* CFoliosetDocument::GetTempFileManager()
{
    // Callers must cope with null; GetPagesFromGalleryItem, for one, answers E_POINTER to it.
    return nullptr;
}

bool CFoliosetDocument::isOpenedOldFolioset()
{
    return m_bOpenedOldFolioset;
}

void CFoliosetDocument::setOpenedOldFolioset(bool opened)
{
    m_bOpenedOldFolioset = opened;
}

void CFoliosetDocument::SetNeedsUserName(bool needs)
{
    m_bNeedsUserName = needs;
}

bool CFoliosetDocument::GetNeedsUserName()
{
    return m_bNeedsUserName;
}

bool CFoliosetDocument::LoadedFSK()
{
    return m_bLoadedFSK;
}

XSAVE CFoliosetDocument::GetShouldSaveFormat()
{
    return m_eSaveFormat;
}

void CFoliosetDocument::SetShouldSaveFormat(XSAVE format)
{
    m_eSaveFormat = format;
}

void CFoliosetDocument::SetThemeDesignMode(bool on)
{
    m_bThemeDesignMode = on;
}

bool CFoliosetDocument::GetThemeDesignMode()
{
    return m_bThemeDesignMode;
}

void CFoliosetDocument::SetFSTallixManager(ITallixFSManager* manager)
{
    m_pFSTallixManager = manager;
}

ITallixFSManager* CFoliosetDocument::GetFSTallixManager()
{
    return m_pFSTallixManager;
}

COrvelDirectoryPath CFoliosetDocument::GetWorkingDirectory()
{
    return m_WorkingDirectory;
}

COrvelFilePath CFoliosetDocument::GetSuggestedSaveAsName()
{
    return m_SuggestedSaveAsName;
}

void CFoliosetDocument::SetSuggestedSaveAsName(const COrvelFilePath& name)
{
    m_SuggestedSaveAsName = name;
}

COrvelFilePath CFoliosetDocument::GetOrignalFileName()
{
    return m_OriginalFileName;
}

void CFoliosetDocument::SetOrignalFileName(COrvelFilePath name)
{
    m_OriginalFileName = name;
}

void CFoliosetDocument::clearMapAssessmentId()
{
    m_AssessmentToPage.clear();
}

AssessmentToPageMap CFoliosetDocument::GetAssessmentToPageMap()
{
    // Returned by value, so changes to the result do not reach the document.
    return m_AssessmentToPage;
}

void CFoliosetDocument::updateMapAssessmentId(const unsigned short* assessmentId, const unsigned short* pageId)
{
    // An assessment has one page at a time: linking A to P1 and later A to P2 leaves only P2.
    m_AssessmentToPage[Tallix::StringBuffer(assessmentId)] = Tallix::StringBuffer(pageId);
}

PAGE_ID CFoliosetDocument::getPageID(const unsigned short* assessmentId)
{
    // Uses find rather than the index operator, which would add an empty entry for an unknown
    // assessment. Unknown ids give an empty page id.
    AssessmentToPageMap::const_iterator found = m_AssessmentToPage.find(Tallix::StringBuffer(assessmentId));
    if (found == m_AssessmentToPage.end())
        return PAGE_ID();
    return CAtlString(found->second);
}

CAtlString CFoliosetDocument::getAssessmentGuid(PAGE_ID page)
{
    const Tallix::StringBuffer wanted(page);
    // The map is keyed by assessment, so finding one by its page means walking the entries. If A
    // and B both point to P1, the one that comes first in map order is returned; no match gives an
    // empty string.
    for (AssessmentToPageMap::const_iterator entry = m_AssessmentToPage.begin(); entry != m_AssessmentToPage.end();
         ++entry) {
        if (entry->second == wanted)
            return CAtlString(entry->first);
    }
    return CAtlString();
}
