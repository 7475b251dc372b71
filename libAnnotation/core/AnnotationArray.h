// The ordered array of object references passed between the parts of the
// system (selections, drops, the clipboard, the children of a compound
// object); each element holds one reference to its object. It also answers
// the bounding rectangle of all its objects.
#pragma once

#include "AtlContainers.h"
#include "AtlGeometry.h"
#include "ComPtr.h"
#include "IAnnotation4Base.h"

class CAnnProp;

// Which rectangle of an object the bounds operations use.
enum AnnotationsBoundsEnum : int32_t {
    ANNOTATIONS_BOUNDS_REDRAW_WITH_HANDLES = 0,  // get_RedrawRect(true, zoom)
    ANNOTATIONS_BOUNDS_REDRAW = 1,               // get_RedrawRect(false, zoom)
    ANNOTATIONS_BOUNDS_RAW = 2                   // the raw position, truncated
};

class CAnnotationArray : public CAtlArray<CComPtr<IAnnotation4Base>>
{
public:
    // The rectangle of one object; any other kind, or a null object, gives
    // the empty rectangle. With the raw kind a right equal to the left
    // becomes left + 1, a bottom equal to the top becomes top + 1.
    static CRect GetAnnotationBounds(IAnnotation4Base* object, AnnotationsBoundsEnum kind, float zoom);

    // The first object's rectangle widened by each following one's.
    CRect GetArrayBoundingRect(AnnotationsBoundsEnum kind, float zoom) const;
    // The repaint rectangles with handles, widened from a seed of
    // (10000, 10000, -10000, -10000).
    CRect GetArrayBoundingRect(float zoom) const;
    CRect GetArrayBoundingRect() const;
    // The repaint rectangles without handles at zoom 1.
    CRect GetTightArrayBoundingRect() const;
    // The bounds of the rotated bounding rectangles, widened from the same
    // seed as GetArrayBoundingRect(zoom).
    RectF GetTightArrayBoundingRectF() const;
};

// Deletes every record of the array and leaves it empty.
void DeleteAnnPropArray(CAtlArray<CAnnProp*>& properties);
