/*
 * Exercises text editing in CWhiteBoardView, from opening an editor on a text object to the words
 * landing on the page, along with the format commands and the marks for links. The fixture tests
 * run against fake services, whose log and recorded page calls show what the view asked for. The
 * later tests swap in a real page, so a click passes through the current tool, the editor and the
 * page model, and the result is read back from the model. The tool manager, settings and override
 * cursor stack are shared by the whole process, so tests set or measure them before relying on
 * them.
 */
#include "TextEditTestSupport.h"

#include "AnnProp.h"
#include "AnnotationFactory.h"
#include "INotePageSelection.h"
#include "IPageListModel.h"
#include "IWhiteboardPage3.h"
#include "NotePageSelection.h"
#include "Painter.h"
#include "Properties.h"
#include "PropertiesTabConfigurator.h"
#include "RichEditToolBar.h"
#include "ShowLinksLayer.h"
#include "TextSpans.h"
#include "ToolManager.h"
#include "WhiteboardPage.h"

#include <QAction>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPointer>
#include <QTemporaryDir>

#include <algorithm>

namespace {

// Qt exposes only the top of the override cursor stack, so the depth is found by popping it empty
// and then pushing the cursors back. The stack ends as it began, and an empty stack gives 0.
int OverrideCursorDepth()
{
    int depth = 0;
    std::vector<QCursor> cursors;
    while (QApplication::overrideCursor()) {
        // The cursor is copied before the restore, which destroys the one the pointer refers to.
        cursors.push_back(*QApplication::overrideCursor());
        QApplication::restoreOverrideCursor();
        ++depth;
    }
    // Cursors were collected from the top down, so they go back in reverse. With Wait below Blank,
    // the vector holds Blank, Wait, and Wait is pushed first.
    for (auto it = cursors.rbegin(); it != cursors.rend(); ++it)
        QApplication::setOverrideCursor(*it);
    return depth;
}

// Matches a whole entry anywhere in the log and says nothing of order or repeats. Tests that care
// about those compare the complete log instead.
bool Logged(const std::vector<std::string>& log, const std::string& entry)
{
    return std::find(log.begin(), log.end(), entry) != log.end();
}

// Adds to the base fixture the helpers for the format tests: reading an object's font, locking it,
// and selecting objects by id.
class WhiteBoardViewTextTest : public TextEditTest
{
protected:
    CFontInfo fontOf(IAnnotation4Base* object)
    {
        // The property object is both request and answer: 28 is the property id, and GetProperty
        // fills m_value. It has nothing to do with lock level 28 used further down.
        CFontInfoProp font(28);
        object->GetProperty(&font);
        return font.m_value;
    }
    void lock(IAnnotation4Base* object, LONG level) { object->PutProperty(CLongProp(5, level)); }
    // The fonts of the selected objects; a property change puts new objects
    // in the old ones' places, and the selection follows them.
    std::vector<CFontInfo> selectedFonts()
    {
        // Ids are looked up afresh on each call, because a pointer kept from before a format
        // command may refer to an object that has since been replaced.
        CAtlArray<ANNOTATION_ID> ids;
        controller->GetAllUsersPageSelection()->GetSelection(ids);
        std::vector<CFontInfo> fonts;
        for (size_t i = 0; i < ids.GetCount(); ++i)
            fonts.push_back(fontOf(view->currentContext()->m_pPageModel->FindInMasterList(ids[i])));
        return fonts;
    }
    // Reads each object's id through property 7 and passes them on in a single call, so that one
    // format command meets them all as one selection.
    void selectAll(std::initializer_list<IAnnotation4Base*> objects)
    {
        CAtlArray<ANNOTATION_ID> ids;
        for (IAnnotation4Base* object : objects) {
            CLongProp id(7);
            object->GetProperty(&id);
            ids.Add(static_cast<ANNOTATION_ID>(id.m_value));
        }
        controller->AddSelection(ids, POINTER_ID(0), -1, false);
    }
};

// --- The edit's life --------------------------------------------------------------------------

TEST_F(WhiteBoardViewTextTest, NoObjectOpensNoEditor)
{
    // The depth is measured rather than assumed to be 0, so cursors already on the stack do not
    // affect the result.
    const int cursors = OverrideCursorDepth();
    CComPtr<IAnnotation4Base> none;
    EXPECT_FALSE(view->StartEditingText(none));
    EXPECT_FALSE(view->CurrentlyEditing());
    EXPECT_EQ(nullptr, view->GetTextEditWrapper());
    EXPECT_EQ(nullptr, view->textToolWidget());
    EXPECT_EQ(cursors, OverrideCursorDepth());
    // The refusal must come before the view starts preparing for an edit, so tool clearing was
    // never paused.
    EXPECT_FALSE(Logged(services->log, "pause tool clearing"));
}

TEST_F(WhiteBoardViewTextTest, TheLastReleaseEndsTheEditOnceAndTakesEverythingAway)
{
    // A cursor of someone else's is there before and stays after.
    QApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    int finishes = 0;
    QObject::connect(view.get(), &CWhiteBoardView::TextEditingFinished, [&finishes]() { ++finishes; });

    // The edit is held open by the fixture's reference in editing, which is released further down.
    CRichEditWrapper* service = edit(text(L"Hello", 100, 100, 12.0f, true));
    ASSERT_NE(nullptr, service);
    EXPECT_TRUE(view->CurrentlyEditing());
    EXPECT_TRUE(Logged(services->log, "pause tool clearing"));
    EXPECT_EQ(Qt::BlankCursor, QApplication::overrideCursor()->shape());
    EXPECT_EQ(view->frameTracker(), static_cast<Painter*>(view->overlayWidget())->tracker());
    ASSERT_NE(nullptr, view->textToolWidget());
    EXPECT_EQ(view->textToolWidget()->toolBar(), service->toolBar());
    // A QPointer turns null when its object is destroyed, which lets the test tell real deletion
    // from mere hiding after the edit has ended.
    QPointer<QTextEdit> control(editor());
    QPointer<CTextToolWidget> window(view->textToolWidget());

    // The tracker's cursors replace one another while the text is edited.
    QMouseEvent hover(QEvent::MouseMove, QPointF(1, 1), QPointF(1, 1), view->viewport()->mapToGlobal(QPoint(1, 1)),
                      Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    // Two moves are sent on purpose. If each pushed a cursor instead of replacing the last, one
    // would be left over and the depth check at the end would find more than 1.
    view->frameTracker()->mouseMoveEvent(&hover);
    view->frameTracker()->mouseMoveEvent(&hover);
    EXPECT_EQ(Qt::ArrowCursor, QApplication::overrideCursor()->shape());

    // Taken just before the release, so this count is also the index of the first page call made
    // by ending the edit.
    const size_t pageCalls = services->lastPage()->calls.size();
    editing.Release();
    EXPECT_EQ(1, finishes);
    EXPECT_FALSE(view->CurrentlyEditing());
    EXPECT_EQ(nullptr, view->GetTextEditWrapper());
    EXPECT_EQ(nullptr, view->textToolWidget());
    EXPECT_EQ(nullptr, static_cast<Painter*>(view->overlayWidget())->tracker());
    EXPECT_TRUE(view->overlayWidget()->geometry().isEmpty());
    // The editor control is gone as soon as the edit ends, but the tool window is deleted later.
    // No event loop runs here, so its deferred deletion has to be delivered by hand.
    EXPECT_TRUE(control.isNull());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(window.isNull());
    // The page was asked to end its editing.
    ASSERT_GT(services->lastPage()->calls.size(), pageCalls);
    EXPECT_EQ("finish text", services->lastPage()->calls[pageCalls].name);
    // Only the wait cursor from the start is left, so the edit took away its own cursor and no
    // more.
    EXPECT_EQ(1, OverrideCursorDepth());
    EXPECT_EQ(Qt::WaitCursor, QApplication::overrideCursor()->shape());
}

TEST_F(WhiteBoardViewTextTest, EditAndFinishCommandsAndTheClosedToolbarGoToThePage)
{
    // Both commands are sent with no edit open and still reach the page. The second "finish text"
    // in the expected list comes from closing the toolbar.
    view->slotOnEditText();
    view->FinishEditing();
    ASSERT_NE(nullptr, edit(text(L"Hello", 100, 100)));
    view->SlotOnTextToolBarClosed();
    EXPECT_EQ(nullptr, view->textToolWidget());
    // Other page calls are filtered out, so the check covers only these two commands and their
    // order.
    std::vector<std::string> names;
    for (const auto& call : services->lastPage()->calls)
        if (call.name == "edit selected text" || call.name == "finish text")
            names.push_back(call.name);
    EXPECT_EQ((std::vector<std::string>{"edit selected text", "finish text", "finish text"}), names);
}

TEST_F(WhiteBoardViewTextTest, TheToolbarsFormatChangesReachTheSidePanelWithTheService)
{
    // Sent before any edit exists, so the side panel is told that there is no service. The same
    // report after the edit opens carries one.
    view->SlotTextEditSelectionChanged();
    ASSERT_NE(nullptr, edit(text(L"Hello", 100, 100)));
    view->textToolWidget()->toolBar()->selChanged();
    EXPECT_EQ((std::vector<std::string>{"text selection, no service", "pause tool clearing", "text selection"}),
              services->log);
}

TEST_F(WhiteBoardViewTextTest, ThePropertiesTabShowsTheEditedTextsFontAndNothingWithoutAnEdit)
{
    CProperties bridge;
    ASSERT_TRUE(bridge.configurator());
    ASSERT_NE(nullptr, edit(text(L"Shown", 100, 100, 12.0f)));
    editor()->selectAll();
    // Italic is set through the service after everything was selected, so the shown font must come
    // from the edited text and not from the way the object was made.
    view->GetTextEditWrapper()->SetFontStyleItalic(true);
    bridge.OnTextEditSelectionChange(editing);
    EXPECT_TRUE(bridge.configurator()->showsTextValues());
    EXPECT_TRUE(bridge.configurator()->shownFont().m_bItalic);
    EXPECT_FALSE(bridge.configurator()->shownFont().m_bBold);
    EXPECT_FLOAT_EQ(12.0f, bridge.configurator()->shownFont().m_fSize);

    // A null service means no edit, and the tab must then stop showing text values instead of
    // keeping the last ones.
    bridge.OnTextEditSelectionChange(CComPtr<IRichEditWrapper>());
    EXPECT_FALSE(bridge.configurator()->showsTextValues());
}

// --- Format commands -----------------------------------------------------------------------------

TEST_F(WhiteBoardViewTextTest, BoldWhileEditingTogglesTheEditorsTextNotTheObject)
{
    CComPtr<IAnnotation4Base> object = text(L"Hello", 100, 100, 12.0f, true);
    ASSERT_NE(nullptr, edit(object));
    // Moving to the end leaves a bare insertion point, so the commands act on the format there and
    // currentCharFormat can be read straight back.
    editor()->moveCursor(QTextCursor::End);
    view->SlotOnFormatBold();
    EXPECT_EQ(int(QFont::Bold), editor()->currentCharFormat().fontWeight());
    view->SlotOnFormatBold();
    // Switching bold off is expected to give weight 0, which is not the value of QFont::Normal.
    EXPECT_EQ(0, editor()->currentCharFormat().fontWeight());
    view->SlotOnFormatItalic();
    EXPECT_TRUE(editor()->currentCharFormat().fontItalic());
    // While the edit is open, the formatting lives in the editor and the object keeps the font it
    // had.
    EXPECT_FALSE(fontOf(object).m_bBold);
    EXPECT_FALSE(fontOf(object).m_bItalic);
}

TEST_F(WhiteBoardViewTextTest, BoldOnSelectedObjectsInvertsTheSelectionsBoldInEachOfThem)
{
    CComPtr<IAnnotation4Base> a = text(L"one", 100, 100, 12.0f, true);
    CComPtr<IAnnotation4Base> b = text(L"two", 100, 200, 18.0f, true);
    selectAll({a, b});
    view->SlotOnFormatBold();
    std::vector<CFontInfo> fonts = selectedFonts();
    // The order in which the selection lists its objects is not relied on. Taking the smaller and
    // larger size matches 12 and 18 either way round.
    ASSERT_EQ(2u, fonts.size());
    EXPECT_TRUE(fonts[0].m_bBold);
    EXPECT_TRUE(fonts[1].m_bBold);
    // Only the style changed: the sizes stay.
    EXPECT_FLOAT_EQ(12.0f, std::min(fonts[0].m_fSize, fonts[1].m_fSize));
    EXPECT_FLOAT_EQ(18.0f, std::max(fonts[0].m_fSize, fonts[1].m_fSize));
    // The second command works on the objects the first one left in the selection, so bold must
    // still be there beside the underline.
    view->SlotOnFormatUnderline();
    fonts = selectedFonts();
    ASSERT_EQ(2u, fonts.size());
    EXPECT_TRUE(fonts[0].m_bUnderline && fonts[1].m_bUnderline);
    EXPECT_TRUE(fonts[0].m_bBold && fonts[1].m_bBold);
}

TEST_F(WhiteBoardViewTextTest, ObjectsLockedInPlaceRefuseTheFormatCommands)
{
    CComPtr<IAnnotation4Base> a = text(L"one", 100, 100, 12.0f, true);
    lock(a, 30);
    selectAll({a});
    CFontInfoProp font(28);
    // The refusal can be seen before any command is given: at lock level 30 the view answers
    // E_NOTIMPL for the font property.
    EXPECT_EQ(E_NOTIMPL, view->CheckProperty(&font));
    view->SlotOnFormatBold();
    ASSERT_EQ(1u, selectedFonts().size());
    EXPECT_FALSE(selectedFonts()[0].m_bBold);
    // Lock level 28 lets objects move, and be formatted.
    lock(a, 28);
    // The refused command replaced nothing, so a still points to the object on the page and the
    // new lock level takes effect. After a successful command the fonts must be read through the
    // selection again.
    view->SlotOnFormatBold();
    ASSERT_EQ(1u, selectedFonts().size());
    EXPECT_TRUE(selectedFonts()[0].m_bBold);
}

TEST_F(WhiteBoardViewTextTest, BoldWithNothingSelectedChangesTheToolsFontAndUnchecksTheTextMenu)
{
    const CFontInfo font(CAtlString(L"DejaVu Sans"), 1, 14.0f, false, false, false, 0);
    pGlobalToolManager_G->PutCurrentTool(0, pGlobalToolManager_G->CreateTextTool(font, 255), false);
    // The property call below names no pointer, so the last input is pinned to pointer 0, the one
    // that was given the text tool.
    pGlobalToolManager_G->SetLastMouseEventInfo(0, 0);
    QMenu menu;
    QAction* custom = menu.addAction(QStringLiteral("custom text"));
    custom->setCheckable(true);
    custom->setChecked(true);
    // The services get a plain pointer to a menu on this test's stack. It is cleared at the end,
    // because the menu is destroyed before the fixture is torn down.
    services->textMenu = &menu;

    view->SlotOnFormatBold();
    CFontInfoProp after(28);
    ASSERT_EQ(S_OK, pGlobalToolManager_G->GetCurrentToolProperty(&after));
    EXPECT_TRUE(after.m_value.m_bBold);
    EXPECT_FALSE(custom->isChecked());
    services->textMenu = nullptr;
}

TEST_F(WhiteBoardViewTextTest, TheFillToolsPropertyIsReadAndWritten)
{
    pGlobalToolManager_G->PutCurrentTool(0, pGlobalToolManager_G->CreateFillTool(0x0000FF, 255), false);
    pGlobalToolManager_G->SetLastMouseEventInfo(0, 0);
    EXPECT_EQ(S_OK, view->SetFillItemProperties(CColorProp(2, 0x00FF00)));
    CColorProp read(2, 0);
    // Starts at 0, while the tool was made with 0x0000FF and then set to 0x00FF00. Only a write
    // followed by a real read can give the expected colour.
    EXPECT_EQ(S_OK, view->GetFillItemProperties(&read));
    EXPECT_EQ(0x00FF00u, read.m_value);
}

// --- The real page: click, type, finish ----------------------------------------------------------

class CRealPageServices : public CFakeViewServices
{
public:
    // Replaces only the creation of pages. The other services remain those of the fake base class.
    boost::shared_ptr<IWhiteboardPage3> CreatePage(const tagWBStrings& strings,
                                                   const boost::shared_ptr<IFoliosetDocument>& document) override
    {
        return CreateWhiteboardPage(strings, document);
    }
};

// A shown view, on settings cleared, whose pages are real page surfaces.
struct RealPageView {
    // Made before the view, which reads the settings.
    struct Cleared {
        Cleared()
        {
            // Settings are cleared before the view can read them, and the annotation kinds are
            // registered before any document or object is made.
            AppTestEnvironment::clearSettings();
            RegisterBuiltInAnnotationKinds();
        }
    };

    RealPageView()
    {
        // The fixed size keeps click points such as 200,150 inside the viewport. The view is shown
        // because a child widget, such as the editor, is visible only if its parents are.
        view.resize(1000, 800);
        view.show();
    }
    // A new one-page document shown on its first page.
    IFoliosetDocumentPtr Open()
    {
        // A null document is returned as it is, so the calling test can report the failure.
        // Otherwise the view is told of the document first and of its page second.
        IFoliosetDocumentPtr document = NewDocument(1);
        if (document) {
            view.SlotCurrentDocumentChanged(document);
            view.SlotCurrentPageChanged();
        }
        return document;
    }

    // Members are built in the order they are declared: settings cleared, services made, then the
    // view, which takes the services in its initializer. Reordering them would break this.
    Cleared cleared;
    std::shared_ptr<CRealPageServices> services = std::make_shared<CRealPageServices>();
    CWhiteBoardView view{nullptr, services};
};

// Sends a left press and release straight to the viewport. sendEvent returns after the event has
// been handled, so callers can check the outcome at once. The release reports no buttons held,
// since the left one is already up.
void Click(CWhiteBoardView& view, QPoint at)
{
    const QPoint global = view.viewport()->mapToGlobal(at);
    QMouseEvent press(QEvent::MouseButtonPress, at, at, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QMouseEvent release(QEvent::MouseButtonRelease, at, at, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(view.viewport(), &press);
    QCoreApplication::sendEvent(view.viewport(), &release);
}

TEST(WhiteBoardViewTextOnThePage, AClickWithTheTextToolOpensAnEditorWhoseTextStaysOnThePage)
{
    RealPageView shown;
    CWhiteBoardView& view = shown.view;
    IFoliosetDocumentPtr document = shown.Open();
    ASSERT_TRUE(document);
    ASSERT_TRUE(boost::dynamic_pointer_cast<CWhiteboardPage>(view.currentPage()));
    boost::shared_ptr<INotePageModel> model = view.currentContext()->m_pPageModel;
    // The count before the edit doubles as the index of the new object, which is added at the end:
    // with 2 objects before, the text is number 2 of 3.
    const size_t before = model->GetForegroundAnnotationCount();

    const CFontInfo font(CAtlString(L"DejaVu Sans"), 1, 16.0f, false, false, false, 0);
    pGlobalToolManager_G->PutCurrentTool(0, pGlobalToolManager_G->CreateTextTool(font, 255), false);
    Click(view, QPoint(200, 150));
    ASSERT_TRUE(view.CurrentlyEditing());
    // Belongs to the edit, so it must not be used after FinishEditing.
    QTextEdit* editor = view.frameTracker()->getEditCtrl();
    ASSERT_TRUE(editor->isVisible());

    for (const QChar c : QStringLiteral("Hi class")) {
        // Key codes for letters are those of the capitals, so "i" is sent with the code of "I",
        // while the text argument carries the letter as typed. A space is the same in both.
        QKeyEvent key(QEvent::KeyPress, c.toUpper().unicode(), Qt::NoModifier, QString(c));
        QCoreApplication::sendEvent(editor, &key);
    }
    EXPECT_EQ(QStringLiteral("Hi class"), editor->toPlainText());

    view.FinishEditing();
    EXPECT_FALSE(view.CurrentlyEditing());
    ASSERT_EQ(before + 1, model->GetForegroundAnnotationCount());
    CComPtr<IAnnotation4Base> placed = model->GetForegroundAnnotationByIndex(unsigned(before));
    ASSERT_TRUE(placed);
    CTextPropertiesPtr held(25, nullptr);
    ASSERT_EQ(S_OK, placed->GetProperty(&held));
    // The property hands over an object that the caller must delete, so the unique_ptr takes it at
    // once.
    std::unique_ptr<CTextProperties> words(held.m_value);
    ASSERT_TRUE(words);
    EXPECT_EQ(CAtlString(L"Hi class"), words->GetPlainText());
    // The text sits where the click was, and shows: not hidden under an editor.
    RectF where;
    placed->get_RawPosition(&where);
    // The click was given in device coordinates and the object's position is in document
    // coordinates, so the click is converted before they are compared. The margins allow for the
    // offset between the click and the object's corner.
    const CPoint clicked = view.ConvertFromDeviceToDocumentCoordinates(CPoint(200, 150));
    EXPECT_NEAR(clicked.x, where.X, 20);
    EXPECT_NEAR(clicked.y, where.Y, 30);
    // Starts at 0, so a read that fails cannot pass for a fully opaque object.
    CLongProp alpha(4, 0);
    placed->GetProperty(&alpha);
    EXPECT_EQ(255, alpha.m_value);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    // The lesson keeps the text through a save and an open.
    QTemporaryDir folder;
    const COrvelFilePath saved(CAtlString(folder.path() + QStringLiteral("/typed.folioset")));
    ASSERT_EQ(S_OK, document->SaveToFoliosetFile(saved, nullptr, true, false));
    // The document is created with this parent, which can learn of the document only afterwards.
    // Being declared first, the parent also outlives it.
    CViewStateParent parent;
    boost::shared_ptr<CFoliosetDocument> reopened = CreateFoliosetDocument(
        CAtlString(L"Lesson"), &parent, COrvelDirectoryPath(), COrvelFilePath(L""), COrvelFilePath(L""), -1);
    ASSERT_TRUE(reopened);
    parent.document = reopened.get();
    ASSERT_EQ(S_OK, reopened->OpenFile(saved, nullptr, true));
    boost::shared_ptr<INotePageModel> page = reopened->GetPageListModel()->GetPageModel(0u);
    ASSERT_TRUE(page);
    bool found = false;
    // The whole foreground is searched, so the test does not depend on the text keeping its index
    // through the file.
    for (unsigned i = 0; i < page->GetForegroundAnnotationCount(); ++i) {
        CTextPropertiesPtr model(25, nullptr);
        CComPtr<IAnnotation4Base> object = page->GetForegroundAnnotationByIndex(i);
        // Objects without text properties fail this test and are passed over. Each one that
        // succeeds hands over its own copy to delete.
        if (object && SUCCEEDED(object->GetProperty(&model)) && model.m_value) {
            std::unique_ptr<CTextProperties> own(model.m_value);
            found = found || own->GetPlainText() == CAtlString(L"Hi class");
        }
    }
    EXPECT_TRUE(found);
}

// A view going with the widgets around it while a text is typed: the edit
// ends, its words stay on the page, and the end reaches no widget that is
// already going.
TEST(WhiteBoardViewTextOnThePage, AViewGoingWithItsParentEndsTheEditAndKeepsTheTypedWords)
{
    // RealPageView holds its view by value and without a parent, so it cannot serve here. The
    // setup is repeated with a view that its parent deletes.
    RealPageView::Cleared cleared;
    auto services = std::make_shared<CRealPageServices>();
    std::unique_ptr<QWidget> parent(new QWidget);
    // One sibling is made before the view and one after it. Whichever way the children are
    // deleted, one goes before the view and one after, so the end of the edit meets both cases.
    new QWidget(parent.get());
    auto* view = new CWhiteBoardView(parent.get(), services);
    new QWidget(parent.get());
    view->resize(1000, 800);
    parent->resize(1000, 800);
    parent->show();
    IFoliosetDocumentPtr document = NewDocument(1);
    ASSERT_TRUE(document);
    view->SlotCurrentDocumentChanged(document);
    view->SlotCurrentPageChanged();
    // This shared pointer keeps the page model alive after the view is gone, so the words can
    // still be read.
    boost::shared_ptr<INotePageModel> model = view->currentContext()->m_pPageModel;
    const size_t before = model->GetForegroundAnnotationCount();

    const CFontInfo font(CAtlString(L"DejaVu Sans"), 1, 16.0f, false, false, false, 0);
    pGlobalToolManager_G->PutCurrentTool(0, pGlobalToolManager_G->CreateTextTool(font, 255), false);
    Click(*view, QPoint(200, 150));
    ASSERT_TRUE(view->CurrentlyEditing());
    QTextEdit* editor = view->frameTracker()->getEditCtrl();
    for (const QChar c : QStringLiteral("Hi class")) {
        QKeyEvent key(QEvent::KeyPress, c.toUpper().unicode(), Qt::NoModifier, QString(c));
        QCoreApplication::sendEvent(editor, &key);
    }
    ASSERT_EQ(QStringLiteral("Hi class"), editor->toPlainText());

    // Deletes the view with the edit still open. From here on, view and editor are dangling
    // pointers and only the model may be used.
    parent.reset();
    // The override cursors belong to the application and not to the view, so the stack is emptied
    // before the next test.
    while (QApplication::overrideCursor())
        QApplication::restoreOverrideCursor();
    ASSERT_EQ(before + 1, model->GetForegroundAnnotationCount());
    CTextPropertiesPtr held(25, nullptr);
    ASSERT_EQ(S_OK, model->GetForegroundAnnotationByIndex(unsigned(before))->GetProperty(&held));
    std::unique_ptr<CTextProperties> words(held.m_value);
    ASSERT_TRUE(words);
    EXPECT_EQ(CAtlString(L"Hi class"), words->GetPlainText());
}

// The links shown on the real page: a left press anywhere ends them, so
// their marks leave the page.
TEST(WhiteBoardViewLinksOnThePage, ALeftPressEndsTheLinksShown)
{
    RealPageView shown;
    CWhiteBoardView& view = shown.view;
    IFoliosetDocumentPtr document = shown.Open();
    ASSERT_TRUE(document);
    boost::shared_ptr<CWhiteboardPage> page = boost::dynamic_pointer_cast<CWhiteboardPage>(view.currentPage());
    ASSERT_TRUE(page);
    boost::shared_ptr<CShowLinksLayer> links;
    // Walks down from the top layer and stops at the first one of the wanted type. Without a match
    // the pointer stays null and the assertion below fails.
    for (boost::shared_ptr<CPageLayer> layer = page->GetTopPageLayer(); layer && !links; layer = layer->GetNextLayer())
        links = boost::dynamic_pointer_cast<CShowLinksLayer>(layer);
    ASSERT_TRUE(links);

    CComPtr<IAnnotation4Base> line;
    // Attach takes over the reference that Make returns. A plain assignment would add a second one
    // that nobody releases.
    line.Attach(CAnnotationFactory::Make(ANNOTATION_STRAIGHTLINE, document->GetTempFileManager()));
    ASSERT_TRUE(line);
    line->put_RawPosition(RectF(400, 400, 50, 50));
    ASSERT_EQ(S_OK, line->PutProperty(CStringProp(9, CAtlString(L"http://example.org/"))));
    boost::shared_ptr<INotePageController> controller = view.currentContext()->m_pPageController;
    ASSERT_TRUE(controller);
    // The object must be in the master list first, since that gives it the id by which it is then
    // placed in the foreground.
    const ANNOTATION_ID id = controller->AddToMasterList(line, true);
    EXPECT_EQ(controller->AddToForeground(id, CNotePageModel::kAtToolBoundary, nullptr, POINTER_ID(-1)), S_OK);

    // The links must be seen to be shown before the click, or the final check would pass without
    // the press having done anything.
    ASSERT_EQ(S_OK, view.OnShowAllLinks(1234));
    ASSERT_TRUE(links->AreLinksShown());
    Click(view, QPoint(50, 60));
    EXPECT_FALSE(links->AreLinksShown());
}

} // namespace
