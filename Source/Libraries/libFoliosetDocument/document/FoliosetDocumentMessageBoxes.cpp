// The document's messages about attachments, handed to its parent window.
#include "FoliosetDocument.h"
#include "IDocumentParent.h"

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
