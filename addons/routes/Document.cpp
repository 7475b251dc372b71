#include "Document.h"

#include "FOMInterface.h"
#include "PageHelper.h"

#include "IDocumentUIState.h"
#include "IFoliosetDocument.h"
#include "IPageListModel.h"
#include "IPerformOnMainThread.h"

#include <boost/bind/bind.hpp>

namespace v1_0_0 {

namespace {

boost::shared_ptr<IDocumentUIState> currentUIState()
{
    IFoliosetDocument* document = FOMInterface::getCurrentDocument();
    return document ? document->GetDocUIState() : boost::shared_ptr<IDocumentUIState>();
}

RouteStatus turnPage(void (IDocumentUIState::*turn)())
{
    boost::shared_ptr<IDocumentUIState> state = currentUIState();
    if (!state)
        return RouteStatus(500, CAtlString(L"Unable to get the document"));
    boost::function<void()> work = boost::bind(turn, state.get());
    if (IPerformOnMainThread* channel = state->GetPerformOnMainThread())
        channel->performOnMainThread(work, IPerformOnMainThread::WaitUntilDone, state->getPerformOnMainThreadTarget());
    else
        work();
    return RouteStatus(200, CAtlString());
}

// The current document's page list and its page ids in page order.
RouteStatus currentPageIds(boost::shared_ptr<IPageListModel>& pages, CAtlArray<PAGE_ID>& ids)
{
    IFoliosetDocument* document = FOMInterface::getCurrentDocument();
    if (!document)
        return RouteStatus(500, CAtlString(L"Unable to get the document"));
    pages = document->GetPageListModel();
    if (!pages)
        return RouteStatus(500, CAtlString(L"Unable to get the list of pages"));
    pages->GetPageIDs(ids);
    return RouteStatus(200, CAtlString());
}

} // namespace

Document::Document(const boost::shared_ptr<CAPIServer>& server) : CAPIHandler(server)
{
    internalRoute(Tallix::Methods::GET, Tallix::StringBuffer("/pages/list/"), &Document::getPagesList, kRouteJson);
    internalRoute(Tallix::Methods::GET, Tallix::StringBuffer("/pages/list/ids"), &Document::getPageIdsList,
                  kRouteJson);
    internalRoute(Tallix::Methods::GET, Tallix::StringBuffer("/pages/current/id"), &Document::getCurrentPageID,
                  kRouteJson);
    internalRoute(Tallix::Methods::PUT, Tallix::StringBuffer("/pages/view/next"), &Document::viewNextPage,
                  kRouteJson);
    internalRoute(Tallix::Methods::PUT, Tallix::StringBuffer("/pages/view/previous"), &Document::viewPreviousPage,
                  kRouteJson);
}

bool Document::canRoute()
{
    return true;
}

Tallix::StringBuffer Document::Path()
{
    return Tallix::StringBuffer("/pages/.*");
}

RouteStatus Document::getPagesList(const json::jobject&, RouteData& data)
{
    boost::shared_ptr<IPageListModel> pages;
    CAtlArray<PAGE_ID> ids;
    const RouteStatus status = currentPageIds(pages, ids);
    if (status.code != 200)
        return status;
    data.result = json::parse("{}");
    for (size_t i = 0; i < ids.GetCount(); ++i) {
        boost::shared_ptr<INotePageModel> page = pages->GetPageModel(ids[i]);
        if (!page)
            continue;
        data.result[json::jobject(PageHelper::getGuidFromPageId(ids[i])).stringValue()] =
            PageHelper::getJSONForPage(page);
    }
    return RouteStatus(200, CAtlString());
}

RouteStatus Document::getPageIdsList(const json::jobject&, RouteData& data)
{
    boost::shared_ptr<IPageListModel> pages;
    CAtlArray<PAGE_ID> ids;
    const RouteStatus status = currentPageIds(pages, ids);
    if (status.code != 200)
        return status;
    data.result = json::parse("[]");
    for (size_t i = 0; i < ids.GetCount(); ++i)
        data.result.push(json::jobject(PageHelper::getGuidFromPageId(ids[i])));
    return RouteStatus(200, CAtlString());
}

RouteStatus Document::getCurrentPageID(const json::jobject&, RouteData& data)
{
    boost::shared_ptr<IDocumentUIState> state = currentUIState();
    if (!state)
        return RouteStatus(500, CAtlString(L"Unable to get the document"));
    data.result = json::jobject(PageHelper::getGuidFromPageId(state->GetCurrentPage()));
    return RouteStatus(200, CAtlString());
}

RouteStatus Document::viewNextPage(const json::jobject&, RouteData&)
{
    return turnPage(&IDocumentUIState::ViewNextPage);
}

RouteStatus Document::viewPreviousPage(const json::jobject&, RouteData&)
{
    return turnPage(&IDocumentUIState::ViewPreviousPage);
}

} // namespace v1_0_0
