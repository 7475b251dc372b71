// The side dock: its form, the search box's prompt, the gallery's
// notifications turned into folders shown and items selected, the document
// it follows, the attachments panel's rows, docking, auto-hide and the
// gallery item properties dialog.
#include "AppTestEnvironment.h"
#include "GalleryWindowTestSupport.h"
#include "WhiteBoardViewDocument.h"

#include "AddonWebView.h"
#include "AttachmentsWnd.h"
#include "GalleryActivity.h"
#include "AnnotationKinds.h"
#include "FoliosetNotifier.h"
#include "GalleryDisplayWnd.h"
#include "GalleryFile.h"
#include "GalleryKeyedStringCollection.h"
#include "GalleryMultiproc.h"
#include "GalleryOrganization.h"
#include "GalleryRepository.h"
#include "GallerySearchResults.h"
#include "GalleryState.h"
#include "GroupHelper.h"
#include "IAttachmentsController.h"
#include "IAttachmentsModel.h"
#include "IFoliosetDocument.h"
#include "IPageListModel.h"
#include "MainWindow.h"
#include "OVAppInfo.h"
#include "OVCommandArgs.h"
#include "OVEditKeywordsDialog.h"
#include "OVGalleryTabWidget.h"
#include "OVGalleryOptionsMenu.h"
#include "OVGallerySearch.h"
#include "OVGalleryTreeView.h"
#include "OVPageSorterListView.h"
#include "Preference.h"
#include "OVSearchLineEdit.h"
#include "OVSidePageDockWidget.h"
#include "OVWebPage.h"
#include "PageSorterTestSupport.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QDragEnterEvent>
#include <sys/time.h>
#include <QFile>
#include <QLayout>
#include <QMenu>
#include <QMimeData>
#include <QUrl>
#include <QWebView>
#include <QSplitter>
#include <QStackedWidget>
#include <QTest>
#include <QToolButton>

#include <thread>

namespace {

// Copies the pointers in their order into a vector that EXPECT_EQ can compare and print. The
// objects still belong to the gallery.
std::vector<CGalleryObject*> Listed(const GalleryObjectArray& objects)
{
    std::vector<CGalleryObject*> list;
    for (size_t i = 0; i < objects.GetCount(); ++i)
        list.push_back(objects[i]);
    return list;
}

class SideDockTest : public GalleryWindowTest
{
protected:
    // Below the top of the test's own collection lie the folders inner and other and the file
    // loose; one and two are in inner. The tests tell from these places which folder the dock
    // ought to show.
    void SetUp() override
    {
        GalleryWindowTest::SetUp();
        inner = mine->tree->AddFolder(mine->organization, mine->top, L"folder-inner", L"Inner");
        other = mine->tree->AddFolder(mine->organization, mine->top, L"folder-other", L"Other");
        one = mine->tree->AddFile(inner, L"file-one", L"One", L"one.galleryitem");
        two = mine->tree->AddFile(inner, L"file-two", L"Two", L"two.galleryitem");
        loose = mine->tree->AddFile(mine->top, L"file-loose", L"Loose", L"loose.galleryitem");
        dock.reset(new OVSidePageDockWidget(&window));
        window.resize(400, 600);
        dock->resize(400, 600);
    }
    // The dock goes first, because its tree and pane point at gallery objects that the base class
    // takes down.
    void TearDown() override
    {
        dock.reset();
        GalleryWindowTest::TearDown();
    }

    // As the gallery's workers do: the dock is told on another thread and
    // handles it once the GUI thread turns to its events.
    void NotifyFromWorker(eGalleryNotificationType type, std::vector<CGalleryObject*> objects,
                          const std::function<void()>& beforeHandled = nullptr)
    {
        // The array is built on the worker, as a real notifier would do. Capturing objects by
        // reference is sound because the thread is joined before this method returns.
        std::thread worker([this, type, &objects] {
            GalleryObjectArray told;
            for (CGalleryObject* object : objects)
                told.Add(object);
            dock->GalleryNotify(type, told);
        });
        // After the join GalleryNotify has returned, but its handler has not run, as the GUI
        // thread has not yet turned to its events. Whatever beforeHandled does falls into exactly
        // this gap.
        worker.join();
        if (beforeHandled)
            beforeHandled();
        QApplication::processEvents();
    }
    // Tells the dock that the collections are ready. Before this the gallery tab is disabled and
    // the tree has no model, so tests that use the tree call it first.
    void Loaded() { NotifyFromWorker(GN_Initialized, {}); }

    OVGalleryTreeView* tree() const { return dock->galleryTree(); }
    GalleryDisplayWnd* pane() const { return dock->galleryPane(); }

    // Declared before the dock, whose parent it is, so that it is destroyed after it.
    QWidget window;
    std::unique_ptr<OVSidePageDockWidget> dock;
    CGalleryActivity* inner = nullptr;
    CGalleryActivity* other = nullptr;
    CGalleryFile* one = nullptr;
    CGalleryFile* two = nullptr;
    CGalleryFile* loose = nullptr;
};

// --- The form ------------------------------------------------------------------

TEST(SideDockFormTest, TheFormBuildsTheNamedWidgetsInTheirPlaces)
{
    // Sets the form up on a plain widget without a dock, so the checks see the form's own values.
    QWidget form;
    Ui_SidePageWidget ui;
    ui.setupUi(&form);
    EXPECT_EQ(QStringLiteral("SidePageWidget"), form.objectName());
    EXPECT_EQ(QSize(463, 460), form.size());
    EXPECT_EQ(QSizePolicy::Expanding, form.sizePolicy().horizontalPolicy());

    // A null parentTab is for the tab widget itself, which lies in none of its pages.
    struct Named {
        const char* name;
        const char* className;
        QWidget* parentTab;
    };
    const Named widgets[] = {
        {"GalleryTabWidget", "OVGalleryTabWidget", nullptr},
        {"GroupsToolBttn", "QToolButton", ui.PageSorterTab},
        {"PageSorterListView", "OVPageSorterListView", ui.PageSorterTab},
        {"pageSorterCheckBox", "QCheckBox", ui.PageSorterTab},
        {"BackToolButton", "QToolButton", ui.GalleryTab},
        {"SearchComboBox", "QComboBox", ui.GalleryTab},
        {"RecognitionToolButton", "QToolButton", ui.GalleryTab},
        {"SearchToolButton", "QToolButton", ui.GalleryTab},
        {"GalleryOptionsToolButton", "QToolButton", ui.GalleryTab},
        {"GalleryTreeView", "OVGalleryTreeView", ui.GalleryTab},
        {"GalleryDisplayView", "GalleryDisplayWnd", ui.GalleryTab},
        {"GalleryWebView", "QWebView", ui.GalleryTab},
        {"galleryCheckBox", "QCheckBox", ui.GalleryTab},
        {"attachmentsWnd", "AttachmentsWnd", ui.AttachmentsTab},
        {"propertiesTabView", "PropertiesTabView", ui.PropertiesTab},
        {"AddonHeaderView", "QWidget", ui.AddonManagerTab},
        {"AddonStackWidget", "QStackedWidget", ui.AddonManagerTab},
        {"GalixStackedWidget", "QStackedWidget", ui.GalixTab},
    };
    for (const Named& w : widgets) {
        // The search goes through all levels below the form, so finding a widget says nothing
        // about its place; parentTab checks that.
        QWidget* found = form.findChild<QWidget*>(QLatin1String(w.name));
        ASSERT_NE(nullptr, found) << w.name;
        EXPECT_TRUE(found->inherits(w.className)) << w.name;
        if (w.parentTab) {
            EXPECT_TRUE(w.parentTab->isAncestorOf(found)) << w.name;
        }
    }

    // The table asks only for a QWidget under this name, so the cast checks the actual class.
    EXPECT_TRUE(dynamic_cast<AddonWebView*>(ui.AddonHeaderView));
    const QStringList pages = {"PageSorterTab", "GalleryTab",      "AttachmentsTab",
                               "PropertiesTab", "AddonManagerTab", "GalixTab"};
    ASSERT_EQ(6, ui.GalleryTabWidget->count());
    // The order matters beyond looks: the dock and its tests address the pages by index, such as 0
    // for the page sorter and 1 for the gallery.
    for (int i = 0; i < pages.size(); ++i)
        EXPECT_EQ(pages[i], ui.GalleryTabWidget->widget(i)->objectName()) << i;
    EXPECT_EQ(QStringLiteral("Page"), ui.GalleryTabWidget->tabText(4));
    EXPECT_EQ(QStringLiteral("Galix"), ui.GalleryTabWidget->tabText(5));
    EXPECT_EQ(QString(), ui.GalleryTabWidget->tabText(1));
    EXPECT_EQ(QTabWidget::East, ui.GalleryTabWidget->tabPosition());

    // The form's own choices, which the dock overrides.
    EXPECT_EQ(5, ui.GalleryTabWidget->currentIndex());
    // Page 1 of this stack is the web view and page 0 the content pane.
    EXPECT_EQ(1, ui.GalleryDisplayStackWidget->currentIndex());
    ASSERT_EQ(1, ui.SearchComboBox->count());
    EXPECT_EQ(QStringLiteral("Enter search terms here"), ui.SearchComboBox->itemText(0));
    EXPECT_EQ(QStringLiteral("Auto-hide"), ui.galleryCheckBox->text());
    EXPECT_EQ(QStringLiteral("Groups"), ui.GroupsToolBttn->text());

    // The gallery's rows: the search row, an empty splitter, the tree over
    // the content stack, the check box.
    ASSERT_EQ(4, ui.vboxLayout3->count());
    EXPECT_EQ(ui.hboxLayout1, ui.vboxLayout3->itemAt(0)->layout());
    EXPECT_EQ(ui.splitter, ui.vboxLayout3->itemAt(1)->widget());
    EXPECT_EQ(0, ui.splitter->count());
    EXPECT_EQ(ui.GalleryTreeView, ui.splitter_2->widget(0));
    EXPECT_EQ(ui.GalleryDisplayStackWidget, ui.splitter_2->widget(1));
    EXPECT_EQ(ui.hboxLayout3, ui.vboxLayout3->itemAt(3)->layout());

    EXPECT_EQ(QSize(80, 64), ui.PageSorterListView->iconSize());
    EXPECT_EQ(QListView::IconMode, ui.PageSorterListView->viewMode());
    EXPECT_FALSE(ui.PageSorterListView->showDropIndicator());
    EXPECT_TRUE(ui.PageSorterListView->isWrapping());
    EXPECT_FALSE(ui.RecognitionToolButton->isEnabled());
    EXPECT_TRUE(ui.SearchComboBox->isEditable());
}

// Compares the palette of the form with the one shared by the search box and the tree, on a sample
// of groups and roles.
TEST(SideDockFormTest, TheThreePalettesDifferOnlyInTheBaseColour)
{
    QWidget form;
    Ui_SidePageWidget ui;
    ui.setupUi(&form);
    struct Colour {
        QPalette::ColorGroup group;
        QPalette::ColorRole role;
        QColor formColour;
        QColor boxColour;
    };
    // Only the first two rows differ: the active and inactive base is 239 grey on the form and 255
    // white in the box and the tree. When disabled, the base is 239 in both, so a disabled field
    // blends into the form.
    const Colour colours[] = {
        {QPalette::Active, QPalette::Base, QColor(239, 239, 239), QColor(255, 255, 255)},
        {QPalette::Inactive, QPalette::Base, QColor(239, 239, 239), QColor(255, 255, 255)},
        {QPalette::Disabled, QPalette::Base, QColor(239, 239, 239), QColor(239, 239, 239)},
        {QPalette::Active, QPalette::Highlight, QColor(103, 141, 178), QColor(103, 141, 178)},
        {QPalette::Disabled, QPalette::Highlight, QColor(86, 117, 148), QColor(86, 117, 148)},
        {QPalette::Disabled, QPalette::Text, QColor(199, 199, 199), QColor(199, 199, 199)},
        {QPalette::Inactive, QPalette::Button, QColor(221, 223, 228), QColor(221, 223, 228)},
        {QPalette::Disabled, QPalette::WindowText, QColor(128, 128, 128), QColor(128, 128, 128)},
        {QPalette::Active, QPalette::LinkVisited, QColor(82, 24, 139), QColor(82, 24, 139)},
        {QPalette::Active, QPalette::AlternateBase, QColor(232, 232, 232), QColor(232, 232, 232)},
    };
    for (const Colour& c : colours) {
        SCOPED_TRACE(testing::Message() << c.group << "/" << c.role);
        EXPECT_EQ(c.formColour, form.palette().color(c.group, c.role));
        EXPECT_EQ(c.boxColour, ui.SearchComboBox->palette().color(c.group, c.role));
        EXPECT_EQ(c.boxColour, ui.GalleryTreeView->palette().color(c.group, c.role));
    }
}

// --- The search box's prompt ------------------------------------------------------

class SearchLineEditTest : public ::testing::Test
{
protected:
    // Two fields lie one above the other. The upper one is given the grey palette and the prompt
    // by hand, and the focus is put on the lower one, so that each test begins with the search box
    // unfocused.
    void SetUp() override
    {
        window.resize(300, 60);
        edit = new OVSearchLineEdit(&window);
        edit->setGeometry(0, 0, 200, 30);
        other = new QLineEdit(&window);
        other->setGeometry(0, 30, 200, 30);
        edit->setPalette(OVSearchLineEdit::promptPalette(edit->palette()));
        edit->setText(OVSearchLineEdit::prompt());
        window.show();
        // Focus moves reliably only in a window that is on screen, so the wait comes before
        // setFocus.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        other->setFocus(Qt::OtherFocusReason);
    }
    // Looks at the active group's text colour, which is what marks the text as a prompt here.
    bool Gray() const { return edit->palette().color(QPalette::Active, QPalette::Text) == QColor(Qt::gray); }

    QWidget window;
    OVSearchLineEdit* edit = nullptr;
    QLineEdit* other = nullptr;
};

TEST_F(SearchLineEditTest, AClickIntoTheBoxSelectsThePromptOnceAndNormalTextColourReturns)
{
    ASSERT_TRUE(Gray());
    // The click brings the focus and then lands in the box. The selection has to survive the press
    // itself, which would otherwise only place the cursor.
    QTest::mouseClick(edit, Qt::LeftButton, Qt::NoModifier, QPoint(20, 10));
    EXPECT_TRUE(edit->hasFocus());
    EXPECT_FALSE(Gray());
    EXPECT_EQ(OVSearchLineEdit::prompt(), edit->selectedText()) << "typing replaces the prompt";

    // A second click puts the cursor down and selects nothing.
    QTest::mouseClick(edit, Qt::LeftButton, Qt::NoModifier, QPoint(30, 10));
    EXPECT_FALSE(edit->hasSelectedText());
    // A third click makes sure that the second did not arm the selection again.
    QTest::mouseClick(edit, Qt::LeftButton, Qt::NoModifier, QPoint(25, 10));
    EXPECT_FALSE(edit->hasSelectedText()) << "select-all is armed by the focus click only";
}

TEST_F(SearchLineEditTest, TabbingInRestoresTheColourWithoutSelectingAll)
{
    edit->setFocus(Qt::TabFocusReason);
    EXPECT_FALSE(Gray());
    // QLineEdit selects its text by itself when it is reached with Tab. That selection is dropped
    // first, so one found after the click could come only from the box's own select-all.
    edit->deselect();
    QTest::mouseClick(edit, Qt::LeftButton, Qt::NoModifier, QPoint(20, 10));
    EXPECT_FALSE(edit->hasSelectedText());
    EXPECT_EQ(OVSearchLineEdit::prompt(), edit->text()) << "the prompt stays until it is overwritten";
}

TEST_F(SearchLineEditTest, LeavingTheBoxShowsTheGrayPromptOnlyWhenNothingWasTyped)
{
    struct Case {
        QString typed;
        QString shown;
        bool gray;
    };
    // An empty box gets the prompt back. The untouched prompt counts as nothing typed and turns
    // grey again, while volcano stays in the normal colour.
    const Case cases[] = {
        {QString(), OVSearchLineEdit::prompt(), true},
        {OVSearchLineEdit::prompt(), OVSearchLineEdit::prompt(), true},
        {QStringLiteral("volcano"), QStringLiteral("volcano"), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        // Each round enters the box, replaces the text and leaves again, since the box decides
        // what to show when it loses the focus.
        edit->setFocus(Qt::TabFocusReason);
        edit->setText(c.typed);
        other->setFocus(Qt::TabFocusReason);
        EXPECT_EQ(c.shown, edit->text());
        EXPECT_EQ(c.gray, Gray());
    }
}

// --- Building the dock --------------------------------------------------------------

TEST_F(SideDockTest, TheDockStartsOnThePageSorterWithTheGalleryWaitingForItsCollections)
{
    // The constructor replaces the form's choices: tab 5 becomes 0, and page 1 of the gallery's
    // stack becomes 0.
    EXPECT_EQ(0, dock->getTabWidget()->currentIndex()) << "not the Galix tab the form selects";
    EXPECT_EQ(0, dock->getCurrentIndex());
    EXPECT_EQ(0, dock->form().GalleryDisplayStackWidget->currentIndex());
    EXPECT_EQ(6, dock->getTabWidget()->count());
    // Until the collections are reported the gallery can't be used: its tab is disabled and the
    // tree has no model to show.
    EXPECT_FALSE(dock->getTabWidget()->widget(1)->isEnabled());
    EXPECT_EQ(nullptr, tree()->model());
    EXPECT_EQ(0, dock->form().SearchComboBox->count()) << "the form's item is gone";
    // The combo box uses the dock's own line edit, so the prompt's behaviour comes from there and
    // not from a list item.
    EXPECT_EQ(dock->searchLineEdit(), dock->form().SearchComboBox->lineEdit());
    EXPECT_TRUE(dock->form().RecognitionToolButton->isHidden());
    EXPECT_FALSE(dock->form().BackToolButton->isEnabled());
    EXPECT_EQ(QStringLiteral("Search"), dock->form().SearchToolButton->text());
    EXPECT_EQ(QToolButton::MenuButtonPopup, dock->form().GalleryOptionsToolButton->popupMode());
    EXPECT_EQ(dock->optionsAction(), dock->form().GalleryOptionsToolButton->defaultAction());
    EXPECT_EQ(dock->groupsMenu(), dock->form().GroupsToolBttn->menu());

    Loaded();
    EXPECT_TRUE(dock->getTabWidget()->widget(1)->isEnabled());
    ASSERT_NE(nullptr, tree()->model());
    // Loading also selects the first row, so the tree has a current object from then on.
    EXPECT_EQ(tree()->model()->index(0, 0), tree()->currentIndex());
    EXPECT_EQ(tree()->getCurrentObject(), pane()->currentNode()) << "the pane follows the tree";
}

// The widget a drop at the point of the top-level widget goes to, found as
// the window system's drop finds it: the widget there, else the nearest one
// above it that takes drops.
QWidget* DropTargetAt(QWidget* top, const QPoint& at)
{
    // childAt gives the deepest widget at the point, or null where the top-level widget itself is
    // hit; the loop then begins with the top-level widget.
    QWidget* widget = top->childAt(at);
    // The loop has no body. It climbs from parent to parent until a widget takes drops or a window
    // is reached, so a point on something inside the list ends at the list's viewport if only that
    // takes drops.
    for (widget = widget ? widget : top; widget && !widget->isWindow() && !widget->acceptDrops();
         widget = widget->parentWidget()) {
    }
    // The climb can also end at a window that takes no drops, and then there is no target.
    return widget && widget->acceptDrops() ? widget : nullptr;
}

// Between the panel's edge and the page list lies a strip of the tab
// widget itself, beside the rows and below them. A picture dragged there
// from another program is refused there, as in the list's empty space a
// little further in, never shown as taken with nothing added.
TEST_F(SideDockTest, TheStripAlongThePageSorterRefusesADropAsTheListsEmptySpaceDoes)
{
    RegisterBuiltInAnnotationKinds();
    IFoliosetDocumentPtr lesson = NewDocument(2);
    // No main window takes part here, so the test calls the slot and emits the signal itself to
    // bring the document into the dock.
    dock->SlotCurrentDocumentChanged(lesson);
    emit dock->currentDocumentChanged(lesson);
    window.show();
    dock->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    OVGalleryTabWidget* tabs = dock->getTabWidget();
    tabs->setCurrentIndex(0);
    OVPageSorterListView* list = dock->pageSorter();
    // The list's rectangle in the window's coordinates, so that the points below can be given
    // relative to its edges.
    const QRect area(list->mapTo(&window, QPoint(0, 0)), list->size());
    // The first two points lie 2 pixels left of the list, so there must be more than 2 pixels of
    // strip or they would fall outside the window.
    ASSERT_GT(area.left(), 2);
    QMimeData picture;
    picture.setUrls({QUrl::fromLocalFile(root.path() + "/picture.png")});
    // Beside the first row, below the rows, and a little further in.
    const struct {
        QPoint at;
        QWidget* target;
    } cases[] = {
        {QPoint(area.left() - 2, area.top() + 40), tabs},
        {QPoint(area.left() - 2, area.bottom() - 10), tabs},
        {QPoint(area.left() + 1, area.bottom() - 10), list->viewport()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.at.x());
        QWidget* target = DropTargetAt(&window, c.at);
        // Checked before any event is sent, since a refusal by some other widget would prove
        // nothing about the strip.
        ASSERT_EQ(c.target, target);
        const QPoint at = target->mapFrom(&window, c.at);
        // As the window hands the drag on: the enter, then the move with the
        // answer given so far.
        QDragEnterEvent enter(at, Qt::CopyAction, &picture, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &enter);
        QDragMoveEvent move(at, Qt::CopyAction, &picture, Qt::LeftButton, Qt::NoModifier);
        // The tab widget may accept the enter in order to follow the drag, so the refusal has to
        // come with the move.
        move.setAccepted(enter.isAccepted());
        QApplication::sendEvent(target, &move);
        EXPECT_FALSE(move.isAccepted()) << "the drag shows the drop refused";
        // The drop is sent although the move was refused, to show that the widget adds nothing
        // even then.
        QDropEvent drop(at, Qt::CopyAction, &picture, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &drop);
        EXPECT_FALSE(drop.isAccepted());
        // Ends the drag, so that no state is carried into the next case.
        QDragLeaveEvent leave;
        QApplication::sendEvent(target, &leave);
    }
    EXPECT_EQ(2u, lesson->GetPageListModel()->GetNumberOfPages());
}

// The web engine costs the start memory and a thread: the dock makes the
// gallery's page with the first online address it shows.
TEST_F(SideDockTest, TheGallerysWebPageIsMadeWithTheFirstOnlineAddressItShows)
{
    EXPECT_TRUE(dock->findChildren<OVWebPage*>().isEmpty());
    // A blank address is enough to make the page and needs no network.
    dock->showWebBrowser(QStringLiteral("about:blank"));
    const QList<OVWebPage*> pages = dock->findChildren<OVWebPage*>();
    ASSERT_EQ(1, pages.size());
    EXPECT_EQ(pages.first(), dock->galleryWebView()->page());
    EXPECT_EQ(1, dock->form().GalleryDisplayStackWidget->currentIndex());
    // Goes back to the content pane and shows an address again. The page made the first time must
    // be used again and not joined by a second one.
    dock->showGalleryDisplay();
    dock->showWebBrowser(QStringLiteral("about:blank"));
    EXPECT_EQ(1, dock->findChildren<OVWebPage*>().size());
    EXPECT_EQ(pages.first(), dock->galleryWebView()->page());
}

TEST_F(SideDockTest, TheRunningVersionIsRegisteredAsTenWhenItIsEmpty)
{
    // The fixture's dock goes first, so that the one built below, with the empty collection in
    // place, is the one examined.
    dock.reset();
    CGalleryKeyedStringCollection* versions = nullptr;
    ASSERT_EQ(S_OK, CGalleryKeyedStringCollection::CreateInstance(&versions));
    CGalleryKeyedStringCollection* saved = g_pProgramVersions;
    // The global points at the test's collection only while the dock is built. It is restored
    // before the checks, so that an early return from a failed assertion can't leave it changed.
    g_pProgramVersions = versions;
    dock.reset(new OVSidePageDockWidget(&window));
    g_pProgramVersions = saved;
    // Index 0 shows that the dock added its entry as the first one to a collection that was empty.
    ASSERT_EQ(0, versions->IndexOf(L"x-orveltech-folioset"));
    EXPECT_EQ(std::wstring(L"10.0.0.0"), versions->GetString(L"x-orveltech-folioset"));
    CGalleryKeyedStringCollection::DeleteInstance(&versions);
}

// --- Gallery notifications ------------------------------------------------------------

TEST_F(SideDockTest, NotificationsFromAWorkerShowTheirFolderAndSelectTheirFiles)
{
    Loaded();
    // shownBefore is selected in the tree before the notification. The last three fields say what
    // the tree and pane show afterwards, which files wait to be selected and which tab is in
    // front.
    struct Case {
        const char* name;
        eGalleryNotificationType type;
        std::vector<CGalleryObject*> objects;
        CGalleryObject* shownBefore;
        CGalleryObject* shown;
        std::vector<CGalleryObject*> selected;
        int tab;
    };
    CGalleryObject* myContent = CGallery::GetMyContent();
    // Added files lead to their folder, are selected and bring the gallery tab forward. In one,
    // other, two the folder ends the run, so other is shown and only one is selected. A change
    // shows the folder but selects nothing and leaves the tab at 0. A refreshed collection keeps
    // the view if the shown folder belongs to it, as stock->top does; from inner the view goes to
    // My Content.
    const Case cases[] = {
        {"files added", GN_Added, {one, two}, other, inner, {one, two}, 1},
        {"a folder among the added", GN_Added, {one, other, two}, inner, other, {one}, 1},
        {"a loose file added", GN_Added, {loose}, inner, myContent, {loose}, 1},
        {"a folder changed", GN_Changed, {other}, inner, other, {}, 0},
        {"files changed", GN_Changed, {one, two}, inner, inner, {}, 0},
        {"a folder of another kind of change", GN_LanguageChange, {other}, inner, myContent, {}, 0},
        {"no objects", GN_Added, {}, inner, inner, {}, 0},
        {"its collection refreshed", GN_UpdateAndPreserveCursor, {stock->manifest()}, stock->top, stock->top, {}, 0},
        {"another collection refreshed", GN_UpdateAndPreserveCursor, {stock->manifest()}, inner, myContent, {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case sets its own starting folder and tab, as the case before has moved both.
        tree()->selectCurrentFolder(c.shownBefore);
        ASSERT_EQ(c.shownBefore, tree()->getCurrentObject());
        dock->setCurrentTab(0);
        // The accessor hands the list out as const, so the cast is needed to empty it. Otherwise
        // files left from an earlier case would pass for this one's selection.
        const_cast<GalleryObjectArray&>(pane()->pendingSelection()).RemoveAll();
        NotifyFromWorker(c.type, c.objects);
        EXPECT_EQ(c.shown, tree()->getCurrentObject());
        EXPECT_EQ(c.shown, pane()->currentNode());
        // The order counts too: the files are expected as they were notified.
        EXPECT_EQ(c.selected, Listed(pane()->pendingSelection()));
        EXPECT_EQ(c.tab, dock->getTabWidget()->currentIndex());
    }
}

// Repositories, shown with the content-creator tools: the dock finds a
// notified one by its folder, as it has no identifier.
class SideDockRepositoryTest : public SideDockTest
{
protected:
    // The order is fixed: preferences are cleared first, then the privileges and the tools are
    // switched on and the repository list is made. The dock is built again only after that.
    void SetUp() override
    {
        SideDockTest::SetUp();
        ClearGalleryPreferences();
        OVAppInfo::setRootPrivilegesForTesting(1);
        CGallery::EnableContentCreatorTools = true;
        ASSERT_EQ(S_OK, CGalleryRepositoryCollection::CreateInstance(&g_pgrcRepositories));
        GalleryPrompts prompts = GalleryPrompts::current();
        // Only the question for an existing folder is replaced; the other prompts stay as they
        // were. The answer is read from chosen when the question comes up, so it can be set
        // shortly before.
        prompts.existingFolder = [this](QWidget*, const QString&, const QString&) { return chosen; };
        GalleryPrompts::install(prompts);
        // The options menu holds Add Repository... from its start.
        dock.reset(new OVSidePageDockWidget(&window));
        Loaded();
    }
    // Works backwards: the dock goes before the repositories it shows, and the switches are turned
    // off before the base class clears the gallery.
    void TearDown() override
    {
        dock.reset();
        // What the re-check let go of goes once the GUI thread turns to it.
        QApplication::processEvents();
        // The collection lets go of its repositories before it is deleted itself.
        g_pgrcRepositories->Dispose();
        CGalleryRepositoryCollection::DeleteInstance(&g_pgrcRepositories);
        CGallery::EnableContentCreatorTools = false;
        OVAppInfo::setRootPrivilegesForTesting(-1);
        ClearGalleryPreferences();
        SideDockTest::TearDown();
    }
    // A repository folder holding one collection, "Science", whose one
    // folder has the title given; the file stamped with the time given.
    void WriteCollection(const wchar_t* title, time_t stamp)
    {
        // The earlier package object is released before a new one is made for the same folder.
        science.reset();
        science.reset(new SavedPackage(repositoryFolder + "/science", L"Science"));
        ASSERT_EQ(S_OK, science->top->GetMetadata()->GetTitle()->Add(L"en", title));
        science->Save();
        // Access and modification time are both set. With an explicit time a second write counts
        // as newer even if it follows within the same second.
        struct timeval times[2] = {{stamp, 0}, {stamp, 0}};
        // Comes after Save, which writes the file and would leave the current time on it.
        ASSERT_EQ(0, ::utimes((repositoryFolder + "/science/imsmanifest.xml").toUtf8().constData(), times));
    }
    void AddRepository()
    {
        // Must be set before the trigger, because the action asks for the folder while it runs.
        chosen = repositoryFolder;
        dock->galleryOptionsMenu()->addRepositoryAction()->trigger();
    }
    // Returns null unless there is exactly one repository, so a check against null also catches
    // one added twice.
    CGalleryRepository* Repository() const
    {
        return g_pgrcRepositories->GetCount() == 1 ? g_pgrcRepositories->GetAt(0) : nullptr;
    }

    QString repositoryFolder = root.path() + "/repository";
    QString chosen;
    std::unique_ptr<SavedPackage> science;
};

TEST_F(SideDockRepositoryTest, AnAddedRepositoryIsShownAndSelected)
{
    WriteCollection(L"Plants", 1500000000);
    ASSERT_NE(nullptr, dock->galleryOptionsMenu()->addRepositoryAction());
    // Starts on another folder, so that the move to the repository is a real change.
    tree()->selectCurrentFolder(inner);
    AddRepository();
    ASSERT_NE(nullptr, Repository());
    EXPECT_EQ(static_cast<CGalleryObject*>(Repository()), tree()->getCurrentObject());
    EXPECT_EQ(static_cast<CGalleryObject*>(Repository()), pane()->currentNode());
}

TEST_F(SideDockRepositoryTest, ACollectionOfARepositoryReadAnewKeepsItsFolderShown)
{
    WriteCollection(L"Plants", 1500000000);
    AddRepository();
    ASSERT_NE(nullptr, Repository());
    // Kept to compare with the collection read later, which is a different object.
    CGalleryManifest* before = Repository()->GetManifests()->GetAt(0);
    CGalleryActivity* folder = before->GetOrganizations()->GetAt(0)->GetActivities()->GetAt(0);
    tree()->selectCurrentFolder(folder);
    ASSERT_EQ(static_cast<CGalleryObject*>(folder), tree()->getCurrentObject());

    // Changed outside; the background re-check reads it anew.
    WriteCollection(L"Animals", 1500000100);
    // The check runs on a thread of its own with the gallery lock held. The lock is released at
    // the end of the lambda, before the GUI thread handles what was reported.
    std::thread([this] {
        CGalleryLockHold lock;
        EXPECT_TRUE(CGalleryMultiprocHelper::Check(static_cast<CGalleryObject*>(Repository())));
    }).join();
    QApplication::processEvents();
    CGalleryManifest* after = Repository()->GetManifests()->GetAt(0);
    // The collection has been replaced by a new object, so the old folder pointer no longer leads
    // anywhere in the tree. The title has changed from Plants to Animals as well, so neither of
    // the two can be used to find the folder again.
    ASSERT_NE(before, after);
    CGalleryObject* shown = tree()->getCurrentObject();
    // A null here would make the comparison below meaningless if the new folder were missing as
    // well.
    ASSERT_NE(nullptr, shown);
    EXPECT_EQ(after->GetOrganizations()->GetAt(0)->GetActivities()->GetAt(0), shown);
    EXPECT_EQ(shown, pane()->currentNode());
}

TEST_F(SideDockTest, OneChangedFileIsRedrawnInThePaneAndTwoAreNot)
{
    // With a current node the pane shows it afresh at once, which redraws
    // everything anyway.
    Loaded();
    // An invalid index leaves the tree without a current node, so the single-object redraw can be
    // told apart.
    tree()->setCurrentIndex(QModelIndex());
    // Two files come first, while changedObject is still null; the single file then sets it.
    NotifyFromWorker(GN_Changed, {one, two});
    EXPECT_EQ(nullptr, pane()->changedObject());
    NotifyFromWorker(GN_Changed, {one});
    EXPECT_EQ(one, pane()->changedObject());
}

TEST_F(SideDockTest, AFolderRemovedAndFreedBeforeTheHandlerRunsLeadsToItsParent)
{
    Loaded();
    // The new folder is the last child of inner, which is why removing the last entry below takes
    // out this one.
    CGalleryActivity* gone = mine->tree->AddFolder(mine->organization, inner, L"folder-gone", L"Gone");
    // Selecting a folder that is not involved makes the move to inner visible.
    tree()->selectCurrentFolder(other);
    CGalleryActivityCollection* children = inner->GetActivities();
    ASSERT_EQ(S_OK, children->RemoveAt(children->GetCount() - 1));
    // The worker goes on and frees the folder before the GUI thread gets
    // to the notification.
    NotifyFromWorker(GN_Removed, {gone}, [&gone] { CGalleryActivity::DeleteInstance(&gone); });
    EXPECT_EQ(inner, tree()->getCurrentObject());
}

TEST_F(SideDockTest, AFolderRemovedOnTheGuiThreadLeadsToItsNearestLivingRelative)
{
    Loaded();
    CGalleryActivity* gone = mine->tree->AddFolder(mine->organization, inner, L"folder-gone", L"Gone");
    tree()->selectCurrentFolder(other);
    CGalleryActivityCollection* children = inner->GetActivities();
    ASSERT_EQ(S_OK, children->RemoveAt(children->GetCount() - 1));
    // The expected folder is worked out after the removal and before the folder is freed, from the
    // same state the dock will find.
    CGalleryObject* relative = CGallery::GetNearestLivingRelative(gone);
    ASSERT_NE(nullptr, relative);
    // If the relative were the folder already selected, the last check would pass without the dock
    // doing anything.
    ASSERT_NE(other, relative);
    GalleryObjectArray told;
    told.Add(gone);
    // On the GUI thread the notification is handled inside the call. That is why the folder may be
    // freed right afterwards and no events are processed before the check.
    dock->GalleryNotify(GN_Removed, told);
    CGalleryActivity::DeleteInstance(&gone);
    EXPECT_EQ(relative, tree()->getCurrentObject());
}

TEST_F(SideDockTest, RemovedSearchResultsShowTheTreesCurrentNode)
{
    Loaded();
    CGallerySearchResults* results = nullptr;
    ASSERT_EQ(S_OK, CGallerySearchResults::CreateInstance(&results));
    // The dock has to recognise the removed object as the gallery's search results, so the global
    // points at the test's own object until the check is done.
    CGallerySearchResults* saved = g_pgsrSearchResults;
    g_pgsrSearchResults = results;
    tree()->selectCurrentFolder(inner);
    NotifyFromWorker(GN_Removed, {static_cast<CGalleryObject*>(results)});
    EXPECT_EQ(inner, tree()->getCurrentObject()) << "not My Content";
    // Put back before the object is deleted, so that the global never points at freed memory.
    g_pgsrSearchResults = saved;
    CGallerySearchResults::DeleteInstance(&results);
}

TEST_F(SideDockTest, ASearchFinishedElsewhereOnlyResetsTheSearchButton)
{
    Loaded();
    tree()->selectCurrentFolder(inner);
    QToolButton* search = dock->form().SearchToolButton;
    // Puts the button in the state of a running search by hand; the dock itself has started none.
    search->setText(QStringLiteral("Stop"));
    search->setEnabled(false);
    NotifyFromWorker(GN_SearchFinished, {});
    EXPECT_EQ(QStringLiteral("Search"), search->text());
    EXPECT_TRUE(search->isEnabled());
    // A search the dock did not start must not move the user away from the folder being looked at.
    EXPECT_EQ(inner, tree()->getCurrentObject());
}

// The dock's search row and options menu are the gallery's own: the box
// enables the button, a search from the pane joins the recent ones, and the
// dock writes them when it goes; the options menu follows the document.
TEST_F(SideDockTest, TheSearchRowAndTheOptionsMenuAreWiredIntoTheDock)
{
    ASSERT_NE(nullptr, dock->gallerySearch());
    ASSERT_NE(nullptr, dock->galleryOptionsMenu());
    EXPECT_EQ(static_cast<QMenu*>(dock->galleryOptionsMenu()), dock->optionsAction()->menu());
    EXPECT_NE(nullptr, dock->galleryOptionsMenu()->addCurrentPageAction());

    Loaded();
    QComboBox* box = dock->form().SearchComboBox;
    QToolButton* search = dock->form().SearchToolButton;
    // The prompt is ordinary text to the combo box, so the search row has to tell it apart from
    // real search words.
    box->setEditText(OVSearchLineEdit::prompt());
    EXPECT_FALSE(search->isEnabled()) << "the prompt is nothing to search for";
    box->setEditText(QStringLiteral("volcano"));
    EXPECT_TRUE(search->isEnabled());

    // The pane's search shows in the box; the box's list is what is kept.
    emit pane()->addSearchItem(CAtlString(L"rivers"));
    EXPECT_EQ(QStringLiteral("rivers"), box->currentText());
    // Showing a term in the edit field does not add it to the list, and the list is what gets
    // written, so the item is added here.
    box->insertItem(0, QStringLiteral("rivers"));

    // Destroying the dock is what writes the list; the preferences are read only after that.
    dock.reset();
    const CAtlString key = CAtlString(CGallery::PreferencesPath) + RECENT_SEARCH_ITEMS_FOLDER;
    bool stored = false;
    // The entries are named Item0, Item1 and so on. The loop includes the upper limit, so it finds
    // the term whether the numbering starts at 0 or 1, and it stops at the first match.
    for (int i = 0; i <= OVGallerySearch::MaxRecentSearches && !stored; ++i) {
        unsigned long status = 0;
        CAtlString name;
        name.Format(L"Item%d", i);
        stored = GetPreferenceString(PREFERENCE_SCOPE_USER, key, name, CAtlString(), &status,
                                     CGallery::PreferenceFile) == CAtlString(L"rivers");
    }
    EXPECT_TRUE(stored) << "the recent search is written when the dock goes";
    // Removes the stored searches, so that a later dock does not read them in.
    RecursivePreferenceDelete(PREFERENCE_SCOPE_USER, key, CGallery::PreferenceFile);
}

// --- The document -------------------------------------------------------------------

TEST_F(SideDockTest, ANullDocumentLeavesNoListenerOnThePreviousOne)
{
    RegisterBuiltInAnnotationKinds();
    IFoliosetDocumentPtr first = NewDocument(2);
    const PAGE_ID page = CGroupHelper::GetIDFromIndex(first.get(), tagGROUPID(), 0);
    int told = 0;
    // Starts with the real document, so that it can be empty at the end only if the signal carried
    // an empty one.
    IFoliosetDocumentPtr seen = first;
    QObject::connect(dock.get(), &OVSidePageDockWidget::CurrentDocumentChanged,
                     [&seen, &told](IFoliosetDocumentPtr shown) {
                         seen = shown;
                         ++told;
                     });
    dock->SlotCurrentDocumentChanged(first);
    emit dock->currentDocumentChanged(first);
    OVPageSorterListView* sorter = dock->pageSorter();
    sorter->setCurrentIndex(sorter->model()->index(0, 0));
    QAction* clone = sorter->menuAction(OVPageSorterListView::CloneEntry);
    // Gives the page some content, so that it is not a blank page when its thumbnail is
    // invalidated below.
    PlaceOnPage(first.get(), page, MakeInkStroke());

    dock->SlotCurrentDocumentChanged(IFoliosetDocumentPtr());
    // One signal for the first document and one for the empty one.
    EXPECT_EQ(2, told);
    EXPECT_FALSE(seen) << "the attachments tab hears of the empty document too";
    // Disabling the entry by hand sets a trap: if the list still listened to the first document,
    // the invalidated thumbnail would make it update the menu entry and enable it again.
    clone->setEnabled(false);
    first->GetNotifier()->InvalidateThumbnail(page);
    EXPECT_FALSE(clone->isEnabled()) << "the old document's pages no longer reach the list";
}

// --- The attachments panel, docking and auto-hide ------------------------------------

TEST_F(SideDockTest, MovingTheAttachmentsRowsAndBackRestoresTheirOrder)
{
    QLayout* rows = dock->attachmentsTab()->layout();
    ASSERT_EQ(3, rows->count());
    // The layout items themselves are remembered, so the checks below follow the same three rows
    // and not just rows of the same kind.
    QLayoutItem* list = rows->itemAt(0);
    QLayoutItem* buttons = rows->itemAt(1);
    QLayoutItem* box = rows->itemAt(2);
    ASSERT_TRUE(list->widget());

    dock->moveGallerySearch(true);
    EXPECT_EQ(list, rows->itemAt(0)) << "the built order has the list first: nothing moves";
    EXPECT_TRUE(dock->gallerySearchAtTop());

    // Moves the last row to the front: list, buttons, box becomes box, list, buttons.
    dock->moveGallerySearch(false);
    EXPECT_EQ(box, rows->itemAt(0));
    EXPECT_EQ(list, rows->itemAt(1));
    EXPECT_FALSE(dock->gallerySearchAtTop());
    // A second move of the last row would give buttons, box, list, so the box staying in front
    // shows that the repeated call was ignored.
    dock->moveGallerySearch(false);
    EXPECT_EQ(box, rows->itemAt(0)) << "the same place told again moves nothing more";
    EXPECT_EQ(buttons, rows->itemAt(2));
    // Called twice for the same reason in the other direction; the order has to be the one first
    // built.
    dock->moveGallerySearch(true);
    dock->moveGallerySearch(true);
    EXPECT_EQ(list, rows->itemAt(0));
    EXPECT_EQ(buttons, rows->itemAt(1));
    EXPECT_EQ(box, rows->itemAt(2));
}

TEST_F(SideDockTest, TheTabsSideFollowsTheLayoutDirection)
{
    struct Case {
        Qt::LayoutDirection direction;
        bool left;
        QTabWidget::TabPosition position;
    };
    // Left and right swap with the layout direction: setTabsLeft gives West when reading left to
    // right and East when reading right to left.
    const Case cases[] = {
        {Qt::LeftToRight, true, QTabWidget::West},
        {Qt::LeftToRight, false, QTabWidget::East},
        {Qt::RightToLeft, true, QTabWidget::East},
        {Qt::RightToLeft, false, QTabWidget::West},
    };
    for (const Case& c : cases) {
        // The direction belongs to the whole application, so it is set back after the loop for the
        // tests that follow.
        QApplication::setLayoutDirection(c.direction);
        if (c.left)
            dock->setTabsLeft();
        else
            dock->setTabsRight();
        EXPECT_EQ(c.position, dock->getTabWidget()->tabPosition()) << c.direction << " " << c.left;
    }
    QApplication::setLayoutDirection(Qt::LeftToRight);
}

TEST_F(SideDockTest, TheThreeAutoHideBoxesAgreeAndReportChanges)
{
    std::vector<int> reported;
    QObject::connect(dock.get(), &OVSidePageDockWidget::autoHideSideTab,
                     [&reported](int state) { reported.push_back(state); });
    // One call has to reach the boxes on three different tabs, as the user sees just one of them
    // at a time.
    dock->autoHideSlot(true);
    EXPECT_TRUE(dock->form().pageSorterCheckBox->isChecked());
    EXPECT_TRUE(dock->form().galleryCheckBox->isChecked());
    EXPECT_TRUE(dock->attachmentsTab()->autoHideBox()->isChecked());
    dock->autoHideSlot(false);
    EXPECT_FALSE(dock->form().galleryCheckBox->isChecked());
    EXPECT_FALSE(dock->attachmentsTab()->autoHideBox()->isChecked());
    // Only asks that something was reported, as setting several boxes may report more than once.
    EXPECT_FALSE(reported.empty());
    reported.clear();
    // Ticking one box, as a user would, has to give exactly one report: the other boxes follow
    // without adding their own.
    dock->form().galleryCheckBox->setCheckState(Qt::Checked);
    EXPECT_EQ(std::vector<int>{Qt::Checked}, reported);

    int moves = 0;
    QObject::connect(dock.get(), &OVSidePageDockWidget::moveSideDockWidget, [&moves] { ++moves; });
    // Emitted directly, as only the way from the tab widget to the dock's own signal is tested
    // here.
    emit dock->getTabWidget()->moveSideDockButtonPressed();
    EXPECT_EQ(1, moves);
}

// --- The gallery item properties dialog and the groups menu ----------------------------

TEST_F(SideDockTest, ThePropertiesDialogShowsClosesAndIgnoresWhatItMust)
{
    // Without an object there is nothing to show, so no dialog is made.
    dock->SlotShowGalleryPropertiesDlg(nullptr, false);
    EXPECT_EQ(nullptr, dock->galleryPropertiesDialog());
    dock->SlotUpdateGalleryPropertiesDlg(one, false, true);
    EXPECT_EQ(nullptr, dock->galleryPropertiesDialog()) << "an update makes no dialog";

    dock->SlotShowGalleryPropertiesDlg(one, false);
    ASSERT_NE(nullptr, dock->galleryPropertiesDialog());
    EXPECT_TRUE(dock->galleryPropertiesDialog()->isVisible());
    EXPECT_EQ(dock.get(), dock->galleryPropertiesDialog()->parentWidget());

    // Hiding keeps the dialog object, and the update has to look at its visibility and not just at
    // whether it exists.
    dock->galleryPropertiesDialog()->hide();
    dock->SlotUpdateGalleryPropertiesDlg(two, false, false);
    EXPECT_NE(nullptr, dock->galleryPropertiesDialog()) << "a hidden dialog is left alone";

    dock->galleryPropertiesDialog()->show();
    // The same call as before, now with the dialog visible: this time the dialog is closed and the
    // dock forgets it.
    dock->SlotUpdateGalleryPropertiesDlg(two, false, false);
    EXPECT_EQ(nullptr, dock->galleryPropertiesDialog());
}

TEST_F(SideDockTest, WithoutGroupsTheMenuHoldsOnlyEditGroups)
{
    int edits = 0;
    QObject::connect(dock.get(), &OVSidePageDockWidget::showEditGroupView, [&edits] { ++edits; });
    // The menu is prepared when it is about to open. The signal is emitted by hand, so that no
    // popup has to be shown.
    emit dock->groupsMenu()->aboutToShow();
    ASSERT_EQ(1, dock->groupsMenu()->actions().size());
    EXPECT_EQ(dock->editGroupsAction(), dock->groupsMenu()->actions().at(0));
    dock->editGroupsAction()->trigger();
    EXPECT_EQ(1, edits);
}

TEST_F(SideDockTest, TheWebPageAndTheContentPaneShareTheStack)
{
    dock->showWebBrowser(QStringLiteral("about:blank"));
    EXPECT_EQ(1, dock->form().GalleryDisplayStackWidget->currentIndex());
    // The signal comes from the pane itself, which shows that the dock listens to it and turns the
    // stack back to page 0.
    emit pane()->showGalleryDisplay();
    EXPECT_EQ(0, dock->form().GalleryDisplayStackWidget->currentIndex());
}

// --- Attachment links ---------------------------------------------------------------------

class AttachmentLinkTest : public ::testing::Test
{
protected:
    // Puts a small script named xdg-open in front of the real one, so that an address opened
    // through the desktop is written to a file and no browser starts.
    void SetUp() override
    {
        AppTestEnvironment::resetForNewWindow();
        QDir().mkpath(folder.path() + "/bin");
        // An opener that writes down what it was given.
        QFile opener(folder.path() + "/bin/xdg-open");
        ASSERT_TRUE(opener.open(QIODevice::WriteOnly));
        // Each argument goes on its own line, and the file is appended to, so a second run would
        // not hide the first.
        opener.write(QString("#!/bin/sh\nprintf '%s\\n' \"$@\" >> '%1/opened'\n").arg(folder.path()).toUtf8());
        opener.close();
        // Without the execute permission the script would be passed over in the search of PATH.
        opener.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        savedPath = qgetenv("PATH");
        // The script's folder comes first in PATH, so it is found before an installed opener. The
        // old value is kept behind it because the script and other programs still need it.
        qputenv("PATH", (folder.path() + "/bin:").toLocal8Bit() + savedPath);
        window.reset(new CMainWindow(nullptr, args));
    }
    void TearDown() override
    {
        // The window is closed while the changed PATH is still in force, so nothing it starts on
        // its way out gets the real opener.
        window.reset();
        qputenv("PATH", savedPath);
    }
    // The opener is a separate process that may still be running when the link call returns, so
    // this waits up to 10 seconds for its file to have content. The line break the script adds is
    // trimmed off.
    QString opened()
    {
        QFile file(folder.path() + "/opened");
        // A run that never wrote shows as an empty answer below.
        (void)QTest::qWaitFor([&file] { return file.exists() && file.size() > 0; }, 10000);
        if (!file.open(QIODevice::ReadOnly))
            return QString();
        return QString::fromUtf8(file.readAll()).trimmed();
    }

    QTemporaryDir folder;
    QByteArray savedPath;
    OVCommandArgs args = AppTestEnvironment::quietStartArguments();
    std::unique_ptr<CMainWindow> window;
};

TEST_F(AttachmentLinkTest, AnAttachmentsLinkRunsTheAttachmentThroughTheSideDock)
{
    IFoliosetDocumentPtr document = window->currentDocument();
    ASSERT_TRUE(document);
    document->GetAttachmentsController()->AddURL(CAtlString(L"Museum"), CAtlString(L"http://museum.example/"));
    CAtlArray<tagATTACHMENT_ID> ids;
    document->GetAttachmentsModel()->GetAttachmentIDs(ids);
    // With exactly one attachment, ids[0] below is certain to be the one just added.
    ASSERT_EQ(1u, ids.GetCount());
    boost::shared_ptr<IPublicAttachmentInfo> info;
    ASSERT_TRUE(SUCCEEDED(document->GetAttachmentsModel()->GetAttachmentInfo(ids[0], &info)));
    // The link names the attachment by the file it is stored under and not by its title Museum, so
    // the stored name has to be looked up.
    const QString stored = QString(COrvelFilePath(info->GetRawFilePath()).GetFileName());
    ASSERT_FALSE(stored.isEmpty());

    // The unknown name is tried first: it must fail, and the opener's file is then still missing
    // when the valid link runs.
    EXPECT_TRUE(FAILED(window->OpenFSFileLink(CAtlString(L"attachments/no-such-file.url"))));
    EXPECT_EQ(S_OK, window->OpenFSFileLink(CAtlString((QStringLiteral("attachments/") + stored).toStdWString().c_str())));
    // Compares only the beginning, so that a trailing slash makes no difference.
    EXPECT_TRUE(opened().startsWith(QStringLiteral("http://museum.example"))) << opened().toStdString();
}

} // namespace
