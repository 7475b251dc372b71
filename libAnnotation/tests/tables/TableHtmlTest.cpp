// The table's HTML clipboard text: the header of byte offsets, the document
// around the fragment, and the TABLE markup laid out on the grid.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TableTestSupport.h"
#include "xmlgetfromnode.h"

namespace {

// One TD as the markup has it.
struct Slot {
    // Span and style texts are empty when the attribute is missing, which is how a span of one
    // appears. A slot is blank when its TD has no frame attribute, the mark that separates holes
    // from real cells.
    std::string colspan, rowspan, style;
    bool blank;
};

// The rows of the table markup, read back as XML: a reader that takes the
// fragment for what it says must find these rows and cells.
std::vector<std::vector<Slot>> Rows(const std::string& body)
{
    std::vector<std::vector<Slot>> rows;
    boost::shared_ptr<TiXmlDocument> document = ParseXML(body.c_str());
    TiXmlElement* table = document->RootElement();
    EXPECT_TRUE(table != nullptr) << body;
    // A function that returns a value cannot use the ASSERT macros, so the failure is recorded
    // above and the empty result is returned by hand.
    if (table == nullptr)
        return rows;
    EXPECT_STREQ(table->Value(), "TABLE");
    for (TiXmlElement* tr = table->FirstChildElement(); tr; tr = tr->NextSiblingElement()) {
        EXPECT_STREQ(tr->Value(), "TR");
        rows.emplace_back();
        for (TiXmlElement* td = tr->FirstChildElement(); td; td = td->NextSiblingElement()) {
            EXPECT_STREQ(td->Value(), "TD");
            // Attribute returns null for a missing name, and building a std::string from null is
            // not allowed, so null becomes an empty text here.
            auto attr = [td](const char* name) {
                const char* value = td->Attribute(name);
                return std::string(value ? value : "");
            };
            rows.back().push_back({attr("colspan"), attr("rowspan"), attr("style"), attr("frame").empty()});
        }
    }
    return rows;
}

std::string Body(CTableData& table)
{
    return table.CreateHTMLBody().GetString();
}

// Reads the eight digits that follow the key as a decimal number; leading zeros do no harm. The
// first match is the right one because the header comes before the document.
unsigned Offset(const std::string& text, const char* key)
{
    const size_t at = text.find(key);
    EXPECT_NE(at, std::string::npos) << key;
    return unsigned(std::stoul(text.substr(at + strlen(key), 8)));
}

} // namespace

using TableHtml = TableTest;

TEST_F(TableHtml, OneCellIsOneRowOfOneCell)
{
    CTableData table(Manager(), 200, 40, 1, 1);
    const auto rows = Rows(Body(table));
    ASSERT_EQ(rows.size(), 1u);
    ASSERT_EQ(rows[0].size(), 1u);
    EXPECT_EQ(rows[0][0].colspan, "");
    EXPECT_EQ(rows[0][0].rowspan, "");
    EXPECT_FALSE(rows[0][0].blank);
    const std::string body = Body(table);
    // Calling rfind with position 0 matches only at the very start, so this compares a prefix. The
    // rest of the TD is left open.
    EXPECT_EQ(body.rfind("<TABLE border=\"3\" bordercolor=\"#000000\" bgcolor=\"#ffffff\"><TR><TD width=\"200.00\" "
                         "height=\"40.00\" frame=\"border\"",
                         0),
              0u)
        << body;
}

// A merged cell is written once, in its first row and column, with a span for each direction
// longer than one. Three cells merged across give a single TD with colspan 3; two merged downwards
// give rowspan 2 and no colspan, and the second row is one TD shorter.
TEST_F(TableHtml, MergedCellsSpanTheirSlots)
{
    CAtlArray<int> list;
    {
        CTableData table(Manager(), 300, 80, 2, 3);
        // The cells are selected before the merge, and the same indices are then passed as the
        // list.
        SelectOnly(table, {0, 1, 2});
        table.MergeCells(CellList(list, {0, 1, 2}));
        const auto rows = Rows(Body(table));
        ASSERT_EQ(rows.size(), 2u);
        ASSERT_EQ(rows[0].size(), 1u);
        EXPECT_EQ(rows[0][0].colspan, "3");
        EXPECT_EQ(rows[1].size(), 3u);
    }
    {
        CTableData table(Manager(), 300, 80, 2, 3);
        SelectOnly(table, {0, 3});
        table.MergeCells(CellList(list, {0, 3}));
        const auto rows = Rows(Body(table));
        ASSERT_EQ(rows.size(), 2u);
        ASSERT_EQ(rows[0].size(), 3u);
        EXPECT_EQ(rows[0][0].rowspan, "2");
        EXPECT_EQ(rows[0][0].colspan, "");
        // The slot the merged cell covers in the second row is not written.
        EXPECT_EQ(rows[1].size(), 2u);
    }
}

TEST_F(TableHtml, LinesCutByAMergedBlockStayOneColumnAndRowBoundary)
{
    // The lines crossing the block are two pieces each at the same place.
    CTableData table(Manager(), 400, 400, 4, 4);
    CAtlArray<int> list;
    // In a 4 x 4 grid counted row by row, 5, 6, 9 and 10 are the four middle cells.
    SelectOnly(table, {5, 6, 9, 10});
    table.MergeCells(CellList(list, {5, 6, 9, 10}));
    const auto rows = Rows(Body(table));
    ASSERT_EQ(rows.size(), 4u);
    std::vector<size_t> counts;
    for (const auto& row : rows)
        counts.push_back(row.size());
    // Row 1 holds cell 4, the block and cell 7; row 2 holds only 8 and 11, since the block covers
    // the middle. If each piece of a cut line counted as a boundary of its own, extra slots would
    // change these counts and the spans.
    EXPECT_EQ(counts, (std::vector<size_t>{4, 3, 2, 4}));
    EXPECT_EQ(rows[1][1].colspan, "2");
    EXPECT_EQ(rows[1][1].rowspan, "2");
    for (const auto& row : rows) {
        for (const Slot& slot : row)
            EXPECT_FALSE(slot.blank);
    }
}

// Cell 3 is the lower right one. The hole keeps its place and its 100 x 40 size, so the other
// cells do not slide. Its top and left sides face cells 1 and 2 and are not mentioned; the bottom
// and right sides face nothing and are hidden.
TEST_F(TableHtml, AHoleIsABlankCellThatHidesTheSidesFacingNoCell)
{
    CTableData table(Manager(), 200, 80, 2, 2);
    CAtlArray<int> list;
    table.RemoveCells(CellList(list, {3}));
    const auto rows = Rows(Body(table));
    ASSERT_EQ(rows.size(), 2u);
    ASSERT_EQ(rows[1].size(), 2u);
    const Slot& hole = rows[1][1];
    EXPECT_TRUE(hole.blank);
    EXPECT_EQ(hole.style, "vertical-align:top;"
                          "border-bottom-style:none;border-bottom-width:0px;border-bottom-color:white;"
                          "border-right-style:none;border-right-width:0px;border-right-color:white");
    const std::string body = Body(table);
    EXPECT_NE(body.find("<TD width=\"100.00\" height=\"40.00\" border=\"0\" bordercolor=\"none\" bgcolor=\"none\""),
              std::string::npos)
        << body;
}

// The header has a fixed length because each offset takes eight digits: 13 + 20 + 18 + 24 + 22 =
// 97 bytes with the line ends. The offsets can thus be filled in without shifting the text they
// point at.
TEST_F(TableHtml, HeaderOffsetsPointAtTheDocumentAndTheFragment)
{
    struct Case {
        const char* name;
        int rows, columns;
    } cases[] = {{"empty", 0, 0}, {"one cell", 1, 1}, {"3 x 4", 3, 4}};
    for (const Case& c : cases) {
        CTableData table(Manager(), 560, 120, c.rows, c.columns);
        const std::string body = Body(table);
        const std::string text = table.CreateHTMLClipboardString().GetString();
        EXPECT_EQ(text.rfind("Version:0.9\r\nStartHTML:", 0), 0u) << c.name;
        EXPECT_EQ(Offset(text, "StartHTML:"), 97u) << c.name;
        // The start marker begins at 111 and is 21 characters long; with its line end the table
        // markup starts at 134.
        EXPECT_EQ(Offset(text, "StartFragment:"), 111u) << c.name;
        // Two more bytes for the line end after the markup lead to the end marker, and that marker
        // with the closing tags takes 36, which makes the total 38. EndHTML therefore equals the
        // length of the whole text.
        EXPECT_EQ(Offset(text, "EndFragment:"), 134u + body.size() + 2) << c.name;
        EXPECT_EQ(Offset(text, "EndHTML:"), 134u + body.size() + 38) << c.name;
        EXPECT_EQ(text.size(), 134u + body.size() + 38) << c.name;
        EXPECT_EQ(text.substr(97, 6), "<html>") << c.name;
        EXPECT_EQ(text.substr(111, 21), "<!--StartFragment -->") << c.name;
        EXPECT_EQ(text.substr(134 + body.size() + 2), "<!--EndFragment-->\r\n</body>\r\n</html>") << c.name;
        // The markup comes from a separate call, so this also needs the table to give the same
        // body each time.
        EXPECT_EQ(text.substr(134, body.size()), body) << c.name;
    }
}

TEST_F(TableHtml, TextOfACellIsEscapedInsideItsCell)
{
    CTableData table(Manager(), 400, 80, 1, 2);
    table.GetCell(1)->SetContent(Text(L"a<b & c"));
    // Brings the grid up to date with the new content before the markup is taken.
    table.AdjustCells();
    const std::string body = Body(table);
    // Parsing the body as XML is a check in itself: a raw "<" from the cell text would break the
    // row structure.
    const auto rows = Rows(body);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].size(), 2u);
    EXPECT_NE(body.find("a&lt;b &amp; c"), std::string::npos) << body;
    EXPECT_EQ(body.find("a<b"), std::string::npos) << body;
}
