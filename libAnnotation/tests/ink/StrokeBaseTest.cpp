/*
 * Checks how a stroke annotation keeps its line properties and how they travel through XML. Most
 * tests put properties on a test stroke, save it to a string and parse that string, or load a
 * small element and read the state back. Normal saving writes marker references only, while SVG
 * export adds the marker definitions after the element. The numbers in marker ids come from
 * counters shared by the whole process, so tests compare them with each other and never with fixed
 * values.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include "InkTestSupport.h"

namespace {

CComPtr<CTestStroke> NewStroke()
{
    CComPtr<CTestStroke> stroke;
    // Attach adds no reference of its own, so the returned pointer owns the one the object came
    // with.
    stroke.Attach(new CTestStroke());
    return stroke;
}

CComPtr<CTestStroke> LoadStroke(const char* xml, HRESULT* result = nullptr)
{
    CComPtr<CTestStroke> stroke = NewStroke();
    // The extra parentheses are needed: without them the line would declare a function named
    // parsed that takes a parameter named xml.
    CParsedXML parsed((CAtlStringA(xml)));
    EXPECT_TRUE(parsed.ok()) << xml;
    // The stroke is returned even when the load fails, so that a test can look at what a failed
    // load left behind.
    HRESULT hr = stroke->LoadFromXML(parsed.Root());
    if (result != nullptr)
        *result = hr;
    return stroke;
}

// The number after the prefix of a marker reference "url(#PrefixN)".
int MarkerNumber(const char* reference, const char* prefix)
{
    // A missing attribute arrives as null, which std::string cannot be built from. As an empty
    // text it fails the check below instead.
    std::string text(reference ? reference : "");
    std::string head = std::string("url(#") + prefix;
    EXPECT_EQ(text.compare(0, head.size(), head), 0) << text;
    // atoi stops at the closing bracket, so "url(#Square12)" gives 12.
    return std::atoi(text.c_str() + head.size());
}

} // namespace

TEST(StrokeBase, DefaultObjectWritesOnlyTheAlwaysPresentStrokeAttributesFirst)
{
    CComPtr<CTestStroke> stroke = NewStroke();
    // The lowest byte of the colour is red, so 0x00336699 is written in reverse byte order as
    // "#996633".
    stroke->PutProperty(CColorProp(PROPID_LINECOLOR, 0x00336699));
    CParsedXML xml(WriteToString(stroke, XSAVE_NORMAL));
    ASSERT_TRUE(xml.ok());
    std::vector<std::string> names = xml.Names();
    // Stops the test before the first four names are read by index.
    ASSERT_GE(names.size(), 4u);
    EXPECT_EQ(names[0], "stroke");
    EXPECT_EQ(names[1], "stroke-width");
    EXPECT_EQ(names[2], "fade-time");
    EXPECT_EQ(names[3], "fade-enable");
    EXPECT_STREQ(xml.Attr("stroke"), "#996633");
    EXPECT_STREQ(xml.Attr("stroke-width"), "3");
    EXPECT_STREQ(xml.Attr("fade-time"), "6");
    EXPECT_STREQ(xml.Attr("fade-enable"), "0");
    for (const char* absent : {"fixedratio", "stroke-dasharray", "marker-start", "marker-end", "magicpen",
                               "shaperecognition"})
        EXPECT_FALSE(xml.Has(absent)) << absent;
    // The common object attributes follow.
    EXPECT_TRUE(xml.Has("xml:id"));
}

TEST(StrokeBase, OptionalAttributesAreWrittenAndReadBack)
{
    CComPtr<CTestStroke> stroke = NewStroke();
    stroke->SetKeepRatio(true);
    stroke->PutProperty(CBoolProp(PROPID_MAGICPEN, true));
    stroke->PutProperty(CBoolProp(PROPID_SHAPERECOGNITION, true));
    stroke->PutProperty(CBoolProp(PROPID_FADEENABLE, true));
    stroke->PutProperty(CLongProp(PROPID_FADETIME, 11));
    stroke->PutProperty(CLongProp(PROPID_LINETHICKNESS, 7));
    CAtlStringA text = WriteToString(stroke, XSAVE_NORMAL);
    CParsedXML xml(text);
    EXPECT_STREQ(xml.Attr("fixedratio"), "1");
    EXPECT_STREQ(xml.Attr("magicpen"), "1");
    EXPECT_STREQ(xml.Attr("shaperecognition"), "1");
    EXPECT_STREQ(xml.Attr("fade-enable"), "1");

    // Starts as a failure, so the S_OK checked below can only come from the load.
    HRESULT hr = E_FAIL;
    CComPtr<CTestStroke> copy = LoadStroke(text.GetString(), &hr);
    EXPECT_EQ(hr, S_OK);
    EXPECT_TRUE(copy->KeepRatio());
    EXPECT_EQ(copy->Width(), 7);
    EXPECT_EQ(GetLong(copy, PROPID_FADETIME), 11);
    for (PROPERTYID id : {PROPID_MAGICPEN, PROPID_SHAPERECOGNITION, PROPID_FADEENABLE}) {
        CBoolProp flag(id);
        EXPECT_EQ(copy->GetProperty(&flag), S_OK);
        EXPECT_TRUE(flag.m_value) << id;
    }
}

TEST(StrokeBase, DashPatternsFollowTheWidthAndReadBackByCount)
{
    // Patterns are multiples of the line width, with a dash of three widths and dots and gaps of
    // one. Width 2 therefore gives "6,2,2,2" for dash and dot.
    struct {
        eSDDashStyle style;
        int width;
        const char* written;
    } cases[] = {{SDDashStyleDash, 3, "9,3"},
                 {SDDashStyleDot, 3, "3,3"},
                 {SDDashStyleDashDot, 2, "6,2,2,2"},
                 {SDDashStyleDashDotDot, 1, "3,1,1,1,1,1"}};
    for (const auto& c : cases) {
        CComPtr<CTestStroke> stroke = NewStroke();
        stroke->PutProperty(CDashStyleProp(PROPID_DASHSTYLE, c.style));
        // The width is set after the style, yet the pattern must fit it, so a pattern fixed when
        // the style is put would fail here.
        stroke->PutProperty(CLongProp(PROPID_LINETHICKNESS, c.width));
        CAtlStringA text = WriteToString(stroke, XSAVE_NORMAL);
        EXPECT_STREQ(CParsedXML(text).Attr("stroke-dasharray"), c.written);
        EXPECT_EQ(LoadStroke(text.GetString())->Dash(), c.style) << c.written;
    }

    // On reading, the entries need not fit the width, which is 2 here. "9,3" is still a dash, and
    // two equal entries such as "4,4" are a dot. One, three or no entries leave the line solid.
    struct {
        const char* pattern;
        eSDDashStyle expected;
    } reads[] = {{"9,3", SDDashStyleDash}, {"4,4", SDDashStyleDot}, {"1,2,3", SDDashStyleSolid},
                 {"", SDDashStyleSolid},   {"5", SDDashStyleSolid}};
    for (const auto& r : reads) {
        std::string xml = std::string("<line stroke-width=\"2\" stroke-dasharray=\"") + r.pattern + "\"/>";
        EXPECT_EQ(LoadStroke(xml.c_str())->Dash(), r.expected) << r.pattern;
    }
}

TEST(StrokeBase, MarkerIdsComeFromProcessWideCountersOnEverySave)
{
    CComPtr<CTestStroke> first = NewStroke();
    CComPtr<CTestStroke> second = NewStroke();
    first->PutProperty(CLineCapProp(PROPID_LINESTARTTYPE, SDLineCapSquareAnchor));
    second->PutProperty(CLineCapProp(PROPID_LINESTARTTYPE, SDLineCapSquareAnchor));
    // Saving the first stroke again takes a new number instead of reusing its old one. Only the
    // differences are checked, because earlier saves in the same process may have moved the
    // counter already.
    int a = MarkerNumber(CParsedXML(WriteToString(first, XSAVE_NORMAL)).Attr("marker-start"), "Square");
    int b = MarkerNumber(CParsedXML(WriteToString(second, XSAVE_NORMAL)).Attr("marker-start"), "Square");
    int c = MarkerNumber(CParsedXML(WriteToString(first, XSAVE_NORMAL)).Attr("marker-start"), "Square");
    EXPECT_EQ(b, a + 1);
    EXPECT_EQ(c, a + 2);
}

TEST(StrokeBase, ExportWritesMarkerDefinitionsAfterTheElement)
{
    CComPtr<CTestStroke> stroke = NewStroke();
    stroke->PutProperty(CColorProp(PROPID_LINECOLOR, 0x000000FF));
    stroke->PutProperty(CLineCapProp(PROPID_LINESTARTTYPE, SDLineCapArrowAnchor));
    stroke->PutProperty(CLineCapProp(PROPID_LINEENDTYPE, SDLineCapArrowAnchor));

    EXPECT_EQ(std::string(WriteToString(stroke, XSAVE_NORMAL).GetString()).find("<marker"), std::string::npos);

    // Export writes the line and its markers side by side, so they are looked up here as children
    // of an enclosing root.
    CParsedXML xml(WriteToString(stroke, XSAVE_SVGEXPORT), true);
    ASSERT_TRUE(xml.ok());
    TiXmlElement* line = xml.Root()->FirstChildElement("line");
    ASSERT_NE(line, nullptr);
    std::string start = line->Attribute("marker-start");
    std::string end = line->Attribute("marker-end");
    // 15 is the length of "url(#ArrowStart", and 13 below that of "url(#ArrowEnd". The number that
    // follows is left out of the comparison.
    EXPECT_EQ(start.compare(0, 15, "url(#ArrowStart"), 0) << start;
    EXPECT_EQ(end.compare(0, 13, "url(#ArrowEnd"), 0) << end;

    // The order matters too: the start marker comes right after the line and the end marker after
    // that.
    TiXmlElement* startMarker = line->NextSiblingElement("marker");
    ASSERT_NE(startMarker, nullptr);
    TiXmlElement* endMarker = startMarker->NextSiblingElement("marker");
    ASSERT_NE(endMarker, nullptr);
    // Reference and definition must carry the same number within one save, or the line would point
    // to a marker that does not exist.
    EXPECT_EQ("url(#" + std::string(startMarker->Attribute("id")) + ")", start);
    EXPECT_EQ("url(#" + std::string(endMarker->Attribute("id")) + ")", end);
    // The two arrows mirror each other: the start arrow has its tip at (0, 2) and the end arrow at
    // (4, 2), so both point away from the line.
    EXPECT_STREQ(startMarker->FirstChildElement("path")->Attribute("d"), "M 4 0 L 0 2 L 4 4 z");
    EXPECT_STREQ(endMarker->FirstChildElement("path")->Attribute("d"), "M 0 0 L 4 2 L 0 4 z");
    EXPECT_STREQ(endMarker->FirstChildElement("path")->Attribute("fill"), "#ff0000");
    EXPECT_STREQ(endMarker->Attribute("refX"), "2");
    EXPECT_STREQ(endMarker->Attribute("markerWidth"), "4");
    EXPECT_STREQ(endMarker->Attribute("markerUnits"), "strokeWidth");
    EXPECT_STREQ(endMarker->Attribute("orient"), "auto");
}

TEST(StrokeBase, MarkerElementsHoldTheShapeOfTheirKind)
{
    // The reference point is the middle of the marker on both axes: 2 for size 4 and 2.50 for size
    // 5. That is why refX also serves as the expected refY.
    struct {
        eSDLineCap kind;
        const char* child;
        const char* attribute;
        const char* value;
        const char* refX;
        const char* size;
    } cases[] = {{SDLineCapSquareAnchor, "path", "d", "M 0 0 L 4 0 L 4 4 L 0 4 z", "2", "4"},
                 {SDLineCapRoundAnchor, "ellipse", "rx", "2", "2", "4"},
                 {SDLineCapDiamondAnchor, "path", "d", "M 2.5 0 L 5.0 2.5 L 2.5 5.0 L 0 2.5 z", "2.50", "5"}};
    for (const auto& c : cases) {
        CComPtr<IORVELXMLWriter> writer;
        IORVELXMLWriter::CreateORVELXMLWriterOnString(&writer);
        EXPECT_EQ(WriteMarkerElement(writer, "Id1", c.kind, 0x00FF0000), S_OK);
        CParsedXML xml(writer->get_output());
        ASSERT_TRUE(xml.ok());
        EXPECT_STREQ(xml.Attr("refX"), c.refX);
        EXPECT_STREQ(xml.Attr("refY"), c.refX);
        EXPECT_STREQ(xml.Attr("markerHeight"), c.size);
        TiXmlElement* child = xml.Root()->FirstChildElement(c.child);
        ASSERT_NE(child, nullptr) << c.child;
        EXPECT_STREQ(child->Attribute(c.attribute), c.value);
        EXPECT_STREQ(child->Attribute("fill"), "#0000ff");
    }

    // Kinds without a marker shape write nothing.
    CComPtr<IORVELXMLWriter> writer;
    IORVELXMLWriter::CreateORVELXMLWriterOnString(&writer);
    // A round cap is a valid line end without a marker, so the call succeeds and leaves the output
    // empty.
    EXPECT_EQ(WriteMarkerElement(writer, "Id2", SDLineCapRound, 0), S_OK);
    EXPECT_TRUE(writer->get_output().IsEmpty());
}

TEST(StrokeBase, LineEndsReadByPrefixAndIgnoreTheCounter)
{
    // Only the start of the name counts, and case matters: "Arrow7" is an arrow without Start or
    // End, while "square1" is not known. An unknown name means no anchor rather than a failed
    // load.
    struct {
        const char* reference;
        eSDLineCap expected;
    } cases[] = {{"url(#Square12)", SDLineCapSquareAnchor},  {"url(#Circle0)", SDLineCapRoundAnchor},
                 {"url(#ArrowStart3)", SDLineCapArrowAnchor}, {"url(#ArrowEnd3)", SDLineCapArrowAnchor},
                 {"url(#Arrow7)", SDLineCapArrowAnchor},      {"url(#Diamond1)", SDLineCapDiamondAnchor},
                 {"url(#Star1)", SDLineCapNoAnchor},          {"url(#square1)", SDLineCapNoAnchor}};
    for (const auto& c : cases) {
        std::string xml = std::string("<line stroke-width=\"2\" marker-end=\"") + c.reference + "\"/>";
        CComPtr<CTestStroke> stroke = LoadStroke(xml.c_str());
        EXPECT_EQ(stroke->EndKind(), c.expected) << c.reference;
        // A cap object exists exactly when the kind is a real anchor.
        EXPECT_EQ(stroke->EndCap() != nullptr, c.expected != SDLineCapNoAnchor) << c.reference;
        EXPECT_EQ(stroke->StartKind(), SDLineCapNoAnchor);
    }
}

TEST(StrokeBase, MissingOrEmptyStrokeWidthFailsTheWholeLoad)
{
    // The missing and the empty width differ only in the error code. The other attributes are
    // valid, so the values checked below show that none of them was taken over.
    struct {
        const char* xml;
        HRESULT expected;
    } cases[] = {
        {"<line stroke=\"#ff0000\" fade-time=\"9\" marker-start=\"url(#Square1)\" locked=\"20\"/>", E_INVALIDARG},
        {"<line stroke-width=\"\" stroke=\"#ff0000\" fade-time=\"9\" marker-start=\"url(#Square1)\" locked=\"20\"/>",
         E_FAIL},
    };
    for (const auto& c : cases) {
        HRESULT hr = S_OK;
        CComPtr<CTestStroke> stroke = LoadStroke(c.xml, &hr);
        EXPECT_EQ(hr, c.expected) << c.xml;
        // These are the values of a new stroke. A failed load must leave them untouched, so the
        // width has to be settled before anything else is stored.
        EXPECT_EQ(stroke->Colour(), 0xFFFFFFFEu);
        EXPECT_EQ(GetLong(stroke, PROPID_FADETIME), 6);
        EXPECT_EQ(stroke->StartKind(), SDLineCapNoAnchor);
        EXPECT_EQ(GetLong(stroke, PROPID_LOCKFLAGS), 0);
    }

    // Nearly the same attributes with a proper width do load, which shows that the width alone
    // caused the failures above.
    HRESULT hr = E_FAIL;
    CComPtr<CTestStroke> stroke =
        LoadStroke("<line stroke-width=\"4\" stroke=\"#ff0000\" fade-time=\"9\" locked=\"20\"/>", &hr);
    EXPECT_EQ(hr, S_OK);
    EXPECT_EQ(stroke->Colour(), 0x000000FFu);
    EXPECT_EQ(GetLong(stroke, PROPID_LOCKFLAGS), 20);
}

TEST(StrokeBase, NoColourReadsAndWritesAsNone)
{
    CComPtr<CTestStroke> stroke = LoadStroke("<line stroke-width=\"1\" stroke=\"none\"/>");
    // No colour is 0xFFFFFFFF, which differs from the 0xFFFFFFFE that a stroke holds before
    // loading.
    EXPECT_EQ(stroke->Colour(), 0xFFFFFFFFu);
    EXPECT_STREQ(CParsedXML(WriteToString(stroke, XSAVE_NORMAL)).Attr("stroke"), "none");
}

TEST(StrokeBase, InkSerializedStrokeGivesWidthColourAndAlpha)
{
    CComPtr<CTestStroke> stroke = NewStroke();
    long packets[2] = {1, 2};
    // The width is scaled down and loses its fraction: 95.9 gives 3, and 29 below gives 0. The
    // last argument is a transparency, so alpha is 255 minus it: 0 gives 255 and 55 gives 200.
    EXPECT_EQ(stroke->LoadFromISF(packets, 1, 0x00112233, 95.9f, 0), S_OK);
    EXPECT_EQ(stroke->Width(), 3);
    EXPECT_EQ(stroke->Colour(), 0x00112233u);
    EXPECT_EQ(stroke->Alpha(), 255);
    stroke->LoadFromISF(packets, 1, 0, 29.0f, 55);
    EXPECT_EQ(stroke->Width(), 0);
    EXPECT_EQ(stroke->Alpha(), 200);
}

TEST(StrokeBase, LineEndPropertiesRebuildTheirCapObjects)
{
    CComPtr<CTestStroke> stroke = NewStroke();
    // The line end can be put as a plain number as well as by its own property class: 18 is the
    // round anchor, 16 no anchor and 20 the arrow.
    EXPECT_EQ(stroke->PutProperty(CLongProp(PROPID_LINESTARTTYPE, 18)), S_OK);
    ASSERT_NE(stroke->StartCap(), nullptr);
    EXPECT_EQ(stroke->StartCap()->GetRawCap()->kind, SDLineCapRoundAnchor);
    EXPECT_FLOAT_EQ(stroke->StartCap()->GetWidthScale(), 1.25f);
    EXPECT_EQ(stroke->PutProperty(CLongProp(PROPID_LINESTARTTYPE, 16)), S_OK);
    // Putting "no anchor" must drop the cap made before, not just change the stored kind.
    EXPECT_EQ(stroke->StartCap(), nullptr);

    EXPECT_EQ(stroke->PutProperty(CLineCapProp(PROPID_LINEENDTYPE, SDLineCapArrowAnchor)), S_OK);
    ASSERT_NE(stroke->EndCap(), nullptr);
    EXPECT_FLOAT_EQ(stroke->EndCap()->GetWidthScale(), 1.0f);
    CLineCapProp end(PROPID_LINEENDTYPE);
    EXPECT_EQ(stroke->GetProperty(&end), S_OK);
    EXPECT_EQ(end.m_value, SDLineCapArrowAnchor);
    // The same value can be read through either property class, whichever one it was put with.
    EXPECT_EQ(GetLong(stroke, PROPID_LINEENDTYPE), 20);
}

TEST(StrokeBase, StrokePropertiesAreHeldHereAndOthersGoToTheBase)
{
    CComPtr<CTestStroke> stroke = NewStroke();
    struct {
        PROPERTYID id;
        LONG value;
    } numbers[] = {{PROPID_LINETHICKNESS, 9}, {PROPID_DASHSTYLE, 3}, {PROPID_FADETIME, 2}};
    for (const auto& n : numbers) {
        EXPECT_EQ(stroke->PutProperty(CLongProp(n.id, n.value)), S_OK) << n.id;
        EXPECT_EQ(GetLong(stroke, n.id), n.value) << n.id;
    }
    // Put as the number 3 in the loop above, the dash style is read here through its own class.
    CDashStyleProp dash(PROPID_DASHSTYLE);
    EXPECT_EQ(stroke->GetProperty(&dash), S_OK);
    EXPECT_EQ(dash.m_value, SDDashStyleDashDot);

    // A record of the wrong class is refused.
    EXPECT_EQ(stroke->PutProperty(CStringProp(PROPID_LINETHICKNESS, CAtlString(L"4"))), E_INVALIDARG);
    // The refused call must leave the 9 from the loop in place.
    EXPECT_EQ(stroke->Width(), 9);

    // The colour is the base's.
    EXPECT_EQ(stroke->PutProperty(CColorProp(PROPID_LINECOLOR, 0x00010203)), S_OK);
    EXPECT_EQ(stroke->Colour(), 0x00010203u);
}
