// The children of a 2D graph: its labels and the text objects, shapes and
// straight lines drawn into it, with snapping to the engine's plot.
#include "Annotation2DGraph.h"
#include "Annotation2DGraphPrivate.h"

namespace {

// InsertAnnotation and CanActAsParentForAnnotationType share this test, so what a caller is told
// beforehand and what an insert accepts stay the same.
bool IsChildKind(ANNOTATION_TYPE type)
{
    return type == ANNOTATION_TEXT || type == ANNOTATION_SHAPE || type == ANNOTATION_STRAIGHTLINE;
}

} // namespace

unsigned CoAnnotation2DGraph::GetCount()
{
    return unsigned(m_annotations.GetCount());
}

CComPtr<IAnnotation4Base> CoAnnotation2DGraph::GetSubAnnotationByIndex(unsigned index)
{
    // An index at or past the end gives null, which also covers the 0xFFFFFFFF that
    // GetIndexForAnnotation returns for an object it does not find.
    if (index >= m_annotations.GetCount())
        return CComPtr<IAnnotation4Base>();
    return m_annotations[index];
}

unsigned CoAnnotation2DGraph::GetIndexForAnnotation(IAnnotation4Base* object)
{
    for (size_t i = 0; i < m_annotations.GetCount(); ++i)
        if (m_annotations[i] == object)
            return unsigned(i);
    return 0xFFFFFFFF;
}

// A label sits both in its label slot and among the children, so the slot is cleared first and the
// list searched afterwards. The result is S_OK when either step removed the object, and S_FALSE
// for null or for an object that is no child.
HRESULT CoAnnotation2DGraph::RemoveAnnotation(IAnnotation4Base* object)
{
    if (object == nullptr)
        return S_FALSE;
    const int type = GetLabelType(CComPtr<IAnnotation4Base>(object));
    // Clearing a label takes it out of the children already; that is a
    // removal done, not a child not found.
    const bool wasLabel = type >= LABEL_TITLE;
    if (wasLabel)
        SetLabel(CComPtr<IAnnotation4Base>(), LabelType_t(type));
    for (size_t i = 0; i < m_annotations.GetCount(); ++i) {
        if (m_annotations[i] != object)
            continue;
        // This reference keeps the child alive while its parent is cleared and its entry leaves
        // the list; the caller passed only a raw pointer.
        CComPtr<IAnnotation4Base> held = m_annotations[i];
        held->SetAnnotationParent(CComPtr<IAnnotation4Base>());
        m_annotations.RemoveAt(i);
        m_private->updatePanButton();
        return S_OK;
    }
    if (wasLabel)
        m_private->updatePanButton();
    return wasLabel ? S_OK : S_FALSE;
}

HRESULT CoAnnotation2DGraph::FindSubAnnWithSnapInfo(CComPtr<IAnnotation4Base>&)
{
    return S_FALSE;
}

// Null, or an object whose groupable property is false or cannot be read, gives E_INVALIDARG. A
// groupable object of a kind not accepted gives S_FALSE, which SUCCEEDED lets through, so a caller
// must compare with S_OK to know that the child was taken.
HRESULT CoAnnotation2DGraph::InsertAnnotation(IAnnotation4Base* object, int position)
{
    if (object == nullptr)
        return E_INVALIDARG;
    CBoolProp groupable(PROPID_GROUPABLE, false);
    if (FAILED(object->GetProperty(&groupable)) || !groupable.m_value)
        return E_INVALIDARG;
    if (!IsChildKind(object->GetAnnotationType()))
        return S_FALSE;
    CComPtr<IAnnotation4Base> held(object);
    // A negative position, or one at or past the end, appends: with three children, -1, 3 and 9
    // each put the new one at index 3, while 1 puts it before the present second child.
    if (position < 0 || size_t(position) >= m_annotations.GetCount())
        m_annotations.Add(held);
    else
        m_annotations.InsertAt(size_t(position), held);
    object->SetAnnotationParent(CComPtr<IAnnotation4Base>(static_cast<IAnnotation4Base*>(this)));
    RecalculateBoundingRect(true);
    // A successful insert ends pan mode, even when the new child is a label.
    m_private->m_graph->SetPanMode(false);
    m_private->updatePanButton();
    return S_OK;
}

HRESULT CoAnnotation2DGraph::InsertAnnotations(IAnnotation4List* list)
{
    // The results of the single inserts are dropped: a refused object is passed over, the others
    // still go in at the end in list order, and a null list counts as success.
    if (list != nullptr)
        for (unsigned i = 0; i < list->GetCount(); ++i)
            InsertAnnotation(list->GetSubAnnotationByIndex(i), -1);
    RecalculateBoundingRect(true);
    return S_OK;
}

HRESULT CoAnnotation2DGraph::InsertAnnotation2(IAnnotation4Base* object, int position)
{
    return InsertAnnotation(object, position);
}

HRESULT CoAnnotation2DGraph::RemoveAll()
{
    // The stored GUIDs go together with the children. GetChildGUIDList rebuilds the list only when
    // it is empty, so it would otherwise keep handing out the GUIDs of removed children.
    m_private->m_childGuids.RemoveAll();
    return CCompoundAnnotation::RemoveAll();
}

CComPtr<IAnnotation4Base> CoAnnotation2DGraph::GetSubAnnotationByPoint(PointF point, float zoom,
                                                                       unsigned long long mask, HITTEST* hit,
                                                                       ANNOTATION_TYPE type)
{
    // Labels are tried before the other children and win where they overlap one. The type filter
    // is not applied to them, only to the search in the base class.
    for (int label = LABEL_TITLE; label <= LABEL_YAXIS; ++label) {
        CComPtr<IAnnotation4Base> object = *LabelSlot(label);
        if (!object)
            continue;
        CAtlString text;
        const HITTEST code = object->HitTestAnnotationAgainstPoint(point, zoom, mask, text);
        // Here 0x1 stands for no hit; any other code ends the search at this label.
        if (code != 0x1) {
            if (hit != nullptr)
                *hit = code;
            return object;
        }
    }
    return CCompoundAnnotation::GetSubAnnotationByPoint(point, zoom, mask, hit, type);
}

HRESULT CoAnnotation2DGraph::RecalculateBoundingRect(bool)
{
    return S_OK;
}

bool CoAnnotation2DGraph::HasAnnotation(ANNOTATION_ID id)
{
    // An identifier of -1 is refused up front, so a child that itself reports -1 is never taken
    // for a match.
    if (id == ANNOTATION_ID(-1))
        return false;
    for (size_t i = 0; i < m_annotations.GetCount(); ++i) {
        IAnnotation4Base* child = m_annotations[i];
        if (child == nullptr)
            continue;
        CLongProp childId(PROPID_ANNOTATIONID);
        if (SUCCEEDED(child->GetProperty(&childId)) && ANNOTATION_ID(childId.m_value) == id)
            return true;
        void* found = nullptr;
        if (SUCCEEDED(child->QueryInterface(UUID_IAnnotation4List, &found)) && found != nullptr) {
            CComPtr<IAnnotation4List> list;
            // QueryInterface has already counted a reference. Attach takes it over without adding
            // another, and it is released at the end of the block.
            list.Attach(static_cast<IAnnotation4List*>(found));
            if (list->HasAnnotation(id))
                return true;
        }
    }
    return false;
}

bool CoAnnotation2DGraph::EnclosesAnnotation(IAnnotation4Base* object)
{
    if (object == nullptr)
        return false;
    RectF rect;
    object->get_RawPosition(&rect);
    const GraphRect plot = m_private->m_graph->GetPlotRect();
    // The whole rectangle must fit, edges included: with a plot from 0 to 100 in x, a child from
    // 60 to 100 passes and one from 60 to 101 does not.
    return rect.X >= plot.minimum.x && rect.X + rect.Width <= plot.maximum.x && rect.Y >= plot.minimum.y &&
           rect.Y + rect.Height <= plot.maximum.y;
}

bool CoAnnotation2DGraph::CanActAsParentForAnnotationType(ANNOTATION_TYPE type)
{
    return IsChildKind(type);
}

HRESULT CoAnnotation2DGraph::GetSnapPointsForPoint(const PointF& point, CAtlArray<PointF>& points, bool flag)
{
    std::vector<GraphPoint> found;
    m_private->m_graph->GetSnapPoints(GraphPoint(point.X, point.Y, 1), found, flag);
    // The points are added behind those already in the caller's array, and finding none is still
    // S_OK.
    for (const GraphPoint& p : found)
        points.Add(PointF(float(p.x), float(p.y)));
    return S_OK;
}

bool CoAnnotation2DGraph::SupportsSnapTo()
{
    return true;
}

void CoAnnotation2DGraph::highlightSnapLine(bool on)
{
    m_private->m_graph->HighlightSnapLine(on);
}

void CoAnnotation2DGraph::setHighlightSnapPoint(const PointF& point)
{
    m_private->m_graph->SetHighlightSnapPoint(m_private->m_graph->PageToGraph(GraphPoint(point.X, point.Y, 1)));
}

void CoAnnotation2DGraph::GetChildGUIDList(CAtlArray<CAtlString>& guids)
{
    CAtlArray<CAtlString>& list = m_private->m_childGuids;
    if (list.IsEmpty())
        for (size_t i = 0; i < m_annotations.GetCount(); ++i)
            list.Add(GuidOf(m_annotations[i]));
    // The caller's array is replaced here, whereas GetAllSubAnnotations adds to what it already
    // holds.
    guids.RemoveAll();
    for (size_t i = 0; i < list.GetCount(); ++i)
        guids.Add(list[i]);
}

void CoAnnotation2DGraph::GetAllSubAnnotations(CAtlArray<CComPtr<IAnnotation4Base>>& children)
{
    for (size_t i = 0; i < m_annotations.GetCount(); ++i)
        children.Add(m_annotations[i]);
}
