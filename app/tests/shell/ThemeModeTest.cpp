// Theme mode: entering and leaving it on the current document, saving the
// theme page into the user's own gallery content, replacing an edited theme
// item, the notices about objects a theme cannot hold, and applying a theme
// file with the scope dialog. A fake gallery and fake theme-item writers
// stand in for the gallery and the item files.
#include "AnnProp.h"
#include "AnnotationKinds.h"
#include "AppTestEnvironment.h"
#include "FoliosetThemeMode.h"
#include "FoliosetThemeView.h"
#include "Gallery.h"
#include "GalleryActivity.h"
#include "GalleryFile.h"
#include "GalleryItemFileHelper.h"
#include "GalleryManifest.h"
#include "GalleryOrganization.h"
#include "GalleryState.h"
#include "GalleryTheme.h"
#include "IDocumentCommandsView.h"
#include "IDocumentUIState.h"
#include "IGroupListModel.h"
#include "IPageListController.h"
#include "IPageListModel.h"
#include "MainWindow.h"
#include "NotePageModel.h"
#include "OVAppInfo.h"
#include "OVCommandArgs.h"
#include "OVGalleryTabWidget.h"
#include "OVSidePageDockWidget.h"
#include "OVUseThemeDialog.h"
#include "UndoRedoManager.h"
#include "UnixWinEmul.h"
#include "xmlannotation.h"
#include "WhiteBoardView.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QUrl>
#include <QMimeData>
#include <QClipboard>
#include <QFile>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTimer>

#include <memory>
#include <vector>

namespace {

// An item of a collection whose manifest file is /gallery/imsmanifest.xml.
struct GalleryItem
{
    // Builds the chain manifest, organization, folder, file. Each link is made in both directions:
    // the child is told its parent and is also added to the parent's list, so the item can be
    // reached from either end.
    explicit GalleryItem(const wchar_t* href)
    {
        CGalleryManifest::CreateInstance(&manifest);
        manifest->SetXmlPath(L"/gallery/imsmanifest.xml");
        CGalleryOrganization* organization = nullptr;
        CGalleryOrganization::CreateInstance(&organization);
        organization->SetManifest(manifest);
        manifest->GetOrganizations()->Add(organization);
        CGalleryActivity* folder = nullptr;
        CGalleryActivity::CreateInstance(&folder);
        folder->SetOrganization(organization);
        organization->GetActivities()->Add(folder);
        CGalleryFile::CreateInstance(&file);
        file->SetParent(folder);
        file->SetHref(href);
        folder->GetFiles()->Add(file);
    }
    // Only the manifest is disposed of and deleted here; the organization, folder and file get no
    // delete of their own. The file pointer must not be used once the item is gone.
    ~GalleryItem()
    {
        manifest->Dispose();
        CGalleryManifest::DeleteInstance(&manifest);
    }
    CGalleryManifest* manifest = nullptr;
    CGalleryFile* file = nullptr;
};

// The user's own content: what was added (the item's name, with the file
// checked to be a theme item while it still exists) and what was deleted.
struct FakeGallery : IGalleryContentOperations
{
    // Records the files before returning addResult, so an addition that is made to fail still
    // shows up in added. Tests that use E_FAIL count on that.
    HRESULT AddFilePathsToGallery(CGalleryActivity* folder, CAtlArray<COrvelFilePath>& files,
                                  CAtlArray<COrvelFilePath>&, bool notify) override
    {
        EXPECT_EQ(content, folder);
        EXPECT_TRUE(notify);
        for (size_t i = 0; i < files.GetCount(); ++i) {
            EXPECT_EQ(GALLERY_ITEM_THEME, CGalleryItemFileHelper::GetGalleryItemType(files[i]));
            added << QString(files[i].GetBaseFileName());
            // The full path is kept so that a test can check afterwards whether the temporary file
            // was removed.
            temporary << QString(files[i].GetFilePathString());
        }
        return addResult;
    }
    HRESULT DeleteObjectsFromGallery(CAtlArray<CGalleryObject*>& objects) override
    {
        // The pointers are stored for comparison only; nothing here follows them, so it does not
        // matter whether the objects outlive the call.
        for (size_t i = 0; i < objects.GetCount(); ++i)
            deleted.push_back(objects[i]);
        return S_OK;
    }

    // CreateInstance hands its result back through an out parameter; wrapping it in a function
    // lets content be filled by a member initializer.
    static CGalleryActivity* NewFolder()
    {
        CGalleryActivity* folder = nullptr;
        CGalleryActivity::CreateInstance(&folder);
        return folder;
    }
    ~FakeGallery() { CGalleryActivity::DeleteInstance(&content); }

    // The same folder is installed as g_pgaMyContentActivity in SetUp, which is why
    // AddFilePathsToGallery can insist on receiving exactly this pointer.
    CGalleryActivity* content = NewFolder();
    QStringList added;
    QStringList temporary;
    std::vector<CGalleryObject*> deleted;
    // Set to a failure code to play a gallery that refuses the new item.
    HRESULT addResult = S_OK;
};

class ThemeModeTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        AppTestEnvironment::resetForNewWindow();
        // As the program does at start: theme backgrounds are grouped
        // objects, and copies of objects are made by their kinds.
        RegisterBuiltInAnnotationKinds();
        // Message texts are collected in the order the boxes come up; tests compare the whole
        // list, so an extra or a missing notice fails them.
        SetAfxMessageBoxHook([this](QMessageBox& box) { boxes << box.text(); });
        // The fake gallery and its content folder are in place before the window is made.
        CGallery::SetContentOperations(&gallery);
        g_pgaMyContentActivity = gallery.content;
        window.reset(new CMainWindow(nullptr, args));
        window->setDocumentCommandsView(&view);
        controller = window->getThemeController();
        // A fatal failure in SetUp makes the test framework skip the test body, so the tests can
        // use controller without checking it again.
        ASSERT_NE(nullptr, controller);
        // The dock's panels: page sorter, gallery, attachments, properties.
        for (const char* name : {"sorter", "gallery", "attachments", "properties"})
            tabs()->addTab(new QWidget, QString::fromLatin1(name));
    }

    void TearDown() override
    {
        // The window goes first, while the gallery and the message hook are still installed. Left
        // to the destructors, gallery would go before window, because members are destroyed in
        // reverse order of declaration.
        window.reset();
        CGallery::SetContentOperations(nullptr);
        g_pgaMyContentActivity = nullptr;
        // The hook captured this fixture, so it has to be taken out before the fixture is
        // destroyed.
        SetAfxMessageBoxHook(AfxMessageBoxHook());
    }

    // Asks the window anew at each call, so the helpers built on it follow a change of the current
    // document.
    IFoliosetDocumentPtr document() { return window->currentDocument(); }
    unsigned pages() { return document()->GetPageListModel()->GetNumberOfPages(); }
    PAGE_ID currentPage() { return document()->GetDocUIState()->GetCurrentPage(); }
    OVGalleryTabWidget* tabs() { return window->sideDock()->getTabWidget(); }
    boost::shared_ptr<INotePageModel> model(const PAGE_ID& page)
    {
        return document()->GetPageListModel()->GetPageModel(page);
    }
    CAnnotationArray objectsOf(const PAGE_ID& page)
    {
        CAnnotationArray objects;
        model(page)->GetAnnotationArray(objects);
        return objects;
    }
    static bool isThemeText(IAnnotation4Base* object)
    {
        // The text counts as theme text only if property 90 can be read and is true; an object
        // that fails the read is simply not one.
        CBoolProp flag(90, false);
        return SUCCEEDED(object->GetProperty(&flag)) && flag.m_value;
    }
    // A rectangle read from its markup, so that it can be copied.
    static CComPtr<IAnnotation4Base> rectangle()
    {
        CComPtr<IAnnotation4Base> object;
        // EXPECT rather than ASSERT, because a fatal assertion can only be used in a function
        // returning void. After a failure the pointer returned may be null.
        EXPECT_EQ(S_OK, CXMLAnnotationHelper::CreateAnnotationFromXMLText(
                            "<rect x=\"5\" y=\"6\" width=\"50\" height=\"40\" stroke=\"#000000\"/>", nullptr,
                            &object, false));
        return object;
    }
    // Puts a new rectangle on top of the page's foreground. Without a link it is a plain shape;
    // with one it becomes interactive, and the link is set before the page gets the object.
    CComPtr<IAnnotation4Base> place(const PAGE_ID& page, const wchar_t* link = nullptr)
    {
        CComPtr<IAnnotation4Base> object = rectangle();
        if (link)
            object->PutProperty(CStringProp(PROPID_LINK, CAtlString(link)));
        auto* target = dynamic_cast<CNotePageModel*>(model(page).get());
        // Two steps: the master list takes the object and gives back its id, and the foreground is
        // then handed that id.
        EXPECT_EQ(S_OK, target->AddToForeground(target->AddToMasterList(object.p, true), CNotePageModel::kOnTop));
        return object;
    }
    // A theme item with the fill, saved from the current page, whose own
    // fill is put back.
    COrvelFilePath themeItem(const QString& name, COLORREF fill)
    {
        auto* page = dynamic_cast<CNotePageModel*>(model(currentPage()).get());
        // The fill is set on the live page, so the old brush is kept and put back; the tests later
        // compare this page's background with the theme's.
        const SDBrushConfigure before = page->GetBackgroundBrush();
        EXPECT_TRUE(page->SetBackgroundColor(fill));
        CGalleryTheme design;
        design.m_pDoc = document().get();
        design.m_ThemePageID = currentPage();
        design.m_strThemeName = CAtlString(name);
        const COrvelFilePath saved = CGalleryThemeHelper::CreateNewGalleryThemeObject(design);
        EXPECT_TRUE(page->SetBackgroundBrush(before));
        const QString path = folder.path() + "/" + name + ".galleryitem";
        // Moves the saved item into the temporary folder, which is deleted with the fixture. The
        // new base name becomes the theme name, such as "sea" for sea.galleryitem. The rename
        // fails if the target exists, so a name can be used once per test.
        EXPECT_TRUE(QFile::rename(QString(saved.GetFilePathString()), path));
        return COrvelFilePath(CAtlString(path));
    }

    void expectInThemeMode()
    {
        EXPECT_TRUE(OVAppInfo::applicationInfo()->inThemeMode);
        EXPECT_FALSE(OVAppInfo::applicationInfo()->inGroupView);
        EXPECT_TRUE(document()->GetThemeDesignMode());
        EXPECT_FALSE(tabs()->isTabEnabled(0));
        EXPECT_FALSE(tabs()->isTabEnabled(2));
        EXPECT_EQ(3, tabs()->currentIndex());
        EXPECT_EQ(static_cast<QWidget*>(controller->getThemeView()), window->centralStack()->currentWidget());
        // The theme view borrows the window's own whiteboard instead of making a second one;
        // expectLeft checks that it is back in the central stack.
        EXPECT_EQ(window->whiteboardView(), controller->getThemeView()->whiteboardWidget());
        EXPECT_FALSE(controller->themePage().IsEmpty());
    }

    // Both values have to be read before theme mode is entered, since entering adds a page and
    // makes it current.
    void expectLeft(unsigned pagesBefore, const PAGE_ID& pageBefore)
    {
        EXPECT_FALSE(OVAppInfo::applicationInfo()->inThemeMode);
        EXPECT_FALSE(document()->GetThemeDesignMode());
        EXPECT_TRUE(tabs()->isTabEnabled(0));
        EXPECT_TRUE(tabs()->isTabEnabled(2));
        EXPECT_EQ(window->whiteboardView(), window->centralStack()->currentWidget());
        EXPECT_EQ(pagesBefore, pages());
        EXPECT_EQ(QString(pageBefore), QString(currentPage()));
    }

    // Counts the calls that end an edit in progress. It is declared before window, so it also
    // outlives it.
    struct RecordingView : IDocumentCommandsView
    {
        void FinishEditing() override { ++finished; }
        int finished = 0;
    } view;
    OVCommandArgs args = AppTestEnvironment::quietStartArguments();
    std::unique_ptr<CMainWindow> window;
    FoliosetThemeController* controller = nullptr;
    FakeGallery gallery;
    QTemporaryDir folder;
    QStringList boxes;
};

} // namespace

TEST_F(ThemeModeTest, NewThemeSavedWithoutANameBecomesCustomAndLeavesNothingBehind)
{
    // Taken before entering, to show that the round trip through theme mode leaves no trace.
    const unsigned pagesBefore = pages();
    const PAGE_ID pageBefore = currentPage();
    const unsigned undoBefore = document()->GetUndoRedoManager()->GetUndoCount();

    EXPECT_EQ(0, controller->CreateNewTheme(document()));
    expectInThemeMode();
    EXPECT_EQ(pagesBefore + 1, pages());
    // The design page starts with the theme text alone.
    const CAnnotationArray made = objectsOf(controller->themePage());
    // Fatal, because the next check indexes the first element.
    ASSERT_EQ(1u, made.GetCount());
    EXPECT_TRUE(isThemeText(made[0]));
    EXPECT_TRUE(model(controller->themePage())->IsThemeDesignPage());
    EXPECT_EQ(QStringLiteral("Custom"), controller->getThemeView()->themeName());

    // An empty name falls back to the one the view was already showing, "Custom".
    controller->SlotSaveClicked(QString());
    EXPECT_EQ(1, view.finished);
    EXPECT_EQ(QStringList{"Custom"}, gallery.added);
    ASSERT_EQ(1, gallery.temporary.size());
    // The item file is needed only while the gallery takes it in; by the time saving returns it
    // has been deleted.
    EXPECT_FALSE(QFile::exists(gallery.temporary[0]));
    // A new theme replaces nothing, so no deletion may be asked for.
    EXPECT_TRUE(gallery.deleted.empty());
    expectLeft(pagesBefore, pageBefore);
    // The design page was added and removed again, yet neither step may appear in the undo
    // history.
    EXPECT_EQ(undoBefore, document()->GetUndoRedoManager()->GetUndoCount());
}

TEST_F(ThemeModeTest, CancellingKeepsPagesUndoHistoryAndThePreviousPage)
{
    const unsigned pagesBefore = pages();
    const PAGE_ID pageBefore = currentPage();
    const unsigned undoBefore = document()->GetUndoRedoManager()->GetUndoCount();
    // A COLORREF keeps red in its lowest byte: this one is red 0x20, green 0x60, blue 0x80.
    const COLORREF sea = 0x806020;
    // Made after the undo count was read, so the final comparison also covers the fill being
    // changed and put back here.
    const COrvelFilePath item = themeItem("sea", sea);
    controller->UseThemeToCreateNewTheme(document(), item);
    expectInThemeMode();
    // The mode tells how the design was started: 3 from a theme item, 2 by editing an item, 1 from
    // a page.
    EXPECT_EQ(3, controller->mode());
    EXPECT_EQ(sea, model(controller->themePage())->GetBackgroundColor());
    EXPECT_EQ(QStringLiteral("sea"), controller->getThemeView()->themeName());

    controller->getThemeView()->cancelButton()->click();
    expectLeft(pagesBefore, pageBefore);
    EXPECT_EQ(undoBefore, document()->GetUndoRedoManager()->GetUndoCount());
    EXPECT_TRUE(gallery.added.isEmpty());
}

// The design page goes in after the current page; taking it out again must
// not leave the teacher on the page after theirs.
TEST_F(ThemeModeTest, CancellingOnTheSecondOfThreePagesComesBackToTheSecond)
{
    const tagGROUPID group = document()->GetGroupListModel()->GetGroupFromIndex(0);
    const PAGE_ID second = document()->GetPageListController()->AddPageWithGroup(group, 0xFFFFFFFFu, false);
    document()->GetPageListController()->AddPageWithGroup(group, 0xFFFFFFFFu, false);
    // One page to begin with and two added. The third page matters: without a page behind the
    // second, landing one too far could not be noticed.
    ASSERT_EQ(3u, pages());
    document()->GetDocUIState()->SetCurrentPage(second, true, false);
    ASSERT_EQ(QString(second), QString(currentPage()));

    EXPECT_EQ(0, controller->CreateNewTheme(document()));
    expectInThemeMode();
    controller->getThemeView()->cancelButton()->click();
    expectLeft(3u, second);
}

TEST_F(ThemeModeTest, EditedThemeIsReplacedOnlyWhenTheNewItemWasAdded)
{
    GalleryItem item(L"old.galleryitem");
    CGalleryFile& edited = *item.file;
    // The failing round comes first: it must leave the edited item usable, because the second
    // round edits the same one.
    for (HRESULT result : {E_FAIL, S_OK}) {
        SCOPED_TRACE(result);
        gallery.addResult = result;
        // Only deleted is cleared between rounds; added keeps growing, which is why "old" is
        // expected twice at the end.
        gallery.deleted.clear();
        controller->EditTheme(document(), &edited);
        EXPECT_EQ(2, controller->mode());
        // The name comes from the item's href: old.galleryitem gives "old".
        EXPECT_EQ(QStringLiteral("old"), controller->getThemeView()->themeName());
        controller->getThemeView()->saveButton()->click();
        if (FAILED(result))
            EXPECT_TRUE(gallery.deleted.empty());
        else
            EXPECT_EQ(std::vector<CGalleryObject*>{&edited}, gallery.deleted);
        // Theme mode is left in both rounds, even when the gallery refused the item.
        EXPECT_FALSE(OVAppInfo::applicationInfo()->inThemeMode);
    }
    EXPECT_EQ((QStringList{"old", "old"}), gallery.added);
}

TEST_F(ThemeModeTest, PageThemeWarnsOncePerAnimatedObjectAndAboutInteractiveObjects)
{
    // This local hides the fixture's model() inside the test; place() and objectsOf() still call
    // the function.
    auto* model = dynamic_cast<CNotePageModel*>(window->GetCurrentPageModel());
    ASSERT_NE(nullptr, model);
    // Rounds 0, 1 and 2 make animated shapes and round 3 a plain one, so three animation notices
    // are due.
    for (int i = 0; i < 4; ++i) {
        CComPtr<IAnnotation4Base> object = rectangle();
        if (i < 3)
            object->PutProperty(CStringProp(PROPID_ANIMATIONTYPE, CAtlString(L"Spin")));
        const ANNOTATION_ID id = model->AddToMasterList(object.p, true);
        ASSERT_EQ(S_OK, model->AddToForeground(id, CNotePageModel::kOnTop));
    }
    // A linked shape is interactive.
    place(currentPage(), L"page://1");
    EXPECT_EQ(0, controller->UsePageToCreateNewTheme(document()));
    const QString animation = "Folioset software will remove all animation objects from the theme.";
    EXPECT_EQ((QStringList{"All interactive annotations will be removed from the theme background!", animation,
                           animation, animation}),
              boxes);
    expectInThemeMode();
    EXPECT_EQ(1, controller->mode());
    // The design page holds the theme text and everything of the page but
    // the linked shape.
    EXPECT_EQ(5u, objectsOf(controller->themePage()).GetCount());
    EXPECT_EQ(5u, model->GetForegroundAnnotationCount());
    EXPECT_EQ(QString(model->GetPageName()), controller->getThemeView()->themeName());

    // Saving a design that holds an interactive object warns again and
    // goes on.
    place(controller->themePage(), L"http://example.invalid/");
    // Cleared so that the list holds only what saving says; no animation notice is expected this
    // time.
    boxes.clear();
    controller->SlotSaveClicked(QStringLiteral("Mine"));
    EXPECT_EQ(QStringList{"All interactive annotations will be removed from the theme background!"}, boxes);
    EXPECT_EQ(QStringList{"Mine"}, gallery.added);
}

// A theme pasted onto the page is used as Use Theme uses it: its scope is
// asked for, and a cancel changes nothing.
TEST_F(ThemeModeTest, APastedThemeAsksForItsScopeAsUseThemeDoes)
{
    const COLORREF sky = 0xF0C080;
    const COrvelFilePath theme = themeItem("sky", sky);
    const COLORREF before = model(currentPage())->GetBackgroundColor();
    // If the two colours were equal, the later checks could not tell an applied theme from an
    // ignored one.
    ASSERT_NE(sky, before);
    auto* board = qobject_cast<CWhiteBoardView*>(window->whiteboardView());
    ASSERT_NE(nullptr, board);
    // Cancelling comes first, because accepting changes the background that before describes.
    for (bool cancel : {true, false}) {
        SCOPED_TRACE(cancel ? "cancelled" : "current page");
        // The clipboard takes ownership of the data, so each round needs a new object.
        auto* data = new QMimeData;
        data->setUrls({QUrl::fromLocalFile(QString(theme.GetFilePathString()))});
        QApplication::clipboard()->setMimeData(data);
        bool asked = false;
        // Queued before the paste and run by the dialog's own event loop, since the paste does not
        // return while the modal dialog is open.
        QTimer::singleShot(0, [&asked, cancel] {
            auto* dialog = qobject_cast<OVUseThemeDialog*>(QApplication::activeModalWidget());
            asked = dialog != nullptr;
            if (!dialog)
                return;
            if (cancel) {
                dialog->reject();
                return;
            }
            dialog->choice(1)->setChecked(true);
            dialog->accept();
        });
        board->SlotOnPaste();
        // If no dialog came up, the timer is still pending; running it here lets it finish while
        // asked, which it holds by reference, is still in scope.
        QCoreApplication::processEvents();
        EXPECT_TRUE(asked) << "no scope was asked for";
        EXPECT_EQ(cancel ? before : sky, model(currentPage())->GetBackgroundColor());
    }
    // The clipboard belongs to the whole application, so later tests would otherwise find this
    // file on it.
    QApplication::clipboard()->clear();
}

TEST_F(ThemeModeTest, UsingAThemeAppliesItOnlyWithAChosenScope)
{
    const COLORREF sky = 0xF0C080;
    const COrvelFilePath theme = themeItem("sky", sky);
    const COLORREF before = model(currentPage())->GetBackgroundColor();
    ASSERT_NE(sky, before);
    enum Answer { Cancel, NoScope, CurrentPage };
    // The one answer that changes the page comes last, so before stays the right expectation for
    // the first two.
    for (Answer answer : {Cancel, NoScope, CurrentPage}) {
        QTimer::singleShot(0, [answer] {
            auto* dialog = qobject_cast<OVUseThemeDialog*>(QApplication::activeModalWidget());
            // A fatal failure here leaves only this lambda, not the test.
            ASSERT_NE(nullptr, dialog);
            EXPECT_EQ(QStringLiteral("Insert Theme"), dialog->windowTitle());
            // All pages is offered first; nothing is chosen until OK.
            EXPECT_TRUE(dialog->choice(3)->isChecked());
            EXPECT_EQ(0, dialog->getThemeScope());
            if (answer == Cancel) {
                dialog->reject();
                return;
            }
            if (answer == NoScope) {
                // A checked radio button in an exclusive group cannot be unchecked directly, so
                // exclusivity is switched off first. OK then arrives with no scope chosen.
                dialog->choice(3)->setAutoExclusive(false);
                dialog->choice(3)->setChecked(false);
                EXPECT_EQ(0, dialog->getThemeScope());
            } else {
                dialog->choice(1)->setChecked(true);
            }
            dialog->accept();
        });
        // Returns 0 for all three answers, so the page's colour is what shows whether the theme
        // was applied.
        EXPECT_EQ(0, controller->UseTheme(document(), theme));
        EXPECT_EQ(answer == CurrentPage ? sky : before, model(currentPage())->GetBackgroundColor());
    }
    EXPECT_FALSE(OVAppInfo::applicationInfo()->inThemeMode);
}
