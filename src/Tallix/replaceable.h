// Tallix::Replaceable: a process-wide function that tests may replace,
// read and set under a lock of its own.
#pragma once

#include <mutex>
#include <utility>

namespace Tallix {

template <typename Function>
class Replaceable
{
public:
    Function Get() const
    {
        std::lock_guard<std::mutex> guard(lock_);
        return function_;
    }
    // Returns the function it replaces.
    Function Set(Function function)
    {
        std::lock_guard<std::mutex> guard(lock_);
        Function previous = std::move(function_);
        function_ = std::move(function);
        return previous;
    }

private:
    mutable std::mutex lock_;
    Function function_;
};

} // namespace Tallix
