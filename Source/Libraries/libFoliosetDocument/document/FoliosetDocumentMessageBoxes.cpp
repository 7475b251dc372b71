// The document's messages about attachments and refused page changes,
// handed to its parent window.
#include "FoliosetDocument.h"
#include "IDocumentParent.h"
#include "NotePageModel.h"

namespace {
const int kAnswerYes = 6;
}

void CFoliosetDocument::SetMessageBoxParent(IDocumentMessageBoxes* parent)
{
    m_pMessageBoxParent = parent;
}

int CFoliosetDocument::MessageBoxAttachmentFailed()
{
    return m_pMessageBoxParent ? m_pMessageBoxParent->MessageBoxAttachmentFailed() : kAnswerYes;
}

int CFoliosetDocument::MessageBoxAttachmentNameTooLong()
{
    return m_pMessageBoxParent ? m_pMessageBoxParent->MessageBoxAttachmentNameTooLong() : kAnswerYes;
}

int CFoliosetDocument::MessageBoxAttachBadShortcut()
{
    return m_pMessageBoxParent ? m_pMessageBoxParent->MessageBoxAttachBadShortcut() : kAnswerYes;
}

int CFoliosetDocument::MessageBoxAttachEXE(const CAtlString& name)
{
    return m_pMessageBoxParent ? m_pMessageBoxParent->MessageBoxAttachEXE(name) : kAnswerYes;
}

int CFoliosetDocument::MessageBoxDuplicateAttachment(const CAtlString& name, bool several)
{
    return m_pMessageBoxParent ? m_pMessageBoxParent->MessageBoxDuplicateAttachment(name, several) : kAnswerYes;
}

void CFoliosetDocument::NotePageFull()
{
    if (m_pParent)
        m_pParent->MessageBoxPageFull();
}

void CFoliosetDocument::PageChangeRefused(const PAGE_ID& page, HRESULT why)
{
    ++m_nRefusalsTold;
    // A stroke no page takes is told as such: neither a new page nor
    // erasing would help.
    if (why == CPagePointBudget::kStrokeTooLong) {
        if (m_pParent)
            m_pParent->MessageBoxStrokeTooLong();
        return;
    }
    if (why != CNotePageModel::kKeptAsStored) {
        NotePageFull();
        return;
    }
    ++m_nLastingRefusalsTold;
    // Said once: every later change of the page is refused for the same cause.
    if (m_PagesToldKeptAsStored.insert(page.GetString()).second && m_pParent)
        m_pParent->MessageBoxPageKeptAsStored(page);
}
