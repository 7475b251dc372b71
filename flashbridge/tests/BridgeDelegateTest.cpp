#include "FlashCommunicationDelegates.h"
#include "PenTrayDelegates.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using FlashCommunication_namespace::CFSCommandDelegate;

// Each listener appends its name to the calls.
struct Calls {
    std::vector<std::string> names;
    boost::function<void(int, CAtlString const, CAtlString const)> Named(const std::string& name)
    {
        return [this, name](int, CAtlString const, CAtlString const) { names.push_back(name); };
    }
};

void Raise(CFSCommandDelegate& delegate)
{
    delegate(1, CAtlString(L"command"), CAtlString(L"<x/>"));
}

} // namespace

TEST(BridgeDelegate, IdsCountFromZeroAndAreNeverReused)
{
    CFSCommandDelegate delegate;
    Calls calls;
    EXPECT_EQ(-1, delegate.getLastConnection());
    EXPECT_EQ(0, delegate.addEventListener(calls.Named("a")));
    EXPECT_EQ(1, delegate.addEventListener(calls.Named("b")));
    delegate.removeEventListener(0);
    EXPECT_EQ(2, delegate.addEventListener(calls.Named("c")));
    EXPECT_EQ(2, delegate.getLastConnection());
    delegate += calls.Named("d");
    EXPECT_EQ(3, delegate.getLastConnection());
    Raise(delegate);
    EXPECT_EQ((std::vector<std::string>{"b", "c", "d"}), calls.names);
}

TEST(BridgeDelegate, AnIdValidatesOnlyWhenItWasHandedOutEvenAfterRemoval)
{
    CFSCommandDelegate delegate;
    Calls calls;
    delegate.addEventListener(calls.Named("a"));
    delegate.addEventListener(calls.Named("b"));
    delegate -= 1;
    const struct {
        int id;
        bool valid;
    } cases[] = {{-1, false}, {0, true}, {1, true}, {2, false}, {-99, false}};
    for (const auto& c : cases)
        EXPECT_EQ(c.valid, delegate.validateID(c.id)) << c.id;
}

TEST(BridgeDelegate, IdsNeverHandedOutAreIgnored)
{
    CFSCommandDelegate delegate;
    Calls calls;
    delegate.addEventListener(calls.Named("a"));
    for (int id : {-99, -1, 1, 7}) {
        delegate.removeEventListener(id);
        delegate.block(id);
        delegate.unblock(id);
    }
    Raise(delegate);
    EXPECT_EQ((std::vector<std::string>{"a"}), calls.names);
}

TEST(BridgeDelegate, BlockingKeepsTheListenerAndItsPlaceWhileRemovalIsFinal)
{
    CFSCommandDelegate delegate;
    Calls calls;
    delegate.addEventListener(calls.Named("a"));
    delegate.addEventListener(calls.Named("b"));
    delegate.addEventListener(calls.Named("c"));

    delegate.block(0);
    delegate.removeEventListener(2);
    Raise(delegate);
    EXPECT_EQ((std::vector<std::string>{"b"}), calls.names);

    calls.names.clear();
    delegate.unblock(0);
    delegate.unblock(2);
    delegate.removeEventListener(2);
    Raise(delegate);
    EXPECT_EQ((std::vector<std::string>{"a", "b"}), calls.names);
}

TEST(BridgeDelegate, BlockAllSilencesEveryListenerAndUnblockAllBringsBackOnlyTheConnected)
{
    CFSCommandDelegate delegate;
    Calls calls;
    delegate.addEventListener(calls.Named("a"));
    delegate.addEventListener(calls.Named("b"));
    delegate.addEventListener(calls.Named("c"));
    delegate.removeEventListener(1);
    delegate.blockAll();
    Raise(delegate);
    EXPECT_TRUE(calls.names.empty());

    delegate.unblockAll();
    Raise(delegate);
    EXPECT_EQ((std::vector<std::string>{"a", "c"}), calls.names);
}

TEST(BridgeDelegate, DestroyingAnAggregateDisconnectsItsListeners)
{
    int calls = 0;
    auto counting = [&calls](int, CBoardIDData) { ++calls; };
    {
        auto delegates = std::make_unique<CPenTrayDelegates>();
        delegates->onEraser.addEventListener(counting);
        delegates->onEraser(1, CBoardIDData());
        EXPECT_EQ(1, calls);
    }
    CPenTrayDelegates fresh;
    fresh.onEraser(1, CBoardIDData());
    fresh.onNoTool(1, CBoardIDData());
    EXPECT_EQ(1, calls);
}
