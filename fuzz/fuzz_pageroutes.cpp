// Widgets and add-ons reach the page, current-page and undo-manager routes
// with paths and bodies of their own making: the bytes are a path line and
// a body, sent with every method as one host, on a fresh two-page document.
// However the requests go, the document keeps a page, its current page is
// one of its pages, and nothing is opened outside the temporary folder (the
// page pictures pass through a file there).
#include "FuzzSupport.h"
#include "ObjectFuzz.h"

#include "AddonDocumentSupport.h"
#include "APIRoutes.h"
#include "RouteTestSupport.h"
#include "UndoCommand.h"

#include "IPageListModel.h"

#include <boost/shared_ptr.hpp>

#include <string>

namespace {

const char kHost[] = "annotation.fuzz1";
std::string temporary;

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    temporary = FuzzSupport::StartObjectHarness("fuzz-pageroutes");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const FuzzSupport::LineAndRest input = FuzzSupport::SplitFirstLine(data, size);
    const std::string path = "/" + input.line;
    const std::string& body = input.rest;

    CAddonDocumentApplication app;
    FuzzSupport::Check(app.OpenDocument(2), "the document could not be made");
    // The requests' own file work only, not the document's set-up.
    FuzzSupport::OutsideAccessWatch watch(FuzzSupport::WithSystemFonts({temporary + "/"}));
    boost::shared_ptr<CAPIServer> server(new CAPIServer(0));
    const std::string key = server->IssueHostKey(kHost);
    boost::shared_ptr<CAPIHandler> handlers[] = {
        boost::shared_ptr<CAPIHandler>(new v1_0_0::Page(server)),
        boost::shared_ptr<CAPIHandler>(new v1_0_0::SelectedAnnotation(server)),
        boost::shared_ptr<CAPIHandler>(new v1_0_0::UndoManager(server)),
    };
    CRect dirty(0, 0, 0, 0);
    for (Tallix::Methods::Enumeration method :
         {Tallix::Methods::GET, Tallix::Methods::PUT, Tallix::Methods::POST, Tallix::Methods::DELETE}) {
        for (const boost::shared_ptr<CAPIHandler>& handler : handlers) {
            boost::shared_ptr<Tallix::Message> request = MakeRequest(method, path, body, std::string(), key);
            handler->doRouteForMessage(request, dirty);
            boost::shared_ptr<IPageListModel> pages = app.document->GetPageListModel();
            FuzzSupport::Check(pages->GetNumberOfPages() > 0, "the document was left without a page");
            FuzzSupport::Check(pages->IsValidPageID(app.document->GetDocUIState()->GetCurrentPage()),
                               "the current page is not a page of the document");
        }
    }
    // The host's switch is process-wide; the next input starts with it on.
    CAutoUndoCommandForSDK::setAutoUndoCommand(CAtlString(kHost), true);
    return 0;
}
