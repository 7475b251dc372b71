#include "EnhancedFlashLayer.h"

#include <boost/bind/bind.hpp>

#include "AnnProp.h"
#include "FoliosetNotifier.h"
#include "GenPtr.h"
#include "IDragAndDropHostComponent.h"
#include "IDropTargetAnnotation.h"
#include "IFlashAnnotation.h"
#include "IFoliosetDocument.h"
#include "IInjectionHostComponent.h"
#include "ILocalizationHostComponent.h"
#include "INotePageController.h"
#include "INotePageModel.h"
#include "IToolManager.h"
#include "IWhiteboardPageLayerHost.h"
#include "IWindowControlHostComponent.h"
#include "layoutmanager.h"

using namespace boost::placeholders;

namespace {

const int kPageWidth = 800;
const int kWholePageHeight = 6000;

CAtlString Guid(const wchar_t* guid)
{
    return CAtlString(guid);
}

// The movie of an object, when it is a Flash object.
CComPtr<IFlashAnnotation> MovieOf(IAnnotation4Base* object)
{
    CComPtr<IFlashAnnotation> movie;
    if (object)
        object->QueryInterface(UUID_IFlashAnnotation, reinterpret_cast<void**>(&movie.p));
    return movie;
}

} // namespace

CEnhancedFlashLayer::CEnhancedFlashLayer(boost::shared_ptr<IToolManager> const& tools, IDocumentUIState* uiState,
                                         IWhiteboardPageLayerHost* host, boost::shared_ptr<CPageLayer> const& next)
    : CPageLayer(L"CEnhancedFlashLayer", host, next), m_dragDropLayer(nullptr), m_documentUIState(uiState),
      m_toolManager(tools), m_penIntoMovie(false), m_contactDown(false), m_verdictPending(false),
      m_clock([] { return Clock::now(); }), m_lastDropX(0), m_lastDropY(0), m_movieDrag(false)
{
    m_strokeStart = m_clock();
    for (int& id : m_listenerIds)
        id = kNoListener;
    m_lastContact.pointerId = 0;
}

CEnhancedFlashLayer::~CEnhancedFlashLayer()
{
    m_pointCache.RemoveAll();
    removeInjectionListeners();
    removeWindowControlListeners();
    if (m_listenerIds[kDoDragDrop] >= 0) {
        CGenPtr<IDragAndDropHostComponent> dnd(Guid(DRAG_AND_DROP_HOST_GUID));
        if (dnd.get()) {
            dnd->removeDoDragDropListener(m_listenerIds[kDoDragDrop]);
            dnd->removeDoDragScreenSnapperListener(m_listenerIds[kDoDragScreenCapture]);
            dnd->removeSupportedTypeListener(m_listenerIds[kSupportedType]);
        }
    }
    if (m_listenerIds[kGetCurrentLanguage] >= 0) {
        CGenPtr<ILocalizationHostComponent> localization(Guid(LOCALIZATION_HOST_GUID));
        if (localization.get())
            localization->removeOnGetCurrentLanguageListener(m_listenerIds[kGetCurrentLanguage]);
    }
    m_contactContext.reset();
    m_dropTarget.Release();
    m_toolManager.reset();
}

void CEnhancedFlashLayer::SetDragDropLayer(CDragDropLayer* layer)
{
    m_dragDropLayer = layer;
}

// --- The page --------------------------------------------------------------------

INotePageModel* CEnhancedFlashLayer::Model() const
{
    return m_host ? m_host->GetNotePageModel().get() : nullptr;
}

INotePageController* CEnhancedFlashLayer::Controller() const
{
    return m_host ? m_host->GetNotePageController().get() : nullptr;
}

CFoliosetNotifier* CEnhancedFlashLayer::Notifier() const
{
    boost::shared_ptr<IFoliosetDocument> document = m_host ? m_host->GetDocument() : nullptr;
    return document ? document->GetNotifier() : nullptr;
}

PAGE_ID CEnhancedFlashLayer::PageId() const
{
    INotePageModel* model = Model();
    return model ? model->GetUniquePageID() : PAGE_ID();
}

float CEnhancedFlashLayer::RawZoom() const
{
    return m_host ? m_host->GetRawZoom() : 1.0f;
}

void CEnhancedFlashLayer::SetDirty()
{
    if (INotePageController* controller = Controller())
        controller->SetDirty(true);
}

// --- Listener sets -----------------------------------------------------------------

void CEnhancedFlashLayer::addInjectionListeners()
{
    CGenPtr<IInjectionHostComponent> injection(Guid(INJECTION_HOST_GUID));
    if (!injection.get())
        return;
    m_listenerIds[kInjectXML] =
        injection->addInjectXMLListener(boost::bind(&CEnhancedFlashLayer::InjectXML, this, _1, _2, _3, _4, _5));
    m_listenerIds[kInjectText] =
        injection->addInjectTextListener(boost::bind(&CEnhancedFlashLayer::InjectText, this, _1, _2, _3, _4));
    m_listenerIds[kInjectScreenCapture] = injection->addInjectScreenSnapperListener(
        boost::bind(&CEnhancedFlashLayer::InjectScreenSnapper, this, _1, _2, _3, _4));
}

void CEnhancedFlashLayer::addWindowControlListeners()
{
    CGenPtr<IWindowControlHostComponent> window(Guid(WINDOW_CONTROL_HOST_GUID));
    if (!window.get())
        return;
    m_listenerIds[kMove] = window->addonMoveListener(boost::bind(&CEnhancedFlashLayer::OnWndMove, this, _1, _2, _3));
    m_listenerIds[kGetDesktopBounds] =
        window->addgetDesktopBoundsListener(boost::bind(&CEnhancedFlashLayer::OnGetDesktopBounds, this, _1));
    m_listenerIds[kSetSize] =
        window->addonSetSizeListener(boost::bind(&CEnhancedFlashLayer::OnWndSetSize, this, _1, _2, _3));
}

void CEnhancedFlashLayer::addDndListeners()
{
    CGenPtr<IDragAndDropHostComponent> dnd(Guid(DRAG_AND_DROP_HOST_GUID));
    if (!dnd.get())
        return;
    m_listenerIds[kDoDragDrop] =
        dnd->addDoDragDropListener(boost::bind(&CEnhancedFlashLayer::doDragDrop, this, _1, _2, _3));
    m_listenerIds[kDoDragScreenCapture] =
        dnd->addDoDragScreenSnapperListener(boost::bind(&CEnhancedFlashLayer::doDragScreenSnapper, this, _1, _2));
    m_listenerIds[kSupportedType] =
        dnd->addSupportedTypeListener(boost::bind(&CEnhancedFlashLayer::DnDSupportedType, this, _1, _2));
}

void CEnhancedFlashLayer::addLocalizationListeners()
{
    CGenPtr<ILocalizationHostComponent> localization(Guid(LOCALIZATION_HOST_GUID));
    if (!localization.get())
        return;
    m_listenerIds[kGetCurrentLanguage] = localization->addOnGetCurrentLanguageListener(
        boost::bind(&CEnhancedFlashLayer::OnRequestGetCurrentLanguage, this, _1));
}

void CEnhancedFlashLayer::removeInjectionListeners()
{
    CGenPtr<IInjectionHostComponent> injection(Guid(INJECTION_HOST_GUID));
    if (!injection.get())
        return;
    injection->removeInjectXMLListener(m_listenerIds[kInjectXML]);
    injection->removeInjectTextListener(m_listenerIds[kInjectText]);
    injection->removeInjectScreenSnapperListener(m_listenerIds[kInjectScreenCapture]);
}

void CEnhancedFlashLayer::removeWindowControlListeners()
{
    CGenPtr<IWindowControlHostComponent> window(Guid(WINDOW_CONTROL_HOST_GUID));
    if (!window.get())
        return;
    window->removeonMoveListener(m_listenerIds[kMove]);
    window->removegetDesktopBoundsListener(m_listenerIds[kGetDesktopBounds]);
    window->removeonSetSizeListener(m_listenerIds[kSetSize]);
}

// --- Movies and their requests -------------------------------------------------------

CComPtr<IAnnotation4Base> CEnhancedFlashLayer::GetFlashAnnotationByTarget(int playerId)
{
    INotePageModel* model = Model();
    if (!model)
        return CComPtr<IAnnotation4Base>();
    for (unsigned i = 0;; ++i) {
        CComPtr<IAnnotation4Base> object = model->GetForegroundAnnotationByIndex(i);
        if (!object)
            break;
        CComPtr<IFlashAnnotation> movie = MovieOf(object);
        if (movie && movie->GetEnhancedFlashID() == playerId)
            return object;
    }
    return CComPtr<IAnnotation4Base>();
}

void CEnhancedFlashLayer::OnWndMove(int playerId, int dx, int dy)
{
    INotePageModel* model = Model();
    INotePageController* controller = Controller();
    if (!model || !controller)
        return;
    for (unsigned i = 0;; ++i) {
        CComPtr<IAnnotation4Base> object = model->GetForegroundAnnotationByIndex(i);
        if (!object)
            break;
        CComPtr<IFlashAnnotation> movie = MovieOf(object);
        if (!movie || movie->GetEnhancedFlashID() != playerId)
            continue;
        CLongProp id(PROPID_ANNOTATIONID);
        id.m_value = -1;
        object->GetProperty(&id);
        controller->OffsetAnnotation(id.m_value, static_cast<float>(dx), static_cast<float>(dy), RawZoom(),
                                     POINTER_ID(-1));
    }
}

void CEnhancedFlashLayer::OnWndSetSize(int playerId, int, int)
{
    INotePageModel* model = Model();
    if (model) {
        for (unsigned i = 0;; ++i) {
            CComPtr<IAnnotation4Base> object = model->GetForegroundAnnotationByIndex(i);
            if (!object)
                break;
            CComPtr<IFlashAnnotation> movie = MovieOf(object);
            if (!movie || movie->GetEnhancedFlashID() != playerId)
                continue;
            if (CFoliosetNotifier* notifier = Notifier()) {
                notifier->RefreshScreen(PageId(), CRect(0, 0, kPageWidth, kWholePageHeight));
                notifier->InvalidateThumbnail(PageId());
            }
        }
    }
    SetDirty();
}

void CEnhancedFlashLayer::OnGetDesktopBounds(int playerId)
{
    CComPtr<IAnnotation4Base> object = GetFlashAnnotationByTarget(playerId);
    CComPtr<IFlashAnnotation> movie = MovieOf(object);
    INotePageModel* model = Model();
    if (!movie || !model)
        return;
    const RectF desktop(0.0f, 0.0f, static_cast<float>(kPageWidth), static_cast<float>(model->GetPageHeight()));
    RectF position;
    object->get_RawPosition(&position);
    movie->OnSendDesktopBounds(playerId, desktop, position);
}

void CEnhancedFlashLayer::OnRequestGetCurrentLanguage(int playerId)
{
    CComPtr<IFlashAnnotation> movie = MovieOf(GetFlashAnnotationByTarget(playerId));
    if (!movie)
        return;
    IGUILang* language = CBasicLayoutManager::m_pGUILang;
    if (!language)
        language = CBasicLayoutManager::InitLayoutManager(nullptr);
    if (language)
        movie->OnLanguageChanged(language->GetCurrentUserLanguageLocaleCode());
}

// --- Calls passed on unchanged --------------------------------------------------------

HRESULT CEnhancedFlashLayer::OnRButtonDown(POINTER_ID pointer, unsigned flags, PointF point)
{
    return CPageLayer::OnRButtonDown(pointer, flags, point);
}

void CEnhancedFlashLayer::OnDragEnter(FSK_DRAG_TYPE type, const boost::shared_ptr<SDImage>& image, bool flag,
                                      tagPOINT point, bool flag2)
{
    CPageLayer::OnDragEnter(type, image, flag, point, flag2);
}
