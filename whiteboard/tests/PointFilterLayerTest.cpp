/*
 * Drives CPointFilterLayer with hand-made contacts and checks which of them reach the layer behind
 * it. The Filter helper puts the layer between a settable tool manager and a recorder, so a
 * contact counts as kept when the recorder gets a new list. The layer remembers a reference point
 * and time for a pointer, so the order and the times of the contacts within a test decide its
 * results. Settings are read when the layer is constructed, which is why a SettingsSandbox is set
 * up first in every test.
 */
#include <map>
#include <vector>

#include <gtest/gtest.h>

#include "../../platform/tests/SettingsSandbox.h"
#include "../../Source/Libraries/libFoliosetDocument/tests/NullToolManager.h"
#include "PointFilterLayer.h"
#include "Preference.h"

using WhiteboardPage::Contact;
using WhiteboardPage::ContactList;
using WhiteboardPage::ContactState;

namespace {

const wchar_t* const kKeyPath = L"Software\\Orvel Technologies\\Folioset Software\\Point Filter";

// Each pointer's tool as the test sets it; the pen by default.
class CToolPerPointer : public CNullToolManager
{
public:
    TOOL GetCurrentTool(POINTER_ID pointer) override
    {
        auto found = tools.find(pointer);
        return found == tools.end() ? TOOL_PEN : found->second;
    }
    std::map<POINTER_ID, TOOL> tools;
};

// The end of the chain: records the lists that reach it.
class CListRecorder : public CPageLayer
{
public:
    CListRecorder() : CPageLayer(L"recorder", nullptr, NULL_PAGE_LAYER) {}
    HRESULT OnMultiPointContact(const Context&, ContactList& contacts) override
    {
        std::vector<Contact> list;
        for (int i = 0; i < contacts.GetCount(); ++i)
            list.push_back(contacts.GetAt(i));
        lists.push_back(list);
        // The value 7 differs from S_OK and E_NOTIMPL, so a test can tell that the layer hands
        // back the next layer's result.
        return 7;
    }
    std::vector<std::vector<Contact>> lists;
};

Contact At(int x, int y, uint32_t time, ContactState state, POINTER_ID pointer = 1)
{
    return Contact(float(x), float(y), pointer, 0, time, state);
}

struct Filter {
    Filter() : tools(new CToolPerPointer()), recorder(new CListRecorder())
    {
        // Built in the body, after the sandbox member exists, because the layer's constructor
        // reads the settings. Members die in reverse order, so the layer also goes before the
        // sandbox.
        layer.reset(new CPointFilterLayer(tools, nullptr, recorder));
    }
    // Sends one contact; whether it reached the next layer.
    bool Passes(const Contact& contact)
    {
        ContactList list;
        list.Add(contact);
        // A list that the layer empties is not handed on, so an unchanged count means the contact
        // was dropped.
        const size_t before = recorder->lists.size();
        layer->OnMultiPointContact(CPageLayer::Context(), list);
        return recorder->lists.size() > before;
    }

    SettingsSandbox sandbox;
    boost::shared_ptr<CToolPerPointer> tools;
    boost::shared_ptr<CListRecorder> recorder;
    boost::shared_ptr<CPointFilterLayer> layer;
};

} // namespace

TEST(PointFilter, DropsMovesThatAreBothTooSoonAndTooClose)
{
    Filter filter;
    EXPECT_EQ(filter.layer->GetMinimumMovementThreshold(), 4u);
    EXPECT_EQ(filter.layer->GetMinimumPointsPerSecond(), 2u);
    EXPECT_TRUE(filter.Passes(At(100, 100, 0, WhiteboardPage::ContactDown)));
    // Distance is the sum of both axis moves: 1 + 2 = 3 is below 4, and 10 ms is below the 500 ms
    // that 2 points per second give. The dropped move leaves the reference at (100, 100), from
    // which the next one is 2 + 3 = 5 away.
    EXPECT_FALSE(filter.Passes(At(101, 102, 10, WhiteboardPage::ContactMove)));  // 3 away, 10 ms
    EXPECT_TRUE(filter.Passes(At(102, 103, 20, WhiteboardPage::ContactMove)));   // 5 away: new reference
    EXPECT_FALSE(filter.Passes(At(103, 104, 30, WhiteboardPage::ContactMove)));  // 2 away from (102, 103)
    EXPECT_TRUE(filter.Passes(At(103, 103, 600, WhiteboardPage::ContactMove)));  // 1 away, but 580 ms on
    // Hover and up are neither tested nor recorded.
    EXPECT_TRUE(filter.Passes(At(103, 103, 601, WhiteboardPage::ContactUp)));
    EXPECT_TRUE(filter.Passes(At(103, 103, 602, WhiteboardPage::ContactHover)));
    EXPECT_FALSE(filter.Passes(At(104, 103, 603, WhiteboardPage::ContactMove)));
}

TEST(PointFilter, OnlyInkToolsAreFiltered)
{
    const struct {
        TOOL tool;
        bool filtered;
    } cases[] = {{TOOL_PEN, true},          {TOOL_CALLIGRAPHIC, true},      {TOOL_HILIGHTER, true},
                 {TOOL_FANCYPEN, true},     {TOOL_SHAPERECOGNITION, true}, {TOOL_PRESENTATION, true},
                 {TOOL_SELECTION, false},   {TOOL_ERASER, false},          {TOOL_TEXT, false},
                 {TOOL_SHAPE, false}};
    for (const auto& c : cases) {
        Filter filter;
        filter.tools->tools[1] = c.tool;
        // The down sets the reference; the move is then 1 + 1 = 2 away after 10 ms and fails both
        // limits, so only the tool decides whether it passes.
        filter.Passes(At(100, 100, 0, WhiteboardPage::ContactDown));
        EXPECT_EQ(filter.Passes(At(101, 101, 10, WhiteboardPage::ContactMove)), !c.filtered) << c.tool;
    }
}

TEST(PointFilter, WithoutToolManagerEveryPointerCountsAsInk)
{
    SettingsSandbox sandbox;
    boost::shared_ptr<CListRecorder> recorder(new CListRecorder());
    boost::shared_ptr<CPointFilterLayer> layer(new CPointFilterLayer({}, nullptr, recorder));
    ContactList list;
    list.Add(At(10, 10, 0, WhiteboardPage::ContactDown));
    // Both contacts travel in one list, so the down must become the reference before the move, 1
    // away and 5 ms later, is tested.
    list.Add(At(11, 10, 5, WhiteboardPage::ContactMove));
    layer->OnMultiPointContact(CPageLayer::Context(), list);
    ASSERT_EQ(recorder->lists.size(), 1u);
    EXPECT_EQ(recorder->lists[0].size(), 1u);
}

TEST(PointFilter, RemovedContactIsReplacedByTheLastAndThatOneIsTested)
{
    Filter filter;
    ContactList downs;
    for (POINTER_ID p = 1; p <= 3; ++p)
        downs.Add(At(100, 100, 0, WhiteboardPage::ContactDown, p));
    filter.layer->OnMultiPointContact(CPageLayer::Context(), downs);

    // Pointer 1 and 3 barely move: both go, pointer 2 stays.
    ContactList moves;
    moves.Add(At(101, 100, 10, WhiteboardPage::ContactMove, 1));
    moves.Add(At(150, 100, 10, WhiteboardPage::ContactMove, 2));
    moves.Add(At(100, 101, 10, WhiteboardPage::ContactMove, 3));
    // The list shrinks in place from 1, 2, 3 to 3, 2 and then to 2. Stepping on after a removal
    // would skip pointer 3, which took the freed place, and leave two contacts.
    EXPECT_EQ(filter.layer->OnMultiPointContact(CPageLayer::Context(), moves), 7);
    ASSERT_EQ(moves.GetCount(), 1);
    EXPECT_EQ(moves.GetAt(0).pointerId, 2);
}

TEST(PointFilter, AnEmptiedListStopsHereAndAnswersZero)
{
    Filter filter;
    filter.Passes(At(100, 100, 0, WhiteboardPage::ContactDown));
    ContactList list;
    list.Add(At(101, 100, 10, WhiteboardPage::ContactMove));
    const size_t before = filter.recorder->lists.size();
    EXPECT_EQ(filter.layer->OnMultiPointContact(CPageLayer::Context(), list), S_OK);
    EXPECT_EQ(list.GetCount(), 0);
    EXPECT_EQ(filter.recorder->lists.size(), before);
}

TEST(PointFilter, WithoutNextLayerTheListIsLeftAlone)
{
    SettingsSandbox sandbox;
    boost::shared_ptr<CPointFilterLayer> layer(new CPointFilterLayer({}, nullptr, NULL_PAGE_LAYER));
    ContactList list;
    list.Add(At(10, 10, 0, WhiteboardPage::ContactDown));
    // This move is 0 away after 1 ms and would be dropped if a next layer existed.
    list.Add(At(10, 10, 1, WhiteboardPage::ContactMove));
    EXPECT_EQ(layer->OnMultiPointContact(CPageLayer::Context(), list), E_NOTIMPL);
    EXPECT_EQ(list.GetCount(), 2);
}

TEST(PointFilter, TimesAreThirtyTwoBitAndWrap)
{
    Filter filter;
    // Down just before the wrap; 20 ms later the clock reads 15.
    filter.Passes(At(100, 100, 0xFFFFFFFBu, WhiteboardPage::ContactDown));
    // 0xFFFFFFFB is 5 before the wrap, so 15 minus it is 20 in unsigned 32-bit arithmetic, well
    // under 500 ms.
    EXPECT_FALSE(filter.Passes(At(101, 100, 15, WhiteboardPage::ContactMove)));
    // A clock that went backwards reads as very late: the move is kept.
    filter.Passes(At(100, 100, 1000, WhiteboardPage::ContactDown));
    // 900 - 1000 wraps to 4294967196, far above 500 ms, so the short distance no longer matters.
    EXPECT_TRUE(filter.Passes(At(101, 100, 900, WhiteboardPage::ContactMove)));
}

TEST(PointFilter, FirstContactOfAPointerBeingAMoveBecomesItsReference)
{
    Filter filter;
    EXPECT_TRUE(filter.Passes(At(300, 300, 50, WhiteboardPage::ContactMove)));
    EXPECT_FALSE(filter.Passes(At(301, 300, 60, WhiteboardPage::ContactMove)));
}

TEST(PointFilter, RateZeroLeavesTheDistanceAlone)
{
    Filter filter;
    // A rate of 0 switches the time limit off: 100000 ms later a move of 2 is still dropped, while
    // a move of exactly 4 reaches the threshold and passes.
    filter.layer->SetMinimumPointsPerSecond(0);
    filter.Passes(At(100, 100, 0, WhiteboardPage::ContactDown));
    EXPECT_FALSE(filter.Passes(At(101, 101, 100000, WhiteboardPage::ContactMove)));
    EXPECT_TRUE(filter.Passes(At(104, 100, 100001, WhiteboardPage::ContactMove)));
    filter.layer->SetMinimumMovementThreshold(10);
    EXPECT_FALSE(filter.Passes(At(110, 103, 100002, WhiteboardPage::ContactMove)));  // 9 away (taxicab)
    // The dropped move did not shift the reference from (104, 100), so the estimate is 6 + 4 = 10.
    EXPECT_EQ(filter.layer->EstimateDistanceMoved(1, tagPOINT{110, 104}), 10u);
}

TEST(PointFilter, SettingsAreReadOnceUserFirstNegativeGivesDefault)
{
    // The user value wins as soon as it is written, even when negative: -1 over a system value of
    // 3 gives the default 4, not 3. Zero is a valid rate and is kept.
    const struct {
        int userThreshold;  // -100: not written
        int systemThreshold;
        int userRate;
        unsigned threshold;
        unsigned rate;
    } cases[] = {
        {-100, -100, -100, 4, 2},
        {9, 3, 5, 9, 5},
        {-100, 3, -100, 3, 2},
        {-1, 3, -7, 4, 2},
        {6, -100, 0, 6, 0},
    };
    for (const auto& c : cases) {
        SettingsSandbox sandbox;
        if (c.userThreshold != -100)
            WritePreferenceInt(PREFERENCE_SCOPE_USER, kKeyPath, L"MinimumMovementThreshold", c.userThreshold);
        if (c.systemThreshold != -100)
            WritePreferenceInt(PREFERENCE_SCOPE_SYSTEM, kKeyPath, L"MinimumMovementThreshold", c.systemThreshold);
        if (c.userRate != -100)
            WritePreferenceInt(PREFERENCE_SCOPE_USER, kKeyPath, L"MinimumPointsPerSecond", c.userRate);
        boost::shared_ptr<CPointFilterLayer> layer(new CPointFilterLayer({}, nullptr, NULL_PAGE_LAYER));
        EXPECT_EQ(layer->GetMinimumMovementThreshold(), c.threshold);
        EXPECT_EQ(layer->GetMinimumPointsPerSecond(), c.rate);
        // Later changes reach the layer only through its setters.
        WritePreferenceInt(PREFERENCE_SCOPE_USER, kKeyPath, L"MinimumMovementThreshold", 40);
        EXPECT_EQ(layer->GetMinimumMovementThreshold(), c.threshold);
    }
}
