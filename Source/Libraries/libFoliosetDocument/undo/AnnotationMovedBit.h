// The undo bits that set one value of an object or table back: position,
// rotation, rotation point, 3D orientation, replacement, property value,
// table cell content, layout and colour, and the page's repeating pattern.
// Undo hands the value from before the change to the page controller, redo
// the value after it.
#pragma once

#include <cstdint>
#include <memory>

#include "AtlGeometry.h"
#include "AtlString.h"
#include "ComPtr.h"
#include "IAnnotation4Base.h"
#include "UndoBit.h"

class CAnnProp;

class CAnnotationMovedBit : public CUndoBitOnOnePage
{
public:
    CAnnotationMovedBit(const boost::shared_ptr<INotePageController>& page, ANNOTATION_ID object, RectF before,
                        RectF after);
    bool Undo() override;
    bool Redo() override;

private:
    ANNOTATION_ID m_Object;
    RectF m_Before;
    RectF m_After;
};

class CAnnotationRotatedBit : public CUndoBitOnOnePage
{
public:
    // The centre is copied; null turns the object about its own centre.
    CAnnotationRotatedBit(const boost::shared_ptr<INotePageController>& page, ANNOTATION_ID object, float before,
                          float after, const POINTER_ID& pointer, PointF* centre);
    bool Undo() override;
    bool Redo() override;

private:
    ANNOTATION_ID m_Object;
    float m_fBefore;
    float m_fAfter;
    std::unique_ptr<PointF> m_pCentre;
    POINTER_ID m_Pointer;
};

class CAnnotationRotationPointMovedBit : public CUndoBitOnOnePage
{
public:
    CAnnotationRotationPointMovedBit(CFoliosetDocument* document, const boost::shared_ptr<INotePageController>& page,
                                     ANNOTATION_ID object, PointF before, PointF after);
    bool Undo() override;
    bool Redo() override;

private:
    bool Put(PointF point);

    CFoliosetDocument* m_pDocument;
    ANNOTATION_ID m_Object;
    PointF m_Before;
    PointF m_After;
};

class CAnnotation3DRotateBit : public CUndoBitOnOnePage
{
public:
    CAnnotation3DRotateBit(const boost::shared_ptr<INotePageController>& page, ANNOTATION_ID object,
                           const CAtlStringA& before, const CAtlStringA& after);
    bool Undo() override;
    bool Redo() override;

private:
    ANNOTATION_ID m_Object;
    CAtlStringA m_Before;
    CAtlStringA m_After;
};

// One object put in another's place, on the page (container -1) or inside
// a group, graph or table; the selection follows the object in place.
class CAnnotationReplacedBit : public CUndoBitOnOnePage
{
public:
    CAnnotationReplacedBit(const boost::shared_ptr<INotePageController>& page, ANNOTATION_ID replaced,
                           ANNOTATION_ID replacing, ANNOTATION_ID container, const POINTER_ID& pointer);
    bool Undo() override;
    bool Redo() override;
    bool ValidateUndoSequence(int, int, int) override { return true; }

private:
    bool Swap(ANNOTATION_ID from, ANNOTATION_ID to);

    ANNOTATION_ID m_Replaced;
    ANNOTATION_ID m_Replacing;
    ANNOTATION_ID m_Container;
    POINTER_ID m_Pointer;
};

class CTableAnnotationReplacedBit : public CUndoBitOnOnePage
{
public:
    // Content -1 is an empty cell.
    CTableAnnotationReplacedBit(const boost::shared_ptr<INotePageController>& page, int cell, bool flag,
                                ANNOTATION_ID before, ANNOTATION_ID after, ANNOTATION_ID table);
    bool Undo() override;
    bool Redo() override;

private:
    ANNOTATION_ID m_Before;
    ANNOTATION_ID m_After;
    int32_t m_nCell;
    [[maybe_unused]] bool m_bFlag;
    ANNOTATION_ID m_Table;
};

// Keeps clones of both values, so later changes to the caller's values do
// not reach the history.
class CPropertyChangedBit : public CUndoBitOnOnePage
{
public:
    CPropertyChangedBit(const boost::shared_ptr<INotePageController>& page, ANNOTATION_ID object,
                        const CAnnProp* before, const CAnnProp* after, const POINTER_ID& pointer);
    ~CPropertyChangedBit() override;
    bool Undo() override;
    bool Redo() override;

private:
    std::unique_ptr<CAnnProp> m_pBefore;
    std::unique_ptr<CAnnProp> m_pAfter;
    ANNOTATION_ID m_Object;
    POINTER_ID m_Pointer;
};

// A table's grid snapshots from before and after a layout change.
class CUndoCellLayout : public CUndoBitOnOnePage
{
public:
    CUndoCellLayout(const boost::shared_ptr<INotePageController>& page, ANNOTATION_ID table, IUnknown* before,
                    IUnknown* after);
    bool Undo() override;
    bool Redo() override;

private:
    CComPtr<IUnknown> m_pBefore;
    CComPtr<IUnknown> m_pAfter;
    ANNOTATION_ID m_Table;
};

class CUndoCellColor : public CUndoBitOnOnePage
{
public:
    CUndoCellColor(const boost::shared_ptr<INotePageController>& page, ANNOTATION_ID table, int cell,
                   unsigned long before, unsigned long after);
    bool Undo() override;
    bool Redo() override;

private:
    uint32_t m_nBefore;
    uint32_t m_nAfter;
    ANNOTATION_ID m_Table;
    int32_t m_nCell;
};

// The page's repeating background pattern; null is no pattern.
class CUndoBackgroundAddedBit : public CUndoBitOnOnePage
{
public:
    CUndoBackgroundAddedBit(const boost::shared_ptr<INotePageController>& page, CComPtr<IAnnotation4Base> before,
                            CComPtr<IAnnotation4Base> after);
    bool Undo() override;
    bool Redo() override;

private:
    CComPtr<IAnnotation4Base> m_pAfter;
    CComPtr<IAnnotation4Base> m_pBefore;
};
