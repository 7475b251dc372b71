#include "ObjectRoutesFixture.h"

#include "FSSDKAddons.h"

#include <gtest/gtest.h>

namespace {

// Reads look at the current page only; deletion finds the object on its own page.
TEST_F(ObjectRoutes, ReadsSeeTheCurrentPageAndDeletionEveryPage)
{
    const std::string here = Put(0, FromXml(kEllipse));
    const std::string there = Put(1, FromXml(kTriangle));

    boost::shared_ptr<Tallix::Message> reply = Send(Tallix::Methods::GET, here + "/");
    ASSERT_EQ(200, reply->StatusCode);
    const json::jobject description = json::parse(Text(reply));
    EXPECT_EQ(here, description["guid"].stringValue());
    EXPECT_EQ("ellipse", description["type"].stringValue());

    reply = Send(Tallix::Methods::GET, there + "/");
    EXPECT_EQ(500, reply->StatusCode);
    EXPECT_EQ("Unable to find the annotation", Text(reply));

    reply = Send(Tallix::Methods::DELETE, there + "/");
    ASSERT_EQ(200, reply->StatusCode) << Text(reply);
    EXPECT_EQ("\"" + there + "\"", Text(reply));
    EXPECT_EQ(0u, Model(1)->GetForegroundAnnotationCount());
    EXPECT_EQ(1u, Model(0)->GetForegroundAnnotationCount());

    // Deleted objects stay listed for undo; deleting one again is refused.
    reply = Send(Tallix::Methods::DELETE, there + "/");
    EXPECT_EQ(500, reply->StatusCode);
    EXPECT_EQ("Unable to delete the annotation", Text(reply));
    reply = Send(Tallix::Methods::DELETE, "annotation.nothing/");
    EXPECT_EQ("Unable to find the annotation", Text(reply));
    reply = Send(Tallix::Methods::GET, "annotation.nothing/xml");
    EXPECT_EQ("Unable to find the annotation", Text(reply));
}

TEST_F(ObjectRoutes, XmlIsTheObjectsOwnElementAsOneString)
{
    const std::string guid = Put(0, FromXml(kTriangle));
    boost::shared_ptr<Tallix::Message> reply = Send(Tallix::Methods::GET, guid + "/xml");
    ASSERT_EQ(200, reply->StatusCode);
    const json::jobject xml = json::parse(Text(reply));
    ASSERT_EQ(0u, xml.stringValue().find("<path "));
    EXPECT_NE(std::string::npos, xml.stringValue().find(guid));
    // The text loads back into an equal object.
    CComPtr<IAnnotation4Base> back = FromXml(xml.stringValue().c_str());
    ASSERT_TRUE(back);
    EXPECT_EQ(ANNOTATION_SHAPE, back->GetAnnotationType());
}

TEST_F(ObjectRoutes, AGroupListsItsMembersInOrderAndAPlainObjectNone)
{
    CComPtr<IAnnotation4List> group = CreateCollectionObject(nullptr);
    ASSERT_TRUE(group);
    CComPtr<IAnnotation4Base> first = FromXml(kTriangle);
    CComPtr<IAnnotation4Base> second = FromXml(kEllipse);
    ASSERT_EQ(S_OK, group->InsertAnnotation(first, -1));
    ASSERT_EQ(S_OK, group->InsertAnnotation(second, -1));
    const CComQIPtr<IAnnotation4Base, &UUID_IAnnotation4Base> asObject(group);
    const std::string guid = Put(0, CComPtr<IAnnotation4Base>(asObject.p));
    const std::string text = Put(0, CreateAnnotationObject(ANNOTATION_TEXT, nullptr));

    boost::shared_ptr<Tallix::Message> reply = Send(Tallix::Methods::GET, guid + "/children/");
    ASSERT_EQ(200, reply->StatusCode);
    const json::jobject children = json::parse(Text(reply));
    std::vector<std::pair<std::string, int>> names;
    ASSERT_EQ(2, children.enumerate(names));
    EXPECT_EQ(Guid(first), names[0].first);
    EXPECT_EQ(Guid(second), names[1].first);
    EXPECT_EQ("shape", children[Guid(first)]["type"].stringValue());
    EXPECT_EQ("ellipse", children[Guid(second)]["type"].stringValue());

    reply = Send(Tallix::Methods::GET, guid + "/children/guids/");
    ASSERT_EQ(200, reply->StatusCode);
    EXPECT_EQ("{\"guids\":[\"" + Guid(first) + "\",\"" + Guid(second) + "\"]}", Text(reply));

    // A member is not on top of the page by itself: deleting it alone is
    // refused, and the group keeps it.
    reply = Send(Tallix::Methods::DELETE, Guid(first) + "/");
    EXPECT_EQ(500, reply->StatusCode);
    EXPECT_EQ("Unable to delete the annotation", Text(reply));
    EXPECT_EQ(2u, group->GetCount());

    reply = Send(Tallix::Methods::GET, text + "/children/");
    EXPECT_EQ(200, reply->StatusCode);
    EXPECT_EQ("{}", Text(reply));
    reply = Send(Tallix::Methods::GET, text + "/children/guids/");
    EXPECT_EQ(200, reply->StatusCode);
    EXPECT_EQ("{\"guids\":{}}", Text(reply));
}

TEST_F(ObjectRoutes, PointsComeFromInkAndPathShapesOnly)
{
    const std::string pen = Put(0, Stroke({PointF(10, 10), PointF(20, 15), PointF(30, 30)}));
    const std::string triangle = Put(0, FromXml(kTriangle));
    const std::string ellipse = Put(0, FromXml(kEllipse));
    const std::string text = Put(0, CreateAnnotationObject(ANNOTATION_TEXT, nullptr));

    boost::shared_ptr<Tallix::Message> reply = Send(Tallix::Methods::GET, pen + "/points/");
    ASSERT_EQ(200, reply->StatusCode);
    json::jobject points = json::parse(Text(reply));
    ASSERT_LE(3, points.length());
    EXPECT_DOUBLE_EQ(10.0, points[0]["x"].doubleValue());
    EXPECT_DOUBLE_EQ(10.0, points[0]["y"].doubleValue());
    EXPECT_DOUBLE_EQ(30.0, points[points.length() - 1]["x"].doubleValue());

    reply = Send(Tallix::Methods::GET, triangle + "/points/");
    ASSERT_EQ(200, reply->StatusCode);
    points = json::parse(Text(reply));
    ASSERT_LE(3, points.length());
    EXPECT_TRUE(points[0].hasProperty("x"));
    EXPECT_TRUE(points[0].hasProperty("y"));

    for (const std::string& guid : {ellipse, text}) {
        reply = Send(Tallix::Methods::GET, guid + "/points/");
        EXPECT_EQ(500, reply->StatusCode);
        EXPECT_EQ("Unable to get the points of the annotation", Text(reply));
    }
}

// A wide bar lies across the middle of the picture and a tall one down it,
// on the window colour.
TEST_F(ObjectRoutes, ThePictureIsASquare40PngWithTheObjectCentred)
{
    const COLORREF window = GetSysColor(5);
    const QRgb background = qRgb(window & 0xFF, (window >> 8) & 0xFF, (window >> 16) & 0xFF);
    const QRgb red = qRgb(255, 0, 0);
    struct Case
    {
        const char* xml;
        QPoint inside, outside;
    } const cases[] = {
        {"<path d=\"M0 0 L200 0 L200 20 L0 20 z\" fill=\"#ff0000\" stroke=\"#ff0000\" stroke-width=\"1\"/>",
         QPoint(20, 20), QPoint(20, 5)},
        {"<path d=\"M0 0 L20 0 L20 200 L0 200 z\" fill=\"#ff0000\" stroke=\"#ff0000\" stroke-width=\"1\"/>",
         QPoint(20, 20), QPoint(5, 20)},
    };
    for (const Case& c : cases) {
        const std::string guid = Put(0, FromXml(c.xml));
        boost::shared_ptr<Tallix::Message> reply = Send(Tallix::Methods::GET, guid + "/png");
        ASSERT_EQ(200, reply->StatusCode) << c.xml;
        std::string type;
        reply->Response->Headers[Tallix::U16(u"Content-Type")].toUTF8String(type);
        EXPECT_EQ("image/png", type);
        const std::string bytes = Text(reply);
        const QImage picture = QImage::fromData(reinterpret_cast<const uchar*>(bytes.data()),
                                                static_cast<int>(bytes.size()), "PNG");
        ASSERT_FALSE(picture.isNull()) << c.xml;
        EXPECT_EQ(QSize(40, 40), picture.size());
        EXPECT_EQ(red, picture.pixel(c.inside) | 0xFF000000u) << c.xml;
        EXPECT_EQ(background, picture.pixel(c.outside) | 0xFF000000u) << c.xml;
    }
    boost::shared_ptr<Tallix::Message> reply = Send(Tallix::Methods::GET, "annotation.nothing/png");
    EXPECT_EQ(500, reply->StatusCode);
    EXPECT_EQ("Unable to find the object", Text(reply));
}

TEST_F(ObjectRoutes, HandwritingIsRecognisedFromInkAndGroupsOfInk)
{
    CCannedInkRecognizer recognizer;
    recognizer.words = {CAtlString(L"cat"), CAtlString(), CAtlString(L"cut")};
    CInkRecognizerScope scope(&recognizer);
    CComPtr<IAnnotation4List> group = CreateCollectionObject(nullptr);
    ASSERT_EQ(S_OK, group->InsertAnnotation(Stroke({PointF(10, 400), PointF(40, 420)}), -1));
    ASSERT_EQ(S_OK, group->InsertAnnotation(Stroke({PointF(50, 400), PointF(80, 430)}), -1));
    const CComQIPtr<IAnnotation4Base, &UUID_IAnnotation4Base> asObject(group);
    const std::string words = Put(0, CComPtr<IAnnotation4Base>(asObject.p));
    const std::string pen = Put(0, Stroke({PointF(10, 400), PointF(40, 420)}));
    const std::string shape = Put(0, FromXml(kTriangle));

    for (const std::string& guid : {words, pen}) {
        boost::shared_ptr<Tallix::Message> reply = Send(Tallix::Methods::GET, guid + "/text/default");
        ASSERT_EQ(200, reply->StatusCode) << Text(reply);
        // Empty alternatives are left out; the order is the recognizer's.
        EXPECT_EQ("[\"cat\",\"cut\"]", Text(reply));
    }
    struct Case
    {
        std::string path;
        const char* error;
    } const cases[] = {
        {words + "/text/xx_YY", "Language not recognized"},
        {words + "/text/EN", "Language not recognized"},
        {shape + "/text/default", "Unable to recognize the text"},
        {"annotation.nothing/text/default", "Unable to find the annotation"},
    };
    for (const Case& c : cases) {
        boost::shared_ptr<Tallix::Message> reply = Send(Tallix::Methods::GET, c.path);
        EXPECT_EQ(500, reply->StatusCode) << c.path;
        EXPECT_EQ(c.error, Text(reply)) << c.path;
    }
    recognizer.words = {CAtlString()};
    EXPECT_EQ("Unable to recognize the text", Text(Send(Tallix::Methods::GET, pen + "/text/default")));
    recognizer.enabled = false;
    EXPECT_EQ("Text recognition is not enabled", Text(Send(Tallix::Methods::GET, pen + "/text/default")));
    CInkRecognizerScope none(nullptr);
    EXPECT_EQ("Unable to recognize the text", Text(Send(Tallix::Methods::GET, pen + "/text/default")));
}

// Widgets share one namespace of custom values; each add-on has its own.
TEST_F(ObjectRoutes, CustomValuesAreKeptPerHost)
{
    const std::string guid = Put(0, FromXml(kTriangle));
    const std::string path = guid + "/customProperty/colour/";
    boost::shared_ptr<Tallix::Message> reply =
        SendAs("annotation.WIDGETONE", Tallix::Methods::PUT, path, "{\"r\":1,\"list\":[1,\"two\"]}");
    ASSERT_EQ(200, reply->StatusCode) << Text(reply);
    EXPECT_EQ("{\"r\":1,\"list\":[1,\"two\"]}", Text(SendAs("annotation.WIDGETTWO", Tallix::Methods::GET, path)));
    reply = SendAs("addon.one", Tallix::Methods::GET, path);
    EXPECT_EQ(200, reply->StatusCode);
    EXPECT_FALSE(json::parse(Text(reply))) << Text(reply);
    ASSERT_EQ(200, SendAs("addon.one", Tallix::Methods::PUT, path, "\"blue\"")->StatusCode);
    EXPECT_EQ("\"blue\"", Text(SendAs("addon.one", Tallix::Methods::GET, path)));
    EXPECT_EQ("{\"r\":1,\"list\":[1,\"two\"]}", Text(SendAs("annotation.WIDGETONE", Tallix::Methods::GET, path)));
    reply = SendAs("addon.one", Tallix::Methods::GET, "annotation.nothing/customProperty/colour/");
    EXPECT_EQ("Unable to find the annotation", Text(reply));

    // The header interface falls back to the add-on manager's value; no
    // other add-on does, and its own value comes first.
    const std::string manager = json::jobject(FSSDK::Addons::AddonUIManagerId).stringValue();
    const std::string header = json::jobject(FSSDK::Addons::AddonUIHeaderId).stringValue();
    ASSERT_EQ(200, SendAs(manager, Tallix::Methods::PUT, path, "\"shared\"")->StatusCode);
    EXPECT_EQ("\"shared\"", Text(SendAs(header, Tallix::Methods::GET, path)));
    EXPECT_EQ("\"blue\"", Text(SendAs("addon.one", Tallix::Methods::GET, path)));
    EXPECT_FALSE(json::parse(Text(SendAs("addon.two", Tallix::Methods::GET, path))));
    ASSERT_EQ(200, SendAs(header, Tallix::Methods::PUT, path, "\"own\"")->StatusCode);
    EXPECT_EQ("\"own\"", Text(SendAs(header, Tallix::Methods::GET, path)));
    EXPECT_EQ("\"shared\"", Text(SendAs(manager, Tallix::Methods::GET, path)));
}

TEST_F(ObjectRoutes, DecoratorsAreAddedAndRemovedOnAnyPage)
{
    const std::string there = Put(1, FromXml(kTriangle));
    boost::shared_ptr<Tallix::Message> reply =
        Send(Tallix::Methods::PUT, there + "/decorator/", "{\"xml\":\"<ellipse cx='5' cy='5' rx='5' ry='5'/>\",\"flags\":[\"Left\",\"Top\"]}");
    ASSERT_EQ(200, reply->StatusCode) << Text(reply);
    const int id = json::parse(Text(reply)).intValue();
    EXPECT_LE(0, id);
    reply = Send(Tallix::Methods::PUT, there + "/decorator/", "{\"xml\":\"<nothing/>\",\"flags\":[]}");
    EXPECT_EQ(200, reply->StatusCode);
    EXPECT_EQ("-1", Text(reply));
    reply = Send(Tallix::Methods::PUT, there + "/decorator/", "{\"flags\":[\"Left\"]}");
    EXPECT_EQ(500, reply->StatusCode);
    EXPECT_EQ("Invalid xml supplied.", Text(reply));
    for (const std::string& decorator : {std::to_string(id), std::string("777")})
        EXPECT_EQ(200, Send(Tallix::Methods::DELETE, there + "/decorator/" + decorator + "/")->StatusCode);
    reply = Send(Tallix::Methods::DELETE, "annotation.nothing/decorator/1/");
    EXPECT_EQ("Unable to find annotation", Text(reply));
}

// Without a link or sound there is nothing to follow.
TEST_F(ObjectRoutes, LinksAndSoundsNeedOneOnTheObject)
{
    const std::string guid = Put(0, FromXml(kTriangle));
    for (const char* action : {"/invoke/link", "/invoke/sound"}) {
        boost::shared_ptr<Tallix::Message> reply = Send(Tallix::Methods::PUT, guid + action);
        EXPECT_EQ(500, reply->StatusCode) << action;
        EXPECT_EQ("Unable to find the annotation", Text(reply)) << action;
    }
}

TEST_F(ObjectRoutes, AnimationsStartAndStopThroughOneRubyLine)
{
    CRecordingRubyEngine ruby;
    const std::string guid = Put(0, FromXml(kTriangle));
    ASSERT_EQ(200, Send(Tallix::Methods::POST, guid + "/animation/start")->StatusCode);
    ASSERT_EQ(200, Send(Tallix::Methods::POST, guid + "/animation/stop")->StatusCode);
    ASSERT_EQ(2u, ruby.scripts.size());
    EXPECT_EQ("a = Annotation.new; a.guid = \"" + guid + "\"; a.do_animation", ruby.scripts[0]);
    EXPECT_EQ("a = Annotation.new; a.guid = \"" + guid + "\"; ObjectAnimation.stop_animation_for_annotation(a)",
              ruby.scripts[1]);

    // A guid from a lesson file that would run code inside the literal.
    CComPtr<IAnnotation4Base> hostile = FromXml(kTriangle);
    ASSERT_EQ(S_OK, hostile->PutProperty(CStringProp(PROPID_GUID, L"annotation.x#{system('id')}")));
    Put(0, hostile);
    const std::string bad = "annotation.x%23%7Bsystem('id')%7D";
    struct Case
    {
        std::string path;
        const char* error;
    } const cases[] = {
        {bad + "/animation/start", "Unable to setup the script for the animation"},
        {bad + "/animation/stop", "Unable to setup the script for the animation"},
        {"annotation.nothing/animation/start", "Unable to find the annotation"},
        {"annotation.nothing/animation/stop", "Unable to setup the script for the animation"},
    };
    for (const Case& c : cases) {
        boost::shared_ptr<Tallix::Message> reply = Send(Tallix::Methods::POST, c.path);
        EXPECT_EQ(500, reply->StatusCode) << c.path;
        EXPECT_EQ(c.error, Text(reply)) << c.path;
    }
    EXPECT_EQ(2u, ruby.scripts.size());
}

TEST_F(ObjectRoutes, ABatchReadAnswersEachObjectUnderItsGuid)
{
    const std::string a = Put(0, FromXml(kTriangle));
    const std::string b = Put(0, FromXml(kEllipse));
    const std::string ids = "%7B%22" + a + "%22%3A0%2C%22" + b + "%22%3A0%7D";
    boost::shared_ptr<Tallix::Message> reply = Send(Tallix::Methods::GET, "batch/?ids=" + ids);
    ASSERT_EQ(200, reply->StatusCode);
    const json::jobject both = json::parse(Text(reply));
    EXPECT_EQ("shape", both[a]["type"].stringValue());
    EXPECT_EQ("ellipse", both[b]["type"].stringValue());
}

} // namespace
