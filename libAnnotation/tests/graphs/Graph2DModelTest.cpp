// The 2D graph as an object: making it (only with an engine), its interfaces,
// its properties and its stored form.
#include <QFile>

#include "GraphTestSupport.h"
#include "IAnnotation4Parent.h"
#include "IRebuildAdvise.h"
#include "AnnotationText.h"
#include "TextSpansLinux.h"
#include "TextTestSupport.h"
#include "xmlannotation.h"

using namespace graphfakes;

namespace {

// Fixture that gives each test a fresh graph on a test engine. The test acts through the object or
// its concrete class and then reads the engine's recorded settings, bounds and refresh count to
// see what reached it.
class GraphModelTest : public ::testing::Test
{
protected:
    // Runs before each test. The engine factory is already in place by then, because scope is a
    // member and is built before SetUp is called; without it Create would return nothing.
    void SetUp() override
    {
        EnsureWidgetApplication();
        CoAnnotationText::RegisterWithFactory();
        object = CoAnnotation2DGraph::Create(&folder);
        // A fatal failure here makes the test body be skipped, so no test runs with the two raw
        // pointers below still null.
        ASSERT_TRUE(object);
        graph = AsGraph(object);
        // Taken straight after Create, because the factory's last engine changes with each further
        // graph. Tests that make a second graph can still use this pointer for the first one's
        // engine.
        engine = scope.factory->last.get();
    }

    // Makes a text annotation with a fixed GUID, so that tests can look for that exact string in
    // child lists and saved attributes.
    CComPtr<IAnnotation4Base> Text(const wchar_t* text, const wchar_t* guid)
    {
        CComPtr<IAnnotation4Base> made = CTextHelper::CreateTextAnnotation(text, &fiLabels, nullptr, 250, 50, true);
        made->PutProperty(CStringProp(PROPID_GUID, CAtlString(guid)));
        return made;
    }

    // Saves the graph to an XML string in the given mode. The string is empty when the mode writes
    // nothing, as with the two legacy modes. A normal save also renders a picture into the working
    // folder, so each call changes the state of the folder.
    CAtlStringA Saved(XSAVE mode = XSAVE_NORMAL)
    {
        CAtlStringA text;
        CXMLAnnotationHelper::GenerateXMLStringFromAnnotation(object, text, mode);
        return text;
    }

    // Declared first so that it is destroyed last: members go in reverse order, and the object
    // must be released while its folder and the engine factory still exist.
    GraphEngineScope scope;
    CGraphWorkingFolder folder;
    CComPtr<IAnnotation4Base> object;
    // Not owning: object holds the reference that keeps the graph alive.
    CoAnnotation2DGraph* graph = nullptr;
    CTestGraphObject* engine = nullptr;
};

std::string Attribute(const CAtlStringA& xml, const char* name)
{
    TiXmlDocument doc;
    doc.Parse(xml.GetString());
    TiXmlElement* element = doc.RootElement();
    if (element == nullptr)
        return "<no element>";
    // The image may be the root itself or a child of a wrapping root, so both layouts are
    // accepted. If the wrapper has no image child, element becomes null and the next step must
    // check for it.
    if (strcmp(element->Value(), "image") != 0)
        element = element->FirstChildElement("image");
    const char* value = element != nullptr ? element->Attribute(name) : nullptr;
    return value != nullptr ? value : "<none>";
}

} // namespace

// A plain test without the fixture, since the fixture would install an engine factory before the
// first check. The three steps cover no factory, a factory that makes no graph, and a working one,
// all with a null working folder.
TEST(GraphEngineAbsentTest, NoGraphIsMadeWithoutAnEngineOrWhenTheEngineMakesNone)
{
    EXPECT_FALSE(CoAnnotation2DGraph::Create(nullptr));
    GraphEngineScope scope;
    scope.factory->makesGraphs = false;
    EXPECT_FALSE(CoAnnotation2DGraph::Create(nullptr));
    scope.factory->makesGraphs = true;
    EXPECT_TRUE(CoAnnotation2DGraph::Create(nullptr));
}

TEST_F(GraphModelTest, ANewGraphIsA300SquareWithTheDrawerOutAndConsecutiveIds)
{
    RectF rect;
    object->get_RawPosition(&rect);
    ExpectRectNear(rect, 0, 0, 300, 300);
    EXPECT_EQ(ANNOTATION_GRAPH2D, object->GetAnnotationType());
    EXPECT_FALSE(object->CanBeDroppedIntoTable());
    EXPECT_EQ(300.0f, object->GetMinimumSize().Width);
    EXPECT_EQ(300.0f, object->GetMinimumSize().Height);
    EXPECT_EQ(50.0f, graph->GetDrawerHeight());
    EXPECT_EQ(0.0, graph->Private()->m_sliderValue);
    // The loop steps through the label types by number, so it relies on the title and axis types
    // being consecutive.
    for (int type = LABEL_TITLE; type <= LABEL_YAXIS; ++type)
        EXPECT_FALSE(graph->GetLabel(LabelType_t(type)));
    CBoolProp rotate(PROPID_GESTUREROTATE), scale(PROPID_GESTURESCALE);
    object->GetProperty(&rotate);
    object->GetProperty(&scale);
    EXPECT_FALSE(rotate.m_value);
    EXPECT_FALSE(scale.m_value);
    // The engine knows the rectangle from the start.
    EXPECT_EQ(300.0, engine->bounds.maximum.x);

    // Read after SetUp has made its own graph, so this is the number that the next graph takes. If
    // it is 7, the two graphs below must be graph7 and graph8. Starting from the current counter
    // keeps the test independent of how many graphs earlier tests made.
    const int first = CoAnnotation2DGraphPrivate::nextGraphID;
    CComPtr<IAnnotation4Base> next = CoAnnotation2DGraph::Create(nullptr);
    CComPtr<IAnnotation4Base> after = CoAnnotation2DGraph::Create(nullptr);
    CAtlString expected;
    expected.Format(L"graph%i", first);
    EXPECT_TRUE(AsGraph(next)->Private()->m_graphId == expected);
    expected.Format(L"graph%i", first + 1);
    EXPECT_TRUE(AsGraph(after)->Private()->m_graphId == expected);
}

TEST_F(GraphModelTest, InterfacesAnswerAndUnknownOnesGiveNoInterfaceAndNull)
{
    for (const IID* iid : {&UUID_IAnnotation4Graph2D, &UUID_IAnnotationConnectionEndPoint, &UUID_IAnnotation4Parent,
                           &UUID_IAnnotation4Rebuildable, &UUID_IAnnotation4ActiveContent, &UUID_IAnnotation4Base}) {
        void* found = nullptr;
        ASSERT_EQ(S_OK, object->QueryInterface(*iid, &found));
        ASSERT_NE(nullptr, found);
        // A successful QueryInterface hands out a reference, which must be given back or the graph
        // would outlive the test.
        static_cast<IUnknown*>(found)->Release();
    }
    // Starts as a non-null value, so the null check at the end proves that the failing call wrote
    // to the pointer. The expected result is E_NOINTERFACE.
    void* found = reinterpret_cast<void*>(1);
    const IID unknown = {0x12345678, 0x1234, 0x1234, {1, 2, 3, 4, 5, 6, 7, 8}};
    EXPECT_EQ(HRESULT(0x80004002), object->QueryInterface(unknown, &found));
    EXPECT_EQ(nullptr, found);
}

// Each axis property is written through the object, looked up in the engine by name, and read back
// through the object. The value 2.5 is exact in both float and double, so plain equality holds on
// either side.
TEST_F(GraphModelTest, AxisValuesLiveInTheEngineAndSettingOneTurnsNiceNumbersOff)
{
    const struct {
        PROPERTYID id;
        const char* name;
    } cases[] = {{126, "XMin"}, {127, "XMax"}, {128, "YMin"}, {129, "YMax"}, {130, "XStep"}, {131, "YStep"}};
    for (const auto& c : cases) {
        // Switched on again in each round, so that every one of the six properties has to turn it
        // off by itself rather than profit from the round before.
        engine->settings["NiceNumbers"] = true;
        EXPECT_EQ(S_OK, object->PutProperty(CFloatProp(c.id, 2.5f))) << c.name;
        EXPECT_EQ(2.5, engine->Number(c.name)) << c.name;
        EXPECT_FALSE(boost::any_cast<bool>(engine->settings["NiceNumbers"])) << c.name;
        CFloatProp read(c.id);
        EXPECT_EQ(S_OK, object->GetProperty(&read));
        EXPECT_EQ(2.5f, read.m_value) << c.name;
    }
    for (PROPERTYID id : {132, 133, 137, 138}) {
        EXPECT_EQ(S_OK, object->PutProperty(CBoolProp(id, true)));
        // The reading property starts as false, so a true value can only come from GetProperty.
        CBoolProp read(id, false);
        object->GetProperty(&read);
        EXPECT_TRUE(read.m_value) << id;
    }
    EXPECT_TRUE(boost::any_cast<bool>(engine->settings["HorizontalGridlines"]));
    EXPECT_TRUE(boost::any_cast<bool>(engine->settings["ShowPoints"]));
}

TEST_F(GraphModelTest, LabelTextsAreEmptyWithoutLabelsAndThePictureNeedsASave)
{
    for (PROPERTYID id : {134, 135, 136}) {
        // Starts with a stale text to show that GetProperty clears the value when there is no
        // label, instead of leaving it untouched and still returning S_OK.
        CStringProp text(id, CAtlString(L"stale"));
        EXPECT_EQ(S_OK, object->GetProperty(&text));
        EXPECT_TRUE(text.m_value.IsEmpty()) << id;
    }
    // Both properties describe the saved picture, so they report E_NOTIMPL until the first save.
    // After one, 37 gives the picture's token in the working folder and 38 its path.
    CStringProp token(37), path(38);
    EXPECT_EQ(E_NOTIMPL, object->GetProperty(&token));
    EXPECT_EQ(E_NOTIMPL, object->GetProperty(&path));
}

// Most property writes on the graph are meant to reach its children, but a GUID must not: if it
// were passed on, all children would share the graph's identity and the saved child list could no
// longer tell them apart.
TEST_F(GraphModelTest, ANewGuidStaysOnTheGraphAndTheChildrenKeepTheirOwn)
{
    ASSERT_EQ(S_OK, graph->InsertAnnotation(Text(L"a", L"{child-a}"), -1));
    ASSERT_EQ(S_OK, graph->InsertAnnotation(Text(L"b", L"{child-b}"), -1));
    object->PutProperty(CStringProp(PROPID_GUID, CAtlString(L"{graph-new}")));
    CStringProp guid(PROPID_GUID);
    object->GetProperty(&guid);
    EXPECT_TRUE(guid.m_value == L"{graph-new}");
    EXPECT_TRUE(GuidOf(graph->GetSubAnnotationByIndex(0)) == L"{child-a}");
    EXPECT_TRUE(GuidOf(graph->GetSubAnnotationByIndex(1)) == L"{child-b}");
    // Other codes still reach every child.
    CBoolProp childRotates(PROPID_GESTUREROTATE, false);
    graph->GetSubAnnotationByIndex(1)->GetProperty(&childRotates);
    // The child must start with rotation on, or the final check would pass without anything having
    // been forwarded. The graph's own flag is already false on a new graph, so the write has to
    // reach the children even when it changes nothing on the graph itself.
    ASSERT_TRUE(childRotates.m_value);
    object->PutProperty(CBoolProp(PROPID_GESTUREROTATE, false));
    graph->GetSubAnnotationByIndex(1)->GetProperty(&childRotates);
    EXPECT_FALSE(childRotates.m_value);
}

// Writes all settings at once through a record. The axis values go to the engine either way, but
// the nice numbers setting is touched only when one of them counts as changed.
TEST_F(GraphModelTest, TheSettingsRecordMarksNiceNumbersOnlyWhenAnAxisChanged)
{
    CGraphProperties record;
    // Lies 0.00005 below -10. The first write shows that so small a difference does not count as a
    // change, although the value itself is still sent to the engine.
    record.m_xMin = -10.00005f;
    record.m_xMax = 10;
    record.m_yMin = -10;
    record.m_yMax = 10;
    record.m_xStep = 1;
    record.m_yStep = 1;
    record.m_horizontalGridlines = true;
    record.m_showNumbers = true;
    const int refreshes = engine->refreshes;
    ASSERT_EQ(S_OK, object->PutProperty(record));
    EXPECT_FALSE(engine->WasWritten("NiceNumbers"));
    EXPECT_TRUE(engine->WasWritten("XMin"));
    // One refresh for the whole record, not one for each field.
    EXPECT_EQ(refreshes + 1, engine->refreshes);
    EXPECT_TRUE(boost::any_cast<bool>(engine->settings["HorizontalGridlines"]));

    // A step from 1 to 2 is a real change, so this second write must turn nice numbers off.
    record.m_yStep = 2;
    ASSERT_EQ(S_OK, object->PutProperty(record));
    EXPECT_FALSE(boost::any_cast<bool>(engine->settings["NiceNumbers"]));

    CGraphProperties read;
    ASSERT_EQ(S_OK, object->GetProperty(&read));
    EXPECT_FLOAT_EQ(-10.00005f, read.m_xMin);
    EXPECT_EQ(2.0f, read.m_yStep);
    EXPECT_TRUE(read.m_horizontalGridlines);
    EXPECT_FALSE(read.m_verticalGridlines);
    EXPECT_TRUE(read.m_showNumbers);
    EXPECT_TRUE(read.m_title.IsEmpty());
}

TEST_F(GraphModelTest, OlderFormatsGetNothingAndTheChildListIsOnlyWrittenWithChildren)
{
    // A link is set first, so the legacy saves below stay empty even for a graph that has a
    // property to store.
    object->PutProperty(CStringProp(PROPID_LINK, CAtlString(L"http://example.org/")));
    for (XSAVE mode : {XSAVE_LEGACY_9, XSAVE_LEGACY_8})
        EXPECT_TRUE(Saved(mode).IsEmpty()) << int(mode);
    CAtlStringA text = Saved();
    // Without children the attribute is left out altogether, not written as an empty list.
    EXPECT_EQ("<none>", Attribute(text, "child_guids"));
    EXPECT_EQ("graph2D", Attribute(text, "object-type"));
    EXPECT_EQ("1", Attribute(text, "drawer"));
    EXPECT_EQ("0", Attribute(text, "slider"));
    EXPECT_EQ("test", Attribute(text, "engine"));
    EXPECT_EQ("<none>", Attribute(text, "title_guid"));

    graph->InsertAnnotation(Text(L"a", L"{a}"), -1);
    graph->InsertAnnotation(Text(L"b", L"{b}"), -1);
    // Every GUID is followed by a comma, the last one included, so a reader of this list meets an
    // empty piece at the end.
    EXPECT_EQ("{a},{b},", Attribute(Saved(), "child_guids"));
    // Each save lists the children of that moment.
    graph->RemoveAnnotation(graph->GetSubAnnotationByIndex(0));
    EXPECT_EQ("{b},", Attribute(Saved(), "child_guids"));
    CAtlArray<CAtlString> guids;
    graph->GetChildGUIDList(guids);
    ASSERT_EQ(1u, guids.GetCount());
    EXPECT_TRUE(guids[0] == L"{b}");
}

// Each save renders a new picture and gives the token of the previous one back to the folder, so
// repeated saves do not pile up files.
TEST_F(GraphModelTest, EachSaveReplacesThePictureInTheWorkingFolder)
{
    const std::string first = Attribute(Saved(), "xlink:href");
    CStringProp token(37);
    ASSERT_EQ(S_OK, object->GetProperty(&token));
    // The path is worked out from the token and must be taken before the second save, which
    // replaces the graph's token. The local copy still holds the old one and is compared with what
    // the folder got back.
    const QString firstPath = folder.PathOf(ToQ(token.m_value));
    EXPECT_TRUE(QFileInfo::exists(firstPath));
    EXPECT_EQ("images/" + QFileInfo(firstPath).fileName().toStdString(), first);
    // A find result of 0 means that the file name begins with the graph's own id, which keeps the
    // pictures of different graphs apart.
    EXPECT_EQ(0, first.find("images/" + std::string(ToQ(graph->Private()->m_graphId).toUtf8().constData())));
    EXPECT_EQ(1, scope.factory->renderer->renders);

    const std::string second = Attribute(Saved(), "xlink:href");
    ASSERT_EQ(1u, folder.given.size());
    EXPECT_EQ(ToQ(token.m_value), folder.given[0]);
    // The first picture went before the second took its name.
    EXPECT_EQ(1, QDir(folder.PathOf("images")).entryList(QDir::Files).size());
    CStringProp newToken(37), path(38);
    object->GetProperty(&newToken);
    ASSERT_EQ(S_OK, object->GetProperty(&path));
    EXPECT_TRUE(QFileInfo::exists(ToQ(path.m_value)));
    EXPECT_EQ("images/" + QFileInfo(ToQ(path.m_value)).fileName().toStdString(), second);
}

TEST_F(GraphModelTest, ARoundTripKeepsPlaceDrawerSliderChildGuidsAndLabelGuids)
{
    object->put_RawPosition(RectF(40, 60, 400, 200));
    graph->Private()->m_drawerHeight = 0;
    // A fraction is chosen on purpose: the slider attribute keeps only the whole part, cut towards
    // zero to -12, yet the loaded graph must come back with -12.7. The exact value therefore has
    // to travel in another attribute.
    graph->Private()->m_sliderValue = -12.7;
    CComPtr<IAnnotation4Base> child = Text(L"a", L"{a}");
    child->OffsetBoundingRect(100, 100);
    graph->InsertAnnotation(child, -1);
    CComPtr<IAnnotation4Base> title = Text(L"Growth", L"{title}");
    graph->SetLabel(title, LABEL_TITLE);
    const CAtlStringA text = Saved();
    EXPECT_EQ("0", Attribute(text, "drawer"));
    EXPECT_EQ("-12", Attribute(text, "slider"));
    EXPECT_EQ("{title}", Attribute(text, "title_guid"));

    // From here the factory's last engine is the copy's, which is why the checks below go through
    // the factory and not through the fixture's engine pointer.
    CComPtr<IAnnotation4Base> loaded = CoAnnotation2DGraph::Create(&folder);
    CoAnnotation2DGraph* copy = AsGraph(loaded);
    TiXmlDocument doc;
    doc.Parse(text.GetString());
    TiXmlElement* element = doc.RootElement();
    ASSERT_EQ(S_OK, loaded->LoadFromXML(element));
    RectF rect;
    loaded->get_RawPosition(&rect);
    ExpectRectNear(rect, 40, 60, 400, 200);
    EXPECT_EQ(0.0f, copy->GetDrawerHeight());
    // Compared as float, since the stored text need not carry every digit of a double.
    EXPECT_FLOAT_EQ(-12.7f, float(copy->Private()->m_sliderValue));
    EXPECT_TRUE(copy->GetLabelGuid(LABEL_TITLE) == L"{title}");
    EXPECT_TRUE(copy->GetLabelGuid(LABEL_XAXIS).IsEmpty());
    EXPECT_TRUE(copy->GetLabelGuid(LabelType_t(5)).IsEmpty());
    EXPECT_EQ("test", scope.factory->last->readText);
    // The engine gets absolute edges: left 40 plus width 400 gives 440.
    EXPECT_EQ(400.0 + 40.0, scope.factory->last->bounds.maximum.x);
    CAtlArray<CAtlString> guids;
    copy->GetChildGUIDList(guids);
    // The list holds the ordinary children first and the label GUIDs after them, so a caller that
    // wants only children must allow for the title being in it.
    ASSERT_EQ(2u, guids.GetCount());
    EXPECT_TRUE(guids[0] == L"{a}");
    EXPECT_TRUE(guids[1] == L"{title}");
}

// Loads small hand-written elements into new graphs and checks the result code together with the
// state left behind, also when the load fails.
TEST_F(GraphModelTest, LoadingLimitsTheSliderAndFailsOnAMissingSide)
{
    // The slider is held between -50 and 50, so 75.5 becomes 50 and -80 becomes -50. When both
    // attributes are present zoomStep wins over slider, giving -3.5 and not 7. A missing drawer
    // attribute leaves the drawer at 50. A side that is absent fails with E_INVALIDARG, while one
    // that is present without a number fails with E_FAIL; both leave the slider at 0.
    const struct {
        const char* xml;
        HRESULT result;
        double slider;
        float drawer;
    } cases[] = {
        {"<image x='0' y='0' width='300' height='300' drawer='1' zoomStep='75.5'/>", S_OK, 50.0, 50.0f},
        {"<image x='0' y='0' width='300' height='300' drawer='0' slider='-80'/>", S_OK, -50.0, 0.0f},
        {"<image x='0' y='0' width='300' height='300' slider='7' zoomStep='-3.5'/>", S_OK, -3.5, 50.0f},
        {"<image x='0' y='0' width='300'/>", E_INVALIDARG, 0.0, 50.0f},
        {"<image x='0' y='' width='300' height='300'/>", E_FAIL, 0.0, 50.0f},
    };
    for (const auto& c : cases) {
        CComPtr<IAnnotation4Base> fresh = CoAnnotation2DGraph::Create(&folder);
        CoAnnotation2DGraph* g = AsGraph(fresh);
        // Gives the graph a label beforehand, so that its absence after the load shows that
        // loading removed it, in the failing cases too.
        g->SetLabel(Text(L"old", L"{old}"), LABEL_XAXIS);
        TiXmlDocument doc;
        doc.Parse(c.xml);
        EXPECT_EQ(c.result, fresh->LoadFromXML(doc.RootElement())) << c.xml;
        EXPECT_EQ(c.slider, g->Private()->m_sliderValue) << c.xml;
        EXPECT_EQ(c.drawer, g->GetDrawerHeight()) << c.xml;
        // The labels go first, whatever the load does after.
        EXPECT_FALSE(g->GetLabel(LABEL_XAXIS)) << c.xml;
    }
}

TEST_F(GraphModelTest, LabelRegionsOfA400By200Graph)
{
    object->put_RawPosition(RectF(0, 0, 400, 200));
    // The title is centred across the width, (400 - 88) / 2 = 156, and the x axis label likewise,
    // (400 - 72) / 2 = 164. Both keep a gap of a sixtieth of the height to the top or bottom edge.
    // The y axis label stands upright, 25 wide and 72 high, centred at (200 - 72) / 2 = 64. A
    // region that is no label gives an empty rectangle.
    const struct {
        unsigned long long region;
        RectF rect;
    } cases[] = {
        {0x20000000ull, RectF(156, 200.0f / 60, 88, 25)},
        {0x8000000ull, RectF(164, 200 - 200.0f / 60 - 25, 72, 25)},
        {0x10000000ull, RectF(12.5f, 64, 25, 72)},
        {0x1ull, RectF(0, 0, 0, 0)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.region);
        ExpectRectNear(graph->GetRegionRect(c.region), c.rect.X, c.rect.Y, c.rect.Width, c.rect.Height);
    }
}

// Goes through inserting and removing with the result codes. A kind that is not accepted gives
// S_FALSE, which still passes SUCCEEDED, so callers must compare with S_OK to know that the child
// was taken.
TEST_F(GraphModelTest, OnlyTextsShapesAndLinesBecomeChildren)
{
    EXPECT_EQ(E_INVALIDARG, graph->InsertAnnotation(nullptr, -1));
    CComPtr<IAnnotation4Base> group;
    // Attach takes over the reference that the new object starts with; a plain assignment would
    // add a second one and leak the fake.
    group.Attach(new CFakeAnnotation(nullptr, ANNOTATION_COLLECTION));
    EXPECT_EQ(S_FALSE, graph->InsertAnnotation(group, -1));
    CComPtr<IAnnotation4Base> shape;
    shape.Attach(new CFakeAnnotation(nullptr, ANNOTATION_SHAPE));
    // Set by hand to show that a successful insert takes the engine out of pan mode.
    engine->panMode = true;
    EXPECT_EQ(S_OK, graph->InsertAnnotation(shape, -1));
    EXPECT_FALSE(engine->panMode);
    EXPECT_EQ(1u, graph->GetCount());
    EXPECT_TRUE(shape->GetAnnotationParent() == object);
    // The graph's rectangle does not follow its children.
    RectF rect;
    object->get_RawPosition(&rect);
    ExpectRectNear(rect, 0, 0, 300, 300);
    EXPECT_EQ(S_OK, graph->RemoveAnnotation(shape));
    // Removing a child that is no longer there is not an error but S_FALSE. The local pointer
    // keeps the shape alive, so its cleared parent can still be checked.
    EXPECT_EQ(S_FALSE, graph->RemoveAnnotation(shape));
    EXPECT_FALSE(shape->GetAnnotationParent());
}
