// The ruler's "ruler" element: what it writes, what it reads back, and what
// a page's element table makes of it; and the arc it hands the pen's layer.
#include "MeasuringToolTestSupport.h"

#include "xmlannotation.h"

namespace {

class RulerStorageTest : public RulerTest
{
protected:
    CAtlStringA Saved(IAnnotation4Base* object, XSAVE mode = XSAVE_NORMAL)
    {
        CAtlStringA text;
        EXPECT_EQ(S_OK, CXMLAnnotationHelper::GenerateXMLStringFromAnnotation(object, text, mode));
        return text;
    }
};

TEST_F(RulerStorageTest, WritesItsAttributesInOrderAndTheLengthTruncated)
{
    CURSORACTION action = 0;
    tagINTERACTION_TYPE type = INTERACTION_TYPE_NONE;
    ASSERT_EQ(S_OK, ruler->OnLButtonDown(SDGraphicsContextPtr(), Page(615, 40), 0, 1.0f, action, type));
    ruler->OnMouseMove(0, Page(665.9f, 40), 1.0f);
    ruler->OnLButtonUp(0, PointF(), 1.0f);
    ASSERT_NEAR(650.9f, ruler->GetLogicalLength(), 1e-2f);
    CAtlStringA expected;
    expected.Format("<ruler pointx=\"100.00\" pointy=\"200.00\" width=\"%.2f\" height=\"60.00\" metric=\"1\" "
                    "dualmeasurement=\"1\" logical-width=\"650\"",
                    double(Raw().Width));
    const CAtlStringA text = Saved(ruler);
    EXPECT_EQ(0, text.Find(expected.GetString())) << text.GetString();
    // The same in every mode.
    EXPECT_EQ(0, Saved(ruler, XSAVE_LEGACY_9).Find(expected.GetString()));
}

TEST_F(RulerStorageTest, ReadsBackWhatItWroteButNotTheInteractionMode)
{
    ruler->PutProperty(CLongProp(PROPID_RULER_LENGTH, 700));
    ruler->PutProperty(CLongProp(PROPID_RULER_METRIC, 0));
    ruler->put_Rotation(30.0f, nullptr);
    SetMode(1);
    CComPtr<IAnnotation4Base> again;
    ASSERT_EQ(S_OK, CXMLAnnotationHelper::CreateAnnotationFromXMLText(Saved(ruler).GetString(), nullptr, &again, false));
    ASSERT_TRUE(again);
    ASSERT_EQ(ANNOTATION_RULER, again->GetAnnotationType());
    CoAnnotationRuler* loaded = static_cast<CoAnnotationRuler*>(again.p);
    EXPECT_FALSE(loaded->IsMetric());
    EXPECT_TRUE(loaded->IsDualMeasurement());
    EXPECT_EQ(700.0f, loaded->GetLogicalLength());
    EXPECT_NEAR(30.0f, loaded->get_Rotation(), 1e-3f);
    EXPECT_EQ(3, loaded->GetInteractionMode());
    RectF raw;
    loaded->get_RawPosition(&raw);
    ExpectRectNear(raw, Raw().X, Raw().Y, Raw().Width, Raw().Height, 0.01f);
}

TEST_F(RulerStorageTest, MissingAndEmptyAttributes)
{
    struct Case {
        const char* xml;
        HRESULT result;
        bool metric, dual;
    } cases[] = {
        {"<ruler pointx='1' pointy='2' width='300' height='40' logical-width='400'/>", S_OK, true, false},
        {"<ruler pointx='1' pointy='2' width='300' height='40' logical-width='400' metric='0' dualmeasurement='1'/>",
         S_OK, false, true},
        {"<ruler pointx='1' pointy='2' width='300' height='40' logical-width='400' metric='' dualmeasurement=''/>",
         S_OK, true, false},
        {"<ruler pointy='2' width='300' height='40' logical-width='400'/>", E_INVALIDARG, true, false},
        {"<ruler pointx='1' width='300' height='40' logical-width='400'/>", E_INVALIDARG, true, false},
        {"<ruler pointx='1' pointy='2' height='40' logical-width='400'/>", E_INVALIDARG, true, false},
        {"<ruler pointx='1' pointy='2' width='300' logical-width='400'/>", E_INVALIDARG, true, false},
        {"<ruler pointx='1' pointy='2' width='300' height='40'/>", E_INVALIDARG, true, false},
        {"<ruler pointx='' pointy='2' width='300' height='40' logical-width='400'/>", E_FAIL, true, false},
        {"<ruler pointx='1' pointy='2' width='300' height='40' logical-width=''/>", E_FAIL, true, false},
        // Every unit conversion divides by the size: a ruler without one is refused.
        {"<ruler pointx='1' pointy='2' width='0' height='40' logical-width='400'/>", E_INVALIDARG, true, false},
        {"<ruler pointx='1' pointy='2' width='300' height='-4' logical-width='400'/>", E_INVALIDARG, true, false},
        {"<ruler pointx='1' pointy='2' width='nan' height='40' logical-width='400'/>", E_INVALIDARG, true, false},
    };
    for (const Case& c : cases) {
        ruler = MakeRuler(RectF(100.0f, 200.0f, 465.0f, 60.0f), 0.0f, false);
        EXPECT_EQ(c.result, Load(c.xml)) << c.xml;
        EXPECT_EQ(c.metric, ruler->IsMetric()) << c.xml;
        EXPECT_EQ(c.dual, ruler->IsDualMeasurement()) << c.xml;
        if (c.result == S_OK) {
            ExpectRectNear(Raw(), 1, 2, 300, 40);
            EXPECT_EQ(400.0f, ruler->GetLogicalLength());
        } else {
            ExpectRectNear(Raw(), 100, 200, 465, 60);
            EXPECT_EQ(600.0f, ruler->GetLogicalLength()) << c.xml;
        }
    }
}

// The length is drawn tick by tick: one that no drag gives is brought into
// the range that the ruler's own changes keep.
TEST_F(RulerStorageTest, ALoadedLengthIsKeptWithinTheRulersRange)
{
    struct Case {
        const char* length;
        float kept;
    } cases[] = {{"90", 90}, {"89", 90}, {"-20", 90}, {"0", 90}, {"100000", 100000}, {"2000000000", 100000}};
    for (const Case& c : cases) {
        CAtlStringA xml;
        xml.Format("<ruler pointx='1' pointy='2' width='300' height='40' logical-width='%s'/>", c.length);
        ASSERT_EQ(S_OK, Load(xml.GetString())) << c.length;
        EXPECT_EQ(c.kept, ruler->GetLogicalLength()) << c.length;
    }
}

TEST_F(RulerStorageTest, ThePagesElementTableMakesRulers)
{
    CComPtr<IAnnotation4Base> made;
    ASSERT_EQ(S_OK, CXMLAnnotationHelper::CreateAnnotationFromXMLText(
                        "<ruler pointx='5' pointy='6' width='465' height='60' logical-width='600'/>", nullptr, &made,
                        false));
    ASSERT_TRUE(made);
    EXPECT_EQ(ANNOTATION_RULER, made->GetAnnotationType());
    CComPtr<IAnnotation4Base> refused;
    EXPECT_EQ(E_FAIL, CXMLAnnotationHelper::CreateAnnotationFromXMLText(
                          "<ruler pointx='5' pointy='6' width='465' height='60'/>", nullptr, &refused, false));
    EXPECT_FALSE(refused);
}

// The pen's layer draws nothing for an object of width 0 and passes the
// press on to the ruler: the ruler hands it an empty arc.
TEST_F(RulerStorageTest, APenPressOnTheRulersOwnZoneGetsAnEmptyArc)
{
    struct Case {
        float x, y;
        bool arc;
    } cases[] = {{615, 40, true}, {60, 40, true}, {300, 15, true}, {300, 3, false}, {300, 78, false}};
    for (const Case& c : cases) {
        PointF point = Page(c.x, c.y);
        const PointF before = point;
        tagINTERACTION_TYPE type = INTERACTION_TYPE_MOVE;
        CURSORACTION action = 1;
        CComPtr<IAnnotation4Base> made = ruler->CreateAnnotation(point, PenModel(), type, action);
        EXPECT_EQ(c.arc, bool(made)) << c.x << "," << c.y;
        ExpectPointNear(point, before.X, before.Y, 0.0f);
        EXPECT_EQ(INTERACTION_TYPE_MOVE, type);
        EXPECT_EQ(1, action);
        if (made) {
            EXPECT_EQ(ANNOTATION_SHAPE, made->GetAnnotationType());
            RectF raw;
            made->get_RawPosition(&raw);
            EXPECT_EQ(0.0f, raw.Width);
        }
        ruler->ConstrainPointEnd(point);
    }
}

} // namespace
