// The events that v1_0_0::Events makes of document events: each is one
// {"eventName", "eventData"} object, built with the JSON library so that a
// guid, a text or an odd number cannot break or extend it.
#include "Events.h"
#include "EventText.h"

#include "EnumStringHelper.h"
#include "FOMInterface.h"
#include "FSSDKAddons.h"

#include "AnnProp.h"
#include "IAnnotation4Base.h"
#include "XMLHelper.h"
#include "xmlgetfromnode.h"

#include "IFoliosetDocument.h"
#include "INotePageController.h"
#include "INotePageModel.h"
#include "INotePageSelection.h"
#include "IPageListController.h"
#include "IPageListModel.h"

#include "format.h"
#include "orvelfileutils.h"

#include <tinyxml.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

using Tallix::StringBuffer;

namespace v1_0_0 {

namespace {

using namespace eventtext;

// The same number text, as a string.
json::jobject NumberText(double value)
{
    // The result is a JSON string, not a JSON number: 800 goes out in quotes. Clients of the
    // visible area event get their values in this form.
    std::string text;
    Tallix::FormatDouble(value).toUTF8String(text);
    return json::jobject(text);
}

// The common start of the events about one object. Callers may add further members under
// "eventData" before the event is turned into text. An object that is not on the current page
// still gives an event, with an empty guid.
json::jobject GuidEvent(const char* name, ANNOTATION_ID id)
{
    json::jobject data = Object();
    data["guid"] = json::jobject(Events::getGUIDForAnnotation(id));
    return Event(name, data);
}

// The mouse is 0; other pointers are their low byte times 1000 plus the rest.
int ContactId(const POINTER_ID& pointer)
{
    // For example, 0x0302 has the low byte 2 and the rest 3, which gives 2 * 1000 + 3 = 2003. The
    // sum is at most 255000 + 16777215, so it fits an int.
    const uint32_t p = static_cast<uint32_t>(pointer);
    return static_cast<int>((p & 255u) * 1000u + (p >> 8));
}

RectF Bounds(IAnnotation4Base* object)
{
    RectF rect;
    object->get_RawPosition(&rect);
    return rect;
}

// The left and top of the object's place.
void AddBounds(IAnnotation4Base* object, json::jobject& entry)
{
    const RectF bounds = Bounds(object);
    entry["x"] = json::jobject(static_cast<double>(bounds.X));
    entry["y"] = json::jobject(static_cast<double>(bounds.Y));
}

// One member per dragged object that the page knows, named by its guid and
// filled by `fill`.
json::jobject DraggedObjects(INotePageModel& model, const CAtlArray<ANNOTATION_ID>& ids,
                             const std::function<void(IAnnotation4Base*, json::jobject&)>& fill)
{
    // Starts as an empty object, so a drag in which no id can be resolved still yields valid data
    // without members.
    json::jobject data = json::parse("{}");
    for (size_t i = 0; i < ids.GetCount(); ++i) {
        CComPtr<IAnnotation4Base> object = model.FindInMasterList(ids[i]);
        CAtlString guid;
        // `fill` runs only for objects whose guid was read; the others are left out without ending
        // the loop.
        if (!ReadGuid(object, guid))
            continue;
        json::jobject entry = json::parse("{}");
        fill(object, entry);
        // The guid goes through the JSON type to become the member name. An id listed twice gives
        // one member, the later entry replacing the earlier.
        data[json::jobject(guid).stringValue()] = entry;
    }
    return data;
}

// The position is that of the pointer, in whole units; the object's own place is added separately
// by AddBounds.
json::jobject Contact(const POINTER_ID& pointer, const CPoint& point)
{
    json::jobject contact = Object();
    contact["id"] = json::jobject(ContactId(pointer));
    contact["x"] = json::jobject(static_cast<int>(point.x));
    contact["y"] = json::jobject(static_cast<int>(point.y));
    return contact;
}

json::jobject Paths(const CAtlArray<COrvelFilePath>& files)
{
    json::jobject paths = Array();
    for (size_t i = 0; i < files.GetCount(); ++i)
        paths.push(json::jobject(files[i].GetFilePathString()));
    return paths;
}

// The data shared by the add-on drag's enter and drop events. "annotationIds" and "files" are
// optional members: each is left out when it would be empty, so a client has to test for them.
json::jobject AddonDrop(const CPoint& point, const CAtlStringA& xml, const CAtlArray<COrvelFilePath>& files,
                        const CAtlStringA& rawUrl, bool withIds)
{
    json::jobject data = Object();
    data["x"] = json::jobject(static_cast<double>(point.x));
    data["y"] = json::jobject(static_cast<double>(point.y));
    // The XML is parsed for ids only when they are asked for, which is on the drop; entering
    // passes the XML on unparsed.
    if (withIds) {
        std::vector<CAtlStringA> ids;
        Events::getAnnotationIdsFromAnnotationXml(xml, ids);
        if (!ids.empty()) {
            json::jobject list = Array();
            for (const CAtlStringA& id : ids)
                list.push(json::jobject(std::string(id.GetString(), id.GetLength())));
            data["annotationIds"] = list;
        }
    }
    // Built with the explicit length, so the text is not cut at an embedded null character.
    data["annotationXML"] = json::jobject(std::string(xml.GetString(), xml.GetLength()));
    data["rawUrl"] = json::jobject(std::string(rawUrl.GetString(), rawUrl.GetLength()));
    if (files.GetCount() > 0)
        data["files"] = Paths(files);
    return data;
}

// Reads the selection anew for each event. The set holds one id in any case, so an add-on event
// never becomes the empty set that means every widget.
WidgetIdSet SelectedAddon()
{
    return WidgetIdSet{IdOf(FSSDK::Addons::getSelectedAddonId())};
}

// A linear search, run by GuidsNotIn once per id, so the cost there grows with the product of the
// two list lengths.
bool Contains(const CAtlArray<ANNOTATION_ID>& ids, ANNOTATION_ID id)
{
    for (size_t i = 0; i < ids.GetCount(); ++i)
        if (ids[i] == id)
            return true;
    return false;
}

// The guids of the ids of `from` that are not in `without`, in order.
json::jobject GuidsNotIn(const CAtlArray<ANNOTATION_ID>& from, const CAtlArray<ANNOTATION_ID>& without)
{
    // With `from` {4, 7, 9} and `without` {4} the result holds the guids of 7 and 9. An id that is
    // not on the current page still takes a place in the list, as an empty text.
    json::jobject guids = Array();
    for (size_t i = 0; i < from.GetCount(); ++i)
        if (!Contains(without, from[i]))
            guids.push(json::jobject(Events::getGUIDForAnnotation(from[i])));
    return guids;
}

json::jobject GuidList(const std::vector<CAtlString>& guids)
{
    json::jobject list = Array();
    for (const CAtlString& guid : guids)
        list.push(json::jobject(guid));
    return list;
}

} // namespace

CAtlString Events::getGUIDForAnnotation(ANNOTATION_ID id)
{
    // The lookup uses the page current at the time of the call, whatever page the event was raised
    // for. Without a current page the result is empty.
    INotePageModel* page = FOMInterface::getCurrentPageModel();
    CAtlString guid;
    if (page)
        ReadGuid(page->FindInMasterList(id), guid);
    return guid;
}

json::jobject Events::getConfAnimation(IAnnotation4Base* object)
{
    if (!object)
        return json::jobject();
    CStringProp type(PROPID_ANIMATIONTYPE);
    CLongProp option(PROPID_ANIMATIONOPTIONS), speed(PROPID_ANIMATIONSPEED), occurs(PROPID_ANIMATIONOCCURS),
        repeats(PROPID_ANIMATIONREPEATS);
    // All five are read before anything is built, so a caller gets either the complete description
    // or undefined, never a part of it.
    if (FAILED(object->GetProperty(&type)) || FAILED(object->GetProperty(&option)) ||
        FAILED(object->GetProperty(&speed)) || FAILED(object->GetProperty(&occurs)) ||
        FAILED(object->GetProperty(&repeats)))
        return json::jobject();
    // The option names depend on the animation type, so they can be fetched only after the type
    // was read.
    CAtlArray<CAtlString> options;
    FOMInterface::GetAvailableOptionsForAnimation(type.m_value, options);
    json::jobject animation = Object();
    animation["type"] = json::jobject(type.m_value);
    // The stored option counts from 1 while the array counts from 0: with three options, 1 gives
    // options[0] and 3 gives options[2], while 0 or 4 gives an empty text.
    const LONG n = option.m_value;
    animation["option"] =
        json::jobject(n >= 1 && static_cast<size_t>(n) <= options.GetCount() ? options[n - 1] : CAtlString());
    animation["speed"] = json::jobject(EnumStringHelper::getStringForAnimationSpeed(speed.m_value));
    animation["occurs"] = json::jobject(EnumStringHelper::getStringForAnimationOccurs(occurs.m_value));
    animation["repeats"] = json::jobject(EnumStringHelper::getStringForAnimationRepeat(repeats.m_value));
    return animation;
}

// Appends to `ids` without clearing it. Text that cannot be parsed, or that has no root element,
// leaves it as it was.
void Events::getAnnotationIdsFromAnnotationXml(CAtlStringA xml, std::vector<CAtlStringA>& ids)
{
    boost::shared_ptr<TiXmlDocument> document(new TiXmlDocument);
    if (FAILED(TiXmlHelper::InitializeTiXmlDocumentFromText(document, xml.GetString())))
        return;
    TiXmlElement* root = document->FirstChildElement();
    if (!root)
        return;
    // These pointers refer to nodes owned by `document`, which therefore has to live until the
    // loop is done.
    CAtlArray<TiXmlElement*> children;
    CXMLElementReader::GetChildNodes(root, children);
    for (size_t i = 0; i < children.GetCount(); ++i) {
        CAtlStringA id;
        // A child without the attribute is skipped, so there may be fewer ids than children.
        if (SUCCEEDED(CXMLElementReader::GetTextAttributeFromNode(children[i], "xml:id", id)))
            ids.push_back(id);
    }
}

void Events::redoClearedEvent(POINTER_ID, int count)
{
    json::jobject data = Object();
    // The count is sent as a string, so 3 becomes "3".
    data["nb"] = json::jobject(std::to_string(count));
    bufferEvent(TextOf(Event("redoClearedEvent", data)), WidgetIdSet());
}

// Sends the corner and the size rather than two corners: left 100 and right 900 give x "100" and
// width "800".
void Events::pageVisiblePartOfDocumentChangedEvent(CRect area)
{
    json::jobject data = Object();
    data["x"] = NumberText(area.left);
    data["y"] = NumberText(area.top);
    data["width"] = NumberText(area.Width());
    data["height"] = NumberText(area.Height());
    bufferEvent(TextOf(Event("pageVisibleAreaChanged", data)), WidgetIdSet());
}

void Events::annotationFinishedAnimating(CAtlString guid)
{
    json::jobject data = Object();
    // The notifier hands over the guid itself here, so there is no lookup on the current page.
    data["guid"] = json::jobject(guid);
    bufferEvent(TextOf(Event("annotationFinishedAnimatingEvent", data)), WidgetIdSet());
}

// The target set holds just the host, which keeps the action id from other widgets and add-ons.
// The id goes out as a string, in the same form as in redoEvent.
void Events::undoEvent(CAtlString host, int action)
{
    json::jobject data = Object();
    data["id"] = json::jobject(std::to_string(action));
    bufferEvent(TextOf(Event("undoEvent", data)), WidgetIdSet{IdOf(host)});
}

void Events::redoEvent(CAtlString host, int action)
{
    json::jobject data = Object();
    data["id"] = json::jobject(std::to_string(action));
    bufferEvent(TextOf(Event("redoEvent", data)), WidgetIdSet{IdOf(host)});
}

void Events::annotationAddedEvent(PAGE_ID, ANNOTATION_ID id, ULONG, bool, const POINTER_ID&, bool)
{
    bufferEvent(TextOf(GuidEvent("annotationAddedEvent", id)), WidgetIdSet());
}

void Events::annotationDeletedEvent(PAGE_ID, ANNOTATION_ID id, ULONG, bool, const POINTER_ID&, bool)
{
    // Read once, up front, because both the clean-up and the event need it.
    const CAtlString guid = getGUIDForAnnotation(id);
    // Called for every deleted object, widget or not. Forgetting comes before announcing, so the
    // broadcast is meant for those that remain.
    deleteEventBufferIfNeed(IdOf(guid));
    json::jobject data = Object();
    data["guid"] = json::jobject(guid);
    bufferEvent(TextOf(Event("annotationDeletedEvent", data)), WidgetIdSet());
}

void Events::annotationClickedEvent(PAGE_ID, ANNOTATION_ID id)
{
    bufferEvent(TextOf(GuidEvent("annotationClickedEvent", id)), WidgetIdSet());
}

void Events::annotationRotatedEvent(PAGE_ID, ANNOTATION_ID id, float angle)
{
    // The angle is added to the finished guid event, and this has to happen before TextOf turns it
    // into text.
    json::jobject event = GuidEvent("annotationRotatedEvent", id);
    event["eventData"]["angle"] = Number(angle);
    bufferEvent(TextOf(event), WidgetIdSet());
}

void Events::annotationMovingEvent(PAGE_ID, ANNOTATION_ID id, float x, float y)
{
    json::jobject event = GuidEvent("annotationMovingEvent", id);
    event["eventData"]["x"] = Number(x);
    event["eventData"]["y"] = Number(y);
    bufferEvent(TextOf(event), WidgetIdSet());
}

void Events::inkingEvent(PAGE_ID, float x, float y, CAtlString guid)
{
    json::jobject data = Object();
    // Fractions are cut towards zero, so 12.9 becomes 12 and -3.7 becomes -3. NaN and infinity
    // have no integer value, and converting them is undefined, so they are sent as 0.
    data["x"] = json::jobject(std::isfinite(x) ? static_cast<int>(x) : 0);
    data["y"] = json::jobject(std::isfinite(y) ? static_cast<int>(y) : 0);
    data["guid"] = json::jobject(guid);
    bufferEvent(TextOf(Event("inkingEvent", data)), WidgetIdSet());
}

void Events::annotationResizedEvent(PAGE_ID, ANNOTATION_ID id, float width, float height)
{
    json::jobject event = GuidEvent("annotationResizedEvent", id);
    event["eventData"]["width"] = json::jobject(static_cast<double>(width));
    event["eventData"]["height"] = json::jobject(static_cast<double>(height));
    bufferEvent(TextOf(event), WidgetIdSet());
}

void Events::languageChangedEvent()
{
    CAtlString language, country;
    // The notification carries no arguments, so the user interface's language and country are read
    // at this point.
    FOMInterface::getLocale(FOMInterface::eLocaleUI, language, country);
    json::jobject data = Object();
    data["ui"]["lang"] = json::jobject(language);
    data["ui"]["country"] = json::jobject(country);
    data["ui"]["isRtl"] = json::jobject(FOMInterface::isUIRtl());
    bufferEvent(TextOf(Event("languageChangedEvent", data)), WidgetIdSet());
}

void Events::addonSelectionChanged(CAtlString addon)
{
    CAtlString galix;
    // The comparison ignores case. If the built-in add-on's id cannot be had, nothing is filtered
    // and the event goes out for any add-on.
    if (FSSDK::Addons::GetGalixAddonId(galix) && addon.CompareNoCase(galix) == 0)
        return;
    json::jobject data = Object();
    data["addonId"] = json::jobject(addon);
    bufferEvent(TextOf(Event("addonSelectionChanged", data)), WidgetIdSet());
}

// The kind of change is worked out from the list sizes first, then from how many ids left or came.
// A change that fits none of the three cases sends nothing, for instance a longer list from which
// two ids left.
void Events::annotationsShuffled(PAGE_ID, const CAtlArray<ANNOTATION_ID>& before, const CAtlArray<ANNOTATION_ID>& after,
                                 const CAtlArray<ANNOTATION_ID>& left, const CAtlArray<ANNOTATION_ID>& came,
                                 const CAtlArray<ANNOTATION_ID>&, const POINTER_ID&)
{
    const size_t o = before.GetCount(), n = after.GetCount();
    // Equal sizes count as a new order without the ids being compared: {1, 2, 3} to {3, 1, 2} is
    // reported. A list of one or none has no order to change.
    if (o > 1 && o == n) {
        bufferEvent(TextOf(Event("annotationOrderChangedEvent")), WidgetIdSet());
    } else if (o < n && left.GetCount() == 1) {
        json::jobject data = Object();
        // Ungrouping 9 turns {1, 9} into {1, 4, 5}, with 9 as the single id that left. The ids new
        // in `after`, 4 and 5, are the objects set free.
        data["ungroupedObjects"] = GuidsNotIn(after, before);
        data["ungroupedGroup"] = json::jobject(getGUIDForAnnotation(left[0]));
        bufferEvent(TextOf(Event("annotationsUngroupedEvent", data)), WidgetIdSet());
    } else if (n < o && came.GetCount() == 1) {
        json::jobject data = Object();
        // The reverse case: {1, 4, 5} becomes {1, 9}, with 9 as the single id that came. The ids
        // missing from `after`, 4 and 5, are the members of the new group.
        data["groupedObjects"] = GuidsNotIn(before, after);
        data["group"] = json::jobject(getGUIDForAnnotation(came[0]));
        bufferEvent(TextOf(Event("annotationsGroupedEvent", data)), WidgetIdSet());
    }
}

// Works out what was added and removed by cancelling the guids common to the last and the present
// selection. If any step on the way to the selection gives null, it returns before the remembered
// guids are touched, so the next call still compares with the last selection read.
void Events::selectionChangedEvent(PAGE_ID page)
{
    IFoliosetDocument* document = FOMInterface::getCurrentDocument();
    boost::shared_ptr<IPageListController> pages = document ? document->GetPageListController() : nullptr;
    boost::shared_ptr<INotePageController> controller = pages ? pages->GetPageController(page) : nullptr;
    boost::shared_ptr<INotePageSelection> selection = controller ? controller->GetAllUsersPageSelection() : nullptr;
    if (!selection)
        return;
    CAtlArray<ANNOTATION_ID> ids;
    selection->GetSelection(ids);

    std::vector<CAtlString> before;
    // The swap moves the last selection into `before` and leaves the member empty, ready to be
    // filled by the loop below, also when no event follows.
    before.swap(m_vSelectedGuids);
    std::vector<CAtlString> now;
    json::jobject all = Array();
    for (size_t i = 0; i < ids.GetCount(); ++i) {
        const CAtlString guid = getGUIDForAnnotation(ids[i]);
        // Inserted at the front, so `now` runs opposite to `all`: with a, b and c newly selected,
        // the selection event lists a, b, c and the added event c, b, a.
        now.insert(now.begin(), guid);
        m_vSelectedGuids.push_back(guid);
        all.push(json::jobject(guid));
    }
    // With A and B before and B and C now, B is struck from both lists, leaving A as removed and C
    // as added. Each match strikes one entry on either side, so equal guids, such as several empty
    // ones, cancel one for one.
    for (auto old = before.begin(); old != before.end();) {
        const auto same = std::find(now.begin(), now.end(), *old);
        if (same != now.end()) {
            now.erase(same);
            // Erasing invalidates the iterator, so the loop goes on from the one that erase
            // returns.
            old = before.erase(old);
        } else {
            ++old;
        }
    }
    // The same guids in another order cancel out completely, so a mere reordering is not reported.
    if (before.empty() && now.empty())
        return;
    // An emptied selection is sent as an array holding the single value true, not as an empty
    // array.
    if (ids.GetCount() == 0)
        all.push(json::jobject(true));
    json::jobject data = Object();
    data["annIds"] = all;
    bufferEvent(TextOf(Event("selectionChangedEvent", data)), WidgetIdSet());
    // The full selection has gone out first; the removed and the added guids follow, each only if
    // there are some.
    if (!before.empty()) {
        json::jobject gone = Object();
        gone["annIds"] = GuidList(before);
        bufferEvent(TextOf(Event("annotationDeSelectedEvent", gone)), WidgetIdSet());
    }
    if (!now.empty()) {
        json::jobject added = Object();
        added["annIds"] = GuidList(now);
        bufferEvent(TextOf(Event("annotationSelectionAddedEvent", added)), WidgetIdSet());
    }
}

void Events::dndEvent(const char* name, PAGE_ID page, const POINTER_ID& pointer, const CPoint* point,
                      const CAtlArray<ANNOTATION_ID>& ids)
{
    // The objects are looked up on the page named by the event, not on the current one. Without a
    // model for it no event is sent.
    boost::shared_ptr<INotePageModel> model = PageModel(page);
    if (!model)
        return;
    // Capturing by reference is sound because DraggedObjects calls the function before it returns
    // and does not keep it.
    const json::jobject data = DraggedObjects(*model, ids, [&](IAnnotation4Base* object, json::jobject& entry) {
        // With a point, the entry gets a nested "contact" with id and position; without one, the
        // contact id stands directly in the entry as "id".
        if (point)
            entry["contact"] = Contact(pointer, *point);
        else
            entry["id"] = json::jobject(ContactId(pointer));
        AddBounds(object, entry);
    });
    bufferEvent(TextOf(Event(name, data)), WidgetIdSet());
}

void Events::dndStartEvent(PAGE_ID page, const POINTER_ID& pointer, const CPoint& point,
                           const CAtlArray<ANNOTATION_ID>& ids)
{
    dndEvent("dndStartEvent", page, pointer, &point, ids);
}

void Events::dndDragEvent(PAGE_ID page, const POINTER_ID& pointer, const CPoint& point,
                          const CAtlArray<ANNOTATION_ID>& ids)
{
    dndEvent("dndDragEvent", page, pointer, &point, ids);
}

void Events::dndAbortEvent(PAGE_ID page, const POINTER_ID& pointer, const CAtlArray<ANNOTATION_ID>& ids)
{
    // The null point selects the form with a bare "id", as an abort comes with no position.
    dndEvent("dndAbortEvent", page, pointer, nullptr, ids);
}

void Events::dndDropEvent(PAGE_ID page, const POINTER_ID& pointer, const CPoint& point,
                          const CAtlArray<ANNOTATION_ID>& ids, bool dropped)
{
    boost::shared_ptr<INotePageModel> model = PageModel(page);
    if (!model)
        return;
    // The object under the drop point, topmost in foreground order first.
    bool under = false;
    // Filled only for a real drop. All dragged objects share this one target, so it is found once,
    // before their entries are made.
    CAtlString target;
    if (dropped) {
        for (unsigned i = 0; i < model->GetForegroundAnnotationCount(); ++i) {
            CComPtr<IAnnotation4Base> object = model->GetForegroundAnnotationByIndex(i);
            if (!object)
                continue;
            const RectF b = Bounds(object);
            // Left and top edges count as inside, right and bottom ones do not: with X 10 and
            // width 50, 10 is a hit and 60 is not. Two boxes that touch therefore never both claim
            // the shared edge.
            if (point.x >= b.X && point.x < b.X + b.Width && point.y >= b.Y && point.y < b.Y + b.Height) {
                under = ReadGuid(object, target);
                break;
            }
        }
    }
    const json::jobject data = DraggedObjects(*model, ids, [&](IAnnotation4Base* object, json::jobject& entry) {
        entry["contact"] = Contact(pointer, point);
        // Objects moved or made at the point report their place. After a drop, an entry instead
        // says either that it landed outside or which object it landed in.
        if (!dropped)
            AddBounds(object, entry);
        else if (!under)
            entry["droppedoutsidepage"] = json::jobject(true);
        else
            entry["droppedinannotation"] = json::jobject(target);
        // Content dropped from an add-on names its source once.
        CStringProp raw(PROPID_EXTERNALID);
        // Find gives -1 when the text is absent, so any position counts, not just the start.
        if (SUCCEEDED(object->GetProperty(&raw)) && raw.m_value.Find(L"fssdk://") >= 0) {
            entry["source"] = json::jobject("external");
            entry["rawUrl"] = json::jobject(raw.m_value);
            // Changes the object itself: with the property emptied, a later drop of the same
            // object no longer matches and carries no source. The value has to be put into the
            // entry before this.
            object->PutProperty(CStringProp(PROPID_EXTERNALID, CAtlString()));
        }
    });
    bufferEvent(TextOf(Event("dndDropEvent", data)), WidgetIdSet());
}

void Events::dndAddonDragEnterEvent(const CPoint& point, const CAtlStringA& xml,
                                    const CAtlArray<COrvelFilePath>& files, const CAtlStringA& rawUrl)
{
    // Passes false for the ids, so the add-on gets the XML but no "annotationIds" until the drop.
    bufferEvent(TextOf(Event("__FS_Internal_addonDragEnter", AddonDrop(point, xml, files, rawUrl, false))),
                SelectedAddon());
}

void Events::dndAddonDragOverEvent(const CPoint& point)
{
    // Only the position is sent while dragging; the content was already described when the drag
    // entered.
    json::jobject data = Object();
    data["x"] = json::jobject(static_cast<double>(point.x));
    data["y"] = json::jobject(static_cast<double>(point.y));
    bufferEvent(TextOf(Event("__FS_Internal_addonDragOver", data)), SelectedAddon());
}

void Events::dndAddonDragLeaveEvent()
{
    bufferEvent(TextOf(Event("__FS_Internal_addonDragLeave")), SelectedAddon());
}

void Events::dndAddonDropEvent(const CPoint& point, const CAtlStringA& xml, const CAtlArray<COrvelFilePath>& files,
                               const CAtlStringA& rawUrl)
{
    // Unlike on entering, the ids found in the XML are included, so the add-on can name the
    // dropped objects without parsing it.
    bufferEvent(TextOf(Event("__FS_Internal_addonDrop", AddonDrop(point, xml, files, rawUrl, true))),
                SelectedAddon());
}

} // namespace v1_0_0
