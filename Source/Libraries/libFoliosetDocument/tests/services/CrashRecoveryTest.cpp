#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>
#include <QThread>
#include <QXmlStreamReader>

#include <functional>
#include <map>

#include <sys/resource.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <csignal>
#include <cstdlib>
#include <unistd.h>

#include "AnnotationPen.h"
#include "AutoUndoCommand.h"
#include "ArchiveEntryTestSupport.h"
#include "CrashRecovery.h"
#include "RecoveryWriteTestSupport.h"
#include "CrashRecoveryFolders.h"
#include "DirectoryManipulator.h"
#include "DocumentFixtures.h"
#include "FoliosetAssessmentXml.h"
#include "GlobalFileSaveErrorInfo.h"
#include "IAttachmentsModel.h"
#include "IStream.h"
#include "IDocumentUIState.h"
#include "IFoliosetAssessmentXml.h"
#include "IFoliosetRdf.h"
#include "IGroupListController.h"
#include "IGroupListModel.h"
#include "IGroupModel.h"
#include "INotePageController.h"
#include "INotePageModel.h"
#include "IOpenTextEdit.h"
#include "IPageListController.h"
#include "IPageListModel.h"
#include "IPublicAttachmentInfo.h"
#include "PageChanges.h"
#include "PageObjectProperties.h"
#include "RecoveryFileWriter.h"
#include "RecoveryFolderClaim.h"
#include "RecoveryPreview.h"
#include "RecoveryWriteSchedule.h"
#include "tinyxml.h"
#include "IAssessment.h"
#include "IAssessmentManager.h"
#include "Results.h"
#include "Student.h"
#include "xmlschema.h"
#include "xpath.h"
#include "namespaces.h"

namespace {

QByteArray Contents(const QString& path)
{
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    return file.readAll();
}

std::vector<std::wstring> ErrorTexts()
{
    std::vector<std::wstring> texts;
    for (const CGlobalFileSaveErrorInfo::Entry& entry : CGlobalFileSaveErrorInfo::GetErrors())
        texts.push_back(entry.text.GetString());
    return texts;
}

bool Recorded(const wchar_t* text)
{
    for (const std::wstring& entry : ErrorTexts())
        if (entry.find(text) == 0)
            return true;
    return false;
}

// A pen stroke drawn on the page through its controller.
HRESULT DrawStroke(INotePageController& controller, float down = 0.0f)
{
    CComPtr<CoAnnotationPen> pen;
    pen.Attach(new CoAnnotationPen(nullptr));
    CAtlArray<PointF> points;
    points.Add(PointF(10, 10 + down));
    points.Add(PointF(300, 200 + down));
    pen->InitializeAnnotationFromVectorList(points);
    return controller.AddToForeground(controller.AddToMasterList(pen, true), 0xFFFFFFFFu, nullptr, POINTER_ID(0));
}

// An attachment as the attachments model describes it.
class CAttachment : public IPublicAttachmentInfo
{
public:
    CAttachment(ATTACHMENT_TYPE type, const wchar_t* name, const wchar_t* href) : m_type(type), m_name(name), m_href(href)
    {
    }
    ATTACHMENT_TYPE GetAttachmentType() override { return m_type; }
    CAtlString GetDisplayName() override { return m_name; }
    CAtlString GetHREF() override { return m_href; }
    DWORD GetSize() override { return 0; }
    int32_t GetIcon() override { return 0; }
    CAtlString GetRawFilePath() override { return m_href; }
    HRESULT SaveToXML(IORVELXMLWriter*, XSAVE) override { return S_OK; }
    CComPtr<IStream> GetStream() override { return CComPtr<IStream>(); }

private:
    ATTACHMENT_TYPE m_type;
    CAtlString m_name, m_href;
};

// A response graph and an assessment XML whose writes succeed or fail as told.
class CScriptedRdf : public CFakeRdf
{
public:
    bool serializeRdfToFile(const CAtlString& path) override
    {
        written.push_back(path.GetString());
        return succeed;
    }
    bool isDirty() override { return dirty; }
    void clearDirty() override { dirty = false; }
    bool dirty = false;
    bool succeed = true;
    std::vector<std::wstring> written;
};

class CScriptedAssessmentXml : public IFoliosetAssessmentXml
{
public:
    boost::shared_ptr<Tallix::XmlDocument> getMultiAssessmentXmlDoc() override { return {}; }
    SubmissionsMap* GetSubmissionsMap() override { return nullptr; }
    HRESULT serializeXmlToFile(const CAtlString&) override { return result; }
    void setDirty() override { dirty = true; }
    void clearDirty() override { dirty = false; }
    bool isDirty() override { return dirty; }
    bool dirty = false;
    HRESULT result = S_OK;
};

// A real document whose attachments, response graph and assessment XML can
// be replaced.
class CRecoveredDocument : public CFoliosetDocument
{
public:
    using CFoliosetDocument::CFoliosetDocument;
    boost::shared_ptr<IAttachmentsModel> GetAttachmentsModel() override
    {
        return attachments ? attachments : CFoliosetDocument::GetAttachmentsModel();
    }
    boost::shared_ptr<IFoliosetRdf> GetRdf() override { return rdf; }
    CCrashRecovery& Writer() { return dynamic_cast<CCrashRecovery&>(*GetCrashRecovery()); }
    boost::shared_ptr<IAttachmentsModel> attachments;
    boost::shared_ptr<CScriptedRdf> rdf;
};

class CListedAttachments : public IAttachmentsModel
{
public:
    void GetAttachmentIDs(CAtlArray<tagATTACHMENT_ID>& ids) override
    {
        ids.RemoveAll();
        for (size_t i = 0; i < items.size(); ++i)
            ids.Add(tagATTACHMENT_ID(std::to_wstring(i).c_str()));
    }
    HRESULT GetAttachmentInfo(tagATTACHMENT_ID id, boost::shared_ptr<IPublicAttachmentInfo>* info) override
    {
        const size_t index = static_cast<size_t>(std::stoul(std::wstring(id.GetString())));
        *info = items.at(index);
        return S_OK;
    }
    CComPtr<IStream> GetFileStream(tagATTACHMENT_ID) override { return CComPtr<IStream>(); }
    tagATTACHMENT_ID FindFile(const CAtlString&, ATTACHMENT_TYPE) override { return tagATTACHMENT_ID(); }
    tagATTACHMENT_ID FindFile(const CAtlString&) override { return tagATTACHMENT_ID(); }
    bool HasOnlyShortcutAttachments() override { return false; }
    size_t GetNumberOfAttachments() override { return items.size(); }
    CAtlString GetAttachmentsFolder() override { return CAtlString(); }
    std::vector<boost::shared_ptr<IPublicAttachmentInfo>> items;
};

class CrashRecoveryTest : public TempRootFixture
{
protected:
    CrashRecoveryTest()
    {
        document.reset(new CRecoveredDocument(L"Untitled", nullptr, L" ", L"", L"", -1));
        EXPECT_EQ(document->InitializeNewEmptyFolioset(), S_OK);
        first = document->GetPageListModel()->GetIDFromIndex(0);
        // The window shows the new document's page.
        GoTo(first);
        CGlobalFileSaveErrorInfo::beginFileSave();
    }
    ~CrashRecoveryTest() override { CGlobalFileSaveErrorInfo::beginFileSave(); }

    QString Folder() const
    {
        return QString::fromStdWString(document->GetWorkingDirectory().GetDirectoryPathString().GetString());
    }
    QString File(const PAGE_ID& page) const { return Folder() + "/" + QString::fromStdWString(page.GetString()); }
    QString File(const char* name) const { return Folder() + "/" + name; }

    PAGE_ID AddPage()
    {
        const tagGROUPID group = document->GetGroupListModel()->GetGroupFromIndex(0);
        return document->GetPageListController()->AddPageWithGroup(group, 0xFFFFFFFFu, false);
    }
    void GoTo(const PAGE_ID& page) { document->GetDocUIState()->SetCurrentPage(page, true, false); }
    boost::shared_ptr<INotePageController> Controller(const PAGE_ID& page)
    {
        return document->GetPageListController()->GetPageController(page);
    }
    void Draw(const PAGE_ID& page) { ASSERT_EQ(DrawStroke(*Controller(page)), S_OK); }

    boost::shared_ptr<CRecoveredDocument> document;
    PAGE_ID first;
};

TEST_F(CrashRecoveryTest, AShownNewDocumentIsAWholeRecoverableFolder)
{
    EXPECT_EQ(document->GetWorkingDirectory().GetLastDirectoryName(), CAtlString(L"Folioset"));
    for (const char* name : {"page0.svg", "imsmanifest.xml", "metadata.xml", "preview.png"})
        EXPECT_TRUE(QFile::exists(File(name))) << name;
    EXPECT_FALSE(document->IsManifestDirty());
    EXPECT_FALSE(QFile::exists(File("assessment.xml"))) << "the assessment step writes no file";
    EXPECT_TRUE(QDir(Folder()).entryList(QStringList() << "*.tmp").isEmpty());
    EXPECT_TRUE(ErrorTexts().empty());
}

TEST_F(CrashRecoveryTest, AChangeReachesThePageFileWhenThePageIsLeftWithoutASave)
{
    const PAGE_ID second = AddPage();
    EXPECT_TRUE(QFile::exists(File(second))) << "an added page is written at once";
    const QByteArray before = Contents(File(first));
    Draw(first);
    EXPECT_EQ(Contents(File(first)), before) << "written when left, not on every stroke";
    GoTo(second);
    const QByteArray after = Contents(File(first));
    EXPECT_NE(after, before);
    EXPECT_TRUE(after.startsWith("<?xml")) << after.left(60).toStdString();
    EXPECT_FALSE(Controller(first)->IsDirty());
    EXPECT_FALSE(QFile::exists(Folder() + "/page0.tmp"));
}

TEST_F(CrashRecoveryTest, LeavingAnUnchangedPageWritesOnlyWhatIsMarkedChanged)
{
    const PAGE_ID second = AddPage();
    GoTo(second);
    GoTo(first);
    ASSERT_FALSE(document->IsManifestDirty());
    QFile::remove(File(first));
    QFile::remove(File("imsmanifest.xml"));
    GoTo(second);
    EXPECT_FALSE(QFile::exists(File(first))) << "the page left had not changed";
    EXPECT_FALSE(QFile::exists(File("imsmanifest.xml"))) << "the manifest had not changed";

    Draw(second);
    GoTo(first);
    EXPECT_TRUE(QFile::exists(File("imsmanifest.xml"))) << "a page write marks the manifest changed";
    EXPECT_FALSE(document->IsManifestDirty());
}

TEST_F(CrashRecoveryTest, PageChangesFromNoPageAndToNoPage)
{
    const PAGE_ID second = AddPage();
    QFile::remove(File("imsmanifest.xml"));
    document->SetManifestDirty(true);
    document->GetNotifier()->CurrentPageChanged(PAGE_ID(), PAGE_ID());
    EXPECT_FALSE(QFile::exists(File("imsmanifest.xml"))) << "both ids empty: nothing is written";

    QFile::remove(File(second));
    Controller(second)->SetDirty(true);
    document->GetNotifier()->CurrentPageChanged(PAGE_ID(), second);
    EXPECT_TRUE(QFile::exists(File(second))) << "the new page, changed, is written";
    EXPECT_TRUE(QFile::exists(File("imsmanifest.xml")));
    EXPECT_TRUE(ErrorTexts().empty());
}

TEST_F(CrashRecoveryTest, OnlyPageFileNamesArePathsInTheFolder)
{
    EXPECT_EQ(document->GetNameOfPageFile(L"page12.svg").GetFilePathString(), W(Folder() + "/page12.svg"));
    for (const wchar_t* id : {L"../page1.svg", L"page1.svg/../../x", L"/etc/passwd", L"page.svg", L"Page1.svg",
                              L"page1.SVG", L"page1.svg.svg", L"pagex.svg", L""})
        EXPECT_TRUE(document->GetNameOfPageFile(id).IsEmptyPath()) << QString::fromWCharArray(id).toStdString();
}

TEST_F(CrashRecoveryTest, NewPageIdsSkipThePageFilesInTheFolder)
{
    for (const QString& name : QDir(Folder()).entryList(QStringList() << "page*.svg"))
        QFile::remove(Folder() + "/" + name);
    EXPECT_EQ(document->GetNextUniquePageID(), CAtlString(L"page0.svg"));
    for (const char* name : {"page0.svg", "page2.svg"}) {
        QFile file(File(name));
        file.open(QIODevice::WriteOnly);
    }
    EXPECT_EQ(document->GetNextUniquePageID(), CAtlString(L"page1.svg"));
}

TEST_F(CrashRecoveryTest, AFailedPageWriteKeepsTheWholeOldPageAndItsChange)
{
    const PAGE_ID second = AddPage();
    const QByteArray before = Contents(File(first));
    Draw(first);
    // A folder in the way of the temporary file: the write cannot start.
    ASSERT_TRUE(QDir().mkpath(Folder() + "/page0.tmp/blocker"));
    GoTo(second);
    EXPECT_EQ(Contents(File(first)), before);
    EXPECT_TRUE(Controller(first)->IsDirty()) << "tried again next time";
    EXPECT_TRUE(Recorded(L"WriteOutPage() failed in CCrashRecovery::OnCurrentPageChanged "));

    QDir(Folder() + "/page0.tmp").removeRecursively();
    // A folder in the way of the page file itself: the rename fails.
    QFile::remove(File(first));
    ASSERT_TRUE(QDir().mkpath(File(first) + "/blocker"));
    EXPECT_EQ(document->Writer().WriteOutPage(first, false), E_FAIL);
    EXPECT_TRUE(QFileInfo(File(first)).isDir());
    EXPECT_FALSE(QFile::exists(Folder() + "/page0.tmp")) << "the finished copy is not left behind";
    EXPECT_TRUE(Controller(first)->IsDirty());

    QDir(File(first)).removeRecursively();
    EXPECT_EQ(document->Writer().WriteOutPage(first, false), S_OK);
    EXPECT_NE(Contents(File(first)), before);
    EXPECT_FALSE(Controller(first)->IsDirty());
}

TEST_F(CrashRecoveryTest, AFullDiskNeverCutsAPageFileShort)
{
    Draw(first);
    const QByteArray before = Contents(File(first));
    ASSERT_FALSE(before.isEmpty());
    // In a child, whose files may grow to 16 bytes only.
    const pid_t child = fork();
    if (child == 0) {
        std::signal(SIGXFSZ, SIG_IGN);
        struct rlimit limit = {16, 16};
        setrlimit(RLIMIT_FSIZE, &limit);
        const HRESULT result = document->Writer().WriteOutPage(first, false);
        const bool whole = Contents(File(first)) == before && !QFile::exists(Folder() + "/page0.tmp");
        _exit(FAILED(result) && whole && Controller(first)->IsDirty() ? 0 : 1);
    }
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "a cut page replaced the whole one";
}

TEST_F(CrashRecoveryTest, AFailedManifestStaysMarkedAndIsReported)
{
    document->SetManifestDirty(true);
    ASSERT_TRUE(QDir().mkpath(Folder() + "/imsmanifest.xml.tmp/blocker"));
    EXPECT_EQ(document->Writer().WriteOutDocumentFiles(), E_FAIL);
    EXPECT_TRUE(document->IsManifestDirty());
    EXPECT_TRUE(Recorded(L"CGalleryItemFileHelper::WriteManifestXml() failed in CCrashRecovery::WriteOutFileManifest()"));
    EXPECT_TRUE(Recorded(L"WriteOutFileManifest() failed in  CCrashRecovery::WriteOutDocumentFiles"));
    for (const CGlobalFileSaveErrorInfo::Entry& entry : CGlobalFileSaveErrorInfo::GetErrors())
        EXPECT_EQ(std::string(entry.file.GetString()), "Source/Libraries/libFoliosetDocument/release/CrashRecovery");

    QDir(Folder() + "/imsmanifest.xml.tmp").removeRecursively();
    QFile::remove(File("imsmanifest.xml"));
    ASSERT_TRUE(QDir().mkpath(File("imsmanifest.xml") + "/blocker"));
    EXPECT_EQ(document->Writer().WriteOutDocumentFiles(), E_FAIL) << "a manifest not put in place is no success";
    EXPECT_TRUE(document->IsManifestDirty());
    EXPECT_TRUE(Recorded(L"Could not rename manifest in CCrashRecovery::WriteOutFileManifest()"));
    EXPECT_FALSE(QFile::exists(File("imsmanifest.xml.tmp")));
}

TEST_F(CrashRecoveryTest, TheManifestListsAttachmentsByTheirKind)
{
    boost::shared_ptr<CListedAttachments> listed(new CListedAttachments());
    listed->items.emplace_back(new CAttachment(ATTACHMENT_TYPE(0), L"notes.pdf", L"/somewhere/attachments/notes.pdf"));
    listed->items.emplace_back(new CAttachment(ATTACHMENT_TYPE(1), L"a.pdf", L"/home/u/a.pdf"));
    listed->items.emplace_back(new CAttachment(ATTACHMENT_TYPE(2), L"site", L"http://example.invalid/x"));
    document->attachments = listed;
    QFile::remove(File("imsmanifest.xml"));
    // An attachment added writes the manifest whatever its flag says.
    document->GetNotifier()->AttachmentAdded(L"attachments/notes.pdf", POINTER_ID(0));
    const QByteArray manifest = Contents(File("imsmanifest.xml"));
    EXPECT_TRUE(manifest.contains("\"attachments/notes.pdf\"")) << manifest.toStdString();
    EXPECT_TRUE(manifest.contains("\"file:///home/u/a.pdf\""));
    EXPECT_TRUE(manifest.contains("\"http://example.invalid/x\""));

    QFile::remove(File("imsmanifest.xml"));
    document->GetNotifier()->AttachmentDeleted(L"attachments/notes.pdf", POINTER_ID(0));
    EXPECT_TRUE(QFile::exists(File("imsmanifest.xml")));
}

// The groups of a manifest, "title: page page | title: page", and after a
// semicolon its page list, each page file by the letter in letters.
std::string ManifestGroups(const QByteArray& manifest, const std::map<QString, std::string>& letters)
{
    QXmlStreamReader xml(manifest);
    std::vector<std::string> titles;
    std::vector<QString> refs;
    std::map<QString, std::string> lists;
    QString resource;
    bool inTitle = false;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && xml.name() == QLatin1String("item"))
            refs.push_back(xml.attributes().value("identifierref").toString());
        else if (xml.isStartElement() && xml.name() == QLatin1String("title"))
            inTitle = true;
        else if (xml.isEndElement() && xml.name() == QLatin1String("title"))
            inTitle = false;
        else if (inTitle && xml.isCharacters())
            titles.push_back(xml.text().toString().toStdString());
        else if (xml.isStartElement() && xml.name() == QLatin1String("resource"))
            resource = xml.attributes().value("identifier").toString();
        else if (xml.isStartElement() && xml.name() == QLatin1String("file")) {
            const QString href = xml.attributes().value("href").toString();
            const auto letter = letters.find(href);
            lists[resource] += " " + (letter != letters.end() ? letter->second : href.toStdString());
        }
    }
    std::string shown;
    for (size_t g = 0; g < titles.size() && g < refs.size(); ++g)
        shown += (g ? " | " : "") + titles[g] + ":" + lists[refs[g]];
    return shown + ";" + lists["pages"];
}

// Whatever a step that went wrong left in the groups, the manifest names in
// its groups only pages of the lesson, each once, and every page of its
// page list in a group: a page no group holds joins the last group, where
// the page list has it too. The lesson opens again as the manifest says.
TEST_F(CrashRecoveryTest, TheManifestsGroupsNameEachPageOfTheLessonOnce)
{
    struct Case {
        const char* what;
        std::function<void(IGroupListModel&, CPageListModel&, const std::map<char, PAGE_ID>&)> leave;
        const char* written;
        // Most lessons have the one group: then it is also the last.
        bool quizGroup = true;
    };
    const std::vector<Case> cases = {
        {"a page in no group of a lesson of one group",
         [](IGroupListModel& groups, CPageListModel&, const std::map<char, PAGE_ID>& p) {
             groups.GetGroup(groups.GetGroupFromIndex(0))->RemovePage(p.at('b'));
         },
         "Group: a c b; a c b", false},
        {"a group keeps a page that is gone",
         [](IGroupListModel&, CPageListModel& pages, const std::map<char, PAGE_ID>& p) {
             pages.DeletePage(p.at('c'));
         },
         "Group: a b | Quiz: n; a b n"},
        {"a page in no group",
         [](IGroupListModel& groups, CPageListModel&, const std::map<char, PAGE_ID>& p) {
             groups.GetGroup(groups.GetGroupFromIndex(0))->RemovePage(p.at('b'));
         },
         "Group: a c | Quiz: n b; a c n b"},
        {"a page in two groups",
         [](IGroupListModel& groups, CPageListModel&, const std::map<char, PAGE_ID>& p) {
             groups.GetGroup(groups.GetGroupFromIndex(1))->AddPage(p.at('c'), 0);
         },
         "Group: a b c | Quiz: n; a b c n"},
        {"a group listed twice",
         [](IGroupListModel& groups, CPageListModel&, const std::map<char, PAGE_ID>&) {
             groups.RestoreExistingGroup(groups.GetGroupFromIndex(1), 0);
         },
         "Quiz: n | Group: a b c; n a b c"},
    };
    int round = 0;
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        document.reset(new CRecoveredDocument(L"Untitled", nullptr, L" ", L"", L"", -1));
        ASSERT_EQ(document->InitializeNewEmptyFolioset(), S_OK);
        boost::shared_ptr<IGroupListModel> groups = document->GetGroupListModel();
        boost::shared_ptr<IPageListController> controller = document->GetPageListController();
        const tagGROUPID lesson = groups->GetGroupFromIndex(0);
        document->GetGroupListController()->SetGroupTitle(L"Group", lesson);
        std::map<char, PAGE_ID> pages = {{'a', document->GetPageListModel()->GetIDFromIndex(0)}};
        pages['b'] = controller->AddPageWithGroup(lesson, 1, false);
        pages['c'] = controller->AddPageWithGroup(lesson, 2, false);
        if (test.quizGroup)
            pages['n'] =
                controller->AddPageWithGroup(document->GetGroupListController()->AddGroup(L"Quiz", 1), 0, false);
        std::map<QString, std::string> letters;
        for (const auto& page : pages)
            letters[QString::fromStdWString(page.second.GetString())] = std::string(1, page.first);
        test.leave(*groups, dynamic_cast<CPageListModel&>(*document->GetPageListModel()), pages);
        groups->RefreshAllGroups();

        ASSERT_EQ(document->Writer().WriteOutFileManifest(), S_OK);
        EXPECT_EQ(ManifestGroups(Contents(File("imsmanifest.xml")), letters), test.written);

        const QString saved = root.path() + QString("/lesson%1.folioset").arg(++round);
        ASSERT_EQ(document->SaveToFoliosetFile(W(saved), nullptr, true, false), S_OK);
        boost::shared_ptr<CFoliosetDocument> reopened(new CFoliosetDocument(L"Untitled", nullptr, L" ", L"", L"", -1));
        ASSERT_EQ(reopened->OpenFile(W(saved), nullptr, false), S_OK);
        std::string opened;
        boost::shared_ptr<IGroupListModel> openedGroups = reopened->GetGroupListModel();
        for (unsigned g = 0; g < openedGroups->GetGroupCount(); ++g) {
            boost::shared_ptr<IGroupModel> group = openedGroups->GetGroup(openedGroups->GetGroupFromIndex(g));
            opened += (g ? " | " : "") + QString::fromStdWString(group->GetTitle().GetString()).toStdString() + ":";
            CAtlArray<PAGE_ID> members;
            group->GetPageIDs(members);
            for (size_t i = 0; i < members.GetCount(); ++i) {
                const bool page = reopened->GetPageListModel()->IsValidPageID(members[i]);
                opened += " " + letters[QString::fromStdWString(members[i].GetString())] + (page ? "" : "(no page)");
            }
        }
        CAtlArray<PAGE_ID> listed;
        reopened->GetPageListModel()->GetPageIDs(listed);
        opened += ";";
        for (size_t i = 0; i < listed.GetCount(); ++i)
            opened += " " + letters[QString::fromStdWString(listed[i].GetString())];
        EXPECT_EQ(opened, test.written) << "opened again";
    }
}

TEST_F(CrashRecoveryTest, ResponseDataIsWrittenWhenChangedAndStaysMarkedWhenItFails)
{
    document->rdf.reset(new CScriptedRdf());
    boost::shared_ptr<CScriptedAssessmentXml> xml(new CScriptedAssessmentXml());
    document->SetXml(xml);
    const PAGE_ID second = AddPage();

    GoTo(second);
    EXPECT_TRUE(document->rdf->written.empty()) << "nothing changed";

    document->rdf->dirty = true;
    xml->dirty = true;
    GoTo(first);
    ASSERT_EQ(document->rdf->written.size(), 1u);
    EXPECT_EQ(QString::fromStdWString(document->rdf->written[0]), File("metadata.rdf"));
    EXPECT_FALSE(document->rdf->dirty);
    EXPECT_FALSE(xml->dirty);
    EXPECT_TRUE(ErrorTexts().empty());

    document->rdf->dirty = true;
    document->rdf->succeed = false;
    xml->dirty = true;
    xml->result = E_ACCESSDENIED;
    GoTo(second);
    EXPECT_TRUE(document->rdf->dirty) << "a graph not written stays marked";
    EXPECT_TRUE(xml->dirty);
    EXPECT_TRUE(Recorded(L"WriteOutFileMetadataRdf() failed in  CCrashRecovery::WriteOutDocumentFiles"));
    EXPECT_TRUE(Recorded(L"WriteOutFileAssessmentXml() failed in  CCrashRecovery::WriteOutDocumentFiles"));
    EXPECT_TRUE(Recorded(L"WriteOutDocumentFiles() failed in CCrashRecovery::OnCurrentPageChanged "));
}

TEST_F(CrashRecoveryTest, TheDocumentsOwnAssessmentStepClearsItsFlag)
{
    document->GetXml()->setDirty();
    const PAGE_ID second = AddPage();
    GoTo(second);
    EXPECT_FALSE(document->GetXml()->isDirty());
    EXPECT_FALSE(QFile::exists(File("assessment.xml")));
}

TEST_F(CrashRecoveryTest, AChangedGradebookWithAnswersIsWrittenToTheFolder)
{
    const std::string gradebook =
        "<t:gradebook xmlns:t='" +
        std::string(CAtlStringA(Tallix::StringBuffer(Tallix::Namespaces::Uri::Tallix).CreateCAtlString().GetString()).GetString()) +
        "'><t:assessment xml:id='a1'><t:submissions xml:id='submissions.a1'><t:submission t:studentid='s1'/>"
        "</t:submissions></t:assessment></t:gradebook>";
    boost::shared_ptr<CFoliosetAssessmentXml> xml = boost::dynamic_pointer_cast<CFoliosetAssessmentXml>(document->GetXml());
    ASSERT_TRUE(xml);
    ASSERT_TRUE(xml->loadXmlFromString(Tallix::StringBuffer(gradebook.c_str())));
    xml->setDirty();
    GoTo(AddPage());
    EXPECT_FALSE(xml->isDirty());
    QFile written(File("assessment.xml"));
    ASSERT_TRUE(written.open(QIODevice::ReadOnly)) << "the answers are in the recoverable folder";
    const QByteArray bytes = written.readAll();
    EXPECT_TRUE(bytes.contains("studentid") && bytes.contains("s1")) << bytes.constData();
}

TEST_F(CrashRecoveryTest, BeforeASaveEveryPageIsWrittenAndTheCurrentPageAnnounced)
{
    const PAGE_ID second = AddPage();
    GoTo(second);
    std::vector<std::wstring> announced;
    document->GetNotifier()->CurrentPageSaving += [&announced](PAGE_ID page) { announced.push_back(page.GetString()); };
    QFile::remove(File(first));
    QFile::remove(File(second));
    EXPECT_EQ(document->WriteAllRecoveryPages(false), S_OK);
    EXPECT_TRUE(QFile::exists(File(first))) << "unchanged pages are written too";
    EXPECT_TRUE(QFile::exists(File(second)));
    EXPECT_EQ(announced, std::vector<std::wstring>{second.GetString()});
}

TEST_F(CrashRecoveryTest, TheWriterOfAFolderListensUntilItGoesAndLeavesItEmpty)
{
    const QString folder = root.path() + "/FoliosetCrashRecovery/Folioset7";
    QDir().mkpath(folder + "/images");
    QFile(folder + "/imsmanifest.xml").open(QIODevice::WriteOnly);
    QFile(folder + "/page0.svg").open(QIODevice::WriteOnly);
    {
        CCrashRecovery writer(document.get(), COrvelDirectoryPath(W(folder)));
        CAtlArray<COrvelDirectoryPath> found;
        FindCrashRecoveryFolders(GetCrashRecoveryBasePath(), found);
        EXPECT_EQ(found.GetCount(), 0u) << "a folder in use is no crashed document";
        EXPECT_TRUE(QFile::exists(folder + "/page0.svg"));
    }
    EXPECT_TRUE(QDir(folder).exists());
    EXPECT_TRUE(QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden).isEmpty());
    CAtlArray<COrvelDirectoryPath> found;
    FindCrashRecoveryFolders(GetCrashRecoveryBasePath(), found);
    EXPECT_FALSE(QDir(folder).exists()) << "the next scan deletes the empty folder";

    // Events after the writer went reach no writer.
    const PAGE_ID second = AddPage();
    EXPECT_TRUE(QFile::exists(File(second))) << "the document's own writer still listens";

    // A writer over a folder its caller keeps writes nothing by itself and
    // removes nothing.
    const QString kept = root.path() + "/kept";
    QDir().mkpath(kept);
    QFile(kept + "/mine.txt").open(QIODevice::WriteOnly);
    {
        CCrashRecovery writer(document.get(), COrvelDirectoryPath(W(kept)), CCrashRecovery::FolderUse::Borrowed);
        AddPage();
    }
    EXPECT_EQ(QDir(kept).entryList(QDir::Files), QStringList() << "mine.txt");
}

// After a crash the folder stays and the next start offers it: a child
// process edits a document and ends without tidying up.
TEST_F(CrashRecoveryTest, AnEditedDocumentIsRecoveredAfterACrash)
{
    document.reset();
    const pid_t child = fork();
    if (child == 0) {
        CRecoveredDocument* crashing = new CRecoveredDocument(L"Untitled", nullptr, L" ", L"", L"", -1);
        crashing->InitializeNewEmptyFolioset();
        const PAGE_ID page = crashing->GetPageListModel()->GetIDFromIndex(0);
        crashing->GetDocUIState()->SetCurrentPage(page, true, false);
        DrawStroke(*crashing->GetPageListController()->GetPageController(page));
        const tagGROUPID group = crashing->GetGroupListModel()->GetGroupFromIndex(0);
        const PAGE_ID next = crashing->GetPageListController()->AddPageWithGroup(group, 1, false);
        crashing->GetDocUIState()->SetCurrentPage(next, true, false);
        _exit(0);
    }
    const COrvelDirectoryPath folder = TheFolderAKilledRunLeft(child);
    ASSERT_FALSE(folder.IsEmptyPath());
    EXPECT_EQ(folder.GetLastDirectoryName(), CAtlString(L"Folioset"));
    boost::shared_ptr<IFoliosetDocument> recovered =
        OpenCrashRecoveryDocument(folder, L"Untitled", nullptr, L" ", L"", L"");
    ASSERT_TRUE(recovered);
    ASSERT_EQ(recovered->GetPageListModel()->GetNumberOfPages(), 2u);
    CAnnotationArray objects;
    recovered->GetPageListModel()->GetPageModel(recovered->GetPageListModel()->GetIDFromIndex(0))->GetAnnotationArray(
        objects);
    EXPECT_EQ(objects.GetCount(), 1u) << "the stroke drawn before the crash";
    EXPECT_TRUE(recovered->IsRecoveredFile());
}

// A process that never shows its lessons may do without previews: the
// manifest is written as ever and no preview is drawn.
TEST_F(CrashRecoveryTest, WithPreviewsOffAManifestWriteDrawsNone)
{
    const QString preview = File("preview.png");
    ASSERT_TRUE(QFile::remove(preview));
    CRecoveryPreview::SetDrawing(false);
    Draw(first);
    const HRESULT written = document->Writer().WriteOutFileManifest();
    CRecoveryPreview::SetDrawing(true);
    EXPECT_EQ(written, S_OK);
    EXPECT_FALSE(QFile::exists(preview));
    EXPECT_TRUE(QFile::exists(File("imsmanifest.xml")));

    ASSERT_EQ(document->Writer().WriteOutFileManifest(), S_OK);
    EXPECT_TRUE(QFile::exists(preview)) << "drawn again once previews are back on";
}

// The preview is kept while the first page looks the same and drawn again
// whenever it may not: at every manifest write it is what drawing the first
// page then gives.
TEST_F(CrashRecoveryTest, ThePreviewIsTheFirstPageAsItIsAtEachManifestWrite)
{
    const QString preview = File("preview.png");
    const QString drawn = root.path() + "/drawn.png";
    auto drawing = [&](const PAGE_ID& page) {
        QFile::remove(drawn);
        boost::shared_ptr<INotePageModel> model = document->GetPageListModel()->GetPageModel(page);
        EXPECT_EQ(model->SaveToImage(COrvelFilePath(W(drawn)), 200, 200, true), S_OK);
        return Contents(drawn);
    };
    auto writeManifest = [&] { ASSERT_EQ(document->Writer().WriteOutFileManifest(), S_OK); };

    const PAGE_ID second = AddPage();
    GoTo(second);
    const QByteArray empty = Contents(preview);
    ASSERT_FALSE(empty.isEmpty());
    EXPECT_EQ(empty, drawing(first));

    Draw(second);
    GoTo(first);
    EXPECT_EQ(Contents(preview), empty) << "another page changed";

    // A change on the first page not yet in its page file.
    Draw(first);
    writeManifest();
    const QByteArray stroked = Contents(preview);
    EXPECT_NE(stroked, empty);
    EXPECT_EQ(stroked, drawing(first));

    ASSERT_EQ(DrawStroke(*Controller(first), 300.0f), S_OK);
    GoTo(second);
    const QByteArray twice = Contents(preview);
    EXPECT_NE(twice, stroked) << "the page left was written with its second stroke";
    EXPECT_EQ(twice, drawing(first));

    // A change that moves no object, written when the page is left.
    GoTo(first);
    EXPECT_EQ(Controller(first)->SetBackgroundColor(0x0000FFu), S_OK);
    GoTo(second);
    const QByteArray coloured = Contents(preview);
    EXPECT_NE(coloured, twice);
    EXPECT_EQ(coloured, drawing(first));

    // Moved on the page past its controller: the page looks different.
    CComPtr<IAnnotation4Base> object =
        document->GetPageListModel()->GetPageModel(first)->GetForegroundAnnotationByIndex(0);
    ASSERT_TRUE(object);
    object->OffsetBoundingRect(150.0f, 150.0f);
    writeManifest();
    EXPECT_NE(Contents(preview), coloured);
    EXPECT_EQ(Contents(preview), drawing(first));

    // Changes on the page being shown, not yet in its page file.
    GoTo(first);
    QByteArray last = Contents(preview);
    EXPECT_EQ(Controller(first)->SetBackgroundColor(0x00FF00u), S_OK);
    writeManifest();
    EXPECT_NE(Contents(preview), last);
    EXPECT_EQ(Contents(preview), drawing(first));
    last = Contents(preview);
    LONG stroke = -1;
    ASSERT_TRUE(PageObjects::ReadLong(object, PROPID_ANNOTATIONID, stroke));
    ASSERT_EQ(Controller(first)->PutAnnotationProperty(ANNOTATION_ID(stroke), CColorProp(PROPID_LINECOLOR, 0x0000FFu),
                                                       nullptr, POINTER_ID(0)),
              S_OK);
    writeManifest();
    EXPECT_NE(Contents(preview), last) << "a stroke's colour";
    EXPECT_EQ(Contents(preview), drawing(first));

    ASSERT_TRUE(QFile::remove(preview));
    writeManifest();
    EXPECT_EQ(Contents(preview), drawing(first)) << "a preview gone is drawn again";

    QFile other(preview);
    ASSERT_TRUE(other.open(QIODevice::WriteOnly | QIODevice::Truncate));
    other.write("not a picture");
    other.close();
    writeManifest();
    EXPECT_EQ(Contents(preview), drawing(first)) << "a preview overwritten is drawn again";

    // Another page first.
    document->GetPageListController()->MovePage(second, 0, false);
    ASSERT_EQ(document->GetPageListModel()->GetIDFromIndex(0), second);
    writeManifest();
    EXPECT_EQ(Contents(preview), drawing(second));
    EXPECT_NE(Contents(preview), drawing(first));
}

} // namespace

namespace {

int Strokes(const QString& path)
{
    return Contents(path).count("<polyline");
}

// The recovery folders a killed run leaves: the run makes a new lesson,
// does what it is given and ends without any clean-up.
std::vector<CAtlString> FoldersLeftBy(const std::function<void(CRecoveredDocument&)>& work)
{
    const pid_t child = fork();
    if (child == 0) {
        CRecoveredDocument* crashing = new CRecoveredDocument(L"Untitled", nullptr, L" ", L"", L"", -1);
        crashing->InitializeNewEmptyFolioset();
        crashing->GetDocUIState()->SetCurrentPage(crashing->GetPageListModel()->GetIDFromIndex(0), true, false);
        work(*crashing);
        _exit(0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    CAtlArray<COrvelDirectoryPath> found;
    FindCrashRecoveryFolders(GetCrashRecoveryBasePath(), found);
    std::vector<CAtlString> names;
    for (size_t i = 0; i < found.GetCount(); ++i) {
        names.push_back(found[i].GetLastDirectoryName());
        EmptyRecoveryFolder(found[i]);
        CDirectoryManipulator::RemoveDirectory(found[i]);
    }
    return names;
}

void DrawOnShownPage(CRecoveredDocument& document)
{
    const PAGE_ID page = document.GetDocUIState()->GetCurrentPage();
    DrawStroke(*document.GetPageListController()->GetPageController(page));
    document.SetDirty(true);
}

// A folder a killed run left, its files written at the times given.
void MakeLeftFolder(const QString& folder, const std::vector<std::pair<const char*, time_t>>& files)
{
    QDir().mkpath(folder);
    for (const auto& entry : files) {
        const QString path = folder + "/" + entry.first;
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.close();
        struct timeval times[2] = {{entry.second, 0}, {entry.second, 0}};
        ASSERT_EQ(0, ::utimes(QFile::encodeName(path).constData(), times));
    }
}

void MakeLeftFolder(const QString& folder, time_t written)
{
    MakeLeftFolder(folder, {{"imsmanifest.xml", written}, {"page0.svg", written}});
}

} // namespace

TEST_F(CrashRecoveryTest, AChangeToTheShownPageIsWrittenAMomentLaterWithoutLeavingIt)
{
    RunPendingWrite(document->Writer());
    ASSERT_EQ(Strokes(File(first)), 0);
    Draw(first);
    EXPECT_TRUE(document->Writer().HasPendingWrite());
    RunPendingWrite(document->Writer());
    EXPECT_EQ(Strokes(File(first)), 1) << "the shown page, never left";
    EXPECT_FALSE(Controller(first)->IsDirty());

    // A page added and drawn on: its stroke and its place in the manifest.
    const PAGE_ID second = AddPage();
    GoTo(second);
    Draw(second);
    Draw(second);
    RunPendingWrite(document->Writer());
    EXPECT_EQ(Strokes(File(second)), 2);
    const QByteArray secondName = QFile::encodeName(QString::fromStdWString(second.GetString()));
    EXPECT_TRUE(Contents(File("imsmanifest.xml")).contains(secondName));
    // Written, nothing more is due: no timer runs while nothing changes.
    EXPECT_FALSE(document->Writer().HasPendingWrite());
}

// Steady drawing is written by the latest time without drawing the preview
// of a first page each time (on a very full page that is most of the
// write); the preview follows once the teacher pauses.
TEST_F(CrashRecoveryTest, ThePreviewWaitsForAPauseInSteadyDrawingAndFollowsIt)
{
    RunPendingWrite(document->Writer());
    const QString preview = File("preview.png");
    const QByteArray before = Contents(preview);
    ASSERT_FALSE(before.isEmpty());

    // A stroke every 200 ms, well within the quiet second, until the timed
    // write has the first of them.
    QElapsedTimer drawing;
    drawing.start();
    while (Strokes(File(first)) == 0 && drawing.elapsed() < 20000) {
        Draw(first);
        QElapsedTimer stroke;
        stroke.start();
        while (stroke.elapsed() < 200 && Strokes(File(first)) == 0)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    ASSERT_GT(Strokes(File(first)), 0) << "steady drawing is written by the latest time";
    EXPECT_EQ(Contents(preview), before) << "no preview drawn while the teacher draws on";
    EXPECT_TRUE(document->Writer().HasPendingWrite()) << "the preview is still due";

    RunPendingWrite(document->Writer());
    const QString drawn = root.path() + "/drawn.png";
    ASSERT_EQ(document->GetPageListModel()->GetPageModel(first)->SaveToImage(COrvelFilePath(W(drawn)), 200, 200, true),
              S_OK);
    EXPECT_NE(Contents(preview), before);
    EXPECT_EQ(Contents(preview), Contents(drawn)) << "the first page as it is once she paused";
    EXPECT_FALSE(document->Writer().HasPendingWrite());
}

// An edit open on a page that, as soon as the timed write has made the
// page's text, has the page written again the way a save or a page change
// does, and notes what the page file then holds.
class CWritingAgainEdit : public IOpenTextEdit
{
public:
    PAGE_ID EditedPage() const override { return page; }
    void WriteWithLiveText(const std::function<void()>& write) override
    {
        write();
        written = writer->WriteRecoveryPage(page);
        strokes = Strokes(file);
    }
    PAGE_ID page;
    CCrashRecovery* writer = nullptr;
    QString file;
    HRESULT written = E_FAIL;
    int strokes = -1;
};

// The timed write makes the page's text and leaves the file to the file
// writer's thread: whatever writes the folder's files next finds the page
// file whole and current.
TEST_F(CrashRecoveryTest, APageFileOnItsWayIsOnDiskBeforeThePageIsWrittenAgain)
{
    RunPendingWrite(document->Writer());
    for (int i = 0; i < 2000; ++i)
        ASSERT_EQ(DrawStroke(*Controller(first), float(i % 400)), S_OK);
    CWritingAgainEdit edit;
    edit.page = first;
    edit.writer = &document->Writer();
    edit.file = File(first);
    document->Writer().SetOpenTextEdit(&edit);
    RunPendingWrite(document->Writer());
    document->Writer().OpenTextEditEnded(&edit);
    EXPECT_EQ(edit.written, S_OK);
    EXPECT_EQ(edit.strokes, 2000) << "unchanged since, the page is not written again: its file is waited for";
    EXPECT_EQ(Strokes(File(first)), 2000);
    EXPECT_FALSE(Controller(first)->IsDirty());

    // A save waits for it too.
    Draw(first);
    QElapsedTimer waited;
    waited.start();
    while (Controller(first)->IsDirty() && waited.elapsed() < 20000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    document->Writer().SaveStarted();
    EXPECT_EQ(Strokes(File(first)), 2001);
    document->Writer().SaveEnded();
    RunPendingWrite(document->Writer());
    EXPECT_TRUE(QDir(Folder()).entryList(QStringList() << "*.tmp").isEmpty());
}

// A host that counts the times it is told the recovery copy fell behind.
class CBehindParent : public CAgreeingParent
{
public:
    int MessageBoxRecoveryCopyBehind(bool noRoom) override
    {
        told.push_back(noRoom);
        return 0;
    }
    std::vector<bool> told;
};

// The timed write of the folder: a page it could not write stays changed
// and goes with the next write, whatever page is shown then; the teacher is
// told once each time the copy falls behind, and again after it caught up.
TEST_F(CrashRecoveryTest, APageTheTimedWriteMissedGoesWithTheNextAndEachFallBehindIsTold)
{
    CBehindParent parent;
    document->SetDocumentParent(&parent);
    struct Detach {
        CRecoveredDocument& document;
        ~Detach() { document.SetDocumentParent(nullptr); }
    } detach{*document};
    const PAGE_ID second = AddPage();
    const QString blocker = QString(File(second)).replace(".svg", ".tmp") + "/blocker";
    Draw(second);
    ASSERT_TRUE(QDir().mkpath(blocker));
    document->Writer().WritePendingChanges();
    EXPECT_EQ(0, Strokes(File(second)));
    EXPECT_EQ(std::vector<bool>{false}, parent.told) << "told, and not that the disk is full";
    Draw(first);
    document->Writer().WritePendingChanges();
    EXPECT_EQ(1u, parent.told.size()) << "told once while the copy stays behind";

    ASSERT_TRUE(QDir(QFileInfo(blocker).path()).removeRecursively());
    Draw(first);
    document->Writer().WritePendingChanges();
    EXPECT_EQ(1, Strokes(File(second))) << "the page missed went with the next write";
    EXPECT_EQ(1u, parent.told.size());

    ASSERT_TRUE(QDir().mkpath(blocker));
    Draw(second);
    document->Writer().WritePendingChanges();
    EXPECT_EQ(2u, parent.told.size()) << "a fall after catching up is told again";
}

// A page file the file writer's thread could not write: the page stays
// changed and goes with the next timed write, and the teacher is told once.
TEST_F(CrashRecoveryTest, APageFileTheTimedWriteCouldNotPutOnDiskGoesWithTheNext)
{
    CBehindParent parent;
    document->SetDocumentParent(&parent);
    struct Detach {
        CRecoveredDocument& document;
        ~Detach() { document.SetDocumentParent(nullptr); }
    } detach{*document};
    RunPendingWrite(document->Writer());
    const QString blocker = QString(File(first)).replace(".svg", ".tmp") + "/blocker";
    ASSERT_TRUE(QDir().mkpath(blocker));
    Draw(first);
    RunPendingWrite(document->Writer());
    EXPECT_EQ(0, Strokes(File(first)));
    EXPECT_TRUE(Controller(first)->IsDirty()) << "the page is still behind its file";
    EXPECT_EQ(std::vector<bool>{false}, parent.told);
    EXPECT_TRUE(Recorded(L"WriteOutPage() failed in CCrashRecovery::WritePendingChanges"));

    ASSERT_TRUE(QDir(QFileInfo(blocker).path()).removeRecursively());
    const PAGE_ID second = AddPage();
    GoTo(second);
    Draw(second);
    RunPendingWrite(document->Writer());
    EXPECT_EQ(1, Strokes(File(first))) << "the page missed went with the next write";
    EXPECT_EQ(1, Strokes(File(second)));
    EXPECT_EQ(1u, parent.told.size());
}

// A page not shown, changed, whose file the file writer's thread could not
// write: the next timed write, the shown page never left, writes it.
TEST_F(CrashRecoveryTest, APageNotShownWhoseFileCouldNotBePutOnDiskGoesWithTheNextTimedWrite)
{
    const PAGE_ID second = AddPage();
    RunPendingWrite(document->Writer());
    const QString blocker = QString(File(second)).replace(".svg", ".tmp") + "/blocker";
    ASSERT_TRUE(QDir().mkpath(blocker));
    Draw(second);
    RunPendingWrite(document->Writer());
    ASSERT_EQ(0, Strokes(File(second)));

    ASSERT_TRUE(QDir(QFileInfo(blocker).path()).removeRecursively());
    Draw(first);
    RunPendingWrite(document->Writer());
    EXPECT_EQ(1, Strokes(File(second))) << "the page missed went with the next write";
    EXPECT_EQ(1, Strokes(File(first)));
    EXPECT_EQ(document->GetDocUIState()->GetCurrentPage(), first);
    EXPECT_FALSE(Controller(second)->IsDirty());
}

namespace {

// A small disk of its own (a tmpfs, which needs the right to mount), on
// which the working folders are made while it lives.
class CSmallRecoveryDisk
{
public:
    explicit CSmallRecoveryDisk(const QString& folder) : m_Folder(folder)
    {
        QDir().mkpath(folder);
        m_bMounted = Run("mount -t tmpfs -o size=2m tmpfs '" + folder + "'");
        if (m_bMounted)
            SetCrashRecoveryBasePath(COrvelDirectoryPath(W(folder)));
    }
    ~CSmallRecoveryDisk()
    {
        if (!m_bMounted)
            return;
        SetCrashRecoveryBasePath(COrvelDirectoryPath());
        Run("umount -l '" + m_Folder + "'");
    }
    bool Mounted() const { return m_bMounted; }
    // Fills the disk, then gives back room bytes.
    void Fill(qint64 room)
    {
        QFile filler(m_Folder + "/filler");
        ASSERT_TRUE(filler.open(QIODevice::WriteOnly));
        const QByteArray block(4096, 'x');
        while (filler.write(block) == block.size() && filler.flush()) {
        }
        filler.close();
        ASSERT_TRUE(QFile::resize(filler.fileName(), std::max<qint64>(0, filler.size() - room)));
    }

private:
    static bool Run(const QString& command)
    {
        return std::system((command + " 2>/dev/null").toLocal8Bit().constData()) == 0;
    }
    QString m_Folder;
    bool m_bMounted = false;
};

} // namespace

// The package metadata, the largest of the folder's files, finds no room
// while the manifest still did; its cut file is removed, and with it the
// lack of room: the write's own error says the disk was full.
TEST_F(CrashRecoveryTest, AMetadataWriteThatFoundNoRoomIsToldAsNoRoomThoughTheDiskHasRoomAgain)
{
    CSmallRecoveryDisk disk(root.path() + "/disk");
    if (!disk.Mounted())
        GTEST_SKIP() << "no right to mount a small disk here";
    CBehindParent parent;
    boost::shared_ptr<CRecoveredDocument> onDisk(new CRecoveredDocument(L"Untitled", &parent, L" ", L"", L"", -1));
    ASSERT_EQ(onDisk->InitializeNewEmptyFolioset(), S_OK);
    ASSERT_TRUE(onDisk->GetWorkingDirectory().IsSubdirectoryOf(COrvelDirectoryPath(W(root.path() + "/disk"))));
    TiXmlElement* note = new TiXmlElement("note");
    note->LinkEndChild(new TiXmlText(std::string(256 << 10, 'n')));
    (*onDisk->GetMetadataXml())->RootElement()->LinkEndChild(note);
    onDisk->SetManifestDirty(true);
    onDisk->Writer().WritePendingChanges();
    ASSERT_TRUE(parent.told.empty());
    const QString metadata = QString::fromStdWString(
        onDisk->GetWorkingDirectory().CreateFilePath(L"metadata.xml").GetFilePathString().GetString());
    const QByteArray before = Contents(metadata);
    ASSERT_GT(before.size(), 256 << 10);

    disk.Fill(128 << 10);
    onDisk->SetManifestDirty(true);
    onDisk->Writer().WritePendingChanges();
    EXPECT_EQ(std::vector<bool>{true}, parent.told) << "told that the disk is full";
    EXPECT_TRUE(Contents(metadata) == before) << "the last whole file stays";
    onDisk.reset();
}

// An edit open on a page, whose typed text the page model lacks until the
// edit ends: for a write it lends the page a change (its stroke moved) and
// takes it back after.
class CLendingEdit : public IOpenTextEdit
{
public:
    PAGE_ID EditedPage() const override { return page; }
    void WriteWithLiveText(const std::function<void()>& write) override
    {
        ++lent;
        object->OffsetBoundingRect(150.0f, 150.0f);
        write();
        object->OffsetBoundingRect(-150.0f, -150.0f);
    }
    PAGE_ID page;
    CComPtr<IAnnotation4Base> object;
    int lent = 0;
};

TEST_F(CrashRecoveryTest, TextTypedInAnOpenEditIsWrittenAMomentLaterWithTheEditOpen)
{
    Draw(first);
    RunPendingWrite(document->Writer());
    const QByteArray before = Contents(File(first));
    CLendingEdit edit;
    edit.page = first;
    edit.object = document->GetPageListModel()->GetPageModel(first)->GetForegroundAnnotationByIndex(0);
    ASSERT_TRUE(edit.object);
    document->Writer().SetOpenTextEdit(&edit);
    EXPECT_FALSE(document->Writer().HasPendingWrite()) << "an edit opened, nothing typed";

    document->Writer().NoteOpenTextChanged(first);
    EXPECT_TRUE(document->Writer().HasPendingWrite());
    RunPendingWrite(document->Writer());
    EXPECT_EQ(edit.lent, 1);
    const QByteArray typed = Contents(File(first));
    EXPECT_NE(typed, before) << "what was typed, the edit still open";

    // Nothing typed since: the page and the edit are left alone.
    document->Writer().WritePendingChanges();
    EXPECT_EQ(edit.lent, 1);
    EXPECT_EQ(Contents(File(first)), typed);

    // Another page's edit lends nothing to this page; an ended edit neither.
    edit.page = AddPage();
    document->Writer().NoteOpenTextChanged(first);
    RunPendingWrite(document->Writer());
    EXPECT_EQ(edit.lent, 1);
    EXPECT_EQ(Contents(File(first)), before);
    edit.page = first;
    document->Writer().OpenTextEditEnded(&edit);
    document->Writer().NoteOpenTextChanged(first);
    RunPendingWrite(document->Writer());
    EXPECT_EQ(edit.lent, 1);
}

// A command that ends announces no page: what it did on the shown page is
// written a moment later all the same, the page never left.
TEST_F(CrashRecoveryTest, AChangeAnnouncedWithoutAPageReachesTheShownPagesFile)
{
    Draw(first);
    RunPendingWrite(document->Writer());
    const QByteArray before = Contents(File(first));
    CComPtr<IAnnotation4Base> stroke =
        document->GetPageListModel()->GetPageModel(first)->GetForegroundAnnotationByIndex(0);
    ASSERT_TRUE(stroke);
    // Moved past every page event, as a command's own work may be.
    stroke->OffsetBoundingRect(150.0f, 150.0f);
    Controller(first)->SetDirty(true);
    document->GetNotifier()->CommandEnded();
    EXPECT_TRUE(document->Writer().HasPendingWrite());
    RunPendingWrite(document->Writer());
    EXPECT_NE(Contents(File(first)), before);
    EXPECT_FALSE(Controller(first)->IsDirty());
    EXPECT_EQ(document->GetDocUIState()->GetCurrentPage(), first);
}

TEST_F(CrashRecoveryTest, ANewPageOrderReachesTheManifestAMomentLater)
{
    const PAGE_ID second = AddPage();
    RunPendingWrite(document->Writer());
    const QByteArray firstName = QFile::encodeName(QString::fromStdWString(first.GetString()));
    const QByteArray secondName = QFile::encodeName(QString::fromStdWString(second.GetString()));
    const QByteArray before = Contents(File("imsmanifest.xml"));
    ASSERT_LT(before.indexOf(firstName), before.indexOf(secondName));
    // Moved in the sorter, the shown page never left.
    document->GetPageListController()->MovePage(second, 0, false);
    RunPendingWrite(document->Writer());
    const QByteArray after = Contents(File("imsmanifest.xml"));
    EXPECT_LT(after.indexOf(secondName), after.indexOf(firstName)) << after.toStdString();
}

TEST_F(CrashRecoveryTest, AFolderUnchangedSinceItsLessonWasSavedIsNotOffered)
{
    const struct {
        const char* what;
        std::function<void(CRecoveredDocument&)> work;
        size_t offered;
    } cases[] = {
        {"changed, never saved",
         [](CRecoveredDocument& d) {
             DrawOnShownPage(d);
             d.Writer().WritePendingChanges();
         },
         1},
        {"saved, unchanged", [](CRecoveredDocument& d) { d.MarkWorkingFolderSaved(); }, 0},
        {"saved, then changed",
         [](CRecoveredDocument& d) {
             d.MarkWorkingFolderSaved();
             DrawOnShownPage(d);
             d.Writer().WritePendingChanges();
         },
         1},
        {"saved, changed but not yet written",
         [](CRecoveredDocument& d) {
             d.MarkWorkingFolderSaved();
             DrawOnShownPage(d);
         },
         0},
        // A page built to be shown tells the thumbnails as a change would;
        // the lesson's files written again hold what they held.
        {"new, its page shown again and the lesson written",
         [](CRecoveredDocument& d) {
             d.MarkWorkingFolderSaved();
             d.GetNotifier()->InvalidateThumbnail(d.GetDocUIState()->GetCurrentPage());
             d.Writer().WritePendingChanges();
         },
         0},
        {"new, results cleared where there were none",
         [](CRecoveredDocument& d) {
             d.MarkWorkingFolderSaved();
             d.GetNotifier()->ClearVoteResults(L"a1", L"submissions.a1");
             d.Writer().WritePendingChanges();
         },
         0},
    };
    document.reset();
    for (const auto& c : cases)
        EXPECT_EQ(FoldersLeftBy(c.work).size(), c.offered) << c.what;
}

namespace {

std::string TallixNamespace()
{
    return std::string(CAtlStringA(Tallix::StringBuffer(Tallix::Namespaces::Uri::Tallix).CreateCAtlString().GetString()).GetString());
}

int RecordedAnswers(IFoliosetDocument& document)
{
    const Tallix::XPathExpression recorded(document.GetXml()->getMultiAssessmentXmlDoc(),
                                           Tallix::U16(u"//tallix:submissions/tallix:submission"),
                                           Tallix::XPathVariables::Empty, Tallix::Namespaces::Defaults);
    return recorded.Count;
}

} // namespace

// A class answers, the program dies before the teacher saves: the lesson
// offered at the next start holds the answers, whichever way they came in.
TEST_F(CrashRecoveryTest, AnswersTakenInClassAreRecoveredAfterACrash)
{
    const std::string gradebook = "<t:gradebook xmlns:t='" + TallixNamespace() +
                                  "'><t:assessment xml:id='a1'><t:questions/><t:submissions xml:id='submissions.a1'/>"
                                  "</t:assessment></t:gradebook>";
    const std::string handed = "<t:submissions xmlns:t='" + TallixNamespace() +
                               "' xml:id='submissions.a1'><t:submission t:studentid='s1'/>"
                               "<t:submission t:studentid='s2'/></t:submissions>";
    const struct {
        const char* way;
        std::function<void(IAssessment&)> take;
        int answers;
    } ways[] = {
        {"handed over at the end of a question",
         [&handed](IAssessment& assessment) {
             boost::shared_ptr<Results> results = assessment.getResults();
             results->importSubmissions(Tallix::XmlSchema::NewDoc(Tallix::StringBuffer(handed.c_str())));
             results->saveSubmissionXmlMap();
             results->addSubmissionsToAssessmentXml();
         },
         2},
        {"a student's answer entered",
         [](IAssessment& assessment) {
             boost::shared_ptr<Student> student =
                 assessment.addStudent(Tallix::StringBuffer(Tallix::U16(u"s1")), Tallix::StringBuffer(),
                                       Tallix::StringBuffer(), Tallix::StringBuffer(), false);
             if (student)
                 student->addOldResponseToSubmission(Student::QResponse(), false);
         },
         1},
    };
    document.reset();
    for (const auto& w : ways) {
        const pid_t child = fork();
        if (child == 0) {
            CRecoveredDocument* crashing = new CRecoveredDocument(L"Untitled", nullptr, L" ", L"", L"", -1);
            crashing->InitializeNewEmptyFolioset();
            crashing->GetDocUIState()->SetCurrentPage(crashing->GetPageListModel()->GetIDFromIndex(0), true, false);
            boost::dynamic_pointer_cast<CFoliosetAssessmentXml>(crashing->GetXml())
                ->loadXmlFromString(Tallix::StringBuffer(gradebook.c_str()));
            // The lesson as it was opened: all of it in its file.
            crashing->Writer().WritePendingChanges();
            crashing->MarkWorkingFolderSaved();
            w.take(*crashing->GetAssessmentManager()->getAssessment(Tallix::StringBuffer(Tallix::U16(u"a1"))));
            if (!crashing->Writer().HasPendingWrite())
                _exit(2);
            // The write the writer's timer makes a moment later.
            crashing->Writer().WritePendingChanges();
            _exit(0);
        }
        int status = 0;
        waitpid(child, &status, 0);
        ASSERT_TRUE(WIFEXITED(status)) << w.way;
        EXPECT_EQ(WEXITSTATUS(status), 0) << w.way << ": the answers set no write of the recovery copy";
        CAtlArray<COrvelDirectoryPath> found;
        FindCrashRecoveryFolders(GetCrashRecoveryBasePath(), found);
        ASSERT_EQ(found.GetCount(), 1u) << w.way << ": the folder is offered after the crash";
        {
            boost::shared_ptr<IFoliosetDocument> recovered =
                OpenCrashRecoveryDocument(found[0], L"Untitled", nullptr, L" ", L"", L"");
            ASSERT_TRUE(recovered) << w.way;
            EXPECT_EQ(RecordedAnswers(*recovered), w.answers) << w.way;
        }
        EmptyRecoveryFolder(found[0]);
        CDirectoryManipulator::RemoveDirectory(found[0]);
    }
}

TEST_F(CrashRecoveryTest, TheFolderWrittenLastIsOfferedFirst)
{
    const QString base = QString::fromStdWString(GetCrashRecoveryBasePath().GetDirectoryPathString().GetString());
    const time_t now = std::time(nullptr);
    MakeLeftFolder(base + "/Folioset7", now - 7200);
    MakeLeftFolder(base + "/Folioset8", now - 60);
    MakeLeftFolder(base + "/Folioset9", now - 3600);
    CAtlArray<COrvelDirectoryPath> found;
    FindCrashRecoveryFolders(GetCrashRecoveryBasePath(), found);
    ASSERT_EQ(found.GetCount(), 3u);
    EXPECT_EQ(found[0].GetLastDirectoryName(), CAtlString(L"Folioset8"));
    EXPECT_EQ(found[1].GetLastDirectoryName(), CAtlString(L"Folioset9"));
    EXPECT_EQ(found[2].GetLastDirectoryName(), CAtlString(L"Folioset7"));
}

// A lesson worked on last may have only one file written lately: the page
// drawn on, or the manifest of a new page order.
TEST_F(CrashRecoveryTest, AFoldersAgeIsThatOfItsNewestFile)
{
    const QString base = QString::fromStdWString(GetCrashRecoveryBasePath().GetDirectoryPathString().GetString());
    const time_t now = std::time(nullptr);
    const char* const files[] = {"imsmanifest.xml", "metadata.xml", "page0.svg", "page1.svg"};
    // One folder per file, that file alone written lately: whichever file a
    // listing gives first, in most of these folders it is an old one.
    for (int newest = 0; newest < 4; ++newest) {
        std::vector<std::pair<const char*, time_t>> written;
        for (int i = 0; i < 4; ++i)
            written.emplace_back(files[i], i == newest ? now - 60 - newest : now - 7200);
        MakeLeftFolder(base + QString("/Folioset1%1").arg(newest), written);
    }
    MakeLeftFolder(base + "/Folioset9", now - 3600);
    CAtlArray<COrvelDirectoryPath> found;
    FindCrashRecoveryFolders(GetCrashRecoveryBasePath(), found);
    std::vector<std::string> order;
    for (size_t i = 0; i < found.GetCount(); ++i)
        order.push_back(QString::fromStdWString(found[i].GetLastDirectoryName().GetString()).toStdString());
    EXPECT_EQ(order, (std::vector<std::string>{"Folioset10", "Folioset11", "Folioset12", "Folioset13", "Folioset9"}));
}

TEST_F(CrashRecoveryTest, FoldersOfTheOldPlaceAreMovedWhereTheyAreOffered)
{
    const QString old = root.path() + "/old place";
    MakeLeftFolder(old + "/Folioset", std::time(nullptr));
    QFile page(old + "/Folioset/page0.svg");
    ASSERT_TRUE(page.open(QIODevice::WriteOnly));
    page.write("<svg/>");
    page.close();
    MakeLeftFolder(old + "/Folioset2", std::time(nullptr));
    CRecoveryFolderClaim living(COrvelDirectoryPath(W(old + "/Folioset2")));
    ASSERT_TRUE(living.IsHeld());

    MoveRecoveryFolders(COrvelDirectoryPath(W(old)), GetCrashRecoveryBasePath());
    EXPECT_FALSE(QFileInfo::exists(old + "/Folioset")) << "moved";
    EXPECT_TRUE(QFileInfo::exists(old + "/Folioset2/page0.svg")) << "a living run's folder stays";
    // The fixture's own document holds "Folioset": the moved one takes the
    // next free name.
    EXPECT_EQ(Contents(Base() + "/Folioset1/page0.svg"), QByteArray("<svg/>"));
    living.Release();
    CAtlArray<COrvelDirectoryPath> found;
    FindCrashRecoveryFolders(GetCrashRecoveryBasePath(), found);
    ASSERT_EQ(found.GetCount(), 1u);
    EXPECT_EQ(found[0].GetLastDirectoryName(), CAtlString(L"Folioset1"));
}

namespace {

// Runs the event loop until the schedule has written (or a long while has
// passed: a schedule that never writes fails the test, not hangs it).
void RunUntilScheduledWrite(CRecoveryWriteSchedule& schedule)
{
    QElapsedTimer waited;
    waited.start();
    while (schedule.IsPending() && waited.elapsed() < 20000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        QThread::msleep(5);
    }
}

} // namespace

// Finish is the writer's word that the files are on disk: what came of each
// is told before it returns, a failed one among them, without waiting for
// the event loop, and never told again.
TEST(RecoveryFileWriterTest, FinishTellsWhatCameOfEveryFileBeforeItReturns)
{
    EnsureDocumentTestEnvironment();
    QTemporaryDir folder;
    const std::string base = folder.path().toStdString();
    std::vector<HRESULT> told;
    CRecoveryFileWriter writer;
    writer.Write("whole", base + "/page0.tmp", base + "/page0.svg", [&told](HRESULT result) { told.push_back(result); });
    writer.Write("lost", base + "/gone/page1.tmp", base + "/gone/page1.svg",
                 [&told](HRESULT result) { told.push_back(result); });
    writer.Finish();
    ASSERT_EQ(told.size(), 2u);
    EXPECT_EQ(told[0], S_OK);
    EXPECT_TRUE(FAILED(told[1])) << "the file that could not be written is told as failed";
    EXPECT_FALSE(writer.IsBusy());
    EXPECT_EQ(Contents(folder.path() + "/page0.svg"), QByteArray("whole"));
    QCoreApplication::processEvents();
    EXPECT_EQ(told.size(), 2u);
}

TEST(RecoveryWriteScheduleTest, NothingIsDueUntilAChangeAndNothingAfterTheWrite)
{
    int writes = 0;
    CRecoveryWriteSchedule schedule([&writes] { ++writes; }, 20, 60);
    EXPECT_FALSE(schedule.IsPending());
    EXPECT_EQ(schedule.RemainingMs(), -1);

    schedule.Changed();
    schedule.Changed();
    EXPECT_TRUE(schedule.IsPending());
    RunUntilScheduledWrite(schedule);
    EXPECT_EQ(writes, 1) << "changes close together are one write";
    // No timer runs on: an untouched lesson never wakes the program.
    EXPECT_FALSE(schedule.IsPending());
    QCoreApplication::processEvents();
    EXPECT_EQ(writes, 1);
}

// The times the recovery writer runs with: a change alone is written a
// second later, and steady changes by three seconds after the first.
TEST(RecoveryWriteScheduleTest, TheWritersTimesAreASecondOfQuietAndThreeSecondsAtMost)
{
    CRecoveryWriteSchedule schedule([] {});
    // Timers run on the coarse clock, which may move a timeout by 5%.
    const qint64 slack = 50;
    // The clock puts a timeout on a whole millisecond, and each reading
    // here (the time left, the time since) drops what is less than one:
    // together they may come up to three milliseconds short.
    const qint64 readings = 3;
    QElapsedTimer beforeFirst, afterFirst;
    beforeFirst.start();
    schedule.Changed();
    afterFirst.start();
    qint64 left = schedule.RemainingMs();
    qint64 since = beforeFirst.elapsed();
    EXPECT_LE(left, 1000 + slack);
    EXPECT_GE(left + since, 1000 - slack - readings);

    // Drawing on, a change every 200 ms: each one alone would put the write
    // off by the quiet second again.
    while (afterFirst.elapsed() < 2500) {
        QThread::msleep(200);
        since = afterFirst.elapsed();
        schedule.Changed();
        left = schedule.RemainingMs();
    }
    const qint64 sinceBefore = beforeFirst.elapsed();
    // Due by three seconds after the first change, or at once when a late
    // wake-up has passed them.
    EXPECT_LE(left, std::max<qint64>(0, 3000 + slack - since)) << "due " << since + left << " ms after the first change";
    EXPECT_GE(sinceBefore + left, 3000 - slack - readings);
}

TEST(RecoveryWriteScheduleTest, SteadyChangesAreWrittenByTheLatestTimeAfterTheFirst)
{
    CRecoveryWriteSchedule schedule([] {}, 1000, 300);
    schedule.Changed();
    QThread::msleep(250);
    // A change now would put the write off by the quiet time again (about
    // 1000 ms); the first change's bound holds it near 50 ms away.
    schedule.Changed();
    EXPECT_TRUE(schedule.IsPending());
    EXPECT_LE(schedule.RemainingMs(), 150);
}

namespace {

// A schedule (quiet 1000 ms, latest 1200 ms) whose write holds the thread
// 300 ms, as writing a very full page does.
struct CHeldWrite {
    QElapsedTimer writing;
    qint64 took = 0;
    CRecoveryWriteSchedule schedule{[this] {
                                        writing.start();
                                        while (writing.elapsed() < 300)
                                            QThread::msleep(5);
                                        took = writing.elapsed();
                                    },
                                    1000, 1200};
    // A change and its write; true when the write held the thread as long.
    bool WriteOnce()
    {
        schedule.Changed();
        RunUntilScheduledWrite(schedule);
        return took >= 300;
    }
};

} // namespace

// A write that takes long (a very full page) starts that much earlier, so
// that steady changes are still on disk by the latest time.
TEST(RecoveryWriteScheduleTest, AWriteThatTookLongStartsTheNextOneThatMuchEarlier)
{
    CHeldWrite held;
    ASSERT_TRUE(held.WriteOnce());
    CRecoveryWriteSchedule& schedule = held.schedule;

    // The next change: quiet time would put it 1000 ms off, the latest time
    // less what the last write took (at most half the latest time counts)
    // brings it to 900 ms at most. Timers run on the coarse clock.
    const qint64 slack = 50;
    schedule.Changed();
    EXPECT_TRUE(schedule.IsPending());
    EXPECT_LE(schedule.RemainingMs(), 1200 - std::min<qint64>(held.took, 600) + slack);
}

// A write with nothing to write is quick; the shown page's file still takes
// as long as the writer said: the next change's write starts early enough
// for that, and never by more than half the latest time.
TEST(RecoveryWriteScheduleTest, AWriteExpectedToTakeLongStartsThatMuchEarlierWhateverTheLastOneTook)
{
    int writes = 0;
    CRecoveryWriteSchedule schedule([&writes] { ++writes; }, 1000, 1200);
    schedule.Changed();
    RunUntilScheduledWrite(schedule);
    ASSERT_EQ(writes, 1);

    // Timers run on the coarse clock.
    const qint64 slack = 50;
    schedule.ExpectWritesToTake(300);
    schedule.Changed();
    EXPECT_LE(schedule.RemainingMs(), 1200 - 450 + slack);
    schedule.Cancel();
    schedule.ExpectWritesToTake(5000);
    schedule.Changed();
    EXPECT_LE(schedule.RemainingMs(), 1200 - 900 + slack);
    EXPECT_GE(schedule.RemainingMs(), 1200 - 900 - slack - 100);
}

// A change that comes in as soon as a long write lets the thread go may
// have waited through that write: it is written as if made when the write
// began, so that it too is on disk by the latest time.
TEST(RecoveryWriteScheduleTest, AChangeRightAfterALongWriteCountsFromThatWritesStart)
{
    CHeldWrite held;
    ASSERT_TRUE(held.WriteOnce());
    CRecoveryWriteSchedule& schedule = held.schedule;

    // Due by the latest time from the write's start, less what the write
    // took: 1200 - 300 - 300 ms at most. Timers run on the coarse clock.
    const qint64 slack = 50;
    schedule.Changed();
    EXPECT_LE(schedule.RemainingMs(), 1200 - 2 * std::min<qint64>(held.took, 600) + slack);
}

// A long write that asks for another at its end (a preview put off while
// the teacher draws) is followed at once by a quick one: a change that comes
// in after both still counts from the long write's start.
TEST(RecoveryWriteScheduleTest, AQuickWriteRightAfterALongOneLeavesTheChangeCountedFromTheLongOnesStart)
{
    int writes = 0;
    QElapsedTimer writing;
    CRecoveryWriteSchedule* self = nullptr;
    CRecoveryWriteSchedule schedule(
        [&] {
            if (++writes > 1)
                return;
            writing.start();
            while (writing.elapsed() < 300)
                QThread::msleep(5);
            self->Changed();
        },
        1000, 1200);
    self = &schedule;
    // As long as half the latest time: the write asked for is due at once.
    schedule.ExpectWritesToTake(600);
    schedule.Changed();
    RunUntilScheduledWrite(schedule);
    RunUntilScheduledWrite(schedule);
    ASSERT_EQ(writes, 2);

    // Due by the latest time from the long write's start, less what a write
    // is expected to take: at once (counted from the quick write, 300 ms off).
    const qint64 slack = 50;
    schedule.Changed();
    EXPECT_LE(schedule.RemainingMs(), 1200 - 300 - 900 + slack);
}

namespace {

// The save's progress as the window shows it: each step lets the events
// in, and with them whatever a timer does to the lesson meanwhile.
class CProgressLettingEventsIn : public ILoadSaveProgressNotify
{
public:
    explicit CProgressLettingEventsIn(std::function<void()> during) : m_During(std::move(during)) {}
    int OnPageFinished(unsigned) override { return Step(); }
    int OnAttachmentFinished(unsigned) override { return Step(); }
    int steps = 0;

private:
    int Step()
    {
        ++steps;
        m_During();
        QCoreApplication::processEvents();
        return 0;
    }
    std::function<void()> m_During;
};

// Strokes with as many points as a page may hold, far off the page so that
// each point takes much room: their page file is larger than what an
// archive packs ahead, and is read only once the archive is written.
HRESULT DrawLongStrokes(INotePageController& controller)
{
    const int strokes = 5;
    const int points = 99990;
    for (int stroke = 0; stroke < strokes; ++stroke) {
        CComPtr<CoAnnotationPen> pen;
        pen.Attach(new CoAnnotationPen(nullptr));
        CAtlArray<PointF> line;
        line.SetCount(static_cast<size_t>(points));
        for (int i = 0; i < points; ++i)
            line[static_cast<size_t>(i)] = PointF(1.0e8f + static_cast<float>(8 * (i % 900)),
                                                  1.0e8f + static_cast<float>(8 * ((i + stroke) % 700)));
        pen->InitializeAnnotationFromVectorList(line);
        const HRESULT added =
            controller.AddToForeground(controller.AddToMasterList(pen, true), 0xFFFFFFFFu, nullptr, POINTER_ID(0));
        if (FAILED(added))
            return added;
    }
    return S_OK;
}

} // namespace

// The teacher saves a large lesson while a timer changes it and the
// recovery writer's write comes due: the saved lesson holds each page
// whole, as it was when the save took it, and once the save is done the
// recovery folder holds every change.
TEST_F(CrashRecoveryTest, AChangeDuringASaveWaitsForItsEndAndTheSavedLessonHoldsEveryPageWhole)
{
    const PAGE_ID second = AddPage();
    ASSERT_EQ(DrawLongStrokes(*Controller(second)), S_OK);
    GoTo(second);
    const QString target = root.path() + "/lesson.folioset";
    CProgressLettingEventsIn progress([this, second] {
        Draw(first);
        Draw(second);
        document->WritePendingRecoveryChanges();
    });
    ASSERT_EQ(document->SaveToFoliosetFile(W(target), &progress, true, false), S_OK);
    ASSERT_GT(progress.steps, 0);

    const QByteArray saved = EntryOf(target, second.GetString());
    ASSERT_GT(saved.size(), 16 << 20) << "the page is read only when the archive is written";
    EXPECT_TRUE(saved.trimmed().endsWith("</svg>")) << saved.right(80).toStdString();
    EXPECT_EQ(saved.count("<polyline"), 5) << "the page as the save took it";
    EXPECT_EQ(EntryOf(target, first.GetString()).count("<polyline"), 0);
    EXPECT_GT(QImage::fromData(EntryOf(target, L"preview.png")).width(), 0) << "a whole preview";
    boost::shared_ptr<CFoliosetDocument> reopened(new CFoliosetDocument(L"Untitled", nullptr, L" ", L"", L"", -1));
    ASSERT_EQ(reopened->OpenFile(W(target), nullptr, false), S_OK);
    EXPECT_EQ(reopened->GetUnreadablePageCount(), 0u);
    EXPECT_EQ(reopened->GetPageListModel()->GetNumberOfPages(), 2u);

    // Once the save is done, the folder holds every change made meanwhile.
    EXPECT_EQ(Strokes(File(first)), progress.steps);
    EXPECT_EQ(Strokes(File(second)), 5 + progress.steps);
    EXPECT_FALSE(Controller(first)->IsDirty());
    EXPECT_FALSE(Controller(second)->IsDirty());
    EXPECT_FALSE(document->Writer().HasPendingWrite());
}

// A page added and shown while a save packs the folder would be written
// under it: the writer waits, and writes both pages and the manifest the
// moment the save is done.
TEST_F(CrashRecoveryTest, APageAddedAndShownDuringASaveIsWrittenWhenTheSaveIsDone)
{
    PAGE_ID added;
    bool writtenDuringSave = false;
    QByteArray manifestDuringSave;
    CProgressLettingEventsIn progress([&] {
        if (!added.IsEmpty())
            return;
        added = AddPage();
        GoTo(added);
        Draw(first);
        writtenDuringSave = QFile::exists(File(added));
        manifestDuringSave = Contents(File("imsmanifest.xml"));
    });
    const QByteArray manifestBefore = Contents(File("imsmanifest.xml"));
    ASSERT_EQ(document->SaveToFoliosetFile(W(root.path() + "/lesson.folioset"), &progress, true, false), S_OK);
    ASSERT_FALSE(added.IsEmpty());
    EXPECT_FALSE(writtenDuringSave);
    EXPECT_EQ(manifestDuringSave, manifestBefore);
    EXPECT_TRUE(QFile::exists(File(added)));
    EXPECT_TRUE(Contents(File("imsmanifest.xml")).contains(QFile::encodeName(QString::fromWCharArray(added.GetString()))));
    EXPECT_EQ(Strokes(File(first)), 1);
    EXPECT_FALSE(document->Writer().HasPendingWrite());
}

// Writing a page turns the members of a turned group to write them and turns
// them back: the page hears nothing of it, and no write comes of the write.
TEST_F(CrashRecoveryTest, AWriteOfAPageIsNoChangeOfIt)
{
    Draw(first);
    Draw(first);
    boost::shared_ptr<INotePageController> controller = Controller(first);
    boost::shared_ptr<INotePageModel> model = document->GetPageListModel()->GetPageModel(first);
    CAtlArray<ANNOTATION_ID> members, refused;
    for (unsigned i = 0; i < model->GetForegroundAnnotationCount(); ++i)
        members.Add(PageObjects::IdOf(model->GetForegroundAnnotationByIndex(i)));
    {
        CAutoUndoCommand command(document.get(), tagUNDOREDOTYPE(27), 0);
        ANNOTATION_ID group = -1;
        ASSERT_EQ(controller->DoGroup(members, refused, POINTER_ID(-1), group), S_OK);
    }
    ASSERT_EQ(model->GetForegroundAnnotationCount(), 1u);
    {
        CAutoUndoCommand command(document.get(), tagUNDOREDOTYPE(30), 0);
        controller->PutRotation(PageObjects::IdOf(model->GetForegroundAnnotationByIndex(0)), 30.0f, POINTER_ID(-1),
                                nullptr);
    }
    RunPendingWrite(document->Writer());
    const uint64_t written = model->Changes().Revision();
    for (int i = 0; i < 3; ++i) {
        controller->SetDirty(true);
        ASSERT_EQ(document->Writer().WriteRecoveryPage(first), S_OK);
    }
    EXPECT_EQ(model->Changes().Revision(), written);
    EXPECT_FALSE(document->Writer().HasPendingWrite()) << "a write after a write";
}
