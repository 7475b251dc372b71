// The widgets of one document that are connected over WebSocket: each
// widget's channel id and the page that shows it (empty for add-ons).
#pragma once

#include "DocumentTypes.h"
#include "stringbuffer.h"

#include <map>
#include <mutex>
#include <set>
#include <vector>

namespace v1_0_0 {

class WidgetChanndaDaruts
{
public:
    typedef std::map<Tallix::StringBuffer, int> ChannelMap;

    ChannelMap getWidgetsChannels();
    // -1 for a widget without a channel.
    int getChannelForWidget(const Tallix::StringBuffer& widget);
    // Empty for a widget without a page.
    PAGE_ID getPageIdForWidget(const Tallix::StringBuffer& widget);
    // The channels an event for `targets` (every widget when empty) goes
    // out on, in widget id order: those of the widgets with a channel whose
    // page is none or `current`. One look at the tables, under one lock.
    std::vector<int> channelsToPush(const std::set<Tallix::StringBuffer>& targets, const PAGE_ID& current);
    // A known widget keeps its page and takes the new channel.
    void registerWidget(const Tallix::StringBuffer& widget, int channel, const PAGE_ID& page);
    // Removes the first widget, in id order, on the channel; false for none.
    bool unregisterWidget(int channel);
    void unregisterWidget(const Tallix::StringBuffer& widget);

private:
    std::mutex m_lock;
    ChannelMap m_channels;
    std::map<Tallix::StringBuffer, PAGE_ID> m_pages;
};

} // namespace v1_0_0
