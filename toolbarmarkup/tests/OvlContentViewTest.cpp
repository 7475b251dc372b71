/*
 * Checks the image, text and annotation views by building models from small XML strings, binding
 * them to a recording controller and drawing them onto small canvases. Picture and text lookups go
 * through that controller, so a test can seed what it answers and afterwards read what was asked
 * of it. For the annotation view a fake page object is registered with the annotation factory, so
 * that XML passes through the real model and factory and ends in an object whose log shows what
 * the view did. Parents are raw pointers, so each test declares its parent views ahead of the
 * views bound to them. Results are read back as sizes, pixels, saved XML or log lines.
 */
#include "OvlViewTestSupport.h"

#include "OvlAnnotationModel.h"
#include "OvlAnnotationView.h"
#include "OvlFlowPanelModel.h"
#include "OvlFlowPanelView.h"
#include "OvlImageModel.h"
#include "OvlImageView.h"
#include "OvlPanelModel.h"
#include "OvlPanelView.h"
#include "OvlTextModel.h"
#include "OvlTextView.h"

#include "AnnProp.h"
#include "AnnotationBase.h"
#include "AnnotationFactory.h"
#include "AnnotationPen.h"
#include "SDBitmap.h"
#include "SDFont.h"
#include "createorvelxmlwriter.h"
#include "utf8utils.h"
#include "xmlannotation.h"

#include <gmock/gmock.h>
#include <tinyxml.h>

#include <cmath>

using namespace ovl_view_test;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

namespace {

// ---- images

struct ImageFixture {
    // The key has no '#': a source of '#pen' is looked up as "pen".
    ImageFixture() : controller(new RecordingController) { controller->images["pen"] = solidImage(Qt::red, 4, 4); }
    // The view gets the address of this fixture's top view as its parent, so the fixture has to
    // outlive the views it hands out.
    boost::shared_ptr<OvlImageView> image(const std::string& xml)
    {
        return bind<OvlImageView>(model<OvlImageModel>(xml.c_str()), controller, &top);
    }

    // This is the size an image falls back to when its XML gives none.
    TopView top{32, 24};
    boost::shared_ptr<RecordingController> controller;
};

// ---- page objects

// A stand-in page object, made by the object factory for "g class='url'"
// elements: it keeps its box, can refuse to be written, and records what
// the views do to it.
class FakePageObject : public CAnnotationBase
{
public:
    FakePageObject() : CAnnotationBase(nullptr) {}

    // The box is written under the same attribute names that LoadFromXML reads, so a saved object
    // can be built again with the same place and size. The transparency is not written, so a copy
    // made from this XML starts at 255.
    HRESULT SaveToXML(XSAVE, IORVELXMLWriter* writer, long) override
    {
        // Failing before the first element is started means a refused save has written nothing.
        if (refuseSave)
            return E_FAIL;
        writer->startElement("g");
        writer->WriteTextAttribute("class", "url");
        writer->WriteFloatAttribute("x", m_boundingRect.X);
        writer->WriteFloatAttribute("y", m_boundingRect.Y);
        writer->WriteFloatAttribute("width", m_boundingRect.Width);
        writer->WriteFloatAttribute("height", m_boundingRect.Height);
        return writer->endElement("g");
    }
    HRESULT LoadFromXML(TiXmlElement* element) override
    {
        // TinyXML leaves the variable alone when an attribute is absent, so these zeros are the
        // defaults: a "g" without x and y sits at 0,0.
        double x = 0, y = 0, w = 0, h = 0;
        element->QueryDoubleAttribute("x", &x);
        element->QueryDoubleAttribute("y", &y);
        element->QueryDoubleAttribute("width", &w);
        element->QueryDoubleAttribute("height", &h);
        SetBoundingRect(RectF(float(x), float(y), float(w), float(h)));
        int transparencyValue = 0;
        // The value goes straight into the field and not through StoreProperty, so loading leaves
        // no log line and a test's log starts empty.
        if (element->QueryIntAttribute("transparency", &transparencyValue) == TIXML_SUCCESS)
            transparency = transparencyValue;
        return S_OK;
    }
    HRESULT DrawAnnotation(const SDGraphicsContextPtr&, RectF area, bool, float zoom) override
    {
        // The transparency is logged as it stands at the moment of drawing, which is how a change
        // that lasts for one draw becomes visible. std::to_string gives a float six decimals, so a
        // zoom of 1 reads "1.000000".
        log.push_back("draw " + std::to_string(transparency) + " " + text(area) + " " + std::to_string(zoom));
        return S_OK;
    }
    using CAnnotationBase::DrawAnnotation;
    ANNOTATION_TYPE GetAnnotationType() override { return ANNOTATION_URL; }
    // The property is an in-out argument: its id selects what is wanted and its value is filled
    // in. The cast relies on the caller pairing this id with a CLongProp.
    HRESULT GetProperty(CAnnProp* property) override
    {
        if (property->m_propertyID == PROPID_TRANSPARENCY) {
            static_cast<CLongProp*>(property)->m_value = transparency;
            return S_OK;
        }
        return CAnnotationBase::GetProperty(property);
    }
    // Stores are logged in the order they arrive, so a test can compare the whole sequence around
    // a draw. Ids not handled here go to the base class and leave no line.
    HRESULT StoreProperty(const CAnnProp& property) override
    {
        if (property.m_propertyID == PROPID_TRANSPARENCY) {
            transparency = static_cast<const CLongProp&>(property).m_value;
            log.push_back("transparency " + std::to_string(transparency));
            return S_OK;
        }
        // This one is logged but not kept, since the tests look at when it is set and to what.
        if (property.m_propertyID == 144) {
            log.push_back(std::string("144 ") + (static_cast<const CBoolProp&>(property).m_value ? "true" : "false"));
            return S_OK;
        }
        return CAnnotationBase::StoreProperty(property);
    }

    // Stays at 255 unless the XML or a stored property says otherwise.
    LONG transparency = 255;
    bool refuseSave = false;
    std::vector<std::string> log;
};

// Registers the fake for ANNOTATION_URL around each test and takes it out again afterwards, so
// that tests outside this fixture do not get fakes from the factory.
class FakeKindTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        CAnnotationFactory::RegisterKind(ANNOTATION_URL, [](ITempFileManager*) -> IAnnotation4Base* {
            return new FakePageObject;
        });
    }
    void TearDown() override { CAnnotationFactory::UnregisterKind(ANNOTATION_URL); }

    // Gives null when the view has no object or holds one of another class, hence the
    // ASSERT_TRUE(fake(view)) in tests before the pointer is used. The pointer is borrowed: it
    // dies with the object when the view replaces it, unless the test holds a reference.
    static FakePageObject* fake(const boost::shared_ptr<OvlAnnotationView>& view)
    {
        return dynamic_cast<FakePageObject*>(static_cast<IAnnotation4Base*>(view->GetAnnotation()));
    }
};

// The attributes land inside the opening tag, so "fX='4' fY='5'" gives <Annotation fX='4' fY='5'>
// around the object. They use single quotes and the object's own XML double ones; XML takes both.
std::string annotationXml(const char* objectXml, const char* attributes = "")
{
    return std::string("<Annotation ") + attributes + ">" + objectXml + "</Annotation>";
}

// A red pen stroke from (2, 3) to (20, 15), as the object writes it.
std::string penStrokeXml()
{
    CComPtr<CoAnnotationPen> pen;
    // Attach takes over the reference that the new object starts with. Assigning the pointer would
    // add a second one and leak the stroke.
    pen.Attach(new CoAnnotationPen(nullptr));
    CAtlArray<PointF> points;
    points.Add(PointF(2, 3));
    points.Add(PointF(20, 15));
    pen->InitializeAnnotationFromVectorList(points);
    pen->PutProperty(CLongProp(PROPID_LINETHICKNESS, 3));
    // Red sits in the low byte, as in a COLORREF, so 0x000000FF is pure red.
    pen->PutProperty(CColorProp(PROPID_LINECOLOR, 0x000000FF));
    CAtlStringA xml;
    // This has to be an EXPECT: the ASSERT macros return without a value and do not compile in a
    // function that returns a string.
    EXPECT_EQ(CXMLAnnotationHelper::GenerateXMLStringFromAnnotation(pen, xml, XSAVE_NORMAL), S_OK);
    return xml.GetString();
}

// A panel that counts its layouts.
class CountingPanelView : public OvlPanelView
{
public:
    // The base class is not called, so child views stay where they are and a test sees how often a
    // layout was asked for, without its effects.
    void RepackLayout() override { ++repacks; }
    int repacks = 0;
};

// Measures text on a bitmap of its own, with the size taken in pixels, so the expected size comes
// from the fonts installed on the machine and not from fixed numbers.
RectF measured(const CAtlString& shown, const CAtlString& font, int size)
{
    boost::shared_ptr<SDImage> bitmap(new SDBitmap(200, 100));
    SDGraphicsContext context(bitmap);
    SDFont sdFont(font, float(size), eSDFontStyle(0), SDUnitPixel);
    RectF bounds;
    context.MeasureString(shown, shown.GetLength(), &sdFont, PointF(0, 0), &bounds);
    return bounds;
}

std::string savedXml(IAnnotation4Base* object)
{
    CAtlStringA xml;
    CXMLAnnotationHelper::GenerateXMLStringFromAnnotation(object, xml, XSAVE_NORMAL);
    return xml.GetString();
}

} // namespace

// A source that starts with '#' names a controller resource; without it the source is a file path.
TEST(OvlImageView, PicturesComeFromTheControllerOrFromFiles)
{
    ImageFixture fixture;
    boost::shared_ptr<OvlImageView> resource = fixture.image("<Image source='#pen' fWidth='4' fHeight='4'/>");
    EXPECT_THAT(fixture.controller->imageRequests, ElementsAre("pen"));
    EXPECT_EQ(resource->GetImage(), fixture.controller->images["pen"]);

    ovl_test::ScratchFolder folder;
    QImage picture(6, 5, QImage::Format_ARGB32);
    picture.fill(Qt::blue);
    ASSERT_TRUE(picture.save(QString::fromStdString(folder.file("pen.png"))));
    boost::shared_ptr<OvlImageView> file = fixture.image("<Image source='" + folder.file("pen.png") + "'/>");
    ASSERT_TRUE(file->GetImage());
    EXPECT_EQ(file->GetImage()->GetWidth(), 6u);
    // Still the one request for "pen": loading from a file did not ask the controller.
    EXPECT_EQ(fixture.controller->imageRequests.size(), 1u);

    // Nothing to draw: an unknown resource, an unreadable file, no controller.
    boost::shared_ptr<OvlImageView> unknown = fixture.image("<Image source='#nothing'/>");
    EXPECT_FALSE(unknown->GetImage());
    boost::shared_ptr<OvlImageView> missing = fixture.image("<Image source='" + folder.file("none.png") + "'/>");
    boost::shared_ptr<OvlImageView> orphan =
        bind<OvlImageView>(model<OvlImageModel>("<Image source='#pen'/>"), boost::shared_ptr<OvlController>());
    EXPECT_FALSE(orphan->GetImage());
    Canvas canvas(40, 40);
    const RectF area(0, 0, 40, 40);
    // Having no picture must not stop a draw; each of the three views is rendered and leaves the
    // canvas blank.
    for (const auto& view : {unknown, missing, orphan})
        view->RenderInto(canvas.context(), &area);
    EXPECT_EQ(canvas.coverage(), 0);
}

// Each dimension falls back by itself: with fHeight='7.8' alone the width comes from the parent's
// 32 and the height is cut, not rounded, to 7. Without a parent there is nothing to fall back on
// and the size is 0x0.
TEST(OvlImageView, AnImageWithoutASizeTakesItsParents)
{
    ImageFixture fixture;
    EXPECT_EQ(text(fixture.image("<Image source='#pen'/>")->GetSize()), "32x24");
    EXPECT_EQ(text(fixture.image("<Image source='#pen' fHeight='7.8'/>")->GetSize()), "32x7");
    EXPECT_EQ(text(fixture.image("<Image source='#pen' fWidth='5' fHeight='6'/>")->GetSize()), "5x6");
    boost::shared_ptr<OvlImageView> alone =
        bind<OvlImageView>(model<OvlImageModel>("<Image source='#pen'/>"), fixture.controller);
    EXPECT_EQ(text(alone->GetSize()), "0x0");
}

TEST(OvlImageView, DrawsStretchedAndAtHalfOpacityWhenDisabledWithoutApplyingTheFlip)
{
    ImageFixture fixture;
    // One red pixel on the left and one blue on the right make both the stretching and a mirrored
    // picture easy to spot.
    QPixmap halves(2, 1);
    {
        // The inner scope ends the painter before the pixmap is copied into an SDImage; a pixmap
        // should not be copied while it is still being painted on.
        QPainter painter(&halves);
        painter.fillRect(0, 0, 1, 1, Qt::red);
        painter.fillRect(1, 0, 1, 1, Qt::blue);
    }
    fixture.controller->images["halves"] = boost::shared_ptr<SDImage>(new SDImage(halves));
    boost::shared_ptr<OvlImageView> view = fixture.image("<Image source='#halves' flip='1' fWidth='20' fHeight='10'/>");
    // The model does read the flip, so the red left half checked below shows that drawing ignores
    // it.
    EXPECT_EQ(view->GetImageModel()->GetFlip(), 1);

    Canvas enabled(30, 10);
    const RectF area(0, 0, 20, 10);
    view->RenderInto(enabled.context(), &area);
    // Stretched to 20 wide, red covers x 0 to 10 and blue 10 to 20. The samples at 2 and 17 keep
    // clear of the middle, where scaling may blend the two.
    EXPECT_TRUE(sameColour(enabled.pixel(2, 5), 0xFFFF0000)) << describe(enabled.pixel(2, 5));
    EXPECT_TRUE(sameColour(enabled.pixel(17, 5), 0xFF0000FF)) << describe(enabled.pixel(17, 5));
    EXPECT_EQ(enabled.pixel(25, 5).alpha(), 0);

    view->GetImageModel()->SetEnabled(false);
    Canvas disabled(30, 10);
    // Set to a known mode first, so that the check after the draw shows that the view leaves the
    // caller's context as it found it.
    disabled.context()->SetSmoothingMode(SDSmoothingModeNone);
    view->RenderInto(disabled.context(), &area);
    EXPECT_EQ(disabled.context()->GetSmoothingMode(), SDSmoothingModeNone);
    const QColor faded = disabled.pixel(2, 5);
    // Half of 255 is 127.5, hence the tolerance of 1. The red channel stays at 255 because the
    // fading is in the alpha alone.
    EXPECT_NEAR(faded.alpha(), 127, 1);
    EXPECT_EQ(faded.red(), 255);

    // SetImage replaces the picture without a repaint.
    view->SetImage(solidImage(Qt::green));
    EXPECT_TRUE(fixture.top.invalidated.empty());
    // This area lies outside the 20x10 view, so the draw is skipped.
    const RectF away(50, 50, 5, 5);
    Canvas untouched(30, 10);
    view->RenderInto(untouched.context(), &away);
    EXPECT_EQ(untouched.coverage(), 0);
}

TEST(OvlTextView, ShowsTheControllersTextSizedByTheMeasuredText)
{
    boost::shared_ptr<RecordingController> controller(new RecordingController);
    // The literal is split before the "e" because a hex escape takes in every hex digit that
    // follows: "\x9fe" would be read as one oversized character.
    controller->aliases["greeting"] = "Gr\xc3\xbc\xc3\x9f" "e";
    boost::shared_ptr<OvlTextView> view = bind<OvlTextView>(
        model<OvlTextModel>("<Text font='Arial' iSize='10' color='red'>greeting</Text>"), controller);
    EXPECT_EQ(narrow(view->GetShownText()), "Gr\xc3\xbc\xc3\x9f" "e");
    ASSERT_TRUE(view->GetAnnotation());
    // The view's size is the measured one cut to whole pixels, with two more taken off the height.
    const RectF bounds = measured(view->GetShownText(), L"Arial", 10);
    EXPECT_EQ(view->GetWidth(), std::floor(bounds.Width));
    EXPECT_EQ(view->GetHeight(), std::floor(bounds.Height) - 2);

    // The text object carries the text, the colour as hex and the layout numbers.
    const std::string xml = savedXml(view->GetAnnotation());
    EXPECT_THAT(xml, HasSubstr(">Gr\xc3\xbc\xc3\x9f" "e</tspan>"));
    EXPECT_THAT(xml, HasSubstr("fill=\"#ff0000\""));
    EXPECT_THAT(xml, HasSubstr("x=\"1.18\" y=\"9.00\""));
    EXPECT_THAT(xml, HasSubstr("font-family=\"Arial\""));

    Canvas canvas(80, 30);
    const RectF area(0, 0, 80, 30);
    view->RenderInto(canvas.context(), &area);
    EXPECT_GT(canvas.coverage(), 0);
}

// With nothing to measure, the size is a fixed width of 2 and the font size as height, so iSize 14
// gives 2x14.
TEST(OvlTextView, AnEmptyTextStillMakesAnObjectTwoWideAndAFontSizeHigh)
{
    boost::shared_ptr<OvlTextView> view =
        bind<OvlTextView>(model<OvlTextModel>("<Text iSize='14'></Text>"), boost::make_shared<RecordingController>());
    EXPECT_EQ(text(view->GetSize()), "2x14");
    EXPECT_TRUE(view->GetAnnotation());

    // Without a controller there is no object and nothing is drawn.
    boost::shared_ptr<OvlTextView> orphan =
        bind<OvlTextView>(model<OvlTextModel>("<Text>x</Text>"), boost::shared_ptr<OvlController>());
    EXPECT_FALSE(orphan->GetAnnotation());
    // The call is ignored as a whole: the model keeps "x" and does not run ahead of a view that
    // cannot show the new text.
    orphan->ChangeTextViewAndModel(L"y");
    EXPECT_EQ(narrow(orphan->GetTextModel()->GetText()), "x");
}

// Names match in any letter case and grey has two spellings. A text that is already hex passes
// through. Anything else turns black, including the empty text and "red " with its trailing blank,
// since names are not trimmed.
TEST(OvlTextView, ColourTextsBecomeHexColours)
{
    const std::pair<const wchar_t*, const char*> cases[] = {
        {L"yellow", "#ffff00"},  {L"grey", "#808080"}, {L"Gray", "#808080"},  {L"WHITE", "#ffffff"},
        {L"black", "#000000"},   {L"Blue", "#0000ff"}, {L"red", "#ff0000"},   {L"#12ab34", "#12ab34"},
        {L"purple", "#000000"},  {L"", "#000000"},     {L"red ", "#000000"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(narrow(OvlTextView::ConvertColorStringToHexColorString(c.first)), c.second) << narrow(CAtlString(c.first));
}

TEST(OvlTextView, AttributesAndNewTextsRebuildTheObject)
{
    boost::shared_ptr<RecordingController> controller(new RecordingController);
    // Gives "same" the very text that the view already shows, for the no-change check further
    // down.
    controller->aliases["same"] = "Shown";
    boost::shared_ptr<OvlTextView> view =
        bind<OvlTextView>(model<OvlTextModel>("<Text color='blue'>Shown</Text>"), controller);
    // Held, so that a new object cannot take the old one's address.
    const CComPtr<IAnnotation4Base> first = view->GetAnnotation();

    // The model receives the converted "#ff0000" and not the word "red", and the object is made
    // anew, not recoloured in place.
    view->SetAttribute(L"fill", L"red");
    EXPECT_EQ(narrow(view->GetTextModel()->GetColor()), "#ff0000");
    EXPECT_THAT(savedXml(view->GetAnnotation()), HasSubstr("fill=\"#ff0000\""));
    EXPECT_NE(static_cast<IAnnotation4Base*>(view->GetAnnotation()), static_cast<IAnnotation4Base*>(first));

    // Stroke is not a text colour here, so the red from the fill has to survive.
    view->SetAttribute(L"stroke", L"blue");
    EXPECT_EQ(narrow(view->GetTextModel()->GetColor()), "#ff0000");
    EXPECT_TRUE(view->GetAnnotation());

    // A text shown the same as now changes nothing, not even the model.
    view->ChangeTextViewAndModel(L"same");
    // The comparison is made on the text after the controller's lookup. Were the raw texts
    // compared, "same" would differ from "Shown" and end up in the model.
    EXPECT_EQ(narrow(view->GetTextModel()->GetText()), "Shown");

    const float narrowWidth = view->GetWidth();
    view->ChangeTextViewAndModel(L"A much longer l\u00e4bel");
    EXPECT_EQ(narrow(view->GetTextModel()->GetText()), "A much longer l\xc3\xa4" "bel");
    EXPECT_EQ(narrow(view->GetShownText()), "A much longer l\xc3\xa4" "bel");
    EXPECT_GT(view->GetWidth(), narrowWidth);
}

// The view lowers the object's own transparency property for the draw and puts it back afterwards,
// so the object must read 255 again once the draw is over.
TEST(OvlTextView, DisabledTextDrawsAtHalfItsTransparencyAndGetsItBack)
{
    boost::shared_ptr<OvlTextView> view = bind<OvlTextView>(
        model<OvlTextModel>("<Text iSize='20'>Mm</Text>"), boost::make_shared<RecordingController>());
    ASSERT_TRUE(view->GetAnnotation());
    const RectF area(0, 0, 60, 30);
    Canvas enabled(60, 30);
    view->RenderInto(enabled.context(), &area);

    view->GetTextModel()->SetEnabled(false);
    Canvas disabled(60, 30);
    view->RenderInto(disabled.context(), &area);
    CLongProp transparency(PROPID_TRANSPARENCY);
    view->GetAnnotation()->GetProperty(&transparency);
    EXPECT_EQ(transparency.m_value, 255);
    const long long full = enabled.coverage();
    const long long half = disabled.coverage();
    EXPECT_GT(full, 0);
    // 127 of 255 is just under half. The window from 2/5 to 3/5 leaves room for rounding at the
    // smoothed edges of the letters.
    EXPECT_LT(half, full * 3 / 5);
    EXPECT_GT(half, full * 2 / 5);

    // A value of 0 halves to 0 and is left there.
    view->GetAnnotation()->PutProperty(CLongProp(PROPID_TRANSPARENCY, 0));
    Canvas none(60, 30);
    view->RenderInto(none.context(), &area);
    view->GetAnnotation()->GetProperty(&transparency);
    EXPECT_EQ(transparency.m_value, 0);
}

TEST(OvlAnnotationView, APenStrokeIsBuiltSizedToItsEdgesAndDrawnInAViewTree)
{
    boost::shared_ptr<RecordingController> controller(new RecordingController);
    boost::shared_ptr<OvlPanelModel> panelModel = model<OvlPanelModel>("<Panel fWidth='40' fHeight='30' style='empty'/>");
    boost::shared_ptr<OvlAnnotationModel> annotation = model<OvlAnnotationModel>(annotationXml(penStrokeXml().c_str()).c_str());
    // The child has to be in the model before the panel is bound, because its view is fetched from
    // the bound panel below.
    panelModel->AddWidget(annotation);
    boost::shared_ptr<OvlPanelView> panel = bind<OvlPanelView>(panelModel, controller);
    boost::shared_ptr<OvlAnnotationView> view =
        boost::dynamic_pointer_cast<OvlAnnotationView>(panel->WidgetViews()->front());
    ASSERT_TRUE(view);
    ASSERT_TRUE(view->GetAnnotation());
    RectF raw;
    view->GetAnnotation()->get_RawPosition(&raw);
    // The size runs from the view's origin to the stroke's far edges and so includes the offset: a
    // box at x 2 that is 18 wide needs a view 20 wide.
    EXPECT_EQ(view->GetWidth(), raw.X + raw.Width);
    EXPECT_EQ(view->GetHeight(), raw.Y + raw.Height);
    EXPECT_GT(view->GetWidth(), 19.0f);

    Canvas canvas(40, 30);
    const RectF area(0, 0, 40, 30);
    panel->RenderInto(canvas.context(), &area);
    // The middle of (2, 3) and (20, 15) is (11, 9), which lies on the line. The point (35, 3)
    // checked below is well away from it.
    const QColor middle = canvas.pixel(11, 9);
    EXPECT_GT(middle.alpha(), 200) << describe(middle);
    EXPECT_GT(middle.red(), 200) << describe(middle);
    EXPECT_EQ(canvas.pixel(35, 3).alpha(), 0);
}

// Covers an annotation with no child and one whose child no kind recognises. Both keep the 7x8
// from the model, and drawing or setting a property on them does nothing.
TEST(OvlAnnotationView, XmlThatMakesNoObjectLeavesTheViewEmptyAtItsSize)
{
    for (const char* xml : {"<Annotation fWidth='7' fHeight='8'/>",
                            "<Annotation fWidth='7' fHeight='8'><nonsense/></Annotation>"}) {
        boost::shared_ptr<OvlAnnotationView> view =
            bind<OvlAnnotationView>(model<OvlAnnotationModel>(xml), boost::make_shared<RecordingController>());
        EXPECT_FALSE(view->GetAnnotation()) << xml;
        EXPECT_EQ(text(view->GetSize()), "7x8") << xml;
        Canvas canvas(10, 10);
        const RectF area(0, 0, 10, 10);
        view->RenderInto(canvas.context(), &area);
        view->SetAnnotationProperty(CLongProp(PROPID_TRANSPARENCY, 3));
        EXPECT_EQ(canvas.coverage(), 0) << xml;
    }
}

TEST_F(FakeKindTest, SetAnnotationRebuildsOnlyOnAChangeOrWhenForced)
{
    boost::shared_ptr<RecordingController> controller(new RecordingController);
    TopView top(100, 100);
    // The view holds a plain pointer to this panel, so the panel is declared before it and
    // destroyed after it.
    CountingPanelView panel;
    panel.Initialize(model<OvlPanelModel>("<Panel fWidth='50' fHeight='50'/>"), controller, &top);
    const std::string first = "<g class=\"url\" x=\"1\" y=\"2\" width=\"10\" height=\"20\"/>";
    boost::shared_ptr<OvlAnnotationModel> made =
        model<OvlAnnotationModel>(annotationXml(first.c_str(), "fX='4' fY='5'").c_str());
    boost::shared_ptr<OvlAnnotationView> view = bind<OvlAnnotationView>(made, controller, &panel);
    ASSERT_TRUE(fake(view));
    // Offset plus size again: 1 + 10 by 2 + 20.
    EXPECT_EQ(text(view->GetSize()), "11x22");
    FakePageObject* before = fake(view);
    // Held, so that a new object cannot take the old one's address.
    const CComPtr<IAnnotation4Base> held = view->GetAnnotation();

    // Taken from the model and not from the string above, so the comparison sees exactly the text
    // the model holds.
    const CAtlString own = MakeWideStringFromUTF8String(made->GetAnnotationXml());
    view->SetAnnotation(own, false);
    EXPECT_EQ(fake(view), before);
    EXPECT_EQ(panel.repacks, 0);
    EXPECT_TRUE(top.invalidated.empty());

    // Forcing rebuilds from the same XML, and each rebuild asks the parent for one layout and the
    // top view for one repaint.
    view->SetAnnotation(own, true);
    EXPECT_NE(fake(view), before);
    EXPECT_EQ(panel.repacks, 1);
    EXPECT_EQ(top.invalidated.size(), 1u);

    // A new object moves the view to the model's place and sizes it anew.
    view->SetViewLocation(0, 0);
    view->SetAnnotation(L"<g class=\"url\" x=\"0\" y=\"0\" width=\"30\" height=\"3\"/>", false);
    EXPECT_EQ(text(view->GetViewLocation()), "4,5");
    EXPECT_EQ(text(view->GetSize()), "30x3");
    EXPECT_EQ(panel.repacks, 2);

    // XML that makes nothing is kept by the model; the view has no object.
    view->SetAnnotation(L"<nonsense/>", false);
    EXPECT_EQ(narrow(made->GetAnnotationXml()), "<nonsense/>");
    EXPECT_FALSE(view->GetAnnotation());
    // With no new object there is no new size and no layout, so the last good size stays.
    EXPECT_EQ(text(view->GetSize()), "30x3");
    EXPECT_EQ(panel.repacks, 2);
}

TEST_F(FakeKindTest, SetAnnotationFromAnObjectStoresItsXmlAndKeepsThePreviewWhenItCannotBeWritten)
{
    boost::shared_ptr<RecordingController> controller(new RecordingController);
    boost::shared_ptr<OvlAnnotationModel> made = model<OvlAnnotationModel>(
        annotationXml("<g class=\"url\" x=\"0\" y=\"0\" width=\"5\" height=\"5\"/>").c_str());
    boost::shared_ptr<OvlAnnotationView> view = bind<OvlAnnotationView>(made, controller);

    CComPtr<IAnnotation4Base> object;
    FakePageObject* sized = new FakePageObject;
    // Only the box matters here: the expected 12x13 comes from it by way of the saved XML.
    sized->put_RawPosition(0, 0, 12, 13, false);
    object.Attach(sized);
    view->SetAnnotation(object, false);
    // The closing quote is left out because the width is written as a float and may carry
    // decimals.
    EXPECT_THAT(narrow(made->GetAnnotationXml()), HasSubstr("width=\"12"));
    EXPECT_EQ(text(view->GetSize()), "12x13");

    const std::string kept = narrow(made->GetAnnotationXml());
    CComPtr<IAnnotation4Base> unwritable;
    FakePageObject* refusing = new FakePageObject;
    refusing->refuseSave = true;
    unwritable.Attach(refusing);
    // Even when forced, a failed write must not overwrite the stored XML, yet the view still has
    // an object to show.
    view->SetAnnotation(unwritable, true);
    EXPECT_EQ(narrow(made->GetAnnotationXml()), kept);
    EXPECT_TRUE(view->GetAnnotation());

    // A null object is likewise ignored by the model.
    view->SetAnnotation(CComPtr<IAnnotation4Base>(), true);
    EXPECT_EQ(narrow(made->GetAnnotationXml()), kept);
}

// A disabled draw stores half the value, sets property 144, draws and stores the old value again.
// Halving is whole-number division: 200 gives 100, while 1 and -1 both give 0. The old value comes
// back for 200 and 1 but not for 0 and -1, whose logs end with the draw.
TEST_F(FakeKindTest, EveryDrawSetsTheDrawingFlagAndADisabledDrawHalvesTheTransparencyForThatDraw)
{
    struct Case {
        bool enabled;
        int transparency;
        std::vector<std::string> log;
    };
    const Case cases[] = {
        {true, 200, {"144 true", "draw 200 1,2 30x40 1.000000"}},
        {false, 200, {"transparency 100", "144 true", "draw 100 1,2 30x40 1.000000", "transparency 200"}},
        {false, 1, {"transparency 0", "144 true", "draw 0 1,2 30x40 1.000000", "transparency 1"}},
        {false, 0, {"transparency 0", "144 true", "draw 0 1,2 30x40 1.000000"}},
        {false, -1, {"transparency 0", "144 true", "draw 0 1,2 30x40 1.000000"}},
    };
    for (const Case& c : cases) {
        const std::string object =
            "<g class=\"url\" x=\"0\" y=\"0\" width=\"50\" height=\"50\" transparency=\"" +
            std::to_string(c.transparency) + "\"/>";
        boost::shared_ptr<OvlAnnotationModel> made = model<OvlAnnotationModel>(annotationXml(object.c_str()).c_str());
        made->SetEnabled(c.enabled);
        boost::shared_ptr<OvlAnnotationView> view =
            bind<OvlAnnotationView>(made, boost::make_shared<RecordingController>());
        ASSERT_TRUE(fake(view));
        Canvas canvas(10, 10);
        const RectF area(1, 2, 30, 40);
        // The object receives the area exactly as passed in, not cut to its own 50x50 box.
        view->RenderInto(canvas.context(), &area);
        EXPECT_EQ(fake(view)->log, c.log) << c.enabled << " " << c.transparency;

        fake(view)->log.clear();
        // Neither an area beyond the 50x50 view nor a null context may touch the object, so not
        // even property 144 is set.
        const RectF away(60, 60, 5, 5);
        view->RenderInto(canvas.context(), &away);
        view->RenderInto(boost::shared_ptr<SDGraphicsContext>(), &area);
        EXPECT_TRUE(fake(view)->log.empty());
    }
}

TEST_F(FakeKindTest, PropertiesReachTheObject)
{
    boost::shared_ptr<OvlAnnotationView> view = bind<OvlAnnotationView>(
        model<OvlAnnotationModel>(annotationXml("<g class=\"url\" width=\"5\" height=\"5\"/>").c_str()),
        boost::make_shared<RecordingController>());
    // Goes through the view and arrives in the fake's StoreProperty, which keeps the value.
    view->SetAnnotationProperty(CLongProp(PROPID_TRANSPARENCY, 42));
    EXPECT_EQ(fake(view)->transparency, 42);
}
