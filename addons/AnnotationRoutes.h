// The add-on API's handler for single page objects (the /object/ routes):
// how an object is described to add-ons as JSON, and whether it has an
// interaction of its own. Its routes come later.
#pragma once

#include "APIHandler.h"
#include "AnnotationTypes.h"
#include "ComPtr.h"
#include "json.h"
#include "stringbuffer.h"

#include <string>

class IAnnotation4Base;

namespace v1_0_0 {

class Annotation : public CPatternHandler
{
public:
    explicit Annotation(const boost::shared_ptr<CAPIServer>& server);

    // True when the object handles pointer and key input itself (answers
    // IAnnotation4ActiveContent); false for a null object.
    static bool isInteractive(IAnnotation4Base* object);

    // The object's description; the undefined value when its guid cannot
    // be read. Runs on the GUI thread and only reads the object.
    static json::jobject GetJSONForAnnotation(IAnnotation4Base* object);
    // "text", "shape", "ellipse", "straightLine", ... or "unknown".
    static Tallix::StringBuffer GetAnnotationTypeString(CComPtr<IAnnotation4Base> object);
    // Only "text", "ink", "shape", "line" and "image" name a type; the code
    // is untouched otherwise.
    static bool GetAnnotationTypeFromString(const std::string& name, ANNOTATION_TYPE& code);

    // The per-kind keys of the description. The ellipse, straight-line and
    // curved-line writers add nothing to an object of another kind.
    static void getTextProperties(IAnnotation4Base* object, json::jobject& description);
    static void getEllipseProperties(IAnnotation4Base* object, json::jobject& description);
    static void getStraightLineProperties(IAnnotation4Base* object, json::jobject& description);
    static void getCurvedLineProperties(IAnnotation4Base* object, json::jobject& description);
    static void getBrowserHostProperties(IAnnotation4Base* object, json::jobject& description);

protected:
    // For the handlers that share the object lookups under a path of their own.
    Annotation(const boost::shared_ptr<CAPIServer>& server, const char* pattern);
};

} // namespace v1_0_0
