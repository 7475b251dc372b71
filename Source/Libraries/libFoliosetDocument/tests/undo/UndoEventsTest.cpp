// The whole road of an undoable change: a real document, its notifier and
// page controllers; a change inside a command, then undo and redo.
#include <gtest/gtest.h>

#include <QFile>

#include <algorithm>
#include <string>
#include <vector>

#include "AnnProp.h"
#include "AnnotationFactory.h"
#include "AutoUndoCommand.h"
#include "DocumentFixtures.h"
#include "FoliosetNotifier.h"
#include "IDocumentParent.h"
#include "IGroupListModel.h"
#include "IGroupModel.h"
#include "NotePageController.h"
#include "NotePageModel.h"
#include "PageListController.h"
#include "PageRecords.h"
#include "PageObjectProperties.h"
#include "UndoTestSupport.h"
#include "IAnnotationDownloadHelper.h"
#include "IAttachmentsController.h"
#include "IAttachmentsModel.h"
#include "annotationhelper.h"

namespace {

// Command types by number. They are more than labels: the manager treats redo records differently
// by type, so a changed number would change what the lock and grouping tests exercise.
const tagUNDOREDOTYPE kDelete = tagUNDOREDOTYPE(25);
const tagUNDOREDOTYPE kGroup = tagUNDOREDOTYPE(27);
const tagUNDOREDOTYPE kRotate = tagUNDOREDOTYPE(30);
const tagUNDOREDOTYPE kMove = tagUNDOREDOTYPE(32);
const tagUNDOREDOTYPE kDragAndDrop = tagUNDOREDOTYPE(38);
const tagUNDOREDOTYPE kAddPage = tagUNDOREDOTYPE(48);
const tagUNDOREDOTYPE kLockInPlace = tagUNDOREDOTYPE(6);

using CShowingParent = CAgreeingParent;

// A new document with its own controllers and undo manager.
class UndoEventsTest : public TempRootFixture
{
protected:
    // The document must be initialized before its lists are read, since the first group and the
    // first page come from that step. The cast to the concrete controller is needed because the
    // tests place objects through CNotePageController directly.
    UndoEventsTest()
    {
        document = CreateFoliosetDocument(L"Untitled", &parent, L" ", L"", L"", -1);
        EXPECT_EQ(document->InitializeNewEmptyFolioset(), S_OK);
        pages = document->GetRawPageListController();
        groups = document->GetGroupListModel();
        firstGroup = groups->GetGroupFromIndex(0);
        first = groups->GetGroup(firstGroup)->GetIDFromIndex(0);
        controller = boost::dynamic_pointer_cast<CNotePageController>(pages->GetPageController(first));
        undo = document->GetUndoRedoManager();
    }

    // The master list assigns the id, and the foreground is then addressed by that id, so the two
    // calls cannot change places. Whether the placing can be undone depends on the caller having a
    // command open.
    ANNOTATION_ID Place(CComPtr<IAnnotation4Base> object, POINTER_ID pointer = -1)
    {
        kept.push_back(object);
        const ANNOTATION_ID id = controller->AddToMasterList(object, true);
        EXPECT_EQ(controller->AddToForeground(id, CNotePageModel::kOnTop, nullptr, pointer), S_OK);
        return id;
    }
    ANNOTATION_ID Place() { return Place(CComPtr<IAnnotation4Base>(MakeObject(ANNOTATION_SHAPE).p)); }

    // The parts lie side by side, each 10 wide: three parts start at x = 0, 10 and 20. The
    // bounding rectangle is worked out after the last insertion so that it covers them all. The
    // parts enter kept ahead of the group itself.
    ANNOTATION_ID PlaceGroup(unsigned parts)
    {
        CComPtr<IAnnotation4List> list = CreateCollectionObject(nullptr);
        for (unsigned i = 0; i < parts; ++i) {
            CComPtr<CPageObject> part = MakeObject(ANNOTATION_SHAPE, RectF(10.0f * i, 0, 10, 10));
            kept.push_back(CComPtr<IAnnotation4Base>(part.p));
            list->InsertAnnotation2(part.p, -1);
        }
        list->RecalculateBoundingRect(false);
        return Place(PageObjects::Query<IAnnotation4Base>(list, UUID_IAnnotation4Base));
    }

    // The page's foreground objects, bottom first.
    std::vector<ANNOTATION_ID> Foreground()
    {
        std::vector<ANNOTATION_ID> ids;
        boost::shared_ptr<CNotePageModel> model = controller->GetModel();
        for (unsigned i = 0; i < model->GetForegroundAnnotationCount(); ++i)
            ids.push_back(PageObjects::IdOf(model->GetForegroundAnnotationByIndex(i)));
        return ids;
    }

    std::vector<PAGE_ID> Pages()
    {
        std::vector<PAGE_ID> ids;
        boost::shared_ptr<IGroupModel> group = groups->GetGroup(firstGroup);
        for (unsigned i = 0; i < group->GetNumberOfPages(); ++i)
            ids.push_back(group->GetIDFromIndex(i));
        return ids;
    }

    // Returns 0 both for a pointer without an open record and for an open record that is still
    // empty. A test that must tell the two apart has to look at the record itself.
    size_t OpenBits(POINTER_ID pointer = -1)
    {
        boost::shared_ptr<CUndoRedoRecord> record = undo->GetUndoRedoRecord(pointer);
        return record ? record->GetBitCount() : 0;
    }

    // A finished record on the redo stack that names the object.
    void AddRedoRecord(tagUNDOREDOTYPE type, ANNOTATION_ID object)
    {
        boost::shared_ptr<CUndoRedoRecord> record(
            new CUndoRedoRecord(type, boost::shared_ptr<INotePageSelection>(), document.get(), CAtlString()));
        // The record is put straight on the redo stack without a change or an undo. Its one bit
        // names the object, and by that name the manager finds the records that a later change
        // makes stale.
        CAtlArray<ANNOTATION_ID> objects;
        objects.Add(object);
        record->AddUndoBit(boost::shared_ptr<CUndoBit>(new CLoggedBit(nullptr, "kept", controller, objects)));
        undo->GetRedoQueue().Add(record);
    }

    // Follows the order of the stack, where AddRedoRecord puts new records at the end, so the
    // oldest comes first.
    std::vector<tagUNDOREDOTYPE> RedoTypes()
    {
        std::vector<tagUNDOREDOTYPE> types;
        for (size_t i = 0; i < undo->GetRedoQueue().GetCount(); ++i)
            types.push_back(undo->GetRedoQueue()[i]->GetType());
        return types;
    }

    // Declared ahead of the document, which was given its address. Members are destroyed in
    // reverse order, so the parent outlives the document.
    CShowingParent parent;
    boost::shared_ptr<CFoliosetDocument> document;
    boost::shared_ptr<CPageListController> pages;
    boost::shared_ptr<IGroupListModel> groups;
    boost::shared_ptr<CNotePageController> controller;
    // A plain pointer to the document's own manager; the fixture does not delete it.
    CUndoRedoManager* undo = nullptr;
    tagGROUPID firstGroup;
    PAGE_ID first;
    // Holds a reference to each object placed, so that a test can compare what undo brings back
    // with the very object it put in.
    std::vector<CComPtr<IAnnotation4Base>> kept;
};

TEST_F(UndoEventsTest, ADeletedObjectComesBackAtItsPlaceAndGoesAgainOnRedo)
{
    std::vector<ANNOTATION_ID> ids;
    // Six objects, with one deleted from the middle: if undo put it back on top, the order would
    // differ from before.
    for (int i = 0; i < 6; ++i)
        ids.push_back(Place());
    // Outside a command nothing is recorded.
    EXPECT_EQ(undo->GetUndoCount(), 0u);
    const std::vector<ANNOTATION_ID> before = Foreground();
    {
        CAutoUndoCommand command(document.get(), kDelete, 0);
        controller->RemoveFromForeground(ids[3], POINTER_ID(-1));
        EXPECT_EQ(OpenBits(), 1u);
    }
    ASSERT_EQ(undo->GetUndoCount(), 1u);
    const std::vector<ANNOTATION_ID> after = Foreground();
    EXPECT_EQ(after.size(), 5u);

    undo->Undo();
    EXPECT_EQ(Foreground(), before);
    // Compares pointers: the object that returns is the same one, not a copy with the same id.
    EXPECT_EQ(controller->GetModel()->FindInMasterList(ids[3]), kept[3]);
    undo->Redo();
    EXPECT_EQ(Foreground(), after);
    undo->Undo();
    EXPECT_EQ(Foreground(), before);
    // Undo and redo opened no command: the history holds the one record.
    EXPECT_EQ(undo->GetUndoCount(), 0u);
    EXPECT_EQ(undo->GetRedoCount(), 1u);
}

TEST_F(UndoEventsTest, AGroupAddedInACommandIsOneBitAndLeavesWithItsParts)
{
    Place();
    // The object placed first lies below the group, so the comparisons also show that the rest of
    // the page is left alone.
    const std::vector<ANNOTATION_ID> before = Foreground();
    ANNOTATION_ID group = -1;
    {
        CAutoUndoCommand command(document.get(), kGroup, 0);
        group = PlaceGroup(3);
        // Three parts and their group make one bit, not four, because the parts belong to the
        // whole.
        EXPECT_EQ(OpenBits(), 1u);
    }
    const std::vector<ANNOTATION_ID> after = Foreground();
    ASSERT_EQ(after.size(), before.size() + 1);
    undo->Undo();
    EXPECT_EQ(Foreground(), before);
    undo->Redo();
    EXPECT_EQ(Foreground(), after);
    // The group returns under its old id and at the top, where it was before the undo.
    EXPECT_EQ(Foreground().back(), group);
}

TEST_F(UndoEventsTest, ObjectEventsGoToTheRecordOfTheirPointer)
{
    const ANNOTATION_ID id = Place();
    CFoliosetNotifier* notifier = document->GetNotifier();
    // Opens a record for pointer 3 alone. No command is open for -1, so events sent to that record
    // do not show up in the counts below.
    const int status = undo->StartCommand(kMove, POINTER_ID(3), 0, CAtlString());
    // The rotation point always goes to the record of all pointers.
    notifier->AnnotationRotationPointMoved(first, id, PointF(0, 0), PointF(5, 5));
    EXPECT_EQ(OpenBits(3), 0u);
    // This event carries its pointer, and so it reaches the record of pointer 3.
    notifier->AnnotationMoved(first, id, RectF(0, 0, 10, 10), RectF(5, 5, 10, 10), POINTER_ID(3));
    EXPECT_EQ(OpenBits(3), 1u);
    // The panel variable is heard but not recorded.
    notifier->PanelVariableChanged(first, id, L"QuizName", L"a", L"b");
    EXPECT_EQ(OpenBits(3), 1u);
    // An added object whose record flag is clear is the part of a whole.
    notifier->AnnotationAdded(first, id, 0, false, POINTER_ID(3), false);
    EXPECT_EQ(OpenBits(3), 1u);
    // The command is finished with the status and the pointer it was started with. The record
    // moves to the undo stack with the single bit it gathered.
    undo->FinishCommand(status, POINTER_ID(3));
    EXPECT_EQ(undo->GetUndoCount(), 1u);
}

TEST_F(UndoEventsTest, APageRecordingOnThePageKeepsItsObjectEventsOut)
{
    const ANNOTATION_ID id = Place();
    const int status = undo->StartCommand(kMove, POINTER_ID(-1), 0, CAtlString());
    // Cancelling with a reason is not the same as dropping the command: the page is marked as
    // cancelled, but the record stays open, as the bit recorded further down shows.
    undo->CancelCommand(CMD_CANCEL_REASON(5));
    ASSERT_TRUE(undo->IsUndoRedoCancelledPage(first));
    CFoliosetNotifier* notifier = document->GetNotifier();
    notifier->AnnotationMoved(first, id, RectF(0, 0, 10, 10), RectF(5, 5, 10, 10), POINTER_ID(-1));
    // The move names the marked page, so it adds nothing to the open record.
    EXPECT_EQ(OpenBits(), 0u);
    // Renaming the page is no page content and is recorded all the same.
    notifier->PageRenamed(first, L"A", L"B");
    EXPECT_EQ(OpenBits(), 1u);
    undo->FinishCommand(status, POINTER_ID(-1));
}

TEST_F(UndoEventsTest, LockFlagsDropTheRedoRecordsTheLockForbids)
{
    struct Case {
        LONG lock;
        std::vector<tagUNDOREDOTYPE> kept;
    };
    // Each row pairs a lock value with the redo records of the locked object that survive it. With
    // 30 none is left, with 28 the move and the drag remain, and with 20 or 0 the rotation does as
    // well.
    const std::vector<Case> cases = {
        {30, {}},
        {28, {kMove, kDragAndDrop}},
        {20, {kRotate, kMove, kDragAndDrop}},
        {0, {kRotate, kMove, kDragAndDrop}},
    };
    const ANNOTATION_ID id = Place();
    const ANNOTATION_ID other = Place();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lock);
        // The row before leaves records behind, so the stack is emptied and filled with the same
        // five again.
        undo->GetRedoQueue().RemoveAll();
        AddRedoRecord(kRotate, id);
        AddRedoRecord(kMove, id);
        AddRedoRecord(kDragAndDrop, id);
        // Of the two deletes, this one names the object to be locked and is dropped in each row,
        // even for lock value 0. The next one names another object and must stay.
        AddRedoRecord(kDelete, id);
        AddRedoRecord(kDelete, other);
        std::vector<tagUNDOREDOTYPE> expected = c.kept;
        // The surviving delete was added last, so it stands at the end of the expected list.
        expected.push_back(kDelete);
        const int status = undo->StartCommand(kLockInPlace, POINTER_ID(-1), 0, CAtlString());
        const CLongProp before(PROPID_LOCKFLAGS, 0), after(PROPID_LOCKFLAGS, c.lock);
        document->GetNotifier()->PropertyChanged(first, id, &before, &after, POINTER_ID(-1));
        EXPECT_EQ(OpenBits(), 1u);
        // Only the other object's record survives of the deletes.
        EXPECT_EQ(RedoTypes(), expected);
        // Closes the command without finishing it, so that the next row opens a record of its own
        // and the bit count starts from nothing.
        undo->CancelCommand(POINTER_ID(-1));
        (void)status;
    }
}

TEST_F(UndoEventsTest, AFullUndoIsRecordedOnlyForActiveContent)
{
    const ANNOTATION_ID id = Place();
    // Outside a command, type 115 leaves no trace, whereas type 116 makes a finished record of its
    // own that holds one bit.
    undo->AddFullUndo(tagUNDOREDOTYPE(115), id, boost::any(1), 0, CAtlString());
    EXPECT_EQ(undo->GetUndoCount(), 0u);
    undo->AddFullUndo(tagUNDOREDOTYPE(116), id, boost::any(1), 0, CAtlString());
    ASSERT_EQ(undo->GetUndoCount(), 1u);
    EXPECT_EQ(undo->GetUndoQueue()[0]->GetBitCount(), 1u);

    const int status = undo->StartCommand(kMove, POINTER_ID(-1), 0, CAtlString());
    undo->AddFullUndo(tagUNDOREDOTYPE(116), id, boost::any(2), 0, CAtlString());
    // With a command open the same call adds its bit to that command's record. The undo count
    // stays at 1 and reaches 2 when the command finishes.
    EXPECT_EQ(OpenBits(), 1u);
    EXPECT_EQ(undo->GetUndoCount(), 1u);
    undo->FinishCommand(status, POINTER_ID(-1));
    EXPECT_EQ(undo->GetUndoCount(), 2u);
}

TEST_F(UndoEventsTest, AnAddedPageGoesOnUndoAndComesBackOnRedo)
{
    PAGE_ID added;
    {
        CAutoUndoCommand command(document.get(), kAddPage, 0);
        // Index 1 puts the page behind the first one, and redo has to bring it back to that
        // position under the same id.
        added = pages->AddPageWithGroup(firstGroup, 1, false);
    }
    ASSERT_FALSE(added.IsEmpty());
    EXPECT_EQ(Pages(), (std::vector<PAGE_ID>{first, added}));
    undo->Undo();
    EXPECT_EQ(Pages(), (std::vector<PAGE_ID>{first}));
    undo->Redo();
    EXPECT_EQ(Pages(), (std::vector<PAGE_ID>{first, added}));
}

TEST_F(UndoEventsTest, ADeletedPageComesBackWithItsModelAndObjects)
{
    const PAGE_ID second = pages->AddPageWithGroup(firstGroup, 1, false);
    // A third page follows, so that a page coming back at the end of the group, and not between
    // its neighbours, would be noticed.
    const PAGE_ID third = pages->AddPageWithGroup(firstGroup, 2, false);
    // Kept to compare with the model found after the undo: the page must get this very model back,
    // not one that was newly loaded.
    boost::shared_ptr<INotePageModel> model = document->GetPageListModel()->GetPageModel(second);
    // Place() works through the fixture's controller, so it is pointed at the second page before
    // the object is placed there.
    controller = boost::dynamic_pointer_cast<CNotePageController>(pages->GetPageController(second));
    const ANNOTATION_ID object = Place();
    {
        CAutoUndoCommand command(document.get(), tagUNDOREDOTYPE(50), 0);
        pages->DeletePage(second);
    }
    EXPECT_EQ(Pages(), (std::vector<PAGE_ID>{first, third}));
    undo->Undo();
    EXPECT_EQ(Pages(), (std::vector<PAGE_ID>{first, second, third}));
    EXPECT_EQ(document->GetPageListModel()->GetPageModel(second), model);
    EXPECT_TRUE(model->FindInMasterList(object));
    // The undo also makes the restored page the current one, and the parent is told.
    EXPECT_EQ(parent.current, second);
    undo->Redo();
    EXPECT_EQ(Pages(), (std::vector<PAGE_ID>{first, third}));
}

TEST_F(UndoEventsTest, TheManagerLeavesTheNotifierWhenItGoes)
{
    CFoliosetNotifier* notifier = document->GetNotifier();
    // The number of the latest connection rises with each new listener, so a second manager must
    // add exactly one.
    const int before = notifier->AnnotationAdded.getLastConnection();
    {
        CUndoRedoManager second(document.get());
        EXPECT_EQ(notifier->AnnotationAdded.getLastConnection(), before + 1);
        const int status = second.StartCommand(kMove, POINTER_ID(-1), 0, CAtlString());
        // Both managers hear this object arrive. The second one has a command open and records it;
        // the document's own manager has none and stays empty, as the last check confirms.
        Place();
        EXPECT_EQ(second.GetUndoRedoRecord(POINTER_ID(-1))->GetBitCount(), 1u);
        second.FinishCommand(status, POINTER_ID(-1));
    }
    // Nothing is left listening: placing again reaches no dead manager.
    Place();
    EXPECT_EQ(undo->GetUndoCount(), 0u);
}

} // namespace

namespace {

// A download helper with scripted answers.
class CScriptedDownloads : public IAnnotationDownloadHelper
{
public:
    void ConfirmAnnotationDelete(ANNOTATION_ID) override {}
    void PerformAnnotationDelete(CComPtr<IAnnotation4Base>) override {}
    // One answer, cancel, serves both the question about a single object and the one about a whole
    // page. Only the latter is counted.
    bool ConfirmDownloadCancellation(CComPtr<IAnnotation4Base>) override { return cancel; }
    // Counts the request even when restart is false, so the number says how often the helper was
    // asked, not how often a download began.
    bool HandleRedoDownload(CComPtr<IAnnotation4Base>) override
    {
        ++restarts;
        return restart;
    }
    bool ConfirmDownloadCancellationForPage(CComPtr<IAnnotation4Base>) override
    {
        ++pageQuestions;
        return cancel;
    }
    // At first a running download may not be cancelled, while a restart is granted. Tests change
    // the answers between steps.
    bool cancel = false;
    bool restart = true;
    int restarts = 0;
    int pageQuestions = 0;
};

// The download registry is global and keeps a download while objects still
// count on it: each test drops its placeholder's counts before clearing, so
// no later test meets the helper of one that has ended.
void ForgetDownload(IAnnotation4Base* placeholder)
{
    while (CAnnotationManipulator::GetDownloadRefCount(placeholder) > 0)
        CAnnotationManipulator::DecrementDownloadRefCount(placeholder);
    CAnnotationManipulator::ClearDownloadProperties(placeholder);
}

TEST_F(UndoEventsTest, ADownloadPlaceholderStaysWhenItsDownloadMayNotBeCancelled)
{
    CScriptedDownloads downloads;
    CComPtr<IAnnotation4Base> placeholder(MakeObject(ANNOTATION_SHAPE).p);
    // Ties the placeholder to download 7. The helper is a local of the test and is passed by
    // address, which is why the test calls ForgetDownload before it ends.
    CAnnotationManipulator::InitializeDownloadProperties(placeholder, 7, &downloads, true);
    ANNOTATION_ID id = -1;
    {
        CAutoUndoCommand command(document.get(), kGroup, 0);
        id = Place(placeholder);
    }
    ASSERT_EQ(undo->GetUndoCount(), 1u);
    // The bit is held on its own so that it can be asked again later, after its record has moved
    // between the stacks.
    boost::shared_ptr<CUndoBit> bit = undo->GetUndoQueue()[0]->GetBit(0);
    EXPECT_TRUE(bit->IsDownloadInBit(7));
    EXPECT_FALSE(bit->IsDownloadInBit(8));

    // Refused: the record goes back where it came from and the object stays.
    undo->Undo();
    EXPECT_EQ(Foreground(), (std::vector<ANNOTATION_ID>{id}));
    EXPECT_EQ(undo->GetUndoCount(), 1u);
    downloads.cancel = true;
    undo->Undo();
    // The same record is undone once the helper agrees. This works because the refused attempt
    // left it on the undo stack.
    EXPECT_TRUE(Foreground().empty());
    downloads.restart = false;
    undo->Redo();
    // When the helper declines to restart, the object stays away. The record is not lost, since
    // the next redo succeeds with it.
    EXPECT_TRUE(Foreground().empty());
    downloads.restart = true;
    undo->Redo();
    EXPECT_EQ(Foreground(), (std::vector<ANNOTATION_ID>{id}));
    ForgetDownload(placeholder);
    // The bit was not touched, yet its answer changes: it depends on the download's current state
    // and was not stored when the bit was made.
    EXPECT_FALSE(bit->IsDownloadInBit(7));
}

TEST_F(UndoEventsTest, UndoingAPageDeletionRestartsItsDownloadAndRedoingItAsksFirst)
{
    CScriptedDownloads downloads;
    const PAGE_ID second = pages->AddPageWithGroup(firstGroup, 1, false);
    controller = boost::dynamic_pointer_cast<CNotePageController>(pages->GetPageController(second));
    CComPtr<IAnnotation4Base> placeholder(MakeObject(ANNOTATION_SHAPE).p);
    CAnnotationManipulator::InitializeDownloadProperties(placeholder, 7, &downloads, true);
    // The controller now belongs to the second page, so the placeholder lies on the page that is
    // about to be deleted.
    Place(placeholder);
    {
        CAutoUndoCommand command(document.get(), tagUNDOREDOTYPE(50), 0);
        pages->DeletePage(second);
    }
    ASSERT_EQ(Pages(), (std::vector<PAGE_ID>{first}));

    undo->Undo();
    EXPECT_EQ(Pages(), (std::vector<PAGE_ID>{first, second}));
    // Bringing the page back asks the helper to restart the download, and puts no question about
    // cancelling.
    EXPECT_EQ(downloads.restarts, 1);
    EXPECT_EQ(downloads.pageQuestions, 0);

    // The download would go with the page: refused, the page stays. The
    // record still counts as redone: its other step was.
    undo->Redo();
    EXPECT_EQ(downloads.pageQuestions, 1);
    EXPECT_EQ(Pages(), (std::vector<PAGE_ID>{first, second}));
    // Undone again, the page is not put back a second time.
    undo->Undo();
    EXPECT_EQ(Pages(), (std::vector<PAGE_ID>{first, second}));
    EXPECT_EQ(downloads.restarts, 1) << "the download never stopped";
    downloads.cancel = true;
    undo->Redo();
    // The question comes again on each redo and the earlier refusal is not remembered. This time
    // the answer is yes and the page goes.
    EXPECT_EQ(downloads.pageQuestions, 2);
    EXPECT_EQ(Pages(), (std::vector<PAGE_ID>{first}));
    ForgetDownload(placeholder);
}

TEST_F(UndoEventsTest, UndoingAnAttachmentDeletionBringsItsFileBack)
{
    // The source lies directly in the test's temporary folder, apart from the copy that the
    // document makes below its working directory.
    const QString source = root.path() + "/notes.txt";
    {
        QFile file(source);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("attached notes");
    }
    boost::shared_ptr<IAttachmentsController> attachments = document->GetAttachmentsController();
    const tagATTACHMENT_ID id = attachments->AddThisPath(W(source), true);
    // A path in this test: it hides the fixture's list of the same name. It points at the
    // document's own copy, the file that has to vanish and return.
    const QString kept =
        QString::fromStdWString(document->GetWorkingDirectory().GetDirectoryPathString().GetString()) +
        "/attachments/notes.txt";
    ASSERT_TRUE(QFile::exists(kept));
    // The count is taken here and compared with one more later, so the test holds whatever number
    // of records came before the deletion.
    const unsigned before = undo->GetUndoCount();
    {
        CAutoUndoCommand command(document.get(), tagUNDOREDOTYPE(1), 0);
        ASSERT_EQ(attachments->DeleteAttachment(id), S_OK);
    }
    ASSERT_FALSE(QFile::exists(kept));
    ASSERT_EQ(undo->GetUndoCount(), before + 1);

    undo->Undo();
    QFile back(kept);
    ASSERT_TRUE(back.open(QIODevice::ReadOnly));
    // The content is read back, as a file that merely existed again could be empty.
    EXPECT_EQ(back.readAll(), QByteArray("attached notes"));
    // Closed before the redo, which deletes the file: on Windows an open file can resist deletion.
    back.close();
    EXPECT_EQ(document->GetAttachmentsModel()->GetNumberOfAttachments(), 1u);

    undo->Redo();
    // File and model entry must go together, just as they came back together.
    EXPECT_FALSE(QFile::exists(kept));
    EXPECT_EQ(document->GetAttachmentsModel()->GetNumberOfAttachments(), 0u);
}

TEST_F(UndoEventsTest, AGroupingReordersRecordTheNewGroupObject)
{
    // Objects x and y lie below and above the pair. They appear in both orders, so neither of them
    // may be taken for the new group.
    const ANNOTATION_ID x = Place();
    CComPtr<CPageObject> a = MakeObject(ANNOTATION_SHAPE), b = MakeObject(ANNOTATION_SHAPE);
    const ANNOTATION_ID idA = Place(CComPtr<IAnnotation4Base>(static_cast<IAnnotation4Base*>(a.p)));
    const ANNOTATION_ID idB = Place(CComPtr<IAnnotation4Base>(static_cast<IAnnotation4Base*>(b.p)));
    const ANNOTATION_ID y = Place();
    CComPtr<IAnnotation4List> list = CreateCollectionObject(nullptr);
    list->InsertAnnotation2(a.p, -1);
    list->InsertAnnotation2(b.p, -1);
    CComPtr<IAnnotation4Base> group = PageObjects::Query<IAnnotation4Base>(list, UUID_IAnnotation4Base);
    kept.push_back(group);
    // The group enters the master list but not the foreground. The shuffle event is raised by hand
    // below, and the order lists are all it needs.
    const ANNOTATION_ID g = controller->AddToMasterList(group, true);

    // The order goes from x, idA, idB, y to x, g, y. The id that appears only in the order after,
    // g, is the group, and the concerned objects are the two that went into it.
    CAtlArray<ANNOTATION_ID> before, after, concerned, none;
    for (ANNOTATION_ID id : {x, idA, idB, y})
        before.Add(id);
    for (ANNOTATION_ID id : {x, g, y})
        after.Add(id);
    concerned.Add(idA);
    concerned.Add(idB);
    struct Case {
        tagUNDOREDOTYPE type;
        AnnIdSet groups;
        AnnIdSet objects;
    };
    const AnnIdSet joined{uint32_t(idA), uint32_t(idB)};
    // Both rows send the same event. Under the grouping type the bit reports g as a group and
    // among its objects; under type 24 it reports no group and just the two concerned objects.
    const std::vector<Case> cases = {
        {kGroup, {uint32_t(g)}, {uint32_t(idA), uint32_t(idB), uint32_t(g)}},
        {tagUNDOREDOTYPE(24), {}, joined},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        const int status = undo->StartCommand(c.type, POINTER_ID(-1), 0, CAtlString());
        document->GetNotifier()->AnnotationsShuffled(first, before, after, none, none, concerned, POINTER_ID(-1));
        ASSERT_EQ(OpenBits(), 1u);
        // Fetched from the open record, since the command is cancelled and never reaches the undo
        // stack.
        boost::shared_ptr<CUndoBit> bit = undo->GetUndoRedoRecord(POINTER_ID(-1))->GetBit(0);
        AnnIdSet groups, objects;
        bit->GetGroupAnnIds(groups);
        bit->GetAnnIds(objects);
        EXPECT_EQ(groups, c.groups);
        EXPECT_EQ(objects, c.objects);
        undo->CancelCommand(POINTER_ID(-1));
        (void)status;
    }
}

} // namespace

namespace {

// A question or choice that answers its question XML (property 76).
class CStyledPart : public CPageObject
{
public:
    CStyledPart(ANNOTATION_TYPE type, const char* xml) : CPageObject(type), m_xml(xml) {}
    // Answers just when the caller passes a string property and its id is 76. Any other request,
    // including one for 76 with another property type, goes to the base class.
    HRESULT GetProperty(CAnnProp* property) override
    {
        CStringAProp* text = PropAs<CStringAProp>(property);
        if (text && property->GetPropertyID() == 76) {
            text->SetValue(m_xml);
            return S_OK;
        }
        return CPageObject::GetProperty(property);
    }

private:
    CAtlStringA m_xml;
};

TEST_F(UndoEventsTest, DeletingAYesNoOrTrueFalseChoiceDropsTheRedoOfAllItsParts)
{
    struct Case {
        const char* question;
        bool allParts;
    };
    // The third row has the same format as the second and differs in its label style, so the
    // format alone does not make a question count as one whole.
    const std::vector<Case> cases = {
        {"<q format=\"trueorfalse\"/>", true},
        {"<q format=\"choice\" labelstyle=\"yes/no\"/>", true},
        {"<q format=\"choice\" labelstyle=\"abc\"/>", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.question);
        // Attach takes over the new object without adding a reference. Place then stores it in
        // kept, so it outlives the lambda.
        auto make = [this](ANNOTATION_TYPE type, const char* xml) {
            CComPtr<CStyledPart> part;
            part.Attach(new CStyledPart(type, xml));
            return Place(CComPtr<IAnnotation4Base>(static_cast<IAnnotation4Base*>(part.p)));
        };
        // The id is not needed, but the question must be on the page: its XML is what decides how
        // its choices are treated.
        make(ANNOTATION_QUESTION, c.question);
        const ANNOTATION_ID yes = make(ANNOTATION_CHOICE, "<c label=\"1\"/>");
        const ANNOTATION_ID no = make(ANNOTATION_CHOICE, "<c label=\"2\"/>");
        const ANNOTATION_ID other = Place();
        undo->GetRedoQueue().RemoveAll();
        // One record each for the other choice, an unrelated object and the choice to be deleted.
        // Their order on the stack differs from the order of placing.
        AddRedoRecord(kMove, no);
        AddRedoRecord(kMove, other);
        AddRedoRecord(kMove, yes);
        {
            CAutoUndoCommand command(document.get(), kDelete, 0);
            controller->RemoveFromForeground(yes, POINTER_ID(-1));
        }
        // The record of the deleted choice goes in each row. If the choices form one whole, the
        // record of the other choice goes too and one is left; otherwise two are left.
        EXPECT_EQ(undo->GetRedoCount(), c.allParts ? 1u : 2u);
        // Brings the deleted choice back, then empties the page so that the next row's question
        // stands alone. Foreground() returns a copy, so removing objects does not disturb the
        // loop, and without an open command nothing is recorded.
        undo->Undo();
        for (ANNOTATION_ID id : Foreground())
            controller->RemoveFromForeground(id, POINTER_ID(-1));
    }
}

} // namespace

namespace {

TEST_F(UndoEventsTest, TableChangesMarkTheCommandAndOnlyLayoutsDropTableRedo)
{
    const ANNOTATION_ID table = Place();
    AddRedoRecord(kMove, table);
    AddRedoRecord(kMove, table);
    // Two records for the same table, of which the second gets class 1. This gives the manager two
    // different table records to tell apart when the layout changes.
    undo->GetRedoQueue()[1]->SetRedoQueueClass(EMPTY_UNDOREDO_QUEUE(1));
    const int status = undo->StartCommand(kMove, POINTER_ID(-1), 0, CAtlString());
    CFoliosetNotifier* notifier = document->GetNotifier();
    notifier->TableCellColorChanged(first, table, 2, 0xFFu, 0xFF00u);
    // The colour change gives the open command class 1 but drops no redo record.
    EXPECT_EQ(undo->GetUndoRedoRecord(POINTER_ID(-1))->GetRedoQueueClass(), EMPTY_UNDOREDO_QUEUE(1));
    EXPECT_EQ(undo->GetRedoCount(), 2u);
    // Null snapshots are enough, since the event is only recorded and never undone here. One of
    // the two table records goes now.
    notifier->TableCellLayoutChanged(first, table, nullptr, nullptr, POINTER_ID(-1));
    EXPECT_EQ(undo->GetRedoCount(), 1u);
    // Both the colour and the layout left a bit, even though only the layout touched the redo
    // stack.
    EXPECT_EQ(OpenBits(), 2u);
    undo->CancelCommand(POINTER_ID(-1));
    (void)status;
}

// A command given back (an edit left as it was) puts back the redo records
// its opening dropped, unless another pointer's change, heard while it was
// open, would have dropped them too: that change stands, whether it ends
// before the give-back or after it.
TEST_F(UndoEventsTest, AGivenBackCommandPutsBackNoRedoAnotherPointersChangeMadeStale)
{
    const ANNOTATION_ID words = Place();
    const ANNOTATION_ID other = Place();
    CFoliosetNotifier* notifier = document->GetNotifier();
    // Lock value 30 is the one that leaves no redo record of the locked object, as the lock test
    // shows. It makes the edit set the record of the words aside.
    const CLongProp unlocked(PROPID_LOCKFLAGS, 0), locked(PROPID_LOCKFLAGS, 30);
    const struct {
        const char* what;
        // The other pointer's step, if any, and whether it ends after the give-back.
        ANNOTATION_ID deleted;
        bool endsAfter;
        std::vector<tagUNDOREDOTYPE> redo;
    } cases[] = {
        {"no other change", -1, false, {kDelete, kMove}},
        {"another object deleted", other, false, {kDelete}},
        {"the words deleted, ended first", words, false, {kMove}},
        {"the words deleted, ended after", words, true, {kMove}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        undo->GetRedoQueue().RemoveAll();
        AddRedoRecord(kDelete, words);
        AddRedoRecord(kMove, other);
        // The edit opens on the words: their redo record goes for now.
        const int edit = undo->StartCommand(tagUNDOREDOTYPE(15), POINTER_ID(-1), 0, CAtlString());
        notifier->PropertyChanged(first, words, &unlocked, &locked, POINTER_ID(-1));
        // Only the record of the other object is left. The one for the words is held by the open
        // edit until that is finished or given back.
        ASSERT_EQ(RedoTypes(), std::vector<tagUNDOREDOTYPE>({kMove}));
        int step = 0;
        if (c.deleted != -1) {
            step = undo->StartCommand(kDelete, POINTER_ID(3), 0, CAtlString());
            // The event is raised without deleting anything, so both objects stay on the page and
            // can be used again by the next row.
            notifier->AnnotationDeleted(first, c.deleted, 0, true, POINTER_ID(3), false);
            if (!c.endsAfter)
                undo->FinishCommand(step, POINTER_ID(3));
        }
        // In the first row the delete returns ahead of the move, where it stood. If the other
        // pointer deleted other, its move is gone and only the delete returns; if it deleted
        // words, the delete must stay away.
        undo->GiveBackCommand(edit, POINTER_ID(-1));
        if (c.endsAfter)
            undo->FinishCommand(step, POINTER_ID(3));
        EXPECT_EQ(RedoTypes(), c.redo);
        // The other pointer's finished step is on the undo stack by now. It is cleared so that it
        // cannot affect the next row.
        undo->EmptyUndoRedoHistory(0);
    }
}

// A save that keeps the latest 20 steps, made while an edit opened on the
// words holds their redo records aside: the save trims the redo stack to its
// own 20 newest, and the edit, given back, puts back the words' records, each
// where it stood among the redo records kept with it.
TEST_F(UndoEventsTest, ASaveThatKeepsTheLatestStepsKeepsWhatAnOpenEditSetAside)
{
    const ANNOTATION_ID words = Place();
    const ANNOTATION_ID other = Place();
    CFoliosetNotifier* notifier = document->GetNotifier();
    const CLongProp unlocked(PROPID_LOCKFLAGS, 0), locked(PROPID_LOCKFLAGS, 30);
    const QString lesson = root.path() + "/kept.folioset";
    const struct {
        const char* what;
        size_t records;
        // Where the records of the words stand, oldest first.
        std::vector<size_t> ofTheWords;
    } cases[] = {
        {"a few, the oldest the words'", 3, {0}},
        {"more than kept, the words' among the kept", 25, {10}},
        {"more than kept, the words' the newest", 21, {20}},
        {"more than kept, the words' among the trimmed", 25, {2}},
        {"the words' on either side of the cut", 25, {3, 12}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Plain addresses in their first order, used only to recognise records later. They keep no
        // record alive.
        std::vector<CUndoRedoRecord*> redo;
        for (size_t i = 0; i < c.records; ++i) {
            const bool ofTheWords =
                std::find(c.ofTheWords.begin(), c.ofTheWords.end(), i) != c.ofTheWords.end();
            // Records of the words get a different type and a different object from the rest. The
            // lock on the words sets aside the former and leaves the latter on the stack.
            AddRedoRecord(ofTheWords ? kDelete : kMove, ofTheWords ? words : other);
            redo.push_back(undo->GetRedoQueue()[i].get());
        }
        const int edit = undo->StartCommand(tagUNDOREDOTYPE(15), POINTER_ID(-1), 0, CAtlString());
        notifier->PropertyChanged(first, words, &unlocked, &locked, POINTER_ID(-1));
        // Checked before the save: if the edit had set nothing aside, the rest of the row would
        // prove nothing.
        ASSERT_EQ(undo->GetRedoCount(), c.records - c.ofTheWords.size()) << "the edit set none aside";
        ASSERT_EQ(document->SaveToFoliosetFile(W(lesson), nullptr, true, false), S_OK);
        const size_t others = c.records - c.ofTheWords.size();
        // For 25 records with two of the words, 23 others remain and are cut to 20. For 3 records
        // with one of the words, the 2 others all stay.
        EXPECT_EQ(undo->GetRedoCount(), std::min<size_t>(others, 20)) << "the redo stack kept as trimmed";
        undo->GiveBackCommand(edit, POINTER_ID(-1));

        // The redo records by where they stood at first: the words' and the
        // 20 newest of the others.
        std::vector<size_t> kept, after;
        for (size_t i = 0, older = 0; i < c.records; ++i) {
            const bool ofTheWords =
                std::find(c.ofTheWords.begin(), c.ofTheWords.end(), i) != c.ofTheWords.end();
            // The counter moves on only for records of the others, because the first half of the
            // condition ends the test for the words. With 24 others, the first four fail (3 + 20
            // is below 24) and the fifth passes. Words at 2 of 25 thus give 2 and 5 to 24.
            if (ofTheWords || older++ + 20 >= others)
                kept.push_back(i);
        }
        // Turns each remaining record into its first position. A record that was not there at the
        // start would get the index c.records, which no expected list contains.
        for (size_t i = 0; i < undo->GetRedoCount(); ++i)
            after.push_back(size_t(std::find(redo.begin(), redo.end(), undo->GetRedoQueue()[i].get()) - redo.begin()));
        EXPECT_EQ(after, kept);
        // The next row reads its records back by index from 0, so the redo stack has to be empty
        // again.
        undo->EmptyUndoRedoHistory(0);
    }
}

TEST_F(UndoEventsTest, PageListEventsRecordTheirBitEvenForAPageThatIsGone)
{
    const int status = undo->StartCommand(kDelete, POINTER_ID(-1), 0, CAtlString());
    CAtlArray<boost::shared_ptr<PageDeleteRecord>> records;
    // The record carries a page name and nothing else, and the document has no page of that name.
    // The bit has to be made from this alone.
    records.Add(boost::shared_ptr<PageDeleteRecord>(new PageDeleteRecord()));
    records[0]->page = L"page99.svg";
    document->GetNotifier()->MultiplePagesDeleted(records);
    EXPECT_EQ(OpenBits(), 1u);
    // The group is unknown as well, and its deletion still adds a second bit to the same record.
    document->GetNotifier()->PageGroupDeleted(L"group99", 0);
    EXPECT_EQ(OpenBits(), 2u);
    // The command is dropped without an undo, so the test covers the recording and not what these
    // bits would do.
    undo->CancelCommand(POINTER_ID(-1));
    (void)status;
}

} // namespace
