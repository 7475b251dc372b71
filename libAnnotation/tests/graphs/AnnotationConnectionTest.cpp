// The data connection between two end points built on the end-point base:
// joining, routing of data, line geometry, hit test, drawing and storage.
#include <memory>

#include <tinyxml.h>

#include "AnnotationArray.h"
#include "AnnotationConnectionEndPoint.h"
#include "ClearDataSet.h"
#include "GeometryTestSupport.h"
#include "xmlannotation.h"

namespace {

// The corners go in as top left, top right, bottom left, bottom right. RectF(200, 0, 100, 100)
// becomes (200,0), (300,0), (200,100), (300,100); another order would move the side midpoints that
// the geometry test works out by hand.
CFloatBox BoxOf(const RectF& r)
{
    return CFloatBox{r.X, r.Y, r.X + r.Width, r.Y, r.X, r.Y + r.Height, r.X + r.Width, r.Y + r.Height};
}

// An object at a fixed place that offers one data set and records what it
// is handed.
class CEnd : public CFakeAnnotation, public CAnnotationConnectionEndPoint
{
public:
    CEnd(const wchar_t* guid, RectF place) : CFakeAnnotation(nullptr, ANNOTATION_GRAPH2D), place(place)
    {
        m_strGUID = guid;
    }

    // The end-point interface is answered here and any other request goes on to CFakeAnnotation.
    // The AddRef belongs to the caller, as COM requires of a successful query.
    HRESULT QueryInterface(const _GUID& riid, void** out) override
    {
        if (riid == UUID_IAnnotationConnectionEndPoint) {
            *out = static_cast<IAnnotationConnectionEndPoint*>(this);
            AddRef();
            return S_OK;
        }
        return CFakeAnnotation::QueryInterface(riid, out);
    }
    // Both base branches share the one count kept by CFakeAnnotation, so a reference taken through
    // either interface keeps the same object alive.
    ULONG AddRef() override { return CFakeAnnotation::AddRef(); }
    ULONG Release() override { return CFakeAnnotation::Release(); }

    void GetPosition(CFloatBox& box) override { box = BoxOf(place); }
    // The asker is recorded because a connection has to ask on behalf of the end that will receive
    // the data, not of the end that offers it.
    boost::shared_ptr<IMathDataSet> GetData(IAnnotation4Base* object, bool) override
    {
        askedBy = object;
        return offered;
    }
    bool GetData(IAnnotation4Base*, const IMathDataSet::Range& x, const IMathDataSet::Range&) override
    {
        ++rangeRequests;
        lastXRange = x;
        return answersRanges;
    }
    void SetData(const boost::shared_ptr<IMathDataSet>& data, bool flag) override
    {
        received.push_back(data);
        lastFlag = flag;
    }
    void SetDataGuid(const CAtlString& from, const CAtlString& to) override
    {
        renamed.push_back(std::make_pair(std::wstring(from.GetString()), std::wstring(to.GetString())));
    }
    bool Creating() const { return IsCreatingConnection(); }
    // Casting through CFakeAnnotation fixes which base branch supplies the pointer. The tests
    // compare object addresses, so they need the same branch each time.
    IAnnotation4Base* Self() { return static_cast<CFakeAnnotation*>(this); }

    RectF place;
    boost::shared_ptr<IMathDataSet> offered;
    IAnnotation4Base* askedBy = nullptr;
    int rangeRequests = 0;
    bool answersRanges = false;
    IMathDataSet::Range lastXRange{0, 0};
    std::vector<boost::shared_ptr<IMathDataSet>> received;
    // Starts as true so that a later false can come only from a SetData call that passed false.
    bool lastFlag = true;
    std::vector<std::pair<std::wstring, std::wstring>> renamed;
};

class CCountingResource : public CFakeAnnotationResource
{
public:
    void DrawDisconnectIcon(const boost::shared_ptr<SDGraphicsContext>&, RectF rect) override
    {
        ++icons;
        lastIcon = rect;
    }
    int icons = 0;
    RectF lastIcon;
};

boost::shared_ptr<IMathDataSet> DataFrom(const wchar_t* guid)
{
    boost::shared_ptr<IMathDataSet> data(new ClearDataSet());
    data->setConnectionGuid(CAtlString(guid));
    return data;
}

class ConnectionTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Attach adopts a new object without an AddRef; a plain assignment would add one reference
        // more than the CComPtr gives back.
        source.Attach(new CEnd(L"{source}", RectF(0, 0, 100, 100)));
        sink.Attach(new CEnd(L"{sink}", RectF(200, 0, 100, 100)));
        connection.Attach(new CoAnnotationConnection(nullptr));
    }
    void TearDown() override
    {
        // End points hold references to their connection, so it is taken apart explicitly while
        // both ends are still alive. Some tests have already disconnected by now, so a second
        // Disconnect has to be harmless. The check covers a SetUp that stopped before the
        // connection was made.
        if (connection)
            connection->Disconnect();
    }
    IAnnotation4Base* Src() { return source->Self(); }
    IAnnotation4Base* Snk() { return sink->Self(); }

    CComPtr<CEnd> source;
    CComPtr<CEnd> sink;
    CComPtr<CoAnnotationConnection> connection;
};

// With all set, attached connections that are not enabled are counted too; without it a disabled
// connection reports no ends.
size_t Count(IAnnotationConnection* c, bool all)
{
    CAnnotationArray ends;
    c->GetEndPoints(ends, all);
    return ends.GetCount();
}

} // namespace

TEST(ConnectionLookupTest, NullAndForeignObjectsAreNoConnectionsAndNoEndPoints)
{
    EXPECT_EQ(nullptr, CoAnnotationConnection::MakeConnection(nullptr));
    EXPECT_EQ(nullptr, CAnnotationConnectionEndPoint::MakeConnectionEndPoint(nullptr));
    EXPECT_FALSE(CAnnotationConnectionEndPoint::IsConnectionEndPoint(nullptr));
    CComPtr<IAnnotation4Base> plain;
    plain.Attach(new CFakeAnnotation(nullptr));
    EXPECT_EQ(nullptr, CoAnnotationConnection::MakeConnection(plain));
    EXPECT_FALSE(CAnnotationConnectionEndPoint::IsConnectionEndPoint(plain));

    CComPtr<IAnnotation4Base> joint;
    joint.Attach(new CoAnnotationConnection(nullptr));
    EXPECT_EQ(ANNOTATION_CONNECTION, joint->GetAnnotationType());
    // AddRef returns the raised count, so a lookup that keeps no reference lets Release return
    // exactly one less. From a count of 1 that is 2 and then 1; a lookup that kept a reference
    // would leave 2. The pointer from MakeConnection is therefore borrowed and must not be
    // released by its user.
    const ULONG before = joint->AddRef();
    IAnnotationConnection* borrowed = CoAnnotationConnection::MakeConnection(joint);
    EXPECT_NE(nullptr, borrowed);
    EXPECT_EQ(before - 1, joint->Release());
    EXPECT_EQ(nullptr, CAnnotationConnectionEndPoint::MakeConnectionEndPoint(joint));
    // The output starts as a non-null value, so finding null afterwards proves that a failed query
    // clears it instead of leaving it untouched.
    void* other = reinterpret_cast<void*>(1);
    EXPECT_EQ(E_NOINTERFACE, joint->QueryInterface(UUID_IAnnotation4Graph2D, &other));
    EXPECT_EQ(nullptr, other);
}

TEST_F(ConnectionTest, AttachedConnectionsCountOnlyOnceEnabled)
{
    // Connect attaches both ends but leaves the connection disabled. From here until Enable, the
    // queries with a true flag find it and those with false do not.
    connection->Connect(Src(), Snk());
    EXPECT_FALSE(connection->IsEnabled());
    EXPECT_EQ(0u, Count(connection, false));
    EXPECT_EQ(2u, Count(connection, true));
    EXPECT_FALSE(source->IsConnected());
    EXPECT_FALSE(source->GetConnection(Snk(), false));
    EXPECT_TRUE(source->GetConnection(Snk(), true).p == static_cast<IAnnotation4Base*>(connection.p));

    connection->Enable();
    CAnnotationArray ends;
    connection->GetEndPoints(ends, false);
    ASSERT_EQ(2u, ends.GetCount());
    // The order is fixed: the source comes first, then the sink.
    EXPECT_EQ(Src(), ends[0].p);
    EXPECT_EQ(Snk(), ends[1].p);
    EXPECT_TRUE(source->IsConnectedTo(Snk(), false));
    EXPECT_TRUE(sink->IsConnectedTo(Src(), false));
    // GetEndPoint answers with the opposite end, whether it is asked with the object or with its
    // end-point interface. An object that is neither end, here the connection itself, gets null.
    EXPECT_TRUE(connection->GetEndPoint(Snk()).p == Src());
    EXPECT_TRUE(connection->GetEndPoint(static_cast<IAnnotationConnectionEndPoint*>(source.p)).p == Snk());
    EXPECT_FALSE(connection->GetEndPoint(static_cast<IAnnotation4Base*>(connection.p)));

    // Disabling takes the connection out of IsConnected, while Disconnect detaches the ends, so
    // that afterwards even the listing that includes disabled connections is empty.
    connection->Disable(true);
    EXPECT_FALSE(sink->IsConnected());
    connection->Disconnect();
    EXPECT_EQ(0u, Count(connection, true));
    CAnnotationArray left;
    source->GetConnections(left, true);
    EXPECT_EQ(0u, left.GetCount());
}

TEST_F(ConnectionTest, AnObjectJoinedToItselfListsTheConnectionTwiceAndDropsBoth)
{
    // AddRef serves as a probe: it returns the count including its own reference, which the next
    // line gives back. The same probe at the end must return the same number.
    ULONG refs = connection->AddRef();
    connection->Release();
    connection->Connect(Src(), Src());
    CAnnotationArray listed;
    source->GetConnections(listed, true);
    EXPECT_EQ(2u, listed.GetCount());
    // The array holds its entries through smart pointers, and these would add to the reference
    // count compared at the end.
    listed.RemoveAll();
    connection->Disconnect();
    source->GetConnections(listed, true);
    EXPECT_EQ(0u, listed.GetCount());
    // Both references the end point held are given back.
    EXPECT_EQ(refs, connection->AddRef());
    connection->Release();
}

TEST_F(ConnectionTest, GuidsAreStoredWhileBothAreSetAndRefreshedOtherwise)
{
    CAtlString a, b;
    connection->GetGuids(a, b);
    EXPECT_TRUE(a.IsEmpty() && b.IsEmpty());

    connection->Connect(Src(), Snk());
    // Connect without GUID arguments takes them from the two ends, so both are stored from this
    // moment on.
    connection->GetGuids(a, b);
    EXPECT_TRUE(a == CAtlString(L"{source}"));
    EXPECT_TRUE(b == CAtlString(L"{sink}"));
    // Both stored: they are handed out even after the ends change GUID.
    source->PutProperty(CStringProp(PROPID_GUID, CAtlString(L"{renamed}")));
    connection->GetGuids(a, b);
    EXPECT_TRUE(a == CAtlString(L"{source}"));

    // A loaded connection with one GUID missing takes both from its ends.
    CComPtr<CoAnnotationConnection> loaded;
    loaded.Attach(new CoAnnotationConnection(nullptr));
    TiXmlDocument doc;
    doc.Parse("<connection source=\"{old}\"/>");
    // The element has no sink attribute. That is not an error: the missing GUID is left empty and
    // the load still succeeds.
    EXPECT_EQ(S_OK, loaded->LoadFromXML(doc.RootElement()));
    loaded->GetGuids(a, b);
    EXPECT_TRUE(a == CAtlString(L"{old}"));
    EXPECT_TRUE(b.IsEmpty());
    loaded->Connect(Src(), Snk());
    // One GUID was empty, so neither stored text is kept: {old} gives way to {renamed}, which the
    // source has carried since the change above, and the sink's GUID is filled in.
    loaded->GetGuids(a, b);
    EXPECT_TRUE(a == CAtlString(L"{renamed}"));
    EXPECT_TRUE(b == CAtlString(L"{sink}"));
    // TearDown takes care of the fixture's connection alone, so this local one has to let go of
    // the ends itself.
    loaded->Disconnect();
}

TEST_F(ConnectionTest, ConnectingWithStoredGuidsRenamesTheDataSourcesAtBothEnds)
{
    // Each end is told how the GUID of the opposite end changed, because the data it holds is
    // named after the object it came from. The source therefore hears {oldsink} to {sink}, and the
    // sink hears {oldsource} to {source}.
    connection->Connect(Src(), CAtlString(L"{oldsource}"), Snk(), CAtlString(L"{oldsink}"));
    ASSERT_EQ(1u, source->renamed.size());
    EXPECT_EQ(L"{oldsink}", source->renamed[0].first);
    EXPECT_EQ(L"{sink}", source->renamed[0].second);
    ASSERT_EQ(1u, sink->renamed.size());
    EXPECT_EQ(L"{oldsource}", sink->renamed[0].first);
    EXPECT_EQ(L"{source}", sink->renamed[0].second);

    // Without a sink the source hears nothing of data GUIDs.
    CComPtr<CoAnnotationConnection> loose;
    loose.Attach(new CoAnnotationConnection(nullptr));
    loose->Connect(Src(), CAtlString(L"{x}"), nullptr, CAtlString());
    // The count is still the 1 from the first connection, although {x} differs from the source's
    // own GUID.
    EXPECT_EQ(1u, source->renamed.size());
    loose->Disconnect();
}

TEST_F(ConnectionTest, DataGoesToTheOtherEndOfEnabledConnectionsOnly)
{
    connection->Connect(Src(), Snk());
    source->offered = DataFrom(L"{source}");
    // The connection is attached but not yet enabled, so the offered set goes nowhere.
    source->SendData(false);
    EXPECT_TRUE(sink->received.empty());

    connection->Enable();
    source->SendData(true);
    ASSERT_EQ(1u, sink->received.size());
    EXPECT_EQ(source->offered, sink->received[0]);
    // SendData was called with true, yet the sink receives false: the argument is not handed
    // through as the flag of SetData.
    EXPECT_FALSE(sink->lastFlag);
    EXPECT_EQ(Snk(), source->askedBy);

    // Only sets named after an end of the connection, unless all.
    for (const wchar_t* guid : {L"", L"{elsewhere}"})
        source->DistributeData(DataFrom(guid), false);
    EXPECT_EQ(1u, sink->received.size());
    // This set names the receiving end and passes by its GUID. The next one has an empty GUID and
    // passes because of the true argument, which takes the count from 1 to 3.
    source->DistributeData(DataFrom(L"{sink}"), false);
    source->DistributeData(DataFrom(L""), true);
    EXPECT_EQ(3u, sink->received.size());

    // Asking the connection: what the other end offers the asker.
    sink->offered = DataFrom(L"{sink}");
    EXPECT_EQ(sink->offered, connection->GetData(Src(), false));
    EXPECT_EQ(source->offered, connection->GetData(Snk(), false));
    CComPtr<IAnnotation4Base> stranger;
    stranger.Attach(new CFakeAnnotation(nullptr));
    // An object that is neither end gets an empty pointer, and false from the range form of the
    // call, rather than the data of some end.
    EXPECT_FALSE(connection->GetData(stranger, false));
    const IMathDataSet::Range x{1, 2}, y{3, 4};
    EXPECT_FALSE(connection->GetData(stranger, x, y));
    // A null sender matches neither end, so nothing is delivered and the count stays at 3.
    connection->SetData(nullptr, DataFrom(L"{x}"));
    EXPECT_EQ(3u, sink->received.size());

    sink->answersRanges = true;
    // The range request travels from the source through the connection to the sink, and the sink's
    // answer comes back as the result. Once the connection is disabled the same call returns
    // false, although the sink would still answer true.
    EXPECT_TRUE(source->UpdateMyData(Src(), x, y));
    EXPECT_EQ(1, sink->rangeRequests);
    EXPECT_EQ(2.0, sink->lastXRange.maximum);
    connection->Disable(false);
    EXPECT_FALSE(source->UpdateMyData(Src(), x, y));
}

TEST_F(ConnectionTest, TheLineJoinsTheNearestSideMidpointsAndTheBoundsFollow)
{
    connection->Connect(Src(), Snk());
    RectF bounds;
    connection->get_RawPosition(&bounds);
    // Right side of the source to the left side of the sink.
    EXPECT_FLOAT_EQ(150.0f - 86.0f, bounds.X);
    // The line runs from (100,50) to (200,50), and its box is grown by 36 on each side: X is 100 -
    // 36 = 64, Y is 14, the width is 100 + 72 = 172 and the height is 0 + 72.
    EXPECT_FLOAT_EQ(50.0f - 36.0f, bounds.Y);
    EXPECT_FLOAT_EQ(172.0f, bounds.Width);
    EXPECT_FLOAT_EQ(72.0f, bounds.Height);
    RectF icon;
    connection->GetDisconnectIconRect(icon);
    // The icon is a square of 24 centred on the middle of the line, (150,50), so its corner lies
    // 12 to the left and 12 above, at (138,38).
    EXPECT_FLOAT_EQ(138.0f, icon.X);
    EXPECT_FLOAT_EQ(38.0f, icon.Y);
    EXPECT_FLOAT_EQ(24.0f, icon.Width);

    // Diagonal boxes tie: the sink's top side wins over its left side.
    sink->place = RectF(200, 200, 100, 100);
    connection->Enable();
    sink->UpdatePosition(BoxOf(sink->place));
    connection->GetDisconnectIconRect(icon);
    // From (100,50) to the sink's top midpoint (250,200) is 150 across and 150 down, exactly as
    // far as from (50,100) to its left midpoint (200,250). The first pair wins, which puts the
    // icon at (163,113); the second would give (113,163).
    EXPECT_FLOAT_EQ((100.0f + 250.0f) / 2.0f - 12.0f, icon.X);
    EXPECT_FLOAT_EQ((50.0f + 200.0f) / 2.0f - 12.0f, icon.Y);

    // A null end point moves the sink box while a source is held.
    connection->UpdatePosition(nullptr, BoxOf(RectF(200, 0, 100, 100)));
    connection->GetDisconnectIconRect(icon);
    EXPECT_FLOAT_EQ(138.0f, icon.X);
    // Boxes too far apart leave the geometry at the origin.
    connection->UpdatePosition(nullptr, BoxOf(RectF(5e6f, 0, 10, 10)));
    connection->GetDisconnectIconRect(icon);
    // Both ends of the line are at 0, so the icon's corner is 0 - 12.
    EXPECT_FLOAT_EQ(-12.0f, icon.X);
    // Its own placement calls are ignored.
    connection->put_RawPosition(1, 2, 3, 4, true);
    connection->OffsetBoundingRect(50, 50);
    connection->get_RawPosition(&bounds);
    // Still 0 - 36: neither the placement at 1,2 nor the offset of 50 has reached the bounds,
    // which follow from the ends alone.
    EXPECT_FLOAT_EQ(-36.0f, bounds.X);
    RectF grown(10, 10, 20, 20);
    // Here the rectangle grows by 8 on each side: X goes from 10 to 2 and the width from 20 to 36.
    connection->AdjustResizeRectToConnectionRect(grown, 3.0f);
    EXPECT_FLOAT_EQ(2.0f, grown.X);
    EXPECT_FLOAT_EQ(36.0f, grown.Width);
}

TEST_F(ConnectionTest, OnlyTheInsideOfTheDisconnectIconIsHitAndOnlyWhenAskedFor)
{
    connection->Connect(Src(), Snk());
    connection->Enable();
    CAtlString text;
    // The icon covers 138 to 162 across and 38 to 62 down, and its edges do not count: 161.9 hits,
    // while x = 162 and y = 38 miss. The mask must contain 0x20000; further bits in it do not show
    // up in the answer, and a miss is reported as 1.
    struct Case {
        PointF point;
        unsigned long long mask;
        unsigned long long hit;
    } cases[] = {
        {PointF(150, 50), 0x20000, 0x20000},
        {PointF(161.9f, 61.9f), 0x20000 | 0x2, 0x20000},
        {PointF(162, 50), 0x20000, 1},
        {PointF(150, 38), 0x20000, 1},
        {PointF(150, 50), 0x2, 1},
    };
    for (const Case& c : cases)
        EXPECT_TRUE(connection->HitTestAnnotationAgainstPoint(c.point, 1.0f, c.mask, text) == HITTEST(c.hit))
            << c.point.X << "," << c.point.Y;
    // The rectangle encloses the whole connection and still gives a miss, so a rubber-band
    // selection does not pick connections up.
    EXPECT_TRUE(connection->HitTestAnnotationAgainstBoundingRect(tagRECT{0, 0, 1000, 1000}) == HITTEST(1));
}

TEST_F(ConnectionTest, WedgesShowWhenEnabledOrDrawnAndTheIconOnlyWhenEnabled)
{
    boost::shared_ptr<CCountingResource> resource(new CCountingResource());
    boost::shared_ptr<IAnnotationResource> saved = pAnnotationResource_G;
    // The icon is drawn through this global, so the counting resource has to be in place before
    // the first draw.
    pAnnotationResource_G = resource;
    QImage image(400, 400, QImage::Format_ARGB32);
    boost::shared_ptr<CRecordingContext> gc(new CRecordingContext(&image));

    // No source: nothing at all.
    connection->DrawAnnotationConnectionStuff(gc, 1.0f, 0, false, false, false);
    connection->Connect(Src(), Snk());
    // Both ends are now attached, but the connection is neither enabled nor being drawn by the
    // pointer, so both drawing routes leave the context untouched.
    connection->DrawAnnotationConnectionStuff(gc, 1.0f, 0, false, false, false);
    connection->DrawAnnotation(gc, RectF(), false, 1.0f);
    EXPECT_TRUE(gc->calls.empty());

    // Being drawn, not enabled: wedges and the pointer's square, no icon.
    connection->OnCreateButtonDown(gc, 250, 50, 0, 1.0f);
    EXPECT_TRUE(source->Creating());
    connection->DrawAnnotation(gc, RectF(), false, 1.0f);
    // The calls come in a fixed order: two wedge polygons of three points, then the path of the
    // square at the pointer.
    ASSERT_EQ(3u, gc->calls.size());
    EXPECT_EQ("polygon", gc->calls[0].op);
    EXPECT_EQ(0x4D0080FFu, gc->calls[0].color);
    EXPECT_EQ(3u, gc->calls[0].points.size());
    EXPECT_EQ("path", gc->calls[2].op);
    EXPECT_EQ(4.0f, gc->calls[2].width);
    EXPECT_EQ(0, resource->icons);
    tagRECT invalid{};
    connection->OnCreateMouseMove(gc, 260, 60, 0, 1.0f, &invalid);
    // The area to repaint has to reach 16 to either side of the new pointer position: 260 - 16 =
    // 244 and 260 + 16 = 276.
    EXPECT_LE(invalid.left, 244);
    EXPECT_GE(invalid.right, 276);
    connection->OnCreateButtonUp(gc, 260, 60, 1.0f);
    EXPECT_FALSE(source->Creating());

    gc->calls.clear();
    connection->Enable();
    connection->DrawAnnotationConnectionStuff(gc, 1.0f, 0, false, false, false);
    // With the pointer released the square is gone and the two wedges remain; being enabled now
    // adds the icon, which goes through the resource and not through the recorded calls.
    EXPECT_EQ(2u, gc->calls.size());
    EXPECT_EQ(1, resource->icons);
    EXPECT_FLOAT_EQ(24.0f, resource->lastIcon.Height);
    pAnnotationResource_G = saved;
}

TEST_F(ConnectionTest, StorageWritesTheEndsPresentGuidsAndNothingInOlderFormats)
{
    connection->Connect(Src(), Snk());
    connection->Enable();
    // The source changes its GUID after Connect stored the earlier one. GetGuids would still hand
    // out {source}, but the XML has to carry {now}, or a reader could not match the connection to
    // the saved object.
    source->PutProperty(CStringProp(PROPID_GUID, CAtlString(L"{now}")));
    for (XSAVE mode : {XSAVE_LEGACY_9, XSAVE_LEGACY_8, XSAVE_SVGEXPORT}) {
        CAtlStringA text;
        CXMLAnnotationHelper::GenerateXMLStringFromAnnotation(connection, text, mode);
        EXPECT_EQ(-1, text.Find("connection")) << int(mode);
    }
    CAtlStringA text;
    ASSERT_EQ(S_OK, CXMLAnnotationHelper::GenerateXMLStringFromAnnotation(connection, text, XSAVE_NORMAL));
    EXPECT_NE(-1, text.Find("<connection ")) << text.GetString();
    EXPECT_NE(-1, text.Find("source=\"{now}\"")) << text.GetString();
    EXPECT_NE(-1, text.Find("sink=\"{sink}\"")) << text.GetString();

    // Read back: the texts wait for the page to find the ends.
    CComPtr<CoAnnotationConnection> loaded;
    loaded.Attach(new CoAnnotationConnection(nullptr));
    TiXmlDocument doc;
    doc.Parse(text.GetString());
    ASSERT_TRUE(doc.RootElement());
    EXPECT_EQ(S_OK, loaded->LoadFromXML(doc.RootElement()));
    CAtlString a, b;
    loaded->GetGuids(a, b);
    EXPECT_TRUE(a == CAtlString(L"{now}"));
    EXPECT_TRUE(b == CAtlString(L"{sink}"));
    // Loading restores the GUID texts alone. No end is attached until Connect is called with the
    // objects found for them.
    EXPECT_EQ(0u, Count(loaded, true));
    TiXmlDocument bare;
    bare.Parse("<connection/>");
    // Loading again into the same object replaces what it held: absent attributes empty the stored
    // GUIDs instead of leaving {now} and {sink} behind.
    EXPECT_EQ(S_OK, loaded->LoadFromXML(bare.RootElement()));
    loaded->GetGuids(a, b);
    EXPECT_TRUE(a.IsEmpty() && b.IsEmpty());
}
