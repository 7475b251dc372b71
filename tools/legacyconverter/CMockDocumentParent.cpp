/*
 * Stands in for a document's window where no user is present: it remembers the current page,
 * ignores change notices, declines file drops and answers message boxes at once with a fixed
 * value. No call waits for input, so a conversion cannot hang on a dialog.
 */
#include "CMockDocumentParent.h"

namespace {

// The message-box answer "abort".
const int kAbort = 3;

} // namespace

CMockDocumentParent::CMockDocumentParent(const PAGE_ID& currentPage) : m_currentPage(currentPage)
{
}

PAGE_ID CMockDocumentParent::GetCurrentPage()
{
    return m_currentPage;
}

// Only stores the page for GetCurrentPage; nothing is loaded or redrawn.
void CMockDocumentParent::SetCurrentPage(PAGE_ID page)
{
    m_currentPage = page;
}

void CMockDocumentParent::OnPageSizeChanged()
{
}

bool CMockDocumentParent::ConvertFile(const COrvelFilePath&, const COrvelFilePath&)
{
    return false;
}

HRESULT CMockDocumentParent::HandleQVKFileDrop(const COrvelFilePath&)
{
    // A failure code, so the caller can see that the drop was not handled.
    return E_NOTIMPL;
}

HRESULT CMockDocumentParent::HandleQVIFileDrop(const CAtlArray<COrvelFilePath>&)
{
    return E_NOTIMPL;
}

int CMockDocumentParent::MessageBoxAttachEXE(const CAtlString&)
{
    // Answers as if the user had pressed Abort.
    return kAbort;
}

int CMockDocumentParent::MessageBoxAttachBadShortcut()
{
    // 0 is not the number of any message-box button, so it matches none of the usual answers.
    return 0;
}

int CMockDocumentParent::MessageBoxDuplicateAttachment(const CAtlString&, bool)
{
    return kAbort;
}

int CMockDocumentParent::MessageBoxAttachmentNameTooLong()
{
    return 0;
}

int CMockDocumentParent::MessageBoxLostData()
{
    return 0;
}

int CMockDocumentParent::MessageBoxFileInUse()
{
    return 0;
}

int CMockDocumentParent::MessageBoxCantOpenDroppedFile(const CAtlString&, long)
{
    return 0;
}

int CMockDocumentParent::MessageBoxAttachmentFailed()
{
    return 0;
}

int CMockDocumentParent::MessageBoxCantOpenWebLink(const CAtlString&)
{
    return 0;
}

int CMockDocumentParent::MessageBoxCantOpenFileLink()
{
    return kAbort;
}

int CMockDocumentParent::MessageBoxCantOpenPageLink()
{
    return kAbort;
}

HRESULT CMockDocumentParent::OpenFSFileLink(const CAtlString&)
{
    return kAbort;
}

void CMockDocumentParent::OnThumbnailChanged(PAGE_ID)
{
}

void CMockDocumentParent::RedrawPage(tagRECT)
{
}

void CMockDocumentParent::MessageBoxDocInvalid(const CAtlString&, const CAtlString&)
{
}

int CMockDocumentParent::MessageBoxCrashRecovery()
{
    return kAbort;
}

void CMockDocumentParent::OpenNewInstanceForCrashRecovery(const CAtlString&)
{
}
