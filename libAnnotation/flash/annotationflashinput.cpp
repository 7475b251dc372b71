// CoAnnotationFlash: what happens on the page reaches the movie (mouse,
// keys, pen strokes and tools, selection and page changes, playback and
// dropped files), and what the movie asks of the page through the Flash
// bridge reaches the object.
#include "annotationflash.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <boost/bind/bind.hpp>

#include "GenPtr.h"
#include "IDragAndDropHostComponent.h"
#include "IFlashInterface.h"
#include "ILocalizationHostComponent.h"
#include "IPenHostComponent.h"
#include "IPenLibComponent.h"
#include "IWindowControlHostComponent.h"
#include "PointFilter.h"

using namespace boost::placeholders;

namespace {

const HRESULT kComponentMissing = static_cast<HRESULT>(0x8000000A);

// Listener slots, numbered from 1 as the bridge's connections are.
enum ListenerSlot {
    kSlotEventConsumed = 1,
    kSlotSetTitle = 2,
    kSlotTransparency = 3,
    kSlotSmoothInk = 5,
    kSlotDropSubscribe = 6,
    kSlotDropUnsubscribe = 7,
    kSlotZoomRatio = 8,
    kSlotSetSize = 9,
    kSlotPenSubscribe = 10,
    kSlotPenUnsubscribe = 11,
    kSlotShowBorder = 12,
    kSlotShowTitleBar = 13
};

// The drag host that hears subscriptions, and the one that takes the drag.
IDragAndDropHostComponent* SubscriptionDragHost()
{
    return FindComponent<IDragAndDropHostComponent>(DRAG_AND_DROP_LIB_GUID);
}

IDragAndDropHostComponent* DragHost()
{
    return FindComponent<IDragAndDropHostComponent>(DRAG_AND_DROP_HOST_GUID);
}

long PackPoint(PointF movie)
{
    const int x = static_cast<int>(movie.X + 0.5f);
    const int y = static_cast<int>(movie.Y + 0.5f);
    return static_cast<long>((static_cast<unsigned long>(y) << 16) | (static_cast<unsigned long>(x) & 0xFFFF));
}

QString ToQString(const CAtlString& text)
{
    return QString::fromStdWString(std::wstring(text.GetString()));
}

} // namespace

CAtlString GetFlashTypeFromFSKDragType(FSK_DRAG_TYPE kind)
{
    switch (static_cast<int>(kind)) {
    case 2:
        return CAtlString(L"text");
    case 3:
        return CAtlString(L"path");
    case 4:
        return CAtlString(L"image");
    case 5:
        return CAtlString(L"swf");
    case 6:
        return CAtlString(L"video");
    case 8:
        return CAtlString(L"sound");
    case 9:
        return CAtlString(L"file");
    default:
        return CAtlString(L"other");
    }
}

int& CoAnnotationFlash::ListenerSlotRef(int slot)
{
    return m_listeners[static_cast<size_t>(slot - 1)];
}

void CoAnnotationFlash::MarkDirty()
{
    if (!m_bDirty && m_bPersistenceEnabled)
        m_bDirty = true;
}

// ---------------------------------------------------------------------------
// Coordinates

PointF CoAnnotationFlash::ConvertDocPointToFlashCoordinate(PointF point, float zoom)
{
    const RectF& b = m_boundingRect;
    PointF scaled(point.X * zoom, point.Y * zoom);
    UntransformAroundPoint(scaled, PointF(b.X * zoom + b.Width * zoom / 2.0f, b.Y * zoom + b.Height * zoom / 2.0f));
    return PointF(scaled.X - b.X * zoom, scaled.Y - b.Y * zoom);
}

PointF CoAnnotationFlash::ConvertDocPointToFlashLocalCoordinate(tagPOINT point, float zoom)
{
    const RectF& b = m_boundingRect;
    float fx = zoom, fy = zoom;
    if (m_pFlash != nullptr && !m_pFlash->IsScaleModeSetToNoScale()) {
        fx = b.Width != 0.0f ? float(m_movieSize.cx) / b.Width : 1.0f;
        fy = b.Height != 0.0f ? float(m_movieSize.cy) / b.Height : 1.0f;
    }
    PointF p(float(point.x), float(point.y));
    UntransformAroundPoint(p, PointF(b.X + b.Width / 2.0f, b.Y + b.Height / 2.0f));
    return PointF((p.X - b.X) * fx, (p.Y - b.Y) * fy);
}

PointF CoAnnotationFlash::ConvertFlashPointToDocPoint(float x, float y, float zoom, bool toPage, bool stretched)
{
    const RectF& b = m_boundingRect;
    float fx = zoom, fy = zoom;
    if (stretched || (m_pFlash != nullptr && !m_pFlash->IsScaleModeSetToNoScale())) {
        fx = b.Width != 0.0f ? float(m_movieSize.cx) / b.Width : 1.0f;
        fy = b.Height != 0.0f ? float(m_movieSize.cy) / b.Height : 1.0f;
    }
    PointF p(fx != 0.0f ? x / fx : x, fy != 0.0f ? y / fy : y);
    if (toPage) {
        TransformAroundPoint(p, PointF(b.Width / 2.0f, b.Height / 2.0f));
        p.X += b.X;
        p.Y += b.Y;
    }
    return p;
}

PointF CoAnnotationFlash::UntransformPointInDocCoords(PointF point)
{
    const RectF& b = m_boundingRect;
    UntransformAroundPoint(point, PointF(b.X + b.Width / 2.0f, b.Y + b.Height / 2.0f));
    return point;
}

// ---------------------------------------------------------------------------
// Mouse, keys and activation

void CoAnnotationFlash::SendMouse(unsigned int message, unsigned int flags, PointF point, float zoom)
{
    if (m_pFlash != nullptr)
        m_pFlash->OnFlashWindowMessage(message, flags, PackPoint(ConvertDocPointToFlashCoordinate(point, zoom)));
}

HRESULT CoAnnotationFlash::OnMouseMove(unsigned flags, PointF point, float zoom)
{
    SendMouse(0x200, flags, point, zoom);
    return S_OK;
}

HRESULT CoAnnotationFlash::OnLButtonDown(unsigned flags, PointF point, float zoom)
{
    MarkDirty();
    SendMouse(0x201, flags, point, zoom);
    return S_OK;
}

HRESULT CoAnnotationFlash::OnLButtonUp(unsigned flags, PointF point, float zoom)
{
    MarkDirty();
    SendMouse(0x202, flags, point, zoom);
    return S_OK;
}

void CoAnnotationFlash::OnActivate(bool active, PointF point, float zoom)
{
    SendMouse(6, active ? 2 : 0, point, zoom);
    if (active)
        OnSelected();
    else
        OnUnselected();
}

bool CoAnnotationFlash::OnKeyDown(unsigned a, unsigned b, unsigned, unsigned)
{
    MarkDirty();
    if (m_pFlash != nullptr)
        m_pFlash->OnFlashWindowMessage(0x100, a, static_cast<long>(b));
    return true;
}

bool CoAnnotationFlash::OnKeyUp(unsigned a, unsigned b)
{
    MarkDirty();
    if (m_pFlash != nullptr)
        m_pFlash->OnFlashWindowMessage(0x101, a, static_cast<long>(b));
    return true;
}

bool CoAnnotationFlash::OnChar(tagPOINT point, unsigned ch)
{
    MarkDirty();
    if (m_pFlash != nullptr)
        m_pFlash->OnFlashWindowMessage(
            0x102, ch,
            static_cast<long>((static_cast<unsigned long>(point.y) << 16) | (static_cast<unsigned long>(point.x) & 0xFFFF)));
    return true;
}

// ---------------------------------------------------------------------------
// Pen strokes and tools

void CoAnnotationFlash::OnPenDown(tagPOINT point, CAtlString const& red, CAtlString const& green,
                                  CAtlString const& blue, CAtlString const& width, long tool, long pointer,
                                  long board, float zoom)
{
    MarkDirty();
    if (m_pFlash == nullptr)
        return;
    const PointF q = ConvertDocPointToFlashLocalCoordinate(point, zoom);
    if (m_bSmoothInk) {
        m_pointFilters->StartFilter(q.X, q.Y);
        m_pointFilters->ClearOutputBuffer();
    }
    m_pFlash->OnPenDown(q, red, green, blue, width, tool, pointer, board);
}

void CoAnnotationFlash::OnPenMove(tagPOINT point, long tool, long pointer, long board, float zoom)
{
    if (m_pFlash == nullptr)
        return;
    const PointF q = ConvertDocPointToFlashLocalCoordinate(point, zoom);
    if (!m_bSmoothInk) {
        m_pFlash->OnPenMove(q, tool, pointer, board);
        return;
    }
    m_pointFilters->MoveFilter(q.X, q.Y);
    const std::vector<PointF> output = m_pointFilters->GetOutputBuffer();
    for (const PointF& p : output)
        m_pFlash->OnPenMove(p, tool, pointer, board);
    m_pointFilters->ClearOutputBuffer();
}

void CoAnnotationFlash::OnPenUp(tagPOINT point, long tool, long pointer, long board, float zoom)
{
    MarkDirty();
    if (m_pFlash == nullptr)
        return;
    const PointF q = ConvertDocPointToFlashLocalCoordinate(point, zoom);
    if (!m_bSmoothInk) {
        m_pFlash->OnPenUp(q, tool, pointer, board);
        return;
    }
    m_pointFilters->EndFilter(q.X, q.Y);
    const std::vector<PointF> output = m_pointFilters->GetOutputBuffer();
    if (output.empty()) {
        m_pFlash->OnPenUp(q, tool, pointer, board);
    } else {
        for (size_t i = 0; i + 1 < output.size(); ++i)
            m_pFlash->OnPenMove(output[i], tool, pointer, board);
        m_pFlash->OnPenUp(output.back(), tool, pointer, board);
    }
    m_pointFilters->ClearOutputBuffer();
}

void CoAnnotationFlash::OnPenSelect(CAtlString const& red, CAtlString const& green, CAtlString const& blue,
                                    CAtlString const& width, CAtlString const& alpha, long tool, long pointer,
                                    long board)
{
    MarkDirty();
    if (m_pFlash != nullptr)
        m_pFlash->OnPenSelect(red, green, blue, width, alpha, tool, pointer, board);
}

void CoAnnotationFlash::OnFlashEraser(long pointer, long board)
{
    MarkDirty();
    if (m_pFlash != nullptr)
        m_pFlash->OnFlashEraser(pointer, board);
}

void CoAnnotationFlash::OnFlashNoTool(long pointer, long board)
{
    MarkDirty();
    if (m_pFlash != nullptr)
        m_pFlash->OnFlashNoTool(pointer, board);
}

// ---------------------------------------------------------------------------
// Page and selection notices, playback, language

void CoAnnotationFlash::OnEnter()
{
    if (m_pFlash != nullptr)
        m_pFlash->OnEnter();
}

void CoAnnotationFlash::OnLeave()
{
    if (m_pFlash != nullptr)
        m_pFlash->OnLeave();
}

void CoAnnotationFlash::OnSelected()
{
    if (m_pFlash != nullptr && !m_bSelectionAnnounced) {
        m_pFlash->OnSelected();
        m_bSelectionAnnounced = true;
    }
}

void CoAnnotationFlash::OnUnselected()
{
    if (m_pFlash != nullptr) {
        m_pFlash->OnUnselected();
        m_bSelectionAnnounced = false;
    }
}

void CoAnnotationFlash::OnSendDesktopBounds(int id, RectF desktop, RectF movie)
{
    if (id != m_enhancedFlashId)
        return;
    MarkDirty();
    if (m_pFlash != nullptr)
        m_pFlash->OnSendDesktopBounds(id, desktop, movie);
}

void CoAnnotationFlash::OnFlashMessageHandler(int, CAtlString)
{
    MarkDirty();
}

void CoAnnotationFlash::IssueFlashCommand(eFlashCmd command)
{
    if (m_pFlash == nullptr)
        return;
    switch (static_cast<int>(command)) {
    case 0:
        // A right click in the movie, which opens its menu.
        m_pFlash->OnFlashWindowMessage(0x204, 2, 0x012C012C);
        m_pFlash->ShowFlashMenu();
        break;
    case 1:
        m_pFlash->PauseFlashControl();
        break;
    case 2:
        m_pFlash->Play();
        break;
    case 3:
        m_pFlash->Rewind();
        break;
    case 4:
        m_pFlash->StepForward();
        break;
    case 5:
        m_pFlash->StepBack();
        break;
    case 6:
        m_pFlash->Loop();
        break;
    case 7:
        m_pFlash->ResumeFlashControl();
        break;
    case 8:
        m_pFlash->SetActive(true);
        break;
    case 9:
        m_pFlash->SetActive(false);
        break;
    default:
        break;
    }
}

void CoAnnotationFlash::OnLanguageChanged(CAtlString const& language)
{
    if (ILocalizationHostComponent* localization =
            FindComponent<ILocalizationHostComponent>(LOCALIZATION_HOST_GUID))
        localization->OnLanguageChanged(m_enhancedFlashId, language);
}

// ---------------------------------------------------------------------------
// Bridge listeners

void CoAnnotationFlash::addAnnotationFlashListeners()
{
    if (IDragAndDropHostComponent* drag = SubscriptionDragHost()) {
        ListenerSlotRef(kSlotDropSubscribe) =
            drag->addOnSubscribeListener(boost::bind(&CoAnnotationFlash::DnDSubscribedListener, this, _1, _2));
        ListenerSlotRef(kSlotDropUnsubscribe) =
            drag->addOnUnsubscribeListener(boost::bind(&CoAnnotationFlash::DnDUnsubscribedListener, this, _1, _2));
    }
    if (IPenHostComponent* pen = FindComponent<IPenHostComponent>(PEN_HOST_GUID)) {
        ListenerSlotRef(kSlotEventConsumed) =
            pen->addEventConsumedListener(boost::bind(&CoAnnotationFlash::OnAnnotateOverFlash, this, _1, _2));
        ListenerSlotRef(kSlotSmoothInk) =
            pen->addOnSmoothInkListener(boost::bind(&CoAnnotationFlash::OnSmoothInk, this, _1, _2));
    }
    if (IPenLibComponent* pen = FindComponent<IPenLibComponent>(PEN_LIB_GUID)) {
        ListenerSlotRef(kSlotPenSubscribe) = pen->addOnSubscribeListener(
            [this](int id, CAtlString const type) { OnPenSubscribe(id, type); });
        ListenerSlotRef(kSlotPenUnsubscribe) = pen->addOnUnsubscribeListener(
            [this](int id, CAtlString const type) { OnPenUnsubscribe(id, type); });
    }
    if (IWindowControlHostComponent* window = FindComponent<IWindowControlHostComponent>(WINDOW_CONTROL_HOST_GUID)) {
        ListenerSlotRef(kSlotSetTitle) =
            window->addsetTitleListener(boost::bind(&CoAnnotationFlash::OnWndSetTitle, this, _1, _2));
        // Through the virtual call, so that a derived object's version runs.
        ListenerSlotRef(kSlotTransparency) = window->addonTransparentListener(
            [this](int id, bool transparent, bool clickThrough) { OnWndTransparency(id, transparent, clickThrough); });
        ListenerSlotRef(kSlotZoomRatio) =
            window->addgetZoomRatioListener(boost::bind(&CoAnnotationFlash::OnGetZoomRatio, this, _1));
        ListenerSlotRef(kSlotSetSize) =
            window->addonSetSizeListener(boost::bind(&CoAnnotationFlash::OnWndSetSize, this, _1, _2, _3));
        ListenerSlotRef(kSlotShowBorder) =
            window->addshowBorderListener(boost::bind(&CoAnnotationFlash::SetShowBorder, this, _1, _2));
        ListenerSlotRef(kSlotShowTitleBar) =
            window->addshowTitleBarListener(boost::bind(&CoAnnotationFlash::SetTitleBar, this, _1, _2));
    }
    if (m_pFlash != nullptr)
        m_pFlash->addFlashListeners();
}

void CoAnnotationFlash::removeAnnotationFlashListeners()
{
    // Hands each live connection of the slot to the removal and clears it.
    auto release = [this](int slot, const std::function<void(int)>& remove) {
        int& connection = ListenerSlotRef(slot);
        if (connection >= 0) {
            remove(connection);
            connection = -1;
        }
    };
    if (IDragAndDropHostComponent* drag = SubscriptionDragHost()) {
        release(kSlotDropSubscribe, [drag](int id) { drag->removeOnSubscribeListener(id); });
        release(kSlotDropUnsubscribe, [drag](int id) { drag->removeOnUnsubscribeListener(id); });
    }
    if (IPenHostComponent* pen = FindComponent<IPenHostComponent>(PEN_HOST_GUID)) {
        release(kSlotEventConsumed, [pen](int id) { pen->removeEventConsumedListener(id); });
        release(kSlotSmoothInk, [pen](int id) { pen->removeOnSmoothInkListener(id); });
    }
    if (IPenLibComponent* pen = FindComponent<IPenLibComponent>(PEN_LIB_GUID)) {
        release(kSlotPenSubscribe, [pen](int id) { pen->removeOnSubscribeListener(id); });
        release(kSlotPenUnsubscribe, [pen](int id) { pen->removeOnUnsubscribeListener(id); });
    }
    if (IWindowControlHostComponent* window = FindComponent<IWindowControlHostComponent>(WINDOW_CONTROL_HOST_GUID)) {
        release(kSlotSetTitle, [window](int id) { window->removesetTitleListener(id); });
        release(kSlotTransparency, [window](int id) { window->removeonTransparentListener(id); });
        release(kSlotZoomRatio, [window](int id) { window->removegetZoomRatioListener(id); });
        release(kSlotSetSize, [window](int id) { window->removeonSetSizeListener(id); });
        release(kSlotShowBorder, [window](int id) { window->removeshowBorderListener(id); });
        release(kSlotShowTitleBar, [window](int id) { window->removeshowTitleBarListener(id); });
    }
    if (m_pFlash != nullptr)
        m_pFlash->removeFlashListeners();
}

// ---------------------------------------------------------------------------
// Bridge handlers

void CoAnnotationFlash::DnDSubscribedListener(int id, CAtlString)
{
    if (id == m_enhancedFlashId)
        m_bDropSubscribed = true;
}

void CoAnnotationFlash::DnDUnsubscribedListener(int id, CAtlString type)
{
    if (id != m_enhancedFlashId || type.IsEmpty())
        return;
    m_bDropSubscribed = false;
    m_dropType.Empty();
}

void CoAnnotationFlash::OnAnnotateOverFlash(int id, bool consumed)
{
    if (id == m_enhancedFlashId)
        m_bEventConsumed = consumed;
}

void CoAnnotationFlash::OnSmoothInk(int id, bool on)
{
    if (id != m_enhancedFlashId)
        return;
    MarkDirty();
    m_bSmoothInk = on;
}

void CoAnnotationFlash::OnPenSubscribe(int const& id, CAtlString const&)
{
    if (id == m_enhancedFlashId)
        m_bPenInput = true;
}

void CoAnnotationFlash::OnPenUnsubscribe(int const& id, CAtlString const&)
{
    if (id == m_enhancedFlashId)
        m_bPenInput = false;
}

void CoAnnotationFlash::OnWndSetTitle(int id, CAtlString title)
{
    if (id != m_enhancedFlashId)
        return;
    MarkDirty();
    m_title = title;
}

void CoAnnotationFlash::OnWndTransparency(int id, bool transparent, bool clickThrough)
{
    if (id != m_enhancedFlashId)
        return;
    MarkDirty();
    m_bTransparent = transparent;
    m_bClickThrough = clickThrough;
}

void CoAnnotationFlash::OnGetZoomRatio(int id)
{
    if (id != m_enhancedFlashId)
        return;
    MarkDirty();
    if (m_pFlash != nullptr)
        m_pFlash->OnSendZoomRatio(id, m_fDrawingScale);
}

void CoAnnotationFlash::OnWndSetSize(int id, int width, int height)
{
    if (id != m_enhancedFlashId || m_pFlash == nullptr)
        return;
    MarkDirty();
    const RectF& b = m_boundingRect;
    float fx = 1.0f, fy = 1.0f;
    if (!m_pFlash->IsScaleModeSetToNoScale()) {
        fx = m_movieSize.cx != 0 ? m_fDrawingScale * b.Width / float(m_movieSize.cx) : 1.0f;
        fy = m_movieSize.cy != 0 ? m_fDrawingScale * b.Height / float(m_movieSize.cy) : 1.0f;
    }
    const float w = float(width) * fx;
    const float h = float(height) * fy;
    float left = b.X + b.Width / 2.0f - w / 2.0f;
    float top = b.Y + b.Height / 2.0f - h / 2.0f;
    if (top < 0.0f)
        top = 0.0f;
    if (left + w > 800.0f)
        left = 800.0f - w;
    if (left < 0.0f)
        left = 0.0f;
    put_RawPosition(RectF(left, top, w, h));
    AdviseInvalidateRect(nullptr, true);
}

void CoAnnotationFlash::SetShowBorder(int id, bool show)
{
    if (id == m_enhancedFlashId) {
        MarkDirty();
        m_bShowBorder = show;
    }
    // Another movie's border change may uncover this one: repaint anyway.
    if (m_pFlash != nullptr)
        m_pFlash->ForceInternalInvalidate(m_boundingRect);
    if (m_pRedrawAdvise != nullptr)
        m_pRedrawAdvise->RequestRedraw(CRect(0, 0, 10000, 10000));
}

void CoAnnotationFlash::SetTitleBar(int id, bool show)
{
    if (id != m_enhancedFlashId)
        return;
    MarkDirty();
    m_bShowTitleBar = show;
    m_fBarOffset = show ? 5.0f : 0.0f;
}

// ---------------------------------------------------------------------------
// Drag and drop

HRESULT CoAnnotationFlash::OnDragEnter(FSK_DRAG_TYPE kind, tagPOINT const&, float)
{
    IDragAndDropHostComponent* drag = DragHost();
    if (drag == nullptr)
        return kComponentMissing;
    drag->DragDropEnter(m_enhancedFlashId, CAtlString(), GetFlashTypeFromFSKDragType(kind));
    return S_OK;
}

HRESULT CoAnnotationFlash::OnDragOver(tagPOINT const& point, float zoom)
{
    IDragAndDropHostComponent* drag = DragHost();
    if (drag == nullptr || m_pFlash == nullptr)
        return kComponentMissing;
    const PointF q = ConvertDocPointToFlashLocalCoordinate(point, zoom);
    drag->DragDropOver(m_enhancedFlashId, static_cast<int>(q.X), static_cast<int>(q.Y));
    return S_OK;
}

HRESULT CoAnnotationFlash::OnDragLeave()
{
    IDragAndDropHostComponent* drag = DragHost();
    if (drag == nullptr)
        return kComponentMissing;
    drag->DragDropLeave(m_enhancedFlashId);
    return S_OK;
}

HRESULT CoAnnotationFlash::OnDragDrop(FSK_DRAG_TYPE, COrvelFilePathArray const& files, tagPOINT const& point,
                                      float zoom)
{
    MarkDirty();
    OnDragOver(point, zoom);
    if (m_bDropTypeKnown && m_dropType != L"none" && m_dropType != L"init")
        return DropFilesOnTarget(files);
    m_bFilesWaiting = true;
    EmptyStagingFolder();
    m_waitingFiles.RemoveAll();
    if (m_dropType != L"none") {
        const QString staging = ToQString(m_stagingFolder.GetDirectoryPathString());
        QDir().mkpath(staging);
        for (size_t i = 0; i < files.GetCount(); ++i) {
            const QString source = ToQString(files[i].GetFilePathString());
            const QString copy = QDir(staging).filePath(QFileInfo(source).fileName());
            QFile::remove(copy);
            if (QFile::copy(source, copy))
                m_waitingFiles.Add(COrvelFilePath(CAtlString(copy.toStdWString().c_str())));
        }
    }
    return kComponentMissing;
}

bool CoAnnotationFlash::SupportsDnDType(FSK_DRAG_TYPE)
{
    return m_bDropSubscribed;
}

bool CoAnnotationFlash::IsDragAndDropAware()
{
    return m_bDropSubscribed;
}

bool CoAnnotationFlash::isFlashAreaWaitingForDrop(CAtlString& type, COrvelFilePathArray& files)
{
    m_dropType = type;
    m_bDropTypeKnown = true;
    if (!m_bFilesWaiting)
        return false;
    m_bFilesWaiting = false;
    for (size_t i = 0; i < m_waitingFiles.GetCount(); ++i)
        files.Add(m_waitingFiles[i]);
    if (type == L"init" || type == L"none")
        return true;
    return FAILED(DropFilesOnTarget(m_waitingFiles));
}

HRESULT CoAnnotationFlash::DropFilesOnTarget(COrvelFilePathArray const& files)
{
    IDragAndDropHostComponent* drag = DragHost();
    if (drag == nullptr)
        return kComponentMissing;
    for (size_t i = 0; i < files.GetCount(); ++i) {
        CAtlString data, dataType;
        const HRESULT hr = createAnnInfoForFlash(files[i], data, dataType);
        if (FAILED(hr)) {
            drag->DragDropLeave(m_enhancedFlashId);
            return hr;
        }
        drag->DragDropDrop(m_enhancedFlashId, data, dataType);
    }
    return S_OK;
}
