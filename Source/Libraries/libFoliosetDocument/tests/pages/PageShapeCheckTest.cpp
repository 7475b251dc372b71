#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <QTemporaryDir>

#include <unistd.h>

#include <gtest/gtest.h>
#include <tinyxml.h>

#include "DocumentTestSupport.h"
#include "GeneratedPageText.h"
#include "PageFilePrefetch.h"
#include "PageShapeCheck.h"
#include "TemplateInfo.h"

using namespace GeneratedPageText;

TEST(PageShapeCheck, EachLimitIsKeptToTheLetterAndPassedByOne)
{
    PageShapeLimits small;
    small.mostAttributeBytes = 32;
    small.mostAttributesPerElement = 4;
    small.mostDepth = 3;
    small.mostPointsPerStroke = 5;
    small.mostPointsPerPage = 8;
    struct Case {
        const char* what;
        std::string text;
        bool refused;
    } cases[] = {
        {"at every limit", "<a><b><c p='0123456789abcdef0123456789abcdef' q='' r=\"\" s=''/></b></a>", false},
        {"a value one byte too long", "<a p=\"0123456789abcdef0123456789abcdefg\"/>", true},
        {"one attribute too many", "<a p='' q='' r='' s='' t=''/>", true},
        {"one level too deep", "<a><b><c><d/></c></b></a>", true},
        {"siblings are no depth", "<a><b/><b></b><b><c/></b><b><c></c></b></a>", false},
        {"a stroke of five points", "<a points=\"1,2 3,4 5,6 7,8 9,0\"/>", false},
        {"a stroke of six points", "<a points=\"1,2 3,4 5,6 7,8 9,0 1,1\"/>", true},
        {"a page of nine points", "<a points='1,2 3,4 5,6 7,8'/><a points='1,2 3,4 5,6 7,8 9,9'/>", true},
        {"other attributes hold no points", "<a d=\"1,2 3,4 5,6 7,8 9,0 1,1\"/>", false},
        // Markup inside comments, sections, declarations and values is text.
        {"markup that is text",
         "<?xml version='1.0'?><!DOCTYPE svg><!-- <a><a><a><a> --><a t='>'><![CDATA[<b><b><b><b>]]></a>", false},
        {"a value left open", "<a p=\"0123456789abcdef0123456789abcdefghij", true},
        {"values without quotes count", "<a p=1 q=2 r=3 s=4 t=5/>", true},
        {"a long value without quotes", "<a p=0123456789abcdef0123456789abcdefg/>", true},
        {"a declaration ends at its first '>'", "<?x><a><b><c><d/></c></b></a> ?>", true},
        {"a zero byte ends the text", std::string("<a>") + '\0' + "<b><c><d/></c></b>", false},
        // The parser's own reading: what follows must not hide from the check.
        {"markup that opens with no name is no element",
         "<\"x=\" q=1><a p=\"0123456789abcdef0123456789abcdefg\"/>", true},
        {"a character whose length covers a quote", "<a p=\"\xd4\" q=1 r=\"><b><c><d/></c></b>\"</a>", true},
        {"a character in text whose length covers a '<'", "<a>\xd4<x y=\"</a><a><b><c><d/></c></b>\"/></a>", true},
        {"a character reference may be a comma", "<a points=\"&#44;&#44;&#44;&#44;&#44;&#44;\"/>", true},
        {"every kind of white space parts attributes", "<a p=1\vq=2\fr=3\vs=4\ft=5/>", true},
        // A character reference runs to the next ';', past the quote too.
        {"a reference that runs past its value's quote",
         "<a p=\"&#0 \" &#1;0123456789abcdef0123456789abcdef\"/>", true},
        {"a reference that runs past a '<' in text", "<a>&#0 <b c='</a>&#1;<b><c><d/></c></b>'/></a>", true},
        {"a reference the parser fails on ends the walk", "<a p=\"&#0 \" &#z;\"/>", false},
        // The parser passes over byte-order marks where it passes over white space.
        {"a byte-order mark before a stroke's points", "<a q=''\xEF\xBB\xBFpoints=\"1,2 3,4 5,6 7,8 9,0 1,1\"/>", true},
        {"the other marks taken for white space",
         "<a q=''\xEF\xBF\xBE \xEF\xBF\xBFpoints=\"1,2 3,4 5,6 7,8 9,0 1,1\"/>", true},
    };
    for (const Case& c : cases) {
        const std::string why = CheckPageShape(c.text.data(), c.text.size(), small);
        EXPECT_EQ(c.refused, !why.empty()) << c.what << ": " << why;
    }
    EXPECT_EQ(CheckPageShape("<a><b><c><d/></c></b></a>", 25, small),
              "its objects are nested more than 3 levels deep");
}

// The points a page can hold once read are those of every "points" value
// the parser will see; where the walk stops short of the end, as where the
// parser fails, what follows would go uncounted, so none is given.
TEST(PageShapeCheck, ThePointsCountedAreThoseOfTheWholeTextOrNone)
{
    PageShapeLimits small;
    small.mostPointsPerPage = 2;
    const struct {
        const char* what;
        std::string text;
        size_t points;
        PageShapeLimits limits;
    } cases[] = {
        {"two strokes", "<a><b points='1,2 3,4'/><b points=\"5,6\"/></a>", 3, {}},
        {"a stroke in a comment is text", "<!-- <a points='1,2'/> --><a points='3,4'/>", 1, {}},
        {"a character reference may be a comma", "<a points='1&#44;2 3,4'/>", 2, {}},
        {"other attributes hold no points", "<a d='1,2' points=''/>", 0, {}},
        {"points after a byte-order mark", "<a d=''\xEF\xBB\xBFpoints='1,2'/>", 1, {}},
        {"a reference that runs past its value's quote", "<a points=\"&#0 \" q='' r=\"&#1;1,2 3,4\"/>", 4, {}},
        {"a reference that runs past a '<' in text", "<a>&#0 <b c='</a>&#1;<d points=\"1,2\"/>'/></a>", 1, {}},
        {"a reference the parser fails on", "<a points='1,2 &#1x;'/>", SIZE_MAX, {}},
        {"a value left open", "<a points='1,2'/><b points='3,4", SIZE_MAX, {}},
        {"a tag left open", "<a points='1,2'/><b points='3,4'", SIZE_MAX, {}},
        {"a comment left open", "<a points='1,2'/><!-- <b points='3,4'/>", SIZE_MAX, {}},
        {"an attribute without a value", "<a points='1,2'/><b c/><d points='3,4'/>", SIZE_MAX, {}},
        {"a page refused", "<a points='1,2 3,4 5,6'/>", SIZE_MAX, small},
    };
    for (const auto& c : cases) {
        size_t points = 0;
        CheckPageShape(c.text.data(), c.text.size(), c.limits, nullptr, &points);
        EXPECT_EQ(c.points, points) << c.what;
    }
}

// The hostile shapes of page files, made here as the files would hold them,
// are refused by both ways of reading a page (parsed ahead on other threads,
// and read by the page itself), before the parser sees them; ordinary large
// pages are not.
TEST(PageShapeCheck, HostilePagesAreRefusedByBothReadersAndLargeOrdinaryOnesRead)
{
    EnsureDocumentTestEnvironment();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const size_t fifty = 50u << 20;
    struct Case {
        const char* name;
        std::function<std::string()> text; // made when written: some are large
        bool refused;
    } cases[] = {
        {"attributes.svg", [&] { return Page("<polyline " + Repeat("a=\"1\" ", fifty / 6) + "/>"); }, true},
        {"onestroke.svg", [&] { return Page(Stroke(fifty / 20)); }, true},
        {"manystrokes.svg", [&] { return Page(Repeat(Stroke(1000), fifty / 20000)); }, true},
        {"deep.svg", [] { return Page(Nested(37000)); }, true},
        {"ordinary.svg", [] { return Page(Repeat(Stroke(2000), 100) + Nested(50)); }, false},
        // Deep, but within reach of the reader (it once took minutes).
        {"groups.svg", [] { return Page(Nested(5000)); }, false},
    };
    std::vector<std::string> files;
    for (const Case& c : cases) {
        files.push_back(dir.path().toStdString() + "/" + c.name);
        std::ofstream(files.back(), std::ios::binary) << c.text();
    }
    for (size_t i = 0; i < files.size(); ++i) {
        const boost::shared_ptr<TiXmlDocument> parsed = CPageFilePrefetch::Prepare(files[i]);
        ASSERT_TRUE(parsed != nullptr) << files[i];
        EXPECT_EQ(cases[i].refused, parsed->Error()) << files[i];
        CTemplateInfo page(nullptr);
        const HRESULT read = page.ReadPageFromSVGFile(COrvelFilePath(CAtlString(files[i].c_str())), false);
        EXPECT_EQ(cases[i].refused, read == E_INVALIDARG) << files[i] << " " << read;
    }
    // A file past the size a page may have is not read at all (a sparse file: no disk is used).
    const std::string huge = dir.path().toStdString() + "/huge.svg";
    std::ofstream(huge, std::ios::binary) << "<svg>";
    ASSERT_EQ(::truncate(huge.c_str(), static_cast<off_t>(PageShapeLimits().mostFileBytes) + 1), 0);
    EXPECT_EQ(nullptr, CPageFilePrefetch::Prepare(huge)) << "left to the page's own reader";
    CTemplateInfo large(nullptr);
    EXPECT_EQ(E_INVALIDARG, large.ReadPageFromSVGFile(COrvelFilePath(CAtlString(huge.c_str())), false));
}
