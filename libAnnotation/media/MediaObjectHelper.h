// What the file-backed media objects (pictures, learning objects) do alike:
// their own temporary copy when they have no working folder, the selection
// margin, the body test, the position of their element, and where on the
// page their picture goes.
#pragma once

#include <boost/shared_ptr.hpp>

#include "AnnotationTypes.h"
#include "SDTypes.h"
#include "WinTypes.h"
#include "orvelfileutils.h"

class CAnnotationBase;
class IORVELXMLWriter;
class ITempFileManager;
class SDGraphicsContext;
class SDImage;
class TiXmlElement;

class CMediaObjectHelper
{
public:
    // Copies the file to a new temporary file named from the base name (the
    // default name when empty) and the file's extension, which becomes the
    // own copy; a copy made before is deleted first. E_INVALIDARG for a
    // missing file, E_FAIL when the copy fails.
    static HRESULT MakeOwnCopy(const COrvelFilePath& source, const CAtlString& baseName, COrvelFilePath& ownCopy);
    // Deletes the own copy when there is one; the path is emptied.
    static void DeleteOwnCopy(COrvelFilePath& ownCopy);

    // The selection rectangle stands off the bounds by the margin.
    static void GrowByMargin(RectF& rect, float margin);
    static void ShrinkByMargin(RectF& rect, float margin);
    // Inside the bounds, the right and bottom edges excluded.
    static bool InBounds(const RectF& bounds, PointF point);

    // "x", "y", "width" and "height"; the first missing or empty one ends
    // the read with the reader's error and leaves the box as it was.
    static HRESULT ReadPosition(TiXmlElement* element, RectF& box);
    static void WritePosition(IORVELXMLWriter* writer, const RectF& box);
    // The common attributes, then the position read and put (following a
    // set animation start); the reader's error and the position unchanged
    // when a coordinate is missing.
    static HRESULT LoadCommonAndPlace(CAnnotationBase& object, TiXmlElement* element);
    // "xlink:href": the folder and the file name of the token's file with a
    // working folder; without one the own file as embedded data.
    static void WriteFileReference(IORVELXMLWriter* writer, ITempFileManager* manager, const wchar_t* folder,
                                   const CAtlString& token, const CAtlString& ownFile);
    // Fills a bool property record; E_INVALIDARG for a record of another kind.
    static HRESULT AnswerBool(class CAnnProp* property, bool value);
    // The namespace name of the W3C XLink standard.
    static const char* XLinkNamespace();
    // Opens the element with the XLink namespace and the common attributes.
    static void StartElement(CAnnotationBase& object, const char* name, XSAVE mode, IORVELXMLWriter* writer);

    // True when a page paint of the clip rectangle leaves the object out
    // (hidden, or its redraw rectangle misses the clip).
    static bool OutsideClip(CAnnotationBase& object, const RectF& clip);
    // The bounds' size centred on the middle of the turned bounds: where
    // the picture goes inside the object's drawing matrix.
    static RectF Destination(CAnnotationBase& object, const RectF& bounds);
    // The grey tile of content shown without its own picture: a gradient
    // box with a dark border and the icon in a square in its upper part.
    // Answers the icon's drawing (a failure without an icon).
    static HRESULT DrawTile(const boost::shared_ptr<SDGraphicsContext>& gc, const RectF& tile,
                            const boost::shared_ptr<SDImage>& icon);
};
