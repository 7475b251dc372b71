// The page routes that work on the objects of a page.
#include "Page.h"
#include "RouteAnswers.h"

#include "EventText.h"
#include "FOMInterface.h"

#include "AnnProp.h"
#include "IAnnotation4Base.h"
#include "UnixWinEmul.h"

#include "INotePageController.h"
#include "INotePageModel.h"

#include <cstdlib>
#include <unordered_set>

namespace v1_0_0 {

namespace {

// The undo record whose menu text is "Delete".
const tagUNDOREDOTYPE kDeleteRecord = tagUNDOREDOTYPE(25);
const tagUNDOREDOTYPE kUngroupRecord = tagUNDOREDOTYPE(26);
const tagUNDOREDOTYPE kGroupRecord = tagUNDOREDOTYPE(27);
// Whichever selection holds the object.
const SELECTION_ID kAnySelection = SELECTION_ID(-1);
// A full hit test: the body as well as the outline.
const unsigned long long kFullHitTest = 0x200;
const unsigned long long kHitBody = HITTEST_BODY;
const unsigned long long kHitInside = 0x100;

using namespace answers;

CAtlString Text(const json::jobject& value)
{
    return Tallix::StringBuffer(value.stringValue().c_str()).CreateCAtlString();
}

// The object of that guid among the page's objects; an object deleted from
// the page is still known to its model (for undo) but is not on it.
CComPtr<IAnnotation4Base> OnPage(const boost::shared_ptr<INotePageModel>& page, const CAtlString& guid)
{
    CComPtr<IAnnotation4Base> object = page && !guid.IsEmpty() ? page->AnnotationForGUID(guid) : nullptr;
    return object && page->GetForegroundAnnotationIndex(object.p) >= 0 ? object : nullptr;
}

ANNOTATION_ID IdOf(IAnnotation4Base* object)
{
    CLongProp id(PROPID_ANNOTATIONID, -1);
    object->GetProperty(&id);
    return static_cast<ANNOTATION_ID>(id.m_value);
}

void AddRedrawRect(IAnnotation4Base* object, RouteData& data)
{
    const CRect area = object->get_RedrawRect(true, 1.0f);
    data.dirtyRect.UnionRect(data.dirtyRect, area);
}

enum class Order { Front, Back, Forward, Backward };

RouteStatus Reorder(const json::jobject& params, RouteData& data, Order order)
{
    boost::shared_ptr<INotePageController> controller = Page::getPageControllerForParams(params);
    if (!controller)
        return Fail(L"Invalid page controller");
    boost::shared_ptr<INotePageModel> page = Page::getPageModelForParams(params);
    if (!page)
        return Fail(L"Invalid page model");
    CAtlArray<ANNOTATION_ID> ids;
    Page::getAnnotationsFromData(page, data.body, ids);
    if (ids.GetCount() > 0) {
        switch (order) {
        case Order::Front:
            controller->DoMoveToFront(ids);
            break;
        case Order::Back:
            controller->DoMoveToBack(ids);
            break;
        case Order::Forward:
            controller->DoMoveForward(ids, Page::indexOfFirstSelectionNotTopMost(params, ids));
            break;
        case Order::Backward:
            controller->DoMoveBackward(ids, Page::indexOfFirstSelectionNotBottomMost(params, ids));
            break;
        }
    }
    for (size_t i = 0; i < ids.GetCount(); ++i) {
        if (CComPtr<IAnnotation4Base> object = page->FindInMasterList(ids[i]))
            AddRedrawRect(object, data);
    }
    return Ok();
}

} // namespace

RouteStatus Page::addObjectForPage(const json::jobject& params, RouteData& data)
{
    return _addObject(getPageControllerForParams(params), params, data);
}

RouteStatus Page::addObjectFromXMLForPage(const json::jobject& params, RouteData& data)
{
    return _addObject(getPageControllerForParams(params), params, data);
}

RouteStatus Page::deleteAnnotationForPage(const json::jobject& params, RouteData& data)
{
    boost::shared_ptr<INotePageController> controller = getPageControllerForParams(params);
    boost::shared_ptr<INotePageModel> page = getPageModelForParams(params);
    const json::jobject guid = params.item("guid");
    CComPtr<IAnnotation4Base> object = OnPage(page, Text(guid));
    if (!object || !controller)
        return Fail(L"Annotation not found on this page");
    data.recordType = kDeleteRecord;
    AddRedrawRect(object, data);
    controller->RemoveFromForeground(IdOf(object), data.getPointerID());
    data.result = json::jobject(guid.stringValue());
    return Ok();
}

RouteStatus Page::moveToFront(const json::jobject& params, RouteData& data)
{
    return Reorder(params, data, Order::Front);
}

RouteStatus Page::moveToBack(const json::jobject& params, RouteData& data)
{
    return Reorder(params, data, Order::Back);
}

RouteStatus Page::moveForward(const json::jobject& params, RouteData& data)
{
    return Reorder(params, data, Order::Forward);
}

RouteStatus Page::moveBackward(const json::jobject& params, RouteData& data)
{
    return Reorder(params, data, Order::Backward);
}

int Page::getAnnotationsFromData(const boost::shared_ptr<INotePageModel>& page, const json::jobject& list,
                                 CAtlArray<ANNOTATION_ID>& ids)
{
    const int length = list.length();
    for (int i = 0; i < length && page; ++i) {
        const json::jobject element = list.item(i);
        CAtlString guid = element.isObject() ? Text(element.item("guid")) : CAtlString();
        if (guid.IsEmpty() && !element.isObject())
            guid = Text(element);
        if (CComPtr<IAnnotation4Base> object = OnPage(page, guid))
            ids.Add(IdOf(object));
    }
    return length;
}

int Page::indexOfFirstSelectionNotTopMost(const json::jobject& params, const CAtlArray<ANNOTATION_ID>& ids)
{
    boost::shared_ptr<INotePageModel> page = getPageModelForParams(params);
    if (!page)
        return 0;
    const int count = static_cast<int>(page->GetForegroundAnnotationCount());
    const int n = static_cast<int>(ids.GetCount());
    for (int i = n - 1; i >= 0; --i) {
        if (page->GetForegroundAnnotationIndex(ids[i]) != i + count - n)
            return i;
    }
    return -1;
}

int Page::indexOfFirstSelectionNotBottomMost(const json::jobject& params, const CAtlArray<ANNOTATION_ID>& ids)
{
    boost::shared_ptr<INotePageModel> page = getPageModelForParams(params);
    if (!page)
        return 0;
    const int n = static_cast<int>(ids.GetCount());
    for (int i = 0; i < n; ++i) {
        if (page->GetForegroundAnnotationIndex(ids[i]) != i)
            return i;
    }
    return -1;
}

RouteStatus Page::groupAnnotations(const json::jobject& params, RouteData& data)
{
    boost::shared_ptr<INotePageModel> page = getPageModelForParams(params);
    CAtlArray<ANNOTATION_ID> ids;
    // Objects, not names, are counted: one named twice is one.
    std::unordered_set<ANNOTATION_ID> named;
    for (int i = 0; i < data.body.length(); ++i) {
        if (CComPtr<IAnnotation4Base> object = OnPage(page, Text(data.body.item(i))))
            if (named.insert(IdOf(object)).second)
                ids.Add(IdOf(object));
    }
    if (ids.GetCount() < 2)
        return Fail(L"Not enough object to group (minimum=2)");
    data.recordType = kGroupRecord;
    boost::shared_ptr<INotePageController> controller = getPageControllerForParams(params);
    if (!controller)
        return Fail(L"Page controller not initialized");
    CAtlArray<ANNOTATION_ID> notGrouped;
    ANNOTATION_ID group = -1;
    const HRESULT grouped = controller->DoGroup(ids, notGrouped, data.getPointerID(), group);
    // A group refused leaves the objects in their selections; grouped, or
    // with nothing to group, they leave them.
    if (FAILED(grouped) && grouped != E_INVALIDARG)
        return Refused(grouped);
    for (size_t i = 0; i < ids.GetCount(); ++i)
        controller->RemoveSelection(ids[i], kAnySelection);
    CAtlString guid;
    if (!page || !eventtext::ReadGuid(page->FindInMasterList(group), guid))
        return Fail(L"Unable to get the GUID of the new annotation group");
    data.result = json::jobject(guid);
    return Ok();
}

RouteStatus Page::ungroupAnnotations(const json::jobject& params, RouteData& data)
{
    data.recordType = kUngroupRecord;
    boost::shared_ptr<INotePageController> controller = getPageControllerForParams(params);
    boost::shared_ptr<INotePageModel> page = getPageModelForParams(params);
    if (!controller || !page)
        return Fail(L"Page controller not initialized");
    for (int i = 0; i < data.body.length(); ++i) {
        const std::string name = data.body.item(i).stringValue();
        CComPtr<IAnnotation4Base> group = OnPage(page, Text(data.body.item(i)));
        if (!group)
            continue;
        const ANNOTATION_ID id = IdOf(group);
        CAtlArray<ANNOTATION_ID> members;
        const HRESULT ungrouped = controller->UngroupForegroundAnnotation(id, members, data.getPointerID());
        // A group the page refuses to part stays in its selection.
        if (!PageRefused(ungrouped))
            controller->RemoveSelection(id, kAnySelection);
        if (FAILED(ungrouped)) {
            data.result[name] = json::jobject(name);
            continue;
        }
        data.result[name] = json::parse("[]");
        for (size_t m = 0; m < members.GetCount(); ++m) {
            CAtlString guid;
            if (eventtext::ReadGuid(page->FindInMasterList(members[m]), guid))
                data.result[name].push(json::jobject(guid));
        }
    }
    return Ok();
}

RouteStatus Page::getAnnotationsAtPoint(const json::jobject& params, RouteData& data)
{
    boost::shared_ptr<INotePageModel> page = getReadPageModelForParams(params);
    if (!page)
        return Ok();
    const json::jobject x = params.item("x"), y = params.item("y");
    const PointF point(static_cast<float>(x.isNumeric() ? x.doubleValue() : std::atof(x.stringValue().c_str())),
                       static_cast<float>(y.isNumeric() ? y.doubleValue() : std::atof(y.stringValue().c_str())));
    for (unsigned i = 0; i < page->GetForegroundAnnotationCount(); ++i) {
        CComPtr<IAnnotation4Base> object = page->GetForegroundAnnotationByIndex(i);
        if (!object)
            continue;
        CAtlString text;
        const unsigned long long hit = object->HitTestAnnotationAgainstPoint(point, 1.0f, kFullHitTest, text).Bits();
        if (hit == kHitBody || hit == kHitInside)
            appendGuid(object, data);
    }
    return Ok();
}

RouteStatus Page::getObjectListBatch(const json::jobject& params, RouteData& data)
{
    listObjectsJSON(getReadPageModelForParams(params), data);
    return Ok();
}

void Page::listObjectsJSON(const boost::shared_ptr<INotePageModel>& page, RouteData& data)
{
    for (unsigned i = 0; page && i < page->GetForegroundAnnotationCount(); ++i) {
        CComPtr<IAnnotation4Base> object = page->GetForegroundAnnotationByIndex(i);
        CAtlString guid;
        if (!object || !eventtext::ReadGuid(object, guid))
            continue;
        if (data.result.isUndefined() || data.result.isNull())
            data.result = json::parse("{}");
        data.result[json::jobject(guid).stringValue()] = GetJSONForAnnotation(object);
    }
}

void Page::listObjectGuids(const boost::shared_ptr<INotePageModel>& page, RouteData& data)
{
    for (unsigned i = 0; page && i < page->GetForegroundAnnotationCount(); ++i)
        appendGuid(page->GetForegroundAnnotationByIndex(i), data);
}

void Page::appendGuid(IAnnotation4Base* object, RouteData& data)
{
    CAtlString guid;
    if (!eventtext::ReadGuid(object, guid))
        return;
    if (data.result.isUndefined() || data.result.isNull())
        data.result = json::parse("[]");
    data.result.push(json::jobject(guid));
}

RouteStatus Page::getObjectsByType(const json::jobject& params, RouteData& data)
{
    ANNOTATION_TYPE type;
    if (!GetAnnotationTypeFromString(params.item("type").stringValue(), type))
        return Fail(L"Invalid type supplied");
    boost::shared_ptr<INotePageModel> page = getReadPageModelForParams(params);
    if (!page)
        return Fail(L"Page does not exist");
    for (unsigned i = 0; i < page->GetForegroundAnnotationCount(); ++i) {
        CComPtr<IAnnotation4Base> object = page->GetForegroundAnnotationByIndex(i);
        if (object && object->GetAnnotationType() == type)
            appendGuid(object, data);
    }
    return Ok();
}

} // namespace v1_0_0
