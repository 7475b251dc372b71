// The undo bits of page groups and attachments. A deleted group stays with
// the group list and a deleted attachment's file under a backup name, so
// the bits bring them back by identifier.
#pragma once

#include "AtlString.h"
#include "UndoBit.h"

class IAttachmentsController;

class CAddPageGroup : public CUndoBit
{
public:
    CAddPageGroup(const boost::shared_ptr<IGroupListController>& groups, tagGROUPID group, int index);
    bool Undo() override;
    bool Redo() override;

private:
    int32_t m_nIndex;
    tagGROUPID m_Group;
    boost::shared_ptr<IGroupListController> m_pGroups;
};

// Records its group only while the list still holds it; the group deletion
// announces itself after the group has left, so normally none.
class CDeletePageGroup : public CUndoBit
{
public:
    CDeletePageGroup(boost::shared_ptr<IGroupListController> groups, tagGROUPID group, int index);
    bool Undo() override;
    bool Redo() override;

private:
    int32_t m_nIndex;
    tagGROUPID m_Group;
    boost::shared_ptr<IGroupListController> m_pGroups;
};

class CReorderPageGroup : public CUndoBit
{
public:
    CReorderPageGroup(boost::shared_ptr<IGroupListController> groups, tagGROUPID group, int before, int after);
    bool Undo() override;
    bool Redo() override;

private:
    int32_t m_nBefore;
    int32_t m_nAfter;
    tagGROUPID m_Group;
    boost::shared_ptr<IGroupListController> m_pGroups;
};

class CGroupNameUndoBit : public CUndoBit
{
public:
    CGroupNameUndoBit(const boost::shared_ptr<IGroupListController>& groups, const tagGROUPID& group,
                      const CAtlString& before, const CAtlString& after);
    bool Undo() override;
    bool Redo() override;

private:
    boost::shared_ptr<IGroupListController> m_pGroups;
    tagGROUPID m_Group;
    CAtlString m_Before;
    CAtlString m_After;
};

// Restoring puts the attachment at the end of the list, not at its old place.
class CAttachmentAddedBit : public CUndoBit
{
public:
    CAttachmentAddedBit(const boost::shared_ptr<IAttachmentsController>& attachments, tagATTACHMENT_ID attachment);
    bool Undo() override;
    bool Redo() override;

private:
    tagATTACHMENT_ID m_Attachment;
    boost::shared_ptr<IAttachmentsController> m_pAttachments;
};

class CAttachmentDeletedBit : public CUndoBit
{
public:
    CAttachmentDeletedBit(const boost::shared_ptr<IAttachmentsController>& attachments, tagATTACHMENT_ID attachment);
    bool Undo() override;
    bool Redo() override;

private:
    tagATTACHMENT_ID m_Attachment;
    boost::shared_ptr<IAttachmentsController> m_pAttachments;
};
