/*
 * Checks the Base64 coder in memory, as string helpers and on whole files. The helpers encode and
 * decode size the buffers and turn results into strings, so the tests can be tables of text and
 * bytes. PageEndBytes supplies text that ends at a page boundary, for the checks that decoding
 * stops at the given length. The file tests use a temporary folder and look at both the returned
 * code and what is left on disk.
 */
#include "base64helper.h"

#include "PageEndBytes.h"
#include "XmlStreamsTestSupport.h"

#include <cstring>
#include <vector>

using namespace xmlstreams_test;

namespace {

std::string encode(const std::string& bytes)
{
    // Each started group of three bytes gives four characters, plus one spare: 4 bytes need 4 * 2
    // + 1 = 9.
    std::vector<char> out(4 * ((bytes.size() + 2) / 3) + 1, '\0');
    unsigned length = 0;
    EXPECT_TRUE(encode64(reinterpret_cast<const unsigned char*>(bytes.data()),
                         static_cast<unsigned>(bytes.size()), out.data(),
                         static_cast<unsigned>(out.size()), &length));
    return std::string(out.data(), length);
}

// Decoded bytes, or "<false>" when the decoder refuses the text.
std::string decode(const std::string& text)
{
    // Three bytes for each whole group and three to spare, so the buffer is not empty even for
    // empty text. Five characters give 3 * 1 + 3 = 6.
    std::vector<unsigned char> out(3 * (text.size() / 4) + 3);
    // A starting value no case expects, so a decoder that answers true without setting the length
    // would be noticed.
    unsigned length = 12345;
    if (!decode64(text.c_str(), static_cast<unsigned>(text.size()), out.data(), &length))
        return "<false>";
    return std::string(reinterpret_cast<const char*>(out.data()), length);
}

} // namespace

TEST(Base64Coding, EncodesGroupsWithPadding)
{
    // The row with a zero byte passes its length explicitly, as a plain literal would end at that
    // byte.
    struct { std::string bytes, text; } cases[] = {
        {"abc", "YWJj"},
        {"ab", "YWI="},
        {"a", "YQ=="},
        {"", ""},
        {std::string("\xff\x00\xfe\x01", 4), "/wD+AQ=="},
        {"Many hands make light work.", "TWFueSBoYW5kcyBtYWtlIGxpZ2h0IHdvcmsu"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(encode(c.bytes), c.text) << c.bytes;
}

TEST(Base64Coding, EncoderRefusesSmallBufferButReportsLength)
{
    // One byte encodes to four characters, which do not fit into three. The length must be
    // reported all the same, so a caller can learn the size it needs.
    char out[3];
    unsigned length = 0;
    EXPECT_FALSE(encode64(reinterpret_cast<const unsigned char*>("a"), 1, out, 3, &length));
    EXPECT_EQ(length, 4u);
}

TEST(Base64Coding, DecodesWhatItEncodesForEveryByteValue)
{
    std::string all;
    for (int i = 0; i < 256; ++i)
        all += static_cast<char>(i);
    // The lengths 256, 255, 254 and 253 leave remainders 1, 0, 2 and 1 when divided by three, so
    // no padding, one sign and two signs all occur.
    for (size_t cut = 0; cut < 4; ++cut)
        EXPECT_EQ(decode(encode(all.substr(cut))), all.substr(cut));
}

TEST(Base64Coding, DecoderCases)
{
    struct { std::string text, bytes; } cases[] = {
        {"YWJj", "abc"},
        {"+ YWJj", "abc"},           // the "+ " lead-in is skipped
        {"YQ==YWJj", "aabc"},        // decoding goes on after a padded group
        {"YWI=", "ab"},
        {"YW", ""},                  // shorter than a group: nothing, but true
        {"", "<false>"},
        {"YW\nJj", "<false>"},       // no line breaks
        {"YW Jj", "<false>"},
        {"Y=Jj", "<false>"},         // '=' only in the last two places
        {"YWJ\xc3", "<false>"},
        {"YWJjY", "abc"},            // trailing characters short of a group are ignored
    };
    for (const auto& c : cases)
        EXPECT_EQ(decode(c.text), c.bytes) << c.text;
}

// A lone "+" is no lead-in but a text shorter than a group, so it decodes to nothing. "+ " is a
// whole lead-in with empty text behind it and is refused like "".
TEST(Base64Coding, DecoderReadsNothingPastItsLength)
{
    // The same answers as for terminated text, from bytes that end a page.
    struct { std::string text, bytes; } cases[] = {
        {"", "<false>"}, {"+", ""}, {"+ ", "<false>"}, {"+ Y", ""},
        {"YW", ""}, {"YWJj", "abc"}, {"+ YWJj", "abc"}, {"YWJjY", "abc"},
    };
    for (const auto& c : cases) {
        ASSERT_EQ(decode(c.text), c.bytes) << c.text;
        PageEndBytes text(c.text);
        // Eight bytes are enough, since no row decodes to more than three.
        unsigned char out[8];
        unsigned length = 12345;
        const bool ok = decode64(text.data(), static_cast<unsigned>(c.text.size()), out, &length);
        EXPECT_EQ(ok ? std::string(reinterpret_cast<const char*>(out), length) : "<false>", c.bytes) << c.text;
    }
}

TEST(Base64Coding, StringHelpersPutThePrefixFirst)
{
    const unsigned char bytes[] = {'a', 'b', 'c'};
    EXPECT_EQ(narrow(ConvertRawBytesIntoBase64String(bytes, 3, "data:;base64,")),
              "data:;base64,YWJj");
    EXPECT_EQ(narrow(ConvertRawBytesIntoBase64String(bytes, 0, "p:")), "p:");
    EXPECT_EQ(narrow(ConvertRawBytesIntoBase64String(bytes, 1, "")), "YQ==");
}

class Base64Files : public TempFolderTest {};

TEST_F(Base64Files, DecodesLargeTextIntoAFile)
{
    std::string bytes;
    // The values repeat only after 251 bytes, so pieces written twice or out of order would show.
    // 20000 bytes become 26668 characters, the last group padded.
    for (int i = 0; i < 20000; ++i)
        bytes += static_cast<char>(i * 7 % 251);
    std::string text = encode(bytes);
    EXPECT_EQ(decode64ToFile(file("out.bin"), text.c_str(), static_cast<unsigned>(text.size())),
              S_OK);
    EXPECT_EQ(read("out.bin"), bytes);

    std::string prefixed = "+ " + encode("abc");
    // The length counts the lead-in: two characters and one group of four.
    EXPECT_EQ(decode64ToFile(file("p.bin"), prefixed.c_str(), 6), S_OK);
    EXPECT_EQ(read("p.bin"), "abc");

    EXPECT_EQ(decode64ToFile(file("short.bin"), "YW", 2), S_OK);
    EXPECT_EQ(read("short.bin"), "");
}

TEST_F(Base64Files, FileDecoderReadsNothingPastItsLength)
{
    // decode64 refuses "" and "+ ", but here they succeed and leave an empty file.
    for (const std::string& lead : {std::string("+"), std::string("+ "), std::string("")}) {
        PageEndBytes text(lead);
        EXPECT_EQ(decode64ToFile(file("lead.bin"), text.data(), static_cast<unsigned>(lead.size())), S_OK) << lead;
        EXPECT_EQ(read("lead.bin"), "") << lead;
    }
    PageEndBytes prefixed("+ YWJj");
    EXPECT_EQ(decode64ToFile(file("p.bin"), prefixed.data(), 6), S_OK);
    EXPECT_EQ(read("p.bin"), "abc");
}

TEST_F(Base64Files, BadTextLeavesNoFileBehind)
{
    // 9000 bytes fill 12000 characters without padding, so the bad group comes after thousands of
    // good ones, and the file must still be gone afterwards.
    std::string text = encode(std::string(9000, 'x')) + "!!!!";
    EXPECT_EQ(decode64ToFile(file("bad.bin"), text.c_str(), static_cast<unsigned>(text.size())),
              E_FAIL);
    EXPECT_FALSE(exists("bad.bin"));
    // A file that cannot be created gives a different code from text that cannot be decoded.
    EXPECT_EQ(decode64ToFile(file("missing/x.bin"), "YWJj", 4), E_INVALIDARG);
}

TEST_F(Base64Files, EncodesAWholeFile)
{
    // The old text must be replaced and not added to, which the first successful call shows.
    CAtlStringA text("old");
    EXPECT_EQ(ConvertBinaryFileToBase64String(file("none.bin"), text, "data:;base64,"),
              E_INVALIDARG);
    write("a.bin", "abcd");
    EXPECT_EQ(ConvertBinaryFileToBase64String(file("a.bin"), text, "data:;base64,"), S_OK);
    EXPECT_EQ(narrow(text), "data:;base64,YWJjZA==");
    write("empty.bin", "");
    EXPECT_EQ(ConvertBinaryFileToBase64String(file("empty.bin"), text, "p"), S_OK);
    EXPECT_EQ(narrow(text), "p");
}
