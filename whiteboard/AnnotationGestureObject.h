// One page object as a gesture object: it carries the object gestures
// (drag, scale, rotate, taps) and is hit where the object is.
#pragma once

#include "ComPtr.h"
#include "IAnnotation4Base.h"
#include "IWhiteboardGestureObject.h"

class CAnnotationGestureObject : public IAnnotationGestureObject
{
public:
    // Hit-test masks as (high word << 32) | low word. Bounds: body, link
    // button, Flash movie area, table cell or its content; content: the
    // Flash movie area or a 3D object's content.
    static constexpr unsigned long long kBoundsMask = (0x20ULL << 32) | 0x6482ULL;
    static constexpr unsigned long long kContentMask = (0x8ULL << 32) | 0x400ULL;
    // The labels of a 3D object: never a bounds hit.
    static constexpr unsigned long kLabelsHigh = 0x20;

    void OnGestureRecognizerEvent(const IGestureOutputStream& output) override;
    void* queryInterface(const char* name) override;
    // The object's redraw rectangle; nothing without an object.
    void OnGestureGetBounds(GSPoint2& topLeft, GSPoint2& bottomRight, GSPoint2& centre) override;
    void OnGestureTransformPointToLocalSpace(const GSPoint2& in, GSPoint2& out) override;
    bool OnGestureHitTestObjectBounds(const GSPoint2& point) override;
    // A selected object (by any pointer) is hit everywhere.
    bool OnGestureHitTestObjectContent(const GSPoint2& point) override;
    void SetWhiteboardPageUtilities(IGesturePageHost* page) override;
    void SetAnnotation(IAnnotation4Base* annotation) override;
    IAnnotation4Base* GetAnnotation() override;

private:
    HITTEST HitTest(const GSPoint2& point, unsigned long long mask);

    // Held: the wrapper lives as long as the detection layer keeps it, which
    // may be after the page let go of the object.
    CComPtr<IAnnotation4Base> m_annotation;
    IGesturePageHost* m_pageUtilities = nullptr;
};
