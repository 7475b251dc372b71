// The 2D graph's object properties: the axis settings that live in the
// engine, the label texts, and what goes to the object itself or to every
// child.
#include <cmath>
#include <memory>

#include "Annotation2DGraph.h"
#include "Annotation2DGraphPrivate.h"
#include "GraphProperties.h"
#include "ITempFileManager.h"
#include "orvelfileutils.h"

namespace {

// Null means that the code is not an axis setting. StoreProperty and GetProperty both look codes
// up here, so a case added here serves reading and writing alike.
const CAtlString* AxisSetting(PROPERTYID id)
{
    switch (id) {
    case PROPID_GRAPH_XMIN:
        return &GRAPH_XMIN;
    case PROPID_GRAPH_XMAX:
        return &GRAPH_XMAX;
    case PROPID_GRAPH_YMIN:
        return &GRAPH_YMIN;
    case PROPID_GRAPH_YMAX:
        return &GRAPH_YMAX;
    case PROPID_GRAPH_XSTEP:
        return &GRAPH_XSTEP;
    case PROPID_GRAPH_YSTEP:
        return &GRAPH_YSTEP;
    default:
        return nullptr;
    }
}

// Works as AxisSetting does, for the settings held as bool.
const CAtlString* FlagSetting(PROPERTYID id)
{
    switch (id) {
    case PROPID_GRAPH_HGRID:
        return &GRAPH_HORIZONTAL_GRIDLINES;
    case PROPID_GRAPH_VGRID:
        return &GRAPH_VERTICAL_GRIDLINES;
    case PROPID_GRAPH_SHOWNUMBERS:
        return &GRAPH_SHOWNUMBERS;
    case PROPID_GRAPH_SHOWPOINTS:
        return &GRAPH_SHOWPOINTS;
    default:
        return nullptr;
    }
}

// The codes that the object base reads and writes for the graph.
bool GoesToObjectBase(PROPERTYID id)
{
    switch (id) {
    case PROPID_LOCKFLAGS:
    case PROPID_CLONER:
    case PROPID_COMMENT:
    case PROPID_LINK:
    case PROPID_LINKLAUNCH:
    case PROPID_SOUND:
    case PROPID_SOUNDLAUNCH:
    case PROPID_ANNOTATIONID:
        return true;
    default:
        // The animation codes are matched as a range with both ends included, so this relies on
        // their numeric order: a code inserted between the ends goes to the object base too.
        return id >= PROPID_ANIMATIONTYPE && id <= PROPID_ANIMATIONREPEATS;
    }
}

} // namespace

// Null entries are skipped, and a child's failure is dropped so that the remaining children still
// get the property.
void CoAnnotation2DGraph::PassToChildren(const CAnnProp& property)
{
    for (size_t i = 0; i < m_annotations.GetCount(); ++i)
        if (m_annotations[i])
            m_annotations[i]->PutProperty(property);
}

// Sends a code to the object base, the engine, the label handlers or the children. A value of the
// wrong type for an axis or flag changes nothing, yet the answer is still S_OK.
HRESULT CoAnnotation2DGraph::StoreProperty(const CAnnProp& property)
{
    // The snapshot has to predate the engine changes below, because the restore at the end works
    // from it. The object base branch returns early and skips that restore.
    SavedPositions saved;
    SaveOrigAnnotationPositions(saved);
    const PROPERTYID id = property.GetPropertyID();
    // The graph's own identity stays on the graph: handing a new GUID to
    // every child would give them all one GUID and break the child list and
    // the label matching of the next load.
    if (id == PROPID_LINETHICKNESS || id == PROPID_GUID || id == PROPID_LOADEDGUID || GoesToObjectBase(id))
        return CAnnotationBase::StoreProperty(property);
    IGraphObject& graph = *m_private->m_graph;
    if (const CAtlString* axis = AxisSetting(id)) {
        if (const CFloatProp* value = PropAs<CFloatProp>(property)) {
            graph.SetGraphProperty(*axis, boost::any(value->m_value));
            // An axis value set on its own turns the nice-numbers setting off. The request after
            // it refreshes the engine and puts the slider back to 0 when an equation is connected.
            graph.SetGraphProperty(GRAPH_NICENUMBERS, boost::any(false));
            m_private->requestUpdateGraphData();
        }
    } else if (const CAtlString* flag = FlagSetting(id)) {
        if (const CBoolProp* value = PropAs<CBoolProp>(property)) {
            graph.SetGraphProperty(*flag, boost::any(value->m_value));
            // The button states come from the engine's settings, so they are updated after the
            // engine has the new value.
            updateDrawerButtons();
        }
    } else if (id == PROPID_GRAPH_XLABEL || id == PROPID_GRAPH_YLABEL) {
        LabelChanged(id, PropAs<CStringProp>(property));
    } else if (id == PROPID_GRAPH_TITLE) {
        TitleChanged(PropAs<CStringProp>(property));
    } else if (id == PROPID_GRAPH_SETTINGS) {
        WriteAxisSettings(property);
    } else if (id != PROPID_FLIPHORIZONTAL && id != PROPID_FLIPVERTICAL) {
        // The two flip codes have no branch, so they are accepted with S_OK and reach neither the
        // engine nor the children.
        PassToChildren(property);
    }
    RestoreAnnotationPositions(saved, 1);
    return S_OK;
}

HRESULT CoAnnotation2DGraph::GetProperty(CAnnProp* property)
{
    if (property == nullptr)
        return E_INVALIDARG;
    const PROPERTYID id = property->GetPropertyID();
    IGraphObject& graph = *m_private->m_graph;
    switch (id) {
    case PROPID_LINETHICKNESS:
        return GetCombinedProperty(property);
    case 17:
        return CCompoundAnnotation::GetProperty(property);
    case 37:
        if (m_private->m_imageToken.IsEmpty())
            return E_NOTIMPL;
        return AnswerProp<CStringProp>(property, m_private->m_imageToken);
    case 38:
        if (m_private->m_imageToken.IsEmpty() || m_pTempFileManager == nullptr)
            return E_NOTIMPL;
        return AnswerProp<CStringProp>(
            property, m_pTempFileManager->GetPathNameForToken(m_private->m_imageToken).GetFilePathString());
    case 57:
        // The answer lies in the return code: 1 when a metafile child is found, S_OK (0) when not.
        // SUCCEEDED is true for both, so a caller has to compare the value.
        for (size_t i = 0; i < m_annotations.GetCount(); ++i)
            if (m_annotations[i] && m_annotations[i]->GetAnnotationType() == ANNOTATION_METAFILE)
                return 1;
        return S_OK;
    case 60:
        // Hands out the address of the graph's own array, so the caller must not use it after the
        // graph is gone.
        return AnswerProp<CAnnotationArrayPtrProp>(property, &m_annotations);
    case PROPID_GRAPH_XLABEL:
    case PROPID_GRAPH_YLABEL:
    case PROPID_GRAPH_TITLE:
        GetTextProperty(property);
        return S_OK;
    case PROPID_GRAPH_SETTINGS:
        ReadAxisSettings(property);
        return S_OK;
    default:
        break;
    }
    if (const CAtlString* axis = AxisSetting(id))
        return AnswerProp<CFloatProp>(property, float(GraphSettingNumber(graph, *axis)));
    if (const CAtlString* flag = FlagSetting(id))
        return AnswerProp<CBoolProp>(property, GraphSettingBool(graph, *flag));
    // More codes are read from the object than StoreProperty writes to it: the resize code, for
    // one, is read here but written to the children.
    const bool objectBase = GoesToObjectBase(id) || id == PROPID_RESIZE || id == PROPID_GROUPABLE ||
                            id == PROPID_GUID || id == PROPID_METADATAPATH || id == PROPID_DOWNLOADTAG ||
                            id == PROPID_LOADEDGUID || id == PROPID_GESTUREROTATE || id == PROPID_GESTURESCALE ||
                            id == PROPID_FLIPHORIZONTAL || id == PROPID_FLIPVERTICAL;
    if (objectBase)
        return CAnnotationBase::GetProperty(property);
    return GetCombinedProperty(property);
}

void CoAnnotation2DGraph::ReadAxisSettings(CAnnProp* property)
{
    CGraphProperties* record = PropAs<CGraphProperties>(property);
    if (record == nullptr)
        return;
    IGraphObject& graph = *m_private->m_graph;
    record->m_xMin = float(GraphSettingNumber(graph, GRAPH_XMIN));
    record->m_yMin = float(GraphSettingNumber(graph, GRAPH_YMIN));
    record->m_xMax = float(GraphSettingNumber(graph, GRAPH_XMAX));
    record->m_yMax = float(GraphSettingNumber(graph, GRAPH_YMAX));
    record->m_xStep = float(GraphSettingNumber(graph, GRAPH_XSTEP));
    record->m_yStep = float(GraphSettingNumber(graph, GRAPH_YSTEP));
    record->m_horizontalGridlines = GraphSettingBool(graph, GRAPH_HORIZONTAL_GRIDLINES);
    record->m_verticalGridlines = GraphSettingBool(graph, GRAPH_VERTICAL_GRIDLINES);
    GetTextField(LABEL_XAXIS, record->m_xLabel);
    GetTextField(LABEL_YAXIS, record->m_yLabel);
    GetTextField(LABEL_TITLE, record->m_title);
    record->m_showNumbers = GraphSettingBool(graph, GRAPH_SHOWNUMBERS);
    record->m_showPoints = GraphSettingBool(graph, GRAPH_SHOWPOINTS);
    SendData(false);
}

void CoAnnotation2DGraph::WriteAxisSettings(const CAnnProp& property)
{
    const CGraphProperties* record = PropAs<CGraphProperties>(property);
    if (record == nullptr)
        return;
    IGraphObject& graph = *m_private->m_graph;
    // One list pairs each setting's name with its new value, so that the comparison and the later
    // write cover the same six settings.
    const struct {
        const CAtlString* name;
        float value;
    } axes[] = {{&GRAPH_XMIN, record->m_xMin},   {&GRAPH_YMIN, record->m_yMin},
                {&GRAPH_XMAX, record->m_xMax},   {&GRAPH_YMAX, record->m_yMax},
                {&GRAPH_XSTEP, record->m_xStep}, {&GRAPH_YSTEP, record->m_yStep}};
    bool changed = false;
    // Must run before the axis writes below, which would make old and new equal. Against a stored
    // 1, a value of 1.00005 counts as unchanged and 1.001 as changed.
    for (const auto& axis : axes) {
        // A difference that cannot be compared (NaN) counts as a change.
        if (!(std::fabs(GraphSettingNumber(graph, *axis.name) - double(axis.value)) < 0.0001)) {
            changed = true;
            break;
        }
    }
    graph.SetGraphProperty(GRAPH_HORIZONTAL_GRIDLINES, boost::any(record->m_horizontalGridlines));
    graph.SetGraphProperty(GRAPH_VERTICAL_GRIDLINES, boost::any(record->m_verticalGridlines));
    SetTextField(LABEL_XAXIS, record->m_xLabel);
    SetTextField(LABEL_YAXIS, record->m_yLabel);
    SetTextField(LABEL_TITLE, record->m_title);
    graph.SetGraphProperty(GRAPH_SHOWNUMBERS, boost::any(record->m_showNumbers));
    graph.SetGraphProperty(GRAPH_SHOWPOINTS, boost::any(record->m_showPoints));
    SendData(false);
    // A change to labels or gridlines alone leaves the nice-numbers setting as it was.
    if (changed)
        graph.SetGraphProperty(GRAPH_NICENUMBERS, boost::any(false));
    // The axis values are written even when unchanged, which also stores differences below the
    // threshold.
    for (const auto& axis : axes)
        graph.SetGraphProperty(*axis.name, boost::any(axis.value));
    // The refresh waits until the settings are in the engine. The data request comes last, so that
    // it sends the range that results from them.
    graph.Refresh();
    updateDrawerButtons();
    m_private->requestUpdateGraphData();
}
