// Static helpers that turn object XML into objects and objects into XML
// text: the element table of the page format, the children of a container
// element, the link wrapper and link icon of plain SVG export, and attribute
// readers and writers shared by several object kinds (line-end markers, dash
// patterns, point lists, bounding boxes, the transform text).
#pragma once

#include <boost/shared_ptr.hpp>

#include "AnnotationTypes.h"
#include "AtlContainers.h"
#include "AtlString.h"
#include "SDTypes.h"
#include "WinTypes.h"

class TiXmlElement;
class IORVELXMLWriter;
class IAnnotation4Base;
class IAnnotationResource;
class ITempFileManager;
class CAnnotationArray;

class CXMLAnnotationHelper
{
public:
    // The object of the element, with one reference for the caller;
    // infoOnly reads with ParseInfoFromXML. Only the program's own builders
    // pass trusted: then a media object may take a local file path in its
    // reference and copy that file in. Page files, pastes, drops and
    // add-ons are not trusted, and their objects refuse such paths.
    static HRESULT CreateAnnotationFromXMLNode(TiXmlElement* element, ITempFileManager* manager,
                                               IAnnotation4Base** object, bool trusted, bool infoOnly);
    // Parses the text and makes the object of its root element.
    static HRESULT CreateAnnotationFromXMLText(const char* text, ITempFileManager* manager,
                                               IAnnotation4Base** object, bool trusted);
    // True while the element being loaded on this thread came through a
    // trusted call; the children of a container are loaded untrusted.
    static bool IsTrustedLoad();
    // The object's element as text (no XML declaration).
    static HRESULT GenerateXMLStringFromAnnotation(IAnnotation4Base* object, CAtlStringA& text, XSAVE mode);
    // Appends the objects of the element's children.
    static HRESULT LoadSubAnnotationsFromNode(CAnnotationArray& objects, TiXmlElement* element,
                                              ITempFileManager* manager);

    // The link wrapper of plain SVG export around an object: the box is the
    // corner icon's; iconMode is true when only the icon launches the link.
    static HRESULT CreateAnnotationLinkTagStart(IORVELXMLWriter* writer, const wchar_t* link, float x, float y,
                                                float width, float height, bool iconMode,
                                                boost::shared_ptr<IAnnotationResource> resource, long page);
    static HRESULT CreateAnnotationLinkTagEnd(IORVELXMLWriter* writer, const wchar_t* link, float x, float y,
                                              float width, float height, bool iconMode,
                                              boost::shared_ptr<IAnnotationResource> resource, long page);

    // The next number for a line-end marker of that cap; the counters are
    // process-wide and never reset.
    static int MarkerCounter(const char* attribute, eSDLineCap cap);
    static HRESULT WriteMarkerAttribute(IORVELXMLWriter* writer, const char* attribute, eSDLineCap cap,
                                        CAtlStringA& id);
    static HRESULT WriteDashStyleAttribute(IORVELXMLWriter* writer, const char* attribute, eSDDashStyle style,
                                           int width);
    static HRESULT GetDashStyleAttributeFromElement(TiXmlElement* element, const char* attribute,
                                                    eSDDashStyle* style,
                                                    const CAtlString& description = CAtlString());
    static HRESULT GetLineCapFromNode(TiXmlElement* element, const char* attribute, eSDLineCap* cap,
                                      const CAtlString& description = CAtlString());
    static HRESULT GetPointsAttributeFromNode(TiXmlElement* element, CAtlArray<PointF>& points);
    static bool LoadBoundingBoxFromXML(TiXmlElement* element, float& x, float& y, float& right, float& bottom);
    static HRESULT GetTransformAttributeFromNode(TiXmlElement* element, const char* attribute, float* angle,
                                                 bool* horizontalFlip, bool* verticalFlip);

    // The type code the element table gives the element; E_INVALIDARG or
    // the attribute reader's error when it names no object kind. A "defs"
    // element gives ANNOTATION_NONE with S_OK.
    static HRESULT TypeForElement(TiXmlElement* element, ANNOTATION_TYPE& type);

    // A text attribute decoded from UTF-8; an empty value is read as empty.
    // E_INVALIDARG when missing, the output unchanged.
    static HRESULT GetTextAttributeW(const TiXmlElement* element, const char* name, CAtlString& value);

private:
    static HRESULT CreateFromDefinitions(TiXmlElement* element, ITempFileManager* manager,
                                         IAnnotation4Base** object);
    // Fill definitions of a "defs" element.
    static void ReadFillDefinitions(TiXmlElement* defs, ITempFileManager* manager);
    // Links the data connections among newly read objects.
    static void LinkConnections(CAnnotationArray& objects);
};
