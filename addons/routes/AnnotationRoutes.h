// The add-on API's handler for single page objects (the /object/ routes):
// reading objects as JSON and XML, their children and points, deleting
// them, and how an object is described to add-ons as JSON. The page and
// selection handlers derive from it for its lookups.
#pragma once

#include "APIHandler.h"
#include "AnnotationTypes.h"
#include "ComPtr.h"
#include "json.h"
#include "stringbuffer.h"

#include <list>
#include <map>
#include <string>

class CAnnProp;
class COrvelFilePath;
class SDBackingStore;
class IAnnotation4Base;
class INotePageController;

namespace v1_0_0 {

class Annotation : public CPatternHandler
{
public:
    explicit Annotation(const boost::shared_ptr<CAPIServer>& server);

    static RouteStatus getAnnotationJSON(const json::jobject& params, RouteData& data);
    static RouteStatus getAnnotationXML(const json::jobject& params, RouteData& data);
    // Raw: a 40 x 40 PNG of the object, centred on the window colour.
    static RouteStatus getAnnotationPNG(const json::jobject& params, RouteData& data);
    static RouteStatus getChildren(const json::jobject& params, RouteData& data);
    static RouteStatus getChildrenIds(const json::jobject& params, RouteData& data);
    static RouteStatus getPoints(const json::jobject& params, RouteData& data);
    // "lang": "default" for the board's recognizer, else a handwriting
    // language name; the alternatives, best first.
    static RouteStatus getRecognizedText(const json::jobject& params, RouteData& data);
    static RouteStatus deleteAnnotation(const json::jobject& params, RouteData& data);
    // Body: a creation description, or {"xml": element}; answers the guid.
    static RouteStatus addFromJSON(const json::jobject& params, RouteData& data);
    static RouteStatus addFromXML(const json::jobject& params, RouteData& data);
    // Applies the body's keys to the object, all in the request's one undo
    // record, and answers the object's description.
    static RouteStatus setAnnotationProperties(const json::jobject& params, RouteData& data);
    // A fresh object's description without identity or geometry; the first
    // answer for a type is kept for every later request.
    RouteStatus getPrototype(const json::jobject& params, RouteData& data);
    // Plays the object's own animation, or the one the body's "animation"
    // options describe.
    static RouteStatus startAnimation(const json::jobject& params, RouteData& data);
    static RouteStatus stopAnimation(const json::jobject& params, RouteData& data);
    static RouteStatus activateHyperlink(const json::jobject& params, RouteData& data);
    static RouteStatus invokeSound(const json::jobject& params, RouteData& data);
    // Values kept on objects per host: widgets share "widget:key", each
    // add-on has "<id>:key".
    static RouteStatus setCustomAnnotationProperty(const json::jobject& params, RouteData& data);
    static RouteStatus getCustomAnnotationProperty(const json::jobject& params, RouteData& data);
    // Body {"xml", "flags"}; answers the decorator's id (-1: no object made).
    static RouteStatus addDecorator(const json::jobject& params, RouteData& data);
    static RouteStatus removeDecorator(const json::jobject& params, RouteData& data);

    // The object named by "id": on the current page, or on any page when
    // searchAllPages; null when there is none or no "id".
    static IAnnotation4Base* getAnnotationFromParams(const json::jobject& params, bool searchAllPages);
    // The object named by "id", current page first; an object found on
    // another page leaves that page's id in "_pageId".
    static CComPtr<IAnnotation4Base> getAnnotationForParams(json::jobject& params);
    // The controller of the page in "_pageId", else of the current page.
    static boost::shared_ptr<INotePageController> getPageControllerForParams(json::jobject& params);
    // Appends a group's members or a table's cell contents; plain pointers
    // that live as long as the parent. False only without an object.
    static bool getChildrenObj(CComPtr<IAnnotation4Base> object, std::list<IAnnotation4Base*>& children);
    // Lists the object on the controller's page and puts it on top, under
    // the host's pointer; why, when given, gets the page's answer.
    static bool addToPage(boost::shared_ptr<INotePageController> controller, CComPtr<IAnnotation4Base> object,
                          std::string hostGuid, HRESULT* why = nullptr);
    // The same under the given pointer (-1: all pointers).
    static bool addToPage(boost::shared_ptr<INotePageController> controller, CComPtr<IAnnotation4Base> object,
                          POINTER_ID pointer, HRESULT* why = nullptr);
    // Makes the object of the body, puts it on the controller's page under
    // the host and applies the body's keys to it.
    static RouteStatus _addObject(boost::shared_ptr<INotePageController> controller, const json::jobject& params,
                                  RouteData& data);
    static RouteStatus getPointsOfInk(IAnnotation4Base* object, RouteData& data);
    static RouteStatus getPointsOfShape(IAnnotation4Base* object, RouteData& data);

    // A new object, on no page yet, from "xml" (loaded untrusted) or from a
    // "type" and its keys; null when none can be made.
    static CComPtr<IAnnotation4Base> createAnnotation(json::jobject description);
    // The outline of a named shape ("star", "arrow", ...); empty for any
    // other name.
    static std::string getPathDataForShape(std::string name);
    // name="value" and one blank; the value is escaped for the quotes.
    static std::string createXmlAttribute(const std::string& name, const std::string& value);
    // "#RRGGBB" (only the last six characters count) as red in bits 0-7,
    // green 8-15, blue 16-23; missing groups are 0.
    static unsigned int HexStringToColorRef(std::string text);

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
    // Saves the picture as PNG into the (temporary) file and answers its
    // bytes as "image/png"; the file is removed.
    static RouteStatus answerPicture(SDBackingStore& store, const COrvelFilePath& file, RouteData& data);

    // The element name of a shape's XML without its fill definitions:
    // "path", "ellipse", ...; empty when the XML cannot be written.
    static std::string shapeElementName(IAnnotation4Base* object);

    // For the handlers that share the object lookups under a path of their own.
    Annotation(const boost::shared_ptr<CAPIServer>& server, const char* pattern);

private:
    // Prototype descriptions by the type named in the route.
    std::map<std::string, json::jobject> m_prototypes;
};

// Writes one property through the page, so that it is undoable, and takes
// the object again from the page, which may have replaced it.
void putAnnotationProperty(const boost::shared_ptr<INotePageController>& controller,
                           CComPtr<IAnnotation4Base>& object, ANNOTATION_ID id, const CAnnProp& property,
                           ANNOTATION_ID* newId, const POINTER_ID& pointer);

} // namespace v1_0_0
