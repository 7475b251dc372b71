/*
 * Exercises the annotation text object from outside: creation by mouse, scaling, properties,
 * saving, loading, hit testing and drawing. The fixture makes a fresh object per test; its helpers
 * feed a hand-built text model in through property 25 and read copies, boxes or XML back out.
 * FakeShape stands behind the text in the shape tests, either handed over in property 26 or made
 * by the factory during loading. Much of the arithmetic rests on one relation: scale is box width
 * over the model's edit width, and the box height follows from that scale.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include <tinyxml.h>

#include "AnnotationFactory.h"
#include "AnnotationText.h"
#include "AnnotationTextActiveContent.h"
#include "FontInfoProp.h"
#include "SDGraphicsContext.h"
#include "TextRecordingDevice.h"
#include "TextSpansLinux.h"
#include "TextTestSupport.h"
#include "createorvelxmlwriter.h"

namespace {

// A stand-in background shape: a rectangle element with a stroke width and
// a fill colour, recording what the text object forwards to it.
class FakeShape : public CAnnotationBase
{
public:
    FakeShape() : CAnnotationBase(nullptr) { SetBoundingRect(RectF(0, 0, 10, 10)); }

    // Writes the current box and stroke width but not the fill, so a fill set through property 2
    // does not survive a save and load.
    HRESULT SaveToXML(XSAVE, IORVELXMLWriter* writer, long) override
    {
        writer->startElement("rect");
        writer->WriteFloatAttribute("x", m_boundingRect.X);
        writer->WriteFloatAttribute("y", m_boundingRect.Y);
        writer->WriteFloatAttribute("width", m_boundingRect.Width);
        writer->WriteFloatAttribute("height", m_boundingRect.Height);
        writer->WriteLongAttribute("stroke-width", strokeWidth);
        return writer->endElement("rect");
    }
    // TinyXML leaves the target untouched when an attribute is missing, so absent coordinates
    // become 0 while an absent stroke width keeps its previous value.
    HRESULT LoadFromXML(TiXmlElement* element) override
    {
        double x = 0, y = 0, w = 0, h = 0;
        element->QueryDoubleAttribute("x", &x);
        element->QueryDoubleAttribute("y", &y);
        element->QueryDoubleAttribute("width", &w);
        element->QueryDoubleAttribute("height", &h);
        element->QueryIntAttribute("stroke-width", &strokeWidth);
        SetBoundingRect(RectF(float(x), float(y), float(w), float(h)));
        return S_OK;
    }
    HRESULT DrawAnnotation(const SDGraphicsContextPtr&, RectF, bool, float) override
    {
        ++draws;
        return S_OK;
    }
    using CAnnotationBase::DrawAnnotation;
    ANNOTATION_TYPE GetAnnotationType() override { return ANNOTATION_SHAPE; }
    // The id alone decides the downcast, so a caller must pair id 3 with a CLongProp and id 2 with
    // a CColorProp. Other ids fall through to the base class.
    HRESULT GetProperty(CAnnProp* property) override
    {
        if (property->m_propertyID == 3) {
            static_cast<CLongProp*>(property)->m_value = strokeWidth;
            return S_OK;
        }
        if (property->m_propertyID == 2) {
            static_cast<CColorProp*>(property)->m_value = fill;
            return S_OK;
        }
        return CAnnotationBase::GetProperty(property);
    }
    HRESULT StoreProperty(const CAnnProp& property) override
    {
        if (property.m_propertyID == 3) {
            strokeWidth = static_cast<const CLongProp&>(property).m_value;
            return S_OK;
        }
        if (property.m_propertyID == 2) {
            fill = static_cast<const CColorProp&>(property).m_value;
            return S_OK;
        }
        // Counts puts of property 1 and still passes them on to the base class, so the count does
        // not change the outcome.
        if (property.m_propertyID == 1)
            ++colourPuts;
        return CAnnotationBase::StoreProperty(property);
    }
    // Ignores the point and answers with the preset value, which lets a test decide the shape's
    // hit result without any geometry.
    HITTEST HitTestAnnotationAgainstPoint(PointF, float, unsigned long long, CAtlString&) override
    {
        return HITTEST(hit);
    }
    HRESULT OnCreateButtonDown(const SDGraphicsContextPtr&, float, float, unsigned, float) override
    {
        ++creates;
        return S_OK;
    }

    int strokeWidth = 2;
    ULONG fill = 0x123456;
    int draws = 0;
    int creates = 0;
    int colourPuts = 0;
    unsigned long long hit = 1;
};

std::string Narrow(const CAtlString& text)
{
    return QString(text).toStdString();
}

class TextObject : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The widget application is set up and the text kind registered before the first object is
        // built, so tests can use fonts and the factory straight away.
        EnsureWidgetApplication();
        CoAnnotationText::RegisterWithFactory();
        object.reset(new CoAnnotationText(nullptr));
    }

    // The object is reference counted, so the smart pointer gives up its reference through Release
    // instead of deleting the object.
    struct Releaser {
        void operator()(CoAnnotationText* p) const { p->Release(); }
    };

    // A model with one line of one run, laid out in an edit box.
    static CTextProperties* Model(float editWidth, float editHeight, const wchar_t* text = L"Hello",
                                  float size = 24)
    {
        // Builds the tree from the outside in with raw allocations and hands ownership to the
        // caller. The defaults give a 24 point run of colour 0x0000FF, 60 wide at x 4.
        CTextProperties* model = new CTextProperties;
        model->m_fEditWidth = editWidth;
        model->m_fEditHeight = editHeight;
        CParagraph* p = new CParagraph;
        CSpanLines* line = new CSpanLines;
        CTSpan* run = new CTSpan;
        run->m_strText = text;
        run->m_fX = 4;
        run->m_fY = 30;
        run->m_fWidth = 60;
        run->m_FontInfo = CFontInfo(L"Liberation Sans", 0, size, false, false, false, 0x0000FF);
        line->m_arrSpans.Add(run);
        p->m_arrLines.Add(line);
        model->m_arrParagraphs.Add(p);
        // Runs after the paragraph has been added, so the cached font information can reflect the
        // run's font and colour.
        model->GenerateCachedFontInfo();
        return model;
    }

    // Deletes the model after the put, so this helper works only because the object keeps a copy
    // of its own and not the pointer.
    void PutModel(CTextProperties* model)
    {
        CTextPropertiesPtr property(25, model);
        EXPECT_EQ(object->PutProperty(property), S_OK);
        delete model;
    }

    RectF Box()
    {
        RectF box;
        object->get_RawPosition(&box);
        return box;
    }

    // The property starts out null and the object fills in a newly allocated copy. The caller owns
    // it, hence the unique_ptr; changing it does not change the object.
    std::unique_ptr<CTextProperties> GetModel()
    {
        CTextPropertiesPtr property(25, nullptr);
        object->GetProperty(&property);
        return std::unique_ptr<CTextProperties>(property.m_value);
    }

    std::string Save()
    {
        return std::string(object->SaveToXMLString().GetString());
    }

    // A fresh object loaded from the text.
    std::unique_ptr<CoAnnotationText, Releaser> Load(const std::string& xml, HRESULT* result)
    {
        // The parsed document lives only until this function returns, so the loaded object must
        // have taken everything it needs from the elements by then.
        auto document = ParseXML(xml.c_str());
        std::unique_ptr<CoAnnotationText, Releaser> loaded(new CoAnnotationText(nullptr));
        *result = loaded->LoadFromXML(document->RootElement());
        return loaded;
    }

    std::unique_ptr<CoAnnotationText, Releaser> object;
};

} // namespace

TEST_F(TextObject, FactoryMakesItAndItAnswersItsInterfaces)
{
    CComPtr<IAnnotation4Base> made = CreateAnnotationObject(ANNOTATION_TEXT, nullptr);
    ASSERT_TRUE(made);
    EXPECT_EQ(made->GetAnnotationType(), ANNOTATION_TEXT);

    void* base = nullptr;
    void* unknown = nullptr;
    void* active = nullptr;
    void* text = nullptr;
    // Starts as a non-null value so that the later null check proves a failed query clears its
    // output pointer.
    void* other = reinterpret_cast<void*>(1);
    EXPECT_EQ(made->QueryInterface(UUID_IAnnotation4Base, &base), S_OK);
    EXPECT_EQ(made->QueryInterface(IID_IUnknown, &unknown), S_OK);
    // COM identifies an object by its IUnknown pointer, so comparing pointers is meaningful only
    // for this interface. Here the base interface must yield the same one.
    EXPECT_EQ(base, unknown);
    EXPECT_EQ(made->QueryInterface(UUID_IAnnotation4ActiveContent, &active), S_OK);
    EXPECT_EQ(made->QueryInterface(UUID_ITextAnnotation, &text), S_OK);
    EXPECT_FALSE(static_cast<ITextAnnotation*>(text)->IsEmpty());
    EXPECT_EQ(made->QueryInterface(UUID_IAnnotation4Table, &other), E_NOINTERFACE);
    EXPECT_EQ(other, nullptr);

    // The interaction part shares the object's identity and count.
    IAnnotation4ActiveContent* content = static_cast<IAnnotation4ActiveContent*>(active);
    void* again = nullptr;
    EXPECT_EQ(content->QueryInterface(IID_IUnknown, &again), S_OK);
    EXPECT_EQ(again, base);
    // Each successful QueryInterface added a reference, even when it returned the same pointer, so
    // all three are released here and the other two interfaces below.
    for (void* p : {base, unknown, again})
        static_cast<IAnnotation4Base*>(p)->Release();
    content->Release();
    static_cast<ITextAnnotation*>(text)->Release();

    EXPECT_EQ(made->GetMinimumSize().Width, 5.0f);
    EXPECT_FALSE(static_cast<CoAnnotationText*>(made.p)->HasMoveHandle());
}

TEST_F(TextObject, InteractionPartTakesNoInputAndKeepsItsRedrawSink)
{
    void* found = nullptr;
    object->QueryInterface(UUID_IAnnotation4ActiveContent, &found);
    // Goes back through the interface pointer first, because a direct cast from void* to the
    // derived class could give a wrong address when several bases are involved.
    auto* content = static_cast<CoAnnotationText::ActiveContent*>(
        static_cast<IAnnotation4ActiveContent*>(found));
    struct Sink : IRedrawAdvise {
        void RequestRedraw(unsigned long) override {}
        void RequestRedraw(tagRECT) override {}
    } sink;
    EXPECT_EQ(content->RegisterAppRequest(&sink), S_OK);
    EXPECT_EQ(content->GetRedrawAdvise(), &sink);
    EXPECT_FALSE(content->CanInteractiveEdit());
    EXPECT_FALSE(content->OnChar(tagPOINT{0, 0}, 'a'));
    EXPECT_FALSE(content->OnKeyDown(1, 2, 3, 4));
    EXPECT_TRUE(content->SetCursor(tagPOINT{0, 0}, 1));
    CURSORACTION action = 0;
    tagINTERACTION_TYPE interaction = INTERACTION_TYPE_NONE;
    EXPECT_EQ(content->OnLButtonDown(SDGraphicsContextPtr(), PointF(), 0, 1, action, interaction),
              S_OK);
    // The overload with an extra boost::any argument answers S_FALSE where the plain one answers
    // S_OK, so the two must not be merged carelessly.
    EXPECT_EQ(content->OnLButtonDown(SDGraphicsContextPtr(), PointF(), 0, 1, action, interaction,
                                     boost::any(5)),
              S_FALSE);
    content->FreezeUndoAdditions(true);
    EXPECT_TRUE(content->IsUndoFrozen());
    // Going out of scope must drop the redraw sink, since the sink here is a plain local that the
    // object does not own. The interaction part itself stays usable until its Release.
    object->GoingOutOfScope();
    EXPECT_EQ(content->GetRedrawAdvise(), nullptr);
    content->Release();
}

TEST_F(TextObject, ClicksAndShortDragsMakeBoxesOfSensibleWidth)
{
    struct Case {
        float downX, downY, upX, upY;
        float left, right;
    };
    // Start and end points of the mouse, then the expected left and right edges. In the third row
    // the drag covers only 40, so the left edge moves to 300 - 60 = 240 while the right edge stays
    // at the start.
    const Case cases[] = {
        {100, 100, 100, 100, 100, 500}, // a click: 400 wide
        {700, 50, 700, 50, 700, 800},   // capped at x 800
        {300, 100, 260, 100, 240, 300}, // short drag left: 60 wide ending at the start
        {300, 100, 295, 100, 300, 700}, // less than 10 left counts as a click
        {100, 100, 350, 300, 100, 350}, // a real drag keeps its width
    };
    for (const Case& c : cases) {
        std::unique_ptr<CoAnnotationText, Releaser> text(new CoAnnotationText(nullptr));
        SDGraphicsContextPtr gc;
        text->OnCreateButtonDown(gc, c.downX, c.downY, 0, 1);
        text->OnCreateButtonUp(gc, c.upX, c.upY, 1);
        RectF box;
        text->get_RawPosition(&box);
        EXPECT_FLOAT_EQ(box.X, c.left) << c.downX << "," << c.upX;
        EXPECT_FLOAT_EQ(box.X + box.Width, c.right) << c.downX << "," << c.upX;
        // Once created, the height follows the (empty) model.
        EXPECT_FLOAT_EQ(box.Height, 0.0f);
        // The finished box and the model's edit width agree, so a new text object starts at scale
        // 1. The model read back is a copy and has to be deleted.
        CTextPropertiesPtr model(25, nullptr);
        text->GetProperty(&model);
        EXPECT_TRUE(model.m_value->m_bForceWidth);
        EXPECT_FLOAT_EQ(model.m_value->m_fEditWidth, c.right - c.left);
        delete model.m_value;
    }
}

TEST_F(TextObject, DraggedBoxIsAtLeast16AndReportsWhatToRepaint)
{
    SDGraphicsContextPtr gc;
    object->OnCreateButtonDown(gc, 200, 200, 0, 1);
    tagRECT invalid = {0, 0, 0, 0};
    // The repaint area spans the start point and the pointer with fractions dropped: 190.2 gives
    // 190 and 205.7 gives 205. It does not include the enlargement to 16 that the box itself gets.
    object->OnCreateMouseMove(gc, 205.7f, 190.2f, 0, 1, &invalid);
    EXPECT_EQ(invalid.left, 200);
    EXPECT_EQ(invalid.top, 190);
    EXPECT_EQ(invalid.right, 205);
    EXPECT_EQ(invalid.bottom, 201);
    RectF box = Box();
    EXPECT_FLOAT_EQ(box.Width, 16.0f);
    EXPECT_FLOAT_EQ(box.Height, 16.0f);
    // The drag is only 5.7 by 9.8, so both sides grow to 16. The right and bottom edges stay put
    // and the box extends left and up, to x 189.7 and y 184.
    EXPECT_FLOAT_EQ(box.X + box.Width, 205.7f);
    EXPECT_FLOAT_EQ(box.Y + box.Height, 200.0f);

    object->OnCreateMouseMove(gc, 300, 260, 0, 1, &invalid);
    box = Box();
    EXPECT_FLOAT_EQ(box.X, 200);
    EXPECT_FLOAT_EQ(box.Width, 100);
    EXPECT_FLOAT_EQ(box.Height, 60); // while creating the height follows the drag
    // Keeps a copy of the rectangle so the comparison shows that a move to the same point does not
    // write to it.
    tagRECT unchanged = invalid;
    object->OnCreateMouseMove(gc, 300, 260, 0, 1, &invalid); // same point: nothing happens
    EXPECT_EQ(std::memcmp(&unchanged, &invalid, sizeof(invalid)), 0);
}

TEST_F(TextObject, ScaleIsBoxWidthOverEditWidth)
{
    PutModel(Model(200, 50));
    RectF box = Box();
    EXPECT_FLOAT_EQ(box.Width, 200);
    EXPECT_FLOAT_EQ(box.Height, 50);
    EXPECT_FLOAT_EQ(object->GetScaling(), 1);

    // The width of 400 over an edit width of 200 gives scale 2. The bottom of 999 is ignored,
    // because the height is taken as 50 * 2 = 100.
    object->put_RawPosition(10, 20, 410, 999, false);
    box = Box();
    EXPECT_FLOAT_EQ(box.X, 10);
    EXPECT_FLOAT_EQ(box.Width, 400);
    EXPECT_FLOAT_EQ(box.Height, 100); // the height keeps the model's proportions
    EXPECT_FLOAT_EQ(object->GetScaling(), 2);
    CFloatProp scale(31);
    EXPECT_EQ(object->GetProperty(&scale), S_OK);
    EXPECT_FLOAT_EQ(scale.m_value, 2);

    // The helper works on the rectangle passed in, not on the object's box: width 100 over 200 is
    // 0.5, so the height of 3 becomes 50 * 0.5 = 25.
    RectF probe(0, 0, 100, 3);
    object->AdjustBoundingRectHeight(probe);
    EXPECT_FLOAT_EQ(probe.Height, 25);

    // Setting the scale property resizes the box from the edit size, 200 * 0.5 by 50 * 0.5,
    // regardless of the scale of 2 before it.
    object->PutProperty(CFloatProp(31, 0.5f));
    EXPECT_FLOAT_EQ(Box().Width, 100);
    EXPECT_FLOAT_EQ(Box().Height, 25);
    object->ResetScaling();
    EXPECT_FLOAT_EQ(object->GetScaling(), 1);

    PutModel(Model(0, 0));
    EXPECT_FLOAT_EQ(object->GetScaling(), 1); // an edit width of 0 scales by 1
}

TEST_F(TextObject, ShapeLayoutSizesTheBoxFromTheEditBox)
{
    PutModel(Model(200, 50));
    object->put_RawPosition(10, 20, 410, 999, false);
    ASSERT_FLOAT_EQ(Box().Width, 400);

    // The text takes 80% of the shape's width and half its height: the box
    // is the edit box grown by those fractions, whatever the scale was.
    CComPtr<IAnnotation4Base> fake;
    // Attach takes over the reference the new object was born with; a plain assignment would add a
    // second one and leak the shape.
    fake.Attach(new FakeShape);
    CTextShape shape(26);
    shape.m_object = fake;
    const float fractions[4] = {0.1f, 0.2f, 0.8f, 0.5f};
    std::memcpy(shape.m_values, fractions, sizeof(fractions));
    // The width becomes 200 / 0.8 = 250 and the height 50 / 0.5 = 100. With a shape the scale
    // counts only the text's share of the width: 250 * 0.8 / 200 = 1.
    ASSERT_EQ(object->PutProperty(shape), S_OK);
    EXPECT_FLOAT_EQ(Box().X, 10);
    EXPECT_FLOAT_EQ(Box().Width, 250);
    EXPECT_FLOAT_EQ(Box().Height, 100);
    EXPECT_FLOAT_EQ(object->GetScaling(), 1);

    const float quarter[4] = {0.25f, 0.25f, 0.5f, 0.25f};
    std::memcpy(shape.m_values, quarter, sizeof(quarter));
    // Again computed from the edit box and not from the previous size: 200 / 0.5 = 400 and 50 /
    // 0.25 = 200.
    object->PutProperty(shape);
    EXPECT_FLOAT_EQ(Box().Width, 400);
    EXPECT_FLOAT_EQ(Box().Height, 200);

    // A zero fraction leaves the box alone.
    const float flat[4] = {0, 0, 1, 0};
    std::memcpy(shape.m_values, flat, sizeof(flat));
    // The height fraction is 0 and would be a divisor, so the box keeps the 400 by 200 of the step
    // before.
    object->PutProperty(shape);
    EXPECT_FLOAT_EQ(Box().Width, 400);
    EXPECT_FLOAT_EQ(Box().Height, 200);
    shape.m_object.Release();
    CTextShape none(26);
    object->PutProperty(none);
}

TEST_F(TextObject, ModelPropertyHandsOutCopiesAndKeepsScaleOnRequest)
{
    PutModel(Model(200, 50));
    object->put_RawPosition(0, 0, 600, 0, false); // scale 3
    std::unique_ptr<CTextProperties> copy = GetModel();
    ASSERT_TRUE(copy);
    std::unique_ptr<CTextProperties> another = GetModel();
    EXPECT_NE(copy.get(), another.get());
    EXPECT_EQ(Narrow(copy->GetPlainText()), "Hello");

    CTextProperties* keep = Model(100, 20, L"Kept");
    // With this flag the incoming model takes over the current scale of 3, giving 100 * 3 by 20 *
    // 3. Without it, as in the next put, the box takes the edit size and the scale returns to 1.
    keep->m_bKeepScaling = true;
    PutModel(keep);
    EXPECT_FLOAT_EQ(Box().Width, 300);
    EXPECT_FLOAT_EQ(Box().Height, 60);
    PutModel(Model(100, 20, L"Plain"));
    EXPECT_FLOAT_EQ(Box().Width, 100);
    EXPECT_FLOAT_EQ(object->GetScaling(), 1);

    CTextPropertiesPtr none(25, nullptr);
    // A null model is accepted with S_OK but leaves the present text in place; it is not a way to
    // clear the object.
    EXPECT_EQ(object->PutProperty(none), S_OK);
    EXPECT_EQ(Narrow(object->getPlainText()), "Plain");
}

TEST_F(TextObject, TextColourAndFontProperties)
{
    PutModel(Model(200, 50));
    CColorProp colour(1);
    object->GetProperty(&colour);
    EXPECT_EQ(colour.m_value, 0x0000FFu);
    CFontInfoProp font(28);
    object->GetProperty(&font);
    EXPECT_EQ(Narrow(font.m_value.m_strFace), "Liberation Sans");

    CStringProp text(27);
    for (PROPERTYID id : {27, 94, 95}) {
        CStringProp plain(id);
        EXPECT_EQ(object->GetProperty(&plain), S_OK);
        EXPECT_EQ(Narrow(plain.m_value), "Hello") << id;
    }
    // Putting the text property reports success yet changes nothing, so callers cannot rely on the
    // result code to know that the text was replaced.
    EXPECT_EQ(object->PutProperty(CStringProp(27, L"ignored")), S_OK);
    EXPECT_EQ(Narrow(object->getPlainText()), "Hello");
    CLongProp none(33);
    EXPECT_EQ(object->GetProperty(&none), S_OK);

    // These ids belong to the background shape. Without one, both reading and writing report
    // E_NOTIMPL; the round-trip test at the end shows ids 2 and 3 working once a shape is present.
    for (PROPERTYID id : {2, 3, 21, 81, 82}) {
        CLongProp shapeOnly(id);
        EXPECT_EQ(object->GetProperty(&shapeOnly), E_NOTIMPL) << id;
        EXPECT_EQ(object->PutProperty(shapeOnly), E_NOTIMPL) << id;
    }

    CTextProperties* uncoloured = Model(200, 50);
    // With no font field marked valid there is no single colour to report, and the getter answers
    // with the marker value 0xFFFFFFFE instead of a real colour.
    uncoloured->m_CachedFontInfo.ResetValidFields(false);
    PutModel(uncoloured);
    object->GetProperty(&colour);
    EXPECT_EQ(colour.m_value, 0xFFFFFFFEu);
}

TEST_F(TextObject, FontSizeChangeReturnsToScaleOneAndColourKeepsTheScale)
{
    ASSERT_EQ(CTextHelper::SetText(object.get(), L"Scaled text", nullptr, 0, 400, true), S_OK);
    CFontInfo font(L"Liberation Sans", 0, 20, false, false, false, 0);
    CTextHelper::SetText(object.get(), L"Scaled text", &font, 0, 400, true);
    RectF box = Box();
    // Doubling the width while the edit width stays the same brings the scale to 2, the starting
    // point for both changes below.
    object->put_RawPosition(box.X, box.Y, box.X + 2 * box.Width, 0, false);
    EXPECT_FLOAT_EQ(object->GetScaling(), 2);

    object->PutProperty(CColorProp(1, 0x00FF00));
    EXPECT_NEAR(object->GetScaling(), 2, 1e-4);
    CColorProp colour(1);
    object->GetProperty(&colour);
    EXPECT_EQ(colour.m_value, 0x00FF00u);

    CFontInfo bigger;
    bigger.m_fSize = 30;
    // Only the size is marked valid, so the remaining fields of this otherwise default font are
    // not meant to be applied.
    bigger.m_dwValidFields = CFM_SIZE;
    object->PutProperty(CFontInfoProp(28, bigger));
    // The size is stored as given, 30, and the scale goes back to 1, so the requested size is the
    // one seen. A colour change has no such need and leaves the scale at 2.
    EXPECT_NEAR(object->GetScaling(), 1, 1e-4);
    CFontInfoProp now(28);
    object->GetProperty(&now);
    EXPECT_FLOAT_EQ(now.m_value.m_fSize, 30);
}

TEST_F(TextObject, LanguageDirectionAlignsEveryParagraph)
{
    CFontInfo font(L"Liberation Sans", 0, 20, false, false, false, 0);
    // The line break yields two paragraphs, so the alignment check covers more than the first one.
    CTextHelper::SetText(object.get(), L"one\ntwo", &font, 0, 400, true);
    CBoolProp direction(122);
    object->GetProperty(&direction);
    EXPECT_TRUE(direction.m_value);
    object->PutProperty(CBoolProp(122, false));
    object->GetProperty(&direction);
    EXPECT_FALSE(direction.m_value);
    std::unique_ptr<CTextProperties> model = GetModel();
    ASSERT_EQ(model->m_arrParagraphs.GetCount(), 2u);
    EXPECT_TRUE(model->IsRightJustified());
    EXPECT_NE(Save().find("language_direction=\"0\""), std::string::npos);
}

TEST_F(TextObject, SavedElementCarriesTransformAndModel)
{
    PutModel(Model(200, 50));
    // The box becomes 400 by 100 at scale 2. In the saved transform the translation is rounded,
    // 10.4 to 10 and 20.6 to 21, and the rotation centre is half the box, 200 and 50, relative to
    // the translated origin.
    object->put_RawPosition(10.4f, 20.6f, 410.4f, 0, false);
    object->put_Rotation(30, nullptr);
    std::string xml = Save();
    EXPECT_EQ(xml.find("<text transform=\"translate(10,21) rotate(30,200,50) scale(2.000,2.000)\" "
                       "theme_anno_style=\"0\" language_direction=\"1\""),
              0u)
        << xml;
    EXPECT_NE(xml.find("editwidth=\"200.00\" editheight=\"50.00\""), std::string::npos);
    EXPECT_NE(xml.find(">Hello</tspan>"), std::string::npos);

    HRESULT hr = E_FAIL;
    // The box is not stored directly; loading rebuilds it from the edit size and the scale, 200 *
    // 2 by 50 * 2.
    auto back = Load(xml, &hr);
    ASSERT_EQ(hr, S_OK);
    RectF box;
    back->get_RawPosition(&box);
    // The translation and centre are stored without decimals.
    EXPECT_FLOAT_EQ(box.X, 10);
    EXPECT_FLOAT_EQ(box.Y, 21);
    EXPECT_FLOAT_EQ(box.Width, 400);
    EXPECT_FLOAT_EQ(box.Height, 100);
    EXPECT_FLOAT_EQ(back->get_Rotation(), 30);
    EXPECT_EQ(Narrow(back->getPlainText()), "Hello");
}

TEST_F(TextObject, FlipsAreWrittenAsNegativeScalesAndReadBack)
{
    PutModel(Model(200, 50));
    object->put_RawPosition(100, 40, 300, 0, false);
    struct Case {
        PROPERTYID id;
        const char* transform;
    };
    // A mirrored axis starts at the far edge and runs backwards. For the 200 by 50 box at (100,
    // 40), flip 50 moves x to 100 + 200 = 300 with centre -100, and flip 51 moves y to 40 + 50 =
    // 90 with centre -25.
    const Case cases[] = {
        {50, "translate(300,40) rotate(0,-100,25) scale(-1.000,1.000)"},
        {51, "translate(100,90) rotate(0,100,-25) scale(1.000,-1.000)"},
    };
    for (const Case& c : cases) {
        // Both flips are set on each pass, which clears the one left over from the previous case.
        object->PutProperty(CBoolProp(50, c.id == 50));
        object->PutProperty(CBoolProp(51, c.id == 51));
        std::string xml = Save();
        EXPECT_NE(xml.find(c.transform), std::string::npos) << xml;
        HRESULT hr = E_FAIL;
        auto back = Load(xml, &hr);
        ASSERT_EQ(hr, S_OK);
        CBoolProp flip(c.id);
        back->GetProperty(&flip);
        EXPECT_TRUE(flip.m_value) << c.id;
        RectF box;
        back->get_RawPosition(&box);
        // Loading takes the shift out again, for example 300 - 200 = 100, so a flipped object
        // keeps its place across repeated saves.
        EXPECT_FLOAT_EQ(box.X, 100);
        EXPECT_FLOAT_EQ(box.Y, 40);
        EXPECT_FLOAT_EQ(box.Width, 200);
    }
}

TEST_F(TextObject, ElementsWithoutModelOrWithBadLayoutsLoadSafely)
{
    HRESULT hr = E_FAIL;
    // Without an edit width the box width comes from the rotation centre, 2 * 50 = 100. The height
    // is 0 and not 20, since it follows the empty model.
    auto empty = Load("<text transform=\"translate(5,6) rotate(0,50,10) scale(1,1)\"/>", &hr);
    EXPECT_EQ(hr, S_OK);
    RectF box;
    empty->get_RawPosition(&box);
    EXPECT_FLOAT_EQ(box.X, 5);
    EXPECT_FLOAT_EQ(box.Width, 100);
    EXPECT_FLOAT_EQ(box.Height, 0);
    EXPECT_TRUE(empty->getPlainText().IsEmpty());

    // A text shape group needs a shape element beside the text; with the text alone, loading is
    // refused.
    auto lonely = Load("<g class=\"textshape\"><text editwidth=\"10\"/></g>", &hr);
    EXPECT_EQ(hr, E_INVALIDARG);

    auto noWidth = Load("<text editwidth=\"\"/>", &hr);
    EXPECT_EQ(hr, S_OK); // without a readable editwidth the model stays empty
}

TEST_F(TextObject, SelectionRectangleHasAMarginOfSixteen)
{
    RectF r(100, 100, 50, 20);
    // The margin is added on each side, so the origin moves by 16 and the size grows by 32: 50 to
    // 82 and 20 to 52. The reverse call must undo exactly this.
    object->AdjustBoundingRectToSelectionRect(r, 1);
    EXPECT_FLOAT_EQ(r.X, 84);
    EXPECT_FLOAT_EQ(r.Y, 84);
    EXPECT_FLOAT_EQ(r.Width, 82);
    EXPECT_FLOAT_EQ(r.Height, 52);
    object->AdjustSelectionRectToBoundingRect(r, 1);
    EXPECT_FLOAT_EQ(r.X, 100);
    EXPECT_FLOAT_EQ(r.Height, 20);
}

TEST_F(TextObject, BodyIsHitOnTheTextOnly)
{
    CFontInfo font(L"Liberation Sans", 0, 24, false, false, false, 0);
    CTextHelper::SetText(object.get(), L"Hello", &font, 0, 400, true);
    // Moves the box to (100, 100) without changing its width, so the scale does not change and a
    // model coordinate plus 100 is a position on the page.
    object->put_RawPosition(100, 100, 100 + Box().Width, 0, false);
    std::unique_ptr<CTextProperties> model = GetModel();
    const CTSpan* run = model->m_arrParagraphs[0]->m_arrLines[0]->m_arrSpans[0];
    PointF onText(100 + run->m_fX + run->m_fWidth / 2, 100 + run->m_fY - 5);
    EXPECT_EQ(object->HitTestBody(onText, 1, 2).Bits(), 2u);
    EXPECT_EQ(object->HitTestBody(onText, 1, 0x40 | 2).Bits(), 2u);
    // Seven units beyond the end of the run counts as a miss, which is reported as 1. Hiding the
    // object gives the same answer even for a point on the text.
    PointF pastText(100 + run->m_fX + run->m_fWidth + 7, 100 + run->m_fY - 5);
    EXPECT_EQ(object->HitTestBody(pastText, 1, 0x40).Bits(), 1u);
    object->SetVisibility(false);
    EXPECT_EQ(object->HitTestBody(onText, 1, 2).Bits(), 1u);
}

TEST_F(TextObject, OutlineWhileCreatingAndTextOtherwise)
{
    TextRecordingDevice device;
    // The context draws on a device it only points to, so the device is declared first and
    // outlives it.
    boost::shared_ptr<SDGraphicsContext> gc(new SDGraphicsContext(&device));
    object->OnCreateButtonDown(gc, 50, 60, 0, 1);
    // A null repaint rectangle is allowed for callers that do not need one.
    object->OnCreateMouseMove(gc, 250, 160, 0, 1, nullptr);
    object->DrawAnnotation(gc, RectF(0, 0, 1000, 1000), true, 1);
    EXPECT_TRUE(device.engine.texts.empty());
    // The outline may reach the recorder as a rectangle or as a path, so both lists are counted
    // and neither form is required.
    size_t outlines = device.engine.rectangles.size() + device.engine.outlines.size();
    EXPECT_GE(outlines, 1u);

    CFontInfo font(L"Liberation Sans", 0, 48, false, false, false, 0x0000FF);
    // Ends the creating state; until then drawing shows the outline and no text.
    object->OnCreateButtonUp(gc, 250, 160, 1);
    CTextHelper::SetText(object.get(), L"Big", &font, 0, 400, true);
    object->put_RawPosition(50, 60, 50 + Box().Width, 0, false);
    object->DrawAnnotation(gc, RectF(0, 0, 1000, 1000), true, 1);
    ASSERT_EQ(device.engine.texts.size(), 1u);
    const RecordedText& t = device.engine.texts[0];
    EXPECT_EQ(t.text, QString("Big"));
    std::unique_ptr<CTextProperties> model = GetModel();
    // Drawn at the object's origin plus the run's x.
    EXPECT_NEAR(t.transform.dx(), 50 + model->m_arrParagraphs[0]->m_arrLines[0]->m_arrSpans[0]->m_fX,
                1e-3);
}

TEST_F(TextObject, TextInAShapeForwardsToTheShapeAndRoundTrips)
{
    // The factory's registrations are shared by the whole process, so the test steps aside when a
    // shape kind is already registered instead of replacing it.
    bool registered = CAnnotationFactory::IsKindRegistered(ANNOTATION_SHAPE);
    if (registered)
        GTEST_SKIP() << "the shape kind is taken by the real shape object";
    CAnnotationFactory::RegisterKind(ANNOTATION_SHAPE,
                                     [](ITempFileManager*) -> IAnnotation4Base* { return new FakeShape; });
    // Unregisters on every way out, including an early return from a failed ASSERT. Being declared
    // before the loaded objects, it is destroyed after them.
    struct Unregister {
        ~Unregister() { CAnnotationFactory::UnregisterKind(ANNOTATION_SHAPE); }
    } unregister;

    // The numbers agree with each other: the text starts at 100 + 0.1 * 400 = 140 and 50 + 0.2 *
    // 200 = 90, and its edit width is 0.8 * 400 = 320. The rotation centre is half of the shape's
    // box, not of the text's.
    const char* xml = "<g class=\"textshape\" layoutx=\"0.10\" layouty=\"0.20\" layoutwidth=\"0.80\" "
                      "layoutheight=\"0.60\">"
                      "<rect x=\"100\" y=\"50\" width=\"400\" height=\"200\" stroke-width=\"40\"/>"
                      "<text transform=\"translate(140,90) rotate(0,200,100) scale(1,1)\" "
                      "editwidth=\"320\" editheight=\"40\"><tspan><tspan>"
                      "<tspan x=\"4\" y=\"30\" textLength=\"60\" font-size=\"32\">In</tspan>"
                      "</tspan></tspan></text></g>";
    HRESULT hr = E_FAIL;
    auto loaded = Load(xml, &hr);
    ASSERT_EQ(hr, S_OK);
    RectF box;
    loaded->get_RawPosition(&box);
    EXPECT_FLOAT_EQ(box.X, 100);
    EXPECT_FLOAT_EQ(box.Width, 400);
    EXPECT_FLOAT_EQ(box.Height, 200);
    EXPECT_FLOAT_EQ(loaded->GetScaling(), 1); // 400 * 0.8 / 320

    CTextShape shape(26);
    loaded->GetProperty(&shape);
    ASSERT_TRUE(shape.m_object);
    // The cast holds because the factory function registered above makes nothing but FakeShape for
    // this kind.
    FakeShape* fake = static_cast<FakeShape*>(static_cast<IAnnotation4Base*>(shape.m_object));
    float fractions[4];
    std::memcpy(fractions, shape.m_values, sizeof(fractions));
    EXPECT_FLOAT_EQ(fractions[0], 0.1f);
    EXPECT_FLOAT_EQ(fractions[3], 0.6f);

    // Shape properties go to the shape; the margin follows a wide stroke.
    CLongProp width(3);
    EXPECT_EQ(loaded->GetProperty(&width), S_OK);
    EXPECT_EQ(width.m_value, 40);
    CColorProp fill(2);
    EXPECT_EQ(loaded->PutProperty(CColorProp(2, 0xABCDEF)), S_OK);
    EXPECT_EQ(fake->fill, 0xABCDEFu);
    RectF selection(0, 0, 10, 10);
    loaded->AdjustBoundingRectToSelectionRect(selection, 1);
    // The stroke width of 40 exceeds the usual margin of 16 and replaces it, so the left edge goes
    // from 0 to -40.
    EXPECT_FLOAT_EQ(selection.X, -40);

    // A flip goes to the shape once, toggling the text's own flip.
    loaded->PutProperty(CBoolProp(50, true));
    CBoolProp flip(50);
    loaded->GetProperty(&flip);
    EXPECT_TRUE(flip.m_value);
    // Puts the value that is already set. The flip must survive this, as the negative scale in the
    // saved text shows; toggling on each put would have cancelled it.
    loaded->PutProperty(CBoolProp(50, true));
    std::string saved = std::string(loaded->SaveToXMLString().GetString());
    EXPECT_EQ(saved.find("<g class=\"textshape\" layoutx=\"0.10\" layouty=\"0.20\" "
                         "layoutwidth=\"0.80\" layoutheight=\"0.60\"><rect x=\"100.00\""),
              0u)
        << saved;
    EXPECT_NE(saved.find("scale(-1.000,1.000)"), std::string::npos);

    // Rotation and placement follow into the shape.
    loaded->put_Rotation(15, nullptr);
    EXPECT_FLOAT_EQ(fake->get_Rotation(), 15);
    // With a shape behind the text the given height of 300 is honoured, whereas text alone derives
    // its height from the model.
    loaded->put_RawPosition(0, 0, 500, 300, false);
    RectF shapeBox;
    fake->get_RawPosition(&shapeBox);
    EXPECT_FLOAT_EQ(shapeBox.Width, 500);
    EXPECT_FLOAT_EQ(shapeBox.Height, 300);
    std::unique_ptr<CTextProperties> model;
    {
        CTextPropertiesPtr property(25, nullptr);
        loaded->GetProperty(&property);
        model.reset(property.m_value);
    }
    EXPECT_TRUE(model->m_bForceWidth);

    // Hits on the shape count as hits on the object.
    fake->hit = 2;
    EXPECT_EQ(loaded->HitTestBody(PointF(490, 290), 1, 2).Bits(), 2u);

    // Layout fractions outside 0.1 to 1 fall back to the whole box.
    std::string bad = xml;
    // The 18 is the length of the replaced attribute text. One bad fraction resets all four, so
    // the valid 0.10, 0.20 and 0.60 are dropped too and the result is 0, 0, 1, 1.
    bad.replace(bad.find("layoutwidth=\"0.80\""), 18, "layoutwidth=\"0.05\"");
    auto reset = Load(bad, &hr);
    ASSERT_EQ(hr, S_OK);
    CTextShape whole(26);
    reset->GetProperty(&whole);
    std::memcpy(fractions, whole.m_values, sizeof(fractions));
    EXPECT_EQ(fractions[0], 0.0f);
    EXPECT_EQ(fractions[1], 0.0f);
    EXPECT_EQ(fractions[2], 1.0f);
    EXPECT_EQ(fractions[3], 1.0f);
    shape.m_object.Release();
    whole.m_object.Release();
}
