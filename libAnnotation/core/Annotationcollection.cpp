/*
 * Lets several page objects act as one object by keeping them in m_annotations and passing work on
 * to them. Insertions and replacements run through TakeMember, which asks the page first, then
 * places the object and refreshes m_members, m_widestLine and the bounding rectangle; loading
 * rebuilds m_members afterwards by itself. The repaint area depends on that state, since thick
 * lines reach past the rectangle. Property ids are sorted into those the compound base handles for
 * the group and those passed on to the members. Erasing with a circle or polygon first converts
 * the position into the group's own unrotated, unmirrored frame, and converts the changed areas
 * back.
 */
#include "Annotationcollection.h"

#include <algorithm>
#include <cmath>

#include <boost/shared_ptr.hpp>

#include "AnnProp.h"
#include "AnnotationFactory.h"
#include "FloatBox.h"
#include "IAnnotationChangeListener.h"
#include "MatrixRestore.h"
#include "SDGraphicsContext.h"
#include "SDMatrix.h"
#include "annotationhelper.h"
#include "createorvelxmlwriter.h"

namespace {

// These ids are compared by number in GetProperty and StoreProperty, so they must stay equal to
// the ids that callers put into their property objects.
const PROPERTYID kPropLineInflation = 17;
const PROPERTYID kPropLineStyle = 19;
const PROPERTYID kPropLineEnds = 20;
const PROPERTYID kPropRotationHandle = 37;
const PROPERTYID kPropHasMetafile = 57;
const PROPERTYID kPropChildList = 60;
const PROPERTYID kPropFont = 28;

// The miter limit of shape outlines: how far a corner of a thick line can
// reach beyond the shape.
const float kShapeMiterLimit = 10.0f;

// Properties of the group itself; everything else belongs to its members.
bool IsOwnReadProperty(PROPERTYID id)
{
    // The two range tests rely on the numeric order of the ids: an id that is added between
    // PROPID_LINKLAUNCH and PROPID_RESIZE, or inside the animation range, becomes a property of
    // the group without any change here.
    return id == PROPID_LOCKFLAGS || id == PROPID_CLONER || id == PROPID_COMMENT || id == PROPID_LINK ||
           (id >= PROPID_LINKLAUNCH && id <= PROPID_RESIZE) || id == kPropRotationHandle ||
           id == PROPID_FLIPHORIZONTAL || id == PROPID_FLIPVERTICAL ||
           (id >= PROPID_ANIMATIONTYPE && id <= PROPID_CUSTOMPROPERTIESFILE) || id == PROPID_METADATAPATH ||
           id == PROPID_LOADEDGUID || id == PROPID_GESTUREROTATE || id == PROPID_GESTURESCALE;
}

// This set is narrower than the one for reading. The rotation handle, the metadata path and the
// gesture ids, for example, are read from the group, but writing them falls through to the loop
// over the members in StoreProperty.
bool IsOwnWrittenProperty(PROPERTYID id)
{
    return id == PROPID_LOCKFLAGS || id == PROPID_CLONER || id == PROPID_COMMENT || id == PROPID_LINK ||
           id == PROPID_LINKLAUNCH || id == PROPID_SOUND || id == PROPID_SOUNDLAUNCH ||
           id == PROPID_FLIPHORIZONTAL || id == PROPID_FLIPVERTICAL ||
           (id >= PROPID_ANIMATIONTYPE && id <= PROPID_ANIMATIONREPEATS) || id == PROPID_CUSTOMPROPERTY ||
           id == PROPID_CUSTOMPROPERTIESFILE;
}

} // namespace

CoAnnotationCollection::CoAnnotationCollection(ITempFileManager* manager)
    : CCompoundAnnotation(manager), m_widestLine(0)
{
}

CoAnnotationCollection::~CoAnnotationCollection()
{
    m_members.clear();
    // The base version is called directly, so the destructor skips this class's own RemoveAll and
    // the notice it sends to the page about an object that is being destroyed.
    CCompoundAnnotation::RemoveAll();
}

bool CoAnnotationCollection::RegisterWithFactory()
{
    return CAnnotationFactory::RegisterKind(ANNOTATION_COLLECTION, [](ITempFileManager* manager) -> IAnnotation4Base* {
        return new CoAnnotationCollection(manager);
    });
}

// ---------------------------------------------------------------------------
// Identity

HRESULT CoAnnotationCollection::QueryInterface(const _GUID& riid, void** ppvObject)
{
    // The list pointer is passed along so that a request for the list interface can be answered
    // with the right part of this object. AddRef and Release both forward to CAnnotationBase, so a
    // reference taken through either interface counts towards the same total.
    return QueryBaseOrListInterface(riid, static_cast<IAnnotation4List*>(this), ppvObject);
}

ULONG CoAnnotationCollection::AddRef()
{
    return CAnnotationBase::AddRef();
}

ULONG CoAnnotationCollection::Release()
{
    return CAnnotationBase::Release();
}

ANNOTATION_TYPE CoAnnotationCollection::GetAnnotationType()
{
    return ANNOTATION_COLLECTION;
}

// ---------------------------------------------------------------------------
// Members

unsigned CoAnnotationCollection::GetCount()
{
    return unsigned(m_annotations.GetCount());
}

CComPtr<IAnnotation4Base> CoAnnotationCollection::GetSubAnnotationByIndex(unsigned index)
{
    // The index is unsigned, so a caller's -1 arrives as a huge value and also ends here with a
    // null pointer.
    if (index >= m_annotations.GetCount())
        return CComPtr<IAnnotation4Base>();
    return m_annotations[index];
}

// Compares pointers, not annotation ids, and looks at direct members only: an object inside a
// nested group is not found. The result 0xFFFFFFFF means "not a member" and must be tested before
// it is used as an index.
unsigned CoAnnotationCollection::GetIndexForAnnotation(IAnnotation4Base* object)
{
    for (size_t i = 0; i < m_annotations.GetCount(); ++i) {
        if (m_annotations[i].p == object)
            return unsigned(i);
    }
    return 0xFFFFFFFFu;
}

HRESULT CoAnnotationCollection::RemoveAnnotation(IAnnotation4Base* object)
{
    auto recorded = std::find(m_members.begin(), m_members.end(), object);
    if (recorded != m_members.end())
        m_members.erase(recorded);
    unsigned index = GetIndexForAnnotation(object);
    // S_FALSE still passes a SUCCEEDED test, so a caller that needs to know whether something was
    // removed has to compare with S_OK. The page is not told in this case.
    if (index == 0xFFFFFFFFu)
        return S_FALSE;
    // The list holds a counted reference, and dropping it can destroy the object if it was the
    // last one. The object is therefore not touched after this line.
    m_annotations.RemoveAt(index);
    if (IAnnotationChangeListener* page = ListenerToTell())
        page->AnnotationContentsChanged(this);
    return S_OK;
}

HRESULT CoAnnotationCollection::Insert(IAnnotation4Base* object, int position)
{
    // A group inside itself would hold itself for ever and recurse without end.
    if (object == static_cast<IAnnotation4Base*>(this))
        return E_INVALIDARG;
    // A group on a page takes a member only as far as its page has room.
    return TakeMember(object, nullptr, [&] {
        CComPtr<IAnnotation4Base> held(object);
        // A negative position or one at or past the end appends. With three members, -1, 3 and 7
        // all add a fourth at the end, while 1 puts the object before the second member.
        if (position < 0 || size_t(position) >= m_annotations.GetCount())
            m_annotations.Add(held);
        else
            m_annotations.InsertAt(size_t(position), held);
    });
}

// The common path of Insert and ReplaceMember. The page is asked before anything changes, so a
// refusal returns its error code with the group as it was and place never called. Otherwise place
// runs once, before this method returns, which is why the callers' lambdas may capture their
// locals by reference. The object coming in must not be null, because its thickness is read
// afterwards.
HRESULT CoAnnotationCollection::TakeMember(IAnnotation4Base* coming, IAnnotation4Base* leaving,
                                           const std::function<void()>& place)
{
    // Fetched once, so the question before the change and the notice after it go to the same
    // listener. With no listener the change is simply made.
    IAnnotationChangeListener* page = ListenerToTell();
    if (page != nullptr) {
        CAnnotationArray comingList, leavingList;
        comingList.Add(CComPtr<IAnnotation4Base>(coming));
        if (leaving != nullptr)
            leavingList.Add(CComPtr<IAnnotation4Base>(leaving));
        // The leaving object is named as well, so that the page can judge a replacement by both
        // sides and not as a pure addition.
        const HRESULT taken = page->AnnotationContentsChanging(this, comingList, leavingList);
        if (FAILED(taken))
            return taken;
    }
    place();
    // This and the new bounding rectangle come before the notice, so that a page which reads the
    // group while handling AnnotationContentsChanged sees the finished state.
    CheckIfPolygonAndRememberThickness(coming);
    CCompoundAnnotation::RecalculateBoundingRect(true);
    if (page != nullptr)
        page->AnnotationContentsChanged(this);
    return S_OK;
}

HRESULT CoAnnotationCollection::ReplaceMember(IAnnotation4Base* old, IAnnotation4Base* now)
{
    // The same self-containment rule as in Insert; null is refused here because TakeMember would
    // read properties from it.
    if (now == nullptr || now == static_cast<IAnnotation4Base*>(this))
        return E_INVALIDARG;
    // The position is found before the page is asked and used afterwards, so the page must leave
    // the member list alone while it answers. The new object takes over the old one's place in the
    // order.
    const unsigned index = GetIndexForAnnotation(old);
    if (index == 0xFFFFFFFFu)
        return E_INVALIDARG;
    return TakeMember(now, old, [&] {
        auto recorded = std::find(m_members.begin(), m_members.end(), old);
        if (recorded != m_members.end())
            m_members.erase(recorded);
        m_annotations[index] = CComPtr<IAnnotation4Base>(now);
    });
}

HRESULT CoAnnotationCollection::InsertAnnotation(IAnnotation4Base* object, int position)
{
    if (object == nullptr)
        return E_INVALIDARG;
    // Starts as false and is set back to false when the read fails, so an object has to say yes
    // explicitly to be taken in. InsertAnnotation2 leaves out this question and checks only for
    // null.
    CBoolProp groupable(PROPID_GROUPABLE, false);
    if (FAILED(object->GetProperty(&groupable)))
        groupable.m_value = false;
    if (!groupable.m_value)
        return E_INVALIDARG;
    return Insert(object, position);
}

HRESULT CoAnnotationCollection::InsertAnnotation2(IAnnotation4Base* object, int position)
{
    if (object == nullptr)
        return E_INVALIDARG;
    return Insert(object, position);
}

HRESULT CoAnnotationCollection::InsertAnnotations(IAnnotation4List* list)
{
    if (list != nullptr) {
        const unsigned count = list->GetCount();
        // The count is read once before the loop. A member that is not groupable, or that the page
        // refuses, is passed over without stopping the rest, and the method still returns S_OK, so
        // success does not mean that all of them were taken.
        for (unsigned i = 0; i < count; ++i)
            InsertAnnotation(list->GetSubAnnotationByIndex(i), -1);
    }
    CCompoundAnnotation::RecalculateBoundingRect(true);
    return S_OK;
}

HRESULT CoAnnotationCollection::RemoveAll()
{
    // Both lists have to be emptied together: get_RedrawRect takes an empty m_members as the sign
    // that there are no lines to allow for.
    m_members.clear();
    const HRESULT removed = CCompoundAnnotation::RemoveAll();
    if (IAnnotationChangeListener* page = ListenerToTell())
        page->AnnotationContentsChanged(this);
    return removed;
}

HRESULT CoAnnotationCollection::FindSubAnnWithSnapInfo(CComPtr<IAnnotation4Base>& found)
{
    for (size_t i = 0; i < m_annotations.GetCount(); ++i) {
        IAnnotation4Base* child = m_annotations[i];
        if (child == nullptr)
            continue;
        // Only the success of the read counts. The hint's text is not looked at, so the first
        // child that answers this property wins, whatever the text is.
        CStringProp hint(PROPID_SNAPHINT);
        if (SUCCEEDED(child->GetProperty(&hint))) {
            found = child;
            return S_OK;
        }
    }
    // When no child answers, found keeps what the caller put there, and S_FALSE passes a SUCCEEDED
    // test, so the result has to be compared with S_OK.
    return S_FALSE;
}

HRESULT CoAnnotationCollection::RecalculateBoundingRect(bool follow)
{
    return CCompoundAnnotation::RecalculateBoundingRect(follow);
}

bool CoAnnotationCollection::HasAnnotation(ANNOTATION_ID id)
{
    return CCompoundAnnotation::HasAnnotation(id);
}

CComPtr<IAnnotation4Base> CoAnnotationCollection::GetSubAnnotationByPoint(PointF point, float zoom,
                                                                          unsigned long long mask, HITTEST* hit,
                                                                          ANNOTATION_TYPE type)
{
    return CCompoundAnnotation::GetSubAnnotationByPoint(point, zoom, mask, hit, type);
}

// Records an object in m_members and raises m_widestLine to its line thickness. With 3 remembered,
// a line of 8 gives 8 and a later line of 5 leaves 8. The object must not be null; the callers
// test for that.
void CoAnnotationCollection::CheckIfPolygonAndRememberThickness(IAnnotation4Base* object)
{
    // A nested group took in its members when they were inserted: its widest
    // line stands for them. Walking and asking them again, at every level,
    // made reading deeply nested groups cubic in the depth.
    if (CoAnnotationCollection* group = dynamic_cast<CoAnnotationCollection*>(object)) {
        m_members.push_back(object);
        m_widestLine = std::max(m_widestLine, group->m_widestLine);
        return;
    }
    // Other composites keep no widest line that could be read here, so their members are walked
    // one by one. The composite itself is recorded too, so m_members can hold more entries than
    // m_annotations.
    if (CAnnotationManipulator::IsCollectionAnnotation(object)) {
        CComQIPtr<IAnnotation4List, &UUID_IAnnotation4List> list(object);
        if (list) {
            const unsigned count = list->GetCount();
            for (unsigned i = 0; i < count; ++i) {
                CComPtr<IAnnotation4Base> member = list->GetSubAnnotationByIndex(i);
                if (member)
                    CheckIfPolygonAndRememberThickness(member);
            }
        }
    }
    m_members.push_back(object);
    CLongProp thickness(PROPID_LINETHICKNESS, 0);
    // An object without a line thickness, such as one that fails this read, counts as 0 and so
    // cannot change the maximum.
    if (FAILED(object->GetProperty(&thickness)))
        thickness.m_value = 0;
    m_widestLine = std::max(m_widestLine, thickness.m_value);
}

// ---------------------------------------------------------------------------
// Properties

HRESULT CoAnnotationCollection::GetProperty(CAnnProp* property)
{
    if (property == nullptr)
        return E_POINTER;
    const PROPERTYID id = property->m_propertyID;
    if (IsOwnReadProperty(id) || id == PROPID_ANNOTATIONID || id == kPropLineInflation || id == kPropChildList)
        return CCompoundAnnotation::GetProperty(property);
    // The answer is in the return code alone: S_OK when no direct member is a metafile, S_FALSE
    // when one is. Both pass a SUCCEEDED test, and the property object is not filled in. Metafiles
    // inside nested groups are not looked for.
    if (id == kPropHasMetafile) {
        for (size_t i = 0; i < m_annotations.GetCount(); ++i) {
            if (m_annotations[i] != nullptr && m_annotations[i]->GetAnnotationType() == ANNOTATION_METAFILE)
                return S_FALSE;
        }
        return S_OK;
    }
    return GetCombinedProperty(property);
}

HRESULT CoAnnotationCollection::StoreProperty(const CAnnProp& property)
{
    const PROPERTYID id = property.m_propertyID;
    if (IsOwnWrittenProperty(id) || id == PROPID_ANNOTATIONID) {
        CCompoundAnnotation::StoreProperty(property);
        return S_OK;
    }
    // The previous id is kept in m_strLoadedGUID before it is overwritten, so the order of the two
    // assignments matters. The id stays with the group and is not passed to the members, which
    // would otherwise all share it.
    if (id == PROPID_GUID) {
        const CStringProp* guid = dynamic_cast<const CStringProp*>(&property);
        if (guid != nullptr) {
            m_strLoadedGUID = m_strGUID;
            m_strGUID = guid->m_value;
        }
        return S_OK;
    }

    if (id == PROPID_LINETHICKNESS && !m_members.empty()) {
        const CLongProp* thickness = dynamic_cast<const CLongProp*>(&property);
        if (thickness != nullptr)
            m_widestLine = thickness->m_value;
    }
    for (size_t i = 0; i < m_annotations.GetCount(); ++i) {
        if (m_annotations[i] != nullptr)
            m_annotations[i]->PutProperty(property);
    }
    // Worked out after the loop, when the members have already been given the new line settings.
    if (id == PROPID_LINETHICKNESS || id == kPropLineStyle || id == kPropLineEnds)
        m_fLineThicknessInflation = GetLineThicknessInflation();
    // A new font can change the extent of text members, so the group's rectangle has to be taken
    // from them again.
    if (id == PROPID_LINECOLOR || id == kPropFont)
        CCompoundAnnotation::RecalculateBoundingRect(true);
    return S_OK;
}

// ---------------------------------------------------------------------------
// XML

bool CoAnnotationCollection::NeedsLegacySave(XSAVE mode) const
{
    // In this mode a group counts as needing the legacy form when its direct members are not all
    // turned by the same angle. Angles of 0, 0 and 45 return true, while 45, 45 and 45 go on to
    // the base's own test. The comparison is exact, and a null first entry counts as 0.
    if (mode == XSAVE_LEGACY_8 && !m_annotations.IsEmpty()) {
        IAnnotation4Base* first = m_annotations[0];
        const float rotation = first != nullptr ? first->get_Rotation() : 0.0f;
        for (size_t i = 1; i < m_annotations.GetCount(); ++i) {
            if (m_annotations[i] != nullptr && m_annotations[i]->get_Rotation() != rotation)
                return true;
        }
    }
    return CCompoundAnnotation::NeedsLegacySave(mode);
}

HRESULT CoAnnotationCollection::SaveToXML(XSAVE mode, IORVELXMLWriter* writer, long page)
{
    if (writer == nullptr)
        return E_INVALIDARG;
    if (NeedsLegacySave(mode))
        return SaveLegacyAnnotation(writer);

    // The link tag is opened before the "g" element and closed after it, so that it encloses the
    // whole group. The two calls must stay paired and get the same mode and page.
    WriteStartLinkTagIfNeeded(mode, writer, page);
    writer->startElement("g");
    writer->WriteTextAttribute("class", "group");
    if (!m_strLink.IsEmpty()) {
        writer->WriteTextAttributeW("shortcut", m_strLink.GetString());
        // The launch area is written only for the values 0 and 1; with another value the shortcut
        // is saved without it.
        if (m_linkLaunch == 0 || m_linkLaunch == 1)
            writer->WriteLongAttribute("shortcutArea", LONG(m_linkLaunch));
    }
    if (!m_strAnimationType.IsEmpty())
        writer->WriteTextAttributeW("animationType", m_strAnimationType.GetString());
    if (!m_strAnimationPath.IsEmpty())
        writer->WriteTextAttributeW("animationPath", m_strAnimationPath.GetString());
    // Speed, options and occurrence are left out when negative, so 0 is a real value for them and
    // is saved. The repeat count differs: there 0 is the value left out.
    if (m_animationSpeed >= 0)
        writer->WriteLongAttribute("animationSpeed", m_animationSpeed);
    if (m_animationOptions >= 0)
        writer->WriteLongAttribute("animationOptions", m_animationOptions);
    if (m_animationOccurs >= 0)
        writer->WriteLongAttribute("animationOccurs", m_animationOccurs);
    if (m_animationRepeats != 0)
        writer->WriteLongAttribute("animationRepeats", m_animationRepeats);
    // A position is compared with the unset marker before it is cut to a whole number, so 12.8 is
    // stored as 12 and an unset position leaves no attribute.
    if (m_fAnimationOriginalX != ANNOTATION_UNSET_POSITION)
        writer->WriteLongAttribute("animationOriginalPositionX", LONG(m_fAnimationOriginalX));
    if (m_fAnimationOriginalY != ANNOTATION_UNSET_POSITION)
        writer->WriteLongAttribute("animationOriginalPositionY", LONG(m_fAnimationOriginalY));
    if (!m_strGUID.IsEmpty())
        writer->WriteTextAttributeW("xml:id", m_strGUID.GetString());
    if (m_lockFlags != 0)
        writer->WriteLongAttribute("locked", m_lockFlags);
    if (m_bCloner)
        writer->WriteTextAttribute("cloner", "1");
    if (!m_strSoundToken.IsEmpty() && mode != XSAVE_LEGACY_9 && mode != XSAVE_LEGACY_8) {
        writer->WriteTextAttributeW("soundtoken", m_strSoundToken.GetString());
        writer->WriteLongAttribute("soundlaunch", LONG(m_soundLaunch));
    }
    if (!m_strComment.IsEmpty())
        writer->WriteTextAttributeW("comment", m_strComment.GetString());
    if (mode != XSAVE_SVGEXPORT)
        writer->WriteTextAttribute("qvk_transform", FormatTransform().GetString());

    // The members come after the last attribute, because in XML attributes belong to the start tag
    // of the element.
    SaveSubAnnotationsToXML(mode, writer);

    writer->endElement("g");
    WriteEndLinkTagIfNeeded(mode, writer, page);
    return S_OK;
}

HRESULT CoAnnotationCollection::LoadFromXML(TiXmlElement* element)
{
    HRESULT hr = CCompoundAnnotation::LoadFromXML(element);
    if (FAILED(hr))
        return hr;
    // The list is built anew from the loaded children, so entries from before the load do not stay
    // behind or appear twice.
    m_members.clear();
    for (size_t i = 0; i < m_annotations.GetCount(); ++i) {
        if (m_annotations[i] != nullptr)
            CheckIfPolygonAndRememberThickness(m_annotations[i]);
    }
    CAnnotationManipulator::FixGroupRotations(static_cast<IAnnotation4List*>(this), m_annotations, get_Rotation());
    return S_OK;
}

// The ink becomes one pen object inside the group. The result of reading the ink is not passed on;
// the caller gets the result of the insertion, which is E_INVALIDARG when no pen could be created
// or the pen is not groupable.
HRESULT CoAnnotationCollection::LoadFromISF(long* data, int count, long width, float scale, long flags)
{
    CComPtr<IAnnotation4Base> pen = CreateAnnotationObject(ANNOTATION_PEN, m_pTempFileManager);
    if (pen)
        pen->LoadFromISF(data, count, width, scale, flags);
    return InsertAnnotation(pen, -1);
}

// ---------------------------------------------------------------------------
// Repaint area and drawing

CRect CoAnnotationCollection::get_RedrawRect(bool withHandles, float zoom)
{
    if (m_members.empty())
        return CCompoundAnnotation::get_RedrawRect(withHandles, zoom);

    // Rectangle a is the area of the selection frame and its handles. The fixed margins are
    // divided by the zoom so that they keep their size on screen: at zoom 2 the left edge moves
    // out by 4.5, the top by 16, and the right and bottom by 7 each. The widths add both sides
    // because X and Y have already moved.
    RectF a = m_boundingRect;
    AdjustBoundingRectToSelectionRect(a, zoom);
    AdjustSelectionRectToResizeHandleRect(a, zoom);
    if (withHandles) {
        AdjustBoundingRectToSelectionRect(a, zoom);
        a.X -= 9.0f / zoom;
        a.Y -= 32.0f / zoom;
        a.Width += 9.0f / zoom + 14.0f / zoom;
        a.Height += 32.0f / zoom + 14.0f / zoom;
    }
    // Half of a line's thickness lies outside its path, and a sharp corner can reach out by that
    // half times the miter limit. A widest line of 4 gives 4 * 10 * 0.5 = 20 on each side.
    const float o = float(m_widestLine) * kShapeMiterLimit * 0.5f;
    const RectF b(m_boundingRect.X - o, m_boundingRect.Y - o, m_boundingRect.Width + 2.0f * o,
                  m_boundingRect.Height + 2.0f * o);
    const float left = std::min(a.X, b.X);
    const float top = std::min(a.Y, b.Y);
    const float right = std::max(a.X + a.Width, b.X + b.Width);
    const float bottom = std::max(a.Y + a.Height, b.Y + b.Height);

    // The union of both rectangles is turned with the group, and the upright rectangle around its
    // four corners is what gets repainted.
    CFloatBox box = Transform2dRectangle(RectF(left, top, right - left, bottom - top));
    const float xs[] = {box.x0, box.x1, box.x2, box.x3};
    const float ys[] = {box.y0, box.y1, box.y2, box.y3};
    const float minX = *std::min_element(xs, xs + 4), maxX = *std::max_element(xs, xs + 4);
    const float minY = *std::min_element(ys, ys + 4), maxY = *std::max_element(ys, ys + 4);
    // The casts cut off fractions and the right and bottom edges of a CRect are exclusive, so 2 is
    // added: a right edge at 10.9 becomes 12 and the partly covered pixel is still repainted.
    return CRect(static_cast<int>(minX), static_cast<int>(minY), static_cast<int>(maxX) + 2,
                 static_cast<int>(maxY) + 2);
}

HRESULT CoAnnotationCollection::DrawAnnotation(const SDGraphicsContextPtr& gc, RectF area, bool flag, float zoom)
{
    return CCompoundAnnotation::DrawAnnotation(gc, area, flag, zoom);
}

HRESULT CoAnnotationCollection::DrawAnnotationConnectionStuff(const SDGraphicsContextPtr& gc, float zoom,
                                                              unsigned long long mask, bool a, bool b, bool c)
{
    return CCompoundAnnotation::DrawAnnotationConnectionStuff(gc, zoom, mask, a, b, c);
}

// Sets up the group's rotation and flip once and then runs draw for each member that is not null,
// so members can draw as if the group were neither turned nor mirrored. It is a template because
// each caller passes its own lambda.
template <class Draw>
void CoAnnotationCollection::DrawMemberDecorations(const SDGraphicsContextPtr& gc, Draw draw)
{
    if (m_annotations.IsEmpty() || !gc)
        return;
    CMatrixRestore saved(gc);
    ApplySelectionDrawingMatrix(gc);
    ApplyFlipDrawingMatrix(gc);
    for (size_t i = 0; i < m_annotations.GetCount(); ++i) {
        if (m_annotations[i] != nullptr)
            draw(m_annotations[i].p);
    }
}

HRESULT CoAnnotationCollection::DrawLink(const SDGraphicsContextPtr& gc, float zoom)
{
    DrawMemberDecorations(gc, [&](IAnnotation4Base* child) { child->DrawLink(gc, zoom); });
    // The group's own link mark is drawn after those of the members and outside the scope of the
    // matrix set up for them. DrawSound and the link animation keep the same order.
    CCompoundAnnotation::DrawLink(gc, zoom);
    return S_OK;
}

HRESULT CoAnnotationCollection::DrawSound(const SDGraphicsContextPtr& gc, float zoom)
{
    DrawMemberDecorations(gc, [&](IAnnotation4Base* child) { child->DrawSound(gc, zoom); });
    CCompoundAnnotation::DrawSound(gc, zoom);
    return S_OK;
}

HRESULT CoAnnotationCollection::DrawAnnotationLinkAnimation(const SDGraphicsContextPtr& gc, float zoom,
                                                            unsigned long step)
{
    DrawMemberDecorations(gc, [&](IAnnotation4Base* child) { child->DrawAnnotationLinkAnimation(gc, zoom, step); });
    CCompoundAnnotation::DrawAnnotationLinkAnimation(gc, zoom, step);
    return S_OK;
}

// ---------------------------------------------------------------------------
// Erasing

HRESULT CoAnnotationCollection::EraseCircle(tagPOINT centre, int radius, CRect* changed)
{
    CRect total(centre.x, centre.y, centre.x, centre.y);
    PointF inFrame(float(centre.x), float(centre.y));
    // The way in is the exact reverse of the way out: the point is turned back first and then
    // mirrored, while a changed rectangle is mirrored first and then turned. Swapping either pair
    // would miss the members or report the wrong area in a group that is both turned and flipped.
    UntransformAroundPoint(inFrame, GetCenter());
    MirrorPointIfNeeded(inFrame);
    tagPOINT point = {LONG(inFrame.X), LONG(inFrame.Y)};
    for (size_t i = 0; i < m_annotations.GetCount(); ++i) {
        IAnnotation4Base* child = m_annotations[i];
        if (child == nullptr)
            continue;
        CRect piece(0, 0, 0, 0);
        // Empty pieces are skipped. The total starts as an empty rectangle at the centre, which
        // UnionRect ignores, so the first real piece replaces it; when nothing was erased the
        // caller gets that empty rectangle.
        if (SUCCEEDED(child->EraseCircle(point, radius, &piece)) && !piece.IsRectEmpty()) {
            MirrorRectangleIfNeeded(piece);
            Transform2dRectangle(&piece);
            ::UnionRect(&total, &total, &piece);
        }
    }
    if (changed != nullptr)
        *changed = total;
    return S_OK;
}

// The pointer must lead to four points, because the loop below reads exactly that many. As in
// EraseCircle, each one is converted into the group's frame, and the changed areas are converted
// back before they are joined.
HRESULT CoAnnotationCollection::ErasePolygon(const PointF* points, CRect* changed)
{
    if (points == nullptr)
        return E_INVALIDARG;
    CRect total(int(points[0].X), int(points[0].Y), int(points[0].X), int(points[0].Y));
    PointF inFrame[4];
    for (int i = 0; i < 4; ++i) {
        inFrame[i] = points[i];
        UntransformAroundPoint(inFrame[i], GetCenter());
        MirrorPointIfNeeded(inFrame[i]);
    }
    for (size_t i = 0; i < m_annotations.GetCount(); ++i) {
        IAnnotation4Base* child = m_annotations[i];
        if (child == nullptr)
            continue;
        CRect piece(0, 0, 0, 0);
        if (SUCCEEDED(child->ErasePolygon(inFrame, &piece)) && !piece.IsRectEmpty()) {
            MirrorRectangleIfNeeded(piece);
            Transform2dRectangle(&piece);
            ::UnionRect(&total, &total, &piece);
        }
    }
    if (changed != nullptr)
        *changed = total;
    return S_OK;
}

HRESULT CoAnnotationCollection::EraseRegion(SDRegion& region, CRect* changed)
{
    CRect total(0, 0, 0, 0);
    // The index is unsigned, so the test comes before the decrement: with three members it runs 2,
    // 1, 0 and then stops, and an empty group does not enter the loop.
    for (size_t i = m_annotations.GetCount(); i-- > 0;) {
        IAnnotation4Base* child = m_annotations[i];
        if (child == nullptr)
            continue;
        CRect piece(0, 0, 0, 0);
        if (SUCCEEDED(child->EraseRegion(region, &piece)) && !piece.IsRectEmpty())
            ::UnionRect(&total, &total, &piece);
    }
    if (changed != nullptr)
        *changed = total;
    return S_OK;
}

HRESULT CoAnnotationCollection::RestoreFromErasing(bool*, CAnnotationArray&)
{
    return S_OK;
}

// ---------------------------------------------------------------------------
// Other operations

HRESULT CoAnnotationCollection::GetAnnotationAsVectorList(bool flag, CAtlArray<tagPenPointF>& points, bool flag2)
{
    for (size_t i = 0; i < m_annotations.GetCount(); ++i) {
        IAnnotation4Base* child = m_annotations[i];
        if (child == nullptr)
            continue;
        // Each child fills its own fresh array, so whatever a failing child has written is not
        // mixed in. The result is appended, so points that the caller already had in the array
        // stay in front.
        CAtlArray<tagPenPointF> own;
        if (SUCCEEDED(child->GetAnnotationAsVectorList(flag, own, flag2)))
            points.Append(own);
    }
    return S_OK;
}

void CoAnnotationCollection::GoingOutOfScope()
{
    for (size_t i = 0; i < m_annotations.GetCount(); ++i) {
        if (m_annotations[i] != nullptr)
            m_annotations[i]->GoingOutOfScope();
    }
}

// One refusing member keeps the whole group out. A nested group answers for its own members in the
// same way, and an empty group may be dropped.
bool CoAnnotationCollection::CanBeDroppedIntoTable() const
{
    for (size_t i = 0; i < m_annotations.GetCount(); ++i) {
        if (m_annotations[i] != nullptr && !m_annotations[i]->CanBeDroppedIntoTable())
            return false;
    }
    return true;
}
