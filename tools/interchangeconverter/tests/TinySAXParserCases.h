// One table of documents with what each build of the XML reader must make
// of them, and the tests that run it. Both builds' test programs include
// this file, so every row is checked against both forms.
#pragma once

#include "TinySAXTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace saxtest {

// A const at namespace scope has internal linkage, so each source file that includes this header
// gets its own copy without a clash at link time.
const std::string kHeader = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";

struct ParserCase
{
    // Shown through SCOPED_TRACE, so it is what identifies a failing row.
    const char* label;
    std::string document;
    // In the rows below, input that ends inside an element's content gives E_UNEXPECTED, while
    // input that ends inside a tag, a comment or a CDATA section gives E_INVALIDARG, as malformed
    // markup does. A zero byte in the text counts as the end of the input.
    HRESULT interchangeResult;
    // The calls in order, written without separators. S and E carry the parent's path and the
    // name, S also the attributes; B carries the path including the element itself, then the text.
    // So <a x="1">t</a> logs S(,a,x=1)B(/a,t)E(,a), with an empty path for the root. On failure
    // the log still holds what was reported before it.
    std::string interchangeLog;
    HRESULT legacyResult;
    std::string legacyLog;
};

inline std::vector<ParserCase> ParserCases()
{
    // This name and the next sit on either side of the length limit: 199 bytes are accepted and
    // 200 refused, for elements and attributes alike.
    const std::string n199(199, 'n');
    const std::string n200(200, 'n');
    // Four times the 5000 bytes at which the refill tests place the window's end. The text must
    // still arrive in a single B.
    const std::string longText(20000, 't');
    // The builds differ in five rows. The interchange form drops text that is all whitespace,
    // hands over a CDATA section as one R with its path, and accepts a bracket inside such a
    // section and a comment inside an element. The legacy form reports the whitespace, hands over
    // the section in three R calls including its delimiters, and refuses the other two. References
    // are decoded once, so &amp;lt; gives &lt;, and one that names no character stays as written.
    return {
        {"calling order", kHeader + "<a x=\"1\"><b/>text</a>", S_OK,
         "S(,a,x=1)S(/a,b)E(/a,b)B(/a,text)E(,a)", S_OK,
         "S(,a,x=1)S(/a,b)E(/a,b)B(/a,text)E(,a)"},
        {"nested paths", kHeader + "<a><b><c/></b></a>", S_OK,
         "S(,a)S(/a,b)S(/a/b,c)E(/a/b,c)E(/a,b)E(,a)", S_OK,
         "S(,a)S(/a,b)S(/a/b,c)E(/a/b,c)E(/a,b)E(,a)"},
        {"header with apostrophes and spacing", "\n <?xml version='1.0' encoding='UTF-16' ?><a/>",
         S_OK, "S(,a)E(,a)", S_OK, "S(,a)E(,a)"},
        {"whitespace inside tags", kHeader + "<a  x = \"1\"\ty='2'  ></a >", S_OK,
         "S(,a,x=1,y=2)E(,a)", S_OK, "S(,a,x=1,y=2)E(,a)"},
        {"nothing after the root is read", kHeader + "<a/>garbage <", S_OK, "S(,a)E(,a)", S_OK,
         "S(,a)E(,a)"},
        {"header only", kHeader + "  \n", E_INVALIDARG, "", E_INVALIDARG, ""},
        {"no header", "<a/>", E_INVALIDARG, "", E_INVALIDARG, ""},
        {"byte-order mark", "\xEF\xBB\xBF" + kHeader + "<a/>", E_INVALIDARG, "", E_INVALIDARG, ""},
        {"header name is case-sensitive", "<?XML version=\"1.0\"?><a/>", E_INVALIDARG, "",
         E_INVALIDARG, ""},
        {"comment before the root", kHeader + "<!-- c --><a/>", E_INVALIDARG, "", E_INVALIDARG,
         ""},
        {"two spaces of content", kHeader + "<a>  </a>", S_OK, "S(,a)E(,a)", S_OK,
         "S(,a)B(/a,  )E(,a)"},
        {"leading whitespace of text", kHeader + "<a> x </a>", S_OK, "S(,a)B(/a, x )E(,a)", S_OK,
         "S(,a)B(/a, x )E(,a)"},
        {"a blank after a child starts the next text", kHeader + "<a>Hello <b>bold</b> after</a>", S_OK,
         "S(,a)B(/a,Hello )S(/a,b)B(/a/b,bold)E(/a,b)B(/a, after)E(,a)", S_OK,
         "S(,a)B(/a,Hello )S(/a,b)B(/a/b,bold)E(/a,b)B(/a, after)E(,a)"},
        {"whitespace between elements", kHeader + "<a>\n <b/>\n</a>", S_OK,
         "S(,a)S(/a,b)E(/a,b)E(,a)", S_OK, "S(,a)B(/a,\n )S(/a,b)E(/a,b)B(/a,\n)E(,a)"},
        {"the five entities", kHeader + "<a>&lt;&gt;&amp;&quot;&apos;</a>", S_OK,
         "S(,a)B(/a,<>&\"')E(,a)", S_OK, "S(,a)B(/a,<>&\"')E(,a)"},
        {"entities are decoded once", kHeader + "<a>&amp;lt;</a>", S_OK, "S(,a)B(/a,&lt;)E(,a)",
         S_OK, "S(,a)B(/a,&lt;)E(,a)"},
        {"other references pass through", kHeader + "<a>&foo;&am</a>", S_OK,
         "S(,a)B(/a,&foo;&am)E(,a)", S_OK, "S(,a)B(/a,&foo;&am)E(,a)"},
        {"character references become UTF-8", kHeader + "<a v='&#x4E2D;&#60;'>&#65;caf&#233; &#x4e2d;&#X1F600;</a>",
         S_OK, "S(,a,v=\xE4\xB8\xAD<)B(/a,Acaf\xC3\xA9 \xE4\xB8\xAD\xF0\x9F\x98\x80)E(,a)", S_OK,
         "S(,a,v=\xE4\xB8\xAD<)B(/a,Acaf\xC3\xA9 \xE4\xB8\xAD\xF0\x9F\x98\x80)E(,a)"},
        {"references that name no character pass through",
         kHeader + "<a>&#0;&#xD800;&#x110000;&#;&#x;&#65&#00000065;&#12a;</a>", S_OK,
         "S(,a)B(/a,&#0;&#xD800;&#x110000;&#;&#x;&#65&#00000065;&#12a;)E(,a)", S_OK,
         "S(,a)B(/a,&#0;&#xD800;&#x110000;&#;&#x;&#65&#00000065;&#12a;)E(,a)"},
        {"ampersand just before the end tag", kHeader + "<a>x&</a>", S_OK, "S(,a)B(/a,x&)E(,a)",
         S_OK, "S(,a)B(/a,x&)E(,a)"},
        {"double quotes inside apostrophes", kHeader + "<a v='say \"hi\"'/>", S_OK,
         "S(,a,v=say \"hi\")E(,a)", S_OK, "S(,a,v=say \"hi\")E(,a)"},
        {"quot entity inside double quotes", kHeader + "<a v=\"&quot;x&quot;\"/>", S_OK,
         "S(,a,v=\"x\")E(,a)", S_OK, "S(,a,v=\"x\")E(,a)"},
        {"199-byte names", kHeader + "<" + n199 + " " + n199 + "='1'/>", S_OK,
         "S(," + n199 + "," + n199 + "=1)E(," + n199 + ")", S_OK,
         "S(," + n199 + "," + n199 + "=1)E(," + n199 + ")"},
        {"200-byte element name", kHeader + "<" + n200 + "/>", E_INVALIDARG, "", E_INVALIDARG,
         ""},
        {"200-byte attribute name", kHeader + "<a " + n200 + "='1'/>", E_INVALIDARG, "",
         E_INVALIDARG, ""},
        {"different end tag", kHeader + "<a></b>", E_INVALIDARG, "S(,a)", E_INVALIDARG, "S(,a)"},
        {"slash without closing bracket", kHeader + "<a/ >", E_INVALIDARG, "", E_INVALIDARG, ""},
        {"attribute without equals sign", kHeader + "<a x \"1\"/>", E_INVALIDARG, "",
         E_INVALIDARG, ""},
        {"unquoted value", kHeader + "<a x=1/>", E_INVALIDARG, "", E_INVALIDARG, ""},
        {"wrong closing quote", kHeader + "<a x=\"1'/>", E_INVALIDARG, "", E_INVALIDARG, ""},
        {"cut off inside content", kHeader + "<a>text", E_UNEXPECTED, "S(,a)B(/a,text)",
         E_UNEXPECTED, "S(,a)B(/a,text)"},
        {"cut off inside a tag", kHeader + "<a x=\"1", E_INVALIDARG, "", E_INVALIDARG, ""},
        {"cut off after the element name", kHeader + "<a", E_INVALIDARG, "", E_INVALIDARG, ""},
        {"zero byte ends the text", kHeader + std::string("<a>x\0y</a>", 10), E_UNEXPECTED,
         "S(,a)B(/a,x)", E_UNEXPECTED, "S(,a)B(/a,x)"},
        {"CDATA section", kHeader + "<a><![CDATA[<x>&amp;]]></a>", S_OK,
         "S(,a)R(/a,<x>&amp;)E(,a)", S_OK, "S(,a)R(<![CDATA[)R(<x>&amp;)R(]]>)E(,a)"},
        {"bracket inside a CDATA section", kHeader + "<a><![CDATA[a]b]]]></a>", S_OK,
         "S(,a)R(/a,a]b])E(,a)", E_INVALIDARG, "S(,a)"},
        {"unterminated CDATA section", kHeader + "<a><![CDATA[abc", E_INVALIDARG, "S(,a)",
         E_INVALIDARG, "S(,a)"},
        {"comment inside an element", kHeader + "<a><!-- x -- y -->t</a>", S_OK,
         "S(,a)B(/a,t)E(,a)", E_INVALIDARG, "S(,a)"},
        {"unterminated comment", kHeader + "<a><!-- x </a>", E_INVALIDARG, "S(,a)", E_INVALIDARG,
         "S(,a)"},
        {"other markup after <!", kHeader + "<a><!DOCTYPE a></a>", E_INVALIDARG, "S(,a)",
         E_INVALIDARG, "S(,a)"},
        {"long text is delivered whole", kHeader + "<a>" + longText + "</a>", S_OK,
         "S(,a)B(/a," + longText + ")E(,a)", S_OK, "S(,a)B(/a," + longText + ")E(,a)"},
    };
}

// The macro must be set just as it was for the parser under test. Otherwise the five differing
// rows are compared with the other build's column.
inline HRESULT ExpectedResult(const ParserCase& row)
{
#ifdef FOLIOSET_TINYSAX_LEGACY
    return row.legacyResult;
#else
    return row.interchangeResult;
#endif
}

// The reference points into the row, so it must not be used after the row is gone.
inline const std::string& ExpectedLog(const ParserCase& row)
{
#ifdef FOLIOSET_TINYSAX_LEGACY
    return row.legacyLog;
#else
    return row.interchangeLog;
#endif
}

TEST(TinySAXParser, ReadsEachDocumentOfTheTable)
{
    // The range-based for keeps the returned vector alive for the whole loop, so the rows may be
    // taken by reference.
    for (const ParserCase& row : ParserCases()) {
        SCOPED_TRACE(row.label);
        CRecordingNotifier notifier;
        int readsAfterEnd = 0;
        EXPECT_EQ(Parse(row.document, notifier, &readsAfterEnd), ExpectedResult(row));
        // Compared for failing documents too, which pins how far the parser got: <a></b> must
        // report the start of a and not its end.
        EXPECT_EQ(notifier.log, ExpectedLog(row));
        EXPECT_EQ(readsAfterEnd, 0);
    }
}

// Every construct is moved across the point where the window is refilled
// and must read exactly as it does in a small document.
TEST(TinySAXParser, ReadsAcrossTheWindowRefillAsInASmallDocument)
{
    // Chosen to be cut at awkward points: &quox; differs from &quot; only in its last letter, and
    // an ampersand may be followed at once by an end tag. That tag closes the root, so the <a>
    // after it is never read.
    const std::vector<std::string> constructs = {
        "<![CDATA[q]]>", "&amp;", "&quot;", "&quox;", "x&</a><a>",
        "<" + std::string(199, 'n') + " v='&apos;1&lt;'/>", "<b></b>"};
    const std::string opening = kHeader + "<a>";
    for (const std::string& construct : constructs) {
        CRecordingNotifier small;
        // The short document is the reference. The p before the construct makes its text start as
        // the padded text does, so one log can be turned into the other.
        const HRESULT smallResult = Parse(opening + "p" + construct + "</a>", small);
        // Slides the construct byte by byte over the end of a 5000-byte window. The 13-byte CDATA
        // section ends at byte 4997 for start 4985, is cut at 4990, and lies wholly behind the
        // edge from 5000 on.
        for (size_t start = 4985; start <= 5010; ++start) {
            SCOPED_TRACE(construct + " at byte " + std::to_string(start));
            // The opening is 42 bytes long, so start 4985 takes 4943 bytes of padding. A start
            // smaller than the opening would wrap around.
            const std::string padding(start - opening.size(), 'p');
            CRecordingNotifier large;
            int readsAfterEnd = 0;
            EXPECT_EQ(Parse(opening + padding + construct + "</a>", large, &readsAfterEnd),
                      smallResult);
            std::string expected = small.log;
            // Puts the whole padding in place of the single p. The 6 is the length of the searched
            // text, so both must change together.
            expected.replace(expected.find("B(/a,p"), 6, "B(/a," + padding);
            EXPECT_EQ(large.log, expected);
            EXPECT_EQ(readsAfterEnd, 0);
        }
    }
}

TEST(TinySAXParser, DocumentCutOffAtTheEndOfTheWindowFails)
{
    const std::string opening = kHeader + "<a>";
    const std::string content = opening + std::string(5000 - opening.size(), 'p');
    // The four bytes of the unfinished tag bring 4996 up to 5000, so the input and the window end
    // together, once in content and once in a tag. The reader must see the end instead of going on
    // in stale bytes.
    const std::string inTag = opening + std::string(4996 - opening.size(), 'p') + "<b x";
    struct Row { const char* label; std::string document; HRESULT result; };
    for (const Row& row : {Row{"content", content, E_UNEXPECTED},
                           Row{"tag", inTag, E_INVALIDARG}}) {
        SCOPED_TRACE(row.label);
        // Guards the arithmetic above: with any other length the end would miss the edge and the
        // test would pass without testing it.
        ASSERT_EQ(row.document.size(), 5000u);
        CRecordingNotifier notifier;
        int readsAfterEnd = 0;
        EXPECT_EQ(Parse(row.document, notifier, &readsAfterEnd), row.result);
        EXPECT_EQ(readsAfterEnd, 0);
    }
}

TEST(TinySAXParser, NotifierFailureEndsTheParseAtOnce)
{
    const std::string document = kHeader + "<a>t<b/></a>";
    struct Row { char failAt; const char* log; };
    // The refused call is itself the last entry of each log, and no end calls follow for elements
    // still open. The first E belongs to b, so the third row stops before a is closed.
    for (const Row& row : {Row{'S', "S(,a)"}, Row{'B', "S(,a)B(/a,t)"},
                           Row{'E', "S(,a)B(/a,t)S(/a,b)E(/a,b)"}}) {
        SCOPED_TRACE(row.failAt);
        CRecordingNotifier notifier;
        notifier.failAt = row.failAt;
        // The notifier's own error code must come back unchanged.
        EXPECT_EQ(Parse(document, notifier), E_ABORT);
        EXPECT_EQ(notifier.log, row.log);
    }
}

TEST(TinySAXParser, RefusesMissingStreamOrNotifier)
{
    CRecordingNotifier notifier;
    // The stream is reference counted, so it is made with new and given up with Release, not with
    // delete.
    CBytesStream* stream = new CBytesStream(kHeader + "<a/>");
    CTinySAXParser first;
    EXPECT_EQ(first.ParseFile(nullptr, &notifier), E_INVALIDARG);
    // A second parser, so that nothing left over from the first refusal can decide this one.
    CTinySAXParser second;
    EXPECT_EQ(second.ParseFile(stream, nullptr), E_INVALIDARG);
    stream->Release();
    // The arguments must be checked before anything is reported.
    EXPECT_EQ(notifier.log, "");
}

// Elements nested past the reader's limit end the parse with a reason
// instead of exhausting the stack; up to the limit they read as usual.
TEST(TinySAXParser, DeepNestingIsRefusedWithItsReason)
{
    // Builds depth elements, each the only child of the one before, and closes them all, so depth
    // is the only thing that can make the parse fail.
    const auto nested = [](size_t depth) {
        std::string document = kHeader;
        for (size_t i = 0; i < depth; ++i)
            document += "<g>";
        for (size_t i = 0; i < depth; ++i)
            document += "</g>";
        return document;
    };
    CRecordingNotifier atLimit;
    // The limit itself is still allowed: exactly kMaxDepth elements must parse.
    CBytesStream* stream = new CBytesStream(nested(CTinySAXParser::kMaxDepth));
    CTinySAXParser parser;
    EXPECT_EQ(parser.ParseFile(stream, &atLimit), S_OK);
    stream->Release();
    EXPECT_EQ(parser.Problem(), ParseProblem::None);

    CRecordingNotifier deep;
    // Has to stay above kMaxDepth if that is ever raised.
    stream = new CBytesStream(nested(50000));
    CTinySAXParser refusing;
    EXPECT_EQ(refusing.ParseFile(stream, &deep), E_INVALIDARG);
    stream->Release();
    // E_INVALIDARG is also the result for malformed markup, so only the recorded problem tells the
    // two apart.
    EXPECT_EQ(refusing.Problem(), ParseProblem::TooDeep);
    // Converted to a string so that the characters are compared and not the pointers. The wording
    // is fixed here, so a changed message needs a change in this line.
    EXPECT_EQ(std::string(CTinySAXParser::Describe(refusing.Problem())), "elements are nested too deeply");
}

// Each failure names its kind, for the converters' messages.
TEST(TinySAXParser, AFailedParseTellsWhatWentWrong)
{
    // The problem is grouped differently from the result code: both cut-off documents are
    // CutShort, although the table above expects E_UNEXPECTED in content and E_INVALIDARG in a
    // tag.
    struct Row { const char* label; std::string document; ParseProblem problem; };
    const Row rows[] = {
        {"well formed", kHeader + "<a><b/></a>", ParseProblem::None},
        {"cut short in content", kHeader + "<a><b>text", ParseProblem::CutShort},
        {"cut short in a tag", kHeader + "<a><b x=\"1", ParseProblem::CutShort},
        {"mismatched tags", kHeader + "<a><b></c></a>", ParseProblem::MismatchedTags},
        {"unquoted value", kHeader + "<a x=1></a>", ParseProblem::BadMarkup},
        {"no header", "<a/>", ParseProblem::BadMarkup},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        CRecordingNotifier notifier;
        CBytesStream* stream = new CBytesStream(row.document);
        // Made here instead of going through Parse, because the problem is read from the parser
        // after the run.
        CTinySAXParser parser;
        parser.ParseFile(stream, &notifier);
        stream->Release();
        EXPECT_EQ(parser.Problem(), row.problem);
    }
    CRecordingNotifier refusing;
    refusing.failAt = 'S';
    // The document is well formed, so only the notifier's failure can account for the Refused.
    CBytesStream* stream = new CBytesStream(kHeader + "<a/>");
    CTinySAXParser parser;
    EXPECT_EQ(parser.ParseFile(stream, &refusing), E_ABORT);
    stream->Release();
    EXPECT_EQ(parser.Problem(), ParseProblem::Refused);
}

// A character reference across the point where the window is refilled
// reads as it does in a small document.
TEST(TinySAXParser, CharacterReferencesReadAcrossTheWindowRefill)
{
    const std::string opening = kHeader + "<a>";
    // One reference that becomes three bytes, the highest code point there is (1114111 is
    // 0x10FFFF), which becomes four, and one that stays as written because of its letter. The 10
    // bytes of the second cover 4995 to 5004 at start 4995 and are cut in the middle.
    for (const std::string construct : {"&#x4E2D;", "&#1114111;", "&#12a;"}) {
        CRecordingNotifier small;
        Parse(opening + "p" + construct + "</a>", small);
        for (size_t start = 4985; start <= 5010; ++start) {
            SCOPED_TRACE(construct + " at byte " + std::to_string(start));
            const std::string padding(start - opening.size(), 'p');
            CRecordingNotifier large;
            int readsAfterEnd = 0;
            EXPECT_EQ(Parse(opening + padding + construct + "</a>", large, &readsAfterEnd), S_OK);
            std::string expected = small.log;
            // As above, the single p of the short log gives way to the padding. The replacement
            // relies on the text starting with that p, since a failed search would make replace
            // throw.
            expected.replace(expected.find("B(/a,p"), 6, "B(/a," + padding);
            EXPECT_EQ(large.log, expected);
            EXPECT_EQ(readsAfterEnd, 0);
        }
    }
}

} // namespace saxtest
