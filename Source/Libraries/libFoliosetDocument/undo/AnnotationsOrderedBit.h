// The undo bits of the order of a page's objects: a new order (bring to
// front, grouping, ungrouping and the like) and the eraser's clean-up,
// which replaces cut group objects by new ones.
#pragma once

#include "UndoBit.h"

class CAnnotationsOrderedBit : public CUndoBitOnOnePage
{
public:
    // For a Group command the new group object is found and recorded as a
    // group object, so that a later ungrouping can find this record. Of
    // each order, the first `belowBefore` and `belowAfter` objects stood
    // below the tool boundary; -1 when that is not known, and each object
    // then keeps the side it is on.
    CAnnotationsOrderedBit(CFoliosetDocument* document, const boost::shared_ptr<INotePageController>& page,
                           const CAtlArray<ANNOTATION_ID>& before, const CAtlArray<ANNOTATION_ID>& after,
                           const CAtlArray<ANNOTATION_ID>& concerned, tagUNDOREDOTYPE type, int belowBefore = -1,
                           int belowAfter = -1);
    bool Undo() override;
    bool Redo() override;

private:
    void FindNewGroup(CFoliosetDocument* document, const CAtlArray<ANNOTATION_ID>& concerned);
    bool Restore(const CAtlArray<ANNOTATION_ID>& from, const CAtlArray<ANNOTATION_ID>& to, int below);

    CAtlArray<ANNOTATION_ID> m_Before;
    CAtlArray<ANNOTATION_ID> m_After;
    int m_nBelowBefore;
    int m_nBelowAfter;
};

class CAnnotationsErasedBit : public CUndoBitOnOnePage
{
public:
    // With no objects after, the objects before are deselected at once.
    // The page's order as the erase found it and as it left it, when given,
    // are what undo and redo give back: each object in its place.
    CAnnotationsErasedBit(const boost::shared_ptr<INotePageController>& page, const CAtlArray<ANNOTATION_ID>& before,
                          const CAtlArray<ANNOTATION_ID>& after, const CAtlArray<tagErasedAnnotationInfo>& geometryBefore,
                          const CAtlArray<tagErasedAnnotationInfo>& geometryAfter,
                          const CAtlArray<ANNOTATION_ID>& pageAfter = CAtlArray<ANNOTATION_ID>(),
                          const CAtlArray<ANNOTATION_ID>& pageBefore = CAtlArray<ANNOTATION_ID>());
    bool Undo() override;
    bool Redo() override;

private:
    // Brings 'brought' back and takes 'from' off in one change: laid out as
    // 'page' when it is known, else 'brought' fitted to the page as it is.
    bool GiveBack(const CAtlArray<ANNOTATION_ID>& from, const CAtlArray<ANNOTATION_ID>& brought,
                  const CAtlArray<ANNOTATION_ID>& page, const CAtlArray<tagErasedAnnotationInfo>& geometry);
    // Lays the page out as 'to' fitted to the page as it is now, those of
    // 'replaced' that have left it dropped and those on it taken off.
    bool Restore(const CAtlArray<ANNOTATION_ID>& from, const CAtlArray<ANNOTATION_ID>& to,
                 const CAtlArray<ANNOTATION_ID>& replaced, const CAtlArray<tagErasedAnnotationInfo>& geometry);

    CAtlArray<ANNOTATION_ID> m_Before;
    CAtlArray<ANNOTATION_ID> m_After;
    CAtlArray<ANNOTATION_ID> m_PageBefore;
    CAtlArray<ANNOTATION_ID> m_PageAfter;
    CAtlArray<tagErasedAnnotationInfo> m_GeometryBefore;
    CAtlArray<tagErasedAnnotationInfo> m_GeometryAfter;
};
