/*
 * Checks how layers linked into a chain offer contacts to their own handlers and hand the rest,
 * along with keys and gestures, to the next layer. A consuming layer at the head takes the
 * contacts of one pointer, and a recording layer at the tail notes what gets past it. The tail
 * answers with unusual values such as 7 and 9, so a test can tell its answer from a default. Since
 * consumed contacts are removed from the caller's own list, tests also look at that list after the
 * call.
 */
#include <string>
#include <vector>

#include <boost/make_shared.hpp>
#include <boost/weak_ptr.hpp>
#include <gtest/gtest.h>

#include "PageLayer.h"

using WhiteboardPage::Contact;
using WhiteboardPage::ContactList;

namespace {

// The position follows from the pointer, x equal to it and y twice it, so pointer 4 lies at (4, 8)
// and a test can recognise its point. State is a plain int so that values without a handler, such
// as 4 or -1, can be made too.
Contact Make(POINTER_ID pointer, int state, uint32_t flags = 0)
{
    return Contact(float(pointer), 2.0f * pointer, pointer, flags, 0, WhiteboardPage::ContactState(state));
}

ContactList ListOf(const std::vector<Contact>& contacts)
{
    ContactList list;
    for (const Contact& contact : contacts)
        list.Add(contact);
    return list;
}

// Keeps the list's order, so comparing the result checks the sequence as well as which contacts
// remain.
std::vector<POINTER_ID> Pointers(const ContactList& list)
{
    std::vector<POINTER_ID> pointers;
    for (int i = 0; i < list.GetCount(); ++i)
        pointers.push_back(list.GetAt(i).pointerId);
    return pointers;
}

// A layer that consumes the contacts of one pointer through the button
// handlers and records what reaches it.
class CConsumingLayer : public CPageLayer
{
public:
    // A consumed pointer that no contact carries, such as -100, makes a layer that listens to
    // everything and takes nothing.
    CConsumingLayer(POINTER_ID consumed, const boost::shared_ptr<CPageLayer>& next)
        : CPageLayer(L"CConsumingLayer", nullptr, next), m_consumed(consumed)
    {
    }

    HRESULT OnLButtonDown(POINTER_ID pointer, const Context&, unsigned flags, PointF point, CURSORACTION&) override
    {
        return Heard("down", pointer, flags, point);
    }
    HRESULT OnMouseMove(POINTER_ID pointer, const Context&, unsigned flags, PointF point) override
    {
        return Heard("move", pointer, flags, point);
    }
    HRESULT OnLButtonUp(POINTER_ID pointer, const Context&, unsigned flags, PointF point) override
    {
        return Heard("up", pointer, flags, point);
    }
    HRESULT OnSingleContactHover(const Context& context, Contact const& contact) override
    {
        // Hover is noted but left to the base class to answer, so the consumed pointer plays no
        // part in it. It adds nothing to flags or points, whose indexes therefore match heard only
        // while no hover has arrived.
        heard.push_back("hover " + std::to_string(contact.pointerId));
        return CPageLayer::OnSingleContactHover(context, contact);
    }

    std::vector<std::string> heard;
    std::vector<unsigned> flags;
    std::vector<PointF> points;

private:
    HRESULT Heard(const char* what, POINTER_ID pointer, unsigned flag, PointF point)
    {
        heard.push_back(std::string(what) + " " + std::to_string(pointer));
        flags.push_back(flag);
        points.push_back(point);
        // S_OK tells the base class that the contact is consumed and must leave the list;
        // E_NOTIMPL leaves it there for the next layer.
        return pointer == m_consumed ? S_OK : E_NOTIMPL;
    }

    POINTER_ID m_consumed;
};

// The end of a chain: records the lists and calls that reach it.
class CRecordingLayer : public CPageLayer
{
public:
    CRecordingLayer() : CPageLayer(L"CRecordingLayer", nullptr, NULL_PAGE_LAYER) {}

    HRESULT OnMultiPointContact(const Context&, ContactList& contacts) override
    {
        // Copies the pointers out at once, because the list belongs to the caller and may change
        // after the call.
        lists.push_back(Pointers(contacts));
        return 7;
    }
    HRESULT OnKeyDown(unsigned key, unsigned repeat, unsigned flags, unsigned modifiers) override
    {
        keys = {key, repeat, flags, modifiers};
        return 9;
    }
    bool WantPanGesture(Contact first, Contact second, POINTER_ID pointer) override
    {
        panPointers = {first.pointerId, second.pointerId, pointer};
        // Differs from the false that a chain without this layer answers, so true shows that the
        // question got here.
        return true;
    }

    std::vector<std::vector<POINTER_ID>> lists;
    std::vector<unsigned> keys;
    std::vector<POINTER_ID> panPointers;
};

const CPageLayer::Context kNoContext;

} // namespace

TEST(PageLayer, ContactsNoLayerTakesPassThroughTwoBaseLayersUnchanged)
{
    // Chains are built from the tail up, because a layer receives its successor in the
    // constructor.
    boost::shared_ptr<CPageLayer> tail(new CPageLayer(L"B", nullptr, NULL_PAGE_LAYER));
    boost::shared_ptr<CPageLayer> head(new CPageLayer(L"A", nullptr, tail));
    ContactList list = ListOf({Make(1, 1), Make(2, 1), Make(3, 1)});
    EXPECT_EQ(head->OnMultiPointContact(kNoContext, list), S_OK);
    EXPECT_EQ(Pointers(list), (std::vector<POINTER_ID>{1, 2, 3}));
}

TEST(PageLayer, AConsumedContactLeavesAndTheOneMovedIntoItsPlaceIsOfferedToo)
{
    boost::shared_ptr<CRecordingLayer> tail(new CRecordingLayer());
    boost::shared_ptr<CConsumingLayer> layer(new CConsumingLayer(5, tail));
    // Pointer 5 is taken at index 1, and 7 then moves into that index. A loop that stepped on
    // regardless would skip it, and "down 7" would be missing from heard.
    ContactList list = ListOf({Make(3, 1), Make(5, 1), Make(7, 1)});
    EXPECT_EQ(layer->OnMultiPointContact(kNoContext, list), 7);
    EXPECT_EQ(layer->heard, (std::vector<std::string>{"down 3", "down 5", "down 7"}));
    ASSERT_EQ(tail->lists.size(), 1u);
    EXPECT_EQ(tail->lists[0], (std::vector<POINTER_ID>{3, 7}));
}

TEST(PageLayer, EachStateReachesItsHandlerAndOtherStatesAreSkippedAndKept)
{
    boost::shared_ptr<CRecordingLayer> tail(new CRecordingLayer());
    boost::shared_ptr<CConsumingLayer> layer(new CConsumingLayer(-100, tail));
    // States 0 to 3 lead to hover, down, move and up. States 4 and -1 have no handler, yet their
    // contacts must still reach the next layer.
    ContactList list = ListOf({Make(0, 0), Make(1, 1), Make(2, 2), Make(3, 3), Make(4, 4), Make(5, -1)});
    layer->OnMultiPointContact(kNoContext, list);
    EXPECT_EQ(layer->heard, (std::vector<std::string>{"hover 0", "down 1", "move 2", "up 3"}));
    ASSERT_EQ(tail->lists.size(), 1u);
    EXPECT_EQ(tail->lists[0], (std::vector<POINTER_ID>{0, 1, 2, 3, 4, 5}));
}

TEST(PageLayer, WhenEveryContactIsConsumedTheNextLayerIsNotCalled)
{
    boost::shared_ptr<CRecordingLayer> tail(new CRecordingLayer());
    boost::shared_ptr<CConsumingLayer> layer(new CConsumingLayer(5, tail));
    // One pointer in the down, move and up states covers removal after each of these handlers,
    // down to an empty list. The S_OK below, instead of the tail's 7, also shows that the tail was
    // not asked.
    ContactList list = ListOf({Make(5, 1), Make(5, 2), Make(5, 3)});
    EXPECT_EQ(layer->OnMultiPointContact(kNoContext, list), S_OK);
    EXPECT_EQ(list.GetCount(), 0);
    EXPECT_TRUE(tail->lists.empty());
}

TEST(PageLayer, TheButtonHandlersGetTheLeftButtonAddedAndTheContactsPoint)
{
    boost::shared_ptr<CConsumingLayer> layer(new CConsumingLayer(-100, NULL_PAGE_LAYER));
    layer->OnSingleContactMove(kNoContext, Make(4, 2, 0));
    layer->OnSingleContactDown(kNoContext, Make(4, 1, 8));
    layer->OnSingleContactUp(kNoContext, Make(4, 3, 5));
    // The left button is bit 1 and is combined as a bit: 0 becomes 1, 8 becomes 9, and 5 already
    // contains it and stays 5, where arithmetic addition would give 6. The order is that of the
    // calls above: move, down, up.
    EXPECT_EQ(layer->flags, (std::vector<unsigned>{1u, 9u, 5u}));
    EXPECT_EQ(layer->points[0].X, 4.0f);
    EXPECT_EQ(layer->points[0].Y, 8.0f);
}

TEST(PageLayer, ForwardingPassesArgumentsUnchangedAndTheEndOfTheChainAnswersItsDefaults)
{
    boost::shared_ptr<CRecordingLayer> tail(new CRecordingLayer());
    boost::shared_ptr<CPageLayer> head(new CPageLayer(L"A", nullptr, tail));
    // Four different numbers make swapped arguments visible in the tail's record.
    EXPECT_EQ(head->OnKeyDown(65, 2, 3, 4), 9);
    EXPECT_EQ(tail->keys, (std::vector<unsigned>{65, 2, 3, 4}));
    EXPECT_TRUE(head->WantPanGesture(Make(1, 1), Make(2, 1), 6));
    EXPECT_EQ(tail->panPointers, (std::vector<POINTER_ID>{1, 2, 6}));

    boost::shared_ptr<CPageLayer> last(new CPageLayer(L"Z", nullptr, NULL_PAGE_LAYER));
    boost::shared_ptr<CPageLayer> chain(new CPageLayer(L"Y", nullptr, last));
    // The same answers are expected from a single layer and through one forwarding step, so
    // forwarding must not alter a default.
    for (const boost::shared_ptr<CPageLayer>& layer : {last, chain}) {
        EXPECT_TRUE(layer->WantGesture(Make(1, 1), 1));
        EXPECT_FALSE(layer->WantPanGesture(Make(1, 1), Make(2, 1), 1));
        EXPECT_EQ(layer->OnWheelMouse(kNoContext, 120, 0, CPoint(1, 1)), S_OK);
        // The default is the zero point and not the point passed in, hence the non-zero argument.
        EXPECT_EQ(layer->RemoveDragDropFeedback(CPoint(5, 5)), CPoint(0, 0));
        EXPECT_EQ(layer->OnKeyDown(1, 1, 1, 1), E_NOTIMPL);
        EXPECT_EQ(layer->OnGestureEnd(kNoContext, WhiteBoardGestureZoom), E_NOTIMPL);
        EXPECT_FALSE(layer->OnDragOver(FSK_DRAG_TYPE(0), false, CPoint(0, 0)));
        EXPECT_EQ(layer->GetVisibleCount(), 0);
        EXPECT_EQ(layer->OnSingleContactHover(kNoContext, Make(1, 0)), E_NOTIMPL);
        DRAGANDDROPACTION action = DRAGANDDROPACTION_NONE;
        EXPECT_EQ(layer->OnAnnotationsDragDropped(Make(1, 2), WhiteboardPageLayers::DraggingInfo(), action),
                  E_NOTIMPL);
    }
}

TEST(PageLayer, TheButtonHandlersDoNotForward)
{
    // The tail would consume pointer 1 and answer S_OK, so a forwarded call would show both in the
    // result and in heard.
    boost::shared_ptr<CConsumingLayer> tail(new CConsumingLayer(1, NULL_PAGE_LAYER));
    boost::shared_ptr<CPageLayer> head(new CPageLayer(L"A", nullptr, tail));
    CURSORACTION action = 0;
    EXPECT_EQ(head->OnLButtonDown(1, kNoContext, 1, PointF(), action), E_NOTIMPL);
    EXPECT_EQ(head->OnMouseMove(1, kNoContext, 1, PointF()), E_NOTIMPL);
    EXPECT_TRUE(tail->heard.empty());
}

TEST(PageLayer, TheMainThreadTargetIsTheLayerItselfAndNeedsAnOwner)
{
    boost::shared_ptr<CPageLayer> owned(new CPageLayer(L"A", nullptr, NULL_PAGE_LAYER));
    // The cast compares addresses of the same base subobject, which may lie at another address
    // than the layer itself.
    EXPECT_EQ(owned->getPerformOnMainThreadTarget().get(), static_cast<IPerformOnMainThreadTarget*>(owned.get()));
    CPageLayer unowned(L"B", nullptr, NULL_PAGE_LAYER);
    // A layer on the stack has no shared_ptr owning it, so asking for a shared pointer to itself
    // throws. Code that needs the target must create its layers through a shared_ptr.
    EXPECT_THROW(unowned.getPerformOnMainThreadTarget(), boost::bad_weak_ptr);
}

TEST(PageLayer, ReleasingTheHeadReleasesTheWholeChain)
{
    boost::shared_ptr<CPageLayer> tail(new CPageLayer(L"C", nullptr, NULL_PAGE_LAYER));
    boost::shared_ptr<CPageLayer> middle(new CPageLayer(L"B", nullptr, tail));
    boost::shared_ptr<CPageLayer> head(new CPageLayer(L"A", nullptr, middle));
    // Weak pointers watch the layers without keeping them alive.
    boost::weak_ptr<CPageLayer> weakTail = tail, weakMiddle = middle;
    tail.reset();
    middle.reset();
    // With the local pointers gone, the tail lives on only through head and middle, which shows
    // that each layer owns its successor.
    EXPECT_FALSE(weakTail.expired());
    // Destroying the head drops its hold on the middle, which in turn drops the tail. An owning
    // pointer back up the chain would form a cycle and keep the layers alive.
    head.reset();
    EXPECT_TRUE(weakMiddle.expired());
    EXPECT_TRUE(weakTail.expired());
}
