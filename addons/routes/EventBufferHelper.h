// The polling buffers of widgets that fetch their events instead of keeping
// a WebSocket open: the pending event texts of one widget, the widgets of
// one document and the documents. Plain values without locks; the events
// handler serialises every use.
#pragma once

#include "stringbuffer.h"

#include <map>
#include <set>
#include <vector>

typedef std::set<Tallix::StringBuffer> WidgetIdSet;

class EventDataBuffer
{
public:
    void addDataToBuffer(const Tallix::StringBuffer& text);
    size_t getBufferSize() const;
    void clearData();
    // "[" the texts joined by "," "]"; "[]" when empty.
    Tallix::StringBuffer getEventData() const;

private:
    std::vector<Tallix::StringBuffer> m_texts;
};

class Widget2EventMap
{
public:
    // A buffer holding more than this is dropped whole by the health check.
    static constexpr size_t MaxPendingEvents = 100;

    bool isInWidgetList(const Tallix::StringBuffer& widget) const;
    void addNewBuffer(const Tallix::StringBuffer& widget);
    void erase(const Tallix::StringBuffer& widget);
    void clearData(const Tallix::StringBuffer& widget);
    size_t getBufferSize(const Tallix::StringBuffer& widget) const;
    // Empty text for a widget without a buffer.
    Tallix::StringBuffer getEventData(const Tallix::StringBuffer& widget) const;
    // To the targets that have buffers; an empty set means every widget.
    void addDataToBuffers(const Tallix::StringBuffer& text, const WidgetIdSet& targets);
    void healthCheck();

private:
    std::map<Tallix::StringBuffer, EventDataBuffer> m_buffers;
};

class Doc2WidgetEventMap
{
public:
    // In any document.
    bool isInWidgetList(const Tallix::StringBuffer& widget) const;
    bool isInDocumentList(const Tallix::StringBuffer& document) const;
    bool isHandlerRegisteredForFoliosetEventsViaPolling(const Tallix::StringBuffer& widget,
                                                       const Tallix::StringBuffer& document) const;
    // Gives the widget a buffer in this document unless it has one there.
    void registerWidgetIfNotInList(const Tallix::StringBuffer& widget, const Tallix::StringBuffer& document);
    // The document's entry stays, also when it has no widgets left.
    void erase(const Tallix::StringBuffer& widget, const Tallix::StringBuffer& document);
    void clearData(const Tallix::StringBuffer& widget, const Tallix::StringBuffer& document);
    size_t getBufferSize(const Tallix::StringBuffer& widget, const Tallix::StringBuffer& document) const;
    Tallix::StringBuffer getEventData(const Tallix::StringBuffer& widget, const Tallix::StringBuffer& document) const;
    void addDataToBuffers(const Tallix::StringBuffer& document, const Tallix::StringBuffer& text,
                          const WidgetIdSet& targets);
    void healthCheck();

private:
    std::map<Tallix::StringBuffer, Widget2EventMap> m_documents;
};
