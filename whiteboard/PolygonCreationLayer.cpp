/*
 * Collects one vertex per release of the polygon tool and keeps a separate record of vertices and
 * shape for each input. Each new vertex rebuilds the shape and puts a temporary side line on the
 * page. Once the shape reports itself closed, the result is placed as a single undoable
 * annotation, the side lines are taken away and the record is emptied for the next polygon. A
 * polygon can also be closed from outside by repeating its first vertex, which happens on an
 * off-page release or after a change of tool.
 */
#include "PolygonCreationLayer.h"

#include "AnnProp.h"
#include "AnnotationFactory.h"
#include "FoliosetNotifier.h"
#include "IAnnotation4Graph2D.h"
#include "IAnnotation4Parent.h"
#include "IFoliosetDocument.h"
#include "INotePageController.h"
#include "INotePageModel.h"
#include "INotePageSelection.h"
#include "IToolManager.h"
#include "IWhiteboardPageLayerHost.h"
#include "NotePageController.h"
#include "OrvelGeometry.h"
#include "PageObjectProperties.h"
#include "SelectionSets.h"
#include "UndoRedoManager.h"
#include "annotationhelper.h"

namespace {

// Any answer but S_OK keeps the contact in the list, so the next layer gets it.
const HRESULT PASS_ON = E_NOTIMPL;
const TOOL POLYGON_TOOL = TOOL(10);
const tagUNDOREDOTYPE SHAPE_UNDO = tagUNDOREDOTYPE(20);
const tagUNDOREDOTYPE LINE_UNDO = tagUNDOREDOTYPE(21);
const ANNOTATION_TYPE LINE_TYPE = ANNOTATION_TYPE(4);
const PROPERTYID OPEN_POLYGON = 146;
const PROPERTYID DASH_STYLE = 21;
const float PAGE_WIDTH = 800.0f;
const float PAGE_HEIGHT = 6000.0f;
const unsigned ON_TOP = 0xFFFFFFFFu;
const unsigned long long GRAPH_HIT_MASK = 0x202;

bool IsInkKind(ANNOTATION_TYPE kind)
{
    // These kinds are placed through the controller's writing groups in AddAnnotation instead of
    // directly in the foreground.
    return kind == 2 || kind == 9 || kind == 10 || kind == 40;
}

// The line properties that the sides and collinear results take over.
void CopyLineProperties(IAnnotation4Base* from, IAnnotation4Base* to)
{
    // Each property object carries its id into GetProperty and the value back out. A property the
    // source cannot supply is skipped, and the target keeps its own value.
    CColorProp colour(PROPID_LINECOLOR);
    CLongProp width(PROPID_LINETHICKNESS);
    CLongProp transparency(PROPID_TRANSPARENCY);
    CDashStyleProp dash(DASH_STYLE);
    if (SUCCEEDED(from->GetProperty(&colour)))
        to->PutProperty(colour);
    if (SUCCEEDED(from->GetProperty(&width)))
        to->PutProperty(width);
    if (SUCCEEDED(from->GetProperty(&transparency)))
        to->PutProperty(transparency);
    if (SUCCEEDED(from->GetProperty(&dash)))
        to->PutProperty(dash);
}

// The two vertices farthest apart along x, or along y when all x agree;
// among equals the later vertex wins.
void ExtremeVertices(const CAtlArray<PointF>& points, PointF& first, PointF& last)
{
    // Needs at least one point. For (5, 1), (5, 9), (5, 4) all x agree, so y is compared and the
    // result is (5, 1) and (5, 9). The comparison of x is exact, without tolerance.
    bool sameX = true;
    for (size_t i = 1; i < points.GetCount(); ++i)
        sameX = sameX && points[i].X == points[0].X;
    size_t low = 0, high = 0;
    for (size_t i = 1; i < points.GetCount(); ++i) {
        const float value = sameX ? points[i].Y : points[i].X;
        if (value <= (sameX ? points[low].Y : points[low].X))
            low = i;
        if (value >= (sameX ? points[high].Y : points[high].X))
            high = i;
    }
    first = points[low];
    last = points[high];
}

} // namespace

CPolygonCreationLayer::CPolygonCreationLayer(boost::shared_ptr<IToolManager> const& tools, IDocumentUIState* uiState,
                                             IWhiteboardPageLayerHost* host, boost::shared_ptr<CPageLayer> const& next,
                                             CSpotLayer* spotLayer, CZoomLayer* zoomLayer)
    : CPageLayer(L"CPolygonCreationLayer", host, next), m_toolManager(tools), m_documentUIState(uiState),
      m_spotLayer(spotLayer), m_zoomLayer(zoomLayer)
{
}

CPolygonCreationLayer::~CPolygonCreationLayer() = default;

// --- Small services -------------------------------------------------------------

IFoliosetDocument* CPolygonCreationLayer::Document()
{
    // Hands out a plain pointer with no share in the ownership, so it must not be kept beyond the
    // call it was fetched for.
    return m_host ? m_host->GetDocument().get() : nullptr;
}

ITempFileManager* CPolygonCreationLayer::WorkingFolder()
{
    IFoliosetDocument* document = Document();
    return document ? document->GetTempFileManager() : nullptr;
}

PAGE_ID CPolygonCreationLayer::PageId()
{
    boost::shared_ptr<INotePageModel> model = m_host ? m_host->GetNotePageModel() : nullptr;
    // Without a page model the answer is a default-constructed id.
    return model ? model->GetUniquePageID() : PAGE_ID();
}

INPUT_ID CPolygonCreationLayer::InputOf(POINTER_ID pointer)
{
    boost::shared_ptr<INotePageController> controller = m_host ? m_host->GetNotePageController() : nullptr;
    // The cast gives null both for a missing controller and for one of another class; the
    // selection sets then derive the id. The records are keyed by this id, so it has to stay the
    // same for a pointer while its polygon is open.
    if (CNotePageController* editing = dynamic_cast<CNotePageController*>(controller.get()))
        return editing->GetInputId(pointer);
    return CSelectionSets::getInputId(pointer, InputType::Undefined);
}

CPolygonCreationLayer::_POLYGON_DATA* CPolygonCreationLayer::GetPolygonData(INPUT_ID input)
{
    // Stays empty when the input is unknown, so the answer is null and no record is made. The map
    // remains the owner of what is returned.
    boost::shared_ptr<_POLYGON_DATA> data;
    m_polygons.Lookup(input, data);
    return data.get();
}

CPolygonCreationLayer::_POLYGON_DATA* CPolygonCreationLayer::RecordOf(INPUT_ID input)
{
    _POLYGON_DATA* data = GetPolygonData(input);
    if (data)
        return data;
    // The map keeps its own share of the record, so the returned pointer stays valid after this
    // local is gone. Callers need no null check.
    boost::shared_ptr<_POLYGON_DATA> made(new _POLYGON_DATA());
    m_polygons.SetAt(input, made);
    return made.get();
}

// --- Contacts -----------------------------------------------------------------------

HRESULT CPolygonCreationLayer::OnLButtonDown(POINTER_ID pointer, const Context& /*context*/, unsigned /*flags*/,
                                             PointF /*point*/, CURSORACTION& /*action*/)
{
    // The vertex goes down at the release.
    return m_toolManager && m_toolManager->GetCurrentTool(pointer) == POLYGON_TOOL ? S_OK : PASS_ON;
}

HRESULT CPolygonCreationLayer::OnLButtonUp(POINTER_ID pointer, const Context& /*context*/, unsigned /*flags*/,
                                           PointF point)
{
    // With another tool this still answers PASS_ON, even if the release has just closed an open
    // polygon, so the layer it was meant for receives it.
    return IsIrregularPolygonCreation(pointer, point) ? S_OK : PASS_ON;
}

void CPolygonCreationLayer::OnCurrentToolChanged(TOOL tool, POINTER_ID pointer)
{
    // Only makes sure a record exists. An open polygon is not closed here but at the next release
    // made with another tool.
    RecordOf(InputOf(pointer));
    if (m_nextLayer)
        m_nextLayer->OnCurrentToolChanged(tool, pointer);
}

bool CPolygonCreationLayer::IsIrregularPolygonCreation(POINTER_ID pointer, PointF point)
{
    // Without a tool manager the tool is 0, which differs from POLYGON_TOOL and leaves through the
    // branch below. The code after that branch can therefore use m_toolManager unchecked.
    const TOOL tool = m_toolManager ? m_toolManager->GetCurrentTool(pointer) : TOOL(0);
    const INPUT_ID input = InputOf(pointer);
    _POLYGON_DATA* data = RecordOf(input);
    if (tool != POLYGON_TOOL) {
        // The first release after a tool change closes the polygon left open.
        if (data->points.GetCount() > 0 && data->polygon) {
            FinishIrregularPolygonCreation(input);
        } else {
            // Half-filled records, with vertices but no shape or the reverse, are wiped so that
            // the next polygon starts empty.
            data->points.RemoveAll();
            data->polygon.Release();
        }
        return false;
    }
    boost::shared_ptr<INotePageSelection> selection = m_host ? m_host->GetSelPtr(pointer) : nullptr;
    if (selection)
        selection->UnselectAll(true);
    // The edges belong to the page: x = 0 and x = 800 both count as on it.
    const bool onPage = point.X >= 0.0f && point.X <= PAGE_WIDTH && point.Y >= 0.0f && point.Y <= PAGE_HEIGHT;
    if (!onPage) {
        // A release outside the page adds no vertex; it closes the open polygon, if there is one,
        // and is still consumed.
        FinishIrregularPolygonCreation(input);
        return true;
    }
    // The shape is made at the first vertex and reused for the following ones until the polygon
    // closes.
    if (!data->polygon) {
        boost::shared_ptr<ITempFileManager> folder;
        if (ITempFileManager* working = WorkingFolder())
            folder.reset(working, [](ITempFileManager*) {});  // the document owns it
        data->polygon = m_toolManager->CreateToolPrototype(pointer, folder);
        // Nothing has been stored yet, so the next release simply tries again. The contact is
        // consumed all the same.
        if (!data->polygon)
            return true;
        data->polygon->PutProperty(CBoolProp(OPEN_POLYGON, true));
        data->polygon->GenerateGUID();
    }
    data->points.Add(point);
    // This may close the polygon and empty the record, so the vertices must not be relied on
    // afterwards.
    GenerateIrregularPolygon(data);
    return true;
}

// --- Closing -------------------------------------------------------------------------

void CPolygonCreationLayer::FinishIrregularPolygonCreation()
{
    // The keys are copied out first, so the map is not being walked while each closing runs page
    // and notifier code.
    CAtlArray<INPUT_ID> inputs;
    for (POSITION at = m_polygons.GetStartPosition(); at;)
        inputs.Add(m_polygons.GetNextKey(at));
    for (size_t i = 0; i < inputs.GetCount(); ++i)
        FinishIrregularPolygonCreation(inputs[i]);
}

void CPolygonCreationLayer::FinishIrregularPolygonCreation(INPUT_ID const& input)
{
    // Looks the record up without making one. Closing empties the record, so a second call for the
    // same input does nothing.
    _POLYGON_DATA* data = GetPolygonData(input);
    if (!data || data->points.IsEmpty() || !data->polygon)
        return;
    // The repeated first vertex makes the shape report the polygon closed.
    const PointF first = data->points[0];
    // Adds a copy and not a reference to points[0], because the array may move its storage while
    // it grows. A triangle A, B, C becomes A, B, C, A, and the repeated vertex is dropped again
    // while generating.
    data->points.Add(first);
    GenerateIrregularPolygon(data);
}

// --- Building the display and the result ---------------------------------------------

CComPtr<IAnnotation4Base> CPolygonCreationLayer::MakeLine(PointF from, PointF to, bool dot, IAnnotation4Base* polygon,
                                                          bool open)
{
    CComPtr<IAnnotation4Base> line = CreateAnnotationObject(LINE_TYPE, WorkingFolder());
    if (!line)
        return line;
    const SDGraphicsContextPtr none;
    // The line is built through the calls for a drawn line, a press at one end and a release at
    // the other, with an empty graphics context.
    line->OnCreateButtonDown(none, from.X, from.Y, 0, 1.0f);
    if (dot) {
        // A dot has no second end. From (10, 20) it is released at (11, 21) and then set to a box
        // of 1 by 1 at (10, 20).
        line->OnCreateButtonUp(none, from.X + 1.0f, from.Y + 1.0f, 1.0f);
        line->put_RawPosition(RectF(from.X, from.Y, 1.0f, 1.0f));
    } else {
        line->OnCreateButtonUp(none, to.X, to.Y, 1.0f);
    }
    // Gives the line the polygon's look, so sides and result match the shape being drawn.
    CopyLineProperties(polygon, line);
    line->PutProperty(CBoolProp(OPEN_POLYGON, open));
    return line;
}

void CPolygonCreationLayer::AddSideLine(_POLYGON_DATA* data, IAnnotation4Base* line)
{
    boost::shared_ptr<INotePageController> controller = m_host ? m_host->GetNotePageController() : nullptr;
    if (!line || !controller)
        return;
    // An id of -1 means the list did not take the line, and it is then neither shown nor recorded.
    const ANNOTATION_ID id = controller->AddToMasterList(line, true);
    if (id == -1)
        return;
    // Sides are only shown while the polygon is open: no undo command.
    if (FAILED(controller->AddToForeground(id, ON_TOP, nullptr, POINTER_ID(-1))))
        return;
    IFoliosetDocument* document = Document();
    if (document && document->GetNotifier())
        document->GetNotifier()->UserAnnotationCreated(PageId(), id);
    // Recorded last, so the list names only lines that really reached the page and RemoveSideLines
    // has no others to undo.
    data->sideLineIds.Add(id);
}

void CPolygonCreationLayer::RemoveSideLines(_POLYGON_DATA* data)
{
    boost::shared_ptr<INotePageController> controller = m_host ? m_host->GetNotePageController() : nullptr;
    IFoliosetDocument* document = Document();
    const PAGE_ID page = controller ? controller->GetUniquePageID() : PageId();
    for (size_t i = 0; i < data->sideLineIds.GetCount(); ++i) {
        // The deletion is announced while the line is still in the foreground, then it is removed.
        if (document && document->GetNotifier())
            document->GetNotifier()->UserAnnotationDeleted(page, data->sideLineIds[i]);
        if (controller)
            controller->RemoveFromForeground(data->sideLineIds[i], POINTER_ID(-1));
    }
    // Emptying the list makes a repeated call harmless.
    data->sideLineIds.RemoveAll();
}

void CPolygonCreationLayer::GenerateIrregularPolygon(_POLYGON_DATA* data)
{
    if (!data || data->points.IsEmpty() || !data->polygon)
        return;
    data->currentObject.Release();
    // The shape is given the vertex list itself and may shorten it. A, B, C, A counts 4: if it is
    // still 4 after closing, the last vertex is removed below; if the shape already cut it to 3,
    // nothing more is taken away.
    const size_t before = data->points.GetCount();
    // The shape says S_FALSE while the polygon stays open.
    const bool open = data->polygon->InitializeAnnotationFromVectorList(data->points) == S_FALSE;
    if (!open && data->points.GetCount() == before)
        data->points.RemoveAt(data->points.GetCount() - 1);
    // Counted after the repeated vertex is gone, so a single vertex closed at once gives 1 and
    // becomes a dot.
    const size_t n = data->points.GetCount();
    if (n == 0)
        return;
    IAnnotation4Base* polygon = data->polygon;
    tagUNDOREDOTYPE type;
    CAtlArray<PointF>& points = data->points;
    // One vertex gives a dot, two a line, and more on one straight line a line between the
    // outermost two. The count is tested first, so the geometry check only runs with three or
    // more.
    if (n <= 2 || COrvelGeometry::IsPolygonInline(&points)) {
        PointF from = points[0], to = points[n - 1];
        if (n > 2)
            ExtremeVertices(points, from, to);
        data->currentObject = MakeLine(from, to, n == 1, polygon, open);
        // The shown side is a separate object from the result, because on closing the side is
        // removed from the page while the result stays.
        CComPtr<IAnnotation4Base> side;
        if (n == 2)
            side = MakeLine(points[0], points[1], false, polygon, open);
        else if (data->currentObject)
            side = CAnnotationManipulator::CloneAnnotation(data->currentObject, WorkingFolder());
        AddSideLine(data, side);
        type = LINE_UNDO;
    } else {
        // Here the result is the shape itself, not a copy.
        data->currentObject = data->polygon;
        polygon->PutProperty(CBoolProp(OPEN_POLYGON, open));
        // Only the newest side is added: with four vertices that is the one from the third to the
        // fourth, as earlier releases have added the others.
        CComPtr<IAnnotation4Base> side = MakeLine(points[n - 2], points[n - 1], false, polygon, open);
        AddSideLine(data, side);
        type = SHAPE_UNDO;
    }
    if (!data->currentObject)
        return;
    // While open, the object is only redrawn; vertices, shape and side lines stay in the record
    // for the next release.
    if (open) {
        InvalidateAnnotation(data->currentObject);
        return;
    }

    // Holds the object past the releases at the end of this method.
    CComPtr<IAnnotation4Base> finished = data->currentObject;
    RectF raw;
    finished->get_RawPosition(&raw);
    tagPOINT corner = {static_cast<LONG>(raw.X), static_cast<LONG>(raw.Y)};
    // The order matters: the object is first tried as a child of a graph under its corner, then
    // taken out again if the graph does not enclose it, and AddAnnotation chooses the place by the
    // parent that remains.
    ModifyIfStartedOnGraphAnnotation(finished, corner);
    RemoveAnnotationFromParentIfNotEnclosed(finished);
    AddAnnotation(type, finished, POINTER_ID(0));
    // The centre of the box read before placing: X = 100 and Width = 40 give 120.
    finished->PutAnnotationRotationPoint(PointF(raw.X + raw.Width * 0.5f, raw.Y + raw.Height * 0.5f));
    data->currentObject.Release();
    data->polygon.Release();
    data->points.RemoveAll();
    // The side lines go last, so the drawing stays visible until the result has been placed.
    RemoveSideLines(data);
}

// --- Placing the result -------------------------------------------------------------

HRESULT CPolygonCreationLayer::AddAnnotation(tagUNDOREDOTYPE type, IAnnotation4Base* object, POINTER_ID pointer)
{
    boost::shared_ptr<INotePageController> controller = m_host ? m_host->GetNotePageController() : nullptr;
    boost::shared_ptr<INotePageModel> model = m_host ? m_host->GetNotePageModel() : nullptr;
    IFoliosetDocument* document = Document();
    // Leaves before anything is registered, announced or recorded for undo.
    if (!object || !controller || !document)
        return E_FAIL;
    const ANNOTATION_TYPE kind = object->GetAnnotationType();
    const ANNOTATION_ID id = controller->AddToMasterList(object, true);
    CUndoRedoManager* undo = document->GetUndoRedoManager();
    // Opens the command that FinishCommand closes below. No path between the two may return early,
    // or the command would stay open.
    const int command = undo ? undo->StartCommand(type, POINTER_ID(-1), 0, CAtlString()) : -1;
    const TOOL tool = m_toolManager ? m_toolManager->GetCurrentTool() : TOOL(0);
    CFoliosetNotifier* notifier = document->GetNotifier();
    const PAGE_ID page = model ? model->GetUniquePageID() : PAGE_ID();
    if (notifier)
        notifier->UserAnnotationCreated(page, -1);

    // Ink is announced where its writing group takes it.
    HRESULT added = E_FAIL;
    HRESULT written = S_OK;
    // On this path added keeps its failure value, so the announcement with the real id below is
    // skipped for ink.
    if (IsInkKind(kind) || tool == 14) {
        written = controller->AddGroupableWritingToPage(id, pointer);
    } else if (object->HasAnnotationParent()) {
        CComPtr<IAnnotation4Base> parent = object->GetAnnotationParent();
        CComPtr<IAnnotation4Parent> holder = PageObjects::Query<IAnnotation4Parent>(parent, UUID_IAnnotation4Parent);
        // The graph is replaced by a copy that holds the new object; a graph
        // that cannot be copied leaves the object on the page instead of losing it.
        CComPtr<IAnnotation4Base> copy;
        if (holder && holder->EnclosesAnnotation(object)) {
            // Taken out before cloning, or the copy would carry a duplicate of the object beside
            // the one inserted next. The old graph is thereby left without the new object.
            holder->RemoveAnnotation(object);
            copy = CAnnotationManipulator::CloneAnnotation(parent, WorkingFolder());
        }
        // A graph holds children as a parent, not as a list.
        CComPtr<IAnnotation4Parent> copyHolder = PageObjects::Query<IAnnotation4Parent>(copy, UUID_IAnnotation4Parent);
        if (copyHolder) {
            copyHolder->InsertAnnotation(object, -1);
            // Read before the master list hands out an id for the copy; ReplaceAnnotation is given
            // both.
            const ANNOTATION_ID copyOwnId = PageObjects::IdOf(copy);
            const ANNOTATION_ID copyId = controller->AddToMasterList(copy, true);
            added =
                controller->ReplaceAnnotation(PageObjects::IdOf(parent), copyId, copyOwnId, true, POINTER_ID(-1));
            if (SUCCEEDED(added))
                CAnnotationManipulator::GetDataFromConnections(copy);
        } else {
            // The object must not remain a child of the graph while it also stands on the page by
            // itself.
            if (holder)
                holder->RemoveAnnotation(object);
            added = controller->AddToForeground(id, ON_TOP, nullptr, POINTER_ID(-1));
        }
    } else {
        added = controller->AddToForeground(id, ON_TOP, nullptr, POINTER_ID(-1));
    }
    // A polygon the page refuses (told) is announced as made nowhere.
    if (SUCCEEDED(added) && notifier)
        notifier->UserAnnotationCreated(page, id);
    // Finished even when placing failed, to match the StartCommand above.
    if (undo)
        undo->FinishCommand(command, POINTER_ID(-1));
    // The page's refusal of ink is answered; a polygon's was told.
    return written;
}

void CPolygonCreationLayer::RemoveAnnotationFromParentIfNotEnclosed(IAnnotation4Base* object)
{
    if (!object || !object->HasAnnotationParent())
        return;
    // A parent without the needed interface gives null here, and the object then keeps its parent.
    CComPtr<IAnnotation4Parent> parent =
        PageObjects::Query<IAnnotation4Parent>(object->GetAnnotationParent(), UUID_IAnnotation4Parent);
    if (parent && !parent->EnclosesAnnotation(object))
        parent->RemoveAnnotation(object);
}

void CPolygonCreationLayer::ModifyIfStartedOnGraphAnnotation(IAnnotation4Base* object, tagPOINT& corner)
{
    boost::shared_ptr<INotePageModel> model = m_host ? m_host->GetNotePageModel() : nullptr;
    if (!object || !model)
        return;
    HITTEST hit;
    // Using m_host unchecked is fine here, as the model could only have come from it. The hit is
    // looked for at the corner of the object's box, not at its first vertex.
    CComPtr<IAnnotation4Base> under =
        model->GetForegroundAnnotationByPoint(PointF(static_cast<float>(corner.x), static_cast<float>(corner.y)),
                                              m_host->GetRawZoom(), GRAPH_HIT_MASK, &hit, nullptr);
    if (!under || !PageObjects::Query<IAnnotation4Graph2D>(under, UUID_IAnnotation4Graph2D))
        return;
    CComPtr<IAnnotation4Parent> graph = PageObjects::Query<IAnnotation4Parent>(under, UUID_IAnnotation4Parent);
    // The graph itself decides whether it takes this type; if it refuses, the object stays without
    // a parent and goes straight to the page.
    if (graph && graph->CanActAsParentForAnnotationType(object->GetAnnotationType()))
        graph->InsertAnnotation(object, -1);
}

void CPolygonCreationLayer::InvalidateAnnotation(IAnnotation4Base* object)
{
    IFoliosetDocument* document = Document();
    if (!object || !m_host || !document || !document->GetNotifier())
        return;
    // The redraw area is worked out at the render zoom and reported twice, once as a screen
    // refresh and once as an invalidated page rectangle.
    CRect area = object->get_RedrawRect(true, m_host->GetRenderZoom());
    document->GetNotifier()->RefreshScreen(PageId(), area);
    document->GetNotifier()->PageRectInvalidated(PageId(), &area);
}
