// The compound-file lesson reader over in-memory storages of the tests'
// own, and the real converter over the platform's storage functions.
#include "CAnnotationBaseData.h"
#include "CFSKdoc.h"
#include "LegacyTestFiles.h"

#include "CapturedMessages.h"
#include "MemoryStorage.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

using memstg::Bytes;
using memstg::CMemoryStorage;
using memstg::Writer;

namespace {

// A reader whose storage functions answer from a storage of the test.
class TestReader : public CFSKdoc
{
public:
    explicit TestReader(CMemoryStorage* file) : m_file(file) {}

    HRESULT isFileResult = S_OK;
    std::vector<HRESULT> openResults; // answered in turn; then success
    std::vector<std::wstring> openedPaths;

protected:
    HRESULT StorageIsFile(const wchar_t*) override { return isFileResult; }
    HRESULT StorageOpen(const wchar_t* path, DWORD, IStorage** out) override
    {
        openedPaths.push_back(path);
        if (openedPaths.size() <= openResults.size() && FAILED(openResults[openedPaths.size() - 1]))
            return openResults[openedPaths.size() - 1];
        m_file->AddRef();
        *out = m_file;
        return S_OK;
    }
    HRESULT StorageCreateScratch(DWORD, IStorage** out) override
    {
        *out = new CMemoryStorage;
        return S_OK;
    }

private:
    CMemoryStorage* m_file;
};

Bytes EmptyList()
{
    return Writer().Word(0).Word(0).bytes;
}

Bytes OneLine()
{
    Writer w;
    w.Word(0).Word(1).Clsid(CLSID_AnnotationLine);
    w.Word(1).Word(0).Word(8).Word(0).Word(0).Word(4).Word(4).Word(0);
    w.Byte(0).Byte(0).Byte(0xFF).Byte(0).Word(2).Fixed(1).Fixed(1).Fixed(3).Fixed(3).Word(13);
    return w.bytes;
}

void AddPage(CMemoryStorage& file, int number, uint32_t colour, int width, int height,
             const std::string& title, const Bytes& foreground, const Bytes& background)
{
    CMemoryStorage& page = file.Sub(L"P" + std::to_wstring(number));
    Writer info;
    info.Byte(colour & 0xFF).Byte((colour >> 8) & 0xFF).Byte((colour >> 16) & 0xFF).Byte(0);
    info.Word(static_cast<uint16_t>(width)).Word(static_cast<uint16_t>(height)).Text(title);
    page.streams[L"PAGEINFO"] = info.bytes;
    page.streams[L"PAGEINFO2"] = Writer().Word(1).Word(9).Word(3).Byte(1).Byte(2).Byte(3).bytes;
    page.streams[L"FGANN"] = foreground;
    page.streams[L"BGANN"] = background;
}

CComPtr<CMemoryStorage> Lesson(int version, int32_t count, const std::vector<uint32_t>& numbers)
{
    CComPtr<CMemoryStorage> file;
    file.Attach(new CMemoryStorage);
    file->streams[L"ORVELFOLIOSET"] = Writer().DWord(static_cast<uint32_t>(version)).bytes;
    Writer list;
    list.DWord(static_cast<uint32_t>(count)).DWord(0);
    for (uint32_t number : numbers)
        list.DWord(number);
    file->streams[L"PAGELISTINFO"] = list.bytes;
    return file;
}

struct Result
{
    HRESULT result = E_FAIL;
    std::string messages;
    QByteArray lesson;
    bool written = false;
};

Result Convert(CMemoryStorage* file, const std::function<void(TestReader&)>& setUp = {})
{
    QTemporaryDir dir;
    const QString source = dir.filePath("lesson.fsk");
    WriteTestFile(source, "compound file bytes");
    const QString target = dir.filePath("temporaryqvk.qvk");
    Result out;
    {
        CapturedMessages messages;
        TestReader reader(file);
        if (setUp)
            setUp(reader);
        out.result = reader.ConvertFSKToQVK(COrvelFilePath(CAtlString(source)),
                                            COrvelFilePath(CAtlString(target)));
        out.messages = messages.Text();
    }
    QFile written(target);
    out.written = written.open(QIODevice::ReadOnly);
    out.lesson = written.readAll();
    return out;
}

const char kHead[] =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>"
    "<qvk xmlns=\"http://www.orvel.example/folioset/qvk\" xmlns:svg=\"http://www.w3.org/2000/svg\" "
    "xmlns:xlink=\"http://www.w3.org/1999/xlink\"><FileSource/>";

TEST(CompoundFileLesson, PagesAreWrittenAsAnOldLesson)
{
    CComPtr<CMemoryStorage> file = Lesson(4, 3, {1, 2, 3});
    // P2 is named by the page list but absent: skipped.
    AddPage(*file, 1, 0xFFFFFF, 0, -5, "", EmptyList(), EmptyList());
    AddPage(*file, 3, 0x00336699, 1024, 768, "a<b&c \xC3\xA9\xE2\x82\xAC", OneLine(), OneLine());
    file->Sub(L"P3").streams.erase(L"PAGEINFO2");
    const Result out = Convert(file);
    ASSERT_EQ(out.result, S_OK) << out.messages;
    EXPECT_EQ(out.messages, "Unable to open the PAGEINFO2 stream");
    const std::string line =
        "<line x1=\"1.00\" y1=\"1.00\" x2=\"3.00\" y2=\"3.00\" stroke-linecap=\"round\" "
        "stroke-linejoin=\"miter\" stroke-miterlimit=\"10.00\" stroke=\"#0000ff\" "
        "stroke-width=\"2\"/>";
    EXPECT_EQ(out.lesson.toStdString(),
              std::string(kHead) + "<Whiteboard><svg width=\"800\" height=\"600\"/>"
                                   "<svg width=\"1024\" height=\"768\"><title>a&lt;b&amp;c "
                                   "\xC3\xA9\xE2\x82\xAC</title><rect x=\"0\" y=\"0\" "
                                   "width=\"100%\" height=\"100%\" fill=\"#996633\"/>"
                                   "<g class=\"background\">" + line + "</g>"
                                   "<g class=\"foreground\">" + line + "</g></svg>"
                                   "</Whiteboard></qvk>");
}

TEST(CompoundFileLesson, LoadFailuresAndTheirMessages)
{
    const std::string unexpected5 =
        "Orvel Folioset was unable to read the file due to an unexpected error.\n(Location 5.  "
        "Code 0x";
    struct Case
    {
        const char* what;
        std::function<void(CMemoryStorage&)> change;
        HRESULT result;
        std::string messages;
    } cases[] = {
        {"no version stream", [](CMemoryStorage& f) { f.streams.erase(L"ORVELFOLIOSET"); },
         STG_E_FILENOTFOUND, "Unable to open ORVELFOLIOSET stream."},
        {"version 5",
         [](CMemoryStorage& f) { f.streams[L"ORVELFOLIOSET"] = Writer().DWord(5).bytes; }, E_FAIL,
         "Unable to convert the file because it not an old file format.  The file version was "
         "newer than expected.\n(Location 4.)"},
        {"no page list", [](CMemoryStorage& f) { f.streams.erase(L"PAGELISTINFO"); },
         STG_E_FILENOTFOUND, "Unable to open PAGELISTINFO stream." + unexpected5 + "80030002)"},
        {"no FGANN", [](CMemoryStorage& f) { f.Sub(L"P1").streams.erase(L"FGANN"); },
         STG_E_FILENOTFOUND, "Unable to open the FGANN stream" + unexpected5 + "80030002)"},
        {"no BGANN", [](CMemoryStorage& f) { f.Sub(L"P1").streams.erase(L"BGANN"); },
         STG_E_FILENOTFOUND, "Unable to open the BGANN stream" + unexpected5 + "80030002)"},
        {"no PAGEINFO", [](CMemoryStorage& f) { f.Sub(L"P1").streams.erase(L"PAGEINFO"); },
         STG_E_FILENOTFOUND, "Unable to open the PAGEINFO stream" + unexpected5 + "80030002)"},
        {"bad FGANN record",
         [](CMemoryStorage& f) {
             f.Sub(L"P1").streams[L"FGANN"] = Writer().Word(0).Word(1).Raw(Bytes(16, 7)).bytes;
         },
         E_UNEXPECTED,
         "AnnotationListLoader encountered an unknownCLSID\nUnsuccessful loading FGANN list." +
             unexpected5 + "8000ffff)"},
        {"PAGEINFO2 cannot be made",
         [](CMemoryStorage& f) {
             f.Sub(L"P1").streams.erase(L"PAGEINFO2");
             f.Sub(L"P1").createStreamResult = STG_E_MEDIUMFULL;
         },
         STG_E_MEDIUMFULL, "Unable to open the PAGEINFO2 stream" + unexpected5 + "80030070)"},
    };
    for (const Case& c : cases) {
        CComPtr<CMemoryStorage> file = Lesson(4, 1, {1});
        AddPage(*file, 1, 0xFFFFFF, 10, 10, "", EmptyList(), EmptyList());
        c.change(*file);
        const Result out = Convert(file);
        EXPECT_EQ(out.result, c.result) << c.what;
        EXPECT_EQ(out.messages, c.messages) << c.what;
        EXPECT_FALSE(out.written) << c.what;
    }
}

TEST(CompoundFileLesson, PageListsWithoutPagesGiveAnEmptyWhiteboard)
{
    for (int32_t count : {0, -3}) {
        CComPtr<CMemoryStorage> file = Lesson(0, count, {});
        const Result out = Convert(file);
        ASSERT_EQ(out.result, S_OK) << count;
        EXPECT_EQ(out.lesson.toStdString(), std::string(kHead) + "<Whiteboard/></qvk>");
    }
}

TEST(CompoundFileLesson, CutShortStreamsFailTheConversionAndFreeEverything)
{
    struct Case
    {
        const char* what;
        std::function<void(CMemoryStorage&)> change;
    } cases[] = {
        {"version", [](CMemoryStorage& f) { f.streams[L"ORVELFOLIOSET"] = Bytes{1, 0}; }},
        // A page count far larger than the stream: nothing is sized by it.
        {"page list",
         [](CMemoryStorage& f) { f.streams[L"PAGELISTINFO"] = Writer().DWord(0x7FFFFFFF).DWord(0).DWord(1).bytes; }},
        {"page info", [](CMemoryStorage& f) { f.Sub(L"P1").streams[L"PAGEINFO"] = Bytes{1, 2, 3, 4, 5}; }},
        {"line record",
         [](CMemoryStorage& f) {
             Bytes cut = OneLine();
             cut.resize(cut.size() - 3);
             f.Sub(L"P1").streams[L"FGANN"] = cut;
         }},
        {"page info 2",
         [](CMemoryStorage& f) { f.Sub(L"P1").streams[L"PAGEINFO2"] = Writer().Word(3).Word(1).bytes; }},
    };
    for (const Case& c : cases) {
        {
            CComPtr<CMemoryStorage> file = Lesson(4, 1, {1});
            AddPage(*file, 1, 0xFFFFFF, 10, 10, "", OneLine(), EmptyList());
            c.change(*file);
            const Result out = Convert(file);
            EXPECT_EQ(out.result, STG_E_READFAULT) << c.what;
            EXPECT_FALSE(out.written) << c.what;
        }
        EXPECT_EQ(memstg::OpenElements(), 0) << c.what;
    }
}

TEST(CompoundFileLesson, ABitmapRecordStopsThePageAndLeavesNoOutput)
{
    CComPtr<CMemoryStorage> file = Lesson(4, 1, {1});
    Writer bitmap;
    bitmap.Word(0).Word(1).Clsid(CLSID_AnnotationDIB).Word(0).Word(0);
    bitmap.Byte(0).DWord(2).Byte(9).Byte(9);
    AddPage(*file, 1, 0xFFFFFF, 10, 10, "", bitmap.bytes, EmptyList());
    const Result out = Convert(file);
    EXPECT_EQ(out.result, E_FAIL);
    EXPECT_FALSE(out.written);
}

TEST(CompoundFileLesson, ALockedSourceIsReadThroughTheFallbackModeOrACopy)
{
    CComPtr<CMemoryStorage> file = Lesson(4, 0, {});
    Result out = Convert(file, [](TestReader& reader) {
        reader.openResults = {STG_E_LOCKVIOLATION};
    });
    EXPECT_EQ(out.result, S_OK);
    EXPECT_EQ(memstg::OpenElements(), 1); // the source is released after the copy

    // Refused twice: the copy in the temp folder is read, and removed with
    // the reader.
    QTemporaryDir dir;
    const QString source = dir.filePath("locked.fsk");
    WriteTestFile(source, "compound file bytes");
    CAtlString copyName;
    {
        CapturedMessages messages;
        TestReader reader(file);
        reader.openResults = {STG_E_ACCESSDENIED, STG_E_ACCESSDENIED};
        EXPECT_EQ(reader.ConvertFSKToQVK(COrvelFilePath(CAtlString(source)),
                                         COrvelFilePath(CAtlString(dir.filePath("out.qvk")))),
                  S_OK);
        ASSERT_EQ(reader.openedPaths.size(), 3u);
        copyName = reader.GetTemporaryCopyName();
        EXPECT_EQ(reader.openedPaths[2], std::wstring(copyName.GetString()));
        EXPECT_TRUE(QFile::exists(QString(copyName)));
    }
    EXPECT_FALSE(QFile::exists(QString(copyName)));

    // Any other refusal ends with the open-failure message.
    out = Convert(file, [](TestReader& reader) { reader.openResults = {E_ACCESSDENIED}; });
    EXPECT_EQ(out.result, E_ACCESSDENIED);
    EXPECT_NE(out.messages.find("\n\nDetails: "), std::string::npos);
}

TEST(CompoundFileLesson, StorageTestResults)
{
    QTemporaryDir dir;
    struct Case
    {
        const char* what;
        HRESULT test;
        QByteArray bytes;
        HRESULT result;
        std::string messages;
    } cases[] = {
        {"missing", STG_E_FILENOTFOUND, "x", STG_E_FILENOTFOUND,
         "Orvel Folioset could not open the file '@'.  The file was not found."},
        {"empty", S_OK, "", E_ABORT,
         "Unable to convert the specified file.  The file you are trying to convert is empty."},
        {"old format", S_FALSE, QByteArray("\x3F\x3A\xE0\x85rest", 8), E_NOTIMPL,
         "The file you are trying to convert is in the Folioset software 1.1 format which is no "
         "longer supported. Unable to convert your file to the new QVK file format."},
        {"not compound", S_FALSE, "plain text", E_NOTIMPL, ""},
    };
    for (const Case& c : cases) {
        const QString source = dir.filePath("lesson.fsk");
        WriteTestFile(source, c.bytes);
        CComPtr<CMemoryStorage> file = Lesson(4, 0, {});
        CapturedMessages messages;
        TestReader reader(file);
        reader.isFileResult = c.test;
        EXPECT_EQ(reader.OpenFSK(COrvelFilePath(CAtlString(source))), c.result) << c.what;
        std::string expected = c.messages;
        const std::size_t at = expected.find('@');
        if (at != std::string::npos)
            expected.replace(at, 1, source.toStdString());
        EXPECT_EQ(messages.Text(), expected) << c.what;
    }
}

TEST(CompoundFileLesson, AReadOnlyTargetIsRefused)
{
    QTemporaryDir dir;
    const QString target = dir.filePath("out.qvk");
    WriteTestFile(target, "keep");
    ::chmod(target.toUtf8().constData(), 0444);
    CapturedMessages messages;
    CFSKdoc reader;
    EXPECT_EQ(reader.SaveToQVKFile(COrvelFilePath(CAtlString(target))), E_ACCESSDENIED);
    EXPECT_EQ(messages.Text(), "Error, trying to save to a read only file.\n");
}

TEST(CompoundFileLesson, ThePlatformStorageFunctionsEndEveryConversionWithTheOpenFailure)
{
    QTemporaryDir dir;
    const QString source = dir.filePath("lesson.fsk");
    WriteTestFile(source, "compound file bytes");
    {
        CapturedMessages messages;
        CFSKdoc reader;
        EXPECT_EQ(reader.ConvertFSKToQVK(COrvelFilePath(CAtlString(source)),
                                         COrvelFilePath(CAtlString(dir.filePath("out.qvk")))),
                  E_NOTIMPL);
        EXPECT_EQ(messages.Text(),
                  "Orvel Folioset was unable to open the file '" + source.toStdString() +
                      "'.  See details below for exact cause.\nPossible Problems:\n-The file may "
                      "be locked and in use by another person.\n-You may not have access to the "
                      "file or the file may not exist.\n\nDetails: ");
    }

    const ConverterRun run =
        RunProgram(LEGACYCONVERTER_PROGRAM, {source, dir.filePath("out/lesson.folioset")});
    ASSERT_TRUE(run.finished);
    EXPECT_EQ(run.exitCode, 1); // 0x80004001 keeps its low eight bits
    EXPECT_TRUE(run.output.startsWith("Orvel Folioset was unable to open the file '" +
                                      source.toUtf8() + "'."))
        << run.output.toStdString();
    EXPECT_TRUE(run.output.contains("\n\nDetails: ")) << run.output.toStdString();
    EXPECT_FALSE(QFile::exists(dir.filePath("out/lesson.folioset")));
}

} // namespace
