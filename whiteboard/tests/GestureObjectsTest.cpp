/*
 * Runs the page's and an annotation's gesture objects against a fake page and a fake object,
 * checking bounds, hit tests, interface lookup and lifetime. In a hit test the page maps a window
 * point to document space, and the wrapper hands the result to its object together with the zoom
 * and a mask of hit kinds; the fakes log what they are asked. Wrapped ties one page, one object
 * and one wrapper together. The wrapper needs both SetAnnotation and SetWhiteboardPageUtilities
 * before its hit tests can reach the object.
 */
#include "AnnotationGestureObject.h"
#include "IGesturePageHost.h"
#include "INotePageSelection.h"
#include "WbPageGestureObject.h"

#include "AnnProp.h"
#include "AnnotationBase.h"
#include "NotePageModel.h"
#include "WhiteboardTestSupport.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

namespace {

// A page model of any height, even one below the page minimum.
class HeightModel : public CNotePageModel
{
public:
    explicit HeightModel(IFoliosetDocument* document) : CNotePageModel(document, L"page0.svg", L"Page 1") {}
    // Hands out the field as it is, so a test can set 0 or 6000 and see whether the gesture object
    // changes the height.
    int GetPageHeight() override { return height; }

    int height = 600;
};

// A page at zoom 2 whose visible part starts at document (100, 50).
class FakePage : public IGesturePageHost
{
public:
    class Selection : public INotePageSelection
    {
    public:
        bool IsSelected(ANNOTATION_ID id) override { return ids.count(id) != 0; }
        HRESULT RemoveSelection(ANNOTATION_ID, SELECTION_ID) override { return S_OK; }
        HRESULT AddSelection(IAnnotation4Base*, SELECTION_ID) override { return S_OK; }
        std::set<ANNOTATION_ID> ids;
    };

    FakePage() { EnsureWhiteboardTestEnvironment(); }

    boost::shared_ptr<INotePageModel> GetNotePageModel() override { return model; }
    float GetRenderZoom() override { return 2.0f; }
    PointF ConvertFromWindowToDocumentCoordinates(const CPoint& window) override
    {
        windowPoints.push_back(window);
        // Halving undoes the zoom and the addition undoes the scrolling: window (20, 40) becomes
        // document (110, 70).
        return PointF(window.x / 2.0f + 100.0f, window.y / 2.0f + 50.0f);
    }
    boost::shared_ptr<INotePageSelection> GetAllUsersSelPtr() override { return selection; }

    CWhiteboardTestDocument document;
    // Must stay below document: members are initialised in the order they are declared, and this
    // initialiser takes the document's address.
    boost::shared_ptr<HeightModel> model{new HeightModel(&document)};
    std::vector<CPoint> windowPoints;
    boost::shared_ptr<Selection> selection{new Selection};
};

// A page object with id 42 at document (100, 50)-(140, 80) answering a
// scripted hit-test result, and telling when it is destroyed.
class FakeObject : public CAnnotationBase
{
public:
    explicit FakeObject(bool* destroyed = nullptr) : CAnnotationBase(nullptr), m_destroyed(destroyed)
    {
        // The selection is asked by this id, so putting 42 into Selection::ids makes the object
        // count as selected.
        PutProperty(CLongProp(PROPID_ANNOTATIONID, 42));
    }
    ~FakeObject() override
    {
        if (m_destroyed)
            *m_destroyed = true;
    }

    HRESULT SaveToXML(XSAVE, IORVELXMLWriter*, long) override { return S_OK; }
    HRESULT DrawAnnotation(const SDGraphicsContextPtr&, RectF, bool, float) override { return S_OK; }
    ANNOTATION_TYPE GetAnnotationType() override { return ANNOTATION_TYPE(0); }
    RectF get_RedrawRectF(bool withHandles) override
    {
        redrawWithHandles = withHandles;
        // The last two numbers are width and height, so the right edge is 100 + 40 = 140 and the
        // bottom edge 50 + 30 = 80.
        return RectF(100, 50, 40, 30);
    }
    HITTEST HitTestAnnotationAgainstPoint(PointF point, float zoom, unsigned long long mask, CAtlString&) override
    {
        points.push_back(point);
        zooms.push_back(zoom);
        masks.push_back(mask);
        // The scripted value is returned whatever the mask says. The caller's own reading of the
        // result is therefore what the hit tests check.
        return HITTEST(hit);
    }

    unsigned long long hit = HITTEST_NOTHING;
    bool redrawWithHandles = false;
    std::vector<PointF> points;
    std::vector<float> zooms;
    std::vector<unsigned long long> masks;

private:
    // Not owned. The flag must outlive the object, which writes to it while being destroyed.
    bool* m_destroyed;
};

// Made with one reference, as the page model holds it.
struct Wrapped
{
    Wrapped()
    {
        object = new FakeObject;
        wrapper.SetAnnotation(object);
        wrapper.SetWhiteboardPageUtilities(&page);
    }
    // This gives back the reference from new; the wrapper's own reference ends with the wrapper.
    // Members are destroyed in reverse order, so the wrapper is gone before the page it points to.
    ~Wrapped() { object->Release(); }

    FakePage page;
    FakeObject* object;
    CAnnotationGestureObject wrapper;
};

// Four different values that no expected result uses, so a write to a single component shows up.
const GSPoint2 kUntouched(-7, -8, -9, -10);

bool Untouched(const GSPoint2& p)
{
    return p.x == kUntouched.x && p.y == kUntouched.y && p.z == kUntouched.z && p.w == kUntouched.w;
}

} // namespace

TEST(WbPageGestureObjectTest, IsThePageSurfaceOnceItHasAPage)
{
    CWbPageGestureObject object;
    GSPoint2 a = kUntouched, b = kUntouched, c = kUntouched;
    // Without a page there is no size to report, and the three output points must be left as they
    // were.
    object.OnGestureGetBounds(a, b, c);
    EXPECT_TRUE(Untouched(a) && Untouched(b) && Untouched(c));
    EXPECT_FALSE(object.OnGestureHitTestObjectBounds(GSPoint2(5, 5)));
    EXPECT_TRUE(object.OnGestureHitTestObjectContent(GSPoint2(5, 5)));

    FakePage page;
    object.SetWhiteboardPageUtilities(&page);
    // Heights of 0 and 6000 come back unclamped while the width stays 800. For 6000 the lower
    // corner is (800, 6000) and the centre (400, 3000).
    for (int height : {600, 0, 6000}) {
        page.model->height = height;
        object.OnGestureGetBounds(a, b, c);
        EXPECT_FLOAT_EQ(0.0f, a.x);
        EXPECT_FLOAT_EQ(0.0f, a.y);
        EXPECT_FLOAT_EQ(800.0f, b.x);
        EXPECT_FLOAT_EQ(float(height), b.y);
        EXPECT_FLOAT_EQ(400.0f, c.x);
        EXPECT_FLOAT_EQ(height * 0.5f, c.y);
        // Only x and y are written.
        EXPECT_FLOAT_EQ(-9.0f, c.z);
    }
    // With a page set the bounds test is true even far outside the 800 wide page: the page object
    // catches whatever point it is given.
    EXPECT_TRUE(object.OnGestureHitTestObjectBounds(GSPoint2(-5000, 99999)));

    GSPoint2 out;
    // Checks that z and w pass through the transform unchanged.
    object.OnGestureTransformPointToLocalSpace(GSPoint2(1, 2, 3, 4), out);
    EXPECT_FLOAT_EQ(3.0f, out.z);
    EXPECT_FLOAT_EQ(4.0f, out.w);
}

TEST(GestureObjectsTest, InterfacesAreFoundByTheirExactNames)
{
    CWbPageGestureObject page;
    CAnnotationGestureObject wrapper;
    EXPECT_EQ(static_cast<IGestureObject*>(&page), page.queryInterface("IGestureObject"));
    EXPECT_EQ(static_cast<IWhiteboardGestureObject*>(&page), page.queryInterface("IWhiteboardGestureObject"));
    EXPECT_EQ(nullptr, page.queryInterface("IAnnotationGestureObject"));
    EXPECT_EQ(static_cast<IAnnotationGestureObject*>(&wrapper), wrapper.queryInterface("IAnnotationGestureObject"));
    EXPECT_EQ(static_cast<IGestureObject*>(&wrapper), wrapper.queryInterface("IGestureObject"));
    // Near misses in case, in length by one letter either way, and a bare prefix: the lookup has
    // to compare the whole name exactly.
    for (const char* name : {"igestureobject", "IGestureObjec", "IGestureObjects", "IGesture", ""}) {
        EXPECT_EQ(nullptr, page.queryInterface(name)) << name;
        EXPECT_EQ(nullptr, wrapper.queryInterface(name)) << name;
    }
}

TEST(AnnotationGestureObjectTest, BoundsAreTheObjectsRedrawRectangle)
{
    CAnnotationGestureObject empty;
    GSPoint2 a = kUntouched, b = kUntouched, c = kUntouched;
    empty.OnGestureGetBounds(a, b, c);
    EXPECT_TRUE(Untouched(a) && Untouched(b) && Untouched(c));
    EXPECT_FALSE(empty.OnGestureHitTestObjectBounds(GSPoint2(0, 0)));
    EXPECT_FALSE(empty.OnGestureHitTestObjectContent(GSPoint2(0, 0)));

    Wrapped w;
    w.wrapper.OnGestureGetBounds(a, b, c);
    // The bounds must come from the rectangle that includes the handles, so the wrapper has to
    // pass true.
    EXPECT_TRUE(w.object->redrawWithHandles);
    EXPECT_FLOAT_EQ(100.0f, a.x);
    EXPECT_FLOAT_EQ(50.0f, a.y);
    EXPECT_FLOAT_EQ(140.0f, b.x);
    EXPECT_FLOAT_EQ(80.0f, b.y);
    EXPECT_FLOAT_EQ(120.0f, c.x);
    EXPECT_FLOAT_EQ(65.0f, c.y);
    EXPECT_EQ(static_cast<IAnnotation4Base*>(w.object), w.wrapper.GetAnnotation());

    // Without a page the hit tests answer false and ask nothing.
    CAnnotationGestureObject pageless;
    pageless.SetAnnotation(w.object);
    // The object would now report a body hit, so a false answer can only come from the absent page
    // and not from the object.
    w.object->hit = HITTEST_BODY;
    EXPECT_FALSE(pageless.OnGestureHitTestObjectBounds(GSPoint2(0, 0)));
    EXPECT_FALSE(pageless.OnGestureHitTestObjectContent(GSPoint2(0, 0)));
    EXPECT_TRUE(w.object->points.empty());
}

TEST(AnnotationGestureObjectTest, BoundsHitsAreBodyLinkFlashOrTableButNot3DLabels)
{
    struct Case
    {
        const char* name;
        unsigned long long hit;
        bool bounds;
        bool content;
    };
    const Case cases[] = {
        {"nothing", HITTEST_NOTHING, false, false},
        {"body", 0x2, true, true},
        {"link button", 0x80, true, true},
        {"Flash movie area", 0x400, true, true},
        {"table cell", 0x2000, true, true},
        {"cell content", 0x4000, true, true},
        {"partial only", 0x4, false, true},
        {"3D labels", (0x20ULL << 32) | 0x2, false, true},
        {"3D content", 0x8ULL << 32, false, true},
        {"nothing and 3D content", (0x8ULL << 32) | 0x1, false, true},
    };
    for (const Case& c : cases) {
        // A fresh set for each case keeps the logs empty at the start, which the count of two
        // masks relies on.
        Wrapped w;
        w.object->hit = c.hit;
        // A bounds hit needs one of the bits in 0x6482 and is vetoed by 0x20 << 32, so 3D labels
        // with a body hit (0x2) still fail. The content test accepts a lone 0x4, although its own
        // mask does not ask for it.
        EXPECT_EQ(c.bounds, w.wrapper.OnGestureHitTestObjectBounds(GSPoint2(20, 40))) << c.name;
        EXPECT_EQ(c.content, w.wrapper.OnGestureHitTestObjectContent(GSPoint2(20, 40))) << c.name;
        ASSERT_EQ(2u, w.object->masks.size()) << c.name;
        // The bounds call comes first, so its mask is entry 0. It is 0x20 << 32 together with
        // 0x4000, 0x2000, 0x400, 0x80 and 0x2; the veto bit has to be asked for, or it could not
        // be reported.
        EXPECT_EQ(0x0000002000006482ULL, w.object->masks[0]);
        EXPECT_EQ(0x0000000800000400ULL, w.object->masks[1]);
        EXPECT_FLOAT_EQ(2.0f, w.object->zooms[0]);
    }
}

TEST(AnnotationGestureObjectTest, HitPointsAreTruncatedWindowPixelsMappedToTheDocument)
{
    struct Case
    {
        GSPoint2 point;
        int x, y;
    };
    const Case cases[] = {{GSPoint2(10.9f, 20.2f), 10, 20}, {GSPoint2(-0.5f, -1.7f), 0, -1}};
    // Fractions are cut towards zero: -0.5 gives 0 and -1.7 gives -1, where rounding down would
    // give -1 and -2. The pixel (10, 20) then maps to document (105, 60).
    for (const Case& c : cases) {
        Wrapped w;
        w.wrapper.OnGestureHitTestObjectBounds(c.point);
        ASSERT_EQ(1u, w.page.windowPoints.size());
        EXPECT_EQ(c.x, w.page.windowPoints[0].x);
        EXPECT_EQ(c.y, w.page.windowPoints[0].y);
        EXPECT_FLOAT_EQ(c.x / 2.0f + 100.0f, w.object->points[0].X);
        EXPECT_FLOAT_EQ(c.y / 2.0f + 50.0f, w.object->points[0].Y);
    }
}

TEST(AnnotationGestureObjectTest, ASelectedObjectIsContentHitAnywhere)
{
    Wrapped w;
    w.page.selection->ids.insert(42);
    EXPECT_TRUE(w.wrapper.OnGestureHitTestObjectContent(GSPoint2(-3000, 9000)));
    // The selection answers first, so the object is not asked at all.
    EXPECT_TRUE(w.object->points.empty());
    // The bounds test still looks at the point.
    EXPECT_FALSE(w.wrapper.OnGestureHitTestObjectBounds(GSPoint2(-3000, 9000)));

    // With another id selected the test falls back to the object, whose scripted answer is still
    // HITTEST_NOTHING.
    w.page.selection->ids = {41};
    EXPECT_FALSE(w.wrapper.OnGestureHitTestObjectContent(GSPoint2(-3000, 9000)));
}

// The detection layer keeps wrappers after the page erased their object (or
// undid its creation); the wrapper must not be left with a dead object.
TEST(AnnotationGestureObjectTest, TheWrapperKeepsItsObjectAlive)
{
    bool destroyed = false;
    FakePage page;
    bool otherDestroyed = false;
    auto* object = new FakeObject(&destroyed);
    {
        CAnnotationGestureObject wrapper;
        wrapper.SetWhiteboardPageUtilities(&page);
        wrapper.SetAnnotation(object);
        object->Release(); // the page lets go
        EXPECT_FALSE(destroyed);
        GSPoint2 a, b, c;
        // Reads the object after its creator let go; this works because SetAnnotation took a
        // reference of its own.
        wrapper.OnGestureGetBounds(a, b, c);
        EXPECT_FLOAT_EQ(140.0f, b.x);

        // Another object in its place lets go of the first.
        auto* other = new FakeObject(&otherDestroyed);
        wrapper.SetAnnotation(other);
        other->Release();
        EXPECT_TRUE(destroyed);
        EXPECT_FALSE(otherDestroyed);
    }
    // The end of the scope destroyed the wrapper, which has to release the object it still held.
    EXPECT_TRUE(otherDestroyed);
}
