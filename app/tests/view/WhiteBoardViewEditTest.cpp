/*
 * Runs the editing commands of a whiteboard view and checks their effects: clipboard, grouping,
 * locking, cloning, order, clearing and smaller services such as help and colour prompts. A
 * typical test places straight lines on a one-page document through the controller, selects some
 * of them and then calls a slot or sends a key. The outcome is read from the page model, the
 * selection, the undo manager and the log of the fake services the view was built with. Undo
 * counts are compared with one read earlier in the same test, not with fixed numbers. The tool
 * manager and the application's clipboard are global and outlive a test, so what one test leaves
 * there can reach the next.
 */
#include "AppTestEnvironment.h"
#include "WhiteBoardViewDocument.h"
#include "WhiteBoardViewTestSupport.h"

#include "AnnProp.h"
#include "AutoUndoCommand.h"
#include "AnnotationFactory.h"
#include "AnnotationKinds.h"
#include "FoliosetDocument.h"
#include "FoliosetRichEditCtrl.h"
#include "INotePageModel.h"
#include "NotePageController.h"
#include "NotePageModel.h"
#include "NotePageSelection.h"
#include "PageObjectProperties.h"
#include "ToolManager.h"
#include "UndoRedoManager.h"
#include "WhiteBoardView.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QTest>
#include <QTemporaryFile>
#include <QTextEdit>

#include <functional>
#include <memory>

namespace {

// A view whose text editor is a plain edit control, as while a text is
// edited in place.
class CEditingView : public CWhiteBoardView
{
public:
    using CWhiteBoardView::CWhiteBoardView;
    QTextEdit* editedTextControl() const override { return editor; }
    // Not owned. While it is null no text is being edited and a paste goes to the page; a test
    // sets it to send pastes into a text.
    QTextEdit* editor = nullptr;
};

class WhiteBoardViewEditTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        AppTestEnvironment::clearSettings();
        RegisterBuiltInAnnotationKinds();
        services = std::make_shared<CFakeViewServices>();
        view.reset(new CEditingView(nullptr, services));
        document = NewDocument(1);
        ASSERT_TRUE(document);
        // Document first and page second; the context read below comes from the view once it has
        // both.
        view->SlotCurrentDocumentChanged(document);
        view->SlotCurrentPageChanged();
        // The concrete controller is needed for place() and select(). If the cast gives null, the
        // assertion fails in SetUp and the test body is not run.
        controller = boost::dynamic_pointer_cast<CNotePageController>(view->currentContext()->m_pPageController);
        ASSERT_TRUE(controller);
        // The last mouse event is remembered globally and decides whose selection a copy takes, so
        // one left by an earlier test has to go.
        pGlobalToolManager_G->SetLastMouseEventInfo(-1, -1);
        // Tests compare the whole log, so entries written while the document was being shown must
        // not be in it.
        services->log.clear();
    }

    // Adds a line in two steps: the master list gives it an id, and the foreground puts it on the
    // page above the earlier ones. Lines placed as a, b, c are read back by foreground() in that
    // order.
    ANNOTATION_ID place(LONG lockLevel = 0)
    {
        CComPtr<IAnnotation4Base> object;
        // Attach takes over the factory's reference without adding one, so the smart pointer
        // releases it once when the method ends.
        object.Attach(CAnnotationFactory::Make(ANNOTATION_STRAIGHTLINE, document->GetTempFileManager()));
        object->put_RawPosition(RectF(10, 10, 50, 50));
        const ANNOTATION_ID id = controller->AddToMasterList(object, true);
        EXPECT_EQ(controller->AddToForeground(id, CNotePageModel::kAtToolBoundary, nullptr, POINTER_ID(-1)), S_OK);
        if (lockLevel != 0)
            object->PutProperty(CLongProp(PROPID_LOCKFLAGS, lockLevel));
        return id;
    }

    // The selection of the pointer becomes the list given.
    void reselect(std::initializer_list<ANNOTATION_ID> list)
    {
        // select() adds to what is already selected, so without this line the old objects would
        // stay in the list.
        controller->GetAllUsersPageSelection()->UnselectAll(true);
        select(list);
    }

    // Pointers have selections of their own, and 0 is the mouse's. Two calls with different
    // pointers therefore select side by side.
    void select(std::initializer_list<ANNOTATION_ID> list, POINTER_ID pointer = 0)
    {
        CAtlArray<ANNOTATION_ID> ids;
        for (ANNOTATION_ID id : list)
            ids.Add(id);
        controller->AddSelection(ids, pointer, -1, false);
    }

    // Reads the selection of all pointers together: after select({a}, 3) and select({b, c}, 5) it
    // holds three ids. An empty array gives an empty range and so an empty vector.
    std::vector<ANNOTATION_ID> selected()
    {
        CAtlArray<ANNOTATION_ID> ids;
        controller->GetAllUsersPageSelection()->GetSelection(ids);
        return std::vector<ANNOTATION_ID>(ids.GetData(), ids.GetData() + ids.GetCount());
    }

    // The ids run from the back to the front, so the last one is the topmost object. The order
    // tests rely on this.
    std::vector<ANNOTATION_ID> foreground()
    {
        CAtlArray<ANNOTATION_ID> ids;
        view->currentContext()->m_pPageModel->GetAnnotationIDArray(ids);
        return std::vector<ANNOTATION_ID>(ids.GetData(), ids.GetData() + ids.GetCount());
    }

    LONG property(ANNOTATION_ID id, PROPERTYID which)
    {
        // Starts at -1, which is not a lock level used here, so that a read that sets nothing
        // cannot pass for 0, the unlocked state.
        LONG value = -1;
        PageObjects::ReadLong(view->currentContext()->m_pPageModel->FindInMasterList(id), which, value);
        return value;
    }

    bool cloner(ANNOTATION_ID id)
    {
        bool value = false;
        PageObjects::ReadBool(view->currentContext()->m_pPageModel->FindInMasterList(id), PROPID_CLONER, value);
        return value;
    }

    // What the view asked of its services, without the menu refreshes that
    // every document change brings.
    std::vector<std::string> log()
    {
        std::vector<std::string> out;
        for (const std::string& entry : services->log)
            if (entry != "refresh menus")
                out.push_back(entry);
        return out;
    }

    CUndoRedoManager* undo() { return document->GetUndoRedoManager(); }

    // Shared with the view, so a switch or answer set by a test counts from the view's next call
    // on.
    std::shared_ptr<CFakeViewServices> services;
    std::unique_ptr<CEditingView> view;
    IFoliosetDocumentPtr document;
    boost::shared_ptr<CNotePageController> controller;
};

// --- Clipboard ---------------------------------------------------------------------------

TEST_F(WhiteBoardViewEditTest, CopyTakesTheLastMousePointersSelectionWhileItHoldsObjects)
{
    // One object goes to pointer 3 and two to pointer 5. The numbers in services->copied are
    // object counts, so they tell the selections apart: 1 is pointer 3's, 2 would be pointer 5's
    // and 3 is both together.
    const ANNOTATION_ID a = place(), b = place(), c = place();
    pGlobalToolManager_G->UpdatePointerInputID(3, 0x0203, true);
    pGlobalToolManager_G->UpdatePointerInputID(5, 0x0205, true);
    select({a}, 3);
    select({b, c}, 5);
    pGlobalToolManager_G->SetLastMouseEventInfo(3, 0x0203);
    // Read before the copies and compared after them, because copying must not add an undo step.
    const unsigned undos = undo()->GetUndoCount();
    view->SlotOnCopy();
    EXPECT_EQ(std::vector<int>{1}, services->copied);

    // Pointer 7 selected nothing: the all-users selection is copied.
    pGlobalToolManager_G->SetLastMouseEventInfo(7, 0x0207);
    view->SlotOnCopy();
    EXPECT_EQ((std::vector<int>{1, 3}), services->copied);
    EXPECT_EQ(undos, undo()->GetUndoCount());
    EXPECT_EQ(3u, foreground().size());

    controller->GetAllUsersPageSelection()->UnselectAll();
    view->SlotOnCopy();
    // Still two entries: with nothing selected by any pointer, the third copy is not carried out.
    EXPECT_EQ(2u, services->copied.size());
}

// Control+C asks whether the selection it would copy is locked: that of the
// pointer of the last mouse event, not the mouse's own.
TEST_F(WhiteBoardViewEditTest, ControlCLeavesTheLastMousePointersLockedSelectionUncopied)
{
    // Both selections exist at the same time, the locked one under pointer 3 and the free one
    // under the mouse. Which of them Control+C looks at then depends on the last mouse event
    // alone.
    const ANNOTATION_ID locked = place(30), free = place();
    pGlobalToolManager_G->UpdatePointerInputID(3, 0x0203, true);
    select({free}, 0);
    select({locked}, 3);
    // The key is let go with Control already up, so that no later test finds
    // Control held.
    auto controlC = [&] {
        QTest::keyPress(view.get(), Qt::Key_C, Qt::ControlModifier);
        QTest::keyRelease(view.get(), Qt::Key_C, Qt::NoModifier);
    };

    pGlobalToolManager_G->SetLastMouseEventInfo(3, 0x0203);
    controlC();
    EXPECT_TRUE(services->copied.empty()) << "the locked object was copied";

    // The selections and the keys are the same as before; only the last pointer has changed, so
    // the single object now copied is the free one.
    pGlobalToolManager_G->SetLastMouseEventInfo(0, 0);
    controlC();
    EXPECT_EQ(std::vector<int>{1}, services->copied);
}

TEST_F(WhiteBoardViewEditTest, CutCopiesThenDeletes)
{
    const ANNOTATION_ID a = place(), b = place();
    select({a});
    const unsigned undos = undo()->GetUndoCount();
    view->SlotOnCut();
    EXPECT_EQ(std::vector<int>{1}, services->copied);
    EXPECT_EQ(std::vector<ANNOTATION_ID>{b}, foreground());
    const unsigned after = undo()->GetUndoCount();
    // Asks only for growth, not for exactly one step more. The new count then serves as the base
    // for the second cut, which has nothing selected.
    EXPECT_GT(after, undos);

    // Nothing selected: nothing copied, deleted or recorded.
    view->SlotOnCut();
    EXPECT_EQ(1u, services->copied.size());
    EXPECT_EQ(after, undo()->GetUndoCount());
}

TEST_F(WhiteBoardViewEditTest, DeleteRemovesTheSelectionUnderItsOwnUndoType)
{
    const ANNOTATION_ID a = place(), b = place();
    view->SlotOnDelete();
    // The first delete ran without a selection, so both lines are still there.
    EXPECT_EQ(2u, foreground().size());
    select({b});
    view->SlotOnDelete();
    EXPECT_EQ(std::vector<ANNOTATION_ID>{a}, foreground());
    EXPECT_EQ(tagUNDOREDOTYPE(25), undo()->GetUndoType());
}

TEST_F(WhiteBoardViewEditTest, PasteAddsAtThePastePointSelectsAndFocuses)
{
    const ANNOTATION_ID a = place();
    QMimeData data;
    data.setText("x");
    services->clipboard = &data;
    // The fake services hand these ids back as the pasted ones, so a line already on the page
    // plays the new object. It was not selected before, and its selection afterwards is the work
    // of the paste.
    services->pasteIds = {a};
    view->SlotOnPaste();
    EXPECT_EQ(std::vector<std::string>{"paste 0,0 11 17"}, log());
    EXPECT_EQ(std::vector<ANNOTATION_ID>{a}, selected());

    // Unsupported data: nothing happens.
    services->log.clear();
    services->supported = false;
    view->SlotOnPaste();
    EXPECT_TRUE(log().empty());
}

TEST_F(WhiteBoardViewEditTest, AFailedPasteSelectsNothingButStillAppliesATheme)
{
    QMimeData data;
    data.setText("x");
    services->clipboard = &data;
    services->pasteAnswer = E_FAIL;
    // The ids are supplied even though the paste is to fail. An empty selection then shows that
    // the failure is heeded and not merely that there was nothing to select.
    services->pasteIds = {place()};
    QTemporaryFile theme;
    // Opening is what creates the file, and the theme is applied only if its file exists.
    ASSERT_TRUE(theme.open());
    services->themeItem = COrvelFilePath(CAtlString(theme.fileName()));
    view->SlotOnPaste();
    EXPECT_TRUE(selected().empty());
    // The theme goes to the main window's theme controller, as Use Theme.
    EXPECT_EQ((std::vector<std::string>{"paste 0,0 11 17", "theme request 0"}), log());

    // Theme design mode applies no theme; a theme file that is gone neither.
    services->log.clear();
    services->themeMode = true;
    view->SlotOnPaste();
    services->themeMode = false;
    // Theme design mode is off again by now, so the absent file is the only reason left for not
    // applying the theme.
    services->themeItem = COrvelFilePath(CAtlString(L"/nonexistent/theme.gallery"));
    view->SlotOnPaste();
    EXPECT_EQ((std::vector<std::string>{"paste 0,0 11 17", "paste 0,0 11 17"}), log());
}

TEST_F(WhiteBoardViewEditTest, PasteWhileATextIsEditedGoesIntoTheTextOnly)
{
    QTextEdit editor;
    view->editor = &editor;
    QMimeData data;
    // The payload offers both forms with different words. Reading "bold" in the editor shows that
    // the HTML was preferred to the plain text.
    data.setHtml("<b>bold</b>");
    data.setText("plain");
    services->clipboard = &data;
    view->SlotOnPaste();
    EXPECT_EQ(QString("bold"), editor.toPlainText());
    // Both weights mean bold; which one Qt writes into its HTML differs between its releases.
    EXPECT_TRUE(editor.toHtml().contains("font-weight:600") || editor.toHtml().contains("font-weight:700"));

    QMimeData text;
    // The leading space makes the joined result "bold plain", which shows that the second paste
    // went in behind the first and did not replace it.
    text.setText(" plain");
    services->clipboard = &text;
    view->SlotOnPaste();
    EXPECT_EQ(QString("bold plain"), editor.toPlainText());
    // Neither paste reached the services, so no object was added to the page besides the text.
    EXPECT_TRUE(log().empty());
}

TEST_F(WhiteBoardViewEditTest, HtmlPastedIntoTheEditedTextLoadsNoFileItNames)
{
    QTemporaryFile picture;
    ASSERT_TRUE(picture.open());
    QImage(4, 4, QImage::Format_RGB32).save(&picture, "PNG");
    // Closing writes out the picture and keeps the file, which QTemporaryFile removes only when it
    // is destroyed. A loader that followed the path would thus find a complete picture of 4 x 4.
    picture.close();
    CFoliosetRichEditCtrl editor(nullptr, nullptr);
    view->editor = &editor;
    QMimeData data;
    data.setHtml(QString("<img src=\"%1\">words").arg(picture.fileName()));
    services->clipboard = &data;
    view->SlotOnPaste();
    // Asking for the size makes the document lay itself out, and that is when it requests its
    // pictures. Without it the check below could run before the picture had been asked for.
    editor.document()->size();
    EXPECT_TRUE(editor.toPlainText().endsWith("words"));
    // The file holds a 4 x 4 picture; the text shows a blank stand-in.
    const QVariant shown = editor.document()->resource(QTextDocument::ImageResource, QUrl(picture.fileName()));
    EXPECT_EQ(shown.value<QImage>().size(), QSize(1, 1));
}

TEST_F(WhiteBoardViewEditTest, AddingTheClipboardSelectsTheObjectsAndEmptiesTheClipboard)
{
    const ANNOTATION_ID a = place();
    // This is the application's own clipboard and not services->clipboard, which the paste tests
    // use. It has to hold something for the emptying to show.
    QApplication::clipboard()->setText("from the gallery");
    services->pasteIds = {a};
    view->SlotAddClipBoardDataToPage();
    EXPECT_EQ(std::vector<std::string>{"add clipboard 0,0 01 43"}, log());
    EXPECT_EQ(std::vector<ANNOTATION_ID>{a}, selected());
    EXPECT_TRUE(QApplication::clipboard()->text().isEmpty());
}

// --- Group, lock, cloner, order ---------------------------------------------------------

TEST_F(WhiteBoardViewEditTest, GroupAndUngroupAreRecordedWithTheirOwnTypes)
{
    const ANNOTATION_ID a = place(), b = place();
    select({a, b});
    view->SlotOnGroup();
    EXPECT_EQ(tagUNDOREDOTYPE(27), undo()->GetUndoType());
    EXPECT_EQ(1u, foreground().size());
    controller->GetAllUsersPageSelection()->UnselectAll();
    // After grouping, the group is the only object on the page, so index 0 is the group;
    // ungrouping it brings the count from one back to two.
    select({foreground()[0]});
    view->SlotOnUngroup();
    EXPECT_EQ(tagUNDOREDOTYPE(26), undo()->GetUndoType());
    EXPECT_EQ(2u, foreground().size());
}

// A lock command does nothing when some selected object already has its
// level, whatever the others have; else every selected object gets it and
// the locked objects leave the selection.
TEST_F(WhiteBoardViewEditTest, LockingDoesNothingWhenASelectedObjectHasTheLevelAndElseLocksThemAll)
{
    // 30 is the level that SlotOnLockInPlace sets, so one of the three objects has it already and
    // the first command must leave the other two at 0.
    const ANNOTATION_ID locked = place(30), free = place(), other = place();
    select({locked, free, other});
    unsigned undos = undo()->GetUndoCount();
    view->SlotOnLockInPlace();
    EXPECT_EQ(0, property(free, PROPID_LOCKFLAGS));
    EXPECT_EQ(0, property(other, PROPID_LOCKFLAGS));
    EXPECT_EQ(3u, selected().size());
    EXPECT_EQ(undos, undo()->GetUndoCount());

    reselect({free, other});
    view->SlotOnLockInPlace();
    EXPECT_EQ(30, property(free, PROPID_LOCKFLAGS));
    EXPECT_EQ(30, property(other, PROPID_LOCKFLAGS));
    EXPECT_TRUE(selected().empty());

    // All already at the level: nothing changes, the selection stays.
    select({free, other});
    undos = undo()->GetUndoCount();
    view->SlotOnLockInPlace();
    EXPECT_EQ(2u, selected().size());
    EXPECT_EQ(undos, undo()->GetUndoCount());

    // Both selected objects are at 30 and this command sets 28, so neither has the level yet and
    // it goes ahead. Locked objects leave the selection, which is why free is selected again
    // before the next command.
    view->SlotOnLockAllowMove();
    EXPECT_EQ(28, property(free, PROPID_LOCKFLAGS));
    select({free});
    view->SlotOnLockAllowMoveAndRotate();
    EXPECT_EQ(20, property(free, PROPID_LOCKFLAGS));
}

// Unlock does nothing when some selected object is unlocked already; else it
// unlocks them all in one undo step and keeps the selection.
TEST_F(WhiteBoardViewEditTest, UnlockKeepsTheSelectionAndIsOneUndoStep)
{
    const ANNOTATION_ID locked = place(28), free = place();
    // The unlocked line is enough to stop the command: the other one keeps its 28 and no undo step
    // is made.
    select({locked, free});
    unsigned undos = undo()->GetUndoCount();
    view->SlotOnUnlock();
    EXPECT_EQ(28, property(locked, PROPID_LOCKFLAGS));
    EXPECT_EQ(undos, undo()->GetUndoCount());

    reselect({locked});
    view->SlotOnUnlock();
    EXPECT_EQ(0, property(locked, PROPID_LOCKFLAGS));
    EXPECT_EQ(tagUNDOREDOTYPE(6), undo()->GetUndoType());
    EXPECT_EQ(1u, selected().size());

    // The line is at 0 now, so a second unlock finds it unlocked already and records nothing.
    undos = undo()->GetUndoCount();
    view->SlotOnUnlock();
    EXPECT_EQ(undos, undo()->GetUndoCount());
}

TEST_F(WhiteBoardViewEditTest, TheInfiniteClonerLocksInPlaceWhenOnAndUnlocksWhenOff)
{
    const ANNOTATION_ID a = place();
    select({a});
    view->SlotOnInfiniteCloner();
    EXPECT_TRUE(cloner(a));
    EXPECT_EQ(30, property(a, PROPID_LOCKFLAGS));
    EXPECT_TRUE(selected().empty());

    // Switching the cloner on has locked the line and emptied the selection, so it must be
    // selected again. Switching it off unlocks the line and leaves it selected.
    select({a});
    view->SlotOnInfiniteCloner();
    EXPECT_FALSE(cloner(a));
    EXPECT_EQ(0, property(a, PROPID_LOCKFLAGS));
    EXPECT_EQ(std::vector<ANNOTATION_ID>{a}, selected());
}

TEST_F(WhiteBoardViewEditTest, OrderCommandsMoveTheSelection)
{
    const ANNOTATION_ID a = place(), b = place(), c = place();
    // The steps build on one another, starting from a b c: to the front gives b c a, one back b a
    // c, to the back a b c, and one forward b a c.
    select({a});
    view->SlotOnOrderBringAnnotationToFront();
    EXPECT_EQ((std::vector<ANNOTATION_ID>{b, c, a}), foreground());
    select({a});
    view->SlotOnOrderSendBackward();
    EXPECT_EQ((std::vector<ANNOTATION_ID>{b, a, c}), foreground());
    select({a});
    view->SlotOnOrderSendAnnotationToBack();
    EXPECT_EQ((std::vector<ANNOTATION_ID>{a, b, c}), foreground());
    select({a});
    view->SlotOnOrderBringForward();
    EXPECT_EQ((std::vector<ANNOTATION_ID>{b, a, c}), foreground());

}

// Draw › Order and its keys: each command is a step of its own, which Undo
// gives back and Redo makes again; the step before it stays.
TEST_F(WhiteBoardViewEditTest, AnOrderCommandOfTheMenusOrKeysIsUndoneAsAStepOfItsOwn)
{
    using Act = std::function<void(CWhiteBoardView&)>;
    // Wraps a key press as an action on the view, so that keys and direct slot calls can share one
    // table and one set of checks.
    auto key = [](int which, Qt::KeyboardModifiers with) {
        return [which, with](CWhiteBoardView& on) { QTest::keyClick(&on, Qt::Key(which), with); };
    };
    // With b in the middle of three objects, moving it one place and moving it all the way give
    // the same order. A single flag is therefore enough for each pair of commands.
    const struct
    {
        const char* name;
        Act act;
        bool forward; // b ends above c (a c b), or under a (b a c)
    } cases[] = {
        {"Bring to Front", [](CWhiteBoardView& on) { on.SlotOnOrderBringAnnotationToFront(); }, true},
        {"Send to Back", [](CWhiteBoardView& on) { on.SlotOnOrderSendAnnotationToBack(); }, false},
        {"Bring Forward", [](CWhiteBoardView& on) { on.SlotOnOrderBringForward(); }, true},
        {"Send Backward", [](CWhiteBoardView& on) { on.SlotOnOrderSendBackward(); }, false},
        {"Ctrl+PgUp", key(Qt::Key_PageUp, Qt::ControlModifier), true},
        {"Ctrl+Shift+PgUp", key(Qt::Key_PageUp, Qt::ControlModifier | Qt::ShiftModifier), true},
        {"Ctrl+PgDown", key(Qt::Key_PageDown, Qt::ControlModifier), false},
        {"Ctrl+Shift+PgDown", key(Qt::Key_PageDown, Qt::ControlModifier | Qt::ShiftModifier), false},
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.name);
        // The cases share one document, so the lines of the case before have to go first.
        view->currentContext()->m_pPageModel->EmptyModel();
        const ANNOTATION_ID a = place(), b = place();
        ANNOTATION_ID c = 0;
        {
            // Puts c on the page in an undo step of its own, which closes with the block. An order
            // command that joined this step would not raise the count, and Undo would then take c
            // away along with the new order.
            CAutoUndoCommand added(document.get(), tagUNDOREDOTYPE(21), POINTER_ID(-1), 0);
            c = place();
        }
        const unsigned undos = undo()->GetUndoCount();
        reselect({b});
        entry.act(*view);
        const std::vector<ANNOTATION_ID> moved =
            entry.forward ? std::vector<ANNOTATION_ID>{a, c, b} : std::vector<ANNOTATION_ID>{b, a, c};
        // Fatal on purpose of the checks below: if the order did not change, undoing and redoing
        // it would prove nothing.
        ASSERT_EQ(moved, foreground());
        EXPECT_EQ(undos + 1, undo()->GetUndoCount());
        EXPECT_EQ(tagUNDOREDOTYPE(24), undo()->GetUndoType());
        undo()->Undo();
        EXPECT_EQ((std::vector<ANNOTATION_ID>{a, b, c}), foreground()) << "the order given back, the line kept";
        undo()->Redo();
        EXPECT_EQ(moved, foreground());
    }
}

TEST_F(WhiteBoardViewEditTest, CloneSelectAllMirrorAndClonePage)
{
    const ANNOTATION_ID a = place(), locked = place(30);
    view->SlotOnSelectAll();
    // Select All passes over the locked line; selecting the locked ones below takes that line and
    // nothing else.
    EXPECT_EQ(std::vector<ANNOTATION_ID>{a}, selected());
    view->SlotOnClone();
    EXPECT_EQ(tagUNDOREDOTYPE(22), undo()->GetUndoType());
    // The two lines placed above and the clone of the single selected one.
    EXPECT_EQ(3u, foreground().size());

    controller->GetAllUsersPageSelection()->UnselectAll();
    view->SlotOnSelectAllLocked();
    EXPECT_EQ(std::vector<ANNOTATION_ID>{locked}, selected());

    // Mirroring nothing is harmless.
    controller->GetAllUsersPageSelection()->UnselectAll();
    view->SlotOnMirrorHorizontal();
    view->SlotOnMirrorVertical();
    EXPECT_EQ(3u, foreground().size());

    view->SlotClonePage();
    EXPECT_EQ(std::vector<std::string>{"clone page 0"}, log());
}

// --- Clear --------------------------------------------------------------------------------------

TEST_F(WhiteBoardViewEditTest, ClearPageKeepsLockedObjectsAndIsRefusedInThemeDesignMode)
{
    const ANNOTATION_ID locked = place(30);
    // An unlocked line for the clearing to remove. In theme design mode both lines stay;
    // afterwards only the locked one is left.
    place();
    services->themeMode = true;
    view->SlotOnClearPage();
    EXPECT_EQ(2u, foreground().size());
    services->themeMode = false;
    view->OnClear(1);
    EXPECT_EQ(std::vector<ANNOTATION_ID>{locked}, foreground());
    EXPECT_EQ(tagUNDOREDOTYPE(50), undo()->GetUndoType());
}

// --- Page services -----------------------------------------------------------------------------

TEST_F(WhiteBoardViewEditTest, PropertiesGoToTheFullScreenWindowOrTheSidePanelsFourthTab)
{
    CAnnotationArray none;
    // The main window being full screen sends the request to the full screen window; the side
    // panel is tried below with this switched off.
    services->mainFullScreen = true;
    EXPECT_EQ(1, view->InvokePropertiesDialog(none));
    EXPECT_EQ(std::vector<std::string>{"full screen properties"}, log());

    services->log.clear();
    services->mainFullScreen = false;
    services->sidePanel = true;
    services->autoHide = true;
    EXPECT_EQ(1, view->InvokePropertiesDialog(none));
    // Tabs count from zero, so 3 is the fourth. Auto hide was on and is switched off, so the panel
    // stays open with the properties in it.
    EXPECT_EQ((std::vector<std::string>{"tab 3", "auto hide 0"}), log());

    services->log.clear();
    view->SlotOnBackgroundColorChanged();
    EXPECT_EQ(1, services->lastPage()->propertyDialogs);
    EXPECT_EQ(std::vector<std::string>{"fill properties"}, log()) << "the background's fill";
}

TEST_F(WhiteBoardViewEditTest, AColourPromptClosedWithoutAChoiceLeavesTheColour)
{
    // An arbitrary value that no colour below shares, so that finding it unchanged shows that the
    // closed prompt wrote nothing.
    unsigned long chosen = 7;
    EXPECT_EQ(0, view->PromptForAColor(true, 0x0000FF, chosen));
    EXPECT_EQ(7u, chosen);
    // The number keeps red in its lowest byte, as a Windows COLORREF does: 0x0000FF is pure red.
    // On the way back, the pure blue chosen below becomes 0xFF0000.
    EXPECT_EQ(QColor(255, 0, 0), services->promptedWith);

    services->promptAnswer = QColor(0, 0, 255);
    EXPECT_EQ(1, view->PromptForAColor(false, 0, chosen));
    EXPECT_EQ(0xFF0000u, chosen);
}

TEST_F(WhiteBoardViewEditTest, SmallServicesHelpPrintZoomAndDropOnSelf)
{
    int prints = 0;
    QObject::connect(view.get(), &CWhiteBoardView::printDocument, [&prints] { ++prints; });
    view->OnPrint(2);
    // OnPrint() was called once and the signal came once; the 2 passed to it is not a number of
    // signals.
    EXPECT_EQ(1, prints);
    view->slotLaunchHelp();
    EXPECT_EQ(std::vector<std::string>{"help 6"}, log());
    view->SlotDocumentZoomChanged(150);
    EXPECT_EQ(std::vector<int>{150}, services->lastPage()->zooms);

    view->SlotSetDropOnSelf();
    EXPECT_TRUE(view->dropOnSelf());
    // The two getters do not report the same thing: after the slot has run, dropOnSelf() is true
    // and GetDropOnSelf() false, so one cannot replace the other.
    EXPECT_FALSE(view->GetDropOnSelf());
}

TEST_F(WhiteBoardViewEditTest, SelectionQueriesAndCommandsWithoutAPageDoNothing)
{
    const ANNOTATION_ID a = place();
    EXPECT_FALSE(view->AreSelectedAnnotations());
    select({a});
    EXPECT_TRUE(view->AreSelectedAnnotations());
    EXPECT_TRUE(view->AreThereAnnotationsSelected());
    EXPECT_FALSE(view->IsFlashAnnotationSelected());
    view->UnSelectAnnotations();
    EXPECT_TRUE(selected().empty());

    view->SlotCurrentDocumentChanged(IFoliosetDocumentPtr());
    // The fixture still holds the old page's controller, so objects can be selected there although
    // the view has no page. The commands below would have something to act on if they reached that
    // page.
    select({a});
    EXPECT_FALSE(view->currentPage());
    EXPECT_FALSE(view->AreSelectedAnnotations());
    EXPECT_FALSE(view->AreThereAnnotationsSelected());
    EXPECT_FALSE(view->IsFlashAnnotationSelected());
    view->UnSelectAnnotations();
    view->SlotOnCopy();
    view->SlotOnDelete();
    view->SlotOnClearPage();
    view->SlotOnLockInPlace();
    view->SlotOnInfiniteCloner();
    view->SlotOnMirrorHorizontal();
    view->SlotClonePage();
    view->SlotDocumentZoomChanged(100);
    EXPECT_TRUE(services->copied.empty());
    // The selection made after the document was taken away is intact, so neither the unselecting
    // nor the deleting above reached the old page.
    EXPECT_EQ(std::vector<ANNOTATION_ID>{a}, selected());
}

} // namespace
