// Draws one page (fill, protected layer, objects) into a drawing context.
#pragma once

#include <boost/shared_ptr.hpp>

#include "AnnotationArray.h"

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
