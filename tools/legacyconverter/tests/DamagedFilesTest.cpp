// Damaged and hostile old files: each failure is told in one line naming
// the file and the reason, nesting too deep is refused rather than
// exhausting the stack, and no work folder stays behind.
#include "AnnotationListLoader.h"
#include "CAnnotationCollectionData.h"
#include "CConversionFailure.h"

#include "CapturedMessages.h"
#include "LegacyTestFiles.h"
#include "MemoryStorage.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include <zlib.h>

namespace {

const QByteArray kDamagedHeader = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";

QByteArray NestedLesson(int depth)
{
    QByteArray lesson = kDamagedHeader + "<qvk><Whiteboard><svg width=\"800\" height=\"600\">";
    for (int i = 0; i < depth; ++i)
        lesson += "<g>";
    lesson += "<rect x=\"1\" y=\"1\" width=\"5\" height=\"5\"/>";
    for (int i = 0; i < depth; ++i)
        lesson += "</g>";
    return lesson + "</svg></Whiteboard></qvk>";
}

QByteArray NestedItem(int depth)
{
    QByteArray item = "<?xml version=\"1.0\"?><galleryitem><svg width=\"10\" height=\"10\"><!-- <g> -->";
    for (int i = 0; i < depth; ++i)
        item += "<g class='a>b'>";
    for (int i = 0; i < depth; ++i)
        item += "</g>";
    return item + "</svg></galleryitem>";
}

QByteArray CutZlibStream(const QByteArray& plain)
{
    uLongf size = compressBound(static_cast<uLong>(plain.size()));
    QByteArray packed(static_cast<int>(size), '\0');
    compress(reinterpret_cast<Bytef*>(packed.data()), &size, reinterpret_cast<const Bytef*>(plain.constData()),
             static_cast<uLong>(plain.size()));
    return packed.left(static_cast<int>(size / 2));
}

QByteArray OddUtf16(const QByteArray& utf8)
{
    const QString text = QString::fromUtf8(QByteArray(utf8).replace("UTF-8", "UTF-16"));
    QByteArray bytes("\xFF\xFE", 2);
    for (const QChar c : text) {
        bytes += static_cast<char>(c.unicode() & 0xFF);
        bytes += static_cast<char>(c.unicode() >> 8);
    }
    return bytes.left(bytes.size() - 3);
}

// The user's temporary folder of the program's run, this test's own.
class DamagedFiles : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        ASSERT_TRUE(temporary.isValid());
        const char* previous = std::getenv("TMPDIR");
        hadTemporary = previous != nullptr;
        if (previous)
            oldTemporary = previous;
        ::setenv("TMPDIR", temporary.path().toUtf8().constData(), 1);
    }
    void TearDown() override
    {
        if (hadTemporary)
            ::setenv("TMPDIR", oldTemporary.c_str(), 1);
        else
            ::unsetenv("TMPDIR");
    }
    QTemporaryDir folder;
    QTemporaryDir temporary;
    bool hadTemporary = false;
    std::string oldTemporary;
};

TEST_F(DamagedFiles, EachFailureIsOneLineNamingTheFileAndTheReason)
{
    const QByteArray lesson = kDamagedHeader + "<qvk><Whiteboard><svg width=\"800\" height=\"600\"><g>"
                                               "<text x=\"1\"><tspan>a</tspan></text></g></svg></Whiteboard></qvk>";
    const QByteArray item = "<?xml version=\"1.0\"?><galleryitem><svg width=\"100\" height=\"100\">"
                            "<rect x=\"0\" y=\"0\" width=\"10\" height=\"10\"/></svg></galleryitem>";
    const struct {
        const char* name;
        QByteArray bytes;
        const char* reason;
    } cases[] = {
        {"cut.qvk", lesson.left(lesson.size() - 30), "the file is cut short or damaged"},
        {"base64.qvk", kDamagedHeader + "<qvk><defs><image id=\"i1\" xlink:href=\"data:;base64,iV!!BORw0KGgo=\"/>"
                                        "</defs></qvk>",
         "an embedded file is not valid Base64"},
        {"token.qvk", kDamagedHeader + "<qvk><Whiteboard x=1></Whiteboard></qvk>",
         "the file holds a token that is not XML"},
        {"tags.qvk", kDamagedHeader + "<qvk><Whiteboard></Whitebored></qvk>",
         "an end tag does not match its start tag"},
        {"odd.qvk", OddUtf16(lesson), "the UTF-16 text has an odd number of bytes"},
        {"deep.qvk", NestedLesson(50000), "elements are nested too deeply"},
        {"cut.qvi", CutZlibStream(item), "the compressed data is cut short or damaged"},
        {"deep.qvi", NestedItem(50000), "elements are nested too deeply"},
        {"notemplates.qvc", "<c><annotations><rect x=\"0\" y=\"0\" width=\"4\" height=\"4\"/></annotations></c>",
         "the collection holds no templates"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString source = folder.filePath(c.name);
        WriteTestFile(source, c.bytes);
        const QString target = folder.filePath("out.folioset");
        const ConverterRun run = RunProgram(LEGACYCONVERTER_PROGRAM, {source, target});
        ASSERT_TRUE(run.finished);
        EXPECT_NE(run.exitCode, 0);
        EXPECT_EQ(QString::fromUtf8(run.output), source + ": " + c.reason + ".  Unable to continue.\n");
        EXPECT_FALSE(QFile::exists(target));
        // Qt keeps its runtime folder there, and the user's temporary folder
        // (made for the run) stays; anything else is the run's leftover.
        const QString own = QDir(temporary.path()).relativeFilePath(
            QString(COrvelDirectoryPath::GetTempDirectoryPath().GetDirectoryPathString()));
        QStringList left;
        for (const QString& entry : Listing(temporary.path()))
            if (entry != own && !entry.startsWith("runtime-"))
                left << entry;
        EXPECT_EQ(left.join(' ').toStdString(), "") << "a work folder stayed behind";
    }
}

TEST_F(DamagedFiles, GoodFilesNestedWithinTheLimitStillConvertSilently)
{
    const struct {
        const char* name;
        QByteArray bytes;
        const char* target;
    } cases[] = {{"good.qvk", NestedLesson(200), "good.folioset"},
                 {"good.qvi", NestedItem(200), "good.galleryitem"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString source = folder.filePath(c.name);
        WriteTestFile(source, c.bytes);
        const QString target = folder.filePath(c.target);
        const ConverterRun run = RunProgram(LEGACYCONVERTER_PROGRAM, {source, target});
        ASSERT_TRUE(run.finished);
        EXPECT_EQ(run.exitCode, 0);
        EXPECT_EQ(run.output, QByteArray());
        EXPECT_TRUE(QFile::exists(target));
    }
}

// Groups of the compound-file lesson, each holding the next.
memstg::Writer& NestedGroups(memstg::Writer& w, int depth)
{
    for (int i = 0; i < depth; ++i) {
        w.Clsid(CLSID_AnnotationGroup);
        // The base part: a bounding rectangle and no attributes.
        w.Word(1).Word(0).Word(8).Word(0).Word(0).Word(5).Word(5).Word(0);
        // The nested list: no sections and one record, the last none.
        w.Word(0).Word(i + 1 < depth ? 1 : 0);
    }
    return w;
}

TEST(CompoundFileNestedGroups, GroupsNestedTooDeeplyRefuseTheListWithAMessage)
{
    for (const int depth : {10, 50000}) {
        SCOPED_TRACE(depth);
        memstg::Writer w;
        w.Word(0).Word(1);
        NestedGroups(w, depth);
        CComPtr<IStream> stream;
        stream.Attach(memstg::CMemoryStream::Make(w.bytes));
        CAnnotationArray list;
        CapturedMessages messages;
        CConversionFailure::Take(); // what earlier tests of this process noted
        const HRESULT result = LoadAnnotationList(stream, list);
        if (depth < static_cast<int>(kMaxGroupDepth)) {
            EXPECT_EQ(result, S_OK);
            EXPECT_EQ(messages.Text(), std::string());
            ASSERT_EQ(list.size(), 1u);
            EXPECT_NE(dynamic_cast<CAnnotationCollectionData*>(list.at(0).get()), nullptr);
        } else {
            EXPECT_EQ(result, kGroupsNestedTooDeeply);
            EXPECT_EQ(messages.Text(), std::string("AnnotationListLoader: groups are nested too deeply\n"));
            EXPECT_EQ(CConversionFailure::Take(), "groups are nested too deeply");
        }
    }
}

} // namespace
