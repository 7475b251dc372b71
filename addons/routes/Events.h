// The add-on API's events handler: delivers every event to the widgets and
// add-ons of the current document, over the WebSocket channels of those
// connected and shown and into the polling buffers of those that poll, and
// takes their suspend acknowledgements. One instance per process.
#pragma once

#include "APIHandler.h"
#include "AnnotationTypes.h"
#include "AtlContainers.h"
#include "AtlGeometry.h"
#include "json.h"
#include "EventBufferHelper.h"
#include "WidgetChanndaDaruts.h"

#include <boost/function.hpp>
#include <boost/shared_ptr.hpp>

#include <map>
#include <mutex>
#include <set>
#include <vector>

class CAnnProp;
class CFoliosetNotifier;
class COrvelFilePath;
class IAnnotation4Base;
class IFoliosetDocument;
class SDBrushConfigure;

namespace v1_0_0 {

class Events : public CAPIHandler
{
public:
    typedef boost::function<void(int, Tallix::StringBuffer)> Sender;
    // One text to several channels, in the order given.
    typedef boost::function<void(const std::vector<int>&, Tallix::StringBuffer)> FanOut;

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

    // Polling: "Registered" when this poll attached the document's
    // listeners, else the events pending since the last poll as one array,
    // else nothing. Only as the calling host.
    RouteStatus getEvents(const json::jobject& parameters, RouteData& data);
    // A WebSocket opened on "/events/[id]/" by that host; a widget is bound
    // to the page current at the time, an add-on to none.
    RouteStatus connectToWidget(const json::jobject& parameters, RouteData& data);
    // Events named "__FS_Internal_..." or "Galix...." are the system's own
    // and refused.
    RouteStatus postEvent(const json::jobject& parameters, RouteData& data);
    RouteStatus widgetFinishedSuspending(const json::jobject& parameters, RouteData& data);
    RouteStatus disconnectFromWidget(const json::jobject& parameters, RouteData& data);

    // The "annotation.X" segment of the request path (the last of several);
    // empty without one.
    static Tallix::StringBuffer getWidgetGUIDFromUrl(boost::shared_ptr<Tallix::Message>& message);

    // Attaches the listeners to the document's notifier, once per document;
    // false without a document or notifier.
    bool registerForFoliosetEvents(IFoliosetDocument* document);
    // Detaches them again, for a document that is closing; at the handler's
    // own end the listeners left anywhere fall silent.
    void unregisterFromFoliosetEvents(IFoliosetDocument* document);
    bool hasListenersOn(const Tallix::StringBuffer& document);
    // The application's word that a document goes: the handler, when there
    // is one, detaches from it, and so do the undo routes.
    static void documentClosing(IFoliosetDocument* document);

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
    // A widget's answer counts only while a handshake waits for it; false
    // for any other.
    bool acknowledgeSuspension(const Tallix::StringBuffer& widget);
    // How long the handshake waits between two of its checks.
    void setSuspendCheckInterval(int milliseconds) { m_iSuspendCheckMs = milliseconds; }
    void addRegisteredDocument(const Tallix::StringBuffer& document);

    // Where WebSocket texts go; the server's channels unless replaced.
    void setSender(const Sender& sender);

    // The producers: each turns one document event into its named event
    // for the widgets. Objects are named by their guid on the current page;
    // one that is not there is named by the empty text.
    static CAtlString getGUIDForAnnotation(ANNOTATION_ID id);
    // "type", "option", "speed", "occurs", "repeats"; undefined when the
    // object is null or any of them cannot be read.
    static json::jobject getConfAnimation(IAnnotation4Base* object);
    // The "xml:id" values of the root element's children, in order.
    static void getAnnotationIdsFromAnnotationXml(CAtlStringA xml, std::vector<CAtlStringA>& ids);

    void redoClearedEvent(POINTER_ID pointer, int count);
    void pageVisiblePartOfDocumentChangedEvent(CRect area);
    void annotationFinishedAnimating(CAtlString guid);
    // Only to the host that added the undo action.
    void undoEvent(CAtlString host, int action);
    void redoEvent(CAtlString host, int action);
    void annotationAddedEvent(PAGE_ID page, ANNOTATION_ID id, ULONG, bool, const POINTER_ID&, bool);
    void annotationDeletedEvent(PAGE_ID page, ANNOTATION_ID id, ULONG, bool, const POINTER_ID&, bool);
    void annotationClickedEvent(PAGE_ID page, ANNOTATION_ID id);
    void annotationRotatedEvent(PAGE_ID page, ANNOTATION_ID id, float angle);
    void annotationMovingEvent(PAGE_ID page, ANNOTATION_ID id, float x, float y);
    void inkingEvent(PAGE_ID page, float x, float y, CAtlString guid);
    void annotationResizedEvent(PAGE_ID page, ANNOTATION_ID id, float width, float height);
    void languageChangedEvent();
    // Nothing for the built-in content add-on.
    void addonSelectionChanged(CAtlString addon);
    // Order changes, grouping and ungrouping, told apart by the ids before
    // and after and those that left and came.
    void annotationsShuffled(PAGE_ID page, const CAtlArray<ANNOTATION_ID>& before,
                             const CAtlArray<ANNOTATION_ID>& after, const CAtlArray<ANNOTATION_ID>& left,
                             const CAtlArray<ANNOTATION_ID>& came, const CAtlArray<ANNOTATION_ID>& requested,
                             const POINTER_ID& pointer);
    // Compares with the guids reported last time; nothing when they agree.
    void selectionChangedEvent(PAGE_ID page);
    void dndStartEvent(PAGE_ID page, const POINTER_ID& pointer, const CPoint& point,
                       const CAtlArray<ANNOTATION_ID>& ids);
    void dndDragEvent(PAGE_ID page, const POINTER_ID& pointer, const CPoint& point,
                      const CAtlArray<ANNOTATION_ID>& ids);
    void dndAbortEvent(PAGE_ID page, const POINTER_ID& pointer, const CAtlArray<ANNOTATION_ID>& ids);
    // dropped: a drag that ended with a drop, rather than objects moved or
    // made at the point.
    void dndDropEvent(PAGE_ID page, const POINTER_ID& pointer, const CPoint& point,
                      const CAtlArray<ANNOTATION_ID>& ids, bool dropped);
    // Drags of add-on content over the board; only to the selected add-on.
    void dndAddonDragEnterEvent(const CPoint& point, const CAtlStringA& xml, const CAtlArray<COrvelFilePath>& files,
                                const CAtlStringA& rawUrl);
    void dndAddonDragOverEvent(const CPoint& point);
    void dndAddonDragLeaveEvent();
    void dndAddonDropEvent(const CPoint& point, const CAtlStringA& xml, const CAtlArray<COrvelFilePath>& files,
                           const CAtlStringA& rawUrl);

    // Page life-cycle: clients learn the page left and entered, its widgets
    // that they will suspend (and are waited for) or activate.
    void getWidgetsForPageID(PAGE_ID page, CAtlArray<CAtlString>& widgets);
    void widgetsWillActivateEvent(PAGE_ID page);
    void widgetsWillSuspendEvent(PAGE_ID page);
    void pageEnterEvent(PAGE_ID left, PAGE_ID entered);
    void pageLeaveEvent(PAGE_ID left, PAGE_ID next, bool);
    void currentPageSavingEvent(PAGE_ID page);

    // A property of an object of the current page changed; the new value
    // in JSON form, for the properties that add-ons know.
    void annotationPropertyChanged(PAGE_ID page, ANNOTATION_ID id, const CAnnProp* before, const CAnnProp* after,
                                   const POINTER_ID& pointer);
    void inkingFinishedEvent(PAGE_ID page, ANNOTATION_ID id);
    // "texture", "gradient", "hatch" or "none"; the text "undefined" for a
    // solid fill, whose colour is reported on its own.
    static json::jobject getBrushConf(const SDBrushConfigure& brush);

    static Events* m_pTheEvents;

private:
    std::recursive_mutex m_deliveryLock;
    Doc2WidgetEventMap m_mDocEventBuffers;
    std::mutex m_suspendLock;
    std::map<Tallix::StringBuffer, bool> m_mWidgetSuspended;
    // Set while a handshake waits: only then are answers taken.
    bool m_bSuspending = false;
    int m_iSuspendCheckMs = 25;
    std::mutex m_channelTablesLock;
    std::map<Tallix::StringBuffer, boost::shared_ptr<WidgetChanndaDaruts>> m_mDocWidgetChannels;
    std::set<Tallix::StringBuffer> m_sRegisteredDocs;
    FanOut m_send;
    // The listeners of each document, by their ids on its notifier.
    struct Attached {
        CFoliosetNotifier* notifier = nullptr;
        std::vector<int> ids;
    };
    std::map<Tallix::StringBuffer, Attached> m_mListeners;
    // What the listeners reach the handler through; reset at its end, so a
    // listener left on a closed-over notifier does nothing.
    boost::shared_ptr<Events*> m_self;
    // The guids of the last selection read, for any page.
    std::vector<CAtlString> m_vSelectedGuids;

    // Start, drag and abort: per object its contact (or, without a point,
    // the contact id) and its place.
    // Answers that the client "id" is the calling host.
    static bool callerIsClient(const json::jobject& parameters);
    void detach(Attached& attached);

    void dndEvent(const char* name, PAGE_ID page, const POINTER_ID& pointer, const CPoint* point,
                  const CAtlArray<ANNOTATION_ID>& ids);
};

} // namespace v1_0_0
