/*
 * Tests the composite annotation, which holds child annotations and derives its bounds, hits,
 * drawing, properties and saved form from them. The tests drive CTestCompound, which opens up
 * inner state such as bounds and animation origin, and fill it with probe children that give
 * preset answers and record what they were asked. Geometry comes first: inflation, bounds,
 * scaling, creation by dragging and resize handles. Drawing and hit testing in the composite's own
 * turned and mirrored frame follow, then properties, XML and lifetime. Bounds change only when a
 * test sets or recalculates them or calls a method that moves the composite, so adding a child is
 * usually followed by one of these.
 */
#include <gtest/gtest.h>

#include <cmath>

#include <QImage>

#include "AnnProp.h"
#include "CompoundTestSupport.h"
#include "FontInfoProp.h"
#include "IAnnotation4Graph2D.h"
#include "SDGraphicsContext.h"
#include "SDMatrix.h"
#include "annotationhelper.h"
#include "createorvelxmlwriter.h"

namespace {

// Property numbers the tests use as keys into a probe's longs and floats maps, or as the id of a
// property object passed to the composite. A probe without an entry acts as a child that lacks the
// property.
const PROPERTYID kLineInflation = 17;
const PROPERTYID kPenInflation = 18;
const PROPERTYID kLineCorners = 34;
const PROPERTYID kChildList = 60;
const PROPERTYID kFont = 28;

// Attach takes over the reference the new object starts with and adds none, so holder is the only
// owner. The returned raw pointer gives access to the test-only methods and is valid just as long
// as holder keeps the object.
CTestCompound* NewCompound(CComPtr<IAnnotation4Base>& holder, ANNOTATION_TYPE type = ANNOTATION_QUESTION)
{
    CTestCompound* compound = new CTestCompound(type);
    holder.Attach(compound);
    return compound;
}

// The context is built on the address of the caller's image, so the image has to outlive the
// context. That is why it is passed in by reference instead of being created as a local here.
SDGraphicsContextPtr NewContext(QImage& image)
{
    EnsureGuiApplication();
    image = QImage(200, 200, QImage::Format_ARGB32);
    return SDGraphicsContext::FromHDC(&image);
}

// A child that reports itself as a 2D graph with a drawer below its body.
class CGraphChild : public CProbeAnnotation, public IAnnotation4Graph2D
{
public:
    explicit CGraphChild(RectF raw) : CProbeAnnotation(raw, ANNOTATION_GRAPH2D) {}
    HRESULT QueryInterface(const _GUID& riid, void** ppvObject) override
    {
        // The cast moves the pointer to the second base class, whose address differs from that of
        // the annotation part. Handing out the plain this pointer would make the caller use the
        // wrong function table.
        if (riid == UUID_IAnnotation4Graph2D) {
            *ppvObject = static_cast<IAnnotation4Graph2D*>(this);
            // The caller owns a reference to whatever it receives, so one is added before
            // returning.
            AddRef();
            return S_OK;
        }
        return CProbeAnnotation::QueryInterface(riid, ppvObject);
    }
    // Both base classes declare reference counting. Sending both to the probe gives the object one
    // shared count, whichever interface a caller holds.
    ULONG AddRef() override { return CProbeAnnotation::AddRef(); }
    ULONG Release() override { return CProbeAnnotation::Release(); }
    // This and the next three overrides only make the class complete. The tests depend on the
    // drawer height further down.
    int GetLabelType(CComPtr<IAnnotation4Base>) override { return -1; }
    CAtlString GetLabelGuid(LabelType_t) override { return CAtlString(); }
    CComPtr<IAnnotation4Base> SetLabel(CComPtr<IAnnotation4Base>, const LabelType_t&) override { return CComPtr<IAnnotation4Base>(); }
    void AssessOrphanDataSets() override {}
    float GetDrawerHeight() override { return 40.0f; }
};

} // namespace

TEST(CompoundAnnotation, NewCompositeResizesWithAWiderSelectionMargin)
{
    CComPtr<IAnnotation4Base> holder;
    CTestCompound* compound = NewCompound(holder);
    EXPECT_TRUE(compound->ResizeFlag());
    EXPECT_EQ(compound->SelectionMargin(), 10.0f);
    SizeF minimum = compound->GetMinimumSize();
    EXPECT_EQ(minimum.Width, 5.0f);
    EXPECT_EQ(minimum.Height, 5.0f);
}

TEST(CompoundAnnotation, EmptyCompositeHasNoInflationNoPropertiesAndNoMembers)
{
    CComPtr<IAnnotation4Base> holder;
    CTestCompound* compound = NewCompound(holder);
    EXPECT_EQ(compound->GetLineThicknessInflation(), 0.0f);
    CLongProp thickness(PROPID_LINETHICKNESS);
    // With no child to answer, the result is E_NOTIMPL, the same as when children exist but none
    // of them knows the property.
    EXPECT_EQ(compound->GetCombinedProperty(&thickness), E_NOTIMPL);
    EXPECT_FALSE(compound->HasAnnotation(-1));
    EXPECT_EQ(compound->RecalculateBoundingRect(false), S_OK);
    EXPECT_TRUE(RectFIs(compound->Bounds(), 0, 0, 0, 0));

    QImage image;
    SDGraphicsContextPtr gc = NewContext(image);
    // The turn makes drawing alter the context's transform even without children, so the identity
    // check below proves that it is put back.
    compound->SetRotation(30.0f);
    EXPECT_EQ(compound->DrawAnnotation(gc, RectF(0, 0, 100, 100), false, 1.0f), S_OK);
    EXPECT_TRUE(IsIdentity(gc));
}

// Each row is a composite with a single child. Text counts as a fixed 8, pen kinds and groups
// report their own value or fall back to 1, and a shape counts half its line thickness, so 6 gives
// 3. A picture adds nothing, even when the property holds 50.
TEST(CompoundAnnotation, LineThicknessInflationIsTheLargestReachOfAnyChild)
{
    struct Case {
        const char* name;
        ANNOTATION_TYPE type;
        PROPERTYID property;  // 0: the child answers nothing extra
        float value;
        float expected;
    };
    const Case cases[] = {
        {"text", ANNOTATION_TEXT, 0, 0, 8.0f},
        {"pen", ANNOTATION_PEN, kPenInflation, 3.0f, 3.0f},
        {"pen without the property", ANNOTATION_PEN, 0, 0, 1.0f},
        {"straight line", ANNOTATION_STRAIGHTLINE, kPenInflation, 2.5f, 2.5f},
        {"highlighter", ANNOTATION_HILIGHTER, kPenInflation, 12.0f, 12.0f},
        {"creative pen", ANNOTATION_FANCYPEN, kPenInflation, 4.0f, 4.0f},
        {"calligraphic", ANNOTATION_CALLIGRAPHIC, kPenInflation, 5.0f, 5.0f},
        {"shape", ANNOTATION_SHAPE, PROPID_LINETHICKNESS, 6.0f, 3.0f},
        {"shape without the property", ANNOTATION_SHAPE, 0, 0, 1.5f},
        {"group", ANNOTATION_COLLECTION, kLineInflation, 7.0f, 7.0f},
        {"group without the property", ANNOTATION_COLLECTION, 0, 0, 1.0f},
        {"picture", ANNOTATION_RASTERIMAGE, kPenInflation, 50.0f, 0.0f},
    };
    for (const Case& c : cases) {
        CComPtr<IAnnotation4Base> holder;
        CTestCompound* compound = NewCompound(holder);
        CComPtr<IAnnotation4Base> child = NewProbe(0, 0, 10, 10, c.type);
        // Line thickness is an integer property and the others are floats, so the value has to go
        // into the map the probe will look in.
        if (c.property == PROPID_LINETHICKNESS)
            AsProbe(child)->longs[c.property] = LONG(c.value);
        else if (c.property != 0)
            AsProbe(child)->floats[c.property] = c.value;
        compound->Add(child);
        EXPECT_FLOAT_EQ(compound->GetLineThicknessInflation(), c.expected) << c.name;
    }
}

// The larger reach wins: 8 for the text against 3 for the pen. The children together cover (0, 0)
// to (100, 40) before growing.
TEST(CompoundAnnotation, TextAndPenGiveInflationEightAndASelectionEighteenWider)
{
    CComPtr<IAnnotation4Base> holder;
    CTestCompound* compound = NewCompound(holder);
    compound->Add(NewProbe(0, 0, 50, 20, ANNOTATION_TEXT));
    CComPtr<IAnnotation4Base> pen = NewProbe(60, 0, 40, 40, ANNOTATION_PEN);
    AsProbe(pen)->floats[kPenInflation] = 3.0f;
    compound->Add(pen);
    compound->RecalculateBoundingRect(false);
    EXPECT_EQ(compound->KeptInflation(), 8.0f);
    // Children grown by half the inflation: (-4, -4) to (104, 44).
    EXPECT_TRUE(RectFIs(compound->Bounds(), -4, -4, 108, 48));

    RectF selection = compound->Bounds();
    // Each side moves out by the margin of 10 plus the inflation of 8, so 108 becomes 108 + 2 * 18
    // = 144 and 48 becomes 84. The reverse call must give exactly the former bounds.
    compound->AdjustBoundingRectToSelectionRect(selection, 2.0f);
    EXPECT_TRUE(RectFIs(selection, -22, -22, 144, 84));
    compound->AdjustSelectionRectToBoundingRect(selection, 2.0f);
    EXPECT_TRUE(RectFIs(selection, -4, -4, 108, 48));

    // The composite answers with the same property it reads from a child group, so a nested
    // composite passes its inflation on to the outer one.
    CFloatProp inflation(kLineInflation);
    EXPECT_EQ(compound->GetProperty(&inflation), S_OK);
    EXPECT_EQ(inflation.m_value, 8.0f);
}

TEST(CompoundAnnotation, RotatedChildrenAddTheirTurnedCornersWithoutGrowth)
{
    CComPtr<IAnnotation4Base> holder;
    CTestCompound* compound = NewCompound(holder);
    CComPtr<IAnnotation4Base> child = NewProbe(0, 0, 20, 20, ANNOTATION_TEXT);  // inflation 8
    AsFake(child)->SetRotation(45.0f);
    compound->Add(child);
    compound->RecalculateBoundingRect(false);
    // The square is centred on (10, 10), and its corners lie 14.14 from there, half its diagonal.
    // Turned by 45 degrees it reaches from -4.14 to 24.14 on both axes, with no extra 4 for the
    // inflation.
    const float half = 10.0f * std::sqrt(2.0f);
    EXPECT_TRUE(RectFIs(compound->Bounds(), 10 - half, 10 - half, 2 * half, 2 * half, 0.01f));

    // Below 0.0001 degrees counts as unturned: grown by half the inflation.
    AsFake(child)->SetRotation(0.00005f);
    compound->RecalculateBoundingRect(false);
    EXPECT_TRUE(RectFIs(compound->Bounds(), -4, -4, 28, 28));
}

TEST(CompoundAnnotation, BoundsTakeInAGraphsDrawerAndFollowTheAnimationOrigin)
{
    CComPtr<IAnnotation4Base> holder;
    CTestCompound* compound = NewCompound(holder);
    compound->Add(Hold(new CGraphChild(RectF(10, 10, 100, 50))));
    // One coordinate is unset and the other is not, to show that they are handled separately: the
    // unset X stays unset, while Y moves from 3 to the top of the new bounds.
    compound->SetAnimationOrigin(ANNOTATION_UNSET_POSITION, 3.0f);
    compound->RecalculateBoundingRect(true);
    // Nothing of the graph kind counts for the inflation; the drawer adds 40.
    EXPECT_TRUE(RectFIs(compound->Bounds(), 10, 10, 100, 90));
    EXPECT_EQ(compound->AnimationOrigin().X, ANNOTATION_UNSET_POSITION);
    EXPECT_EQ(compound->AnimationOrigin().Y, 10.0f);
}

// The arguments are left, top, right and bottom, so (100, 100, 200, 150) is a box of 100 by 50.
// Width doubles from 50 to 100, and the child's offset of 25 becomes 50, which puts it at X 150.
TEST(CompoundAnnotation, PutRawPositionScalesChildrenAboutTheTopLeftCorner)
{
    CComPtr<IAnnotation4Base> holder;
    CTestCompound* compound = NewCompound(holder);
    CComPtr<IAnnotation4Base> child = NewProbe(125, 100, 25, 25, ANNOTATION_RASTERIMAGE);
    compound->Add(child);
    compound->SetBounds(RectF(100, 100, 50, 50));

    // The current rectangle changes nothing.
    compound->put_RawPosition(100, 100, 150, 150, true);
    EXPECT_TRUE(RectFIs(AsFake(child)->Bounds(), 125, 100, 25, 25));

    compound->put_RawPosition(100, 100, 200, 150, true);
    EXPECT_TRUE(RectFIs(AsFake(child)->Bounds(), 150, 100, 50, 25));
    EXPECT_TRUE(RectFIs(compound->Bounds(), 100, 100, 100, 50));

    // Moving and resizing at once.
    compound->put_RawPosition(0, 50, 50, 150, false);
    EXPECT_TRUE(RectFIs(AsFake(child)->Bounds(), 25, 50, 25, 50));
    EXPECT_TRUE(RectFIs(compound->Bounds(), 0, 50, 50, 100));
}

TEST(CompoundAnnotation, ResizingKeepsAStraightLinesCornersAndLeavesAttachedChildren)
{
    CComPtr<IAnnotation4Base> holder;
    CTestCompound* compound = NewCompound(holder);
    CComPtr<IAnnotation4Base> line = NewProbe(0, 0, 50, 50, ANNOTATION_STRAIGHTLINE);
    AsProbe(line)->longs[kLineCorners] = 2;
    CComPtr<IAnnotation4Base> attached = NewProbe(10, 10, 10, 10);
    CComPtr<IAnnotation4Base> elsewhere = NewProbe(0, 0, 1, 1);
    // A child whose parent object is something other than this composite is left alone by both
    // resizing and moving. One whose parent is the composite itself follows like any free child.
    AsProbe(attached)->SetParentObject(elsewhere);
    CComPtr<IAnnotation4Base> ownChild = NewProbe(20, 20, 10, 10);
    AsProbe(ownChild)->SetParentObject(holder);
    compound->Add(line);
    compound->Add(attached);
    compound->Add(ownChild);
    compound->SetBounds(RectF(0, 0, 50, 50));

    compound->put_RawPosition(0, 0, 100, 100, true);
    // Scaling a line writes its corner property back once with the value it had before. The count
    // proves the write and the value 2 proves that nothing changed.
    EXPECT_EQ(AsProbe(line)->PutCount(kLineCorners), 1);
    EXPECT_EQ(AsProbe(line)->longs[kLineCorners], 2);
    EXPECT_TRUE(RectFIs(AsFake(line)->Bounds(), 0, 0, 100, 100));
    EXPECT_TRUE(RectFIs(AsFake(attached)->Bounds(), 10, 10, 10, 10));
    EXPECT_TRUE(RectFIs(AsFake(ownChild)->Bounds(), 40, 40, 20, 20));
    // A child without the property is not given one.
    EXPECT_EQ(AsProbe(ownChild)->PutCount(kLineCorners), 0);

    compound->OffsetBoundingRect(5, -5);
    EXPECT_TRUE(RectFIs(AsFake(line)->Bounds(), 5, -5, 100, 100));
    EXPECT_TRUE(RectFIs(AsFake(attached)->Bounds(), 10, 10, 10, 10));
    EXPECT_TRUE(RectFIs(AsFake(ownChild)->Bounds(), 45, 35, 20, 20));
    EXPECT_TRUE(RectFIs(compound->Bounds(), 5, -5, 100, 100));
}

// The factors are 40/20 = 2 across and 20/40 = 0.5 down, applied to offsets from the old corner.
// The second child at (10, 20) lands at (100 + 20, 100 + 10) and measures 20 by 10. An animation
// origin that is set moves to the new corner.
TEST(CompoundAnnotation, ScaleToNewBoundingRectMapsEveryChildAndGuardsAZeroSize)
{
    CComPtr<IAnnotation4Base> holder;
    CTestCompound* compound = NewCompound(holder);
    CComPtr<IAnnotation4Base> a = NewProbe(0, 0, 10, 10);
    CComPtr<IAnnotation4Base> b = NewProbe(10, 20, 10, 20);
    compound->Add(a);
    compound->Add(b);
    compound->SetBounds(RectF(0, 0, 20, 40));
    compound->SetAnimationOrigin(1.0f, 1.0f);
    EXPECT_EQ(compound->ScaleToNewBoundingRect(RectF(100, 100, 40, 20)), S_OK);
    EXPECT_TRUE(RectFIs(AsFake(a)->Bounds(), 100, 100, 20, 5));
    EXPECT_TRUE(RectFIs(AsFake(b)->Bounds(), 120, 110, 20, 10));
    EXPECT_TRUE(RectFIs(compound->Bounds(), 100, 100, 40, 20));
    EXPECT_TRUE(Near(compound->AnimationOrigin(), 100, 100));

    // A composite of zero size: the children move, nothing becomes infinite.
    CComPtr<IAnnotation4Base> flatHolder;
    CTestCompound* flat = NewCompound(flatHolder);
    CComPtr<IAnnotation4Base> dot = NewProbe(5, 5, 0, 0);
    flat->Add(dot);
    flat->SetBounds(RectF(5, 5, 0, 0));
    flat->ScaleToNewBoundingRect(RectF(50, 60, 20, 20));
    RectF moved = AsFake(dot)->Bounds();
    EXPECT_TRUE(std::isfinite(moved.X) && std::isfinite(moved.Width));
    // With an old size of zero there is no ratio to apply. The child takes the new corner and
    // keeps its zero size, where a plain division would yield infinities or NaN.
    EXPECT_TRUE(RectFIs(moved, 50, 60, 0, 0));
}

// Pressing the button shrinks the composite to 20 wide at the pointer and keeps the proportions,
// so 200 by 100 becomes 20 by 10. From then on the box spans the start point and the pointer, and
// the children are scaled along with it.
TEST(CompoundAnnotation, CreationShrinksToAStampThenFollowsTheDrag)
{
    CComPtr<IAnnotation4Base> holder;
    CTestCompound* compound = NewCompound(holder);
    CComPtr<IAnnotation4Base> child = NewProbe(0, 0, 200, 100);
    compound->Add(child);
    compound->SetBounds(RectF(0, 0, 200, 100));
    SDGraphicsContextPtr none;

    EXPECT_EQ(compound->OnCreateButtonDown(none, 10, 10, 0, 1.0f), S_OK);
    EXPECT_TRUE(RectFIs(compound->Bounds(), 10, 10, 20, 10));
    EXPECT_TRUE(RectFIs(AsFake(child)->Bounds(), 10, 10, 20, 10));

    tagRECT invalid = {0, 0, 0, 0};
    EXPECT_EQ(compound->OnCreateMouseMove(none, 110, 60, 0, 1.0f, &invalid), S_OK);
    EXPECT_TRUE(RectFIs(compound->Bounds(), 10, 10, 100, 50));
    EXPECT_TRUE(RectFIs(AsFake(child)->Bounds(), 10, 10, 100, 50));
    // Read as left, top, right and bottom, this is the new box from (10, 10) to (110, 60) grown by
    // 15 on each side. It also covers the stamp drawn before, so the old image gets repainted.
    EXPECT_TRUE(RectIs(CRect(invalid), -5, -5, 125, 75));

    // Back over the start: the box turns round the start point.
    EXPECT_EQ(compound->OnCreateMouseMove(none, 0, 10, 0, 1.0f, nullptr), S_OK);
    // The pointer is at the same height as the start, so the box would have no height; it is held
    // at 1, which leaves a usable size to scale from. A null invalid rectangle is accepted.
    EXPECT_TRUE(RectFIs(compound->Bounds(), 0, 10, 10, 1));

    EXPECT_EQ(compound->OnCreateButtonUp(none, 60, 40, 1.0f), S_OK);
    // The box is measured from the remembered start (10, 10) and not from the last box, whose left
    // edge was 0.
    EXPECT_TRUE(RectFIs(compound->Bounds(), 10, 10, 50, 30));
}

TEST(CompoundAnnotation, CreationOfACompositeWithoutExtentStartsAsASquare)
{
    CComPtr<IAnnotation4Base> holder;
    CTestCompound* compound = NewCompound(holder);
    // Without children the bounds are empty and there are no proportions to keep, so the stamp
    // falls back to 20 by 20 at the pointer.
    compound->RecalculateBoundingRect(false);
    SDGraphicsContextPtr none;
    EXPECT_EQ(compound->OnCreateButtonDown(none, 30, 40, 0, 1.0f), S_OK);
    EXPECT_TRUE(RectFIs(compound->Bounds(), 30, 40, 20, 20));
}

// A composite of zero width cannot be scaled, so the handle call succeeds without changing
// anything, and the corner keeps its marker of (-1, -1). A hit code that is no resize handle is an
// error instead, and the bounds stay too.
TEST(CompoundAnnotation, PositionHandleRefusesAResizeWithoutExtentAndPassesOtherHits)
{
    CComPtr<IAnnotation4Base> holder;
    CTestCompound* compound = NewCompound(holder);
    compound->Add(NewProbe(100, 100, 0, 50, ANNOTATION_RASTERIMAGE));
    compound->SetBounds(RectF(100, 100, 0, 50));
    PointF corner(-1, -1);
    float distance = 0.0f;
    EXPECT_EQ(compound->PositionHandle(HITTEST(0x10), 1.0f, 300, 300, false, &distance, &corner), S_OK);
    EXPECT_TRUE(RectFIs(compound->Bounds(), 100, 100, 0, 50));
    EXPECT_TRUE(Near(corner, -1, -1));

    compound->SetBounds(RectF(100, 100, 100, 100));
    EXPECT_EQ(compound->PositionHandle(HITTEST(0x2), 1.0f, 300, 300, false, &distance, &corner), E_INVALIDARG);
    EXPECT_TRUE(RectFIs(compound->Bounds(), 100, 100, 100, 100));
}

TEST(CompoundAnnotation, ResizeHandleScalesTheChildrenAndGivesTheNewCorner)
{
    CComPtr<IAnnotation4Base> holder;
    CTestCompound* compound = NewCompound(holder);
    // A picture adds no inflation, so the selection is wider by the margin of 10 alone and the sum
    // stays simple: 313 - 3.5 - 10 = 299.5, less the left edge of 100 gives 199.5.
    CComPtr<IAnnotation4Base> child = NewProbe(100, 100, 100, 100, ANNOTATION_RASTERIMAGE);
    compound->Add(child);
    compound->RecalculateBoundingRect(false);
    // Selection 10 wider than the bounds, the handle 3.5 beyond that: the
    // pointer at (313, 213) leaves a bounding rectangle of 199.5 x 99.5.
    PointF corner;
    float distance = -1.0f;
    EXPECT_EQ(compound->PositionHandle(HITTEST(0x10), 1.0f, 313, 213, false, &distance, &corner), S_OK);
    EXPECT_TRUE(RectFIs(compound->Bounds(), 100, 100, 199.5f, 99.5f));
    // The child fills the whole composite, so it must end with exactly the same rectangle.
    EXPECT_TRUE(RectFIs(AsFake(child)->Bounds(), 100, 100, 199.5f, 99.5f));
    EXPECT_TRUE(Near(corner, 299.5f, 199.5f));
}

// A child is drawn only if it meets the visible area. The area is first brought into the
// composite's own frame and is what the child receives, along with the zoom.
TEST(CompoundAnnotation, DrawsTheChildrenInTheVisibleAreaInItsOwnFrame)
{
    CComPtr<IAnnotation4Base> holder;
    CTestCompound* compound = NewCompound(holder);
    CComPtr<IAnnotation4Base> inside = NewProbe(10, 10, 20, 20);
    CComPtr<IAnnotation4Base> outside = NewProbe(150, 150, 20, 20);
    compound->Add(inside);
    compound->Add(outside);
    compound->SetBounds(RectF(0, 0, 200, 200));

    QImage image;
    SDGraphicsContextPtr gc = NewContext(image);
    EXPECT_EQ(compound->DrawAnnotation(gc, RectF(0, 0, 100, 100), true, 2.0f), S_OK);
    EXPECT_EQ(AsFake(inside)->draws, 1);
    EXPECT_EQ(AsFake(outside)->draws, 0);
    EXPECT_TRUE(RectFIs(AsFake(inside)->lastDrawRect, 0, 0, 100, 100));
    EXPECT_EQ(AsFake(inside)->lastZoom, 2.0f);
    EXPECT_TRUE(IsIdentity(gc));

    // Turned by 90 degrees about (100, 100): the area (150, 0, 50, 100) is
    // (0, 0, 100, 50) in the composite's frame, where the first child is.
    compound->SetRotation(90.0f);
    EXPECT_EQ(compound->DrawAnnotation(gc, RectF(150, 0, 50, 100), false, 1.0f), S_OK);
    // The counter carries on from the first drawing, so 2 means one more draw.
    EXPECT_EQ(AsFake(inside)->draws, 2);
    EXPECT_EQ(AsFake(outside)->draws, 0);
    EXPECT_TRUE(RectFIs(AsFake(inside)->lastDrawRect, 0, 0, 100, 50, 0.01f));
    EXPECT_TRUE(IsIdentity(gc));
}

// Children are asked from the last added to the first, and the first real hit ends the search. An
// outline hit (0x8) is only noted while the search goes on, so the lowest outline is what remains
// when nothing else answers.
TEST(CompoundAnnotation, TheTopmostChildAnswersAndAShapeOutlineIsTheLowestFallback)
{
    CComPtr<IAnnotation4Base> holder;
    CTestCompound* compound = NewCompound(holder);
    CComPtr<IAnnotation4Base> lower = NewProbe(0, 0, 100, 100);
    CComPtr<IAnnotation4Base> upper = NewProbe(0, 0, 100, 100);
    AsProbe(lower)->hitArea = RectF(0, 0, 100, 100);
    AsProbe(upper)->hitArea = RectF(0, 0, 100, 100);
    AsProbe(upper)->hitText = L"upper";
    compound->Add(lower);
    compound->Add(upper);

    HITTEST hit;
    CComPtr<IAnnotation4Base> child;
    CAtlString text;
    EXPECT_EQ(compound->GetSubAnnotationByPoint(PointF(50, 50), 1.0f, 0x2, &hit, &child, text), S_OK);
    EXPECT_TRUE(child == upper.p);
    EXPECT_EQ(hit.Bits(), 0x2u);
    EXPECT_EQ(Str(text), "upper");

    // Only outlines under the point: the lower one, and only when asked.
    AsProbe(lower)->hitBits = 0x8;
    AsProbe(upper)->hitBits = 0x8;
    // CComPtr expects to be empty when its address is taken for an output parameter, so the
    // pointer is released before it is used again.
    child.Release();
    EXPECT_EQ(compound->GetSubAnnotationByPoint(PointF(50, 50), 1.0f, 0xA, &hit, &child), S_OK);
    EXPECT_TRUE(child == lower.p);
    EXPECT_EQ(hit.Bits(), 0x8u);
    child.Release();
    // The mask holds no 0x8, so outlines do not count and the answer is 0x1, meaning nothing was
    // hit.
    compound->GetSubAnnotationByPoint(PointF(50, 50), 1.0f, 0x2, &hit, &child);
    EXPECT_TRUE(!child);
    EXPECT_EQ(hit.Bits(), 0x1u);

    // An outline below a body: the body wins.
    AsProbe(upper)->hitBits = 0x100;
    compound->GetSubAnnotationByPoint(PointF(50, 50), 1.0f, 0xA, &hit, &child);
    EXPECT_TRUE(child == upper.p);
    EXPECT_EQ(hit.Bits(), 0x100u);
}

TEST(CompoundAnnotation, IntegerPointsAreTurnedBackButNotMirrored)
{
    CComPtr<IAnnotation4Base> holder;
    CTestCompound* compound = NewCompound(holder);
    CComPtr<IAnnotation4Base> child = NewProbe(0, 0, 100, 100);
    AsProbe(child)->hitArea = RectF(0, 0, 100, 100);
    compound->Add(child);
    compound->SetBounds(RectF(0, 0, 100, 100));
    // Turn and flip are both set, so the point that reaches the child tells which of them was
    // applied. With the mirroring as well it would be (90, 10) instead of (10, 10).
    compound->SetRotation(90.0f);
    compound->SetFlips(true, false);

    HITTEST hit;
    CComPtr<IAnnotation4Base> found;
    tagPOINT point = {90, 10};
    compound->GetSubAnnotationByPoint(point, 1.0f, 0x2, &hit, &found);
    ASSERT_FALSE(AsProbe(child)->hitPoints.empty());
    // (90, 10) turned back by 90 degrees about (50, 50) is (10, 10).
    EXPECT_TRUE(Near(AsProbe(child)->hitPoints.back(), 10, 10));
    EXPECT_TRUE(found == child.p);
}

// The kind filter applies to the leaves: the group is no text but is searched for texts inside it,
// and the shape on top is passed over. The nested child's own code, 0x80, is handed through.
TEST(CompoundAnnotation, SearchByKindDescendsIntoGroups)
{
    CProbeKindRegistration kinds;
    CComPtr<IAnnotation4Base> holder;
    CTestCompound* compound = NewCompound(holder);
    CComPtr<IAnnotation4Base> text = NewProbe(0, 0, 100, 100, ANNOTATION_TEXT);
    AsProbe(text)->hitArea = RectF(0, 0, 50, 50);

    CComPtr<IAnnotation4Base> groupHolder;
    CTestGroup* group = NewGroup(groupHolder);
    CComPtr<IAnnotation4Base> nested = NewProbe(60, 60, 20, 20, ANNOTATION_TEXT);
    AsProbe(nested)->hitArea = RectF(60, 60, 20, 20);
    AsProbe(nested)->hitBits = 0x80;
    group->InsertAnnotation(nested, -1);
    compound->Add(text);
    compound->Add(groupHolder);
    compound->Add(NewProbe(0, 0, 100, 100, ANNOTATION_SHAPE));

    // The start value 0x4 matches none of the answers expected below, so a call that fails to
    // write hit would be noticed.
    HITTEST hit(0x4);
    EXPECT_TRUE(compound->GetSubAnnotationByPoint(PointF(10, 10), 1.0f, ~0ull, &hit, ANNOTATION_TEXT) == text.p);
    EXPECT_EQ(hit.Bits(), 0x2u);
    EXPECT_TRUE(compound->GetSubAnnotationByPoint(PointF(70, 70), 1.0f, ~0ull, &hit, ANNOTATION_TEXT) ==
                nested.p);
    EXPECT_EQ(hit.Bits(), 0x80u);
    // Nothing there: the last test's answer stays in hit.
    EXPECT_TRUE(!compound->GetSubAnnotationByPoint(PointF(95, 5), 1.0f, ~0ull, &hit, ANNOTATION_TEXT));
    EXPECT_EQ(hit.Bits(), 0x1u);
    // No child of the kind: hit untouched.
    hit = HITTEST(0x4);
    EXPECT_TRUE(!compound->GetSubAnnotationByPoint(PointF(10, 10), 1.0f, ~0ull, &hit, ANNOTATION_PEN));
    EXPECT_EQ(hit.Bits(), 0x4u);
}

TEST(CompoundAnnotation, BodyIsHitOnAChildOrAnywhereInTheSelectionRectangle)
{
    CComPtr<IAnnotation4Base> holder;
    CTestCompound* compound = NewCompound(holder);
    CComPtr<IAnnotation4Base> child = NewProbe(0, 0, 10, 10, ANNOTATION_RASTERIMAGE);
    AsProbe(child)->hitArea = RectF(0, 0, 10, 10);
    AsProbe(child)->hitBits = 0x80;
    compound->Add(child);
    compound->SetBounds(RectF(0, 0, 100, 100));

    // The child answers 0x80, yet the composite reports its own body code 0x2: it only matters
    // that some child was hit.
    EXPECT_EQ(compound->HitTestBody(PointF(5, 5), 1.0f, 0x2).Bits(), 0x2u);
    // Off every child but inside the frame grown by the margin of 10.
    EXPECT_EQ(compound->HitTestBody(PointF(-9, 50), 1.0f, 0x2).Bits(), 0x2u);
    EXPECT_EQ(compound->HitTestBody(PointF(-11, 50), 1.0f, 0x2).Bits(), 0x1u);
}

TEST(CompoundAnnotation, ButtonsOfChildrenAnswerWithTheirCodeAndText)
{
    // Pairs each code with the method that looks for it, so that the three button tests go through
    // the same steps.
    struct Case {
        unsigned long long code;
        HITTEST (CCompoundAnnotation::*test)(unsigned long long, PointF, float, CAtlString&);
    };
    const Case cases[] = {{0x80, &CCompoundAnnotation::HitTestShortcutButton},
                          {0x100, &CCompoundAnnotation::HitTestSoundButton},
                          {0x8000, &CCompoundAnnotation::HitTestLearningObjectButton}};
    for (const Case& c : cases) {
        CComPtr<IAnnotation4Base> holder;
        CTestCompound* compound = NewCompound(holder);
        compound->SetBounds(RectF(0, 0, 100, 100));
        CComPtr<IAnnotation4Base> child = NewProbe(0, 0, 20, 20);
        AsProbe(child)->hitArea = RectF(0, 0, 20, 20);
        AsProbe(child)->hitBits = c.code;
        AsProbe(child)->hitText = L"target";
        CComPtr<IAnnotation4Base> other = NewProbe(0, 0, 20, 20);
        // This child lies on top and is hit as well, but not with the wanted code. The search must
        // go on to the one below and not stop at the first hit.
        AsProbe(other)->hitArea = RectF(0, 0, 20, 20);  // answers 0x2: passed over
        compound->Add(child);
        compound->Add(other);

        CAtlString text;
        EXPECT_EQ((compound->*c.test)(~0ull, PointF(10, 10), 1.0f, text).Bits(), c.code);
        EXPECT_EQ(Str(text), "target");
        // Mirrored: the point (90, 10) of a horizontally flipped composite is
        // (10, 10) in its frame.
        compound->SetFlips(true, false);
        // The flip mirrors about the centre of the 100 wide bounds, so X 90 becomes 10. By the
        // same rule the former point (10, 10) now falls at 90, outside the child.
        EXPECT_EQ((compound->*c.test)(~0ull, PointF(90, 10), 1.0f, text).Bits(), c.code);
        EXPECT_EQ((compound->*c.test)(~0ull, PointF(10, 10), 1.0f, text).Bits(), 0x1u);
    }
}

// The picture is under the point but is of the wrong kind, so it gives no hit. Once a shape lies
// there too the answer is 0x2, and away from both it is 0x1 again.
TEST(CompoundAnnotation, AnswerSelectionAsksOnlyShapes)
{
    CComPtr<IAnnotation4Base> holder;
    CTestCompound* compound = NewCompound(holder);
    CComPtr<IAnnotation4Base> picture = NewProbe(0, 0, 10, 10, ANNOTATION_RASTERIMAGE);
    AsProbe(picture)->hitArea = RectF(0, 0, 10, 10);
    compound->Add(picture);
    EXPECT_EQ(compound->ATSelectAnnotationIfHit(PointF(5, 5)).Bits(), 0x1u);
    CComPtr<IAnnotation4Base> shape = NewProbe(0, 0, 10, 10, ANNOTATION_SHAPE);
    AsProbe(shape)->hitArea = RectF(0, 0, 10, 10);
    compound->Add(shape);
    EXPECT_EQ(compound->ATSelectAnnotationIfHit(PointF(5, 5)).Bits(), 0x2u);
    EXPECT_EQ(compound->ATSelectAnnotationIfHit(PointF(50, 5)).Bits(), 0x1u);
}

// Gives the child, the group and the annotation inside the group the ids 11, 12 and 13, so each
// lookup shows how deep the search went.
TEST(CompoundAnnotation, IdentifiersAreFoundInChildrenAndNestedGroups)
{
    CProbeKindRegistration kinds;
    CComPtr<IAnnotation4Base> holder;
    CTestCompound* compound = NewCompound(holder);
    CComPtr<IAnnotation4Base> child = NewProbe(0, 0, 1, 1);
    child->PutProperty(CLongProp(PROPID_ANNOTATIONID, 11));
    CComPtr<IAnnotation4Base> groupHolder;
    CTestGroup* group = NewGroup(groupHolder);
    group->PutProperty(CLongProp(PROPID_ANNOTATIONID, 12));
    CComPtr<IAnnotation4Base> nested = NewProbe(0, 0, 1, 1);
    nested->PutProperty(CLongProp(PROPID_ANNOTATIONID, 13));
    group->InsertAnnotation(nested, -1);
    compound->Add(child);
    compound->Add(groupHolder);

    EXPECT_TRUE(compound->HasAnnotation(11));
    EXPECT_TRUE(compound->HasAnnotation(13));
    // The nested group is searched in place of its own identifier.
    EXPECT_FALSE(compound->HasAnnotation(12));
    EXPECT_FALSE(compound->HasAnnotation(14));
}

TEST(CompoundAnnotation, ChildListPropertyAndTransparencyForEveryChild)
{
    CComPtr<IAnnotation4Base> holder;
    CTestCompound* compound = NewCompound(holder);
    CComPtr<IAnnotation4Base> first = NewProbe(0, 0, 1, 1);
    CComPtr<IAnnotation4Base> second = NewProbe(0, 0, 1, 1);
    compound->Add(first);
    compound->Add(second);

    CAnnotationArrayPtrProp list(kChildList);
    EXPECT_EQ(compound->GetProperty(&list), S_OK);
    // The property hands out the address of the composite's own array and not a copy, so whoever
    // reads it sees later changes and must not free it.
    EXPECT_EQ(list.m_value, &compound->Children());

    EXPECT_EQ(compound->PutProperty(CLongProp(PROPID_TRANSPARENCY, 100)), S_OK);
    EXPECT_EQ(AsFake(first)->Alpha(), 100);
    EXPECT_EQ(AsFake(second)->Alpha(), 100);
    // Transparency is stored in the composite as well as in the children, so both sides have to be
    // checked.
    EXPECT_EQ(compound->Alpha(), 100);

    // Every other property is the composite's own.
    EXPECT_EQ(compound->PutProperty(CLongProp(PROPID_LOCKFLAGS, 4)), S_OK);
    EXPECT_EQ(AsFake(first)->LockFlags(), 0);
}

// The child in the middle knows no fill colour and is skipped, so it neither spoils the agreement
// on 5 nor counts as a disagreement.
TEST(CompoundAnnotation, CombinedPropertyAgreesFailsOnDisagreementAndMergesFonts)
{
    CComPtr<IAnnotation4Base> holder;
    CTestCompound* compound = NewCompound(holder);
    CComPtr<IAnnotation4Base> a = NewProbe(0, 0, 1, 1, ANNOTATION_RASTERIMAGE);
    CComPtr<IAnnotation4Base> b = NewProbe(0, 0, 1, 1, ANNOTATION_RASTERIMAGE);
    CComPtr<IAnnotation4Base> silent = NewProbe(0, 0, 1, 1, ANNOTATION_RASTERIMAGE);
    compound->Add(a);
    compound->Add(silent);
    compound->Add(b);

    AsProbe(a)->longs[PROPID_FILLCOLOR] = 5;
    AsProbe(b)->longs[PROPID_FILLCOLOR] = 5;
    CLongProp fill(PROPID_FILLCOLOR);
    EXPECT_EQ(compound->GetCombinedProperty(&fill), S_OK);
    EXPECT_EQ(fill.m_value, 5);

    AsProbe(b)->longs[PROPID_FILLCOLOR] = 6;
    // With 5 against 6 the call fails and the property object is left holding the invalid value,
    // not the colour of either child.
    EXPECT_EQ(compound->GetCombinedProperty(&fill), E_FAIL);
    CLongProp invalid(PROPID_FILLCOLOR);
    invalid.SetInvalidValue();
    EXPECT_TRUE(fill.IsEqual(invalid));

    CLongProp unknown(199);
    EXPECT_EQ(compound->GetCombinedProperty(&unknown), E_NOTIMPL);
}

namespace {

// A child that answers its font.
class CFontChild : public CProbeAnnotation
{
public:
    explicit CFontChild(const CFontInfo& font) : CProbeAnnotation(RectF(0, 0, 1, 1), ANNOTATION_TEXT), m_font(font) {}
    // Answers the font only when the property object really is a font property. Any other request
    // goes to the probe, which looks in its preset values.
    HRESULT GetProperty(CAnnProp* property) override
    {
        if (property->m_propertyID == kFont) {
            if (CFontInfoProp* value = dynamic_cast<CFontInfoProp*>(property)) {
                value->m_value = m_font;
                return S_OK;
            }
        }
        return CProbeAnnotation::GetProperty(property);
    }

private:
    CFontInfo m_font;
};

} // namespace

// Fonts are the exception to the rule that differing values fail. They are merged, and fields that
// disagree are marked in m_dwValidFields. The two fonts differ only in their name.
TEST(CompoundAnnotation, DifferentFontsCombineIntoAMixedFont)
{
    CComPtr<IAnnotation4Base> holder;
    CTestCompound* compound = NewCompound(holder);
    CFontInfo arial(CAtlString(L"Arial"), 0, 12.0f, true, false, false, 0);
    CFontInfo times(CAtlString(L"Times"), 0, 12.0f, true, false, false, 0);
    compound->Add(Hold(new CFontChild(arial)));
    compound->Add(Hold(new CFontChild(times)));

    CFontInfoProp font(kFont);
    EXPECT_EQ(compound->GetCombinedProperty(&font), S_OK);
    // The expected value is built with the same Combine the fonts offer, and the second comparison
    // makes sure that merging changed the field mask at all.
    CFontInfo expected(arial);
    expected.Combine(times);
    EXPECT_EQ(font.m_value.m_dwValidFields, expected.m_dwValidFields);
    EXPECT_NE(font.m_value.m_dwValidFields, arial.m_dwValidFields);
}

// While being written, each child takes on the composite's turn: 0 + 30 = 30 and 62 + 30 = 92
// degrees. The change is temporary, so rotation, bounds and rotation point have to be back
// afterwards.
TEST(CompoundAnnotation, SavedChildrenAreTurnedByTheCompositeAndComeBack)
{
    CComPtr<IAnnotation4Base> holder;
    CTestCompound* compound = NewCompound(holder);
    CComPtr<IAnnotation4Base> a = NewProbe(0, 0, 20, 20);
    CComPtr<IAnnotation4Base> b = NewProbe(80, 80, 20, 20);
    AsFake(b)->SetRotation(62.0f);
    // An unusual rotation point, (3, 4), so that a child left with a recalculated point would be
    // noticed.
    AsFake(a)->PutAnnotationRotationPoint(PointF(3, 4));
    compound->Add(a);
    compound->Add(b);
    compound->SetBounds(RectF(0, 0, 100, 100));
    compound->SetRotation(30.0f);

    CComPtr<IORVELXMLWriter> writer;
    IORVELXMLWriter::CreateORVELXMLWriterOnString(&writer);
    EXPECT_EQ(compound->SaveSubAnnotationsToXML(XSAVE_NORMAL, writer), S_OK);

    // Written turned about the composite's centre (50, 50).
    EXPECT_FLOAT_EQ(AsProbe(a)->rotationWhenSaved, 30.0f);
    EXPECT_FLOAT_EQ(AsProbe(b)->rotationWhenSaved, 92.0f);
    PointF expectedCentre(10, 10);
    TransformAroundPoint(expectedCentre, PointF(50, 50), 30.0f);
    RectF savedA = AsProbe(a)->boundsWhenSaved;
    // The box keeps its size of 20 while it is moved, so adding 10 to its corner gives the centre,
    // which must lie where the composite's turn puts it.
    EXPECT_TRUE(Near(PointF(savedA.X + 10, savedA.Y + 10), expectedCentre.X, expectedCentre.Y, 0.001f));

    // And afterwards as before.
    EXPECT_FLOAT_EQ(a->get_Rotation(), 0.0f);
    EXPECT_FLOAT_EQ(b->get_Rotation(), 62.0f);
    EXPECT_TRUE(RectFIs(AsFake(a)->Bounds(), 0, 0, 20, 20, 0.001f));
    EXPECT_TRUE(RectFIs(AsFake(b)->Bounds(), 80, 80, 20, 20, 0.001f));
    EXPECT_TRUE(Near(a->GetAnnotationRotationPoint(), 3, 4));
}

// The composite's kind is the one difference that matters here: a metafile does not pass its turn
// of 30 degrees on, and its children are saved with their own position and rotation.
TEST(CompoundAnnotation, MetafileChildrenAreWrittenUnturned)
{
    CComPtr<IAnnotation4Base> holder;
    CTestCompound* compound = NewCompound(holder, ANNOTATION_METAFILE);
    CComPtr<IAnnotation4Base> a = NewProbe(0, 0, 20, 20);
    compound->Add(a);
    compound->SetBounds(RectF(0, 0, 100, 100));
    compound->SetRotation(30.0f);
    CComPtr<IORVELXMLWriter> writer;
    IORVELXMLWriter::CreateORVELXMLWriterOnString(&writer);
    compound->SaveSubAnnotationsToXML(XSAVE_NORMAL, writer);
    EXPECT_EQ(AsProbe(a)->rotationWhenSaved, 0.0f);
    EXPECT_TRUE(RectFIs(AsProbe(a)->boundsWhenSaved, 0, 0, 20, 20));
}

// S_FALSE from any child outranks a failure, whether it comes before or after it. Without it the
// first failure is returned, so E_OUTOFMEMORY wins over the later E_FAIL.
TEST(CompoundAnnotation, SavingGoesOnAfterFailuresAndReportsOneOrTheFirstFailure)
{
    struct Case {
        HRESULT results[3];
        HRESULT expected;
    };
    const Case cases[] = {
        {{S_OK, S_OK, S_OK}, S_OK},
        {{S_OK, E_OUTOFMEMORY, E_FAIL}, E_OUTOFMEMORY},
        {{E_FAIL, S_FALSE, S_OK}, S_FALSE},
        {{S_FALSE, E_FAIL, S_OK}, S_FALSE},
    };
    for (const Case& c : cases) {
        CComPtr<IAnnotation4Base> holder;
        CTestCompound* compound = NewCompound(holder);
        for (HRESULT result : c.results) {
            CComPtr<IAnnotation4Base> child = NewProbe(0, 0, 1, 1);
            AsProbe(child)->saveResult = result;
            compound->Add(child);
        }
        CComPtr<IORVELXMLWriter> writer;
        IORVELXMLWriter::CreateORVELXMLWriterOnString(&writer);
        EXPECT_EQ(compound->SaveSubAnnotationsToXML(XSAVE_NORMAL, writer), c.expected);
        // Every child has been asked to save exactly once, including those that follow a failure.
        for (size_t i = 0; i < 3; ++i)
            EXPECT_EQ(AsProbe(compound->Children()[i])->saves, 1);
    }
}

// The transform text is taken apart into state: rotate gives the angle and scale(-1,1) a
// horizontal flip only. The two rect elements become children in document order.
TEST(CompoundAnnotation, ReadingTakesTheTransformAndTheChildren)
{
    CProbeKindRegistration kinds;
    CComPtr<IAnnotation4Base> holder;
    CTestCompound* compound = NewCompound(holder);
    TiXmlDocument document;
    document.Parse("<g class='testcompound' qvk_transform='rotate(30.00,5.00,5.00)scale(-1,1)translate(-10,0)'>"
                   "<rect x='1' y='2' width='3' height='4'/><rect x='5' y='6' width='7' height='8'/></g>");
    EXPECT_EQ(compound->LoadFromXML(document.RootElement()), S_OK);
    EXPECT_FLOAT_EQ(compound->get_Rotation(), 30.0f);
    EXPECT_TRUE(compound->FlipHorizontal());
    EXPECT_FALSE(compound->FlipVertical());
    ASSERT_EQ(compound->Children().GetCount(), 2u);
    EXPECT_TRUE(RectFIs(AsFake(compound->Children()[1])->Bounds(), 5, 6, 7, 8));
}

TEST(CompoundAnnotation, RemoveAllReleasesTheChildrenAndKeepsTheBounds)
{
    // Live objects are counted relative to this start value, so that leftovers from elsewhere do
    // not disturb the result. The composite itself is not part of the count, which is why two
    // children give live + 2.
    int live = CFakeAnnotation::LiveCount();
    CComPtr<IAnnotation4Base> holder;
    CTestCompound* compound = NewCompound(holder);
    compound->Add(NewProbe(0, 0, 10, 10));
    compound->Add(NewProbe(20, 20, 10, 10));
    compound->RecalculateBoundingRect(false);
    RectF bounds = compound->Bounds();
    EXPECT_EQ(CFakeAnnotation::LiveCount(), live + 2);
    // The temporary pointers used for adding are gone by now, so the composite holds the last
    // references and the children die at once. The bounds stay until something recalculates them.
    EXPECT_EQ(compound->RemoveAll(), S_OK);
    EXPECT_EQ(CFakeAnnotation::LiveCount(), live);
    EXPECT_TRUE(RectFIs(compound->Bounds(), bounds.X, bounds.Y, bounds.Width, bounds.Height));

    compound->Add(NewProbe(0, 0, 10, 10));
    // Dropping the last reference to the composite must also free a child that was not removed
    // beforehand.
    holder.Release();
    EXPECT_EQ(CFakeAnnotation::LiveCount(), live);
}
