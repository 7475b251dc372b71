/*
 * These tests create, change, delete and describe page objects through the object routes and the
 * helpers behind them, then check the reply, the object on the page, the notifier's events and the
 * undo queue. A typical case puts an object on the first page, sends a JSON body for its guid and
 * reads the object back by that guid. Most requests go straight to the route handler; the repaint
 * tests go through the server's RequestReceived, because they watch what the server does after the
 * handler is done. The fixture opens a new document for each test, while the cases of a table
 * share one, so counters and recorded lists are reset or compared with a value taken just before
 * the request.
 */
#include "ObjectRoutesFixture.h"

#include "AnimationUIController.h"
#include "AnnotationShape.h"
#include "BrushProperties.h"
#include "FontInfoProp.h"
#include "IAnnotationBrowserDelegate.h"
#include "IAnnotationBrowserHost.h"
#include "PenPointF.h"
#include "Scripting.h"
#include "annotationhelper.h"

#include "APIServer.h"
#include "FoliosetNotifier.h"
#include "HandlerFactory.h"
#include "Page.h"
#include "PageHelper.h"
#include "UndoRedoManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace {

using v1_0_0::Annotation;

// Sends its changes under one host key and reads results from the first page only, so a test has
// to put its objects on page 0 for OnPage and Long to find them.
class ObjectChange : public ObjectRoutes
{
protected:
    // A change or an add as a widget, so that it gets an undo record.
    boost::shared_ptr<Tallix::Message> Change(const std::string& path, const std::string& body)
    {
        return SendAs(kHost, Tallix::Methods::PUT, path, body);
    }

    // Sends a change that has to succeed and answers the object's description from the reply. The
    // status check is an EXPECT because gtest's ASSERT macros need a function that returns void;
    // after a failure the parse therefore still runs, on the error text.
    json::jobject Changed(const std::string& guid, const std::string& body)
    {
        boost::shared_ptr<Tallix::Message> reply = Change(guid + "/", body);
        EXPECT_EQ(200, reply->StatusCode) << body << " " << Text(reply);
        return json::parse(Text(reply));
    }

    // Looks the object up by guid on each call rather than keeping a pointer, since a change may
    // put a new object in the old one's place under the same guid, as the text test shows.
    CComPtr<IAnnotation4Base> OnPage(const std::string& guid)
    {
        return Model(0)->AnnotationForGUID(CAtlString(guid.c_str()));
    }

    // The property starts at -99, a value that no test expects, so a read that fills nothing in
    // cannot pass for a real 0 or -1.
    LONG Long(const std::string& guid, PROPERTYID id)
    {
        CLongProp property(id, -99);
        OnPage(guid)->GetProperty(&property);
        return property.m_value;
    }

    // The types of the document's undo records in queue order, so a test can compare the lists
    // from before and after a request.
    std::vector<int> UndoTypes() { return UndoTypesOf(app.document->GetUndoRedoManager()); }

    static constexpr const char* kHost = "annotation.changer";
};

// Records the zoom that the add-on asks for.
class CZoomRecorder : public IAnnotationBrowserDelegate
{
public:
    void NavigateTo(const std::string&) override {}
    // Keeps the factors in call order, so a test sees which requests got through to the view as
    // well as the values they carried.
    void SetZoomFactor(float factor) override { zooms.push_back(factor); }
    std::vector<float> zooms;
};

// A 20 x 10 rectangle at (100, 200).
const char kBox[] = "<path d=\"M100 200 L120 200 L120 210 L100 210 z\" fill=\"#00ff00\" stroke-width=\"2\"/>";

// Each row names one key of the finished object's description and its value as JSON text, which is
// why strings carry their quotes and whole numbers read as 30.0. Several of these values are
// worked out and not given: the ink points 0,0 10,10 20,0 span 20 across, so the width is 20.0.
TEST_F(ObjectChange, EachCreationTypeMakesItsKindOfObject)
{
    const struct {
        const char* description;
        const char* type;
        const char* key;
        const char* value;
    } cases[] = {
        {R"({"type":"ellipse","cx":50,"cy":40,"rx":30,"ry":20})", "ellipse", "rx", "30.0"},
        {R"({"type":"shape","shapeName":"star"})", "shape", "type", "\"shape\""},
        {R"({"type":"shape","path":"M0 0 L10 0 L10 10 z"})", "shape", "width", "10.0"},
        {R"({"type":"ink","points":"0,0 10,10 20,0"})", "ink", "width", "20.0"},
        {R"({"type":"calligraphicInk","points":"0,0 10,10 20,0"})", "calligraphicInk", "type", "\"calligraphicInk\""},
        {R"({"type":"straightLine","start":{"x":1,"y":2},"end":{"x":30,"y":40}})", "straightLine", "end",
         R"({"x":30.0,"y":40.0})"},
        {R"({"type":"curvedLine","start":{"x":0,"y":0},"rx":10,"ry":10,"largeArc":true,"sweep":false,)"
         R"("end":{"x":20,"y":0}})",
         "curvedLine", "largeArcFlag", "true"},
        {R"({"type":"text","text":"caf\u00e9"})", "text", "text", "\"caf\u00e9\""},
        // The XML wins over every other key.
        {R"({"type":"text","xml":"<ellipse cx=\"5\" cy=\"5\" rx=\"2\" ry=\"3\"/>"})", "ellipse", "ry", "3.0"},
    };
    // The ASSERT ends the test at the first description that gives no object, before its JSON is
    // asked for.
    for (const auto& c : cases) {
        CComPtr<IAnnotation4Base> object = Annotation::createAnnotation(json::parse(c.description));
        ASSERT_TRUE(object) << c.description;
        const json::jobject d = Annotation::GetJSONForAnnotation(object);
        EXPECT_EQ(c.type, d["type"].stringValue()) << c.description;
        EXPECT_EQ(c.value, d[c.key].toString()) << c.description;
    }
    // A text without text or font still gets a full font: black Times New Roman at size 20 with no
    // styles.
    const json::jobject text = Annotation::GetJSONForAnnotation(
        Annotation::createAnnotation(json::parse(R"({"type":"text"})")));
    EXPECT_EQ(R"({"color":[0,0,0],"name":"Times New Roman","size":20.0,"bold":false,"italics":false,"underline":false})",
              text["font"].toString());

    // Type names are matched with their case, so "Ellipse" is as unknown as "nothing". A missing
    // type and XML that does not parse also give a null object, not a default one.
    for (const char* none : {"{}", R"({"type":"nothing"})", R"({"type":"Ellipse"})", R"({"xml":"<nothing"})"})
        EXPECT_FALSE(Annotation::createAnnotation(json::parse(none))) << none;
}

// A quote in a value stays inside its attribute: it cannot add attributes
// or elements of its own.
TEST_F(ObjectChange, AttributeValuesAreEscaped)
{
    // The helper ends each attribute with a space, so that attributes can be joined one after
    // another.
    EXPECT_EQ("d=\"M0 0\" ", Annotation::createXmlAttribute("d", "M0 0"));
    EXPECT_EQ("d=\"a&quot;b&lt;c&gt;&amp;\" ", Annotation::createXmlAttribute("d", "a\"b<c>&"));

    // A value that tries to close its attribute and give rx twice.
    CComPtr<IAnnotation4Base> ellipse = Annotation::createAnnotation(
        json::parse(R"({"type":"ellipse","cx":"50\" rx=\"999","cy":40,"rx":30,"ry":20})"));
    // Pasted in as it stands, the value would read cx="50" rx="999" and bring in a second rx; the
    // 30 read back next shows that the body's own rx is the one that counted.
    ASSERT_TRUE(ellipse);
    EXPECT_EQ(30, Annotation::GetJSONForAnnotation(ellipse)["rx"].intValue());
    // A value that tries to end the element and start another.
    CComPtr<IAnnotation4Base> line = Annotation::createAnnotation(json::parse(
        R"({"type":"straightLine","start":{"x":"1\"/><ellipse cx=\"5\" cy=\"5\" rx=\"2\" ry=\"3","y":2},"end":{"x":30,"y":40}})"));
    // The start's x holds the end of one element and an entire ellipse. The object has to come out
    // as the straight line that was asked for, whatever becomes of the odd number.
    ASSERT_TRUE(line);
    EXPECT_EQ("straightLine", Annotation::GetJSONForAnnotation(line)["type"].stringValue());
}

// Pins the built-in outlines by point count, first point and bounding box, so a changed outline
// shows up here. The boxes do not start at the origin, and a shape created by name keeps that
// place: the star lands at about x 192.
TEST_F(ObjectChange, ShapeNamesGiveClosedOutlinesInTheirBoxes)
{
    const struct {
        const char* name;
        int points;
        const char* start;
        float left, top, right, bottom;
    } shapes[] = {
        {"arc", 49, "M224.48 129.98 ", 224.48f, 109.98f, 244.48f, 129.98f},
        {"arrow", 7, "M385.94 118.37 ", 365.94f, 110.04f, 385.94f, 130.04f},
        {"checkmark", 6, "M288.12 134.61 ", 268.12f, 132.75f, 288.12f, 152.75f},
        {"cross", 12, "M275.50 167.45 ", 265.5f, 158.95f, 285.5f, 178.95f},
        {"diamond", 4, "M258.04 154.63 ", 238.04f, 144.63f, 258.04f, 164.63f},
        {"heart", 72, "M258.61 179.01 ", 248.03f, 177.29f, 268.03f, 195.13f},
        {"hexagon", 6, "M239.15 134.79 ", 234.27f, 117.51f, 254.27f, 134.93f},
        {"obtuse-triangle", 3, "M162.71 177.78 ", 162.71f, 177.78f, 182.71f, 195.33f},
        {"parallelogram", 4, "M132.58 136.76 ", 132.58f, 116.76f, 152.58f, 136.76f},
        {"pentagon", 5, "M298.72 160.56 ", 278.72f, 152.92f, 298.72f, 172.92f},
        {"rectangle", 4, "M113.75 161.21 ", 113.75f, 161.21f, 133.75f, 181.21f},
        {"right-triangle", 3, "M222.98 167.98 ", 222.98f, 167.98f, 242.98f, 187.98f},
        {"rounded-rectangle", 49, "M123.86 96.42 ", 120.53f, 96.42f, 140.53f, 116.42f},
        {"speech-bubble", 56, "M175.49 142.46 ", 174.76f, 138.61f, 194.36f, 158.61f},
        {"star", 10, "M202.09 128.06 ", 192.09f, 128.06f, 212.09f, 148.06f},
        {"thought-bubble", 195, "M433.21 136.58 ", 433.19f, 129.26f, 453.19f, 147.62f},
        {"trapezoid", 4, "M68.55 251.26 ", 68.55f, 231.26f, 88.55f, 251.26f},
        {"triangle", 3, "M200.36 131.83 ", 192.09f, 131.83f, 208.62f, 151.83f},
    };
    for (const auto& s : shapes) {
        const std::string path = Annotation::getPathDataForShape(s.name);
        EXPECT_EQ(0u, path.find(s.start)) << s.name << ": " << path.substr(0, 40);
        // Without this check the substr below would be given a start that wraps round for a path
        // of fewer than two characters, and would throw.
        ASSERT_GE(path.size(), 2u);
        EXPECT_EQ(" z", path.substr(path.size() - 2)) << s.name;
        // Every point is "M|L x y" with two decimals and lies in the box.
        int count = 0;
        size_t at = 0;
        char command = 0;
        float x = 0, y = 0;
        int used = 0;
        // Reads one point per turn. %n stores how many characters were used and is not counted in
        // the result, hence 3 and not 4. At the closing " z" the letter is read but no number
        // follows, so the loop stops with "at" still in front of it.
        while (std::sscanf(path.c_str() + at, " %c%f %f%n", &command, &x, &y, &used) == 3) {
            EXPECT_TRUE(command == (count == 0 ? 'M' : 'L')) << s.name << " point " << count;
            // Coordinates are written with two decimals, so one can be off by up to 0.005; the
            // margin of 0.006 covers that and a little float error.
            EXPECT_TRUE(x >= s.left - 0.006f && x <= s.right + 0.006f && y >= s.top - 0.006f &&
                        y <= s.bottom + 0.006f)
                << s.name << " point " << count << ": " << x << " " << y;
            ++count;
            at += static_cast<size_t>(used);
        }
        EXPECT_EQ(s.points, count) << s.name;
        // Nothing but the closing command may be left, so a point in another format fails here and
        // is not skipped unseen.
        EXPECT_EQ(" z", path.substr(at)) << s.name;
    }
    // Names have to match exactly: another case, a trailing space, an unknown name or an empty one
    // gives an empty path.
    for (const char* other : {"Star", "", "circle", "star "})
        EXPECT_EQ("", Annotation::getPathDataForShape(other)) << other;

    CComPtr<IAnnotation4Base> star = Annotation::createAnnotation(json::parse(R"({"type":"shape","shapeName":"star"})"));
    ASSERT_TRUE(star);
    const json::jobject d = Annotation::GetJSONForAnnotation(star);
    EXPECT_NEAR(192.09, d["x"].doubleValue(), 0.5);
    EXPECT_NEAR(20, d["width"].doubleValue(), 0.5);
}

// The last two digits are blue, the two before them green, the two before those red, and the
// result is a COLORREF with red in the low byte. So "#FF8000" gives 0x0080FF and "8000" gives
// green alone. A pair that is missing, incomplete or not hex counts as 0, as "7" and "#zz8000"
// show.
TEST_F(ObjectChange, HexColoursReadFromTheEnd)
{
    const struct {
        const char* text;
        unsigned int colour;
    } cases[] = {{"#FF8000", 0x0080FFu}, {"8000", 0x008000u}, {"", 0u},        {"0x0000ff", 0xFF0000u},
                 {"#zz8000", 0x008000u}, {"7", 0u},           {"#abcdef", 0xEFCDABu}};
    for (const auto& c : cases)
        EXPECT_EQ(c.colour, Annotation::HexStringToColorRef(c.text)) << c.text;
}

// "x" is applied after "cx"; sizes of 0 or less become 1; a value equal to
// the current one is no change, while "cx" always is.
TEST_F(ObjectChange, GeometryKeysMoveAndSizeInTheirOrder)
{
    const struct {
        const char* body;
        float left, top, width, height;
        bool moved;
    } cases[] = {
        {R"({"x":10,"cx":50})", 10, 200, 20, 10, true},
        {R"({"cx":50,"cy":50})", 40, 45, 20, 10, true},
        {R"({"width":0,"height":-3})", 100, 200, 1, 1, true},
        {R"({"x":100.00001,"y":200})", 100, 200, 20, 10, false},
        {R"({"cx":110})", 100, 200, 20, 10, true},
        {R"({"width":40})", 100, 200, 40, 10, true},
    };
    // One request raises at most one move event, even when both "x" and "cx" are applied.
    int moves = 0;
    app.document->GetNotifier()->AnnotationMoved +=
        [&](PAGE_ID, ANNOTATION_ID, RectF, RectF, const POINTER_ID&) { ++moves; };
    for (const auto& c : cases) {
        const std::string guid = Put(0, FromXml(kBox));
        // Counting starts after the object is on the page, so only the request's own events are
        // compared.
        moves = 0;
        const json::jobject d = Changed(guid, c.body);
        float left = 0, top = 0, right = 0, bottom = 0;
        OnPage(guid)->get_RawPosition(&left, &top, &right, &bottom);
        EXPECT_NEAR(c.left, left, 0.01) << c.body;
        EXPECT_NEAR(c.top, top, 0.01) << c.body;
        EXPECT_NEAR(c.width, right - left, 0.01) << c.body;
        EXPECT_NEAR(c.height, bottom - top, 0.01) << c.body;
        // The centre of the box is already at x 110, yet "cx":110 counts as a move, while
        // "x":100.00001 is close enough to 100 to count as none.
        EXPECT_EQ(c.moved ? 1 : 0, moves) << c.body;
        EXPECT_NEAR(c.left, d["x"].doubleValue(), 0.01) << c.body;
    }
}

// Runs the whole path of a request, from the server through the registered handler to the
// notifier, since the repaint is not seen when the handler is called directly.
TEST_F(ObjectChange, AMoveThroughTheServerRepaintsTheOldAndTheNewPlace)
{
    const std::string guid = Put(0, FromXml(kBox));
    std::vector<CRect> repainted;
    int invalidated = 0;
    CFoliosetNotifier* notifier = app.document->GetNotifier();
    notifier->RefreshScreen += [&](PAGE_ID page, tagRECT area) {
        EXPECT_EQ(Page(0), page);
        repainted.push_back(CRect(area));
    };
    notifier->PageRectInvalidated += [&](PAGE_ID page, CRect* area) {
        EXPECT_EQ(Page(0), page);
        EXPECT_EQ(nullptr, area);
        ++invalidated;
    };
    HandlerFactory::Instance().AddHandler(Tallix::StringBuffer("1.0.0"), routes);
    boost::shared_ptr<Tallix::Message> move = MakeRequest(Tallix::Methods::PUT, "/1.0.0/object/" + guid + "/",
                                                          R"({"x":300,"y":50})", std::string(), server->IssueHostKey(kHost));
    CAPIServer::ServerPtr none;
    CAPIServer::ClientPtr nobody;
    server->RequestReceived(none, nobody, move);
    // Released before the assertions, because a failing ASSERT leaves the test at once and would
    // skip it. For the same reason the handler is registered again for the second request.
    HandlerFactory::Release();
    EXPECT_EQ(200, move->StatusCode) << Text(move);
    // One repaint of the place it left and the place it took, then the
    // page's own invalidation.
    ASSERT_EQ(1u, repainted.size());
    // The box goes from (100,200)-(120,210) to (300,50)-(320,60). One point inside each place has
    // to lie in the single rectangle, so that rectangle spans both.
    EXPECT_TRUE(repainted[0].PtInRect(CPoint(105, 205))) << repainted[0].left << "," << repainted[0].top;
    EXPECT_TRUE(repainted[0].PtInRect(CPoint(305, 55))) << repainted[0].right << "," << repainted[0].bottom;
    EXPECT_EQ(1, invalidated);

    // A request that changes nothing repaints nothing.
    HandlerFactory::Instance().AddHandler(Tallix::StringBuffer("1.0.0"), routes);
    boost::shared_ptr<Tallix::Message> read =
        MakeRequest(Tallix::Methods::GET, "/1.0.0/object/" + guid + "/", std::string(), std::string(),
                    server->IssueHostKey(kHost));
    server->RequestReceived(none, nobody, read);
    HandlerFactory::Release();
    EXPECT_EQ(200, read->StatusCode);
    EXPECT_EQ(1u, repainted.size());
}

// Either route that deletes an object through the server repaints all the
// object showed, its frame's margin with it, so that nothing of it stays
// on the page.
TEST_F(ObjectChange, ADeleteThroughTheServerRepaintsAllTheObjectShowed)
{
    std::vector<CRect> repainted;
    CFoliosetNotifier* notifier = app.document->GetNotifier();
    notifier->RefreshScreen += [&](PAGE_ID page, tagRECT area) {
        EXPECT_EQ(Page(0), page);
        repainted.push_back(CRect(area));
    };
    const std::string pageGuid = json::jobject(v1_0_0::PageHelper::getGuidFromPageId(Page(0))).stringValue();
    const boost::shared_ptr<v1_0_0::Annotation> pageRoutes(new v1_0_0::Page(server));
    const struct {
        const char* route;
        std::string prefix;
        boost::shared_ptr<v1_0_0::Annotation> handler;
    } cases[] = {
        {"the object route", "/1.0.0/object/", routes},
        {"the page's object route", "/1.0.0/page/" + pageGuid + "/object/", pageRoutes},
    };
    for (const auto& c : cases) {
        const std::string guid = Put(0, FromXml(kBox));
        // Taken while the object is still on the page, because after the request there is nothing
        // left to ask. It is the redraw area, which is wider than the bare geometry.
        const CRect showed = OnPage(guid)->get_RedrawRect(true, 1.0f);
        // Drops what putting the object on the page may have repainted, so that an earlier repaint
        // cannot satisfy the check below.
        repainted.clear();
        HandlerFactory::Instance().AddHandler(Tallix::StringBuffer("1.0.0"), c.handler);
        boost::shared_ptr<Tallix::Message> remove =
            MakeRequest(Tallix::Methods::DELETE, c.prefix + guid + "/", std::string(), std::string(),
                        server->IssueHostKey(kHost));
        CAPIServer::ServerPtr none;
        CAPIServer::ClientPtr nobody;
        server->RequestReceived(none, nobody, remove);
        HandlerFactory::Release();
        EXPECT_EQ(200, remove->StatusCode) << c.route << ": " << Text(remove);
        // A negative index means that the page's foreground list no longer holds the object.
        EXPECT_GT(0, Model(0)->GetForegroundAnnotationIndex(OnPage(guid).p)) << c.route;
        // The intersection equals the shown area only if the repaint contains all of it. One
        // repaint has to do so alone; several partial ones would not pass, even if together they
        // covered it.
        const bool covered = std::any_of(repainted.begin(), repainted.end(), [&](const CRect& area) {
            CRect common;
            common.IntersectRect(area, showed);
            return common == showed;
        });
        EXPECT_TRUE(covered) << c.route << ": no repaint holds " << showed.left << "," << showed.top << " - "
                             << showed.right << "," << showed.bottom;
    }
}

// Transparency is scaled to 255, cut to a whole number and held within 0 to 255: 0.5 gives 127, 2
// gives 255 and -1 gives 0. Lock names are matched with their case, and an unknown one gives 0. An
// unknown speed, occurrence or direction gives -1, but an unknown repeat gives 0.
TEST_F(ObjectChange, PropertyKeysAreWrittenThroughThePage)
{
    // A direction is stored as its place in this list, counted from 1, so "right" becomes 2. The
    // options have to be set before the requests, or the names would have nothing to be looked up
    // in.
    Scripting::GetAnimationUIController()->SetOptionsForAnimation(L"fly", {L"left", L"right"});
    const struct {
        const char* body;
        PROPERTYID property;
        LONG value;
    } cases[] = {
        {R"({"transparency":0.5})", PROPID_TRANSPARENCY, 127},
        {R"({"transparency":1})", PROPID_TRANSPARENCY, 255},
        {R"({"transparency":2})", PROPID_TRANSPARENCY, 255},
        {R"({"transparency":-1})", PROPID_TRANSPARENCY, 0},
        {R"({"stroke":{"thickness":7}})", PROPID_LINETHICKNESS, 7},
        {R"({"lockType":"Lock In Place"})", PROPID_LOCKFLAGS, 30},
        {R"({"lockType":"lock in place"})", PROPID_LOCKFLAGS, 0},
        {R"({"animation":{"repeats":"never heard of"}})", PROPID_ANIMATIONREPEATS, 0},
        {R"({"animation":{"speed":"Warp"}})", PROPID_ANIMATIONSPEED, -1},
        {R"({"animation":{"occurs":"Sometimes"}})", PROPID_ANIMATIONOCCURS, -1},
        {R"({"animation":{"type":"fly","direction":"right"}})", PROPID_ANIMATIONOPTIONS, 2},
        {R"({"animation":{"type":"fly","direction":"up"}})", PROPID_ANIMATIONOPTIONS, -1},
    };
    for (const auto& c : cases) {
        const std::string guid = Put(0, FromXml(kBox));
        Changed(guid, c.body);
        EXPECT_EQ(c.value, Long(guid, c.property)) << c.body;
    }
    const std::string guid = Put(0, FromXml(kBox));
    // Only the low byte of a colour part is kept: 259 becomes 259 - 256 = 3.
    const json::jobject d = Changed(guid, R"({"stroke":{"color":[1,2,259]},"fill":{"color":[10,20,30]}})");
    EXPECT_EQ("[1,2,3]", d["stroke"]["color"].toString());
    EXPECT_EQ("[10,20,30]", d["fill"]["color"].toString());
}

TEST_F(ObjectChange, FillsAreSolidGradientOrRemoved)
{
    const std::string guid = Put(0, FromXml(kBox));
    EXPECT_EQ("{}", Changed(guid, R"({"fill":{}})")["fill"].toString());

    // The end colour is left out and comes back as black.
    Changed(guid, R"({"fill":{"gradient":{"startColor":[255,0,0]}}})");
    CBrushProperties brush(PROPID_SHAPE_BRUSH);
    ASSERT_EQ(S_OK, OnPage(guid)->GetProperty(&brush));
    EXPECT_EQ(SDBrushTypeLinearGradient, brush.m_value.m_eBrushType);
    EXPECT_EQ(Color::FromCOLORREF(0x0000FF).GetValue(), brush.m_value.m_LinearGradientBrush.m_Color1.GetValue());
    EXPECT_EQ(Color::FromCOLORREF(0).GetValue(), brush.m_value.m_LinearGradientBrush.m_Color2.GetValue());

    // A gradient without either colour names no fill.
    for (const char* body : {R"({"fill":{"gradient":{}}})", R"({"fill":{"gradient":{"startColor":null}}})"}) {
        // A solid fill is set first, so the empty fill after the next request shows that the
        // gradient body took it away, and not that there was none to begin with.
        Changed(guid, R"({"fill":{"color":[10,20,30]}})");
        EXPECT_EQ("{}", Changed(guid, body)["fill"].toString()) << body;
        ASSERT_EQ(S_OK, OnPage(guid)->GetProperty(&brush));
        EXPECT_EQ(4, int(brush.m_value.m_eBrushType)) << body;
    }
}

// One request is one undo record, named after its kind of change, or 0
// when its keys give different kinds.
TEST_F(ObjectChange, OneRequestLeavesOneRecord)
{
    const struct {
        const char* body;
        int type;
    } cases[] = {
        {R"({"x":1,"y":2})", 32},
        {R"({"width":5})", 29},
        {R"({"fill":{"color":[1,2,3]},"x":3})", 0},
        {R"({"transparency":0.25})", 36},
    };
    for (const auto& c : cases) {
        const std::string guid = Put(0, FromXml(kBox));
        // Taken after the Put, whose own record, if it leaves one, is then part of the expected
        // list.
        const std::vector<int> before = UndoTypes();
        Changed(guid, c.body);
        std::vector<int> expected = before;
        expected.push_back(c.type);
        EXPECT_EQ(expected, UndoTypes()) << c.body;
    }
}

TEST_F(ObjectChange, TextsTakeTheirTextAndFontAndAlwaysGetTheFontBack)
{
    const std::string guid = Put(0, Annotation::createAnnotation(json::parse(R"({"type":"text","text":"one"})")));
    // A text's font goes on through the page as a new object in the old
    // one's place, also when only its place changes.
    int fontWrites = 0;
    // Counts replacements, which is how a font write shows itself to the rest of the program.
    app.document->GetNotifier()->AnnotationReplaced +=
        [&](PAGE_ID, ANNOTATION_ID, ANNOTATION_ID, ANNOTATION_ID, const POINTER_ID&) { ++fontWrites; };
    Changed(guid, R"({"x":5})");
    EXPECT_EQ(1, fontWrites);
    EXPECT_NEAR(5, Annotation::GetJSONForAnnotation(OnPage(guid))["x"].doubleValue(), 0.01);

    const json::jobject d = Changed(
        guid, R"({"text":"two","font":{"name":"Arial","size":30,"bold":true,"italics":true,"color":[0,0,255]}})");
    EXPECT_EQ("two", d["text"].stringValue());
    EXPECT_EQ(R"({"color":[0,0,255],"name":"Arial","size":30,"bold":true,"italics":true,"underline":false})",
              d["font"].toString());
    // A text's stroke colour is the colour of its letters.
    EXPECT_EQ("[9,8,7]", Changed(guid, R"({"stroke":{"color":[9,8,7]}})")["font"]["color"].toString());
}

TEST_F(ObjectChange, AStraightLineKeepsTheEndsNotGiven)
{
    const std::string guid = Put(0, Annotation::createAnnotation(json::parse(
                                        R"({"type":"straightLine","start":{"x":1,"y":2},"end":{"x":30,"y":40}})")));
    // Only the end's x is given. Its y stays 40 and the start stays as it was, so a missing
    // coordinate is not read as 0.
    const json::jobject d = Changed(guid, R"({"end":{"x":50}})");
    EXPECT_EQ(R"({"x":1,"y":2})", d["start"].toString());
    EXPECT_EQ(R"({"x":50,"y":40})", d["end"].toString());
}

// Both limits are outside the range: 0.2 and 5 are dropped, while 0.21 is passed on.
TEST_F(ObjectChange, ABrowserZoomReachesItsViewOnlyInsideTheRange)
{
    CComPtr<IAnnotation4Base> page = CreateUrlAnnotation(boost::shared_ptr<ITempFileManager>());
    boost::shared_ptr<CZoomRecorder> view(new CZoomRecorder);
    CComPtr<IAnnotationBrowserHost> host = CAnnotationManipulator::MakeBrowserHost(page);
    ASSERT_TRUE(host);
    ASSERT_TRUE(host->SetBrowserDelegate(view));
    const std::string guid = Put(0, page);
    for (const char* zoom : {"1.5", "0.2", "5", "0.21", "-1"}) {
        const json::jobject d = Changed(guid, std::string(R"({"_browser":{"zoom":)") + zoom + "}}");
        // The reply reads 1 for each body, even for 0.21, which did reach the view: the
        // description does not echo the zoom that was asked for.
        EXPECT_EQ(1, d["_browser"]["zoom"].intValue());
    }
    EXPECT_EQ((std::vector<float>{1.5f, 0.21f}), view->zooms);
    // Takes the recorder off again before the test ends, so the host does not keep it as its view.
    host->SetBrowserDelegate(boost::shared_ptr<IAnnotationBrowserDelegate>());
}

// The route still counts as handled, since SendAs expects that of each request; the failure is
// told by the status and the text alone.
TEST_F(ObjectChange, AnUnknownObjectIsNotChanged)
{
    boost::shared_ptr<Tallix::Message> reply = Change("annotation.nothing/", R"({"x":1})");
    EXPECT_EQ(500, reply->StatusCode);
    EXPECT_EQ("Unable to find the annotation", Text(reply));
}

// Prototypes: a fresh object without identity or geometry, black lines of
// width 1, the first answer for a type kept.
TEST_F(ObjectChange, PrototypesDescribeAFreshObjectPerType)
{
    const json::jobject shape = json::parse(Text(Send(Tallix::Methods::GET, "prototype/type/shape/")));
    EXPECT_EQ("shape", shape["type"].stringValue());
    for (const char* key : {"guid", "name", "x", "y", "width", "height", "rotation"})
        EXPECT_FALSE(shape.hasProperty(key)) << key;
    EXPECT_EQ(1, shape["stroke"]["thickness"].intValue()) << shape.toString();
    // The type has to be the first key of the reply's text, which a parsed object would not show.
    EXPECT_EQ(0u, Text(Send(Tallix::Methods::GET, "prototype/type/shape/")).find(R"({"type":"shape",)"));
    // A line colour, where the object has one, is black; the body may name
    // the object by its XML.
    const json::jobject line = json::parse(Text(Send(Tallix::Methods::GET, "prototype/type/red/",
        R"({"xml":"<line x1=\"0\" y1=\"0\" x2=\"9\" y2=\"9\" stroke=\"#ff0000\" stroke-width=\"4\"/>"})")));
    EXPECT_EQ("[0,0,0]", line.item("stroke").item("color").toString()) << line.toString();
    EXPECT_EQ(1, line.item("stroke").item("thickness").intValue());

    const json::jobject text = json::parse(Text(Send(Tallix::Methods::GET, "prototype/type/text/")));
    EXPECT_EQ("", text["text"].stringValue());
    EXPECT_EQ("Times New Roman", text["font"]["name"].stringValue());
    EXPECT_EQ(20, text["font"]["size"].intValue());

    const std::string first = Text(Send(Tallix::Methods::GET, "prototype/type/ellipse/", R"({"rx":5,"ry":7})"));
    const std::string second = Text(Send(Tallix::Methods::GET, "prototype/type/ellipse/", R"({"rx":50,"ry":1})"));
    // The second request gives other radii but gets the first answer back word for word, so the rx
    // of 5 stays.
    EXPECT_EQ(first, second);
    EXPECT_EQ(5, json::parse(first)["rx"].intValue());

    boost::shared_ptr<Tallix::Message> reply = Send(Tallix::Methods::GET, "prototype/type/Shape/");
    EXPECT_EQ(500, reply->StatusCode);
    EXPECT_EQ("Unable to get prototype", Text(reply));
}

// The new object goes on top of the current page, its body's keys are
// applied, and the add and the keys make one undo record of the host.
TEST_F(ObjectChange, AddedObjectsGoOnTopWithTheirKeysInOneRecord)
{
    Put(0, FromXml(kBox));
    // Counted after the first object is in place, so this number is also the index of the record
    // that the next request adds.
    const size_t records = UndoTypes().size();
    boost::shared_ptr<Tallix::Message> reply =
        Change("add/", R"({"type":"ellipse","cx":50,"cy":40,"rx":30,"ry":20,"fill":{"color":[255,0,0]},"x":5})");
    ASSERT_EQ(200, reply->StatusCode) << Text(reply);
    const std::string guid = json::parse(Text(reply)).stringValue();
    ASSERT_EQ(2u, Model(0)->GetForegroundAnnotationCount());
    CStringProp top(PROPID_GUID);
    Model(0)->GetForegroundAnnotationByIndex(1)->GetProperty(&top);
    EXPECT_EQ(guid, json::jobject(top.m_value).stringValue());
    const json::jobject d = Annotation::GetJSONForAnnotation(OnPage(guid));
    EXPECT_EQ("[255,0,0]", d["fill"]["color"].toString());
    // The ellipse is created with its left edge at 50 - 30 = 20; the "x" key is then applied to
    // the finished object and moves it to 5.
    EXPECT_NEAR(5, d["x"].doubleValue(), 0.01);
    EXPECT_EQ(records + 1, UndoTypes().size());
    // The fill went into the host's record with the new object, not past it.
    EXPECT_LT(1u, app.document->GetUndoRedoManager()->GetUndoQueue()[records]->GetBitCount());

    // Undoing that one record takes the object and its keys away together.
    app.document->GetUndoRedoManager()->Undo();
    EXPECT_EQ(1u, Model(0)->GetForegroundAnnotationCount());

    // The quotes are escaped twice, once for C++ and once for JSON, so the parser sees \" and the
    // XML gets plain quotes.
    reply = Change("add/xml", std::string(R"({"xml":")") + "<path d=\\\"M0 0 L10 0 L10 10 z\\\"/>" + "\"}");
    ASSERT_EQ(200, reply->StatusCode) << Text(reply);
    EXPECT_EQ(2u, Model(0)->GetForegroundAnnotationCount());

    for (const char* bad : {R"({"type":"nothing"})", R"({"xml":"<nope"})", "{}"}) {
        reply = Change("add/", bad);
        EXPECT_EQ(500, reply->StatusCode) << bad;
        EXPECT_EQ("Unable to create annotation.", Text(reply)) << bad;
    }
}

// Add-on XML is not trusted: a picture cannot copy a local file into the
// lesson by naming its path.
TEST_F(ObjectChange, AddedXmlCannotPullLocalFilesIn)
{
    QImage picture(4, 4, QImage::Format_ARGB32);
    picture.fill(Qt::red);
    const std::string path = testing::TempDir() + "addon_local_picture.png";
    // The file has to exist and be a real picture, or the refusal below could simply come from a
    // file that cannot be read.
    ASSERT_TRUE(picture.save(QString::fromStdString(path)));
    const std::string xml = "<image x=\\\"0\\\" y=\\\"0\\\" width=\\\"4\\\" height=\\\"4\\\" xlink:href=\\\"" + path +
                            "\\\" xmlns:xlink=\\\"http://www.w3.org/1999/xlink\\\"/>";
    boost::shared_ptr<Tallix::Message> reply = Change("add/xml", "{\"xml\":\"" + xml + "\"}");
    EXPECT_EQ(500, reply->StatusCode) << Text(reply);
    // The refusal leaves nothing behind: the page gets no empty picture in place of the file.
    EXPECT_EQ(0u, Model(0)->GetForegroundAnnotationCount());
    std::remove(path.c_str());
}

} // namespace
