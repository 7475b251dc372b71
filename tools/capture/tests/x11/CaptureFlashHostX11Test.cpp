// Needs a real X display (run under xvfb-run): the capture tool's Flash
// player host hands the stand-in player a GTK socket and embeds the socket's
// window in the application's window, as the capture program does with GTK
// started.
#include <memory>
#include <string>
#include <vector>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QWidget>
#include <QX11Info>
#include <boost/make_shared.hpp>
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <xcb/xcb.h>

#include "AnnotationTestSupport.h"
#include "CaptureAnnotationFlash.h"
#include "CaptureNSPluginHostCtrl.h"
#include "CaptureNSPluginHostFlashContainer.h"
#include "CaptureNSPluginHostWnd.h"
#include "CapturePlayerHome.h"
#include "FlashMovieTestSupport.h"
#include "GtkStartup.h"
#include "AppWindowTestSupport.h"
#include "SDBitmap.h"
#include "SDGraphicsContext.h"

namespace {

using capture::CNSPluginHostCtrl;
using capture::CNSPluginHostFlashContainer;

// The page is shown 100 pixels right of and 40 below the window's corner.
class CShiftedWindow : public CPlainAppWindow
{
public:
    explicit CShiftedWindow(QWidget* parent) : CPlainAppWindow(parent) {}
    // The shift makes a missing conversion visible: the page point (10, 5) must show up as (110,
    // 45) in the window, and (30, 20) as (130, 60).
    PointF ConvertFromDocumentToDeviceCoordinates(PointF point) override
    {
        return PointF(point.X + 100, point.Y + 40);
    }
};

// Lets Qt and the X server catch up for a fixed time. Creating and reparenting windows finishes
// asynchronously, so looking straight after a call could find the old state.
void Settle(int milliseconds = 300)
{
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < milliseconds) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        // Sends the queued requests and waits until the server has handled them. False keeps the
        // events that arrived in the queue instead of discarding them.
        XSync(QX11Info::display(), False);
    }
}

// Gives 0 if the query fails; the root window's parent is 0 as well, so callers can treat 0 as the
// end of the chain.
Window ParentOf(Window window)
{
    Window root = 0, parent = 0;
    Window* children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(QX11Info::display(), window, &root, &parent, &children, &count))
        return 0;
    // Xlib allocates the list of children, which has to be freed although only the parent is
    // wanted; it is null for a window without children.
    if (children)
        XFree(children);
    return parent;
}

// Whether outer is window's parent or a near ancestor.
bool IsInside(Window window, Window outer)
{
    // Takes the parent before comparing, so a window does not count as inside itself. Four steps
    // leave room for windows placed between the two.
    for (int step = 0; step < 4 && window != 0; ++step) {
        window = ParentOf(window);
        if (window == outer)
            return true;
    }
    return false;
}

// Whether the window still exists; asked without Xlib, whose error handler
// GTK owns.
bool WindowExists(unsigned long window)
{
    xcb_connection_t* connection = QX11Info::connection();
    xcb_get_window_attributes_reply_t* reply = xcb_get_window_attributes_reply(
        connection, xcb_get_window_attributes(connection, xcb_window_t(window)), nullptr);
    free(reply);
    return reply != nullptr;
}

// The stand-in player in a temporary home, GTK started after the
// application as the capture program starts it, and a shown parent window.
class CaptureFlashHostX11Test : public ::testing::Test
{
protected:
    // Runs once for the suite, because one process can hold only one application object and GTK is
    // started only once.
    static void SetUpTestSuite()
    {
        // Static because QApplication keeps referring to argc and argv for as long as it lives.
        static int argc = 1;
        static char name[] = "capture_annotation_x11_tests";
        static char* argv[] = {name, nullptr};
        static char** arguments = argv;
        if (!QCoreApplication::instance()) {
            // The order matters: Qt is prepared before the application object exists, and GTK is
            // initialised after it.
            prepareQtForGtk();
            new QApplication(argc, argv);
            initGtk(argc, arguments);
        }
        home = new CapturePlayerHome();
        holder = CNSPluginHostCtrl::Instance();
    }
    static void TearDownTestSuite()
    {
        // Gives up the suite's hold on the player before the home it lives in is deleted.
        holder->UnloadPlugin();
        delete home;
    }
    void SetUp() override
    {
        ASSERT_TRUE(QX11Info::isPlatformX11());
        ASSERT_TRUE(holder->IsPluginLoaded());
        // The log is shared by the whole suite, so it is emptied to leave only this test's calls
        // for Calls to find.
        home->ClearLog();
        parent.resize(800, 600);
        parent.show();
        // Adopts the reference the new object starts with, so no extra release is needed.
        flash.Attach(new capture::CoAnnotationFlash(nullptr, ANNOTATION_FLASH));
        movie = flashtest::WriteSwf(home->path() + "/movie.swf", 320, 240);
    }
    static std::vector<std::string> Calls(const char* prefix) { return home->Calls(prefix); }
    // A container hooked up at (10, 5), 320 x 240 on the page.
    std::unique_ptr<CNSPluginHostFlashContainer> Hooked()
    {
        std::unique_ptr<CNSPluginHostFlashContainer> container(new CNSPluginHostFlashContainer(flash));
        CSize stage;
        // An EXPECT, because GoogleTest's ASSERT macros cannot be used in a function that returns
        // a value. Tests check the window or the embed container before using them.
        EXPECT_EQ(container->HookupFlashControl(COrvelFilePath(CAtlString(movie.toStdWString().c_str())), stage,
                                                &window, RectF(10, 5, 320, 240)),
                  1);
        // Embedding goes on after the call returns, so callers receive the container only when its
        // windows have had time to settle.
        Settle();
        return container;
    }

    static CapturePlayerHome* home;
    static CNSPluginHostCtrl* holder;
    QWidget parent;
    // Declared after parent, whose address it is given: members are constructed in the order of
    // declaration.
    CShiftedWindow window{&parent};
    CComPtr<capture::CoAnnotationFlash> flash;
    QString movie;
};

CapturePlayerHome* CaptureFlashHostX11Test::home = nullptr;
CNSPluginHostCtrl* CaptureFlashHostX11Test::holder = nullptr;

// The player must be told its window exactly once, at the converted place: 10 + 100 and 5 + 40
// give 110,45, and the embed widget has to sit at the same spot.
TEST_F(CaptureFlashHostX11Test, ThePlayerGetsTheSocketEmbeddedAtTheWindowCorner)
{
    std::unique_ptr<CNSPluginHostFlashContainer> container = Hooked();
    capture::NSPluginHostWnd* host = container->Window();
    ASSERT_NE(host, nullptr);
    ASSERT_TRUE(host->HasGtkWindow());
    // Asked of the display, since the depth depends on the server the test runs under.
    const int depth = DefaultDepth(QX11Info::display(), QX11Info::appScreen());
    const std::vector<std::string> expected = {"NPP_SetWindow 110,45 320x240 clip 0,0,0,0 type 1 display depth " +
                                               std::to_string(depth)};
    EXPECT_EQ(Calls("NPP_SetWindow"), expected);
    EXPECT_NE(host->SocketId(), 0u);
    // The window field carries the socket's X id in a pointer; it is not an address.
    EXPECT_EQ(host->PluginWindow().window, reinterpret_cast<void*>(host->SocketId()));
    const auto* info = static_cast<const NPSetWindowCallbackStruct*>(host->PluginWindow().ws_info);
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->display, QX11Info::display());
    EXPECT_EQ(info->type, 0);
    // The movie was streamed after the window was handed over.
    EXPECT_EQ(Calls("NPP_NewStream").size(), 1u);

    QWidget* embed = container->EmbedContainer();
    ASSERT_NE(embed, nullptr);
    EXPECT_EQ(embed->parentWidget(), &parent);
    EXPECT_EQ(embed->geometry(), QRect(110, 45, 320, 240));
    EXPECT_TRUE(embed->isVisible());
    EXPECT_TRUE(container->IsVisible());
    // GTK's top-level window now lies inside the container, and the socket
    // inside that.
    const unsigned long top = host->getContainerWindowPointer();
    ASSERT_NE(top, 0u);
    EXPECT_TRUE(IsInside(Window(top), Window(embed->winId())));
    EXPECT_TRUE(IsInside(Window(host->SocketId()), Window(top)));
}

TEST_F(CaptureFlashHostX11Test, SizePlaceAndVisibilityFollowTheObject)
{
    std::unique_ptr<CNSPluginHostFlashContainer> container = Hooked();
    QWidget* embed = container->EmbedContainer();
    ASSERT_NE(embed, nullptr);
    // Removes the call made during hookup, so that the two calls counted below are the resize and
    // the draw.
    home->ClearLog();

    // Returns 1 when the size changes and 0 when it is already in force. The repeated call must
    // not reach the player either, or three calls would be logged.
    EXPECT_EQ(container->ResizeInternalFlashControlToScreenPixels(CSize(200, 150)), 1);
    EXPECT_EQ(container->ResizeInternalFlashControlToScreenPixels(CSize(200, 150)), 0) << "no change, no call";
    EXPECT_EQ(embed->size(), QSize(200, 150));
    // Edges, not a size: 105 - 5 and 56 - 6 give the 100x50 that the player is told.
    RECT area = {5, 6, 105, 56};
    container->Draw(&area);
    const std::vector<std::string> sizes = Calls("NPP_SetWindow");
    ASSERT_EQ(sizes.size(), 2u);
    // rfind with position 0 tests for a prefix, so the clip, type and depth later in the line are
    // not compared.
    EXPECT_EQ(sizes[0].rfind("NPP_SetWindow 0,0 200x150 ", 0), 0u) << sizes[0];
    EXPECT_EQ(sizes[1].rfind("NPP_SetWindow 5,6 100x50 ", 0), 0u) << sizes[1];

    container->RespondToMove(RectF(30, 20, 320, 240));
    EXPECT_EQ(embed->pos(), QPoint(130, 60));

    container->PauseFlashControl();
    EXPECT_FALSE(embed->isVisible());
    EXPECT_FALSE(container->IsVisible());
    container->ResumeFlashControl();
    EXPECT_TRUE(embed->isVisible());
    EXPECT_TRUE(container->IsVisible());
}

TEST_F(CaptureFlashHostX11Test, AStillPictureOfTheWindowStandsInForIt)
{
    std::unique_ptr<CNSPluginHostFlashContainer> container = Hooked();
    QWidget* embed = container->EmbedContainer();
    ASSERT_NE(embed, nullptr);
    // Still counts as a change although the object was hooked up at 320 by 240.
    ASSERT_EQ(container->ResizeInternalFlashControlToScreenPixels(CSize(320, 240)), 1);
    // What a player does: its own window, in its colour, in the socket.
    Display* display = QX11Info::display();
    const unsigned long colour = 0x336699;
    // Made as a child of the socket, so a picture of the embedded window should show its colour.
    Window player = XCreateSimpleWindow(display, Window(container->Window()->SocketId()), 0, 0, 320, 240, 0, 0,
                                        colour);
    XMapWindow(display, player);
    // Waits longer than usual, because the server has to map the window and paint its background
    // before a picture of it is worth taking.
    Settle(500);

    container->DisplayBitmap(1.0f, false);
    EXPECT_TRUE(container->IsBitmapShown());
    EXPECT_FALSE(embed->isVisible()) << "the picture stands in for the hidden window";
    boost::shared_ptr<SDBitmap> page = boost::make_shared<SDBitmap>(320, 240);
    {
        // The inner block ends the graphics context before the bitmap's pixels are read.
        boost::shared_ptr<SDGraphicsContext> gc = boost::make_shared<SDGraphicsContext>(page);
        container->DrawBitmapIntoGraphics(gc, RectF(0, 0, 320, 240), RectF(), 255, false);
    }
    const QImage drawn = page->GetRawImage()->toImage().convertToFormat(QImage::Format_RGB32);
    // The middle of the page, well away from the edges, must have the player's colour 0x336699
    // split into red, green and blue.
    EXPECT_EQ(drawn.pixel(160, 120), qRgb(0x33, 0x66, 0x99));
    EXPECT_FALSE(embed->isVisible()) << "drawing the picture leaves the window hidden";
    // While hidden the last picture is answered.
    boost::shared_ptr<SDBitmap> snapshot = container->GetFlashSnapshotAsSDBitmapPtr(false);
    ASSERT_TRUE(snapshot);
    EXPECT_EQ(snapshot->GetWidth(), 320u);
    EXPECT_EQ(snapshot->GetHeight(), 240u);

    container->HideBitmap();
    EXPECT_FALSE(container->IsBitmapShown());
    EXPECT_TRUE(embed->isVisible());
    // Live again: drawing moves the window to the destination's corner.
    container->DrawBitmapIntoGraphics(boost::shared_ptr<SDGraphicsContext>(), RectF(50, 60, 320, 240), RectF(), 255,
                                      false);
    // Page point (50, 60) plus the shift of (100, 40). No graphics context was passed, since a
    // live window is moved and not painted.
    EXPECT_EQ(embed->pos(), QPoint(150, 100));

    // A picture at twice the size first makes the player's window twice as big.
    home->ClearLog();
    // Twice 320 by 240 is the 640x480 expected in the single call below.
    container->DisplayBitmap(2.0f, true);
    const std::vector<std::string> sizes = Calls("NPP_SetWindow");
    ASSERT_EQ(sizes.size(), 1u);
    EXPECT_EQ(sizes[0].rfind("NPP_SetWindow 0,0 640x480 ", 0), 0u) << sizes[0];
    // The test made this window itself, so it destroys it too.
    XDestroyWindow(display, player);
}

TEST_F(CaptureFlashHostX11Test, DestroyingTheContainerEndsTheInstanceAndItsWindows)
{
    std::unique_ptr<CNSPluginHostFlashContainer> container = Hooked();
    ASSERT_NE(container->EmbedContainer(), nullptr);
    // Both ids are noted while the container exists; afterwards there is nothing left to ask for
    // them.
    const unsigned long top = container->Window()->getContainerWindowPointer();
    const unsigned long embedded = container->EmbedContainer()->winId();
    ASSERT_TRUE(WindowExists(top));
    container.reset();
    // The windows are destroyed asynchronously, so the server needs time before their absence can
    // be checked.
    Settle();
    const std::vector<std::string> ended = {"NPP_Destroy"};
    std::vector<std::string> destroyed;
    for (const std::string& line : Calls("NPP_Destroy"))
        if (line == "NPP_Destroy") // not the streams' NPP_DestroyStream
            destroyed.push_back(line);
    EXPECT_EQ(destroyed, ended);
    EXPECT_FALSE(WindowExists(top));
    EXPECT_FALSE(WindowExists(embedded));
    // The suite's own user keeps the player loaded for the next movie.
    EXPECT_TRUE(holder->IsPluginLoaded());
    // A second hookup shows that ending one instance leaves the player able to start another.
    std::unique_ptr<CNSPluginHostFlashContainer> next = Hooked();
    EXPECT_NE(next->EmbedContainer(), nullptr);
}

TEST_F(CaptureFlashHostX11Test, AnApplicationWindowClosedFirstHandsTheGtkWindowBack)
{
    QWidget* closing = new QWidget();
    closing->resize(400, 300);
    closing->show();
    CShiftedWindow closingWindow(closing);
    // On the stack, so it outlives the application window deleted below and is destroyed at the
    // end of the test, without its embed container.
    CNSPluginHostFlashContainer container(flash);
    CSize stage;
    ASSERT_EQ(container.HookupFlashControl(COrvelFilePath(CAtlString(movie.toStdWString().c_str())), stage,
                                           &closingWindow, RectF(10, 5, 320, 240)),
              1);
    Settle();
    const unsigned long top = container.Window()->getContainerWindowPointer();
    // Confirms the starting point: without it, finding the window under the root later would not
    // prove that it had moved.
    ASSERT_TRUE(IsInside(Window(top), Window(closing->winId())));
    // The window and the embed container in it go before the object does.
    delete closing;
    Settle();
    EXPECT_EQ(container.EmbedContainer(), nullptr);
    // X destroys a window's children along with it, so GTK's top-level window survives only if it
    // was moved out first. Its parent is then the root window.
    EXPECT_TRUE(WindowExists(top));
    EXPECT_EQ(ParentOf(Window(top)), Window(QX11Info::appRootWindow()));
    // Pausing and drawing without a container are harmless.
    container.PauseFlashControl();
    container.DrawBitmapIntoGraphics(boost::shared_ptr<SDGraphicsContext>(), RectF(0, 0, 10, 10), RectF(), 255,
                                     false);
    // With no embed container and no picture taken earlier, there is nothing to return but null.
    EXPECT_EQ(container.GetFlashSnapshotAsSDBitmapPtr(false), nullptr);
}

TEST_F(CaptureFlashHostX11Test, ARefusedInstanceGetsNoWindowAndNothingIsEmbedded)
{
    CNSPluginHostFlashContainer container(flash);
    qputenv("FAKE_FLASH_NEW_FAILS", "1");
    CSize stage;
    const BOOL hooked = container.HookupFlashControl(COrvelFilePath(CAtlString(movie.toStdWString().c_str())), stage,
                                                     &window, RectF(10, 5, 320, 240));
    // Taken back directly after the call, because the variable belongs to the process and would
    // make later hookups fail too.
    qunsetenv("FAKE_FLASH_NEW_FAILS");
    EXPECT_EQ(hooked, 0);
    // A refused instance must leave nothing half built: no host window, no embed container, no
    // window call to the player and no stray child widget in the parent.
    EXPECT_EQ(container.Window(), nullptr);
    EXPECT_EQ(container.EmbedContainer(), nullptr);
    EXPECT_TRUE(Calls("NPP_SetWindow").empty());
    EXPECT_TRUE(parent.findChildren<QWidget*>().isEmpty());
}

} // namespace
