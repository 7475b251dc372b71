#include "HUDLayer.h"

#include "AppPathUtils.h"
#include "AutoUndoCommand.h"
#include "FoliosetNotifier.h"
#include "IDocumentUIState.h"
#include "IFoliosetDocument.h"
#include "INotePageController.h"
#include "INotePageModel.h"
#include "IWhiteboardPageLayerHost.h"
#include "SDFont.h"
#include "SDGraphicsContext.h"
#include "SDImage.h"
#include "SDSolidBrush.h"
#include "SDStringFormat.h"
#include "Scripting.h"

using WhiteboardPage::Contact;

namespace {

const HRESULT kNotConsumed = E_FAIL;
const tagRECT kWholePage = {0, 0, 800, 6000};

const int kAnchorLeft = 4;
const int kAnchorCentre = 5;
const int kAnchorTop = 1;
const int kAnchorBottom = 3;

const PAGE_RECORDING_ACTION kRecordingStarted = PAGE_RECORDING_ACTION(1);
const PAGE_RECORDING_ACTION kRecordingStopped = PAGE_RECORDING_ACTION(2);
const PAGE_RECORDING_ACTION kPlay = PAGE_RECORDING_ACTION(4);
const PAGE_RECORDING_ACTION kStop = PAGE_RECORDING_ACTION(5);
const PAGE_RECORDING_ACTION kPause = PAGE_RECORDING_ACTION(6);
const PAGE_RECORDING_ACTION kRewind = PAGE_RECORDING_ACTION(7);
const PAGE_RECORDING_ACTION kDelete = PAGE_RECORDING_ACTION(8);
const PAGE_RECORDING_ACTION kHideController = PAGE_RECORDING_ACTION(9);

const tagUNDOREDOTYPE kPageRecordingDeleted = tagUNDOREDOTYPE(90);

// Left and top edges inside, right and bottom edges outside.
bool Contains(RectF const& rect, CPoint point)
{
    return point.x >= rect.X && point.x < rect.X + rect.Width && point.y >= rect.Y && point.y < rect.Y + rect.Height;
}

CFoliosetNotifier* NotifierOf(IWhiteboardPageLayerHost* host)
{
    boost::shared_ptr<IFoliosetDocument> document = host ? host->GetDocument() : nullptr;
    return document ? document->GetNotifier() : nullptr;
}

PAGE_ID PageIdOf(IWhiteboardPageLayerHost* host)
{
    boost::shared_ptr<INotePageModel> model = host ? host->GetNotePageModel() : nullptr;
    return model ? model->GetUniquePageID() : PAGE_ID();
}

boost::shared_ptr<SDImage> ResourceImage(const wchar_t* name)
{
    CAtlString folder = CAppPathUtils::GetAppDirectory();
    folder.Replace(L'\\', L'/');
    return SDImage::FromFile(folder + L"/resources/" + name);
}

} // namespace

// --- Items -----------------------------------------------------------------------------

void CHUDLayer::HUDEvent::Invoke(IWhiteboardPageUtilities*)
{
}

void CHUDLayer::HUDRecorderEvent::Invoke(IWhiteboardPageUtilities* host)
{
    IWhiteboardPageLayerHost* page = dynamic_cast<IWhiteboardPageLayerHost*>(host);
    if (CFoliosetNotifier* notifier = NotifierOf(page))
        notifier->PageRecordingAction(m_action);
}

RectF CHUDLayer::HUDObject::GetZoomedLocation(float zoom) const
{
    return RectF(rect.X / zoom, rect.Y / zoom, rect.Width / zoom, rect.Height / zoom);
}

RectF CHUDLayer::HUDMessage::GetZoomedLocation(float zoom) const
{
    const float width = background.GetA() == 0 ? rect.Width / zoom : rect.Width;
    return RectF(rect.X / zoom, rect.Y / zoom, width, rect.Height / zoom);
}

// --- Life ------------------------------------------------------------------------------

CHUDLayer::CHUDLayer(IDocumentUIState* uiState, IWhiteboardPageLayerHost* host,
                     boost::shared_ptr<CPageLayer> const& next)
    : CPageLayer(L"CHUDLayer", host, next), m_documentUIState(uiState)
{
    SetupPageRecordingHUD();
}

CHUDLayer::~CHUDLayer()
{
    ShutDownPageRecordingHUD();
}

void CHUDLayer::SetupPageRecordingHUD()
{
    boost::shared_ptr<IFoliosetDocument> document = m_host ? m_host->GetDocument() : nullptr;
    if (CFoliosetNotifier* notifier = document ? document->GetNotifier() : nullptr) {
        m_listenedDocument = document;
        m_recordingActionConnection = notifier->PageRecordingAction.addEventListener(
            [this](PAGE_RECORDING_ACTION action) { OnPageRecordingEvent(action); }, ListenerPriority::Normal);
        m_pageChangingConnection = notifier->CurrentPageChanging.addEventListener(
            [this](PAGE_ID oldPage, PAGE_ID newPage, bool dual) { OnCurrentPageChanging(oldPage, newPage, dual); },
            ListenerPriority::Normal);
    }
    boost::shared_ptr<INotePageModel> model = m_host ? m_host->GetNotePageModel() : nullptr;
    if (model && !model->GetPageScript().IsEmpty())
        SetupPageRecordingController();
}

void CHUDLayer::ShutDownPageRecordingHUD()
{
    boost::shared_ptr<IFoliosetDocument> document = m_listenedDocument.lock();
    CFoliosetNotifier* notifier = document ? document->GetNotifier() : nullptr;
    if (!notifier)
        return;
    if (m_recordingActionConnection >= 0)
        notifier->PageRecordingAction.removeEventListener(m_recordingActionConnection);
    if (m_pageChangingConnection >= 0)
        notifier->CurrentPageChanging.removeEventListener(m_pageChangingConnection);
    m_recordingActionConnection = m_pageChangingConnection = -1;
}

// The recorder's five buttons in a row centred 50 units above the page's
// bottom: rewind, pause, play, stop, and the delete button raised on the right.
void CHUDLayer::SetupPageRecordingController()
{
    if (m_controllerBuilt)
        return;
    struct Button {
        boost::shared_ptr<SDImage> image;
        boost::shared_ptr<SDImage> pressed;
        PAGE_RECORDING_ACTION action;
        float offsetX;
        float offsetY;
    };
    boost::shared_ptr<SDImage> close = m_host ? m_host->GetCircularCloseButtonImage() : nullptr;
    const Button buttons[] = {
        {ResourceImage(L"rewind_off.png"), ResourceImage(L"rewind_on.png"), kRewind, -86, 0},
        {ResourceImage(L"pause_off.png"), ResourceImage(L"pause_on.png"), kPause, -27, 0},
        {ResourceImage(L"play_off.png"), ResourceImage(L"play_on.png"), kPlay, 28, 0},
        {ResourceImage(L"record_off.png"), ResourceImage(L"record_on.png"), kStop, 87, 0},
        {close, close, kDelete, 120, -36},
    };
    for (const Button& button : buttons) {
        HUDImage& item = m_images[size_t(DisplayImage(button.image, RectF(0, 0, -1, -1), 1.0f))];
        item.pressedImage = button.pressed;
        item.event.reset(new HUDRecorderEvent(button.action));
        item.offsetX = button.offsetX;
        item.offsetY = button.offsetY;
        item.horizontalAnchor = kAnchorCentre;
        item.verticalAnchor = kAnchorBottom;
    }
    m_controllerBuilt = true;
}

// --- Items ------------------------------------------------------------------------------

int CHUDLayer::DisplayMessage(CAtlString text, RectF rect, const Color& textColour, const Color& shadowColour,
                              float fontSize, const Color& background, float value)
{
    m_messages.push_back(HUDMessage(text, rect, textColour, shadowColour, fontSize, background, value));
    InvalidateRect(RectForItem(&m_messages.back()));
    return int(m_messages.size()) - 1;
}

int CHUDLayer::DisplayMessage(CAtlString text, RectF rect, float value)
{
    return DisplayMessage(text, rect, Color(0xFF646464u), Color(0xFFC8C8C8u), 30.0f, Color(0x00000000u), value);
}

int CHUDLayer::DisplayImage(boost::shared_ptr<SDImage> image, RectF rect, float value)
{
    if ((rect.Width < 0 || rect.Height < 0) && image) {
        rect.Width = float(image->GetWidth());
        rect.Height = float(image->GetHeight());
    }
    m_images.push_back(HUDImage(image, rect, value));
    return int(m_images.size()) - 1;
}

void CHUDLayer::ShowText(int index, bool show)
{
    if (index < 0 || index >= int(m_messages.size()))
        return;
    m_messages[size_t(index)].visible = show;
    InvalidateRect(RectForItem(&m_messages[size_t(index)]));
}

void CHUDLayer::ShowImage(int index, bool show)
{
    if (index < 0 || index >= int(m_images.size()))
        return;
    m_images[size_t(index)].visible = show;
    InvalidateRect(RectForItem(&m_images[size_t(index)]));
}

void CHUDLayer::ShowPageRecordingController(bool show)
{
    for (int i = 0; i < int(m_images.size()); ++i) {
        if (i != m_recordingIndicator)
            ShowImage(i, show);
    }
}

bool CHUDLayer::IsPageRecordingControllerVisible() const
{
    if (m_images.empty())
        return false;
    if (m_recordingIndicator != 0)
        return m_images[0].visible;
    return m_images.size() > 1 && m_images[1].visible;
}

bool CHUDLayer::IsMessageShown(int index) const
{
    const HUDMessage* message = GetMessage(index);
    return message && message->visible;
}

CHUDLayer::HUDMessage const* CHUDLayer::GetMessage(int index) const
{
    return index >= 0 && index < int(m_messages.size()) ? &m_messages[size_t(index)] : nullptr;
}

CHUDLayer::HUDImage const* CHUDLayer::GetImage(int index) const
{
    return index >= 0 && index < int(m_images.size()) ? &m_images[size_t(index)] : nullptr;
}

// --- Places ------------------------------------------------------------------------------

float CHUDLayer::RenderZoom()
{
    return m_host ? m_host->GetRenderZoom() : 1.0f;
}

// The item's pixel size divided by the zoom keeps its size on screen;
// anchored items sit at fixed places of the 800-unit page.
RectF CHUDLayer::RectForItem(HUDObject const* item)
{
    if (!item)
        return RectF();
    const float zoom = RenderZoom();
    RectF place = item->GetZoomedLocation(zoom);
    if (item->horizontalAnchor == kAnchorLeft)
        place.X = 50.0f / zoom;
    else if (item->horizontalAnchor == kAnchorCentre)
        place.X = 400.0f - place.Width / 2;
    if (item->verticalAnchor == kAnchorTop) {
        place.Y = 50.0f / zoom;
    } else if (item->verticalAnchor == kAnchorBottom) {
        boost::shared_ptr<INotePageModel> model = m_host ? m_host->GetNotePageModel() : nullptr;
        place.Y = float(model ? model->GetPageHeight() : 0) - place.Height - 50.0f;
    }
    place.X += item->offsetX / zoom;
    place.Y += item->offsetY / zoom;
    return place;
}

void CHUDLayer::InvalidateRect(RectF const& rect)
{
    if (CFoliosetNotifier* notifier = NotifierOf(m_host)) {
        const tagRECT area = {LONG(rect.X), LONG(rect.Y), LONG(rect.X + rect.Width), LONG(rect.Y + rect.Height)};
        notifier->RefreshScreen(PageIdOf(m_host), area);
    }
}

void CHUDLayer::FireWholePageRedraw()
{
    if (CFoliosetNotifier* notifier = NotifierOf(m_host))
        notifier->RefreshScreen(PageIdOf(m_host), kWholePage);
}

CPoint CHUDLayer::ConvertFromDocumentToWindowCoordinates(PointF point)
{
    const float zoom = m_host ? m_host->GetRawZoom() : 1.0f;
    const CRect visible = m_documentUIState ? m_documentUIState->GetVisiblePartOfDocument() : CRect(0, 0, 0, 0);
    const int x = int(zoom * float(visible.left) + point.X);
    const int y = int(zoom * float(visible.top) + point.Y);
    return CPoint(int(float(x) / zoom), int(float(y) / zoom));
}

// --- Painting -----------------------------------------------------------------------------

void CHUDLayer::RefreshBackingStore(const Context& context, const tagRECT& rect)
{
    CPageLayer::RefreshBackingStore(context, rect);
    if (!context)
        return;
    const float zoom = RenderZoom();
    for (const HUDMessage& message : m_messages) {
        if (!message.visible)
            continue;
        SDFont font(CAtlString(L"Arial"), message.fontSize / zoom, SDFontStyleRegular, SDUnitPixel);
        SDStringFormat format(SDSFTypeGenericTypographic);
        format.SetAlignment(SDStringAlignmentNear);
        const RectF place = RectForItem(&message);
        if (message.background.GetA() != 0) {
            SDSolidBrush back(message.background);
            context->FillRectangle(&back, place);
        }
        // A one-pixel drop shadow to the lower right.
        SDSolidBrush shadow(message.shadowColour);
        const RectF shadowPlace(place.X + 1.0f / zoom, place.Y + 1.0f / zoom, place.Width, place.Height);
        context->DrawString(message.text, message.text.GetLength(), &font, shadowPlace, &format, &shadow);
        SDSolidBrush text(message.textColour);
        context->DrawString(message.text, message.text.GetLength(), &font, place, &format, &text);
    }
    for (const HUDImage& item : m_images) {
        if (!item.visible)
            continue;
        const boost::shared_ptr<SDImage>& image = &item == m_pressedItem ? item.pressedImage : item.image;
        if (image)
            context->DrawImage(image, RectForItem(&item));
    }
}

// --- Contacts -------------------------------------------------------------------------------

HRESULT CHUDLayer::OnSingleContactDown(const Context&, Contact const& contact)
{
    if (!IsPageRecordingControllerVisible())
        return kNotConsumed;
    const CPoint point = ConvertFromDocumentToWindowCoordinates(PointF(contact.x, contact.y));
    for (HUDMessage& message : m_messages) {
        if (Contains(RectForItem(&message), point))
            m_pressedItem = &message;
    }
    for (HUDImage& image : m_images) {
        if (Contains(RectForItem(&image), point))
            m_pressedItem = &image;
    }
    if (!m_pressedItem || !m_pressedItem->event || !m_pressedItem->event->HasDownState())
        return kNotConsumed;
    FireWholePageRedraw();
    return S_OK;
}

// A release always goes on down the chain, also the one that clicks a button.
HRESULT CHUDLayer::OnSingleContactUp(const Context&, Contact const& contact)
{
    const CPoint point = ConvertFromDocumentToWindowCoordinates(PointF(contact.x, contact.y));
    if (HUDObject* pressed = m_pressedItem) {
        if (Contains(RectForItem(pressed), point)) {
            boost::shared_ptr<HUDEvent> event = pressed->event;
            if (event)
                event->Invoke(m_host);
        } else {
            m_pressedItem = nullptr;
            FireWholePageRedraw();
        }
    }
    m_pressedItem = nullptr;
    return kNotConsumed;
}

// --- Page recording ---------------------------------------------------------------------------

void CHUDLayer::FireRecordingState(bool playing)
{
    if (CFoliosetNotifier* notifier = NotifierOf(m_host))
        notifier->PageRecorderPlaying(playing);
}

void CHUDLayer::OnPageRecordingEvent(PAGE_RECORDING_ACTION action)
{
    if (!m_host || !m_host->CurrentActivePage())
        return;
    boost::shared_ptr<IFoliosetDocument> document = m_host->GetDocument();
    switch (action) {
    case kRecordingStarted:
        FireRecordingState(true);
        ShowPageRecordingController(false);
        if (m_recordingIndicator < 0)
            m_recordingIndicator = DisplayImage(ResourceImage(L"animation_recording.png"), RectF(5, 5, -1, -1), 1.0f);
        ShowImage(m_recordingIndicator, true);
        if (m_recordingText < 0)
            m_recordingText = DisplayMessage(L"REC", RectF(60, 10, 300, 200), 1.0f);
        ShowText(m_recordingText, true);
        if (document)
            document->CancelCommand(CMD_CANCEL_REASON(5));
        break;
    case kRecordingStopped:
        FireRecordingState(false);
        ShowImage(m_recordingIndicator, false);
        ShowText(m_recordingText, false);
        SetupPageRecordingController();
        ShowPageRecordingController(true);
        if (document)
            document->CancelCommand(CMD_CANCEL_REASON(6));
        break;
    case kPlay:
        FireRecordingState(true);
        Scripting::run_ruby_script("Recorder.play_recording");
        break;
    case kStop:
        Scripting::run_ruby_script("Recorder.stop_recording\nRecorder.rewind_playback");
        FireRecordingState(false);
        break;
    case kPause:
        Scripting::run_ruby_script("Recorder.pause_playback");
        break;
    case kRewind:
        Scripting::run_ruby_script("Recorder.rewind_playback");
        break;
    case kDelete:
        if (document && document->GetUndoRedoManager()) {
            CAutoUndoCommand command(document.get(), kPageRecordingDeleted, POINTER_ID(-1), 0);
            boost::shared_ptr<INotePageController> controller = m_host->GetNotePageController();
            // A page kept as stored keeps its recording (told), and its strip.
            if (controller && FAILED(controller->SetPageScript(CAtlString())))
                break;
        }
        ShowPageRecordingController(false);
        break;
    case kHideController:
        ShowPageRecordingController(false);
        break;
    default:
        break;
    }
    FireWholePageRedraw();
}

void CHUDLayer::OnCurrentPageChanging(PAGE_ID, PAGE_ID, bool)
{
    ShowImage(m_recordingIndicator, false);
    ShowText(m_recordingText, false);
    m_recordingIndicator = -1;
    m_recordingText = -1;
}
