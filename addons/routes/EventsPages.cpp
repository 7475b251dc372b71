// Page life-cycle events of v1_0_0::Events: the page left and entered, and
// the widgets of a page told that they will suspend, with the handshake in
// which the board waits for their answers, or activate.
#include "Events.h"
#include "EventText.h"

#include "PageHelper.h"

#include "annotationhelper.h"

#include <chrono>
#include <thread>

using Tallix::StringBuffer;

namespace v1_0_0 {

namespace {

using namespace eventtext;

// A widget that has not answered after this many checks is not waited for.
const int kSuspendChecks = 20;

json::jobject PageEvent(const char* name, const PAGE_ID& page)
{
    json::jobject data = Object();
    data["guid"] = json::jobject(PageHelper::getGuidFromPageId(page));
    return Event(name, data);
}

WidgetIdSet IdSet(const CAtlArray<CAtlString>& widgets)
{
    WidgetIdSet ids;
    for (size_t i = 0; i < widgets.GetCount(); ++i)
        ids.insert(IdOf(widgets[i]));
    return ids;
}

} // namespace

void Events::getWidgetsForPageID(PAGE_ID page, CAtlArray<CAtlString>& widgets)
{
    boost::shared_ptr<INotePageModel> model = PageModel(page);
    if (!model)
        return;
    for (unsigned index = 0; index < model->GetForegroundAnnotationCount(); ++index) {
        CComPtr<IAnnotation4Base> object = model->GetForegroundAnnotationByIndex(index);
        CAtlString guid;
        if (object && CAnnotationManipulator::IsHTMLAnnotation(object) && ReadGuid(object, guid))
            widgets.Add(guid);
    }
}

void Events::widgetsWillActivateEvent(PAGE_ID page)
{
    CAtlArray<CAtlString> widgets;
    getWidgetsForPageID(page, widgets);
    if (widgets.IsEmpty())
        return;
    bufferEvent(TextOf(Event("widgetWillActivate", json::jobject(""))), IdSet(widgets));
    clearSuspendFlags();
}

void Events::widgetsWillSuspendEvent(PAGE_ID page)
{
    CAtlArray<CAtlString> widgets;
    getWidgetsForPageID(page, widgets);
    if (widgets.IsEmpty())
        return;
    const WidgetIdSet ids = IdSet(widgets);
    {
        // The flags stand before the event goes out, so that an answer
        // that comes at once is kept; answers outside a handshake are not
        // taken at all, so none is left over for the next one.
        std::lock_guard<std::mutex> hold(m_suspendLock);
        if (m_bSuspending)
            return;
        m_mWidgetSuspended.clear();
        for (const StringBuffer& id : ids)
            m_mWidgetSuspended[id] = false;
        m_bSuspending = true;
    }
    bufferEvent(TextOf(Event("__FS_Internal_widgetsWillSuspend", json::jobject(""))), ids);
    for (int check = 0; check < kSuspendChecks; ++check) {
        {
            std::lock_guard<std::mutex> hold(m_suspendLock);
            bool all = true;
            for (const auto& flag : m_mWidgetSuspended)
                all = all && flag.second;
            if (all)
                break;
        }
        if (check + 1 < kSuspendChecks)
            std::this_thread::sleep_for(std::chrono::milliseconds(m_iSuspendCheckMs));
    }
    std::lock_guard<std::mutex> hold(m_suspendLock);
    m_mWidgetSuspended.clear();
    m_bSuspending = false;
}

void Events::pageEnterEvent(PAGE_ID, PAGE_ID entered)
{
    bufferEvent(TextOf(PageEvent("pageEnterEvent", entered)), WidgetIdSet());
    widgetsWillActivateEvent(entered);
}

void Events::pageLeaveEvent(PAGE_ID left, PAGE_ID, bool)
{
    bufferEvent(TextOf(PageEvent("pageLeaveEvent", left)), WidgetIdSet());
    widgetsWillSuspendEvent(left);
}

void Events::currentPageSavingEvent(PAGE_ID page)
{
    widgetsWillSuspendEvent(page);
    widgetsWillActivateEvent(page);
}

} // namespace v1_0_0
