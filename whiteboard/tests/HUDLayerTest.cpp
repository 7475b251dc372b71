// The heads-up display: items that keep their screen size, the recorder's
// control bar and its buttons, and the page-recording actions it hears.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "HUDLayer.h"
#include "OverlayTestSupport.h"

namespace {

// What the layer asks to repaint after a press or an action. It stays 6000 high although SetUp
// gives the page a height of 1000.
const tagRECT kWholePage = {0, 0, 800, 6000};

bool SameRect(const tagRECT& a, const tagRECT& b)
{
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

void ExpectRect(RectF actual, RectF expected)
{
    EXPECT_FLOAT_EQ(actual.X, expected.X);
    EXPECT_FLOAT_EQ(actual.Y, expected.Y);
    EXPECT_FLOAT_EQ(actual.Width, expected.Width);
    EXPECT_FLOAT_EQ(actual.Height, expected.Height);
}

// Sets up the document, page and host but no layer, so that a test can first prepare the page and
// then call Build or BuildWithRecording. Input goes straight to the layer, while recording actions
// travel through the document's notifier. The listeners log repaints, actions and playing states
// for the tests to compare.
class HUDLayerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        EnsureWhiteboardTestEnvironment();
        // Comes before any layer is built, since the control bar takes its button pictures and
        // their sizes from these.
        WriteRecorderPictures();
        document->pages->controller = controller;
        host.document = document;
        host.model = model;
        host.controller = controller;
        // One known picture, so the delete button can be recognised by comparing pointers.
        host.closeImage = SolidImage(24, 24, 0xFFFF00FFu);
        // Items anchored to the bottom are placed from this height; the expected y values below
        // depend on it.
        EXPECT_TRUE(model->SetPageHeight(1000));
        // The view starts at (0, 0), so at zoom 1 window points and page points are the same.
        document->uiState->SetVisiblePartOfDocument(CRect(0, 0, 800, 1000));
        CFoliosetNotifier* notifier = document->GetNotifier();
        notifier->RefreshScreen.addEventListener([this](PAGE_ID, tagRECT rect) { redraws.push_back(rect); },
                                                 ListenerPriority::Normal);
        notifier->PageRecordingAction.addEventListener(
            [this](PAGE_RECORDING_ACTION action) { actions.push_back(int(action)); }, ListenerPriority::Normal);
        notifier->PageRecorderPlaying.addEventListener([this](bool playing) { playing_.push_back(playing); },
                                                       ListenerPriority::Normal);
    }
    // The layer holds plain pointers to the host and the UI state and listens to the document, so
    // it goes first.
    void TearDown() override { layer.reset(); }

    // The new layer is constructed before reset deletes the previous one, so on a second call both
    // exist for a moment.
    void Build() { layer.reset(new CHUDLayer(document->uiState.get(), &host, NULL_PAGE_LAYER)); }
    // A page that holds a recording gets its control bar at once.
    void BuildWithRecording()
    {
        // The script comes first: the layer looks for a recording while it is being built.
        EXPECT_TRUE(model->SetPageScript(L"Recorder.data = 1"));
        Build();
    }
    // Sends the action to all listeners, so the fixture logs it in actions as well as the layer
    // hearing it.
    void Fire(int action) { document->GetNotifier()->PageRecordingAction(PAGE_RECORDING_ACTION(action)); }

    HRESULT Press(float x, float y)
    {
        return layer->OnSingleContactDown(CPageLayer::Context(), Contact(x, y, WhiteboardPage::ContactDown));
    }
    HRESULT Release(float x, float y)
    {
        return layer->OnSingleContactUp(CPageLayer::Context(), Contact(x, y, WhiteboardPage::ContactUp));
    }
    static WhiteboardPage::Contact Contact(float x, float y, WhiteboardPage::ContactState state)
    {
        return WhiteboardPage::Contact(x, y, 1, 0, 0, state);
    }
    // A window point in the middle of the item, at zoom 1 and no scrolling.
    CPoint Middle(const CHUDLayer::HUDObject* item)
    {
        // The play button is 40 x 30 with offset 28, so it starts at 400 - 20 + 28 = 408 and 1000
        // - 50 - 30 = 920, and its middle is (428, 935).
        const RectF place = layer->RectForItem(item);
        return CPoint(int(place.X + place.Width / 2), int(place.Y + place.Height / 2));
    }
    bool RedrewWholePage() const { return !redraws.empty() && SameRect(redraws.back(), kWholePage); }

    boost::shared_ptr<COverlayDocument> document{new COverlayDocument()};
    // Has to follow document, whose pointer it takes; the controller below in turn takes both.
    boost::shared_ptr<CCreationPageModel> model{new CCreationPageModel(document.get(), L"page0.svg", L"Page 1")};
    boost::shared_ptr<CCreationPageController> controller{new CCreationPageController(document.get(), model)};
    COverlayHost host;
    CRecordingRubyEngine ruby;
    boost::shared_ptr<CHUDLayer> layer;
    std::vector<tagRECT> redraws;
    std::vector<int> actions;
    std::vector<bool> playing_;
};

} // namespace

TEST_F(HUDLayerTest, ItemsKeepTheirScreenSizeAndAnchoredItemsSitAtFixedPagePlaces)
{
    Build();
    struct Case {
        const char* name;
        RectF rect;
        int horizontal, vertical;
        float offsetX, offsetY;
        float zoom;
        RectF expected;
    };
    const Case cases[] = {
        {"unanchored", RectF(10, 20, 40, 30), 0, 0, 0, 0, 2.0f, RectF(5, 10, 20, 15)},
        {"50 pixels from left and top", RectF(10, 20, 40, 30), 4, 1, 0, 0, 2.0f, RectF(25, 25, 20, 15)},
        {"centred above the bottom", RectF(0, 0, 40, 30), 5, 3, 0, 0, 1.0f, RectF(380, 920, 40, 30)},
        // Control-bar slot 3 at zoom 2 spans 400 - 10 + 14 to 400 + 10 + 14.
        {"bar slot 3 at zoom 2", RectF(0, 0, 40, 30), 5, 3, 28, 0, 2.0f, RectF(404, 935, 20, 15)},
        {"delete button", RectF(0, 0, 24, 24), 5, 3, 120, -36, 1.0f, RectF(508, 890, 24, 24)},
    };
    // An anchor replaces the rectangle's own position: left anchor 4 at zoom 2 gives 50 / 2 = 25,
    // not 10 / 2. The gap at the bottom is 50 page units at either zoom: 1000 - 50 - 30 = 920 at
    // zoom 1, 1000 - 50 - 15 = 935 at zoom 2. Offsets are in pixels and are divided too, so 28
    // becomes 14.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        host.zoom = c.zoom;
        CHUDLayer::HUDObject item(c.rect, 1.0f);
        item.horizontalAnchor = c.horizontal;
        item.verticalAnchor = c.vertical;
        item.offsetX = c.offsetX;
        item.offsetY = c.offsetY;
        ExpectRect(layer->RectForItem(&item), c.expected);
    }
    // A null item is allowed and has an empty rectangle.
    ExpectRect(layer->RectForItem(nullptr), RectF());
}

TEST_F(HUDLayerTest, AMessageOnAnOpaqueBackgroundKeepsItsWidthUnscaled)
{
    Build();
    host.zoom = 2.0f;
    // The sixth argument is the background. Alpha 0 makes this message scale like any other item,
    // from 100 to 50 wide; with alpha 0xFF the width stays 100 while position and height are still
    // halved.
    const CHUDLayer::HUDMessage clear(L"a", RectF(10, 20, 100, 30), Color(), Color(), 30, Color(0x00FFFFFFu), 1);
    const CHUDLayer::HUDMessage opaque(L"a", RectF(10, 20, 100, 30), Color(), Color(), 30, Color(0xFF000000u), 1);
    ExpectRect(layer->RectForItem(&clear), RectF(5, 10, 50, 15));
    ExpectRect(layer->RectForItem(&opaque), RectF(5, 10, 100, 15));
}

TEST_F(HUDLayerTest, APageWithARecordingGetsTheFiveButtonBarAtItsNaturalSize)
{
    Build();
    // Without a page script there is nothing to control, and no button is made.
    EXPECT_EQ(layer->GetImageCount(), 0);
    EXPECT_FALSE(layer->IsPageRecordingControllerVisible());

    BuildWithRecording();
    ASSERT_EQ(layer->GetImageCount(), 5);
    EXPECT_TRUE(layer->IsPageRecordingControllerVisible());
    // From left to right the buttons are rewind, pause, play, stop and delete. The tests below
    // pick a button by its index in this order.
    const int expectedActions[] = {7, 6, 4, 5, 8};
    const float offsets[] = {-86, -27, 28, 87, 120};
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        const CHUDLayer::HUDImage* button = layer->GetImage(i);
        auto event = boost::dynamic_pointer_cast<CHUDLayer::HUDRecorderEvent>(button->event);
        ASSERT_TRUE(event);
        EXPECT_EQ(int(event->GetAction()), expectedActions[i]);
        EXPECT_TRUE(event->HasDownState());
        EXPECT_FLOAT_EQ(button->offsetX, offsets[i]);
        EXPECT_EQ(button->horizontalAnchor, 5);
        EXPECT_EQ(button->verticalAnchor, 3);
        EXPECT_TRUE(button->visible);
        // The first four have a separate picture for the pressed state. The delete button uses the
        // host's close picture for both, so a press does not change its look.
        if (i < 4) {
            EXPECT_FLOAT_EQ(button->rect.Width, 40.0f) << "the picture's own size";
            EXPECT_NE(button->pressedImage, button->image);
        }
    }
    EXPECT_EQ(layer->GetImage(4)->image, host.closeImage);
    EXPECT_EQ(layer->GetImage(4)->pressedImage, host.closeImage);
    EXPECT_FLOAT_EQ(layer->GetImage(4)->offsetY, -36.0f);
    // Action 0 belongs to no button of the bar, and an event with it has no pressed look.
    EXPECT_FALSE(CHUDLayer::HUDRecorderEvent(PAGE_RECORDING_ACTION(0)).HasDownState());
}

TEST_F(HUDLayerTest, MessagesRepaintTheirPlaceImagesDoNotAndNegativeSizesTakeThePicturesOwn)
{
    Build();
    EXPECT_EQ(layer->DisplayMessage(L"Saved", RectF(10.7f, 20.2f, 100.9f, 30.5f), 1.0f), 0);
    ASSERT_EQ(redraws.size(), 1u);
    // The edges are added up first and then cut to whole numbers: 10.7 + 100.9 = 111.6 gives 111,
    // where cutting x and width separately would give 110.
    EXPECT_TRUE(SameRect(redraws[0], tagRECT{10, 20, 111, 50}));
    const CHUDLayer::HUDMessage* message = layer->GetMessage(0);
    EXPECT_EQ(message->textColour.GetValue(), 0xFF646464u);
    EXPECT_EQ(message->shadowColour.GetValue(), 0xFFC8C8C8u);
    EXPECT_FLOAT_EQ(message->fontSize, 30.0f);
    // The short form of DisplayMessage leaves the background fully transparent, so such a message
    // scales with the zoom.
    EXPECT_EQ(message->background.GetValue(), 0u);

    redraws.clear();
    EXPECT_EQ(layer->DisplayImage(SolidImage(12, 9, 0xFF000000u), RectF(3, 4, -1, 50), 1.0f), 0);
    EXPECT_EQ(layer->DisplayImage(SolidImage(12, 9, 0xFF000000u), RectF(3, 4, 7, 8), 1.0f), 1);
    EXPECT_TRUE(redraws.empty());
    // One negative size is enough for both to come from the picture: the height of 50 is ignored
    // and becomes 9.
    ExpectRect(layer->GetImage(0)->rect, RectF(3, 4, 12, 9));
    ExpectRect(layer->GetImage(1)->rect, RectF(3, 4, 7, 8));
}

TEST_F(HUDLayerTest, ShowingAndHidingOutOfRangeDoesNothing)
{
    Build();
    layer->DisplayMessage(L"a", RectF(0, 0, 10, 10), 1.0f);
    layer->DisplayImage(SolidImage(4, 4, 0xFF000000u), RectF(0, 0, 4, 4), 1.0f);
    redraws.clear();
    // One below the first index, the first index past the end, and one far beyond it, for lists
    // that hold one item each.
    for (int index : {-1, 1, 100}) {
        layer->ShowText(index, false);
        layer->ShowImage(index, false);
    }
    EXPECT_TRUE(redraws.empty());
    EXPECT_TRUE(layer->GetMessage(0)->visible);
    EXPECT_TRUE(layer->GetImage(0)->visible);

    layer->ShowText(0, false);
    layer->ShowImage(0, false);
    EXPECT_FALSE(layer->IsMessageShown(0));
    EXPECT_FALSE(layer->GetImage(0)->visible);
    // Hiding the message and hiding the image each ask for one repaint.
    EXPECT_EQ(redraws.size(), 2u);
}

TEST_F(HUDLayerTest, APressOnAButtonIsConsumedAndItsReleaseClicksItButGoesOn)
{
    BuildWithRecording();
    const CPoint play = Middle(layer->GetImage(2));
    EXPECT_EQ(Press(float(play.x), float(play.y)), S_OK);
    EXPECT_EQ(layer->GetPressedItem(), layer->GetImage(2));
    EXPECT_TRUE(RedrewWholePage());

    // The click has taken effect, yet the release is reported as E_FAIL so that it goes on to
    // other layers. Only the press is consumed.
    EXPECT_EQ(Release(float(play.x), float(play.y)), E_FAIL);
    // The click does not run the script itself: it sends action 4 through the notifier, and the
    // layer's own listener starts the playback. Both are logged once, so nothing runs twice.
    EXPECT_EQ(actions, std::vector<int>{4});
    EXPECT_EQ(ruby.scripts, std::vector<std::string>{"Recorder.play_recording"});
    EXPECT_EQ(playing_, std::vector<bool>{true});
    EXPECT_EQ(layer->GetPressedItem(), nullptr);
}

TEST_F(HUDLayerTest, ReleasingOutsideThePressedButtonCancelsTheClick)
{
    BuildWithRecording();
    const CPoint pause = Middle(layer->GetImage(1));
    ASSERT_EQ(Press(float(pause.x), float(pause.y)), S_OK);
    redraws.clear();
    // 200 pixels higher is well clear of the bar, so the press is forgotten without an action. The
    // repaint is still needed to take away the pressed picture.
    EXPECT_EQ(Release(float(pause.x), float(pause.y - 200)), E_FAIL);
    EXPECT_TRUE(actions.empty());
    EXPECT_TRUE(ruby.scripts.empty());
    ASSERT_EQ(redraws.size(), 1u);
    EXPECT_TRUE(SameRect(redraws[0], kWholePage));
    EXPECT_EQ(layer->GetPressedItem(), nullptr);
}

TEST_F(HUDLayerTest, PressesThatAreNotTheLayers)
{
    // The bar hidden: nothing is pressed, not even a button under the point.
    BuildWithRecording();
    // The place is worked out while the bar is still shown, so the press below lands exactly where
    // the button was.
    const CPoint rewind = Middle(layer->GetImage(0));
    layer->ShowPageRecordingController(false);
    EXPECT_EQ(Press(float(rewind.x), float(rewind.y)), E_FAIL);
    EXPECT_EQ(layer->GetPressedItem(), nullptr);

    // A message under the point becomes the pressed item; its click does nothing.
    layer->ShowPageRecordingController(true);
    const int index = layer->DisplayMessage(L"Note", RectF(100, 100, 200, 40), 1.0f);
    // E_FAIL although the message is now the pressed item: unlike a button, a message does not
    // consume the press.
    EXPECT_EQ(Press(150, 110), E_FAIL);
    EXPECT_EQ(layer->GetPressedItem(), layer->GetMessage(index));
    EXPECT_EQ(Release(150, 110), E_FAIL);
    EXPECT_TRUE(actions.empty());
    EXPECT_EQ(layer->GetPressedItem(), nullptr);

    // Beside every item.
    EXPECT_EQ(Press(700, 10), E_FAIL);
    EXPECT_EQ(layer->GetPressedItem(), nullptr);
}

TEST_F(HUDLayerTest, HitTestsTakeWindowPointsThroughTheZoomAndTheScrolledView)
{
    BuildWithRecording();
    host.zoom = 2.0f;
    // The window point is divided by the zoom and moved by the view's origin: 504 / 2 + 100 = 352
    // and 880 / 2 + 500 = 940, which lies inside the rewind button.
    document->uiState->SetVisiblePartOfDocument(CRect(100, 500, 500, 800));
    // Rewind spans page x 347 to 367 and y 935 to 950 at zoom 2.
    EXPECT_EQ(layer->ConvertFromDocumentToWindowCoordinates(PointF(504, 880)), CPoint(352, 940));
    EXPECT_EQ(Press(504, 880), S_OK);
    EXPECT_EQ(layer->GetPressedItem(), layer->GetImage(0));
    Release(504, 880);
    EXPECT_EQ(ruby.scripts, std::vector<std::string>{"Recorder.rewind_playback"});
}

TEST_F(HUDLayerTest, EachPlaybackActionRunsItsRecorderScriptAndRepaintsThePage)
{
    struct Case {
        int action;
        std::vector<std::string> scripts;
        std::vector<bool> playing;
    };
    // Stopping sends two commands as one script, joined by a line break. Pausing and rewinding do
    // not announce a playing state, and actions 0 and 3 run nothing but still repaint the page.
    const Case cases[] = {
        {4, {"Recorder.play_recording"}, {true}},
        {5, {"Recorder.stop_recording\nRecorder.rewind_playback"}, {false}},
        {6, {"Recorder.pause_playback"}, {}},
        {7, {"Recorder.rewind_playback"}, {}},
        {0, {}, {}},
        {3, {}, {}},
    };
    BuildWithRecording();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.action);
        // One layer serves all cases, so the logs are emptied before each action.
        ruby.scripts.clear();
        playing_.clear();
        redraws.clear();
        Fire(c.action);
        EXPECT_EQ(ruby.scripts, c.scripts);
        EXPECT_EQ(playing_, c.playing);
        EXPECT_TRUE(RedrewWholePage());
        EXPECT_TRUE(layer->IsPageRecordingControllerVisible());
    }
}

TEST_F(HUDLayerTest, RecordingShowsTheIndicatorAndTextReusedUntilThePageChanges)
{
    Build();
    Fire(1);
    const int indicator = layer->GetRecordingIndicator();
    const int text = layer->GetRecordingText();
    ASSERT_GE(indicator, 0);
    ASSERT_GE(text, 0);
    EXPECT_TRUE(layer->GetImage(indicator)->visible);
    ExpectRect(layer->GetImage(indicator)->rect, RectF(5, 5, 20, 16));
    EXPECT_EQ(Narrow(layer->GetMessage(text)->text), "REC");
    ExpectRect(layer->GetMessage(text)->rect, RectF(60, 10, 300, 200));
    EXPECT_TRUE(layer->IsMessageShown(text));
    // Starting a recording logs a cancel of 5 on the document and stopping one logs 6. The
    // recorder is announced as playing while it records, too.
    EXPECT_EQ(document->cancels, std::vector<int>{5});
    EXPECT_EQ(playing_, std::vector<bool>{true});
    EXPECT_FALSE(layer->IsPageRecordingControllerVisible()) << "the indicator is no button";

    Fire(1);
    EXPECT_EQ(layer->GetRecordingIndicator(), indicator);
    EXPECT_EQ(layer->GetRecordingText(), text);
    // A second start shows the same two items again instead of adding new ones.
    EXPECT_EQ(layer->GetImageCount(), 1);
    EXPECT_EQ(layer->GetMessageCount(), 1);

    // Stopping hides both and brings up the bar, built once.
    Fire(2);
    EXPECT_FALSE(layer->GetImage(indicator)->visible);
    EXPECT_FALSE(layer->IsMessageShown(text));
    // One indicator and the five buttons of the bar. The second stop finds the bar already there
    // and adds nothing.
    EXPECT_EQ(layer->GetImageCount(), 6);
    EXPECT_TRUE(layer->IsPageRecordingControllerVisible());
    EXPECT_EQ(document->cancels, (std::vector<int>{5, 5, 6}));
    EXPECT_EQ(playing_, (std::vector<bool>{true, true, false}));
    Fire(2);
    EXPECT_EQ(layer->GetImageCount(), 6);

    // Recording again hides the bar but not the indicator.
    Fire(1);
    EXPECT_FALSE(layer->IsPageRecordingControllerVisible());
    EXPECT_TRUE(layer->GetImage(indicator)->visible);

    // Leaving the page hides both items and resets their indexes to -1. The hidden items stay in
    // their lists, so the next recording gets new indexes and the old ones can still be read here.
    document->GetNotifier()->CurrentPageChanging(L"page0.svg", L"page1.svg", false);
    EXPECT_FALSE(layer->GetImage(indicator)->visible);
    EXPECT_FALSE(layer->IsMessageShown(text));
    EXPECT_EQ(layer->GetRecordingIndicator(), -1);
    EXPECT_EQ(layer->GetRecordingText(), -1);
    Fire(1);
    EXPECT_NE(layer->GetRecordingIndicator(), indicator);
    EXPECT_NE(layer->GetRecordingText(), text);
}

TEST_F(HUDLayerTest, DeletingTheRecordingIsOneUndoStepAndHidesTheBar)
{
    BuildWithRecording();
    const CPoint remove = Middle(layer->GetImage(4));
    ASSERT_EQ(Press(float(remove.x), float(remove.y)), S_OK);
    Release(float(remove.x), float(remove.y));

    // Deleting clears the whole page script, and the bar goes with it.
    EXPECT_TRUE(model->GetPageScript().IsEmpty());
    EXPECT_FALSE(layer->IsPageRecordingControllerVisible());
    CUndoRedoManager* undo = document->GetUndoRedoManager();
    // Clearing the script has to be a single undo step, otherwise one Undo below would not bring
    // the whole recording back.
    ASSERT_EQ(undo->GetUndoCount(), 1u);
    EXPECT_EQ(int(undo->GetUndoType()), 90);
    EXPECT_TRUE(RedrewWholePage());

    // Undoing brings the recording back, and with it the bar.
    undo->Undo();
    EXPECT_EQ(Narrow(model->GetPageScript()), "Recorder.data = 1");
    EXPECT_TRUE(layer->IsPageRecordingControllerVisible());
}

TEST_F(HUDLayerTest, HidingTheBarAndActionsOnAnInactivePage)
{
    BuildWithRecording();
    // Action 9 hides the bar but does not touch the recording.
    Fire(9);
    EXPECT_FALSE(layer->IsPageRecordingControllerVisible());
    EXPECT_TRUE(RedrewWholePage());

    host.active = false;
    redraws.clear();
    Fire(4);
    // On an active page this would bring the bar back and action 4 would start playback. An
    // inactive page's layer must ignore both, because its listener hears every action sent through
    // the document.
    Fire(2);
    EXPECT_TRUE(ruby.scripts.empty());
    EXPECT_TRUE(redraws.empty());
    EXPECT_FALSE(layer->IsPageRecordingControllerVisible());
}

TEST_F(HUDLayerTest, AGoneLayerHearsNoMoreActions)
{
    BuildWithRecording();
    // The notifier belongs to the document and lives on, so the layer must take its listeners away
    // when it is destroyed; otherwise the calls below would reach a deleted object.
    layer.reset();
    Fire(4);
    document->GetNotifier()->CurrentPageChanging(L"page0.svg", L"page1.svg", false);
    EXPECT_TRUE(ruby.scripts.empty());
}

TEST_F(HUDLayerTest, MessagesThenImagesArePaintedAndThePressedButtonShowsItsPressedPicture)
{
    BuildWithRecording();
    layer->DisplayMessage(L"Hi", RectF(10, 10, 100, 40), Color(0xFF010203u), Color(0xFF040506u), 12.0f,
                          Color(0xFFFF0000u), 1.0f);
    layer->DisplayMessage(L"Hidden", RectF(10, 60, 100, 40), 1.0f);
    // Message 1 is hidden and must leave no call behind, which the list of kinds below confirms.
    layer->ShowText(1, false);
    QImage image(800, 1000, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    boost::shared_ptr<COverlayRecordingContext> context(new COverlayRecordingContext(&image));
    layer->RefreshBackingStore(context, kWholePage);

    std::vector<std::string> kinds;
    for (const COverlayDrawCall& call : context->calls)
        kinds.push_back(call.kind);
    // The fill belongs to the opaque background of the first message and its two texts are shadow
    // and text; the five buttons follow on top.
    EXPECT_EQ(kinds, (std::vector<std::string>{"fill", "text", "text", "image", "image", "image", "image", "image"}));
    EXPECT_EQ(context->calls[0].colour, 0xFFFF0000u);
    // The shadow a pixel to the lower right, then the text.
    EXPECT_EQ(context->calls[1].colour, 0xFF040506u);
    ExpectRect(context->calls[1].rect, RectF(11, 11, 100, 40));
    EXPECT_EQ(context->calls[2].colour, 0xFF010203u);
    ExpectRect(context->calls[2].rect, RectF(10, 10, 100, 40));
    // The point is near the lower left corner of the message, which reaches from y = 10 to 50, so
    // it shows the background and not a letter. The mask drops the alpha byte before comparing.
    EXPECT_EQ(QColor(image.pixel(12, 45)).rgb() & 0xFFFFFFu, 0xFF0000u);
    EXPECT_EQ(context->images[0], layer->GetImage(0)->image);

    const CPoint rewind = Middle(layer->GetImage(0));
    ASSERT_EQ(Press(float(rewind.x), float(rewind.y)), S_OK);
    // Both logs are emptied so that index 0 is the first button of the second painting.
    context->calls.clear();
    context->images.clear();
    layer->RefreshBackingStore(context, kWholePage);
    EXPECT_EQ(context->images[0], layer->GetImage(0)->pressedImage);
    // The neighbouring button keeps its normal picture: the pressed look follows the pressed item
    // alone.
    EXPECT_EQ(context->images[1], layer->GetImage(1)->image);
}
