// The title and axis labels of a 2D graph: text children placed in their
// regions, whose texts also name the axes of the data sets.
#include <memory>

#include "Annotation2DGraph.h"
#include "Annotation2DGraphPrivate.h"
#include "FontInfoProp.h"
#include "GraphProperties.h"
#include "TextSpans.h"
#include "TextSpansLinux.h"

namespace {

// Creates, swaps, places and reads the three text labels of a graph. New text enters at
// SetTextField, which builds a label and hands it to m_rebuildAdvise; SetLabel puts a label into
// its slot, drops the old one and places the new one in its region. The slots m_title, m_xLabel
// and m_yLabel decide what counts as a label, while m_annotations holds the children, so SetLabel
// has to keep the two in step. The Expand setting controls whether axis labels are visible.
struct LabelLook {
    unsigned long long region;
    ULONG colour;
    float rotation;
};

// Indexed directly by label type in InitializeLocation, so the rows must stay in the order title,
// x axis, y axis.
const LabelLook kLooks[] = {
    {0x20000000ull, 0xFF8A8A8A, 0.0f},
    {0x8000000ull, 0xFF949494, 0.0f},
    {0x10000000ull, 0xFF949494, -90.0f},
};

bool IsLabelType(int type)
{
    return type >= LABEL_TITLE && type <= LABEL_YAXIS;
}

// A null object, a failed read and a missing text all give an empty string, so callers cannot tell
// them from a label that is really empty.
CAtlString PlainTextOf(IAnnotation4Base* object)
{
    if (object == nullptr)
        return CAtlString();
    CTextPropertiesPtr model(25);
    if (FAILED(object->GetProperty(&model)) || model.m_value == nullptr)
        return CAtlString();
    // The object hands out a copy of its text.
    std::unique_ptr<CTextProperties> copy(model.m_value);
    return copy->GetPlainText();
}

bool IsBlank(const CAtlString& text)
{
    // Exactly one space counts as blank; two spaces do not.
    return text.IsEmpty() || text == L" ";
}

} // namespace

CComPtr<IAnnotation4Base>* CoAnnotation2DGraph::LabelSlot(int type)
{
    switch (type) {
    case LABEL_TITLE:
        // CComPtr overloads the address operator to give the inner raw pointer, so addressof is
        // needed to get the address of the smart pointer itself.
        return std::addressof(m_title);
    case LABEL_XAXIS:
        return std::addressof(m_xLabel);
    case LABEL_YAXIS:
        return std::addressof(m_yLabel);
    default:
        return nullptr;
    }
}

CComPtr<IAnnotation4Base> CoAnnotation2DGraph::SetLabel(CComPtr<IAnnotation4Base> label, const LabelType_t& type)
{
    CComPtr<IAnnotation4Base>* slot = LabelSlot(type);
    // A label of no role would become a child that no region places.
    if (slot == nullptr)
        return CComPtr<IAnnotation4Base>();
    const bool expand = GraphSettingBool(*m_private->m_graph, GRAPH_EXPAND);
    // This reference keeps the old label alive after its slot and its place among the children are
    // gone, until it is returned.
    CComPtr<IAnnotation4Base> previous = *slot;
    *slot = label;
    // Runs after the slot has been filled, so that a new axis label gets the visibility.
    ShowLabels(!expand);
    const bool blank = !previous || IsBlank(PlainTextOf(previous));
    // The previous label is no label any more, so it goes as a plain child.
    if (previous)
        for (size_t i = 0; i < m_annotations.GetCount(); ++i)
            if (m_annotations[i] == previous) {
                previous->SetAnnotationParent(CComPtr<IAnnotation4Base>());
                m_annotations.RemoveAt(i);
                break;
            }
    if (label) {
        CStringProp xmlId(PROPID_LOADEDGUID);
        label->GetProperty(&xmlId);
        RectF where;
        label->get_RawPosition(&where);
        // Copies of the new label that a paste or load left behind.
        for (size_t i = m_annotations.GetCount(); i-- > 0;) {
            IAnnotation4Base* child = m_annotations[i];
            if (child == nullptr || child->GetAnnotationType() != ANNOTATION_TEXT)
                continue;
            CStringProp childId(PROPID_LOADEDGUID);
            child->GetProperty(&childId);
            RectF at;
            child->get_RawPosition(&at);
            if (childId.m_value == xmlId.m_value && at.X == where.X && at.Y == where.Y) {
                child->SetAnnotationParent(CComPtr<IAnnotation4Base>());
                m_annotations.RemoveAt(i);
            }
        }
        // The default font is applied when there was no previous label or its text was blank. It
        // is set before the label is centred, since a font may change the size that the centring
        // reads.
        if (blank)
            SetTextAnnotationFont(previous, label, CAtlString(L"Arial"), 12.0f);
        InitializeLocation(label, type);
        InsertAnnotation(label, -1);
    }
    return previous;
}

CComPtr<IAnnotation4Base> CoAnnotation2DGraph::GetLabel(const LabelType_t& type)
{
    CComPtr<IAnnotation4Base>* slot = LabelSlot(type);
    return slot != nullptr ? *slot : CComPtr<IAnnotation4Base>();
}

CAtlString CoAnnotation2DGraph::GetLabelGuid(LabelType_t type)
{
    switch (type) {
    case LABEL_TITLE:
        return m_titleGuid;
    case LABEL_XAXIS:
        return m_xLabelGuid;
    case LABEL_YAXIS:
        return m_yLabelGuid;
    default:
        return CAtlString();
    }
}

int CoAnnotation2DGraph::GetLabelType(CComPtr<IAnnotation4Base> object)
{
    // Without this test a null object would equal the first empty slot and be reported as a label.
    if (!object)
        return LABEL_NONE;
    for (int type = LABEL_TITLE; type <= LABEL_YAXIS; ++type)
        if (*LabelSlot(type) == object)
            return type;
    return LABEL_NONE;
}

void CoAnnotation2DGraph::GetTextField(const LabelType_t& type, CAtlString& text)
{
    IAnnotation4Base* label = type == LABEL_TITLE ? m_title.p : type == LABEL_XAXIS ? m_xLabel.p : m_yLabel.p;
    text = PlainTextOf(label);
}

void CoAnnotation2DGraph::GetTextProperty(CAnnProp* property)
{
    CStringProp* text = PropAs<CStringProp>(property);
    if (text == nullptr)
        return;
    const PROPERTYID id = property->GetPropertyID();
    // An id that is neither of the two axis labels is answered with the title.
    GetTextField(id == PROPID_GRAPH_XLABEL ? LABEL_XAXIS : id == PROPID_GRAPH_YLABEL ? LABEL_YAXIS : LABEL_TITLE,
                 text->m_value);
}

void CoAnnotation2DGraph::SetTextField(const LabelType_t& type, const CAtlString& text)
{
    if (m_rebuildAdvise == nullptr)
        return;
    CComPtr<IAnnotation4Base> self(static_cast<IAnnotation4Base*>(this));
    // Empty text asks for a rebuild with a null label. A single space is not empty, so it still
    // creates one.
    if (text.IsEmpty()) {
        m_rebuildAdvise->RebuildGraph(self, CComPtr<IAnnotation4Base>(), type);
        return;
    }
    CComPtr<IAnnotation4Base> label = CTextHelper::CreateTextAnnotation(
        text, type == LABEL_TITLE ? &fiTitle : &fiLabels, m_pTempFileManager, 250, 50, true);
    if (label)
        label->SetVisibility(!GraphSettingBool(*m_private->m_graph, GRAPH_EXPAND));
    // Marked before the rebuild so that the rebuild already finds the layout out of date.
    m_private->m_layoutChanged = true;
    m_rebuildAdvise->RebuildGraph(self, label, type);
}

void CoAnnotation2DGraph::LabelChanged(const PROPERTYID& id, const CStringProp* property)
{
    // Any id other than the y label's is taken as the x label. The data is sent even when the
    // property is null.
    if (property != nullptr)
        SetTextField(id == PROPID_GRAPH_YLABEL ? LABEL_YAXIS : LABEL_XAXIS, property->m_value);
    SendData(false);
}

void CoAnnotation2DGraph::TitleChanged(const CStringProp* property)
{
    if (property != nullptr)
        SetTextField(LABEL_TITLE, property->m_value);
    SendData(false);
}

// Leaves the title alone. The layout is marked as changed when at least one axis label exists.
void CoAnnotation2DGraph::ShowLabels(bool show)
{
    bool touched = false;
    for (IAnnotation4Base* label : {m_xLabel.p, m_yLabel.p})
        if (label != nullptr) {
            label->SetVisibility(show);
            touched = true;
        }
    if (touched)
        m_private->m_layoutChanged = true;
}

void CoAnnotation2DGraph::updateGraphLabels()
{
    // Null labels make updateLabel use its fallback, so this sets the axis names back to x and y.
    updateLabel(CComPtr<IAnnotation4Base>(), CAtlString(L"x"), GRAPH_XLABEL);
    updateLabel(CComPtr<IAnnotation4Base>(), CAtlString(L"y"), GRAPH_YLABEL);
}

void CoAnnotation2DGraph::updateLabel(const CComPtr<IAnnotation4Base>& label, const CAtlString& fallback,
                                      const CAtlString& name)
{
    CAtlString text = label ? PlainTextOf(label) : fallback;
    if (IsBlank(text))
        text = fallback;
    m_private->m_graph->SetGraphProperty(name, boost::any(text));
}

// Only the colour is carried over from the old label. Without an old label, or if its font cannot
// be read, the colour stays 0, which is black.
void CoAnnotation2DGraph::SetTextAnnotationFont(IAnnotation4Base* old, IAnnotation4Base* label,
                                                const CAtlString& face, float size)
{
    if (label == nullptr)
        return;
    COLORREF colour = 0;
    CFontInfoProp oldFont(28);
    if (old != nullptr && SUCCEEDED(old->GetProperty(&oldFont)))
        colour = oldFont.m_value.m_crColor;
    label->PutProperty(CFontInfoProp(28, CFontInfo(face, 1, size, true, false, false, colour)));
}

void CoAnnotation2DGraph::InitializeLocation(IAnnotation4Base* label, const LabelType_t& type)
{
    // The type check also protects the table lookup below from an index outside its rows.
    if (label == nullptr || !IsLabelType(type))
        return;
    const LabelLook& look = kLooks[type];
    const RectF region = GetRegionRect(look.region);
    RectF rect;
    label->get_RawPosition(&rect);
    // Moves the label's centre onto the region's centre. A region at x 100 with width 200 and a
    // label at x 10 with width 50 give an offset of 75 + 100 - 10 = 165; the label lands at 175
    // and its centre at 200.
    label->OffsetBoundingRect((region.Width - rect.Width) * 0.5f + region.X - rect.X,
                              (region.Height - rect.Height) * 0.5f + region.Y - rect.Y);
    label->put_Rotation(look.rotation, nullptr);
    label->PutProperty(CColorProp(PROPID_LINECOLOR, look.colour));
    float left = 0, top = 0, right = 0, bottom = 0;
    label->get_RawPosition(&left, &top, &right, &bottom);
    label->put_RawPosition(left, top, right, bottom, true);
}
