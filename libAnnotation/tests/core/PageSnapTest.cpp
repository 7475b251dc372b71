/*
 * Checks single snap targets first and then the CPageSnap set that chooses among them. A target
 * answers whether a position is in range and writes the squared distance and the point to snap to,
 * and the set uses these to pick the nearest target whose hint matches. The set owns the targets
 * it is given, shares them with its copies, and can read, write and draw them. The final test
 * covers SnapAngle, which works on angles alone.
 */
#include <QCoreApplication>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <memory>

#include <boost/shared_ptr.hpp>
#include <gtest/gtest.h>
#include <tinyxml.h>

#include "ComPtr.h"
#include "SDGraphicsContext.h"
#include "createorvelxmlwriter.h"
#include "pagesnap.h"

namespace {

// Counts its own destruction, to follow shared targets' lifetimes.
class CountedPoint : public CSnapPoint
{
public:
    // The counter is only pointed to, so it must outlive every set that holds this target.
    CountedPoint(int* destroyed) : CSnapPoint("p", PointF(0, 0), 10), m_destroyed(destroyed) {}
    ~CountedPoint() override { ++*m_destroyed; }

private:
    int* m_destroyed;
};

// The returned document owns its elements, so it has to stay alive as long as pointers to them are
// in use. A parse error is reported but the document is still returned.
std::unique_ptr<TiXmlDocument> Parse(char const* xml)
{
    std::unique_ptr<TiXmlDocument> doc(new TiXmlDocument);
    doc->Parse(xml);
    EXPECT_FALSE(doc->Error()) << xml;
    return doc;
}

CAtlArray<CAtlStringA> Hints(char const* text)
{
    CAtlArray<CAtlStringA> out;
    ExtractArrayFromCommaSeperatedString(CAtlStringA(text), out);
    return out;
}

// Saves the set through a writer that collects its output in a string, so the XML can be compared
// as text.
CAtlStringA SaveText(CPageSnap& set)
{
    CComPtr<IORVELXMLWriter> writer;
    EXPECT_EQ(IORVELXMLWriter::CreateORVELXMLWriterOnString(&writer), S_OK);
    EXPECT_EQ(set.SaveToXML(writer), S_OK);
    return writer->get_output();
}

} // namespace

TEST(Snap, PointRangeIsStrict)
{
    CSnapPoint target("a", PointF(10, 10), 5);
    float d2 = -1;
    PointF snapped(-1, -1);
    // The offset (3, 4) is exactly 5 long, equal to the reach, and so out of range.
    EXPECT_FALSE(target.IsInSnapRadius(PointF(13, 14), &d2, snapped));
    EXPECT_EQ(d2, -1) << "nothing is written out of range";
    EXPECT_EQ(snapped.X, -1);

    // Now the squared distance is 9 + 15.21 = 24.21, below 25. The value handed back is this
    // square and not the distance itself.
    EXPECT_TRUE(target.IsInSnapRadius(PointF(13, 13.9f), &d2, snapped));
    EXPECT_NEAR(d2, 9 + 3.9f * 3.9f, 1e-4);
    EXPECT_EQ(snapped.X, 10);
    EXPECT_EQ(snapped.Y, 10);
}

TEST(Snap, LinesClampToTheirEnds)
{
    // (150, 52) is 50 across and 2 down from the segment's end.
    float d2 = 0;
    PointF snapped;
    // The arguments are hint, x from, x to, y and reach. The distance to the end is the root of 50
    // * 50 + 2 * 2 = 2504, about 50.04, so a reach of 50.03 just misses and 50.05 just catches.
    CHLineSnap shortReach("h", 0, 100, 50, 50.03f);
    EXPECT_FALSE(shortReach.IsInSnapRadius(PointF(150, 52), &d2, snapped));
    CHLineSnap longReach("h", 0, 100, 50, 50.05f);
    ASSERT_TRUE(longReach.IsInSnapRadius(PointF(150, 52), &d2, snapped));
    EXPECT_EQ(snapped.X, 100);
    EXPECT_EQ(snapped.Y, 50);
    EXPECT_NEAR(d2, 2504, 1e-3);

    ASSERT_TRUE(longReach.IsInSnapRadius(PointF(-3, 40), &d2, snapped));
    EXPECT_EQ(snapped.X, 0);
    // Between the ends x is kept, so only the 10 units down to the line count and the square is
    // 100.
    ASSERT_TRUE(longReach.IsInSnapRadius(PointF(30, 40), &d2, snapped));
    EXPECT_EQ(snapped.X, 30);
    EXPECT_EQ(d2, 100);

    // The vertical line takes x first, then both y ends and the reach. Point (25, 105) is 5 off in
    // each direction and is pulled to the end at y 100.
    CVLineSnap vertical("v", 20, 0, 100, 10);
    ASSERT_TRUE(vertical.IsInSnapRadius(PointF(25, 105), &d2, snapped));
    EXPECT_EQ(snapped.X, 20);
    EXPECT_EQ(snapped.Y, 100);
    ASSERT_TRUE(vertical.IsInSnapRadius(PointF(15, 60), &d2, snapped));
    EXPECT_EQ(snapped.Y, 60);
    EXPECT_FALSE(vertical.IsInSnapRadius(PointF(31, 60), &d2, snapped));
}

TEST(Snap, HintMatchIsExactButOutValuesAreWrittenInRange)
{
    CSnapPoint target("Answer, other", PointF(0, 0), 10);
    float d2 = -1;
    PointF snapped(-1, -1);
    EXPECT_TRUE(target.DoesHandleSnapHint("Answer", PointF(3, 4), &d2, snapped));
    // Resets the value, so that the 25 found after the failed call must have been written by that
    // call.
    d2 = -1;
    EXPECT_FALSE(target.DoesHandleSnapHint("answer", PointF(3, 4), &d2, snapped));
    EXPECT_EQ(d2, 25) << "written even though the hint does not match";
    EXPECT_TRUE(target.DoesHandleSnapHint("other", PointF(3, 4), &d2, snapped));
    // The hint matches here, but 30 units across are beyond the reach of 10. Both conditions have
    // to hold.
    EXPECT_FALSE(target.DoesHandleSnapHint("Answer", PointF(30, 4), &d2, snapped));
}

TEST(Snap, HintListsAreTrimmedPieces)
{
    struct Case
    {
        char const* text;
        std::vector<char const*> hints;
    };
    // Unlike a line reader, this parser keeps an empty last piece: "a," gives "a" and "". Blank
    // text gives one empty hint, while empty text gives none.
    const Case cases[] = {
        {"", {}},
        {"a", {"a"}},
        {"a , b", {"a", "b"}},
        {"a,", {"a", ""}},
        {" , x ,y", {"", "x", "y"}},
        {"  ", {""}},
    };
    for (auto const& c : cases) {
        CAtlArray<CAtlStringA> out = Hints(c.text);
        ASSERT_EQ(out.GetCount(), c.hints.size()) << "'" << c.text << "'";
        for (size_t i = 0; i < c.hints.size(); ++i)
            EXPECT_STREQ(out[i], c.hints[i]) << "'" << c.text << "' #" << i;
    }

    CSnapPoint target("a", PointF(0, 0), 1);
    target.SetSnapHints("b,c");
    // SetSnapHints adds to the hint from the constructor and does not replace it.
    ASSERT_EQ(target.GetSnapHints().GetCount(), 3u);
    EXPECT_STREQ(target.GetSnapHints()[2], "c");
    EXPECT_EQ(target.SetDistance(7)->GetDistance(), 7);
}

TEST(Snap, RectangleTargets)
{
    // The rectangle is the area that catches, and the point (200, 0) is where the object goes. The
    // reach of 1 plays no part in the checks below.
    CSnapRect target("slot", RectF(0, 0, 100, 50), PointF(200, 0), E_POSITION_LEFT, 1);
    float d2 = -1;
    PointF snapped;
    // A point anywhere inside, whatever the distance.
    ASSERT_TRUE(target.IsInSnapRadius(PointF(99, 49), &d2, snapped));
    EXPECT_EQ(snapped.X, 200);
    EXPECT_EQ(d2, 101 * 101 + 49 * 49);
    // The right edge itself is outside, so x runs from 0 up to but not including 100.
    EXPECT_FALSE(target.IsInSnapRadius(PointF(100, 10), &d2, snapped));

    // Overlapping rectangles; touching edges do not count.
    EXPECT_TRUE(target.DoesHandleSnapHint("slot", RectF(90, 40, 20, 20), PointF(0, 0), &d2, snapped));
    EXPECT_FALSE(target.DoesHandleSnapHint("slot", RectF(100, 0, 20, 20), PointF(0, 0), &d2, snapped));
    EXPECT_FALSE(target.DoesHandleSnapHint("slot", RectF(-20, 0, 20, 20), PointF(0, 0), &d2, snapped));
    EXPECT_FALSE(target.DoesHandleSnapHint("other", RectF(10, 10, 5, 5), PointF(0, 0), &d2, snapped));

    // The rectangle passed in overlaps the area on each turn, so the side alone decides. Right is
    // accepted as left was above, none and below are not.
    const E_POSITION sides[] = {E_POSITION_NONE, E_POSITION_RIGHT, E_POSITION_BELOW};
    const bool matches[] = {false, true, false};
    for (int i = 0; i < 3; ++i) {
        target.SetPosition(sides[i]);
        EXPECT_EQ(target.IsInSnapRadius(RectF(10, 10, 5, 5), PointF(0, 0), &d2, snapped), matches[i])
            << "side " << sides[i];
    }
}

TEST(PageSnap, BestSnapIsNearestFirstAddedOnTies)
{
    CPageSnap set;
    PointF snapped(-7, -7);
    EXPECT_FALSE(set.GetBestSnap(PointF(0, 0), "a", snapped));
    // A failed search leaves the caller's point as it was.
    EXPECT_EQ(snapped.X, -7);

    set.AddSnap(new CSnapPoint("a", PointF(3, 0), 10));
    set.AddSnap(new CSnapPoint("a", PointF(0, 3), 10));
    set.AddSnap(new CSnapPoint("b", PointF(1, 0), 10));
    // Both "a" targets are at squared distance 9. The "b" target at 1 is nearer, but its hint
    // rules it out.
    ASSERT_TRUE(set.GetBestSnap(PointF(0, 0), "a", snapped));
    EXPECT_EQ(snapped.X, 3) << "the tie goes to the first target";
    EXPECT_EQ(snapped.Y, 0);

    set.AddSnap(new CSnapPoint("a", PointF(0, 2), 10));
    ASSERT_TRUE(set.GetBestSnap(PointF(0, 0), "a", snapped));
    EXPECT_EQ(snapped.Y, 2);
    ASSERT_TRUE(set.GetBestSnap(PointF(0, 0), "b", snapped));
    EXPECT_EQ(snapped.X, 1);
    EXPECT_FALSE(set.GetBestSnap(PointF(0, 0), "c", snapped));
}

TEST(PageSnap, FarAnchorsAreNeverChosen)
{
    CPageSnap set;
    set.AddSnap(new CSnapRect("r", RectF(-500, -500, 1000, 1000), PointF(400, 0), E_POSITION_LEFT, 1));
    PointF snapped(-7, -7);
    // The rectangle contains the point, yet the anchor's squared distance of 160000 is refused. At
    // 300 units the square is 90000, which is accepted below.
    EXPECT_FALSE(set.GetBestSnap(PointF(0, 0), "r", snapped)) << "400 squared is past the cutoff";
    EXPECT_EQ(snapped.X, -7);
    set.AddSnap(new CSnapRect("r", RectF(-500, -500, 1000, 1000), PointF(300, 0), E_POSITION_LEFT, 1));
    ASSERT_TRUE(set.GetBestSnap(PointF(0, 0), "r", snapped));
    EXPECT_EQ(snapped.X, 300);
}

TEST(PageSnap, CopiesShareTargets)
{
    int destroyed = 0;
    // Kept on the heap so that it can be destroyed before the copy, which shows that the copy
    // keeps the shared target alive.
    auto first = std::make_unique<CPageSnap>();
    first->AddSnap(new CountedPoint(&destroyed));
    CPageSnap second;
    second.AddSnap(new CountedPoint(&destroyed));
    second.CopyFrom(*first);
    EXPECT_EQ(destroyed, 1) << "the copy dropped its own target";
    ASSERT_EQ(second.GetCount(), 1u);
    // Both sets hold the same object, so a change made through one would show in the other.
    EXPECT_EQ(second.GetAt(0), first->GetAt(0));

    first.reset();
    EXPECT_EQ(destroyed, 1) << "still held by the copy";
    PointF snapped;
    EXPECT_TRUE(second.GetBestSnap(PointF(1, 1), "p", snapped));
    // The copy was the last holder, so the shared target is destroyed now.
    second.RemoveAll();
    EXPECT_EQ(destroyed, 2);
    EXPECT_EQ(second.GetCount(), 0u);

    // A null target is ignored and takes no place in the set.
    second.AddSnap(nullptr);
    EXPECT_EQ(second.GetCount(), 0u);
}

TEST(PageSnap, ReadsTargetsFromElements)
{
    // The first element has both attributes, and name wins over snaptohint. The second has an
    // empty name and the third none, so their hints come from snaptohint.
    auto doc = Parse("<snapto>"
                     "<snappoint distance='5' name='a, b' snaptohint='z' x='10' y='20'/>"
                     "<snaplinex distance='3' name='' snaptohint='line' x1='1' x2='9' y='4'/>"
                     "<snapliney distance='2' snaptohint='col' y1='0' y2='8'/>"
                     "<snaprect name='r' x='1'/>"
                     "</snapto>");
    // These are pointers into the document, which stays in scope until the end of the test.
    CAtlArray<TiXmlElement*> elements;
    for (TiXmlElement* e = doc->RootElement()->FirstChildElement(); e; e = e->NextSiblingElement())
        elements.Add(e);
    CPageSnap set;
    EXPECT_EQ(set.LoadFromXML(elements), S_OK);
    ASSERT_EQ(set.GetCount(), 3u) << "the unknown element is skipped";

    CSnap* point = set.GetAt(0);
    ASSERT_EQ(point->GetSnapHints().GetCount(), 2u);
    EXPECT_STREQ(point->GetSnapHints()[1], "b");
    EXPECT_EQ(point->GetDistance(), 5);
    EXPECT_EQ(static_cast<CSnapPoint*>(point)->GetPoint().Y, 20);

    PointF snapped;
    EXPECT_TRUE(set.GetBestSnap(PointF(5, 5), "line", snapped)) << "empty name falls back";
    EXPECT_EQ(snapped.X, 5);
    EXPECT_EQ(snapped.Y, 4);
    // Point (1, 3) is 1 unit from a line at x 0, within its reach of 2.
    EXPECT_TRUE(set.GetBestSnap(PointF(1, 3), "col", snapped)) << "missing x reads as 0";
    EXPECT_EQ(snapped.X, 0);
    EXPECT_EQ(snapped.Y, 3);

    EXPECT_EQ(CSnap::CreateSnapFromXML(nullptr), nullptr);
}

TEST(PageSnap, WritesOneSnaptoElement)
{
    CPageSnap set;
    EXPECT_STREQ(SaveText(set), "") << "an empty set writes nothing";

    set.AddSnap(new CSnapPoint("a,b", PointF(1, 2.5f), 5));
    // The rectangle has no element of its own in the output, so a saved set comes back with three
    // targets instead of four.
    set.AddSnap(new CSnapRect("r", RectF(0, 0, 1, 1), PointF(0, 0), E_POSITION_LEFT, 1));
    set.AddSnap(new CHLineSnap("h", 1, 2, 3, 4));
    set.AddSnap(new CVLineSnap("v", 1, 2, 3, 4));
    CAtlStringA text = SaveText(set);
    EXPECT_STREQ(text, "<snapto>"
                       "<snappoint distance=\"5.00\" name=\"a,b\" x=\"1.00\" y=\"2.50\"/>"
                       "<snaplinex distance=\"4.00\" name=\"h\" x1=\"1.00\" x2=\"2.00\" y=\"3.00\"/>"
                       "<snapliney distance=\"4.00\" name=\"v\" y1=\"2.00\" y2=\"3.00\" x=\"1.00\"/>"
                       "</snapto>");

    // Read back, the targets snap as before.
    auto doc = Parse(text);
    CAtlArray<TiXmlElement*> elements;
    for (TiXmlElement* e = doc->RootElement()->FirstChildElement(); e; e = e->NextSiblingElement())
        elements.Add(e);
    CPageSnap reread;
    reread.LoadFromXML(elements);
    ASSERT_EQ(reread.GetCount(), 3u);
    PointF snapped;
    // The hints were joined into one name attribute, and finding "b" shows that they are split
    // again on reading.
    ASSERT_TRUE(reread.GetBestSnap(PointF(2, 3), "b", snapped));
    EXPECT_EQ(snapped.Y, 2.5f);
    // The line ends at y 3, so this point is 3 units away, inside the reach of 4.
    ASSERT_TRUE(reread.GetBestSnap(PointF(1, 6), "v", snapped));
    EXPECT_EQ(snapped.Y, 3);
}

TEST(PageSnap, DebugDisplayDrawsRedTargets)
{
    // QGuiApplication keeps a reference to argc and uses argv for as long as it lives, so these
    // must be static. The application is created only if an earlier test has not already done so.
    static int argc = 1;
    static char name[] = "annotation_tests";
    static char* argv[] = {name, nullptr};
    if (!QCoreApplication::instance())
        new QGuiApplication(argc, argv);

    QImage image(100, 100, QImage::Format_ARGB32);
    image.fill(Qt::white);
    auto painter = boost::shared_ptr<QPainter>(new QPainter(&image));
    auto context = boost::shared_ptr<SDGraphicsContext>(new SDGraphicsContext(painter));

    CPageSnap set;
    set.AddSnap(new CHLineSnap("", 10, 90, 20, 5));
    set.AddSnap(new CVLineSnap("v", 50, 40, 90, 5));
    // A target without hints can never be asked for by name here, but it must still be drawn.
    CSnapPoint* unnamed = new CSnapPoint();
    unnamed->SetPoint(PointF(80, 80));
    unnamed->SetDistance(10);
    set.AddSnap(unnamed);
    set.DebugShowSnapTo(context);
    // Ending the painter finishes the drawing on the image before its pixels are read.
    painter->end();

    EXPECT_EQ(image.pixel(30, 20), qRgb(255, 0, 0));
    EXPECT_EQ(image.pixel(50, 60), qRgb(255, 0, 0));
    // The ellipse is as wide as the reach of 10, so its top is 5 above the centre, at y 75.
    EXPECT_EQ(image.pixel(80, 75), qRgb(255, 0, 0)) << "top of the ellipse around the point";
    EXPECT_EQ(image.pixel(5, 5), qRgb(255, 255, 255));
}

TEST(SnapAngle, PullsOntoRightAngles)
{
    struct Case
    {
        float in, out;
    };
    // Angles are first brought into 0 to 360, so -720.5 becomes 359.5 and then 0. The pull is
    // uneven: from above it reaches less than 3 degrees, so 2.9 gives 0 and 3.0 stays, while from
    // below 88.0 is pulled to 90 but 87.9 is not. Near a full turn the result is 0 and not 360.
    const Case cases[] = {
        {-90, 270}, {450, 90},    {358.2f, 0},    {2.9f, 0},  {3.0f, 3.0f},
        {182.99f, 180}, {177.6f, 177.6f}, {92.9f, 90}, {87.9f, 87.9f}, {88.0f, 90},
        {268.5f, 270},  {273.0f, 273.0f}, {360, 0},    {0, 0},      {-720.5f, 0},
        {45, 45},
    };
    for (auto const& c : cases)
        EXPECT_FLOAT_EQ(SnapAngle(c.in), c.out) << c.in;
}
