// A journal of events that tests record from any thread (slots raised on
// daemon threads among them) and read back in order.
#pragma once

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <vector>

namespace TallixTest {

class Journal
{
public:
    void Add(const std::string& event)
    {
        {
            std::lock_guard<std::mutex> guard(lock_);
            events_.push_back(event);
        }
        added_.notify_all();
    }
    // The events since the last call; with `through`, once that event is
    // among them (a daemon thread may still be on its way to it).
    std::vector<std::string> Take(const std::string& through = std::string())
    {
        std::unique_lock<std::mutex> guard(lock_);
        if (!through.empty())
            added_.wait_for(guard, std::chrono::seconds(30), [&] { return Has(through); });
        std::vector<std::string> taken;
        taken.swap(events_);
        return taken;
    }
    // Waits until `event` has been added `times` times since the last Take;
    // false when it has not within 30 s.
    bool WaitFor(const std::string& event, int times = 1)
    {
        std::unique_lock<std::mutex> guard(lock_);
        return added_.wait_for(guard, std::chrono::seconds(30), [&] {
            return std::count(events_.begin(), events_.end(), event) >= times;
        });
    }
    // Takes out only the events that start with `prefix`, in order; the
    // others stay to be waited for.
    std::vector<std::string> TakeStartingWith(const std::string& prefix)
    {
        std::lock_guard<std::mutex> guard(lock_);
        std::vector<std::string> taken;
        std::vector<std::string> kept;
        for (std::string& event : events_)
            (event.compare(0, prefix.size(), prefix) == 0 ? taken : kept).push_back(std::move(event));
        events_.swap(kept);
        return taken;
    }
    int Count(const std::string& event)
    {
        std::lock_guard<std::mutex> guard(lock_);
        return static_cast<int>(std::count(events_.begin(), events_.end(), event));
    }

private:
    bool Has(const std::string& event) const
    {
        return std::find(events_.begin(), events_.end(), event) != events_.end();
    }

    std::mutex lock_;
    std::condition_variable added_;
    std::vector<std::string> events_;
};

} // namespace TallixTest
