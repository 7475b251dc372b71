// Matching items: the sides they take, their puzzle pieces and snap targets,
// placing and moving, pairing without holding each other, saving as a
// locked group.
#include "QuestionTestSupport.h"

#include <QImage>

#include <sstream>

#include <tinyxml.h>

#include "MatchingDecorator.h"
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

// The numbers of every path's "d" text, one list per path.
std::vector<std::vector<float>> PathNumbers(const CAtlStringA& xml)
{
    // Takes only paths directly under the group, in document order. Text without a "g" element
    // gives an empty list.
    std::vector<std::vector<float>> paths;
    TiXmlDocument document;
    document.Parse(xml.GetString());
    const TiXmlElement* group = document.FirstChildElement("g");
    for (const TiXmlElement* path = group ? group->FirstChildElement("path") : nullptr; path != nullptr;
         path = path->NextSiblingElement("path"))
        paths.push_back(PathNumbers(path));
    return paths;
}

// The item's matching side, as the page reaches it.
CComPtr<IAnnotationMatching> MatchingOf(IAnnotation4Base* item)
{
    // The pointer stays null when the item does not know the interface; otherwise it holds a
    // reference of its own.
    CComPtr<IAnnotationMatching> matching;
    item->QueryInterface(UUID_IAnnotationMatching, reinterpret_cast<void**>(&matching));
    return matching;
}

std::string Saved(IAnnotation4Base* object)
{
    CAtlStringA xml;
    EXPECT_EQ(S_OK, CXMLAnnotationHelper::GenerateXMLStringFromAnnotation(object, xml, XSAVE_NORMAL));
    return xml.GetString();
}

// A decorated object that records the handle moves it is given.
class CHandleProbe : public CBoxAnnotation
{
public:
    using CBoxAnnotation::CBoxAnnotation;
    // Nothing is passed on to the box, so its rectangle stays put and only the record shows what
    // the decorator sent.
    HRESULT PositionHandle(HITTEST hit, float, int x, int y, bool, float*, PointF*) override
    {
        moves.push_back({hit.Bits(), x, y});
        return S_OK;
    }
    struct Move {
        unsigned long long hit;
        int x, y;
    };
    std::vector<Move> moves;
};

class MatchingTest : public QuestionTest
{
protected:
    // The next side comes from a counter shared by all items. Resetting it makes the first item of
    // each test a left one, and the reset in TearDown keeps later tests from starting on the wrong
    // side.
    void SetUp() override
    {
        QuestionTest::SetUp();
        CMatchingDecorator::ResetSideCounter();
    }
    void TearDown() override { CMatchingDecorator::ResetSideCounter(); }

    // The asked side is passed on, but the counter decides. The new item arrives with one
    // reference, which Attach takes over.
    static CComPtr<CMatchingDecorator> Around(CComPtr<IAnnotation4Base> object, E_POSITION asked = E_POSITION_LEFT)
    {
        CComPtr<CMatchingDecorator> item;
        item.Attach(new CMatchingDecorator(object, asked));
        return item;
    }
    static CComPtr<CMatchingDecorator> NewItem(E_POSITION asked = E_POSITION_LEFT)
    {
        return Around(CTextHelper::CreateTextAnnotation(L"Paris", &CQuestionUtilities::fiChoice, nullptr, 800, 400,
                                                        true),
                      asked);
    }
    // Asked for the base interface, the decorator answers with the object it wraps and not with
    // itself. Tests use this to reach the text.
    static CComPtr<IAnnotation4Base> TextOf(CMatchingDecorator* item)
    {
        CComPtr<IAnnotation4Base> text;
        item->QueryInterface(UUID_IAnnotation4Base, reinterpret_cast<void**>(&text));
        return text;
    }
};

TEST_F(MatchingTest, ItemsAreLeftRightLeftWhateverSideIsAsked)
{
    // Items declared in one statement are made from left to right, so a, b and c take the
    // counter's sides in that order.
    CComPtr<CMatchingDecorator> a = NewItem(E_POSITION_RIGHT), b = NewItem(E_POSITION_LEFT),
                                c = NewItem(E_POSITION_RIGHT);
    EXPECT_EQ(a->Side(), E_POSITION_LEFT);
    EXPECT_EQ(b->Side(), E_POSITION_RIGHT);
    EXPECT_EQ(c->Side(), E_POSITION_LEFT);
    CPositionProp side(99, 0);
    ASSERT_EQ(b->GetProperty(&side), S_OK);
    // Property 99 gives the side as a number; 2 is right.
    EXPECT_EQ(side.m_value, 2);
    CStringAProp kind(PROPID_SNAPHINT);
    ASSERT_EQ(a->GetProperty(&kind), S_OK);
    EXPECT_STREQ(kind.m_value.GetString(), "MATCHING");
    EXPECT_EQ(a->GetAnnotationType(), ANNOTATION_MATCHING);
}

TEST_F(MatchingTest, PiecesHaveASocketOrATabOfTheSameShape)
{
    // For the left piece the socket is cut 25 deep into the right edge, 200 - 25 = 175. It is open
    // from 25 to 75 and narrows to 37.5 to 62.5 at the bottom. The shadow is the same outline
    // moved by -8 and +6: the corner (200, 25) becomes (192, 31).
    const struct {
        E_POSITION side;
        // For the right piece the body starts at 25 and the tab reaches out to 0, with the same
        // heights as the socket so that the two fit. Its shadow moves by +8 and +6 and follows the
        // body only, without the tab: 25 + 8 = 33 and 200 + 8 = 208.
        std::vector<float> shadow, card;
    } cases[] = {
        {E_POSITION_LEFT,
         {-8, 6, 192, 6, 192, 31, 167, 43.5, 167, 68.5, 192, 81, 192, 106, -8, 106},
         {0, 0, 200, 0, 200, 25, 175, 37.5, 175, 62.5, 200, 75, 200, 100, 0, 100}},
        {E_POSITION_RIGHT,
         {33, 6, 208, 6, 208, 106, 33, 106},
         {0, 37.5, 25, 25, 25, 0, 200, 0, 200, 100, 25, 100, 25, 75, 0, 62.5}},
    };
    for (const auto& c : cases) {
        const std::vector<std::vector<float>> paths =
            PathNumbers(CMatchingDecorator::PuzzlePieceXML(RectF(0, 0, 200, 100), c.side));
        // The shadow comes first, because a later path is painted over an earlier one.
        ASSERT_EQ(paths.size(), 2u) << c.side;
        EXPECT_EQ(paths[0], c.shadow) << c.side;
        EXPECT_EQ(paths[1], c.card) << c.side;
    }
    // A side other than left or right has no shape, and the result is empty text.
    EXPECT_TRUE(CMatchingDecorator::PuzzlePieceXML(RectF(0, 0, 200, 100), E_POSITION_BELOW).IsEmpty());
}

TEST_F(MatchingTest, PlacingPutsTheTextInsideThePieceAndReportsThePieceWithoutItsShadow)
{
    // The counter alternates, so the first round checks a left item and the second a right one
    // against the same numbers.
    for (int i = 0; i < 2; ++i) {
        CComPtr<CMatchingDecorator> item = NewItem();
        item->put_RawPosition(0, 0, 200, 100, true);
        const RectF text = Raw(TextOf(item));
        // The text keeps a margin of 35 inside the piece: 0 + 35 = 35 on the left and 200 - 35 =
        // 165 on the right.
        EXPECT_FLOAT_EQ(text.X, 35) << item->Side();
        EXPECT_FLOAT_EQ(text.Y, 35) << item->Side();
        EXPECT_FLOAT_EQ(text.X + text.Width, 165) << item->Side();
        const RectF piece = Raw(item->PuzzlePiece());
        EXPECT_TRUE(RectFIs(piece, 0, 0, 200, 100)) << item->Side();
        // The item reports 8 less than its piece, 200 - 8 = 192, which is the sideways reach of
        // the shadow.
        EXPECT_TRUE(RectFIs(Raw(item), 0, 0, piece.Width - 8, 100)) << item->Side();
        float l, t, r, b;
        // The overload with four edges has to agree with the one that fills a rectangle.
        item->get_RawPosition(&l, &t, &r, &b);
        EXPECT_FLOAT_EQ(r, piece.Width - 8);
        EXPECT_FLOAT_EQ(b, 100);
    }
}

TEST_F(MatchingTest, ANewItemFitsItsPieceAroundItsText)
{
    CComPtr<IAnnotation4Base> box = NewBox(100, 100, 250, 140);
    CComPtr<CMatchingDecorator> item = Around(box);
    // The box is 150 by 40. With 35 on each side the piece starts at 100 - 35 = 65 and measures
    // 150 + 70 = 220 by 40 + 70 = 110. The box itself does not move.
    EXPECT_TRUE(RectFIs(Raw(item->PuzzlePiece()), 65, 65, 220, 110));
    EXPECT_TRUE(RectFIs(Raw(box), 100, 100, 150, 40));
}

TEST_F(MatchingTest, SnapTargetAndConnectionPointFollowTheItem)
{
    // Both points lie on the edge that faces the partner. The item is 192 wide without its shadow,
    // and its target is 2 larger all round, so a left item snaps at 192 + 2 = 194 and a right one
    // at -2. The connection point lies 25 inside that edge, at the socket's bottom, 192 - 25 =
    // 167, or where the tab joins the body, 25.
    const struct {
        E_POSITION side;
        float snapX, connectX;
    } cases[] = {{E_POSITION_LEFT, 194, 167}, {E_POSITION_RIGHT, -2, 25}};
    for (const auto& c : cases) {
        CComPtr<CMatchingDecorator> item = NewItem();
        ASSERT_EQ(item->Side(), c.side);
        item->put_RawPosition(0, 0, 200, 100, true);
        CSnapRectPtrProp target(97);
        ASSERT_EQ(item->GetProperty(&target), S_OK);
        ASSERT_NE(target.m_value, nullptr);
        EXPECT_TRUE(RectFIs(target.m_value->GetRect(), -2, -2, 196, 104)) << c.side;
        EXPECT_FLOAT_EQ(target.m_value->GetPoint().X, c.snapX) << c.side;
        EXPECT_FLOAT_EQ(target.m_value->GetPoint().Y, 50) << c.side;
        EXPECT_EQ(target.m_value->GetPosition(), c.side);
        EXPECT_FLOAT_EQ(target.m_value->GetDistance(), 50);
        ASSERT_EQ(target.m_value->GetSnapHints().GetCount(), 1u);
        EXPECT_STREQ(target.m_value->GetSnapHints()[0].GetString(), "MATCHING");
        CPointFProp point(98);
        ASSERT_EQ(item->GetProperty(&point), S_OK);
        EXPECT_FLOAT_EQ(point.m_value.X, c.connectX) << c.side;
        EXPECT_FLOAT_EQ(point.m_value.Y, 50) << c.side;

        // The target fetched earlier is read again without asking anew, so the item has to update
        // that same object when it moves. The text goes along: 35 + 10 = 45.
        item->OffsetBoundingRect(10, 20);
        EXPECT_TRUE(RectFIs(target.m_value->GetRect(), 8, 18, 196, 104)) << c.side;
        EXPECT_TRUE(RectFIs(Raw(item->PuzzlePiece()), 10, 20, 200, 100)) << c.side;
        EXPECT_FLOAT_EQ(Raw(TextOf(item)).X, 45) << c.side;
    }
}

TEST_F(MatchingTest, AnotherSideKeepsThePieceAndTheTextAndHasNoConnectionPoint)
{
    CComPtr<CMatchingDecorator> item = NewItem();
    item->put_RawPosition(0, 0, 200, 100, true);
    // Written as a number, 3 stands for below, a side the counter does not give in these tests.
    ASSERT_EQ(item->PutProperty(CPositionProp(99, 3)), S_OK);
    EXPECT_EQ(item->Side(), E_POSITION_BELOW);
    const RectF text = Raw(TextOf(item));
    // With neither a left nor a right side there is no layout to apply, so a new position leaves
    // the text where it was.
    item->put_RawPosition(50, 50, 300, 200, true);
    EXPECT_TRUE(RectFIs(Raw(TextOf(item)), text.X, text.Y, text.Width, text.Height));
    ASSERT_NE(item->PuzzlePiece(), nullptr);
    CPointFProp point(98);
    // The mark of -1 shows that nothing was written. The call still returns S_OK, so a caller
    // cannot tell from the result that there is no point.
    point.m_value = PointF(-1, -1);
    EXPECT_EQ(item->GetProperty(&point), S_OK);
    EXPECT_FLOAT_EQ(point.m_value.X, -1);
}

TEST_F(MatchingTest, EveryOtherInterfaceIsTheTextObjects)
{
    CComPtr<IAnnotation4Base> box = NewBox(0, 0, 100, 30);
    CComPtr<CMatchingDecorator> item = Around(box);
    IAnnotationMatching* matching = nullptr;
    ASSERT_EQ(item->QueryInterface(UUID_IAnnotationMatching, reinterpret_cast<void**>(&matching)), S_OK);
    ASSERT_NE(matching, nullptr);
    // A successful query adds a reference, which the raw pointer does not give back by itself.
    matching->Release();
    void* choice = nullptr;
    ASSERT_EQ(item->QueryInterface(UUID_IAnnotationQuestionChoice, &choice), S_OK);
    static_cast<IAnnotationQuestionChoice*>(choice)->Release();
    EXPECT_EQ(TextOf(item).p, box.p);
    // The wrapped box is not a list, so the item must not claim to be one.
    void* list = nullptr;
    EXPECT_NE(item->QueryInterface(UUID_IAnnotation4List, &list), S_OK);
    EXPECT_EQ(item->CreateNewChoice(box).p, nullptr);
}

TEST_F(MatchingTest, PartnersDoNotKeepEachOtherAlive)
{
    // Counted before any box is made. If partners held each other, the two would form a circle of
    // references and the count would stay higher after the block.
    const int before = CFakeAnnotation::LiveCount();
    {
        CComPtr<CMatchingDecorator> left = Around(NewBox(0, 0, 100, 30));
        CComPtr<CMatchingDecorator> right = Around(NewBox(300, 0, 400, 30));
        left->SetMatch(MatchingOf(right));
        right->SetMatch(MatchingOf(left));
        EXPECT_EQ(left->GetMatch().p, MatchingOf(right).p);
        EXPECT_EQ(right->GetMatch().p, MatchingOf(left).p);
    }
    EXPECT_EQ(CFakeAnnotation::LiveCount(), before);

    // Whoever points at an item that goes forgets it, paired back or not.
    CComPtr<CMatchingDecorator> a = Around(NewBox(0, 0, 100, 30));
    CComPtr<CMatchingDecorator> c = Around(NewBox(0, 0, 100, 30));
    {
        // Both a and c point at b, but b points back only at c. When b goes, a has to be cleared
        // as well, so an item must know everyone who points at it, not just its own partner;
        // otherwise a would keep a pointer to a dead object.
        CComPtr<CMatchingDecorator> b = Around(NewBox(0, 0, 100, 30));
        a->SetMatch(MatchingOf(b));
        c->SetMatch(MatchingOf(b));
        b->SetMatch(MatchingOf(c));
    }
    EXPECT_EQ(a->GetMatch().p, nullptr);
    EXPECT_EQ(c->GetMatch().p, nullptr);

    // A page surface that stops showing an item leaves the pair as it is:
    // the page still holds both.
    a->SetMatch(MatchingOf(c));
    c->SetMatch(MatchingOf(a));
    a->GoingOutOfScope();
    EXPECT_EQ(a->GetMatch().p, MatchingOf(c).p);
    EXPECT_EQ(c->GetMatch().p, MatchingOf(a).p);
}

TEST_F(MatchingTest, SavingWritesALockedGroupReadBackAsAPlainGroup)
{
    CComPtr<CMatchingDecorator> item = NewItem();
    item->PutProperty(CStringProp(PROPID_GUID, L"annotation.item"));
    const std::string first = Saved(item);
    TiXmlDocument document;
    document.Parse(first.c_str());
    const TiXmlElement* group = document.FirstChildElement("g");
    ASSERT_NE(group, nullptr) << first;
    EXPECT_STREQ(group->Attribute("class"), "group");
    EXPECT_STREQ(group->Attribute("locked"), "30");
    EXPECT_STREQ(group->Attribute("xml:id"), "annotation.item");
    const TiXmlElement* text = group->FirstChildElement();
    ASSERT_NE(text, nullptr);
    // A missing identifier becomes an empty string, so the next check fails instead of following a
    // null pointer.
    const std::string textId = text->Attribute("xml:id") ? text->Attribute("xml:id") : "";
    // Searching backwards from position 0 can match only at the start, so this tests the prefix.
    EXPECT_EQ(textId.rfind("decorator.match.", 0), 0u) << textId;
    const TiXmlElement* piece = text->NextSiblingElement();
    ASSERT_NE(piece, nullptr);
    EXPECT_STREQ(piece->Attribute("class"), "group");
    // The group holds just two children, the text and then the piece.
    EXPECT_EQ(piece->NextSiblingElement(), nullptr);

    // The live text gets a new identifier at every save.
    TiXmlDocument again;
    again.Parse(Saved(item).c_str());
    // The group's own identifier was set by the test, while the text's is made anew on saving, so
    // two saves of one item differ there.
    EXPECT_STRNE(again.FirstChildElement("g")->FirstChildElement()->Attribute("xml:id"), textId.c_str());

    IAnnotation4Base* made = nullptr;
    ASSERT_EQ(CXMLAnnotationHelper::CreateAnnotationFromXMLText(first.c_str(), nullptr, &made, false), S_OK);
    CComPtr<IAnnotation4Base> loaded;
    loaded.Attach(made);
    // The saved form carries no sign of matching: side and partner are lost, and what comes back
    // is a collection of two children with its lock flags.
    EXPECT_EQ(loaded->GetAnnotationType(), ANNOTATION_COLLECTION);
    CLongProp lock(PROPID_LOCKFLAGS);
    ASSERT_EQ(loaded->GetProperty(&lock), S_OK);
    EXPECT_EQ(lock.m_value, 30);
    CComPtr<IAnnotation4List> children;
    loaded->QueryInterface(UUID_IAnnotation4List, reinterpret_cast<void**>(&children));
    ASSERT_NE(children, nullptr);
    EXPECT_EQ(children->GetCount(), 2u);
}

TEST_F(MatchingTest, AFailedPartStillClosesTheGroup)
{
    CComPtr<IAnnotation4Base> box = NewBox(0, 0, 100, 30);
    CComPtr<CMatchingDecorator> item = Around(box);
    // Makes the wrapped box fail when it is saved, in the middle of the item's group.
    AsBox(box)->failSave = true;
    IORVELXMLWriter* made = nullptr;
    ASSERT_EQ(IORVELXMLWriter::CreateORVELXMLWriterOnString(&made), S_OK);
    CComPtr<IORVELXMLWriter> writer;
    writer.Attach(made);
    // The part's error reaches the caller, but only after the group's end tag is written.
    // Returning at once would leave the element open.
    EXPECT_EQ(item->SaveToXML(XSAVE_NORMAL, writer, 0), E_FAIL);
    const CAtlStringA xml = writer->get_output();
    TiXmlDocument document;
    document.Parse(xml.GetString());
    // The parser reports an error for an open element and for empty text, so this shows a complete
    // group.
    EXPECT_FALSE(document.Error()) << xml.GetString();
}

TEST_F(MatchingTest, TurningMovesOnlyTheTextAndOtherHandlesThePieceToo)
{
    for (int i = 0; i < 2; ++i) {
        CHandleProbe* probe = new CHandleProbe(RectF(0, 0, 100, 30));
        CComPtr<CMatchingDecorator> item = Around(Hold(probe));
        const RectF piece = Raw(item->PuzzlePiece());
        // The text is handed a point moved in by the margin, so y is 100 - 35 = 65. On a right
        // item x is 200 - 35 = 165; on a left one the socket takes another 25, which gives 140.
        EXPECT_EQ(item->PositionHandle(HITTEST(HITTEST_ROTATE), 1.0f, 200, 100, false, nullptr), S_OK);
        EXPECT_TRUE(RectFIs(Raw(item->PuzzlePiece()), piece.X, piece.Y, piece.Width, piece.Height));
        ASSERT_EQ(probe->moves.size(), 1u);
        EXPECT_EQ(probe->moves[0].x, item->Side() == E_POSITION_LEFT ? 140 : 165);
        EXPECT_EQ(probe->moves[0].y, 65);
    }
}

TEST_F(MatchingTest, PuzzleHeightChangesKeepThePieceIdentity)
{
    CComPtr<CMatchingDecorator> item = Around(NewBox(100, 100, 250, 140));
    CStringProp id(PROPID_GUID);
    ASSERT_EQ(item->PuzzlePiece()->GetProperty(&id), S_OK);
    // Copied out, because id is filled again for the second reading.
    const CAtlString pieceId = id.m_value;
    // Only Y and height are taken from the rectangle; the piece keeps its X of 65 and width of 220
    // although 0 and 10 are passed.
    item->SetPuzzleHeight(RectF(0, 40, 10, 200));
    EXPECT_TRUE(RectFIs(Raw(item->PuzzlePiece()), 65, 40, 220, 200));
    ASSERT_EQ(item->PuzzlePiece()->GetProperty(&id), S_OK);
    EXPECT_EQ(Utf8(id.m_value), Utf8(pieceId));
    RectF back;
    // Puts the piece back to its height before the change and reports that rectangle through the
    // argument.
    item->RestorePuzzleHeight(back);
    EXPECT_TRUE(RectFIs(back, 65, 65, 220, 110));
    EXPECT_TRUE(RectFIs(Raw(item->PuzzlePiece()), 65, 65, 220, 110));
}

TEST_F(MatchingTest, SelectedAnimationFramesThePairOnly)
{
    QImage image(400, 200, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    SDGraphicsContextPtr gc(new SDGraphicsContext(&image));
    CComPtr<CMatchingDecorator> left = Around(NewBox(50, 50, 100, 80));
    // This item has no partner, so the call succeeds but must draw nothing.
    EXPECT_EQ(left->DrawAnnotationQuestionChoiceSelectedAnimation(gc, 1.0f, 0), S_OK);
    // The context is let go before the pixels are read, so that drawing on the image is finished.
    gc.reset();
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            ASSERT_EQ(image.pixel(x, y), QColor(Qt::white).rgba()) << x << "," << y;
}

TEST_F(MatchingTest, HighlightFillsTheShapeOfThePiece)
{
    const struct {
        bool filled;
    } cases[] = {{false}, {true}};
    // The cases follow the counter: the first item is a left one with a socket, the second a right
    // one with a full edge.
    for (const auto& c : cases) {
        CComPtr<CMatchingDecorator> item = Around(NewBox(0, 0, 100, 30));
        item->put_RawPosition(0, 0, 200, 100, true);
        const RectF r = item->get_RedrawRectF();
        // The image is 40 larger than the redraw area, so that the sampled points lie inside it.
        QImage image(int(r.X + r.Width + 40), int(r.Y + r.Height + 40), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        SDGraphicsContextPtr gc(new SDGraphicsContext(&image));
        ASSERT_EQ(item->DrawAnnotationHighlight(gc, 1.0f), S_OK);
        gc.reset();
        // Inside the body, and at the right edge's middle, where a left
        // item's socket is cut in and a right item's body is full.
        EXPECT_NE(image.pixel(int(r.X + 50), int(r.Y + 10)), QColor(Qt::white).rgba()) << item->Side();
        // Only 5 from the right edge, the point falls within the socket's depth of 25.
        const bool filled = image.pixel(int(r.X + r.Width - 5), int(r.Y + r.Height * 0.5f)) != QColor(Qt::white).rgba();
        EXPECT_EQ(filled, c.filled) << item->Side();
    }
}

} // namespace
