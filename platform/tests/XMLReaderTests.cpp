/*
 * Parses XML literals with parse(), runs the static readers of CXMLElementReader and TiXmlHelper
 * over the resulting elements, and compares both the result code and the output argument. The
 * failure cases count as much as the successes, since they fix which outputs stay as they were and
 * which are emptied or replaced. Elements are plain pointers into a document, so the shared
 * pointer that parse() returns has to stay alive while they are used. One test sends the output of
 * IORVELXMLWriter through the readers, which ties the two halves to the same format.
 */
#include "XMLHelper.h"
#include "XMLLogger.h"
#include "base64helper.h"
#include "createorvelxmlwriter.h"
#include "xmlgetfromnode.h"

#include "PageEndBytes.h"
#include "XmlStreamsTestSupport.h"

#include <tinyxml.h>

#include <cmath>
#include <cstring>
#include <limits>

using namespace xmlstreams_test;

namespace {

// A literal that does not parse is reported with its text, but the document still comes back, and
// its RootElement() may then be null. Keep the result in a variable: a temporary would take its
// elements with it at the end of the statement.
boost::shared_ptr<TiXmlDocument> parse(const char* text)
{
    boost::shared_ptr<TiXmlDocument> doc(new TiXmlDocument());
    EXPECT_EQ(TiXmlHelper::InitializeTiXmlDocumentFromText(doc, text), S_OK) << text;
    return doc;
}

// Turns a list into one string, so a single comparison covers order, count and identity. Each
// entry is the tag name, the id if there is one, and a blank: a g with id 1a followed by an x
// without id gives "g1a x ".
std::string names(const CAtlArray<TiXmlElement*>& elements)
{
    std::string all;
    for (size_t i = 0; i < elements.GetCount(); ++i) {
        const char* id = elements[i]->Attribute("id");
        all += std::string(elements[i]->Value()) + (id ? id : "") + " ";
    }
    return all;
}

} // namespace

TEST(XMLElementReader, FollowsChildPaths)
{
    auto doc = parse("<r><g id='1'><g id='1a'/><x/><g id='1b'/></g><x><g id='no'/></x>"
                     "<g id='2'><g id='2a'/></g></r>");
    TiXmlElement* root = doc->RootElement();
    CAtlArray<TiXmlElement*> found;
    // The path is walked one level at a time: the first /g selects g1 and g2 under the root, the
    // second their own g children. The g with id no sits below x and must not appear.
    EXPECT_EQ(CXMLElementReader::GetNamedChildNodes(root, found, "/g/g"), S_OK);
    EXPECT_EQ(names(found), "g1a g1b g2a ");
    // What stands before the first slash is not matched. The array still holds three elements from
    // the call above, so getting x alone also shows that old contents are replaced.
    EXPECT_EQ(CXMLElementReader::GetNamedChildNodes(root, found, "ignored/x"), S_OK);
    EXPECT_EQ(names(found), "x ");
    EXPECT_EQ(CXMLElementReader::GetNamedChildNodes(root, found, "/G"), S_OK);
    EXPECT_EQ(found.GetCount(), 0u);
    found.Add(root);
    // A path without a slash is refused before the array is touched, so the added root stays in
    // it. A null start element with a proper path is a success that empties the array.
    EXPECT_EQ(CXMLElementReader::GetNamedChildNodes(root, found, "g"), E_INVALIDARG);
    EXPECT_EQ(found.GetCount(), 1u);
    EXPECT_EQ(CXMLElementReader::GetNamedChildNodes(nullptr, found, "/g"), S_OK);
    EXPECT_EQ(found.GetCount(), 0u);

    EXPECT_EQ(CXMLElementReader::GetChildNodes(root, found), S_OK);
    EXPECT_EQ(names(found), "g1 x g2 ");
    // Here a null parent is an error, unlike in GetNamedChildNodes, though the array is emptied
    // just the same.
    EXPECT_EQ(CXMLElementReader::GetChildNodes(nullptr, found), E_INVALIDARG);
    EXPECT_EQ(found.GetCount(), 0u);
    EXPECT_STREQ(CXMLElementReader::GetNamedChildNode(root, "x")->Value(), "x");
    EXPECT_EQ(CXMLElementReader::GetNamedChildNode(nullptr, "x"), nullptr);
    EXPECT_STREQ(CXMLElementReader::GetFirstNonEmptyChild(root)->Attribute("id"), "1");
    EXPECT_EQ(CXMLElementReader::GetFirstNonEmptyChild(nullptr), nullptr);
}

TEST(XMLElementReader, ReadsOnlyLeadingText)
{
    auto doc = parse("<r><a><b/>text</a><a>text<b/></a><a><![CDATA[x<y]]></a><a/>"
                     "<a>caf\xc3\xa9</a></r>");
    const TiXmlElement* a = doc->RootElement()->FirstChildElement("a");
    CAtlStringA text("untouched");
    // The first node inside is an element, so the text after it does not count as the value, and
    // the output keeps what it held.
    EXPECT_EQ(CXMLElementReader::GetElementValue(a, text), E_INVALIDARG);
    EXPECT_EQ(narrow(text), "untouched");
    a = a->NextSiblingElement();
    EXPECT_EQ(CXMLElementReader::GetElementValue(a, text), S_OK);
    EXPECT_EQ(narrow(text), "text");
    a = a->NextSiblingElement();
    EXPECT_EQ(CXMLElementReader::GetDataElementValue(a, text), S_OK);
    EXPECT_EQ(narrow(text), "x<y");
    a = a->NextSiblingElement();
    EXPECT_EQ(CXMLElementReader::GetElementValue(a, text), E_INVALIDARG);
    // For the same empty element the narrow reader fails while the wide one succeeds without
    // writing. A caller of GetElementValueW has to set its string beforehand if an old value would
    // mislead.
    CAtlString wide(L"kept");
    EXPECT_EQ(CXMLElementReader::GetElementValueW(a, wide), S_OK);
    EXPECT_EQ(utf8(wide), "kept");
    EXPECT_EQ(CXMLElementReader::GetElementValueW(a->NextSiblingElement(), wide), S_OK);
    EXPECT_EQ(wide.GetLength(), 4);
    EXPECT_EQ(wide[3], L'\u00e9');
    EXPECT_EQ(CXMLElementReader::GetElementValueW(nullptr, wide), E_INVALIDARG);
    EXPECT_EQ(CXMLElementReader::GetNodeName(nullptr, text), E_INVALIDARG);
    EXPECT_EQ(CXMLElementReader::GetNodeName(a, text), S_OK);
    EXPECT_EQ(narrow(text), "a");
}

TEST(XMLElementReader, ReadsNumbersAndColours)
{
    auto doc = parse("<e px='12px' word='abc' empty='' neg=' -7' f='1.5e1' red='#ff0000'"
                     " none='none' odd='#12' on='2' off='0'/>");
    const TiXmlElement* e = doc->RootElement();
    // Reading stops at the first character that cannot belong to the number: 12px gives 12 and abc
    // gives 0, both with S_OK. Success therefore does not prove that the text was a number. Empty
    // and missing attributes have separate codes and leave the value alone.
    struct { const char* name; HRESULT result; long value; } longs[] = {
        {"px", S_OK, 12}, {"word", S_OK, 0}, {"neg", S_OK, -7},
        {"empty", E_FAIL, 99}, {"missing", E_INVALIDARG, 99},
    };
    for (const auto& c : longs) {
        long value = 99;
        EXPECT_EQ(CXMLElementReader::GetLongAttributeFromNode(e, c.name, &value), c.result) << c.name;
        EXPECT_EQ(value, c.value) << c.name;
    }
    LONG small = 0;
    EXPECT_EQ(CXMLElementReader::GetLongAttributeFromNode(e, "neg", &small), S_OK);
    EXPECT_EQ(small, -7);

    float f = 0;
    EXPECT_EQ(CXMLElementReader::GetFloatAttributeFromNode(e, "f", &f), S_OK);
    EXPECT_FLOAT_EQ(f, 15.0f);
    EXPECT_EQ(CXMLElementReader::GetFloatAttributeFromNode(e, "empty", &f), E_FAIL);
    // Numbers no float holds read like text that is no number.
    auto odd = parse("<e nan='nan' inf='-inf' big='1e39' huge='-1e3920' word='abc' max='3.4e38'/>");
    // 1e39 fits a double but is above the largest float, about 3.4028e38; the value of huge fits
    // neither. f starts at 7, so the 0 must have been written by the call.
    for (const char* name : {"nan", "inf", "big", "huge", "word"}) {
        f = 7.0f;
        EXPECT_EQ(CXMLElementReader::GetFloatAttributeFromNode(odd->RootElement(), name, &f), S_OK) << name;
        EXPECT_EQ(f, 0.0f) << name;
    }
    EXPECT_EQ(CXMLElementReader::GetFloatAttributeFromNode(odd->RootElement(), "max", &f), S_OK);
    EXPECT_FLOAT_EQ(f, 3.4e38f);
    EXPECT_EQ(FiniteFloatFromText(nullptr), 0.0f);

    bool flag = false;
    // The value 2 reads as true. The order matters as well: flag is true before off is read, so
    // false has to be written.
    EXPECT_EQ(CXMLElementReader::GetBOOLAttributeFromNode(e, "on", &flag), S_OK);
    EXPECT_TRUE(flag);
    EXPECT_EQ(CXMLElementReader::GetBOOLAttributeFromNode(e, "off", &flag), S_OK);
    EXPECT_FALSE(flag);
    EXPECT_EQ(CXMLElementReader::GetBOOLAttributeFromNode(nullptr, "on", &flag), E_INVALIDARG);

    // Colour values hold red in the lowest byte, so #ff0000 gives 0xFF, not 0xFF0000. The text
    // none gives 0xFFFFFFFF, and the single pair in #12 lands in the red byte.
    struct { const char* name; HRESULT result; unsigned long value; } colours[] = {
        {"red", S_OK, 0xFF}, {"none", S_OK, 0xFFFFFFFF}, {"odd", S_OK, 0x12},
        {"empty", E_FAIL, 7}, {"missing", E_INVALIDARG, 7},
    };
    for (const auto& c : colours) {
        unsigned long value = 7;
        EXPECT_EQ(CXMLElementReader::GetColorAttributeFromNode(e, c.name, &value), c.result) << c.name;
        EXPECT_EQ(value, c.value) << c.name;
    }
}

// Numbers are read the quick way where that agrees with strtod and by
// strtod otherwise: both kinds of text, whole and cut short by the end.
TEST(XMLElementReader, FloatsReadAsStrtodReadsThem)
{
    // An exponent without digits is left out, so 1e gives 1, and a comma ends the number, so 2,3
    // gives 2. Hexadecimal text is read: 0x10 gives 16. 1e-40 is below the normal float range but
    // is kept, whereas 1e39 cannot be held and gives 0.
    struct Case
    {
        const char* text;
        float value;
    } cases[] = {
        {"12.5", 12.5f},      {"-3.25", -3.25f},     {".5", 0.5f},           {"-.5", -0.5f},
        {"0.1", 0.1f},        {"1e3", 1000.0f},      {"1.5E-2", 0.015f},     {"1e", 1.0f},
        {"12abc", 12.0f},     {"2,3", 2.0f},         {"-0", -0.0f},          {" 7", 7.0f},
        {"\t\n8", 8.0f},      {"+3", 3.0f},          {"0x10", 16.0f},        {"-0x8", -8.0f},
        {"1x", 1.0f},         {"3.4e38", 3.4e38f},   {"1e-40", 1e-40f},      {"1e39", 0.0f},
        {"-1e309", 0.0f},     {"1e-400", 0.0f},      {"nan", 0.0f},          {"-inf", 0.0f},
        {"abc", 0.0f},        {"", 0.0f},            {"-", 0.0f},            {".", 0.0f},
    };
    for (const Case& c : cases) {
        const float read = FiniteFloatFromText(c.text);
        EXPECT_EQ(read, c.value) << c.text;
        // -0.0f equals 0.0f in a comparison, so the sign bit is needed to show that -0 kept its
        // sign and that -1e309, -inf and a lone minus gave plain zero.
        EXPECT_EQ(std::signbit(read), std::signbit(c.value)) << c.text;
        EXPECT_EQ(FiniteFloatFromRange(c.text, c.text + std::strlen(c.text)), c.value) << c.text;
    }
    // The end of a range stops the number even where the text goes on.
    const char* text = "12.75e2 0x1F";
    // Four characters cover 12.7; six cover 12.75e, whose exponent has lost its digit, so the
    // result is 12.75 rather than the 1275 of the full number.
    EXPECT_EQ(FiniteFloatFromRange(text, text + 4), 12.7f);
    EXPECT_EQ(FiniteFloatFromRange(text, text + 6), 12.75f);
    // Offset 8 is the start of 0x1F. Two characters leave 0x without a digit, which reads as the 0
    // before the x; three leave 0x1, which is 1.
    EXPECT_EQ(FiniteFloatFromRange(text + 8, text + 10), 0.0f);
    EXPECT_EQ(FiniteFloatFromRange(text + 8, text + 11), 1.0f);
    EXPECT_EQ(FiniteFloatFromRange(text, text), 0.0f);
    EXPECT_EQ(FiniteFloatFromRange(nullptr, nullptr), 0.0f);
}

TEST(XMLElementReader, ReadsTextAndBase64Attributes)
{
    auto doc = parse("<e t='caf\xc3\xa9 &amp;' empty='' img='data:;base64,YWJj'"
                     " raw='YWJj' twice='data:;base64,YQ==data:;base64,'"
                     " swf='data:application/x-shockwave-flash;base64,Rk ZX'"
                     " late=' data:application/x-shockwave-flash;base64,RkZX'/>");
    const TiXmlElement* e = doc->RootElement();
    CAtlStringA text;
    EXPECT_EQ(CXMLElementReader::GetTextAttributeFromNode(e, "t", text), S_OK);
    EXPECT_EQ(narrow(text), "caf\xc3\xa9 &");
    // An empty attribute is a success for the narrow reader but E_FAIL for the wide one below.
    EXPECT_EQ(CXMLElementReader::GetTextAttributeFromNode(e, "empty", text), S_OK);
    EXPECT_EQ(narrow(text), "");
    CAtlString wide;
    EXPECT_EQ(CXMLElementReader::GetTextAttributeFromNodeW(e, "t", wide), S_OK);
    EXPECT_EQ(wide.GetLength(), 6);
    EXPECT_EQ(CXMLElementReader::GetTextAttributeFromNodeW(e, "empty", wide), E_FAIL);
    EXPECT_EQ(CXMLElementReader::GetTextAttributeFromNodeW(e, "missing", wide), E_INVALIDARG);

    // The payload is returned still encoded, without its header, and stops where a second header
    // begins: twice gives YQ== only. Without a header, as in raw, the call fails and the output
    // stays.
    struct { const char* name; HRESULT result; const char* text; } cases[] = {
        {"img", S_OK, "YWJj"}, {"twice", S_OK, "YQ=="}, {"raw", E_FAIL, "before"},
        {"missing", E_INVALIDARG, "before"},
    };
    for (const auto& c : cases) {
        text = "before";
        EXPECT_EQ(CXMLElementReader::GetBase64AttributeFromNode(e, c.name, text), c.result) << c.name;
        EXPECT_EQ(narrow(text), c.text) << c.name;
    }
    EXPECT_EQ(CXMLElementReader::GetBase64FlashDataFromNode(e, "swf", text), S_OK);
    EXPECT_EQ(narrow(text), "RkZX");
    // The header has to be the very start of the value, so the blank before it makes the call
    // fail. Unlike GetBase64AttributeFromNode, this one then leaves the whole attribute text in
    // the output, so check the result before using it.
    EXPECT_EQ(CXMLElementReader::GetBase64FlashDataFromNode(e, "late", text), E_FAIL);
    EXPECT_EQ(narrow(text), " data:application/x-shockwave-flash;base64,RkZX");
}

TEST(XMLElementReader, SplitsCommaLists)
{
    auto doc = parse("<e three='a,,b' empty='' trailing='a,'/>");
    // The list has one entry more than it has commas: a,,b gives three with an empty one in the
    // middle, a trailing comma adds an empty last entry, and empty text gives a single empty
    // entry, not none.
    struct { const char* name; size_t count; const char* last; } cases[] = {
        {"three", 3, "b"}, {"empty", 1, ""}, {"trailing", 2, ""},
    };
    for (const auto& c : cases) {
        CAtlArray<CAtlStringA> values;
        values.Add(CAtlStringA("stale"));
        EXPECT_EQ(CXMLElementReader::GetCommaSeperatedArrayAttribute(doc->RootElement(), c.name,
                                                                     values), S_OK);
        ASSERT_EQ(values.GetCount(), c.count) << c.name;
        EXPECT_EQ(narrow(values[c.count - 1]), c.last) << c.name;
    }
    CAtlArray<CAtlStringA> values;
    // A missing attribute leaves the old entries in place, whereas the successful reads above
    // replaced them.
    values.Add(CAtlStringA("stale"));
    EXPECT_EQ(CXMLElementReader::GetCommaSeperatedArrayAttribute(doc->RootElement(), "none", values),
              E_INVALIDARG);
    EXPECT_EQ(values.GetCount(), 1u);
}

TEST(XMLElementReader, ReadsBackWhatTheWriterWrites)
{
    IORVELXMLWriter* raw = nullptr;
    IORVELXMLWriter::CreateORVELXMLWriterOnString(&raw);
    CComPtr<IORVELXMLWriter> writer;
    // The factory hands over a reference that is already counted. Attach takes it as it is;
    // assigning raw would add a second count that nobody releases.
    writer.Attach(raw);
    const unsigned char bytes[] = {0, 1, 2, 250, 251};
    writer->startElement("obj");
    writer->WriteColorAttribute("fill", 0x00336699);
    writer->WriteColorAttribute("stroke", 0xFFFFFFFE);
    writer->WriteFloatAttribute("w", 2.5f);
    writer->WriteBase64Attribute("data", bytes, 5);
    writer->WriteTextAttributeW("name", L"\u00e9 < \u4e2d");
    writer->startElement("persistence");
    writer->WriteCDATAElement("{\"k\":\"]]>\"}");
    writer->endElement("persistence");
    writer->endElement("obj");
    CAtlStringA xml = writer->get_output();

    auto doc = parse(xml);
    const TiXmlElement* e = doc->RootElement();
    unsigned long colour = 0;
    CXMLElementReader::GetColorAttributeFromNode(e, "fill", &colour);
    EXPECT_EQ(colour, 0x00336699u);
    DWORD none = 0;
    CXMLElementReader::GetColorAttributeFromNode(e, "stroke", &none);
    EXPECT_EQ(none, 0xFFFFFFFFu);
    float w = 0;
    CXMLElementReader::GetFloatAttributeFromNode(e, "w", &w);
    EXPECT_FLOAT_EQ(w, 2.5f);
    CAtlStringA text;
    ASSERT_EQ(CXMLElementReader::GetBase64AttributeFromNode(e, "data", text), S_OK);
    // Five bytes encode to eight characters, which decode to at most six, so eight bytes are
    // enough.
    unsigned char back[8];
    unsigned length = 0;
    ASSERT_TRUE(decode64(text, static_cast<unsigned>(text.GetLength()), back, &length));
    // Compared by length, since the first byte is zero and would end a C string.
    EXPECT_EQ(std::string(reinterpret_cast<char*>(back), length),
              std::string(reinterpret_cast<const char*>(bytes), 5));
    CAtlString name;
    CXMLElementReader::GetTextAttributeFromNodeW(e, "name", name);
    EXPECT_EQ(utf8(name), "\xc3\xa9 < \xe4\xb8\xad");

    EXPECT_EQ(CXMLElementReader::GetNodeXML(e, text), S_OK);
    auto again = parse(text);
    EXPECT_EQ(CXMLElementReader::GetNodeXML(again->RootElement(), text), S_OK);
    CAtlStringA first;
    CXMLElementReader::GetNodeXML(e, first);
    EXPECT_EQ(narrow(text), narrow(first));
}

// GoogleTest wants one fixture class per suite name, so the tests that need a folder cannot share
// the name TiXmlHelper with the plain TEST cases.
class TiXmlHelperFiles : public TempFolderTest {};

TEST_F(TiXmlHelperFiles, ParsesTextAndFilesKeepingWhiteSpace)
{
    boost::shared_ptr<TiXmlDocument> doc(new TiXmlDocument());
    EXPECT_EQ(TiXmlHelper::InitializeTiXmlDocumentFromText(doc, "<a><b>"), E_INVALIDARG);
    EXPECT_TRUE(doc->Error());

    write("t.xml", "<t>  two  spaces  </t>");
    doc.reset(new TiXmlDocument());
    EXPECT_EQ(TiXmlHelper::InitializeTiXmlDocumentFromFile(doc, file("t.xml")), S_OK);
    // TinyXML can condense runs of blanks; the double spaces at both ends and in the middle show
    // that this way of loading does not.
    EXPECT_STREQ(doc->RootElement()->GetText(), "  two  spaces  ");
    EXPECT_EQ(TiXmlHelper::InitializeTiXmlDocumentFromFile(doc, file("none.xml")), E_INVALIDARG);
}

// TinyXML steps over a UTF-8 character by the length its first byte names,
// so a text that ends inside one must not send it past the terminator.
TEST(TiXmlHelper, TextEndingInsideACharacterIsReadWithinItsBytes)
{
    // 0xEA announces three bytes and 0xF0 four. Of seven 0xF0 the first step takes four, and the
    // next would cover the last three and the terminator, leaving the reader beyond the end.
    const std::string texts[] = {
        "<polyline transform=\"?>t<!ATTLIST a id ID #IMPLIED>" + std::string(11, '\xEA') + "p",
        "<a b='" + std::string(7, '\xF0'),
        "<a>\xEA",
        "<a b='x'\xEF\xBB",
        "<a \xEA",
        "<\xEA",
    };
    for (const std::string& text : texts) {
        PageEndBytes bytes(text + '\0');
        boost::shared_ptr<TiXmlDocument> doc(new TiXmlDocument());
        EXPECT_EQ(E_INVALIDARG, TiXmlHelper::InitializeTiXmlDocumentFromText(doc, bytes.data()));
    }
}

TEST(TiXmlHelper, LoadsAttributesWithDefaults)
{
    auto doc = parse("<e s='caf\xc3\xa9' i='42' bad='x1' f='0.25' t='TRUE' n='False' one='1'/>");
    const TiXmlElement* e = doc->RootElement();
    bool found = true;
    EXPECT_EQ(TiXmlHelper::LoadStringAttributeFromXmlElement(e, "s", found).GetLength(), 4);
    EXPECT_TRUE(found);
    EXPECT_TRUE(TiXmlHelper::LoadStringAttributeFromXmlElement(e, "zz", found).IsEmpty());
    EXPECT_FALSE(found);
    EXPECT_EQ(utf8(TiXmlHelper::LoadStringAttributeFromXmlElementWithDefault(e, "zz", L"d")), "d");
    EXPECT_EQ(TiXmlHelper::LoadIntAttributeFromXmlElementWithDefault(e, "i", 5), 42);
    // The default is for a missing attribute: x1 is present but no number, so it gives 0, not 5.
    EXPECT_EQ(TiXmlHelper::LoadIntAttributeFromXmlElementWithDefault(e, "bad", 5), 0);
    EXPECT_EQ(TiXmlHelper::LoadIntAttributeFromXmlElementWithDefault(e, "zz", 5), 5);
    EXPECT_FLOAT_EQ(TiXmlHelper::LoadFloatAttributeFromXmlElementWithDefault(e, "f", 9), 0.25f);
    EXPECT_FLOAT_EQ(TiXmlHelper::LoadFloatAttributeFromXmlElementWithDefault(e, "zz", 9), 9.0f);
    EXPECT_TRUE(TiXmlHelper::LoadBoolAttributeFromXmlElementWithDefault(e, "t", false));
    EXPECT_FALSE(TiXmlHelper::LoadBoolAttributeFromXmlElementWithDefault(e, "n", true));
    // TRUE and False are read despite their different case, but 1 is neither word, so each call
    // returns its own default.
    EXPECT_TRUE(TiXmlHelper::LoadBoolAttributeFromXmlElementWithDefault(e, "one", true));
    EXPECT_FALSE(TiXmlHelper::LoadBoolAttributeFromXmlElementWithDefault(e, "one", false));
}

TEST(TiXmlHelper, SavesOnlyWhatDiffersFromTheDefault)
{
    boost::shared_ptr<TiXmlElement> e(new TiXmlElement("e"));
    // Strings are compared without regard to case, so Red against the default red writes nothing.
    TiXmlHelper::SaveAttributeToXmlElementIfNotDefault(e, "same", CAtlString(L"Red"), CAtlString(L"red"));
    TiXmlHelper::SaveAttributeToXmlElementIfNotDefault(e, "s", CAtlString(L"\u00e9"), CAtlString(L"red"));
    TiXmlHelper::SaveAttributeToXmlElementIfNotDefault(e, "d", 1.5, 1.5);
    // NaN is not equal even to itself, so it counts as different from its default and is written.
    TiXmlHelper::SaveAttributeToXmlElementIfNotDefault(e, "nan", std::nan(""), std::nan(""));
    // 3000000000 is above the signed 32-bit range and comes out as 3000000000 - 4294967296 =
    // -1294967296.
    TiXmlHelper::SaveAttributeToXmlElementIfNotDefault(e, "big", 3000000000u, 0u);
    TiXmlHelper::SaveAttributeToXmlElementIfNotDefault(e, "b", true, false);
    SaveAttributeToXmlElementIfNotDefault(e, "free", 0.5, 1.0);
    EXPECT_EQ(e->Attribute("same"), nullptr);
    EXPECT_STREQ(e->Attribute("s"), "\xc3\xa9");
    EXPECT_EQ(e->Attribute("d"), nullptr);
    EXPECT_NE(e->Attribute("nan"), nullptr);
    EXPECT_STREQ(e->Attribute("big"), "-1294967296");
    EXPECT_STREQ(e->Attribute("b"), "true");
    EXPECT_STREQ(e->Attribute("free"), "0.500000");
    EXPECT_EQ(narrow(TiXmlHelper::FALSE_STRING), "false");
}

TEST(XMLLogger, HooksRecordNothing)
{
    CXMLLogger::BeginFileLoad();
    CXMLLogger::BeginObjectLoad(L"ink", L"annotation.1");
    CXMLLogger::ElementHasAttribute(nullptr, "x", CXMLLogger::AttributeType_Long, false, L"");
    CXMLLogger::EndObjectLoad();
    CXMLLogger::EndFileLoad(L"/tmp", L"page1.svg", L"page");
    // Still true after EndFileLoad, so the answer does not tell whether a load is going on.
    EXPECT_TRUE(CXMLLogger::IsLoadingFile());
}
