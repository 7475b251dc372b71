/*
 * Checks the JSON description that add-ons get of an object: which keys it has, in what order, and
 * how its values are worded. Objects are made from XML, by the factories or by the text helper,
 * changed through properties where a case needs it, and then described by
 * Annotation::GetJSONForAnnotation. The fixture puts its own word tables behind a global pointer
 * for the length of each test. The last tests cover the opposite direction, from a type name to
 * its code, and the answer for no object.
 */
#include "AddonTestSupport.h"
#include "AnnotationRoutes.h"
#include "EnumStringHelper.h"

#include <gtest/gtest.h>


#include <string>
#include <utility>
#include <vector>

#include "AnimationUIController.h"
#include "AnnProp.h"
#include "AnnotationFactory.h"
#include "AnnotationKinds.h"
#include "AnnotationShape.h"
#include "BrushProperties.h"
#include "FontInfoProp.h"
#include "PenPointF.h"
#include "TextSpansLinux.h"
#include "xmlannotation.h"

namespace {

using v1_0_0::Annotation;

class AnnotationJSONTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        EnsureWidgetApplication();
        RegisterBuiltInAnnotationKinds();
        // The old pointer is kept so that TearDown can put it back; otherwise the global would
        // point into this fixture after it is destroyed.
        m_previous = pEnumStringHelper_G;
        pEnumStringHelper_G = &m_words;
    }
    void TearDown() override { pEnumStringHelper_G = m_previous; }

    // A failure is recorded here but does not end the test, and the pointer may then be empty, so
    // callers assert on it before they use it.
    static CComPtr<IAnnotation4Base> FromXml(const char* xml)
    {
        CComPtr<IAnnotation4Base> object;
        EXPECT_EQ(S_OK, CXMLAnnotationHelper::CreateAnnotationFromXMLText(xml, nullptr, &object, false)) << xml;
        return object;
    }

    // Takes the names in the order enumerate gives them and does not sort, because the order of
    // the keys is part of what is tested.
    static std::vector<std::string> Keys(const json::jobject& value)
    {
        std::vector<std::pair<std::string, int>> named;
        value.enumerate(named);
        std::vector<std::string> keys;
        for (const auto& entry : named)
            keys.push_back(entry.first);
        return keys;
    }

    EnumStringHelper m_words;
    EnumStringHelper* m_previous = nullptr;
};

// Its box follows from centre and radii: x = 50 - 30 = 20, y = 40 - 20 = 20, width = 2 * 30 = 60
// and height = 2 * 20 = 40.
const char kEllipse[] = "<ellipse cx=\"50\" cy=\"40\" rx=\"30\" ry=\"20\" stroke=\"#000000\" stroke-width=\"2\"/>";
const char kRedSquare[] = "<path d=\"M0.00 0.00 L100.00 0.00 L100.00 50.00 z\" fill=\"#ff0000\" stroke-width=\"2\"/>";

// Every key of a full description, in the order add-ons see them.
TEST_F(AnnotationJSONTest, AnEllipseIsDescribedKeyByKeyInOrder)
{
    CComPtr<IAnnotation4Base> ellipse = FromXml(kEllipse);
    ASSERT_TRUE(ellipse);
    const json::jobject d = Annotation::GetJSONForAnnotation(ellipse);
    const std::vector<std::string> expected = {
        "type",        "name",     "guid",      "fill", "stroke", "transparency", "x",  "y",
        "width",       "height",   "rotation",  "has_link", "has_sound", "interactive", "cx", "cy",
        "rx",          "ry",       "animation", "getPoints", "lockType"};
    EXPECT_EQ(expected, Keys(d));
    EXPECT_EQ("ellipse", d["type"].stringValue());
    // The XML gives no name, and the guid then stands in for it.
    EXPECT_EQ(d["guid"].stringValue(), d["name"].stringValue());
    // A position of 0 means the guid starts with this prefix; the rest differs from object to
    // object and is not compared.
    EXPECT_EQ(0, d["guid"].stringValue().find("annotation."));
    // No fill still leaves the key in place with an empty object, unlike a gradient, which removes
    // the key altogether.
    EXPECT_EQ("{}", d["fill"].toString());
    EXPECT_EQ("{\"color\":[0,0,0],\"thickness\":2}", d["stroke"].toString());
    EXPECT_DOUBLE_EQ(20.0, d["x"].doubleValue());
    EXPECT_DOUBLE_EQ(20.0, d["y"].doubleValue());
    EXPECT_DOUBLE_EQ(60.0, d["width"].doubleValue());
    EXPECT_DOUBLE_EQ(40.0, d["height"].doubleValue());
    EXPECT_DOUBLE_EQ(50.0, d["cx"].doubleValue());
    EXPECT_DOUBLE_EQ(40.0, d["cy"].doubleValue());
    EXPECT_DOUBLE_EQ(30.0, d["rx"].doubleValue());
    EXPECT_DOUBLE_EQ(20.0, d["ry"].doubleValue());
    // The quotes belong to the expected value: has_link and has_sound are strings holding "false",
    // not JSON booleans, so a script that tests them for truth would get the wrong answer.
    EXPECT_EQ("\"false\"", d["has_link"].toString());
    EXPECT_EQ("\"false\"", d["has_sound"].toString());
    EXPECT_EQ(std::vector<std::string>({"type", "direction", "speed", "occurs", "repeats"}), Keys(d["animation"]));
}

// Path shapes are "shape" without the ellipse keys; a fill the shape cannot
// give as one colour leaves the key out.
TEST_F(AnnotationJSONTest, ShapeFillsAndElementNames)
{
    struct Case
    {
        const char* xml;
        const char* type;
        const char* fill; // nullptr: no "fill" key
    } const cases[] = {
        {kRedSquare, "shape", "{\"color\":[255,0,0]}"},
        {"<path d=\"M0 0 L10 0 L10 10 z\" fill=\"none\" stroke-width=\"2\"/>", "shape", "{}"},
    };
    for (const Case& c : cases) {
        CComPtr<IAnnotation4Base> shape = FromXml(c.xml);
        ASSERT_TRUE(shape) << c.xml;
        const json::jobject d = Annotation::GetJSONForAnnotation(shape);
        EXPECT_EQ(c.type, d["type"].stringValue()) << c.xml;
        EXPECT_FALSE(d.hasProperty("cx")) << c.xml;
        EXPECT_EQ(c.fill != nullptr, d.hasProperty("fill")) << c.xml;
        if (c.fill) {
            EXPECT_EQ(c.fill, d["fill"].toString()) << c.xml;
        }
        EXPECT_TRUE(d["getPoints"].boolValue());
        EXPECT_FALSE(d.hasProperty("getText"));
    }
    // A gradient has two colours and so no single one to report. The brush is put on after the
    // object is made, over the plain fill of the path and the missing fill of the ellipse.
    SDBrushConfigure gradient;
    gradient.m_eBrushType = SDBrushTypeLinearGradient;
    gradient.m_LinearGradientBrush.m_Color1 = Color(0xFF112233);
    gradient.m_LinearGradientBrush.m_Color2 = Color(0xFF445566);
    gradient.m_LinearGradientBrush.m_nColors = 2;
    for (const char* xml : {kRedSquare, kEllipse}) {
        CComPtr<IAnnotation4Base> shape = FromXml(xml);
        ASSERT_TRUE(shape);
        ASSERT_EQ(S_OK, shape->PutProperty(CBrushProperties(PROPID_SHAPE_BRUSH, gradient)));
        const json::jobject d = Annotation::GetJSONForAnnotation(shape);
        EXPECT_FALSE(d.hasProperty("fill")) << xml;
        // This compares addresses, not text, which works because the loop runs over the very
        // arrays kRedSquare and kEllipse.
        EXPECT_EQ(xml == kEllipse ? "ellipse" : "shape", d["type"].stringValue());
    }
}

// What each kind of object offers, and which kinds carry no animation.
TEST_F(AnnotationJSONTest, KindsGiveTheirTypeAndOffers)
{
    // The flags say whether a key is present at all, not what value it holds; a kind that lacks an
    // offer has no such key, rather than one set to false.
    struct Case
    {
        CComPtr<IAnnotation4Base> object;
        const char* type;
        bool getText, getPoints, ungroup, animation, browser;
    };
    // An empty manager is enough here, since the table, widget and URL objects are only created
    // and described.
    const boost::shared_ptr<ITempFileManager> none;
    const Case cases[] = {
        {CreateAnnotationObject(ANNOTATION_TEXT, nullptr), "text", true, false, false, true, false},
        {CreateAnnotationObject(ANNOTATION_PEN, nullptr), "ink", true, true, false, true, false},
        {CreateAnnotationObject(ANNOTATION_HILIGHTER, nullptr), "highlighter", false, true, false, true, false},
        {CreateAnnotationObject(ANNOTATION_FANCYPEN, nullptr), "creativeInk", false, true, false, true, false},
        {CreateAnnotationObject(ANNOTATION_CALLIGRAPHIC, nullptr), "calligraphicInk", true, true, false, true, false},
        {CreateAnnotationObject(ANNOTATION_COLLECTION, nullptr), "group", true, false, true, true, false},
        {CreateAnnotationObject(ANNOTATION_STRAIGHTLINE, nullptr), "straightLine", false, false, false, true, false},
        {CreateAnnotationObject(ANNOTATION_CURVELINE, nullptr), "curvedLine", false, false, false, true, false},
        {CreateTableAnnotation(none, 2, 2), "table", false, false, false, false, false},
        {CreateHtmlAnnotation(none), "widget", false, false, false, true, true},
        {CreateUrlAnnotation(none), "unknown", false, false, false, true, true},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(c.object) << c.type;
        const json::jobject d = Annotation::GetJSONForAnnotation(c.object);
        EXPECT_EQ(c.type, d["type"].stringValue());
        EXPECT_EQ(c.getText, d.hasProperty("getText")) << c.type;
        EXPECT_EQ(c.getPoints, d.hasProperty("getPoints")) << c.type;
        EXPECT_EQ(c.ungroup, d.hasProperty("ungroup")) << c.type;
        EXPECT_EQ(c.animation, d.hasProperty("animation")) << c.type;
        // Where no browser is expected both sides become empty strings, so the missing key is
        // never read; the next check is the one that shows it is absent.
        EXPECT_EQ(c.browser ? "{\"zoom\":1}" : "", c.browser ? d["_browser"].toString() : std::string()) << c.type;
        EXPECT_EQ(c.browser, d.hasProperty("_browser")) << c.type;
        // Compared with isInteractive rather than a fixed value, so the key and the direct
        // question cannot drift apart.
        EXPECT_EQ(Annotation::isInteractive(c.object), d["interactive"].boolValue()) << c.type;
    }
}

TEST_F(AnnotationJSONTest, ValuesAreDescribedInWords)
{
    AnimationUIController* animations = Scripting::GetAnimationUIController();
    // Directions count from one: with this list, option 2 is "right", while 0 and 3 fall outside
    // it and give an empty direction.
    animations->SetOptionsForAnimation(L"fly", {L"left", L"right"});
    struct Case
    {
        // Each row mixes known and unknown codes. Speed 2 is "Slow" and 0 is "Fast", while -1
        // gives an empty text. Repeats of -2 means until clicked and 10 means "Ten times", but 3
        // has no wording and gives "undefined", as does lock value 6. An unknown code therefore
        // reads differently from key to key: empty for speed and occurs, "undefined" for repeats
        // and lockType.
        LONG alpha, lock, option, speed, occurs, repeats;
        const wchar_t* link;
        const char* lockType;
        const char* animation;
    } const cases[] = {
        {128, 30, 2, 2, 1, -2, L"http://example.org", "Lock In Place",
         "{\"type\":\"fly\",\"direction\":\"right\",\"speed\":\"Slow\",\"occurs\":\"When the page is entered\","
         "\"repeats\":\"Until the object is clicked\"}"},
        {255, 0, 0, -1, -1, 3, L"", "Unlock",
         "{\"type\":\"fly\",\"direction\":\"\",\"speed\":\"\",\"occurs\":\"\",\"repeats\":\"undefined\"}"},
        {0, 6, 3, 0, 0, 10, L"", "undefined",
         "{\"type\":\"fly\",\"direction\":\"\",\"speed\":\"Fast\",\"occurs\":\"When the object is clicked\","
         "\"repeats\":\"Ten times\"}"},
    };
    for (const Case& c : cases) {
        CComPtr<IAnnotation4Base> shape = FromXml(kRedSquare);
        ASSERT_TRUE(shape);
        ASSERT_EQ(S_OK, shape->PutProperty(CLongProp(PROPID_TRANSPARENCY, c.alpha)));
        ASSERT_EQ(S_OK, shape->PutProperty(CLongProp(PROPID_LOCKFLAGS, c.lock)));
        // The type must match the name whose directions were registered above, or the option
        // number would have no list to be looked up in.
        ASSERT_EQ(S_OK, shape->PutProperty(CStringProp(PROPID_ANIMATIONTYPE, L"fly")));
        shape->PutProperty(CLongProp(PROPID_ANIMATIONOPTIONS, c.option));
        shape->PutProperty(CLongProp(PROPID_ANIMATIONSPEED, c.speed));
        shape->PutProperty(CLongProp(PROPID_ANIMATIONOCCURS, c.occurs));
        shape->PutProperty(CLongProp(PROPID_ANIMATIONREPEATS, c.repeats));
        shape->PutProperty(CStringProp(PROPID_LINK, c.link));
        const json::jobject d = Annotation::GetJSONForAnnotation(shape);
        // The division is done in float and only then widened, as the expected value must carry
        // the same rounding. For 128 that is about 0.50196, and the same division in double
        // differs by more than EXPECT_DOUBLE_EQ allows.
        EXPECT_DOUBLE_EQ(static_cast<double>(static_cast<float>(c.alpha) / 255.0f), d["transparency"].doubleValue());
        EXPECT_EQ(c.lockType, d["lockType"].stringValue());
        EXPECT_EQ(c.animation, d["animation"].toString());
        // Looks at the first character of the link, so an empty text counts as no link even though
        // the property was put.
        EXPECT_EQ(*c.link ? "\"true\"" : "\"false\"", d["has_link"].toString());
    }
}

// A text without a line colour of its own takes its font colour as stroke.
TEST_F(AnnotationJSONTest, TextGivesItsTextFontAndStroke)
{
    // Laying text out makes a widget; a process whose first test made a
    // plain GUI application cannot.
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        GTEST_SKIP() << "needs a widget application";
    // The colour has red in its lowest byte, the reverse of the Color values used for the gradient
    // above, and the description has to turn it into red, green, blue order.
    CFontInfo font(L"Sans", 0, 24.0f, true, false, true, 0x00FF8000 /* red 0, green 128, blue 255 */);
    CComPtr<IAnnotation4Base> text = CTextHelper::CreateTextAnnotation(L"Hello \"world\"", &font, nullptr, 800, 400, true);
    ASSERT_TRUE(text);
    const json::jobject d = Annotation::GetJSONForAnnotation(text);
    EXPECT_EQ("text", d["type"].stringValue());
    EXPECT_EQ("Hello \"world\"", d["text"].stringValue());
    // The size is a floating-point value and is written with its decimal, "24.0", while the colour
    // parts are whole numbers.
    EXPECT_EQ("{\"color\":[0,128,255],\"name\":\"Sans\",\"size\":24.0,\"bold\":true,\"italics\":false,"
              "\"underline\":true}",
              d["font"].toString());
    EXPECT_EQ("[0,128,255]", d["stroke"]["color"].toString());
    EXPECT_TRUE(d["getText"].boolValue());
    EXPECT_FALSE(d.hasProperty("getPoints"));
}

TEST_F(AnnotationJSONTest, LinesGiveTheirEnds)
{
    CComPtr<IAnnotation4Base> line = CreateAnnotationObject(ANNOTATION_STRAIGHTLINE, nullptr);
    ASSERT_TRUE(line);
    CAtlArray<PointF> ends;
    // The order of the two points matters: the first becomes "start" and the second "end".
    ends.Add(PointF(10, 20));
    ends.Add(PointF(110, 70));
    ASSERT_EQ(S_OK, line->InitializeAnnotationFromVectorList(ends));
    json::jobject d = Annotation::GetJSONForAnnotation(line);
    EXPECT_EQ("{\"x\":10.0,\"y\":20.0}", d["start"].toString());
    EXPECT_EQ("{\"x\":110.0,\"y\":70.0}", d["end"].toString());

    // An arc from x 10.5 to 30.5 with both radii 10, so the ends lie exactly one diameter apart.
    CComPtr<IAnnotation4Base> curve =
        FromXml("<path d=\"M10.50,20.00 A10.00,10.00 0.00 0,1 30.50,20.00\" lineType=\"curve\" stroke=\"#000000\" "
                "stroke-width=\"3\"/>");
    ASSERT_TRUE(curve);
    // The curve keeps its start and radii and places its end itself: it
    // writes "M10.50,20.00 A10.00,10.00 0.00 0,1 -9.50,20.00".
    d = Annotation::GetJSONForAnnotation(curve);
    EXPECT_EQ("curvedLine", d["type"].stringValue());
    EXPECT_EQ("{\"x\":10.5,\"y\":20.0}", d["start"].toString());
    EXPECT_DOUBLE_EQ(10.0, d["rx"].doubleValue());
    EXPECT_DOUBLE_EQ(10.0, d["ry"].doubleValue());
    // The two flags come from the "0,1" in the path: large arc first, then sweep.
    EXPECT_FALSE(d["largeArcFlag"].boolValue());
    EXPECT_TRUE(d["sweepFlag"].boolValue());
    // The XML asked for an end 20 to the right of the start, but the description gives one 20 to
    // the left: 10.5 - 2 * 10 = -9.5. Expecting the 30.5 of the XML would be wrong.
    EXPECT_EQ("{\"x\":-9.5,\"y\":20.0}", d["end"].toString());
    EXPECT_FALSE(d.hasProperty("angle"));

    // The other writers leave objects of another kind alone.
    json::jobject untouched = json::parse("{}");
    // Each writer gets an object of a kind it does not handle and must add no key, so the shared
    // value is still empty after all three calls.
    Annotation::getEllipseProperties(line, untouched);
    Annotation::getCurvedLineProperties(line, untouched);
    Annotation::getStraightLineProperties(curve, untouched);
    EXPECT_EQ("{}", untouched.toString());
}

// The names accepted here are not the ones a description gives: a straight line is described as
// "straightLine" but parses only as "line", and "ellipse" and "group" do not parse at all. Case
// counts too, so "Text" is refused.
TEST_F(AnnotationJSONTest, OnlyFiveNamesParseAsTypes)
{
    const std::pair<const char*, int> cases[] = {
        {"text", ANNOTATION_TEXT}, {"ink", ANNOTATION_PEN},        {"shape", ANNOTATION_SHAPE},
        {"line", ANNOTATION_STRAIGHTLINE}, {"image", ANNOTATION_RASTERIMAGE}, {"straightLine", -1},
        {"ellipse", -1},           {"Text", -1},                   {"", -1},
        {"group", -1},
    };
    for (const auto& c : cases) {
        // Starts as ANNOTATION_NONE to show that a refused name leaves the caller's variable
        // untouched. In the table -1 marks such a name.
        ANNOTATION_TYPE code = ANNOTATION_NONE;
        EXPECT_EQ(c.second != -1, Annotation::GetAnnotationTypeFromString(c.first, code)) << c.first;
        EXPECT_EQ(c.second == -1 ? ANNOTATION_NONE : c.second, code) << c.first;
    }
}

TEST_F(AnnotationJSONTest, NoObjectGivesTheUndefinedValue)
{
    // A null object is allowed and gives an undefined value, not an empty object, so callers can
    // tell it from a description.
    EXPECT_TRUE(Annotation::GetJSONForAnnotation(nullptr).isUndefined());
    // The trip through a JSON value is only there to turn the wide text into a std::string.
    EXPECT_EQ("unknown", std::string(json::jobject(CAtlString(Annotation::GetAnnotationTypeString(nullptr))).stringValue()));
}

} // namespace
