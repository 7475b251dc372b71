// The add-on API's events handler: delivers every event to the widgets and
// add-ons of the current document, over the WebSocket channels of those
// connected and shown and into the polling buffers of those that poll, and
// takes their suspend acknowledgements. One instance per process.
#pragma once

#include "APIHandler.h"
#include "EventBufferHelper.h"
#include "WidgetChanndaDaruts.h"

#include <boost/function.hpp>
#include <boost/shared_ptr.hpp>

#include <map>
#include <mutex>
#include <set>

class IFoliosetDocument;

namespace v1_0_0 {

class Events : public CAPIHandler
{
public:
    typedef boost::function<void(int, Tallix::StringBuffer)> Sender;

    explicit Events(const boost::shared_ptr<CAPIServer>& server);
    ~Events() override;
    bool canRoute() override;
    Tallix::StringBuffer Path() override;

    // Empty without a document or its working folder.
    static Tallix::StringBuffer getDocumentId(IFoliosetDocument* document);
    bool isHandlerRegisteredForFoliosetEvents(const Tallix::StringBuffer& widget,
                                              const Tallix::StringBuffer& document);

    // An empty target set means every widget of the current document.
    void bufferEvent(Tallix::StringBuffer text, WidgetIdSet targets);
    // False, dropping the event, while there is no handler.
    static bool bufferEventExternal(Tallix::StringBuffer text);
    // Forgets a widget of the current document (its object was deleted).
    void deleteEventBufferIfNeed(const Tallix::StringBuffer& widget);

    RouteStatus postEvent(const json::jobject& parameters, RouteData& data);
    RouteStatus widgetFinishedSuspending(const json::jobject& parameters, RouteData& data);
    RouteStatus disconnectFromWidget(const json::jobject& parameters, RouteData& data);

    // The connected widgets of a document, made on first use.
    boost::shared_ptr<WidgetChanndaDaruts> channelsForDocument(const Tallix::StringBuffer& document);
    // A polling widget's buffer in a document, and what it holds, emptied;
    // an empty text when nothing waits.
    void registerPollingWidget(const Tallix::StringBuffer& widget, const Tallix::StringBuffer& document);
    Tallix::StringBuffer takePendingEvents(const Tallix::StringBuffer& widget, const Tallix::StringBuffer& document);
    // The suspend flags: true once a widget acknowledged.
    std::map<Tallix::StringBuffer, bool> suspendFlags();
    void setSuspendFlag(const Tallix::StringBuffer& widget, bool done);
    void clearSuspendFlags();
    void addRegisteredDocument(const Tallix::StringBuffer& document);

    // Where WebSocket texts go; the server's channels unless replaced.
    void setSender(const Sender& sender) { m_send = sender; }

    static Events* m_pTheEvents;

private:
    std::recursive_mutex m_deliveryLock;
    Doc2WidgetEventMap m_mDocEventBuffers;
    std::mutex m_suspendLock;
    std::map<Tallix::StringBuffer, bool> m_mWidgetSuspended;
    std::mutex m_channelTablesLock;
    std::map<Tallix::StringBuffer, boost::shared_ptr<WidgetChanndaDaruts>> m_mDocWidgetChannels;
    std::set<Tallix::StringBuffer> m_sRegisteredDocs;
    Sender m_send;
};

} // namespace v1_0_0
