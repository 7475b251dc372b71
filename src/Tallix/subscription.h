// Tallix::Subscription: one subscriber's wish for XML notifications on one
// tag, and the collection of them that a server keeps.
#pragma once

#include <vector>

namespace Tallix {

class Subscription
{
public:
    class Collection
    {
    public:
        // Removes every subscription.
        void Clear();

    private:
        std::vector<Subscription> items_;
    };
};

} // namespace Tallix
