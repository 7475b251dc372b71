// Fakes around an initialised whiteboard page: a layer that records what
// reaches it behind the head of the chain, a view state that records page
// changes, a view that records its services, a style with 16-pixel scroll
// bars, and a page object of a chosen type.
#pragma once

#include <deque>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include <QApplication>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QTransform>

#include "AnnProp.h"
#include "AnnotationBase.h"
#include "ISoundPlayer.h"
#include "NotePageController.h"
#include "NotePageModel.h"
#include "PageLayer.h"
#include "SDGraphicsContext.h"
#include "SDMatrix.h"
#include "WhiteboardPage.h"
#include "WhiteboardTestSupport.h"

// GetTransform fills a matrix supplied by the caller; the result is returned by value, so later
// changes to the context don't alter what was recorded.
inline QTransform TransformOf(const boost::shared_ptr<SDGraphicsContext>& context)
{
    boost::shared_ptr<SDMatrix> matrix(new SDMatrix());
    context->GetTransform(matrix);
    return matrix->GetRawMatrix();
}

// The scroll-bar extent the page's zoom tables are written for.
class CSixteenPixelScrollBars : public QProxyStyle
{
public:
    // Fusion is named explicitly so that the other metrics don't depend on the desktop's style.
    // QProxyStyle takes ownership of the style passed to it.
    CSixteenPixelScrollBars() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) {}
    int pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const override
    {
        // Only the extent is fixed; other metrics come from the base style, so widgets are still
        // laid out normally.
        if (metric == PM_ScrollBarExtent)
            return 16;
        return QProxyStyle::pixelMetric(metric, option, widget);
    }
};

// Records page changes and the contextual-toolbar question; answers it as told.
class CRoutingUIState : public CFakeUIState
{
public:
    explicit CRoutingUIState(IFoliosetDocument* document) : CFakeUIState(document) {}
    void ViewNextPage() override { pageChanges.push_back("next"); }
    void ViewPreviousPage() override { pageChanges.push_back("previous"); }
    bool OnWhiteboardActivated(int x, int y) override
    {
        // The point is recorded whatever the answer, so a test can also see questions that were
        // answered with false.
        activations.push_back(CPoint(x, y));
        return toolbarTakesTouch;
    }

    using CFakeUIState::GetCurrentPage;
    // An empty currentPage means not set, and the base class answers. The using line above keeps
    // the base's other overloads visible, which this override would otherwise hide.
    PAGE_ID GetCurrentPage() override { return currentPage.IsEmpty() ? CFakeUIState::GetCurrentPage() : currentPage; }

    std::vector<std::string> pageChanges;
    std::vector<CPoint> activations;
    bool toolbarTakesTouch = false;
    // The current page when set.
    PAGE_ID currentPage;
};

// Stands behind the head of the chain and records what reaches it; the rest
// goes on down the chain.
class CRecordingLayer : public CPageLayer
{
public:
    CRecordingLayer() : CPageLayer(L"recorder", nullptr, NULL_PAGE_LAYER) {}

    // Puts the recorder right behind the page's head layer.
    static boost::shared_ptr<CRecordingLayer> InsertInto(CWhiteboardPage& page)
    {
        boost::shared_ptr<CRecordingLayer> recorder(new CRecordingLayer());
        boost::shared_ptr<CPageLayer> head = page.GetTopPageLayer();
        // The recorder must take over the head's next layer before the head is redirected. In the
        // other order it would get itself as its next layer, and the rest of the chain would be
        // lost.
        recorder->SetNextLayer(head->GetNextLayer());
        head->SetNextLayer(recorder);
        return recorder;
    }

    HRESULT OnMultiPointContact(const Context& context, WhiteboardPage::ContactList& contacts) override
    {
        // Copies the contacts out, because the list belongs to the caller and may change after the
        // call.
        std::vector<WhiteboardPage::Contact> list;
        for (int i = 0; i < contacts.GetCount(); ++i)
            list.push_back(contacts.GetAt(i));
        lists.push_back(list);
        transforms.push_back(TransformOf(context));
        // The transform is recorded first and the context then left turned. If the caller doesn't
        // restore it, the 45 degrees show up in the next transform recorded from that context.
        context->RotateTransform(45.0f);
        // The hook runs after recording, so it can inspect this call's data, and before
        // contactResult is read, so it can still change the answer.
        if (onContacts)
            onContacts();
        return contactResult;
    }
    void RefreshBackingStore(const Context& context, const tagRECT& rect) override
    {
        paints.push_back(rect);
        transforms.push_back(TransformOf(context));
        // The scale is applied before the possible throw, so a test can check that the caller
        // restores the context on the exception path too.
        context->ScaleTransform(3.0f, 3.0f);
        if (throwOnPaint)
            throw std::runtime_error("paint failed");
    }
    void RefreshOverlay(SDBackingStore&, const Context& page, const Context& overlay, double time) override
    {
        overlayTimes.push_back(time);
        // Each call adds two transforms, page first and then overlay. They share one list with the
        // contacts and paints, so a test must count entries across all three.
        transforms.push_back(TransformOf(page));
        transforms.push_back(TransformOf(overlay));
        // The two contexts are turned by different angles, so a mix-up between them can be told
        // from a missing restore.
        page->RotateTransform(10.0f);
        overlay->RotateTransform(20.0f);
    }
    HRESULT OnDoubleClick(tagPOINT point) override
    {
        doubleClicks.push_back(point);
        // Besides the point, a text entry goes into events. The list is public, so a test can add
        // its own entries from onContacts and compare the order.
        events.push_back("double click");
        return S_OK;
    }
    HRESULT OnKeyUp(unsigned key, unsigned) override
    {
        // The key is recorded even when the answer says that it was not handled.
        keysUp.push_back(key);
        return keyResult;
    }
    HRESULT CreateFromChar(tagPOINT, unsigned character, unsigned) override
    {
        chars.push_back(character);
        return charResult;
    }
    void OnCurrentToolChanged(TOOL, POINTER_ID pointer) override { toolPointers.push_back(pointer); }
    HRESULT SetCursor(POINTER_ID pointer, const boost::shared_ptr<IPlatformServices>&, tagPOINT) override
    {
        cursorPointers.push_back(pointer);
        return S_OK;
    }

    std::vector<std::vector<WhiteboardPage::Contact>> lists;
    std::vector<QTransform> transforms;
    std::vector<tagRECT> paints;
    std::vector<double> overlayTimes;
    std::vector<tagPOINT> doubleClicks;
    std::vector<std::string> events;
    std::vector<unsigned> keysUp;
    std::vector<unsigned> chars;
    std::vector<POINTER_ID> toolPointers;
    std::vector<POINTER_ID> cursorPointers;
    // Empty by default, and checked before it is called, since calling an empty std::function
    // throws.
    std::function<void()> onContacts;
    HRESULT contactResult = S_OK;
    // The default is a failure code, so keys and characters count as not handled until a test sets
    // S_OK.
    HRESULT keyResult = E_NOTIMPL;
    HRESULT charResult = E_NOTIMPL;
    bool throwOnPaint = false;
};

// Plays nothing: the state is a word that each command overwrites, whatever it was before, so a
// test reads the last command that reached the player.
class CFakeSoundPlayer : public ISoundPlayer
{
public:
    explicit CFakeSoundPlayer(COrvelFilePath file_) : file(std::move(file_)) {}
    bool IsPlaying() override { return state == "playing"; }
    bool IsPaused() override { return state == "paused"; }
    void Play() override { state = "playing"; }
    void Pause() override { state = "paused"; }
    void Stop() override { state = "stopped"; }
    // Compares the path as text, so two spellings of the same file count as different sounds.
    bool CheckSound(const COrvelFilePath& other) override { return other.GetFilePathString() == file.GetFilePathString(); }

    COrvelFilePath file;
    std::string state = "new";
};

// The view: records its services and is the perform-on-main-thread channel,
// which runs waiting work at once and queues the rest.
class CRecordingPageParent : public CFakePageParent
{
public:
    void OnPageCallbackSetScrollbarsEtc(tagRECT page, tagRECT visible, bool horizontal) override
    {
        // The three lists grow together, so the same index in each belongs to one call.
        scrollPages.push_back(page);
        scrollVisibles.push_back(visible);
        scrollHorizontal.push_back(horizontal);
    }
    HRESULT ActivateHyperlink(CAtlString& link) override
    {
        calls.push_back("link " + std::string(CAtlStringA(link.GetString()).GetString()));
        return 7;
    }
    HRESULT ShowClonerMenu(tagPOINT point) override
    {
        calls.push_back("cloner menu " + std::to_string(point.x) + "," + std::to_string(point.y));
        return 8;
    }
    HRESULT PromptForAColor(bool, unsigned long colour, unsigned long& chosen) override
    {
        // Differs from the input by one, which lets a test tell the view's choice from the colour
        // just being handed back.
        chosen = colour + 1;
        return 1;
    }
    HRESULT InvokeSoundDialog() override
    {
        calls.push_back("sound dialog");
        return 9;
    }
    void InvokeFormatPropertyUI(enPROPTABITEM tab) override { calls.push_back("format " + std::to_string(int(tab))); }
    HRESULT ShowBackgroundContextMenu(tagPOINT point) override
    {
        calls.push_back("background menu " + std::to_string(point.x) + "," + std::to_string(point.y));
        return backgroundMenuAnswer;
    }
    unsigned GetDoubleClickTime() override { return 400; }
    int GetActiveBoardDoubleClickZone() override { return 12; }
    bool HasFocus() override { return true; }
    boost::shared_ptr<ISoundPlayer> CreateSoundPlayer(const COrvelFilePath& sound) override
    {
        boost::shared_ptr<CFakeSoundPlayer> player(new CFakeSoundPlayer(sound));
        // Players are kept in order of creation and shared with the caller, so a test can still
        // read their state after the page has dropped them.
        players.push_back(player);
        return player;
    }
    void performOnMainThread(const boost::function<void()>& work, WaitUntilDoneFlag wait,
                             const boost::shared_ptr<IPerformOnMainThreadTarget>&) override
    {
        // Waiting work runs on the calling thread before the return. The rest stays in queued
        // until a test runs it, and nothing here is locked, so calls must come from one thread at
        // a time.
        if (wait == WaitUntilDone)
            work();
        else
            queued.push_back(work);
    }

    std::vector<tagRECT> scrollPages;
    std::vector<tagRECT> scrollVisibles;
    std::vector<bool> scrollHorizontal;
    std::vector<std::string> calls;
    std::vector<boost::shared_ptr<CFakeSoundPlayer>> players;
    std::deque<boost::function<void()>> queued;
    HRESULT backgroundMenuAnswer = 0;
};

// A page object of a given type covering a given rectangle.
class CPlacedObject : public CAnnotationBase
{
public:
    CPlacedObject(ANNOTATION_TYPE type_, RectF place_) : CAnnotationBase(nullptr), type(type_), place(place_) {}

    HRESULT SaveToXML(XSAVE, IORVELXMLWriter*, long) override { return S_OK; }
    HRESULT DrawAnnotation(const SDGraphicsContextPtr&, RectF, bool, float) override { return S_OK; }
    ANNOTATION_TYPE GetAnnotationType() override { return type; }
    CRect get_RedrawRect(bool, float) override
    {
        // Both edges are computed in floating point and then cut to whole numbers: a place of (20,
        // 0, 10, 10) gives left 20, top 0, right 30, bottom 10.
        return CRect(int(place.X), int(place.Y), int(place.X + place.Width), int(place.Y + place.Height));
    }
    HITTEST HitTestAnnotationAgainstPoint(PointF point, float, unsigned long long, CAtlString&) override
    {
        // The left and top edges belong to the object, the right and bottom ones don't. For a
        // place of (20, 0, 10, 10) x = 20 hits and x = 30 misses, so objects side by side never
        // both claim a point.
        const bool inside = point.X >= place.X && point.X < place.X + place.Width && point.Y >= place.Y &&
                            point.Y < place.Y + place.Height;
        return HITTEST(inside ? HITTEST_BODY : HITTEST_NOTHING);
    }

    ANNOTATION_TYPE type;
    RectF place;
};

// An initialised page on a real model and controller, with the recording
// view state and view.
class CInitialisedPage
{
public:
    // Creates the page but doesn't attach the view; a test calls Initialize itself and can change
    // the document, the model or the view beforehand.
    CInitialisedPage()
    {
        EnsureWhiteboardTestEnvironment();
        document->uiState = uiState;
        tagWBStrings strings;
        strings.outOfMemory = L"Out of memory";
        strings.extendPage = L"Extend Page";
        page = CreateWhiteboardPage(strings, document);
    }
    // The page is released before any member is destroyed, so its teardown can still use the view,
    // controller, model and document.
    ~CInitialisedPage() { page.reset(); }

    void Initialize()
    {
        page->Initialize(nullptr, services, &parent, {}, model, controller, false);
    }

    // Puts a new object on the page; its id.
    ANNOTATION_ID Place(ANNOTATION_TYPE type, RectF place)
    {
        CComPtr<IAnnotation4Base> object;
        // Attach takes the pointer without adding a reference, so the new object is owned by the
        // smart pointer alone. An assignment would add one that nobody releases.
        object.Attach(new CPlacedObject(type, place));
        // The object must be in the master list first: that gives it the id under which it is then
        // put in the foreground.
        const ANNOTATION_ID id = controller->AddToMasterList(object, true);
        // EXPECT and not ASSERT, because ASSERT needs a function returning void. On failure the id
        // is returned all the same and the test goes on.
        EXPECT_EQ(controller->AddToForeground(id, 0xFFFFFFFFu, nullptr, POINTER_ID(-1)), S_OK);
        return id;
    }

    // The view state, model and controller below are built from this pointer, so the document must
    // be declared first; it is then also destroyed after them.
    boost::shared_ptr<CWhiteboardTestDocument> document{new CWhiteboardTestDocument()};
    boost::shared_ptr<CRoutingUIState> uiState{new CRoutingUIState(document.get())};
    boost::shared_ptr<CNotePageModel> model{new CNotePageModel(document.get(), L"page3.svg", L"Page 3")};
    boost::shared_ptr<CNotePageController> controller{new CNotePageController(document.get(), model)};
    boost::shared_ptr<IPlatformServices> services;
    CRecordingPageParent parent;
    boost::shared_ptr<CWhiteboardPage> page;
};
