/*
 * Replays changes to page groups and attachments through their list controllers, from little more
 * than an identifier and the index or title the step needs. Adding and deleting mirror each other:
 * undo of one makes the same controller call as redo of the other. Each bit shares ownership of
 * its controller. Undo and Redo report success even when that controller is null, and they do not
 * look at how the call went.
 */
#include "AddPageGroup.h"

#include "IAttachmentsController.h"
#include "IGroupListController.h"

CAddPageGroup::CAddPageGroup(const boost::shared_ptr<IGroupListController>& groups, tagGROUPID group, int index)
    : m_nIndex(index), m_Group(group), m_pGroups(groups)
{
}

bool CAddPageGroup::Undo()
{
    if (m_pGroups)
        m_pGroups->DeleteGroup(m_Group);
    return true;
}

// The group comes back under the identifier it had, so other bits in the history that name this
// group still match it.
bool CAddPageGroup::Redo()
{
    if (m_pGroups)
        m_pGroups->RestoreExistingGroup(m_Group, static_cast<unsigned>(m_nIndex));
    return true;
}

// The pointer is copied into the base rather than moved, because m_pGroups is filled from the same
// parameter afterwards.
CDeletePageGroup::CDeletePageGroup(boost::shared_ptr<IGroupListController> groups, tagGROUPID group, int index)
    : CUndoBit(groups, group), m_nIndex(index), m_Group(group), m_pGroups(groups)
{
}

bool CDeletePageGroup::Undo()
{
    if (m_pGroups)
        m_pGroups->RestoreExistingGroup(m_Group, static_cast<unsigned>(m_nIndex));
    return true;
}

bool CDeletePageGroup::Redo()
{
    if (m_pGroups)
        m_pGroups->DeleteGroup(m_Group);
    return true;
}

CReorderPageGroup::CReorderPageGroup(boost::shared_ptr<IGroupListController> groups, tagGROUPID group, int before,
                                     int after)
    : CUndoBit(groups, group), m_nBefore(before), m_nAfter(after), m_Group(group), m_pGroups(groups)
{
}

// Both indexes are absolute places, not distances. A group moved from 4 to 1 goes to 4 here and to
// 1 on redo.
bool CReorderPageGroup::Undo()
{
    if (m_pGroups)
        m_pGroups->MoveGroup(m_Group, static_cast<unsigned>(m_nBefore));
    return true;
}

bool CReorderPageGroup::Redo()
{
    if (m_pGroups)
        m_pGroups->MoveGroup(m_Group, static_cast<unsigned>(m_nAfter));
    return true;
}

CGroupNameUndoBit::CGroupNameUndoBit(const boost::shared_ptr<IGroupListController>& groups, const tagGROUPID& group,
                                     const CAtlString& before, const CAtlString& after)
    : CUndoBit(groups, group), m_pGroups(groups), m_Group(group), m_Before(before), m_After(after)
{
}

bool CGroupNameUndoBit::Undo()
{
    if (m_pGroups)
        m_pGroups->SetGroupTitle(m_Before, m_Group);
    return true;
}

bool CGroupNameUndoBit::Redo()
{
    if (m_pGroups)
        m_pGroups->SetGroupTitle(m_After, m_Group);
    return true;
}

CAttachmentAddedBit::CAttachmentAddedBit(const boost::shared_ptr<IAttachmentsController>& attachments,
                                         tagATTACHMENT_ID attachment)
    : m_Attachment(attachment), m_pAttachments(attachments)
{
}

bool CAttachmentAddedBit::Undo()
{
    if (m_pAttachments)
        m_pAttachments->DeleteAttachment(m_Attachment);
    return true;
}

bool CAttachmentAddedBit::Redo()
{
    if (m_pAttachments)
        m_pAttachments->RestoreAttachmentID(m_Attachment);
    return true;
}

CAttachmentDeletedBit::CAttachmentDeletedBit(const boost::shared_ptr<IAttachmentsController>& attachments,
                                             tagATTACHMENT_ID attachment)
    : m_Attachment(attachment), m_pAttachments(attachments)
{
}

// The bit keeps no name or content of the attachment, so restoring depends entirely on the
// controller still knowing the identifier.
bool CAttachmentDeletedBit::Undo()
{
    if (m_pAttachments)
        m_pAttachments->RestoreAttachmentID(m_Attachment);
    return true;
}

bool CAttachmentDeletedBit::Redo()
{
    if (m_pAttachments)
        m_pAttachments->DeleteAttachment(m_Attachment);
    return true;
}
