/*
 * Answers the /objects/ routes for the page that is current when the request comes in, keeping no
 * page between requests. The two list routes hand the page to the Page helpers, which fill the
 * result, and fail with 500 when there is no page. The selection route builds its array itself and
 * treats a missing page as nothing selected.
 */
#include "SelectedAnnotation.h"

#include "FOMInterface.h"
#include "Page.h"

#include "INotePageController.h"
#include "INotePageModel.h"
#include "INotePageSelection.h"

namespace v1_0_0 {

namespace {

const wchar_t kNoPage[] = L"Unable to get the current page model";

} // namespace

SelectedAnnotation::SelectedAnnotation(const boost::shared_ptr<CAPIServer>& server)
    : Annotation(server, "/objects/.*")
{
    using Tallix::Methods;
    internalRoute(Methods::GET, Tallix::StringBuffer("/objects/list/batch/"),
                  &SelectedAnnotation::getAnnotationsListBatch, kRouteJson);
    internalRoute(Methods::GET, Tallix::StringBuffer("/objects/list/"), &SelectedAnnotation::getAnnotationsList,
                  kRouteJson);
    internalRoute(Methods::GET, Tallix::StringBuffer("/objects/selected/"),
                  &SelectedAnnotation::getSelectedAnnotations, kRouteJson);
}

RouteStatus SelectedAnnotation::getAnnotationsListBatch(const json::jobject&, RouteData& data)
{
    boost::shared_ptr<INotePageModel> page = FOMInterface::getCurrentPageModelPtr();
    if (!page)
        return RouteStatus(500, CAtlString(kNoPage));
    Page::listObjectsJSON(page, data);
    return RouteStatus(200, CAtlString());
}

RouteStatus SelectedAnnotation::getAnnotationsList(const json::jobject&, RouteData& data)
{
    boost::shared_ptr<INotePageModel> page = FOMInterface::getCurrentPageModelPtr();
    if (!page)
        return RouteStatus(500, CAtlString(kNoPage));
    Page::listObjectGuids(page, data);
    return RouteStatus(200, CAtlString());
}

RouteStatus SelectedAnnotation::getSelectedAnnotations(const json::jobject&, RouteData& data)
{
    // Set before any lookup, so that a missing page, controller or selection still answers with an
    // array and status 200.
    data.result = json::parse("[]");
    boost::shared_ptr<INotePageModel> page = FOMInterface::getCurrentPageModelPtr();
    boost::shared_ptr<INotePageController> controller = FOMInterface::getCurrentPageControllerPtr();
    boost::shared_ptr<INotePageSelection> selection = controller ? controller->GetAllUsersPageSelection() : nullptr;
    for (unsigned i = 0; page && selection && i < selection->GetCount(); ++i) {
        // The selection holds ids only. An id the page no longer finds is skipped, so three
        // selected ids with one unknown give two entries.
        if (CComPtr<IAnnotation4Base> object = page->FindInMasterList(selection->GetIDAt(i)))
            Page::appendGuid(object, data);
    }
    return RouteStatus(200, CAtlString());
}

} // namespace v1_0_0
