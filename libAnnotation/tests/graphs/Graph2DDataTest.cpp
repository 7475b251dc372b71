// The 2D graph's data sets over real connections to fake tables and
// equations, and its title and axis labels.
#include "AnnotationText.h"
#include "FontInfoProp.h"
#include "GraphTestSupport.h"
#include "GraphDataSet.h"
#include "SDBackingStore.h"
#include "SDGraphicsContext.h"
#include "TextSpansLinux.h"
#include "TextTestSupport.h"

using namespace graphfakes;

namespace {

class GraphDataTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        EnsureWidgetApplication();
        CoAnnotationText::RegisterWithFactory();
        object = CoAnnotation2DGraph::Create(nullptr);
        // A fatal failure in SetUp makes GoogleTest skip the test body, which would otherwise use
        // a null graph.
        ASSERT_TRUE(object);
        graph = AsGraph(object);
        // The engine is the one the factory made last, so this has to be read right after Create.
        // It is a plain pointer that owns nothing and is valid only as long as the engine itself
        // lives.
        engine = scope.factory->last.get();
    }
    void TearDown() override
    {
        // The graph and its sources hold on to their connections, so these are taken apart before
        // the fixture's members release anything. Connections a test has already disconnected are
        // met here a second time.
        for (auto& c : connections)
            c->Disconnect();
    }

    CComPtr<CDataSource> Source(ANNOTATION_TYPE type, const wchar_t* guid)
    {
        CComPtr<CDataSource> source;
        source.Attach(new CDataSource(type, guid));
        return source;
    }
    // The given object becomes the source end and the graph the sink. The connection is enabled at
    // once, because a disabled one carries no data. The returned pointer is borrowed: the
    // reference in the connections list keeps it alive after c goes out of scope.
    CoAnnotationConnection* Join(CDataSource* source)
    {
        CComPtr<CoAnnotationConnection> c;
        c.Attach(new CoAnnotationConnection(nullptr));
        c->Connect(source->Self(), object);
        c->Enable();
        connections.push_back(c);
        return c;
    }
    CComPtr<IAnnotation4Base> Text(const wchar_t* text)
    {
        return CTextHelper::CreateTextAnnotation(text, &fiLabels, nullptr, 250, 50, true);
    }

    // Members are destroyed in reverse order, so the connections go first, then the graph, and the
    // engine scope last. The graph thus never outlives the scope it was created under.
    GraphEngineScope scope;
    CComPtr<IAnnotation4Base> object;
    CoAnnotation2DGraph* graph = nullptr;
    CTestGraphObject* engine = nullptr;
    std::vector<CComPtr<CoAnnotationConnection>> connections;
};

class CRecordingRebuild : public IRebuildAdvise
{
public:
    // The three lists grow together, so one index describes one request. The label is stored but
    // not put into the graph, which lets a test see what the graph does on its own.
    void RebuildGraph(CComPtr<IAnnotation4Base> g, CComPtr<IAnnotation4Base> label, const LabelType_t& role) override
    {
        graphs.push_back(g);
        labels.push_back(label);
        roles.push_back(role);
    }
    void RebuildGraphTable(CComPtr<IAnnotation4Base>, const boost::shared_ptr<IMathDataSet>&) override {}
    std::vector<CComPtr<IAnnotation4Base>> graphs;
    std::vector<CComPtr<IAnnotation4Base>> labels;
    std::vector<LabelType_t> roles;
};

class CCountingRedraw : public IRedrawAdvise
{
public:
    // Requests that carry a rectangle are left out of the count; the overload below ignores them.
    void RequestRedraw(unsigned long) override { ++requests; }
    void RequestRedraw(tagRECT) override {}
    int requests = 0;
};

} // namespace

TEST_F(GraphDataTest, ConnectingBindsTheFirstSetWithoutSourceOrTheMergedSetForGraphTablesOnly)
{
    // An empty GUID marks a set without a source, and a single space marks the merged set. Either
    // binds to a graph table, while a shape takes the first kind and leaves the merged set as it
    // is, which is the last row.
    const struct {
        ANNOTATION_TYPE type;
        const wchar_t* heldGuid;
        const wchar_t* afterwards;
    } cases[] = {
        {ANNOTATION_GRAPHTABLE, L"", L"{table}"},
        {ANNOTATION_SHAPE, L"", L"{table}"},
        {ANNOTATION_GRAPHTABLE, L" ", L"{table}"},
        {ANNOTATION_SHAPE, L" ", L" "},
    };
    for (const auto& c : cases) {
        // The engine is shared by the rows, so the sets and renames of the row before have to go,
        // or the counts below would include them.
        engine->sets.clear();
        engine->renames.clear();
        engine->sets.push_back(Table(c.heldGuid, {{1, 2}}));
        CComPtr<CDataSource> table = Source(c.type, L"{table}");
        CoAnnotationConnection* connection = Join(table);
        ASSERT_EQ(1u, engine->sets.size());
        EXPECT_EQ(std::wstring(c.afterwards), GuidText(engine->sets[0])) << int(c.type) << "[" << c.heldGuid << "]";
        // A rename is expected exactly where the GUID changes: none in the last row, one in each
        // of the others.
        EXPECT_EQ(std::wstring(c.afterwards) == c.heldGuid ? 0u : 1u, engine->renames.size());
        EXPECT_TRUE(graph->IsConnectedTo(table->Self(), true));
        // Without this the table would stay connected and take part in the next row.
        connection->Disconnect();
    }
}

TEST_F(GraphDataTest, DisconnectingTheOnlyTableKeepsItsPointsAsTheMergedSet)
{
    CComPtr<CDataSource> table = Source(ANNOTATION_GRAPHTABLE, L"{table}");
    CoAnnotationConnection* connection = Join(table);
    // The set is added after joining, already under the table's GUID, so that connecting has
    // nothing to bind and the test is about disconnecting alone.
    engine->sets.push_back(Table(L"{table}", {{1, 2}, {3, 4}}));
    connection->Disconnect();
    ASSERT_EQ(1u, engine->sets.size());
    EXPECT_EQ(L" ", GuidText(engine->sets[0]));
    // A row of -1 means that the point no longer belongs to a table row. The points themselves are
    // kept.
    EXPECT_EQ((std::vector<int>{-1, -1}), RowsOf(engine->sets[0]));
    ASSERT_FALSE(engine->setCalls.empty());
    // The engine is told to clear under the old GUID {table}, while the set it keeps already goes
    // by the merged name.
    EXPECT_EQ(IMathDataSet::CLEAR_DATA, engine->setCalls.back()->getType());
    EXPECT_EQ(L"{table}", GuidText(engine->setCalls.back()));
    EXPECT_FALSE(graph->IsConnected());

    // A graph table connected later takes the merged points back.
    CComPtr<CDataSource> next = Source(ANNOTATION_GRAPHTABLE, L"{next}");
    Join(next);
    // The merged set is bound again by renaming it, just as in the graph table row with the single
    // space above.
    EXPECT_EQ(L"{next}", GuidText(engine->sets[0]));
}

TEST_F(GraphDataTest, DisconnectingATableMergesTheOtherTablesIntoTheMergedSet)
{
    CComPtr<CDataSource> first = Source(ANNOTATION_GRAPHTABLE, L"{first}");
    CComPtr<CDataSource> second = Source(ANNOTATION_GRAPHTABLE, L"{second}");
    Join(first);
    CoAnnotationConnection* toSecond = Join(second);
    // The last two arguments are the x and y precisions. This set has 1 and 0, the next one 0 and
    // 2, so the merged set must take the larger of each, 1 and 2.
    engine->sets.push_back(Table(L"{first}", {{5, 5}, {1, 1}}, 1, 0));
    engine->sets.push_back(Table(L"{second}", {{3, 3}, {1, 1}}, 0, 2));
    toSecond->Disconnect();
    // The second table's set became the merged one and took in the first's
    // missing points, sorted; the first keeps its own set.
    ASSERT_EQ(2u, engine->sets.size());
    EXPECT_EQ(L" ", GuidText(engine->sets[1]));
    // The second set gives (3,3) and (1,1), and the first adds (5,5). Its (1,1) is already there
    // and is not added again.
    EXPECT_EQ((std::vector<std::pair<double, double>>{{1, 1}, {3, 3}, {5, 5}}), PointsOf(engine->sets[1]));
    EXPECT_EQ(1, engine->sets[1]->getPrecision(0));
    EXPECT_EQ(2, engine->sets[1]->getPrecision(1));
    EXPECT_EQ(L"{first}", GuidText(engine->sets[0]));
}

TEST_F(GraphDataTest, OneOrphanedTableBecomesOrphanBesideOneOtherAndMergedOtherwise)
{
    CComPtr<CDataSource> kept = Source(ANNOTATION_GRAPHTABLE, L"{kept}");
    CComPtr<CDataSource> other = Source(ANNOTATION_GRAPHTABLE, L"{other}");
    Join(kept);
    Join(other);
    const struct {
        std::vector<const wchar_t*> held;
        // The name depends on how many other sets are held. With {kept} alone beside it the set
        // becomes "orphan"; with two others, or with none, it becomes the merged set.
        const wchar_t* orphanBecomes;
    } cases[] = {
        {{L"{kept}", L"{gone}"}, L"orphan"},
        {{L"{kept}", L"{other}", L"{gone}"}, L" "},
        {{L"{gone}"}, L" "},
    };
    for (const auto& c : cases) {
        engine->sets.clear();
        for (const wchar_t* guid : c.held)
            engine->sets.push_back(Table(guid, {{1, 1}}));
        // This relies on {gone} standing last in each row. The pointer is kept because the set's
        // GUID is about to change and can no longer be used to find it.
        boost::shared_ptr<IMathDataSet> orphan = engine->sets.back();
        graph->AssessOrphanDataSets();
        EXPECT_EQ(std::wstring(c.orphanBecomes), GuidText(orphan)) << c.held.size();
        // Whichever name it gets, the orphan's point loses its table row.
        EXPECT_EQ(std::vector<int>{-1}, RowsOf(orphan));
    }
}

TEST_F(GraphDataTest, TwoOrphanedTablesMergeWithoutDuplicatesAndTheLargerPrecisions)
{
    // Nothing is connected in this test, so the equation's set and both tables count as orphaned.
    boost::shared_ptr<IMathDataSet> graphData(
        new GraphDataSet(std::list<GraphDataSet::Segment>(), IMathDataSet::Range{0, 1}, IMathDataSet::Range{0, 1}));
    graphData->setConnectionGuid(L"{equation}");
    engine->sets.push_back(graphData);
    engine->sets.push_back(Table(L"{a}", {{3, 1}, {1, 1}}, 2, 0));
    engine->sets.push_back(Table(L"{b}", {{1, 1}, {1, 2}, {0, 5}}, 1, 3));
    const boost::shared_ptr<IMathDataSet> a = engine->sets[1];
    graph->AssessOrphanDataSets();
    // The orphaned equation data left the engine, the two tables became one.
    ASSERT_EQ(1u, engine->sets.size());
    // The first table's set is the one that survives: it takes in the points of the second instead
    // of being replaced by a new object.
    EXPECT_TRUE(engine->sets[0] == a);
    EXPECT_EQ(L" ", GuidText(a));
    // (1,1) occurs in both tables and is kept once, while (1,2) shares only its x and stays. The
    // order is by x and then by y. The precisions are the larger of 2 and 1 and of 0 and 3.
    EXPECT_EQ((std::vector<std::pair<double, double>>{{0, 5}, {1, 1}, {1, 2}, {3, 1}}), PointsOf(a));
    EXPECT_EQ(2, a->getPrecision(0));
    EXPECT_EQ(3, a->getPrecision(1));
    EXPECT_EQ(0.0, graph->Private()->m_sliderValue);

    // Three orphaned tables are left alone.
    engine->sets.clear();
    for (const wchar_t* guid : {L"{x}", L"{y}", L"{z}"})
        engine->sets.push_back(Table(guid, {{1, 1}}));
    graph->AssessOrphanDataSets();
    // Merging is for exactly two orphaned tables; with three, the number of sets and their GUIDs
    // stay as they were.
    ASSERT_EQ(3u, engine->sets.size());
    EXPECT_EQ(L"{z}", GuidText(engine->sets[2]));
}

TEST_F(GraphDataTest, NoSetMeansAnEmptyGraphSetOverTheVisibleRangeAndNoRequest)
{
    CComPtr<CDataSource> equation = Source(ANNOTATION_EQUATION, L"{equation}");
    Join(equation);
    CCountingRedraw redraw;
    graph->RegisterAppRequest(&redraw);
    // The true flag would normally ask the equation for data, but without a set the graph puts an
    // empty one of its own in place and asks nobody.
    graph->SetData(boost::shared_ptr<IMathDataSet>(), true);
    ASSERT_EQ(1u, engine->sets.size());
    EXPECT_EQ(IMathDataSet::GRAPH_DATA, engine->sets[0]->getType());
    // Both ranges start at 0, so -10 and 10 can only have been filled in by rangeFor.
    IMathDataSet::Range x{0, 0}, y{0, 0};
    engine->sets[0]->rangeFor(0, x);
    engine->sets[0]->rangeFor(1, y);
    EXPECT_EQ(-10.0, x.minimum);
    EXPECT_EQ(10.0, y.maximum);
    EXPECT_TRUE(equation->askedX.empty());
    EXPECT_EQ(1, redraw.requests);
    // The graph belongs to the fixture and outlives redraw, which is a local. It is therefore told
    // to shut down while the object registered with it still exists.
    graph->GoingOutOfScope();
}

TEST_F(GraphDataTest, ANewTableTakesThePlaceOfAnOrphanedOne)
{
    CComPtr<CDataSource> table = Source(ANNOTATION_GRAPHTABLE, L"{new}");
    Join(table);
    engine->sets.push_back(Table(L"{gone}", {{1, 1}}));
    graph->SetData(Table(L"{new}", {{2, 2}}), false);
    // {gone} has no connected source, so the arriving table replaces it rather than being added
    // beside it.
    ASSERT_EQ(1u, engine->sets.size());
    EXPECT_EQ(L"{new}", GuidText(engine->sets[0]));
    // A set the engine knows already replaces its own and clears nothing.
    const size_t calls = engine->setCalls.size();
    graph->SetData(Table(L"{new}", {{3, 3}}), false);
    EXPECT_EQ(calls + 1, engine->setCalls.size());
}

TEST_F(GraphDataTest, RepliesToADataRequestGoToTheRequestedSetsUntilAllHaveCome)
{
    CComPtr<CDataSource> equation = Source(ANNOTATION_EQUATION, L"{equation}");
    CComPtr<CDataSource> t1 = Source(ANNOTATION_GRAPHTABLE, L"{t1}");
    CComPtr<CDataSource> t2 = Source(ANNOTATION_GRAPHTABLE, L"{t2}");
    Join(t1);
    Join(equation);
    Join(t2);
    // An axis change asks the equation for data over the visible range.
    object->PutProperty(CFloatProp(126, -4.0f));
    ASSERT_EQ(1u, equation->askedX.size());
    EXPECT_EQ(-4.0, equation->askedX[0].minimum);
    EXPECT_EQ(10.0, equation->askedX[0].maximum);
    // Three replies are expected, one for each connection, tables included, although the request
    // is meant for the equation.
    EXPECT_EQ(3, graph->Private()->m_pendingDataReplies);
    // Set after the request, so that a reply which wrongly reset the slider would show.
    graph->Private()->m_sliderValue = 7;
    for (int i = 0; i < 3; ++i)
        graph->SetData(Table(L"{equation}", {{double(i), 0}}), false);
    // While replies are pending they go to the requested sets and leave both the held sets and the
    // slider alone. The three calls count 3 down to 0.
    EXPECT_EQ(3u, engine->requested.size());
    EXPECT_TRUE(engine->sets.empty());
    EXPECT_EQ(7.0, graph->Private()->m_sliderValue);
    // The counter has reached 0, so this set is no longer a reply: it becomes a held set and the
    // slider goes back to 0.
    graph->SetData(Table(L"{equation}", {{9, 9}}), false);
    EXPECT_EQ(3u, engine->requested.size());
    EXPECT_EQ(1u, engine->sets.size());
    EXPECT_EQ(0.0, graph->Private()->m_sliderValue);
}

TEST_F(GraphDataTest, WithoutAnEquationNoDataIsAskedFor)
{
    CComPtr<CDataSource> table = Source(ANNOTATION_GRAPHTABLE, L"{table}");
    Join(table);
    // Taken after joining, so that refreshes caused by the connection itself do not matter. The
    // axis change alone must add none, and no pending count may be left waiting for replies that
    // never come.
    const int refreshes = engine->refreshes;
    object->PutProperty(CFloatProp(127, 4.0f));
    EXPECT_TRUE(table->askedX.empty());
    EXPECT_EQ(0, graph->Private()->m_pendingDataReplies);
    EXPECT_EQ(refreshes, engine->refreshes);
}

TEST_F(GraphDataTest, OfferedAndReturnedSetsCarryTheAxisLabelsAndTheSourceGuid)
{
    CComPtr<CDataSource> table = Source(ANNOTATION_GRAPHTABLE, L"{table}");
    Join(table);
    // Nothing is held yet, so there is nothing to offer and the result is empty.
    EXPECT_FALSE(graph->GetData(nullptr, false));
    engine->sets.push_back(Table(L"{table}", {{3, 1}, {1, 2}}, 2, 1));
    graph->SetLabel(Text(L"Time"), LABEL_XAXIS);
    graph->SetLabel(Text(L"Distance"), LABEL_YAXIS);

    boost::shared_ptr<IMathDataSet> offered = graph->GetData(nullptr, false);
    // With false the held set itself is handed out, not a copy, and the label texts are written
    // into it on the way.
    ASSERT_TRUE(offered == engine->sets[0]);
    EXPECT_TRUE(offered->labelFor(0) == L"Time");
    EXPECT_TRUE(offered->labelFor(1) == L"Distance");

    // A copy goes to the engine as a requested set, sorted; the held one stays.
    graph->GetData(nullptr, true);
    ASSERT_EQ(1u, engine->requested.size());
    boost::shared_ptr<IMathDataSet> copy = engine->requested[0];
    // With true the engine gets a separate object. Sorting it turns (3,1), (1,2) into (1,2), (3,1)
    // without touching the order of the held set, and the GUID, precisions and labels come along.
    EXPECT_FALSE(copy == engine->sets[0]);
    EXPECT_EQ((std::vector<std::pair<double, double>>{{1, 2}, {3, 1}}), PointsOf(copy));
    EXPECT_EQ(2, copy->getPrecision(0));
    EXPECT_EQ(L"{table}", GuidText(copy));
    EXPECT_TRUE(copy->labelFor(1) == L"Distance");

    graph->SendData(false);
    ASSERT_EQ(1u, table->received.size());
    // The table receives the very object the engine holds, so a receiver that changed it would
    // change the graph's data too.
    EXPECT_TRUE(table->received[0] == engine->sets[0]);
}

TEST_F(GraphDataTest, RenamingASourceRenamesItsSetOnly)
{
    engine->sets.push_back(Table(L"{old}", {{1, 1}}));
    engine->sets.push_back(Table(L"{other}", {{1, 1}}));
    // No set carries this GUID, so nothing is renamed and the engine is not told of a change.
    graph->SetDataGuid(L"{missing}", L"{x}");
    EXPECT_EQ(0, engine->changes);
    graph->SetDataGuid(L"{old}", L"{new}");
    EXPECT_EQ(L"{new}", GuidText(engine->sets[0]));
    EXPECT_EQ(L"{other}", GuidText(engine->sets[1]));
    EXPECT_EQ(1, engine->changes);
    EXPECT_EQ(2, graph->NumberOfTableDataSets());
}

TEST_F(GraphDataTest, LabelsArePlacedInTheirRegionsAndReplaceTheirPredecessors)
{
    // The label regions derive from the graph's size, so the graph needs one before any label is
    // placed.
    object->put_RawPosition(RectF(0, 0, 400, 200));
    CComPtr<IAnnotation4Base> x = Text(L"Time");
    CComPtr<IAnnotation4Base> y = Text(L"Distance");
    // SetLabel returns the label it replaces; for a role that was still free this is null.
    EXPECT_FALSE(graph->SetLabel(x, LABEL_XAXIS));
    EXPECT_FALSE(graph->SetLabel(y, LABEL_YAXIS));
    EXPECT_EQ(1, graph->GetLabelType(x));
    EXPECT_EQ(2, graph->GetLabelType(y));
    CComPtr<IAnnotation4Base> plain = Text(L"note");
    graph->InsertAnnotation(plain, -1);
    // A text that was merely inserted has no role and reports -1, as does a null pointer. It still
    // counts as a child, which makes three with the two labels.
    EXPECT_EQ(-1, graph->GetLabelType(plain));
    EXPECT_EQ(-1, graph->GetLabelType(CComPtr<IAnnotation4Base>()));
    EXPECT_EQ(3u, graph->GetCount());

    // Centred in the region, grey, the y label upright.
    const RectF region = graph->GetRegionRect(0x8000000ull);
    RectF at;
    x->get_RawPosition(&at);
    // The centres are compared, not the corners, because the label keeps its own size within the
    // region.
    EXPECT_NEAR(region.X + region.Width / 2, at.X + at.Width / 2, 0.01);
    EXPECT_NEAR(region.Y + region.Height / 2, at.Y + at.Height / 2, 0.01);
    EXPECT_EQ(-90.0f, y->get_Rotation());
    EXPECT_EQ(0.0f, x->get_Rotation());
    CFontInfoProp font(28);
    x->GetProperty(&font);
    EXPECT_TRUE(font.m_value.m_strFace == L"Arial");
    EXPECT_EQ(12.0f, font.m_value.m_fSize);

    CComPtr<IAnnotation4Base> newer = Text(L"Seconds");
    // The former label is handed back and is also taken out of the graph: no role, no index, no
    // parent. The caller's pointer still keeps it alive.
    EXPECT_TRUE(graph->SetLabel(newer, LABEL_XAXIS) == x);
    EXPECT_EQ(-1, graph->GetLabelType(x));
    EXPECT_EQ(0xFFFFFFFF, graph->GetIndexForAnnotation(x));
    EXPECT_FALSE(x->GetAnnotationParent());
    EXPECT_EQ(1, graph->GetLabelType(newer));

    // Removing a label clears its role first.
    graph->RemoveAnnotation(y);
    // The role must not go on pointing to a text that is no longer a child, so GetLabel has to be
    // empty after an ordinary removal too.
    EXPECT_FALSE(graph->GetLabel(LABEL_YAXIS));
    EXPECT_EQ(0xFFFFFFFF, graph->GetIndexForAnnotation(y));
}

TEST_F(GraphDataTest, ALabelOfNoRoleIsRefused)
{
    CComPtr<IAnnotation4Base> text = Text(L"stray");
    EXPECT_FALSE(graph->SetLabel(text, LabelType_t(5)));
    // The refusal comes before the text is inserted; otherwise it would stay behind as a child
    // without a role.
    EXPECT_EQ(0u, graph->GetCount());
    EXPECT_FALSE(text->GetAnnotationParent());
    EXPECT_FALSE(graph->GetLabel(LabelType_t(5)));
}

TEST_F(GraphDataTest, ExpandHidesTheAxisLabelsButNotTheTitle)
{
    CComPtr<IAnnotation4Base> title = Text(L"Growth");
    CComPtr<IAnnotation4Base> x = Text(L"Time");
    graph->SetLabel(title, LABEL_TITLE);
    graph->SetLabel(x, LABEL_XAXIS);
    // Written after the title and the x label were set, so that the test covers an axis label
    // placed before the setting as well as one placed after it. Both end up hidden.
    engine->settings["Expand"] = true;
    graph->SetLabel(Text(L"Height"), LABEL_YAXIS);
    EXPECT_TRUE(title->IsVisible());
    EXPECT_FALSE(x->IsVisible());
    EXPECT_FALSE(graph->GetLabel(LABEL_YAXIS)->IsVisible());
}

TEST_F(GraphDataTest, TheEngineAlwaysNamesItsAxesXAndY)
{
    graph->SetLabel(Text(L"Time"), LABEL_XAXIS);
    SDBackingStore store(320, 320, true);
    EXPECT_EQ(S_OK, object->DrawAnnotation(store.GetGraphics(), RectF(0, 0, 10000, 10000), false, 1.0f));
    // The label "Time" is an object of its own in the graph. The engine gets the plain axis names,
    // so the text is not drawn a second time.
    EXPECT_TRUE(boost::any_cast<CAtlString>(engine->settings["GraphXLabel"]) == L"x");
    EXPECT_TRUE(boost::any_cast<CAtlString>(engine->settings["GraphYLabel"]) == L"y");
    ASSERT_TRUE(scope.factory->renderer);
    EXPECT_TRUE(scope.factory->renderer->hadContext);
    // The renderer receives the rectangle passed to DrawAnnotation, with its far edge at 0 +
    // 10000, and not the 320 of the drawing surface.
    EXPECT_EQ(10000.0, scope.factory->renderer->lastRect.maximum.x);
}

TEST_F(GraphDataTest, LabelTextsAskThePageForNewLabelsOnlyWithARebuildSink)
{
    // No sink is registered yet, so the text is accepted without creating a label.
    object->PutProperty(CStringProp(PROPID_GRAPH_XLABEL, CAtlString(L"Time")));
    EXPECT_FALSE(graph->GetLabel(LABEL_XAXIS));

    CRecordingRebuild rebuild;
    graph->RegisterRebuildAdvise(&rebuild);
    object->PutProperty(CStringProp(PROPID_GRAPH_YLABEL, CAtlString(L"Speed")));
    object->PutProperty(CStringProp(PROPID_GRAPH_TITLE, CAtlString(L"Run")));
    object->PutProperty(CStringProp(PROPID_GRAPH_XLABEL, CAtlString()));
    ASSERT_EQ(3u, rebuild.roles.size());
    EXPECT_EQ(LABEL_YAXIS, rebuild.roles[0]);
    EXPECT_EQ(LABEL_TITLE, rebuild.roles[1]);
    EXPECT_EQ(LABEL_XAXIS, rebuild.roles[2]);
    EXPECT_TRUE(rebuild.graphs[0] == object);
    ASSERT_TRUE(rebuild.labels[0]);
    EXPECT_EQ(ANNOTATION_TEXT, rebuild.labels[0]->GetAnnotationType());
    CFontInfoProp font(28);
    rebuild.labels[1]->GetProperty(&font);
    // The title is made with a size of 16, where an axis label gets 12.
    EXPECT_EQ(16.0f, font.m_value.m_fSize);
    // An empty text still produces a request, but with a null label, which tells the sink that the
    // role is to have none.
    EXPECT_FALSE(rebuild.labels[2]);
    // The page's layer does nothing with them: the graph's labels stay.
    EXPECT_FALSE(graph->GetLabel(LABEL_YAXIS));
}

namespace {

// A text object read from a page, with the identifier it was stored under.
class CLoadedText : public CFakeAnnotation
{
public:
    CLoadedText(const wchar_t* xmlId, float x, float y) : CFakeAnnotation(nullptr, ANNOTATION_TEXT)
    {
        // The stored identifier and the position are set directly, since these two decide whether
        // a text counts as a copy of a label.
        m_strLoadedGUID = xmlId;
        SetBoundingRect(RectF(x, y, 60, 20));
    }
};

CComPtr<IAnnotation4Base> Loaded(const wchar_t* xmlId, float x, float y)
{
    CComPtr<IAnnotation4Base> text;
    text.Attach(new CLoadedText(xmlId, x, y));
    return text;
}

} // namespace

TEST_F(GraphDataTest, ANewLabelTakesThePlaceOfItsCopiesOnly)
{
    // A copy has to match in both identifier and place. This one does; the next has another
    // identifier, and the third lies at x = 20 instead of 10, so those two stay.
    CComPtr<IAnnotation4Base> copy = Loaded(L"label-1", 10, 10);
    CComPtr<IAnnotation4Base> otherId = Loaded(L"label-2", 10, 10);
    CComPtr<IAnnotation4Base> elsewhere = Loaded(L"label-1", 20, 10);
    for (IAnnotation4Base* child : {copy.p, otherId.p, elsewhere.p})
        ASSERT_EQ(S_OK, graph->InsertAnnotation(child, -1));
    CComPtr<IAnnotation4Base> label = Loaded(L"label-1", 10, 10);
    graph->SetLabel(label, LABEL_TITLE);
    EXPECT_EQ(0xFFFFFFFF, graph->GetIndexForAnnotation(copy));
    EXPECT_NE(0xFFFFFFFF, graph->GetIndexForAnnotation(otherId));
    EXPECT_NE(0xFFFFFFFF, graph->GetIndexForAnnotation(elsewhere));
    // Three children were inserted and the copy has left, so the others hold indexes 0 and 1 and
    // the label follows at 2.
    EXPECT_EQ(2u, graph->GetIndexForAnnotation(label));
    // Setting the same label again keeps it.
    EXPECT_TRUE(graph->SetLabel(label, LABEL_TITLE) == label);
    EXPECT_EQ(0, graph->GetLabelType(label));
    EXPECT_NE(0xFFFFFFFF, graph->GetIndexForAnnotation(label));
}

TEST_F(GraphDataTest, APanOrZoomAsksForDataWithoutRefreshingAndCountsItsOwnReplies)
{
    CComPtr<CDataSource> table = Source(ANNOTATION_GRAPHTABLE, L"{table}");
    CComPtr<CDataSource> equation = Source(ANNOTATION_EQUATION, L"{equation}");
    Join(table);
    Join(equation);
    // A value other than 0 shows whether a request resets the slider: the pan request must leave
    // it at 5, the full request at the end must bring it to 0.
    graph->Private()->m_sliderValue = 5;
    const int refreshes = engine->refreshes;
    graph->Private()->requestUpdateGraphDataForPanZoom();
    EXPECT_EQ(refreshes, engine->refreshes);
    EXPECT_EQ(5.0, graph->Private()->m_sliderValue);
    // Two replies are expected, one for each connection. They have a counter of their own, and the
    // one for full requests stays at 0.
    EXPECT_EQ(2, graph->Private()->m_pendingPanZoomReplies);
    EXPECT_EQ(0, graph->Private()->m_pendingDataReplies);
    ASSERT_EQ(1u, equation->askedY.size());
    EXPECT_EQ(-10.0, equation->askedY[0].minimum);
    // A reply counts both counters down, the data one below 0.
    graph->SetData(Table(L"{equation}", {{1, 1}}), false);
    EXPECT_EQ(1, graph->Private()->m_pendingPanZoomReplies);
    EXPECT_EQ(-1, graph->Private()->m_pendingDataReplies);
    EXPECT_EQ(1u, engine->requested.size());
    // A set that asks for more data starts a full request.
    graph->SetData(Table(L"{equation}", {{2, 2}}), true);
    EXPECT_EQ(2u, equation->askedY.size());
    EXPECT_EQ(0.0, graph->Private()->m_sliderValue);
    EXPECT_EQ(refreshes + 1, engine->refreshes);
}

TEST_F(GraphDataTest, AMouseUpInPanModeSendsTheVisibleRangeToAConnectedEquation)
{
    CComPtr<CDataSource> table = Source(ANNOTATION_GRAPHTABLE, L"{table}");
    Join(table);
    engine->panMode = true;
    // Without an equation nothing is asked for.
    EXPECT_EQ(S_OK, graph->OnLButtonUp(0, PointF(150, 150), 1.0f));
    EXPECT_TRUE(table->askedX.empty());
    // Had replies been counted here, later sets would be taken for answers to a request that was
    // never sent.
    EXPECT_EQ(0, graph->Private()->m_pendingPanZoomReplies);

    CComPtr<CDataSource> equation = Source(ANNOTATION_EQUATION, L"{equation}");
    Join(equation);
    // Moving by 2 along x shifts the visible range from -10..10 to -8..12, and this shifted range
    // is what the equation must be asked for.
    engine->Pan(2, 0);
    graph->OnLButtonUp(0, PointF(150, 150), 1.0f);
    ASSERT_EQ(1u, equation->askedX.size());
    EXPECT_EQ(-8.0, equation->askedX[0].minimum);
    EXPECT_EQ(12.0, equation->askedX[0].maximum);
    EXPECT_EQ(2, graph->Private()->m_pendingPanZoomReplies);

    // A release that ends a drawer button's press is no pan.
    graph->Private()->m_buttonPressed = true;
    graph->OnLButtonUp(0, PointF(150, 150), 1.0f);
    EXPECT_EQ(1u, equation->askedX.size());
    EXPECT_FALSE(graph->Private()->m_buttonPressed);
    // Outside pan mode neither.
    engine->panMode = false;
    graph->OnLButtonUp(0, PointF(150, 150), 1.0f);
    EXPECT_EQ(1u, equation->askedX.size());
}
