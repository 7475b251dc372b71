/*
 * Runs the attachments controller and its model against real files in a temporary folder and
 * checks ids, copies, backups and announcements. Each test writes source files, adds them through
 * the controller and then compares the work folder, the model's entries and two logs: the message
 * boxes shown and the notifier's added and deleted events. Questions to the user are answered from
 * a queue, so a test must fill it before the call that asks. The logs build up over a test and are
 * cleared where only the later steps matter.
 */
#include <deque>
#include <string>
#include <vector>

#include <boost/bind/bind.hpp>
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "AttachmentsController.h"
#include "FoliosetDocument.h"
#include "createorvelxmlwriter.h"

namespace {

QString Q(const CAtlString& text)
{
    return QString(text);
}

// Answers the questions from a script; 6 once the script runs out.
class CScriptedMessageBoxes : public IDocumentMessageBoxes
{
public:
    int MessageBoxAttachmentFailed() override { return Log("failed"); }
    int MessageBoxAttachmentNameTooLong() override { return Log("too long"); }
    int MessageBoxAttachBadShortcut() override { return Log("bad shortcut"); }
    int MessageBoxAttachEXE(const CAtlString& name) override { return Log("exe " + Q(name).toStdString()); }
    // The suffix keeps the question asked during a batch apart from the one for a single file.
    int MessageBoxDuplicateAttachment(const CAtlString& name, bool several) override
    {
        return Log("duplicate " + Q(name).toStdString() + (several ? " (several)" : ""));
    }

    // Used up from the front, one for each box of any kind; a plain failure notice takes an answer
    // too.
    std::deque<int> answers;
    std::vector<std::string> shown;

private:
    // Records the text before choosing the answer, so a box shows up in the log even when the
    // script is empty. In these tests the fallback 6 lets a duplicate be replaced and a program
    // file be attached, so only tests that refuse or cancel need a script.
    int Log(const std::string& text)
    {
        shown.push_back(text);
        if (answers.empty())
            return 6;
        const int answer = answers.front();
        answers.pop_front();
        return answer;
    }
};

class AttachmentsTest : public ::testing::Test
{
protected:
    AttachmentsTest()
    {
        QDir(root.path()).mkpath("sources");
        document.SetMessageBoxParent(&boxes);
        // The model pointer is still empty here; the controller's constructor fills it in, and the
        // tests then use it to look behind the controller.
        controller.reset(new CAttachmentsController(&document, COrvelDirectoryPath(CAtlString(Work())), model));
        CFoliosetNotifier* notifier = document.GetNotifier();
        // Both listeners write to the same list, so the order of deletions and additions can be
        // checked.
        notifier->AttachmentAdded.addEventListener(
            [this](tagATTACHMENT_ID id, const POINTER_ID&) { events.push_back("added " + Q(id).toStdString()); },
            ListenerPriority::Normal);
        notifier->AttachmentDeleted.addEventListener(
            [this](tagATTACHMENT_ID id, const POINTER_ID&) { events.push_back("deleted " + Q(id).toStdString()); },
            ListenerPriority::Normal);
    }

    QString Work() const { return root.path() + "/work"; }
    QString InAttachments(const QString& name) const { return Work() + "/attachments/" + name; }

    // The name may contain a subfolder: again/notes.txt yields a second file that is also called
    // notes.txt, which is how the tests create duplicates. Writing to an existing name replaces
    // its content. The file is closed on return, so the bytes are on disk before the controller
    // reads them.
    COrvelFilePath Source(const QString& name, const QByteArray& bytes)
    {
        const QString path = root.path() + "/sources/" + name;
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write(bytes);
        return COrvelFilePath(CAtlString(path));
    }

    // A file that cannot be opened reads as empty, so comparing with non-empty bytes also proves
    // that the file exists.
    static QByteArray Read(const QString& path)
    {
        QFile file(path);
        file.open(QIODevice::ReadOnly);
        return file.readAll();
    }

    // Members are destroyed in reverse order: the controller and model go before the document, the
    // document before the message boxes it points to, and the folder last.
    QTemporaryDir root;
    CScriptedMessageBoxes boxes;
    CFoliosetDocument document;
    boost::shared_ptr<CAttachmentsModel> model;
    boost::shared_ptr<CAttachmentsController> controller;
    std::vector<std::string> events;
};

TEST_F(AttachmentsTest, ReplacingADuplicateKeepsTheOldFileAsABackup)
{
    const tagATTACHMENT_ID first = controller->AddThisPath(Source("notes.txt", "old"), true);
    EXPECT_EQ(Q(first), QString("attachments/notes.txt"));
    const tagATTACHMENT_ID second = controller->AddThisPath(Source("again/notes.txt", "new"), true);
    // The replacement takes over the id, so references to the attachment stay valid.
    EXPECT_EQ(second, first);
    EXPECT_EQ(boxes.shown, std::vector<std::string>({"duplicate notes.txt"}));
    // The old file is announced as deleted before the new one is announced as added.
    EXPECT_EQ(events, std::vector<std::string>({"added attachments/notes.txt", "deleted attachments/notes.txt",
                                                "added attachments/notes.txt"}));
    EXPECT_EQ(Read(InAttachments("notes.txt")), QByteArray("new"));
    EXPECT_EQ(Read(InAttachments("notes.txt.backup")), QByteArray("old"));
    EXPECT_EQ(model->GetNumberOfAttachments(), 1u);
}

TEST_F(AttachmentsTest, AnUnchangedFileAddedAgainGivesTheSameIdQuietly)
{
    const COrvelFilePath source = Source("plan.txt", "plan");
    const tagATTACHMENT_ID id = controller->AddThisPath(source, false);
    // Cleared so that only the second addition is judged.
    events.clear();
    EXPECT_EQ(controller->AddThisPath(source, false), id);
    EXPECT_TRUE(events.empty());
    EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(AttachmentsTest, EqualSizeAndChecksumAreNotTheSameFile)
{
    const QString fixtures = QString(FOLIOSET_TESTDATA_DIR) + "/workfolder/";
    const QString twin = root.path() + "/sources/other/twin_a.png";
    QDir().mkpath(root.path() + "/sources/other");
    // Copying twin_b under the name twin_a makes the names collide as well, while the content
    // differs from the attached file.
    ASSERT_TRUE(QFile::copy(fixtures + "twin_b.png", twin));
    const tagATTACHMENT_ID id = controller->AddThisPath(COrvelFilePath(CAtlString(fixtures + "twin_a.png")), false);
    ASSERT_FALSE(id.IsEmpty());
    // Asks the model directly: a match in size and checksum alone must not be reported as
    // identical.
    EXPECT_TRUE(model->AlreadyHaveIdenticalFile(COrvelFilePath(CAtlString(twin))).IsEmpty());
    // Not taken for the attached file: the user is asked about the name.
    controller->AddThisPath(COrvelFilePath(CAtlString(twin)), false);
    EXPECT_EQ(boxes.shown, std::vector<std::string>({"duplicate twin_a.png"}));
    EXPECT_EQ(Read(InAttachments("twin_a.png")), Read(twin));
}

TEST_F(AttachmentsTest, AFailedAdditionAnnouncesNothing)
{
    // The attachments folder replaced by a file: no copy can be made.
    QDir(Work() + "/attachments").removeRecursively();
    // With a plain file under the folder's name, nothing can be created below that path.
    QFile blocker(Work() + "/attachments");
    blocker.open(QIODevice::WriteOnly);
    blocker.close();
    EXPECT_TRUE(controller->AddThisPath(Source("a.txt", "a"), true).IsEmpty());
    EXPECT_TRUE(controller->AddURL(L"Example", L"http://example.org/").IsEmpty());
    // One notice for each attempt, the file and the link.
    EXPECT_EQ(boxes.shown, std::vector<std::string>({"failed", "failed"}));
    EXPECT_TRUE(events.empty());
    QFile::remove(Work() + "/attachments");
}

TEST_F(AttachmentsTest, ACollidingFileNameCountsOnUntilFreeAndOverwritesNothing)
{
    // Files that lie in the folder under names other attachments may own.
    Source("x", "");
    QDir().mkpath(Work() + "/attachments");
    // Written straight to disk, so the model knows none of them and no duplicate question comes
    // up; only the file names collide. Each file contains its own name, so an overwritten one
    // would be noticed.
    for (const char* name : {"report.txt", "report(2).txt", "report(3).txt"}) {
        QFile file(InAttachments(name));
        file.open(QIODevice::WriteOnly);
        file.write(name);
    }
    const tagATTACHMENT_ID id = controller->AddThisPath(Source("report.txt", "mine"), true);
    // The plain name, (2) and (3) are taken, so counting ends at (4).
    EXPECT_EQ(Q(id), QString("attachments/report(4).txt"));
    EXPECT_EQ(Read(InAttachments("report(2).txt")), QByteArray("report(2).txt"));
    EXPECT_EQ(Read(InAttachments("report(3).txt")), QByteArray("report(3).txt"));
    EXPECT_EQ(Read(InAttachments("report(4).txt")), QByteArray("mine"));
    boost::shared_ptr<IPublicAttachmentInfo> info;
    ASSERT_EQ(model->GetAttachmentInfo(id, &info), S_OK);
    // The number goes into the stored file name only; the user still sees the original name.
    EXPECT_EQ(Q(info->GetDisplayName()), QString("report.txt"));
}

TEST_F(AttachmentsTest, CancelInABatchStopsBeforeTheRemainingPaths)
{
    controller->AddThisPath(Source("a.txt", "a"), true);
    controller->AddThisPath(Source("b.txt", "b"), true);
    boxes.shown.clear();
    // The answer 3 cancels, and the batch passes it on as its result.
    boxes.answers = {3};
    CAtlArray<COrvelFilePath> batch;
    batch.Add(Source("new/a.txt", "a2"));
    batch.Add(Source("new/b.txt", "b2"));
    batch.Add(Source("new/c.txt", "c"));
    EXPECT_EQ(controller->AddThesePaths(batch, false), 3);
    // Only the first duplicate was asked about. The last path, c.txt, collides with nothing and is
    // still not added.
    EXPECT_EQ(boxes.shown, std::vector<std::string>({"duplicate a.txt (several)"}));
    EXPECT_EQ(model->GetNumberOfAttachments(), 2u);
    EXPECT_TRUE(model->FindFile(L"c.txt").IsEmpty());
    EXPECT_EQ(Read(InAttachments("a.txt")), QByteArray("a"));

    // The batch state is gone: the next addition asks the two-button question.
    controller->AddThisPath(Source("new/a.txt", "a2"), true);
    EXPECT_EQ(boxes.shown.back(), std::string("duplicate a.txt"));
}

TEST_F(AttachmentsTest, YesToAllReplacesTheRestWithoutAsking)
{
    controller->AddThisPath(Source("a.txt", "a"), true);
    controller->AddThisPath(Source("b.txt", "b"), true);
    boxes.shown.clear();
    // A single answer for two duplicates. Had a second question come, the script would have
    // answered 6 and b.txt would have been replaced as well, so the number of boxes shown is what
    // proves the point.
    boxes.answers = {7};
    CAtlArray<COrvelFilePath> batch;
    batch.Add(Source("new/a.txt", "a2"));
    batch.Add(Source("new/b.txt", "b2"));
    controller->AddThesePaths(batch, false);
    EXPECT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(Read(InAttachments("b.txt")), QByteArray("b2"));
}

TEST_F(AttachmentsTest, NamesOverAHundredCharactersAreRefusedWithoutLosingTheDuplicate)
{
    // 96 characters plus the four of .url make exactly 100, the longest name accepted; 101 is
    // refused.
    const CAtlString hundred(L'n', 96);
    EXPECT_FALSE(controller->AddURL(hundred + L".url", L"http://example.org/").IsEmpty());
    const CAtlString longer(L'n', 101);
    EXPECT_TRUE(controller->AddURL(longer, L"http://example.org/").IsEmpty());
    EXPECT_EQ(boxes.shown, std::vector<std::string>({"too long"}));

    // A refused name must not delete the attachment it would replace.
    controller->AddURL(longer.Left(100), L"http://one.example/");
    // Goes directly to the model, past the controller's length check, to get an entry whose name
    // is too long to add again.
    model->Add(ATTACHMENT_URL, longer, L"http://two.example/");
    const size_t before = model->GetNumberOfAttachments();
    // The length has to be checked before the old entry is removed, or the refusal would lose it.
    EXPECT_TRUE(controller->AddURL(longer, L"http://three.example/").IsEmpty());
    EXPECT_EQ(model->GetNumberOfAttachments(), before);
    EXPECT_FALSE(model->FindFile(longer, ATTACHMENT_URL).IsEmpty());
}

TEST_F(AttachmentsTest, DeleteAndRestoreBringBackTheNewestFileEachTime)
{
    const tagATTACHMENT_ID id = controller->AddThisPath(Source("v.txt", "one"), true);
    EXPECT_EQ(controller->DeleteAttachment(id), S_OK);
    EXPECT_FALSE(QFileInfo::exists(InAttachments("v.txt")));
    // The same name is free again after the deletion, so it gives the same id.
    EXPECT_EQ(controller->AddThisPath(Source("second/v.txt", "two"), true), id);
    EXPECT_EQ(controller->DeleteAttachment(id), S_OK);

    // Each deletion kept its own file; the newest comes back first.
    EXPECT_EQ(Read(InAttachments("v.txt.backup")), QByteArray("two"));
    // The first deletion stored "one" as .backup; the second moved it to .backup.1 to make room
    // for "two".
    EXPECT_EQ(Read(InAttachments("v.txt.backup.1")), QByteArray("one"));
    controller->RestoreAttachmentID(id);
    EXPECT_EQ(Read(InAttachments("v.txt")), QByteArray("two"));
    // Restoring uses up .backup and moves the older one back into its place, so another restore
    // would bring back "one".
    EXPECT_EQ(Read(InAttachments("v.txt.backup")), QByteArray("one"));
    EXPECT_FALSE(QFileInfo::exists(InAttachments("v.txt.backup.1")));

    events.clear();
    // An unknown id is refused without an announcement.
    EXPECT_EQ(controller->DeleteAttachment(L"attachments/none.txt"), E_INVALIDARG);
    EXPECT_TRUE(events.empty());
}

TEST_F(AttachmentsTest, LookupsIgnoreCaseButTheModelDeletesExactIds)
{
    const tagATTACHMENT_ID id = controller->AddThisPath(Source("Plan.txt", "p"), true);
    EXPECT_EQ(model->FindFile(L"PLAN.TXT"), id);
    EXPECT_EQ(model->FindFile(L"plan.txt", ATTACHMENT_FILE), id);
    // The type narrows the search: a file is not found among the links, even under a matching
    // name.
    EXPECT_TRUE(model->FindFile(L"plan.txt", ATTACHMENT_URL).IsEmpty());
    boost::shared_ptr<IPublicAttachmentInfo> info;
    EXPECT_EQ(model->GetAttachmentInfo(L"ATTACHMENTS/PLAN.TXT", &info), S_OK);
    EXPECT_EQ(model->GetAttachmentInfo(L"attachments/other.txt", &info), E_FAIL);
    // A failed lookup also clears the pointer that the successful one before it had filled.
    EXPECT_TRUE(info == nullptr);
    // Differs from the stored id only in case, which is enough for deletion to refuse it.
    EXPECT_EQ(model->DeleteAttachment(L"attachments/plan.txt"), E_INVALIDARG);
    EXPECT_EQ(model->DeleteAttachment(id), S_OK);
}

TEST_F(AttachmentsTest, ProgramFilesAskFirst)
{
    const COrvelFilePath program = Source("tool.sh", "#!/bin/sh\n");
    // This call replaces all permissions, so read and write have to be named along with execute.
    QFile(Q(program.GetFilePathString())).setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // The answer 2 declines. It is used up by the first attempt, so the second gets 6 and the file
    // is attached.
    boxes.answers = {2};
    EXPECT_TRUE(controller->AddThisPath(program, true).IsEmpty());
    EXPECT_EQ(boxes.shown, std::vector<std::string>({"exe tool.sh"}));
    EXPECT_TRUE(events.empty());
    EXPECT_FALSE(controller->AddThisPath(program, true).IsEmpty());
}

TEST_F(AttachmentsTest, ShortcutsPointAtTheirTargets)
{
    const COrvelFilePath target = Source("report.pdf", "%PDF");
    const tagATTACHMENT_ID id = controller->AddShortcutToFile(target);
    // The ending is added after the full file name, so the target's own extension stays visible.
    EXPECT_EQ(Q(id), QString("attachments/report.pdf.lnk"));
    boost::shared_ptr<IPublicAttachmentInfo> info;
    ASSERT_EQ(model->GetAttachmentInfo(id, &info), S_OK);
    EXPECT_EQ(info->GetAttachmentType(), ATTACHMENT_SHORTCUT);
    // The link leads to the original place, not into the attachments folder.
    EXPECT_EQ(info->GetHREF(), target.GetFilePathString());
    EXPECT_TRUE(model->HasOnlyShortcutAttachments());

    // A target that does not exist gives an empty id and a notice instead of a dangling shortcut.
    EXPECT_TRUE(controller->AddShortcutToFile(COrvelFilePath(CAtlString(root.path() + "/gone.pdf"))).IsEmpty());
    EXPECT_EQ(boxes.shown.back(), std::string("bad shortcut"));
}

TEST_F(AttachmentsTest, TheManifestBringsBackCopiesShortcutsAndLinks)
{
    QDir().mkpath(Work() + "/attachments");
    QFile kept(InAttachments("kept.txt"));
    kept.open(QIODevice::WriteOnly);
    kept.close();
    Source("outside.txt", "private");

    CAtlArray<SaveAttachment> entries;
    entries.Add(SaveAttachment{L"attachments/kept.txt", L"Kept"});
    entries.Add(SaveAttachment{L"attachments/missing.txt", L"Missing"});
    // Climbs out of the attachments folder to a file that does exist, so it is left out because of
    // where it leads and not because it is missing.
    entries.Add(SaveAttachment{L"attachments/../sources/outside.txt", L"Crafted"});
    // The same outside file named by a full path is accepted, but comes back as a shortcut, not as
    // a copy.
    entries.Add(SaveAttachment{CAtlString(L"file://") + CAtlString(root.path() + "/sources/outside.txt"), L"Far"});
    entries.Add(SaveAttachment{L"http://example.org/", L"Example"});
    controller->LoadFromManifest(COrvelDirectoryPath(CAtlString(Work() + "/attachments")), entries);

    CAtlArray<tagATTACHMENT_ID> ids;
    model->GetAttachmentIDs(ids);
    // Three of five entries remain, in manifest order: the existing copy, the shortcut and the
    // link.
    ASSERT_EQ(ids.GetCount(), 3u);
    EXPECT_EQ(Q(ids[0]), QString("attachments/kept.txt"));
    EXPECT_EQ(Q(ids[1]), QString("attachments/outside.txt.lnk"));
    EXPECT_EQ(Q(ids[2]), QString("attachments/Example.url"));
    EXPECT_TRUE(model->FindFile(L"Crafted").IsEmpty());
    // Loading is not an addition by the user, so listeners hear nothing.
    EXPECT_TRUE(events.empty());

    events.clear();
    // Merging takes only the shortcut and the link and does announce them. Their names are already
    // in use, so they get numbers, which here equal each entry's place in the list counted from
    // one: the fourth and the fifth.
    controller->MergeLinksOnlyFromManifest(entries);
    EXPECT_EQ(events, std::vector<std::string>({"added attachments/outside(4).txt.lnk",
                                                "added attachments/Example(5).url"}));
}

TEST_F(AttachmentsTest, TheOlderFormatsGetOneAttElementPerAttachment)
{
    controller->AddThisPath(Source("a.txt", "hi"), true);
    controller->AddURL(L"Example", L"http://example.org/");
    CComPtr<IORVELXMLWriter> writer;
    ASSERT_EQ(IORVELXMLWriter::CreateORVELXMLWriterOnString(&writer), S_OK);
    EXPECT_EQ(controller->SaveToXML(writer, static_cast<XSAVE>(1)), S_OK);
    const QString xml = QString::fromUtf8(writer->get_output().GetString());
    EXPECT_TRUE(xml.contains("<files>")) << xml.toStdString();
    // A file's bytes are written into the element itself, as base64.
    EXPECT_TRUE(xml.contains("Name=\"a.txt\" Description=\"a.txt\" data=\"data:;base64,aGk=\"")) << xml.toStdString();
    // A link carries no data; its address stands in Name behind a prefix, its display name in
    // Description. Both ways of writing an empty element mean the same in XML, so either is
    // accepted.
    EXPECT_TRUE(xml.contains("<att Name=\"URL:http://example.org/\" Description=\"Example\"/>") ||
                xml.contains("<att Name=\"URL:http://example.org/\" Description=\"Example\"></att>"))
        << xml.toStdString();
}

} // namespace
