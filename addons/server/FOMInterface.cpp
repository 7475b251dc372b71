/*
 * Gives the add-on code static access to the current document, page, objects and locale through
 * one application pointer set by SetApplication. Calls that find no application, document or page
 * return null, false, -1 or do nothing, so callers must test the result. The WBPInterface
 * functions go a step further, to the whiteboard page, and a sound is played through the
 * document's main thread channel when there is one.
 */
#include "FOMInterface.h"

#include "AnimationUIController.h"
#include "AnnProp.h"
#include "Gallery.h"
#include "IAnnotation4Base.h"
#include "IDocumentUIState.h"
#include "IFoliosetDocument.h"
#include "IPageListModel.h"
#include "IPerformOnMainThread.h"
#include "IWhiteboardPage3.h"
#include "IWhiteboardPageLayerHost.h"
#include "Scripting.h"
#include "VOInkRecognizer.h"
#include "layoutmanager.h"

#include <atomic>

namespace {

// Not owned. It is atomic because routes may read it on a daemon thread while another thread sets
// it.
std::atomic<IAddonApplication*> s_application{nullptr};

// Callers load the pointer once into a local, so the pointer they test is the one they use even if
// it changes in between.
IAddonApplication* application()
{
    return s_application.load();
}

boost::shared_ptr<IWhiteboardPage3> whiteboardPage()
{
    IAddonApplication* app = application();
    return app ? app->getWhiteboardPage() : boost::shared_ptr<IWhiteboardPage3>();
}

// The page's utilities: links and sounds are the page host's business.
IWhiteboardPageLayerHost* pageUtilities(const boost::shared_ptr<IWhiteboardPage3>& page)
{
    // The cast gives null for a null page and for a page that does not implement the host
    // interface. The result is a bare pointer, valid only while the caller holds the page.
    return dynamic_cast<IWhiteboardPageLayerHost*>(page.get());
}

} // namespace

// Passing null detaches the application. Calls already under way keep the pointer they loaded, so
// the old object must outlive them.
void FOMInterface::SetApplication(IAddonApplication* app)
{
    s_application = app;
}

IFoliosetDocument* FOMInterface::getCurrentDocument()
{
    IAddonApplication* app = application();
    return app ? app->getCurrentDocument() : nullptr;
}

INotePageController* FOMInterface::getCurrentPageController()
{
    IAddonApplication* app = application();
    return app ? app->getCurrentPageController() : nullptr;
}

INotePageModel* FOMInterface::getCurrentPageModel()
{
    IAddonApplication* app = application();
    return app ? app->getCurrentPageModel() : nullptr;
}

// Unlike getCurrentPageController, this goes through the document's page list and current page
// number, and returns a shared pointer that keeps the controller alive for the caller.
boost::shared_ptr<INotePageController> FOMInterface::getCurrentPageControllerPtr()
{
    IFoliosetDocument* document = getCurrentDocument();
    if (!document || !document->GetPageListModel() || !document->GetDocUIState())
        return boost::shared_ptr<INotePageController>();
    return document->GetPageListModel()->GetPageController(document->GetDocUIState()->GetCurrentPage());
}

boost::shared_ptr<INotePageModel> FOMInterface::getCurrentPageModelPtr()
{
    IFoliosetDocument* document = getCurrentDocument();
    if (!document || !document->GetPageListModel() || !document->GetDocUIState())
        return boost::shared_ptr<INotePageModel>();
    return document->GetPageListModel()->GetPageModel(document->GetDocUIState()->GetCurrentPage());
}

IAnnotation4Base* FOMInterface::getAnnotationByGuid(CAtlString& guid)
{
    IAddonApplication* app = application();
    return app ? app->getAnnotationByGuid(guid) : nullptr;
}

IORVELInkRecognizer* FOMInterface::getInkRecognizer()
{
    return pInkRecognizer_G;
}

void FOMInterface::runRubyScript(char const* script)
{
    Scripting::run_ruby_script(script);
}

bool FOMInterface::isUIRtl()
{
    // The layout manager may not have been set up yet, in which case it is initialised here.
    // Without a language even then, the answer is left to right.
    IGUILang* language = CBasicLayoutManager::m_pGUILang;
    if (!language)
        language = CBasicLayoutManager::InitLayoutManager();
    return language && language->IsUIRightToLeft();
}

// Splits at the first separator, dash or underscore: "en-US" gives "en" and "US", "zh-Hant-TW"
// gives "zh" and "Hant_TW". The code is passed by value, so the replacement does not touch the
// caller's string.
void FOMInterface::SplitLocale(CAtlString code, CAtlString& language, CAtlString& country)
{
    code.Replace(L'-', L'_');
    const int separator = code.Find(L'_');
    // Zero is excluded too, so a code that starts with a separator is not split into an empty
    // language: "_US" stays whole as the language, with no country. "de" takes the same branch.
    if (separator > 0) {
        language = code.Left(separator);
        country = code.Mid(separator + 1);
    } else {
        language = code;
        country.Empty();
    }
}

void FOMInterface::getLocale(eLocales kind, CAtlString& language, CAtlString& country)
{
    CAtlString code;
    // These three kinds share the board language. Any other kind leaves the code empty, and so
    // both results.
    if (kind == eLocaleUI || kind == eLocaleInkRecognition || kind == eLocaleSpellCheck)
        code = CGallery::GetBoardLanguage();
    SplitLocale(code, language, country);
}

void FOMInterface::GetAvailableOptionsForAnimation(CAtlString kind, CAtlArray<CAtlString>& options)
{
    Scripting::GetAnimationUIController()->GetAvailableOptionsForAnimation(kind, options);
}

int WBPInterface::displayMessage(CAtlString text, RectF place, const Color& textColour, const Color& shadowColour,
                                 float fontSize, const Color& background, float value)
{
    boost::shared_ptr<IWhiteboardPage3> page = whiteboardPage();
    // With no page there is no message, and -1 stands in for the id that removeMessage would take.
    if (!page)
        return -1;
    return page->DisplayMessage(text, place, textColour, shadowColour, fontSize, background, value);
}

void WBPInterface::removeMessage(int id)
{
    if (boost::shared_ptr<IWhiteboardPage3> page = whiteboardPage())
        page->RemoveMessage(id);
}

// True means that there was a page to ask, not that the link was opened: a page without the host
// interface also gives true.
bool WBPInterface::activateHyperlink(CAtlString link)
{
    boost::shared_ptr<IWhiteboardPage3> page = whiteboardPage();
    if (!page)
        return false;
    if (IWhiteboardPageLayerHost* utilities = pageUtilities(page))
        utilities->ActivateHyperlink(link);
    return true;
}

// Reads the object's id first and plays afterwards, so the playing step does not need the object
// itself. As with links, true says only that a page was there.
bool WBPInterface::invokeAttachedSound(IAnnotation4Base* object, CAtlString path)
{
    boost::shared_ptr<IWhiteboardPage3> page = whiteboardPage();
    if (!page)
        return false;
    IWhiteboardPageLayerHost* utilities = pageUtilities(page);
    // Starts at -1, which remains the id when no object is given.
    CLongProp id(PROPID_ANNOTATIONID, -1);
    if (object)
        object->GetProperty(&id);
    const ANNOTATION_ID objectId = static_cast<ANNOTATION_ID>(id.GetValue());
    const COrvelFilePath sound(path);
    // The id and path are captured by value but utilities as a bare pointer; the local page keeps
    // that object alive while the call below waits for the sound step.
    boost::function<void()> play = [utilities, objectId, sound] {
        if (utilities)
            utilities->OnSoundClicked(objectId, sound);
    };
    IFoliosetDocument* document = FOMInterface::getCurrentDocument();
    boost::shared_ptr<IDocumentUIState> state = document ? document->GetDocUIState() : nullptr;
    IPerformOnMainThread* channel = state ? state->GetPerformOnMainThread() : nullptr;
    // Without a document, state or channel the step runs directly on the calling thread.
    if (channel)
        channel->performOnMainThread(play, IPerformOnMainThread::WaitUntilDone, state->getPerformOnMainThreadTarget());
    else
        play();
    return true;
}
