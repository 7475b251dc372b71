// The side dock's tabs and widths, the properties panel floating in its
// own window in full-screen mode, the main toolbar's moves reaching the
// gallery search, and the user's toolbar file.
#include "AppTestEnvironment.h"
#include "FoliosetSettings.h"
#include "FullScreenToolWidget.h"
#include "MainToolBar.h"
#include "MainWindow.h"
#include "OVCommandArgs.h"
#include "OVGalleryTabWidget.h"
#include "OVSidePageDockWidget.h"
#include "OvlDocumentModel.h"
#include "OvlToolbarModel.h"
#include "PropertiesTabImpl.h"
#include "TabBar.h"
#include "ToolbarConstants.h"
#include "orvelfileutils.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QLayout>
#include <QMenu>
#include <QMenuBar>
#include <QSettings>
#include <QSplitter>
#include <QTimer>

#include <functional>
#include <memory>

namespace {

void runEventLoopOnce()
{
    QEventLoop loop;
    QTimer::singleShot(0, &loop, &QEventLoop::quit);
    loop.exec();
}

class SideDockFullScreenTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        AppTestEnvironment::resetForNewWindow();
        window.reset(new CMainWindow(nullptr, args));
    }

    void TearDown() override { window.reset(); }

    void showWindow()
    {
        window->resize(1000, 700);
        window->show();
        runEventLoopOnce();
    }

    int dockWidth() const
    {
        const QList<int> sizes = window->splitter()->sizes();
        return sizes[window->splitter()->indexOf(window->sideDock())];
    }

    QAction* viewMenuEntry(const QString& text)
    {
        for (QAction* menu : window->menuBar()->actions())
            if (menu->text() == "View")
                for (QAction* entry : menu->menu()->actions())
                    if (entry->text() == text)
                        return entry;
        return nullptr;
    }

    void toggleFullScreen()
    {
        window->getFullScreenAction()->trigger();
        runEventLoopOnce();
    }

    OVCommandArgs args = AppTestEnvironment::quietStartArguments();
    std::unique_ptr<CMainWindow> window;
};

} // namespace

TEST_F(SideDockFullScreenTest, EachTabKeepsItsOwnWidth)
{
    showWindow();
    OVGalleryTabWidget* tabs = window->sideDock()->getTabWidget();
    ASSERT_EQ(5, tabs->count());
    ASSERT_EQ(5, tabs->tabBar()->count()) << "the side tab strip offers every panel";
    const int handle = window->splitter()->handleWidth();

    window->SlotSwitchToGallery();
    EXPECT_EQ(1, window->sideDock()->getCurrentIndex());
    EXPECT_NEAR(370, dockWidth(), handle);
    window->SlotSwitchToPageSorter();
    EXPECT_NEAR(186, dockWidth(), handle);

    // The user drags the handle of the dock on the right to 700.
    window->slotResizedDock(700, 1);
    EXPECT_EQ(300, window->tabWidths()[0]);
    window->SlotSwitchToGallery();
    EXPECT_NEAR(370, dockWidth(), handle);
    window->SlotSwitchToPageSorter();
    EXPECT_NEAR(300, dockWidth(), handle);
}

TEST_F(SideDockFullScreenTest, AutoHiddenDockShowsItsStripUntilAPanelIsChosen)
{
    showWindow();
    const int handle = window->splitter()->handleWidth();
    window->slotSetAutoHide(true);
    EXPECT_NEAR(window->sideTabStrip()->width(), dockWidth(), handle);

    QAction* gallery = viewMenuEntry("Gallery");
    ASSERT_TRUE(gallery);
    gallery->trigger();
    EXPECT_EQ(1, window->sideDock()->getTabWidget()->currentIndex());
    EXPECT_NEAR(370, dockWidth(), handle);
}

TEST_F(SideDockFullScreenTest, PropertiesPanelFloatsInFullScreenAndItsWindowKeepsItsPlace)
{
    showWindow();
    OVPropertiesTabWindow* floating = window->sideDock()->propertiesTabWindow();
    ASSERT_TRUE(floating);
    QWidget* panel = floating->propertiesTabView();
    ASSERT_TRUE(panel);
    QWidget* page = window->sideDock()->getTabWidget()->widget(3);
    ASSERT_EQ(page, panel->parentWidget());
    EXPECT_FALSE(floating->layout()) << "no layout until the panel floats";

    window->SlotSwitchToProperties();
    ASSERT_EQ(3, window->sideDock()->getCurrentIndex());
    toggleFullScreen();
    ASSERT_TRUE(window->IsFullScreen());
    // Placed by the window's full-screen frame.
    const QRect frame = window->frameGeometry();
    EXPECT_TRUE(floating->isVisible());
    EXPECT_EQ(floating, panel->parentWidget());
    EXPECT_TRUE(panel->isVisible());
    EXPECT_EQ(QPoint(frame.right() - 300, frame.top() + 25), floating->pos());
    EXPECT_EQ(QSize(290, 600), floating->size());
    ASSERT_TRUE(floating->layout());
    EXPECT_EQ(QMargins(2, 2, 2, 2), floating->layout()->contentsMargins());

    floating->move(40, 60);
    toggleFullScreen();
    ASSERT_FALSE(window->IsFullScreen());
    EXPECT_FALSE(floating->isVisible());
    EXPECT_EQ(page, panel->parentWidget());
    EXPECT_GE(page->layout()->indexOf(panel), 0);
    EXPECT_EQ(QPoint(40, 60), QSettings().value(FoliosetSettings::PropertiesTabWindowPosKey).toPoint());

    toggleFullScreen();
    EXPECT_TRUE(floating->isVisible());
    EXPECT_EQ(QPoint(40, 60), floating->pos()) << "where the user left it";
    EXPECT_EQ(1, floating->layout()->count()) << "the panel only, once";
    toggleFullScreen();
    EXPECT_EQ(page, panel->parentWidget());
}

TEST_F(SideDockFullScreenTest, PropertiesPanelStaysInTheDockWhenAnotherTabIsCurrent)
{
    showWindow();
    window->SlotSwitchToGallery();
    OVPropertiesTabWindow* floating = window->sideDock()->propertiesTabWindow();
    toggleFullScreen();
    ASSERT_TRUE(window->IsFullScreen());
    EXPECT_FALSE(floating->isVisible());
    EXPECT_EQ(window->sideDock()->getTabWidget()->widget(3), floating->propertiesTabView()->parentWidget());
    toggleFullScreen();
    EXPECT_FALSE(QSettings().contains(FoliosetSettings::PropertiesTabWindowPosKey))
        << "a window never shown keeps no place";
}

TEST_F(SideDockFullScreenTest, FullScreenToolbarIsRetitledOnEveryPageChange)
{
    showWindow();
    toggleFullScreen();
    ASSERT_TRUE(window->fullScreenToolWidget());
    EXPECT_EQ("1 of 1", window->fullScreenToolWidget()->windowTitle());
    auto* blank = qobject_cast<QAction*>(window->mainToolBar()->toolbarObject(ToolbarConstants::ID_ADDPAGE_BUTTON));
    ASSERT_TRUE(blank);
    window->RefreshMenuActions();
    blank->trigger();
    runEventLoopOnce();
    EXPECT_EQ("2 of 2", window->fullScreenToolWidget()->windowTitle());
    toggleFullScreen();
}

TEST_F(SideDockFullScreenTest, FirstToolbarMoveNoticeIsIgnoredThenTheGallerySearchFollowsTheToolbar)
{
    // Not shown yet: no move of the toolbar has been reported.
    MainToolBar* toolbar = window->mainToolBar();
    OVSidePageDockWidget* dock = window->sideDock();
    window->addToolBar(Qt::BottomToolBarArea, toolbar);
    ASSERT_TRUE(dock->gallerySearchAtTop());
    emit toolbar->toolbarMoved();
    EXPECT_TRUE(dock->gallerySearchAtTop()) << "the first notice comes from building the window";
    emit toolbar->toolbarMoved();
    EXPECT_FALSE(dock->gallerySearchAtTop());
    EXPECT_EQ(Qt::BottomToolBarArea, window->mainToolBarArea());

    // Moved by the user's command, the toolbar reports its new place itself.
    showWindow();
    auto* move = qobject_cast<QAction*>(toolbar->toolbarObject(ToolbarConstants::ID_TOGGLETOOLBARPOSITION_BUTTON));
    ASSERT_TRUE(move);
    move->trigger();
    runEventLoopOnce();
    EXPECT_EQ(Qt::TopToolBarArea, window->toolBarArea(toolbar));
    EXPECT_TRUE(dock->gallerySearchAtTop());
    move->trigger();
    runEventLoopOnce();
    EXPECT_FALSE(dock->gallerySearchAtTop());
}

namespace {

// The default toolbar document with its main toolbar cut down to the
// selection and pen buttons.
boost::shared_ptr<OvlDocumentModel> selectAndPenDocument()
{
    boost::shared_ptr<OvlDocumentModel> document = MainToolBar::GenerateDefaultToolbarDocument();
    auto main = boost::dynamic_pointer_cast<OvlToolbarModel>(document->GetWidgetWithId(ToolbarConstants::ID_MAIN_TOOLBAR));
    boost::shared_ptr<OvlWidgetList> kept(new OvlWidgetList);
    for (const auto& widget : *main->Widgets())
        if (widget->GetId().Compare(ToolbarConstants::ID_SELECTTOOL_BUTTON) == 0 ||
            widget->GetId().Compare(ToolbarConstants::ID_PENTOOL_BUTTON) == 0)
            kept->push_back(widget);
    main->SetWidgets(kept);
    return document;
}

size_t mainToolbarButtons(const boost::shared_ptr<OvlDocumentModel>& document)
{
    auto main = boost::dynamic_pointer_cast<OvlToolbarModel>(document->GetWidgetWithId(ToolbarConstants::ID_MAIN_TOOLBAR));
    return main ? main->Widgets()->size() : 0;
}

} // namespace

TEST(MainToolBarFileTest, TheUsersLayoutLoadsUnlessTheFileIsUnusable)
{
    AppTestEnvironment::resetForNewWindow();
    const QString file = QString(MainToolBar::toolbarFilePath());
    EXPECT_TRUE(file.endsWith("/Toolbar.ovl"));
    EXPECT_EQ(QFileInfo(QSettings().fileName()).absolutePath(), QFileInfo(file).absolutePath());
    QDir().mkpath(QFileInfo(file).absolutePath());
    const size_t defaultButtons = mainToolbarButtons(MainToolBar::GenerateDefaultToolbarDocument());
    ASSERT_GT(defaultButtons, 2u);

    struct Case {
        const char* name;
        std::function<void()> write;
        size_t buttons;
    };
    auto save = [file](const boost::shared_ptr<OvlDocumentModel>& document) {
        ASSERT_TRUE(document->SaveToFile(COrvelFilePath(CAtlString(file))));
    };
    const Case cases[] = {
        {"no file", [file] { QFile::remove(file); }, defaultButtons},
        {"the user's layout", [save] { save(selectAndPenDocument()); }, 2},
        {"not markup",
         [file] {
             QFile out(file);
             ASSERT_TRUE(out.open(QIODevice::WriteOnly));
             out.write("<OVLDocument><unclosed");
         },
         defaultButtons},
        {"a contextual toolbar missing",
         [save] {
             auto document = selectAndPenDocument();
             document->Remove(ToolbarConstants::ID_TEXT_TOOLBAR);
             save(document);
         },
         defaultButtons},
        {"an older release",
         [save] {
             auto document = selectAndPenDocument();
             document->SetInfo(ToolbarConstants::FS_OVL_TOOLBAR_DOCUMENT_INFO_VERSION_2);
             save(document);
         },
         defaultButtons},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.write();
        MainToolBar toolbar(nullptr);
        toolbar.initFromDefaultFileOrDefaultModel();
        ASSERT_TRUE(toolbar.toolbarDocument());
        EXPECT_EQ(c.buttons, mainToolbarButtons(toolbar.toolbarDocument()));
    }
    QFile::remove(file);
}

TEST(MainToolBarFileTest, SavingTheWindowsSettingsWritesTheLayoutItWasBuiltFrom)
{
    AppTestEnvironment::resetForNewWindow();
    const CAtlString file = MainToolBar::toolbarFilePath();
    QDir().mkpath(QFileInfo(QString(file)).absolutePath());
    ASSERT_TRUE(selectAndPenDocument()->SaveToFile(COrvelFilePath(file)));
    OVCommandArgs args = AppTestEnvironment::quietStartArguments();
    {
        std::unique_ptr<CMainWindow> window(new CMainWindow(nullptr, args));
        // A first run: not even the settings folder exists yet.
        QDir(QFileInfo(QString(file)).absolutePath()).removeRecursively();
        window->saveSettings();
    }
    boost::shared_ptr<OvlDocumentModel> written(new OvlDocumentModel);
    ASSERT_TRUE(written->InitializeFromFile(COrvelFilePath(file)));
    EXPECT_EQ(2u, mainToolbarButtons(written));
    QFile::remove(QString(file));
}
