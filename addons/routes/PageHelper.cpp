#include "PageHelper.h"

#include "FOMInterface.h"

#include "IFoliosetDocument.h"
#include "INotePageController.h"
#include "INotePageModel.h"
#include "INotePageSelection.h"
#include "IPageListController.h"
#include "IPageListModel.h"

namespace v1_0_0 {

namespace {

// Pages have been 800 units wide since the first page format; add-ons lay
// out against that width.
const int kPageWidth = 800;

} // namespace

CAtlString PageHelper::getGuidFromPageId(PAGE_ID page)
{
    page.Replace(L".svg", L"");
    page.Replace(L"page", L"page.");
    return page;
}

CAtlString PageHelper::getPageIdFromGuid(const CAtlString& guid)
{
    CAtlString page = guid;
    page.Replace(L"page.", L"page");
    return page + L".svg";
}

json::jobject PageHelper::getJSONForPage(const boost::shared_ptr<INotePageModel>& page)
{
    IFoliosetDocument* document = FOMInterface::getCurrentDocument();
    boost::shared_ptr<IPageListModel> pages = document ? document->GetPageListModel() : nullptr;
    if (!page || !pages)
        return json::jobject("");
    const PAGE_ID id = page->GetUniquePageID();
    json::jobject description;
    description["guid"] = json::jobject(getGuidFromPageId(id));
    description["name"] = json::jobject(page->GetPageName());
    description["height"] = json::jobject(page->GetPageHeight());
    description["width"] = json::jobject(kPageWidth);
    description["usedHeight"] = json::jobject(page->GetUsedPageHeight());
    // The zoom the page is shown at, as its own selection knows it.
    boost::shared_ptr<IPageListController> controllers = document->GetPageListController();
    boost::shared_ptr<INotePageController> controller = controllers ? controllers->GetPageController(id) : nullptr;
    boost::shared_ptr<INotePageSelection> selection = controller ? controller->GetAllUsersPageSelection() : nullptr;
    description["zoom"] = json::jobject(static_cast<double>(selection ? selection->GetCurrentZoom() : 1.0f));
    const COLORREF colour = page->GetBackgroundColor();
    json::jobject rgb;
    rgb.push(json::jobject(static_cast<int>(colour & 0xff)));
    rgb.push(json::jobject(static_cast<int>((colour >> 8) & 0xff)));
    rgb.push(json::jobject(static_cast<int>((colour >> 16) & 0xff)));
    description["fill"]["color"] = rgb;
    description["index"] = json::jobject(static_cast<int>(pages->GetPageDisplayIndex(id)));
    return description;
}

} // namespace v1_0_0
