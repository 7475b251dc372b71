#include "Annotation2DGraph.h"

#include <algorithm>
#include <cmath>

#include "Annotation2DGraphPrivate.h"
#include "AutoFileDestructor.h"
#include "GraphProperties.h"
#include "ITempFileManager.h"
#include "MediaObjectHelper.h"
#include "OrvelDrawImageHelper.h"
#include "SDBackingStore.h"
#include "SDBitmap.h"
#include "IAnnotationResource.h"
#include "SDGraphicsContext.h"
#include "SDLinearGradientBrush.h"
#include "SDPen.h"
#include "SDRoundRect.h"
#include "AnnotationArray.h"
#include "SDMatrix.h"
#include "annotationhelper.h"
#include "createorvelxmlwriter.h"
#include "orvelfileutils.h"
#include "xmlgetfromnode.h"

namespace {

const float kGraphSize = 300.0f;

template <class Interface>
HRESULT Answer(Interface* object, void** ppvObject)
{
    *ppvObject = object;
    object->AddRef();
    return S_OK;
}

} // namespace

CComPtr<IAnnotation4Base> CoAnnotation2DGraph::Create(ITempFileManager* manager)
{
    boost::shared_ptr<IAnnotationGraphFactory>& factory = CAnnotationManipulator::GetGraphFactory();
    if (!factory)
        return CComPtr<IAnnotation4Base>();
    boost::shared_ptr<IGraphObject> graph = factory->CreateGraphObject();
    if (!graph)
        return CComPtr<IAnnotation4Base>();
    CoAnnotation2DGraph* made = new CoAnnotation2DGraph(manager, graph);
    CComPtr<IAnnotation4Base> object(static_cast<IAnnotation4Base*>(made));
    made->Release();
    return object;
}

CoAnnotation2DGraph::CoAnnotation2DGraph(ITempFileManager* manager, const boost::shared_ptr<IGraphObject>& graph)
    : CCompoundAnnotation(manager), m_private(new CoAnnotation2DGraphPrivate(this, graph))
{
    put_RawPosition(0, 0, kGraphSize, kGraphSize, true);
    m_bGestureRotatable = false;
    m_bGestureScalable = false;
}

CoAnnotation2DGraph::~CoAnnotation2DGraph()
{
    m_title = nullptr;
    m_xLabel = nullptr;
    m_yLabel = nullptr;
    m_renderer.reset();
}

HRESULT CoAnnotation2DGraph::QueryInterface(const _GUID& riid, void** ppvObject)
{
    if (ppvObject == nullptr)
        return E_POINTER;
    *ppvObject = nullptr;
    if (riid == UUID_IAnnotation4Graph2D)
        return Answer(static_cast<IAnnotation4Graph2D*>(this), ppvObject);
    if (riid == UUID_IAnnotationConnectionEndPoint)
        return Answer(static_cast<IAnnotationConnectionEndPoint*>(this), ppvObject);
    if (riid == UUID_IAnnotation4Parent)
        return Answer(static_cast<IAnnotation4Parent*>(this), ppvObject);
    if (riid == UUID_IAnnotation4Rebuildable)
        return Answer(static_cast<IAnnotation4Rebuildable*>(this), ppvObject);
    if (riid == UUID_IAnnotation4ActiveContent)
        return Answer(static_cast<IAnnotation4ActiveContent*>(this), ppvObject);
    const HRESULT hr = CAnnotationBase::QueryInterface(riid, ppvObject);
    if (FAILED(hr)) {
        *ppvObject = nullptr;
        return E_NOINTERFACE;
    }
    return hr;
}

ULONG CoAnnotation2DGraph::AddRef()
{
    return CAnnotationBase::AddRef();
}

ULONG CoAnnotation2DGraph::Release()
{
    return CAnnotationBase::Release();
}

ANNOTATION_TYPE CoAnnotation2DGraph::GetAnnotationType()
{
    return ANNOTATION_GRAPH2D;
}

bool CoAnnotation2DGraph::CanBeDroppedIntoTable() const
{
    return false;
}

SizeF CoAnnotation2DGraph::GetMinimumSize() const
{
    return SizeF(kGraphSize, kGraphSize);
}

boost::shared_ptr<IGraphObject> CoAnnotation2DGraph::GetGraphObject()
{
    return m_private->m_graph;
}

HRESULT CoAnnotation2DGraph::RegisterAppRequest(IRedrawAdvise* advise)
{
    m_private->m_redrawAdvise = advise;
    return S_OK;
}

void CoAnnotation2DGraph::GoingOutOfScope()
{
    RegisterAppRequest(nullptr);
}

void CoAnnotation2DGraph::RequestRedraw()
{
    if (m_private->m_redrawAdvise != nullptr)
        m_private->m_redrawAdvise->RequestRedraw(static_cast<unsigned long>(m_annotationID));
}

void CoAnnotation2DGraph::RegisterRebuildAdvise(IRebuildAdvise* advise)
{
    m_rebuildAdvise = advise;
}

float CoAnnotation2DGraph::GetDrawerHeight()
{
    return m_private->m_drawerHeight;
}

void CoAnnotation2DGraph::put_Rotation(float, PointF*)
{
}

void CoAnnotation2DGraph::updateDrawerButtons()
{
    m_private->updateDrawerButtons();
}

// ---------------------------------------------------------------------------
// Geometry

void CoAnnotation2DGraph::put_RawPosition(float left, float top, float right, float bottom, bool follow)
{
    SavedPositions saved;
    SaveOrigAnnotationPositions(saved);
    CCompoundAnnotation::put_RawPosition(left, top, right, bottom, follow);
    CFloatBox box;
    GetPosition(box);
    UpdatePosition(box);
    m_private->m_graph->SetBounds(GraphRectOf(m_boundingRect));
    RestoreAnnotationPositions(saved, 1);
    for (int type = LABEL_TITLE; type <= LABEL_YAXIS; ++type) {
        CComPtr<IAnnotation4Base> label = *LabelSlot(type);
        if (label)
            InitializeLocation(label, LabelType_t(type));
    }
}

void CoAnnotation2DGraph::OffsetBoundingRect(float dx, float dy)
{
    CCompoundAnnotation::OffsetBoundingRect(dx, dy);
    CFloatBox box;
    GetPosition(box);
    UpdatePosition(box);
    m_private->m_graph->SetBounds(GraphRectOf(m_boundingRect));
}

void CoAnnotation2DGraph::GetPosition(CFloatBox& box)
{
    RectF rect = m_boundingRect;
    AdjustBoundingRectToSelectionRect(rect, 1.0f);
    rect = RectF(rect.X - 12, rect.Y - 12, rect.Width + 24, rect.Height + 24);
    box = Transform2dRectangle(rect);
}

void CoAnnotation2DGraph::AdjustBoundingRectToSelectionRect(RectF& rect, float zoom)
{
    rect.Height += m_private->m_drawerHeight;
    CCompoundAnnotation::AdjustBoundingRectToSelectionRect(rect, zoom);
}

void CoAnnotation2DGraph::AdjustSelectionRectToBoundingRect(RectF& rect, float zoom)
{
    rect.Height -= m_private->m_drawerHeight;
    CCompoundAnnotation::AdjustSelectionRectToBoundingRect(rect, zoom);
}

void CoAnnotation2DGraph::AdjustResizeRectToConnectionRect(RectF& rect, float)
{
    rect = RectF(rect.X - 57, rect.Y - 57, rect.Width + 114, rect.Height + 114);
}

RectF CoAnnotation2DGraph::GetRegionRect(unsigned long long region)
{
    const float x0 = m_boundingRect.X, y0 = m_boundingRect.Y;
    const float w = m_boundingRect.Width, h = m_boundingRect.Height;
    switch (region) {
    case 0x20000000ull:
        return RectF(x0 + (w - 0.22f * w) / 2, y0 + h / 60, 0.22f * w, 25);
    case 0x8000000ull:
        return RectF(x0 + (w - 0.18f * w) / 2, y0 + h - h / 60 - 25, 0.18f * w, 25);
    case 0x10000000ull:
        return RectF(x0 + 12.5f, y0 + (h - 0.18f * w) / 2, 25, 0.18f * w);
    default:
        return RectF(0, 0, 0, 0);
    }
}

PointF CoAnnotation2DGraph::convertPixelToGraphCoordinate(PointF point)
{
    const GraphPoint p = m_private->m_graph->PageToGraph(GraphPoint(point.X, point.Y, 1));
    return PointF(float(p.x), float(p.y));
}

// ---------------------------------------------------------------------------
// Drawing

HRESULT CoAnnotation2DGraph::DrawAnnotation(const SDGraphicsContextPtr& gc, RectF area, bool, float)
{
    if (!gc)
        return E_INVALIDARG;
    updateGraphLabels();
    if (!m_renderer) {
        boost::shared_ptr<IAnnotationGraphFactory>& factory = CAnnotationManipulator::GetGraphFactory();
        if (factory)
            m_renderer = factory->CreateGraphRenderer();
    }
    SavedPositions saved;
    if (m_private->m_layoutChanged)
        SaveOrigAnnotationPositions(saved);
    m_private->m_graph->SetBounds(GraphRectOf(m_boundingRect));
    if (m_private->m_layoutChanged) {
        RestoreAnnotationPositions(saved, 1.0);
        m_private->m_layoutChanged = false;
    }
    boost::shared_ptr<SDMatrix> kept(new SDMatrix());
    gc->GetTransform(kept);
    ApplyInteriorDrawingMatrix(gc, &area);
    // Printed pages and PDF files show the graph without its controls.
    const bool onScreen = !gc->IsPDF() && !gc->IsPrint();
    if (onScreen && m_private->m_drawerEnabled && m_private->m_drawerHeight > 0.0f)
        DrawDrawer(gc);
    if (m_renderer)
        m_renderer->Render(m_private->m_graph, boost::any(gc), GraphRectOf(area));
    if (onScreen)
        DrawDrawerHandle(gc);
    gc->SetTransform(kept);
    return S_OK;
}

void CoAnnotation2DGraph::DrawDrawer(const SDGraphicsContextPtr& gc)
{
    CoAnnotation2DGraphPrivate& p = *m_private;
    p.layoutDrawer();
    const RectF& drawer = p.m_drawerRect;
    const float half = drawer.Height * 0.5f;
    RectF upper(drawer.X, drawer.Y, drawer.Width, half + 1);
    RectF lower(drawer.X, drawer.Y + half, drawer.Width, half);
    SDLinearGradientBrush upperBrush(upper, Color(0xFFEFEFEF), Color(0xFFC6C6C6), SDLinearGradientModeVertical);
    gc->FillRectangle(&upperBrush, upper);
    SDLinearGradientBrush lowerBrush(lower, Color(0xFFC7C7C7), Color(0xFFA6A6A6), SDLinearGradientModeVertical);
    gc->FillRectangle(&lowerBrush, lower);
    // The buttons slide down with the drawer's lower edge.
    const PointF origin(drawer.X, drawer.Y - CoAnnotation2DGraphPrivate::kDrawerOpen + p.m_drawerHeight);
    for (int key = 0; key < DrawerInterface::kComponentCount; ++key)
        if (boost::shared_ptr<ComponentInfo> component = p.m_drawer.component(key))
            component->render(gc, origin);
    SDPen outline(Color(0xFF000000), 1.0f);
    gc->DrawRectangle(&outline, drawer);
}

void CoAnnotation2DGraph::DrawDrawerHandle(const SDGraphicsContextPtr& gc)
{
    if (!pAnnotationResource_G)
        return;
    const bool closed = std::fabs(m_private->m_drawerHeight) < 0.0001f;
    boost::shared_ptr<SDImage> image =
        pAnnotationResource_G->GetGraphGraphic(CAtlString(closed ? L"drawer_button_down" : L"drawer_button_up"));
    if (image)
        gc->DrawImage(image, m_private->DrawerHandleRect());
}

HRESULT CoAnnotation2DGraph::DrawAnnotationRegionStuff(const SDGraphicsContextPtr& gc, float, unsigned long long mask,
                                                       bool, bool thin)
{
    if (!gc || GraphSettingBool(*m_private->m_graph, CAtlString(L"Expand")))
        return S_OK;
    const unsigned long long regions[] = {0x20000000ull, 0x8000000ull, 0x10000000ull};
    const float width = thin ? 1.0f : 4.0f;
    for (unsigned long long region : regions) {
        if (!(mask & region))
            continue;
        boost::shared_ptr<SDMatrix> kept(new SDMatrix());
        gc->GetTransform(kept);
        ApplySelectionDrawingMatrix(gc);
        SDPen pen(Color(0x4D0080FF), width);
        SDRoundRect outline(GetRegionRect(region), int(width), true);
        gc->DrawPath(&pen, &outline);
        gc->SetTransform(kept);
    }
    return S_OK;
}

HRESULT CoAnnotation2DGraph::DrawAnnotationConnectionStuff(const SDGraphicsContextPtr& gc, float zoom,
                                                           unsigned long long mask, bool a, bool b, bool c)
{
    CAnnotationArray connections;
    GetConnections(connections, false);
    const bool handle = c && !IsCreatingConnection() && connections.GetCount() < 2;
    return DoDrawAnnotationConnectionStuff(gc, zoom, mask, a, b, handle);
}

HRESULT CoAnnotation2DGraph::DrawAnnotationSelectionStuff(const SDGraphicsContextPtr& gc, float zoom,
                                                          unsigned long long mask, bool flag)
{
    return CCompoundAnnotation::DrawAnnotationSelectionStuff(gc, zoom, mask & ~HITTEST_ROTATE, flag);
}

HRESULT CoAnnotation2DGraph::DrawAnnotationSelectionStuff(const SDGraphicsContextPtr& gc, float zoom,
                                                          unsigned long long mask, bool flag, Color color)
{
    return CCompoundAnnotation::DrawAnnotationSelectionStuff(gc, zoom, mask & ~HITTEST_ROTATE, flag, color);
}

boost::shared_ptr<SDImage> CoAnnotation2DGraph::CreateImageForGraph()
{
    float left = 0, top = 0, right = 0, bottom = 0;
    get_RawPosition(&left, &top, &right, &bottom);
    const int rl = int(left), rt = int(top), rr = int(right), rb = int(bottom);
    const CRect redraw = get_RedrawRect(false, 1.0f);
    const int rw = std::max(1, rr - rl), rh = std::max(1, rb - rt);
    const float sx = float(redraw.Width()) / float(rw);
    const float sy = float(redraw.Height()) / float(rh);

    SDBackingStore store(std::max(1, int(redraw.Width()) + 2), std::max(1, int(redraw.Height()) + 2), true);
    boost::shared_ptr<SDGraphicsContext> gc = store.GetGraphics();
    if (!gc)
        return boost::shared_ptr<SDImage>();
    gc->ScaleTransform(sx, sy);
    gc->SetSmoothingMode(SDSmoothingModeHighQuality);
    gc->TranslateTransform(-float(rl), -float(rt));
    DrawAnnotation(gc, RectF(0, 0, 10000, 10000), false, 1.0f);
    return store.Detach();
}

// ---------------------------------------------------------------------------
// Storage

HRESULT CoAnnotation2DGraph::SaveToXML(XSAVE mode, IORVELXMLWriter* writer, long page)
{
    if (mode == 1 || mode == 2)
        return S_OK;
    if (writer == nullptr)
        return E_INVALIDARG;
    WriteStartLinkTagIfNeeded(mode, writer, page);
    writer->startElement("image");
    writer->WriteTextAttribute("xmlns:xlink", CMediaObjectHelper::XLinkNamespace());
    writer->WriteTextAttribute("object-type", "graph2D");
    AddAttributes(mode, writer);
    writer->WriteFloatAttribute("x", m_boundingRect.X);
    writer->WriteFloatAttribute("y", m_boundingRect.Y);
    writer->WriteFloatAttribute("width", m_boundingRect.Width);
    writer->WriteFloatAttribute("height", m_boundingRect.Height);
    m_private->m_graph->WriteXML(writer);

    // The list names the children of this save only: a list that grew with
    // each save would name children long gone.
    m_private->m_childGuids.RemoveAll();
    CAtlString guids;
    for (size_t i = 0; i < m_annotations.GetCount(); ++i) {
        const CAtlString guid = GuidOf(m_annotations[i]);
        m_private->m_childGuids.Add(guid);
        guids += guid + L",";
    }
    if (!guids.IsEmpty())
        writer->WriteTextAttributeW("child_guids", guids.GetString());

    writer->WriteTextAttribute("drawer", std::fabs(m_private->m_drawerHeight) >= 0.0001f ? "1" : "0");
    writer->WriteLongAttribute("slider", LONG(m_private->m_sliderValue));
    writer->WriteFloatAttribute("zoomStep", float(m_private->m_sliderValue));
    const struct {
        const char* name;
        IAnnotation4Base* label;
    } labels[] = {{"title_guid", m_title}, {"xlabel_guid", m_xLabel}, {"ylabel_guid", m_yLabel}};
    for (const auto& entry : labels)
        if (entry.label != nullptr)
            writer->WriteTextAttributeW(entry.name, GuidOf(entry.label).GetString());
    SavePicture(writer);
    writer->endElement("image");
    WriteEndLinkTagIfNeeded(mode, writer, page);
    return S_OK;
}

void CoAnnotation2DGraph::SavePicture(IORVELXMLWriter* writer)
{
    if (m_pTempFileManager == nullptr)
        return;
    if (!m_private->m_imageToken.IsEmpty()) {
        const CAtlString old = m_pTempFileManager->UnManageFile(m_private->m_imageToken);
        if (!old.IsEmpty()) {
            CAutoFileDestructor gone((COrvelFilePath(old)));
        }
        m_private->m_imageToken.Empty();
    }
    boost::shared_ptr<SDImage> picture = CreateImageForGraph();
    const COrvelFilePath file = COrvelFilePath::CreateTempFileName(CAtlString(L".png"));
    CAutoFileDestructor scratch(file);
    if (picture)
        OrvelDrawImageHelper::OrvelDrawImageSave(picture, file.GetFilePathString(), nullptr);
    CAtlString token;
    if (SUCCEEDED(m_pTempFileManager->MoveStagingAreaFileToWorkingSet(file, m_private->m_graphId, token)))
        m_private->m_imageToken = token;
    const COrvelFilePath stored = m_pTempFileManager->GetPathNameForToken(m_private->m_imageToken);
    const CAtlString href = CAtlString(L"images/") + stored.GetFileName();
    writer->WriteTextAttributeW("xlink:href", href.GetString());
}

HRESULT CoAnnotation2DGraph::LoadFromXML(TiXmlElement* element)
{
    if (element == nullptr)
        return E_INVALIDARG;
    SetLabel(CComPtr<IAnnotation4Base>(), LABEL_TITLE);
    SetLabel(CComPtr<IAnnotation4Base>(), LABEL_XAXIS);
    SetLabel(CComPtr<IAnnotation4Base>(), LABEL_YAXIS);
    CAnnotationBase::LoadFromXML(element);

    float x = 0, y = 0, width = 0, height = 0;
    const struct {
        const char* name;
        float* value;
    } sides[] = {{"x", &x}, {"y", &y}, {"width", &width}, {"height", &height}};
    for (const auto& side : sides) {
        const HRESULT hr = CXMLElementReader::GetFloatAttributeFromNode(element, side.name, side.value);
        if (FAILED(hr))
            return hr;
    }
    put_RawPosition(x, y, x + width, y + height, true);
    m_private->ReadXML(element);
    CXMLElementReader::GetTextAttributeFromNodeW(element, "title_guid", m_titleGuid);
    CXMLElementReader::GetTextAttributeFromNodeW(element, "xlabel_guid", m_xLabelGuid);
    CXMLElementReader::GetTextAttributeFromNodeW(element, "ylabel_guid", m_yLabelGuid);
    m_private->m_graph->SetBounds(GraphRectOf(m_boundingRect));
    updateDrawerButtons();
    return S_OK;
}
