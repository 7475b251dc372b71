// Old lessons stored as UTF-16 and their rewriting as UTF-8.
#include "CVersion95Utility.h"

#include "LanguageTestSupport.h"
#include "LegacyTestFiles.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

COrvelFilePath PathOf(const QString& name)
{
    return COrvelFilePath(CAtlString(name));
}

// The marker text tells an absent file from an empty one.
QByteArray Read(const QString& name)
{
    QFile file(name);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

QByteArray Utf16(const QString& text, bool bigEndian)
{
    return EncodeUtf16(text, bigEndian ? Utf16Form::BigEndianMark : Utf16Form::LittleEndianMark);
}

} // namespace

TEST(UTF16Lesson, RecognisesFilesByTheirByteOrderMark)
{
    struct Row { const char* label; QByteArray bytes; bool utf16; };
    // Lengths are given where the bytes contain a zero, since a plain literal would end there. Two
    // bytes of mark are enough on their own; a single byte is too short to decide and counts as
    // not UTF-16.
    const Row rows[] = {
        {"little-endian", QByteArray("\xFF\xFE<\0", 4), true},
        {"big-endian", QByteArray("\xFE\xFF\0<", 4), true},
        {"mark only", QByteArray("\xFF\xFE", 2), true},
        {"one byte", QByteArray("\xFF", 1), false},
        {"empty", QByteArray(), false},
        {"UTF-8 mark", QByteArray("\xEF\xBB\xBF<", 4), false},
        {"plain", QByteArray("<?xml"), false},
    };
    QTemporaryDir dir;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        const QString name = dir.filePath(row.label);
        WriteTestFile(name, row.bytes);
        EXPECT_EQ(CVersion95Utility::IsUTF16File(PathOf(name)), row.utf16);
    }
    // A file that cannot be found gives false like any other file without the mark.
    EXPECT_FALSE(CVersion95Utility::IsUTF16File(PathOf(dir.filePath("missing"))));
}

TEST(UTF16Lesson, ByteSwapRefusesAnOddLength)
{
    unsigned char even[] = {1, 2, 3, 4};
    EXPECT_TRUE(CVersion95Utility::UTF16ByteSwap(even, 4));
    // Each pair is swapped in place: 1 2 3 4 becomes 2 1 4 3.
    EXPECT_EQ(QByteArray(reinterpret_cast<char*>(even), 4), QByteArray("\2\1\4\3"));
    unsigned char odd[] = {1, 2, 3};
    // The refusal comes before any swapping, so even the complete first pair keeps its order.
    EXPECT_FALSE(CVersion95Utility::UTF16ByteSwap(odd, 3));
    EXPECT_EQ(QByteArray(reinterpret_cast<char*>(odd), 3), QByteArray("\1\2\3"));
}

TEST(UTF16Lesson, BothByteOrdersGiveTheSameUTF8)
{
    // The text holds umlauts, Chinese characters and a character beyond 16 bits, which UTF-16
    // stores as a pair of units. It also repeats the words UTF-16, which must survive outside the
    // declaration.
    const QString lesson = QString::fromUtf8(
        "<?xml version=\"1.0\" encoding=\"UTF-16\"?>\n"
        "<qvk><text>Grüße, 東京 \xF0\x9F\x98\x80 &amp; UTF-16 notes</text></qvk>");
    // The expected bytes start directly with the declaration, so no byte order mark may be
    // written.
    const QByteArray expected =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<qvk><text>Grüße, 東京 \xF0\x9F\x98\x80 &amp; UTF-16 notes</text></qvk>";
    QTemporaryDir dir;
    for (bool bigEndian : {false, true}) {
        SCOPED_TRACE(bigEndian ? "big-endian" : "little-endian");
        const QString source = dir.filePath("lesson.qvk");
        WriteTestFile(source, Utf16(lesson, bigEndian));
        COrvelFilePath target = PathOf(dir.filePath("out.qvk"));
        // The target already exists, and nothing of its old content may remain behind the new
        // text.
        WriteTestFile(dir.filePath("out.qvk"), "older and longer content to be replaced entirely");
        CVersion95Utility::ConvertUnicodeXMLFileToUTF8(PathOf(source), target);
        // Only the declaration changes; the lesson's own words stay.
        EXPECT_EQ(Read(dir.filePath("out.qvk")), expected);
    }
}

TEST(UTF16Lesson, EncodingNameInSmallLettersIsLeftAlone)
{
    QTemporaryDir dir;
    const QString source = dir.filePath("lesson.qvk");
    WriteTestFile(source, Utf16("<?xml version='1.0' encoding='utf-16'?><qvk/>", false));
    COrvelFilePath target = PathOf(dir.filePath("out.qvk"));
    CVersion95Utility::ConvertUnicodeXMLFileToUTF8(PathOf(source), target);
    // The encoding name is matched in capitals only, so this declaration is kept word for word
    // while the bytes around it still become UTF-8.
    EXPECT_EQ(Read(dir.filePath("out.qvk")), QByteArray("<?xml version='1.0' encoding='utf-16'?><qvk/>"));
}
