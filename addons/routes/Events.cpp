#include "Events.h"

#include "APIServer.h"
#include "FOMInterface.h"

#include "IFoliosetDocument.h"
#include "INotePageModel.h"
#include "websocketsupport.h"

#include <cstdlib>

using Tallix::StringBuffer;

namespace v1_0_0 {

namespace {

// Guards the instance pointer against the handler's end while another
// thread delivers through it.
std::mutex& instanceLock()
{
    static std::mutex lock;
    return lock;
}

} // namespace

Events* Events::m_pTheEvents = nullptr;

Events::Events(const boost::shared_ptr<CAPIServer>& server) : CAPIHandler(server)
{
    internalRoute(Tallix::Methods::POST, StringBuffer("/events/postevent"),
                  [this](const json::jobject& parameters, RouteData& data) { return postEvent(parameters, data); },
                  kRouteJson);
    internalRoute(Tallix::Methods::POST, StringBuffer("/events/[id]/finishedSuspending"),
                  [this](const json::jobject& parameters, RouteData& data) {
                      return widgetFinishedSuspending(parameters, data);
                  },
                  kRouteJson | kRouteServerThread);
    internalRoute(Tallix::WSData::Closed, StringBuffer("/events/[id]/"),
                  [this](const json::jobject& parameters, RouteData& data) {
                      return disconnectFromWidget(parameters, data);
                  },
                  kRouteJson | kRouteServerThread);
    boost::weak_ptr<CAPIServer> owner = server;
    m_send = [owner](int channel, StringBuffer text) {
        if (boost::shared_ptr<CAPIServer> live = owner.lock())
            live->sendMessageThroughWebSocket(channel, text);
    };
    std::lock_guard<std::mutex> hold(instanceLock());
    m_pTheEvents = this;
}

Events::~Events()
{
    std::lock_guard<std::mutex> hold(instanceLock());
    if (m_pTheEvents == this)
        m_pTheEvents = nullptr;
}

bool Events::canRoute()
{
    return true;
}

StringBuffer Events::Path()
{
    return StringBuffer("/events/.*");
}

StringBuffer Events::getDocumentId(IFoliosetDocument* document)
{
    if (!document || !document->GetTempFileManager())
        return StringBuffer();
    return StringBuffer(document->GetDocumentId());
}

bool Events::isHandlerRegisteredForFoliosetEvents(const StringBuffer& widget, const StringBuffer& document)
{
    {
        std::lock_guard<std::mutex> hold(m_channelTablesLock);
        if (m_sRegisteredDocs.count(document) || m_mDocWidgetChannels.count(document))
            return true;
    }
    std::lock_guard<std::recursive_mutex> hold(m_deliveryLock);
    return m_mDocEventBuffers.isHandlerRegisteredForFoliosetEventsViaPolling(widget, document);
}

void Events::bufferEvent(StringBuffer text, WidgetIdSet targets)
{
    std::lock_guard<std::recursive_mutex> hold(m_deliveryLock);
    IFoliosetDocument* document = FOMInterface::getCurrentDocument();
    const StringBuffer documentId = getDocumentId(document);
    boost::shared_ptr<WidgetChanndaDaruts> channels;
    {
        std::lock_guard<std::mutex> tables(m_channelTablesLock);
        const auto found = m_mDocWidgetChannels.find(documentId);
        if (found != m_mDocWidgetChannels.end())
            channels = found->second;
    }
    INotePageModel* page = FOMInterface::getCurrentPageModel();
    // Without a current page no widget can be said to be shown.
    if (channels && page) {
        WidgetIdSet pushTo = targets;
        if (pushTo.empty())
            for (const auto& entry : channels->getWidgetsChannels())
                pushTo.insert(entry.first);
        const PAGE_ID current = page->GetUniquePageID();
        for (const StringBuffer& widget : pushTo) {
            const PAGE_ID shownOn = channels->getPageIdForWidget(widget);
            if (!shownOn.IsEmpty() && shownOn != current)
                continue;
            const int channel = channels->getChannelForWidget(widget);
            if (channel >= 0 && m_send)
                m_send(channel, text);
        }
    }
    // The caller's targets: an empty set still reaches every polling widget
    // of the document, not only those that also hold a channel.
    m_mDocEventBuffers.healthCheck();
    m_mDocEventBuffers.addDataToBuffers(documentId, text, targets);
}

bool Events::bufferEventExternal(StringBuffer text)
{
    std::lock_guard<std::mutex> hold(instanceLock());
    if (!m_pTheEvents)
        return false;
    m_pTheEvents->bufferEvent(text, WidgetIdSet());
    return true;
}

void Events::deleteEventBufferIfNeed(const StringBuffer& widget)
{
    const StringBuffer documentId = getDocumentId(FOMInterface::getCurrentDocument());
    boost::shared_ptr<WidgetChanndaDaruts> channels;
    {
        std::lock_guard<std::mutex> tables(m_channelTablesLock);
        const auto found = m_mDocWidgetChannels.find(documentId);
        if (found != m_mDocWidgetChannels.end())
            channels = found->second;
    }
    if (channels)
        channels->unregisterWidget(widget);
    std::lock_guard<std::recursive_mutex> hold(m_deliveryLock);
    m_mDocEventBuffers.erase(widget, documentId);
}

RouteStatus Events::postEvent(const json::jobject&, RouteData& data)
{
    bufferEvent(StringBuffer(data.body.toString().c_str()), WidgetIdSet());
    return RouteStatus(200, CAtlString());
}

RouteStatus Events::widgetFinishedSuspending(const json::jobject& parameters, RouteData&)
{
    setSuspendFlag(StringBuffer(parameters["id"].stringValue().c_str()), true);
    return RouteStatus(200, CAtlString());
}

RouteStatus Events::disconnectFromWidget(const json::jobject& parameters, RouteData&)
{
    const int channel = static_cast<int>(std::strtol(parameters["_WSID"].toString().c_str(), nullptr, 10));
    std::map<StringBuffer, boost::shared_ptr<WidgetChanndaDaruts>> tables;
    {
        std::lock_guard<std::mutex> hold(m_channelTablesLock);
        tables = m_mDocWidgetChannels;
    }
    for (const auto& entry : tables)
        if (entry.second->unregisterWidget(channel))
            break;
    return RouteStatus(200, CAtlString());
}

boost::shared_ptr<WidgetChanndaDaruts> Events::channelsForDocument(const StringBuffer& document)
{
    std::lock_guard<std::mutex> hold(m_channelTablesLock);
    boost::shared_ptr<WidgetChanndaDaruts>& table = m_mDocWidgetChannels[document];
    if (!table)
        table.reset(new WidgetChanndaDaruts);
    return table;
}

void Events::registerPollingWidget(const StringBuffer& widget, const StringBuffer& document)
{
    std::lock_guard<std::recursive_mutex> hold(m_deliveryLock);
    m_mDocEventBuffers.registerWidgetIfNotInList(widget, document);
}

StringBuffer Events::takePendingEvents(const StringBuffer& widget, const StringBuffer& document)
{
    std::lock_guard<std::recursive_mutex> hold(m_deliveryLock);
    if (m_mDocEventBuffers.getBufferSize(widget, document) == 0)
        return StringBuffer();
    const StringBuffer events = m_mDocEventBuffers.getEventData(widget, document);
    m_mDocEventBuffers.clearData(widget, document);
    return events;
}

std::map<StringBuffer, bool> Events::suspendFlags()
{
    std::lock_guard<std::mutex> hold(m_suspendLock);
    return m_mWidgetSuspended;
}

void Events::setSuspendFlag(const StringBuffer& widget, bool done)
{
    std::lock_guard<std::mutex> hold(m_suspendLock);
    m_mWidgetSuspended[widget] = done;
}

void Events::clearSuspendFlags()
{
    std::lock_guard<std::mutex> hold(m_suspendLock);
    m_mWidgetSuspended.clear();
}

void Events::addRegisteredDocument(const StringBuffer& document)
{
    std::lock_guard<std::mutex> hold(m_channelTablesLock);
    m_sRegisteredDocs.insert(document);
}

} // namespace v1_0_0
