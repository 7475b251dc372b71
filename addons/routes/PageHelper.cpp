#include "PageHelper.h"

#include "FOMInterface.h"

#include "IDocumentUIState.h"
#include "IFoliosetDocument.h"
#include "INotePageModel.h"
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

json::jobject PageHelper::getJSONForPage(const boost::shared_ptr<INotePageModel>& page)
{
    IFoliosetDocument* document = FOMInterface::getCurrentDocument();
    if (!page || !document)
        return json::jobject("");
    const PAGE_ID id = page->GetUniquePageID();
    json::jobject description;
    description["guid"] = json::jobject(getGuidFromPageId(id));
    description["name"] = json::jobject(page->GetPageName());
    description["height"] = json::jobject(page->GetPageHeight());
    description["width"] = json::jobject(kPageWidth);
    description["usedHeight"] = json::jobject(page->GetUsedPageHeight());
    boost::shared_ptr<IDocumentUIState> state = document->GetDocUIState();
    description["zoom"] = json::jobject(state ? state->GetGlobalZoomRatio() : 100);
    const COLORREF colour = page->GetBackgroundColor();
    json::jobject rgb;
    rgb.push(json::jobject(static_cast<int>(colour & 0xff)));
    rgb.push(json::jobject(static_cast<int>((colour >> 8) & 0xff)));
    rgb.push(json::jobject(static_cast<int>((colour >> 16) & 0xff)));
    description["fill"]["color"] = rgb;
    boost::shared_ptr<IPageListModel> pages = document->GetPageListModel();
    description["index"] = json::jobject(pages ? static_cast<int>(pages->GetPageDisplayIndex(id)) : -1);
    return description;
}

} // namespace v1_0_0
