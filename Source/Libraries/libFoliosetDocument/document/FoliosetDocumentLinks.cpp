// Following the links that objects carry, and the messages the document
// shows through its parent.
#include "FoliosetDocument.h"

#include <sys/stat.h>
#include <unistd.h>

#include "AnnotationFactory.h"
#include "IDocumentParent.h"
#include "IDocumentUIState.h"
#include "PageListModel.h"

namespace {

const int kAnswerYes = 6;

// A text shorter than the prefix answers false before any comparison, so an empty link matches no
// scheme.
bool StartsWithNoCase(const CAtlString& text, const wchar_t* prefix)
{
    const int length = static_cast<int>(wcslen(prefix));
    return text.GetLength() >= length && text.Left(length).CompareNoCase(prefix) == 0;
}

// Web addresses that only show something: the browser or the mail
// program. Any other scheme can reach or start something else.
bool IsPlainWebLink(const CAtlString& link)
{
    return StartsWithNoCase(link, L"http://") || StartsWithNoCase(link, L"https://") ||
           StartsWithNoCase(link, L"mailto:");
}

// A local file whose opening may run it: a program or a desktop entry.
bool MayRunWhenOpened(const COrvelFilePath& file)
{
    // The extension alone decides here: a desktop entry counts even without the execute
    // permission.
    if (file.GetFileExtension().CompareNoCase(L".desktop") == 0)
        return true;
    struct stat info;
    const CAtlStringA path = file.GetFilePathStringA_UTF8();
    // The regular-file test keeps folders out, whose execute bit only means they may be entered. A
    // file that cannot be examined answers false, so a missing one goes on to the open attempt and
    // its message without a question first.
    return ::stat(path.GetString(), &info) == 0 && S_ISREG(info.st_mode) && ::access(path.GetString(), X_OK) == 0;
}

} // namespace

// Returns 1 only when a link could not be opened and its message was not answered with yes. A link
// followed, declined by the user or of no handled kind gives 0. answeredYes becomes true only
// together with 0, after a failed file or page link; a failed web link gives 1 whatever the
// answer.
int CFoliosetDocument::ActivateLink(const CAtlString& link, bool& answeredYes)
{
    answeredYes = false;
    tagLINK_TYPE kind = LINK_TYPE_NONE;
    // The kinds are compared by their order, so one declared after LINK_TYPE_PAGE is left alone.
    if (FindFSLinkType(link, kind) != S_OK || kind > LINK_TYPE_PAGE)
        return 0;

    switch (kind) {
    case LINK_TYPE_URL:
        // A link from a received document does not reach another scheme
        // unless the user agrees.
        if (!IsPlainWebLink(link) && m_pParent && !m_pParent->ConfirmOpenLink(link))
            return 0;
        // Compared with S_OK and not with SUCCEEDED, because a document without a parent answers
        // S_FALSE, which SUCCEEDED would take for an opened link.
        if (OpenFSFileLink(link) != S_OK) {
            MessageBoxCantOpenWebLink(link);
            return 1;
        }
        return 0;
    case LINK_TYPE_FILE: {
        CAtlString target = link.Mid(7);
        const bool attachment = StartsWithNoCase(link, L"file://attachments");
        if (!attachment) {
            const COrvelFilePath file(target);
            // Taken back from the path object so that the question shows the same string that is
            // opened afterwards.
            target = file.GetFilePathString();
            if (MayRunWhenOpened(file) && m_pParent && !m_pParent->ConfirmOpenLink(target))
                return 0;
        }
        if (OpenFSFileLink(target) == S_OK)
            return 0;
        if (MessageBoxCantOpenFileLink() == kAnswerYes) {
            answeredYes = true;
            return 0;
        }
        return 1;
    }
    case LINK_TYPE_FIRSTPAGE:
        GetDocUIState()->ViewFirstPage();
        return 0;
    case LINK_TYPE_LASTPAGE:
        GetDocUIState()->ViewLastPage();
        return 0;
    case LINK_TYPE_PREVIOUSPAGE:
        GetDocUIState()->ViewPreviousPage();
        return 0;
    case LINK_TYPE_NEXTPAGE:
        GetDocUIState()->ViewNextPage();
        return 0;
    case LINK_TYPE_PAGE: {
        const PAGE_ID page = link.Mid(7);
        // Without a page list the link counts as one to an unknown page and ends in the same
        // message.
        if (m_pPageListModel && m_pPageListModel->IsValidPageID(page)) {
            GetDocUIState()->SetCurrentPage(page, true, false);
            return 0;
        }
        if (MessageBoxCantOpenPageLink() == kAnswerYes) {
            answeredYes = true;
            return 0;
        }
        return 1;
    }
    default:
        return 0;
    }
}

HRESULT CFoliosetDocument::OpenFSFileLink(const CAtlString& target)
{
    return m_pParent ? m_pParent->OpenFSFileLink(target) : S_FALSE;
}

HRESULT CFoliosetDocument::HandleQVKFileDrop(const COrvelFilePath& file)
{
    return m_pParent ? m_pParent->HandleQVKFileDrop(file) : E_UNEXPECTED;
}

HRESULT CFoliosetDocument::HandleQVIFileDrop(const CAtlArray<COrvelFilePath>& files)
{
    return m_pParent ? m_pParent->HandleQVIFileDrop(files) : E_UNEXPECTED;
}

int CFoliosetDocument::MessageBoxLostData()
{
    return m_pParent ? m_pParent->MessageBoxLostData() : 0;
}

int CFoliosetDocument::MessageBoxFileInUse()
{
    return m_pParent ? m_pParent->MessageBoxFileInUse() : 0;
}

int CFoliosetDocument::MessageBoxCantOpenDroppedFile(const CAtlString& file, long code)
{
    return m_pParent ? m_pParent->MessageBoxCantOpenDroppedFile(file, code) : 0;
}

int CFoliosetDocument::MessageBoxCantOpenWebLink(const CAtlString& link)
{
    return m_pParent ? m_pParent->MessageBoxCantOpenWebLink(link) : 0;
}

int CFoliosetDocument::MessageBoxCantOpenFileLink()
{
    // Without a parent the answer is yes, so ActivateLink reports such a failed link as 0 with
    // answeredYes set.
    return m_pParent ? m_pParent->MessageBoxCantOpenFileLink() : kAnswerYes;
}

int CFoliosetDocument::MessageBoxCantOpenPageLink()
{
    return m_pParent ? m_pParent->MessageBoxCantOpenPageLink() : kAnswerYes;
}
