// The add-on API's handler for pages (the /page/ routes): reading, renaming
// and recolouring pages, adding and deleting them, their pictures, the
// visible area and status messages.
#pragma once

#include "AnnotationRoutes.h"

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
};

} // namespace v1_0_0
