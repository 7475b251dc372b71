// Ordering labels and items: the item's card and where it goes, the label's
// snap target, pairing without holding each other, the feedback beside the
// partner and saving the pair as one locked group.
#include "QuestionTestSupport.h"

#include <QImage>

#include <tinyxml.h>

#include "OrderingDecorator.h"
#include "QuestionUtilities.h"
#include "SDGraphicsContext.h"
#include "TextSpansLinux.h"
#include "createorvelxmlwriter.h"
#include "xmlannotation.h"

namespace {

RectF Raw(IAnnotation4Base* object)
{
    RectF rect;
    object->get_RawPosition(&rect);
    return rect;
}

// Reaches the feedback group, which a marking fills in.
class COrderingProbe : public COrderingDecorator
{
public:
    using COrderingDecorator::COrderingDecorator;
    IAnnotation4Base* Feedback() const { return m_feedbackGroup; }
};

CComPtr<COrderingProbe> Around(CComPtr<IAnnotation4Base> object, E_POSITION side)
{
    CComPtr<COrderingProbe> item;
    // Attach takes over the raw pointer without another AddRef, so the object goes away with its
    // last smart pointer. The test that counts live objects depends on this.
    item.Attach(new COrderingProbe(object, side));
    return item;
}

// Asks through QueryInterface because callers hold the item as a plain annotation. The result is
// null for an object that does not answer the interface, and Pair uses it without looking.
CComPtr<IAnnotationOrdering> OrderingOf(IAnnotation4Base* item)
{
    CComPtr<IAnnotationOrdering> ordering;
    item->QueryInterface(UUID_IAnnotationOrdering, reinterpret_cast<void**>(&ordering));
    return ordering;
}

// The match is set on both sides, since each side keeps its own. The pointers passed are
// temporaries that end with the statement, so the caller has to keep label and item alive for the
// pair to last.
void Pair(IAnnotation4Base* label, IAnnotation4Base* item)
{
    OrderingOf(label)->SetMatch(OrderingOf(item));
    OrderingOf(item)->SetMatch(OrderingOf(label));
}

// What the object writes, and the result.
std::pair<HRESULT, std::string> Written(IAnnotation4Base* object)
{
    IORVELXMLWriter* made = nullptr;
    EXPECT_EQ(IORVELXMLWriter::CreateORVELXMLWriterOnString(&made), S_OK);
    CComPtr<IORVELXMLWriter> writer;
    writer.Attach(made);
    const HRESULT hr = object->SaveToXML(XSAVE_NORMAL, writer, 0);
    return {hr, writer->get_output().GetString()};
}

// A missing element and a missing attribute both give an empty string. Building a std::string from
// the null that Attribute returns would be undefined behaviour.
std::string IdOf(const TiXmlElement* element)
{
    const char* id = element ? element->Attribute("xml:id") : nullptr;
    return id ? id : "";
}

// A real text object, for the tests that parse what is written or load it again. The others make
// do with boxes.
CComPtr<IAnnotation4Base> NewText(const wchar_t* text)
{
    return CTextHelper::CreateTextAnnotation(text, &CQuestionUtilities::fiChoice, nullptr, 800, 400, true);
}

class OrderingTest : public QuestionTest
{
};

TEST_F(OrderingTest, AnItemDrawsItsTextOnACardCentredOnIt)
{
    CComPtr<IAnnotation4Base> text = NewBox(100, 100, 250, 130);
    CComPtr<COrderingProbe> item = Around(text, E_POSITION_RIGHT);
    ASSERT_NE(item->Card(), nullptr);
    // Card made for (92, 92, 166, 46), put at (100, 100, 166, 46), then the
    // item placed there: the text 10 to the right, the card around it.
    EXPECT_TRUE(RectFIs(Raw(text), 110, 100, 150, 30));
    // The card is 16 larger each way than the text of 150 by 30 and shares its centre. The centre
    // is (110 + 75, 100 + 15) = (185, 115), so the card starts at (185 - 83, 115 - 23) = (102,
    // 92).
    EXPECT_TRUE(RectFIs(Raw(item->Card()), 102, 92, 166, 46));

    // Placed at its own rectangle, the text moves 10 on again.
    item->put_RawPosition(Raw(item));
    EXPECT_TRUE(RectFIs(Raw(text), 120, 100, 150, 30));
    EXPECT_TRUE(RectFIs(Raw(item->Card()), 112, 92, 166, 46));

    // Moved on its own, the text takes the card along at the next drawing.
    text->OffsetBoundingRect(50, 10);
    QImage image(600, 300, QImage::Format_ARGB32_Premultiplied);
    SDGraphicsContextPtr gc(new SDGraphicsContext(&image));
    EXPECT_EQ(item->DrawAnnotation(gc, RectF(0, 0, 600, 300), true, 1.0f), S_OK);
    EXPECT_TRUE(RectFIs(Raw(item->Card()), 162, 102, 166, 46));
}

TEST_F(OrderingTest, ANewCardIsGrownBySixteenAndKeepsThePlace)
{
    CComPtr<COrderingProbe> item = Around(NewBox(0, 0, 50, 20), E_POSITION_RIGHT);
    RectF rect(100, 100, 150, 30);
    // The rectangle goes in by reference and comes back changed: 150 + 16 = 166 wide and 30 + 16 =
    // 46 high, with X and Y as they were. The size of the item's own box plays no part.
    item->CreatePuzzlePiece(rect);
    EXPECT_TRUE(RectFIs(rect, 100, 100, 166, 46));
    EXPECT_TRUE(RectFIs(Raw(item->Card()), 100, 100, 166, 46));
}

TEST_F(OrderingTest, ALabelReachesAcrossToTheItemsColumn)
{
    CComPtr<IAnnotation4Base> text = NewBox(0, 0, 100, 40);
    CComPtr<COrderingProbe> label = Around(text, E_POSITION_LEFT);
    EXPECT_EQ(label->Card(), nullptr);
    CSnapRectPtrProp target(97);
    ASSERT_EQ(label->GetProperty(&target), S_OK);
    // The property hands out the address of the label's own snap target, not a copy. That is why
    // target shows the new values below without being read again, and why it must not be used
    // after the label is gone.
    ASSERT_EQ(target.m_value, &label->SnapRect());
    // The area starts 2 outside the text at the left and the top, and its height is 40 + 2 + 2 =
    // 44. The point below lies 20 to the right of the text's right edge, at half its height.
    EXPECT_TRUE(RectFIs(target.m_value->GetRect(), -2, -2, 304, 44));
    EXPECT_FLOAT_EQ(target.m_value->GetPoint().X, 120);
    EXPECT_FLOAT_EQ(target.m_value->GetPoint().Y, 20);
    EXPECT_EQ(target.m_value->GetPosition(), E_POSITION_LEFT);
    EXPECT_FLOAT_EQ(target.m_value->GetDistance(), 50);
    ASSERT_EQ(target.m_value->GetSnapHints().GetCount(), 1u);
    EXPECT_STREQ(target.m_value->GetSnapHints()[0].GetString(), "ORDERING");

    label->OffsetBoundingRect(10, 5);
    EXPECT_TRUE(RectFIs(target.m_value->GetRect(), 8, 3, 304, 44));
    // These are edges, so the text goes to (0, 100) with its size of 100 by 40. The earlier offset
    // leaves no trace, and a label is not shifted by 10 as an item is.
    label->put_RawPosition(0, 100, 100, 140, true);
    EXPECT_TRUE(RectFIs(Raw(text), 0, 100, 100, 40));
    EXPECT_TRUE(RectFIs(target.m_value->GetRect(), -2, 98, 304, 44));

    // An item's target keeps the values it was made with.
    CComPtr<COrderingProbe> item = Around(NewBox(0, 0, 100, 40), E_POSITION_RIGHT);
    item->OffsetBoundingRect(10, 5);
    EXPECT_TRUE(RectFIs(item->SnapRect().GetRect(), 0, 0, 0, 0));
    EXPECT_EQ(item->SnapRect().GetPosition(), E_POSITION_RIGHT);
}

TEST_F(OrderingTest, ConnectionPointsAndSidesByProperty)
{
    const struct {
        E_POSITION side;
        float x;
        bool answers;
    } cases[] = {{E_POSITION_LEFT, 100, true}, {E_POSITION_RIGHT, 0, true}, {E_POSITION_BELOW, -1, false}};
    for (const auto& c : cases) {
        // Every object starts as a label and gets its side through property 99. Turning one into
        // an item this way does not give it a card, unlike making it as an item.
        CComPtr<IAnnotation4Base> text = NewBox(0, 0, 100, 40);
        CComPtr<COrderingProbe> object = Around(text, E_POSITION_LEFT);
        ASSERT_EQ(object->PutProperty(CPositionProp(99, c.side)), S_OK);
        EXPECT_EQ(object->Card(), nullptr) << c.side;
        CPositionProp side(99, 0);
        ASSERT_EQ(object->GetProperty(&side), S_OK);
        EXPECT_EQ(side.m_value, c.side);
        CPointFProp point(98);
        // Filled beforehand with a value that no side gives. For E_POSITION_BELOW the property
        // still answers S_OK but leaves the point alone, so -1 comes back and the result by itself
        // does not tell whether there is a point.
        point.m_value = PointF(-1, -1);
        EXPECT_EQ(object->GetProperty(&point), S_OK);
        EXPECT_FLOAT_EQ(point.m_value.X, c.x) << c.side;
        EXPECT_FLOAT_EQ(point.m_value.Y, c.answers ? 20 : -1) << c.side;
    }
    CComPtr<COrderingProbe> object = Around(NewBox(0, 0, 100, 40), E_POSITION_LEFT);
    CStringAProp kind(PROPID_SNAPHINT);
    ASSERT_EQ(object->GetProperty(&kind), S_OK);
    EXPECT_STREQ(kind.m_value.GetString(), "ORDERING");
    EXPECT_EQ(object->GetAnnotationType(), ANNOTATION_ORDERING);
}

TEST_F(OrderingTest, RedrawAndHighlightAreTheCardsForAnItemOnly)
{
    CComPtr<IAnnotation4Base> labelText = NewBox(10, 10, 110, 50);
    CComPtr<COrderingProbe> label = Around(labelText, E_POSITION_LEFT);
    EXPECT_TRUE(RectIs(label->get_RedrawRect(false, 1.0f), 10, 10, 110, 50));
    CComPtr<COrderingProbe> item = Around(NewBox(100, 100, 250, 130), E_POSITION_RIGHT);
    const CRect card = item->Card()->get_RedrawRect(true, 1.0f);
    const CRect redraw = item->get_RedrawRect(true, 1.0f);
    EXPECT_TRUE(RectIs(redraw, card.left, card.top, card.right, card.bottom));

    for (COrderingProbe* object : {label.p, item.p}) {
        QImage image(400, 300, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        SDGraphicsContextPtr gc(new SDGraphicsContext(&image));
        EXPECT_EQ(object->DrawAnnotationHighlight(gc, 1.0f), S_OK);
        // The context is let go before any pixel is read, so that nothing is still drawing on the
        // image.
        gc.reset();
        const RectF r = object->get_RedrawRectF();
        // Looks 8 outside the upper left corner. The label's corner is at 10, so this is pixel 2
        // and still on the image. For the item a second look 12 outside finds white again, so the
        // highlight ends between the two.
        const QRgb inside = image.pixel(int(r.X - 8), int(r.Y - 8));
        if (object == label.p) {
            EXPECT_EQ(inside, QColor(Qt::white).rgba());
        } else {
            EXPECT_LT(qRed(inside), 255);
            EXPECT_EQ(qBlue(inside), 255);
            EXPECT_EQ(image.pixel(int(r.X - 12), int(r.Y - 12)), QColor(Qt::white).rgba());
        }
    }
}

TEST_F(OrderingTest, PartnersDoNotKeepEachOtherAliveAndNameTheirText)
{
    // The count is taken before the pair exists and compared after the block has closed. Were the
    // matches counted references, label and item would form a ring and keep their boxes alive past
    // the block.
    const int before = CFakeAnnotation::LiveCount();
    {
        CComPtr<IAnnotation4Base> labelText = NewBox(0, 0, 100, 40);
        CComPtr<COrderingProbe> label = Around(labelText, E_POSITION_LEFT);
        CComPtr<COrderingProbe> item = Around(NewBox(200, 0, 300, 40), E_POSITION_RIGHT);
        CPartnerTextProp partner;
        ASSERT_EQ(item->GetProperty(&partner), S_OK);
        EXPECT_EQ(partner.m_object.p, nullptr);
        Pair(label, item);
        ASSERT_EQ(item->GetProperty(&partner), S_OK);
        // The property names the text that the partner wraps, whereas GetMatch gives the partner's
        // ordering interface.
        EXPECT_EQ(partner.m_object.p, labelText.p);
        EXPECT_EQ(label->GetMatch().p, OrderingOf(item).p);
    }
    EXPECT_EQ(CFakeAnnotation::LiveCount(), before);

    CComPtr<COrderingProbe> label = Around(NewBox(0, 0, 100, 40), E_POSITION_LEFT);
    {
        CComPtr<COrderingProbe> item = Around(NewBox(200, 0, 300, 40), E_POSITION_RIGHT);
        Pair(label, item);
    }
    // The label has outlived its partner, and its match reads as null instead of pointing at a
    // destroyed item. It can then be paired anew.
    EXPECT_EQ(label->GetMatch().p, nullptr);
    CComPtr<COrderingProbe> item = Around(NewBox(200, 0, 300, 40), E_POSITION_RIGHT);
    Pair(label, item);
    // A page surface that stops showing the item leaves the pair as it is.
    item->GoingOutOfScope();
    EXPECT_EQ(label->GetMatch().p, OrderingOf(item).p);
    EXPECT_EQ(item->GetMatch().p, OrderingOf(label).p);
}

TEST_F(OrderingTest, TheMarkGoesLeftOfThePartnersTextOrStays)
{
    CComPtr<IAnnotation4Base> labelText = NewBox(0, 100, 100, 140);
    CComPtr<COrderingProbe> label = Around(labelText, E_POSITION_LEFT);
    CComPtr<COrderingProbe> item = Around(NewBox(200, 100, 300, 140), E_POSITION_RIGHT);

    CCorrectnessProp mark;
    mark.m_correctness = E_CORRECTNESS(0);
    ASSERT_EQ(item->PutProperty(mark), S_OK);
    ASSERT_NE(item->Feedback(), nullptr);
    // No partner: the mark stays where the marking put it.
    const RectF alone = Raw(item->Feedback());
    item->put_RawPosition(Raw(item));
    EXPECT_TRUE(RectFIs(Raw(item->Feedback()), alone.X, alone.Y, alone.Width, alone.Height));

    Pair(label, item);
    // The mark is moved when the item is placed, so the pair has to be set first. The partner's
    // text starts at X 0, which puts the mark's right edge at 0 - 5 = -5. Its top is at 120, the
    // middle of the text between 100 and 140.
    item->put_RawPosition(Raw(item));
    const RectF f = Raw(item->Feedback());
    EXPECT_NEAR(f.X + f.Width, -5, 0.01);
    EXPECT_NEAR(f.Y, 120, 0.01);
    EXPECT_NEAR(f.Width, alone.Width, 0.01);
}

TEST_F(OrderingTest, ALabelWritesNothingAndAnItemThePairAsALockedGroup)
{
    CComPtr<IAnnotation4Base> labelText = NewText(L"1");
    labelText->PutProperty(CStringProp(PROPID_GUID, L"annotation.label"));
    CComPtr<COrderingProbe> label = Around(labelText, E_POSITION_LEFT);
    // An empty output with S_OK is intended: the pair is written by its item, and a label that
    // wrote itself as well would be on the page twice.
    const auto fromLabel = Written(label);
    EXPECT_EQ(fromLabel.first, S_OK);
    EXPECT_EQ(fromLabel.second, "");

    CComPtr<COrderingProbe> item = Around(NewText(L"Oslo"), E_POSITION_RIGHT);
    item->PutProperty(CStringProp(PROPID_GUID, L"annotation.item"));
    // Without a partner the item's own text is written alone.
    const auto lone = Written(item);
    EXPECT_EQ(lone.first, S_OK);
    TiXmlDocument loneDocument;
    loneDocument.Parse(lone.second.c_str());
    ASSERT_NE(loneDocument.FirstChildElement("g"), nullptr) << lone.second;
    ASSERT_NE(loneDocument.FirstChildElement("g")->FirstChildElement(), nullptr);
    EXPECT_EQ(loneDocument.FirstChildElement("g")->FirstChildElement()->NextSiblingElement(), nullptr);

    Pair(label, item);
    labelText->PutProperty(CStringProp(PROPID_GUID, L"annotation.label"));
    const auto pair = Written(item);
    EXPECT_EQ(pair.first, S_OK);
    TiXmlDocument document;
    document.Parse(pair.second.c_str());
    // The element pointers from here on point into document, which therefore has to stay alive
    // until the last comparison of identifiers below.
    const TiXmlElement* group = document.FirstChildElement("g");
    ASSERT_NE(group, nullptr) << pair.second;
    EXPECT_STREQ(group->Attribute("class"), "group");
    EXPECT_STREQ(group->Attribute("locked"), "30");
    // The item's identifier moves up to the group. Its own text gets a made-up one instead, as two
    // elements with the same identifier would clash; the label keeps the one it had.
    EXPECT_EQ(IdOf(group), "annotation.item");
    const TiXmlElement* own = group->FirstChildElement();
    EXPECT_EQ(IdOf(own).rfind("decorator.ordering.", 0), 0u) << IdOf(own);
    ASSERT_NE(own->NextSiblingElement(), nullptr);
    EXPECT_EQ(IdOf(own->NextSiblingElement()), "annotation.label");
    EXPECT_EQ(own->NextSiblingElement()->NextSiblingElement(), nullptr);
    TiXmlDocument again;
    again.Parse(Written(item).second.c_str());
    // The made-up identifier is new at every save, so nothing may refer to it from one save to the
    // next.
    EXPECT_NE(IdOf(again.FirstChildElement("g")->FirstChildElement()), IdOf(own));

    // Read back, the pair is a plain locked group of the two texts.
    IAnnotation4Base* made = nullptr;
    ASSERT_EQ(CXMLAnnotationHelper::CreateAnnotationFromXMLText(pair.second.c_str(), nullptr, &made, false), S_OK);
    CComPtr<IAnnotation4Base> loaded;
    loaded.Attach(made);
    EXPECT_EQ(loaded->GetAnnotationType(), ANNOTATION_COLLECTION);
    CLongProp lock(PROPID_LOCKFLAGS);
    ASSERT_EQ(loaded->GetProperty(&lock), S_OK);
    EXPECT_EQ(lock.m_value, 30);
    CComPtr<IAnnotation4List> children;
    loaded->QueryInterface(UUID_IAnnotation4List, reinterpret_cast<void**>(&children));
    ASSERT_NE(children, nullptr);
    EXPECT_EQ(children->GetCount(), 2u);
}

TEST_F(OrderingTest, AFailedTextStillClosesTheGroup)
{
    CComPtr<IAnnotation4Base> text = NewBox(200, 0, 300, 40);
    CComPtr<COrderingProbe> item = Around(text, E_POSITION_RIGHT);
    AsBox(text)->failSave = true;
    const auto written = Written(item);
    EXPECT_EQ(written.first, E_FAIL);
    TiXmlDocument document;
    document.Parse(written.second.c_str());
    // TinyXML reports an error for an element left open and for empty text alike. No error thus
    // means that something was written and that the group was closed although its text failed.
    EXPECT_FALSE(document.Error()) << written.second;
}

TEST_F(OrderingTest, EveryOtherInterfaceIsTheTextObjects)
{
    CComPtr<IAnnotation4Base> text = NewBox(0, 0, 100, 40);
    CComPtr<COrderingProbe> item = Around(text, E_POSITION_RIGHT);
    EXPECT_NE(OrderingOf(item).p, nullptr);
    void* choice = nullptr;
    // The untyped pointer must be cast back to exactly the interface that was asked for before it
    // is released.
    ASSERT_EQ(item->QueryInterface(UUID_IAnnotationQuestionChoice, &choice), S_OK);
    static_cast<IAnnotationQuestionChoice*>(choice)->Release();
    CComPtr<IAnnotation4Base> base;
    ASSERT_EQ(item->QueryInterface(UUID_IAnnotation4Base, reinterpret_cast<void**>(&base)), S_OK);
    // Asking an item for the base interface leads out of the decorator to the text. Code that
    // needs the item itself has to keep its pointer or ask for the ordering interface.
    EXPECT_EQ(base.p, text.p);
    EXPECT_EQ(item->CreateNewChoice(text).p, nullptr);
}

} // namespace
