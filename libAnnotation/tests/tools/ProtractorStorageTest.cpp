// The protractor's "protractor" element, its properties, the rim arc it
// makes for a pen stroke and the copy of the marked angle it puts on the
// page; each made object is checked as written, parsed back.
#include "ProtractorTestSupport.h"

#include <string>

#include "AtlStringBuffer.h"
#include "SDGraphicsContext.h"
#include "MathUtilities.h"
#include "layoutmanager.h"

namespace {

// Overrides just the locale query, so a test can fix the language that the angle label is written
// in. Everything else comes from CGenericGUILang.
class CFixedLanguage : public CGenericGUILang
{
public:
    explicit CFixedLanguage(const wchar_t* locale) : m_locale(locale) {}
    CAtlString GetCurrentUserLanguageLocaleID4ICU() const override { return m_locale; }

private:
    CAtlString m_locale;
};

class ProtractorStorageTest : public ProtractorTest
{
protected:
    // The test framework runs this even after a failed ASSERT ends a test early, so a replaced
    // language does not leak into the next test. Without a SetLanguage call there is nothing saved
    // and the global is left alone.
    void TearDown() override
    {
        if (m_savedLanguage)
            CBasicLayoutManager::m_pGUILang = *m_savedLanguage;
    }

    // The caller keeps ownership of the language. It must stay alive for as long as code under
    // test may ask for the locale.
    void SetLanguage(CFixedLanguage* language)
    {
        // Saves on the first call and not on later ones. A test that switches twice would
        // otherwise save its own first fake and TearDown would put that back.
        if (!m_savedLanguage)
            m_savedLanguage.reset(new IGUILang*(CBasicLayoutManager::m_pGUILang));
        CBasicLayoutManager::m_pGUILang = language;
    }

    // The rim arc for a pen press at protractor units, as written.
    boost::shared_ptr<TiXmlDocument> RimArc(float x, float y, CComPtr<IAnnotation4Base>* made = nullptr)
    {
        // The point, type and action are named variables because CreateAnnotation works on the
        // caller's own type and action. The type starts as RESIZE on purpose: finding NONE
        // afterwards proves the call reset it, while the action has to keep the 1 it came with.
        PointF at = Page(x, y);
        tagINTERACTION_TYPE type = INTERACTION_TYPE_RESIZE;
        CURSORACTION action = 1;
        CComPtr<IAnnotation4Base> arc = protractor->CreateAnnotation(at, PenModel(), type, action);
        // EXPECT rather than ASSERT, since an ASSERT returns without a value and so cannot stand
        // in a function that returns one.
        EXPECT_TRUE(arc);
        EXPECT_EQ(INTERACTION_TYPE_NONE, type);
        EXPECT_EQ(1, action);
        if (made)
            *made = arc;
        // On failure the caller gets an empty document, not a null pointer. It can still call
        // RootElement(), gets null from it and stops at its own ASSERT instead of crashing here.
        return arc ? SavedElement(arc) : boost::shared_ptr<TiXmlDocument>(new TiXmlDocument());
    }

    // Reads one numeric attribute. A null element is treated like a missing attribute: the test is
    // marked as failed with the attribute's name and -1 is returned, so the remaining checks can
    // still run and report.
    static float Number(TiXmlElement* element, const char* name)
    {
        const char* text = element ? element->Attribute(name) : nullptr;
        EXPECT_TRUE(text != nullptr) << name;
        return text ? std::strtof(text, nullptr) : -1.0f;
    }

    // Owns a heap cell that holds the old pointer, not the language object itself. The extra level
    // tells "nothing saved yet" from "the saved pointer was null", and resetting it never deletes
    // a language.
    std::unique_ptr<IGUILang*> m_savedLanguage;
};

TEST_F(ProtractorStorageTest, WritesItsAttributesInOrder)
{
    // The arguments are left, top, right and bottom, while the XML holds a size: 312.5 - 12.5 =
    // 300 wide and 202 - 40 = 162 high. That is the height of a semicircle 300 wide, at 0.54 of
    // the width.
    protractor->put_RawPosition(12.5f, 40.0f, 312.5f, 202.0f, false);
    CAtlStringA text;
    ASSERT_EQ(S_OK, CXMLAnnotationHelper::GenerateXMLStringFromAnnotation(protractor, text, XSAVE_NORMAL));
    // Find must return 0, so the element has to open the text and the attributes must come in
    // exactly this order with two decimals. Any attributes after semi-circle are left open.
    EXPECT_EQ(0, text.Find("<protractor pointx=\"12.50\" pointy=\"40.00\" width=\"300.00\" height=\"162.00\" "
                           "semi-circle=\"1\""))
        << text.GetString();
    Use(Make(false, 0, 0, 400));
    ASSERT_EQ(S_OK, CXMLAnnotationHelper::GenerateXMLStringFromAnnotation(protractor, text, XSAVE_LEGACY_9));
    EXPECT_NE(-1, text.Find("semi-circle=\"0\"")) << text.GetString();
}

TEST_F(ProtractorStorageTest, RoundTripKeepsFormAndPlaceButNotTheArms)
{
    // None of these values is the fixture's usual one, so a loaded object that merely kept its
    // defaults would fail the checks on form, place and rotation below.
    Use(Make(false, 50, 60, 300, 42.5f));
    protractor->SetArmAngles(30, -60);
    CToolDriver driver(protractor);
    // Showing the arms takes both steps, a hit test on the inner disc and a release at the same
    // spot. The arms must be showing before the save, or the later check that they are hidden
    // would prove nothing about loading.
    driver.HitTest(Page(0, 50), CToolDriver::OBJECT_PRESS);
    Release(Page(0, 50));
    ASSERT_TRUE(protractor->AreArmsShown());
    CAtlStringA text;
    ASSERT_EQ(S_OK, CXMLAnnotationHelper::GenerateXMLStringFromAnnotation(protractor, text, XSAVE_NORMAL));
    CComPtr<IAnnotation4Base> again;
    ASSERT_EQ(S_OK, CXMLAnnotationHelper::CreateAnnotationFromXMLText(text.GetString(), nullptr, &again, false));
    ASSERT_TRUE(again);
    ASSERT_EQ(ANNOTATION_PROTRACTOR, again->GetAnnotationType());
    // The type check above makes this cast valid. The pointer is borrowed, and "again" keeps the
    // object alive to the end of the test.
    CoAnnotationProtractor* loaded = static_cast<CoAnnotationProtractor*>(again.p);
    EXPECT_FALSE(loaded->IsSemiCircle());
    EXPECT_FALSE(loaded->AreArmsShown());
    EXPECT_EQ(0, loaded->GetFirstArmAngle());
    EXPECT_EQ(0, loaded->GetSecondArmAngle());
    EXPECT_NEAR(42.5f, loaded->get_Rotation(), 1e-3f);
    RectF raw;
    loaded->get_RawPosition(&raw);
    ExpectRectNear(raw, 50, 60, 300, 300, 0.01f);
}

TEST_F(ProtractorStorageTest, MissingEmptyAndOddAttributes)
{
    // One row for each form of input. An accepted row gives the rectangle from the XML, and a
    // refused one gives 100, 100, 400 by 216, the place the object had before loading. A missing
    // or empty semi-circle leaves a semicircle, while a word that is not a number, such as 'yes',
    // gives a full circle.
    struct Case {
        const char* xml;
        HRESULT result;
        bool semicircle;
        RectF raw;  // what the object stands on afterwards
    } cases[] = {
        {"<protractor pointx='1' pointy='2' width='300' height='162'/>", S_OK, true, RectF(1, 2, 300, 162)},
        {"<protractor pointx='1' pointy='2' width='300' height='300' semi-circle='0'/>", S_OK, false,
         RectF(1, 2, 300, 300)},
        {"<protractor pointx='1' pointy='2' width='300' height='162' semi-circle=''/>", S_OK, true,
         RectF(1, 2, 300, 162)},
        {"<protractor pointx='1' pointy='2' width='300' height='162' semi-circle='yes'/>", S_OK, false,
         RectF(1, 2, 300, 162)},
        // The stored height stays even when it does not fit the form.
        {"<protractor pointx='1' pointy='2' width='300' height='100' semi-circle='0'/>", S_OK, false,
         RectF(1, 2, 300, 100)},
        {"<protractor pointy='2' width='300' height='162'/>", E_INVALIDARG, true, RectF(100, 100, 400, 216)},
        {"<protractor pointx='1' pointy='2' width='300'/>", E_INVALIDARG, true, RectF(100, 100, 400, 216)},
        {"<protractor pointx='1' pointy='2' width='' height='162'/>", E_FAIL, true, RectF(100, 100, 400, 216)},
        // Every unit conversion divides by the size: none is refused.
        {"<protractor pointx='1' pointy='2' width='0' height='162'/>", E_INVALIDARG, true, RectF(100, 100, 400, 216)},
        {"<protractor pointx='1' pointy='2' width='300' height='-5'/>", E_INVALIDARG, true,
         RectF(100, 100, 400, 216)},
    };
    for (const Case& c : cases) {
        // Each row starts from a new semicircle, so neither the form nor the place left by an
        // earlier row can make a later one pass.
        Use(Make(true, 100, 100, 400));
        EXPECT_EQ(c.result, Load(c.xml)) << c.xml;
        EXPECT_EQ(c.semicircle, protractor->IsSemiCircle()) << c.xml;
        ExpectRectNear(Raw(), c.raw.X, c.raw.Y, c.raw.Width, c.raw.Height, 1e-3f);
    }
}

TEST_F(ProtractorStorageTest, PropertiesStoreAndSwitchTheForm)
{
    EXPECT_EQ(S_OK, protractor->PutProperty(CLongProp(114, 7)));
    EXPECT_EQ(S_OK, protractor->PutProperty(CLongProp(115, -3)));
    CLongProp value(114);
    EXPECT_EQ(S_OK, protractor->GetProperty(&value));
    EXPECT_EQ(7, value.m_value);
    value.SetPropertyID(115);
    // The same CLongProp is used again under another ID and still holds 7 from the read before.
    // Getting -3 shows that GetProperty really wrote the value, and that the two properties are
    // stored apart.
    EXPECT_EQ(S_OK, protractor->GetProperty(&value));
    EXPECT_EQ(-3, value.m_value);

    // Switching the form keeps the width and derives a new height from it: a full circle 400 wide
    // is 400 high, and a semicircle is 400 * 0.54 = 216 high.
    EXPECT_EQ(S_OK, protractor->PutProperty(CLongProp(PROPID_PROTRACTOR_SEMICIRCLE, 0)));
    EXPECT_FALSE(protractor->IsSemiCircle());
    EXPECT_NEAR(400.0f, Raw().Height, 1e-3f);
    value.SetPropertyID(PROPID_PROTRACTOR_SEMICIRCLE);
    EXPECT_EQ(S_OK, protractor->GetProperty(&value));
    EXPECT_EQ(0, value.m_value);
    // The same truth changes nothing.
    EXPECT_EQ(S_OK, protractor->PutProperty(CLongProp(PROPID_PROTRACTOR_SEMICIRCLE, 0)));
    EXPECT_FALSE(protractor->IsSemiCircle());
    // Any nonzero number counts as true, not just 1. The checks that follow look at the form and
    // the height, not at the number that is read back.
    EXPECT_EQ(S_OK, protractor->PutProperty(CLongProp(PROPID_PROTRACTOR_SEMICIRCLE, 5)));
    EXPECT_TRUE(protractor->IsSemiCircle());
    EXPECT_NEAR(216.0f, Raw().Height, 1e-3f);
}

TEST_F(ProtractorStorageTest, RimArcSquareAndAngleLimits)
{
    // The limits are page angles in degrees that grow clockwise, so the upper half runs from 180
    // to 360. The rotation is added and wrapped: at 30 degrees they become 210 and 390 - 360 = 30.
    // A turn leaves the square at 100, 100. Flipped, the square ends at the bottom of the box, 100
    // + 216 - 400 = -84, and the arc covers 0 to 180. Size 0 marks presses that yield an arc with
    // no extent.
    struct Case {
        bool semicircle;
        float rotation;
        bool flipped;
        float x, y;
        float size, top, from, to;
    } cases[] = {
        {true, 0, false, 0, 195, 400, 100, 180, 360},    {true, 30, false, 0, 195, 400, 100, 210, 30},
        {true, 200, false, 0, 205, 400, 100, 20, 200},   {false, 0, false, 0, -195, 400, 100, 0, 360},
        {true, 0, false, 0, 150, 0, 100, 180, 360},      {true, 0, false, 195, -5, 0, 100, 180, 360},
        {true, 0, true, 0, 195, 400, -84, 0, 180},
    };
    for (const Case& c : cases) {
        // The object must be in place before RimArc is called, because its Page() converts the
        // point by the protractor then in use.
        Use(Make(c.semicircle, 100, 100, 400, c.rotation));
        protractor->PutProperty(CBoolProp(PROPID_FLIPVERTICAL, c.flipped));
        boost::shared_ptr<TiXmlDocument> arc = RimArc(c.x, c.y);
        TiXmlElement* e = arc->RootElement();
        // Stops at the empty document that RimArc returns on failure, as e is dereferenced on the
        // next line.
        ASSERT_TRUE(e != nullptr);
        EXPECT_STREQ("arc", e->Value());
        const std::string where = std::to_string(c.rotation) + " (" + std::to_string(c.x) + ", " +
                                  std::to_string(c.y) + ")";
        EXPECT_NEAR(c.size, Number(e, "ellipsRectWidth"), 1e-2f) << where;
        EXPECT_NEAR(c.size, Number(e, "ellipsRectHeight"), 1e-2f) << where;
        EXPECT_NEAR(100.0f, Number(e, "ellipsRectX"), 1e-2f) << where;
        EXPECT_NEAR(c.top, Number(e, "ellipsRectY"), 1e-2f) << where;
        EXPECT_NEAR(c.from, Number(e, "angleLimitFrom"), 1e-2f) << where;
        EXPECT_NEAR(c.to, Number(e, "angleLimitTo"), 1e-2f) << where;
    }
}

TEST_F(ProtractorStorageTest, RimArcTakesThePensLook)
{
    CComPtr<IAnnotation4Base> pen = PenModel();
    // Colour and width are set on the model by hand, so finding them on the arc shows that they
    // were taken from this pen.
    ASSERT_EQ(S_OK, pen->PutProperty(CColorProp(PROPID_LINECOLOR, 0x0000FF)));
    ASSERT_EQ(S_OK, pen->PutProperty(CLongProp(PROPID_LINETHICKNESS, 9)));
    PointF at = Page(0, 195);
    tagINTERACTION_TYPE type = INTERACTION_TYPE_NONE;
    CURSORACTION action = 1;
    CComPtr<IAnnotation4Base> arc = protractor->CreateAnnotation(at, pen, type, action);
    ASSERT_TRUE(arc);
    CColorProp colour(PROPID_LINECOLOR);
    ASSERT_EQ(S_OK, arc->GetProperty(&colour));
    EXPECT_EQ(0x0000FFu, colour.m_value);
    CLongProp width(PROPID_LINETHICKNESS);
    ASSERT_EQ(S_OK, arc->GetProperty(&width));
    EXPECT_EQ(9, width.m_value);
    // A second arc from the same point and the same model. Whatever is copied from the pen, the
    // GUID must not be, or two strokes on the page would share one identity.
    CComPtr<IAnnotation4Base> other = protractor->CreateAnnotation(at, pen, type, action);
    CStringProp first(PROPID_GUID), second(PROPID_GUID);
    arc->GetProperty(&first);
    other->GetProperty(&second);
    EXPECT_NE(first.m_value, second.m_value) << "each arc has its own GUID";
    // The selection tool makes nothing.
    EXPECT_FALSE(protractor->CreateAnnotation(at, nullptr, type, action));
}

TEST_F(ProtractorStorageTest, PenPressesOnTheRimDrawOnItAndElsewhereNothing)
{
    CToolDriver driver(protractor);
    // Each press has its own pointer number, and Made(1) looks up the object belonging to the
    // first. Later presses use new numbers because their outcomes differ: NotDrawn on the
    // protractor away from the rim's edge, Free beyond it at 250 units, where the pen is not held
    // back.
    EXPECT_EQ(PenStart::Made, driver.PenDown(1, Page(0, 195), PenModel()));
    ASSERT_TRUE(driver.Made(1));
    EXPECT_EQ(ANNOTATION_SHAPE, driver.Made(1)->GetAnnotationType());
    // The protractor does not steer the stroke point by point.
    driver.Move(1, Page(10, 195));
    driver.Release(1, Page(20, 195));
    EXPECT_EQ(PenStart::NotDrawn, driver.PenDown(2, Page(0, 150), PenModel()));
    EXPECT_EQ(PenStart::NotDrawn, driver.PenDown(3, Page(0, 50), PenModel()));
    EXPECT_EQ(PenStart::Free, driver.PenDown(4, Page(0, 250), PenModel()));
    PointF p = Page(0, 195);
    tagPOINT q{LONG(p.X), LONG(p.Y)};
    // All four constraint calls decline, even for a point where a press does make an arc. The rim
    // works by creating an arc at the press, not by moving the points of the stroke.
    EXPECT_FALSE(protractor->StartConstrainPoint(p));
    EXPECT_FALSE(protractor->ConstrainPoint(p));
    EXPECT_FALSE(protractor->ConstrainPoint(q));
    EXPECT_FALSE(protractor->ConstrainPointEnd(p));
}

TEST_F(ProtractorStorageTest, CopyOfTheMarkedAngle)
{
    // The fractions in the position and the turn of 25 degrees are there to show what goes where:
    // the rotation has to land on the collection, and the angles inside the arc must stay free of
    // it.
    Use(Make(true, 100.6f, 100.8f, 400, 25.0f));
    protractor->SetArmAngles(-30, -120);
    CComPtr<IAnnotation4Base> copy = protractor->GetInjectionAnnotation(SDGraphicsContextPtr());
    ASSERT_TRUE(copy);
    EXPECT_EQ(ANNOTATION_COLLECTION, copy->GetAnnotationType());
    EXPECT_NEAR(25.0f, copy->get_Rotation(), 1e-3f);
    CAtlStringA text;
    ASSERT_EQ(S_OK, CXMLAnnotationHelper::GenerateXMLStringFromAnnotation(copy, text, XSAVE_NORMAL));
    boost::shared_ptr<TiXmlDocument> document = SavedElement(copy);
    std::vector<std::string> names;
    for (TiXmlElement* child = document->RootElement()->FirstChildElement(); child;
         child = child->NextSiblingElement())
        names.push_back(child->Value());
    // The order is part of the check, as the vector is filled in document order: the arc first,
    // then one line for each arm, then the label.
    const std::vector<std::string> expected = {"arc", "line", "line", "text"};
    EXPECT_EQ(expected, names) << text.GetString();
    TiXmlElement* arc = document->RootElement()->FirstChildElement("arc");
    // The arc starts at the second arm, -120 + 360 = 240, and sweeps 90 degrees to 330, which is
    // the first arm at -30. With the rotation mixed in it would start at 265.
    EXPECT_NEAR(240.0f, Number(arc, "start-angle"), 1e-2f);
    EXPECT_NEAR(90.0f, Number(arc, "sweep-angle"), 1e-2f);
    EXPECT_NE(-1, text.Find("90\xC2\xB0")) << text.GetString();
    // Three quarters of the width to the right of where the arms stand.
    RectF at;
    copy->get_RawPosition(&at);
    // With the left edge near 100 and a width of 400, the shift is 300, which gives the lower
    // bound of 400. The upper bound is one more width to the right, so the exact place is left
    // open.
    EXPECT_GE(at.X, 400.0f);
    EXPECT_LT(at.X, 400.0f + 400.0f);
}

// The label of the copy is read on the page: pointer input hands over the
// null drawing context, which measures nothing, and the label must still get
// its size rather than shrink to a dot.
TEST_F(ProtractorStorageTest, TheCopiedAngleLabelKeepsItsSizeWithTheInputContext)
{
    protractor->SetArmAngles(0, -60);
    CComPtr<IAnnotation4Base> copy = protractor->GetInjectionAnnotation(SDGraphicsContext::GetNullObject());
    ASSERT_TRUE(copy);
    boost::shared_ptr<TiXmlDocument> document = SavedElement(copy);
    TiXmlElement* label = document->RootElement()->FirstChildElement("text");
    ASSERT_TRUE(label);
    float tx = 0, ty = 0, angle = 0, cx = 0, cy = 0, sx = 0, sy = 0;
    // All seven numbers have to be read before the scales are judged. The variables start at 0, so
    // a partial match would otherwise show up as a wrong scale instead of an unexpected transform.
    ASSERT_EQ(7, sscanf(label->Attribute("transform"), "translate(%f,%f) rotate(%f,%f,%f) scale(%f,%f)", &tx, &ty,
                        &angle, &cx, &cy, &sx, &sy))
        << label->Attribute("transform");
    EXPECT_NEAR(1.0f, sx, 0.05f) << label->Attribute("transform");
    EXPECT_NEAR(1.0f, sy, 0.05f) << label->Attribute("transform");
    EXPECT_GT(Number(label, "editwidth"), 20.0f) << "a three-character label at size 14";
}

TEST_F(ProtractorStorageTest, EqualArmsCopyHasNoArcAndAZeroLabel)
{
    // Equal arms make a sweep of 0. The copy is still made, but without an arc element, so code
    // that walks its children cannot count on the arc being there.
    protractor->SetArmAngles(-45, -45);
    CComPtr<IAnnotation4Base> copy = protractor->GetInjectionAnnotation(SDGraphicsContextPtr());
    ASSERT_TRUE(copy);
    CAtlStringA text;
    ASSERT_EQ(S_OK, CXMLAnnotationHelper::GenerateXMLStringFromAnnotation(copy, text, XSAVE_NORMAL));
    boost::shared_ptr<TiXmlDocument> document = SavedElement(copy);
    EXPECT_TRUE(document->RootElement()->FirstChildElement("arc") == nullptr) << text.GetString();
    // The brackets pin the whole text of the element. A bare search for the zero and degree sign
    // would also accept 90 or 180 degrees.
    EXPECT_NE(-1, text.Find(">0\xC2\xB0<")) << text.GetString();
}

TEST_F(ProtractorStorageTest, TheLabelFollowsTheInterfaceLanguage)
{
    protractor->SetArmAngles(0, -135);
    const struct {
        const wchar_t* locale;
    } languages[] = {{L"en_CA"}, {L"ar_EG"}};
    std::vector<std::string> labels;
    for (const auto& language : languages) {
        // A new language object for each pass, alive until the end of the loop body and so through
        // the copy and the save that may ask it for the locale.
        CFixedLanguage fixed(language.locale);
        SetLanguage(&fixed);
        CComPtr<IAnnotation4Base> copy = protractor->GetInjectionAnnotation(SDGraphicsContextPtr());
        ASSERT_TRUE(copy);
        CAtlStringA text;
        ASSERT_EQ(S_OK, CXMLAnnotationHelper::GenerateXMLStringFromAnnotation(copy, text, XSAVE_NORMAL));
        // The expected digits come from the same kind of locale conversion the interface uses, so
        // the test needs no table of foreign digits. The literal 135 after the loop ties the first
        // label to a known text.
        CAtlString number = CMathUtilities::NumberToStringBasedOnLocale(135.0, CAtlString(language.locale));
        const std::string label = atlstring_detail::encodeUtf8(number.GetString()) + "\xC2\xB0";
        EXPECT_NE(-1, text.Find(label.c_str())) << text.GetString();
        labels.push_back(label);
    }
    EXPECT_EQ("135\xC2\xB0", labels[0]);
    EXPECT_NE(labels[0], labels[1]) << "each language writes its own digits";
}

} // namespace
