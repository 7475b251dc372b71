/*
 * Checks Base64, MD5, regular expressions, text file loading and FilePath conversions against
 * fixed expected values. Results that are wide strings are turned into UTF-8 before they are
 * compared, so a failure prints readable text. Tests that touch the disk use a scratch folder
 * fixture, while the others need no setup. Base64 encoding and decoding are also run against each
 * other in a round trip.
 */
#include "codecs.h"
#include "filepath.h"
#include "TallixTestText.h"

#include <gtest/gtest.h>

#include <boost/filesystem/operations.hpp>

#include <cstdio>
#include <string>
#include <unistd.h>
#include <vector>

using namespace Tallix;

namespace {

using TallixTest::Bytes;
using TallixTest::Utf8;

std::string AsString(const ByteBuffer& bytes)
{
    // A null data pointer counts as no bytes, so an empty result compares equal to "".
    const char* data = bytes;
    return data ? std::string(data, bytes.Length) : std::string();
}

// A scratch folder removed with its content at the end of each test.
class TempFolder : public ::testing::Test
{
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/tallix-codecs-XXXXXX";
        ASSERT_NE(nullptr, mkdtemp(pattern));
        folder_ = pattern;
    }
    void TearDown() override { boost::filesystem::remove_all(folder_); }

    // Returns the full path so that a call can sit inside an expectation. The content is written
    // by size, so zero bytes reach the file too.
    std::string Write(const std::string& name, const std::string& content)
    {
        std::string path = folder_ + "/" + name;
        FILE* file = fopen(path.c_str(), "wb");
        fwrite(content.data(), 1, content.size(), file);
        fclose(file);
        return path;
    }

    std::string folder_;
};

TEST(Base64, EncodeGroupsAndFill)
{
    struct Case {
        const char* bytes;
        const char* text;
    } cases[] = {{"Man", "TWFu"}, {"M", "TQ=="}, {"Ma", "TWE="}, {"", ""}, {"\xff\xfe\xfd\x00", "//79AA=="}};
    for (const Case& c : cases) {
        std::string raw(c.bytes);
        // Building raw from a char pointer stops at the zero byte, so the fourth byte is put back
        // here. The first three bytes give "//79" and the lone zero gives "AA==".
        if (std::string(c.text) == "//79AA==")
            raw.push_back('\0');
        EXPECT_EQ(c.text, Utf8(Encode64(Bytes(raw), 0, -1, 0))) << c.text;
    }
    // The arguments after the bytes are start, count and line width; a count of -1 runs to the
    // end, so start 1 encodes "an". A width of 0 puts in no line breaks.
    EXPECT_EQ("YW4=", Utf8(Encode64(Bytes("Man"), 1, -1, 0)));
    EXPECT_EQ("YQ==", Utf8(Encode64(Bytes("Man"), 1, 1, 0)));
    // A range past the end is cut to the bytes that exist.
    EXPECT_EQ("bg==", Utf8(Encode64(Bytes("Man"), 2, 50, 0)));
    EXPECT_EQ("", Utf8(Encode64(Bytes("Man"), 7, 2, 0)));
}

TEST(Base64, LineBreaks)
{
    std::string raw(1500, 'x');
    std::string text = Utf8(Encode64(Bytes(raw), 0, -1, 998));
    // 2000 characters: a leading break, then lines of 996.
    std::vector<size_t> lines;
    size_t at = 0;
    // Collects the length of each line between breaks. The break at position 0 yields the leading
    // 0, and the tail after the last break is added below: 0 + 996 + 996 + 8 = 2000.
    for (size_t next; (next = text.find("\r\n", at)) != std::string::npos; at = next + 2)
        lines.push_back(next - at);
    lines.push_back(text.size() - at);
    EXPECT_EQ((std::vector<size_t>{0, 996, 996, 8}), lines);

    std::string wrapped76 = Utf8(Encode64(Bytes(raw), 0, -1, 76));
    EXPECT_EQ("\r\n", wrapped76.substr(0, 2));
    // At width 76 the leading break is the only one, even though 2000 characters follow. The
    // search starts at index 2 to skip that break.
    EXPECT_EQ(std::string::npos, wrapped76.find('\n', 2));

    // Without bytes there is no leading break either.
    EXPECT_EQ("", Utf8(Encode64(ByteBuffer(), 0, -1, 998)));
}

TEST(Base64, DecodeStopsOutsideAlphabet)
{
    // Decoding keeps the whole bytes gathered before the first character outside the alphabet.
    // "TW\nFu" stops after two characters, 12 bits, which give "M" and drop four bits; a lone "T"
    // has 6 bits and gives nothing.
    struct Case {
        const char16_t* text;
        std::string bytes;
    } cases[] = {
        {u"TWFu", "Man"},
        {u"TQ==", "M"},
        {u"TW\nFu", "M"},
        {u"TWE=", "Ma"},
        {u"", ""},
        {u"T", ""},
        {u"//79AA==", std::string("\xff\xfe\xfd\x00", 4)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.bytes, AsString(Decode64(U16(c.text))));
}

TEST(Base64, RoundTripOfAllByteValues)
{
    std::string raw;
    for (int i = 0; i < 256; ++i)
        raw.push_back(static_cast<char>(i));
    // Dropping 0 to 5 leading bytes gives lengths 256 down to 251, so each remainder modulo 3, and
    // with it each form of fill, is met twice.
    for (size_t n = 0; n < 6; ++n) {
        std::string slice = raw.substr(n);
        EXPECT_EQ(slice, AsString(Decode64(Encode64(Bytes(slice), 0, -1, 0))));
    }
}

TEST(Digest, MD5KnownValues)
{
    // Null with a count of 0 hashes as empty input, the same digest as a valid pointer with count
    // 0 below.
    EXPECT_EQ("d41d8cd98f00b204e9800998ecf8427e", Utf8(MD5(nullptr, 0, 0)));
    const std::string abc = "xxabc";
    const unsigned char* bytes = reinterpret_cast<const unsigned char*>(abc.data());
    // Offset 2 skips "xx", so just "abc" is hashed.
    EXPECT_EQ("900150983cd24fb0d6963f7d28e17f72", Utf8(MD5(bytes, 2, 3)));
    EXPECT_EQ("d41d8cd98f00b204e9800998ecf8427e", Utf8(MD5(bytes, 0, 0)));
    const std::string fox = "The quick brown fox jumps over the lazy dog";
    EXPECT_EQ("9e107d9d372bb6826bd81d3542a419d6",
              Utf8(MD5(reinterpret_cast<const unsigned char*>(fox.data()), 0, static_cast<int>(fox.size()))));
}

TEST(Patterns, WholeTextMatchWithGroups)
{
    const StringBuffer pattern("annotation\\.((?:[a-z][a-z]*[0-9]+[a-z0-9]*))");
    // A match appends to the list without clearing it: "kept" stays first, then come the whole
    // match and the one capturing group, three in all. The inner (?:...) adds no entry.
    StringList groups;
    groups.Add(StringBuffer("kept"));
    EXPECT_TRUE(Regex(StringBuffer("annotation.abc1"), pattern, groups));
    ASSERT_EQ(3, groups.Count);
    EXPECT_EQ("annotation.abc1", Utf8(StringBuffer(groups[1])));
    EXPECT_EQ("abc1", Utf8(StringBuffer(groups[2])));

    StringList none;
    // The pattern must cover the whole text, so a leading "x " or a trailing space is enough to
    // fail, and a failed match adds nothing to the list.
    EXPECT_FALSE(Regex(StringBuffer("x annotation.abc1"), pattern, none));
    EXPECT_FALSE(Regex(StringBuffer("annotation.abc1 "), pattern, none));
    EXPECT_EQ(0, none.Count);

    EXPECT_TRUE(Regex(StringBuffer("abc"), StringBuffer("a.c")));
    EXPECT_FALSE(Regex(StringBuffer("xabc"), StringBuffer("a.c")));
}

TEST(Patterns, ParseErrorIsReportedOnStandardError)
{
    StringList groups;
    // One capture spans both calls, so the second message can be checked to start on its own line.
    // The unclosed group is reported at offset 1 for "(" and 2 for "a(".
    testing::internal::CaptureStderr();
    EXPECT_FALSE(Regex(StringBuffer("x"), StringBuffer("("), groups));
    EXPECT_FALSE(Regex(StringBuffer("x"), StringBuffer("a(")));
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(0, groups.Count);
    // ICU gives line 1 and the offset; its context texts may be empty.
    EXPECT_EQ(0u, err.find("Regular expression parse error at line 1 position 1: \"")) << err;
    EXPECT_NE(std::string::npos, err.find("\nRegular expression parse error at line 1 position 2: \"")) << err;
    EXPECT_EQ('\n', err.back());
}

TEST_F(TempFolder, StringFromFile)
{
    // A leading UTF-8 byte order mark is dropped from the text.
    EXPECT_EQ("hi", Utf8(StringFromFile(StringBuffer(Write("bom.txt", "\xef\xbb\xbfhi").c_str()))));
    EXPECT_EQ("caf\xc3\xa9", Utf8(StringFromFile(StringBuffer(Write("plain.txt", "caf\xc3\xa9").c_str()))));
    EXPECT_EQ("", Utf8(StringFromFile(StringBuffer(Write("empty.txt", "").c_str()))));
    EXPECT_EQ("", Utf8(StringFromFile(StringBuffer((folder_ + "/missing.txt").c_str()))));
    // 0xC3 needs a continuation byte but "(" follows, so the whole text is given up, including the
    // valid "ok".
    EXPECT_EQ("", Utf8(StringFromFile(StringBuffer(Write("bad.txt", "ok\xc3(").c_str()))));
    // The explicit size of 5 keeps the zero inside the literal; the loaded text ends at that zero.
    EXPECT_EQ("ab", Utf8(StringFromFile(StringBuffer(Write("nul.txt", std::string("ab\0cd", 5)).c_str()))));
    EXPECT_EQ("", Utf8(StringFromFile(StringBuffer(folder_.c_str()))));
    EXPECT_EQ("", Utf8(StringFromFile(nullptr)));
}

TEST_F(TempFolder, FilePathRoundTripAndFileSystemUse)
{
    EXPECT_EQ("dir/name", Utf8(FilePath(StringBuffer("dir/name"))));
    // Non-ASCII letters make a wrong conversion visible: the path goes from UTF-8 to UTF-16 and
    // back, and must still name the file on disk.
    const std::string name = "fichier-\xc3\xa9t\xc3\xa9.txt";
    const std::string path = Write(name, "x");
    FilePath file(StringBuffer(path.c_str()));
    EXPECT_EQ(path, file.string());
    EXPECT_TRUE(boost::filesystem::exists(file));
    EXPECT_EQ(name, Utf8(FilePath(StringBuffer(file.filename().string().c_str()))));
    // The cast selects the constructor for UTF-16 text; null gives an empty path.
    EXPECT_TRUE(FilePath(static_cast<const unsigned short*>(nullptr)).empty());
}

} // namespace
