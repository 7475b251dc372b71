// The page model's geometry questions: which object lies under a point or
// at a position, where an answer decorator snaps to, and which objects
// carry links.
#include "NotePageModel.h"

#include "AnnotationTypes.h"
#include "PageObjectProperties.h"
#include "annotationhelper.h"

using namespace PageObjects;

namespace {

const wchar_t kPageLinkPrefix[] = L"page://";
// Written without the slash that follows it in a link, while kAttachmentNameStart counts that
// slash. The two have to change together.
const wchar_t kAttachmentLinkPrefix[] = L"file://attachments";
// "file://attachments/" is 19 characters long; the name follows it.
const int kAttachmentNameStart = 19;

// A null list excludes nothing, so callers without exclusions can pass nullptr. The search is
// linear and runs once for each object tried.
bool IsExcluded(const CAtlArray<ANNOTATION_ID>* excluded, ANNOTATION_ID id)
{
    if (excluded == nullptr)
        return false;
    for (size_t i = 0; i < excluded->GetCount(); ++i) {
        if ((*excluded)[i] == id)
            return true;
    }
    return false;
}

// The comparison minds case. The length test comes first, so a text shorter than the prefix is
// answered false; an empty prefix fits every text.
bool StartsWith(const CAtlString& text, const wchar_t* prefix)
{
    const CAtlString head(prefix);
    return text.GetLength() >= head.GetLength() && text.Left(head.GetLength()).Compare(head) == 0;
}

}  // namespace

// Walks the foreground list from its end, where the topmost objects stand, so of two overlapping
// objects the upper one is answered. hit must point to a HITTEST, as it is written for each object
// tried. Excluded ids and ids without an object in the master list are passed over. Null means
// that nothing was hit.
CComPtr<IAnnotation4Base> CNotePageModel::GetForegroundAnnotationByPoint(PointF point, float tolerance,
                                                                         unsigned long long options,
                                                                         HITTEST* hit,
                                                                         const CAtlArray<ANNOTATION_ID>* excluded)
{
    // Counting down with i-- > 0 ends properly for the unsigned index and skips the loop on an
    // empty list.
    for (size_t i = m_ForegroundList.GetCount(); i-- > 0;) {
        const ANNOTATION_ID id = m_ForegroundList[i];
        if (IsExcluded(excluded, id))
            continue;
        CComPtr<IAnnotation4Base> object = FindInMasterList(id);
        if (object == nullptr)
            continue;
        CAtlString text;
        // Kept whether hit or not: a miss leaves the last result behind.
        *hit = object->HitTestAnnotationAgainstPoint(point, tolerance, options, text);
        if (!hit->IsNothing())
            return object;
    }
    return CComPtr<IAnnotation4Base>();
}

// Looks for an object of one kind, also inside tables and groups. When pen strokes are asked for,
// a group on top is opened and its members are searched before anything lower is tried; an object
// of another kind that is neither table nor group is skipped.
CComPtr<IAnnotation4Base> CNotePageModel::GetForegroundAnnotationByPoint(PointF point, float tolerance,
                                                                         unsigned long long options,
                                                                         HITTEST* hit, ANNOTATION_TYPE kind,
                                                                         const CAtlArray<ANNOTATION_ID>* excluded)
{
    for (size_t i = m_ForegroundList.GetCount(); i-- > 0;) {
        const ANNOTATION_ID id = m_ForegroundList[i];
        if (IsExcluded(excluded, id))
            continue;
        CComPtr<IAnnotation4Base> object = FindInMasterList(id);
        if (object == nullptr)
            continue;
        const ANNOTATION_TYPE type = object->GetAnnotationType();
        // An object of the wanted kind is tested as a whole and not opened on a miss: asked for
        // groups, the search does not go into a group to find one nested in it.
        if (type == kind) {
            CAtlString text;
            HITTEST result = object->HitTestAnnotationAgainstPoint(point, tolerance, options, text);
            if (!result.IsNothing()) {
                *hit = result;
                return object;
            }
            continue;
        }
        CComPtr<IAnnotation4List> members;
        if (type == ANNOTATION_TABLE || type == ANNOTATION_GRAPHTABLE)
            CAnnotationManipulator::GetSubAnnotationInTable(object, members);
        else if (type == ANNOTATION_COLLECTION)
            members = ListOf(object);
        else
            continue;
        if (members == nullptr)
            continue;
        HITTEST inner;
        CComPtr<IAnnotation4Base> found = members->GetSubAnnotationByPoint(point, tolerance, options, &inner, kind);
        if (found != nullptr)
            return found;
    }
    return CComPtr<IAnnotation4Base>();
}

// Compares the stored corner with the point exactly, with no tolerance: an object at 10.5 is not
// found from 10.6. The point therefore has to come from a raw position, not from a pointer.
CComPtr<IAnnotation4Base> CNotePageModel::GetForegroundAnnotationByPosition(PointF point, float,
                                                                            ANNOTATION_TYPE kind)
{
    for (size_t i = m_ForegroundList.GetCount(); i-- > 0;) {
        CComPtr<IAnnotation4Base> object = FindInMasterList(m_ForegroundList[i]);
        if (object == nullptr || object->GetAnnotationType() != kind)
            continue;
        RectF rect;
        object->get_RawPosition(&rect);
        if (rect.X == point.X && rect.Y == point.Y)
            return object;
    }
    return CComPtr<IAnnotation4Base>();
}

// Tries the page's own snapping first, whatever the object is, and then the snap rectangles of
// other objects, for matching and ordering decorators. On true, snapped is the place to go to, and
// target is the object snapped to, or -1 where the page itself gave the place.
bool CNotePageModel::SnapObject(ANNOTATION_ID id, PointF point, const char* hint, PointF& snapped,
                                ANNOTATION_ID& target)
{
    target = -1;
    if (m_PageSnap.GetBestSnap(point, hint, snapped))
        return true;
    CComPtr<IAnnotation4Base> object = FindInMasterList(id);
    if (object == nullptr)
        return false;
    const ANNOTATION_TYPE type = object->GetAnnotationType();
    if (type != ANNOTATION_MATCHING && type != ANNOTATION_ORDERING)
        return false;
    RectF rect;
    object->get_RawPosition(&rect);
    for (size_t i = 0; i < m_ForegroundList.GetCount(); ++i) {
        const ANNOTATION_ID otherId = m_ForegroundList[i];
        CComPtr<IAnnotation4Base> other = FindInMasterList(otherId);
        if (other == nullptr)
            return false;
        if (otherId == id || !CAnnotationManipulator::CanSnapTogether(object, other))
            continue;
        CSnapRectPtrProp snapRect(PROPID_SNAPRECT);
        if (FAILED(other->GetProperty(&snapRect)) || snapRect.m_value == nullptr)
            continue;
        float distance = 0;
        // The first object from the bottom of the stack that accepts the hint ends the search,
        // even if one higher up lies nearer.
        if (snapRect.m_value->DoesHandleSnapHint(hint, rect, point, &distance, snapped)) {
            target = otherId;
            return true;
        }
    }
    return false;
}

// A link or a sound on the object itself gives its redraw rectangle; otherwise a group is asked
// member by member, through nested groups as well. HasAnnotationWithLinkOnPage reads an empty
// rectangle as "no link".
CRect CNotePageModel::GetLinkRedrawRect(CComPtr<IAnnotation4Base> object, float zoom)
{
    if (object == nullptr)
        return CRect(0, 0, 0, 0);
    if (!StringOf(object, PROPID_LINK).IsEmpty() || !StringOf(object, PROPID_SOUND).IsEmpty())
        return object->get_RedrawRect(false, zoom);
    if (object->GetAnnotationType() != ANNOTATION_COLLECTION)
        return CRect(0, 0, 0, 0);
    CComPtr<IAnnotation4List> members = ListOf(object);
    CRect area(0, 0, 0, 0);
    // The union serves just as a test. Once a member answers with an area, the whole group's
    // rectangle is returned, not the part its linked members cover.
    for (unsigned i = 0; members != nullptr && i < members->GetCount(); ++i) {
        CRect member = GetLinkRedrawRect(members->GetSubAnnotationByIndex(i), zoom);
        area |= member;
    }
    if (area.IsRectEmpty())
        return area;
    return object->get_RedrawRect(false, zoom);
}

bool CNotePageModel::HasAnnotationWithLinkOnPage(float zoom)
{
    const unsigned count = GetForegroundAnnotationCount();
    for (unsigned i = 0; i < count; ++i) {
        if (!GetLinkRedrawRect(GetForegroundAnnotationByIndex(i), zoom).IsRectEmpty())
            return true;
    }
    return false;
}

// Looks at the links of the objects in the foreground list themselves; groups are not opened,
// unlike in GetLinkRedrawRect.
bool CNotePageModel::IsPageLinkOnPage(PAGE_ID page)
{
    const CAtlString prefix(kPageLinkPrefix);
    for (size_t i = m_ForegroundList.GetCount(); i-- > 0;) {
        const CAtlString link = StringOf(FindInMasterList(m_ForegroundList[i]), PROPID_LINK);
        if (link.IsEmpty() || !StartsWith(link, kPageLinkPrefix))
            continue;
        // Matched by prefix: further characters after the page id still count.
        if (StartsWith(link.Mid(prefix.GetLength()), page.GetString()))
            return true;
    }
    return false;
}

bool CNotePageModel::IsAttachmentLinkOnPage(CAtlArray<CAtlString>& names)
{
    for (size_t i = m_ForegroundList.GetCount(); i-- > 0;) {
        const CAtlString link = StringOf(FindInMasterList(m_ForegroundList[i]), PROPID_LINK);
        if (link.IsEmpty() || !StartsWith(link, kAttachmentLinkPrefix))
            continue;
        const CAtlString name = link.Mid(kAttachmentNameStart);
        for (size_t n = 0; n < names.GetCount(); ++n) {
            if (name.CompareNoCase(names[n]) == 0)
                return true;
        }
    }
    return false;
}
