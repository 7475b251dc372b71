/*
 * Checks a document from its creation to its end: the working folder it takes and removes, the ids
 * it hands out, the marks that say it has unsaved work, its names and the recovery pages it
 * writes. Tests on the temporary root fixture create documents with folders on disk, while the
 * DocumentState tests use a bare document object. Dropping the last shared pointer ends a
 * document, so several tests call reset and then look at the disk. The page list controller
 * factory is static and thus shared by all documents, so a test that sets it puts an empty one
 * back.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "CrashRecovery.h"
#include "CrashRecoveryFolders.h"
#include "DocumentFixtures.h"
#include "GroupListModel.h"
#include "IDocumentParent.h"
#include "IGroupModel.h"
#include "PageListModel.h"
#include "TempFileManager.h"
#include "UndoTestSupport.h"

namespace {

// The alias gives the shared fixture a suite name of its own and adds no members.
typedef TempRootFixture DocumentLifeTest;

TEST_F(DocumentLifeTest, WorkingFoldersTakeTheFirstFreeNameAndGoWithTheDocument)
{
    boost::shared_ptr<CFoliosetDocument> first = CreateFoliosetDocument(L"Untitled", nullptr, L" ", L"", L"", -1);
    boost::shared_ptr<CFoliosetDocument> second = CreateFoliosetDocument(L"Untitled", nullptr, L" ", L"", L"", -1);
    boost::shared_ptr<CFoliosetDocument> third = CreateFoliosetDocument(L"Untitled", nullptr, L" ", L"", L"", -1);
    // All three documents are alive at once, so each later one has to go past the names already
    // held.
    EXPECT_EQ(first->GetWorkingDirectory().GetDirectoryPathString(), W(Base() + "/Folioset"));
    EXPECT_EQ(second->GetWorkingDirectory().GetDirectoryPathString(), W(Base() + "/Folioset1"));
    EXPECT_EQ(third->GetWorkingDirectory().GetDirectoryPathString(), W(Base() + "/Folioset2"));
    // Neither the group nor other users may read the base folder, since the working folders of
    // open documents lie in it.
    EXPECT_EQ(QFile(Base()).permissions() & (QFile::ReadOther | QFile::ReadGroup), 0);

    first.reset();
    EXPECT_FALSE(QDir(Base() + "/Folioset").exists());
    // Folioset1 and Folioset2 are still in use here. The search starts again from the plain name
    // and does not count on, so the fourth document gets the name that was just given up.
    boost::shared_ptr<CFoliosetDocument> fourth = CreateFoliosetDocument(L"Untitled", nullptr, L" ", L"", L"", -1);
    EXPECT_EQ(fourth->GetWorkingDirectory().GetDirectoryPathString(), W(Base() + "/Folioset"));
}

TEST_F(DocumentLifeTest, ANamePlantedInTheBaseFolderIsPassedOverNotShared)
{
    // The base folder is made by hand, because QFile does not create missing folders when it opens
    // a file.
    QDir().mkpath(Base());
    QFile planted(Base() + "/Folioset");
    ASSERT_TRUE(planted.open(QIODevice::WriteOnly));
    planted.close();
    boost::shared_ptr<CFoliosetDocument> document = CreateFoliosetDocument(L"Untitled", nullptr, L" ", L"", L"", -1);
    // A plain file is enough to block the name. The document moves on to the next one, and its end
    // must not touch the file it passed over.
    EXPECT_EQ(document->GetWorkingDirectory().GetDirectoryPathString(), W(Base() + "/Folioset1"));
    document.reset();
    EXPECT_TRUE(QFile::exists(Base() + "/Folioset"));
}

TEST_F(DocumentLifeTest, AGivenWorkingFolderIsNotCreatedButIsRemovedWithTheDocument)
{
    const QString given = root.path() + "/given";
    boost::shared_ptr<CFoliosetDocument> document =
        CreateFoliosetDocument(COrvelDirectoryPath(W(given)), L" ", L"Untitled", nullptr, L"", L"", -1);
    // The document takes the path as it is and does not create the folder. It still owns it: what
    // is made there below goes away with the document, subfolders included.
    EXPECT_FALSE(QDir(given).exists());
    QDir().mkpath(given + "/images");
    document.reset();
    EXPECT_FALSE(QDir(given).exists());
}

// Stands in for a second program that makes its lesson's folder under the
// working folder's name as soon as this document's files have given it up.
class CNameTaker : public IImportedResponseData
{
public:
    explicit CNameTaker(const QString& folder) : m_folder(folder) {}
    // The test keeps no reference of its own to this object, so the destructor runs when the
    // receiver lets go of it, in the middle of the document's end.
    ~CNameTaker() override
    {
        // This creates the working folder itself as well as the one below it, so both files can be
        // opened.
        QDir().mkpath(m_folder + "/attachments");
        for (const char* name : {"/page0.svg", "/attachments/handout.pdf"}) {
            QFile file(m_folder + name);
            if (file.open(QIODevice::WriteOnly))
                file.write("taken in");
        }
    }
    // The calls of the interface do nothing, as this object matters only for the moment at which
    // it is destroyed.
    void keepACopyOfThisRdf(const COrvelFilePath&, bool) override {}
    void add(const COrvelFilePath&) override {}
    void keepACopyOfThisAssessment(const boost::shared_ptr<Tallix::XmlDocument>&) override {}
    void appendAssessment(const boost::shared_ptr<Tallix::XmlDocument>&) override {}

private:
    QString m_folder;
};

TEST_F(DocumentLifeTest, AClosedDocumentLeavesAFolderMadeSinceUnderItsNameAlone)
{
    boost::shared_ptr<CFoliosetDocument> document = CreateFoliosetDocument(L"Untitled", nullptr, L" ", L"", L"", -1);
    // This has to come first, because a document has no temp file manager until it is initialized.
    ASSERT_EQ(S_OK, document->InitializeNewEmptyFolioset());
    // The path is copied out now, as the document that knows it is gone when the files are looked
    // for.
    const QString folder = QString::fromWCharArray(document->GetWorkingDirectory().GetDirectoryPathString());
    CTempFileManager* files = dynamic_cast<CTempFileManager*>(document->GetTempFileManager());
    ASSERT_NE(nullptr, files);
    files->SetImportedResponseData(boost::shared_ptr<IImportedResponseData>(new CNameTaker(folder)));
    // During this call the name taker writes two files under the old name. If the document removed
    // the whole folder after that point, both would be lost, and the checks below would fail.
    document.reset();
    EXPECT_TRUE(QFile::exists(folder + "/page0.svg"));
    EXPECT_TRUE(QFile::exists(folder + "/attachments/handout.pdf"));
}

// Another program's start-up look for crashed lessons may come at any moment
// of a new document's making: the folder is held from the moment it exists.
TEST_F(DocumentLifeTest, ANewDocumentsFolderIsHeldAgainstAnotherProgramsCleanUpWhileItIsMade)
{
    int scans = 0;
    // The factory is called while the document is being made, which lets the test run a scan at
    // exactly that moment.
    CFoliosetDocument::SetPageListControllerFactory(
        [&scans](CFoliosetDocument* document, const boost::shared_ptr<CPageListModel>& model) {
            CAtlArray<COrvelDirectoryPath> crashed;
            // The scan is run for what it might do to the new folder; the list it fills is not
            // looked at.
            FindCrashRecoveryFolders(GetCrashRecoveryBasePath(), crashed);
            ++scans;
            return MakePageAdder(document, model);
        });
    boost::shared_ptr<CFoliosetDocument> document = CreateFoliosetDocument(L"Untitled", nullptr, L" ", L"", L"", -1);
    // The factory is put back before the first ASSERT, which could leave the test early. Otherwise
    // a lambda with a reference to the dead local scans would stay in place for later tests.
    CFoliosetDocument::SetPageListControllerFactory(CFoliosetDocument::PageListControllerFactory());
    // One scan proves that the factory ran during creation. With none, the folder checks would
    // pass without having tested anything.
    ASSERT_EQ(1, scans);
    EXPECT_TRUE(document->GetWorkingDirectory().DirectoryExists());
    ASSERT_EQ(S_OK, document->InitializeNewEmptyFolioset());
    EXPECT_TRUE(document->GetWorkingDirectory().DirectoryExists());
    // Still held once made, and let go with the document.
    CAtlArray<COrvelDirectoryPath> crashed;
    FindCrashRecoveryFolders(GetCrashRecoveryBasePath(), crashed);
    EXPECT_TRUE(document->GetWorkingDirectory().DirectoryExists());
    // The path is copied, since the document cannot be asked for it after the reset.
    const COrvelDirectoryPath folder = document->GetWorkingDirectory();
    document.reset();
    EXPECT_FALSE(folder.DirectoryExists());
}

TEST_F(DocumentLifeTest, IdentifiersCountPerDocumentObject)
{
    boost::shared_ptr<CFoliosetDocument> first = CreateFoliosetDocument(L"Untitled", nullptr, L" ", L"", L"", -1);
    boost::shared_ptr<CFoliosetDocument> second = CreateFoliosetDocument(L"Untitled", nullptr, L" ", L"", L"", -1);
    // The counters start at 0 and belong to one document: first has given out 0 and 1 when second
    // still begins at 0. The group ids below follow the same rule.
    EXPECT_EQ(first->GetNextUniqueObjectID(), 0);
    EXPECT_EQ(first->GetNextUniqueObjectID(), 1);
    EXPECT_EQ(second->GetNextUniqueObjectID(), 0);
    EXPECT_EQ(first->GetNextUniqueGroupID(), CAtlString(L"group0"));
    EXPECT_EQ(first->GetNextUniqueGroupID(), CAtlString(L"group1"));
    EXPECT_EQ(first->GetNextUniqueGroupID(), CAtlString(L"group2"));
    EXPECT_EQ(second->GetNextUniqueGroupID(), CAtlString(L"group0"));
    // The prefix is 17 characters long, so a length above 17 means that something follows it. That
    // part has to differ between two documents.
    EXPECT_EQ(first->GetDocumentId().Left(17), CAtlString(L"foliosetDocument."));
    EXPECT_GT(first->GetDocumentId().GetLength(), 17);
    EXPECT_NE(first->GetDocumentId(), second->GetDocumentId());
}

TEST_F(DocumentLifeTest, PageIdsSkipFilesAlreadyInTheWorkingFolder)
{
    boost::shared_ptr<CFoliosetDocument> document = CreateFoliosetDocument(L"Untitled", nullptr, L" ", L"", L"", -1);
    const QString folder = QString::fromStdWString(document->GetWorkingDirectory().GetDirectoryPathString().GetString());
    EXPECT_EQ(document->GetNextUniquePageID(), CAtlString(L"page0.svg"));
    // The unnamed QFile closes at the end of the statement and leaves an empty page0.svg behind.
    // The next id must pass over it, or two pages would share one file.
    QFile(folder + "/page0.svg").open(QIODevice::WriteOnly);
    EXPECT_EQ(document->GetNextUniquePageID(), CAtlString(L"page1.svg"));
    // The path is made from the folder and the id; page3.svg does not have to exist.
    EXPECT_EQ(document->GetNameOfPageFile(L"page3.svg").GetFilePathString(), W(folder + "/page3.svg"));
}

TEST(DocumentState, DirtyNeedsTheFlagAndAHistoryOffItsCleanMark)
{
    CFoliosetDocument document;
    CUndoRedoManager& undo = *document.GetUndoRedoManager();
    EXPECT_FALSE(document.IsDirty());

    // One command changes both conditions: it sets the flag and moves the history off its clean
    // mark.
    RecordAnyCommand(undo);
    EXPECT_TRUE(document.IsDirty()) << "a finished command sets the flag";
    EXPECT_TRUE(document.IsManifestDirty());

    document.SetDirty(false);
    EXPECT_FALSE(document.IsDirty()) << "flag clear, whatever the history holds";
    EXPECT_FALSE(document.IsManifestDirty());

    // The mark is set at the present point of the history, so the flag set next is not enough by
    // itself.
    undo.SetCleanMark();
    document.SetDirty(true);
    EXPECT_FALSE(document.IsDirty()) << "flag set but the history stands at its clean mark";

    // Trimming the old end keeps the mark where it was.
    for (int i = 0; i < 25; ++i)
        RecordAnyCommand(undo);
    // 25 commands follow the mark and 20 are kept, so the marked point lies in the part that is
    // cut away. The document must go on reading as dirty.
    undo.EmptyUndoRedoHistory(20);
    EXPECT_EQ(undo.GetUndoCount(), 20u);
    EXPECT_TRUE(document.IsDirty());
}

TEST(DocumentState, AutoExportIsDirtyUntilClearedAndAgainAfterChanges)
{
    CFoliosetDocument document;
    // A new document starts out marked, before any change has been made.
    EXPECT_TRUE(document.IsAutoExportDirty());
    document.ClearAutoExportDirty();
    EXPECT_FALSE(document.IsAutoExportDirty());
    RecordAnyCommand(*document.GetUndoRedoManager());
    EXPECT_TRUE(document.IsAutoExportDirty());
    document.ClearAutoExportDirty();
    // The mark is cleared before each setter, so that each check shows the effect of that setter
    // alone. A new time or type sets the mark again; a new width does not.
    document.SetAutoExportImageWidth(1024);
    EXPECT_FALSE(document.IsAutoExportDirty()) << "the width leaves the mark alone";
    EXPECT_EQ(document.GetAutoExportImageWidth(), 1024);
    document.SetAutoExportTime(5);
    EXPECT_TRUE(document.IsAutoExportDirty());
    EXPECT_EQ(document.GetAutoExportTime(), 5);
    document.ClearAutoExportDirty();
    document.SetAutoExportType(2);
    EXPECT_TRUE(document.IsAutoExportDirty());
    EXPECT_EQ(document.GetAutoExportType(), 2);
}

TEST(DocumentState, NewFileNamesTurnOldExtensionsIntoQvkCaseSensitively)
{
    // Each row holds the name passed in, the full path that is kept, and the save-as name, which
    // is the file name without its folder.
    struct Case {
        const wchar_t* given;
        const wchar_t* stored;
        const wchar_t* suggested;
    } cases[] = {
        {L"/tmp/x/lesson.fsk", L"/tmp/x/lesson.qvk", L"lesson.qvk"},
        {L"/tmp/x/lesson.qvr", L"/tmp/x/lesson.qvk", L"lesson.qvk"},
        {L"/tmp/x/lesson.FSK", L"/tmp/x/lesson.FSK", L"lesson.FSK"},
        {L"/tmp/x/lesson.folioset", L"/tmp/x/lesson.folioset", L"lesson.folioset"},
    };
    for (const Case& c : cases) {
        CFoliosetDocument document;
        // Just fsk and qvr in lower case are replaced: lesson.fsk becomes lesson.qvk, while
        // lesson.FSK and lesson.folioset stay as they are.
        document.SetNewFileName(COrvelFilePath(c.given));
        EXPECT_EQ(document.GetFileName().GetFilePathString(), CAtlString(c.stored)) << c.given;
        EXPECT_EQ(document.GetSuggestedSaveAsName().GetFilePathString(), CAtlString(c.suggested)) << c.given;
    }
}

TEST_F(DocumentLifeTest, NamesComeFromTheSuggestedNameElseTheDocumentName)
{
    boost::shared_ptr<CFoliosetDocument> document = CreateFoliosetDocument(L"Untitled", nullptr, L" ", L"", L"", -1);
    EXPECT_EQ(document->GetFoliosetName(), CAtlString(L"Untitled"));
    // The displayed name drops the folder and the extension, and it now goes before the name
    // Untitled given at creation.
    document->SetSuggestedSaveAsName(COrvelFilePath(L"/somewhere/Fractions.folioset"));
    EXPECT_EQ(document->GetDisplayableFoliosetName(), CAtlString(L"Fractions"));
    COrvelFilePath backup;
    EXPECT_EQ(document->BackupInvalidDocWithNew(L"a", backup, false), E_NOTIMPL);
}

class CRecordingParent : public CAgreeingParent
{
public:
    void OnPageSizeChanged() override { ++sizeChanges; }
    int sizeChanges = 0;
};

TEST(DocumentState, PageRequestsGoToTheParentAndAreEmptyWithoutOne)
{
    CFoliosetDocument document;
    EXPECT_TRUE(document.GetCurrentPage().IsEmpty());
    // Without a parent these calls have nothing to reach. The count of 1 at the end shows that the
    // size change made here is not saved up and passed on later.
    document.SetCurrentPage(L"page2.svg");
    document.OnPageSizeChanged();

    CRecordingParent parent;
    document.SetDocumentParent(&parent);
    document.SetCurrentPage(L"page2.svg");
    document.OnPageSizeChanged();
    EXPECT_EQ(document.GetCurrentPage(), CAtlString(L"page2.svg"));
    EXPECT_EQ(parent.sizeChanges, 1);
}

TEST_F(DocumentLifeTest, ANewEmptyDocumentHasGroup1WithOnePageAndItsServices)
{
    // The factory is used while the document is made, so it must be set before the creation and
    // can be cleared right after it.
    CFoliosetDocument::SetPageListControllerFactory(&MakePageAdder);
    boost::shared_ptr<CFoliosetDocument> document = CreateFoliosetDocument(L"Untitled", nullptr, L" ", L"", L"", -1);
    CFoliosetDocument::SetPageListControllerFactory(CFoliosetDocument::PageListControllerFactory());
    // Creation alone does not bring the services; they are checked after the initialization.
    EXPECT_EQ(document->GetTempFileManager(), nullptr);

    ASSERT_EQ(document->InitializeNewEmptyFolioset(), S_OK);
    EXPECT_NE(document->GetTempFileManager(), nullptr);
    EXPECT_TRUE(document->GetAttachmentsModel());
    EXPECT_TRUE(document->GetAttachmentsController());
    EXPECT_TRUE(document->GetDocUIState());
    ASSERT_TRUE(*document->GetMetadataXml());
    boost::shared_ptr<IGroupListModel> groups = document->GetGroupListModel();
    ASSERT_EQ(groups->GetGroupCount(), 1u);
    boost::shared_ptr<IGroupModel> group = groups->GetGroup(groups->GetGroupFromIndex(0));
    EXPECT_EQ(group->GetTitle(), CAtlString(L"Group1"));
    EXPECT_EQ(group->GetNumberOfPages(), 1u);
    EXPECT_EQ(document->GetPageListModel()->GetNumberOfPages(), 1u);
    EXPECT_FALSE(document->IsAccessReadOnly());
    // Making the first group and page must not count as a change, or an untouched new document
    // would already read as unsaved.
    EXPECT_FALSE(document->IsDirty());
}

TEST_F(DocumentLifeTest, ANewDocumentWithoutAFreePageIdFailsRatherThanUseAnEmptyId)
{
    // No add callback is set on the fake page list, so it answers the request for a page with an
    // empty id.
    boost::shared_ptr<CTestDocument> document(new CTestDocument(COrvelDirectoryPath(W(root.path()))));
    EXPECT_EQ(document->InitializeNewEmptyFolioset(), E_FAIL);
    // The page was asked for exactly once, which shows that the failure comes from the empty id
    // and not from a step before it, and that there is no second try.
    ASSERT_EQ(document->pageList->added.size(), 1u);
    EXPECT_EQ(std::get<1>(document->pageList->added[0]), 0u);
    EXPECT_TRUE(std::get<2>(document->pageList->added[0]));
}

// A writer that fails the pages it is told to.
class CScriptedRecovery : public ICrashRecovery
{
public:
    // The short form forwards to the long one, so pages written either way end up in the same
    // list.
    HRESULT WriteRecoveryPage(PAGE_ID page) override { return WriteRecoveryPageWhenSave(page, false); }
    HRESULT WriteRecoveryPageWhenSave(PAGE_ID page, bool) override
    {
        // The page is recorded before the result is chosen, so the list holds failed pages as well
        // as written ones.
        written.push_back(page);
        return failing.count(page.GetString()) ? E_POINTER : S_OK;
    }
    HRESULT WriteOutDocumentFiles() override { return S_OK; }
    bool removeCrashRecoveryFolder() override { return true; }
    PAGE_ID SuggestUniquePageID() override { return PAGE_ID(); }
    COrvelFilePath GetNameOfPageFile(PAGE_ID page) override { return COrvelFilePath(page); }

    std::vector<CAtlString> written;
    std::set<std::wstring> failing;
};

class CRecoveryDocument : public CFoliosetDocument
{
public:
    using CFoliosetDocument::CFoliosetDocument;
    // Whoever asks the document for its recovery writer gets the scripted one, which is how the
    // test can make a chosen page fail.
    boost::shared_ptr<ICrashRecovery> GetCrashRecovery() override { return recovery; }
    boost::shared_ptr<CScriptedRecovery> recovery{new CScriptedRecovery()};
};

TEST(DocumentState, WritingAllPagesTriesEveryPageAndReturnsTheFailure)
{
    CRecoveryDocument document;
    CPageListModel& pages = dynamic_cast<CPageListModel&>(*document.GetPageListModel());
    // The scripted writer names no page files, so the ids are given out here.
    pages.AddPage(0xFFFFFFFFu);
    pages.AddPage(0xFFFFFFFFu);
    pages.AddPage(0xFFFFFFFFu);
    ASSERT_EQ(pages.GetNumberOfPages(), 3u);
    // The middle page is the one to fail, so that the page after it shows whether the loop goes
    // on.
    document.recovery->failing.insert(pages.GetIDFromIndex(1).GetString());
    // The result is the failing page's own code, and the good write of the third page must not
    // replace it with S_OK.
    EXPECT_EQ(document.WriteAllRecoveryPages(false), E_POINTER);
    ASSERT_EQ(document.recovery->written.size(), 3u);
    EXPECT_EQ(document.recovery->written[2], pages.GetIDFromIndex(2));
}

} // namespace
