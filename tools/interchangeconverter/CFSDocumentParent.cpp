/*
 * Stands in for a document's window without opening one. The only state is the current page, which
 * the constructor and SetCurrentPage store and GetCurrentPage hands back. The other methods ignore
 * their arguments, change nothing and return at once. A message box answers with a fixed number, 3
 * or 0 depending on the question, so a caller never waits for input.
 */
#include "CFSDocumentParent.h"

namespace {

// The message-box answer "abort".
const int kAbort = 3;

} // namespace

// With the header's default argument the page is a value-initialised PAGE_ID until SetCurrentPage
// is called.
CFSDocumentParent::CFSDocumentParent(const PAGE_ID& currentPage) : m_currentPage(currentPage)
{
}

PAGE_ID CFSDocumentParent::GetCurrentPage()
{
    return m_currentPage;
}

void CFSDocumentParent::SetCurrentPage(PAGE_ID page)
{
    m_currentPage = page;
}

void CFSDocumentParent::OnPageSizeChanged()
{
}

// The answer is false whatever the paths are, and neither file is touched.
bool CFSDocumentParent::ConvertFile(const COrvelFilePath&, const COrvelFilePath&)
{
    return false;
}

// E_NOTIMPL is a failure code, so a caller that tests with FAILED sees the drop as refused.
HRESULT CFSDocumentParent::HandleQVKFileDrop(const COrvelFilePath&)
{
    return E_NOTIMPL;
}

HRESULT CFSDocumentParent::HandleQVIFileDrop(const CAtlArray<COrvelFilePath>&)
{
    return E_NOTIMPL;
}

int CFSDocumentParent::MessageBoxAttachEXE(const CAtlString&)
{
    return kAbort;
}

int CFSDocumentParent::MessageBoxAttachBadShortcut()
{
    return 0;
}

int CFSDocumentParent::MessageBoxDuplicateAttachment(const CAtlString&, bool)
{
    return kAbort;
}

int CFSDocumentParent::MessageBoxAttachmentNameTooLong()
{
    return 0;
}

int CFSDocumentParent::MessageBoxLostData()
{
    return 0;
}

int CFSDocumentParent::MessageBoxFileInUse()
{
    return 0;
}

int CFSDocumentParent::MessageBoxCantOpenDroppedFile(const CAtlString&, long)
{
    return 0;
}

int CFSDocumentParent::MessageBoxAttachmentFailed()
{
    return 0;
}

int CFSDocumentParent::MessageBoxCantOpenWebLink(const CAtlString&)
{
    return 0;
}

int CFSDocumentParent::MessageBoxCantOpenFileLink()
{
    return kAbort;
}

int CFSDocumentParent::MessageBoxCantOpenPageLink()
{
    return kAbort;
}

HRESULT CFSDocumentParent::OpenFSFileLink(const CAtlString&)
{
    return kAbort;
}

void CFSDocumentParent::OnThumbnailChanged(PAGE_ID)
{
}

void CFSDocumentParent::RedrawPage(tagRECT)
{
}

void CFSDocumentParent::MessageBoxDocInvalid(const CAtlString&, const CAtlString&)
{
}

int CFSDocumentParent::MessageBoxCrashRecovery()
{
    return kAbort;
}

void CFSDocumentParent::OpenNewInstanceForCrashRecovery(const CAtlString&)
{
}
