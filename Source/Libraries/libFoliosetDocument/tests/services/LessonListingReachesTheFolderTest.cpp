// What the manifest lists besides the files (the pages' themes, the groups'
// themes, titles and pages, the groups' order, the attachments) reaches the recovery folder
// with the next timed write, whatever route changed it: on a lesson with a
// page so full that its manifest otherwise waits for the teacher's pause,
// while she writes on. A theme undone, or an attachment taken off, and a
// kill do not bring it back.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include <functional>
#include <unistd.h>

#include "AttachmentsModel.h"
#include "AutoUndoCommand.h"
#include "BinderPreviewDocument.h"
#include "DocumentFixtures.h"
#include "FoliosetThemeController.h"
#include "IAttachmentsController.h"
#include "IDocumentUIState.h"
#include "IGroupListModel.h"
#include "IGroupModel.h"
#include "INotePageController.h"
#include "IPageListController.h"
#include "IPageListModel.h"
#include "RecoveryWriteTestSupport.h"
#include "ThemeItemTestSupport.h"
#include "UndoRedoManager.h"

namespace lesson_listing_reaches_the_folder {

QByteArray Contents(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(missing)");
}

class LessonListingReachesTheFolderTest : public TempRootFixture
{
public:
    LessonListingReachesTheFolderTest() : document(new CWatchedDocument())
    {
        EXPECT_EQ(document->InitializeNewEmptyFolioset(), S_OK);
        full = document->GetPageListModel()->GetIDFromIndex(0);
        group = document->GetGroupListModel()->GetGroupFromIndex(0);
        document->GetPageListController()->AddPageWithGroup(group, 0xFFFFFFFFu, false);
        document->GetDocUIState()->SetCurrentPage(full, true, false);
        boost::shared_ptr<INotePageController> controller = document->GetPageListController()->GetPageController(full);
        for (unsigned i = 0; i < CCrashRecovery::kSlicedFromObjects; ++i)
            EXPECT_EQ(DrawStrokeOn(*controller), S_OK);
    }

    QString Manifest() const
    {
        return QString::fromStdWString(document->GetWorkingDirectory().GetDirectoryPathString().GetString()) +
               "/imsmanifest.xml";
    }
    // The manifest as a write of it now gives it.
    QByteArray Fresh()
    {
        const QString copy = root.path() + "/fresh";
        QDir(copy).removeRecursively();
        EXPECT_TRUE(QDir().mkpath(copy));
        EXPECT_EQ(document->Writer().WriteDocumentFilesInto(COrvelDirectoryPath(W(copy))), S_OK);
        return Contents(copy + "/imsmanifest.xml");
    }
    boost::shared_ptr<IGroupModel> Group() { return document->GetGroupListModel()->GetGroup(group); }

    static const tagUNDOREDOTYPE kDeleteAttachment = tagUNDOREDOTYPE(45);
    static const tagUNDOREDOTYPE kAddAttachment = tagUNDOREDOTYPE(46);

    boost::shared_ptr<CWatchedDocument> document;
    PAGE_ID full;
    tagGROUPID group, added;
};

// Each change of what the manifest lists, with the teacher's hand moving on
// the board all the while: the folder's manifest is soon what a write of it
// now gives.
TEST_F(LessonListingReachesTheFolderTest, EachChangeOfWhatTheManifestListsReachesItWhileTheTeacherWrites)
{
    const COrvelFilePath theme = MakeThemeItem(root.path(), "sea", 0xC08000);
    const COrvelFilePath other = MakeThemeItem(root.path(), "moss", 0x40A040);
    RunPendingWrite(document->Writer());
    ASSERT_TRUE(Contents(Manifest()) == Fresh());
    typedef LessonListingReachesTheFolderTest T;
    const struct {
        const char* change;
        std::function<void(T&)> make;
    } cases[] = {
        // A page's own record alone, on a page that carried no theme.
        {"a theme put on the full page alone",
         [&other](T& t) {
             ASSERT_EQ(t.document->GetThemeController()->UseThemeFromGalleryFile(other, eThemeScopeCurrentPage), S_OK);
         }},
        {"that theme undone", [](T& t) { t.document->GetUndoRedoManager()->Undo(); }},
        {"that theme redone", [](T& t) { t.document->GetUndoRedoManager()->Redo(); }},
        // The pages' records and the groups' themes.
        {"a theme put on every page",
         [&theme](T& t) {
             ASSERT_EQ(t.document->GetThemeController()->UseThemeFromGalleryFile(theme, eThemeScopeAllPages), S_OK);
         }},
        {"the theme undone", [](T& t) { t.document->GetUndoRedoManager()->Undo(); }},
        {"the theme redone", [](T& t) { t.document->GetUndoRedoManager()->Redo(); }},
        // What a group holds, put on the group itself.
        {"the group's theme taken off", [](T& t) { t.Group()->SetGroupTheme(CAtlString()); }},
        {"the group's title", [](T& t) { t.Group()->SetTitle(L"Renamed"); }},
        {"the group's first page taken out of it", [](T& t) { t.Group()->RemovePage(t.full); }},
        {"that page put back at the front", [](T& t) { t.Group()->AddPage(t.full, 0); }},
        // The groups and the attachments, put on their lists themselves.
        {"a group added", [](T& t) { t.added = t.document->GetGroupListModel()->AddGroup(0xFFFFFFFFu); }},
        {"that group moved to the front", [](T& t) { t.document->GetGroupListModel()->MoveGroup(t.added, 0); }},
        {"that group taken off", [](T& t) { t.document->GetGroupListModel()->DeleteGroup(t.added); }},
        {"a web address attached",
         [](T& t) {
             boost::shared_ptr<CAttachmentsModel> attachments =
                 boost::dynamic_pointer_cast<CAttachmentsModel>(t.document->GetAttachmentsModel());
             ASSERT_TRUE(attachments);
             ASSERT_FALSE(attachments->Add(ATTACHMENT_URL, L"Example", L"https://example.org/").IsEmpty());
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.change);
        const QByteArray before = Contents(Manifest());
        c.make(*this);
        const QByteArray fresh = Fresh();
        ASSERT_TRUE(fresh != before) << "the change is one the manifest lists";
        EXPECT_TRUE(RunWhileTheTeacherMoves([&] { return Contents(Manifest()) == fresh; }))
            << "the folder's manifest follows while she writes on (a write due: " << document->Writer().HasPendingWrite()
            << ", slicing: " << document->Writer().IsSlicingPageText()
            << ", manifest marked changed: " << document->IsManifestDirty() << ")";
    }
}

// A theme put on every page and undone, the teacher writing on until the
// run is killed: the lesson recovered from its folder carries no theme.
TEST_F(LessonListingReachesTheFolderTest, AThemeUndoneIsNotRecoveredAfterAKill)
{
    const COrvelFilePath theme = MakeThemeItem(root.path(), "sea", 0xC08000);
    document.reset();
    const pid_t child = fork();
    if (child == 0) {
        CWatchedDocument* killed = new CWatchedDocument();
        killed->InitializeNewEmptyFolioset();
        const PAGE_ID shown = killed->GetPageListModel()->GetIDFromIndex(0);
        killed->GetDocUIState()->SetCurrentPage(shown, true, false);
        boost::shared_ptr<INotePageController> page = killed->GetPageListController()->GetPageController(shown);
        for (unsigned i = 0; i < CCrashRecovery::kSlicedFromObjects; ++i)
            DrawStrokeOn(*page);
        RunPendingWrite(killed->Writer());
        bool ok = killed->GetThemeController()->UseThemeFromGalleryFile(theme, eThemeScopeAllPages) == S_OK;
        RunWhileTheTeacherMoves([] { return false; }, 1500);
        killed->GetUndoRedoManager()->Undo();
        // She writes on, never resting two seconds, until the kill.
        RunWhileTheTeacherMoves([] { return false; }, 4000);
        _exit(ok ? 0 : 1);
    }
    const COrvelDirectoryPath folder = TheFolderAKilledRunLeft(child);
    ASSERT_FALSE(folder.IsEmptyPath());
    boost::shared_ptr<CFoliosetDocument> recovered =
        LoadCrashRecoveryDocument(folder, L"Untitled", nullptr, L" ", L"", L"");
    ASSERT_TRUE(recovered);
    boost::shared_ptr<CFoliosetThemeController> themes =
        boost::dynamic_pointer_cast<CFoliosetThemeController>(recovered->GetThemeController());
    ASSERT_TRUE(themes);
    const PAGE_ID page = recovered->GetPageListModel()->GetIDFromIndex(0);
    EXPECT_TRUE(themes->GetPageThemeID(page).IsEmpty()) << "the page's theme was undone";
    EXPECT_FALSE(recovered->GetGroupListModel()->GetAllGroups()->IsThemeAppliedOnAGroup())
        << "the lesson's theme was undone";
}

// An attachment added and then taken off the lesson, by its table or by
// undoing its adding, the teacher writing on until the run is killed: the
// lesson recovered from its folder holds no attachment. Saved with the
// attachment first, the folder counts as the lesson's file until a change:
// the taking off is that change, and the folder is offered.
TEST_F(LessonListingReachesTheFolderTest, AnAttachmentTakenOffIsNotRecoveredAfterAKill)
{
    const COrvelFilePath lesson(W(root.path() + "/saved.folioset"));
    document.reset();
    const struct {
        const char* route;
        bool saved;
        bool byUndo;
    } cases[] = {
        {"taken off in its table", false, false},
        {"its adding undone", false, true},
        {"taken off in its table, the lesson saved with it", true, false},
        {"its adding undone, the lesson saved with it", true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.route);
        const pid_t child = fork();
        if (child == 0) {
            CWatchedDocument* killed = new CWatchedDocument();
            killed->InitializeNewEmptyFolioset();
            const PAGE_ID shown = killed->GetPageListModel()->GetIDFromIndex(0);
            killed->GetDocUIState()->SetCurrentPage(shown, true, false);
            boost::shared_ptr<INotePageController> page = killed->GetPageListController()->GetPageController(shown);
            for (unsigned i = 0; i < CCrashRecovery::kSlicedFromObjects; ++i)
                DrawStrokeOn(*page);
            RunPendingWrite(killed->Writer());
            tagATTACHMENT_ID id;
            {
                CAutoUndoCommand command(killed, kAddAttachment, POINTER_ID(-1), 0);
                id = killed->GetAttachmentsController()->AddURL(L"Sea", L"https://example.org/");
            }
            RunWhileTheTeacherMoves([] { return false; }, 1500);
            bool ok = !id.IsEmpty();
            // Saved as the main window saves: the file, then the folder marked.
            if (c.saved) {
                ok = ok && killed->SaveToFoliosetFile(lesson, nullptr, true, false) == S_OK;
                killed->SetDirty(false);
                killed->MarkWorkingFolderSaved();
            }
            if (c.byUndo) {
                killed->GetUndoRedoManager()->Undo();
            } else {
                CAutoUndoCommand command(killed, kDeleteAttachment, POINTER_ID(-1), 0);
                ok = ok && killed->GetAttachmentsController()->DeleteAttachment(id) == S_OK;
            }
            ok = ok && killed->GetAttachmentsModel()->GetNumberOfAttachments() == 0;
            // She writes on, never resting two seconds, until the kill.
            RunWhileTheTeacherMoves([] { return false; }, 4000);
            _exit(ok ? 0 : 1);
        }
        // No folder offered: the lesson would open from its file, with the
        // attachment.
        const COrvelDirectoryPath folder = TheFolderAKilledRunLeft(child);
        if (folder.IsEmptyPath())
            continue;
        boost::shared_ptr<CFoliosetDocument> recovered =
            LoadCrashRecoveryDocument(folder, L"Untitled", nullptr, L" ", L"", L"");
        ASSERT_TRUE(recovered);
        EXPECT_EQ(0u, recovered->GetAttachmentsModel()->GetNumberOfAttachments()) << "the attachment was taken off";
        recovered.reset();
        QDir(QString::fromStdWString(folder.GetDirectoryPathString().GetString())).removeRecursively();
    }
}

} // namespace lesson_listing_reaches_the_folder
