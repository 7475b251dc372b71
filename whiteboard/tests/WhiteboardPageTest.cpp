/*
 * Tests how a page builds, wires and releases its chain of layers. The fixture creates a page on
 * real model and controller objects; after Initialize, Chain walks from the top layer along the
 * next pointers and Find picks a layer by its type, so the checks look at the live chain. Other
 * tests cover the empty answers before Initialize and the gesture controller taken from the view.
 * The last one uses two threads: a gesture thread hands work to the test's thread through a queue
 * while the page is torn down.
 */
#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <boost/weak_ptr.hpp>
#include <gtest/gtest.h>

#include "AnnotationCreationLayer.h"
#include "BridgeComponentFakes.h"
#include "BrowserLayer.h"
#include "DragDropLayer.h"
#include "EnhancedFlashLayer.h"
#include "ExtendPageLayer.h"
#include "FoliosetNotifier.h"
#include "ForegroundLayer.h"
#include "GestureController.h"
#include "IPointFilterLayer.h"
#include "NotePageController.h"
#include "NotePageModel.h"
#include "SelectedAnnotationLayer.h"
#include "WhiteboardPage.h"
#include "WhiteboardTestSupport.h"

namespace {

std::string Narrow(const CAtlString& text)
{
    return std::string(CAtlStringA(text.GetString()).GetString());
}

// Order is part of the expectation, since a layer's position decides what reaches it first. The
// release test also uses the indexes: 23 is CTemplateLayer and 24, the tail, is CDragDropLayer.
const std::vector<std::string> kChainFromTheHead = {
    "CExtendPageLayer",        "CHUDLayer",           "CGestureDetectionLayer",   "CPointFilter",
    "CLensLayer",              "CScreenCurtainLayer", "CZoomLayer",               "CSpotLayer",
    "CBrowserLayer",           "CTextEditingLayer",   "CEnhancedFlashLayer",      "CPolygonCreationLayer",
    "CAnnotationCreationLayer", "CEraserLayer",       "CDomEventLayer",           "CVertexManipulationLayer",
    "CSelectedAnnotationLayer", "CPageLayer",         "CTableLayer",              "CShowLinksLayer",
    "CGestureLayer",           "CForegroundLayer",    "CRectangleSelectionLayer", "CTemplateLayer",
    "CDragDropLayer"};

class WhiteboardPageTest : public ::testing::Test
{
protected:
    WhiteboardPageTest()
    {
        EnsureWhiteboardTestEnvironment();
        strings.outOfMemory = L"Out of memory";
        strings.extendPage = L"Extend Page";
        page = CreateWhiteboardPage(strings, document);
    }

    void Initialize()
    {
        // A failed ASSERT ends only this helper, so a test goes on with a page that may have no
        // layers.
        ASSERT_EQ(page->Initialize(nullptr, boost::shared_ptr<IPlatformServices>(), &parent,
                                   boost::shared_ptr<IToolManager>(), model, controller, false),
                  S_OK);
    }

    std::vector<boost::shared_ptr<CPageLayer>> Chain()
    {
        std::vector<boost::shared_ptr<CPageLayer>> layers;
        // The limit of 100 ends the walk if a wrong next pointer closes the chain into a ring; the
        // size or order checks then fail instead of the test hanging.
        for (boost::shared_ptr<CPageLayer> layer = page->GetTopPageLayer(); layer && layers.size() < 100;
             layer = layer->GetNextLayer())
            layers.push_back(layer);
        return layers;
    }

    // Returns the first layer from the head that casts to the type, or an empty pointer. The chain
    // is walked anew on each call, so the result reflects the wiring at that moment.
    template <class Layer>
    boost::shared_ptr<Layer> Find()
    {
        for (const boost::shared_ptr<CPageLayer>& layer : Chain())
            if (boost::shared_ptr<Layer> found = boost::dynamic_pointer_cast<Layer>(layer))
                return found;
        return boost::shared_ptr<Layer>();
    }

    tagWBStrings strings;
    // The model and the controller are built from the document, so it has to be declared before
    // them. The page comes last and is therefore destroyed first.
    boost::shared_ptr<CWhiteboardTestDocument> document{new CWhiteboardTestDocument()};
    boost::shared_ptr<CNotePageModel> model{new CNotePageModel(document.get(), L"page7.svg", L"Page 7")};
    boost::shared_ptr<CNotePageController> controller{new CNotePageController(document.get(), model)};
    CFakePageParent parent;
    boost::shared_ptr<CWhiteboardPage> page;
};

// A page parent whose channel works as the view's: work from another thread
// waits in a queue for the GUI thread (the test's), and a caller that waits
// for it waits until it ran or the parent lets it go.
class CQueueingPageParent : public CFakePageParent
{
public:
    // Nobody runs the queue after this point, so a thread still waiting for its item has to be
    // released here.
    ~CQueueingPageParent() { LetWaitersGo(); }

    void performOnMainThread(const boost::function<void()>& work, WaitUntilDoneFlag wait,
                             const boost::shared_ptr<IPerformOnMainThreadTarget>& target) override
    {
        // Work from the GUI thread runs directly. Queued with a wait, it would block the one
        // thread that can empty the queue.
        if (std::this_thread::get_id() == m_guiThread) {
            work();
            return;
        }
        std::unique_lock<std::mutex> lock(m_mutex);
        // The item is shared by the queue and the waiting caller, so it stays valid for the queue
        // when the caller is let go early. It also holds the target, which lives at least as long
        // as the item.
        auto item = std::make_shared<Item>(Item{work, target, false});
        m_queue.push_back(item);
        // Counts what was ever posted and is not reduced when work runs, so a test can tell that
        // nothing more arrived.
        ++m_posted;
        m_changed.notify_all();
        // The condition is checked again after each wake-up, because every change notifies
        // everyone: another item's completion or a new post must not release this caller.
        if (wait == WaitUntilDone)
            m_changed.wait(lock, [&] { return item->done || m_letGo; });
    }
    // Waits, at most ten seconds, until that much work was posted.
    bool WaitForPosted(int count)
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        return m_changed.wait_for(lock, std::chrono::seconds(10), [&] { return m_posted >= count; });
    }
    int Posted()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_posted;
    }
    // The GUI thread's turn: the queued work runs.
    void RunQueued()
    {
        // Takes the whole queue in one swap and runs it without the lock, so work may post again
        // without deadlock. What it posts from another thread lands in m_queue and waits for the
        // next turn.
        std::deque<std::shared_ptr<Item>> now;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            now.swap(m_queue);
        }
        for (const std::shared_ptr<Item>& item : now) {
            item->work();
            // Done is set under the mutex that the waiter uses for its check, so the change can't
            // slip in between that check and the wait.
            std::lock_guard<std::mutex> lock(m_mutex);
            item->done = true;
            m_changed.notify_all();
        }
    }
    void LetWaitersGo()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Stays set for good: callers that come later with WaitUntilDone still queue their work
        // but return at once.
        m_letGo = true;
        m_changed.notify_all();
    }

private:
    struct Item
    {
        boost::function<void()> work;
        boost::shared_ptr<IPerformOnMainThreadTarget> target;
        bool done;
    };
    std::mutex m_mutex;
    std::condition_variable m_changed;
    // Taken when the parent is constructed, so it must be constructed on the thread that will call
    // RunQueued.
    const std::thread::id m_guiThread = std::this_thread::get_id();
    std::deque<std::shared_ptr<Item>> m_queue;
    int m_posted = 0;
    bool m_letGo = false;
};

// Polls, at most ten seconds, until the test holds.
bool WaitUntil(const std::function<bool()>& test)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // The test is tried before the clock is looked at, so a condition that already holds succeeds
    // without a sleep. The steady clock keeps the limit unaffected by changes to the system time.
    while (!test()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

// Sends one frame with a single contact for pointer 0. The contact goes into the controller's
// current input stream first, and that same stream is then handed over as the frame.
void SendMouseContact(IGestureController& controller, int state, float x)
{
    IGSContact::Data data;
    data.state = state;
    data.pointerId = 0;
    data.deviceId = 0;
    data.additionalContactFlags = 1;
    data.x = x;
    data.y = 50;
    IGestureInputStream& frame = controller.GetCurrentInputStream();
    frame.AddContact(data);
    controller.OnOBMultiPointContact(frame);
}

} // namespace

TEST_F(WhiteboardPageTest, ANewPageHasNoLayersAndAnswersEmpty)
{
    EXPECT_FALSE(page->GetTopPageLayer());
    EXPECT_FALSE(page->DragDropLayer());
    EXPECT_FALSE(page->GetBrowserLayer());
    EXPECT_FALSE(page->GetAnnotationLayer());
    EXPECT_FALSE(page->GetPointFilterLayer());
    EXPECT_FALSE(page->GetNotePageController());
    EXPECT_FALSE(page->GetGestureController(L"page7.svg"));
    EXPECT_FALSE(page->GetAllUsersSelPtr());
    EXPECT_EQ(page->GetDocument(), document);
    EXPECT_EQ(page->GetMostRecentPointerID(), 0);
    // The call fails and, as the next line checks, leaves no partly built chain behind.
    EXPECT_EQ(page->InitializeMultiplePages(nullptr, {}, &parent, {}, model, controller, false), E_FAIL);
    EXPECT_FALSE(page->GetTopPageLayer());
}

TEST_F(WhiteboardPageTest, InitializeBuildsTheTwentyFiveLayersInChainOrder)
{
    Initialize();
    std::vector<std::string> names;
    for (const boost::shared_ptr<CPageLayer>& layer : Chain()) {
        names.push_back(Narrow(layer->GetLayerName()));
        // The layer's name is attached to the message, since a bare pointer mismatch would not
        // tell which of the 25 is wrong.
        EXPECT_EQ(layer->GetHost(), static_cast<IWhiteboardPageLayerHost*>(page.get())) << names.back();
    }
    EXPECT_EQ(names, kChainFromTheHead);
    EXPECT_FALSE(Chain().back()->GetNextLayer());
    EXPECT_EQ(Chain().back(), page->DragDropLayer());
    EXPECT_EQ(Chain().front(), page->GetTopPageLayer());
}

TEST_F(WhiteboardPageTest, TheSpotlightLeadsToTheBrowserAndOnlyObjectCreationToTheEraser)
{
    Initialize();
    std::vector<std::string> leadingToEraser;
    for (const boost::shared_ptr<CPageLayer>& layer : Chain()) {
        // Gathers the layers whose next is the eraser. A second entry would mean that another
        // layer also points to it, which would cut out everything between the two.
        const boost::shared_ptr<CPageLayer>& next = layer->GetNextLayer();
        if (next && Narrow(next->GetLayerName()) == "CEraserLayer")
            leadingToEraser.push_back(Narrow(layer->GetLayerName()));
        if (Narrow(layer->GetLayerName()) == "CSpotLayer") {
            EXPECT_EQ(next, boost::static_pointer_cast<CPageLayer>(page->GetBrowserLayer()));
        }
    }
    EXPECT_EQ(leadingToEraser, (std::vector<std::string>{"CAnnotationCreationLayer"}));
    EXPECT_EQ(boost::static_pointer_cast<CPageLayer>(page->GetAnnotationLayer()),
              Find<CAnnotationCreationLayer>());
}

TEST_F(WhiteboardPageTest, TheLayersAreWiredBeforeThePageAnnouncesItself)
{
    bridgefakes::Bridge().RegisterAll();
    std::vector<std::string> announced;
    // Three outcomes can be told apart: -1 if the page never announced itself, 0 if it did so
    // before the wiring was complete, and 1 if everything was in place.
    int wiredWhenAnnounced = -1;
    // Registered before Initialize because the announcement comes during that call. The callback
    // searches the chain itself, so it sees the state at that instant and not the finished one.
    document->GetNotifier()->InvalidateThumbnail.addEventListener(
        [&](PAGE_ID id) {
            announced.push_back(Narrow(id));
            const boost::shared_ptr<CEnhancedFlashLayer> flash = Find<CEnhancedFlashLayer>();
            wiredWhenAnnounced = flash->GetListenerId(CEnhancedFlashLayer::kInjectXML) >= 0 &&
                                 flash->GetListenerId(CEnhancedFlashLayer::kMove) >= 0 &&
                                 flash->GetListenerId(CEnhancedFlashLayer::kDoDragDrop) >= 0 &&
                                 flash->GetListenerId(CEnhancedFlashLayer::kGetCurrentLanguage) >= 0 &&
                                 Find<CSelectedAnnotationLayer>()->GetListenerCount() == 2 &&
                                 Find<CForegroundLayer>()->IsHookedUp();
        },
        ListenerPriority::Normal);
    Initialize();
    // Exactly one entry: a second announcement during Initialize would fail here too.
    EXPECT_EQ(announced, (std::vector<std::string>{"page7.svg"}));
    EXPECT_EQ(wiredWhenAnnounced, 1);

    CDragDropLayer* dragDrop = page->DragDropLayer().get();
    EXPECT_EQ(Find<CForegroundLayer>()->GetDragDropLayer(), dragDrop);
    EXPECT_EQ(Find<CSelectedAnnotationLayer>()->GetDragDropLayer(), dragDrop);
    EXPECT_EQ(Find<CAnnotationCreationLayer>()->GetDragDropLayer(), dragDrop);
    EXPECT_EQ(Find<CEnhancedFlashLayer>()->GetDragDropLayer(), dragDrop);
    EXPECT_EQ(Narrow(Find<CExtendPageLayer>()->GetExtendPageString()), "Extend Page");
}

TEST_F(WhiteboardPageTest, AccessorsHandOutThePagesMembers)
{
    Initialize();
    EXPECT_EQ(page->GetNotePageController(), controller);
    EXPECT_EQ(page->GetNotePageModel(), model);
    boost::shared_ptr<IPointFilterLayer> filter = page->GetPointFilterLayer();
    ASSERT_TRUE(filter);
    EXPECT_EQ(filter->GetMinimumMovementThreshold(), 4u);
    EXPECT_EQ(filter->GetMinimumPointsPerSecond(), 2u);
}

TEST_F(WhiteboardPageTest, TheGestureControllerIsTheViewsFirstWhateverThePage)
{
    Initialize();
    // The gesture-detection layer takes the page's controller as it is built.
    EXPECT_EQ(parent.indexes, (std::vector<int>{0}));
    // Cleared so that the later check sees just the two requests below, each for index 0, even for
    // a page name that isn't this page's.
    parent.indexes.clear();
    EXPECT_EQ(page->GetGestureController(L"page7.svg"), parent.controller);
    EXPECT_EQ(page->GetGestureController(L"elsewhere.svg"), parent.controller);
    EXPECT_EQ(parent.indexes, (std::vector<int>{0, 0}));
}

TEST_F(WhiteboardPageTest, WithoutAViewStateTheLayersAreStillBuilt)
{
    // The view state has to go before Initialize, so that the layers are built without one and not
    // merely used without it.
    document->uiState.reset();
    Initialize();
    EXPECT_EQ(Chain().size(), kChainFromTheHead.size());
    EXPECT_FALSE(page->IsInDualWriteMode());
}

TEST_F(WhiteboardPageTest, ReleasingThePageReleasesEveryLayer)
{
    Initialize();
    // Weak pointers watch the layers without keeping them alive; shared ones would make the test
    // itself hold the chain.
    std::vector<boost::weak_ptr<CPageLayer>> layers;
    for (const boost::shared_ptr<CPageLayer>& layer : Chain())
        layers.push_back(layer);
    ASSERT_EQ(layers.size(), 25u);
    // A layer someone else still holds outlives the page; its next layer
    // with it.
    boost::shared_ptr<CPageLayer> kept = layers[23].lock();
    page.reset();
    // With layer 23 held, indexes 0 to 22 must have expired. 23 lives through kept, and 24 because
    // 23 owns its next layer.
    for (size_t i = 0; i < layers.size(); ++i)
        EXPECT_EQ(layers[i].expired(), i < 23) << kChainFromTheHead[i];
    // Dropping the last outside reference must free the tail as well, so nothing else may still
    // own it.
    kept.reset();
    EXPECT_TRUE(layers[24].expired());
}

// The view tears a page down while the gesture thread waits for the page's
// work of a frame, with more frames to come: the thread is let go at once,
// never reaches the page again, and the work left in the queue does nothing
// when the GUI thread comes to it.
TEST_F(WhiteboardPageTest, APageThatGoesLetsGoOfTheGestureThreadWaitingForItsWork)
{
    CQueueingPageParent view;
    auto gestures = std::make_shared<CGestureController>();
    // Set before Initialize, because the gesture-detection layer fetches the controller from the
    // view while it is being built.
    view.controller = gestures;
    ASSERT_EQ(page->Initialize(nullptr, boost::shared_ptr<IPlatformServices>(), &view,
                               boost::shared_ptr<IToolManager>(), model, controller, false),
              S_OK);
    ASSERT_TRUE(gestures->IsThreadStarted());
    SendMouseContact(*gestures, IGSContact::STATE_DOWN, 100);
    // Waits for the post, so the page is destroyed only once the gesture thread has really handed
    // over its first frame. Without this the race under test might not happen.
    ASSERT_TRUE(view.WaitForPosted(1)) << "the gesture thread did not hand its frame to the GUI thread";

    page.reset();
    // A second frame after the page has gone: the thread must use it up without posting anything,
    // which the pending count and the count of posts check together.
    SendMouseContact(*gestures, IGSContact::STATE_UP, 100);
    EXPECT_TRUE(WaitUntil([&] { return gestures->GetPendingFrameCount() == 0; }))
        << "the gesture thread still waits for a page that went";
    // The controller goes once its thread's tick is over.
    view.controller.reset();
    gestures.reset();
    EXPECT_EQ(1, view.Posted()) << "the gesture thread reached the page after it went";
    // Only now does the first frame's work run, with its page already destroyed, so it must notice
    // that and touch nothing.
    view.RunQueued();
}
