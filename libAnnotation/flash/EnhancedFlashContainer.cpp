#include "EnhancedFlashContainer.h"

#include "EnhancedFlash.h"
#include "GenPtr.h"
#include "IAnnotation4Base.h"
#include "IFlashAnnotation.h"
#include "IFlashCommunicationComponent.h"
#include "IMessageHostComponent.h"
#include "IORVELInkRecognizer.h"
#include "IPenHostComponent.h"
#include "IPenTrayHostComponent.h"
#include "IPersistenceHostComponent.h"
#include "ITextRecognitionHostComponent.h"
#include "IWindowControlHostComponent.h"
#include "SDBitmap.h"
#include "UTFUtils.h"
#include "VOInkRecognizer.h"

namespace {

// The event codes a movie tells pen and pen-tray events apart by.
enum BoardEventCode { kPenDown = 1, kPenMove = 2, kPenUp = 3, kPenSelect = 4, kNoTool = 5, kEraser = 6 };
// The tool codes of the eraser and of no tool.
const int kEraserTool = 1;
const int kNoToolCode = 0;
// The message ids of the recognition answers.
const int kRecognizedText = 18;
const int kRecognizedTextOptions = 19;
// The pen's pressure is not measured.
const float kPressure = 0.0f;

// The component's interface, looked up afresh at every use; null when the
// registry has no usable component under the GUID.
template <class I>
I* HostComponent(const wchar_t* guid)
{
    CGenPtr<I> component;
    if (!component.QueryInterface(CAtlString(guid)))
        return nullptr;
    return component.get();
}

int Number(CAtlString const& text)
{
    return _wtoi(text.GetString());
}

CRGBColour Colour(CAtlString const& red, CAtlString const& green, CAtlString const& blue)
{
    return CRGBColour(Number(red), Number(green), Number(blue));
}

} // namespace

CEnhancedFlashContainer::CEnhancedFlashContainer(IFlashAnnotation* flash)
    : m_bNumericHandwriting(false),
      m_pFlash(flash),
      m_backgroundColor(0xFFFFFF),
      m_transparentColor(0xFFFFFF),
      m_bNoScale(false),
      m_bTransparentColorSet(false),
      m_bActive(true),
      m_setVariableListener(-1),
      m_openSessionListener(-1),
      m_addStrokeListener(-1),
      m_getTextListener(-1),
      m_getTextOptionsListener(-1),
      m_setStateListener(-1),
      m_transparentColorListener(-1),
      m_noScaleListener(-1)
{
}

CEnhancedFlashContainer::~CEnhancedFlashContainer()
{
    removeFlashListeners();
}

void CEnhancedFlashContainer::SetActive(bool active)
{
    m_bActive = active;
}

bool CEnhancedFlashContainer::IsScaleModeSetToNoScale()
{
    return m_bNoScale;
}

boost::shared_ptr<SDBitmap> CEnhancedFlashContainer::GetFlashSnapshotAsSDBitmapPtr(bool)
{
    return boost::shared_ptr<SDBitmap>();
}

void CEnhancedFlashContainer::SetParentInvalid()
{
    m_pFlash = nullptr;
}

int CEnhancedFlashContainer::GetEnhancedFlashID()
{
    return m_pFlash ? m_pFlash->GetEnhancedFlashID() : -1;
}

void CEnhancedFlashContainer::InitializeEnhancedFlash()
{
    const int player = GetEnhancedFlashID();
    SetVariable(player, CAtlString(L"EnhancedFlashAwareHost"), CAtlString(L"true"));
    SetVariable(player, CAtlString(L"EnhancedFlashAwareHostLibraryVersion"), EnhancedFlash::GetFlashLibraryVersion());
}

HRESULT CEnhancedFlashContainer::FSCommandHandler(CAtlStringA const& command, CAtlStringA const& arguments)
{
    if (IFlashCommunicationComponent* bridge = HostComponent<IFlashCommunicationComponent>(FLASH_COMMUNICATION_GUID))
        bridge->FSCommand(GetEnhancedFlashID(), CAtlString(command), CAtlString(arguments));
    // The bridge registers the movie for persistence with this command; the
    // movie then gets its saved state.
    if (command.Find("register") >= 0 && arguments.Find("PersistenceDispatch") >= 0)
        HandleInitialPersistenceState(arguments);
    return 1;
}

void CEnhancedFlashContainer::blockFlashListeners()
{
}

void CEnhancedFlashContainer::unblockFlashListeners()
{
}

bool CEnhancedFlashContainer::isTransparent()
{
    if (m_pFlash && m_pFlash->IsTransparent())
        return true;
    return m_bTransparentColorSet;
}

bool CEnhancedFlashContainer::IsPixelTransparent(PointF point)
{
    boost::shared_ptr<SDBitmap> snapshot = GetFlashSnapshotAsSDBitmapPtr(false);
    if (!snapshot)
        return false;
    Color pixel(0xFF000000);
    if (snapshot->GetPixel(static_cast<int>(point.X), static_cast<int>(point.Y), &pixel) != S_OK)
        return false;
    return pixel.GetValue() == Color::FromCOLORREF(m_transparentColor, 255).GetValue();
}

// --- Pen and pen tray -------------------------------------------------------

void CEnhancedFlashContainer::OnPenDown(PointF point, CAtlString const& red, CAtlString const& green,
                                        CAtlString const& blue, CAtlString const& width, long tool, long pointer,
                                        long board)
{
    if (!m_pFlash)
        return;
    if (IPenHostComponent* pen = HostComponent<IPenHostComponent>(PEN_HOST_GUID))
        pen->OnPenDown(GetEnhancedFlashID(), point.X, point.Y, kPressure, Colour(red, green, blue), Number(width),
                       CBoardIDData(kPenDown, pointer, board, tool));
}

void CEnhancedFlashContainer::OnPenMove(PointF point, long tool, long pointer, long board)
{
    if (!m_pFlash)
        return;
    if (IPenHostComponent* pen = HostComponent<IPenHostComponent>(PEN_HOST_GUID))
        pen->OnPenMove(GetEnhancedFlashID(), point.X, point.Y, kPressure, CBoardIDData(kPenMove, pointer, board, tool));
}

void CEnhancedFlashContainer::OnPenUp(PointF point, long tool, long pointer, long board)
{
    if (!m_pFlash)
        return;
    if (IPenHostComponent* pen = HostComponent<IPenHostComponent>(PEN_HOST_GUID))
        pen->OnPenUp(GetEnhancedFlashID(), point.X, point.Y, kPressure, CBoardIDData(kPenUp, pointer, board, tool));
}

void CEnhancedFlashContainer::OnPenSelect(CAtlString const& red, CAtlString const& green, CAtlString const& blue,
                                          CAtlString const& width, CAtlString const& opacity, long tool,
                                          long pointer, long board)
{
    if (!m_pFlash)
        return;
    if (IPenTrayHostComponent* tray = HostComponent<IPenTrayHostComponent>(PEN_TRAY_HOST_GUID)) {
        // A pen fills with its own colour.
        const CRGBColour colour = Colour(red, green, blue);
        tray->OnPenSelect(GetEnhancedFlashID(), colour, Number(width), colour, Number(opacity),
                          CBoardIDData(kPenSelect, pointer, board, tool));
    }
}

void CEnhancedFlashContainer::OnFlashNoTool(long pointer, long board)
{
    if (!m_pFlash)
        return;
    if (IPenTrayHostComponent* tray = HostComponent<IPenTrayHostComponent>(PEN_TRAY_HOST_GUID))
        tray->OnNoTool(GetEnhancedFlashID(), CBoardIDData(kNoTool, pointer, board, kNoToolCode));
}

void CEnhancedFlashContainer::OnFlashEraser(long pointer, long board)
{
    if (!m_pFlash)
        return;
    if (IPenTrayHostComponent* tray = HostComponent<IPenTrayHostComponent>(PEN_TRAY_HOST_GUID))
        tray->OnEraser(GetEnhancedFlashID(), CBoardIDData(kEraser, pointer, board, kEraserTool));
}

// --- Window control and messages -------------------------------------------

void CEnhancedFlashContainer::OnSendDesktopBounds(int playerId, RectF desktop, RectF movie)
{
    if (playerId != GetEnhancedFlashID())
        return;
    if (IWindowControlHostComponent* window = HostComponent<IWindowControlHostComponent>(WINDOW_CONTROL_HOST_GUID))
        window->sendDesktopBounds(playerId, desktop, movie);
}

void CEnhancedFlashContainer::OnSendZoomRatio(int playerId, float ratio)
{
    if (playerId != GetEnhancedFlashID())
        return;
    if (IWindowControlHostComponent* window = HostComponent<IWindowControlHostComponent>(WINDOW_CONTROL_HOST_GUID))
        window->sendZoomRatio(playerId, ratio);
}

void CEnhancedFlashContainer::OnEnter()
{
    if (IWindowControlHostComponent* window = HostComponent<IWindowControlHostComponent>(WINDOW_CONTROL_HOST_GUID))
        window->onEnter(GetEnhancedFlashID());
}

void CEnhancedFlashContainer::OnLeave()
{
    if (IWindowControlHostComponent* window = HostComponent<IWindowControlHostComponent>(WINDOW_CONTROL_HOST_GUID))
        window->onLeave(GetEnhancedFlashID());
}

void CEnhancedFlashContainer::OnSelected()
{
    if (IWindowControlHostComponent* window = HostComponent<IWindowControlHostComponent>(WINDOW_CONTROL_HOST_GUID))
        window->onSelected(GetEnhancedFlashID());
}

void CEnhancedFlashContainer::OnUnselected()
{
    if (IWindowControlHostComponent* window = HostComponent<IWindowControlHostComponent>(WINDOW_CONTROL_HOST_GUID))
        window->onUnselected(GetEnhancedFlashID());
}

void CEnhancedFlashContainer::OnSendHostMessage(CAtlString const& text)
{
    if (IMessageHostComponent* message = HostComponent<IMessageHostComponent>(MESSAGE_HOST_GUID))
        message->onSendHostMessage(GetEnhancedFlashID(), text);
}

void CEnhancedFlashContainer::OnWndTransparentColor(int playerId, int red, int green, int blue, bool)
{
    if (!m_pFlash || playerId != GetEnhancedFlashID())
        return;
    m_bTransparentColorSet = true;
    m_transparentColor = COLORREF(red & 0xFF) | (COLORREF(green & 0xFF) << 8) | (COLORREF(blue & 0xFF) << 16);
}

void CEnhancedFlashContainer::onWndSetScaleMode(int playerId, bool noScale)
{
    if (playerId == GetEnhancedFlashID())
        m_bNoScale = noScale;
}

// --- Persistence -------------------------------------------------------------

void CEnhancedFlashContainer::OnWriteState()
{
    if (IPersistenceHostComponent* persistence = HostComponent<IPersistenceHostComponent>(PERSISTENCE_HOST_GUID))
        persistence->OnWriteState(GetEnhancedFlashID());
}

void CEnhancedFlashContainer::OnRestoreInitialState()
{
    if (IPersistenceHostComponent* persistence = HostComponent<IPersistenceHostComponent>(PERSISTENCE_HOST_GUID))
        persistence->OnRestoreInitial(GetEnhancedFlashID());
}

void CEnhancedFlashContainer::OnSetState(CAtlString const& state, CAtlString const& resources)
{
    if (IPersistenceHostComponent* persistence = HostComponent<IPersistenceHostComponent>(PERSISTENCE_HOST_GUID))
        persistence->SetState(GetEnhancedFlashID(), state, resources);
}

int CEnhancedFlashContainer::HandleInitialPersistenceState(CAtlStringA const&)
{
    if (!m_pFlash)
        return 0;
    SetPersistanceData();
    return 1;
}

bool CEnhancedFlashContainer::SetPersistanceData()
{
    if (!m_pFlash)
        return false;
    CAtlString state;
    CAtlString resources;
    if (!m_pFlash->GetRestoreData(state, resources))
        return false;
    OnSetState(state, resources);
    return true;
}

void CEnhancedFlashContainer::HandlePersistSetState(int playerId, CAtlString state, CAtlString resources)
{
    if (playerId == GetEnhancedFlashID())
        StorePersistanceData(state, resources);
}

void CEnhancedFlashContainer::StorePersistanceData(CAtlString const& state, CAtlString const& resources)
{
    if (m_pFlash)
        m_pFlash->StorePersistanceData(state, resources);
}

// --- Bridge listeners --------------------------------------------------------

void CEnhancedFlashContainer::addFlashListeners()
{
    if (IFlashCommunicationComponent* bridge = HostComponent<IFlashCommunicationComponent>(FLASH_COMMUNICATION_GUID))
        m_setVariableListener = bridge->addSetVariableListener(
            [this](int player, CAtlString const target, CAtlString const value) { SetVariable(player, target, value); });
    if (ITextRecognitionHostComponent* text =
            HostComponent<ITextRecognitionHostComponent>(TEXT_RECOGNITION_HOST_GUID)) {
        m_openSessionListener =
            text->addOpenSessionListener([this](int player, int time) { OnTextOpenSession(player, time); });
        m_getTextListener = text->addGetTextListener([this](int player, int time) { OnTextGetText(player, time); });
        m_getTextOptionsListener =
            text->addGetTextOptionsListener([this](int player, int time) { OnTextGetTextOptions(player, time); });
        m_addStrokeListener = text->addAddStrokeListener(
            [this](int player, int time, int count, CAtlString points) { OnTextAddStroke(player, time, count, points); });
    }
    if (IPersistenceHostComponent* persistence = HostComponent<IPersistenceHostComponent>(PERSISTENCE_HOST_GUID))
        m_setStateListener = persistence->addOnSetStateListener(
            [this](int player, CAtlString state, CAtlString resources) { HandlePersistSetState(player, state, resources); });
    if (IWindowControlHostComponent* window = HostComponent<IWindowControlHostComponent>(WINDOW_CONTROL_HOST_GUID)) {
        m_transparentColorListener = window->addonTransparentColorListener(
            [this](int player, int red, int green, int blue, bool flag) { OnWndTransparentColor(player, red, green, blue, flag); });
        m_noScaleListener = window->addsetScaleModeToNoScaleListener(
            [this](int player, bool noScale) { onWndSetScaleMode(player, noScale); });
    }
}

namespace {

// Gives one listener back, once.
template <class Component, class Remove>
void TakeBack(Component* component, int& id, Remove remove)
{
    if (id >= 0)
        (component->*remove)(id);
    id = -1;
}

} // namespace

void CEnhancedFlashContainer::removeFlashListeners()
{
    if (IFlashCommunicationComponent* bridge = HostComponent<IFlashCommunicationComponent>(FLASH_COMMUNICATION_GUID))
        TakeBack(bridge, m_setVariableListener, &IFlashCommunicationComponent::removeSetVariableListener);
    if (ITextRecognitionHostComponent* text =
            HostComponent<ITextRecognitionHostComponent>(TEXT_RECOGNITION_HOST_GUID)) {
        TakeBack(text, m_openSessionListener, &ITextRecognitionHostComponent::removeOpenSessionListener);
        TakeBack(text, m_addStrokeListener, &ITextRecognitionHostComponent::removeAddStrokeListener);
        TakeBack(text, m_getTextListener, &ITextRecognitionHostComponent::removeGetTextListener);
        TakeBack(text, m_getTextOptionsListener, &ITextRecognitionHostComponent::removeGetTextOptionsListener);
    }
    if (IPersistenceHostComponent* persistence = HostComponent<IPersistenceHostComponent>(PERSISTENCE_HOST_GUID))
        TakeBack(persistence, m_setStateListener, &IPersistenceHostComponent::removeOnSetStateListener);
    if (IWindowControlHostComponent* window = HostComponent<IWindowControlHostComponent>(WINDOW_CONTROL_HOST_GUID)) {
        TakeBack(window, m_transparentColorListener, &IWindowControlHostComponent::removeonTransparentColorListener);
        TakeBack(window, m_noScaleListener, &IWindowControlHostComponent::removesetScaleModeToNoScaleListener);
    }
}

// --- Handwriting recognition ---------------------------------------------------

void CEnhancedFlashContainer::OnTextOpenSession(int playerId, int)
{
    if (playerId != GetEnhancedFlashID())
        return;
    if (!m_recognizer)
        m_recognizer.reset(MakeRecognizer());
    if (!m_recognizer)
        return;
    m_recognizer->OpenSession(false, false);
}

IORVELInkRecognizer* CEnhancedFlashContainer::MakeRecognizer()
{
    return CreateMultiLanguageInkRecognizer(true);
}

void CEnhancedFlashContainer::OnTextAddStroke(int playerId, int, int, CAtlString points)
{
    if (playerId != GetEnhancedFlashID() || !m_recognizer)
        return;
    CAtlArray<PointF> stroke;
    getPointsFromString(stroke, points, 0);
    m_recognizer->AddStroke(stroke);
}

void CEnhancedFlashContainer::OnTextGetText(int playerId, int timestamp)
{
    SendRecognition(playerId, timestamp, false);
}

void CEnhancedFlashContainer::OnTextGetTextOptions(int playerId, int timestamp)
{
    SendRecognition(playerId, timestamp, true);
}

void CEnhancedFlashContainer::SendRecognition(int playerId, int timestamp, bool options)
{
    if (playerId != GetEnhancedFlashID() || !m_recognizer)
        return;
    CAtlArray<CAtlString> answers;
    m_recognizer->GetAnswers(answers);
    m_recognizer->CloseSession();
    if (options && m_bNumericHandwriting) {
        for (size_t i = 0; i < answers.GetCount(); ++i)
            answers[i] = NumericAnswer(answers[i]);
    }
    ITextRecognitionHostComponent* text = HostComponent<ITextRecognitionHostComponent>(TEXT_RECOGNITION_HOST_GUID);
    if (!text)
        return;
    const int count = static_cast<int>(answers.GetCount());
    CAtlString* first = count > 0 ? &answers[0] : nullptr;
    if (options)
        text->onRecognizedTextOptions(GetEnhancedFlashID(), kRecognizedTextOptions, timestamp, count, first);
    else
        text->onRecognizedText(GetEnhancedFlashID(), kRecognizedText, timestamp, count, first);
}

CAtlString CEnhancedFlashContainer::NumericAnswer(CAtlString const& answer)
{
    if (answer.CompareNoCase(L"o") == 0)
        return CAtlString(L"0");
    if (answer == L"I")
        return CAtlString(L"1");
    if (answer == L"g" || answer == L"q")
        return CAtlString(L"9");
    return answer;
}

void CEnhancedFlashContainer::getPointsFromString(CAtlArray<PointF>& points, CAtlString const& text, int)
{
    CAtlArray<float> numbers;
    const int length = text.GetLength();
    int start = 0;
    while (start <= length) {
        int end = text.Find(L',', start);
        if (end < 0)
            end = length;
        if (end > start)
            numbers.Add(_wcstof(text.Mid(start, end - start).GetString()));
        start = end + 1;
    }
    for (size_t i = 0; i < numbers.GetCount(); i += 2) {
        const float y = i + 1 < numbers.GetCount() ? numbers[i + 1] : 0.0f;
        points.Add(PointF(numbers[i], y));
    }
}
