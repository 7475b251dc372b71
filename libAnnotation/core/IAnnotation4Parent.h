// The list interface of objects that hold children of their own and keep
// their GUIDs (UUID_IAnnotation4Parent); only the 2D graph answers it, with
// snapping of its children to its plot.
#pragma once

#include "AtlContainers.h"
#include "AtlString.h"
#include "IAnnotation4List.h"

class IAnnotation4Parent : public IAnnotation4List
{
public:
    // Whether the object lies inside the parent's area.
    virtual bool EnclosesAnnotation(IAnnotation4Base* object) = 0;
    virtual bool CanActAsParentForAnnotationType(ANNOTATION_TYPE type) = 0;
    virtual HRESULT GetSnapPointsForPoint(const PointF& point, CAtlArray<PointF>& points, bool flag) = 0;
    virtual bool SupportsSnapTo() = 0;
    virtual void highlightSnapLine(bool on) = 0;
    virtual void setHighlightSnapPoint(const PointF& point) = 0;
    // The stored GUIDs of the children.
    virtual void GetChildGUIDList(CAtlArray<CAtlString>& guids) = 0;
};
