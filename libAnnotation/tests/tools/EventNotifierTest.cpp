/*
 * Pins how the notifier's events treat their listeners: one shared notifier appears on demand,
 * firing without listeners changes nothing, and a listener is known by the index it got on
 * connecting. Apart from the test of the shared instance, each test builds a local CEventNotifier,
 * so its listeners never reach the shared one. The listeners write into local variables, and the
 * order of the recorded ids shows who ran and when.
 */
#include <gtest/gtest.h>

#include <vector>

#include "EventNotifier.h"
#include "IAnnotation4Base.h"

namespace {

// Not dereferenced here: a listener only receives the address or compares it, so no object has to
// stand behind it.
IAnnotation4Base* const kTool = reinterpret_cast<IAnnotation4Base*>(0x1000);

TEST(EventNotifier, IsOneNotifierMadeOnFirstUse)
{
    boost::shared_ptr<CEventNotifier> first = CEventNotifier::Instance();
    ASSERT_TRUE(first);
    EXPECT_EQ(first.get(), CEventNotifier::Instance().get());
    EXPECT_EQ(first.get(), CEventNotifier::m_pInstance.get());
}

TEST(EventNotifier, FiringWithoutListenersDoesNothing)
{
    CEventNotifier notifier;
    notifier.RotateEvent(kTool, 30.0f);
    notifier.ResizeEvent(kTool, 1.0f, 2.0f);
    CAtlString text(L"x");
    notifier.FourArgumentEvent(kTool, 1.0f, 2.0f, text);
    notifier.FirstObjectEvent(kTool);
    notifier.SecondObjectEvent(kTool);
    // The first connection gets index 0, so -1 means that none was made; firing does not create
    // one.
    EXPECT_EQ(-1, notifier.RotateEvent.getLastConnection());
}

// Indices count every connection ever made on the event and are never
// reused; a disconnected index stays harmless.
TEST(EventNotifier, ListenerIndicesBlockingAndRemoval)
{
    CEventNotifier notifier;
    std::vector<int> calls;
    // id is captured by value and calls by reference, so the inner lambda stays valid after the
    // outer one returns and writes to the test's vector.
    auto listener = [&calls](int id) { return [&calls, id](IAnnotation4Base*, float) { calls.push_back(id); }; };
    EXPECT_EQ(0, notifier.RotateEvent.addEventListener(listener(0), ListenerPriority::Normal));
    EXPECT_EQ(1, notifier.RotateEvent.addEventListener(listener(1), ListenerPriority::Normal));
    notifier.RotateEvent.removeEventListener(0);
    EXPECT_EQ(2, notifier.RotateEvent.addEventListener(listener(2), ListenerPriority::Normal));
    EXPECT_EQ(2, notifier.RotateEvent.getLastConnection());

    notifier.RotateEvent.block(1);
    notifier.RotateEvent(kTool, 1.0f);
    EXPECT_EQ(std::vector<int>({2}), calls);
    // Blocking only mutes: once unblocked, listener 1 runs before 2 again, as connected.
    notifier.RotateEvent.unblock(1);
    calls.clear();
    notifier.RotateEvent(kTool, 1.0f);
    EXPECT_EQ(std::vector<int>({1, 2}), calls);

    // The removed listener stays removed whatever is done with its index.
    notifier.RotateEvent.removeEventListener(0);
    notifier.RotateEvent.block(0);
    notifier.RotateEvent.unblock(0);
    notifier.RotateEvent -= 0;
    calls.clear();
    notifier.RotateEvent(kTool, 1.0f);
    EXPECT_EQ(std::vector<int>({1, 2}), calls);

    notifier.RotateEvent.blockAll();
    calls.clear();
    notifier.RotateEvent(kTool, 1.0f);
    EXPECT_TRUE(calls.empty());
    notifier.RotateEvent.unblockAll();
    // calls is still empty from the blocked firing, so it needs no clear here.
    notifier.RotateEvent(kTool, 1.0f);
    EXPECT_EQ(std::vector<int>({1, 2}), calls);
}

TEST(EventNotifier, ListenersRunInPriorityGroupsWithTheArgumentsGiven)
{
    CEventNotifier notifier;
    std::vector<int> order;
    float width = 0.0f, height = 0.0f;
    IAnnotation4Base* seen = nullptr;
    // Connected first and without a priority, yet it runs after the High listener: the order is
    // {1, 0}.
    notifier.ResizeEvent += [&](IAnnotation4Base* tool, float w, float h) {
        order.push_back(0);
        seen = tool;
        width = w;
        height = h;
    };
    notifier.ResizeEvent.addEventListener([&](IAnnotation4Base*, float, float) { order.push_back(1); },
                                          ListenerPriority::High);
    notifier.ResizeEvent(kTool, 12.5f, 60.0f);
    EXPECT_EQ(std::vector<int>({1, 0}), order);
    EXPECT_EQ(kTool, seen);
    EXPECT_EQ(12.5f, width);
    EXPECT_EQ(60.0f, height);
}

} // namespace
