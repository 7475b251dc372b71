// Helpers shared by the sources of the object-creation layer.
#pragma once

#include "AnnProp.h"
#include "AtlGeometry.h"
#include "ComPtr.h"
#include "IAnnotation4Base.h"

namespace AnnotationCreation {

// Returns -1 both for a null object and for a failed read, so a caller cannot tell the two apart.
inline ANNOTATION_ID IdOf(IAnnotation4Base* object)
{
    CLongProp id(PROPID_ANNOTATIONID);
    if (!object || FAILED(object->GetProperty(&id)))
        return -1;
    return id.m_value;
}

inline bool IsInkKind(ANNOTATION_TYPE kind)
{
    return kind == 2 || kind == 9 || kind == 10 || kind == 40;
}

// An empty rectangle adds nothing, and an empty area takes over the new one whole, so neither
// stretches the result.
inline void Widen(CRect& area, const CRect& more)
{
    if (more.IsRectEmpty())
        return;
    if (area.IsRectEmpty())
        area = more;
    else
        ::UnionRect(&area, &area, &more);
}

const float PAGE_CENTRE_X = 400.0f;

} // namespace AnnotationCreation
