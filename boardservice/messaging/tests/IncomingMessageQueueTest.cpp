#include "ConnectedObjectBase.h"
#include "IncomingMessageQueue.h"
#include "MessageUtils.h"
#include "MessagingTestSupport.h"

#include <gtest/gtest.h>

#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

namespace {

// The tests' clock: it moves only when a test moves it, so that a linger
// lasts until the test ends it.
std::atomic<int64_t> testNow{1000000000};

int64_t TestClock()
{
    return testNow.load();
}

unsigned OneProcessor()
{
    return 1;
}

// So that the tests of waiting awake do not depend on the machine's count.
unsigned FourProcessors()
{
    return 4;
}

// Counts what reaches it and notes the thread that delivers it, with no
// lock a waiting test could make it sleep on.
class CountingEndpoint : public CConnectedObjectBase
{
public:
    void OnMessageReceived(MessageBufferIntf* buffer) override
    {
        ids[static_cast<size_t>(received.load())] = CMessageUtils::DecodeMessageID(buffer);
        thread.store(static_cast<long>(syscall(SYS_gettid)));
        received.fetch_add(1, std::memory_order_release);
    }

    int ids[64] = {};
    std::atomic<int> received{0};
    std::atomic<long> thread{0};
};

// An asynchronous message of this id.
CSmartPointer<MessageBufferIntf> Message(int id)
{
    MessagingTest::Bytes bytes = {0, 0, static_cast<uint8_t>(id >> 8), static_cast<uint8_t>(id), 1};
    return MessagingTest::BufferOf(bytes);
}

std::string TaskFile(long thread, const char* name)
{
    return "/proc/self/task/" + std::to_string(thread) + "/" + name;
}

// How often the thread has gone to sleep.
long Sleeps(long thread)
{
    std::ifstream status(TaskFile(thread, "status"));
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("voluntary_ctxt_switches:", 0) == 0)
            return std::stol(line.substr(line.find(':') + 1));
    return -1;
}

bool Sleeping(long thread)
{
    std::ifstream stat(TaskFile(thread, "stat"));
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    const size_t close = text.rfind(')');
    return close != std::string::npos && close + 2 < text.size() && text[close + 2] == 'S';
}

// Waits for the condition, giving up only after far longer than it takes.
template <typename Condition>
bool Eventually(Condition condition)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    return true;
}

} // namespace

TEST(IncomingMessageQueue, TakesABurstWithoutSleepingBetweenItsMessagesAndSleepsAfterOneAlone)
{
    CSmartPointer<CountingEndpoint> endpoint(new CountingEndpoint);
    // Made beforehand: a message let go on this thread while the queue's
    // thread takes it could make that thread sleep on the reference lock.
    std::vector<CSmartPointer<MessageBufferIntf>> messages;
    for (int id = 1; id <= 11; ++id)
        messages.push_back(Message(id));
    CIncomingMessageQueue queue(nullptr);
    queue.SetClock(TestClock);
    queue.SetProcessorCount(FourProcessors);
    queue.Start();
    auto deliver = [&](int id) {
        queue.OnReceivedMessage(endpoint, messages[static_cast<size_t>(id - 1)]);
        return Eventually([&] { return endpoint->received.load(std::memory_order_acquire) == id; });
    };

    // The first message came alone: the thread sleeps after it.
    ASSERT_TRUE(deliver(1));
    const long thread = endpoint->thread.load();
    ASSERT_TRUE(Eventually([&] { return Sleeping(thread); }));
    // The next comes at once (the clock has not moved): a burst.
    ASSERT_TRUE(deliver(2));
    const long sleepsInBurst = Sleeps(thread);
    for (int id = 3; id <= 10; ++id)
        ASSERT_TRUE(deliver(id));
    EXPECT_EQ(Sleeps(thread), sleepsInBurst) << "the thread slept between the burst's messages";

    // The linger runs out: the thread sleeps.
    testNow += 2 * CBurstLinger::DEFAULT_LINGER_NS;
    ASSERT_TRUE(Eventually([&] { return Sleeping(thread) && Sleeps(thread) > sleepsInBurst; }));
    // A message long after the burst came alone: the thread sleeps at once
    // (with the clock standing still, a linger would never end).
    testNow += 20000000;
    const long sleepsBefore = Sleeps(thread);
    ASSERT_TRUE(deliver(11));
    EXPECT_TRUE(Eventually([&] { return Sleeping(thread) && Sleeps(thread) > sleepsBefore; }))
        << "the thread waits awake after a message that came alone";

    for (int id = 1; id <= 11; ++id)
        EXPECT_EQ(endpoint->ids[id - 1], id);
}

TEST(IncomingMessageQueue, WithOneProcessorTheThreadSleepsAfterEveryMessageOfABurst)
{
    CSmartPointer<CountingEndpoint> endpoint(new CountingEndpoint);
    std::vector<CSmartPointer<MessageBufferIntf>> messages;
    for (int id = 1; id <= 6; ++id)
        messages.push_back(Message(id));
    CIncomingMessageQueue queue(nullptr);
    // The clock stands still, so every message after the first comes in a
    // burst: a thread that waited awake would never sleep again.
    queue.SetClock(TestClock);
    queue.SetProcessorCount(OneProcessor);
    queue.Start();
    long thread = 0;
    for (int id = 1; id <= 6; ++id) {
        const long sleepsBefore = thread ? Sleeps(thread) : 0;
        queue.OnReceivedMessage(endpoint, messages[static_cast<size_t>(id - 1)]);
        ASSERT_TRUE(Eventually([&] { return endpoint->received.load(std::memory_order_acquire) == id; }));
        thread = endpoint->thread.load();
        ASSERT_TRUE(Eventually([&] { return Sleeping(thread) && Sleeps(thread) > sleepsBefore; }))
            << "the thread waits awake after message " << id;
    }
}

TEST(IncomingMessageQueue, AStoppingQueueEndsItsLinger)
{
    CSmartPointer<CountingEndpoint> endpoint(new CountingEndpoint);
    {
        CIncomingMessageQueue queue(nullptr);
        queue.SetClock(TestClock);
        queue.SetProcessorCount(FourProcessors);
        queue.Start();
        for (int id = 1; id <= 2; ++id) {
            queue.OnReceivedMessage(endpoint, Message(id));
            ASSERT_TRUE(Eventually([&] { return endpoint->received.load() == id; }));
        }
        // The clock stands still, so only the stop ends the linger; the
        // destructor stops and joins the thread.
    }
    EXPECT_EQ(endpoint->received.load(), 2);
}
