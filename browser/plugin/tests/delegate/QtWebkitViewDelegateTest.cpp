// The browser delegate: the object's rectangle and the size it sends, input
// moved into page pixels, keys, the load events raised from the renderer's
// messages, the cursor numbers, and what Terminate detaches.
#include "DelegateTestSupport.h"

#include "ChannelTesting.h"

#include <QPixmap>
#include <QRegularExpression>

using ChannelTesting::waitFor;

// The log is judged as a whole at the end. The move to (10, 10) must change position() without
// sending a message; messages keep their order, so a ResizeView from it would stand before the one
// for width 200 and raise the final count above 2.
TEST_F(DelegateTest, OnlyASizeChangeSendsTheSizeRoundedUpAndDegenerateRectanglesAreIgnored)
{
    startConnected();
    // A width of 0.00005 drops the whole rectangle, so the corner (3, 4) is not taken either and
    // position() stays at zero.
    delegate->SetPosition(RectF(3, 4, 0.00005f, 50));
    EXPECT_EQ(0, delegate->position().X);
    EXPECT_EQ(0, delegate->position().Width);

    delegate->SetPosition(RectF(0, 0, 100.2f, 50));
    ASSERT_TRUE(log.waitFor("ResizeView '' 101 50"));
    delegate->SetPosition(RectF(10, 10, 100.2f, 50));
    EXPECT_EQ(10, delegate->position().X);
    delegate->SetPosition(RectF(10, 10, 200, 50));
    ASSERT_TRUE(waitFor([this] {
        const QStringList events = log.events();
        // By now the proxy may or may not have heard of the renderer's buffer, so the pattern
        // accepts an empty name as well as a real one.
        return !events.filter(QRegularExpression("^ResizeView '.*' 200 50$")).isEmpty();
    }));
    EXPECT_EQ(2, log.events().filter("ResizeView").size());
}

// The object's corner (100, 50) is subtracted from each pointer position: (110, 60) arrives as 10
// 10 and (150.5, 70) as 50.5 20. Modifiers pass unchanged, 0x04000000 being 67108864 in the log.
TEST_F(DelegateTest, InputReachesThePageInPagePixelsAsTheCallerGaveIt)
{
    startConnected();
    delegate->SetPosition(RectF(100, 50, 300, 200));
    const unsigned control = 0x04000000;
    mark(1000);
    delegate->OnChar('a', 0);
    delegate->OnMouseDown(PointF(110, 60), control);
    delegate->OnMouseMove(PointF(150.5f, 70), 0);
    delegate->OnMouseUp(PointF(100, 50), control);
    delegate->OnDoubleClick(PointF(110, 60), control);
    delegate->OnMouseWheel(PointF(120, 70), -120, control);
    // A key press is held until its character comes: Control (16777249) is logged only as the key
    // of character 3. The first character of the test had no press before it and so carries key 0.
    delegate->OnKeyDown(Qt::Key_Control, 0, control, 0);
    delegate->OnChar(3, control);
    delegate->OnKeyDown(Qt::Key_A, 1, 0, 'a');
    delegate->OnKeyUp(Qt::Key_A, 0);
    delegate->SetFocus(true);
    delegate->SetZoomFactor(1.5f);
    mark(1001);
    const QStringList expected = {
        // No key yet.
        "KeyDown 97 0 0",
        "MouseDown 10 10 67108864",
        "MouseMove 50.5 20 0",
        "MouseUp 0 0 67108864",
        "DoubleClick 10 10",
        "MouseWheel 20 20 -120 67108864",
        // The Control key alone says nothing; the character after it
        // carries it.
        "KeyDown 3 67108864 16777249",
        "KeyDown 97 0 65",
        "KeyUp 65 0 65",
        "Focus 1",
        "ZoomFactor 1.5",
    };
    EXPECT_EQ(expected, between(1000, 1001));
    EXPECT_TRUE(delegate->GetFocus());
}

// The renderer also sends an address between progress 40 and the end of the load, so an address
// event would show up as a third entry. The closing "progress 0" answers to no renderer message;
// it is added on the plug-in's side after completion.
TEST_F(DelegateTest, LoadMessagesRaiseTheObjectsEventsAndTheAddressEventNever)
{
    startConnected();
    std::vector<std::string> events;
    delegate->OnUrlChange().connect([&events](const std::string& url) { events.push_back("url " + url); });
    delegate->OnNavigateStarted().connect([&events] { events.push_back("started"); });
    delegate->OnNavigateComplete().connect([&events](bool ok) { events.push_back(ok ? "complete ok" : "complete failed"); });
    delegate->OnNavigateProgress().connect([&events](int percent) { events.push_back("progress " + std::to_string(percent)); });
    delegate->NavigateTo("fake:fail");
    ASSERT_TRUE(waitFor([&events] { return events.size() == 4; }));
    EXPECT_EQ((std::vector<std::string>{"started", "progress 40", "complete failed", "progress 0"}), events);

    events.clear();
    delegate->NavigateTo("fake:load");
    ASSERT_TRUE(waitFor([&events] { return events.size() == 4; }));
    EXPECT_EQ("complete ok", events[2]);
}

TEST_F(DelegateTest, TerminateDetachesTheObjectButLeavesTheRendererRunning)
{
    startConnected();
    int heard = 0;
    delegate->OnNavigateProgress().connect([&heard](int) { ++heard; });
    delegate->RegisterAppRequest(&redraw);
    delegate->SetWindowInformation(&window);
    delegate->Terminate();
    delegate->SetPosition(RectF(0, 0, 40, 30));
    delegate->NavigateTo("fake:load");
    // The address still changes after Terminate, which shows that messages are still handled. The
    // renderer sends its progress before the address, so a listener still attached would have
    // counted by now; the settling time catches what follows.
    ASSERT_TRUE(waitFor([this] { return delegate->CurrentUrl() == "http://loaded.example/page"; }));
    PluginTesting::RendererLog::settle(200);
    EXPECT_EQ(0, heard);
    EXPECT_EQ(0, redraw.whole);
    EXPECT_TRUE(redraw.areas.empty());
    EXPECT_TRUE(delegate->process()->isProcessRunning());
}

TEST_F(DelegateTest, TheRenderersCursorShapesBecomeTheProgramsCursorNumbers)
{
    startConnected();
    EXPECT_EQ(0, delegate->CurrentCursor());
    // Each row's answer differs from the one before, so that it shows when
    // the message has arrived.
    const std::vector<std::pair<int, int>> table = {{2, 14}, {3, 0}, {4, 13}, {20, 0}, {13, 4}, {1000, 0}};
    for (const auto& row : table) {
        delegate->NavigateTo("fake:cursor:" + std::to_string(row.first));
        EXPECT_TRUE(waitFor([&] { return delegate->CurrentCursor() == row.second; }, 3000)) << row.first;
        // A wrong number only fails its own row, while an address that never reached the renderer
        // ends the test.
        ASSERT_TRUE(log.waitFor(QString("LoadUrl 'fake:cursor:%1' 0 '' 0").arg(row.first)));
    }
}

// The error screen depends on the renderer process and not on a picture: it goes as soon as
// Initialize succeeds, while Render still returns an empty pointer.
TEST_F(DelegateTest, BeforeTheRendererHasPaintedThereIsNoPictureAndWithoutARendererTheOopsScreen)
{
    make();
    EXPECT_TRUE(delegate->ShouldShowOopsScreen());
    EXPECT_FALSE(delegate->Render(RectF(0, 0, 10, 10), false, 1, false));
    ASSERT_TRUE(delegate->Initialize());
    EXPECT_FALSE(delegate->ShouldShowOopsScreen());
    EXPECT_FALSE(delegate->Render(RectF(0, 0, 10, 10), false, 1, false));
    EXPECT_EQ("", delegate->CurrentUrl());
}
