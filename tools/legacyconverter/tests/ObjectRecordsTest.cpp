/*
 * Builds annotation records byte by byte, loads them and checks the result code, the records kept
 * and the XML they write. Helpers append a record to a Writer; LoadList puts the section part and
 * the record count in front, runs the list loader over a memory stream and saves the loaded
 * records into one XML string. Fields are told apart by position, so a helper must append them in
 * the order the loader reads. Several text tests skip the loader and fill a record directly, to
 * check line splitting, paragraphs and font size on their own.
 */
#include "AnnotationListLoader.h"
#include "CAnnotationCacheableData.h"
#include "CAnnotationCollectionData.h"
#include "CAnnotationLineBasedData.h"
#include "CAnnotationTextData.h"
#include "createorvelxmlwriter.h"

#include "CapturedMessages.h"
#include "MemoryStorage.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>

#include <string>

using memstg::Bytes;
using memstg::Writer;

namespace {

// A base part: the bounding rectangle field and no attributes.
Writer& Base(Writer& w, int left, int top, int right, int bottom)
{
    // One field, of kind 0 and 8 bytes long, which is the size of the four words after it. They
    // are edges, not sizes: 10, 20, 110, 70 is a box 100 wide and 50 high.
    w.Word(1).Word(0).Word(8).Word(left).Word(top).Word(right).Word(bottom);
    return w.Word(0);
}

// The colour is four separate bytes here, red first, so 10 20 30 comes out as #102030. The
// rectangle, pen and text records store a dword with red in its low byte instead.
Writer& Line(Writer& w, unsigned width, unsigned rop)
{
    w.Clsid(CLSID_AnnotationLine);
    Base(w, 0, 0, 10, 10);
    return w.Byte(0x10).Byte(0x20).Byte(0x30).Byte(0).Word(width).Fixed(1).Fixed(2).Fixed(3, 16000)
        .Fixed(4).Word(rop);
}

Writer& Rectangle(Writer& w, const GUID& kind, unsigned fill, unsigned pen, uint32_t colour)
{
    w.Clsid(kind);
    Base(w, 10, 20, 110, 70);
    return w.Byte(fill).Byte(pen).DWord(colour).Word(13);
}

struct Loaded
{
    HRESULT result = E_FAIL;
    CAnnotationArray list;
    std::string xml;
};

// A list with no sections and the records given.
Loaded LoadList(const Bytes& records, unsigned count, const Bytes& sections = {0, 0})
{
    Writer w;
    // The count is written as given, not worked out from the records, so a test can announce more
    // records than the loader will accept.
    w.Raw(sections).Word(count).Raw(records);
    CComPtr<IStream> stream;
    stream.Attach(memstg::CMemoryStream::Make(w.bytes));
    Loaded loaded;
    loaded.result = LoadAnnotationList(stream, loaded.list);
    CComPtr<IORVELXMLWriter> writer;
    IORVELXMLWriter::CreateORVELXMLWriterOnString(&writer);
    // Records are saved even after a failed load, so xml shows what was read before the failure.
    // The result of SaveToXML is ignored, so a record that cannot be saved does not stop the
    // helper.
    for (const auto& record : loaded.list)
        if (record)
            record->SaveToXML(writer);
    loaded.xml = writer->get_output().GetString();
    return loaded;
}

TEST(CompoundFileObjectRecords, AnEmptyListLoads)
{
    const Loaded loaded = LoadList({}, 0);
    EXPECT_EQ(loaded.result, S_OK);
    EXPECT_TRUE(loaded.list.empty());
}

// Width 0 is written as a stroke width of 1. Raster code 13 adds no opacity and code 4 gives 0.50.
// The fraction 16000 in the third coordinate comes out as .50, making x2 3.50.
TEST(CompoundFileObjectRecords, LinesCarryWidthAndOpacityFromTheirRasterCode)
{
    Writer w;
    Line(w, 0, 13);
    Line(w, 2, 4);
    const Loaded loaded = LoadList(w.bytes, 2);
    ASSERT_EQ(loaded.result, S_OK);
    EXPECT_EQ(loaded.xml,
              "<line x1=\"1.00\" y1=\"2.00\" x2=\"3.50\" y2=\"4.00\" stroke-linecap=\"round\" "
              "stroke-linejoin=\"miter\" stroke-miterlimit=\"10.00\" stroke=\"#102030\" "
              "stroke-width=\"1\"/>"
              "<line x1=\"1.00\" y1=\"2.00\" x2=\"3.50\" y2=\"4.00\" stroke-linecap=\"round\" "
              "stroke-linejoin=\"miter\" stroke-miterlimit=\"10.00\" stroke=\"#102030\" "
              "stroke-width=\"2\" opacity=\"0.50\"/>");
}

// The box runs from 10, 20 to 110, 70. A pen of 4 moves each edge in by 2, giving 12 to 108 and 22
// to 68. A pen of 0 is drawn as 1, so the first ellipse has rx = 50 - 0.5 = 49.5.
TEST(CompoundFileObjectRecords, RectanglesAreInsetByHalfThePenAndCirclesFillWithTheStroke)
{
    Writer w;
    Rectangle(w, CLSID_AnnotationRectangle, 0, 4, 0x000000FF);
    Rectangle(w, CLSID_AnnotationCircle, 1, 0, 0x000000FF);
    Rectangle(w, CLSID_AnnotationCircle, 0, 2, 0x00FF0000);
    const Loaded loaded = LoadList(w.bytes, 3);
    ASSERT_EQ(loaded.result, S_OK);
    EXPECT_EQ(loaded.xml,
              "<polygon points=\"12.00,22.00 108.00,22.00 108.00,68.00 12.00,68.00 \" "
              "stroke-linecap=\"miter\" stroke-linejoin=\"miter\" stroke-miterlimit=\"10.00\" "
              "fill=\"none\" stroke=\"#ff0000\" stroke-width=\"4\"/>"
              "<ellipse cx=\"60.00\" cy=\"45.00\" rx=\"49.50\" ry=\"24.50\" fill=\"#ff0000\" "
              "stroke=\"#ff0000\" stroke-width=\"1\"/>"
              "<ellipse cx=\"60.00\" cy=\"45.00\" rx=\"49.00\" ry=\"24.00\" fill=\"none\" "
              "stroke=\"#0000ff\" stroke-width=\"2\"/>");
}

// Unlike a line, a pen record has its width and raster code ahead of the colour. The frame comes
// next, with its left top corner fixed at 10, 20, and then the counted points.
Writer& Pen(Writer& w, int frameRight, int frameBottom, const std::vector<std::pair<int, int>>& points)
{
    w.Clsid(CLSID_AnnotationPen);
    Base(w, 100, 200, 300, 400);
    w.Word(5).Word(13).DWord(0x00000080).Word(10).Word(20).Word(frameRight).Word(frameBottom);
    w.Byte(0).Word(static_cast<unsigned>(points.size()));
    for (const auto& point : points)
        w.Fixed(point.first).Fixed(point.second).Byte(1);
    return w;
}

// The frame of 20 by 20 at 10, 20 is stretched onto the box of 200 by 200 at 100, 200, so one
// frame unit becomes 10. Point 20, 30 gives x = 100 + 10 * 10 = 200 and y = 200 + 10 * 10 = 300.
// An empty frame has no size to divide by, and a record without points still writes its polyline.
TEST(CompoundFileObjectRecords, PenPointsAreMappedFromTheFrameIntoTheBox)
{
    struct Case
    {
        const char* what;
        int frameRight, frameBottom;
        std::vector<std::pair<int, int>> points;
        const char* expected;
    } cases[] = {
        {"no points", 30, 40, {}, ""},
        {"frame corners", 30, 40, {{10, 20}, {30, 40}, {20, 30}},
         "100.0,200.0 300.0,400.0 200.0,300.0 "},
        // An empty frame maps its points onto the box's corner.
        {"empty frame", 10, 20, {{10, 20}, {50, 60}}, "100.0,200.0 100.0,200.0 "},
    };
    for (const Case& c : cases) {
        Writer w;
        Pen(w, c.frameRight, c.frameBottom, c.points);
        const Loaded loaded = LoadList(w.bytes, 1);
        ASSERT_EQ(loaded.result, S_OK) << c.what;
        EXPECT_EQ(loaded.xml, std::string("<polyline fill=\"none\" points=\"") + c.expected +
                                  "\" stroke-linecap=\"round\" stroke-linejoin=\"round\" "
                                  "stroke=\"#800000\" stroke-width=\"5\"/>")
            << c.what;
    }
}

TEST(CompoundFileObjectRecords, BaseFieldsAndAttributesAreReadByTheirOwnRules)
{
    Writer w;
    w.Clsid(CLSID_AnnotationLine);
    // A rectangle field of length 6 is skipped; the attributes hold a date
    // whose length word says 20, a text, a word and a vote table.
    w.Word(1).Word(0).Word(6).Word(1).Word(2).Word(3);
    w.Word(4);
    // The date takes 8 bytes whatever its length word says. Going by the 20 would swallow part of
    // the attributes behind it.
    w.Word(2).Word(20).Raw(Bytes(8, 0));
    w.Word(0).Word(3).Text("abc");
    w.Word(1).Word(2).Word(9);
    w.Word(4).Word(16).Word(1).DWord(7).Word(1).Word(0).Word(4).DWord(42);
    w.Byte(0).Byte(0).Byte(0).Byte(0).Word(1).Fixed(0).Fixed(0).Fixed(5).Fixed(5).Word(13);
    const Loaded loaded = LoadList(w.bytes, 1);
    ASSERT_EQ(loaded.result, S_OK);
    ASSERT_EQ(loaded.list.size(), 1u);
    const CAnnotationBaseData& record = *loaded.list[0];
    EXPECT_EQ(record.m_left, 0);
    EXPECT_EQ(record.m_width, 0);
    // The line's own fields come last, so a wrong length in the skipped field or the attributes
    // would shift them and x2 would not read 5.00.
    EXPECT_NE(loaded.xml.find("x2=\"5.00\""), std::string::npos);
}

TEST(CompoundFileObjectRecords, ABoundingRectIsNormalisedAndNeverEmpty)
{
    CAnnotationLineData record(CLSID_AnnotationLine);
    // Left and right are swapped, giving left 10 and width 40. Top and bottom are equal, so the
    // height becomes 1 instead of 0.
    record.put_BoundingRect(RECT{50, 40, 10, 40});
    EXPECT_EQ(record.m_left, 10);
    EXPECT_EQ(record.m_top, 40);
    EXPECT_EQ(record.m_width, 40);
    EXPECT_EQ(record.m_height, 1);
}

// The refused class id stands between two good lines. The line before it stays in the list and the
// one after it is not loaded, so the size is 1. Messages are compared to the letter, so changing
// the loader's wording means changing it here too.
TEST(CompoundFileObjectRecords, RefusedClassIdsEndTheList)
{
    const struct
    {
        GUID clsid;
        std::string message;
    } cases[] = {
        {CLSID_AnnotationList, "CLSID_AnnotationList, unexpected CLSID"},
        {CLSID_AnnotationAttributes, "CLSID_AnnotationAttributes, unexpected CLSID"},
        {CLSID_FoliosetDataExchange, "CLSID_AnnotationFoliosetDataExchange, unexpected CLSID"},
        {GUID{1, 2, 3, {4, 5, 6, 7, 8, 9, 10, 11}}, "an unknownCLSID"},
    };
    for (const auto& c : cases) {
        Writer w;
        Line(w, 1, 13);
        w.Clsid(c.clsid);
        Line(w, 1, 13);
        CapturedMessages messages;
        const Loaded loaded = LoadList(w.bytes, 3);
        const std::string out = messages.Text();
        EXPECT_EQ(loaded.result, E_UNEXPECTED);
        EXPECT_EQ(loaded.list.size(), 1u);
        EXPECT_EQ(out, "AnnotationListLoader encountered " + c.message + "\n");
    }
}

TEST(CompoundFileObjectRecords, AClassTableWithFewerEntriesStillReadsEveryRecord)
{
    Writer sections;
    // The first section, of kind 7 with 3 bytes of data, has to be passed over to reach the class
    // table. The table has two entries for three records, but each record starts with its own
    // class id.
    sections.Word(2).Word(7).Word(3).Byte(1).Byte(2).Byte(3);
    sections.Word(0).Word(0).Word(2);
    for (int i = 0; i < 2; ++i)
        sections.Clsid(CLSID_AnnotationLine).DWord(40);
    Writer w;
    Line(w, 1, 13);
    Line(w, 2, 13);
    Line(w, 3, 13);
    const Loaded loaded = LoadList(w.bytes, 3, sections.bytes);
    EXPECT_EQ(loaded.result, S_OK);
    EXPECT_EQ(loaded.list.size(), 3u);
}

TEST(CompoundFileObjectRecords, AGroupKeepsTheChildrenReadBeforeItsListFailed)
{
    Writer w;
    w.Clsid(CLSID_AnnotationGroup);
    Base(w, 0, 0, 5, 5);
    // A group holds a list of the same form as LoadList writes: an empty section part, then a
    // count. Five children are announced, but an unknown class id follows the second.
    w.Word(0).Word(5);
    Line(w, 1, 13);
    Line(w, 2, 13);
    w.Clsid(GUID{9, 9, 9, {9, 9, 9, 9, 9, 9, 9, 9}});
    CapturedMessages messages;
    const Loaded loaded = LoadList(w.bytes, 1);
    // The failure stays inside the group: the outer load succeeds although the inner list ended
    // early.
    ASSERT_EQ(loaded.result, S_OK);
    const auto* group = dynamic_cast<CAnnotationCollectionData*>(loaded.list.at(0).get());
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->m_children.size(), 2u);
    EXPECT_EQ(loaded.xml.rfind("<g class=\"group\"><line ", 0), 0u);
    EXPECT_NE(loaded.xml.find("stroke-width=\"2\"/></g>"), std::string::npos);
}

TEST(CompoundFileObjectRecords, PicturesCannotBeWrittenAndMetafilesCannotBeRead)
{
    Writer bitmap;
    bitmap.Clsid(CLSID_AnnotationDIB);
    Base(bitmap, 0, 0, 5, 5);
    bitmap.Byte(0).DWord(3).Byte(1).Byte(2).Byte(3);
    Loaded loaded = LoadList(bitmap.bytes, 1);
    ASSERT_EQ(loaded.result, S_OK);
    // LoadList has already tried to save this record and ignored the result, so it is saved again
    // here to see the failure.
    CComPtr<IORVELXMLWriter> writer;
    IORVELXMLWriter::CreateORVELXMLWriterOnString(&writer);
    EXPECT_EQ(loaded.list.at(0)->SaveToXML(writer), E_FAIL);

    Writer metafile;
    metafile.Clsid(CLSID_AnnotationMetaFile);
    loaded = LoadList(metafile.bytes, 1);
    EXPECT_EQ(loaded.result, E_UNEXPECTED);

    // Its one-space placeholder file goes with the record.
    QString placeholder;
    {
        CAnnotationMetaFileData record(CLSID_AnnotationMetaFile);
        placeholder = QString(record.m_metafile.GetFilePathString());
        EXPECT_TRUE(placeholder.endsWith(".emf"));
        // Declared after the record, so it is closed before the record's destructor runs. Some
        // systems refuse to delete a file that is still open.
        QFile file(placeholder);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.readAll(), QByteArray(" "));
        EXPECT_EQ(record.LoadAnnotation(nullptr), E_NOTIMPL);
    }
    EXPECT_FALSE(QFileInfo::exists(placeholder));
}

TEST(CompoundFileObjectRecords, BitmapSizesFromTheFileAreBoundByTheStream)
{
    struct Case
    {
        const char* what;
        // The first byte tells coded (1) from plain (0) data, and the sizes are dwords with the
        // high word first. In the first case 00 7F FF FF is a stored size of 0x7F00FFFF. In the
        // last, 4 bytes are stored and present but claim to decode to 0x7FFFFFFF; the record still
        // loads.
        Bytes kindPart;
        HRESULT expected;
    } cases[] = {
        // Stored size far beyond the stream: refused before any allocation.
        {"huge stored", {1, 0x00, 0x7F, 0xFF, 0xFF, 0x00, 0x10, 0x00, 0x00}, STG_E_READFAULT},
        {"huge plain", {0, 0xFF, 0xFF, 0xFF, 0xFF}, STG_E_READFAULT},
        // A decoded size no stored size could give is not decoded.
        {"huge decoded", {1, 0x00, 0x00, 0x04, 0x00, 0xFF, 0x7F, 0xFF, 0xFF, 1, 2, 3, 4}, S_OK},
    };
    for (const Case& c : cases) {
        Writer w;
        w.Clsid(CLSID_AnnotationDIB);
        Base(w, 0, 0, 5, 5);
        w.Raw(c.kindPart);
        CComPtr<IStream> stream;
        stream.Attach(memstg::CMemoryStream::Make(w.bytes));
        std::unique_ptr<CAnnotationBaseData> record;
        EXPECT_EQ(Load(stream, record), c.expected) << c.what;
    }
}

CAtlString Text(const std::wstring& text)
{
    return CAtlString(text.c_str(), static_cast<int>(text.size()));
}

std::vector<std::wstring> Lines(const CAnnotationTextData& record)
{
    std::vector<std::wstring> lines;
    for (int i = 0; i < record.m_lines.GetSize(); ++i)
        lines.push_back(record.m_lines.GetAt(i).GetString());
    return lines;
}

// One carriage return at most is taken off with a line feed, so A followed by two of them keeps
// one. A break at the very end starts no further line, while a lone carriage return gives one
// empty line and empty text gives none.
TEST(CompoundFileTextRecord, TextIsSplitIntoEditBoxLines)
{
    struct Case
    {
        std::wstring text;
        std::vector<std::wstring> lines;
    } cases[] = {
        {L"A\r\r\nB\r\nC", {L"A\r", L"B", L"C"}},
        {L"A\n\nB", {L"A", L"", L"B"}},
        {L"\nA", {L"", L"A"}},
        {L"A\r\n", {L"A"}},
        {L"\r", {L""}},
        {L"", {}},
    };
    for (const Case& c : cases) {
        CAnnotationTextData record(CLSID_AnnotationText);
        record.PutFullFormatedText(Text(c.text));
        EXPECT_EQ(Lines(record), c.lines);
    }
}

std::string TextXml(const std::wstring& text, tagPOINT size = {24, 24}, bool bold = false)
{
    CAnnotationTextData record(CLSID_AnnotationText);
    record.m_left = 10;
    record.m_top = 20;
    record.m_width = 100;
    record.m_height = 50;
    record.m_colour = 0x00336699;
    record.m_bold = bold;
    record.PutFullFormatedText(Text(text));
    CAnnotationTextData::get_Size(size, &record.m_fontSize);
    CComPtr<IORVELXMLWriter> writer;
    IORVELXMLWriter::CreateORVELXMLWriterOnString(&writer);
    EXPECT_EQ(record.SaveToXML(writer), S_OK);
    return writer->get_output().GetString();
}

// The line that kept its carriage return is joined with the next into one paragraph, with the
// return written as &#13;. A paragraph followed by another gets the hardbreak class; the last does
// not. The rotation centre 50,25 is the middle of the 100 by 50 box.
TEST(CompoundFileTextRecord, ParagraphsAreTspans28Apart)
{
    const std::string head = "<text transform=\"translate(10,20) rotate(0,50,25)\" "
                             "xml:space=\"preserve\" width=\"100.00\" height=\"50.00\"";
    EXPECT_EQ(TextXml(L""), head + "/>");
    const std::string xml = TextXml(L"A\r\r\nB\r\nC");
    EXPECT_EQ(xml, head + "><tspan x=\"0\" y=\"28\" class=\"hardbreak\" font-family=\"Times New "
                          "Roman\" font-size=\"24pt\" fill=\"#996633\">A&#13;B</tspan>"
                          "<tspan x=\"0\" y=\"56\" font-family=\"Times New Roman\" "
                          "font-size=\"24pt\" fill=\"#996633\">C</tspan></text>");
}

TEST(CompoundFileTextRecord, SizeAndStyleAttributes)
{
    struct Case
    {
        tagPOINT pair;
        const char* size;
    } cases[] = {{{12, 12}, "12pt"}, {{11, 12}, "12pt"}, {{10, 13}, "12pt"}, {{-3, -4}, "1pt"}};
    // The results fit the mean of the pair with halves rounded up: 10 and 13 give 11.5, so 12. For
    // -3 and -4 the mean of -3.5 becomes -3, and the XML raises it to 1pt.
    for (const Case& c : cases) {
        const std::string xml = TextXml(L"x", c.pair);
        EXPECT_NE(xml.find(std::string("font-size=\"") + c.size + "\""), std::string::npos)
            << xml;
    }
    const std::string bold = TextXml(L"x", {24, 24}, true);
    EXPECT_NE(bold.find("font-weight=\"bold\""), std::string::npos);
    EXPECT_EQ(bold.find("font-style"), std::string::npos);
}

TEST(CompoundFileTextRecord, LoadsItsFieldsFromTheRecord)
{
    Writer w;
    w.Clsid(CLSID_AnnotationText);
    Base(w, 10, 20, 110, 70);
    w.DWord(0x00112233).Byte(1).Byte(1).Text("Arial").Byte(0).Word(0).Text("Hi\r\nyou");
    // The size pair is read as signed words. The record keeps the negative size of -3, and the
    // minimum of 1pt applies just to the XML.
    w.Word(static_cast<uint16_t>(-3)).Word(static_cast<uint16_t>(-4));
    const Loaded loaded = LoadList(w.bytes, 1);
    ASSERT_EQ(loaded.result, S_OK);
    const auto* text = dynamic_cast<CAnnotationTextData*>(loaded.list.at(0).get());
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->m_fontSize, -3);
    EXPECT_EQ(Lines(*text), (std::vector<std::wstring>{L"Hi", L"you"}));
    EXPECT_NE(loaded.xml.find("font-family=\"Arial\" font-size=\"1pt\" fill=\"#332211\" "
                              "font-weight=\"bold\" font-style=\"italic\">Hi</tspan>"),
              std::string::npos)
        << loaded.xml;
}

} // namespace
