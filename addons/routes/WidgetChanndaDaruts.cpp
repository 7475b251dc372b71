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
