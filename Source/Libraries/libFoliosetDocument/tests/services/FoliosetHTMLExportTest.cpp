#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <string>

#include "DocumentFixtures.h"
#include "ExportTestSupport.h"
#include "FoliosetHTMLExport.h"
#include "createorvelxmlwriter.h"
#include "utf8utils.h"

namespace {

QString Q(const COrvelFilePath& path)
{
    return QString::fromStdWString(path.GetFilePathString().GetString());
}

COrvelFilePath P(const QString& path)
{
    return COrvelFilePath(CAtlString(path.toStdWString().c_str()));
}

class HTMLExportTest : public ::testing::Test
{
protected:
    HTMLExportTest() : folder(CAtlString((dir.path() + "/out").toStdWString().c_str()))
    {
        QDir().mkpath(dir.path() + "/out");
        QDir().mkpath(dir.path() + "/src");
    }

    COrvelFilePath Content(const QString& name, const QByteArray& bytes)
    {
        QFile file(dir.path() + "/src/" + name);
        file.open(QIODevice::WriteOnly);
        file.write(bytes);
        return P(file.fileName());
    }

    QStringList Written() const { return QDir(dir.path() + "/out").entryList(QDir::Files, QDir::Name); }

    QTemporaryDir dir;
    COrvelDirectoryPath folder;
};

} // namespace

TEST_F(HTMLExportTest, AttachmentNamesBecomeOneLegalNameInsideTheFolder)
{
    struct Case
    {
        const wchar_t* displayName;
        const char* fileName; // null: refused
    };
    const Case cases[] = {
        {L"notes.txt", "notes.txt"},
        {L"../../escape.txt", "escape.txt"},
        {L"..\\..\\win.txt", "win.txt"},
        {L"/etc/passwd", "passwd"},
        {L"a<b>:c?.txt", "abc.txt"},
        {L"tab\there.txt", "tabhere.txt"},
        {L"..", nullptr},
        {L".", nullptr},
        {L"dir/..", nullptr},
        {L"", nullptr},
        {L"  ", nullptr},
    };
    for (const Case& c : cases) {
        const COrvelFilePath path = AttachmentExportPath(folder, c.displayName);
        if (c.fileName == nullptr) {
            EXPECT_TRUE(path.IsEmptyPath()) << QString::fromWCharArray(c.displayName).toStdString();
            continue;
        }
        EXPECT_EQ(Q(path), dir.path() + "/out/" + c.fileName);
    }
}

TEST_F(HTMLExportTest, AttachmentsOfOneNameAreNumberedAndHostileNamesStayInside)
{
    boost::shared_ptr<CListedAttachments> attachments(new CListedAttachments);
    attachments->Add(ATTACHMENT_FILE, L"plan.txt", Content("one", "first"));
    attachments->Add(ATTACHMENT_FILE, L"sub/plan.txt", Content("two", "second"));
    attachments->Add(ATTACHMENT_FILE, L"../outside.txt", Content("three", "third"));
    attachments->Add(ATTACHMENT_FILE, L"..", Content("four", "fourth"));
    attachments->Add(ATTACHMENT_URL, L"link.txt");

    EXPECT_EQ(S_OK, WriteOutAttachments(attachments, folder));
    EXPECT_EQ(Written(), QStringList({"outside.txt", "plan 2.txt", "plan.txt"}));
    EXPECT_FALSE(QFile::exists(dir.path() + "/outside.txt"));
    QFile second(dir.path() + "/out/plan 2.txt");
    ASSERT_TRUE(second.open(QIODevice::ReadOnly));
    EXPECT_EQ(second.readAll(), QByteArray("second"));
}

TEST_F(HTMLExportTest, AnAttachmentThatCannotBeWrittenFailsTheExport)
{
    boost::shared_ptr<CListedAttachments> attachments(new CListedAttachments);
    attachments->Add(ATTACHMENT_FILE, L"plan.txt", Content("one", "first"));
    // A plain file where the folder should be: nothing can be created in it.
    const QString blocked = Q(Content("blocked", "x"));
    EXPECT_TRUE(FAILED(WriteOutAttachments(attachments, COrvelDirectoryPath(CAtlString(blocked.toStdWString().c_str())))));
}

TEST_F(HTMLExportTest, ThePageEscapesTheNameAndTheTexts)
{
    CAtlArray<CAtlString> texts;
    for (const wchar_t* t : {L"0", L"1", L"2", L"3", L"Get \"it\" now", L"Needs</script>", L"Click\nhere", L"No"})
        texts.Add(t);
    CComPtr<IORVELXMLWriter> writer;
    ASSERT_EQ(S_OK, CMyWriter::CreateORVELXMLWriterOnString(&writer));
    ASSERT_EQ(S_OK, WriteHTMLPagetoFile(writer, L"a</title><b>\"x", L"1.0", texts));
    const std::string page(writer->get_output().GetString());

    EXPECT_NE(std::string::npos, page.find("<title>a&lt;/title&gt;&lt;b&gt;&quot;x</title>")) << page;
    EXPECT_EQ(std::string::npos, page.find("</title><b>"));
    EXPECT_NE(std::string::npos, page.find("var gDownLoadNow  = \"Get \\\"it\\\" now\";"));
    EXPECT_NE(std::string::npos, page.find("var gToViewNeedSVG = \"Needs<\\/script>\";"));
    EXPECT_NE(std::string::npos, page.find("var gClickHere = \"Click\\x0Ahere\";"));
    // The blank in the closing tag is kept as the page has always had it.
    EXPECT_NE(std::string::npos, page.find("/svgcheck.js\"></script >\n"));
}

TEST_F(HTMLExportTest, WhenTheTargetFolderCannotBeMadeNothingIsWritten)
{
    EnsureDocumentTestEnvironment();
    boost::shared_ptr<CFoliosetDocument> document = CreateFoliosetDocument(L"Untitled", nullptr, L" ", L"", L"", -1);
    ASSERT_EQ(S_OK, document->InitializeNewEmptyFolioset());
    // A plain file stands where the folder of the page would go.
    const QString blocked = Q(Content("Lesson", "x"));
    const COrvelFilePath page = P(dir.path() + "/src/Lesson.html");
    CAtlArray<CAtlString> texts;
    for (int i = 0; i < 8; ++i)
        texts.Add(L"t");
    for (bool goOn : {false, true}) {
        SCOPED_TRACE(goOn);
        const HRESULT hr = SaveFoliosetToHTMLFiles(document, page, COrvelDirectoryPath(CAtlString(L"/nonexistent")),
                                                   texts, goOn, false, 1033);
        EXPECT_TRUE(FAILED(hr));
        if (!goOn) {
            EXPECT_EQ(HRESULT(0x80004005), hr);
        }
        EXPECT_FALSE(QFile::exists(dir.path() + "/src/Lesson.html"));
        EXPECT_EQ(QStringList{"Lesson"}, QDir(dir.path() + "/src").entryList(QDir::AllEntries | QDir::NoDotAndDotDot));
        QFile kept(blocked);
        ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
        EXPECT_EQ(QByteArray("x"), kept.readAll());
    }
}
