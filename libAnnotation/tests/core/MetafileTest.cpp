/*
 * Tests an annotation that renders its children into a cached picture and draws from that picture
 * until a change calls for a new one. Fake children count their draws and log the properties
 * passed to them, so a test changes something, calls Draw() and reads the counters to tell reuse
 * from a new rendering. Pixel checks on the backing store confirm what reaches the screen. The XML
 * tests register the kinds with the annotation factory, build objects from text and write them
 * back.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include <tinyxml.h>

#include "AnnProp.h"
#include "AnnotationMetafile.h"
#include "AnnotationTestSupport.h"
#include "SDBackingStore.h"
#include "SDBitmap.h"
#include "SDGraphicsContext.h"
#include "SDSolidBrush.h"
#include "xmlannotation.h"

namespace {

const PROPERTYID kFillColor = 2;
const PROPERTYID kFilled = 35;

// A child shape that fills its box in red, knows whether it is filled and
// notes the properties it was given and its transparency when drawn.
class CChildShape : public CFakeAnnotation
{
public:
    CChildShape(RectF box, bool isFilled) : CFakeAnnotation(nullptr, ANNOTATION_SHAPE), filled(isFilled)
    {
        SetBounds(box);
    }

    HRESULT LoadFromXML(TiXmlElement* element) override
    {
        float x = 0, y = 0, right = 0, bottom = 0;
        // The helper delivers edges while RectF wants a size, hence the subtractions. If it fails,
        // the bounds stay as they were.
        if (CXMLAnnotationHelper::LoadBoundingBoxFromXML(element, x, y, right, bottom))
            SetBounds(RectF(x, y, right - x, bottom - y));
        // A missing fill attribute counts as unfilled, just like "none".
        const char* fill = element->Attribute("fill");
        filled = fill != nullptr && std::string(fill) != "none";
        return CFakeAnnotation::LoadFromXML(element);
    }
    RectF get_RedrawRectF(bool) override { return Bounds(); }

    HRESULT GetProperty(CAnnProp* property) override
    {
        // The id decides which concrete type the cast assumes, so a caller must pair kFilled with
        // CBoolProp and kFillColor with CColorProp.
        if (property->m_propertyID == kFilled) {
            static_cast<CBoolProp*>(property)->m_value = filled;
            return S_OK;
        }
        if (property->m_propertyID == kFillColor) {
            static_cast<CColorProp*>(property)->m_value = fillColour;
            return S_OK;
        }
        return CFakeAnnotation::GetProperty(property);
    }
    HRESULT StoreProperty(const CAnnProp& property) override
    {
        // Logged before the id is looked at, so properties handed on to the base class are
        // recorded too.
        received.push_back(property.m_propertyID);
        if (property.m_propertyID == kFillColor) {
            fillColour = static_cast<const CColorProp&>(property).m_value;
            return S_OK;
        }
        return CFakeAnnotation::StoreProperty(property);
    }
    HRESULT DrawAnnotation(const SDGraphicsContextPtr& gc, RectF rect, bool flag, float zoom) override
    {
        CFakeAnnotation::DrawAnnotation(gc, rect, flag, zoom);
        // Taken during the draw because the metafile changes the children's transparency for the
        // rendering and puts it back afterwards; reading it later would miss that.
        alphaWhenDrawn.push_back(Alpha());
        SDSolidBrush red{Color(0xFFFF0000)};
        // Paints the child's own box and ignores rect, so the pixel tests can work out from the
        // box passed to AddChild where red must appear.
        return gc->FillRectangle(&red, Bounds());
    }

    int FillsReceived() const { return int(std::count(received.begin(), received.end(), kFillColor)); }

    bool filled;
    ULONG fillColour = 0;
    // Kept in order of arrival with repeats: back() gives the latest id, and an unchanged size
    // shows that nothing was passed on.
    std::vector<PROPERTYID> received;
    std::vector<LONG> alphaWhenDrawn;
};

class CTestMetafile : public CoAnnotationMetafile
{
public:
    CTestMetafile() : CoAnnotationMetafile(nullptr) {}
    CChildShape* AddChild(RectF box, bool filled = false)
    {
        CComPtr<IAnnotation4Base> child;
        // Attach takes over the new object without adding a reference. The raw pointer returned
        // below stays usable as long as the metafile's list holds the child.
        child.Attach(new CChildShape(box, filled));
        m_annotations.Add(child);
        // Without this the metafile's box would not take in the child just added.
        RecalculateBoundingRect(true);
        return static_cast<CChildShape*>(child.p);
    }
    size_t ChildCount() const { return m_annotations.GetCount(); }
    // Gives null if the child is of another class; i must be below ChildCount().
    CChildShape* Child(size_t i) { return dynamic_cast<CChildShape*>(m_annotations[i].p); }
};

class MetafileTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        EnsureGuiApplication();
        metafile.Attach(new CTestMetafile());
    }

    // The area is larger than the boxes used in these tests, so no child falls outside the part to
    // be redrawn.
    HRESULT Draw() { return metafile->DrawAnnotation(store.GetGraphics(), RectF(0, 0, 1000, 1000), false, 1.0f); }
    int Renders(CChildShape* child) const { return child->draws; }
    // Scales from the current size with the top-left corner fixed, so successive factors multiply:
    // 1.7 followed by 1.8 / 1.7 gives 1.8 times the starting size.
    void Resize(float factor)
    {
        float left, top, right, bottom;
        metafile->get_RawPosition(&left, &top, &right, &bottom);
        metafile->put_RawPosition(left, top, left + (right - left) * factor, top + (bottom - top) * factor, true);
    }

    CComPtr<CTestMetafile> metafile;
    SDBackingStore store{400, 400, true};
};

} // namespace

TEST_F(MetafileTest, ChildrenAreRenderedOnlyWhenTheSizeChangesALot)
{
    CChildShape* child = metafile->AddChild(RectF(10, 10, 100, 100));
    metafile->AddChild(RectF(60, 60, 50, 50));
    EXPECT_EQ(Draw(), S_OK);
    EXPECT_EQ(Draw(), S_OK);
    EXPECT_EQ(Renders(child), 1);
    // The child is given a span from -5000 to 5000 instead of the 0 to 1000 passed to Draw(), so
    // the cached picture does not depend on the area being redrawn.
    EXPECT_FLOAT_EQ(child->lastDrawRect.X, -5000.0f);
    EXPECT_FLOAT_EQ(child->lastDrawRect.Width, 10000.0f);

    metafile->OffsetBoundingRect(40, 25);
    Draw();
    EXPECT_EQ(Renders(child), 1) << "moving reuses the picture";

    // The renders value is a running total that includes the first Draw(). Growing to 1.7 times
    // the rendered size keeps the picture, and 1.8 replaces it. That size becomes the new
    // reference, so factor 1.0 changes nothing and shrinking to 0.2 of it renders a third time.
    struct Step {
        float factor;
        int renders;
    } steps[] = {{1.7f, 1}, {1.8f / 1.7f, 2}, {1.0f, 2}, {0.2f, 3}};
    for (const Step& s : steps) {
        Resize(s.factor);
        Draw();
        EXPECT_EQ(Renders(child), s.renders) << "factor " << s.factor;
    }

    // Dropping the cache through the cache interface renders again.
    ICachableAnnotation* cachable = dynamic_cast<ICachableAnnotation*>(static_cast<IAnnotation4Base*>(metafile.p));
    ASSERT_NE(cachable, nullptr);
    cachable->UpdateCache();
    Draw();
    EXPECT_EQ(Renders(child), 4);
}

TEST_F(MetafileTest, ThePictureShowsTheChildrenWhereTheyAre)
{
    metafile->AddChild(RectF(10, 10, 100, 50));
    ASSERT_EQ(Draw(), S_OK);
    boost::shared_ptr<SDBitmap> bitmap = store.Detach();
    Color colour;
    // The child covers x 10 to 110 and y 10 to 60, so (50, 30) is inside it and (150, 30) is to
    // its right.
    bitmap->GetPixel(50, 30, &colour);
    EXPECT_EQ(colour.GetValue(), 0xFFFF0000u);
    bitmap->GetPixel(150, 30, &colour);
    // The top byte is the alpha, so this asks for a fully transparent pixel whatever its colour
    // bits are.
    EXPECT_EQ(colour.GetValue() >> 24, 0u);
    EXPECT_EQ(metafile->DrawAnnotation(SDGraphicsContextPtr(), RectF(), false, 1.0f), E_INVALIDARG);
}

TEST_F(MetafileTest, FillsGoToFilledChildrenOnly)
{
    CChildShape* open = metafile->AddChild(RectF(0, 0, 10, 10), false);
    Draw();
    // The call succeeds even though no child is filled and the colour reaches nobody.
    EXPECT_EQ(metafile->PutProperty(CColorProp(kFillColor, 0x0000FF)), S_OK);
    EXPECT_EQ(open->FillsReceived(), 0);
    Draw();
    EXPECT_EQ(Renders(open), 1) << "nothing changed, the picture stays";
    CColorProp read(kFillColor);
    // The answer comes from a filled child, and there is none yet.
    EXPECT_EQ(metafile->GetProperty(&read), E_NOTIMPL);

    CChildShape* filled = metafile->AddChild(RectF(20, 20, 10, 10), true);
    // Set directly, bypassing StoreProperty, so the value read back must come from the child and
    // not from the colour put on the metafile earlier.
    filled->fillColour = 0x123456;
    EXPECT_EQ(metafile->GetProperty(&read), S_OK);
    EXPECT_EQ(read.m_value, 0x123456u);
    EXPECT_EQ(metafile->PutProperty(CColorProp(kFillColor, 0x00FF00)), S_OK);
    EXPECT_EQ(filled->fillColour, 0x00FF00u);
    EXPECT_EQ(open->FillsReceived(), 0);
    Draw();
    // One rendering covers everything that changed since the last Draw(), both the added child and
    // the new fill.
    EXPECT_EQ(Renders(open), 2) << "a child's fill changed: rendered again";

    // The line colour is not the metafile's to give or to answer.
    EXPECT_EQ(metafile->PutProperty(CColorProp(PROPID_LINECOLOR, 0)), E_NOTIMPL);
    CColorProp line(PROPID_LINECOLOR);
    EXPECT_EQ(metafile->GetProperty(&line), E_NOTIMPL);
}

TEST_F(MetafileTest, LookPropertiesGoToEveryChildAndRenderAgain)
{
    CTestMetafile* empty = new CTestMetafile();
    CComPtr<IAnnotation4Base> holdEmpty;
    holdEmpty.Attach(empty);
    // With no children there is nobody to pass a property to, yet putting one still succeeds.
    EXPECT_EQ(empty->PutProperty(CLongProp(52, 1)), S_OK);
    EXPECT_EQ(empty->PutProperty(CColorProp(kFillColor, 1)), S_OK);

    CChildShape* a = metafile->AddChild(RectF(0, 0, 10, 10));
    // One child is filled and the other is not, which shows that these properties, unlike the fill
    // colour, are not held back from unfilled children.
    CChildShape* b = metafile->AddChild(RectF(20, 0, 10, 10), true);
    int expectedRenders = 0;
    // Drawing at the top of the loop makes the property put in the previous pass cause its own
    // rendering. The Draw() after the loop picks up the last one, so six ids give seven
    // renderings.
    for (PROPERTYID id : {52, 53, 54, 55, 56, 58}) {
        Draw();
        ++expectedRenders;
        EXPECT_EQ(metafile->PutProperty(CLongProp(id, 3)), S_OK);
        EXPECT_EQ(a->received.back(), id);
        EXPECT_EQ(b->received.back(), id);
    }
    Draw();
    ++expectedRenders;
    EXPECT_EQ(Renders(a), expectedRenders);

    // Code 57 is not one of them: it is the object's own.
    size_t before = a->received.size();
    metafile->PutProperty(CLongProp(57, 3));
    EXPECT_EQ(a->received.size(), before);
}

TEST_F(MetafileTest, TransparencyIsAppliedToThePictureNotToTheRendering)
{
    CChildShape* a = metafile->AddChild(RectF(10, 10, 100, 100));
    CChildShape* b = metafile->AddChild(RectF(200, 10, 10, 10));
    Draw();
    EXPECT_EQ(metafile->PutProperty(CLongProp(PROPID_TRANSPARENCY, 128)), S_OK);
    EXPECT_EQ(a->Alpha(), 128);
    EXPECT_EQ(b->Alpha(), 128);
    // Without clearing, the half-transparent picture would blend over the opaque red of the first
    // Draw() and the pixel's alpha would stay at 255.
    store.Clear(Color(0));
    Draw();
    EXPECT_EQ(Renders(a), 1) << "not rendered again";
    CLongProp alpha(PROPID_TRANSPARENCY);
    EXPECT_EQ(metafile->GetProperty(&alpha), S_OK);
    EXPECT_EQ(alpha.m_value, 128);

    boost::shared_ptr<SDBitmap> bitmap = store.Detach();
    Color colour;
    bitmap->GetPixel(50, 50, &colour);
    EXPECT_NEAR(int(colour.GetValue() >> 24), 128, 2) << "drawn at half opacity";

    // Forces a rendering while the children's transparency is 128; otherwise the last recorded
    // alpha would date from the first Draw(), before it was set.
    metafile->UpdateCache();
    Draw();
    // Children rendered at 128 would be faded twice, once in the picture and again when it is
    // drawn, leaving about 128 * 128 / 255 = 64.
    EXPECT_EQ(a->alphaWhenDrawn.back(), 255) << "children render opaque";
    EXPECT_EQ(a->Alpha(), 128) << "and get their transparency back";

    CTestMetafile* empty = new CTestMetafile();
    CComPtr<IAnnotation4Base> holdEmpty;
    holdEmpty.Attach(empty);
    // The value is read from the children, so an empty metafile has none to give, although it
    // accepts puts.
    EXPECT_EQ(empty->GetProperty(&alpha), E_NOTIMPL);
}

class MetafileXMLTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        EnsureGuiApplication();
        ASSERT_TRUE(CoAnnotationMetafile::RegisterWithFactory());
        // Shapes read from XML become CChildShape objects, which can answer the fill queries the
        // metafile makes.
        CAnnotationFactory::RegisterKind(ANNOTATION_SHAPE, [](ITempFileManager*) -> IAnnotation4Base* {
            return new CChildShape(RectF(), false);
        });
    }
    void TearDown() override
    {
        // The registrations are static and would otherwise carry over into later tests.
        CAnnotationFactory::UnregisterKind(ANNOTATION_METAFILE);
        CAnnotationFactory::UnregisterKind(ANNOTATION_SHAPE);
    }

    CComPtr<IAnnotation4Base> Read(const char* xml)
    {
        IAnnotation4Base* object = nullptr;
        // EXPECT does not stop the test on failure. If no object was made, an empty pointer is
        // returned, which is why callers assert on the result before using it.
        EXPECT_EQ(CXMLAnnotationHelper::CreateAnnotationFromXMLText(xml, &manager, &object, false), S_OK);
        CComPtr<IAnnotation4Base> held;
        held.Attach(object);
        return held;
    }

    CFakeTempFileManager manager;
};

TEST_F(MetafileXMLTest, ChildrenWithoutAnyExtentAreDroppedWhenRead)
{
    // The first and last rectangles are 0 by 0 and get dropped. The second has no width but is 30
    // high, so it stays and supplies the left edge 20 and the top 10; had the first stayed, left
    // would be 10. The third gives right 50 + 40 = 90 and bottom 60 + 20 = 80.
    CComPtr<IAnnotation4Base> object = Read(
        "<g class=\"metafile\">"
        "<rect x=\"10\" y=\"10\" width=\"0\" height=\"0\" fill=\"none\"/>"
        "<rect x=\"20\" y=\"10\" width=\"0\" height=\"30\" fill=\"none\"/>"
        "<rect x=\"50\" y=\"60\" width=\"40\" height=\"20\" fill=\"#ff0000\"/>"
        "<rect x=\"70\" y=\"70\" width=\"0\" height=\"0\" fill=\"none\"/>"
        "</g>");
    ASSERT_TRUE(object);
    EXPECT_EQ(object->GetAnnotationType(), ANNOTATION_METAFILE);
    CColorProp fill(kFillColor);
    EXPECT_EQ(object->GetProperty(&fill), S_OK) << "the filled child stayed";
    float left, top, right, bottom;
    object->get_RawPosition(&left, &top, &right, &bottom);
    // The bounds (with the children's line room) run from the zero-width
    // child that has height to the filled one.
    EXPECT_NEAR(left, 20.0f, 1.0f) << "the zero-width child with height stayed";
    EXPECT_NEAR(right, 90.0f, 1.0f);
    EXPECT_NEAR(top, 10.0f, 1.0f);
    EXPECT_NEAR(bottom, 80.0f, 1.0f);
}

TEST_F(MetafileXMLTest, SavedAsAGroupOfClassMetafile)
{
    CComPtr<IAnnotation4Base> object =
        Read("<g class=\"metafile\"><rect x=\"0\" y=\"0\" width=\"10\" height=\"10\" fill=\"none\"/></g>");
    ASSERT_TRUE(object);
    std::string text = Str(WriteToString(object, XSAVE_NORMAL));
    // Searching backwards from position 0 can match only at the very start, so this is a "starts
    // with" test.
    EXPECT_EQ(text.rfind("<g class=\"metafile\" ", 0), 0u) << text;
    EXPECT_NE(text.find("<rect"), std::string::npos) << text;
    EXPECT_NE(text.find("</g>"), std::string::npos) << text;

    // A mirrored metafile in an older format is written as a picture.
    object->PutProperty(CBoolProp(PROPID_FLIPHORIZONTAL, true));
    std::string legacy = Str(WriteToString(object, XSAVE_LEGACY_9));
    // The class name must be gone from the text, which shows that the object was not written as a
    // metafile group.
    EXPECT_EQ(legacy.find("metafile"), std::string::npos) << legacy;
    EXPECT_FALSE(legacy.empty());
}
