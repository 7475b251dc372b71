// The capture tool's reader of object XML: picks the object kind from an
// element's name (and a g element's class), makes the object through the
// object factory and lets it read its own attributes. It knows fewer kinds
// than the main program's reader, and its flag asks for a fresh identity.
#pragma once

#include "WinTypes.h"

class TiXmlElement;
class IAnnotation4Base;
class ITempFileManager;

namespace capture {

class CXMLAnnotationHelper
{
public:
    // Parses UTF-8 XML text and makes the object of its first element; the
    // caller owns the one reference put in *out.
    static HRESULT CreateAnnotationFromXMLText(const char* text, ITempFileManager* manager, IAnnotation4Base** out);
    // The loaded object of the element in *out. Unknown kinds give
    // E_INVALIDARG and leave *out untouched; a failed load gives E_FAIL and
    // no object. With newIdentity the object takes a fresh GUID.
    static HRESULT CreateAnnotationFromXMLNode(TiXmlElement* element, ITempFileManager* manager,
                                               IAnnotation4Base** out, bool newIdentity);
    // The image element the capture tool writes itself for a captured
    // file: the one object XML whose local file path the picture may copy
    // in. Text whose first element is anything but "image" gives
    // E_INVALIDARG; all other object XML goes through the readers above,
    // which never trust local paths.
    static HRESULT CreateCapturedImageFromXMLText(const char* text, ITempFileManager* manager,
                                                  IAnnotation4Base** out);

private:
    static HRESULT CreateObject(TiXmlElement* element, ITempFileManager* manager, IAnnotation4Base** out,
                                bool newIdentity);
    static HRESULT CreateFromDefinitions(TiXmlElement* element, ITempFileManager* manager, IAnnotation4Base** out);
};

} // namespace capture
