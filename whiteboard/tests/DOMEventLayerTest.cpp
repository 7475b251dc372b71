// The object-click layer over a layer that records the contacts reaching
// it and, like the foreground below, selects the object under a release.
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "DOMEventLayer.h"
#include "SelectionLayersTestSupport.h"

namespace {

typedef WhiteboardPage::Contact Contact;
using WhiteboardPage::ContactDown;
using WhiteboardPage::ContactMove;
using WhiteboardPage::ContactUp;

class CContactsBelow : public CPageLayer
{
public:
    // NULL_PAGE_LAYER ends the chain here, so a contact the click layer passes on is recorded by
    // this object and goes no further.
    explicit CContactsBelow(IWhiteboardPageLayerHost* host) : CPageLayer(L"below", host, NULL_PAGE_LAYER) {}
    HRESULT OnMultiPointContact(const Context&, WhiteboardPage::ContactList& contacts) override
    {
        for (int i = 0; i < contacts.GetCount(); ++i) {
            const Contact contact = contacts.GetAt(i);
            // The contact is stored by value, so the record stays valid after the caller's list
            // has gone out of scope at the end of Send.
            seen.push_back(contact);
            if (contact.state == ContactUp && selectOnUp)
                m_host->GetSelPtr(contact.pointerId)->AddSelection(selectOnUp, SELECTION_ID(-1));
        }
        // An answer that is neither S_OK nor E_NOTIMPL lets a test tell a list that got this far
        // from one the click layer answered itself.
        return 3;
    }
    std::vector<Contact> seen;
    // Null unless a test sets it, so by default a release is recorded without selecting anything.
    CComPtr<IAnnotation4Base> selectOnUp;
};

// An object with an onclick script (the script is read-only on objects).
class CScripted : public CSelectable
{
public:
    using CSelectable::CSelectable;
    // Answers property 61 itself and leaves the others to CSelectable, so the object differs from
    // a plain one in its script alone. The cast relies on the caller passing a CStringProp for
    // this id.
    HRESULT GetProperty(CAnnProp* property) override
    {
        if (property->GetPropertyID() == 61) {
            static_cast<CStringProp*>(property)->m_value = L"puts 'hi'";
            return S_OK;
        }
        return CSelectable::GetProperty(property);
    }
};

class DOMEventLayerTest : public SelectionLayersFixture
{
protected:
    void SetUp() override
    {
        // The base fixture goes first because the lines below use its host and document. The lower
        // layer must also exist before the click layer, which takes it as a constructor argument.
        SelectionLayersFixture::SetUp();
        below.reset(new CContactsBelow(&host));
        layer.reset(new CDOMEventLayer(nullptr, &host, below));
        document->GetNotifier()->AnnotationClicked.addEventListener(
            [this](PAGE_ID, ANNOTATION_ID id) { clicked.push_back(id); }, ListenerPriority::Normal);
    }
    // An object with an animation that reads the two click properties.
    CComPtr<CSelectable> Animated(RectF bounds, LONG occurs, LONG repeats)
    {
        CComPtr<CSelectable> object = Place(bounds);
        object->PutProperty(CStringProp(65, L"spin"));
        // Property 69 takes the first number and 70 the second. The pairs (0, 1) and (1, -2) make
        // a tap count as a click, while (1, -1) does not.
        SetLong(object, 69, occurs);
        SetLong(object, 70, repeats);
        return object;
    }
    // Hands the contacts to the layer in a single call and returns its own answer. Contacts that
    // must share one list have to be sent together through this overload, since two calls make two
    // lists.
    HRESULT Send(std::vector<Contact> contacts)
    {
        WhiteboardPage::ContactList list;
        for (const Contact& contact : contacts)
            list.Add(contact);
        return layer->OnMultiPointContact(nullptr, list);
    }
    HRESULT Send(float x, float y, WhiteboardPage::ContactState state, POINTER_ID pointer = kPen)
    {
        return Send({At(x, y, pointer, state)});
    }

    boost::shared_ptr<CContactsBelow> below;
    boost::shared_ptr<CDOMEventLayer> layer;
    std::vector<ANNOTATION_ID> clicked;
};

TEST_F(DOMEventLayerTest, ATapOnAClickTriggeredObjectFiresOnceAndLeavesItUnselected)
{
    struct Case {
        LONG occurs;
        LONG repeats;
        bool fires;
    };
    // Starts when clicked; repeats until clicked; neither.
    const std::vector<Case> cases = {{0, 1, true}, {1, -2, true}, {1, -1, false}};
    for (const Case& c : cases) {
        CComPtr<CSelectable> object = Animated(RectF(100, 100, 50, 50), c.occurs, c.repeats);
        // The lower layer selects the object at the release, which gives the click layer a
        // selection to take back. In the case that does not fire, the object staying selected
        // shows that the selection really happened.
        below->selectOnUp = AsBase(object);
        clicked.clear();
        below->seen.clear();
        EXPECT_EQ(Send(120, 120, ContactDown), 3);
        EXPECT_EQ(Send(121, 120, ContactUp), 3);
        EXPECT_EQ(below->seen.size(), 2u) << "the down and the up go on down";
        if (c.fires) {
            ASSERT_EQ(clicked.size(), 1u) << c.occurs << "," << c.repeats;
            EXPECT_EQ(clicked[0], IdOf(object));
            EXPECT_FALSE(Selected(object)) << "the click does not leave it selected";
        } else {
            EXPECT_TRUE(clicked.empty()) << c.occurs << "," << c.repeats;
            EXPECT_TRUE(Selected(object));
        }
        // The objects of earlier rounds stay on the page under the new one. One of them still
        // selected would be another object's selection, which keeps the next tap from counting.
        controller->GetAllUsersPageSelection()->UnselectAll(true);
    }
}

TEST_F(DOMEventLayerTest, ATapDoesNotCountWhileAnotherObjectIsSelected)
{
    CComPtr<CSelectable> object = Animated(RectF(100, 100, 50, 50), 0, 1);
    CComPtr<CSelectable> other = Place(RectF(300, 300, 50, 50));
    // The selection belongs to kPen2 while kPen taps, so it is not just the tapping pointer's own
    // selection that holds the click back.
    Select(kPen2, {other});
    Send(120, 120, ContactDown);
    Send(120, 120, ContactUp);
    EXPECT_TRUE(clicked.empty());

    // Selected itself, it counts and stays selected.
    Select(kPen2, {object});
    Send(120, 120, ContactDown);
    Send(120, 120, ContactUp);
    EXPECT_EQ(clicked.size(), 1u);
    // Nothing below selects in this test, so the selection seen here was made before the tap, and
    // the click must not undo it.
    EXPECT_TRUE(Selected(object));
}

TEST_F(DOMEventLayerTest, JitterUnderTenUnitsIsHeldBackAndTheUpStillClicks)
{
    CComPtr<CSelectable> object = Animated(RectF(100, 100, 50, 50), 0, 1);
    Send(120, 120, ContactDown);
    EXPECT_EQ(Send(125, 125, ContactMove), S_OK) << "a list of only held-back moves is answered 0";
    // This is 9.5 from the press on both axes, so it is held although the straight distance is
    // about 13.4. It is also 14.5 in y from the previous move, which shows that the distance is
    // taken from the press.
    EXPECT_EQ(Send(129.5f, 110.5f, ContactMove), S_OK);
    ASSERT_EQ(below->seen.size(), 1u);
    EXPECT_EQ(below->seen[0].state, ContactDown);
    Send(125, 125, ContactUp);
    EXPECT_EQ(clicked.size(), 1u);
}

TEST_F(DOMEventLayerTest, AMoveOfTenUnitsReplaysThePressAndCancelsTheClick)
{
    CComPtr<CSelectable> object = Animated(RectF(100, 100, 50, 50), 0, 1);
    // Built in full rather than with At so that the press carries a known time, 77, which the
    // replayed move must repeat.
    Send({Contact(120, 120, kPen, 0, 77, ContactDown)});
    EXPECT_EQ(Send(132, 120, ContactMove), 3);
    ASSERT_EQ(below->seen.size(), 3u);
    EXPECT_EQ(below->seen[0].state, ContactDown);
    // The press where and when it was, as a move, then the real move.
    EXPECT_EQ(below->seen[1].state, ContactMove);
    EXPECT_EQ(below->seen[1].x, 120.0f);
    EXPECT_EQ(below->seen[1].time, 77u);
    EXPECT_EQ(below->seen[2].x, 132.0f);
    EXPECT_FALSE(layer->HasPendingClick(kPen));
    // The release at 132 is still inside the object, which spans 100 to 150, so it is the long
    // move and not the place of the release that cancels the click.
    Send(132, 120, ContactUp);
    EXPECT_TRUE(clicked.empty());
}

TEST_F(DOMEventLayerTest, AnOnClickScriptHoldsJitterBackButFiresNoEvent)
{
    CComPtr<CScripted> object;
    object.Attach(new CScripted(ANNOTATION_TYPE(3), RectF(100, 100, 50, 50)));
    // The master list hands out the id that AddToForeground needs, so the object is registered
    // there before it is put on the page.
    EXPECT_EQ(model->AddToForeground(model->AddToMasterList(AsBase(object), true), 0xFFFFFFFFu), S_OK);
    Send(120, 120, ContactDown);
    EXPECT_TRUE(layer->HasPendingClick(kPen));
    EXPECT_EQ(Send(124, 120, ContactMove), S_OK);
    Send(124, 120, ContactUp);
    EXPECT_TRUE(clicked.empty());
    // The release ends the pending state even though no event was fired for it.
    EXPECT_FALSE(layer->HasPendingClick(kPen));
}

TEST_F(DOMEventLayerTest, PlainContactsGoOnUnchangedAndADownForgetsTheClickedObjects)
{
    CComPtr<CSelectable> animated = Animated(RectF(100, 100, 50, 50), 0, 1);
    CComPtr<CSelectable> plain = Place(RectF(300, 300, 50, 50));
    Send(120, 120, ContactDown);
    Send(120, 120, ContactUp);
    ASSERT_EQ(layer->GetClickedObjects().size(), 1u);
    below->seen.clear();

    // Both contacts travel in one list. The press is over the plain object and the release over
    // none, so both go down in their order and no click becomes pending.
    EXPECT_EQ(Send({At(320, 320, kPen, ContactDown), At(500, 500, kFinger, ContactUp)}), 3);
    ASSERT_EQ(below->seen.size(), 2u);
    EXPECT_EQ(below->seen[0].x, 320.0f);
    EXPECT_EQ(below->seen[1].pointerId, kFinger);
    EXPECT_TRUE(layer->GetClickedObjects().empty());
    EXPECT_FALSE(layer->HasPendingClick(kPen));
    EXPECT_EQ(Send({}), E_NOTIMPL) << "an empty list";
}

TEST_F(DOMEventLayerTest, TheContactMovedIntoASwallowedMovesSlotIsStillHandled)
{
    CComPtr<CSelectable> animated = Animated(RectF(100, 100, 50, 50), 0, 1);
    Send(120, 120, ContactDown);
    Send(120, 120, ContactUp);
    ASSERT_EQ(layer->GetClickedObjects().size(), 1u);
    Send(120, 120, ContactDown, kPen2);
    below->seen.clear();
    // The held-back move leaves; the finger's press takes its slot and still
    // empties the clicked objects.
    EXPECT_EQ(Send({At(123, 121, kPen2, ContactMove), At(500, 500, kFinger, ContactDown)}), 3);
    ASSERT_EQ(below->seen.size(), 1u);
    EXPECT_EQ(below->seen[0].pointerId, kFinger);
    EXPECT_TRUE(layer->GetClickedObjects().empty());
}

TEST_F(DOMEventLayerTest, ASecondTapOnAClickedObjectLeavesItSelected)
{
    CComPtr<CSelectable> object = Animated(RectF(100, 100, 50, 50), 0, 1);
    below->selectOnUp = AsBase(object);
    Send(120, 120, ContactDown);
    Send(120, 120, ContactUp);
    EXPECT_FALSE(Selected(object));
    // The object is already among the clicked ones when this tap begins, so the event fires again
    // but the selection made at the release is kept.
    Send(120, 120, ContactDown);
    Send(120, 120, ContactUp);
    EXPECT_EQ(clicked.size(), 2u);
    EXPECT_TRUE(Selected(object));
}

TEST_F(DOMEventLayerTest, ALockedClickedObjectLosesItsSelectionAtTheNextContacts)
{
    CComPtr<CSelectable> object = Animated(RectF(100, 100, 50, 50), 0, 1);
    SetLong(object, 5, 30);
    Select(kPen, {object});
    Send(120, 120, ContactDown);
    Send(120, 120, ContactUp);
    EXPECT_EQ(clicked.size(), 1u);
    EXPECT_TRUE(Selected(object));
    // A hover well away from the object is enough: the selection survives the release and goes
    // when the next list of contacts arrives, whatever that list is about.
    Send(400, 400, WhiteboardPage::ContactHover);
    EXPECT_FALSE(Selected(object));
}


TEST_F(DOMEventLayerTest, MovesOfTenUnitsOrMoreInEitherDirectionEndThePendingClick)
{
    struct Case {
        float dx, dy;
        bool held;
    };
    // The axes are judged one by one. A move of (9, 9) is about 12.7 long and still held, while 10
    // along a single axis ends the click in either direction.
    const std::vector<Case> cases = {{9.9f, 0, true}, {9, 9, true},    {-9.9f, -9.9f, true}, {10, 0, false},
                                     {0, 10, false},  {-10, 0, false}, {0, -10, false}};
    CComPtr<CSelectable> object = Animated(RectF(100, 100, 50, 50), 0, 1);
    for (const Case& c : cases) {
        Send(120, 120, ContactDown);
        below->seen.clear();
        const HRESULT answer = Send(120 + c.dx, 120 + c.dy, ContactMove);
        EXPECT_EQ(answer, c.held ? S_OK : 3) << c.dx << "," << c.dy;
        EXPECT_EQ(layer->HasPendingClick(kPen), c.held) << c.dx << "," << c.dy;
        // Two contacts arrive below when the click ends: the press replayed as a move, then the
        // real move.
        EXPECT_EQ(below->seen.size(), c.held ? 0u : 2u) << c.dx << "," << c.dy;
        Send(120 + c.dx, 120 + c.dy, ContactUp);
    }
}

TEST_F(DOMEventLayerTest, TheEventNamesTheObjectUnderThePress)
{
    CComPtr<CSelectable> pressed = Animated(RectF(100, 100, 50, 50), 0, 1);
    CComPtr<CSelectable> released = Animated(RectF(150, 100, 50, 50), 0, 1);
    // The two objects share the edge at x = 150, so a tap of 4 units starts on one and ends on the
    // other. Both could be clicked, and the pressed one is named.
    Send(148, 120, ContactDown);
    Send(152, 120, ContactUp);
    EXPECT_EQ(clicked, std::vector<ANNOTATION_ID>{IdOf(pressed)});
    EXPECT_EQ(layer->GetClickedObjects(), std::set<ANNOTATION_ID>{IdOf(pressed)});

    // Released over a plain object, the click does not count.
    CComPtr<CSelectable> plain = Place(RectF(200, 100, 50, 50));
    clicked.clear();
    // The press at 198 is over the second animated object and the release at 205 over the plain
    // one. They are 7 units apart with no move between, so what lies under the release decides.
    Send(198, 120, ContactDown);
    Send(205, 120, ContactUp);
    EXPECT_TRUE(clicked.empty());
}

} // namespace
