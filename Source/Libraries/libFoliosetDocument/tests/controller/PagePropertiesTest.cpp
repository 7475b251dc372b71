/*
 * Drives the page controller's property, display, division and label calls on objects placed in a
 * model, then checks return codes, model state and the event strings recorded by the fixture. Most
 * tests place their objects, call Reset() and then make the controller call, so the events and the
 * dirty flag they assert on come from that call alone. Values that must already be there are
 * written straight to the object, past the controller. The CPageObject subclasses and the choice
 * fixture supply objects with a known response, so that the expected events and counts can be
 * worked out by hand.
 */
#include <cmath>

#include "AnnotationFactory.h"
#include "BrushProperties.h"
#include "IAnnotation4List.h"
#include "PageEditingTestSupport.h"
#include "TableBasicProperties.h"
#include "TextSpansLinux.h"
#include "annotationhelper.h"

namespace {

using PagePropertiesTest = PageEditingTest;

// A table whose whole format is one record: fill colour changes it.
class CFormatTable : public CPageObject
{
public:
    CFormatTable() : CPageObject(ANNOTATION_TABLE) {}
    HRESULT GetProperty(CAnnProp* property) override
    {
        // A request for the record gets the whole format copied out, so the caller holds a
        // snapshot that later colour changes don't touch.
        if (CTableBasicProperties* record = PropAs<CTableBasicProperties>(property)) {
            record->CopyFrom(format);
            return S_OK;
        }
        return CPageObject::GetProperty(property);
    }
    HRESULT StoreProperty(const CAnnProp& property) override
    {
        // Only the fill colour ends up inside the record. A request for one colour therefore
        // alters the value that GetProperty hands out as a CTableBasicProperties.
        if (property.m_propertyID == PROPID_FILLCOLOR) {
            format.m_commonProperty.SetSolidFillBackground(PropAs<CColorProp>(property)->m_value);
            return S_OK;
        }
        return CPageObject::StoreProperty(property);
    }
    CTableBasicProperties format;
};

// A shape that may be divided into the number of parts it is told to make
// (or into none).
class CDivisibleShape : public CPageObject
{
public:
    // With false the shape still allows division but yields no parts, which is the case where the
    // original has to stay on the page.
    explicit CDivisibleShape(bool delivers = true) : CPageObject(ANNOTATION_SHAPE), m_delivers(delivers) {}
    bool IsShapeDivisionAllowed() override { return true; }
    void DivideShape(unsigned parts, CAtlArray<CComPtr<IAnnotation4Base>>& pieces) override
    {
        // m_delivers sits in the loop condition, so a barren shape leaves pieces untouched;
        // otherwise parts = 3 adds three new shapes.
        for (unsigned i = 0; m_delivers && i < parts; ++i)
            pieces.Add(AsBase(MakeObject(ANNOTATION_SHAPE)));
    }

private:
    bool m_delivers;
};

CComPtr<IAnnotation4Base> MakeText(const wchar_t* text)
{
    CFontInfo font;
    return CTextHelper::CreateTextAnnotation(CAtlString(text), &font, nullptr, 800, 600, false);
}

// The result of GetProperty is not checked, so a failed read shows up only as an unexpected number
// in the caller's comparison.
LONG Transparency(IAnnotation4Base* object)
{
    CLongProp value(PROPID_TRANSPARENCY);
    object->GetProperty(&value);
    return value.m_value;
}

TEST_F(PagePropertiesTest, AnEqualValueChangesNothingButMarksThePageDirty)
{
    const ANNOTATION_ID id = Place();
    // Set directly on the object, so that the controller's request for 90 meets a value that is
    // already 90.
    model->FindInMasterList(id)->PutProperty(CLongProp(PROPID_TRANSPARENCY, 90));
    Reset();
    // 5 is a marker: finding -1 afterwards proves that the call wrote the out parameter even
    // though nothing was replaced.
    ANNOTATION_ID replacement = 5;
    EXPECT_EQ(controller->PutAnnotationProperty(id, CLongProp(PROPID_TRANSPARENCY, 90), &replacement, POINTER_ID(1)),
              S_OK);
    EXPECT_EQ(replacement, -1);
    EXPECT_TRUE(events.empty());
    EXPECT_TRUE(controller->IsDirty());
}

TEST_F(PagePropertiesTest, AChangeInPlaceAnnouncesOldAndNewValue)
{
    const ANNOTATION_ID id = Place(RectF(10, 10, 20, 20));
    model->FindInMasterList(id)->PutProperty(CLongProp(PROPID_TRANSPARENCY, 90));
    Reset();
    ANNOTATION_ID replacement = 5;
    EXPECT_EQ(controller->PutAnnotationProperty(id, CLongProp(PROPID_TRANSPARENCY, 40), &replacement, POINTER_ID(2)),
              S_OK);
    EXPECT_EQ(replacement, -1);
    EXPECT_EQ(Transparency(model->FindInMasterList(id)), 40);
    // Entries 1 and 4 are counted but not compared. The redraws cover [0,0,800,6000], far more
    // than the 20 by 20 object that changed.
    ASSERT_EQ(events.size(), 6u);
    EXPECT_EQ(events[0], "redraw [0,0,800,6000]");
    EXPECT_EQ(events[2], "redraw [0,0,800,6000]");
    // The final 2 is the pointer id passed in the call, so listeners can tell which pointer caused
    // the change.
    EXPECT_EQ(events[3], "property " + std::to_string(id) + " #4 by 2");
    EXPECT_EQ(events[5], "changed page");
    // The old and new values must be separate copies: if both referred to the live property, each
    // would read 40.
    EXPECT_EQ(PropAs<CLongProp>(changedFrom[0].get())->m_value, 90);
    EXPECT_EQ(PropAs<CLongProp>(changedTo[0].get())->m_value, 40);
}

TEST_F(PagePropertiesTest, FailuresReportWhatTheyShould)
{
    ANNOTATION_ID replacement = 5;
    Reset();
    // No object has id 4242. The call fails without any event, yet it still resets replacement to
    // -1 and marks the page dirty.
    EXPECT_EQ(controller->PutAnnotationProperty(4242, CLongProp(PROPID_TRANSPARENCY, 1), &replacement, POINTER_ID(1)),
              E_INVALIDARG);
    EXPECT_EQ(replacement, -1);
    EXPECT_TRUE(controller->IsDirty());
    EXPECT_TRUE(events.empty());

    // A property the object does not hold: repainted, not announced, still 0.
    const ANNOTATION_ID id = Place();
    Reset();
    // The out parameter is optional, so nullptr is passed here.
    EXPECT_EQ(controller->PutAnnotationProperty(id, CStringProp(76, CAtlString(L"<q/>")), nullptr, POINTER_ID(1)),
              S_OK);
    EXPECT_TRUE(Events("property").empty());
    EXPECT_EQ(events.back(), "changed page");
}

TEST_F(PagePropertiesTest, AGroupKeepsObjectLevelValuesAndHandsTheRestToItsMembers)
{
    CComPtr<CPageObject> a = Make(), b = Make();
    CComPtr<IAnnotation4List> list = CreateCollectionObject(nullptr);
    list->InsertAnnotation2(a.p, -1);
    list->InsertAnnotation2(b.p, -1);
    const ANNOTATION_ID group = PlaceObject(PageObjects::Query<IAnnotation4Base>(list, UUID_IAnnotation4Base));
    CStringProp link(PROPID_LINK, CAtlString(L"http://example.org/"));
    CLongProp transparency(PROPID_TRANSPARENCY, 33);
    // The array holds plain pointers to the local properties, which must therefore outlive the
    // call.
    CAtlArray<CAnnProp*> values;
    values.Add(&link);
    values.Add(&transparency);
    ANNOTATION_ID replacement = 5;
    EXPECT_EQ(controller->PutAnnotationProperties(group, values, &replacement, POINTER_ID(1)), S_OK);
    EXPECT_EQ(replacement, -1);
    CStringProp read(PROPID_LINK);
    model->FindInMasterList(group)->GetProperty(&read);
    EXPECT_EQ(Text(read.m_value), "http://example.org/");
    // Emptied first, because a member without a link may leave the buffer alone and the group's
    // link would then be mistaken for the member's.
    read.m_value.Empty();
    a->GetProperty(&read);
    EXPECT_TRUE(read.m_value.IsEmpty());
    EXPECT_EQ(Transparency(a), 33);
    EXPECT_EQ(Transparency(b), 33);
}

TEST_F(PagePropertiesTest, ATextIsReplacedByAChangedCloneThatKeepsItsId)
{
    CComPtr<IAnnotation4Base> text = MakeText(L"Hello");
    ASSERT_TRUE(text != nullptr);
    const ANNOTATION_ID id = PlaceObject(text);
    Reset();
    ANNOTATION_ID replacement = 5;
    // The clone takes over the id and the original object moves to a new one, so ids held by
    // callers lead to the changed text.
    EXPECT_EQ(controller->PutAnnotationProperty(id, CColorProp(PROPID_LINECOLOR, 0x0000FF), &replacement,
                                                POINTER_ID(2)),
              S_OK);
    EXPECT_EQ(replacement, id);
    CComPtr<IAnnotation4Base> now = model->FindInMasterList(id);
    EXPECT_TRUE(now.p != text.p);
    // Read after the call, through the pointer to the original object, which by now carries its
    // new id.
    const ANNOTATION_ID fresh = IdOf(text);
    EXPECT_NE(fresh, id);
    EXPECT_TRUE(model->FindInMasterList(fresh).p == text.p);  // kept for undo
    EXPECT_TRUE(model->IsInForegroundList(id));
    EXPECT_FALSE(model->IsInForegroundList(fresh));
    // The order is new id of the original, then id of the clone: if id were 7 and fresh 8, the
    // text would be "replaced 8>7 in -1".
    EXPECT_EQ(Events("replaced"), std::vector<std::string>{"replaced " + std::to_string(fresh) + ">" +
                                                           std::to_string(id) + " in -1"});
    CColorProp colour(PROPID_LINECOLOR);
    now->GetProperty(&colour);
    EXPECT_EQ(colour.m_value, 0x0000FFu);
}

TEST_F(PagePropertiesTest, ARequestedTransparencySurvivesAReplacement)
{
    CComPtr<IAnnotation4Base> text = MakeText(L"Hello");
    // The original starts at 200. If its transparency were carried over to the clone after the
    // requested values were applied, the result would be 200 instead of 50.
    text->PutProperty(CLongProp(PROPID_TRANSPARENCY, 200));
    const ANNOTATION_ID id = PlaceObject(text);
    // The line colour is what makes the text be replaced; the transparency travels in the same
    // batch.
    CColorProp colour(PROPID_LINECOLOR, 0x00FF00);
    CLongProp transparency(PROPID_TRANSPARENCY, 50);
    CAtlArray<CAnnProp*> values;
    values.Add(&colour);
    values.Add(&transparency);
    ANNOTATION_ID replacement = -1;
    controller->PutAnnotationProperties(id, values, &replacement, POINTER_ID(1));
    EXPECT_EQ(replacement, id);
    EXPECT_EQ(Transparency(model->FindInMasterList(id)), 50);
}

TEST_F(PagePropertiesTest, ATablesFormatValuesAreAlwaysAppliedAndAnnouncedWhole)
{
    CComPtr<CFormatTable> table;
    table.Attach(new CFormatTable);
    const ANNOTATION_ID id = PlaceObject(table);
    // The second round sends the colour the table already has. For a plain property that gives no
    // events, but here the announcement must come again.
    for (int round = 0; round < 2; ++round) {
        Reset();
        controller->PutAnnotationProperty(id, CColorProp(PROPID_FILLCOLOR, 0x123456), nullptr, POINTER_ID(1));
        ASSERT_EQ(Events("property"), std::vector<std::string>{"property " + std::to_string(id) + " #83 by 1"});
        const CTableBasicProperties* announced = PropAs<CTableBasicProperties>(changedTo[0].get());
        const Color fill = announced->m_commonProperty.GetBkBrush().m_SolidBrush.m_Color;
        // The property stores the colour as 0x00BBGGRR and GetValue returns 0xAARRGGBB, so
        // 0x123456 (blue 12, green 34, red 56) reads as 0x563412. The mask drops alpha.
        EXPECT_EQ(fill.GetValue() & 0x00FFFFFFu, 0x563412u);
    }
}

TEST_F(PagePropertiesTest, AFillWithoutIdGetsAFreshOneOutsideThemeDesign)
{
    CComPtr<IAnnotation4Base> shape = CreateAnnotationObject(ANNOTATION_SHAPE, nullptr);
    ASSERT_TRUE(shape != nullptr);
    const ANNOTATION_ID id = PlaceObject(shape);
    SDBrushConfigure fill;
    fill.m_eBrushType = SDBrushTypeHatchFill;
    fill.m_nID = -1;
    CBrushProperties value(81, fill);
    CAtlArray<CAnnProp*> values;
    values.Add(&value);
    controller->PutAnnotationProperties(id, values, nullptr, POINTER_ID(1));
    // The check reads the caller's own property: the controller writes the new id back into the
    // value it was given.
    EXPECT_NE(value.m_value.m_nID, -1);
}

TEST_F(PagePropertiesTest, FindingByValueCountsIdsAlreadyInTheList)
{
    const ANNOTATION_ID a = Place(), b = Place(), c = Place();
    model->FindInMasterList(a)->PutProperty(CLongProp(PROPID_TRANSPARENCY, 77));
    model->FindInMasterList(c)->PutProperty(CLongProp(PROPID_TRANSPARENCY, 77));
    CAtlArray<ANNOTATION_ID> found;
    EXPECT_TRUE(controller->FindAnnotationsWithProperty(CLongProp(PROPID_TRANSPARENCY, 77), found));
    EXPECT_EQ(found.GetCount(), 2u);
    CAtlArray<ANNOTATION_ID> none;
    EXPECT_FALSE(controller->FindAnnotationsWithProperty(CLongProp(PROPID_TRANSPARENCY, 12), none));
    CAtlArray<ANNOTATION_ID> given = Ids({b});
    // No object has the value 12, yet the result is true because the list already held b. The
    // return value says whether the list ends up non-empty, not whether this search matched.
    EXPECT_TRUE(controller->FindAnnotationsWithProperty(CLongProp(PROPID_TRANSPARENCY, 12), given));
}

TEST_F(PagePropertiesTest, DisplayTogglesOnlyRedraw)
{
    const ANNOTATION_ID a = Place();
    // The unknown id 4242 must be skipped without disturbing the redraws for a.
    CAtlArray<ANNOTATION_ID> ids = Ids({a, 4242});
    Reset();
    controller->ToggleVertexDisplay(ids);
    controller->ToggleInteriorAngleDisplay(ids);
    EXPECT_FALSE(controller->IsDirty());
    // The two kinds add up to the total, so no other kind of event was sent.
    EXPECT_EQ(events.size(), Events("redraw").size() + Events("changed").size());
    EXPECT_EQ(Events("redraw").size(), 4u);
}

TEST_F(PagePropertiesTest, EachDividedShapeIsOneUndoStep)
{
    std::vector<int> started;
    document.GetNotifier()->CommandStarting.addEventListener([&](tagUNDOREDOTYPE type) { started.push_back(type); },
                                                             ListenerPriority::Normal);
    CComPtr<CPageObject> first, second, barren;
    first.Attach(new CDivisibleShape);
    second.Attach(new CDivisibleShape);
    barren.Attach(new CDivisibleShape(false));
    const ANNOTATION_ID a = PlaceObject(first), b = PlaceObject(second), plain = Place(), c = PlaceObject(barren);
    CAtlArray<ANNOTATION_ID> ids = Ids({a, plain, b, c});
    controller->DivideShape(ids, 3);
    // Three command starts for four ids: the division runs as separate commands, not as one for
    // the whole call.
    EXPECT_EQ(started, (std::vector<int>{109, 109, 109}));
    EXPECT_FALSE(model->IsInForegroundList(a));
    EXPECT_FALSE(model->IsInForegroundList(b));
    EXPECT_TRUE(model->IsInForegroundList(plain));
    EXPECT_TRUE(model->IsInForegroundList(c));  // delivered no parts: kept
    // The 2 are plain and c, which stay; the 6 are the two divided shapes times three parts each.
    EXPECT_EQ(model->GetForegroundAnnotationCount(), 2u + 6u);
}

// A choice whose children are its label and its content.
class PageChoiceLabelTest : public PageEditingTest
{
protected:
    PageChoiceLabelTest()
    {
        label = MakeText(L"A");
        label->put_RawPosition(RectF(100, 50, 20, 30));
        content = Make(ANNOTATION_SHAPE, RectF(130, 50, 200, 30));
        CComPtr<IAnnotation4List> list = CreateCollectionObject(nullptr);
        // An index of -1 appends, so the label becomes child 0 and the content child 1. The tests
        // fetch the label by index 0 and depend on this order.
        list->InsertAnnotation2(label, -1);
        list->InsertAnnotation2(content.p, -1);
        choice = PageObjects::Query<IAnnotation4Base>(list, UUID_IAnnotation4Base);
        PlaceObject(choice);
        // Read back after placing, so the tests compare with the position the text really has
        // rather than with the numbers requested above.
        label->get_RawPosition(&old);
        Reset();
    }

    RectF old;
    // Keeps the first label alive after it is replaced, so the pointer comparison can't be fooled
    // by a new object at the same address.
    CComPtr<IAnnotation4Base> label;
    CComPtr<CPageObject> content;
    CComPtr<IAnnotation4Base> choice;
};

TEST_F(PageChoiceLabelTest, TheNewLabelTakesTheOldHeightAndTheContentFollows)
{
    controller->SetDisplayLabel(choice, CAtlString(L"B"));
    CComPtr<IAnnotation4Base> now = PageObjects::ListOf(choice)->GetSubAnnotationByIndex(0);
    ASSERT_TRUE(now.p != label.p);
    RectF r;
    now->get_RawPosition(&r);
    EXPECT_EQ(r.X, old.X);
    EXPECT_EQ(r.Y, old.Y);
    EXPECT_NEAR(r.Height, old.Height, 0.01) << Text(r) << Text(old);
    EXPECT_GT(content->Bounds().X, old.X);
    // The width stays at 200 while X may move: the content is shifted to follow the label, not
    // scaled with it.
    EXPECT_NEAR(content->Bounds().Width, 200, 0.01);
    EXPECT_EQ(Events("replaced").size(), 1u);
    EXPECT_TRUE(controller->IsDirty());
}

TEST_F(PageChoiceLabelTest, AnEmptyLabelLeavesEveryPositionANumber)
{
    controller->SetDisplayLabel(choice, CAtlString());
    RectF r;
    PageObjects::ListOf(choice)->GetSubAnnotationByIndex(0)->get_RawPosition(&r);
    // isfinite rejects both NaN and infinity, which a division by a zero text extent would produce
    // when the label is fitted to the old height.
    EXPECT_TRUE(std::isfinite(r.Width));
    EXPECT_TRUE(std::isfinite(content->Bounds().X));
    EXPECT_TRUE(std::isfinite(content->Bounds().Width));
}

}  // namespace
