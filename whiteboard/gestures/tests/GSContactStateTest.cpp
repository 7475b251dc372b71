/*
 * Pins down the geometry and bookkeeping of a contact state: bounds, radius, the longest axis, the
 * links between two frames, lookups and cloning. Most states come from the State helper, which
 * numbers pointers and times in a fixed pattern; the tests on linking add contacts by hand where
 * the order or ids must differ.
 */
#include "GestureTestSupport.h"

#include <gtest/gtest.h>

using namespace gstest;

namespace {

// Pointers count up from firstPointer, and each contact's time is 10 times its pointer plus 10.
// With firstPointer 4, two points become pointers 4 and 5 at times 50 and 60.
CGSContactState State(std::initializer_list<std::pair<float, float>> points, int firstPointer = 0)
{
    CGSContactState state;
    int pointer = firstPointer;
    for (const auto& p : points) {
        ++pointer;
        state.AddContact(CGSContact(Contact(IGSContact::STATE_MOVE, pointer - 1, 1, p.first, p.second, 10 * pointer)));
    }
    // Comes after the last contact, so that the bounds cover them all.
    state.SetupBounds();
    return state;
}

} // namespace

TEST(GSContactStateTest, BoundsHoldForContactsOnEitherSideOfZero)
{
    struct Case
    {
        const char* name;
        CGSContactState state;
        GSPoint2 min, max, centre, mean;
    };
    // The mixed row tells centre from mean: y runs from -5 to 30, so the centre is 12.5, while the
    // mean of 5, -5 and 30 is 10.
    const Case cases[] = {
        {"positive", State({{10, 20}, {30, 60}}), {10, 20}, {30, 60}, {20, 40}, {20, 40}},
        // All negative: the maximum must not stay at 0.
        {"negative", State({{-30, -60}, {-10, -20}}), {-30, -60}, {-10, -20}, {-20, -40}, {-20, -40}},
        {"mixed", State({{-10, 5}, {10, -5}, {0, 30}}), {-10, -5}, {10, 30}, {0, 12.5f}, {0, 10}},
    };
    for (const Case& c : cases) {
        const IGSContactState::Bounds& b = c.state.GetBounds();
        EXPECT_FLOAT_EQ(c.min.x, b.min.x) << c.name;
        EXPECT_FLOAT_EQ(c.min.y, b.min.y) << c.name;
        EXPECT_FLOAT_EQ(c.max.x, b.max.x) << c.name;
        EXPECT_FLOAT_EQ(c.max.y, b.max.y) << c.name;
        EXPECT_FLOAT_EQ(c.centre.x, b.centre.x) << c.name;
        EXPECT_FLOAT_EQ(c.centre.y, b.centre.y) << c.name;
        EXPECT_FLOAT_EQ(c.mean.x, b.mean.x) << c.name;
        EXPECT_FLOAT_EQ(c.mean.y, b.mean.y) << c.name;
    }
    // A single negative contact has no extent at all.
    EXPECT_FLOAT_EQ(0.0f, State({{-7, -9}}).CalculateRadius());
    // The midpoint is (-45, -60), and each contact lies (15, 20) away from it, a distance of 25.
    EXPECT_FLOAT_EQ(25.0f, State({{-30, -40}, {-60, -80}}).CalculateRadius());
}

TEST(GSContactStateTest, AxisJoinsTheContactsFarthestApart)
{
    const IGSContact* first = nullptr;
    const IGSContact* second = nullptr;

    CGSContactState empty;
    CGSVector2 axis = empty.CalculateAxis(&first, &second);
    EXPECT_EQ(0.0f, axis.x);
    // Both pointers began as null, so this holds whether an empty state writes null or leaves them
    // alone.
    EXPECT_EQ(nullptr, first);
    EXPECT_EQ(nullptr, second);

    CGSContactState one = State({{5, 5}});
    axis = one.CalculateAxis(&first, &second);
    EXPECT_EQ(0.0f, axis.x);
    // A lone contact serves as both ends, which makes the axis zero.
    EXPECT_EQ(one.GetContact(0), first);
    EXPECT_EQ(one.GetContact(0), second);

    CGSContactState two = State({{1, 2}, {4, 6}});
    axis = two.CalculateAxis(&first, &second);
    // The axis points from the second contact to the first: (1, 2) minus (4, 6) is (-3, -4).
    EXPECT_FLOAT_EQ(-3.0f, axis.x);
    EXPECT_FLOAT_EQ(-4.0f, axis.y);
    EXPECT_EQ(two.GetContact(0), first);

    CGSContactState three = State({{0, 0}, {10, 0}, {4, 1}});
    axis = three.CalculateAxis(&first, &second);
    // The pair at distance 10 beats the ones at about 6.1 and 4.1. The ends come out as index 1,
    // then 0, unlike the case of two contacts, but the axis still runs from second to first.
    EXPECT_EQ(three.GetContact(1), first);
    EXPECT_EQ(three.GetContact(0), second);
    EXPECT_FLOAT_EQ(10.0f, axis.x);
    EXPECT_FLOAT_EQ(0.0f, axis.y);
    // Null out-pointers are allowed.
    EXPECT_FLOAT_EQ(10.0f, three.CalculateAxis(nullptr, nullptr).x);

    // Contacts on one point: a zero axis, whatever the out-pointers get.
    axis = State({{3, 3}, {3, 3}, {3, 3}}).CalculateAxis(&first, &second);
    EXPECT_EQ(0.0f, axis.x);
    EXPECT_EQ(0.0f, axis.y);
}

TEST(GSContactStateTest, IsEqualLinksContactsByIdAndStopsAtTheFirstMissingOne)
{
    CGSContactState previous = State({{0, 0}, {1, 1}}, 0);  // pointers 0, 1
    CGSContactState current;
    // The same two pointers as in previous, in reverse order, so the links must cross.
    current.AddContact(CGSContact(Contact(2, 1, 1, 5, 5)));
    current.AddContact(CGSContact(Contact(2, 0, 1, 6, 6)));
    // More than a comparison: a call also writes prev_index into this state and next_index into
    // the argument, as the next lines check.
    EXPECT_TRUE(current.IsEqual(previous));
    EXPECT_EQ(1, current.GetContact(0)->prev_index());
    EXPECT_EQ(0, current.GetContact(1)->prev_index());
    EXPECT_EQ(1, previous.GetContact(0)->next_index());
    EXPECT_EQ(0, previous.GetContact(1)->next_index());

    CGSContactState other;
    other.AddContact(CGSContact(Contact(2, 1, 1, 5, 5)));
    // Pointer 7 has no counterpart in the earlier state. It comes second, so the first contact is
    // already linked when the search fails.
    other.AddContact(CGSContact(Contact(2, 7, 1, 6, 6)));
    CGSContactState earlier = State({{0, 0}, {1, 1}}, 0);
    EXPECT_FALSE(other.IsEqual(earlier));
    EXPECT_EQ(1, other.GetContact(0)->prev_index());  // links already written stay
    EXPECT_EQ(-1, other.GetContact(1)->prev_index());

    CGSContactState empty;
    CGSContactState alsoEmpty;
    // Matching counts are not enough: two empty states are not equal either.
    EXPECT_FALSE(empty.IsEqual(alsoEmpty));
    EXPECT_FALSE(State({{0, 0}}).IsEqual(earlier));  // counts differ
}

TEST(GSContactStateTest, LookupsTimeAndClone)
{
    CGSContactState state = State({{0, 0}, {1, 1}}, 4);
    EXPECT_EQ(1, state.FindIndex(IGSContact::ID(5, 1)));
    // Both parts of an id must match; pointer 5 alone does not find the contact.
    EXPECT_EQ(-1, state.FindIndex(IGSContact::ID(5, 2)));
    EXPECT_EQ(-1, state.FindIndex(IGSContact::ID(-1, -1)));
    EXPECT_EQ(nullptr, state.GetContact(2));
    EXPECT_EQ(nullptr, state.GetContact(-1));
    // The time of the first contact, not the latest one, which is 60. A state without contacts
    // answers -1.
    EXPECT_EQ(50, state.GetTime());
    EXPECT_EQ(-1, CGSContactState().GetTime());

    std::unique_ptr<IGSContactState> clone(state.Clone());
    // Clearing the source before the checks shows that the clone holds its own contacts and
    // bounds. The mean of 0 and 1 must still be 0.5.
    state.Clear();
    ASSERT_EQ(2, clone->GetCount());
    EXPECT_FLOAT_EQ(0.5f, clone->GetBounds().mean.x);
}
