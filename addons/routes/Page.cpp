#include "Page.h"
#include "RouteAnswers.h"

#include "FOMInterface.h"
#include "PageHelper.h"

#include "FileManipulator.h"
#include "SDBackingStore.h"
#include "SDGraphicsContext.h"
#include "SDSolidBrush.h"
#include "UnixWinEmul.h"
#include "brushconfig.h"
#include "content.h"
#include "message.h"
#include "orvelfileutils.h"

#include "GroupHelper.h"
#include "IDocumentUIState.h"
#include "IFoliosetDocument.h"
#include "INotePageController.h"
#include "INotePageModel.h"
#include "NotePageModel.h"
#include "IPageListController.h"
#include "IPageListModel.h"
#include "PageRecords.h"

#include <climits>
#include <cstdlib>
#include <string>

namespace v1_0_0 {

namespace {

const wchar_t kInvalidPage[] = L"Invalid page id";
// Undo record types as the undo menu names them.
const tagUNDOREDOTYPE kNoName = tagUNDOREDOTYPE(0);
const tagUNDOREDOTYPE kRenamePage = tagUNDOREDOTYPE(37);
const tagUNDOREDOTYPE kPropertyChanges = tagUNDOREDOTYPE(42);
const tagUNDOREDOTYPE kAddPageRecord = tagUNDOREDOTYPE(48);
const tagUNDOREDOTYPE kDeletePageRecord = tagUNDOREDOTYPE(50);
// The records of these routes belong to no host.
const POINTER_ID kAllPointers = POINTER_ID(-1);
// Where the document puts a page when the caller leaves it the choice.
const unsigned kAnyPosition = 0xFFFFFFFFu;
const int kPictureWidth = 160;
const int kPictureHeight = 120;

using namespace answers;

// The page id that "id" names; empty for a missing id or "current", which
// name the current page.
bool NamedPage(const json::jobject& params, PAGE_ID& page)
{
    const json::jobject id = params.item("id");
    if (id.isUndefined() || id.isNull() || id.stringValue() == "current")
        return false;
    page = PageHelper::getPageIdFromGuid(Tallix::StringBuffer(id.stringValue().c_str()).CreateCAtlString());
    return true;
}

// The page of a route that takes only a page guid; null when it names none.
boost::shared_ptr<INotePageModel> GuidPage(const json::jobject& params, PAGE_ID& page)
{
    IFoliosetDocument* document = FOMInterface::getCurrentDocument();
    boost::shared_ptr<IPageListModel> pages = document ? document->GetPageListModel() : nullptr;
    const json::jobject id = params.item("id");
    if (!pages || id.isUndefined() || id.isNull())
        return nullptr;
    page = PageHelper::getPageIdFromGuid(Tallix::StringBuffer(id.stringValue().c_str()).CreateCAtlString());
    return pages->IsValidPageID(page) ? pages->GetPageModel(page) : nullptr;
}

} // namespace

Page::Page(const boost::shared_ptr<CAPIServer>& server) : Annotation(server, "/page/.*")
{
    using Tallix::Methods;
    internalRoute(Methods::GET, Tallix::StringBuffer("/page/[id]/png"), &Page::getPagePNG, kRouteRaw);
    internalRoute(Methods::GET, Tallix::StringBuffer("/page/[id]/visiblearea/"), &Page::getVisibleArea, kRouteJson);
    internalRoute(Methods::GET, Tallix::StringBuffer("/page/[id]/"), &Page::getPage, kRouteJson);
    internalRoute(Methods::PUT, Tallix::StringBuffer("/page/[id]/objects/movetofront/"), &Page::moveToFront,
                  kRouteJson);
    internalRoute(Methods::PUT, Tallix::StringBuffer("/page/[id]/objects/movetoback/"), &Page::moveToBack,
                  kRouteJson);
    internalRoute(Methods::PUT, Tallix::StringBuffer("/page/[id]/objects/moveforward/"), &Page::moveForward,
                  kRouteJson);
    internalRoute(Methods::PUT, Tallix::StringBuffer("/page/[id]/objects/movebackward/"), &Page::moveBackward,
                  kRouteJson);
    internalRoute(Methods::PUT, Tallix::StringBuffer("/page/[id]/object/add/"), &Page::addObjectForPage,
                  kRouteJson | kRouteAutoUndo);
    internalRoute(Methods::PUT, Tallix::StringBuffer("/page/[id]/object/add/xml"), &Page::addObjectFromXMLForPage,
                  kRouteJson | kRouteAutoUndo);
    internalRoute(Methods::DELETE, Tallix::StringBuffer("/page/[id]/object/[guid]/"), &Page::deleteAnnotationForPage,
                  kRouteJson | kRouteAutoUndo);
    internalRoute(Methods::PUT, Tallix::StringBuffer("/page/[id]/"), &Page::setPageProperties, kRouteJson);
    internalRoute(Methods::DELETE, Tallix::StringBuffer("/page/[id]/"), &Page::deletePage, kRouteJson);
    internalRoute(Methods::POST, Tallix::StringBuffer("/page/add/"), &Page::addPage, kRouteJson);
    internalRoute(Methods::POST, Tallix::StringBuffer("/page/[id]/objects/group/"), &Page::groupAnnotations,
                  kRouteJson | kRouteAutoUndo);
    internalRoute(Methods::POST, Tallix::StringBuffer("/page/[id]/objects/ungroup/"), &Page::ungroupAnnotations,
                  kRouteJson | kRouteAutoUndo);
    internalRoute(Methods::GET, Tallix::StringBuffer("/page/[id]/objects/point/[x]/[y]/"),
                  &Page::getAnnotationsAtPoint, kRouteJson);
    internalRoute(Methods::GET, Tallix::StringBuffer("/page/[id]/objects/list/batch/"), &Page::getObjectListBatch,
                  kRouteJson);
    internalRoute(Methods::GET, Tallix::StringBuffer("/page/[id]/objects/type/[type]/"), &Page::getObjectsByType,
                  kRouteJson);
    internalRoute(Methods::PUT, Tallix::StringBuffer("/page/[id]/ui/statusmessage/"), &Page::setStatusMessage,
                  kRouteJson);
    internalRoute(Methods::DELETE, Tallix::StringBuffer("/page/[id]/ui/statusmessage/[messageid]/"),
                  &Page::clearStatusMessage, kRouteJson);
}

boost::shared_ptr<INotePageModel> Page::getPageModelForParams(const json::jobject& params)
{
    PAGE_ID page;
    if (!NamedPage(params, page))
        return FOMInterface::getCurrentPageModelPtr();
    IFoliosetDocument* document = FOMInterface::getCurrentDocument();
    boost::shared_ptr<IPageListModel> pages = document ? document->GetPageListModel() : nullptr;
    return pages && pages->IsValidPageID(page) ? pages->GetPageModel(page) : nullptr;
}

boost::shared_ptr<INotePageController> Page::getPageControllerForParams(const json::jobject& params)
{
    PAGE_ID page;
    if (!NamedPage(params, page))
        return FOMInterface::getCurrentPageControllerPtr();
    IFoliosetDocument* document = FOMInterface::getCurrentDocument();
    boost::shared_ptr<IPageListModel> pages = document ? document->GetPageListModel() : nullptr;
    boost::shared_ptr<IPageListController> controllers = document ? document->GetPageListController() : nullptr;
    return pages && controllers && pages->IsValidPageID(page) ? controllers->GetPageController(page) : nullptr;
}

boost::shared_ptr<INotePageModel> Page::getReadPageModelForParams(const json::jobject& params)
{
    boost::shared_ptr<INotePageModel> page = getPageModelForParams(params);
    return page ? page : FOMInterface::getCurrentPageModelPtr();
}

RouteStatus Page::getPage(const json::jobject& params, RouteData& data)
{
    data.result = PageHelper::getJSONForPage(getReadPageModelForParams(params));
    return Ok();
}

RouteStatus Page::setPageProperties(const json::jobject& params, RouteData& data)
{
    boost::shared_ptr<INotePageModel> page = getPageModelForParams(params);
    boost::shared_ptr<INotePageController> controller = getPageControllerForParams(params);
    if (!page || !controller)
        return Fail(kInvalidPage);
    CAutoUndoCommandForSDK record(kAllPointers, kNoName);
    const json::jobject& body = data.body;
    if (Given(body, "name")) {
        const CAtlString name = Tallix::StringBuffer(body.item("name").stringValue().c_str()).CreateCAtlString();
        if (name != page->GetPageName()) {
            const HRESULT renamed = controller->SetPageName(name);
            if (FAILED(renamed))
                return Refused(renamed);
            record.setRecordType(kRenamePage);
        }
    }
    if (Given(body, "fill")) {
        const json::jobject fill = body.item("fill");
        if (Given(fill, "color")) {
            const json::jobject rgb = fill.item("color");
            const COLORREF present = controller->GetBackgroundColor();
            const int red = rgb.item(0).intValue();
            const int green = rgb.item(1).intValue();
            const int blue = rgb.item(2).intValue();
            if (red != static_cast<int>(present & 0xFF) || green != static_cast<int>((present >> 8) & 0xFF) ||
                blue != static_cast<int>((present >> 16) & 0xFF)) {
                SDBrushConfigure brush;
                brush.m_eBrushType = SDBrushTypeSolidColor;
                brush.m_SolidBrush.m_Color = Color(255, BYTE(red), BYTE(green), BYTE(blue));
                const HRESULT filled = controller->SetBackgroundBrush(brush);
                if (FAILED(filled))
                    return Refused(filled);
                record.setRecordType(kPropertyChanges);
            }
        }
        // The whole page width, down to where pages usually end.
        data.dirtyRect.UnionRect(data.dirtyRect, CRect(0, 0, 800, 2000));
    }
    return Ok();
}

RouteStatus Page::addPage(const json::jobject&, RouteData& data)
{
    IFoliosetDocument* document = FOMInterface::getCurrentDocument();
    boost::shared_ptr<IPageListModel> pages = document ? document->GetPageListModel() : nullptr;
    boost::shared_ptr<IPageListController> controller = document ? document->GetPageListController() : nullptr;
    if (!pages || !controller)
        return Fail(L"Unable to add page");
    CAutoUndoCommandForSDK record(kAllPointers, kAddPageRecord);
    const PAGE_ID page = controller->AddPage(kAnyPosition);
    if (!pages->IsValidPageID(page))
        return Fail(L"Unable to add page");
    data.result = PageHelper::getJSONForPage(pages->GetPageModel(page));
    return Ok();
}

RouteStatus Page::deletePage(const json::jobject& params, RouteData&)
{
    IFoliosetDocument* document = FOMInterface::getCurrentDocument();
    if (!document)
        return Fail(L"Document undefined");
    boost::shared_ptr<IPageListModel> pages = document->GetPageListModel();
    if (!pages)
        return Fail(L"Page list model undefined");
    boost::shared_ptr<IPageListController> controller = document->GetPageListController();
    if (!controller)
        return Fail(L"Page list controller undefined");
    PAGE_ID page;
    if (!GuidPage(params, page))
        return Fail(kInvalidPage);
    CAutoUndoCommandForSDK record(kAllPointers, kDeletePageRecord);

    const tagGROUPID wholeDocument;
    boost::shared_ptr<PageDeleteRecord> deletion(new PageDeleteRecord());
    controller->PageIsInGroup(page, deletion->group);
    deletion->page = page;
    deletion->index = CGroupHelper::GetPageDisplayIndex(document, wholeDocument, page);
    const unsigned index = deletion->index;
    CAtlArray<boost::shared_ptr<PageDeleteRecord>> records;
    records.Add(deletion);
    controller->DeleteMultiplePages(records);

    const unsigned left = pages->GetNumberOfPages();
    PAGE_ID current;
    if (index < left)
        current = CGroupHelper::GetIDFromIndex(document, wholeDocument, index);
    else if (left == 0)
        current = controller->AddPage(0);
    else
        current = CGroupHelper::GetIDFromIndex(document, wholeDocument, left - 1);
    if (boost::shared_ptr<IDocumentUIState> state = document->GetDocUIState())
        state->SetCurrentPage(current, true, false);
    return Ok();
}

RouteStatus Page::getPagePNG(const json::jobject& params, RouteData& data)
{
    PAGE_ID id;
    boost::shared_ptr<INotePageModel> page = GuidPage(params, id);
    if (!page)
        return Fail(kInvalidPage);
    const COrvelFilePath file = COrvelFilePath::CreateTempFileName(CAtlString(L".png"));
    SDBackingStore store(kPictureWidth, kPictureHeight, false);
    boost::shared_ptr<SDGraphicsContext> context = store.GetGraphics();
    const COLORREF window = GetSysColor(5);
    const SDSolidBrush background(Color::FromCOLORREF(window));
    context->FillRectangle(&background, 0, 0, kPictureWidth, kPictureHeight);
    context->SetUseNonROP2Highlighter(true);
    context->ConfigureForBestQualityDrawing(30);
    // Only the document's own page models keep thumbnails; another kind
    // gives the bare background.
    if (CNotePageModel* model = dynamic_cast<CNotePageModel*>(page.get())) {
        model->SynchronizeMultiSizeThumbnailWithBackgroundColor(kPictureWidth, kPictureHeight, true);
        model->DrawThumbnail(context, CRect(0, 0, kPictureWidth, kPictureHeight), true, false);
    }
    if (file.IsEmptyPath())
        return Fail(L"Temporary file already exits");
    return answerPicture(store, file, data);
}

RouteStatus Page::getVisibleArea(const json::jobject&, RouteData& data)
{
    IFoliosetDocument* document = FOMInterface::getCurrentDocument();
    boost::shared_ptr<IDocumentUIState> state = document ? document->GetDocUIState() : nullptr;
    if (!state)
        return Fail(L"Document undefined");
    const CRect visible = state->GetVisiblePartOfDocument();
    data.result = json::parse("[]");
    data.result.push(json::jobject(static_cast<int>(visible.left)));
    data.result.push(json::jobject(static_cast<int>(visible.top)));
    data.result.push(json::jobject(static_cast<int>(visible.Width())));
    data.result.push(json::jobject(static_cast<int>(visible.Height())));
    return Ok();
}

RouteStatus Page::setStatusMessage(const json::jobject&, RouteData& data)
{
    const CAtlString text = Tallix::StringBuffer(data.body.stringValue().c_str()).CreateCAtlString();
    // Black text (the fully transparent text colour leaves its black shadow)
    // on a light grey bar along the top of the page view.
    const int id = WBPInterface::displayMessage(text, RectF(1.0f, 0.0f, 798.0f, 24.0f), Color(0x00000000u),
                                                Color(0xFF000000u), 16.0f, Color(0xFFC8C8C8u), 1.0f);
    if (id < 0)
        return Fail(L"Unable to set status.");
    data.result = json::jobject(id);
    return Ok();
}

RouteStatus Page::clearStatusMessage(const json::jobject& params, RouteData&)
{
    const json::jobject id = params.item("messageid");
    if (id.isNumeric()) {
        WBPInterface::removeMessage(id.intValue());
        return Ok();
    }
    // Message ids count from 0: a path segment that is no number must not
    // read as 0 and take away the first message shown.
    const std::string text = id.stringValue();
    char* end = nullptr;
    const long number = std::strtol(text.c_str(), &end, 10);
    if (!text.empty() && end && *end == '\0' && number >= 0 && number <= INT_MAX)
        WBPInterface::removeMessage(int(number));
    return Ok();
}

} // namespace v1_0_0
