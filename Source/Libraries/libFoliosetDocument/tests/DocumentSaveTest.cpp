#include <gtest/gtest.h>

#include <QFile>
#include <QXmlStreamReader>

#include "AttachmentsController.h"
#include "DocumentFixtures.h"
#include "LinuxFileLock.h"
#include "GlobalFileSaveErrorInfo.h"
#include "ILoadSaveProgressNotify.h"
#include "ZipArchive.h"

namespace {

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

bool Holds(const std::vector<std::wstring>& names, const wchar_t* name)
{
    return std::find(names.begin(), names.end(), std::wstring(name)) != names.end();
}

QByteArray Contents(const QString& path)
{
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    return file.readAll();
}

class CRecordingProgress : public ILoadSaveProgressNotify
{
public:
    int OnPageFinished(unsigned index) override
    {
        calls.push_back("page " + std::to_string(index));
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

class DocumentSaveTest : public TempRootFixture
{
protected:
    DocumentSaveTest()
    {
        CFoliosetDocument::SetPageListControllerFactory(&MakePageAdder);
        document = CreateFoliosetDocument(L"Untitled", nullptr, L" ", L"", L"", -1);
        CFoliosetDocument::SetPageListControllerFactory(CFoliosetDocument::PageListControllerFactory());
        EXPECT_EQ(document->InitializeNewEmptyFolioset(), S_OK);
        CGlobalFileSaveErrorInfo::beginFileSave();
    }
    ~DocumentSaveTest() override { CGlobalFileSaveErrorInfo::beginFileSave(); }

    QString Target() const { return root.path() + "/lesson.folioset"; }
    QString WorkFolder() const
    {
        return QString::fromStdWString(document->GetWorkingDirectory().GetDirectoryPathString().GetString());
    }
    void PutOldTarget()
    {
        QFile old(Target());
        old.open(QIODevice::WriteOnly);
        old.write("old bytes");
    }
    void AddPage()
    {
        const tagGROUPID group = document->GetGroupListModel()->GetGroupFromIndex(0);
        document->GetPageListController()->AddPageWithGroup(group, 0xFFFFFFFFu, false);
    }
    bool LeftoverTempFiles() const
    {
        return !QDir(WorkFolder()).entryList(QStringList() << "*.~fsksav").isEmpty() ||
               !QDir(root.path()).entryList(QStringList() << "*.~fsksav").isEmpty();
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
    EXPECT_TRUE(document->FileInUse());
    EXPECT_FALSE(LeftoverTempFiles());
    EXPECT_TRUE(CGlobalFileSaveErrorInfo::GetErrors().empty());
}

TEST_F(DocumentSaveTest, EachPageFileIsWellFormedWithOneDeclaration)
{
    ASSERT_EQ(document->SaveToFoliosetFile(W(Target()), nullptr, true, false), S_OK);
    const QByteArray page = Contents(WorkFolder() + "/page0.svg");
    ASSERT_FALSE(page.isEmpty());
    EXPECT_EQ(page.count("<?xml"), 1);
    QXmlStreamReader reader(page);
    while (!reader.atEnd())
        reader.readNext();
    EXPECT_FALSE(reader.hasError()) << reader.errorString().toStdString();
}

TEST_F(DocumentSaveTest, SavingAgainToTheLockedOwnFileReplacesIt)
{
    ASSERT_EQ(document->SaveToFoliosetFile(W(Target()), nullptr, true, false), S_OK);
    document->SetNewFileName(W(Target()));
    AddPage();
    ASSERT_EQ(document->SaveToFoliosetFile(COrvelFilePath(), nullptr, true, false), S_OK);
    EXPECT_TRUE(Holds(EntriesOf(Target()), L"page1.svg"));
    EXPECT_TRUE(document->FileInUse());
}

TEST_F(DocumentSaveTest, AFileLockedByAnotherHolderIsRefused)
{
    ASSERT_EQ(document->SaveToFoliosetFile(W(Target()), nullptr, true, false), S_OK);
    document->SetNewFileName(W(Target()));
    document->ReleaseWriteLockOnFile();
    const QByteArray before = Contents(Target());
    CLinuxFileLock other;
    ASSERT_TRUE(other.Open(W(Target()), 0));
    EXPECT_EQ(document->SaveToFoliosetFile(COrvelFilePath(), nullptr, true, false), HRESULT(0x80070005));
    EXPECT_EQ(Contents(Target()), before);
}

TEST_F(DocumentSaveTest, WithoutAPathOrFileNameNothingIsWritten)
{
    EXPECT_EQ(document->SaveToFoliosetFile(COrvelFilePath(), nullptr, true, false), E_INVALIDARG);
    EXPECT_TRUE(QDir(root.path()).entryList(QStringList() << "*.folioset").isEmpty());
}

TEST_F(DocumentSaveTest, SaveFormatsChooseTheWriter)
{
    document->SetShouldSaveFormat(XSAVE(7));
    PutOldTarget();
    EXPECT_EQ(document->SaveToFoliosetFile(W(Target()), nullptr, false, false), E_UNEXPECTED);
    EXPECT_EQ(Contents(Target()), QByteArray("old bytes"));
    EXPECT_FALSE(LeftoverTempFiles());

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
    // Six entries (the preview the recovery writer drew among them) share two
    // units: 0.33, 0.67, 1.0, 1.33, 1.67, 2.0.
    const std::vector<std::string> expected = {"page 0",       "page 1",       "page 1",
                                               "page 1",       "attachment 0", "attachment 0"};
    EXPECT_EQ(progress.calls, expected);

    PutOldTarget();
    CRecordingProgress stopping;
    stopping.answersBeforeStop = 1;
    EXPECT_EQ(document->SaveToFoliosetFile(W(Target()), &stopping, false, false), -7);
    EXPECT_EQ(stopping.calls.size(), 2u);
    EXPECT_EQ(Contents(Target()), QByteArray("old bytes"));
    EXPECT_FALSE(LeftoverTempFiles());
}

TEST_F(DocumentSaveTest, AFileThatCannotBeAddedFailsTheSaveAndRecordsWhy)
{
    CAtlArray<COrvelFilePath> files;
    files.Add(document->GetWorkingDirectory().CreateFilePath(L"missing.png"));
    files.Add(document->GetWorkingDirectory().CreateFilePath(L"metadata.xml"));
    CAtlArray<COrvelDirectoryPath> none, none3D;
    CAtlArray<PAGE_ID> pages;
    const QString zip = root.path() + "/direct.zip";
    EXPECT_EQ(document->Zip95FileCollectionSaver(W(zip), nullptr, files, 0, none, none3D, pages), E_FAIL);
    EXPECT_FALSE(QFile::exists(zip));
    const std::vector<CGlobalFileSaveErrorInfo::Entry> errors = CGlobalFileSaveErrorInfo::GetErrors();
    ASSERT_FALSE(errors.empty());
    EXPECT_NE(errors[0].text.Find(L"Failed to add file: "), -1);
    EXPECT_NE(errors[0].text.Find(L"missing.png"), -1);

    // A zip into a folder that is gone answers 1, which is no success.
    EXPECT_EQ(document->Zip95FileCollectionSaver(W(root.path() + "/gone/x.zip"), nullptr, files, 0, none, none3D,
                                                 pages),
              S_FALSE);
}

TEST_F(DocumentSaveTest, AVanishedWorkingFolderLeavesTheTargetAsItWas)
{
    PutOldTarget();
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
    ASSERT_EQ(document->GetAttachmentsModel()->GetNumberOfAttachments(), 1u);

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
    EXPECT_FALSE(document->FileInUse());
}

TEST(SaveErrorRecords, EndFileSaveHandsOverTheRecordsOnce)
{
    CGlobalFileSaveErrorInfo::beginFileSave();
    std::vector<CGlobalFileSaveErrorInfo::Entry> out(3);
    EXPECT_FALSE(CGlobalFileSaveErrorInfo::endFileSave(out));
    EXPECT_TRUE(out.empty());
    CGlobalFileSaveErrorInfo::noteErrorOccurred("a.cpp", 1, E_FAIL, L"first");
    CGlobalFileSaveErrorInfo::noteErrorOccurred("a.cpp", 2, 4306, L"second");
    ASSERT_TRUE(CGlobalFileSaveErrorInfo::endFileSave(out));
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(out[1].result, 4306);
    EXPECT_FALSE(CGlobalFileSaveErrorInfo::endFileSave(out));
}

} // namespace
