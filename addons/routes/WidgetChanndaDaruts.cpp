#include "WidgetChanndaDaruts.h"
#include "RouteConstants.h"

namespace v1_0_0 {

WidgetChanndaDaruts::ChannelMap WidgetChanndaDaruts::getWidgetsChannels()
{
    std::lock_guard<std::mutex> hold(m_lock);
    return m_channels;
}

int WidgetChanndaDaruts::getChannelForWidget(const Tallix::StringBuffer& widget)
{
    std::lock_guard<std::mutex> hold(m_lock);
    const auto found = m_channels.find(widget);
    return found == m_channels.end() ? -1 : found->second;
}

PAGE_ID WidgetChanndaDaruts::getPageIdForWidget(const Tallix::StringBuffer& widget)
{
    std::lock_guard<std::mutex> hold(m_lock);
    const auto found = m_pages.find(widget);
    return found == m_pages.end() ? PAGE_ID() : found->second;
}

std::vector<int> WidgetChanndaDaruts::channelsToPush(const std::set<Tallix::StringBuffer>& targets,
                                                    const PAGE_ID& current)
{
    std::lock_guard<std::mutex> hold(m_lock);
    std::vector<int> channels;
    // Both tables are in widget id order: the pages are walked beside the
    // channels rather than looked up for each widget.
    auto page = m_pages.begin();
    const auto shownElsewhere = [&](const Tallix::StringBuffer& widget) {
        while (page != m_pages.end() && page->first < widget)
            ++page;
        return page != m_pages.end() && !(widget < page->first) && !page->second.IsEmpty() &&
               page->second != current;
    };
    const auto consider = [&](const Tallix::StringBuffer& widget, int channel) {
        if (!shownElsewhere(widget) && channel >= 0)
            channels.push_back(channel);
    };
    if (targets.empty()) {
        for (const auto& entry : m_channels)
            consider(entry.first, entry.second);
        return channels;
    }
    auto entry = m_channels.begin();
    for (const Tallix::StringBuffer& widget : targets) {
        while (entry != m_channels.end() && entry->first < widget)
            ++entry;
        if (entry != m_channels.end() && !(widget < entry->first))
            consider(widget, entry->second);
    }
    return channels;
}

void WidgetChanndaDaruts::registerWidget(const Tallix::StringBuffer& widget, int channel, const PAGE_ID& page)
{
    std::lock_guard<std::mutex> hold(m_lock);
    if (m_channels.count(widget)) {
        m_channels[widget] = channel;
        return;
    }
    m_channels[widget] = channel;
    m_pages[widget] = page;
}

bool WidgetChanndaDaruts::unregisterWidget(int channel)
{
    std::lock_guard<std::mutex> hold(m_lock);
    for (auto it = m_channels.begin(); it != m_channels.end(); ++it) {
        if (it->second != channel)
            continue;
        m_pages.erase(it->first);
        m_channels.erase(it);
        return true;
    }
    return false;
}

void WidgetChanndaDaruts::unregisterWidget(const Tallix::StringBuffer& widget)
{
    std::lock_guard<std::mutex> hold(m_lock);
    m_channels.erase(widget);
    m_pages.erase(widget);
}

} // namespace v1_0_0
