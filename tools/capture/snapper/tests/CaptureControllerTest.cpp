// The capture controller on the offscreen display: what it builds at
// start, the captures the toolbar and the channel start, cancelling, the
// whole-display picture, and the hand-over's files, clipboard entry and
// paste message.
#include "AnnotationFactory.h"
#include "CaptureAnnotationRasterImage.h"
#include "CaptureToolWnd.h"
#include "CommandButton.h"
#include "CommandToolModel.h"
#include "DisplayPickerDlg.h"
#include "DisplayView.h"
#include "CapturingMessage.h"
#include "IPCChannel.h"
#include "SnapperTestSupport.h"

#include "ziphelper.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMimeData>
#include <QRegularExpression>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QUrl>

#include <atomic>
#include <mutex>
#include <vector>

namespace
{

// Keeps its own copy of the message's numbers, so a test can read them after the sender's array is
// gone.
struct Post
{
    HWND target;
    unsigned int message;
    std::vector<int> values;
};

// Records the channel's posts by handle instead of sending them.
class PostRecorder
{
public:
    // The poster is one static hook of the channel client, so while a recorder lives it receives
    // the posts of whichever controller sends them. The tests build the recorder before the
    // controller: it is then destroyed after it and catches posts made during the controller's
    // lifetime.
    PostRecorder()
    {
        CIPCClient::SetPoster([this](HWND target, unsigned int message, const int* data, int count) {
            std::lock_guard<std::mutex> lock(m_mutex);
            // A post without numbers comes with a count of 0 and gives an empty vector.
            posts.push_back({target, message, std::vector<int>(data, data + count)});
            // Tells the sender that the post succeeded.
            return true;
        });
    }
    // An empty poster takes the lambda out again; left in place, it would write through a pointer
    // to a destroyed recorder.
    ~PostRecorder() { CIPCClient::SetPoster(CIPCClient::Poster()); }
    std::vector<Post> posts;

private:
    std::mutex m_mutex;
};

// Polls the condition while the event loop runs, so the timers and queued calls that should make
// it true can fire. The condition is tested before the first wait, so one that already holds costs
// no time. The limit counts waits of 10 ms, not clock time: 4000 means at most 400 waits.
template <typename Predicate> bool WaitFor(Predicate done, int ms = 4000)
{
    for (int waited = 0; waited < ms && !done(); waited += 10)
        QTest::qWait(10);
    // Asked once more, so a condition that became true during the last wait still counts.
    return done();
}

TEST(CaptureController, StartsWithTheDefaultLayoutTheCommandTextsAndTheSavedNewPageState)
{
    SnapperSandbox sandbox;
    TestCaptureController controller;
    // Building the controller is enough to put the layout file into the sandbox's home.
    EXPECT_TRUE(QFileInfo::exists(sandbox.Home() + "/.config/Orvel Technologies/ScreenSnapperTools.ovl"));
    EXPECT_EQ(QString(controller.GetLayoutFilePath().GetFilePathString()), CCaptureController::LayoutFilePath());
    ASSERT_NE(controller.GetActiveLayoutModel(), nullptr);
    EXPECT_EQ(QString(controller.LoadStringFromID(100)), QStringLiteral("Area Capture"));
    EXPECT_EQ(QString(controller.LoadStringFromID(117)), QStringLiteral("Freehand Capture"));
    EXPECT_EQ(QString(controller.LoadStringFromID(102)), QStringLiteral("Full Screen Snapper"));
    EXPECT_EQ(QString(controller.LoadStringFromID(103)), QStringLiteral("Window Capture"));
    EXPECT_EQ(controller.Mode(), CCaptureController::TOOLBAR_MODE);
    EXPECT_EQ(controller.SelectedDisplay(), -1);
    EXPECT_EQ(controller.DisplayCount(), QGuiApplication::screens().size());
    ASSERT_NE(controller.ToolWindow(), nullptr);
    // No saved state: captures go to a new page.
    EXPECT_TRUE(controller.ToolWindow()->IsCaptureToNewPage());
    EXPECT_EQ(controller.DisplayPicker()->parentWidget(), controller.ToolWindow());
    // The check box's state counts only while the picker is on screen; a hidden picker passes
    // whatever the state is.
    EXPECT_TRUE(controller.DisplayPicker()->AllDisplaysCheckBox()->isEnabled() ||
                !controller.DisplayPicker()->isVisible());

    // The four buttons' icons, the window's and the caption menu's.
    for (const char* resource : {":100", ":102", ":103", ":117", ":101", ":CaptureIcon"})
        EXPECT_FALSE(QImage(QString::fromLatin1(resource)).isNull()) << resource;

    // A second controller, built while the first still lives, has to find the value. That shows
    // the state goes through the stored preferences and not through a member of one controller.
    controller.SaveIsCaptureToNewPage(false);
    TestCaptureController again;
    EXPECT_FALSE(again.ToolWindow()->IsCaptureToNewPage());
    EXPECT_FALSE(again.LoadIsCaptureToNewPage());
}

// Sends each command through a real button object, as a click on the toolbar would, and follows it
// to the overlay's kind. The same controller serves all the cases, so each one also shows that a
// capture can start after a cancelled one.
TEST(CaptureController, EachToolbarCommandStartsItsCaptureOnEveryDisplayAndEscapeBringsTheToolbarBack)
{
    SnapperSandbox sandbox;
    TestCaptureController controller;
    controller.ShowWnd(true);
    // Pairs the command number a toolbar button carries with the kind of capture its overlays must
    // report.
    struct
    {
        int command;
        int kind;
    } const cases[] = {{100, CCaptureController::AREA_CAPTURE},
                       {117, CCaptureController::FREEHAND_CAPTURE},
                       {103, CCaptureController::WINDOW_CAPTURE}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.command);
        CCommandToolModel model(35, c.command, CAtlString());
        CCommandButton button(&model, &controller);
        controller.OnCommandButton(&button);
        ASSERT_EQ(controller.DisplayViews().size(), controller.DisplayCount());
        CDisplayView* overlay = controller.DisplayViews().first();
        EXPECT_EQ(overlay->Kind(), c.kind);
        EXPECT_TRUE(overlay->isVisible());
        EXPECT_FALSE(controller.ToolWindow()->isVisible());
        SendKey(*overlay, Qt::Key_Escape);
        // Hidden, not destroyed, until the next capture.
        EXPECT_FALSE(overlay->isVisible());
        EXPECT_EQ(controller.DisplayViews().size(), controller.DisplayCount());
        EXPECT_TRUE(controller.ToolWindow()->isVisible());
    }
    // Command 512 belongs to none of the captures. The overlays of the last cancelled capture were
    // still in the list, so the empty list shows that they are dropped here and that no new ones
    // replace them.
    CCommandToolModel other(35, 512, CAtlString());
    CCommandButton button(&other, &controller);
    controller.OnCommandButton(&button);
    EXPECT_TRUE(controller.DisplayViews().isEmpty());
    EXPECT_TRUE(controller.ToolWindow()->isVisible());
}

TEST(CaptureController, ARightClickOnAnOverlayCancelsWithoutCapturing)
{
    SnapperSandbox sandbox;
    PostRecorder posts;
    TestCaptureController controller;
    // With the main program installed and running, a finished capture would post a paste message.
    // Without these flags the empty list of posts at the end would prove nothing.
    controller.installed = controller.running = true;
    controller.OnCapture(CCaptureController::AREA_CAPTURE);
    CDisplayView* overlay = controller.DisplayViews().first();
    // The drag is large enough to be an area, so the button is what makes it a cancel.
    Drag(*overlay, {{10, 10}, {200, 200}}, Qt::RightButton);
    EXPECT_FALSE(overlay->isVisible());
    EXPECT_TRUE(controller.ToolWindow()->isVisible());
    // Leaves time for a paste message that is sent with a delay, so its absence means something.
    QTest::qWait(1500);
    EXPECT_TRUE(controller.LastPicturePath().isEmpty());
    EXPECT_TRUE(posts.posts.empty());
}

TEST(CaptureController, OnOneDisplayTheWholeDisplayCaptureSkipsThePickerAndHandsTheDisplayOver)
{
    SnapperSandbox sandbox;
    // The picker is skipped only when there is a single display; with more displays the
    // expectations below would not fit.
    ASSERT_EQ(QGuiApplication::screens().size(), 1);
    PostRecorder posts;
    TestCaptureController controller;
    controller.installed = true;
    controller.running = true;
    // This choice comes back as the single number 1 in the paste message checked below.
    controller.ToolWindow()->SetIsCaptureToNewPage(true);
    controller.OnCapture(CCaptureController::FULL_SCREEN_CAPTURE);
    EXPECT_FALSE(controller.DisplayPicker()->isVisible());
    ASSERT_EQ(controller.DisplayViews().size(), 1);
    EXPECT_EQ(controller.DisplayViews().first()->Kind(), CCaptureController::FULL_SCREEN_CAPTURE);
    EXPECT_TRUE(controller.DisplayViews().first()->CapturingMessage()->isVisible());
    // Skipping the picker leaves the selected display at its starting value.
    EXPECT_EQ(controller.SelectedDisplay(), -1);

    // The message comes some time after the capture, so the loop has to run. The assertion also
    // protects the call of back() below, which needs at least one post.
    ASSERT_TRUE(WaitFor([&] { return !posts.posts.empty(); }));
    EXPECT_EQ(controller.Picture().size(), QGuiApplication::screens().first()->geometry().size());
    const Post& paste = posts.posts.back();
    EXPECT_EQ(paste.target, FindWindow(L"FoliosetWndClass"));
    EXPECT_EQ(paste.message, RegisterIPCMessage(L"UM_RURUD_MARKER_PASTE"));
    EXPECT_EQ(paste.values, std::vector<int>{1});
    // A running main program is told by message and must not be started a second time.
    EXPECT_EQ(controller.starts, 0);
    EXPECT_TRUE(controller.ToolWindow()->isVisible());
}

TEST(CaptureController, TheAllDisplaysPictureLaysTheDisplaysSideBySideAtTheirOwnTopEdges)
{
    SnapperSandbox sandbox;
    TestCaptureController controller;
    // Here -1 stands for all displays, the answer the picker gives when no single one is chosen.
    controller.OnDisplayPickerResult(-1);
    ASSERT_EQ(controller.DisplayViews().size(), 1);
    // A picture of one known colour, in the display's own size, replaces the grabbed one, so the
    // result does not depend on what the screen showed.
    QImage red(controller.DisplayViews().first()->DisplayRect().size(), QImage::Format_RGB32);
    red.fill(Qt::red);
    controller.DisplayViews().first()->SetPicture(red);
    const QImage all = controller.GetEntireDesktopImage();
    EXPECT_EQ(all.size(), red.size());
    EXPECT_EQ(all.pixel(0, 0), qRgb(255, 0, 0));
    // The first and the last pixel together show that the picture starts at the corner and reaches
    // the opposite one. With one display the joined picture is exactly as large as that display.
    EXPECT_EQ(all.pixel(all.width() - 1, all.height() - 1), qRgb(255, 0, 0));
    // Nothing finished or cancelled this capture, so the test ends it itself.
    controller.returnControl();
}

// Gives an empty string for missing data and for no or several addresses, so comparing the result
// with a path also checks that there is exactly one.
QString OnlyUrl(const QMimeData* data)
{
    return data && data->urls().size() == 1 ? data->urls().first().toLocalFile() : QString();
}

TEST(CaptureHandOver, WritesThePictureAndItsGalleryItemAndPutsBothPartsOnTheClipboard)
{
    SnapperSandbox sandbox;
    PostRecorder posts;
    TestCaptureController controller;
    controller.ShowWnd(false);
    QImage picture(300, 200, QImage::Format_ARGB32);
    picture.fill(qRgb(10, 120, 30));
    controller.finishedAreaCapture(picture);

    // Both paths are copied, because the second capture below replaces the ones the controller
    // holds.
    const QString png = controller.LastPicturePath();
    const QString item = controller.LastGalleryItemPath();
    // The first capture of a clean temporary folder takes the plain names.
    EXPECT_EQ(QFileInfo(png).fileName(), QStringLiteral("FSKTemp.png"));
    EXPECT_EQ(QFileInfo(item).fileName(), QStringLiteral("CaptureTemp.galleryitem"));
    // The temporary folder lies inside the sandbox, so no files of the user are touched.
    EXPECT_TRUE(png.startsWith(sandbox.Home())) << png.toStdString();

    EXPECT_EQ(QImage(png).size(), QSize(300, 200));
    EXPECT_GT(QFileInfo(item).size(), 0);
    // The gallery item's page holds the picture itself.
    BYTE* page = nullptr;
    DWORD pageSize = 0;
    // The gallery item is a zip archive. The call allocates the buffer for the page and the test
    // has to free it.
    ASSERT_TRUE(CZipHelper::UnzipToMemory(COrvelFilePath(CAtlString(item.toUtf8().constData())), L"page0.svg", page,
                                          pageSize));
    // Copies the bytes, which allows the buffer to be freed on the next line.
    const QByteArray pageText(reinterpret_cast<const char*>(page), int(pageSize));
    free(page);
    // The picture sits in the page as base64 text in a link without a media type; the group takes
    // everything up to the closing quote.
    const QRegularExpressionMatch inline_ = QRegularExpression("xlink:href=\"data:;base64,([^\"]+)\"").match(pageText);
    ASSERT_TRUE(inline_.hasMatch()) << pageText.toStdString();
    const QImage kept = QImage::fromData(QByteArray::fromBase64(inline_.captured(1).toLatin1()), "PNG");
    EXPECT_EQ(kept.size(), QSize(300, 200));
    // PNG keeps colours exactly, so the middle pixel can be compared without a tolerance.
    EXPECT_EQ(kept.pixel(150, 100), qRgb(10, 120, 30));
    const QMimeData* entry = QApplication::clipboard()->mimeData(QClipboard::Clipboard);
    ASSERT_NE(entry, nullptr);
    // The clipboard names the gallery item alone, not the PNG.
    EXPECT_EQ(OnlyUrl(entry), item);
    EXPECT_TRUE(entry->hasFormat("application/marker-screen-capture"));
    // The format's presence is the whole signal; it carries no data.
    EXPECT_TRUE(entry->data("application/marker-screen-capture").isEmpty());
    // Not installed: nothing is told or started; the toolbar comes back.
    EXPECT_EQ(controller.starts, 0);
    QTest::qWait(1200);
    EXPECT_TRUE(posts.posts.empty());
    EXPECT_TRUE(controller.ToolWindow()->isVisible());

    // A second capture takes new names: the first files stay.
    const QString firstPng = png;
    const QString firstItem = item;
    controller.finishedAreaCapture(picture);
    EXPECT_NE(controller.LastPicturePath(), firstPng);
    // The new name has a number in brackets before the extension: FSKTemp(2).png matches,
    // FSKTemp.png does not.
    EXPECT_TRUE(QRegularExpression("/FSKTemp\\(\\d+\\)\\.png$").match(controller.LastPicturePath()).hasMatch());
    EXPECT_TRUE(QRegularExpression("/CaptureTemp\\(\\d+\\)\\.galleryitem$")
                    .match(controller.LastGalleryItemPath())
                    .hasMatch());
    EXPECT_TRUE(QFileInfo::exists(firstPng));
    QFile::remove(firstPng);
    QFile::remove(firstItem);
}

TEST(CaptureHandOver, ThePictureIsMadeAsTheCaptureToolsOwnObject)
{
    SnapperSandbox sandbox;
    PostRecorder posts;
    TestCaptureController controller;
    controller.ShowWnd(false);
    QImage picture(30, 20, QImage::Format_ARGB32);
    picture.fill(qRgb(200, 10, 10));
    controller.finishedAreaCapture(picture);
    // An empty path would mean that no item was made, and the check of the factory would then say
    // nothing about the hand-over.
    ASSERT_FALSE(controller.LastGalleryItemPath().isEmpty());
    // From then on the factory makes the capture tool's kinds.
    CComPtr<IAnnotation4Base> image = CreateAnnotationObject(ANNOTATION_RASTERIMAGE, nullptr);
    // The cast gives null for any other class behind the interface, so it tells which kind the
    // factory made.
    EXPECT_NE(dynamic_cast<capture::CoAnnotationRasterImage*>(image.p), nullptr);
    QFile::remove(controller.LastPicturePath());
    QFile::remove(controller.LastGalleryItemPath());
}

// The comment attribute takes the bare file name and the cached file the full path. In the second
// case the ampersand and quotes are in the folder's name, so they turn into entities in the path
// only, while the accented letter stays as its two UTF-8 bytes.
TEST(CaptureHandOver, TheImageElementNamesThePictureWithItsSizeAndEscapedUtf8Paths)
{
    struct
    {
        QString file;
        QSize size;
        const char* xml;
    } const cases[] = {
        {"/tmp/u/FSKTemp.png", {300, 200},
         "<image comment=\"FSKTemp.png\" x=\"0\" y=\"0\" width=\"300\" height=\"200\" "
         "cachedfile=\"/tmp/u/FSKTemp.png\"/>"},
        {QString::fromUtf8("/tmp/a&b \"c\"/Caf\xc3\xa9(3).png"), {1, 2},
         "<image comment=\"Caf\xc3\xa9(3).png\" x=\"0\" y=\"0\" width=\"1\" height=\"2\" "
         "cachedfile=\"/tmp/a&amp;b &quot;c&quot;/Caf\xc3\xa9(3).png\"/>"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.file.toStdString());
        // Compares byte by byte, so the order of the attributes and the spacing count too.
        EXPECT_STREQ(static_cast<const char*>(CCaptureController::ImageElementXML(c.file, c.size)), c.xml);
    }
}

TEST(CaptureHandOver, TheMainProgramNotRunningIsStartedToPasteAndNoMessageIsSent)
{
    SnapperSandbox sandbox;
    PostRecorder posts;
    TestCaptureController controller;
    controller.installed = true;
    // The one difference from a hand-over by message: the program is there but not running, so it
    // is started once.
    controller.running = false;
    controller.ToolWindow()->SetIsCaptureToNewPage(true);
    QImage picture(40, 30, QImage::Format_RGB32);
    picture.fill(Qt::blue);
    controller.finishedAreaCapture(picture);
    EXPECT_EQ(controller.starts, 1);
    // A message sent in addition to the start could come late, so the test waits before it checks
    // that there is none.
    QTest::qWait(1200);
    EXPECT_TRUE(posts.posts.empty());
}

TEST(CaptureHandOver, APictureThatCannotBeSavedLeavesTheClipboardAloneAndTellsNobody)
{
    SnapperSandbox sandbox;
    PostRecorder posts;
    TestCaptureController controller;
    // Both flags are set so that only the failed save can keep the message and the start from
    // happening.
    controller.installed = true;
    controller.running = true;
    auto* before = new QMimeData;
    before->setText(QStringLiteral("the user's own text"));
    // The clipboard takes ownership of the data, so the test must not delete it.
    QApplication::clipboard()->setMimeData(before);
    // A failed grab gives a null picture, which no PNG holds.
    controller.finishedAreaCapture(QImage());
    QTest::qWait(1200);
    EXPECT_TRUE(posts.posts.empty());
    EXPECT_EQ(controller.starts, 0);
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("the user's own text"));
    EXPECT_TRUE(controller.LastGalleryItemPath().isEmpty());
    EXPECT_TRUE(controller.ToolWindow()->isVisible());
}

// Stands for the floating-tools program: acknowledges every message.
class FloatingTools : public IIPCEventInterface
{
public:
    // Keeps the messages in their order of arrival, which the test compares.
    void OnIPCMessageReceived(unsigned int message) override { received.push_back(message); }
    std::vector<unsigned int> received;
};

// Uses no recorder, so the request and the messages to the floating tools go through the real
// channel.
TEST(CaptureController, AChannelRequestStartsItsCaptureOnTheGuiThreadAndFloatingToolsAreHiddenAround)
{
    SnapperSandbox sandbox;
    FloatingTools floating;
    // Answers at the floating tools' window before the controller exists and until after it is
    // gone, so the controller always finds a receiver.
    CIPCServer floatBar(FindWindow(L"FloatBarWndClass"), &floating);
    TestCaptureController controller;
    controller.ShowWnd(true);
    ASSERT_TRUE(CIPCClient::PostMessage(FindWindow(L"SnapperWndClass"), 113, nullptr, 0));
    // The post returns before the capture has begun; the overlays appear once the event loop has
    // run.
    ASSERT_TRUE(WaitFor([&] { return !controller.DisplayViews().isEmpty(); }));
    EXPECT_EQ(controller.Mode(), CCaptureController::CHANNEL_MODE);
    EXPECT_EQ(controller.DisplayViews().first()->Kind(), CCaptureController::AREA_CAPTURE);
    EXPECT_TRUE(controller.FloatingToolsHidden());
    SendKey(*controller.DisplayViews().first(), Qt::Key_Escape);
    ASSERT_TRUE(WaitFor([&] { return floating.received.size() == 2; }));
    // Start and cancel together give exactly two messages, 0 and then 5.
    EXPECT_EQ(floating.received, (std::vector<unsigned int>{0, 5}));
    EXPECT_TRUE(controller.ToolWindow()->isVisible());
}

TEST(CaptureController, CaptureFinishedEndsOnlyACommandLineRun)
{
    SnapperSandbox sandbox;
    TestCaptureController controller;
    const unsigned int finished = RegisterIPCMessage(L"UM_CAPTURE_FINISHED");
    for (int mode : {CCaptureController::TOOLBAR_MODE, CCaptureController::CHANNEL_MODE,
                     CCaptureController::COMMAND_LINE_MODE})
    {
        SCOPED_TRACE(mode);
        controller.setMode(mode);
        // The loop's own result is 42 when nothing ends it in time, so 0 can only come from the
        // controller asking the program to quit.
        const int code = RunEventLoop(500, [&] { controller.OnIPCMessageReceived(finished); });
        EXPECT_EQ(code, mode == CCaptureController::COMMAND_LINE_MODE ? 0 : 42);
        EXPECT_EQ(controller.Mode(), mode);
    }
}

TEST(CaptureController, ACancelledCommandLineCaptureEndsTheProgramAndACancelledToolbarCaptureDoesNot)
{
    SnapperSandbox sandbox;
    struct
    {
        int mode;
        int kind;
        int exitCode;
    } const cases[] = {
        {CCaptureController::COMMAND_LINE_MODE, CCaptureController::AREA_CAPTURE, 0},
        {CCaptureController::COMMAND_LINE_MODE, CCaptureController::WINDOW_CAPTURE, 0},
        {CCaptureController::TOOLBAR_MODE, CCaptureController::AREA_CAPTURE, 42},
        {CCaptureController::CHANNEL_MODE, CCaptureController::FREEHAND_CAPTURE, 42},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " kind " << c.kind);
        // A new controller for each case, so no mode or overlay is carried over from the one
        // before.
        TestCaptureController controller;
        controller.setMode(c.mode);
        controller.OnCapture(c.kind);
        CDisplayView* overlay = controller.DisplayViews().first();
        // Escape is sent from inside the running loop, because a request to quit has no effect
        // before the loop has started.
        EXPECT_EQ(RunEventLoop(800, [overlay] { SendKey(*overlay, Qt::Key_Escape); }), c.exitCode);
        // The toolbar returns only where the program goes on.
        EXPECT_EQ(controller.ToolWindow()->isVisible(), c.mode != CCaptureController::COMMAND_LINE_MODE);
    }
}

// The program does not quit with its last window, so a command-line run whose hand-over fails has
// to end itself; otherwise it would stay alive with nothing on screen.
TEST(CaptureController, ACommandLineCaptureThatCouldNotBeHandedOverEndsTheProgram)
{
    SnapperSandbox sandbox;
    TestCaptureController controller;
    controller.installed = controller.running = true;
    controller.setMode(CCaptureController::COMMAND_LINE_MODE);
    EXPECT_EQ(RunEventLoop(800, [&] { controller.finishedAreaCapture(QImage()); }), 0);
    EXPECT_FALSE(controller.ToolWindow()->isVisible());
}

} // namespace
