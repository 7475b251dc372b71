// The add-on API's handler for pages (the /page/ routes): reading, renaming
// and recolouring pages, adding and deleting them, their pictures, the
// visible area and status messages.
#pragma once

#include "AnnotationRoutes.h"

#include "AtlContainers.h"
#include "DocumentTypes.h"

#include <boost/shared_ptr.hpp>

class INotePageController;
class INotePageModel;

namespace v1_0_0 {

class Page : public Annotation
{
public:
    explicit Page(const boost::shared_ptr<CAPIServer>& server);

    // The page named by "id": the current page for a missing id or
    // "current", else the page of that guid; null for a guid that names no
    // page, so a request never lands on another page than it asked for.
    static boost::shared_ptr<INotePageModel> getPageModelForParams(const json::jobject& params);
    static boost::shared_ptr<INotePageController> getPageControllerForParams(const json::jobject& params);
    // The page a read answers from: the page named, or the current page when
    // the id names none. Only the routes that change a page refuse an
    // unknown id.
    static boost::shared_ptr<INotePageModel> getReadPageModelForParams(const json::jobject& params);

    static RouteStatus getPage(const json::jobject& params, RouteData& data);
    // Body: optional "name" and "fill": {"color": [r, g, b]}.
    static RouteStatus setPageProperties(const json::jobject& params, RouteData& data);
    // Makes a neighbouring page current; deleting the last page adds one.
    static RouteStatus deletePage(const json::jobject& params, RouteData& data);
    static RouteStatus addPage(const json::jobject& params, RouteData& data);
    // Raw: a 160 x 120 PNG of the page on the window colour.
    static RouteStatus getPagePNG(const json::jobject& params, RouteData& data);
    // [left, top, width, height] of the shown part of the document.
    static RouteStatus getVisibleArea(const json::jobject& params, RouteData& data);
    // Body: the message text; answers the message id.
    static RouteStatus setStatusMessage(const json::jobject& params, RouteData& data);
    static RouteStatus clearStatusMessage(const json::jobject& params, RouteData& data);

    // The objects of a page. Guids are looked up on the page the request
    // names, so that an order or group request never acts on objects of
    // another page.
    static RouteStatus addObjectForPage(const json::jobject& params, RouteData& data);
    static RouteStatus addObjectFromXMLForPage(const json::jobject& params, RouteData& data);
    static RouteStatus deleteAnnotationForPage(const json::jobject& params, RouteData& data);
    // Body: guids, or objects with a "guid".
    static RouteStatus moveToFront(const json::jobject& params, RouteData& data);
    static RouteStatus moveToBack(const json::jobject& params, RouteData& data);
    static RouteStatus moveForward(const json::jobject& params, RouteData& data);
    static RouteStatus moveBackward(const json::jobject& params, RouteData& data);
    // Body: at least two guids; answers the new group's guid.
    static RouteStatus groupAnnotations(const json::jobject& params, RouteData& data);
    // Body: guids of groups; answers, under each group found, its members'
    // guids, or the group's own guid when it could not be ungrouped.
    static RouteStatus ungroupAnnotations(const json::jobject& params, RouteData& data);
    // The guids of the objects hit at ([x], [y]), bottom first; null for none.
    static RouteStatus getAnnotationsAtPoint(const json::jobject& params, RouteData& data);
    // Every object's description under its guid; null for an empty page.
    static RouteStatus getObjectListBatch(const json::jobject& params, RouteData& data);
    // The guids of the objects of a kind ("text", "ink", ...); null for none.
    static RouteStatus getObjectsByType(const json::jobject& params, RouteData& data);

    // The page's objects, bottom first, whose guid can be read: their
    // descriptions under their guids, or their guids; the result stays null
    // without any.
    static void listObjectsJSON(const boost::shared_ptr<INotePageModel>& page, RouteData& data);
    static void listObjectGuids(const boost::shared_ptr<INotePageModel>& page, RouteData& data);
    // Appends the object's guid to the result array (made on first use).
    static void appendGuid(IAnnotation4Base* object, RouteData& data);

    // Appends the id of each listed object found on the page, in list
    // order; answers the length of the list.
    static int getAnnotationsFromData(const boost::shared_ptr<INotePageModel>& page, const json::jobject& list,
                                      CAtlArray<ANNOTATION_ID>& ids);
    // Where moving forward (backward) starts so that objects already at the
    // top (bottom) in list order stay; -1 when none moves.
    static int indexOfFirstSelectionNotTopMost(const json::jobject& params, const CAtlArray<ANNOTATION_ID>& ids);
    static int indexOfFirstSelectionNotBottomMost(const json::jobject& params, const CAtlArray<ANNOTATION_ID>& ids);
};

} // namespace v1_0_0
