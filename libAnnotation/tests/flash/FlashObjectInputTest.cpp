/*
 * Sends one flash object the input a page passes on, such as mouse, keys, pen strokes, playback
 * commands, drags and resizes, and compares the recorded calls with expected text. The fixture
 * registers the fake bridge, creates the object with its container and clears the container's
 * record, so a test starts from an empty list. Container calls are read from container().calls,
 * drag calls from drags(), and pause and resume from log. Bridge events carry a player id that
 * must match the object's own for its state to change. Those tests call HookUpControls first,
 * because that is when the listeners connect.
 */
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "AnnotationTestSupport.h"
#include "FlashObjectBridgeFakes.h"
#include "FlashObjectTestSupport.h"
#include "IDropTargetAnnotation.h"
#include "utf8utils.h"

using namespace flashobject;
using flashbridgefake::FlashObjectBridge;

namespace {

// Also the answer to a drop that is held for later or declined by the movie, so a test that gets
// it has to look at the waiting files to tell these cases apart.
const HRESULT kComponentMissing = static_cast<HRESULT>(0x8000000A);


// The text is copied into a std::string before the temporary conversion result dies at the end of
// the statement, so the result may be kept.
std::string Narrow(const CAtlString& text)
{
    return std::string(MakeUTF8StringFromUnicodeString(text).GetString());
}

class FlashObjectInputTest : public ::testing::Test
{
protected:
    // The order matters: the fakes are registered before the object exists, and the plugin is
    // created before the position and stage size are set. Clearing the calls comes last, because
    // tests compare whole lists and would otherwise see calls left over from the setup.
    FlashObjectInputTest() : log(std::make_shared<std::vector<std::string>>())
    {
        EnsureGuiApplication();
        FlashObjectBridge().RegisterAll();
        // Attach takes over the reference the new object starts with and adds none, so releasing
        // the smart pointer destroys the object.
        flash.Attach(new CTestedFlash(log));
        flash->CreateFlashPlugin();
        // These are edges, not a size: left 100, top 100, right 300, bottom 250 make a box of 200
        // x 150. With the 400 x 300 stage set below, one page unit equals two stage units in both
        // directions, which the expected coordinates in the tests rely on.
        flash->put_RawPosition(100, 100, 300, 250, true);
        flash->SetMovieSize(400, 300);
        container().calls.clear();
        id = flash->GetEnhancedFlashID();
    }
    // The body runs before the members are destroyed, so the object is released after the fakes
    // have been unregistered.
    ~FlashObjectInputTest() override { FlashObjectBridge().UnregisterOwn(); }

    // Dereferences the container without a check, so it may be used only once CreateFlashPlugin
    // has run, as the constructor sees to.
    CLoggingContainer& container() { return *flash->container; }
    std::vector<std::string>& drags() { return FlashObjectBridge().drag.calls; }
    // Builds an expected bridge record: the call, a space, this object's id, then rest. The id
    // differs from object to object, so it can't be written into the literals; rest must bring its
    // own leading space, as in Own("over", " 20,40").
    std::string Own(const std::string& call, const std::string& rest = std::string())
    {
        return call + " " + std::to_string(id) + rest;
    }
    // A file of that name with a line of text, in the test's folder.
    COrvelFilePath File(const char* name)
    {
        // The file really has to exist on disk, because a drop that must wait is copied to the
        // staging folder. Its name serves as its content.
        const QString path = folder.filePath(name);
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write(name);
        file.close();
        return COrvelFilePath(CAtlString(path.toStdWString().c_str()));
    }
    // Sorted by name, so a comparison doesn't depend on the order the file system reports. A
    // folder that doesn't exist yields an empty list, which is what a test expects when nothing
    // was staged.
    QStringList Staged() const
    {
        const QString staging =
            QString::fromStdWString(std::wstring(flash->GetStagingFolder().GetDirectoryPathString().GetString()));
        return QDir(staging).entryList(QDir::Files, QDir::Name);
    }
    // Keeps the order of the queue, so a comparison also checks the order in which files will be
    // delivered.
    std::vector<std::string> WaitingNames() const
    {
        std::vector<std::string> names;
        for (size_t i = 0; i < flash->GetWaitingFiles().GetCount(); ++i)
            names.push_back(Narrow(flash->GetWaitingFiles()[i].GetFileName()));
        return names;
    }

    // Declared before flash and therefore destroyed after it, so the record is still there when
    // the object writes its last entries on destruction.
    std::shared_ptr<std::vector<std::string>> log;
    CComPtr<CTestedFlash> flash;
    QTemporaryDir folder;
    int id = 0;
};

// Mouse points are made relative to the object in view pixels and rounded: 110.2 * 2 - 100 * 2 =
// 20.4 becomes 20 (0x14), and 120.3 * 2 - 200 = 40.6 becomes 41 (0x29), packed as 0x290014 with y
// in the high half. The stage factor of two is not applied here, unlike for the pen. OnChar packs
// its point as given: 3, 7 becomes 0x70003.
TEST_F(FlashObjectInputTest, MouseAndKeysReachTheMovieAsWindowMessages)
{
    // At scale 2 the page point lands 20.4, 40.6 view pixels into the movie.
    const PointF point(110.2f, 120.3f);
    const tagPOINT at = {3, 7};
    struct {
        const char* name;
        std::function<void()> send;
        std::string message;
        // A plain move leaves the object unchanged for saving; buttons and keys mark it dirty.
        bool dirties;
    } cases[] = {
        {"move", [&] { flash->OnMouseMove(1, point, 2.0f); }, "message 0x200 1 0x290014", false},
        {"down", [&] { flash->OnLButtonDown(1, point, 2.0f); }, "message 0x201 1 0x290014", true},
        {"up", [&] { flash->OnLButtonUp(0, point, 2.0f); }, "message 0x202 0 0x290014", true},
        {"key down", [&] { EXPECT_TRUE(flash->OnKeyDown(65, 30, 0, 0)); }, "message 0x100 65 0x1E", true},
        {"key up", [&] { EXPECT_TRUE(flash->OnKeyUp(65, 31)); }, "message 0x101 65 0x1F", true},
        {"char", [&] { EXPECT_TRUE(flash->OnChar(at, 97)); }, "message 0x102 97 0x70003", true},
    };
    for (const auto& c : cases) {
        container().calls.clear();
        // The flag stays set once a case has raised it, so it is cleared each time to show what
        // this one call does.
        flash->SetDirtyToFalse();
        c.send();
        EXPECT_EQ(std::vector<std::string>({c.message}), container().calls) << c.name;
        EXPECT_EQ(c.dirties, flash->IsDirty()) << c.name;
    }
}

// The second activation repeats the window message but not "selected", since the object is
// selected by then. The message goes out before the notice in both directions.
TEST_F(FlashObjectInputTest, ActivationAnnouncesTheSelectionOnce)
{
    flash->OnActivate(true, PointF(100, 100), 1.0f);
    flash->OnActivate(true, PointF(100, 100), 1.0f);
    flash->OnActivate(false, PointF(100, 100), 1.0f);
    const std::vector<std::string> expected = {"message 0x6 2 0x0", "selected", "message 0x6 2 0x0",
                                               "message 0x6 0 0x0", "unselected"};
    EXPECT_EQ(expected, container().calls);
}

// Takes the offset from the object's corner and doubles it: page point 110,120 is 10,20 into the
// box and arrives as 20,40. The repeated move is expected twice, because without smoothing equal
// points are passed on as they come.
TEST_F(FlashObjectInputTest, APenStrokeReachesTheMovieInStageCoordinates)
{
    // The movie's stage is twice the object's size.
    const tagPOINT down = {110, 120}, move = {120, 130}, up = {130, 140};
    flash->OnPenDown(down, L"1", L"2", L"3", L"4", 1, 2, 3, 1.0f);
    flash->OnPenMove(move, 1, 2, 3, 1.0f);
    flash->OnPenMove(move, 1, 2, 3, 1.0f);
    flash->OnPenUp(up, 1, 2, 3, 1.0f);
    const std::vector<std::string> expected = {"down 20,40", "move 40,60", "move 40,60", "up 60,80"};
    EXPECT_EQ(expected, container().calls);
}

// Smoothing may change how many moves arrive and where, so the test pins down just the frame of
// the stroke: one "down" at the unsmoothed start, one "up", and the "up" last.
TEST_F(FlashObjectInputTest, ASmoothedStrokeEndsWithOnePenUp)
{
    flash->SetSmooth(true);
    flash->OnPenDown(tagPOINT{110, 120}, L"1", L"2", L"3", L"4", 1, 2, 3, 1.0f);
    // Advances 5 units per step and zigzags between y 120 and 127, so the points don't lie on one
    // line and the filters have something to work on.
    for (int i = 1; i <= 10; ++i)
        flash->OnPenMove(tagPOINT{110 + 5 * i, 120 + (i % 2) * 7}, 1, 2, 3, 1.0f);
    flash->OnPenUp(tagPOINT{170, 121}, 1, 2, 3, 1.0f);
    const std::vector<std::string>& calls = container().calls;
    // front() and back() below are undefined on an empty vector, so the test has to stop here if
    // nothing was recorded.
    ASSERT_GE(calls.size(), 2u);
    EXPECT_EQ("down 20,40", calls.front());
    // rfind with position 0 can match only at the start of the text, which makes it a prefix test.
    EXPECT_EQ(0, calls.back().rfind("up ", 0));
    EXPECT_EQ(1, std::count_if(calls.begin(), calls.end(), [](const std::string& c) { return c.rfind("up ", 0) == 0; }));
    EXPECT_EQ(1, std::count_if(calls.begin(), calls.end(),
                               [](const std::string& c) { return c.rfind("down ", 0) == 0; }));
}

// Commands 1 and 7 are left out of the table because they show up as "pause" and "resume" in log,
// not in the container's calls. Command 10 is expected to do nothing.
TEST_F(FlashObjectInputTest, PlaybackCommandsMapToThePlayer)
{
    struct {
        int command;
        std::vector<std::string> calls;
    } cases[] = {
        {0, {"message 0x204 2 0x12C012C", "menu"}},
        {2, {"play"}},
        {3, {"rewind"}},
        {4, {"forward"}},
        {5, {"back"}},
        {6, {"loop"}},
        {8, {"active"}},
        {9, {"inactive"}},
        {10, {}},
    };
    for (const auto& c : cases) {
        container().calls.clear();
        flash->IssueFlashCommand(static_cast<eFlashCmd>(c.command));
        EXPECT_EQ(c.calls, container().calls) << c.command;
    }
    log->clear();
    flash->IssueFlashCommand(static_cast<eFlashCmd>(1));
    flash->IssueFlashCommand(static_cast<eFlashCmd>(7));
    EXPECT_EQ(std::vector<std::string>({"pause", "resume"}), *log);
}

TEST_F(FlashObjectInputTest, HookingUpConnectsTheBridgeListenersAndUnhookingRemovesThemAll)
{
    // Must be set before HookUpControls, which connects the listeners.
    flash->realListeners = true;
    flash->HookUpControls(nullptr);
    bridgefake::CFakeBridge& bridge = bridgefake::FakeBridge();
    auto& fakes = FlashObjectBridge();
    EXPECT_EQ(1, bridge.pen.EventConsumedListeners.Live());
    EXPECT_EQ(1, bridge.pen.OnSmoothInkListeners.Live());
    EXPECT_EQ(1, fakes.penLib.OnSubscribeListeners.Live());
    EXPECT_EQ(1, fakes.penLib.OnUnsubscribeListeners.Live());
    EXPECT_EQ(1, fakes.drag.OnSubscribeListeners.Live());
    EXPECT_EQ(1, fakes.drag.OnUnsubscribeListeners.Live());
    EXPECT_EQ(1, bridge.window.setTitleListeners.Live());
    EXPECT_EQ(1, bridge.window.showBorderListeners.Live());
    EXPECT_EQ(1, bridge.window.showTitleBarListeners.Live());
    EXPECT_EQ(1, bridge.window.getZoomRatioListeners.Live());
    EXPECT_EQ(1, bridge.window.onTransparentListeners.Live());
    EXPECT_EQ(1, bridge.window.onSetSizeListeners.Live());
    // Held by reference, so the check after UnhookControls reads the slots as they are then. A
    // slot of -1 means not connected; 12 slots are filled, one for each listener counted above,
    // and slot 3 stays free.
    const auto& connections = flash->GetListenerConnections();
    EXPECT_EQ(12, std::count_if(connections.begin(), connections.end(), [](int c) { return c >= 0; }));
    EXPECT_EQ(-1, connections[3]);
    EXPECT_EQ(1, std::count(container().calls.begin(), container().calls.end(), "container listeners added"));

    flash->UnhookControls();
    // Listener counts can't be negative, so a sum of zero proves that each one is zero.
    EXPECT_EQ(0, bridge.pen.EventConsumedListeners.Live() + bridge.pen.OnSmoothInkListeners.Live() +
                     fakes.penLib.OnSubscribeListeners.Live() + fakes.penLib.OnUnsubscribeListeners.Live() +
                     fakes.drag.OnSubscribeListeners.Live() + fakes.drag.OnUnsubscribeListeners.Live() +
                     bridge.window.setTitleListeners.Live() + bridge.window.onTransparentListeners.Live() +
                     bridge.window.getZoomRatioListeners.Live() + bridge.window.onSetSizeListeners.Live() +
                     bridge.window.showBorderListeners.Live() + bridge.window.showTitleBarListeners.Live());
    EXPECT_TRUE(std::all_of(connections.begin(), connections.end(), [](int c) { return c == -1; }));
    EXPECT_EQ(1, std::count(container().calls.begin(), container().calls.end(), "container listeners removed"));
}

// Fires each event first with a foreign id and then with the object's own. The foreign id has to
// come first, because the checks inside the loop expect the untouched starting state.
TEST_F(FlashObjectInputTest, BridgeEventsChangeOnlyTheirOwnMovie)
{
    flash->realListeners = true;
    flash->HookUpControls(nullptr);
    CRedrawLog redraws;
    flash->RegisterAppRequest(&redraws);
    bridgefake::CFakeBridge& bridge = bridgefake::FakeBridge();
    auto& fakes = FlashObjectBridge();
    const int other = id + 1000;

    for (int player : {other, id}) {
        bridge.window.setTitleListeners.Fire(player, CAtlString(L"Quiz"));
        bridge.window.onTransparentListeners.Fire(player, true, false);
        bridge.window.showTitleBarListeners.Fire(player, false);
        bridge.pen.OnSmoothInkListeners.Fire(player, true);
        bridge.pen.EventConsumedListeners.Fire(player, true);
        fakes.penLib.OnSubscribeListeners.Fire(player, CAtlString(L"penDown"));
        fakes.drag.OnSubscribeListeners.Fire(player, CAtlString(L"image"));
        if (player == other) {
            EXPECT_TRUE(flash->GetTitle().IsEmpty());
            EXPECT_FALSE(flash->IsTransparent());
            EXPECT_TRUE(flash->IsShowTitleBar());
            EXPECT_FALSE(flash->IsSmoothInk());
            EXPECT_FALSE(flash->IsEventConsumed());
            EXPECT_FALSE(flash->AcceptsPenInput());
            EXPECT_FALSE(flash->IsDragAndDropAware());
        }
    }
    EXPECT_EQ("Quiz", Narrow(flash->GetTitle()));
    EXPECT_TRUE(flash->IsTransparent());
    EXPECT_FALSE(flash->IsClickThroughSet());
    EXPECT_FALSE(flash->IsShowTitleBar());
    // Hiding the title bar also takes away the offset reserved for it, which is 5 on a new object.
    EXPECT_FLOAT_EQ(0.0f, flash->GetBarOffset());
    EXPECT_TRUE(flash->IsSmoothInk());
    EXPECT_TRUE(flash->IsEventConsumed());
    // The consumed mark stays set until it is reset explicitly; reading it doesn't clear it.
    flash->ResetEventConsumedToFalse();
    EXPECT_FALSE(flash->IsEventConsumed());
    EXPECT_TRUE(flash->AcceptsPenInput());
    EXPECT_TRUE(flash->IsDragAndDropAware());
    EXPECT_TRUE(flash->IsDirty());

    // An unsubscription without a type text changes nothing.
    fakes.drag.OnUnsubscribeListeners.Fire(id, CAtlString());
    EXPECT_TRUE(flash->IsDragAndDropAware());
    fakes.drag.OnUnsubscribeListeners.Fire(id, CAtlString(L"image"));
    EXPECT_FALSE(flash->IsDragAndDropAware());

    // The zoom ratio is answered with the last drawing scale.
    flash->SetDrawingScale(1.5f);
    bridge.window.getZoomRatioListeners.Fire(id);
    EXPECT_EQ(1, std::count(container().calls.begin(), container().calls.end(), Own("zoom", " 1.5")));

    // A border change of another movie still repaints this one.
    container().calls.clear();
    bridge.window.showBorderListeners.Fire(other, false);
    EXPECT_TRUE(flash->IsShowBorder());
    // The record shows corner and size, 200 x 150, while the page is asked for a redraw of a far
    // larger area whose right edge is 10000.
    EXPECT_EQ(std::vector<std::string>({"invalidate 100,100,200,150"}), container().calls);
    ASSERT_EQ(1u, redraws.rects.size());
    EXPECT_EQ(10000, redraws.rects[0].right);
    bridge.window.showBorderListeners.Fire(id, false);
    EXPECT_FALSE(flash->IsShowBorder());
    // The sink is a local variable and dies before the fixture's object, so the object must let go
    // of the pointer here.
    flash->RegisterAppRequest(nullptr);
}

// The new box is centred on the old one, then pushed back onto the page. For "scaled", 200 x 100
// stage pixels make 100 x 50, and the centre 200,175 gives the corner 150,150. Past the right
// edge, centre 750 less 150 is 600, but 600 + 300 passes the page edge at 800, so x becomes 500. A
// box wider than the page starts at 0, so the left edge wins over the right.
TEST_F(FlashObjectInputTest, AMovieResizeKeepsItsCentreOnThePage)
{
    struct {
        const char* name;
        RectF bounds;
        bool noScale;
        int width, height;
        RectF expected;
    } cases[] = {
        // Stage 400 x 300 shown at 200 x 150: requested pixels count half.
        {"scaled", RectF(100, 100, 200, 150), false, 200, 100, RectF(150, 150, 100, 50)},
        {"no scale", RectF(100, 100, 200, 150), true, 100, 50, RectF(150, 150, 100, 50)},
        {"wider than the page", RectF(100, 100, 200, 150), true, 900, 50, RectF(0, 150, 900, 50)},
        {"past the right edge", RectF(700, 100, 100, 100), true, 300, 100, RectF(500, 100, 300, 100)},
        {"above the top", RectF(100, 10, 200, 20), true, 200, 100, RectF(100, 0, 200, 100)},
    };
    for (const auto& c : cases) {
        // Each case moves the object, so the starting box is set anew.
        flash->put_RawPosition(c.bounds);
        container().noScale = c.noScale;
        flash->OnWndSetSize(id, c.width, c.height);
        RectF now;
        flash->get_RawPosition(&now);
        EXPECT_FLOAT_EQ(c.expected.X, now.X) << c.name;
        EXPECT_FLOAT_EQ(c.expected.Y, now.Y) << c.name;
        EXPECT_FLOAT_EQ(c.expected.Width, now.Width) << c.name;
        EXPECT_FLOAT_EQ(c.expected.Height, now.Height) << c.name;
    }
    // Another movie's request is ignored.
    flash->OnWndSetSize(id + 1, 10, 10);
    RectF now;
    flash->get_RawPosition(&now);
    // The width of 200 is left from the last case and shows that the foreign request changed
    // nothing.
    EXPECT_FLOAT_EQ(200.0f, now.Width);
}

// Kinds 7 and 1 have no word of their own and fall back to "other". Positions sent with OnDragOver
// are stage coordinates, so 110,120 arrives as 20,40.
TEST_F(FlashObjectInputTest, DragsAreAnnouncedWithTheWordOfTheirKind)
{
    struct {
        int kind;
        const char* word;
    } cases[] = {{2, "text"}, {3, "path"}, {4, "image"}, {5, "swf"}, {6, "video"},
                 {8, "sound"}, {9, "file"}, {7, "other"}, {1, "other"}};
    for (const auto& c : cases) {
        drags().clear();
        EXPECT_EQ(S_OK, flash->OnDragEnter(static_cast<FSK_DRAG_TYPE>(c.kind), tagPOINT{0, 0}, 1.0f));
        EXPECT_EQ(std::vector<std::string>({Own("enter", std::string(" [] ") + c.word)}), drags());
    }
    drags().clear();
    EXPECT_EQ(S_OK, flash->OnDragOver(tagPOINT{110, 120}, 1.0f));
    EXPECT_EQ(S_OK, flash->OnDragLeave());
    EXPECT_EQ(std::vector<std::string>({Own("over", " 20,40"), Own("leave")}), drags());
}

TEST_F(FlashObjectInputTest, WithoutTheDragComponentDragsAnswerThatItIsMissing)
{
    bridgefake::Withdraw(DRAG_AND_DROP_HOST_GUID);
    EXPECT_EQ(kComponentMissing, flash->OnDragEnter(static_cast<FSK_DRAG_TYPE>(2), tagPOINT{0, 0}, 1.0f));
    EXPECT_EQ(kComponentMissing, flash->OnDragOver(tagPOINT{0, 0}, 1.0f));
    EXPECT_EQ(kComponentMissing, flash->OnDragLeave());
    // Even an empty list gets the missing-component answer, so the component is looked for whether
    // or not there is a file to deliver.
    COrvelFilePathArray none;
    EXPECT_EQ(kComponentMissing, flash->DropFilesOnTarget(none));
}

// Until the movie has named its drop type, files are copied to the staging folder and queued. A
// later drop replaces the queue and its copies. The movie's answer then delivers one "drop" call
// per file in queue order, hands the list back through the second argument and empties the queue.
TEST_F(FlashObjectInputTest, ADropBeforeTheMovieAnswersIsStagedAndDeliveredOnItsAnswer)
{
    COrvelFilePathArray first, second;
    first.Add(File("a.txt"));
    second.Add(File("b.txt"));
    second.Add(File("c.txt"));
    EXPECT_EQ(kComponentMissing, flash->OnDragDrop(static_cast<FSK_DRAG_TYPE>(9), first, tagPOINT{110, 120}, 1.0f));
    EXPECT_EQ(kComponentMissing, flash->OnDragDrop(static_cast<FSK_DRAG_TYPE>(9), second, tagPOINT{110, 120}, 1.0f));
    // Only the second drop's files wait, as copies in the object's folder.
    EXPECT_EQ(std::vector<std::string>({"b.txt", "c.txt"}), WaitingNames());
    EXPECT_EQ(QStringList({"b.txt", "c.txt"}), Staged());

    drags().clear();
    CAtlString type(L"text");
    COrvelFilePathArray handed;
    EXPECT_FALSE(flash->isFlashAreaWaitingForDrop(type, handed));
    EXPECT_EQ(2u, handed.GetCount());
    const std::vector<std::string> expected = {Own("drop", " <dnddata>b.txt</dnddata> text"),
                                               Own("drop", " <dnddata>c.txt</dnddata> text")};
    EXPECT_EQ(expected, drags());
    EXPECT_FALSE(flash->AreFilesWaiting());

    // Once the type is known, drops go straight to the movie.
    drags().clear();
    EXPECT_EQ(S_OK, flash->OnDragDrop(static_cast<FSK_DRAG_TYPE>(9), first, tagPOINT{110, 120}, 1.0f));
    // A direct drop first reports the position with "over" and then sends the file; the delayed
    // delivery above sends no position.
    EXPECT_EQ(std::vector<std::string>({Own("over", " 20,40"), Own("drop", " <dnddata>a.txt</dnddata> text")}),
              drags());
    EXPECT_TRUE(flash->IsDirty());
}

// With the type "none" nothing is copied or queued, and isFlashAreaWaitingForDrop answers true
// with an empty list. With another type it answers false, whether files were waiting or not.
TEST_F(FlashObjectInputTest, AMovieThatTakesNoDropsLeavesThemToThePage)
{
    flash->SetDrop(L"none", true);
    COrvelFilePathArray files;
    files.Add(File("a.txt"));
    EXPECT_EQ(kComponentMissing, flash->OnDragDrop(static_cast<FSK_DRAG_TYPE>(9), files, tagPOINT{110, 120}, 1.0f));
    EXPECT_TRUE(flash->GetWaitingFiles().IsEmpty());
    EXPECT_TRUE(Staged().isEmpty());
    CAtlString type(L"none");
    COrvelFilePathArray handed;
    EXPECT_TRUE(flash->isFlashAreaWaitingForDrop(type, handed));
    EXPECT_TRUE(handed.IsEmpty());

    // Without files waiting the answer only records the type.
    CAtlString image(L"image");
    EXPECT_FALSE(flash->isFlashAreaWaitingForDrop(image, handed));
    EXPECT_EQ("image", Narrow(flash->GetDropType()));
}

// Files are sent one at a time, so a.txt has already reached the movie when bad.txt fails. The
// drag is then closed with "leave" and c.txt is never sent.
TEST_F(FlashObjectInputTest, AFileThatCannotBeDescribedEndsTheDrag)
{
    flash->SetDrop(L"text", true);
    COrvelFilePathArray files;
    files.Add(File("a.txt"));
    files.Add(File("bad.txt"));
    files.Add(File("c.txt"));
    drags().clear();
    EXPECT_EQ(E_FAIL, flash->DropFilesOnTarget(files));
    EXPECT_EQ(std::vector<std::string>({Own("drop", " <dnddata>a.txt</dnddata> text"), Own("leave")}), drags());
}

TEST_F(FlashObjectInputTest, ALanguageChangeIsToldToTheMovie)
{
    flash->OnLanguageChanged(CAtlString(L"fr"));
    EXPECT_EQ(std::vector<std::string>({Own("language", " fr")}), FlashObjectBridge().localization.calls);
    bridgefake::Withdraw(LOCALIZATION_HOST_GUID);
    flash->OnLanguageChanged(CAtlString(L"de"));
    // With the component withdrawn the change is dropped quietly, so the count stays at the one
    // call made before.
    EXPECT_EQ(1u, FlashObjectBridge().localization.calls.size());
}

} // namespace
