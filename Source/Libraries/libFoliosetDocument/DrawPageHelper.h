// Draws one page (fill, protected layer, objects) into a drawing context.
#pragma once

#include <boost/shared_ptr.hpp>

#include "AnnotationArray.h"
#include "AtlGeometry.h"

class IAnnotation4Base;
class IAnnotationPropertyRender;
class SDBrushConfigure;
class SDGraphicsContext;

// Fills the page area (800 wide, the given height; white first under
// texture and hatch fills), clips to it, draws the non-repeating pattern
// from the top, the repeating one tiled below it, then the objects in order.
void DrawPageHelper2(const boost::shared_ptr<SDGraphicsContext>& context, bool unusedA, bool unusedB,
                     CAnnotationArray& objects, SDBrushConfigure& fill, long height, IAnnotation4Base* nonRepeating,
                     IAnnotation4Base* repeating, IAnnotationPropertyRender* render, float factor);

// Draws a theme's protected patterns: the non-repeating one moved to the
// place's top-left, then the repeating one tiled downwards below it while
// within the place's height, each limited to the clip. The patterns are put
// back where they were.
void DrawProtectedLayerHelper(const boost::shared_ptr<SDGraphicsContext>& context, CRect& place, CRect& clip,
                              IAnnotation4Base* nonRepeating, IAnnotation4Base* repeating, bool unused);
