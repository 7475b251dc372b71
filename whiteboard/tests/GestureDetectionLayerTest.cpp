#include <algorithm>
#include <cmath>
#include <thread>

#include <gtest/gtest.h>

#include "AnnotationGestureObject.h"
#include "DragStepsTestSupport.h"
#include "AnnotationKinds.h"
#include "GSFDrag.h"
#include "GSFShake.h"
#include "GSPostProcessor.h"
#include "GestureDetectionLayer.h"
#include "GestureLayerTestSupport.h"
#include "GestureOutputStream.h"
#include "GestureRecognizer.h"
#include "GestureSettings.h"
#include "PageObjectProperties.h"

using WhiteboardPage::Contact;
using WhiteboardPage::ContactList;

namespace {

const POINTER_ID kFinger1 = 0x101; // board 1
const POINTER_ID kFinger2 = 0x201; // board 1
const POINTER_ID kOtherBoard = 0x102;

class GestureDetectionLayerTest : public ToolManagerFixture
{
protected:
    void SetUp() override
    {
        EnsureWhiteboardTestEnvironment();
        ToolManagerFixture::SetUp();
        RegisterBuiltInAnnotationKinds();
        document->pages->controller = controller;
        host.document = document;
        host.model = model;
        host.gestureController = recording;
    }
    void TearDown() override
    {
        layer.reset();
        ToolManagerFixture::TearDown();
    }

    void Make()
    {
        layer.reset(new CGestureDetectionLayer(manager, document->uiState.get(), &host, next));
    }

    HRESULT Send(std::initializer_list<Contact> contacts)
    {
        ContactList list;
        for (const Contact& c : contacts)
            list.Add(c);
        return layer->OnMultiPointContact(CPageLayer::Context(), list);
    }

    void UsePen(POINTER_ID pointer)
    {
        manager->PutCurrentTool(pointer,
                                manager->CreatePenTool(0xFF, 3, 255, 6, false, SDDashStyleSolid,
                                                       static_cast<eSDLineCap>(0), static_cast<eSDLineCap>(0)),
                                false);
    }

    CComPtr<IAnnotation4Base> AddBox(RectF bounds, LONG lockFlags = 0)
    {
        CComPtr<IAnnotation4Base> box = MakeBox(bounds);
        const ANNOTATION_ID id = model->AddToMasterList(box, true);
        EXPECT_EQ(model->AddToForeground(id, CNotePageModel::kOnTop), S_OK);
        if (lockFlags)
            box->PutProperty(CLongProp(PROPID_LOCKFLAGS, lockFlags));
        return box;
    }

    boost::shared_ptr<CCreationDocument> document{new CCreationDocument()};
    boost::shared_ptr<CCreationPageModel> model{new CCreationPageModel(document.get(), L"page0.svg", L"Page 1")};
    boost::shared_ptr<CCreationPageController> controller{new CCreationPageController(document.get(), model)};
    std::shared_ptr<CRecordingGestureController> recording{new CRecordingGestureController()};
    CGestureHost host;
    boost::shared_ptr<CGestureRecordingLayer> next{new CGestureRecordingLayer()};
    boost::shared_ptr<CGestureDetectionLayer> layer;
};

} // namespace

// --- Settings ------------------------------------------------------------------------

TEST(GestureSettingsTest, ContactRangeTextIsReadExactly)
{
    struct Case {
        const wchar_t* text;
        int min;
        int max;
    } cases[] = {{L"1,1", 1, 1}, {L"2,2", 2, 2}, {L"1,2", 1, 2}, {L"1, 2", 1, 2},
                 {L"2,1", 1, 2}, {L"3,3", 1, 2}, {L" 2,2", 1, 2}, {L"", 1, 2}};
    for (const Case& c : cases) {
        const IGestureProperties::ContactRange range = GestureSettings::ContactRangeFromText(c.text);
        EXPECT_EQ(c.min, range.min) << CAtlStringA(c.text).GetString();
        EXPECT_EQ(c.max, range.max) << CAtlStringA(c.text).GetString();
    }
}

TEST_F(GestureDetectionLayerTest, ReadsItsSettingsWithDefaults)
{
    Make();
    EXPECT_DOUBLE_EQ(0.05, layer->GetZoomScaleTriggerThreshold());
    EXPECT_DOUBLE_EQ(0.0, layer->GetPanDragTriggerThreshold());
    EXPECT_DOUBLE_EQ(0.05, layer->GetRotateTriggerThreshold());
    EXPECT_FLOAT_EQ(5.0f, layer->GetDragFlickFriction());
    EXPECT_EQ(20, layer->GetDragFlickVelocityTimeInterval());
}

TEST_F(GestureDetectionLayerTest, SettingsThatAreNoNumbers)
{
    SetGestureSetting(L"ZoomScaleTriggerThreshold", L"0.2");
    SetGestureSetting(L"RotateTriggerThreshold", L"much");
    SetGestureSetting(L"DragFlickFriction", L"slippery");
    SetGestureSetting(L"DragFlickVelocityTimeInterval", L"soon");
    Make();
    EXPECT_DOUBLE_EQ(0.2, layer->GetZoomScaleTriggerThreshold());
    // A threshold that is no number is never reached...
    EXPECT_TRUE(std::isnan(layer->GetRotateTriggerThreshold()));
    double total = 0;
    layer->AccumulateRotateOffset(5, 1.0, total);
    EXPECT_FALSE(layer->AccumulateRotateOffset(5, 100.0, total));
    // ...but a friction that is none would move flicked objects to NaN.
    EXPECT_FLOAT_EQ(5.0f, layer->GetDragFlickFriction());
    EXPECT_EQ(0, layer->GetDragFlickVelocityTimeInterval());
}

TEST_F(GestureDetectionLayerTest, ConfiguresTheControllerAndLetsGoOfItAtTheEnd)
{
    SetGestureSetting(L"DragFlickVelocityTimeInterval", L"35");
    Make();
    EXPECT_EQ((std::vector<std::string>{"multi on", "redundant on", "model", "interval 35", "combine off"}),
              recording->calls);
    EXPECT_EQ(static_cast<IGestureModel*>(layer.get()), recording->model);
    layer->TerminateGestureDetectionLayer();
    EXPECT_EQ(nullptr, recording->model);
    EXPECT_FALSE(layer->GetNextLayer());
    // Terminated, it keeps every contact and answers that nothing took them.
    EXPECT_EQ(E_NOTIMPL, Send({Contact(1, 1, kFinger1, 0, 0, WhiteboardPage::ContactDown)}));
}

// --- Contacts ------------------------------------------------------------------------

TEST_F(GestureDetectionLayerTest, HoverPassesThroughAndRecordsItsFlags)
{
    Make();
    Send({Contact(1, 2, kFinger1, 4, 0, WhiteboardPage::ContactHover),
          Contact(3, 4, kFinger2, 8, 0, WhiteboardPage::ContactHover)});
    EXPECT_EQ(2u, next->contactsSeen.size());
    EXPECT_TRUE(recording->frames.empty());
    EXPECT_EQ(4u, layer->GetKeyboardModifiersFor(kFinger1));
    EXPECT_EQ(8u, layer->GetKeyboardModifiersFor(kFinger2));
    EXPECT_EQ(0u, layer->GetKeyboardModifiersFor(0x301));
}

TEST_F(GestureDetectionLayerTest, SelectionToolContactsGoToTheLibrary)
{
    Make();
    ContactList list;
    list.Add(Contact(10.5f, 20, 0, 1, 77, WhiteboardPage::ContactDown));
    EXPECT_EQ(S_OK, layer->OnMultiPointContact(CPageLayer::Context(), list));
    // Kept for gestures: it stays in the caller's list and goes no further.
    EXPECT_EQ(1, list.GetCount());
    EXPECT_TRUE(next->contactsSeen.empty());
    ASSERT_EQ(1u, recording->frames.size());
    const IGSContact::Data& sent = recording->frames[0].contacts.at(0);
    EXPECT_EQ(IGSContact::STATE_DOWN, sent.state);
    EXPECT_EQ(0, sent.pointerId);
    EXPECT_EQ(1, sent.additionalContactFlags); // the mouse
    EXPECT_EQ(77, sent.time);
    EXPECT_FLOAT_EQ(10.5f, sent.x);

    Send({Contact(5, 5, kFinger1, 0, 0, WhiteboardPage::ContactDown)});
    const IGSContact::Data& finger = recording->frames.at(1).contacts.at(0);
    EXPECT_EQ(1, finger.deviceId);
    EXPECT_EQ(0, finger.additionalContactFlags);
}

TEST_F(GestureDetectionLayerTest, OtherToolsContactsGoDownTheChain)
{
    UsePen(kFinger1);
    Make();
    layer->AddRecognizerToPostProcessList(kFinger1, nullptr);
    Send({Contact(1, 1, kFinger1, 0, 0, WhiteboardPage::ContactDown),
          Contact(2, 2, kFinger2, 0, 0, WhiteboardPage::ContactDown)});
    ASSERT_EQ(1u, next->contactsSeen.size());
    EXPECT_EQ(kFinger1, next->contactsSeen[0].pointerId);
    ASSERT_EQ(1u, recording->frames.size());
    EXPECT_EQ(kFinger2, recording->frames[0].contacts.at(0).pointerId);
    // The down contact stopped the pointer's flick: a second stop finds nothing.
    layer->AddRecognizerToPostProcessList(kFinger2, nullptr);
    layer->StopPostProcessingWithPointerId(kFinger1);
}

TEST_F(GestureDetectionLayerTest, TheDownContactDecidesForTheWholeSequence)
{
    Make();
    next->wantsGesture = false;
    Send({Contact(1, 1, kFinger1, 0, 0, WhiteboardPage::ContactDown)});
    next->wantsGesture = true;
    Send({Contact(2, 2, kFinger1, 0, 0, WhiteboardPage::ContactMove)});
    Send({Contact(3, 3, kFinger1, 0, 0, WhiteboardPage::ContactUp)});
    EXPECT_EQ(3u, next->contactsSeen.size());
    EXPECT_TRUE(recording->frames.empty());
    EXPECT_EQ(1, next->gestureQuestions);
    // Asked again at the next down contact.
    Send({Contact(1, 1, kFinger1, 0, 0, WhiteboardPage::ContactDown)});
    EXPECT_EQ(1u, recording->frames.size());
    // A move of a pointer never seen going down is passed on.
    Send({Contact(1, 1, kFinger2, 0, 0, WhiteboardPage::ContactMove)});
    EXPECT_EQ(4u, next->contactsSeen.size());
}

TEST_F(GestureDetectionLayerTest, DualWriteSplitsByBoardLowestFirst)
{
    Make();
    host.dualWrite = true;
    Send({Contact(1, 1, kOtherBoard, 0, 0, WhiteboardPage::ContactDown),
          Contact(2, 2, kFinger1, 0, 0, WhiteboardPage::ContactDown)});
    ASSERT_EQ(2u, recording->frames.size());
    EXPECT_EQ(1, recording->frames[0].device);
    EXPECT_EQ(2, recording->frames[1].device);

    // Outside dual-write mode one stream, which keeps the first board's contacts.
    host.dualWrite = false;
    Send({Contact(1, 1, kOtherBoard, 0, 0, WhiteboardPage::ContactMove),
          Contact(2, 2, kFinger1, 0, 0, WhiteboardPage::ContactMove)});
    ASSERT_EQ(3u, recording->frames.size());
    EXPECT_EQ(1u, recording->frames[2].contacts.size());
}

TEST_F(GestureDetectionLayerTest, WithoutANextLayerNothingIsTaken)
{
    layer.reset(new CGestureDetectionLayer(manager, document->uiState.get(), &host, NULL_PAGE_LAYER));
    ContactList list;
    list.Add(Contact(1, 1, kFinger1, 0, 0, WhiteboardPage::ContactDown));
    EXPECT_EQ(E_NOTIMPL, layer->OnMultiPointContact(CPageLayer::Context(), list));
    EXPECT_EQ(1, list.GetCount());
    EXPECT_FALSE(layer->WantsGestureOnContact(list.GetAt(0), kFinger1));
}

// --- Recognizers, locks and page changes ----------------------------------------------

bool HasGesture(IGestureRecognizer* recognizer, BaseGestureType type)
{
    return !static_cast<CGestureRecognizer*>(recognizer)->GetOutputStream().CanAddBaseType(type);
}

TEST_F(GestureDetectionLayerTest, ObjectsGetTheirGestureSetsAndLockChangesRenewThem)
{
    Make();
    CComPtr<IAnnotation4Base> box = AddBox(RectF(10, 10, 50, 50));
    CComPtr<IAnnotation4Base> locked = AddBox(RectF(100, 10, 50, 50), 30);
    IGestureRecognizer* free = layer->GetRecognizerForAnnotationAndDeviceId(box, 1);
    ASSERT_TRUE(free);
    for (BaseGestureType type : {BGT_Shake, BGT_ZoomOrScale, BGT_Rotate, BGT_Tap, BGT_TapHold, BGT_TwoTap})
        EXPECT_TRUE(HasGesture(free, type)) << type;
    EXPECT_EQ(free, layer->GetRecognizerForAnnotationAndDeviceId(box, 1));

    IGestureRecognizer* held = layer->GetRecognizerForAnnotationAndDeviceId(locked, 1);
    ASSERT_TRUE(held);
    EXPECT_FALSE(HasGesture(held, BGT_Shake));
    EXPECT_FALSE(HasGesture(held, BGT_Tap));

    // Locking in place through the document removes every gesture at once;
    // unlocking gives them back; other properties change nothing.
    CLongProp lock(PROPID_LOCKFLAGS, 30);
    CLongProp unlock(PROPID_LOCKFLAGS, 0);
    CLongProp other(PROPID_TRANSPARENCY, 30);
    const ANNOTATION_ID id = PageObjects::IdOf(box);
    box->PutProperty(lock);
    document->GetNotifier()->PropertyChanged(PAGE_ID(), id, &unlock, &lock, POINTER_ID(-1));
    EXPECT_FALSE(HasGesture(free, BGT_Shake));
    box->PutProperty(unlock);
    document->GetNotifier()->PropertyChanged(PAGE_ID(), id, &other, &other, POINTER_ID(-1));
    EXPECT_FALSE(HasGesture(free, BGT_Shake));
    document->GetNotifier()->PropertyChanged(PAGE_ID(), id, &lock, &unlock, POINTER_ID(-1));
    EXPECT_TRUE(HasGesture(free, BGT_Rotate));
}

// The setting is read once for the page, and every object's drag takes it.
TEST_F(GestureDetectionLayerTest, ObjectsDragWithTheContactsTheirSettingNames)
{
    struct Case {
        const wchar_t* setting;
        int min;
        int max;
    } cases[] = {{nullptr, 1, 2}, {L"1,1", 1, 1}, {L"2,2", 2, 2}};
    for (const Case& c : cases) {
        if (c.setting)
            SetGestureSetting(L"DragContactRange", c.setting);
        Make();
        for (const RectF& bounds : {RectF(10, 10, 50, 50), RectF(100, 10, 50, 50)}) {
            CComPtr<IAnnotation4Base> box = AddBox(bounds);
            IGestureRecognizer* recognizer = layer->GetRecognizerForAnnotationAndDeviceId(box, 1);
            ASSERT_TRUE(recognizer);
            IGesture* drag = static_cast<CGestureRecognizer*>(recognizer)->GetOutputStream().Find(BGT_Shake);
            ASSERT_TRUE(drag && drag->GetProperties());
            EXPECT_EQ(c.min, drag->GetProperties()->GetContactsRange().min) << (c.setting ? "set" : "default");
            EXPECT_EQ(c.max, drag->GetProperties()->GetContactsRange().max) << (c.setting ? "set" : "default");
        }
    }
}

TEST_F(GestureDetectionLayerTest, PageRecognizersCarryThePageGestures)
{
    SetGestureSetting(L"SwipeDistanceLimit", L"far");
    Make();
    IGestureRecognizer* single = layer->GetSingleGSPageRecognizerForDeviceId(1);
    IGestureRecognizer* compound = layer->GetCompoundGSPageRecognizerForDeviceId(1);
    ASSERT_TRUE(single && compound);
    EXPECT_TRUE(single->IsSingleGestureMode());
    EXPECT_FALSE(compound->IsSingleGestureMode());
    EXPECT_TRUE(HasGesture(single, BGT_ZoomOrScale));
    EXPECT_FALSE(HasGesture(single, BGT_Rotate));
    EXPECT_TRUE(HasGesture(compound, BGT_Swipe));
    EXPECT_TRUE(HasGesture(compound, BGT_MarqueeSelect));
    EXPECT_EQ(single, layer->GetSingleGSPageRecognizerForDeviceId(1));
    EXPECT_NE(single, layer->GetSingleGSPageRecognizerForDeviceId(2));
}

TEST_F(GestureDetectionLayerTest, APageChangeEndsTheLayerUnlessItIsTheSecondPage)
{
    Make();
    document->GetNotifier()->CurrentPageChanging(PAGE_ID(L"a"), PAGE_ID(L"b"), true);
    EXPECT_TRUE(layer->GetNextLayer());
    EXPECT_EQ(static_cast<IGestureModel*>(layer.get()), recording->model);
    document->GetNotifier()->CurrentPageChanging(PAGE_ID(L"a"), PAGE_ID(L"b"), false);
    EXPECT_FALSE(layer->GetNextLayer());
    EXPECT_EQ(nullptr, recording->model);
    EXPECT_EQ("end all", recording->calls.at(recording->calls.size() - 2));
    // Gone from the notifier: a later change does not reach it.
    document->GetNotifier()->CurrentPageChanging(PAGE_ID(L"b"), PAGE_ID(L"c"), false);
}

// --- Recognition through the real library ------------------------------------------

class GestureRecognitionTest : public GestureDetectionLayerTest
{
protected:
    void SetUp() override
    {
        GestureDetectionLayerTest::SetUp();
        // Without a thread: the test takes each queued frame itself, as the
        // controller's thread would, and the layer recognizes it "on the
        // GUI thread" through the host. The after-run ticks, too, are the
        // test's own, on a clock of its own.
        CGSPostProcessor::Initialize(false);
        CGSPostProcessor::Get()->GetTimer().SetClock([this] { return now; });
        real.reset(new CGestureController(false));
        host.gestureController = real;
    }
    void TearDown() override
    {
        layer.reset();
        real.reset();
        GestureDetectionLayerTest::TearDown();
    }
    void Frame(std::initializer_list<Contact> contacts)
    {
        Send(contacts);
        real->OnGSThreadEvent();
    }
    std::shared_ptr<CGestureController> real;
    int64_t now = 0;
};

TEST_F(GestureRecognitionTest, APinchOnThePageZoomsIt)
{
    Make();
    uint32_t t = 1000;
    Frame({Contact(300, 300, kFinger1, 0, t, WhiteboardPage::ContactDown),
           Contact(400, 300, kFinger2, 0, t, WhiteboardPage::ContactDown)});
    for (int step = 1; step <= 12; ++step) {
        t += 20;
        Frame({Contact(300 - 10.0f * step, 300, kFinger1, 0, t, WhiteboardPage::ContactMove),
               Contact(400 + 10.0f * step, 300, kFinger2, 0, t, WhiteboardPage::ContactMove)});
    }
    t += 20;
    Frame({Contact(180, 300, kFinger1, 0, t, WhiteboardPage::ContactUp),
           Contact(520, 300, kFinger2, 0, t, WhiteboardPage::ContactUp)});

    ASSERT_FALSE(next->calls.empty());
    EXPECT_EQ("begin with points 2", next->calls.front());
    ASSERT_FALSE(next->scales.empty());
    for (float scale : next->scales)
        EXPECT_GE(scale, 0.05f); // each step carries the sum that reached the threshold
    EXPECT_EQ("end 2", next->calls.back());
    EXPECT_TRUE(next->contactsSeen.empty());
}

TEST_F(GestureRecognitionTest, ATapBecomesADownAndAnUpContact)
{
    Make();
    Frame({Contact(200, 200, 0, 1, 1000, WhiteboardPage::ContactDown)});
    Frame({Contact(200, 200, 0, 1, 1050, WhiteboardPage::ContactUp)});
    ASSERT_EQ(2u, next->contactsSeen.size());
    EXPECT_EQ(WhiteboardPage::ContactDown, next->contactsSeen[0].state);
    EXPECT_EQ(WhiteboardPage::ContactUp, next->contactsSeen[1].state);
    EXPECT_FLOAT_EQ(200, next->contactsSeen[1].x);
    EXPECT_EQ(0, next->contactsSeen[1].pointerId);
    EXPECT_EQ(1u, next->contactsSeen[1].flags);
}

// A box that is hit where it lies.
class CHitBox : public CBox
{
public:
    explicit CHitBox(RectF bounds) : CBox(bounds) {}
    HITTEST HitTestAnnotationAgainstPoint(PointF p, float, unsigned long long, CAtlString&) override
    {
        const RectF& r = m_boundingRect;
        const bool inside = p.X >= r.X && p.X <= r.X + r.Width && p.Y >= r.Y && p.Y <= r.Y + r.Height;
        return HITTEST(inside ? 0x2 : 0x1);
    }
};

// A mouse drag of an object reaches the layers below as contacts that follow
// the pointer itself: the press where it was pressed, a move to where the
// pointer is once the drag is told from other gestures, the release where it
// was released, however few and large the steps.
TEST_F(GestureRecognitionTest, AMouseDragOfAnObjectReachesTheLayersBelowWhereThePointerIs)
{
    Make();
    uint32_t t = 1000;
    float top = 20;
    for (const DragSteps& c : kDragStepCases) {
        SCOPED_TRACE(c.name());
        CComPtr<IAnnotation4Base> box(Own(new CHitBox(RectF(100, top, 80, 60))));
        EXPECT_EQ(model->AddToForeground(model->AddToMasterList(box, true), CNotePageModel::kOnTop), S_OK);
        next->contactsSeen.clear();
        const PointF press(140, top + 30);
        Frame({Contact(press.X, press.Y, 0, 1, t, WhiteboardPage::ContactDown)});
        for (int i = 1; i <= c.steps; ++i) {
            t += 30;
            Frame({Contact(press.X + c.step * i, press.Y + 1.0f * i, 0, 1, t, WhiteboardPage::ContactMove)});
            const Contact& last = next->contactsSeen.empty() ? Contact() : next->contactsSeen.back();
            if (last.state == WhiteboardPage::ContactMove) {
                EXPECT_FLOAT_EQ(press.X + c.step * i, last.x) << "after move " << i;
                EXPECT_FLOAT_EQ(press.Y + 1.0f * i, last.y) << "after move " << i;
            }
        }
        t += 30;
        const PointF end(press.X + c.step * c.steps, press.Y + c.steps);
        Frame({Contact(end.X, end.Y, 0, 1, t, WhiteboardPage::ContactUp)});
        // The release goes on once the drag's inertia, which the mouse has
        // none of, has ended; the first tick comes late, as on a busy window.
        for (int tick = 0; tick < 5 && CGSPostProcessor::Get()->GetRecognizerCount() > 0; ++tick) {
            now += 40000;
            CGSPostProcessor::Get()->Update();
        }
        t += 1000;

        const std::vector<Contact>& seen = next->contactsSeen;
        ASSERT_GE(seen.size(), 3u);
        EXPECT_EQ(WhiteboardPage::ContactDown, seen.front().state);
        EXPECT_FLOAT_EQ(press.X, seen.front().x);
        EXPECT_FLOAT_EQ(press.Y, seen.front().y);
        const Contact& move = seen[seen.size() - 2];
        EXPECT_EQ(WhiteboardPage::ContactMove, move.state);
        EXPECT_FLOAT_EQ(end.X, move.x);
        EXPECT_FLOAT_EQ(end.Y, move.y);
        EXPECT_EQ(WhiteboardPage::ContactUp, seen.back().state);
        // The release follows the end of the drag's after-run, whose first
        // step goes by the clock: it still lies where the pointer let go.
        EXPECT_FLOAT_EQ(end.X, seen.back().x);
        EXPECT_FLOAT_EQ(end.Y, seen.back().y);
        top += 100;
    }
}

// The after-run of a quick drag ends on the post-processor's own thread,
// whose report of it waits for the GUI thread. A press on the same object
// meanwhile (the mouse again, another finger of the same board, or the mouse
// with the pen) ends that drag first, its release where the pointer let go,
// and what the press begins starts from it and ends where the pointer lets go.
TEST_F(GestureRecognitionTest, ADragPressedWhileTheLastOnesEndIsOnItsWayStartsAfterThatEnd)
{
    Make();
    uint32_t t = 1000;
    float top = 20;
    const struct {
        const char* what;
        POINTER_ID first, second;
        bool pen;
    } cases[] = {{"the mouse again", 0, 0, false},
                 {"another finger", kFinger1, kFinger2, false},
                 {"the mouse with the pen", 0, 0, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const POINTER_ID second = c.second;
        CComPtr<IAnnotation4Base> box(Own(new CHitBox(RectF(100, top, 80, 60))));
        EXPECT_EQ(model->AddToForeground(model->AddToMasterList(box, true), CNotePageModel::kOnTop), S_OK);
        const PointF press(140, top + 30);
        // Both drags come in one burst each: their contacts share a time.
        auto burst = [&](POINTER_ID pointer, float to) {
            Frame({Contact(press.X, press.Y, pointer, 1, t, WhiteboardPage::ContactDown)});
            Frame({Contact(to, press.Y, pointer, 1, t, WhiteboardPage::ContactMove)});
            Frame({Contact(to, press.Y, pointer, 1, t, WhiteboardPage::ContactUp)});
            t += 10;
        };
        burst(c.first, 340);
        ASSERT_EQ(1, CGSPostProcessor::Get()->GetRecognizerCount());
        next->contactsSeen.clear();
        std::thread tick([] { CGSPostProcessor::Get()->Update(); });
        ASSERT_TRUE(host.WaitPosted()) << "the after-run's end did not wait for the GUI thread";
        if (c.pen)
            UsePen(second);
        burst(second, 240);
        host.RunPosted();
        tick.join();
        for (int i = 0; i < 5 && CGSPostProcessor::Get()->GetRecognizerCount() > 0; ++i)
            CGSPostProcessor::Get()->Update();

        const std::vector<Contact>& seen = next->contactsSeen;
        ASSERT_EQ(4u, seen.size());
        EXPECT_EQ(WhiteboardPage::ContactUp, seen[0].state);
        EXPECT_EQ(c.first, seen[0].pointerId);
        EXPECT_FLOAT_EQ(340, seen[0].x);
        const WhiteboardPage::ContactState states[] = {WhiteboardPage::ContactDown, WhiteboardPage::ContactMove,
                                                       WhiteboardPage::ContactUp};
        const float xs[] = {press.X, 240, 240};
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(states[i], seen[i + 1].state) << i;
            EXPECT_EQ(second, seen[i + 1].pointerId) << i;
            EXPECT_FLOAT_EQ(xs[i], seen[i + 1].x) << i;
        }
        top += 100;
    }
}

// A selection frame drawn in one burst, whose moves reach the library
// within one of its ticks: the layers below see it pressed where it began,
// moved to where it was let go, and let go there.
TEST_F(GestureRecognitionTest, AFrameDrawnInOneBurstReachesTheLayersBelowWhereThePointerLetGo)
{
    Make();
    const uint32_t t = 1000;
    Send({Contact(100, 100, 0, 1, t, WhiteboardPage::ContactDown)});
    for (int i = 1; i <= 3; ++i)
        Send({Contact(100 + 120.0f * i, 100 + 70.0f * i, 0, 1, t, WhiteboardPage::ContactMove)});
    Send({Contact(460, 310, 0, 1, t, WhiteboardPage::ContactUp)});
    real->OnGSThreadEvent();

    const std::vector<Contact>& seen = next->contactsSeen;
    ASSERT_EQ(3u, seen.size());
    const WhiteboardPage::ContactState states[] = {WhiteboardPage::ContactDown, WhiteboardPage::ContactMove,
                                                   WhiteboardPage::ContactUp};
    const PointF points[] = {PointF(100, 100), PointF(460, 310), PointF(460, 310)};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(states[i], seen[i].state) << i;
        EXPECT_FLOAT_EQ(points[i].X, seen[i].x) << i;
        EXPECT_FLOAT_EQ(points[i].Y, seen[i].y) << i;
    }
}

// A selection frame still held: the layers below see it reach the pointer
// in the tick in which it begins, whether that tick took one move or the
// whole burst, since nothing else may come while the button is held.
TEST_F(GestureRecognitionTest, AFrameStillHeldReachesThePointerInTheTickItBegins)
{
    const struct {
        const char* name;
        int moves;
    } cases[] = {{"one move", 1}, {"a burst of three", 3}};
    Make();
    uint32_t t = 1000;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        next->contactsSeen.clear();
        Send({Contact(100, 100, 0, 1, t, WhiteboardPage::ContactDown)});
        for (int i = 1; i <= c.moves; ++i)
            Send({Contact(100 + 70.0f * i, 100 + 50.0f * i, 0, 1, t, WhiteboardPage::ContactMove)});
        real->OnGSThreadEvent();
        const PointF pointer(100 + 70.0f * c.moves, 100 + 50.0f * c.moves);

        const std::vector<Contact>& seen = next->contactsSeen;
        ASSERT_EQ(2u, seen.size());
        EXPECT_EQ(WhiteboardPage::ContactDown, seen[0].state);
        EXPECT_FLOAT_EQ(100, seen[0].x);
        EXPECT_FLOAT_EQ(100, seen[0].y);
        EXPECT_EQ(WhiteboardPage::ContactMove, seen[1].state);
        EXPECT_FLOAT_EQ(pointer.X, seen[1].x);
        EXPECT_FLOAT_EQ(pointer.Y, seen[1].y);

        // The release there follows with no second move.
        Send({Contact(pointer.X, pointer.Y, 0, 1, t, WhiteboardPage::ContactUp)});
        real->OnGSThreadEvent();
        ASSERT_EQ(3u, seen.size());
        EXPECT_EQ(WhiteboardPage::ContactUp, seen[2].state);
        EXPECT_FLOAT_EQ(pointer.X, seen[2].x);
        t += 1000;
    }
}

TEST_F(GestureRecognitionTest, AHoldIsARightButtonPressForAFingerOnly)
{
    Make();
    for (POINTER_ID pointer : {kFinger1, POINTER_ID(0)}) {
        Frame({Contact(200, 200, pointer, 0, 1000, WhiteboardPage::ContactDown)});
        for (uint32_t t = 1100; t <= 2300; t += 100)
            Frame({Contact(200, 200, pointer, 0, t, WhiteboardPage::ContactMove)});
        Frame({Contact(200, 200, pointer, 0, 2400, WhiteboardPage::ContactUp)});
    }
    EXPECT_EQ(1, std::count(next->calls.begin(), next->calls.end(), "right " + std::to_string(kFinger1) + " 128"));
    EXPECT_EQ(0, std::count(next->calls.begin(), next->calls.end(), "right 0 128"));
}

TEST_F(GestureRecognitionTest, WithoutAGraphicsContextNothingIsRecognized)
{
    host.givesContext = false;
    Make();
    Frame({Contact(300, 300, kFinger1, 0, 1000, WhiteboardPage::ContactDown),
           Contact(400, 300, kFinger2, 0, 1000, WhiteboardPage::ContactDown)});
    Frame({Contact(250, 300, kFinger1, 0, 1100, WhiteboardPage::ContactMove),
           Contact(450, 300, kFinger2, 0, 1100, WhiteboardPage::ContactMove)});
    EXPECT_TRUE(next->calls.empty());
}

// --- Handlers on hand-made reports ---------------------------------------------------

// A drag whose points the test sets.
class CPlacedDrag : public CGSFShake
{
public:
    CPlacedDrag()
    {
        IGestureRecognizer::CreateGestureProperties(this);
        GSProperties(this)->SetID(BGT_Shake);
    }
    void Place(GSPoint2 initial, GSPoint2 point, int pointer)
    {
        m_initialPoint = initial;
        m_dragPoint = point;
        m_pointerId = IGSContact::ID(pointer, 1);
    }
};

class DragHandlerTest : public GestureDetectionLayerTest
{
protected:
    void SetUp() override
    {
        GestureDetectionLayerTest::SetUp();
        Make();
        box = AddBox(RectF(20, 100, 100, 50));
        wrapper.SetAnnotation(box);
        output.SetObject(&wrapper);
        output.Add(&drag, false);
        drag.GetProperties()->SetRecognizedState(IGestureRecognizer::GSID_Move);
    }
    void TearDown() override
    {
        output.Remove(drag.GetProperties()->GetID());
        GestureDetectionLayerTest::TearDown();
    }
    void Report(IGestureRecognizer::GSID state, GSPoint2 step = GSPoint2())
    {
        drag.GetProperties()->SetData(step);
        output.SetStateID(state);
        layer->HandlePanOrDragIfRecognized(CPageLayer::Context(), output, false);
    }

    CComPtr<IAnnotation4Base> box;
    CAnnotationGestureObject wrapper;
    CGestureOutputStream output;
    CPlacedDrag drag;
};

TEST_F(DragHandlerTest, ADragNoLayerPansBecomesContacts)
{
    Send({Contact(0, 0, kFinger1, 4, 0, WhiteboardPage::ContactHover)});
    next->contactsSeen.clear();
    drag.Place(GSPoint2(50, 120), GSPoint2(55, 120), kFinger1);
    Report(IGestureRecognizer::GSID_Begin);
    drag.Place(GSPoint2(50, 120), GSPoint2(60, 125), kFinger1);
    Report(IGestureRecognizer::GSID_Move, GSPoint2(5, 5));
    drag.GetProperties()->SetPostProcessEnable(false);
    Report(IGestureRecognizer::GSID_End);
    ASSERT_EQ(4u, next->contactsSeen.size());
    EXPECT_EQ(WhiteboardPage::ContactDown, next->contactsSeen[0].state);
    EXPECT_FLOAT_EQ(50, next->contactsSeen[0].x); // the initial point
    EXPECT_EQ(4u, next->contactsSeen[0].flags);   // the pointer's last flags
    // The way covered before the drag began goes with the begin.
    EXPECT_EQ(WhiteboardPage::ContactMove, next->contactsSeen[1].state);
    EXPECT_FLOAT_EQ(55, next->contactsSeen[1].x);
    EXPECT_EQ(4u, next->contactsSeen[1].flags);
    EXPECT_EQ(WhiteboardPage::ContactMove, next->contactsSeen[2].state);
    EXPECT_FLOAT_EQ(60, next->contactsSeen[2].x);
    EXPECT_EQ(WhiteboardPage::ContactUp, next->contactsSeen[3].state);
    for (const Contact& c : next->contactsSeen)
        EXPECT_EQ(kFinger1, c.pointerId);
}

TEST_F(DragHandlerTest, TheWayBeforeTheBeginGoesWithItOnceItReachesTheStepThreshold)
{
    struct Restore
    {
        ~Restore() { SetGestureSetting(L"PanDragTriggerThreshold", L"0.0"); }
    } restore;
    SetGestureSetting(L"PanDragTriggerThreshold", L"8");
    Make();
    // 5 units short of the threshold: only the press goes below...
    drag.Place(GSPoint2(50, 120), GSPoint2(55, 120), kFinger1);
    Report(IGestureRecognizer::GSID_Begin);
    ASSERT_EQ(1u, next->contactsSeen.size());
    EXPECT_EQ(WhiteboardPage::ContactDown, next->contactsSeen[0].state);
    // ...until a move brings the sum there, and the move goes where the
    // pointer is.
    drag.Place(GSPoint2(50, 120), GSPoint2(60, 120), kFinger1);
    Report(IGestureRecognizer::GSID_Move, GSPoint2(5, 0));
    ASSERT_EQ(2u, next->contactsSeen.size());
    EXPECT_FLOAT_EQ(60, next->contactsSeen[1].x);

    // A begin that is past the threshold already takes its way with it.
    next->contactsSeen.clear();
    drag.Place(GSPoint2(50, 120), GSPoint2(62, 125), kFinger1);
    Report(IGestureRecognizer::GSID_Selected);
    ASSERT_EQ(2u, next->contactsSeen.size());
    EXPECT_EQ(WhiteboardPage::ContactMove, next->contactsSeen[1].state);
    EXPECT_FLOAT_EQ(62, next->contactsSeen[1].x);
    EXPECT_FLOAT_EQ(125, next->contactsSeen[1].y);
}

TEST_F(DragHandlerTest, AFlickBouncesAtThePageEdgeAtAnyZoomAndScroll)
{
    // Zoomed to 200 % and scrolled: document x 0 is window x -40.
    host.zoom = 2.0f;
    document->uiState->SetVisiblePartOfDocument(CRect(20, 0, 420, 300));
    drag.Place(GSPoint2(0, 0), GSPoint2(10, 300), kFinger1);
    Report(IGestureRecognizer::GSID_Begin);
    // The box's left edge, window x (20 - 20) * 2 = 0, would pass the
    // page's left edge (window x -40) by this step of -50 window pixels.
    drag.GetProperties()->SetPostProcessVelocityDir(GSPoint2(-1, 0));
    drag.Place(GSPoint2(0, 0), GSPoint2(-40, 300), kFinger1);
    Report(IGestureRecognizer::GSID_PostProcess, GSPoint2(-50, 0));
    ASSERT_EQ(3u, next->contactsSeen.size()); // down and move at the begin, the flick's step
    EXPECT_TRUE(layer->ut_dragWasReallyFlick(kFinger1));
    const GSPoint2 leftEdge = GSPoint2(0.0f - 40.0f, 0); // window x of the page's edge
    const float boxLeft = 0.0f;                           // the box's window x before the step
    const float correction = leftEdge.x - (boxLeft - 50);
    EXPECT_FLOAT_EQ(-40 + correction, next->contactsSeen[2].x);
    // The flick now moves the other way.
    EXPECT_GT(drag.GetProperties()->GetPostProcessVelocityDir().x, 0);

    // A step inside the page is not corrected.
    drag.Place(GSPoint2(0, 0), GSPoint2(-30, 300), kFinger1);
    Report(IGestureRecognizer::GSID_PostProcess, GSPoint2(10, 0));
    EXPECT_FLOAT_EQ(-30, next->contactsSeen.back().x);

    // The inertia end lifts the pointer and ends the flick.
    Report(IGestureRecognizer::GSID_PostProcessDone);
    EXPECT_EQ(WhiteboardPage::ContactUp, next->contactsSeen.back().state);
    EXPECT_FALSE(layer->ut_dragWasReallyFlick(kFinger1));
}

TEST_F(DragHandlerTest, TheMouseDoesNotFlick)
{
    drag.Place(GSPoint2(0, 0), GSPoint2(10, 10), 0);
    Report(IGestureRecognizer::GSID_Begin);
    Report(IGestureRecognizer::GSID_PostProcess, GSPoint2(5, 0));
    EXPECT_FALSE(layer->ut_dragWasReallyFlick(0));
    EXPECT_EQ(2u, next->contactsSeen.size()); // only the begin's down and move, no flick step
}

TEST_F(GestureDetectionLayerTest, StepsAreReportedOnceTheirSumReachesTheThreshold)
{
    Make();
    double total = 0;
    // The first change only starts the sum.
    EXPECT_FALSE(layer->AccumulateZoomScaleOffset(1, 0.03, total));
    EXPECT_FALSE(layer->AccumulateZoomScaleOffset(1, 0.01, total));
    EXPECT_TRUE(layer->AccumulateZoomScaleOffset(1, 0.01, total));
    EXPECT_NEAR(0.05, total, 1e-9);
    // A closing pinch counts by its size.
    layer->SetZoomScaleDragOffset(2, 0.0);
    EXPECT_FALSE(layer->AccumulateZoomScaleOffset(2, -0.04, total));
    EXPECT_TRUE(layer->AccumulateZoomScaleOffset(2, -0.02, total));
    EXPECT_NEAR(-0.06, total, 1e-9);
    // The default drag threshold 0 reports every frame after the first.
    double x = 0, y = 0;
    EXPECT_FALSE(layer->AccumulatePanDragOffset(3, 0.0, 0.0, x, y));
    EXPECT_TRUE(layer->AccumulatePanDragOffset(3, 0.0, 0.0, x, y));
    layer->RemovePanDragOffset(3);
    EXPECT_FALSE(layer->AccumulatePanDragOffset(3, 1.0, 0.0, x, y));
}
