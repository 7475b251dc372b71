// The gallery's folder tree and its item model: rows and their flags,
// lookups, drops, the context menu's states, keys, clipboard data, deletion,
// export, renaming, adding chosen files, the back button, and nodes the
// gallery deletes.
#include "GalleryWindowTestSupport.h"

#include "GalleryActivity.h"
#include "GalleryFile.h"
#include "GalleryLanguageStringCollection.h"
#include "GalleryMetadata.h"
#include "GallerySearchResults.h"
#include "OVAppInfo.h"
#include "OVGalleryItemModel.h"
#include "OVGalleryTreeView.h"
#include "QMimeDataUtils.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDragMoveEvent>
#include <QEventLoop>
#include <QTimer>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QUrl>

#include <atomic>
#include <thread>

namespace {

// Drives the gallery's tree view and its item model through public calls, sent key and drag
// events, and slots invoked by name, then checks the rows, the gallery objects behind them and the
// files on disk. SetUp builds a small set of folders and files in two collections, then fills a
// model from them and gives it to the view, so each test starts from the same tree. Rows are tied
// to gallery objects by a pointer value kept in Qt::UserRole, which Row() searches for. Dialogs
// are answered through the inherited yes, saveName, saveFilter and openNames, and what was shown
// is read back from asked or Kinds().
class GalleryFolderTree : public GalleryWindowTest
{
protected:
    void SetUp() override
    {
        // The base goes first because the lines below already use the collections mine and stock.
        GalleryWindowTest::SetUp();
        a = mine->tree->AddFolder(mine->organization, mine->top, L"folder-a", L"A");
        inner = mine->tree->AddFolder(mine->organization, a, L"folder-inner", L"Inner");
        b = mine->tree->AddFolder(mine->organization, mine->top, L"folder-b", L"B");
        rose = mine->AddItem(a, L"file-rose", L"Rose", L"rose.galleryitem");
        tulip = mine->AddItem(a, L"file-tulip", L"Tulip", L"tulip.galleryitem");
        archive = stock->tree->AddFolder(stock->organization, stock->top, L"folder-archive", L"Archive");
        SaveAll();
        // The clipboard outlives a single test. A file left on it by an earlier one would enable
        // Paste and change the expected menu.
        QApplication::clipboard()->clear();
        model = new OVGalleryItemModel(&tree);
        // The rows are filled in under the invisible root, for which the invalid index stands,
        // before the view gets the model.
        OVGalleryTreeView::createGalleryTreeModel(model, 0, QModelIndex(), nullptr);
        tree.setModel(model);
    }
    QModelIndex Row(CGalleryObject* object)
    {
        // Searches afresh on each call, so the index is right for the model as it is now, even
        // after a move or a rebuild. An object without a row gives an invalid index, which is how
        // the tests check that a folder has left the tree.
        const QModelIndexList hits =
            model->match(QModelIndex(), Qt::UserRole, OVGalleryItemModel::valueOf(object), 1, Qt::MatchRecursive);
        return hits.isEmpty() ? QModelIndex() : hits.first();
    }
    void Select(CGalleryObject* object) { tree.selectCurrentFolder(object); }
    // The entries of the context menu for the current row: text, and '-'
    // before a disabled one.
    QStringList MenuEntries()
    {
        QStringList entries;
        // A separator becomes "|" whatever its enabled state, so "-" marks disabled commands
        // alone.
        for (QAction* action : tree.contextMenu()->actions())
            entries << (action->isSeparator() ? QString("|") : (action->isEnabled() ? "" : "-") + action->text());
        return entries;
    }
    void Press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        // sendEvent delivers the key before it returns, so a test can check the effect on its next
        // line. The event may therefore live on the stack.
        QKeyEvent event(QEvent::KeyPress, key, modifiers);
        QApplication::sendEvent(&tree, &event);
    }

    OVGalleryTreeView tree;
    OVGalleryItemModel* model = nullptr;
    // A and B lie in My Content, and Inner, rose and tulip lie in A. Archive lies in the other
    // collection, which the tests use as the read-only one.
    CGalleryActivity* a = nullptr;
    CGalleryActivity* inner = nullptr;
    CGalleryActivity* b = nullptr;
    CGalleryActivity* archive = nullptr;
    CGalleryFile* rose = nullptr;
    CGalleryFile* tulip = nullptr;
};

TEST_F(GalleryFolderTree, TheTreeListsTheCollectionsAndTheirFolders)
{
    ASSERT_EQ(2, model->rowCount());
    const QModelIndex myContent = model->index(0, 0);
    EXPECT_EQ(mine->top, model->objectAt(myContent));
    EXPECT_EQ("My Content", myContent.data(Qt::EditRole).toString());
    EXPECT_FALSE(myContent.data(Qt::DecorationRole).value<QIcon>().isNull());
    EXPECT_EQ(stock->top, model->objectAt(model->index(1, 0)));
    // A and B are the two children. Inner is counted below A, since rowCount covers direct
    // children.
    ASSERT_EQ(2, model->rowCount(myContent));
    EXPECT_EQ("A", model->index(0, 0, myContent).data().toString());
    EXPECT_EQ(inner, model->objectAt(model->index(0, 0, model->index(0, 0, myContent))));
    // Files are the pane's, not the tree's.
    EXPECT_EQ(1, model->rowCount(model->index(0, 0, myContent)));
}

TEST_F(GalleryFolderTree, RowFlagsFollowTheObjectsActions)
{
    // A plain QStandardItem accepts drops by default, so the false expected for this row has to
    // come from the model's own flags(). The model owns the item once it is appended.
    QStandardItem* bare = new QStandardItem("bare");
    model->appendRow(bare);
    struct Case {
        const char* name;
        QModelIndex row;
        bool editable;
        bool drops;
    };
    const std::vector<Case> cases = {
        {"a row without an object", bare->index(), true, false},
        {"a writable folder", Row(a), true, true},
        {"a folder of a read-only collection", Row(archive), false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Qt::ItemFlags flags = model->flags(c.row);
        EXPECT_EQ(c.editable, flags.testFlag(Qt::ItemIsEditable));
        EXPECT_EQ(c.drops, flags.testFlag(Qt::ItemIsDropEnabled));
        // Selecting stays possible in all three cases, so a read-only folder can still become the
        // current row.
        EXPECT_TRUE(flags.testFlag(Qt::ItemIsSelectable));
    }
}

TEST_F(GalleryFolderTree, MatchFindsOneRowByObjectDepthFirst)
{
    // Recursive: the deep folder before a later sibling of its ancestor.
    QModelIndexList hits =
        model->match(QModelIndex(), Qt::UserRole, OVGalleryItemModel::valueOf(inner), 5, Qt::MatchRecursive);
    // Up to five hits were allowed, yet one comes back, as an object has a single row.
    ASSERT_EQ(1, hits.size());
    EXPECT_EQ(inner, model->objectAt(hits[0]));
    // Without recursion only the rows beside the start are searched.
    EXPECT_TRUE(model->match(QModelIndex(), Qt::UserRole, OVGalleryItemModel::valueOf(inner), 5, Qt::MatchExactly)
                    .isEmpty());
    // The search starts at A and goes over the rows at its level, so it reaches B, the next
    // sibling.
    hits = model->match(Row(a), Qt::UserRole, OVGalleryItemModel::valueOf(b), 5, Qt::MatchExactly);
    ASSERT_EQ(1, hits.size());
    EXPECT_EQ(b, model->objectAt(hits[0]));
    // A value of another type stands for no object: the first row without one.
    QStandardItem* bare = new QStandardItem("bare");
    model->appendRow(bare);
    // The text cannot be turned into an object pointer and so counts as null. The collection and
    // folder rows all hold an object, which leaves the bare row as the match.
    hits = model->match(QModelIndex(), Qt::UserRole, QVariant(QStringLiteral("text")), 5, Qt::MatchRecursive);
    ASSERT_EQ(1, hits.size());
    EXPECT_EQ(bare->index(), hits[0]);
    // Display roles keep the standard search.
    EXPECT_EQ(1, model->match(model->index(0, 0), Qt::DisplayRole, "Stock", 1, Qt::MatchExactly).size());
}

TEST_F(GalleryFolderTree, AFolderDraggedInThisTreeMovesButRowsOfAnotherViewDoNot)
{
    EXPECT_EQ("application/x-qabstractitemmodeldatalist", model->mimeTypes().value(0));
    EXPECT_EQ(1 + MimeUtils::supportedMimeTypes().size(), model->mimeTypes().size());

    // Rows of another model carry the same type but nothing of this tree;
    // the last row asked for here must not be moved by them.
    model->itemData(Row(inner));
    QStandardItemModel other;
    other.appendRow(new QStandardItem("foreign"));
    std::unique_ptr<QMimeData> foreign(other.mimeData({other.index(0, 0)}));
    // Row and column -1 mean a drop onto the parent index itself, here folder B. Had the model
    // trusted the MIME type alone, the remembered Inner would have moved to B.
    EXPECT_FALSE(model->dropMimeData(foreign.get(), Qt::MoveAction, -1, -1, Row(b)));
    EXPECT_EQ(a, inner->GetParent());

    // Building the drag data makes the model remember the dragged object, which
    // lastItemDataObject() then gives back.
    std::unique_ptr<QMimeData> own(model->mimeData({Row(inner)}));
    EXPECT_EQ(inner, model->lastItemDataObject());
    // Onto a folder that takes no content: refused.
    EXPECT_FALSE(model->dropMimeData(own.get(), Qt::MoveAction, -1, -1, Row(archive)));
    // The same data is dropped again after the refusal, so a refused drop must leave the
    // remembered object in place for the next try.
    EXPECT_TRUE(model->dropMimeData(own.get(), Qt::MoveAction, -1, -1, Row(b)));
    EXPECT_EQ(b, inner->GetParent());
}

TEST_F(GalleryFolderTree, PaneItemsMoveAndOutsideDataIsAddedThoughTheDropAnswersFalse)
{
    // Builds data as the pane would: a file URL plus the pane's format with an empty payload. The
    // format only marks the source; the objects themselves reach the model through
    // setDisplayWndDragObjects.
    auto paneDrag = [this](CGalleryFile* file) {
        auto* data = new QMimeData;
        data->setUrls({QUrl::fromLocalFile(Q(file->GetHrefFilePath().GetFilePathString().GetString()))});
        data->setData(MimeUtils::galleryDisplayWndFormat(), QByteArray());
        return data;
    };
    GalleryObjectArray dragged;
    dragged.Add(rose);
    model->setDisplayWndDragObjects(dragged);
    std::unique_ptr<QMimeData> drag(paneDrag(rose));
    // The answer is false although the move is done, so a caller cannot tell success from the
    // return value. The test looks at the parent and the file count instead.
    EXPECT_FALSE(model->dropMimeData(drag.get(), Qt::MoveAction, -1, -1, Row(b)));
    EXPECT_EQ(b, rose->GetParent());
    EXPECT_EQ(1u, b->GetFiles()->GetCount());

    // With the pane's drag forgotten, the same data is outside data: a copy.
    model->setDisplayWndDragObjects(GalleryObjectArray());
    std::unique_ptr<QMimeData> again(paneDrag(tulip));
    EXPECT_FALSE(model->dropMimeData(again.get(), Qt::CopyAction, -1, -1, Row(b)));
    EXPECT_EQ(a, tulip->GetParent());
    // B now holds rose, moved before, and a new item made from tulip's package, hence two, while
    // tulip itself is still in A.
    EXPECT_EQ(2u, b->GetFiles()->GetCount());

    // A folder without the add action refuses data the program takes.
    EXPECT_FALSE(model->dropMimeData(again.get(), Qt::CopyAction, -1, -1, Row(archive)));
    // B took this very data a moment ago, so the refusal depends on the target folder and not on
    // what is dragged.
    EXPECT_EQ(0u, archive->GetFiles()->GetCount());
}

TEST_F(GalleryFolderTree, TheMenuShowsTheStatesOfTheCurrentRow)
{
    struct Case {
        const char* name;
        CGalleryObject* object;
        bool clipboardFile;
        QStringList entries;
    };
    // Copy is disabled for a folder even in a writable collection, though Control+C on a folder
    // still puts the gallery mark on the clipboard.
    const QStringList writable = {"New Folder", "|", "-Copy", "-Paste", "Delete", "|", "Rename", "|",
                                  "Add to My Content...", "Export as Collection File...", "|", "Properties"};
    QStringList pasteable = writable;
    // Counting separators, the entries are New Folder at 0, "|" at 1, Copy at 2 and Paste at 3, so
    // this changes Paste alone.
    pasteable[3] = "Paste";
    // Read-only Archive has a file on the clipboard and still shows Paste disabled. Its add entry
    // has no dots because it copies the folder itself, while the entry with dots asks for files to
    // add.
    const std::vector<Case> cases = {
        {"a writable folder, nothing to paste", a, false, writable},
        {"a writable folder, a file on the clipboard", a, true, pasteable},
        {"a folder of a read-only collection", archive, true,
         {"-Copy", "-Paste", "-Delete", "|", "-Rename", "|", "Add to My Content", "Export as Collection File...", "|",
          "-Properties"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.clipboardFile) {
            auto* data = new QMimeData;
            data->setUrls({QUrl::fromLocalFile(ItemFile("paste.galleryitem"))});
            // The clipboard takes ownership of the data, so the test must not delete it.
            QApplication::clipboard()->setMimeData(data);
        } else {
            QApplication::clipboard()->clear();
        }
        // The first two cases select the same folder, so the current row does not change between
        // them. Paste must still become enabled once the clipboard holds a file.
        Select(c.object);
        QStringList entries = MenuEntries();
        // Separators at the end of the menu carry no command, so they are dropped before
        // comparing.
        while (!entries.isEmpty() && entries.last() == "|")
            entries.removeLast();
        EXPECT_EQ(c.entries, entries);
    }
    // With no current row the menu keeps what it had.
    tree.setCurrentIndex(QModelIndex());
    const QStringList kept = MenuEntries();
    // Invoked by name through Qt's meta-object system. The tree lives in this thread, so the slot
    // has run when the call returns.
    QMetaObject::invokeMethod(&tree, "updateContextMenu");
    EXPECT_EQ(kept, MenuEntries());
}

TEST_F(GalleryFolderTree, ControlCOnlyCopiesAndAFolderCopiesOnlyTheMark)
{
    Select(a);
    struct Case {
        Qt::KeyboardModifiers modifiers;
        bool copied;
    };
    // Control with Shift must not copy either, so the modifiers have to match exactly and not
    // merely include Control.
    for (const Case& c : {Case{Qt::NoModifier, false}, Case{Qt::ControlModifier | Qt::ShiftModifier, false},
                          Case{Qt::ControlModifier, true}}) {
        // Cleared for each case, so that a mark found afterwards can only come from this key
        // press.
        QApplication::clipboard()->clear();
        Press(Qt::Key_C, c.modifiers);
        const QMimeData* data = QApplication::clipboard()->mimeData();
        const bool marked = data && data->hasFormat(OVGalleryTreeView::GalleryItemFormat);
        EXPECT_EQ(c.copied, marked);
        if (marked) {
            // The mark says that gallery data was copied, but a folder has no package file to
            // name, so no URL goes with it.
            EXPECT_TRUE(data->urls().isEmpty());
        }
    }
}

TEST_F(GalleryFolderTree, CopiedFilesNameTheirPackagesInOrder)
{
    // The package is deleted from disk while the gallery object stays, which gives a file that can
    // be listed but not copied.
    QFile::remove(Q(tulip->GetHrefFilePath().GetFilePathString().GetString()));
    CGalleryFile* daisy = mine->AddItem(b, L"file-daisy", L"Daisy", L"daisy.galleryitem");
    GalleryObjectArray objects;
    objects.Add(daisy);
    objects.Add(a);
    objects.Add(tulip);  // its package is gone
    objects.Add(rose);
    tree.copyObjectsToClipboard(objects, false);
    const QMimeData* data = QApplication::clipboard()->mimeData();
    ASSERT_TRUE(data);
    EXPECT_TRUE(data->hasFormat(OVGalleryTreeView::GalleryItemFormat));
    EXPECT_TRUE(data->data(OVGalleryTreeView::GalleryItemFormat).isEmpty());
    const QList<QUrl> urls = data->urls();
    // Of the four objects, the folder A and tulip without its package are skipped. Daisy and rose
    // remain in the order given, so rose is at index 1.
    ASSERT_EQ(2, urls.size());
    EXPECT_EQ(mine->Content(L"daisy.galleryitem"), urls[0].toLocalFile());
    EXPECT_EQ(mine->Content(L"rose.galleryitem"), urls[1].toLocalFile());

    // A temporary copy in the temporary-files folder.
    QMimeData copy;
    // With true the URLs name copies instead of the packages in the collection; the same two
    // objects are skipped.
    tree.fillMimeDataFromGalleryObjects(&copy, objects, true);
    ASSERT_EQ(2, copy.urls().size());
    const QString temporary = copy.urls()[1].toLocalFile();
    EXPECT_NE(mine->Content(L"rose.galleryitem"), temporary);
    EXPECT_TRUE(temporary.startsWith(Q(COrvelDirectoryPath::GetTempFileDirectoryPath().GetDirectoryPathString().GetString())));
    EXPECT_EQ(ReadBytes(mine->Content(L"rose.galleryitem")), ReadBytes(temporary));
    // The copies lie in the general temporary-files folder, so the test removes them itself.
    QFile::remove(temporary);
    QFile::remove(copy.urls()[0].toLocalFile());
}

TEST_F(GalleryFolderTree, DeletingAsksTheRightQuestionAndOnlyYesDeletes)
{
    struct Case {
        const char* name;
        std::vector<CGalleryObject*> objects;
        QString title;
        QString question;
    };
    const std::vector<Case> cases = {
        {"one file", {rose}, "Delete item", "Are you sure you want to permanently delete this item?"},
        {"two files", {rose, tulip}, "Delete item", "Are you sure you want to permanently delete these items?"},
        {"a folder", {b}, "Delete Folder",
         "Are you sure you want to permanently delete this folder and all its contents?"},
    };
    // Every question is answered with no, so the same objects can serve in several cases.
    yes = false;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        asked.clear();
        GalleryObjectArray objects;
        for (CGalleryObject* object : c.objects)
            objects.Add(object);
        tree.deleteObjects(objects);
        ASSERT_EQ(1u, asked.size());
        EXPECT_EQ(c.title, asked[0].title);
        EXPECT_EQ(c.question, asked[0].text);
    }
    // Rose and tulip were each asked about and are both still there, as is the row of B.
    EXPECT_EQ(2u, a->GetFiles()->GetCount());
    EXPECT_TRUE(Row(b).isValid());
    asked.clear();
    // An empty list returns without a question. The array lives until the end of this statement,
    // which is long enough for the call.
    tree.deleteObjects(*std::make_unique<GalleryObjectArray>());
    EXPECT_TRUE(asked.empty());
}

TEST_F(GalleryFolderTree, ADeletedFolderLeavesTheTreeAndTheHistoryStepsOverIt)
{
    std::vector<bool> back;
    QObject::connect(&tree, &OVGalleryTreeView::enableBackButton, [&back](bool on) { back.push_back(on); });
    Select(a);
    Select(inner);
    Select(b);
    // Each of the three selections added an entry, and the position counts entries up to the
    // current one. Items are numbered from 0, so position 3 is the item at index 2.
    EXPECT_EQ(3u, tree.history().GetPosition());
    ASSERT_FALSE(back.empty());
    EXPECT_TRUE(back.back());

    // Deleting the folder from the tree: it holds the entry before the current one.
    yes = true;
    // Adds a fourth entry, making the history A, Inner, B, A. Deleting A must therefore deal with
    // two entries of its own and one of its child.
    Select(a);
    Press(Qt::Key_Delete);
    ASSERT_EQ(1u, asked.size());
    // Inner went together with its parent, and B is the one folder left in My Content.
    EXPECT_FALSE(Row(inner).isValid());
    EXPECT_EQ(1u, mine->top->GetActivities()->GetCount());
    // Back from here: b, then past the gone folders to My Content's entry.
    tree.backButtonClicked();
    EXPECT_EQ(b, tree.getCurrentObject());
    tree.backButtonClicked();
    EXPECT_EQ(mine->top, tree.getCurrentObject());
}

TEST_F(GalleryFolderTree, ADeletionToldOnAnotherThreadIsHandledBeforeItReturns)
{
    // These two visits make Inner the history item at index 0 and B the item at index 1.
    Select(inner);
    Select(b);
    std::atomic<bool> done(false);
    // A plain bool is enough here: the worker writes it, and this thread reads it after join().
    bool forgottenOnReturn = false;
    std::thread worker([&] {
        GalleryObjectArray objects;
        // Only A is named in the notice. Inner's row and history entry must go as well, because it
        // lies below A.
        objects.Add(a);
        CGallery::NotifyObservers(GN_Removed, objects);
        // The tree has let go of the folder by the time the call returns,
        // which is when the gallery frees it.
        forgottenOnReturn = tree.history().GetItem(0).GetObjectPointer() == nullptr;
        done = true;
    });
    // Keeps events running in the tree's own thread while the worker is inside the call, so that
    // work handed over to this thread gets done. Joining at once would keep that work from
    // running.
    while (!done)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    worker.join();
    EXPECT_TRUE(forgottenOnReturn);
    EXPECT_FALSE(Row(a).isValid());
    EXPECT_FALSE(Row(inner).isValid());
    // The entry stays in the list with a null pointer instead of being taken out, so B keeps its
    // index 1.
    EXPECT_EQ(nullptr, tree.history().GetItem(0).GetObjectPointer());
    EXPECT_EQ(b, tree.history().GetItem(1).GetObjectPointer());
}

TEST_F(GalleryFolderTree, GoingBackSelectsTheEarlierFolderWithoutANewEntry)
{
    struct Shown {
        CGalleryObject* object;
        bool autoDisable;
        bool canShow;
    };
    std::vector<Shown> properties;
    QObject::connect(&tree, &OVGalleryTreeView::updatePropertiesDlg,
                     [&properties](CGalleryObject* object, bool autoDisable, bool canShow) {
                         properties.push_back({object, autoDisable, canShow});
                     });
    Select(a);
    Select(b);
    tree.backButtonClicked();
    EXPECT_EQ(a, tree.getCurrentObject());
    // Two selections gave position 2, and going back lowers it to 1. Had the return been recorded
    // as a visit, it would have gone up to 3.
    EXPECT_EQ(1u, tree.history().GetPosition());
    ASSERT_FALSE(properties.empty());
    EXPECT_EQ(a, properties.back().object);
    // Going back must also tell the properties dialog which folder is now current; the last signal
    // counts, as the earlier selections may have sent their own.
    EXPECT_FALSE(properties.back().autoDisable);
    EXPECT_TRUE(properties.back().canShow);

    // While suppressed, visits are not recorded.
    tree.setHistorySuppressed(true);
    // Inner becomes current, but the position stays at 1, the entry of A.
    Select(inner);
    tree.setHistorySuppressed(false);
    EXPECT_EQ(1u, tree.history().GetPosition());
    // Back with nothing before: My Content.
    tree.backButtonClicked();
    EXPECT_EQ(mine->top, tree.getCurrentObject());
}

TEST_F(GalleryFolderTree, ARebuildKeepsTheExpandedRows)
{
    // A is expanded after its parent, so both levels have to be restored.
    tree.expand(Row(mine->top));
    tree.expand(Row(a));
    int rebuilt = 0;
    QObject::connect(&tree, &OVGalleryTreeView::modelRebuilt, [&rebuilt] { ++rebuilt; });
    tree.rebuildTree();
    EXPECT_EQ(1, rebuilt);
    // The rows are looked up again after the rebuild, since indexes taken before it need not be
    // valid any more.
    EXPECT_TRUE(tree.isExpanded(Row(mine->top)));
    EXPECT_TRUE(tree.isExpanded(Row(a)));
    EXPECT_FALSE(tree.isExpanded(Row(stock->top)));
}

TEST_F(GalleryFolderTree, RenamingToAnEmptyTitleStoresUntitledInTheCurrentLanguageOnly)
{
    // A second language gives the test a title that the rename must leave alone.
    ASSERT_EQ(S_OK, b->GetMetadata()->GetTitle()->Add(L"de", L"Bee"));
    tree.show();
    Select(b);
    Press(Qt::Key_F2);
    // Qt's item views create their editors as children of the viewport, so the open editor is
    // found there.
    auto* editor = tree.viewport()->findChild<QLineEdit*>();
    ASSERT_TRUE(editor);
    editor->clear();
    // Hands the editor's text to the model directly through the delegate, without a key press to
    // commit it.
    tree.itemDelegate()->setModelData(editor, model, Row(b));
    EXPECT_EQ("Untitled", Q(b->GetMetadata()->GetTitle()->GetString(L"en")));
    EXPECT_EQ("Bee", Q(b->GetMetadata()->GetTitle()->GetString(L"de")));
    EXPECT_EQ("Untitled", Row(b).data(Qt::EditRole).toString());
    // Reads the manifest from disk: the rename has to be saved and not just kept in memory.
    EXPECT_NE(std::string::npos, ReadBytes(mine->folder + "/imsmanifest.xml").find("Untitled"));
}

TEST_F(GalleryFolderTree, TheDropDownButtonSitsOnTheSelectedRowAndHidesWhileEditing)
{
    tree.resize(300, 300);
    tree.show();
    Select(a);
    QToolButton* button = tree.toolButtonFor(Row(a));
    ASSERT_TRUE(button);
    EXPECT_TRUE(button->isVisible());
    EXPECT_GE(button->width(), 16);
    EXPECT_EQ(button->width(), button->height());
    // The button ends one pixel inside the row. If the row's right() is 297, the button's is 296.
    EXPECT_EQ(tree.visualRect(Row(a)).right() - 1, button->geometry().right());
    Select(b);
    // The pointer still names A's button, which must be hidden once B is selected, leaving the
    // arrow on the selected row.
    EXPECT_FALSE(button->isVisible());
    ASSERT_TRUE(tree.toolButtonFor(Row(b)));
    EXPECT_TRUE(tree.toolButtonFor(Row(b))->isVisible());
    Press(Qt::Key_F2);
    // Runs the layout pass while the editor is open, since that pass must not bring the button
    // back.
    QMetaObject::invokeMethod(&tree, "updateGeometries");
    EXPECT_FALSE(tree.toolButtonFor(Row(b))->isVisible());
}

TEST_F(GalleryFolderTree, ExportAddsTheFiltersExtensionOnlyWhenItIsMissing)
{
    const QString galleryFilter = MimeUtils::getFileFilterString({eGalleryFile}, false);
    struct Case {
        QString typed;
        QString filter;
        QString written;
    };
    // "lesson" gains ".gallery" from the filter, "second.gallery" is not given it twice, and
    // "third" under the all-files filter gets no extension.
    const std::vector<Case> cases = {
        {root.path() + "/lesson", galleryFilter, root.path() + "/lesson.gallery"},
        {root.path() + "/second.gallery", galleryFilter, root.path() + "/second.gallery"},
        {root.path() + "/third", MimeUtils::getAllFilesFilterString(), root.path() + "/third"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        saveName = c.typed;
        saveFilter = c.filter;
        GalleryObjectArray objects;
        objects.Add(a);
        tree.exportObjectsAsCollectionFile(objects);
        // Without an extension the collection is written as a folder.
        EXPECT_TRUE(QFileInfo::exists(c.written));
        EXPECT_EQ(root.path(), OVAppInfo::getLastBrowsedDirectory());
    }
    // A cancelled dialog writes nothing and keeps the last folder.
    OVAppInfo::updateLastBrowsedDirectory(mine->folder);
    // An empty name is how a cancelled dialog is expressed.
    saveName.clear();
    GalleryObjectArray objects;
    objects.Add(a);
    tree.exportObjectsAsCollectionFile(objects);
    EXPECT_EQ(mine->folder, OVAppInfo::getLastBrowsedDirectory());
    // Three exports and the cancelled one make four save dialogs, with no error or question among
    // them.
    EXPECT_EQ(std::vector<QString>({"save", "save", "save", "save"}), Kinds());
}

TEST_F(GalleryFolderTree, ChosenFilesGoToMyContentWhenTheFolderTakesNothing)
{
    const QString daisy = ItemFile("daisy.galleryitem");
    openNames = QStringList() << daisy;
    // Archive takes no new files, so the chosen file must end up in the top folder of My Content.
    Select(archive);
    QMetaObject::invokeMethod(&tree, "addToMyContentDotDotDot");
    EXPECT_EQ(0u, archive->GetFiles()->GetCount());
    ASSERT_EQ(1u, mine->top->GetFiles()->GetCount());
    EXPECT_EQ(std::vector<QString>({"open"}), Kinds());
    EXPECT_EQ(root.path(), OVAppInfo::getLastBrowsedDirectory());

    // A file the gallery cannot take is named after the heading line.
    // A picture that does not decode (another kind of file would become an
    // attachment item once the object kinds are registered).
    const QString notes = root.path() + "/notes.png";
    PutFile(notes, "text");
    openNames = QStringList() << notes;
    // Drops the "open" recorded by the first half, so Kinds() shows this call alone and the error
    // is at index 1.
    asked.clear();
    tree.addFilesToActivity(b);
    ASSERT_EQ(std::vector<QString>({"open", "error"}), Kinds());
    EXPECT_EQ("Unable to add the following objects to the Gallery:\n" + notes, asked[1].text);
    EXPECT_EQ(OVAppInfo::applicationName(), asked[1].title);
    // The failed add must leave no working folder behind in the collection.
    EXPECT_TRUE(WorkingFoldersIn(*mine).isEmpty());
}

TEST_F(GalleryFolderTree, AddToMyContentCopiesAFolderOfAnotherCollection)
{
    Select(archive);
    QMetaObject::invokeMethod(&tree, "addToMyContent");
    bool found = false;
    // The copy is a new object, so it is searched for by title and not by pointer.
    for (uint32_t i = 0; i < mine->top->GetActivities()->GetCount(); ++i)
        found = found || Q(mine->top->GetActivities()->GetAt(i)->GetTitle()) == "Archive";
    EXPECT_TRUE(found);
    // A copy: the original stays where it was.
    EXPECT_EQ(stock->top, archive->GetParent());
}

TEST_F(GalleryFolderTree, TheThemeFolderOffersANewThemeUnlessThemesAreBeingEdited)
{
    CGalleryObject* themes = nullptr;
    ASSERT_EQ(S_OK, CGalleryObject::CreateInstance(GOT_ThemeVirtualFolder, nullptr, &themes));
    auto* row = new QStandardItem("Themes");
    row->setData(OVGalleryItemModel::valueOf(themes), Qt::UserRole);
    model->appendRow(row);
    // This counter hides the fixture's member of the same name within the test.
    int asked = 0;
    QObject::connect(&tree, &OVGalleryTreeView::notifyCreateNewTheme, [&asked] { ++asked; });
    OVAppInfo* info = OVAppInfo::applicationInfo();
    struct Case {
        bool themeMode;
        bool groupView;
        QString entry;
    };
    for (const Case& c : {Case{false, false, "Create New Theme"}, Case{true, false, "-Create New Theme"},
                          Case{false, true, "-Create New Theme"}}) {
        info->inThemeMode = c.themeMode;
        info->inGroupView = c.groupView;
        // Clearing the current row first makes the next line a real change of row, so the menu is
        // built anew with the flags just set.
        tree.setCurrentIndex(QModelIndex());
        tree.setCurrentIndex(row->index());
        const QStringList entries = MenuEntries();
        EXPECT_TRUE(entries.contains(c.entry)) << entries.join(',').toStdString();
        if (!c.themeMode && !c.groupView) {
            EXPECT_FALSE(entries.contains("Add to My Content"));
        }
    }
    // The application info is shared beyond this test, so both flags are put back.
    info->inThemeMode = false;
    info->inGroupView = false;
    tree.commandActions().value(1)->trigger();
    EXPECT_EQ(1, asked);
    // The row holds a bare pointer to the object, so it goes before the object is deleted.
    model->removeRow(row->row());
    CGalleryObject::DeleteInstance(&themes);
}

TEST_F(GalleryFolderTree, AddToMyContentOnTheSearchResultsTakesTheFilesThePaneShows)
{
    CGallerySearchResults* search = nullptr;
    ASSERT_EQ(S_OK, CGallerySearchResults::CreateInstance(&search));
    auto* row = new QStandardItem("Search");
    // The cast comes first so that the value holds the base-class pointer, the type the model
    // compares and returns.
    row->setData(OVGalleryItemModel::valueOf(static_cast<CGalleryObject*>(search)), Qt::UserRole);
    model->appendRow(row);
    std::vector<bool> filesOnly;
    // The signal passes the array by reference and the handler fills it in place, so the sender
    // finds rose in it when the signal returns.
    QObject::connect(&tree, &OVGalleryTreeView::getAllObjects,
                     [this, &filesOnly](GalleryObjectArray& objects, bool onlyFiles) {
                         filesOnly.push_back(onlyFiles);
                         objects.Add(rose);
                     });
    tree.setCurrentIndex(row->index());
    QMetaObject::invokeMethod(&tree, "addToMyContent");
    EXPECT_EQ(std::vector<bool>({true}), filesOnly);
    // Rose comes from the same collection and is moved, whereas a folder from another collection
    // is copied.
    EXPECT_EQ(mine->top, rose->GetParent());
    model->removeRow(row->row());
    CGallerySearchResults::DeleteInstance(&search);
}

namespace {

// The objects directly in a folder: its files, then its folders, in order.
std::vector<CGalleryObject*> Within(CGalleryActivity* folder)
{
    std::vector<CGalleryObject*> objects;
    for (uint32_t i = 0; i < folder->GetFiles()->GetCount(); ++i)
        objects.push_back(folder->GetFiles()->GetAt(i));
    for (uint32_t i = 0; i < folder->GetActivities()->GetCount(); ++i)
        objects.push_back(folder->GetActivities()->GetAt(i));
    return objects;
}

} // namespace

// Of search results added to My Content, one that lies there already stays
// as it is and the others go; nothing is said of the one that stayed.
TEST_F(GalleryFolderTree, AddToMyContentLeavesAResultThatLiesThereAndAddsTheOthers)
{
    CGalleryFile* lily = mine->AddItem(mine->top, L"file-lily", L"Lily", L"lily.galleryitem");
    SaveAll();
    CGallerySearchResults* search = nullptr;
    ASSERT_EQ(S_OK, CGallerySearchResults::CreateInstance(&search));
    auto* row = new QStandardItem("Search");
    row->setData(OVGalleryItemModel::valueOf(static_cast<CGalleryObject*>(search)), Qt::UserRole);
    model->appendRow(row);
    QObject::connect(&tree, &OVGalleryTreeView::getAllObjects, [this, lily](GalleryObjectArray& objects, bool) {
        objects.Add(lily);
        objects.Add(rose);
    });
    tree.setCurrentIndex(row->index());
    QMetaObject::invokeMethod(&tree, "addToMyContent");
    // Rose lands behind lily, which keeps its place, and the two folders follow because Within()
    // lists files first.
    EXPECT_EQ((std::vector<CGalleryObject*>{lily, rose, a, b}), Within(mine->top));
    EXPECT_EQ((std::vector<CGalleryObject*>{tulip, inner}), Within(a));
    EXPECT_TRUE(asked.empty());
    model->removeRow(row->row());
    CGallerySearchResults::DeleteInstance(&search);
}

// Items dragged together from the content pane: those already in the folder
// dropped on, and a folder dropped below itself, stay where they are; the
// others go.
TEST_F(GalleryFolderTree, APaneDragOfSeveralMovesThoseThatMayGo)
{
    CGalleryFile* lily = mine->AddItem(b, L"file-lily", L"Lily", L"lily.galleryitem");
    SaveAll();
    // The drag also carries a file URL that belongs to none of the objects. Were it treated as
    // outside data, an extra item would appear in the target and break the lists checked below.
    // The return value is ignored because a pane move answers false.
    auto drop = [this](std::vector<CGalleryObject*> objects, CGalleryObject* target) {
        GalleryObjectArray dragged;
        for (CGalleryObject* object : objects)
            dragged.Add(object);
        model->setDisplayWndDragObjects(dragged);
        QMimeData data;
        data.setData(MimeUtils::galleryDisplayWndFormat(), QByteArray());
        data.setUrls({QUrl::fromLocalFile(ItemFile("dragged.galleryitem"))});
        model->dropMimeData(&data, Qt::MoveAction, -1, -1, Row(target));
    };
    drop({rose, lily, tulip}, a);
    // Rose and tulip are in A already and keep their order; lily comes from B and is added after
    // them.
    EXPECT_EQ((std::vector<CGalleryObject*>{rose, tulip, lily, inner}), Within(a));
    EXPECT_TRUE(Within(b).empty());

    // Inner lies in A, so moving A there would make a folder its own descendant. A stays and B
    // still moves.
    drop({a, b}, inner);
    EXPECT_EQ((std::vector<CGalleryObject*>{b}), Within(inner));
    EXPECT_EQ((std::vector<CGalleryObject*>{a}), Within(mine->top));
    EXPECT_TRUE(asked.empty());
}

TEST_F(GalleryFolderTree, PasteAndNewFolderActOnlyWhereTheMenuAllows)
{
    auto* data = new QMimeData;
    data->setUrls({QUrl::fromLocalFile(ItemFile("paste.galleryitem"))});
    QApplication::clipboard()->setMimeData(data);
    Select(archive);
    Press(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(0u, archive->GetFiles()->GetCount());
    Select(b);
    // V without Control must not paste, even though B is writable and the clipboard holds a file.
    Press(Qt::Key_V);
    EXPECT_EQ(0u, b->GetFiles()->GetCount());
    Press(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(1u, b->GetFiles()->GetCount());

    tree.show();
    QAction* newFolder = tree.commandActions().value(0);
    ASSERT_TRUE(newFolder);
    EXPECT_EQ("New Folder", newFolder->text());
    // B is still the current row, so the new folder is made in it.
    newFolder->trigger();
    EXPECT_EQ(1u, b->GetActivities()->GetCount());
}

TEST_F(GalleryFolderTree, HoveringADragOverACollapsedRowOpensItAfterHalfASecond)
{
    tree.resize(300, 300);
    tree.show();
    QMimeData data;
    data.setText("words");
    auto hover = [this, &data](CGalleryObject* object) {
        const QPoint point = tree.visualRect(Row(object)).center();
        // Qt expects a drag to enter a widget before it moves there, so the enter event is sent
        // first.
        QDragEnterEvent enter(point, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(tree.viewport(), &enter);
        QDragMoveEvent move(point, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(tree.viewport(), &move);
    };
    auto wait = [](int milliseconds) {
        // A nested event loop lets the tree's timer fire while waiting; a plain sleep would hold
        // it back.
        QEventLoop loop;
        QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
        loop.exec();
    };
    tree.collapseAll();
    hover(mine->top);
    wait(200);
    EXPECT_FALSE(tree.isExpanded(Row(mine->top)));
    // 200 and 500 milliseconds make 700 in all, past the half second, while the first check came
    // well before it.
    wait(500);
    EXPECT_TRUE(tree.isExpanded(Row(mine->top)));
    // A row without children stays as it is.
    hover(b);
    wait(700);
    EXPECT_FALSE(tree.isExpanded(Row(b)));
}

} // namespace
