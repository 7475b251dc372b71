/*
 * Checks how Content guesses a media type and fills in its missing forms, how MediaType splits a
 * text into parts, and how a path for a download is suggested. The sealing tests start from text,
 * bytes or an XML document, call Sealed with a media type, then read back the other forms and
 * Length. Inputs pass through T, and results come back through Utf8 for comparison as plain
 * strings. The file name tests share a fixture with a temporary folder for each test, because the
 * suggested path depends on which files are already there.
 */
#include "content.h"
#include "mediatype.h"
#include "xmlschema.h"
#include "TallixTestText.h"

#include <gtest/gtest.h>

#include <boost/filesystem.hpp>

#include <cstring>
#include <fstream>
#include <iterator>
#include <string>

using namespace Tallix;

namespace {

using TallixTest::T;
using TallixTest::Utf8;

// Copies by count, not up to a zero byte, so every byte takes part in a comparison.
std::string BytesOf(const Content& content)
{
    return std::string(static_cast<const char*>(content.Bytes), static_cast<size_t>(content.Bytes.Length));
}

// The count comes from the std::string. A literal passed directly stops at its first zero byte, so
// bytes that hold one need a string built with an explicit count.
Content FromBytes(const std::string& bytes)
{
    return Content(reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<int>(bytes.size()));
}

TEST(ContentTypes, GuessedFromWhatTheContentHolds)
{
    struct Case {
        const char16_t* text;
        const char* bytes;
        int length;
        const char* type;
    };
    // The rows fix the order of the checks: XML bytes first, then any text, then octet-stream. The
    // XML mark must stand at the very start, in lower case, and in bytes it includes the space
    // after "<?xml": five bytes are not enough, six are.
    const Case cases[] = {
        {nullptr, nullptr, 0, "application/octet-stream"},
        {u"<?xml version=\"1.0\"?><a/>", nullptr, 0, "text/xml"},
        {u"<?XML version=\"1.0\"?><a/>", nullptr, 0, "text/plain"},
        {u" <?xml", nullptr, 0, "text/plain"},
        {nullptr, "<?xml", 5, "application/octet-stream"},
        {nullptr, "<?xml ", 6, "text/xml"},
        {nullptr, "<?xmL ", 6, "application/octet-stream"},
        // XML bytes win over plain text.
        {u"plain", "<?xml ", 6, "text/xml"},
        {u"plain", "{}", 2, "text/plain"},
    };
    for (const Case& c : cases) {
        Content content(reinterpret_cast<const unsigned char*>(c.bytes), c.length);
        // Set after the bytes, so that a row can hold both forms at once and show which one
        // decides.
        content.Text = StringBuffer(T(c.text));
        EXPECT_EQ(c.type, Utf8(StringBuffer(content.GuessType()))) << c.type << " " << (c.bytes ? c.bytes : "");
    }
    // Neither Text nor Bytes is set here, so the document alone has to give text/xml. The cast
    // gives the null pointer a character type.
    Content document(XmlSchema::NewDoc(static_cast<const unsigned short*>(nullptr)));
    EXPECT_EQ("text/xml", Utf8(StringBuffer(document.GuessType())));
}

// Two separate signs make Sealed parse the text: a media type with an XML ending, or a text that
// opens with an XML declaration. Bytes and Length are filled in either way.
TEST(ContentSealing, TextBecomesBytesAndXmlWhenMarked)
{
    struct Case {
        const char16_t* text;
        const char16_t* mediaType;
        bool parsed;
    };
    const Case cases[] = {
        {u"{\"a\":1}", u"application/json", false},
        {u"<a/>", u"text/plain", false},
        {u"<a/>", u"text/xml", true},
        {u"<a/>", u"application/rdf+xml", true},
        // Only the end of the whole text counts: a parameter hides the type.
        {u"<a/>", u"text/xml; charset=utf-8", false},
        {u"<?xml version=\"1.0\"?><a/>", u"text/xml; charset=utf-8", true},
        {u"<?xml version=\"1.0\"?><a/>", nullptr, true},
    };
    for (const Case& c : cases) {
        Content content(T(c.text));
        content.Sealed(T(c.mediaType));
        const std::string text = Utf8(StringBuffer(T(c.text)));
        EXPECT_EQ(text, BytesOf(content)) << text;
        // Length counts UTF-8 bytes, not UTF-16 units. These rows are plain ASCII, where both
        // agree: {"a":1} gives 7.
        EXPECT_EQ(static_cast<int>(text.size()), content.Length) << text;
        EXPECT_EQ(c.parsed, static_cast<bool>(content.Xml)) << text;
        // A document could exist without a root element, so the root is asked for as well.
        if (content.Xml) {
            EXPECT_NE(nullptr, XmlSchema::DocumentElement(content.Xml));
        }
    }
}

TEST(ContentSealing, BytesBecomeText)
{
    Content xml(FromBytes("<r><c/></r>"));
    xml.Sealed(T(u"image/svg+xml"));
    EXPECT_EQ("<r><c/></r>", Utf8(xml.Text));
    ASSERT_TRUE(xml.Xml);
    EXPECT_EQ(11, xml.Length);

    // Not UTF-8, as most images: no text, the count as the length.
    Content image(FromBytes("\x89PNG\r\n\x1a\n\xff"));
    // 0x89 cannot start a UTF-8 character, so the first byte already rules out text. The nine
    // bytes are 0x89, P, N, G, CR, LF, 0x1A, LF and 0xFF.
    image.Sealed(T(u"image/png"));
    EXPECT_EQ("", Utf8(image.Text));
    EXPECT_EQ(9, image.Length);
    EXPECT_FALSE(image.Xml);

    // A size not announced yet is counted; the text ends at a zero byte.
    Content unknown(nullptr, -1);
    // The explicit count of 5 keeps the zero and the two bytes behind it. Length then covers all
    // five, while Text stops after "ab".
    unknown.Bytes = TallixTest::Bytes(std::string("ab\0cd", 5));
    unknown.Sealed(nullptr);
    EXPECT_EQ(5, unknown.Length);
    EXPECT_EQ("ab", Utf8(unknown.Text));
}

TEST(ContentSealing, MalformedXmlLeavesNoDocument)
{
    Content text(T(u"<?xml version=\"1.0\"?><a>"));
    EXPECT_NO_THROW(text.Sealed(T(u"text/xml")));
    EXPECT_FALSE(text.Xml);
    // 21 characters of declaration and 3 of "<a>": the failed parse does not undo the conversion
    // to bytes.
    EXPECT_EQ(24, text.Length);

    // Text that is not valid UTF-16 seals to no bytes at all.
    Content broken(T(u"<?xml \xD800"));
    // 0xD800 is the first half of a surrogate pair with no second half, so it has no UTF-8 form.
    // The valid characters before it are not kept either.
    broken.Sealed(T(u"text/xml"));
    EXPECT_EQ(0, broken.Length);
    EXPECT_EQ(0, broken.Bytes.Length);
    EXPECT_FALSE(broken.Xml);
}

// The document is written out although the type passed says text/plain, and both Bytes and Text
// receive the result.
TEST(ContentSealing, DocumentBecomesBytesWithADeclaration)
{
    Content content(XmlSchema::NewDoc(T(u"<root><child>x</child></root>")));
    EXPECT_EQ("text/xml", Utf8(StringBuffer(content.GuessType())));
    content.Sealed(T(u"text/plain"));
    const std::string bytes = BytesOf(content);
    // Position 0 means that the bytes begin with the declaration, which the source text did not
    // have. The match ends before "?>", so it does not fix what else the declaration may hold.
    EXPECT_EQ(0u, bytes.find("<?xml version=\"1.0\" encoding=\"UTF-8\""));
    EXPECT_NE(std::string::npos, bytes.find("<child>x</child>"));
    EXPECT_EQ(static_cast<int>(bytes.size()), content.Length);
    EXPECT_EQ(bytes, Utf8(content.Text));
}

// Sealed marks the content on its first call and later calls return without converting. A change
// to Text or Bytes therefore has to come before that call, or the forms no longer agree, as with
// "second, longer" here.
TEST(ContentSealing, OnlyTheFirstCallConverts)
{
    Content content(T(u"first"));
    content.Sealed(T(u"text/plain"));
    content.Text = StringBuffer("second, longer");
    content.Sealed(T(u"text/plain"));
    EXPECT_EQ("first", BytesOf(content));
    EXPECT_EQ(5, content.Length);

    // An empty content is only marked: bytes set later stay unconverted.
    Content empty;
    empty.Sealed(nullptr);
    empty.Bytes = TallixTest::Bytes("<?xml version=\"1.0\"?><a/>");
    empty.Sealed(T(u"text/xml"));
    EXPECT_EQ(0, empty.Length);
    EXPECT_FALSE(empty.Xml);

    // A copy carries the mark.
    Content copy(content);
    copy.Text = StringBuffer("third");
    copy.Sealed(nullptr);
    EXPECT_EQ("first", BytesOf(copy));
}

TEST(MediaTypes, Parsing)
{
    struct Case {
        const char16_t* text;
        const char* essence;
        const char* type;
        const char* subtype;
        bool isXml;
        const char* parameters;
    };
    // Essence is everything before the first ';', with its spaces kept, and Type is everything
    // before the '/', or the whole text without one. Parameters are split at ';' and trimmed, and
    // blank ones are dropped, so the first row leaves two of three. IsXml respects case: "XML"
    // does not count.
    const Case cases[] = {
        {u"text/html ; charset=utf-8;  ;level=1 ", "text/html ", "text", "html ", false, "charset=utf-8|level=1"},
        {u"image/svg+xml", "image/svg+xml", "image", "svg+xml", true, ""},
        {u"text/xml;charset=x", "text/xml", "text", "xml", true, "charset=x"},
        {u"application/XML", "application/XML", "application", "XML", false, ""},
        {u"text", "text", "text", "", false, ""},
        // The '/' is looked for in the whole text; a ';' before it leaves
        // no subtype.
        {u"text;a/b", "text", "text;a", "", false, "a/b"},
        {u"", "", "", "", false, ""},
        {u";;", "", ";;", "", false, ""},
    };
    for (const Case& c : cases) {
        // A new object for each row, because parameters from an earlier text would stay in a
        // reused one.
        const MediaType type(T(c.text));
        const std::string text = Utf8(StringBuffer(T(c.text)));
        EXPECT_EQ(text, Utf8(type.Value)) << text;
        EXPECT_EQ(c.essence, Utf8(type.Essence)) << text;
        EXPECT_EQ(c.type, Utf8(type.Type)) << text;
        EXPECT_EQ(c.subtype, Utf8(type.Subtype)) << text;
        EXPECT_EQ(c.isXml, type.IsXml) << text;
        std::string parameters;
        for (int i = 0; i < type.Parameters.Count; ++i)
            parameters += (i ? "|" : "") + Utf8(StringBuffer(type.Parameters[i]));
        EXPECT_EQ(c.parameters, parameters) << text;
    }
}

TEST(MediaTypes, DefaultAndRepeatedSetTo)
{
    MediaType type;
    EXPECT_EQ("application/octet-stream", Utf8(type.Value));
    EXPECT_EQ("application/octet-stream", Utf8(type.Essence));
    EXPECT_EQ("application", Utf8(type.Type));
    EXPECT_EQ("octet-stream", Utf8(type.Subtype));
    EXPECT_EQ(0, type.Parameters.Count);

    // Each call replaces the type and subtype, so "xml" from the last one remains, while a=1 and
    // b=2 are both kept.
    type.SetTo(T(u"text/plain; a=1"));
    type.SetTo(T(u"text/html; b=2"));
    type.SetTo(T(u"text/xml"));
    EXPECT_EQ("xml", Utf8(type.Subtype));
    EXPECT_TRUE(type.IsXml);
    // Parameters add up; a text without ';' leaves them.
    ASSERT_EQ(2, type.Parameters.Count);
    EXPECT_EQ("a=1", Utf8(StringBuffer(type.Parameters[0])));
    EXPECT_EQ("b=2", Utf8(StringBuffer(type.Parameters[1])));
}

// SetUp and TearDown run around each test, also when an ASSERT ends it early, so files made by one
// test cannot change the names suggested in another.
class SuggestedFileNames : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Each '%' becomes a random hexadecimal digit, which keeps test runs at the same time
        // apart.
        folder_ = boost::filesystem::temp_directory_path() / boost::filesystem::unique_path("tallix-names-%%%%%%%%");
        boost::filesystem::create_directories(folder_);
    }
    void TearDown() override { boost::filesystem::remove_all(folder_); }

    std::string Folder() const { return folder_.string(); }
    // The folder is a parameter so that tests can also pass it with a closing '/', which must not
    // be doubled in the result.
    std::string Suggest(const char16_t* disposition, const char16_t* mediaType, const std::string& folder) const
    {
        return Utf8(MediaType::SuggestFileName(T(disposition), T(mediaType), StringBuffer(folder.c_str())));
    }
    std::string Suggest(const char16_t* disposition, const char16_t* mediaType) const
    {
        return Suggest(disposition, mediaType, Folder());
    }
    // The temporary stream closes at the end of the statement, so the file is complete before the
    // next call looks at the folder.
    void Touch(const std::string& name) const { std::ofstream(Folder() + "/" + name) << "kept"; }

    boost::filesystem::path folder_;
};

TEST_F(SuggestedFileNames, NameFromTheDisposition)
{
    struct Case {
        const char16_t* disposition;
        const char* name;
    };
    // An unquoted name ends at a space or ';', a quoted one at its closing quote or the end of the
    // text. A backslash and the character after it become a single '_': a\"b?.txt gives a_b_.txt.
    // Replacing '/' keeps "../../etc/passwd" one name inside the folder, and ':' is left alone.
    const Case cases[] = {
        {u"attachment; filename=\"a\\\"b?.txt\"", "a_b_.txt"},
        {u"attachment; filename=report final.pdf", "report"},
        {u"attachment; filename=x.txt;size=3", "x.txt"},
        {u"ATTACHMENT; FileName=Mixed.TXT", "Mixed.TXT"},
        {u"inline;myfilename=word.txt", "word.txt"},
        {u"attachment; filename=\"no end", "no end"},
        {u"attachment; filename=\"ends\\", "ends_"},
        {u"attachment; filename=\"a*b/c<d>e|f\\\\g\"", "a_b_c_d_e_f_g"},
        {u"attachment; filename=a:b.txt", "a:b.txt"},
        // Control characters have no place in a file name.
        {u"attachment; filename=\"tab\there\u0001\u007F\u0085.txt\"", "tab_here___.txt"},
        {u"attachment; filename=\"../../etc/passwd\"", ".._.._etc_passwd"},
    };
    // A name from the disposition is used without adding an extension: "report" stays as it is
    // although the media type is text/plain.
    for (const Case& c : cases)
        EXPECT_EQ(Folder() + "/" + c.name, Suggest(c.disposition, u"text/plain")) << c.name;
    EXPECT_EQ(Folder() + "/x.txt", Suggest(u"filename=x.txt", nullptr, Folder() + "/"));
}

TEST_F(SuggestedFileNames, NameFromTheMediaType)
{
    struct Case {
        const char16_t* disposition;
        const char16_t* mediaType;
        const char* name;
    };
    // These dispositions yield no usable name, so "download" and an extension for the media type
    // take over. "filename*=" does not match because '=' must follow "filename" directly, and in
    // the last row the unquoted name ends at its leading space, before it has begun. Media types
    // match in any case but exactly otherwise: "text/plain " falls back to ".file".
    const Case cases[] = {
        {nullptr, u"IMAGE/JPEG", "download.jpg"},
        {u"attachment", u"text/plain", "download.txt"},
        {u"attachment; filename*=UTF-8''x.txt", u"application/vnd.orvel.folioset", "download.folioset"},
        {u"", u"application/x-unknown", "download.file"},
        {u"", u"text/plain ", "download.file"},
        {u"", nullptr, "download.file"},
        // Names that would point at the folder or above it.
        {u"attachment; filename=.", u"image/png", "download.png"},
        {u"attachment; filename=\"..\"", u"image/gif", "download.gif"},
        {u"attachment; filename=\"\"", u"text/html", "download.html"},
        {u"attachment; filename= late.txt", u"application/zip", "download.zip"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Folder() + "/" + c.name, Suggest(c.disposition, c.mediaType)) << c.name;
    EXPECT_EQ(Folder() + "/download.svg", Suggest(nullptr, u"image/svg+xml", Folder() + "/"));
}

// A taken name gets a number in brackets before its extension, or at the end without one, as with
// README. The media type is image/jpeg throughout, yet report.pdf keeps its own extension.
TEST_F(SuggestedFileNames, AnExistingFileIsNeverChosen)
{
    Touch("download.jpg");
    Touch("report.pdf");
    Touch("README");
    const struct {
        const char16_t* disposition;
        const char* stem;
        const char* extension;
    } cases[] = {
        {nullptr, "download(", ").jpg"},
        {u"attachment; filename=report.pdf", "report(", ").pdf"},
        {u"attachment; filename=README", "README(", ")"},
    };
    for (const auto& c : cases) {
        const std::string path = Suggest(c.disposition, u"image/jpeg");
        const std::string stem = Folder() + "/" + c.stem;
        ASSERT_EQ(0u, path.find(stem)) << path;
        // Strictly greater, so at least one character stands between the brackets. An empty number
        // would otherwise pass the digit check below.
        ASSERT_GT(path.size(), stem.size() + strlen(c.extension)) << path;
        EXPECT_EQ(c.extension, path.substr(path.size() - strlen(c.extension))) << path;
        const std::string number = path.substr(stem.size(), path.size() - stem.size() - strlen(c.extension));
        EXPECT_EQ(std::string::npos, number.find_first_not_of("0123456789")) << path;
        EXPECT_FALSE(boost::filesystem::exists(path)) << path;
    }
    // Nothing was overwritten or made.
    std::ifstream kept(Folder() + "/report.pdf");
    std::string text;
    kept >> text;
    EXPECT_EQ("kept", text);
    EXPECT_EQ(3, std::distance(boost::filesystem::directory_iterator(folder_), boost::filesystem::directory_iterator()));
}

} // namespace
