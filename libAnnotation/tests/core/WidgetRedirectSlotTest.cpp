/*
 * Checks that withdrawing a handler from the slot waits for a call already running inside it, so
 * its owner can destroy it afterwards. CSlowHandler makes the overlap certain by announcing its
 * entry and then holding the call until the test releases it. Withdrawing a handler other than the
 * registered one changes nothing.
 */
#include "WidgetRedirectHandler.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace {

// A handler whose check waits until the test lets it finish.
class CSlowHandler : public IWidgetRedirectHandler
{
public:
    CAtlString GetRedirectUrl(IAnnotation4Base*, const COrvelFilePath&) override { return CAtlString(L"u"); }
    bool verifyWidget(const COrvelDirectoryPath&) override
    {
        std::unique_lock<std::mutex> wait(lock);
        entered = true;
        changed.notify_all();
        // Waiting gives up the mutex, which lets the test set released. The ten-second limit ends
        // the call even if that never happens.
        changed.wait_for(wait, std::chrono::seconds(10), [this] { return released; });
        return true;
    }

    std::mutex lock;
    std::condition_variable changed;
    bool entered = false;
    bool released = false;
};

} // namespace

TEST(WidgetRedirectSlot, AHandlerIsWithdrawnOnlyAfterTheCallIntoItEnds)
{
    CWidgetRedirectHandler slot;
    CSlowHandler handler;
    slot.SetRedirectHandler(&handler);
    std::thread checking([&] { EXPECT_TRUE(slot.verifyWidget(COrvelDirectoryPath(L"/tmp"))); });
    {
        std::unique_lock<std::mutex> wait(handler.lock);
        ASSERT_TRUE(handler.changed.wait_for(wait, std::chrono::seconds(10), [&] { return handler.entered; }));
    }
    std::atomic<bool> withdrawn(false);
    std::thread withdrawing([&] {
        slot.WithdrawRedirectHandler(&handler);
        withdrawn = true;
    });
    // While the check runs, its handler stays registered.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    // The pause gives the second thread time to finish its withdrawal if nothing held it back.
    EXPECT_FALSE(withdrawn);
    {
        std::lock_guard<std::mutex> hold(handler.lock);
        // Set under the lock, so the waiting handler cannot miss the change between testing the
        // flag and going to sleep.
        handler.released = true;
        handler.changed.notify_all();
    }
    checking.join();
    withdrawing.join();
    EXPECT_TRUE(withdrawn);
    EXPECT_EQ(nullptr, slot.GetRedirectHandler());
    EXPECT_FALSE(slot.verifyWidget(COrvelDirectoryPath(L"/tmp")));
}

TEST(WidgetRedirectSlot, WithdrawingAnotherHandlerLeavesTheRegisteredOne)
{
    CWidgetRedirectHandler slot;
    CSlowHandler first, second;
    slot.SetRedirectHandler(&second);
    slot.WithdrawRedirectHandler(&first);
    EXPECT_EQ(&second, slot.GetRedirectHandler());
    EXPECT_EQ(CAtlString(L"u"), slot.GetRedirectUrl(nullptr, COrvelFilePath()));
}
