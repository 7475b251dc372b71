// Tallix::CallbackMap: per-path request callbacks. Each key (a request
// path) has its own signal, made unconnected the first time the key is
// named.
#pragma once

#include <boost/shared_ptr.hpp>
#include <boost/signals2/signal.hpp>

#include <map>

namespace Tallix {

template <typename Key, typename KeyArgument, typename Signature>
class CallbackMap
{
public:
    typedef boost::signals2::signal<Signature> CallbackMapEntry;

    CallbackMapEntry& operator[](KeyArgument key)
    {
        boost::shared_ptr<CallbackMapEntry>& entry = entries_[Key(key)];
        if (!entry)
            entry.reset(new CallbackMapEntry);
        return *entry;
    }

    // The key's signal, or null when the key was never named.
    CallbackMapEntry* Find(KeyArgument key)
    {
        auto found = entries_.find(Key(key));
        return found == entries_.end() ? nullptr : found->second.get();
    }

private:
    std::map<Key, boost::shared_ptr<CallbackMapEntry>> entries_;
};

} // namespace Tallix
