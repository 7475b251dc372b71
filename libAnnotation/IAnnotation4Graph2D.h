// The interface of the 2D graph object (UUID_IAnnotation4Graph2D). The graph
// is never constructed in this program; its interface is still asked for.
#pragma once

#include "AtlString.h"
#include "ComPtr.h"
#include "IAnnotation4Base.h"

// The role of a label object of a graph.
enum LabelType_t : int32_t { LABEL_NONE = -1, LABEL_TITLE = 0, LABEL_XAXIS = 1, LABEL_YAXIS = 2 };

class IAnnotation4Graph2D : public IUnknown
{
public:
    // 0, 1 or 2 when the object is the graph's label of that role; -1
    // otherwise (also for an empty pointer).
    virtual int GetLabelType(CComPtr<IAnnotation4Base> object) = 0;
    virtual CAtlString GetLabelGuid(LabelType_t role) = 0;
    // An empty pointer clears the role.
    virtual void SetLabel(CComPtr<IAnnotation4Base> object, const LabelType_t& role) = 0;
    virtual void AssessOrphanDataSets() = 0;
    virtual float GetDrawerHeight() = 0;
    // A page point in the graph's own coordinates, and the decimals the
    // graph shows on an axis (0 x, 1 y). Graphs that keep page units need
    // not answer them.
    virtual PointF convertPixelToGraphCoordinate(PointF point) { return point; }
    virtual int getPrecision(int axis)
    {
        (void)axis;
        return 2;
    }
    // One of the graph's named settings ("AutoScaling").
    virtual void SetBoolSetting(const CAtlString& name, bool value)
    {
        (void)name;
        (void)value;
    }
};
