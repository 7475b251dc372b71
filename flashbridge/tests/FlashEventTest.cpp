#include "IFlashEvent.h"

#include "createorvelxmlwriter.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

// The base alone, its fields set directly.
class CBareEvent : public IFlashEvent {
public:
    CBareEvent(const wchar_t* object, const wchar_t* variable)
    {
        m_object = object;
        m_variable = variable;
    }
    void Set(const wchar_t* key, const wchar_t* value) { m_fields.SetAt(CAtlString(key), CAtlString(value)); }
};

std::string Written(CBareEvent& event)
{
    CComPtr<IORVELXMLWriter> writer;
    EXPECT_TRUE(SUCCEEDED(IORVELXMLWriter::CreateORVELXMLWriterOnString(&writer)));
    writer->startElement("m");
    event.toXML(writer);
    writer->endElement("m");
    return writer->get_output().GetString();
}

} // namespace

TEST(FlashEvent, TheTargetIsObjectColonVariable)
{
    const struct {
        const wchar_t* object;
        const wchar_t* variable;
        const wchar_t* target;
    } cases[] = {{L"tray", L"events", L"tray:events"}, {L"tray", L"", L"tray:"}, {L"", L"", L":"}};
    for (const auto& c : cases)
        EXPECT_EQ(CAtlString(c.target), CBareEvent(c.object, c.variable).GetSVCmd());
}

TEST(FlashEvent, FieldsAreWrittenInTheMapsBinOrderNotTheOrderAdded)
{
    CBareEvent event(L"o", L"v");
    for (const wchar_t* key : {L"stroke", L"z", L"y", L"x"})
        event.Set(key, L"1");
    EXPECT_EQ("<m><x>1</x><y>1</y><z>1</z><stroke>1</stroke></m>", Written(event));
}

TEST(FlashEvent, AnEmptyMapWritesNothingAndAnEmptyValueIsNotSelfClosed)
{
    // Nothing written inside, so the writer may close the element itself.
    CBareEvent empty(L"o", L"v");
    EXPECT_EQ("<m/>", Written(empty));

    CBareEvent blank(L"o", L"v");
    blank.Set(L"x", L"");
    EXPECT_EQ("<m><x></x></m>", Written(blank));
}

TEST(FlashEvent, ValuesGoOutUnescapedSoAFragmentBecomesChildren)
{
    CBareEvent event(L"o", L"v");
    event.Set(L"x", L"<a>1</a>");
    EXPECT_EQ("<m><x><a>1</a></x></m>", Written(event));
}

TEST(FlashEvent, BoardIDsReplaceEarlierValues)
{
    CBareEvent event(L"o", L"v");
    event.SetBoardIDs(9, 9, 9);
    event.SetBoardIDs(1, -2, 3);
    const std::string xml = Written(event);
    for (const char* element : {"<id>1</id>", "<pid>-2</pid>", "<bid>3</bid>"})
        EXPECT_NE(std::string::npos, xml.find(element)) << xml;
    EXPECT_EQ(std::string::npos, xml.find('9')) << xml;
}
