// The widgets of one document that are connected over WebSocket: each
// widget's channel id and the page that shows it (empty for add-ons).
#pragma once

#include "DocumentTypes.h"
#include "stringbuffer.h"

#include <map>
#include <mutex>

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
