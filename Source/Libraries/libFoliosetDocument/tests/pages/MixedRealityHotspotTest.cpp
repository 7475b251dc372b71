/*
 * Checks how a list of hotspots is written to XML, read back, searched and copied. Written and
 * Read make up the round trip: one saves a list to a string, the other parses a text and hands its
 * root element to a list. A hotspot's coordinates travel as one comma-separated text and its
 * strings as attributes. Since the comma separates the numbers, the last test repeats the round
 * trip under a locale that writes a decimal comma.
 */
#include <clocale>
#include <limits>
#include <cstdio>
#include <string>

#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <tinyxml.h>

#include "MixedRealityHotspot.h"
#include "createorvelxmlwriter.h"

namespace {

std::string Written(const CMixedRealityHotspot& list)
{
    CComPtr<IORVELXMLWriter> writer;
    IORVELXMLWriter::CreateORVELXMLWriterOnString(&writer);
    list.SaveToXML(writer);
    return writer->get_output().GetString();
}

// Reads the list element of the text into a fresh list.
bool Read(const std::string& text, CMixedRealityHotspot& list)
{
    TiXmlDocument document;
    document.Parse(text.c_str());
    // The parsed tree ends with this function, so the list must have copied whatever it keeps.
    return list.LoadFromXML(document.RootElement());
}

}  // namespace

TEST(MixedRealityHotspotTest, OnlyTheTextsThatAreSetAreWrittenWithSixDecimals)
{
    CMixedRealityHotspot list;
    list.SetEnable(true);
    CHotspot point(1.5f, 2.0f, -3.0f);
    point.m_strComment = L"near <door> & \u00e9";
    list.AddHotspot(point);
    // The link was not set and leaves no attribute. The comment is escaped and stored as UTF-8, so
    // one accented letter becomes the two bytes c3 a9.
    EXPECT_EQ("<mixedreality_hotspot hotspot_enable=\"1\"><hotspot comment=\"near &lt;door&gt; &amp; \xc3\xa9\">"
              "1.500000,2.000000,-3.000000</hotspot></mixedreality_hotspot>",
              Written(list));

    CMixedRealityHotspot back;
    EXPECT_TRUE(Read(Written(list), back));
    EXPECT_TRUE(back.IsEnable());
    ASSERT_EQ(1, back.GetHotspotNumber());
    EXPECT_TRUE(back.GetHotspot(0) == point);
}

TEST(MixedRealityHotspotTest, HotspotTextsNeedThreeFields)
{
    // Two commas make a text usable, not three numbers. A field that is empty or no number reads
    // as 0, so "a,2.5,x" gives 0, 2.5, 0, and a fourth field is ignored.
    const struct {
        const char* text;
        bool usable;
        float x, y, z;
    } cases[] = {
        {"1,2", false, 0, 0, 0},     {"1,2,3,4", true, 1, 2, 3}, {"1,2,", true, 1, 2, 0},
        {"a,2.5,x", true, 0, 2.5f, 0}, {"", false, 0, 0, 0},
    };
    for (const auto& c : cases) {
        TiXmlDocument document;
        document.Parse((std::string("<hotspot link=\"l\">") + c.text + "</hotspot>").c_str());
        CHotspot hotspot;
        EXPECT_EQ(c.usable, hotspot.LoadFromXML(document.RootElement())) << c.text;
        if (c.usable) {
            EXPECT_TRUE(hotspot.IsEqual(c.x, c.y, c.z)) << c.text;
            EXPECT_EQ(CAtlString(L"l"), hotspot.m_strLink);
            EXPECT_TRUE(hotspot.m_strComment.IsEmpty());
        }
    }
    TiXmlDocument other;
    other.Parse("<point>1,2,3</point>");
    CHotspot hotspot;
    EXPECT_FALSE(hotspot.LoadFromXML(other.RootElement()));
    EXPECT_FALSE(hotspot.LoadFromXML(nullptr));
}

TEST(MixedRealityHotspotTest, ReadingAddsAfterHeldHotspotsAndKeepsTheFlagWhenAbsent)
{
    CMixedRealityHotspot list;
    list.SetEnable(true);
    list.AddHotspot(9, 9, 9);
    // The hotspot has two fields, so reading fails and adds nothing. The flag stays on because the
    // element has no hotspot_enable attribute.
    EXPECT_FALSE(Read("<mixedreality_hotspot><hotspot>1,2</hotspot></mixedreality_hotspot>", list));
    EXPECT_TRUE(list.IsEnable());
    EXPECT_TRUE(Read("<mixedreality_hotspot hotspot_enable=\"0\"><hotspot>1,2,3</hotspot></mixedreality_hotspot>",
                     list));
    EXPECT_FALSE(list.IsEnable());
    ASSERT_EQ(2, list.GetHotspotNumber());
    EXPECT_TRUE(list.GetHotspot(0).IsEqual(9, 9, 9));
    EXPECT_TRUE(list.GetHotspot(1).IsEqual(1, 2, 3));

    CMixedRealityHotspot empty;
    empty.SetEnable(true);
    CMixedRealityHotspot back;
    // A list without hotspots reports false, yet its flag has been taken over. A false result
    // therefore does not mean that the list is unchanged.
    EXPECT_FALSE(Read(Written(empty), back));
    EXPECT_TRUE(back.IsEnable());
    EXPECT_EQ(0, back.GetHotspotNumber());
}

TEST(MixedRealityHotspotTest, RemovingTakesTheFirstMatchOnly)
{
    CMixedRealityHotspot list;
    CHotspot named(1, 1, 1);
    named.m_strComment = L"a";
    list.AddHotspot(named);
    list.AddHotspot(1, 1, 1);
    list.AddHotspot(2, 2, 2);

    CHotspot other(1, 1, 1);
    other.m_strComment = L"b";
    // Removing by hotspot compares the comment too: the coordinates match, but "b" is not "a", so
    // all three stay.
    list.RemoveHotspot(other);
    EXPECT_EQ(3, list.GetHotspotNumber());

    // Removing by coordinates ignores the texts, so the first of the two equal points goes, which
    // is the one with the comment.
    list.RemoveHotspot(1, 1, 1);
    ASSERT_EQ(2, list.GetHotspotNumber());
    EXPECT_TRUE(list.GetHotspot(0).m_strComment.IsEmpty());
    const float two[] = {2, 2, 2};
    list.RemoveHotspot(two);
    EXPECT_EQ(1, list.GetHotspotNumber());

    // One hotspot is left, so -1 and 1 lie just outside the range on either side; both give a
    // default hotspot.
    for (int index : {-1, 1}) {
        const CHotspot outside = list.GetHotspot(index);
        EXPECT_TRUE(outside == CHotspot()) << index;
    }
}

TEST(MixedRealityHotspotTest, CopiesAreIndependentAndNaNNeverMatches)
{
    CMixedRealityHotspot list;
    list.SetEnable(true);
    list.m_strText = L"t";
    list.AddHotspot(1, 2, 3);
    CMixedRealityHotspot copy(list);
    CMixedRealityHotspot assigned;
    // A point held beforehand shows that assignment replaces the content: one hotspot is expected
    // afterwards, not two.
    assigned.AddHotspot(7, 7, 7);
    assigned = list;
    list.RemoveHotspot(1, 2, 3);
    for (const CMixedRealityHotspot* each : {&copy, &assigned}) {
        EXPECT_TRUE(each->IsEnable());
        EXPECT_EQ(CAtlString(L"t"), each->m_strText);
        ASSERT_EQ(1, each->GetHotspotNumber());
        EXPECT_TRUE(each->GetHotspot(0).IsEqual(1, 2, 3));
    }
    // NaN is unequal to itself, so a hotspot with such a coordinate does not even equal one built
    // from the same values.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    EXPECT_FALSE(CHotspot(nan, 0, 0) == CHotspot(nan, 0, 0));
    EXPECT_FALSE(list.GetOverlayImage());
}

TEST(MixedRealityHotspotTest, DecimalCommaLocaleStaysOutOfTheFile)
{
    QTemporaryDir locales;
    ASSERT_TRUE(locales.isValid());
    // The locale is built in a temporary directory, and LOCPATH points the C library there, so the
    // test does not need it installed.
    QProcess::execute("localedef", {"-i", "de_DE", "-f", "UTF-8", locales.filePath("de_DE.UTF-8")});
    const QByteArray saved = qgetenv("LOCPATH");
    qputenv("LOCPATH", locales.path().toLocal8Bit());
    if (std::setlocale(LC_NUMERIC, "de_DE.UTF-8") == nullptr) {
        qputenv("LOCPATH", saved);
        GTEST_SKIP() << "no decimal-comma locale can be made here";
    }
    CMixedRealityHotspot list;
    list.SetEnable(true);
    list.AddHotspot(1.5f, 2.25f, -3);
    const std::string text = Written(list);
    CMixedRealityHotspot back;
    const bool read = Read(text, back);
    // The locale and LOCPATH are put back before the checks: a failing ASSERT_EQ leaves the
    // function at once and would hand the comma locale to later tests.
    std::setlocale(LC_NUMERIC, "C");
    if (saved.isNull())
        qunsetenv("LOCPATH");
    else
        qputenv("LOCPATH", saved);

    // With decimal commas the text would begin 1,500000,2 and the reader would take 1 and 500000
    // as the first two coordinates.
    EXPECT_NE(std::string::npos, text.find(">1.500000,2.250000,-3.000000<")) << text;
    EXPECT_TRUE(read);
    ASSERT_EQ(1, back.GetHotspotNumber());
    EXPECT_TRUE(back.GetHotspot(0).IsEqual(1.5f, 2.25f, -3));
}
