/*
 * Saves real lessons to disk and checks what lands there: the container's entries, the target
 * after a failed save, the file lock, leftovers of killed programs and the recorded errors. The
 * fixture makes a new document under a temporary root, and a test then saves by one of the routes
 * and reads the file back. Saving to a path takes its lock, but SetNewFileName must follow before
 * an empty path means that file. Rival lock holders are a second lock object or a child process.
 * Error records, the controller factory, the archive hook and the annotation kinds are static, so
 * whatever a test changes there has to be put back.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include <functional>
#include <memory>

#include <csignal>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "AnnotationFactory.h"
#include "AnnotationKinds.h"
#include "AttachmentsController.h"
#include "DocumentFixtures.h"
#include "LinuxFileLock.h"
#include "GlobalFileSaveErrorInfo.h"
#include "HoldingChildTestSupport.h"
#include "KeptPageContent.h"
#include "ILoadSaveProgressNotify.h"
#include "UndoTestSupport.h"
#include "ZipArchive.h"
#include "ziphelper.h"

namespace {

// Lists the names in archive order. The archive is opened read only, so looking at a saved file
// can't change it.
std::vector<std::wstring> EntriesOf(const QString& zip)
{
    std::vector<std::wstring> names;
    CZipArchive archive;
    archive.Open(zip.toStdString(), CZipArchive::zipOpenReadOnly);
    for (WORD i = 0; i < archive.GetCount(); ++i)
        names.push_back(archive.GetEntryName(i));
    archive.Close();
    return names;
}

// Whether a user who is not the owner can pass through every folder above
// the path.
bool FoldersAboveSearchableByAll(const QString& path)
{
    // Starts at the folder that holds the path and climbs until the root has been checked too. The
    // path itself is not tested, so a caller that passes a folder must open that one separately.
    for (QDir above = QFileInfo(path).absoluteDir();; above.cdUp()) {
        struct stat info {};
        // Passing through a folder needs its search bit for others. One parent with mode 0700
        // makes the answer false, and so does a folder that stat can't read.
        if (stat(above.path().toUtf8().constData(), &info) != 0 || !(info.st_mode & S_IXOTH))
            return false;
        if (above.isRoot())
            return true;
    }
}

bool Holds(const std::vector<std::wstring>& names, const wchar_t* name)
{
    return std::find(names.begin(), names.end(), std::wstring(name)) != names.end();
}

// A file that can't be opened reads as empty, so a test should compare with bytes it expects and
// not merely with another result of this function.
QByteArray Contents(const QString& path)
{
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    return file.readAll();
}

// Writes down the order of the progress calls and can ask the save to stop at a chosen page call.
class CRecordingProgress : public ILoadSaveProgressNotify
{
public:
    int OnPageFinished(unsigned index) override
    {
        calls.push_back("page " + std::to_string(index));
        // The counter drops before it is compared. With answersBeforeStop = 1 the first page call
        // makes it 0 and answers 0; the second makes it -1 and answers -7.
        return --answersBeforeStop < 0 ? -7 : 0;
    }
    int OnAttachmentFinished(unsigned index) override
    {
        calls.push_back("attachment " + std::to_string(index));
        return 0;
    }
    std::vector<std::string> calls;
    int answersBeforeStop = 1000;
};

// Gives each test an unsaved lesson of one page, whose working folder holds the parts that a save
// packs.
class DocumentSaveTest : public TempRootFixture
{
protected:
    DocumentSaveTest()
    {
        // The factory is needed while the document is created, so that AddPage has a controller to
        // call. It is emptied at once because it is shared by the whole process.
        CFoliosetDocument::SetPageListControllerFactory(&MakePageAdder);
        document = CreateFoliosetDocument(L"Untitled", nullptr, L" ", L"", L"", -1);
        CFoliosetDocument::SetPageListControllerFactory(CFoliosetDocument::PageListControllerFactory());
        EXPECT_EQ(document->InitializeNewEmptyFolioset(), S_OK);
        // The records outlive a document. Emptying them here and in the destructor keeps one
        // test's errors out of the next test's checks.
        CGlobalFileSaveErrorInfo::beginFileSave();
    }
    ~DocumentSaveTest() override { CGlobalFileSaveErrorInfo::beginFileSave(); }

    QString Target() const { return root.path() + "/lesson.folioset"; }
    QString WorkFolder() const
    {
        return QString::fromStdWString(document->GetWorkingDirectory().GetDirectoryPathString().GetString());
    }
    // These bytes are no ZIP, so they show whether a save replaced the file: a written container
    // starts with "PK". They also serve as a lesson that can't be opened.
    void PutOldTarget()
    {
        QFile old(Target());
        old.open(QIODevice::WriteOnly);
        old.write("old bytes");
    }
    // Adds to the first group. After the first call the lesson holds page1.svg, which lets a test
    // tell a newer save from an older one.
    void AddPage()
    {
        const tagGROUPID group = document->GetGroupListModel()->GetGroupFromIndex(0);
        document->GetPageListController()->AddPageWithGroup(group, 0xFFFFFFFFu, false);
    }
    // Looks both in the working folder and beside the target. The second pattern is needed because
    // "*.~fsksav" has to match to the end of the name and so misses "-build".
    bool LeftoverTempFiles() const
    {
        const QStringList kinds{"*.~fsksav", "*.~fsksav-build"};
        return !QDir(WorkFolder()).entryList(kinds).isEmpty() || !QDir(root.path()).entryList(kinds).isEmpty();
    }

    boost::shared_ptr<CFoliosetDocument> document;
};

TEST_F(DocumentSaveTest, TheContainerHoldsPagesAndDocumentFilesNamedInsideTheWorkingFolder)
{
    ASSERT_EQ(document->SaveToFoliosetFile(W(Target()), nullptr, true, false), S_OK);
    const std::vector<std::wstring> names = EntriesOf(Target());
    for (const wchar_t* name : {L"page0.svg", L"imsmanifest.xml", L"metadata.xml", L"settings.xml"})
        EXPECT_TRUE(Holds(names, name)) << QString::fromWCharArray(name).toStdString();
    EXPECT_EQ(Contents(Target()).left(2), QByteArray("PK"));
    EXPECT_TRUE(QDir(WorkFolder() + "/themes").exists());
    EXPECT_TRUE(document->HasFileBeenSaved());
    // A save to a path leaves the document holding that file's lock, which later tests must
    // release before another holder can take it.
    EXPECT_TRUE(document->FileInUse());
    EXPECT_FALSE(LeftoverTempFiles());
    EXPECT_TRUE(CGlobalFileSaveErrorInfo::GetErrors().empty());
}

TEST_F(DocumentSaveTest, EachPageFileIsWellFormedWithOneDeclaration)
{
    ASSERT_EQ(document->SaveToFoliosetFile(W(Target()), nullptr, true, false), S_OK);
    // Read from the working folder, where the save puts the page files that it packs.
    const QByteArray page = Contents(WorkFolder() + "/page0.svg");
    ASSERT_FALSE(page.isEmpty());
    EXPECT_EQ(page.count("<?xml"), 1);
    QXmlStreamReader reader(page);
    // The reader reports an error only once it gets there, so the whole page has to be read before
    // hasError means anything.
    while (!reader.atEnd())
        reader.readNext();
    EXPECT_FALSE(reader.hasError()) << reader.errorString().toStdString();
}

TEST_F(DocumentSaveTest, SavingAgainToTheLockedOwnFileReplacesIt)
{
    ASSERT_EQ(document->SaveToFoliosetFile(W(Target()), nullptr, true, false), S_OK);
    document->SetNewFileName(W(Target()));
    AddPage();
    // An empty path stands for the document's own file. It is still locked by this document, and
    // that lock must not stop its own save.
    ASSERT_EQ(document->SaveToFoliosetFile(COrvelFilePath(), nullptr, true, false), S_OK);
    EXPECT_TRUE(Holds(EntriesOf(Target()), L"page1.svg"));
    EXPECT_TRUE(document->FileInUse());
}

TEST_F(DocumentSaveTest, AFileLockedByAnotherHolderIsRefused)
{
    ASSERT_EQ(document->SaveToFoliosetFile(W(Target()), nullptr, true, false), S_OK);
    document->SetNewFileName(W(Target()));
    // The document has to let go first: its own lock would keep the second lock object out, even
    // within one process.
    document->ReleaseWriteLockOnFile();
    const QByteArray before = Contents(Target());
    CLinuxFileLock other;
    ASSERT_TRUE(other.Open(W(Target()), 0));
    EXPECT_EQ(document->SaveToFoliosetFile(COrvelFilePath(), nullptr, true, false), HRESULT(0x80070005));
    EXPECT_EQ(Contents(Target()), before);
}

TEST_F(DocumentSaveTest, AFailedSaveAsLeavesTheLockOnTheTeachersOwnFile)
{
    ASSERT_EQ(document->SaveToFoliosetFile(W(Target()), nullptr, true, false), S_OK);
    document->SetNewFileName(W(Target()));
    ASSERT_TRUE(QDir(root.path()).mkdir("taken.folioset"));
    // A folder that is not there, and a folder where the file would go.
    for (const QString& failing : {root.path() + "/missing/lesson.folioset", root.path() + "/taken.folioset"}) {
        // The first path fails for want of a folder, the second because a folder can't be replaced
        // by a file. Both must fail without giving up the lock already held.
        EXPECT_TRUE(FAILED(document->SaveToFoliosetFile(W(failing), nullptr, true, false))) << failing.toStdString();
        CLinuxFileLock other;
        // The lock is probed by trying to take it: a refused Open means that the document still
        // has it.
        EXPECT_FALSE(other.Open(W(Target()), 0)) << "the own file lost its lock: " << failing.toStdString();
        other.Close();
    }
    // A Save As that succeeds moves the lock to the new file.
    const QString copy = root.path() + "/copy.folioset";
    ASSERT_EQ(document->SaveToFoliosetFile(W(copy), nullptr, true, false), S_OK);
    CLinuxFileLock onOwn, onCopy;
    EXPECT_TRUE(onOwn.Open(W(Target()), 0));
    EXPECT_FALSE(onCopy.Open(W(copy), 0));
}

TEST_F(DocumentSaveTest, CopiesThatKilledSavesLeftBesideTheLessonGoOnceItIsKnownWhole)
{
    // The child exits at once and is waited for, which yields a process id that belongs to no
    // running program. Without waitpid it would linger as a zombie and its id would still be in
    // use.
    const pid_t gone = fork();
    if (gone == 0)
        _exit(0);
    ASSERT_GT(gone, 0);
    waitpid(gone, nullptr, 0);
    // The number after the lesson's name is the id of the program that wrote the copy, and it
    // decides whether the copy may go. Process 1 in the next name is running for as long as the
    // system is.
    const QString leftover = Target() + "." + QString::number(gone) + ".0.~fsksav";
    const QString running = Target() + ".1.0.~fsksav"; // another program's save under way
    // The archive a killed save was building: never whole, it only goes.
    const QString building = Target() + "." + QString::number(gone) + ".0.~fsksav-build";
    // Planted three times, since each stage may remove some of the files. The assertions leave
    // just the lambda, not the test.
    auto plant = [&] {
        for (const QString& path : {leftover, running, building}) {
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write("complete copy");
        }
    };
    plant();
    ASSERT_EQ(document->SaveToFoliosetFile(W(Target()), nullptr, true, false), S_OK);
    EXPECT_FALSE(QFile::exists(leftover)) << "the save removes it";
    EXPECT_TRUE(QFile::exists(running));
    EXPECT_FALSE(QFile::exists(building));

    plant();
    // The saving document still holds the lock, and the second document has to be able to open the
    // lesson.
    document->ReleaseWriteLockOnFile();
    boost::shared_ptr<CFoliosetDocument> reader = CreateFoliosetDocument(L"Untitled", nullptr, L" ", L"", L"", -1);
    ASSERT_EQ(reader->OpenFile(W(Target()), nullptr, false), S_OK);
    EXPECT_FALSE(QFile::exists(leftover)) << "opening the whole lesson removes it";
    EXPECT_TRUE(QFile::exists(running));
    EXPECT_FALSE(QFile::exists(building));
    reader.reset();

    // A lesson that cannot be read keeps the copy: it may be all there is.
    plant();
    // Overwrites the lesson with bytes that are no container, so opening fails and the sweep of
    // leftovers must not take place.
    PutOldTarget();
    boost::shared_ptr<CFoliosetDocument> failing = CreateFoliosetDocument(L"Untitled", nullptr, L" ", L"", L"", -1);
    EXPECT_TRUE(FAILED(failing->OpenFile(W(Target()), nullptr, false)));
    EXPECT_TRUE(QFile::exists(leftover));
}

// The temporary files beside path that a writer builds path in: path, '.'
// and six letters or digits.
QStringList TemporaryFilesOf(const QString& path)
{
    QStringList found;
    const QFileInfo file(path);
    // Each question mark stands for one character, so the pattern finds the name with a
    // six-character ending but not the archive's own name.
    for (const QString& name : QDir(file.path()).entryList({file.fileName() + ".??????"}, QDir::Files))
        found << file.path() + "/" + name;
    return found;
}

// A program killed (kill -9) while it wrote the archive of its save: the
// archive's temporary file that the ZIP layer was filling stays beside the
// lesson. A later save and a later open of the lesson remove it, as the
// other leftovers; one of a program still at work stays.
TEST_F(DocumentSaveTest, ArchivesThatKilledSavesWereBuildingGoOnceTheirProgramIsGone)
{
    // An entry far too large to be written before the kill: a sparse file.
    const QString huge = root.path() + "/huge.bin";
    {
        QFile file(huge);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // Setting the length of an empty file makes 64 GiB of zeros that take almost no disk space
        // but a long time to pack, so the kill comes in the middle of the work.
        ASSERT_TRUE(file.resize(qint64(64) << 30));
    }
    // The pipe lets the child say that its entry is added and that it is about to close the
    // archive.
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t saving = fork();
    if (saving == 0) {
        // The archive a save of this process builds beside the lesson.
        close(ready[0]);
        const std::string archivePath =
            Target().toStdString() + "." + std::to_string(getpid()) + ".0.~fsksav-build";
        CZipArchive archive;
        archive.Open(archivePath, CZipArchive::zipCreate);
        archive.AddNewFile(huge.toStdString(), L"huge.bin", 6);
        (void)!write(ready[1], "x", 1);
        // An exception must not carry the child back into the test runner, where it would go on as
        // a second copy of the test program.
        try {
            archive.Close();
        } catch (...) {
        }
        // Leaves without running the destructors of the fixture, which the child shares by name
        // with the parent: they would act on the parent's temporary folder.
        _exit(0);
    }
    ASSERT_GT(saving, 0);
    // With its own write end closed, the parent's read returns 0 if the child dies early. Left
    // open, the read would wait for ever.
    close(ready[1]);
    char byte = 0;
    ASSERT_EQ(read(ready[0], &byte, 1), 1);
    close(ready[0]);
    // Built from the child's id as the parent knows it, which is the same number the child got
    // from getpid, so both sides name the same archive.
    const QString building = Target() + "." + QString::number(saving) + ".0.~fsksav-build";
    QStringList left;
    for (QElapsedTimer waited; left.isEmpty() && waited.elapsed() < 60000; left = TemporaryFilesOf(building))
        usleep(1000);
    kill(saving, SIGKILL);
    // Until it is waited for, a killed child keeps its process id, and the later save could take
    // its program for one still at work.
    waitpid(saving, nullptr, 0);
    ASSERT_EQ(1, left.size()) << "the killed save was writing its archive";
    ASSERT_TRUE(QFile::exists(left[0]));

    // The same left by a program still running (this one's parent, which
    // outlives the test) is kept.
    const QString running = Target() + "." + QString::number(getppid()) + ".0.~fsksav-build.a1B2c3";
    auto plant = [](const QString& path) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("part of an archive");
    };
    // This name carries the id of a live process and must survive both sweeps below, while the
    // killed child's file must survive neither.
    plant(running);
    ASSERT_EQ(document->SaveToFoliosetFile(W(Target()), nullptr, true, false), S_OK);
    EXPECT_FALSE(QFile::exists(left[0])) << "the save removes it";
    EXPECT_TRUE(QFile::exists(running));

    // The save has removed the file, so it is put back under the same name to give the opening of
    // the lesson something to remove.
    plant(left[0]);
    document->ReleaseWriteLockOnFile();
    boost::shared_ptr<CFoliosetDocument> reader = CreateFoliosetDocument(L"Untitled", nullptr, L" ", L"", L"", -1);
    ASSERT_EQ(reader->OpenFile(W(Target()), nullptr, false), S_OK);
    EXPECT_FALSE(QFile::exists(left[0])) << "opening the whole lesson removes it";
    EXPECT_TRUE(QFile::exists(running));
}

TEST_F(DocumentSaveTest, ContentOfAKindThisProgramCannotBuildIsKeptThroughOpenAndSave)
{
    ASSERT_EQ(document->SaveToFoliosetFile(W(Target()), nullptr, true, false), S_OK);
    document->ReleaseWriteLockOnFile();
    // Movies have a maker now; take it away for this test so the page's
    // movie stands for a kind this program cannot build.
    CAnnotationFactory::UnregisterKind(ANNOTATION_FLASH);
    // The destructor registers the kinds again even when an ASSERT ends the test early, so that
    // later tests find them.
    struct Restore {
        ~Restore() { RegisterBuiltInAnnotationKinds(); }
    } restore;
    // A page made elsewhere: a kind with no maker here, naming a file of the lesson.
    const QString scratch = root.path() + "/scratch";
    ASSERT_TRUE(QDir().mkpath(scratch));
    // Starts from a page the program wrote itself, so the inserted element is the one thing about
    // it that is foreign.
    QByteArray page = Contents(WorkFolder() + "/page0.svg");
    // The escaped ampersand shows whether the kept element is written out as it was read:
    // unescaped or escaped twice, it would no longer match.
    const QByteArray element = "<flash x=\"10\" y=\"20\" width=\"30\" height=\"40\" xlink:href=\"flash/movie.swf\">"
                               "<param name=\"loop\" value=\"a &amp; b\"/></flash>";
    // The group has to go in front of the closing tag to be part of the drawing. A missing tag
    // gives -1 and the test ends here.
    const int end = page.lastIndexOf("</svg>");
    ASSERT_GT(end, 0);
    page.insert(end, "<g class=\"foreground\">" + element + "</g>");
    for (const auto& file : {std::make_pair(QString("page0.svg"), page),
                             std::make_pair(QString("movie.swf"), QByteArray("FWS movie bytes"))}) {
        QFile out(scratch + "/" + file.first);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(file.second);
    }
    {
        CZipArchive archive;
        archive.Open(Target().toStdString(), CZipArchive::zipOpen);
        archive.AddNewFile((scratch + "/page0.svg").toStdString(), L"page0.svg");
        archive.AddNewFile((scratch + "/movie.swf").toStdString(), L"flash/movie.swf");
        archive.Close();
    }

    boost::shared_ptr<CFoliosetDocument> reader = CreateFoliosetDocument(L"Untitled", nullptr, L" ", L"", L"", -1);
    ASSERT_EQ(reader->OpenFile(W(Target()), nullptr, false), S_OK);
    EXPECT_TRUE(PagesHoldKeptContent(reader->GetPageListModel()));
    const QString copy = root.path() + "/copy.folioset";
    // Marks the reopened lesson as changed, so that the save is one of a lesson with changes and
    // not of an untouched one.
    reader->SetDirty(true);
    ASSERT_EQ(reader->SaveToFoliosetFile(W(copy), nullptr, true, false), S_OK);
    // The movie is named by the kept element alone, and still it must be packed and not be listed
    // as left out.
    EXPECT_TRUE(reader->TakeUnreportedLeftOutFiles().empty());
    EXPECT_TRUE(Holds(EntriesOf(copy), L"flash/movie.swf"));
    const QString savedPage = root.path() + "/saved-page0.svg";
    ASSERT_TRUE(CZipHelper::GetSingleFileFromZip(COrvelFilePath(W(copy)), L"page0.svg", COrvelFilePath(W(savedPage)),
                                                 false));
    // Compared as bytes: attribute order, quotes and escapes have to come back exactly as they
    // were put in.
    EXPECT_TRUE(Contents(savedPage).contains(element)) << Contents(savedPage).toStdString();

    // A lesson of built kinds alone holds none.
    EXPECT_FALSE(PagesHoldKeptContent(document->GetPageListModel()));
}

TEST_F(DocumentSaveTest, WithoutAPathOrFileNameNothingIsWritten)
{
    // The lesson was never given a file name, so an empty path has nothing to stand for. The save
    // has to refuse before it creates a file.
    EXPECT_EQ(document->SaveToFoliosetFile(COrvelFilePath(), nullptr, true, false), E_INVALIDARG);
    EXPECT_TRUE(QDir(root.path()).entryList(QStringList() << "*.folioset").isEmpty());
}

TEST_F(DocumentSaveTest, SaveFormatsChooseTheWriter)
{
    // No writer answers to this value. The save fails with E_UNEXPECTED and must leave the target
    // alone and no temporary file behind.
    document->SetShouldSaveFormat(XSAVE(7));
    PutOldTarget();
    EXPECT_EQ(document->SaveToFoliosetFile(W(Target()), nullptr, false, false), E_UNEXPECTED);
    EXPECT_EQ(Contents(Target()), QByteArray("old bytes"));
    EXPECT_FALSE(LeftoverTempFiles());

    // This format gives one plain XML file, not a container, so the text can be searched directly
    // in the target's bytes.
    document->SetShouldSaveFormat(XSAVE_LEGACY_9);
    ASSERT_EQ(document->SaveToFoliosetFile(W(Target()), nullptr, false, false), S_OK);
    const QByteArray xml = Contents(Target());
    EXPECT_TRUE(xml.contains("<qvk")) << xml.left(200).toStdString();
    EXPECT_TRUE(xml.contains("Orvel Folioset Linux Version 1.0.92.0"));
    EXPECT_TRUE(xml.contains("<Whiteboard"));
}

TEST_F(DocumentSaveTest, ProgressCountsPagesThenOtherFilesAndANegativeAnswerStops)
{
    AddPage();
    CRecordingProgress progress;
    ASSERT_EQ(document->SaveToFoliosetFile(W(Target()), &progress, false, false), S_OK);
    // Seven entries (the preview the recovery writer drew and the response
    // graph among them) share two units.
    const std::vector<std::string> expected = {"page 0", "page 1",       "page 1",      "page 1",
                                               "page 1", "attachment 0", "attachment 0"};
    EXPECT_EQ(progress.calls, expected);

    PutOldTarget();
    CRecordingProgress stopping;
    stopping.answersBeforeStop = 1;
    // The listener's negative answer comes back unchanged as the result of the save. Two calls
    // were made: one answered 0, the other -7.
    EXPECT_EQ(document->SaveToFoliosetFile(W(Target()), &stopping, false, false), -7);
    EXPECT_EQ(stopping.calls.size(), 2u);
    EXPECT_EQ(Contents(Target()), QByteArray("old bytes"));
    EXPECT_FALSE(LeftoverTempFiles());
}

TEST_F(DocumentSaveTest, AFileThatCannotBeAddedIsLeftOutRecordedAndReportedOnce)
{
    // The ZIP writer is called directly here, without the save that would write the working files,
    // so the one file that exists has to be made by hand.
    QFile present(WorkFolder() + "/metadata.xml");
    ASSERT_TRUE(present.open(QIODevice::WriteOnly));
    present.write("<lom/>");
    present.close();
    CAtlArray<COrvelFilePath> files;
    files.Add(document->GetWorkingDirectory().CreateFilePath(L"missing.png"));
    files.Add(document->GetWorkingDirectory().CreateFilePath(L"metadata.xml"));
    CAtlArray<COrvelDirectoryPath> none, none3D;
    CAtlArray<PAGE_ID> pages;
    const QString zip = root.path() + "/direct.zip";
    // A listed file that is missing does not fail the container. The caller sees S_OK and learns
    // of the gap from the error records and the list of left out files.
    EXPECT_EQ(document->Zip95FileCollectionSaver(W(zip), nullptr, files, 0, none, none3D, pages), S_OK);
    const std::vector<std::wstring> names = EntriesOf(zip);
    EXPECT_TRUE(Holds(names, L"metadata.xml"));
    EXPECT_FALSE(Holds(names, L"missing.png"));
    const std::vector<CGlobalFileSaveErrorInfo::Entry> errors = CGlobalFileSaveErrorInfo::GetErrors();
    ASSERT_FALSE(errors.empty());
    EXPECT_NE(errors[0].text.Find(L"Failed to add file: "), -1);
    EXPECT_NE(errors[0].text.Find(L"missing.png"), -1);
    // Taking the list also empties it. The document remembers which names it has reported, so the
    // second container below leaves the same file out but lists nothing.
    const std::vector<CAtlString> leftOut = document->TakeUnreportedLeftOutFiles();
    ASSERT_EQ(leftOut.size(), 1u);
    EXPECT_EQ(leftOut[0], CAtlString(L"missing.png"));
    // The next save leaves it out again, and nobody is told twice.
    EXPECT_EQ(document->Zip95FileCollectionSaver(W(root.path() + "/again.zip"), nullptr, files, 0, none, none3D,
                                                 pages),
              S_OK);
    EXPECT_TRUE(document->TakeUnreportedLeftOutFiles().empty());

    // A zip into a folder that is gone answers 1, which is no success.
    EXPECT_EQ(document->Zip95FileCollectionSaver(W(root.path() + "/gone/x.zip"), nullptr, files, 0, none, none3D,
                                                 pages),
              S_FALSE);
}

TEST_F(DocumentSaveTest, AVanishedWorkingFolderLeavesTheTargetAsItWas)
{
    PutOldTarget();
    // The folder goes while the document still counts on it, so the save has no files to pack and
    // must not touch the target.
    QDir(WorkFolder()).removeRecursively();
    EXPECT_NE(document->SaveToFoliosetFile(W(Target()), nullptr, false, false), S_OK);
    EXPECT_EQ(Contents(Target()), QByteArray("old bytes"));
}

TEST_F(DocumentSaveTest, AnAttachmentLinkedOutOfTheWorkingFolderStaysOut)
{
    const QString secret = root.path() + "/secret.txt";
    QFile file(secret);
    file.open(QIODevice::WriteOnly);
    file.write("private");
    file.close();
    QDir().mkpath(WorkFolder() + "/attachments");
    // By its path the attachment lies in the working folder, yet its bytes come from outside. The
    // save has to judge by where the link leads.
    ASSERT_TRUE(QFile::link(secret, WorkFolder() + "/attachments/notes.txt"));
    CAtlArray<SaveAttachment> entries;
    SaveAttachment entry;
    entry.href = L"attachments/notes.txt";
    entry.description = L"notes.txt";
    entries.Add(entry);
    boost::shared_ptr<CAttachmentsController> attachments =
        boost::dynamic_pointer_cast<CAttachmentsController>(document->GetAttachmentsController());
    COrvelDirectoryPath folder = document->GetWorkingDirectory();
    folder.AddDirectoryToPath(L"attachments");
    attachments->LoadFromManifest(folder, entries);
    // Shows that the attachment was accepted into the lesson. Its absence from the container is
    // therefore the doing of the save and not of the loading.
    ASSERT_EQ(document->GetAttachmentsModel()->GetNumberOfAttachments(), 1u);

    // The save still succeeds without the linked file, and the error records below are what tells
    // of it.
    ASSERT_EQ(document->SaveToFoliosetFile(W(Target()), nullptr, false, false), S_OK);
    const std::vector<std::wstring> names = EntriesOf(Target());
    EXPECT_FALSE(Holds(names, L"attachments/notes.txt"));
    EXPECT_TRUE(Holds(names, L"page0.svg"));
    EXPECT_FALSE(CGlobalFileSaveErrorInfo::GetErrors().empty());
}

TEST_F(DocumentSaveTest, TheExportFormatWritesStraightToThePathAndHoldsNoLock)
{
    const QString exported = root.path() + "/copy.folioset";
    ASSERT_EQ(document->SaveToFoliosetFileExportFormat(W(exported), nullptr), S_OK);
    EXPECT_TRUE(Holds(EntriesOf(exported), L"page0.svg"));
    // The other routes lock the file they save to. An export is not the document's own file, so no
    // lock may remain.
    EXPECT_FALSE(document->FileInUse());
}

TEST_F(DocumentSaveTest, ASaveKeepsTheNewestTwentyUndoStepsWhenAskedTo)
{
    CUndoRedoManager& undo = *document->GetUndoRedoManager();
    UndoLog log;
    // The steps are named 0 to 24 so that the log shows which of them survive the trimming.
    for (int i = 0; i < 25; ++i)
        RecordCommand(undo, -1, {boost::shared_ptr<CUndoBit>(new CLoggedMultiPageBit(&log, std::to_string(i)))});
    ASSERT_EQ(undo.GetUndoCount(), 25u);

    ASSERT_EQ(document->SaveToFoliosetFile(W(Target()), nullptr, false, false), S_OK);
    // The third argument decides: with false the history is untouched, with true it is cut to
    // twenty.
    EXPECT_EQ(undo.GetUndoCount(), 25u) << "not asked to trim";
    ASSERT_EQ(document->SaveToFoliosetFile(W(Target()), nullptr, true, false), S_OK);
    ASSERT_EQ(undo.GetUndoCount(), 20u);

    // The oldest five went: undoing all goes back to step 5.
    while (undo.CanUndo())
        undo.Undo();
    // Steps 24 down to 5 make twenty entries. Steps 0 to 4 were dropped at the old end, so they
    // can't appear in the log.
    ASSERT_EQ(log.size(), 20u);
    EXPECT_EQ(log.front(), "undo 24");
    EXPECT_EQ(log.back(), "undo 5");
}

TEST_F(DocumentSaveTest, AReadOnlyFileIsRefusedAndLeftAsItWas)
{
    ASSERT_EQ(document->SaveToFoliosetFile(W(Target()), nullptr, true, false), S_OK);
    document->SetNewFileName(W(Target()));
    // With the lock released, a refusal has to come from the file's mode and not from anyone
    // holding the file.
    document->ReleaseWriteLockOnFile();
    const QByteArray before = Contents(Target());
    // Only the mode says so: the owner (root included) could still write it.
    ASSERT_EQ(chmod(Target().toUtf8().constData(), 0444), 0);
    EXPECT_EQ(document->TestFileLock(W(Target())), HRESULT(0x80070005));
    AddPage();
    // The save must give the same answer as the probe, and it must do so before it builds anything
    // beside the target.
    EXPECT_EQ(document->SaveToFoliosetFile(COrvelFilePath(), nullptr, true, false), HRESULT(0x80070005));
    EXPECT_EQ(Contents(Target()), before);
    EXPECT_FALSE(LeftoverTempFiles());
    // Another file is not this file: the test does not apply to it.
    EXPECT_EQ(document->TestFileLock(W(root.path() + "/other.folioset")), S_OK);
}

TEST_F(DocumentSaveTest, AFileThisUserCannotWriteIsRefusedByTheLockProbe)
{
    // The file keeps its owner's write bit; a user who is not its owner
    // cannot open it for writing. Needs a user to switch to.
    if (geteuid() != 0)
        GTEST_SKIP() << "needs root to act as another user";
    // The other user has to reach the file, so every folder above it must be
    // searchable by all; a temporary folder in a private home is not, and the
    // file then goes into a folder of its own under /tmp.
    QTemporaryDir reachable(QStringLiteral("/tmp/lockprobe-XXXXXX"));
    const QString folder = FoldersAboveSearchableByAll(root.path()) ? root.path() : reachable.path();
    // Checked again because the choice above may have fallen on the folder under /tmp, whose
    // parents have not been looked at.
    ASSERT_TRUE(FoldersAboveSearchableByAll(folder)) << folder.toStdString();
    const QString target = folder + "/lesson.folioset";
    ASSERT_EQ(document->SaveToFoliosetFile(W(target), nullptr, true, false), S_OK);
    document->SetNewFileName(W(target));
    document->ReleaseWriteLockOnFile();
    // The check covers the folders above this one, but not this one. A temporary folder is made
    // for its owner alone, so it has to be opened here. The file then gets 0644: others may read
    // it but not write it.
    ASSERT_EQ(chmod(folder.toUtf8().constData(), 0755), 0);
    ASSERT_EQ(chmod(target.toUtf8().constData(), 0644), 0);

    int channel[2];
    ASSERT_EQ(pipe(channel), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(channel[0]);
        HRESULT answer = S_OK;
        // The group goes first. Once setuid has given up root, the process may no longer change
        // its group.
        if (setgid(65534) == 0 && setuid(65534) == 0)
            answer = document->TestFileLock(W(target));
        else
            answer = E_UNEXPECTED;
        // A failed expectation in the child would not reach the parent's test result, so the child
        // sends the answer through the pipe and the parent judges it.
        const ssize_t written = write(channel[1], &answer, sizeof answer);
        // A normal exit would run cleanup that belongs to the parent, and that could remove the
        // folders it still uses.
        _exit(written == sizeof answer ? 0 : 1);
    }
    close(channel[1]);
    // Begins as a value the test does not accept, so a read that brings nothing can't pass for the
    // expected refusal.
    HRESULT answer = E_UNEXPECTED;
    const ssize_t got = read(channel[0], &answer, sizeof answer);
    close(channel[0]);
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_EQ(got, ssize_t(sizeof answer));
    EXPECT_EQ(answer, HRESULT(0x80070005));
    // This process may write it.
    EXPECT_EQ(document->TestFileLock(W(target)), S_OK);
}

TEST_F(DocumentSaveTest, ThePreviewGoesInUnderItsOwnName)
{
    // A picture in the working folder keeps its folder in the container; the
    // preview the save draws of the first page stands at the top, as it is.
    ASSERT_EQ(document->SaveToFoliosetFile(W(Target()), nullptr, true, false), S_OK);
    EXPECT_TRUE(Holds(EntriesOf(Target()), L"preview.png"));
    const QByteArray drawn = Contents(WorkFolder() + "/preview.png");
    ASSERT_TRUE(drawn.startsWith("\x89PNG"));

    CZipArchive archive;
    archive.Open(Target().toStdString(), CZipArchive::zipOpenReadOnly);
    const int index = archive.FindFile(L"preview.png");
    // FindFile gives a negative number for a name it does not find, and cast to WORD that would be
    // some other index.
    ASSERT_GE(index, 0);
    void* block = nullptr;
    size_t size = 0;
    // The block is allocated by the call and belongs to the caller, who has to release it with
    // free.
    archive.ExtractFileToMemory(WORD(index), block, size);
    EXPECT_EQ(QByteArray(static_cast<const char*>(block), int(size)), drawn);
    free(block);
    archive.Close();
}

TEST_F(DocumentSaveTest, AnArchiveThatDoesNotReadBackFailsTheSaveAndKeepsTheTarget)
{
    PutOldTarget();
    // Each case says how the finished archive is spoilt and which text the save must record for
    // it, so the two ways of failing stay distinguishable.
    struct Damage {
        const char* what;
        std::function<void(const QString&)> act;
        const wchar_t* recorded;
    } damages[] = {
        {"entry bytes changed",
         [](const QString& zip) {
             // The first entry's data lies past its 30-byte header and name:
             // change bytes inside it, so its check sum no longer agrees.
             QFile file(zip);
             ASSERT_TRUE(file.open(QIODevice::ReadWrite));
             QByteArray bytes = file.readAll();
             // The two lengths are stored low byte first. The casts matter where char is signed: a
             // byte of 0x80 or more would otherwise turn negative and spoil the sum.
             const int nameLength = uchar(bytes[26]) | uchar(bytes[27]) << 8;
             const int extraLength = uchar(bytes[28]) | uchar(bytes[29]) << 8;
             // With a name of 12 bytes and no extra field the data begins at 30 + 12 = 42, and the
             // loop changes bytes 42 to 49.
             const int data = 30 + nameLength + extraLength;
             for (int i = data; i < data + 8 && i < bytes.size(); ++i)
                 bytes[i] = char(bytes[i] ^ 0x5A);
             // Writes the same number of bytes over the old ones, so just the contents differ and
             // the archive's offsets still hold.
             file.seek(0);
             file.write(bytes);
         },
         L"Repository testFile returned false"},
        {"archive gone", [](const QString& zip) { QFile::remove(zip); }, L"Failed to open created repository"},
    };
    for (const Damage& damage : damages) {
        SCOPED_TRACE(damage.what);
        CGlobalFileSaveErrorInfo::beginFileSave();
        // The hook is called with the path of the archive once it is written and before the save
        // reads it back, which is the moment the damage has to happen.
        CFoliosetDocument::SetWrittenArchiveHook(
            [&damage](const COrvelFilePath& zip) { damage.act(QString::fromStdWString(zip.GetFilePathString().GetString())); });
        const HRESULT result = document->SaveToFoliosetFile(W(Target()), nullptr, true, false);
        // Removed right after the save and before the checks. It refers to the loop's variable and
        // must not be called once that is gone.
        CFoliosetDocument::SetWrittenArchiveHook(CFoliosetDocument::WrittenArchiveHook());
        EXPECT_EQ(result, E_FAIL);
        EXPECT_EQ(Contents(Target()), QByteArray("old bytes"));
        EXPECT_FALSE(LeftoverTempFiles());
        bool noted = false;
        // The expected text may stand in one of several records, so the whole list is searched.
        for (const CGlobalFileSaveErrorInfo::Entry& error : CGlobalFileSaveErrorInfo::GetErrors())
            noted = noted || error.text.Find(damage.recorded) >= 0;
        EXPECT_TRUE(noted);
    }
    // Undamaged, the same save goes through.
    EXPECT_EQ(document->SaveToFoliosetFile(W(Target()), nullptr, true, false), S_OK);
    EXPECT_NE(Contents(Target()), QByteArray("old bytes"));
}

TEST(SaveErrorRecords, EndFileSaveHandsOverTheRecordsOnce)
{
    CGlobalFileSaveErrorInfo::beginFileSave();
    // Starts with three entries to show that the list is replaced: with no errors recorded the
    // call answers false and leaves it empty.
    std::vector<CGlobalFileSaveErrorInfo::Entry> out(3);
    EXPECT_FALSE(CGlobalFileSaveErrorInfo::endFileSave(out));
    EXPECT_TRUE(out.empty());
    CGlobalFileSaveErrorInfo::noteErrorOccurred("a.cpp", 1, E_FAIL, L"first");
    CGlobalFileSaveErrorInfo::noteErrorOccurred("a.cpp", 2, 4306, L"second");
    // Handing over empties the store, so the second call at the end finds nothing and answers
    // false.
    ASSERT_TRUE(CGlobalFileSaveErrorInfo::endFileSave(out));
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(out[1].result, 4306);
    EXPECT_FALSE(CGlobalFileSaveErrorInfo::endFileSave(out));
}

} // namespace

TEST_F(DocumentSaveTest, ARecoveredLessonStaysRecoveredUntilASaveSucceeds)
{
    PutOldTarget();
    // Set by hand in place of a real recovery. The mark must outlast two failures of different
    // kinds and go with the first save that succeeds.
    document->SetRecovered(true);
    // The archive written and then gone, and a folder where the file would go.
    CFoliosetDocument::SetWrittenArchiveHook(
        [](const COrvelFilePath& zip) { QFile::remove(QString::fromStdWString(zip.GetFilePathString().GetString())); });
    EXPECT_TRUE(FAILED(document->SaveToFoliosetFile(W(Target()), nullptr, true, false)));
    CFoliosetDocument::SetWrittenArchiveHook(CFoliosetDocument::WrittenArchiveHook());
    EXPECT_TRUE(document->IsRecoveredFile()) << "a failed save is no save";
    ASSERT_TRUE(QDir(root.path()).mkdir("taken.folioset"));
    // Here the archive is good and the last step fails, since a file can't take the place of a
    // folder. The lesson still has to count as recovered.
    EXPECT_TRUE(FAILED(document->SaveToFoliosetFile(W(root.path() + "/taken.folioset"), nullptr, true, false)));
    EXPECT_TRUE(document->IsRecoveredFile());
    EXPECT_EQ(Contents(Target()), QByteArray("old bytes"));

    ASSERT_EQ(document->SaveToFoliosetFile(W(Target()), nullptr, true, false), S_OK);
    EXPECT_FALSE(document->IsRecoveredFile());
    // Saved, the lesson holds its file's lock as any other does.
    CLinuxFileLock other;
    EXPECT_FALSE(other.Open(W(Target()), 0));
}

namespace {

// Another program holding the lock on a file until the holder goes.
class CLockingProgram : public CHoldingChild
{
public:
    // The lock object is not deleted in the child, so the lock lasts until that process ends and
    // the system lets go of it. Taken() tells whether Open succeeded.
    explicit CLockingProgram(const QString& path)
        : CHoldingChild([path] { return (new CLinuxFileLock())->Open(W(path), 32); })
    {
    }
};

// Asks from a separate process whether the lock is free. The holder is local to this function, so
// the probe does not outlast the call.
bool AnotherProgramCanLock(const QString& path)
{
    CLockingProgram other(path);
    return other.Taken();
}

} // namespace

TEST_F(DocumentSaveTest, NoRouteWritesALessonOverAFileAnotherProgramHolds)
{
    ASSERT_EQ(document->SaveToFoliosetFile(W(Target()), nullptr, true, false), S_OK);
    document->SetNewFileName(W(Target()));
    const QString taken = root.path() + "/taken.folioset";
    PutFile(taken, "another program's lesson");
    // The routes share one rule: a file held by another program is neither replaced nor touched,
    // and the document's own lock stays where it is. A new way of saving belongs in this table.
    struct Route {
        const char* what;
        std::function<HRESULT()> save;
    } routes[] = {
        {"save as", [&] { return document->SaveToFoliosetFile(W(taken), nullptr, true, false); }},
        {"copy keeping the lock", [&] { return document->SaveToFoliosetFile(W(taken), nullptr, false, true); }},
        {"copy", [&] { return document->SaveCopyToFoliosetFile(W(taken)); }},
        {"export form", [&] { return document->SaveToFoliosetFileExportFormat(W(taken), nullptr); }},
    };
    {
        CLockingProgram other(taken);
        ASSERT_TRUE(other.Taken());
        // The question can be put before saving, and its answer has to agree with the refusals
        // that follow.
        EXPECT_TRUE(document->IsFileLockedElsewhere(W(taken)));
        for (const Route& route : routes) {
            SCOPED_TRACE(route.what);
            EXPECT_EQ(route.save(), HRESULT(0x80070005));
            EXPECT_EQ(Contents(taken), QByteArray("another program's lesson"));
            EXPECT_FALSE(LeftoverTempFiles());
            EXPECT_FALSE(AnotherProgramCanLock(Target())) << "the own file keeps its lock";
        }
    }
    // Nobody holds it now: a Save As replaces it, and the lock goes with it.
    EXPECT_FALSE(document->IsFileLockedElsewhere(W(taken)));
    // The same path that was refused above now succeeds, which shows that the other program's lock
    // was the cause.
    ASSERT_EQ(document->SaveToFoliosetFile(W(taken), nullptr, true, false), S_OK);
    EXPECT_EQ(Contents(taken).left(2), QByteArray("PK"));
    EXPECT_FALSE(AnotherProgramCanLock(taken));
    EXPECT_TRUE(AnotherProgramCanLock(Target()));
    // Its own file is not another program's.
    document->SetNewFileName(W(taken));
    EXPECT_FALSE(document->IsFileLockedElsewhere(W(taken)));
    EXPECT_EQ(document->SaveToFoliosetFile(W(taken), nullptr, true, false), S_OK);
}

TEST_F(DocumentSaveTest, SaveRefusesTheOwnFileOnceAnotherFileOrOtherBytesStandThere)
{
    const QString other = root.path() + "/other.folioset";
    // The first two cases put a different file under the name, while the third keeps the file and
    // changes its bytes. Each has to be noticed although the document still holds a lock.
    struct Case {
        const char* what;
        std::function<void()> act;
        bool held; // another program holds what stands there now
        HRESULT answer;
    } cases[] = {
        {"another file put in its place",
         [&] {
             PutFile(other, "a lesson from elsewhere");
             ASSERT_EQ(rename(other.toUtf8().constData(), Target().toUtf8().constData()), 0);
         },
         false, HRESULT(0x800703EE)},
        {"another file put in its place, held by its program",
         [&] {
             PutFile(other, "a lesson from elsewhere");
             // A lock belongs to the open file and not to its name. After the rename the
             // document's lock is on the replaced file, so another program can lock the new one.
             ASSERT_EQ(rename(other.toUtf8().constData(), Target().toUtf8().constData()), 0);
         },
         true, HRESULT(0x80070005)},
        {"written over where it lies",
         [&] {
             // The pause puts the write at a clearly later file time than the save before it.
             usleep(20000);
             PutFile(Target(), "a lesson from elsewhere");
         },
         false, HRESULT(0x800703EE)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(document->SaveToFoliosetFile(W(Target()), nullptr, true, false), S_OK);
        document->SetNewFileName(W(Target()));
        EXPECT_FALSE(document->HasOwnFileChanged());
        c.act();
        // Started after the file is in place, since it has to lock the file that stands there now.
        // In the other cases the pointer is null.
        std::unique_ptr<CLockingProgram> holder(c.held ? new CLockingProgram(Target()) : nullptr);
        if (holder) {
            ASSERT_TRUE(holder->Taken());
        }
        EXPECT_TRUE(document->HasOwnFileChanged());
        EXPECT_EQ(document->IsFileLockedElsewhere(W(Target())), c.held);
        AddPage();
        // The two answers let a caller tell a file that is in use from one that has merely
        // changed. When both are true, the lock decides.
        EXPECT_EQ(document->SaveToFoliosetFile(COrvelFilePath(), nullptr, true, false), c.answer);
        EXPECT_EQ(Contents(Target()), QByteArray("a lesson from elsewhere"));
        EXPECT_FALSE(LeftoverTempFiles());
        // The rival has to let go before the document can take the lock on the file.
        holder.reset();
        // Taken on as the lesson's own, it is replaced.
        ASSERT_TRUE(document->CreateWriteLockOnFile(W(Target())));
        // Taking the lock also makes the file as it stands the one the document compares with, so
        // the next save no longer refuses.
        EXPECT_FALSE(document->HasOwnFileChanged());
        ASSERT_EQ(document->SaveToFoliosetFile(COrvelFilePath(), nullptr, true, false), S_OK);
        EXPECT_EQ(Contents(Target()).left(2), QByteArray("PK"));
        EXPECT_FALSE(AnotherProgramCanLock(Target()));
    }

    // A file deleted from under the lesson is simply written again.
    ASSERT_TRUE(QFile::remove(Target()));
    EXPECT_FALSE(document->HasOwnFileChanged());
    EXPECT_EQ(document->SaveToFoliosetFile(COrvelFilePath(), nullptr, true, false), S_OK);
    EXPECT_FALSE(AnotherProgramCanLock(Target()));
}

TEST_F(DocumentSaveTest, ACopyLeavesTheLockOnTheOwnFileAndARecoveredLessonRecovered)
{
    ASSERT_EQ(document->SaveToFoliosetFile(W(Target()), nullptr, true, false), S_OK);
    document->SetNewFileName(W(Target()));
    const QString copy = root.path() + "/copy.folioset";
    // A copy changes neither the lock nor the file name, so a later save with an empty path still
    // goes to the original file.
    ASSERT_EQ(document->SaveCopyToFoliosetFile(W(copy)), S_OK);
    EXPECT_EQ(Contents(copy).left(2), QByteArray("PK"));
    EXPECT_FALSE(AnotherProgramCanLock(Target()));
    EXPECT_TRUE(AnotherProgramCanLock(copy));
    EXPECT_EQ(document->GetFileName().GetFilePathString(), CAtlString(W(Target())));
    // The own file is still the one locked: Save goes through unasked.
    EXPECT_FALSE(document->HasOwnFileChanged());
    EXPECT_EQ(document->SaveToFoliosetFile(COrvelFilePath(), nullptr, true, false), S_OK);

    document->SetRecovered(true);
    // Written over the earlier copy, which nobody holds, so the copy succeeds and the mark is the
    // one thing being tested.
    ASSERT_EQ(document->SaveCopyToFoliosetFile(W(copy)), S_OK);
    EXPECT_TRUE(document->IsRecoveredFile()) << "a copy is no save of the recovered lesson";
}

TEST_F(DocumentSaveTest, AFileThatPacksFarSmallerThanItIsReadsBackAndTheSaveGoesThrough)
{
    // Answers taken in class: a large file of one repeated record packs to
    // a thousandth of its size and more; the save's own check of what it
    // wrote must not take it for a damaged archive.
    QByteArray submissions = "<submissions>";
    const QByteArray record = "<s/>";
    // Adds the four-byte record until 8 MiB are reached, which takes about two million of them.
    while (submissions.size() < (8 << 20))
        submissions += record;
    submissions += "</submissions>";
    PutFile(WorkFolder() + "/submission.xml", submissions);
    ASSERT_EQ(document->SaveToFoliosetFile(W(Target()), nullptr, true, false), S_OK);
    EXPECT_TRUE(CGlobalFileSaveErrorInfo::GetErrors().empty());
    CZipArchive archive;
    archive.Open(Target().toStdString(), CZipArchive::zipOpenReadOnly);
    const int index = archive.FindFile(L"submission.xml");
    ASSERT_GE(index, 0);
    // The size stated in the archive has to be that of the whole file, which shows that the entry
    // was neither cut short nor left out.
    EXPECT_EQ(archive.GetStatedSize(WORD(index)), static_cast<unsigned long long>(submissions.size()));
}

namespace {

// A save's progress during which something that knows nothing of saves
// writes over a file of the working folder the save has already taken.
class CProgressWritingOver : public ILoadSaveProgressNotify
{
public:
    // The count sets how often the file is spoilt: 1 disturbs the first packing and spares the
    // second, while 1000 is far more than the calls of these small saves and so disturbs both.
    CProgressWritingOver(const QString& file, int writes) : m_File(file), m_Writes(writes) {}
    int OnPageFinished(unsigned) override { return Step(); }
    int OnAttachmentFinished(unsigned) override { return Step(); }

private:
    // Both kinds of progress call lead here, so the file is changed as soon as the save reports
    // anything. Appending changes its length as well as its bytes.
    int Step()
    {
        if (m_Writes-- > 0) {
            QFile file(m_File);
            file.open(QIODevice::Append);
            file.write("<!-- written over by another -->");
        }
        // Goes on even after a write, so a failing save fails because of the changed file and not
        // because it was stopped.
        return 0;
    }
    QString m_File;
    int m_Writes;
};

} // namespace

TEST_F(DocumentSaveTest, AFileChangedWhileItIsPackedIsPackedAgainOnceAndASecondTimeTheSaveFailsAndSaysWhy)
{
    AddPage();
    // The first file packed, in a lesson of no pictures.
    const QString settings = WorkFolder() + "/settings.xml";
    CProgressWritingOver once(settings, 1);
    ASSERT_EQ(document->SaveToFoliosetFile(W(Target()), &once, true, false), S_OK);
    EXPECT_EQ(document->LastSaveFailure(), CFoliosetDocument::SaveFailure::None);
    const QString saved = root.path() + "/saved-settings.xml";
    ASSERT_TRUE(CZipHelper::GetSingleFileFromZip(COrvelFilePath(W(Target())), L"settings.xml",
                                                 COrvelFilePath(W(saved)), false));
    EXPECT_EQ(Contents(saved), Contents(settings)) << "packed as the save wrote it again";
    // The appended text is missing from the container, so the second packing took a freshly
    // written file and not the spoilt one.
    EXPECT_FALSE(Contents(saved).contains("written over"));

    PutOldTarget();
    // Clears the records of the first save, so the entry searched for below must come from the
    // second.
    CGlobalFileSaveErrorInfo::beginFileSave();
    CProgressWritingOver always(settings, 1000);
    EXPECT_EQ(document->SaveToFoliosetFile(W(Target()), &always, true, false), E_FAIL);
    EXPECT_EQ(document->LastSaveFailure(), CFoliosetDocument::SaveFailure::SourceChanged);
    EXPECT_EQ(Contents(Target()), QByteArray("old bytes"));
    EXPECT_FALSE(LeftoverTempFiles());
    bool noted = false;
    for (const CGlobalFileSaveErrorInfo::Entry& error : CGlobalFileSaveErrorInfo::GetErrors())
        noted = noted || (error.text.Find(L"A file changed while the repository was written") >= 0 &&
                          error.text.Find(L"settings.xml") >= 0);
    EXPECT_TRUE(noted);
}

// A save refused before it writes says nothing of why the one before it
// failed: the window would name that cause for this refusal.
TEST_F(DocumentSaveTest, ARefusedSaveKeepsNoCauseFromTheSaveBefore)
{
    AddPage();
    PutOldTarget();
    CProgressWritingOver always(WorkFolder() + "/settings.xml", 1000);
    ASSERT_EQ(document->SaveToFoliosetFile(W(Target()), &always, true, false), E_FAIL);
    ASSERT_EQ(document->LastSaveFailure(), CFoliosetDocument::SaveFailure::SourceChanged);
    // The failed save took no lock on the target, so another holder can have it. The next save is
    // then refused at the lock, before any file is packed.
    CLinuxFileLock other;
    ASSERT_TRUE(other.Open(W(Target()), 0));
    EXPECT_EQ(document->SaveToFoliosetFile(W(Target()), nullptr, true, false), HRESULT(0x80070005));
    EXPECT_EQ(document->LastSaveFailure(), CFoliosetDocument::SaveFailure::None);
}

// A timed copy or a command let in by a save's progress would save again
// over the working folder the first save is packing: it is refused, and the
// first save goes through.
TEST_F(DocumentSaveTest, ASaveStartedInsideAnotherOnesProgressIsRefused)
{
    AddPage();
    const QString copy = root.path() + "/copy.folioset";
    // Collects the answers to the inner saves; they are judged after the outer save is over.
    std::vector<HRESULT> inner;
    class CSavingAgain : public ILoadSaveProgressNotify
    {
    public:
        CSavingAgain(const std::function<void()>& again) : m_Again(again) {}
        int OnPageFinished(unsigned) override { return Step(); }
        int OnAttachmentFinished(unsigned) override { return Step(); }

    private:
        int Step()
        {
            // Calls back into the document on the same thread while the outer save is still
            // running. Waiting for it here would never end, so the inner save must be refused at
            // once.
            m_Again();
            return 0;
        }
        std::function<void()> m_Again;
    } progress([&] { inner.push_back(document->SaveCopyToFoliosetFile(W(copy))); });
    ASSERT_EQ(document->SaveToFoliosetFile(W(Target()), &progress, true, false), S_OK);
    ASSERT_FALSE(inner.empty());
    // Each progress call tries again, and each try must be refused: a refusal may not clear the
    // mark that a save is under way.
    for (HRESULT result : inner)
        EXPECT_EQ(result, CFoliosetDocument::kSaveUnderWay);
    EXPECT_FALSE(QFile::exists(copy));
    EXPECT_TRUE(Holds(EntriesOf(Target()), L"page0.svg"));
    // Once the save is done, the copy is written.
    EXPECT_EQ(document->SaveCopyToFoliosetFile(W(copy)), S_OK);
}
