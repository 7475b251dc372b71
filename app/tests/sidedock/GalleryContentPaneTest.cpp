// The gallery's content pane: what it shows for a tree node, its context
// menu, keys, the delayed selection, renaming in place, drops, and objects
// the gallery deletes while the pane shows them.
#include "GalleryWindowTestSupport.h"

#include "GalleryActivity.h"
#include "GalleryBrowseDisplay.h"
#include "GalleryDisplayWnd.h"
#include "GalleryFile.h"
#include "GalleryLanguageStringCollection.h"
#include "GalleryMetadata.h"
#include "GallerySearchResults.h"
#include "GalleryStatusDisplays.h"
#include "OVGalleryItemModel.h"
#include "OVGalleryTreeView.h"
#include "OVSidePageDockWidget.h"
#include "QMimeDataUtils.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDragEnterEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTest>

#include <memory>
#include <thread>

namespace {

// Drives one gallery pane over a small collection of two folders, the first holding two files.
// Show puts a gallery object behind a model index and hands it to the pane, which makes a display
// for it; Select, Press and MenuEntries then work on that display, and the tests read the outcome
// from the pane's state and signals. Show therefore comes before Select. Each test starts with a
// new pane that shows nothing, and a test whose pane shows an object of its own must drop the pane
// before that object.
class GalleryContentPane : public GalleryWindowTest
{
protected:
    void SetUp() override
    {
        GalleryWindowTest::SetUp();
        a = mine->tree->AddFolder(mine->organization, mine->top, L"folder-a", L"A");
        b = mine->tree->AddFolder(mine->organization, mine->top, L"folder-b", L"B");
        rose = mine->AddItem(a, L"file-rose", L"Rose", L"rose.galleryitem");
        tulip = mine->AddItem(a, L"file-tulip", L"Tulip", L"tulip.galleryitem");
        SaveAll();
        // The clipboard outlives a single test, so whatever an earlier one left there is cleared
        // before the pane exists.
        QApplication::clipboard()->clear();
        pane.reset(new GalleryDisplayWnd);
        pane->resize(400, 600);
        pane->createMenu();
    }
    void TearDown() override
    {
        // The reverse of SetUp: the pane goes first, so it no longer shows any object by the time
        // the base class takes its part down.
        pane.reset();
        versions.reset();
        GalleryWindowTest::TearDown();
    }
    // The pane shows the node as the tree hands it over.
    void Show(CGalleryObject* node)
    {
        // Clearing keeps the new item at row 0, the index passed on below. It also invalidates the
        // index of the previous call, so the pane cannot lean on an old one.
        nodes.clear();
        auto* item = new QStandardItem;
        item->setData(OVGalleryItemModel::valueOf(node), Qt::UserRole);
        nodes.appendRow(item);
        pane->currentSelectionChanged(nodes.index(0, 0));
    }
    void Select(std::initializer_list<CGalleryObject*> objects)
    {
        GalleryObjectArray chosen;
        for (CGalleryObject* object : objects)
            chosen.Add(object);
        // A failed assertion leaves only this helper; the test that called it runs on.
        ASSERT_TRUE(pane->display());
        // Deselecting first makes the selection exactly the objects given, whatever was selected
        // before.
        pane->display()->DeselectAll();
        pane->display()->SelectObjects(chosen);
    }
    void Press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        // sendEvent delivers at once and does not take the event over, so it can live on the
        // stack, and the pane needs neither focus nor a visible window.
        QKeyEvent event(QEvent::KeyPress, key, modifiers);
        QApplication::sendEvent(pane.get(), &event);
    }
    // The menu's entries: text, '-' before a disabled one, '|' a separator.
    QStringList MenuEntries()
    {
        // The caller owns the menu. It is only built, never opened, so no menu loop blocks the
        // test.
        std::unique_ptr<QMenu> menu(pane->buildContextMenu());
        QStringList entries;
        // A disabled Copy is listed as "-Copy", so a check that the list contains "Copy" also
        // demands that the entry is enabled.
        for (QAction* action : menu->actions())
            entries << (action->isSeparator() ? QString("|") : (action->isEnabled() ? "" : "-") + action->text());
        return entries;
    }
    QString TitleOf(CGalleryObject* object) { return Q(object->GetMetadata()->GetTitle()->GetStringAt(0)); }

    // Items are shown only to a program that meets their requirements.
    std::unique_ptr<ProgramVersions> versions{new ProgramVersions(L"10.0.0.0")};
    std::unique_ptr<GalleryDisplayWnd> pane;
    QStandardItemModel nodes;
    CGalleryActivity* a = nullptr;
    CGalleryActivity* b = nullptr;
    CGalleryFile* rose = nullptr;
    CGalleryFile* tulip = nullptr;
};

TEST_F(GalleryContentPane, AFolderNodeShowsItsFilesAndAnInvalidIndexChangesNothing)
{
    QSignalSpy shown(pane.get(), &GalleryDisplayWnd::showGalleryDisplay);
    pane->currentSelectionChanged(QModelIndex());
    EXPECT_EQ(nullptr, pane->display());

    Show(a);
    auto* browse = dynamic_cast<CGalleryBrowseDisplay*>(pane->display());
    ASSERT_TRUE(browse);
    EXPECT_EQ(a, pane->currentNode());
    EXPECT_EQ(GSMC_FolderContents, pane->menuContext());
    // The spy has listened since before the invalid index was passed, so a count of one also
    // proves that the earlier call emitted nothing.
    EXPECT_EQ(1, shown.count());
    GalleryObjectArray all;
    pane->getAllObjects(all, true);
    // Rose and Tulip. The second folder is a sibling of the one shown and is not counted.
    ASSERT_EQ(2u, all.GetCount());

    // A row without a gallery object keeps what is shown.
    nodes.clear();
    // This index is valid, but its item has no Qt::UserRole data, which is where Show puts the
    // object.
    nodes.appendRow(new QStandardItem("none"));
    pane->currentSelectionChanged(nodes.index(0, 0));
    EXPECT_EQ(browse, pane->display());
}

TEST_F(GalleryContentPane, AFailedSearchShowsItsSuggestionsAndStillRecordsTheText)
{
    CGallerySearchResults* search = nullptr;
    ASSERT_EQ(S_OK, CGallerySearchResults::CreateInstance(&search));
    // No collection covers it: nothing is found, nothing suggested.
    search->SetSearchText(L"zebra", true);
    QStringList recorded;
    QObject::connect(pane.get(), &GalleryDisplayWnd::addSearchItem,
                     [&recorded](CAtlString text) { recorded << Q(text.GetString()); });
    Show(search);
    EXPECT_TRUE(dynamic_cast<CGalleryUnsuccessfulSearchDisplay*>(pane->display()));
    EXPECT_EQ(GSMC_SearchResults, pane->menuContext());
    EXPECT_EQ(QStringList{"zebra"}, recorded);
    // The pane still shows the search results, so it must go before they are deleted. The reset in
    // TearDown then finds an empty pointer and does nothing.
    pane.reset();
    CGallerySearchResults::DeleteInstance(&search);
}

TEST_F(GalleryContentPane, TheMenuGroupsItsEntriesAndSeparatesOnlyGroupsThatGaveOne)
{
    Show(a);
    // Nothing selected: the menu of the folder shown.
    const QStringList folder = MenuEntries();
    // Reading last() of an empty list is undefined, so an empty menu has to end the test here.
    ASSERT_FALSE(folder.isEmpty());
    // A group that gave no entry would betray itself as a separator at the end or as two in a row,
    // such as "Copy", "|", "|", "Rename".
    EXPECT_NE(QString("|"), folder.last());
    for (int i = 1; i < folder.size(); ++i)
        EXPECT_FALSE(folder[i] == "|" && folder[i - 1] == "|") << folder.join(",").toStdString();

    Select({rose});
    const QStringList item = MenuEntries();
    EXPECT_EQ(QString("Insert in Folioset"), item.first());
    EXPECT_TRUE(item.contains("Copy"));
    EXPECT_TRUE(item.contains("Rename"));
    EXPECT_EQ(QString("Properties"), item.last());

    // Without a display there is nothing to offer.
    GalleryDisplayWnd empty;
    // The pane has never been given a node, yet the builder must return a menu without actions
    // rather than null.
    std::unique_ptr<QMenu> none(empty.buildContextMenu());
    EXPECT_TRUE(none->actions().isEmpty());
}

TEST_F(GalleryContentPane, ReturnInsertsTheSelectedFilesInSelectionOrder)
{
    Show(a);
    Select({tulip, rose});
    QSignalSpy inserted(pane.get(), &GalleryDisplayWnd::insertFoliosetFiles);
    Press(Qt::Key_Return);
    ASSERT_EQ(1, inserted.count());
    // The expected order is read back from the display instead of being written down as tulip,
    // rose: what counts is that the signal follows the display's own order.
    GalleryObjectArray order;
    pane->display()->GetSelectedObjects(order);
    QStringList expected;
    for (size_t i = 0; i < order.GetCount(); ++i)
        expected << QString(static_cast<CGalleryFile*>(order[i])->GetHrefFilePath().GetFilePathString());
    // Both paths travel in the single argument of one signal, not in one signal per file.
    EXPECT_EQ(expected, inserted[0][0].toStringList());
    EXPECT_EQ(2, expected.size());

    // Nothing selected: Return does nothing.
    pane->display()->DeselectAll();
    Press(Qt::Key_Enter);
    EXPECT_EQ(1, inserted.count());
}

TEST_F(GalleryContentPane, OnlyControlAloneMakesCopyAndInsertCopiesThenAsksForTheClipboard)
{
    Show(a);
    Select({rose});
    int copies = 0;
    bool copiedToTemp = false;
    // Connected without a receiver object, the lambda runs inside the emit, so the counter is up
    // to date as soon as Press returns.
    QObject::connect(pane.get(), &GalleryDisplayWnd::copyObjectsToClipboard,
                     [&](GalleryObjectArray& objects, bool toTemp) {
                         ++copies;
                         copiedToTemp = toTemp;
                         EXPECT_EQ(1u, objects.GetCount());
                     });
    QSignalSpy insert(pane.get(), &GalleryDisplayWnd::insertMimeDataFromClipBoardRequest);
    // An extra Shift must spoil the shortcut, so the modifiers have to equal Control and not
    // merely include it.
    Press(Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(0, copies);
    Press(Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(1, copies);
    EXPECT_TRUE(copiedToTemp);
    EXPECT_EQ(0, insert.count());

    // The display's double-click road: one file, not copied to a temporary place.
    EXPECT_EQ(S_OK, pane->AddListItemToFoliosetDocument(rose));
    // The counter runs on from the key press: one copy from Control+C and one from this call,
    // which also overwrites the flag.
    EXPECT_EQ(2, copies);
    EXPECT_FALSE(copiedToTemp);
    EXPECT_EQ(1, insert.count());
}

TEST_F(GalleryContentPane, ASelectionWaitsForTheNextPaint)
{
    GalleryObjectArray wanted;
    wanted.Add(tulip);
    // No node has been shown yet, so there is no display to select in and the request is refused.
    EXPECT_EQ(E_FAIL, pane->selectObjects(wanted));
    Show(a);
    GalleryObjectArray none;
    // An empty request fails even with a display.
    EXPECT_EQ(E_FAIL, pane->selectObjects(none));
    ASSERT_EQ(S_OK, pane->selectObjects(wanted));
    GalleryObjectArray selected;
    pane->display()->GetSelectedObjects(selected);
    // S_OK means only that the request was stored; the display has selected nothing so far.
    EXPECT_EQ(0u, selected.GetCount());

    pane->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(pane.get()));
    // repaint() paints before it returns, where update() would only queue, but it has no effect on
    // a hidden widget. Hence the wait for the window first.
    pane->viewport()->repaint();
    pane->display()->GetSelectedObjects(selected);
    ASSERT_EQ(1u, selected.GetCount());
    EXPECT_EQ(tulip, selected[0]);
    // The request is used up once applied, so a later paint cannot bring back a selection the user
    // has since changed.
    EXPECT_TRUE(pane->pendingSelection().IsEmpty());
}

TEST_F(GalleryContentPane, TheRenameReachesTheTileTheEditorWasOpenedForAndEscapeKeepsTheTitle)
{
    Show(a);
    pane->show();
    Select({rose});
    pane->ShowRenameDialog(rose, RectF(10, 10, 80, 20));
    auto* editor = pane->findChild<QLineEdit*>("galleryRenameEditor");
    ASSERT_TRUE(editor);
    EXPECT_EQ(QString("Rose"), editor->text());
    // The selection moves on while the editor is open.
    Select({tulip});
    editor->setText("Red Rose");
    QTest::keyClick(editor, Qt::Key_Return);
    EXPECT_EQ(QString("Red Rose"), TitleOf(rose));
    EXPECT_EQ(QString("Tulip"), TitleOf(tulip));

    QApplication::processEvents();
    pane->ShowRenameDialog(tulip, RectF(10, 10, 80, 20));
    // The first editor may still be a child of the pane under the same object name, so the new one
    // is picked as the one that differs. The old pointer is compared, not dereferenced.
    QLineEdit* second = nullptr;
    for (QLineEdit* candidate : pane->findChildren<QLineEdit*>("galleryRenameEditor"))
        if (candidate != editor)
            second = candidate;
    ASSERT_TRUE(second);
    // The text must differ from the title, or Escape would appear to work even if it saved.
    second->setText("Lily");
    QTest::keyClick(second, Qt::Key_Escape);
    EXPECT_EQ(QString("Tulip"), TitleOf(tulip));
}

TEST_F(GalleryContentPane, ARemovedNodeTakesTheDisplayAndThePendingSelectionWithIt)
{
    Show(a);
    GalleryObjectArray wanted;
    wanted.Add(rose);
    ASSERT_EQ(S_OK, pane->selectObjects(wanted));
    // A rename is left open as well, so the removal also has to cope with an editor for a file in
    // the folder that goes.
    pane->ShowRenameDialog(rose, RectF(10, 10, 80, 20));

    GalleryObjectArray gone;
    gone.Add(a);
    // This only tells the observers; the folder itself is not deleted, which is why it can be
    // shown again below.
    CGallery::NotifyObservers(GN_Removed, gone);
    EXPECT_EQ(nullptr, pane->currentNode());
    EXPECT_EQ(nullptr, pane->display());

    // Another pending selection loses only the objects that go.
    Show(a);
    // The array still holds rose from before, so the request is now rose and tulip, and removing
    // rose must leave tulip alone.
    wanted.Add(tulip);
    ASSERT_EQ(S_OK, pane->selectObjects(wanted));
    GalleryObjectArray file;
    file.Add(rose);
    CGallery::NotifyObservers(GN_Removed, file);
    ASSERT_EQ(1u, pane->pendingSelection().GetCount());
    EXPECT_EQ(tulip, pane->pendingSelection()[0]);
    EXPECT_EQ(a, pane->currentNode());
}

TEST_F(GalleryContentPane, DropsAreTakenOnlyByAFolderThatAcceptsContentAndNeverFromThePane)
{
    QMimeData text;
    text.setText("hello");
    QMimeData nothing;
    struct Case {
        CGalleryObject* node;
        QMimeData* data;
        bool accepted;
    };
    // The first two rows differ only in the data and the first and third only in the folder, so
    // each refusal has one cause. The last row stands for a pane that has never been given a node.
    const Case cases[] = {
        {a, &text, true},
        {a, &nothing, false},
        {stock->top, &text, false},
        {nullptr, &text, false},
    };
    for (const Case& c : cases) {
        if (c.node)
            Show(c.node);
        else
            pane.reset(new GalleryDisplayWnd);
        QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, c.data, Qt::LeftButton, Qt::NoModifier);
        // The event starts out refused, so only the pane's own handling can make it accepted.
        enter.setAccepted(false);
        QApplication::sendEvent(pane->viewport(), &enter);
        EXPECT_EQ(c.accepted, enter.isAccepted()) << (c.node ? Q(c.node->GetTitle()).toStdString() : "none");
    }
}

TEST_F(GalleryContentPane, TheDockShowsMyContentOnceTheGalleryHasLoaded)
{
    QWidget window;
    auto* dock = new OVSidePageDockWidget(&window);
    EXPECT_EQ(nullptr, dock->galleryPane()->currentNode());
    // The loading worker tells it from its own thread, holding the gallery
    // lock: the dock must not make it wait.
    std::thread worker([] {
        CGalleryLockHold hold;
        GalleryObjectArray none;
        CGallery::NotifyObservers(GN_Initialized, none);
    });
    // If the observer waited for this thread, the join would never return, since no events are
    // processed here until the worker has ended.
    worker.join();
    // The dock's reaction to the notice is left for this thread, and it runs here, after the
    // worker has released the lock.
    QApplication::processEvents();
    EXPECT_EQ(CGallery::GetMyContent(), dock->galleryTree()->getCurrentObject());
    EXPECT_EQ(CGallery::GetMyContent(), dock->galleryPane()->currentNode());
    EXPECT_TRUE(dynamic_cast<CGalleryBrowseDisplay*>(dock->galleryPane()->display()));
}

TEST_F(GalleryContentPane, AnInvalidatedAreaIsRepaintedInsideItsEdges)
{
    // The rectangle arithmetic, seen through the region the viewport is
    // asked to repaint.
    Show(a);
    pane->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(pane.get()));
    // Paints due from showing the window are finished before the filter goes in, or they would
    // enlarge the recorded region.
    QApplication::processEvents();
    // Joins the regions of all paint events, as one request may arrive in several. Returning false
    // lets the viewport paint as usual.
    struct Painted : QObject {
        QRegion region;
        bool eventFilter(QObject*, QEvent* event) override
        {
            if (event->type() == QEvent::Paint)
                region += static_cast<QPaintEvent*>(event)->region();
            return false;
        }
    } painted;
    pane->viewport()->installEventFilter(&painted);
    // With the fractions cut off this is x 10, y 20, width 50, height 30. QRect counts its edges
    // inclusively, so the last column is 10 + 50 - 1 = 59 and the last row 20 + 30 - 1 = 49. One
    // in from the left gives 11, and three up from the bottom gives 46.
    pane->Invalidate(RectF(10.7f, 20.2f, 50.9f, 30.5f));
    QApplication::processEvents();
    pane->viewport()->removeEventFilter(&painted);
    // One pixel in from the left, to the right edge, three pixels above the bottom.
    EXPECT_EQ(QRect(QPoint(11, 20), QPoint(59, 46)), painted.region.boundingRect());
}

} // namespace
