#include "Events.h"

#include "APIServer.h"
#include "FOMInterface.h"
#include "RouteConstants.h"
#include "UndoManager.h"

#include "IFoliosetDocument.h"
#include "INotePageModel.h"
#include "websocketsupport.h"

#include "message.h"

#include <boost/regex.hpp>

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

const wchar_t kNotReady[] = L"Folioset document is not ready";
const wchar_t kNotTheCaller[] = L"Cannot access API";

std::string Utf8Of(const StringBuffer& text)
{
    std::string utf8;
    text.toUTF8String(utf8);
    return utf8;
}

void setBody(const boost::shared_ptr<Tallix::Message>& message, const StringBuffer& text)
{
    if (!message || !message->Response)
        return;
    const std::string utf8 = Utf8Of(text);
    message->Response->Content.reset(
        new Tallix::Content(reinterpret_cast<const unsigned char*>(utf8.data()), static_cast<int>(utf8.size())));
}

} // namespace

Events* Events::m_pTheEvents = nullptr;

Events::Events(const boost::shared_ptr<CAPIServer>& server) : CAPIHandler(server), m_self(new Events*(this))
{
    internalRoute(Tallix::Methods::GET, StringBuffer("/events/[id]/"),
                  [this](const json::jobject& parameters, RouteData& data) { return getEvents(parameters, data); },
                  kRouteRaw);
    internalRoute(Tallix::WSData::Opened, StringBuffer("/events/[id]/"),
                  [this](const json::jobject& parameters, RouteData& data) { return connectToWidget(parameters, data); },
                  kRouteJson);
    internalRoute(Tallix::WSData::Closed, StringBuffer("/events/[id]/"),
                  [this](const json::jobject& parameters, RouteData& data) {
                      return disconnectFromWidget(parameters, data);
                  },
                  kRouteJson | kRouteServerThread);
    internalRoute(Tallix::Methods::POST, StringBuffer("/events/postevent"),
                  [this](const json::jobject& parameters, RouteData& data) { return postEvent(parameters, data); },
                  kRouteJson);
    internalRoute(Tallix::Methods::POST, StringBuffer("/events/[id]/finishedSuspending"),
                  [this](const json::jobject& parameters, RouteData& data) {
                      return widgetFinishedSuspending(parameters, data);
                  },
                  kRouteJson | kRouteServerThread);
    boost::weak_ptr<CAPIServer> owner = server;
    m_send = [owner](const std::vector<int>& channels, StringBuffer text) {
        if (boost::shared_ptr<CAPIServer> live = owner.lock())
            live->sendMessageToChannels(channels, text);
    };
    std::lock_guard<std::mutex> hold(instanceLock());
    m_pTheEvents = this;
}

Events::~Events()
{
    {
        std::lock_guard<std::mutex> hold(instanceLock());
        if (m_pTheEvents == this)
            m_pTheEvents = nullptr;
    }
    // No document is touched here: the handler may go at the process's end,
    // after them. Listeners still attached find the handler gone and do
    // nothing; a closing document detaches them itself.
    m_self.reset();
}

void Events::setSender(const Sender& sender)
{
    if (!sender) {
        m_send.clear();
        return;
    }
    m_send = [sender](const std::vector<int>& channels, StringBuffer text) {
        for (int channel : channels)
            sender(channel, text);
    };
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
    if (channels && page && m_send) {
        const std::vector<int> pushTo = channels->channelsToPush(targets, page->GetUniquePageID());
        if (!pushTo.empty())
            m_send(pushTo, text);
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

void Events::documentClosing(IFoliosetDocument* document)
{
    {
        std::lock_guard<std::mutex> hold(instanceLock());
        if (m_pTheEvents)
            m_pTheEvents->unregisterFromFoliosetEvents(document);
    }
    // The application's one word to the add-on API that a document goes:
    // the undo routes keep per-document state too.
    UndoManager::documentClosing(document);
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

bool Events::callerIsClient(const json::jobject& parameters)
{
    const std::string client = parameters["id"].stringValue();
    return !client.empty() && client == parameters["_HOSTGUID"].stringValue();
}

RouteStatus Events::getEvents(const json::jobject& parameters, RouteData& data)
{
    // The client is the path's own id, which must be the caller: a widget's
    // events are its own, and add-ons do not share one buffer.
    if (!callerIsClient(parameters))
        return RouteStatus(500, CAtlString(kNotTheCaller));
    const StringBuffer widget(parameters["id"].stringValue().c_str());
    IFoliosetDocument* document = FOMInterface::getCurrentDocument();
    if (!document)
        return RouteStatus(500, CAtlString(kNotReady));
    const StringBuffer documentId = getDocumentId(document);
    boost::shared_ptr<Tallix::Message> message = data.getRawMessage();
    if (!hasListenersOn(documentId)) {
        if (!registerForFoliosetEvents(document))
            return RouteStatus(500, CAtlString(kNotReady));
        setBody(message, StringBuffer("Registered"));
    }
    registerPollingWidget(widget, documentId);
    const StringBuffer pending = takePendingEvents(widget, documentId);
    if (!pending.isEmpty())
        setBody(message, pending);
    return RouteStatus(200, CAtlString());
}

RouteStatus Events::connectToWidget(const json::jobject& parameters, RouteData&)
{
    if (!callerIsClient(parameters))
        return RouteStatus(500, CAtlString(kNotTheCaller));
    const std::string client = parameters["id"].stringValue();
    IFoliosetDocument* document = FOMInterface::getCurrentDocument();
    if (!document)
        return RouteStatus(500, CAtlString(kNotReady));
    const StringBuffer documentId = getDocumentId(document);
    if (!hasListenersOn(documentId) && !registerForFoliosetEvents(document))
        return RouteStatus(500, CAtlString(kNotReady));
    PAGE_ID page;
    INotePageModel* current = FOMInterface::getCurrentPageModel();
    if (client.find("annotation.") != std::string::npos && current)
        page = current->GetUniquePageID();
    const int channel = static_cast<int>(std::strtol(parameters["_WSID"].toString().c_str(), nullptr, 10));
    channelsForDocument(documentId)->registerWidget(StringBuffer(client.c_str()), channel, page);
    return RouteStatus(200, CAtlString());
}

RouteStatus Events::postEvent(const json::jobject&, RouteData& data)
{
    const std::string name = data.body["eventName"].stringValue();
    if (name.rfind("__FS_Internal_", 0) == 0 || name.rfind("Galix.", 0) == 0)
        return RouteStatus(500, CAtlString(L"Cannot post a reserved event"));
    bufferEvent(StringBuffer(data.body.toString().c_str()), WidgetIdSet());
    return RouteStatus(200, CAtlString());
}

RouteStatus Events::widgetFinishedSuspending(const json::jobject& parameters, RouteData&)
{
    if (!callerIsClient(parameters))
        return RouteStatus(500, CAtlString(kNotTheCaller));
    acknowledgeSuspension(StringBuffer(parameters["id"].stringValue().c_str()));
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

bool Events::acknowledgeSuspension(const StringBuffer& widget)
{
    std::lock_guard<std::mutex> hold(m_suspendLock);
    const auto asked = m_mWidgetSuspended.find(widget);
    if (!m_bSuspending || asked == m_mWidgetSuspended.end())
        return false;
    asked->second = true;
    return true;
}

StringBuffer Events::getWidgetGUIDFromUrl(boost::shared_ptr<Tallix::Message>& message)
{
    static const boost::regex widget(".*/(annotation\\.[A-Za-z0-9]+)/.*", boost::regex::perl);
    const std::string path = message && message->Url ? Utf8Of(message->Url->Path) : std::string();
    boost::smatch match;
    if (!boost::regex_match(path, match, widget))
        return StringBuffer();
    return StringBuffer(match[1].str().c_str());
}

void Events::addRegisteredDocument(const StringBuffer& document)
{
    std::lock_guard<std::mutex> hold(m_channelTablesLock);
    m_sRegisteredDocs.insert(document);
}

} // namespace v1_0_0
