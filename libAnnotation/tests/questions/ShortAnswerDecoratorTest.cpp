// The answer boxes of short-answer questions: the new box and its icon, the
// numeric/text switch, the typed answer, the feedback beside the box, the
// device-dependent drawing and hit testing, saving and loading.
#include "QuestionTestSupport.h"

#include <QImage>

#include <tinyxml.h>

#include <boost/make_shared.hpp>

#include "AnnProp.h"
#include "SDGraphicsContext.h"
#include "ShortAnswerDecorator.h"
#include "XMLHelper.h"
#include "suitefeatures.h"
#include "xmlannotation.h"

namespace {

using Tallix::SuiteFeatures;

// Reaches the feedback slot, which a marking fills in the application.
class CProbe : public CShortAnswerDecorator
{
public:
    using CShortAnswerDecorator::CShortAnswerDecorator;
    // Only stores the group. Nothing is laid out here, so a test has to call put_RawPosition
    // afterwards to see the feedback take its place.
    void SetFeedback(const CComPtr<IAnnotation4Base>& group) { m_feedbackGroup = group; }
    // Reads the member itself, so the effect of loading can be checked without going through the
    // property code.
    bool Direction() const { return m_bLanguageDirection; }
};

// Records the id of every request made by id, so the length of ids is the number of such redraws.
// Requests for a rectangle are dropped and do not count.
class CountingAdvise : public IRedrawAdvise
{
public:
    void RequestRedraw(unsigned long id) override { ids.push_back(id); }
    void RequestRedraw(tagRECT) override {}
    std::vector<unsigned long> ids;
};

// Restores the device mode read from the preferences.
struct DeviceMode {
    explicit DeviceMode(int mode) { SuiteFeatures::SetMode(mode); }
    // The mode is set through static calls and so outlives the test. Doing this in the destructor
    // puts the preferences' mode back even when a fatal assertion leaves the test early.
    ~DeviceMode() { SuiteFeatures::ForceReadFromRegistry(); }
};

// Uses EXPECT because the fatal assertions of gtest may only stand in functions returning void.
// After a failure the test is marked as failed but goes on with whatever text was produced.
std::string Saved(IAnnotation4Base* object)
{
    CAtlStringA xml;
    EXPECT_EQ(S_OK, CXMLAnnotationHelper::GenerateXMLStringFromAnnotation(object, xml, XSAVE_NORMAL));
    return xml.GetString();
}

// Returns null both on a failing result and on success without an object, so callers assert on the
// pointer. Attach takes over the reference the creating call handed out; a plain assignment would
// add a second one that nobody releases.
CComPtr<IAnnotation4Base> FromXML(const std::string& xml)
{
    IAnnotation4Base* made = nullptr;
    CComPtr<IAnnotation4Base> held;
    if (SUCCEEDED(CXMLAnnotationHelper::CreateAnnotationFromXMLText(xml.c_str(), nullptr, &made, false)) && made)
        held.Attach(made);
    return held;
}

RectF Raw(IAnnotation4Base* object)
{
    RectF rect;
    object->get_RawPosition(&rect);
    return rect;
}

CComPtr<CProbe> NewBox(bool numeric)
{
    CComPtr<CProbe> box;
    // Attach adopts the reference the new object starts with and adds none. With no source
    // annotation and the NEW style, the constructor builds the default box and icon itself.
    box.Attach(new CProbe(CComPtr<IAnnotation4Base>(), numeric, SHORTANSWERCREATESTYLE_NEW, nullptr));
    return box;
}

// Counts every pixel that is not fully transparent, white ones included. The image must therefore
// be cleared to 0 before drawing, or leftovers count as ink.
int InkedPixels(const QImage& image)
{
    int inked = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            inked += qAlpha(image.pixel(x, y)) != 0;
    return inked;
}

class ShortAnswerDecoratorTest : public QuestionTest
{
};

TEST_F(ShortAnswerDecoratorTest, TheFactoryMakesADashedGreyBoxWithItsPlaceholderAndIcon)
{
    struct Case {
        ANNOTATION_TYPE type;
        const char* className;
        bool numeric;
    };
    // The quotes belong to the class names. With the closing one in the search text, "shortanswer"
    // cannot match the beginning of "shortanswernumeric".
    const Case cases[] = {{ANNOTATION_SHORTANSWER_NUMERIC, "\"shortanswernumeric\"", true},
                          {ANNOTATION_SHORTANSWER, "\"shortanswer\"", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.className);
        CComPtr<IAnnotation4Base> object = CreateAnnotationObject(c.type, nullptr);
        ASSERT_TRUE(object);
        EXPECT_EQ(c.type, object->GetAnnotationType());
        CComPtr<IAnnotation4List> list;
        ASSERT_EQ(S_OK, object->QueryInterface(UUID_IAnnotation4List, reinterpret_cast<void**>(&list)));
        // The count is 0 although two children can be fetched: index 0 is the icon and index 1 the
        // text box. Code that walks the list by its count sees neither of them.
        EXPECT_EQ(0u, list->GetCount());
        CComPtr<IAnnotation4Base> icon = list->GetSubAnnotationByIndex(0);
        CComPtr<IAnnotation4Base> box = list->GetSubAnnotationByIndex(1);
        ASSERT_TRUE(icon);
        ASSERT_TRUE(box);
        // The index just past the two children yields null.
        EXPECT_FALSE(list->GetSubAnnotationByIndex(2));
        EXPECT_EQ(ANNOTATION_TEXT, box->GetAnnotationType());
        EXPECT_NE(ANNOTATION_TEXT, icon->GetAnnotationType());
        RectF raw = Raw(box);
        EXPECT_NEAR(346.38, raw.Width, 0.5);
        EXPECT_NEAR(69.38, raw.Height, 0.5);
        EXPECT_NEAR(13.0, Raw(icon).Width, 0.5);

        CComPtr<IAnnotationQuestionChoice> marker;
        EXPECT_EQ(S_OK, object->QueryInterface(UUID_IAnnotationQuestionChoice, reinterpret_cast<void**>(&marker)));
        CComPtr<IAnnotation4ActiveContent> active;
        EXPECT_EQ(S_OK, object->QueryInterface(UUID_IAnnotation4ActiveContent, reinterpret_cast<void**>(&active)));

        const std::string xml = Saved(object);
        // Position 0 means that the saved text begins with the group element and that class is its
        // first attribute.
        EXPECT_EQ(0u, xml.find(std::string("<g class=") + c.className)) << xml;
        for (const char* part : {"stroke-dasharray=\"3,1\"", "stroke=\"#808080\"",
                                 "Students type their answers here", "Arial", "16"})
            EXPECT_NE(std::string::npos, xml.find(part)) << part << " in " << xml;
        // The icon belongs to the object, not to the saved element.
        EXPECT_EQ(std::string::npos, xml.find("DefaultImage"));
        EXPECT_EQ(std::string::npos, xml.find("<image"));
    }
}

TEST_F(ShortAnswerDecoratorTest, TheNumericFlagChangesTheClassButNotTheType)
{
    CComPtr<CProbe> box = NewBox(true);
    // The type stays the one the object was built with, while the saved class follows the flag:
    // built numeric and then switched off, it still reports ANNOTATION_SHORTANSWER_NUMERIC but is
    // written as "shortanswer".
    ASSERT_EQ(S_OK, box->PutProperty(CBoolProp(101, false)));
    CBoolProp numeric(101);
    ASSERT_EQ(S_OK, box->GetProperty(&numeric));
    EXPECT_FALSE(numeric.m_value);
    EXPECT_EQ(ANNOTATION_SHORTANSWER_NUMERIC, box->GetAnnotationType());
    EXPECT_EQ(0u, Saved(box).find("<g class=\"shortanswer\""));
}

TEST_F(ShortAnswerDecoratorTest, TheTypedAnswerFillsTheBoxInPlaceAndRedrawsOnlyOnChange)
{
    CComPtr<CProbe> box = NewBox(false);
    CountingAdvise advise;
    CComPtr<IAnnotation4ActiveContent> active;
    ASSERT_EQ(S_OK, box->QueryInterface(UUID_IAnnotation4ActiveContent, reinterpret_cast<void**>(&active)));
    active->RegisterAppRequest(&advise);
    // Taken while the box still shows its placeholder. The answer typed later must fit into this
    // rectangle without resizing or moving it.
    const RectF before = Raw(box);

    ASSERT_EQ(S_OK, box->PutProperty(CStringProp(106, L"42 apples")));
    // The count goes 1 for the first answer, 1 for the same answer again, 2 for the first change
    // of property 121, 2 for its repetition, and stays 2 after GoingOutOfScope although the answer
    // then changes to 43.
    ASSERT_EQ(1u, advise.ids.size());
    ASSERT_EQ(S_OK, box->PutProperty(CStringProp(106, L"42 apples")));
    EXPECT_EQ(1u, advise.ids.size());
    CStringProp answer(106);
    ASSERT_EQ(S_OK, box->GetProperty(&answer));
    EXPECT_EQ(CAtlString(L"42 apples"), answer.m_value);
    // Asks the text shape inside the object, since the answer must reach what is drawn and not
    // only the stored property. Searching instead of comparing allows the shape's text to hold
    // more than the bare answer.
    CStringProp shown(27);
    ASSERT_EQ(S_OK, box->GetSubAnnotationByIndex(1)->GetProperty(&shown));
    EXPECT_NE(-1, shown.m_value.Find(L"42 apples"));
    const RectF after = Raw(box);
    EXPECT_NEAR(before.X, after.X, 0.5);
    EXPECT_NEAR(before.Y, after.Y, 0.5);
    EXPECT_NEAR(before.Width, after.Width, 0.5);
    EXPECT_NEAR(before.Height, after.Height, 0.5);

    // Property 121 is kept here, asking for a redraw only when it changes;
    // once out of scope no advisor is asked any more.
    ASSERT_EQ(S_OK, box->PutProperty(CStringProp(121, L"x")));
    ASSERT_EQ(S_OK, box->PutProperty(CStringProp(121, L"x")));
    EXPECT_EQ(2u, advise.ids.size());
    box->GoingOutOfScope();
    // The change itself must still succeed; only the redraw request is gone.
    ASSERT_EQ(S_OK, box->PutProperty(CStringProp(106, L"43")));
    EXPECT_EQ(2u, advise.ids.size());
}

TEST_F(ShortAnswerDecoratorTest, TheFeedbackStandsLeftOfTheBoxFromItsMiddle)
{
    CComPtr<CProbe> box = NewBox(true);
    // A 20 by 20 square at the origin serves as the feedback, so its size and its move are easy to
    // follow in the numbers below.
    CComPtr<IAnnotation4Base> group = FromXML(
        "<path fill-rule=\"evenodd\" d=\"M0.00 0.00 L20.00 0.00 L20.00 20.00 L0.00 20.00 z\" fill=\"#ff0000\"/>");
    ASSERT_TRUE(group);
    box->SetFeedback(group);
    // The four numbers are the left, top, right and bottom edges. The feedback keeps its width of
    // 20 and stands at the left edge, x 100; with 5 left between them the box starts at 100 + 20 +
    // 5 = 125 and keeps its right edge at 400. The feedback's top is at the middle of the height,
    // (50 + 110) / 2 = 80.
    box->put_RawPosition(100, 50, 400, 110, true);
    const RectF boxRect = Raw(box->GetSubAnnotationByIndex(1));
    EXPECT_NEAR(125, boxRect.X, 0.5);
    EXPECT_NEAR(50, boxRect.Y, 0.5);
    EXPECT_NEAR(400, boxRect.X + boxRect.Width, 0.5);
    EXPECT_NEAR(110, boxRect.Y + boxRect.Height, 0.5);
    const RectF groupRect = Raw(group);
    EXPECT_NEAR(100, groupRect.X, 0.5);
    EXPECT_NEAR(80, groupRect.Y, 0.5);
    EXPECT_NEAR(20, groupRect.Width, 0.5);
    EXPECT_NEAR(20, groupRect.Height, 0.5);

    // Without feedback the box takes the whole rectangle.
    CComPtr<CProbe> plain = NewBox(true);
    // The same area as above, here as position and size: 100 + 300 = 400 and 50 + 60 = 110.
    // Nothing is set aside on the left, so the box starts at 100.
    plain->put_RawPosition(RectF(100, 50, 300, 60));
    EXPECT_NEAR(100, Raw(plain->GetSubAnnotationByIndex(1)).X, 0.5);
}

TEST_F(ShortAnswerDecoratorTest, TheDeviceDecidesWhetherTheBoxIsShownHitAndHighlighted)
{
    struct Case {
        int mode;
        bool shown;
        bool passive;
    };
    // Response devices taking answers on the page draw the box; the others
    // leave it passive.
    const Case cases[] = {{SuiteFeatures::TallixQR, true, false}, {SuiteFeatures::TallixQT, false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        // Set before the box is made and held until the end of this pass, so creating, drawing and
        // hit testing all see the same device.
        DeviceMode mode(c.mode);
        // The two features are checked first, so a changed device table is reported here and not
        // as a puzzling drawing failure further down.
        ASSERT_EQ(c.shown, static_cast<bool>(SuiteFeatures::SupportsFeature(SuiteFeatures::AnswerEntryGraphics)));
        ASSERT_EQ(c.passive,
                  static_cast<bool>(SuiteFeatures::SupportsFeature(SuiteFeatures::ShortAnswerGraphicsPassive)));
        CComPtr<CProbe> box = NewBox(false);
        box->put_RawPosition(RectF(10, 10, 300, 60));

        QImage image(400, 100, QImage::Format_ARGB32_Premultiplied);
        // A new QImage holds undefined pixels, and InkedPixels relies on a transparent start.
        image.fill(0);
        SDGraphicsContextPtr gc(new SDGraphicsContext(&image));
        // Drawing reports success on the passive device too; that nothing was painted shows only
        // in the pixels.
        EXPECT_EQ(S_OK, box->DrawAnnotation(gc, RectF(0, 0, 400, 100), false, 1.0f));
        EXPECT_EQ(c.shown, InkedPixels(image) > 0);

        CAtlString text;
        // The point lies well inside the box, which spans 10 to 310 across and 10 to 70 down. The
        // exact result is fixed only for the passive device.
        const HITTEST hit = box->HitTestAnnotationAgainstPoint(PointF(150, 35), 1.0f, 0, text);
        if (c.passive) {
            EXPECT_EQ(HITTEST(1), hit);
        }

        // A second image keeps the ink of the box itself out of the count for the highlight.
        QImage light(400, 100, QImage::Format_ARGB32_Premultiplied);
        light.fill(0);
        SDGraphicsContextPtr lightGc(new SDGraphicsContext(&light));
        EXPECT_EQ(S_OK, box->DrawAnnotationHighlight(lightGc, 1.0f));
        EXPECT_EQ(!c.passive, InkedPixels(light) > 0);
        if (!c.passive) {
            // A light blue halo around a white inside.
            const RectF r = box->get_RedrawRectF();
            // The first sample lies 3 pixels left of the redraw rectangle at half its height, the
            // second at its centre. The image began transparent, so the white found there was
            // painted.
            EXPECT_EQ(qRgb(0xA8, 0xD3, 0xFF), light.pixel(int(r.X) - 3, int(r.Y + r.Height / 2)));
            EXPECT_EQ(qRgb(0xFF, 0xFF, 0xFF), light.pixel(int(r.X + r.Width / 2), int(r.Y + r.Height / 2)));
        }
    }
}

TEST_F(ShortAnswerDecoratorTest, LoadingReplacesOnlyTheBoxAndRoundTrips)
{
    CComPtr<CProbe> original = NewBox(false);
    ASSERT_EQ(S_OK, original->PutProperty(CBoolProp(122, false)));
    const std::string xml = Saved(original);
    ASSERT_NE(std::string::npos, xml.find("language_direction=\"0\""));

    CComPtr<IAnnotation4Base> loaded = FromXML(xml);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(ANNOTATION_SHORTANSWER, loaded->GetAnnotationType());
    // The box and its look come back unchanged.
    const std::string again = Saved(loaded);
    // Compared from the first '>' on, which leaves out the attributes of the opening group tag;
    // everything after it must be equal to the letter.
    EXPECT_EQ(xml.substr(xml.find('>')), again.substr(again.find('>')));

    // Without the direction attribute the box is left to right; the icon
    // made with the object stays child 0.
    CComPtr<CProbe> target = NewBox(true);
    CComPtr<IAnnotation4Base> icon = target->GetSubAnnotationByIndex(0);
    // Holding the old box keeps it alive, so its address cannot be given to the new one and the
    // comparison of the two pointers below is meaningful.
    CComPtr<IAnnotation4Base> oldBox = target->GetSubAnnotationByIndex(1);
    // Set to false beforehand, so that true after loading must come from the loading and not from
    // the constructor.
    ASSERT_EQ(S_OK, target->PutProperty(CBoolProp(122, false)));
    std::string bare = xml;
    // The assertion that the saved XML contains this attribute comes first for a reason: with
    // nothing found, erase would get npos as its position and throw.
    bare.erase(bare.find(" language_direction=\"0\""), std::string(" language_direction=\"0\"").size());
    boost::shared_ptr<TiXmlDocument> document = boost::make_shared<TiXmlDocument>();
    ASSERT_EQ(S_OK, TiXmlHelper::InitializeTiXmlDocumentFromText(document, bare.c_str()));
    // The element belongs to the document, so the document has to stay alive throughout the call.
    EXPECT_EQ(S_OK, target->LoadFromXML(document->FirstChildElement()));
    EXPECT_TRUE(target->Direction());
    EXPECT_EQ(icon.p, target->GetSubAnnotationByIndex(0).p);
    EXPECT_NE(oldBox.p, target->GetSubAnnotationByIndex(1).p);
    EXPECT_FALSE(target->GetSubAnnotationByIndex(2));
    EXPECT_NE(std::string::npos, Saved(target).find("Students type their answers here"));
}

TEST_F(ShortAnswerDecoratorTest, OnlyTheBoxCanBeReplacedAndStyleOneTakesTheBoxOut)
{
    CComPtr<CProbe> box = NewBox(true);
    CComPtr<IAnnotation4Base> other = CreateAnnotationObject(ANNOTATION_TEXT, nullptr);
    // Index 1 is the one place that can be filled; the icon's index and the one after the box are
    // both refused with E_INVALIDARG.
    EXPECT_EQ(E_INVALIDARG, box->InsertAnnotation(other, 0));
    EXPECT_EQ(E_INVALIDARG, box->InsertAnnotation(other, 2));
    EXPECT_EQ(S_OK, box->InsertAnnotation(other, 1));
    EXPECT_EQ(other.p, box->GetSubAnnotationByIndex(1).p);
    EXPECT_EQ(1u, box->GetIndexForAnnotation(other));
    EXPECT_FALSE(box->CreateNewChoice(other));

    // From an existing answer box its text shape is taken, a fresh copy.
    CComPtr<CProbe> source = NewBox(false);
    CComPtr<CProbe> rebuilt;
    // The numeric argument decides the class, not the source: a text answer box is rebuilt here as
    // a numeric one. The text shape is a separate object, so the source keeps its own.
    rebuilt.Attach(new CProbe(CComPtr<IAnnotation4Base>(source), true, SHORTANSWERCREATESTYLE_EXTRACT, nullptr));
    CComPtr<IAnnotation4Base> taken = rebuilt->GetSubAnnotationByIndex(1);
    ASSERT_TRUE(taken);
    EXPECT_EQ(ANNOTATION_TEXT, taken->GetAnnotationType());
    EXPECT_NE(source->GetSubAnnotationByIndex(1).p, taken.p);
    EXPECT_NE(std::string::npos, Saved(rebuilt).find("<g class=\"shortanswernumeric\""));

    // Any other object is taken as it is rather than leaving the box empty.
    CComPtr<IAnnotation4Base> plain = CreateAnnotationObject(ANNOTATION_TEXT, nullptr);
    CComPtr<CProbe> wrapped;
    wrapped.Attach(new CProbe(plain, false, SHORTANSWERCREATESTYLE_EXTRACT, nullptr));
    // The pointers are equal: no copy is made, and the wrapped box and the caller share one text
    // object.
    EXPECT_EQ(plain.p, wrapped->GetSubAnnotationByIndex(1).p);
}

} // namespace
