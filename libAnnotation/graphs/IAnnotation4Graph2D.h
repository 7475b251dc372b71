// The interface of the 2D graph object (UUID_IAnnotation4Graph2D). Only a
// registered graph engine makes a graph possible; the interface is still
// asked for everywhere a graph may stand.
#pragma once

#include <boost/shared_ptr.hpp>

#include "AtlContainers.h"
#include "AtlString.h"
#include "ComPtr.h"
#include "IAnnotation4Base.h"

class IGraphObject;

// The role of a label object of a graph.
enum LabelType_t : int32_t { LABEL_NONE = -1, LABEL_TITLE = 0, LABEL_XAXIS = 1, LABEL_YAXIS = 2 };

class IAnnotation4Graph2D : public IUnknown
{
public:
    // 0, 1 or 2 when the object is the graph's label of that role; -1
    // otherwise (also for an empty pointer).
    virtual int GetLabelType(CComPtr<IAnnotation4Base> object) = 0;
    virtual CAtlString GetLabelGuid(LabelType_t role) = 0;
    // An empty pointer clears the role; answers the role's previous label
    // (null for a role other than 0, 1 or 2).
    virtual CComPtr<IAnnotation4Base> SetLabel(CComPtr<IAnnotation4Base> object, const LabelType_t& role) = 0;
    // The label of a role, null when there is none.
    virtual CComPtr<IAnnotation4Base> GetLabel(const LabelType_t& role)
    {
        (void)role;
        return CComPtr<IAnnotation4Base>();
    }
    // The engine's graph behind the object; empty for graphs without one.
    virtual boost::shared_ptr<IGraphObject> GetGraphObject() { return boost::shared_ptr<IGraphObject>(); }
    // The number of table data sets the graph plots.
    virtual int NumberOfTableDataSets() { return 0; }
    // Appends every child (not recursive).
    virtual void GetAllSubAnnotations(CAtlArray<CComPtr<IAnnotation4Base>>& children) { (void)children; }
    virtual void AssessOrphanDataSets() = 0;
    virtual float GetDrawerHeight() = 0;
    // Zooms by slider steps (positive in, negative out), pans the visible
    // range by graph units, and sends the new range on when the gesture
    // ends.
    virtual void Zoom(double step) { (void)step; }
    virtual void Scroll(double dx, double dy)
    {
        (void)dx;
        (void)dy;
    }
    virtual void ZoomOrScrollComplete() {}
    // Mirrors a child about an axis (0 vertical, 1 horizontal) or a
    // diagonal (2 y = x, 3 y = -x).
    virtual void ReflectShapeAlongAxis(int axis, IAnnotation4Base* object)
    {
        (void)axis;
        (void)object;
    }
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
