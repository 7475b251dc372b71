// The add-on tab: its controller fills one view per add-on of the current
// document and follows that document's add-on selection only; the add-on
// view's shortcuts, its drags out of the add-on and its drag handshake with
// the add-on over the real add-on server.
#include "AddonTabController.h"
#include "AddonWebView.h"
#include "AnnotationKinds.h"
#include "AppTestEnvironment.h"
#include "FSSDKAddons.h"
#include "FoliosetNotifier.h"
#include "FoliosetSettings.h"
#include "IFoliosetDocument.h"
#include "MainWindow.h"
#include "OVGalleryTabWidget.h"
#include "OVSidePageDockWidget.h"
#include "OrvelFeatureEnabler.h"
#include "QMimeDataUtils.h"
#include "WebViewTestSupport.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QDragEnterEvent>
#include <QFile>
#include <QImage>
#include <QMimeData>
#include <QPointer>
#include <QSettings>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QWebView>

#include <memory>
#include <thread>

namespace {

const char kAlpha[] = "com.example.alpha";
const char kTool[] = "com.example.tool";

QString addressOf(QWidget* view)
{
    auto* addon = dynamic_cast<AddonWebView*>(view);
    return addon && addon->getBrowserDelegate() ? QString::fromStdString(addon->getBrowserDelegate()->CurrentUrl())
                                                : QString();
}

// Keeps the drags it is asked to run instead of running them.
class DragKeepingView : public AddonWebView
{
public:
    using AddonWebView::AddonWebView;
    using AddonWebView::dragEnterEvent;
    using AddonWebView::dragLeaveEvent;
    using AddonWebView::dragMoveEvent;
    using AddonWebView::dropEvent;
    QStringList urls;
    int drags = 0;

protected:
    void runDrag(QMimeData* data) override
    {
        ++drags;
        for (const QUrl& url : data->urls())
            urls << url.toString();
        delete data;
    }
};

// Two unsigned add-on folders loaded in developer mode by a main window,
// whose later web views get recording delegates.
class AddonPaneTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        AppTestEnvironment::resetForNewWindow();
        RegisterBuiltInAnnotationKinds();
        for (const QString& id : ids) {
            const QString folder = addons.path() + "/" + id;
            QDir().mkpath(folder);
            write(folder + "/manifest.xml",
                  QString("<?xml version=\"1.0\"?>\n<manifest><id>%1</id><version>1.0.0</version>"
                          "<minimum-version>1.0.0</minimum-version><access-level>addon"
                          "</access-level><content></content></manifest>")
                      .arg(id)
                      .toUtf8());
            write(folder + "/index.html", "<p>add-on</p>");
        }
        QSettings().setValue("Software/Orvel Technologies/Folioset Software/Orvel Folioset/Settings/PathAddons",
                             addons.path());
        QSettings().setValue(FoliosetSettings::ExtensionDeveloperModeKey, "true");
        window.reset(new CMainWindow(nullptr, AppTestEnvironment::quietStartArguments()));
        browsers.reset(new RecordingBrowserFactoryGuard);
        window->SlotNewDocument();
    }

    void TearDown() override
    {
        window.reset();
        browsers.reset();
    }

    static void write(const QString& path, const QByteArray& bytes)
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    QStackedWidget* stack() const { return window->sideDock()->addonStack(); }

    QStringList ids{kTool, kAlpha};
    QTemporaryDir addons;
    std::unique_ptr<CMainWindow> window;
    std::unique_ptr<RecordingBrowserFactoryGuard> browsers;
};

// The same with the header and content add-ons among the document's.
class AddonPaneWithBuiltInsTest : public AddonPaneTest
{
protected:
    AddonPaneWithBuiltInsTest()
    {
        ids << QString(FSSDK::Addons::AddonUIHeaderId) << QString(FSSDK::Addons::AddonGalixId);
    }
};

struct DragEnterLog
{
    int enters = 0;
    int stateSeen = -1;
    QStringList files;
    QString rawUrl;
    std::thread answer;
};

} // namespace

TEST_F(AddonPaneTest, EveryDocumentChangeRebuildsOnePagePerAddonAtItsStartAddressWithItsKey)
{
    ASSERT_NE(nullptr, window->sideDock()->addonTabController());
    ASSERT_EQ(2, stack()->count());
    QPointer<QWidget> first = stack()->widget(0), second = stack()->widget(1);
    // In the identifiers' order; the stack shows the first.
    EXPECT_EQ((QMap<QString, int>{{kAlpha, 0}, {kTool, 1}}), window->sideDock()->addonTabController()->addonIndexes());
    EXPECT_EQ(0, stack()->currentIndex());
    for (int i = 0; i < 2; ++i) {
        const char* id = i ? kTool : kAlpha;
        CAtlString served;
        ASSERT_TRUE(FSSDK::Addons::GetAddonUrl(CAtlString(id), served));
        EXPECT_EQ(QString(served), addressOf(stack()->widget(i)));
        EXPECT_TRUE(addressOf(stack()->widget(i)).contains(QString("/addon/%1/index.html?hostkey=").arg(id)));
    }

    window->SlotNewDocument();
    // The old pages are gone, deleted, and the new document has its own.
    EXPECT_TRUE(first.isNull());
    EXPECT_TRUE(second.isNull());
    ASSERT_EQ(2, stack()->count());
    EXPECT_FALSE(addressOf(stack()->widget(0)).isEmpty());
    // No header or content add-on among these: neither is loaded, and the
    // content add-on's stack, on a tab of its own, stays out of sight when
    // the add-on tab is chosen (which shows its page's widgets).
    EXPECT_FALSE(window->sideDock()->galixMade());
    EXPECT_FALSE(window->sideDock()->addonTabController()->headerLoaded());
    window->show();
    window->sideDock()->getTabWidget()->setCurrentIndex(4);
    EXPECT_TRUE(stack()->isVisible());
    EXPECT_TRUE(addressOf(window->sideDock()->addonHeaderView()).isEmpty());
    EXPECT_FALSE(window->sideDock()->form().GalixStackedWidget->isVisible());
    // Nor does the gallery's web view show with the gallery tab.
    window->sideDock()->getTabWidget()->setCurrentIndex(1);
    EXPECT_FALSE(window->sideDock()->galleryWebView()->isVisible());
}

TEST_F(AddonPaneTest, OnlyTheCurrentDocumentsSelectionEventShowsAPageAndOnlyForAnExactIdentifier)
{
    const IFoliosetDocumentPtr older = window->currentDocument();
    window->SlotNewDocument();
    const IFoliosetDocumentPtr current = window->currentDocument();
    ASSERT_NE(older, current);
    ASSERT_EQ(0, stack()->currentIndex());

    older->GetNotifier()->AddonSelectionChanged(CAtlString(kTool));
    QApplication::processEvents();
    EXPECT_EQ(0, stack()->currentIndex()) << "the previous document is still heard";
    current->GetNotifier()->AddonSelectionChanged(CAtlString("COM.EXAMPLE.TOOL"));
    QApplication::processEvents();
    EXPECT_EQ(0, stack()->currentIndex());
    // From the add-on server's own thread too.
    std::thread([&] { current->GetNotifier()->AddonSelectionChanged(CAtlString(kTool)); }).join();
    QApplication::processEvents();
    EXPECT_EQ(1, stack()->currentIndex());
}

TEST_F(AddonPaneTest, ShortcutsReloadAlwaysAndDebugOrOpenTheBrowserOnlyInDeveloperMode)
{
    QTemporaryDir bin;
    const QString opened = bin.path() + "/opened";
    write(bin.path() + "/firefox", QString("#!/bin/sh\nprintf '%s' \"$1\" > '%1'\n").arg(opened).toUtf8());
    QFile(bin.path() + "/firefox").setPermissions(QFileDevice::ExeOwner | QFileDevice::ReadOwner);
    const QByteArray path = qgetenv("PATH"), session = qgetenv("DESKTOP_SESSION");
    qputenv("PATH", bin.path().toUtf8() + ":" + path);
    qunsetenv("DESKTOP_SESSION");

    AddonWebView view(nullptr);
    view.setUrl("http://127.0.0.1:1/addon/x/index.html?hostkey=k");
    RecordingBrowserDelegate& delegate = *browsers->factory->made.back();
    const Qt::KeyboardModifiers both = Qt::ControlModifier | Qt::ShiftModifier;
    struct Case {
        bool developer;
        Qt::KeyboardModifiers modifiers;
        const char* text;
        const char* action;
    } cases[] = {
        {false, both, "R", "Action refresh"},
        {true, both | Qt::AltModifier, "R", "Action refresh"},
        {false, both, "I", nullptr},
        {true, both, "I", "Action debug"},
        {true, both, "r", nullptr},
        {true, Qt::ShiftModifier, "R", nullptr},
        {true, Qt::ControlModifier, "R", nullptr},
        {false, both, "O", nullptr},
        // What the X server gives as the text of Control+Shift+R.
        {false, both, "\x12", "Action refresh"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QString("%1 %2").arg(c.developer).arg(c.text).toStdString());
        COrvelFeatureEnabler::Instance()->SetEnabled(L"extensionDeveloperMode", c.developer, boost::any(0));
        delegate.calls.clear();
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_R, c.modifiers, c.text);
        QApplication::sendEvent(&view, &release);
        QStringList expected{QString("OnKeyUp %1 %2").arg(int(Qt::Key_R)).arg(unsigned(c.modifiers))};
        if (c.action)
            expected << c.action;
        EXPECT_EQ(expected, delegate.calls);
    }
    EXPECT_FALSE(QFile::exists(opened));
    COrvelFeatureEnabler::Instance()->SetEnabled(L"extensionDeveloperMode", true, boost::any(0));
    QKeyEvent open(QEvent::KeyRelease, Qt::Key_O, both, "O");
    QApplication::sendEvent(&view, &open);
    EXPECT_TRUE(QTest::qWaitFor([&] { return QFile::exists(opened) && QFile(opened).size() > 0; }, 10000));
    QFile file(opened);
    file.open(QIODevice::ReadOnly);
    EXPECT_EQ(QByteArray("http://127.0.0.1:1/addon/x/index.html?hostkey=k"), file.readAll());
    qputenv("PATH", path);
    if (!session.isNull())
        qputenv("DESKTOP_SESSION", session);
}

TEST_F(AddonPaneTest, OnlyAddonObjectsAreDraggedOutAndTheDragLeavesNothingBehind)
{
    QTemporaryDir folder;
    const QString picture = folder.path() + "/image.png";
    QImage image(8, 8, QImage::Format_ARGB32);
    image.fill(Qt::blue);
    ASSERT_TRUE(image.save(picture));
    DragKeepingView view(nullptr);
    view.setUrl("http://127.0.0.1:1/addon/x/index.html");
    RecordingBrowserDelegate& delegate = *browsers->factory->made.back();

    view.CreateImageAnnotation(picture.toStdString(), "http://127.0.0.1:1/picture.png");
    EXPECT_EQ(0u, view.pendingDragObjectCount());
    view.StartDragAndDrop();
    EXPECT_EQ(0, view.drags);

    QMouseEvent move(QEvent::MouseMove, QPoint(12, 9), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(&view, &move);
    view.CreateImageAnnotation(picture.toStdString(), "fssdk://object/7");
    EXPECT_EQ(CAtlString("fssdk://object/7"), view.dragSourceAddress());
    EXPECT_EQ(1u, view.pendingDragObjectCount());
    delegate.calls.clear();
    view.StartDragAndDrop();
    EXPECT_EQ(1, view.drags);
    EXPECT_EQ(QStringList{"fssdk://object/7"}, view.urls);
    // The page saw its press end where the pointer last was.
    EXPECT_EQ(QStringList{"OnMouseUp 12,9 0"}, delegate.calls);
    EXPECT_EQ(0u, view.pendingDragObjectCount());
    EXPECT_TRUE(view.dragSourceAddress().IsEmpty());
}

TEST_F(AddonPaneTest, ADragOverThePaneMarksTheAddonWaitingAndTakesAnAnswerFromAnotherThread)
{
    DragKeepingView view(nullptr);
    const CAtlString selected = FSSDK::Addons::getSelectedAddonId();
    ASSERT_EQ(CAtlString(kAlpha), selected);
    CFoliosetNotifier* notifier = window->currentDocument()->GetNotifier();
    DragEnterLog log;
    const CAtlString* answering = nullptr;
    int answer = 0;
    notifier->DndAddonDragEnter += [&](const CPoint&, const CAtlStringA&, const CAtlArray<COrvelFilePath>& files,
                                       const CAtlStringA& rawUrl) {
        ++log.enters;
        FSSDK::Addons::GetDropState(selected, log.stateSeen);
        log.files.clear();
        for (size_t i = 0; i < files.GetCount(); ++i)
            log.files << QString(files[i].GetFilePathString());
        log.rawUrl = QString::fromUtf8(rawUrl.GetString());
        // The add-on answers from the API's thread while the pane waits.
        if (answering)
            log.answer = std::thread([id = *answering, answer] { FSSDK::Addons::SetDropState(id, answer); });
    };
    const CAtlString other(kTool);
    const struct {
        const CAtlString* who;
        int answer;
        int action;
    } cases[] = {{&selected, 1, 1}, {&other, 2, 2}, {&selected, 0, 0}, {nullptr, 0, 0}};
    QMimeData link;
    link.setUrls({QUrl("http://127.0.0.1:1/page.html")});
    int round = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(round++);
        answering = c.who;
        answer = c.answer;
        QDragEnterEvent enter(QPoint(3, 4), Qt::CopyAction | Qt::MoveAction, &link, Qt::LeftButton, Qt::NoModifier);
        enter.setAccepted(false);
        view.dragEnterEvent(&enter);
        if (log.answer.joinable())
            log.answer.join();
        EXPECT_TRUE(enter.isAccepted());
        EXPECT_EQ(round, log.enters);
        EXPECT_EQ(AddonWebView::DropWaiting, log.stateSeen);
        EXPECT_EQ(c.action, view.dropAction());
        // A web link is not a local file: one empty path.
        EXPECT_EQ(QStringList{QString()}, log.files);
    }

    // Data a page could not take is refused without a word to the add-on.
    QMimeData nothing;
    QDragEnterEvent refused(QPoint(3, 4), Qt::CopyAction, &nothing, Qt::LeftButton, Qt::NoModifier);
    refused.setAccepted(false);
    view.dragEnterEvent(&refused);
    EXPECT_FALSE(refused.isAccepted());
    EXPECT_EQ(4, log.enters);
}

TEST_F(AddonPaneTest, MovesLeavesAndDropsAreAnnouncedToTheAddon)
{
    DragKeepingView view(nullptr);
    CFoliosetNotifier* notifier = window->currentDocument()->GetNotifier();
    QStringList heard;
    notifier->DndAddonDragOver += [&](const CPoint& at) { heard << QString("over %1,%2").arg(at.x).arg(at.y); };
    notifier->DndAddonDragLeave += [&] { heard << "leave"; };
    notifier->DndAddonDrop += [&](const CPoint& at, const CAtlStringA&, const CAtlArray<COrvelFilePath>& files,
                                  const CAtlStringA&) {
        heard << QString("drop %1,%2 %3").arg(at.x).arg(at.y).arg(QString(files[0].GetFilePathString()));
    };
    QMimeData file;
    file.setUrls({QUrl::fromLocalFile("/tmp/some.png")});
    QDragMoveEvent move(QPoint(5, 6), Qt::CopyAction, &file, Qt::LeftButton, Qt::NoModifier);
    view.dragMoveEvent(&move);
    int state = -1;
    FSSDK::Addons::GetDropState(CAtlString(kAlpha), state);
    EXPECT_EQ(AddonWebView::DropWaiting, state);
    QDragLeaveEvent leave;
    view.dragLeaveEvent(&leave);
    QDropEvent drop(QPointF(7, 8), Qt::CopyAction, &file, Qt::LeftButton, Qt::NoModifier);
    drop.setAccepted(false);
    view.dropEvent(&drop);
    EXPECT_EQ((QStringList{"over 5,6", "leave", "drop 7,8 /tmp/some.png"}), heard);
    // The pane itself inserts nothing and leaves the drop to the add-on.
    EXPECT_FALSE(drop.isAccepted());
}

TEST_F(AddonPaneWithBuiltInsTest, TheHeaderAndContentAddonsGetTheirOwnViewsOnceAndKeepTheirFirstAddress)
{
    OVSidePageDockWidget* dock = window->sideDock();
    ASSERT_TRUE(dock->galixMade());
    ASSERT_TRUE(dock->addonTabController()->headerLoaded());
    // Neither is one of the add-on stack's pages.
    EXPECT_EQ((QMap<QString, int>{{kAlpha, 0}, {kTool, 1}}), dock->addonTabController()->addonIndexes());
    AddonWebView* galix = dock->addonTabController()->galixView();
    ASSERT_NE(nullptr, galix);
    // Both were loaded by the window's first document, before the test's
    // browsers: they have no page, and a later document does not load them
    // again (the real browser would keep the first address).
    EXPECT_TRUE(addressOf(dock->addonHeaderView()).isEmpty());
    window->SlotNewDocument();
    EXPECT_EQ(galix, dock->addonTabController()->galixView());
    EXPECT_TRUE(addressOf(dock->addonHeaderView()).isEmpty());
    EXPECT_TRUE(addressOf(galix).isEmpty());
    EXPECT_EQ(2, stack()->count());
    window->show();
    dock->getTabWidget()->setCurrentIndex(4);
    EXPECT_TRUE(dock->addonHeaderView()->isVisible());
    // The content add-on has the sixth tab to itself.
    dock->getTabWidget()->setCurrentIndex(5);
    EXPECT_TRUE(galix->isVisible());
}
