// Draws a page off the live whiteboard (thumbnails, page images, gallery
// previews, themes, the template layer): its background fill, its protected
// layer (a pattern drawn once and a pattern tiled) and its objects in order,
// each followed by the optional property renderer. The page is 800 units
// wide; every helper leaves the pattern objects where they were.
#pragma once

#include <boost/shared_ptr.hpp>

#include "AnnotationArray.h"
#include "AtlGeometry.h"
#include "ComPtr.h"

class IAnnotation4Base;
class SDBrushConfigure;
class SDGraphicsContext;

// Called after each object of a page is drawn; callers may pass none.
class IAnnotationPropertyRender
{
public:
    virtual ~IAnnotationPropertyRender() {}
    virtual void RenderAnnotationProperties(CComPtr<IAnnotation4Base> object,
                                            const boost::shared_ptr<SDGraphicsContext>& context, float scale) = 0;
};

// thumbnail is handed to every object's drawing; with media set, Flash
// movies and Flash videos are drawn at the scale -1 so that they leave their
// live players alone. The fill's box becomes the page; it is changed in place.
void DrawPageHelper2(const boost::shared_ptr<SDGraphicsContext>& context, bool thumbnail, bool media,
                     CAnnotationArray& objects, SDBrushConfigure& fill, long height, IAnnotation4Base* nonRepeating,
                     IAnnotation4Base* repeating, IAnnotationPropertyRender* render, float scale);
// The page fitted, proportions kept, at the top left of the rectangle
// (device units); the context's transform is as before afterwards.
void DrawPageHelper2(const boost::shared_ptr<SDGraphicsContext>& context, CRect rect, bool thumbnail, bool media,
                     CAnnotationArray& objects, SDBrushConfigure& fill, long height, IAnnotation4Base* nonRepeating,
                     IAnnotation4Base* repeating, IAnnotationPropertyRender* render);

// A page drawn a slice at a time: DrawPageHelper2 with no objects draws its
// background and protected layer, then this draws the objects from `first`
// up to `last`, as DrawPageHelper2 draws them. Answers where the next slice
// starts: the array's end once it met a missing object, where
// DrawPageHelper2 stops too.
size_t DrawPageObjectsHelper(const boost::shared_ptr<SDGraphicsContext>& context, CRect rect, bool thumbnail,
                             bool media, CAnnotationArray& objects, size_t first, size_t last, long height);

// As DrawPageHelper2 over a plain colour (0x00BBGGRR); objects are drawn
// without an area and each one's transform carries into the next; the clip
// to the page stays.
void DrawPageHelper(const boost::shared_ptr<SDGraphicsContext>& context, bool thumbnail, bool media,
                    CAnnotationArray& objects, unsigned long colour, long height, IAnnotation4Base* nonRepeating,
                    IAnnotation4Base* repeating, IAnnotationPropertyRender* render, float scale);
void DrawPageHelper(const boost::shared_ptr<SDGraphicsContext>& context, CRect rect, bool thumbnail, bool media,
                    CAnnotationArray& objects, unsigned long colour, long height, IAnnotation4Base* nonRepeating,
                    IAnnotation4Base* repeating, IAnnotationPropertyRender* render);

// The protected layer over the whole page: the non-repeating pattern once,
// the repeating one tiled in columns across the page, each tile once. An
// empty clip draws the tiles without an area.
void DrawProtectedLayerHelper(const boost::shared_ptr<SDGraphicsContext>& context, CRect& page,
                              IAnnotation4Base* nonRepeating, IAnnotation4Base* repeating, bool thumbnail,
                              const CRect& clip);
// One column of the repeating pattern, from below the non-repeating one
// down to the page's bottom.
void DrawProtectedLayerHeightHelper(const boost::shared_ptr<SDGraphicsContext>& context, CRect& page,
                                    IAnnotation4Base* nonRepeating, IAnnotation4Base* repeating, bool thumbnail,
                                    const CRect& clip);
// The template layer's form: the non-repeating pattern once, the repeating
// one tiled downwards only, everything limited to the clip.
void DrawProtectedLayerHelper(const boost::shared_ptr<SDGraphicsContext>& context, CRect& page, CRect& clip,
                              IAnnotation4Base* nonRepeating, IAnnotation4Base* repeating, bool thumbnail);
