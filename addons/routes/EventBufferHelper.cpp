#include "EventBufferHelper.h"

using Tallix::StringBuffer;

void EventDataBuffer::addDataToBuffer(const StringBuffer& text)
{
    m_texts.push_back(text);
}

size_t EventDataBuffer::getBufferSize() const
{
    return m_texts.size();
}

void EventDataBuffer::clearData()
{
    m_texts.clear();
}

StringBuffer EventDataBuffer::getEventData() const
{
    StringBuffer out("[");
    for (size_t i = 0; i < m_texts.size(); ++i) {
        if (i)
            out += StringBuffer(",");
        out += m_texts[i];
    }
    out += StringBuffer("]");
    return out;
}

bool Widget2EventMap::isInWidgetList(const StringBuffer& widget) const
{
    return m_buffers.count(widget) != 0;
}

void Widget2EventMap::addNewBuffer(const StringBuffer& widget)
{
    m_buffers.emplace(widget, EventDataBuffer());
}

void Widget2EventMap::erase(const StringBuffer& widget)
{
    m_buffers.erase(widget);
}

void Widget2EventMap::clearData(const StringBuffer& widget)
{
    const auto found = m_buffers.find(widget);
    if (found != m_buffers.end())
        found->second.clearData();
}

size_t Widget2EventMap::getBufferSize(const StringBuffer& widget) const
{
    const auto found = m_buffers.find(widget);
    return found == m_buffers.end() ? 0 : found->second.getBufferSize();
}

StringBuffer Widget2EventMap::getEventData(const StringBuffer& widget) const
{
    const auto found = m_buffers.find(widget);
    return found == m_buffers.end() ? StringBuffer() : found->second.getEventData();
}

void Widget2EventMap::addDataToBuffers(const StringBuffer& text, const WidgetIdSet& targets)
{
    for (auto& entry : m_buffers) {
        if (!targets.empty() && !targets.count(entry.first))
            continue;
        entry.second.addDataToBuffer(text);
    }
}

void Widget2EventMap::healthCheck()
{
    for (auto& entry : m_buffers)
        if (entry.second.getBufferSize() > MaxPendingEvents)
            entry.second.clearData();
}

bool Doc2WidgetEventMap::isInWidgetList(const StringBuffer& widget) const
{
    for (const auto& entry : m_documents)
        if (entry.second.isInWidgetList(widget))
            return true;
    return false;
}

bool Doc2WidgetEventMap::isInDocumentList(const StringBuffer& document) const
{
    return m_documents.count(document) != 0;
}

bool Doc2WidgetEventMap::isHandlerRegisteredForFoliosetEventsViaPolling(const StringBuffer& widget,
                                                                       const StringBuffer& document) const
{
    return isInWidgetList(widget) || isInDocumentList(document);
}

void Doc2WidgetEventMap::registerWidgetIfNotInList(const StringBuffer& widget, const StringBuffer& document)
{
    // Per document: a widget that polled in one document still gets its
    // events when it polls in another.
    m_documents[document].addNewBuffer(widget);
}

void Doc2WidgetEventMap::erase(const StringBuffer& widget, const StringBuffer& document)
{
    const auto found = m_documents.find(document);
    if (found != m_documents.end())
        found->second.erase(widget);
}

void Doc2WidgetEventMap::clearData(const StringBuffer& widget, const StringBuffer& document)
{
    const auto found = m_documents.find(document);
    if (found != m_documents.end())
        found->second.clearData(widget);
}

size_t Doc2WidgetEventMap::getBufferSize(const StringBuffer& widget, const StringBuffer& document) const
{
    const auto found = m_documents.find(document);
    return found == m_documents.end() ? 0 : found->second.getBufferSize(widget);
}

StringBuffer Doc2WidgetEventMap::getEventData(const StringBuffer& widget, const StringBuffer& document) const
{
    const auto found = m_documents.find(document);
    return found == m_documents.end() ? StringBuffer() : found->second.getEventData(widget);
}

void Doc2WidgetEventMap::addDataToBuffers(const StringBuffer& document, const StringBuffer& text,
                                          const WidgetIdSet& targets)
{
    const auto found = m_documents.find(document);
    if (found != m_documents.end())
        found->second.addDataToBuffers(text, targets);
}

void Doc2WidgetEventMap::healthCheck()
{
    for (auto& entry : m_documents)
        entry.second.healthCheck();
}
