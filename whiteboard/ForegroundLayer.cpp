#include "ForegroundLayer.h"

#include <algorithm>

#include "AnnProp.h"
#include "AnnotationArray.h"
#include "FoliosetNotifier.h"
#include "IAnnotation4List.h"
#include "IAnnotation4Table.h"
#include "IAnnotationBrowserHost.h"
#include "IFlashAnnotation.h"
#include "IFlashPanel.h"
#include "IFoliosetDocument.h"
#include "INotePageModel.h"
#include "IWhiteboardPageLayerHost.h"
#include "LiveInkRefresh.h"
#include "UndoRedoManager.h"
#include "annotationhelper.h"

namespace {

const HRESULT kNotImplemented = static_cast<HRESULT>(0x80004001);
// The undo step of live content ("Active Content").
const tagUNDOREDOTYPE kActiveContentUndo = static_cast<tagUNDOREDOTYPE>(116);

template <class Interface>
CComPtr<Interface> Query(IUnknown* object, const IID& iid)
{
    CComPtr<Interface> result;
    if (object)
        object->QueryInterface(iid, reinterpret_cast<void**>(&result));
    return result;
}

ANNOTATION_ID IdOf(IAnnotation4Base* object)
{
    CLongProp id(PROPID_ANNOTATIONID);
    if (object)
        object->GetProperty(&id);
    return static_cast<ANNOTATION_ID>(id.m_value);
}

} // namespace

CForegroundLayer::CForegroundLayer(IAppWindowInformation* appWindow, boost::shared_ptr<IToolManager> const& tools,
                                   IWhiteboardPageLayerHost* host, boost::shared_ptr<CPageLayer> const& next,
                                   bool layerFlag)
    : CPageLayer(L"CForegroundLayer", host, next), m_appWindow(appWindow), m_toolManager(tools), m_layerFlag(layerFlag),
      m_dragDropLayer(nullptr)
{
    Subscribe();
}

CForegroundLayer::~CForegroundLayer()
{
    UnhookAllAnnotationSinks();
    if (boost::shared_ptr<IFoliosetDocument> document = m_listenedDocument.lock()) {
        if (CFoliosetNotifier* notifier = document->GetNotifier()) {
            if (m_addedListener >= 0)
                notifier->AnnotationAdded.removeEventListener(m_addedListener);
            if (m_deletedListener >= 0)
                notifier->AnnotationDeleted.removeEventListener(m_deletedListener);
            if (m_replacedListener >= 0)
                notifier->AnnotationReplaced.removeEventListener(m_replacedListener);
            if (m_refreshListener >= 0)
                notifier->RefreshScreen.removeEventListener(m_refreshListener);
            if (m_propertyListener >= 0)
                notifier->PropertyChanged.removeEventListener(m_propertyListener);
        }
    }
}

void CForegroundLayer::Subscribe()
{
    boost::shared_ptr<IFoliosetDocument> document = Document();
    CFoliosetNotifier* notifier = document ? document->GetNotifier() : nullptr;
    if (!notifier)
        return;
    m_listenedDocument = document;
    m_addedListener = notifier->AnnotationAdded.addEventListener(
        [this](PAGE_ID page, ANNOTATION_ID id, ULONG index, bool flag, const POINTER_ID&, bool) {
            OnAnnotationAdded(page, id, index, flag);
        },
        ListenerPriority::Normal);
    m_replacedListener = notifier->AnnotationReplaced.addEventListener(
        [this](PAGE_ID page, ANNOTATION_ID replaced, ANNOTATION_ID replacing, ANNOTATION_ID container,
               const POINTER_ID&) { OnAnnotationReplaced(page, replaced, replacing, container); },
        ListenerPriority::Normal);
    m_deletedListener = notifier->AnnotationDeleted.addEventListener(
        [this](PAGE_ID page, ANNOTATION_ID id, ULONG index, bool flag, const POINTER_ID&, bool) {
            OnAnnotationDeleted(page, id, index, flag);
        },
        ListenerPriority::Normal);
    // Whatever else the page repaints may have changed straight on its
    // objects, unnoted by the page.
    m_refreshListener = notifier->RefreshScreen.addEventListener(
        [this](PAGE_ID page, tagRECT rect) {
            if (CLiveInkRefresh::IsRaised() || page != PageId())
                return;
            boost::shared_ptr<INotePageModel> model = m_host->GetNotePageModel();
            if (!model)
                return;
            m_paintIndex.NoteRefresh(*model, rect);
            m_keptPaint.NoteRefresh(*model, rect, m_host->GetRawZoom());
        },
        ListenerPriority::Normal);
    // A property put on an object reaches the page's list of changes; a
    // change made some other way and announced (a table's shade opened at a
    // point) is heard here.
    m_propertyListener = notifier->PropertyChanged.addEventListener(
        [this](PAGE_ID page, ANNOTATION_ID id, const CAnnProp*, const CAnnProp*, const POINTER_ID&) {
            boost::shared_ptr<INotePageModel> model = m_host->GetNotePageModel();
            if (page == PageId() && model)
                m_keptPaint.NotePropertyChanged(*model, id, m_host->GetRawZoom());
        },
        ListenerPriority::Normal);
}

boost::shared_ptr<IFoliosetDocument> CForegroundLayer::Document() const
{
    return m_host ? m_host->GetDocument() : boost::shared_ptr<IFoliosetDocument>();
}

PAGE_ID CForegroundLayer::PageId() const
{
    boost::shared_ptr<INotePageModel> model = m_host ? m_host->GetNotePageModel()
                                                     : boost::shared_ptr<INotePageModel>();
    return model ? model->GetUniquePageID() : PAGE_ID();
}

void CForegroundLayer::SetDragDropLayer(CDragDropLayer* layer)
{
    m_dragDropLayer = layer;
}

// --- Hooking ------------------------------------------------------------------------

void CForegroundLayer::HookupAnnotation(IAnnotation4Base* object)
{
    if (!object)
        return;
    CAnnotationManipulator::ReconnectBrowserDelegate(object);
    const ANNOTATION_ID id = IdOf(object);
    if (CComPtr<IAnnotation4ActiveContent> active =
            Query<IAnnotation4ActiveContent>(object, UUID_IAnnotation4ActiveContent)) {
        m_hooked[id] = true;
        active->RegisterAppRequest(this);
        if (CComPtr<IFlashAnnotation> flash = Query<IFlashAnnotation>(object, UUID_IFlashAnnotation)) {
            flash->HookUpControls(m_appWindow);
            boost::shared_ptr<IFoliosetDocument> document = Document();
            if (CFoliosetNotifier* notifier = document ? document->GetNotifier() : nullptr) {
                RemoveVisiblePartListener(id);
                IFlashAnnotation* movie = flash;
                m_visiblePartListeners[id] = notifier->VisiblePartOfDocumentChanged.addEventListener(
                    [movie](CRect visible) { movie->OnVisibleDocumentChanged(visible); }, ListenerPriority::Normal);
            }
        }
        if (CComPtr<IFlashPanel> panel = Query<IFlashPanel>(object, UUID_IFlashPanel))
            panel->RegisterFlashPanelCallback(this);
        if (CComPtr<IAnnotation4Table> table = Query<IAnnotation4Table>(object, UUID_IAnnotation4Table))
            table->HookUpControls(m_appWindow);
        if (CComPtr<IAnnotationBrowserHost> browser = CAnnotationManipulator::MakeBrowserHost(object))
            browser->HookUpControls(m_appWindow);
        return;
    }
    if (CComPtr<IAnnotation4List> list = Query<IAnnotation4List>(object, UUID_IAnnotation4List)) {
        for (unsigned i = 0; i < list->GetCount(); ++i) {
            CComPtr<IAnnotation4Base> child = list->GetSubAnnotationByIndex(i);
            HookupAnnotation(child);
        }
    }
}

void CForegroundLayer::HookupAllAnnotations()
{
    m_hookedUp = true;
    boost::shared_ptr<INotePageModel> model = m_host ? m_host->GetNotePageModel()
                                                     : boost::shared_ptr<INotePageModel>();
    if (!model)
        return;
    for (unsigned i = 0; i < model->GetForegroundAnnotationCount(); ++i) {
        CComPtr<IAnnotation4Base> object = model->GetForegroundAnnotationByIndex(i);
        HookupAnnotation(object);
    }
}

void CForegroundLayer::RemoveVisiblePartListener(ANNOTATION_ID id)
{
    auto found = m_visiblePartListeners.find(id);
    if (found == m_visiblePartListeners.end())
        return;
    if (boost::shared_ptr<IFoliosetDocument> document = m_listenedDocument.lock()) {
        if (CFoliosetNotifier* notifier = document->GetNotifier())
            notifier->VisiblePartOfDocumentChanged.removeEventListener(found->second);
    }
    m_visiblePartListeners.erase(found);
}

void CForegroundLayer::OnPanelCommand(ANNOTATION_ID panel, CAtlString const& command)
{
    if (m_host)
        m_host->OnPanelCommand(panel, command);
}

void CForegroundLayer::OnPanelVariableChanged(ANNOTATION_ID panel, CAtlString const& name,
                                              CAtlString const& oldValue, CAtlString const& newValue)
{
    if (m_host)
        m_host->OnPanelVariableChanged(panel, name, oldValue, newValue);
}

void CForegroundLayer::UnhookAnnotationSinks(ANNOTATION_ID id)
{
    boost::shared_ptr<INotePageModel> model = m_host ? m_host->GetNotePageModel()
                                                     : boost::shared_ptr<INotePageModel>();
    if (!model)
        return;
    CComPtr<IAnnotation4Base> object = model->FindInMasterList(id);
    if (object) {
        object->GoingOutOfScope();
        CAnnotationManipulator::DisconnectBrowserDelegate(object);
    }
    m_hooked.erase(id);
    if (CComPtr<IAnnotation4ActiveContent> active =
            Query<IAnnotation4ActiveContent>(object, UUID_IAnnotation4ActiveContent)) {
        if (CComPtr<IFlashAnnotation> flash = Query<IFlashAnnotation>(object, UUID_IFlashAnnotation))
            flash->PauseFlashControls();
        else
            active->RegisterAppRequest(nullptr);
    }
    // Also for an object already gone from the page: no listener stays behind.
    RemoveVisiblePartListener(id);
}

void CForegroundLayer::UnhookAllAnnotationSinks()
{
    while (!m_hooked.empty())
        UnhookAnnotationSinks(m_hooked.begin()->first);
    boost::shared_ptr<INotePageModel> model = m_host ? m_host->GetNotePageModel()
                                                     : boost::shared_ptr<INotePageModel>();
    if (model) {
        for (unsigned i = 0; i < model->GetForegroundAnnotationCount(); ++i) {
            CComPtr<IAnnotation4Base> object = model->GetForegroundAnnotationByIndex(i);
            CComPtr<IAnnotation4ActiveContent> active =
                Query<IAnnotation4ActiveContent>(object, UUID_IAnnotation4ActiveContent);
            if (!active)
                continue;
            // The panel outlives this layer on its page: it keeps no call-back.
            if (CComPtr<IFlashPanel> panel = Query<IFlashPanel>(object, UUID_IFlashPanel))
                panel->RegisterFlashPanelCallback(nullptr);
            if (CComPtr<IFlashAnnotation> flash = Query<IFlashAnnotation>(object, UUID_IFlashAnnotation)) {
                flash->PauseFlashControls();
                RemoveVisiblePartListener(IdOf(object));
            } else {
                active->RegisterAppRequest(nullptr);
            }
        }
    }
    while (!m_visiblePartListeners.empty())
        RemoveVisiblePartListener(m_visiblePartListeners.begin()->first);
}

void CForegroundLayer::OnAnnotationAdded(PAGE_ID page, ANNOTATION_ID id, unsigned long, bool)
{
    if (page != PageId())
        return;
    boost::shared_ptr<INotePageModel> model = m_host->GetNotePageModel();
    CComPtr<IAnnotation4Base> object = model ? model->FindInMasterList(id) : CComPtr<IAnnotation4Base>();
    HookupAnnotation(object);
}

void CForegroundLayer::OnAnnotationDeleted(PAGE_ID page, ANNOTATION_ID id, unsigned long, bool)
{
    if (page != PageId())
        return;
    UnhookAnnotationSinks(id);
}

void CForegroundLayer::OnAnnotationReplaced(PAGE_ID page, ANNOTATION_ID oldId, ANNOTATION_ID newId, ANNOTATION_ID)
{
    if (page != PageId())
        return;
    UnhookAnnotationSinks(oldId);
    boost::shared_ptr<INotePageModel> model = m_host->GetNotePageModel();
    CComPtr<IAnnotation4Base> object = model ? model->FindInMasterList(newId) : CComPtr<IAnnotation4Base>();
    HookupAnnotation(object);
}

// --- Call-backs of objects ----------------------------------------------------------

void CForegroundLayer::annotNotifyPropertyChanged(ANNOTATION_ID, PROPERTYID)
{
    boost::shared_ptr<IFoliosetDocument> document = Document();
    if (CFoliosetNotifier* notifier = document ? document->GetNotifier() : nullptr)
        notifier->SelectionChanged(PageId());
}

void CForegroundLayer::annotAddToUndoList(ANNOTATION_ID id, boost::any data, CAtlString text)
{
    boost::shared_ptr<IFoliosetDocument> document = Document();
    if (CUndoRedoManager* undo = document ? document->GetUndoRedoManager() : nullptr)
        undo->AddFullUndo(kActiveContentUndo, id, data, 0, text);
}

void CForegroundLayer::annotSetUndoCheckpoint()
{
    boost::shared_ptr<IFoliosetDocument> document = Document();
    if (CUndoRedoManager* undo = document ? document->GetUndoRedoManager() : nullptr)
        undo->SetCheckpoint();
}

void CForegroundLayer::annotEmptyUndoRedoToCheckpoint()
{
    boost::shared_ptr<IFoliosetDocument> document = Document();
    if (CUndoRedoManager* undo = document ? document->GetUndoRedoManager() : nullptr)
        undo->EmptyUndoRedoHistoryTillLastCheckpoint();
}

void CForegroundLayer::RequestRedraw(unsigned long id)
{
    boost::shared_ptr<INotePageModel> model = m_host ? m_host->GetNotePageModel()
                                                     : boost::shared_ptr<INotePageModel>();
    CComPtr<IAnnotation4Base> object =
        model ? model->FindInMasterList(static_cast<ANNOTATION_ID>(id)) : CComPtr<IAnnotation4Base>();
    if (!object)
        return;
    m_host->InvalidateAnnotation(object);
    if (!CAnnotationManipulator::IsConnected(object))
        return;
    CAnnotationArray connections;
    CAnnotationManipulator::GetConnections(object, connections);
    for (size_t i = 0; i < connections.GetCount(); ++i)
        m_host->InvalidateAnnotation(connections[i]);
}

void CForegroundLayer::RequestRedraw(tagRECT rect)
{
    boost::shared_ptr<IFoliosetDocument> document = Document();
    CFoliosetNotifier* notifier = document ? document->GetNotifier() : nullptr;
    if (!notifier)
        return;
    const PAGE_ID page = PageId();
    notifier->RefreshScreen(page, rect);
    CRect area(rect);
    notifier->PageRectInvalidated(page, &area);
}

void CForegroundLayer::RebuildGraph(CComPtr<IAnnotation4Base>, CComPtr<IAnnotation4Base>, const LabelType_t&) {}

void CForegroundLayer::RebuildGraphTable(CComPtr<IAnnotation4Base> table, const boost::shared_ptr<IMathDataSet>& data)
{
    if (m_host)
        m_host->RegenerateGraphTable(table, data);
}

CComPtr<IAnnotation4Base> CForegroundLayer::annotGetForegroundAnnotationByPoint(PointF point, float zoom,
                                                                                unsigned long long mask, HITTEST* hit)
{
    boost::shared_ptr<INotePageModel> model = m_host ? m_host->GetNotePageModel()
                                                     : boost::shared_ptr<INotePageModel>();
    if (!model)
        return CComPtr<IAnnotation4Base>();
    return model->GetForegroundAnnotationByPoint(point, zoom, mask, hit, nullptr);
}

// --- Painting -----------------------------------------------------------------------

// Objects lie over what the layers below painted, bottom first; each object
// clips and scales itself with the zoom it is given. When only objects put
// on top changed the area, what was painted beneath them is laid back.
void CForegroundLayer::RefreshBackingStore(const Context& context, const tagRECT& invalid)
{
    boost::shared_ptr<INotePageModel> model = m_host ? m_host->GetNotePageModel()
                                                     : boost::shared_ptr<INotePageModel>();
    if (!model || !context) {
        m_keptPaint.Forget();
        if (m_nextLayer)
            m_nextLayer->RefreshBackingStore(context, invalid);
        return;
    }
    const float rawZoom = m_host->GetRawZoom();
    const float renderZoom = m_host->GetRenderZoom();
    const RectF area(float(invalid.left), float(invalid.top), float(invalid.right - invalid.left),
                     float(invalid.bottom - invalid.top));
    std::vector<CForegroundKeptPaint::OnTop> onTop;
    if (!m_dropTarget && m_keptPaint.Lay(context, invalid, rawZoom, *model, onTop)) {
        for (const CForegroundKeptPaint::OnTop& drawn : onTop)
            CForegroundKeptPaint::DrawWithin(context, drawn.within, [&] {
                DrawObject(context, drawn.object, area, rawZoom, renderZoom);
            });
        m_keptPaint.Keep(context, invalid, rawZoom, *model);
        m_paintIndex.NotePainted();
        return;
    }
    // Only the objects whose drawing reaches the area.
    std::vector<unsigned> objects;
    m_paintIndex.ObjectsIn(*model, rawZoom, area, objects);
    if (m_nextLayer)
        m_nextLayer->RefreshBackingStore(context, invalid);
    // The drop target gets its highlight wherever it is; it is not kept.
    if (m_dropTarget) {
        m_keptPaint.Forget();
        const int target = model->GetForegroundAnnotationIndex(m_dropTarget);
        if (target >= 0) {
            objects.push_back(unsigned(target));
            std::sort(objects.begin(), objects.end());
            objects.erase(std::unique(objects.begin(), objects.end()), objects.end());
        }
    }
    for (unsigned i : objects)
        DrawObject(context, model->GetForegroundAnnotationByIndex(i), area, rawZoom, renderZoom);
    if (!m_dropTarget)
        m_keptPaint.Keep(context, invalid, rawZoom, *model);
    m_paintIndex.NotePainted();
}

void CForegroundLayer::DrawObject(const Context& context, IAnnotation4Base* object, const RectF& area, float rawZoom,
                                  float renderZoom)
{
    if (!object)
        return;
    if (m_dropTarget && m_dropTarget == object)
        object->DrawAnnotationHighlight(context, rawZoom);
    if (object->IsVisible()) {
        object->DrawAnnotation(context, area, false, rawZoom);
        object->DrawLink(context, renderZoom);
        object->DrawSound(context, renderZoom);
        object->DrawInformation(context, renderZoom);
        object->DrawDecorators(context, renderZoom);
    }
    object->DrawObjectTag(context, renderZoom);
}

HRESULT CForegroundLayer::OnAppActive(bool active)
{
    const eFlashCmd command = static_cast<eFlashCmd>(active ? 8 : 9);
    boost::shared_ptr<INotePageModel> model = m_host ? m_host->GetNotePageModel()
                                                     : boost::shared_ptr<INotePageModel>();
    if (model) {
        for (unsigned i = 0; i < model->GetForegroundAnnotationCount(); ++i) {
            CComPtr<IAnnotation4Base> object = model->GetForegroundAnnotationByIndex(i);
            if (!object)
                continue;
            if (CAnnotationManipulator::IsFlashOrVideoAnnotation(object)) {
                if (CComPtr<IFlashAnnotation> flash = Query<IFlashAnnotation>(object, UUID_IFlashAnnotation))
                    flash->IssueFlashCommand(command);
            } else if (CComPtr<IAnnotation4Table> table = Query<IAnnotation4Table>(object, UUID_IAnnotation4Table)) {
                table->IssueFlashCommand(command);
            }
        }
    }
    return m_nextLayer ? m_nextLayer->OnAppActive(active) : kNotImplemented;
}
