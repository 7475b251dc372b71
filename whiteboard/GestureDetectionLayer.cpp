/*
 * Sorts the page's contacts between gesture recognition and the next layer of the chain. Contacts
 * of the selection tool that the next layer wants as gestures go as frames to the page's gesture
 * controller, and the rest are passed on. The controller calls back with its input stream, and
 * through the main-thread gate each annotation's recognizer, then the device's two page
 * recognizers, are run on it; recognizers are made on first use and kept by device. Leaving the
 * page tears down host, controller, recognizers and chain, and a call into the controller or a
 * recognizer can bring that about, so these members are tested again afterwards.
 */
#include "GestureDetectionLayer.h"

#include <boost/bind/bind.hpp>
#include <boost/weak_ptr.hpp>

#include "AnnProp.h"
#include "AnnotationArray.h"
#include "AnnotationGestureObject.h"
#include "FoliosetNotifier.h"
#include "GSFSwipe.h"
#include "GSFTap.h"
#include "GSFTapHold.h"
#include "GSTwoTap.h"
#include "Gesture.h"
#include "GestureController.h"
#include "GestureInputStream.h"
#include "GestureOutputStream.h"
#include "GestureSettings.h"
#include "IDocumentUIState.h"
#include "IFoliosetDocument.h"
#include "INotePageController.h"
#include "INotePageModel.h"
#include "IToolManager.h"
#include "IWhiteboardPageLayerHost.h"
#include "PageObjectProperties.h"
#include "PreparedGraphicsContext.h"
#include "WbPageGestureObject.h"
#include "annotationhelper.h"

using WhiteboardPage::Contact;
using WhiteboardPage::ContactList;

namespace {

const ListenerPriority::PriorityValue kListenerPriority = ListenerPriority::PriorityValue(3);
const LONG kLockedInPlace = 30;
const ANNOTATION_TYPE kGraph2D = ANNOTATION_TYPE(31);

// The device is the low byte of the pointer id: pointers 0x0101 and 0x0201 both belong to device
// 1, pointer 0x0102 to device 2. The result lies in 0 to 255, so it never meets the -1 that an
// input stream uses for no particular device.
int DeviceOf(POINTER_ID pointer)
{
    return static_cast<int>(static_cast<uint32_t>(pointer) & 0xFFu);
}

} // namespace

// --- The page as the gesture objects see it -------------------------------------

boost::shared_ptr<INotePageModel> CGestureDetectionLayer::CPageUtilities::GetNotePageModel()
{
    // Gesture objects are handed a pointer to this adapter, while the layer's host becomes null at
    // teardown. Each accessor therefore has an answer for that state: an empty pointer, a zoom of
    // 1, or the point as it came.
    return m_layer.m_host ? m_layer.m_host->GetNotePageModel() : boost::shared_ptr<INotePageModel>();
}

float CGestureDetectionLayer::CPageUtilities::GetRenderZoom()
{
    return m_layer.m_host ? m_layer.m_host->GetRenderZoom() : 1.0f;
}

PointF CGestureDetectionLayer::CPageUtilities::ConvertFromWindowToDocumentCoordinates(const CPoint& window)
{
    if (!m_layer.m_host)
        return PointF(float(window.x), float(window.y));
    // The host alone knows scroll and zoom; without it, above, a window point (10, 20) comes back
    // as (10.0, 20.0).
    return m_layer.m_host->ConvertFromWindowToDocumentCoordinates(window);
}

boost::shared_ptr<INotePageSelection> CGestureDetectionLayer::CPageUtilities::GetAllUsersSelPtr()
{
    return m_layer.m_host ? m_layer.m_host->GetAllUsersSelPtr() : boost::shared_ptr<INotePageSelection>();
}

// --- Construction and teardown -----------------------------------------------------

CGestureDetectionLayer::CGestureDetectionLayer(boost::shared_ptr<IToolManager> const& tools,
                                               IDocumentUIState* uiState, IWhiteboardPageLayerHost* host,
                                               boost::shared_ptr<CPageLayer> const& next)
    : CPageLayer(L"CGestureDetectionLayer", host, next),
      m_documentUIState(uiState),
      m_mainThreadGate(host),
      m_toolManager(tools),
      m_pageChangingListener(-1),
      m_propertyChangedListener(-1),
      m_pageUtilities(*this)
{
    using GestureSettings::ReadDouble;
    using GestureSettings::ReadFiniteDouble;
    m_zoomScaleTriggerThreshold = ReadDouble(L"ZoomScaleTriggerThreshold", L"0.05");
    m_panDragTriggerThreshold = ReadDouble(L"PanDragTriggerThreshold", L"0.0");
    m_rotateTriggerThreshold = ReadDouble(L"RotateTriggerThreshold", L"0.05");
    // A friction that is not a number would make every inertia position one.
    m_dragFlickFriction = static_cast<float>(ReadFiniteDouble(L"DragFlickFriction", L"5.0"));
    // Must be read before InitGestureController runs below, which hands this interval on to the
    // controller.
    m_dragFlickVelocityTimeInterval =
        GestureSettings::ParseInteger(GestureSettings::ReadString(L"DragFlickVelocityTimeInterval", L"20"));
    // Read once for the page: each of its objects gets a drag at its first
    // contact, and on a full page a read for each held the window seconds.
    m_dragContactRange = GestureSettings::ReadString(L"DragContactRange", L"1,2");

    InitGestureController();

    if (m_host) {
        boost::shared_ptr<IFoliosetDocument> document = m_host->GetDocument();
        CFoliosetNotifier* notifier = document ? document->GetNotifier() : nullptr;
        if (notifier) {
            // Teardown removes the listeners from this same document instead of asking the host
            // for its current one. Only a weak reference is kept, so the layer does not hold the
            // document alive.
            m_listenedDocument = document;
            // The callbacks capture the bare layer pointer, so both must be removed before the
            // layer dies. The ids start at -1, which teardown reads as never registered.
            m_pageChangingListener = notifier->CurrentPageChanging.addEventListener(
                [this](PAGE_ID oldPage, PAGE_ID newPage, bool dual) { OnCurrentPageChanging(oldPage, newPage, dual); },
                kListenerPriority);
            m_propertyChangedListener = notifier->PropertyChanged.addEventListener(
                [this](PAGE_ID page, ANNOTATION_ID id, const CAnnProp* oldValue, const CAnnProp* newValue,
                       const POINTER_ID&) { OnPropertyChanged(page, id, oldValue, newValue); },
                kListenerPriority);
        }
    }
}

CGestureDetectionLayer::~CGestureDetectionLayer()
{
    // A page change may have torn the layer down already. The second pass then finds host,
    // controller and maps empty and has nothing left to undo but closing the gate again.
    TerminateGestureDetectionLayer();
}

void CGestureDetectionLayer::InitGestureController()
{
    if (!m_host)
        return;
    boost::shared_ptr<INotePageController> controller = m_host->GetNotePageController();
    // The gesture controller is looked up by page, so a layer belongs to one page's controller for
    // its whole life. With no page controller, the lookup is made with a default page id.
    const PAGE_ID page = controller ? controller->GetUniquePageID() : PAGE_ID();
    m_gestureController = m_host->GetGestureController(page);
    if (!m_gestureController)
        return;
    m_gestureController->SetMultiInputMode(true);
    m_gestureController->RemoveRedundantFrames(true);
    m_gestureController->SetGestureModel(this);
    m_gestureController->SetPostProcessVelocityTimeInterval(m_dragFlickVelocityTimeInterval);
    // Input stays separate by device, matching the recognizers, which are also kept one set per
    // device.
    m_gestureController->CombineInputFromMultipleDevices(false);
}

void CGestureDetectionLayer::TerminateGestureDetectionLayer()
{
    // First, so that no gesture thread reaches the page once this returns,
    // and none still waits for work on a page that is going.
    m_mainThreadGate.Close();
    // The null host marks a layer that is torn down, so the listeners are removed once only. A
    // document that is already gone needs no removal: lock() gives null and the step is skipped.
    if (m_host) {
        if (boost::shared_ptr<IFoliosetDocument> document = m_listenedDocument.lock()) {
            if (CFoliosetNotifier* notifier = document->GetNotifier()) {
                if (m_pageChangingListener >= 0)
                    notifier->CurrentPageChanging.removeEventListener(m_pageChangingListener);
                if (m_propertyChangedListener >= 0)
                    notifier->PropertyChanged.removeEventListener(m_propertyChangedListener);
            }
        }
        m_listenedDocument.reset();
        m_host = nullptr;
    }
    m_toolManager.reset();
    if (m_gestureController) {
        // The controller is shared and may outlive this layer, so its bare pointer back to the
        // layer is cleared before the reference is given up.
        m_gestureController->SetGestureModel(nullptr);
        m_gestureController.reset();
    }
    m_objectGestureObjects.clear();
    m_singlePageGestureObjects.clear();
    m_compoundPageGestureObjects.clear();
    // Without a next layer OnMultiPointContact answers E_NOTIMPL and the two questions about
    // wanted gestures answer false, so contacts that still arrive do nothing.
    m_nextLayer.reset();
}

// --- Gestures ----------------------------------------------------------------------

IGesture* CGestureDetectionLayer::AddPanOrDragGesture(IGestureRecognizer* recognizer, CAtlString const& range,
                                                      bool inertia)
{
    if (!recognizer)
        return nullptr;
    // Base type 0: the drag that also watches for a shake.
    IGesture* gesture = recognizer->AddBaseGesture(BGT_Shake);
    if (!gesture)
        return nullptr;
    SetContactRange(gesture, range);
    if (IGestureProperties* properties = gesture->GetProperties()) {
        properties->SetBlendCoef(0.5f);
        // Inertia is on only for drags of ordinary annotations; page pans and cloner drags stop
        // with the contact. The friction matters only with inertia, so it is set only then.
        properties->SetPostProcessEnable(inertia);
        if (inertia)
            properties->SetPostProcessFriction(m_dragFlickFriction);
    }
    return gesture;
}

namespace {

// Zoom, scale and rotation all take exactly two contacts, blended evenly.
void AddTwoContactGesture(IGestureRecognizer* recognizer, BaseGestureType kind)
{
    if (!recognizer)
        return;
    IGesture* gesture = recognizer->AddBaseGesture(kind);
    if (!gesture || !gesture->GetProperties())
        return;
    IGestureProperties::ContactRange range;
    range.min = 2;
    range.max = 2;
    gesture->GetProperties()->SetContactsRange(range);
    gesture->GetProperties()->SetBlendCoef(0.5f);
}

} // namespace

void CGestureDetectionLayer::AddZoomOrScaleGesture(IGestureRecognizer* recognizer)
{
    AddTwoContactGesture(recognizer, BGT_ZoomOrScale);
}

void CGestureDetectionLayer::AddRotateGesture(IGestureRecognizer* recognizer)
{
    AddTwoContactGesture(recognizer, BGT_Rotate);
}

void CGestureDetectionLayer::AddTapGesture(IGestureRecognizer* recognizer, int tapTime, int)
{
    if (!recognizer || !m_host)
        return;
    // The host's values for double clicks are used where it has them. It reports 0 for no value,
    // which would leave no time or room for a second tap, so 500 and 40 take its place.
    int doubleClickTime = m_host->GetDoubleClickTime();
    if (doubleClickTime == 0)
        doubleClickTime = 500;
    int zone = m_host->GetActiveBoardDoubleClickZone();
    if (zone == 0)
        zone = 40;
    IGesture* gesture = recognizer->AddBaseGesture(BGT_Tap);
    // The tap settings are reached by interface name. When the gesture does not offer that
    // interface, it stays on the recognizer with the settings it was created with; the hold and
    // two-tap gestures below follow the same pattern.
    IGSFTap* tap = gesture ? static_cast<IGSFTap*>(gesture->queryInterface("IGSFTap")) : nullptr;
    if (!tap)
        return;
    tap->SetTapTime(tapTime);
    tap->SetWTapEnable(true, doubleClickTime);
    tap->SetWTapArea(zone);
}

void CGestureDetectionLayer::AddTapNHoldGesture(IGestureRecognizer* recognizer, int holdTime)
{
    if (!recognizer)
        return;
    IGesture* gesture = recognizer->AddBaseGesture(BGT_TapHold);
    IGSFTapHold* hold = gesture ? static_cast<IGSFTapHold*>(gesture->queryInterface("IGSFTapHold")) : nullptr;
    if (hold)
        hold->SetHoldTime(holdTime);
}

void CGestureDetectionLayer::AddTwoTapGesture(IGestureRecognizer* recognizer, int tapTime, int touchTime,
                                              int touchDistance)
{
    if (!recognizer)
        return;
    IGesture* gesture = recognizer->AddBaseGesture(BGT_TwoTap);
    IGSTwoTap* twoTap = gesture ? static_cast<IGSTwoTap*>(gesture->queryInterface("IGSTwoTap")) : nullptr;
    if (!twoTap)
        return;
    twoTap->SetTapTime(tapTime);
    twoTap->SetTouchTime(touchTime);
    twoTap->SetTouchDistance(touchDistance);
}

void CGestureDetectionLayer::SetContactRange(IGesture* gesture, CAtlString const& range)
{
    // Null gestures and gestures without properties are passed over, so callers need not check.
    // The range is text holding two numbers, such as 1,2, as it stands in the settings.
    if (gesture && gesture->GetProperties())
        gesture->GetProperties()->SetContactsRange(GestureSettings::ContactRangeFromText(range));
}

// --- Gesture objects and their recognizers -----------------------------------------

bool CGestureDetectionLayer::InitSingleGSPageGestureObject(boost::shared_ptr<IWhiteboardGestureObject> const& object)
{
    if (!m_gestureController || !object || !m_host)
        return false;
    // The utilities are set before the recognizer gets its gestures, so the object can already ask
    // for model and zoom when the first gesture reports to it.
    object->SetWhiteboardPageUtilities(&m_pageUtilities);
    IGestureRecognizer* recognizer = IGestureRecognizer::Get(object.get());
    if (!recognizer)
        return false;
    recognizer->SetContactLock(IGestureRecognizer::ContactLock_Remember);
    recognizer->ResetNonSelectedGesturesInSingleMode(true);
    recognizer->SetObjectNotify(false);
    recognizer->SetSingleGestureMode(true);
    AddZoomOrScaleGesture(recognizer);
    // With the default ranges a pan needs two contacts, while the swipe of the compound object
    // takes one, so the two do not compete for the same finger. Changing one setting means looking
    // at the other.
    AddPanOrDragGesture(recognizer, GestureSettings::ReadString(L"PanContactRange", L"2,2"), false);
    AddTapGesture(recognizer, 1000, 500);
    AddTapNHoldGesture(recognizer, 1000);
    AddTwoTapGesture(recognizer, 500, 1000, 50);
    return true;
}

bool CGestureDetectionLayer::InitCompoundGSPageGestureObject(
    boost::shared_ptr<IWhiteboardGestureObject> const& object)
{
    if (!m_gestureController || !object || !m_host)
        return false;
    object->SetWhiteboardPageUtilities(&m_pageUtilities);
    IGestureRecognizer* recognizer = IGestureRecognizer::Get(object.get());
    if (!recognizer)
        return false;
    recognizer->SetContactLock(IGestureRecognizer::ContactLock_Remember);
    recognizer->ResetNonSelectedGesturesInSingleMode(true);
    recognizer->SetObjectNotify(false);
    // Single gesture mode is a setting of the whole recognizer. Swipe and marquee selection run
    // with it off, and zoom, pan and the taps with it on, which is why each device has two page
    // objects instead of one.
    recognizer->SetSingleGestureMode(false);
    IGesture* gesture = recognizer->AddBaseGesture(BGT_Swipe);
    if (IGSFSwipe* swipe = gesture ? static_cast<IGSFSwipe*>(gesture->queryInterface("IGSFSwipe")) : nullptr) {
        using namespace GestureSettings;
        SetContactRange(gesture, ReadString(L"SwipeContactRange", L"1,1"));
        swipe->SetTimeLimit(static_cast<float>(ReadDouble(L"SwipeTimeLimit", L"0.5")));
        swipe->SetVelocityLimit(static_cast<float>(ReadDouble(L"SwipeVelocityLimit", L"0.1")));
        // Truncating a value that is not a finite number to an integer is
        // undefined: such a value gives the default.
        const double distance = ReadFiniteDouble(L"SwipeDistanceLimit", L"80");
        // The bounds are tested before the cast: 120.9 becomes 120, while 3000000000 does not fit
        // an int and gives 80. Both comparisons are strict, so exactly -2147483648 gives 80 too.
        swipe->SetDistanceLimit(distance > -2147483648.0 && distance < 2147483648.0 ? static_cast<int>(distance)
                                                                                     : 80);
        swipe->SetFrameCoef(static_cast<float>(ReadDouble(L"SwipeFrameCoef", L"0.7")));
        swipe->SetMaxSlope(4.0f);
    }
    recognizer->AddBaseGesture(BGT_MarqueeSelect);
    return true;
}

bool CGestureDetectionLayer::IsLockedInPlace(IAnnotation4Base* annotation)
{
    if (!annotation)
        return false;
    // The whole value is compared, not single bits: 30 counts as locked in place, but 31 or 14
    // does not. An annotation whose lock flags cannot be read counts as unlocked.
    LONG flags = 0;
    if (!PageObjects::ReadLong(annotation, PROPID_LOCKFLAGS, flags) || flags != kLockedInPlace)
        return false;
    // Cloners and annotations of type kGraph2D keep their gestures even with these lock flags,
    // because a true result here means that the recognizer gets no gestures at all.
    return !CAnnotationManipulator::IsClonerAnnotation(annotation) && annotation->GetAnnotationType() != kGraph2D;
}

bool CGestureDetectionLayer::InitGestureObjectForAnnotation(IAnnotation4Base* annotation,
                                                            boost::shared_ptr<IAnnotationGestureObject> const& object)
{
    if (!m_gestureController || !object)
        return false;
    object->SetAnnotation(annotation);
    object->SetWhiteboardPageUtilities(&m_pageUtilities);
    IGestureRecognizer* recognizer = IGestureRecognizer::Get(object.get());
    if (!recognizer)
        return false;
    recognizer->ResetNonSelectedGesturesInSingleMode(true);
    recognizer->SetObjectNotify(false);
    recognizer->SetSingleGestureMode(true);
    // OnPropertyChanged makes the same choice when the lock flags change. The two places must
    // agree, or an annotation would behave differently depending on whether it was locked before
    // or after its first contact.
    if (IsLockedInPlace(annotation))
        InitGestureOnLockedInPlaceAnnotation(recognizer, annotation);
    else
        InitGestureOnUnlockedAnnotation(recognizer, annotation);
    return true;
}

void CGestureDetectionLayer::InitGestureOnUnlockedAnnotation(IGestureRecognizer* recognizer,
                                                             IAnnotation4Base* annotation)
{
    if (!recognizer)
        return;
    // Each of the two variants sets the contact lock itself. A recognizer is refitted in place
    // when its annotation is locked or unlocked, and would otherwise keep the mode of its former
    // state.
    recognizer->SetContactLock(IGestureRecognizer::ContactLock_Lock);
    if (annotation && CAnnotationManipulator::IsClonerAnnotation(annotation)) {
        // A cloner is dragged by one contact, without inertia, zoom or rotation. Taps and holds
        // are added for both kinds of annotation below.
        AddPanOrDragGesture(recognizer, L"1,1", false);
    } else {
        AddPanOrDragGesture(recognizer, m_dragContactRange, true);
        AddZoomOrScaleGesture(recognizer);
        AddRotateGesture(recognizer);
    }
    AddTapGesture(recognizer, 1000, 500);
    AddTapNHoldGesture(recognizer, 1000);
    AddTwoTapGesture(recognizer, 500, 1000, 50);
}

void CGestureDetectionLayer::InitGestureOnLockedInPlaceAnnotation(IGestureRecognizer* recognizer,
                                                                  IAnnotation4Base*)
{
    // No gesture is added, yet the recognizer stays in the map and takes its turn in the
    // recognition pass. Unlocking the annotation later needs only its gestures put in.
    if (recognizer)
        recognizer->SetContactLock(IGestureRecognizer::ContactLock_Remember);
}

IGestureRecognizer* CGestureDetectionLayer::GetSingleGSPageRecognizerForDeviceId(int device)
{
    return PageRecognizerForDevice(m_singlePageGestureObjects, device,
                                   &CGestureDetectionLayer::InitSingleGSPageGestureObject);
}

IGestureRecognizer* CGestureDetectionLayer::GetCompoundGSPageRecognizerForDeviceId(int device)
{
    return PageRecognizerForDevice(m_compoundPageGestureObjects, device,
                                   &CGestureDetectionLayer::InitCompoundGSPageGestureObject);
}

// The device's page recognizer of one kind, made and kept on first use.
IGestureRecognizer* CGestureDetectionLayer::PageRecognizerForDevice(
    std::map<int, boost::shared_ptr<IGestureObject>>& objects, int device,
    bool (CGestureDetectionLayer::*init)(boost::shared_ptr<IWhiteboardGestureObject> const&))
{
    if (!HaveHostAndController())
        return nullptr;
    auto found = objects.find(device);
    if (found != objects.end())
        return found->second->m_recognizer;
    boost::shared_ptr<CWbPageGestureObject> object(new CWbPageGestureObject());
    // The object is stored only once its setup has succeeded. A failure leaves the map as it was,
    // and the next input of this device tries again.
    if (!(this->*init)(object))
        return nullptr;
    // The map's reference keeps the object after this call; the caller gets only the bare
    // recognizer pointer, so it must not be held past a teardown, which empties the maps.
    objects[device] = object;
    return object->m_recognizer;
}

IGestureRecognizer* CGestureDetectionLayer::GetRecognizerForAnnotationAndDeviceId(IAnnotation4Base* annotation,
                                                                                  int device)
{
    if (!HaveHostAndController())
        return nullptr;
    // The index operator gives a device its entry at the first annotation tried, even if no
    // recognizer comes of it. These entries are also the list of devices served when an input
    // stream names none.
    return GetRecognizerForAnnotation(annotation, m_objectGestureObjects[device]);
}

IGestureRecognizer* CGestureDetectionLayer::GetRecognizerForAnnotation(
    IAnnotation4Base* annotation, std::map<ANNOTATION_ID, boost::shared_ptr<IGestureObject>>& map)
{
    if (!HaveHostAndController())
        return nullptr;
    const ANNOTATION_ID id = PageObjects::IdOf(annotation);
    auto found = map.find(id);
    if (found != map.end())
        return found->second->m_recognizer;
    boost::shared_ptr<CAnnotationGestureObject> object(new CAnnotationGestureObject());
    if (!InitGestureObjectForAnnotation(annotation, object))
        return nullptr;
    map[id] = object;
    return object->m_recognizer;
}

// --- Notifier events ---------------------------------------------------------------

void CGestureDetectionLayer::OnPropertyChanged(PAGE_ID, ANNOTATION_ID id, CAnnProp const*, CAnnProp const* newValue)
{
    // Other properties do not affect which gestures an annotation has, so they are left aside
    // before the model is searched.
    if (!newValue || newValue->GetPropertyID() != PROPID_LOCKFLAGS || !m_host)
        return;
    boost::shared_ptr<INotePageModel> model = m_host->GetNotePageModel();
    CComPtr<IAnnotation4Base> annotation = model ? model->FindInMasterList(id) : CComPtr<IAnnotation4Base>();
    if (!annotation)
        return;
    // Every device has its own recognizer for the annotation, and all of them must change
    // together. A device that has none for it yet gets one here.
    for (auto& device : m_objectGestureObjects) {
        IGestureRecognizer* recognizer = GetRecognizerForAnnotation(annotation, device.second);
        if (!recognizer)
            continue;
        recognizer->Reset();
        // The old gestures have to go first, since the setup below only adds: without this,
        // locking would leave the drag in place and unlocking could add the taps twice.
        recognizer->RemoveAllGestures();
        if (IsLockedInPlace(annotation))
            InitGestureOnLockedInPlaceAnnotation(recognizer, annotation);
        else
            InitGestureOnUnlockedAnnotation(recognizer, annotation);
    }
}

void CGestureDetectionLayer::OnCurrentPageChanging(PAGE_ID, PAGE_ID, bool dualPage)
{
    if (dualPage || !m_gestureController)
        return;
    // Running gestures and inertia are ended while host, controller and recognizers still exist.
    // The teardown drops all three, after which there would be nothing left to end them through.
    m_gestureController->EndAllExistingGesture();
    StopAllCurrentPostProcessing();
    TerminateGestureDetectionLayer();
}

// --- Contacts ----------------------------------------------------------------------

HRESULT CGestureDetectionLayer::OnMultiPointContact(const Context& context, ContactList& contacts)
{
    if (!m_nextLayer)
        return E_NOTIMPL;
    // Without tools no contact can belong to the selection tool, so the list goes on whole and
    // neither modifiers nor wanted gestures are recorded.
    if (!m_toolManager)
        return m_nextLayer->OnMultiPointContact(context, contacts);

    ContactList passOn;
    int index = 0;
    // Each turn either moves the index on or shortens the list, so every contact is looked at
    // once. The order may change: of A, B, C with A not kept, C is looked at next and B last.
    while (index < contacts.GetCount()) {
        const Contact contact = contacts.GetAt(index);
        // Noted before the routing, so the modifiers are known for contacts that go to the next
        // layer and for hovering ones too.
        m_keyboardModifiers[static_cast<uint32_t>(contact.pointerId)] = contact.flags;
        bool keep = false;
        // A hovering contact is never kept. The next layer is asked only under the selection tool,
        // because the tool test comes first and ends the condition.
        if (contact.state != WhiteboardPage::ContactHover)
            keep = m_toolManager->GetCurrentTool(contact.pointerId) == TOOL_SELECTION &&
                   WantsGestureOnContact(contact, contact.pointerId);
        if (keep) {
            ++index;
            continue;
        }
        // A contact kept for gestures reaches the controller itself. One that goes past it would
        // leave an inertia of the same pointer running under the new stroke, so that is stopped
        // here.
        if (contact.state == WhiteboardPage::ContactDown)
            StopPostProcessingWithPointerId(contact.pointerId);
        passOn.Add(contact);
        // The list's last contact moves into this index: look at it next.
        contacts.Delete(index);
    }

    if (contacts.GetCount() > 0) {
        std::map<int, ContactList> byDevice;
        // Outside dual write mode the map stays empty and all contacts go as one frame, as they
        // also do when they come from one device. Only two devices or more get a frame each.
        if (m_host && m_host->IsInDualWriteMode())
            SplitContactsIfFromMultipleDevices(contacts, byDevice);
        if (byDevice.size() >= 2) {
            for (auto& device : byDevice)
                ForwardContactToGestureLib(device.second);
        } else {
            ForwardContactToGestureLib(contacts);
        }
    }

    // The forwarding may have ended the chain (a page change): ask again.
    if (passOn.GetCount() > 0 && m_nextLayer)
        return m_nextLayer->OnMultiPointContact(context, passOn);
    return S_OK;
}

bool CGestureDetectionLayer::WantsGestureOnContact(Contact contact, POINTER_ID pointer)
{
    if (!m_nextLayer)
        return false;
    const uint32_t key = static_cast<uint32_t>(pointer);
    if (contact.state == WhiteboardPage::ContactDown) {
        Contact down = contact;
        down.state = WhiteboardPage::ContactDown;
        const bool wanted = m_nextLayer->WantGesture(down, pointer);
        // The answer given at the down holds for the whole contact, so its moves and release take
        // the same route as its start, even if the next layer would by then answer differently.
        m_wantsGesture[key] = wanted;
        return wanted;
    }
    // A pointer with no recorded down reads as false. On release the answer is read before the
    // entry is erased, so the up still follows its down.
    const bool wanted = m_wantsGesture[key];
    if (contact.state == WhiteboardPage::ContactUp)
        m_wantsGesture.erase(key);
    return wanted;
}

bool CGestureDetectionLayer::WantsPanGestureOnContact(Contact const& first, Contact const& second, POINTER_ID pointer)
{
    if (!m_nextLayer)
        return false;
    const uint32_t key = static_cast<uint32_t>(pointer);
    if (first.state == WhiteboardPage::ContactDown) {
        bool wanted = false;
        // A pan needs a direction. When both contacts lie on the same point the next layer is not
        // asked, and the answer stays false until the pointer goes down again.
        if (first.x != second.x || first.y != second.y) {
            Contact down = first;
            down.state = WhiteboardPage::ContactDown;
            wanted = m_nextLayer->WantPanGesture(down, second, pointer);
        }
        m_wantsPanGesture[key] = wanted;
        return wanted;
    }
    const bool wanted = m_wantsPanGesture[key];
    if (first.state == WhiteboardPage::ContactUp)
        m_wantsPanGesture.erase(key);
    return wanted;
}

void CGestureDetectionLayer::SplitContactsIfFromMultipleDevices(ContactList const& contacts,
                                                                std::map<int, ContactList>& byDevice)
{
    // A single contact cannot come from two devices. The map is left empty, which the caller takes
    // as one frame for all.
    if (contacts.GetCount() <= 1)
        return;
    for (int i = 0; i < contacts.GetCount(); ++i) {
        const Contact contact = contacts.GetAt(i);
        byDevice[DeviceOf(contact.pointerId)].Add(contact);
    }
}

void CGestureDetectionLayer::ForwardContactToGestureLib(ContactList const& contacts)
{
    if (!m_gestureController)
        return;
    // The library ends a gesture where its last move was; a pointer let go
    // elsewhere (its last move merged into the release) moves there first.
    ContactList movesFirst;
    bool releasedElsewhere = false;
    for (int i = 0; i < contacts.GetCount(); ++i) {
        Contact contact = contacts.GetAt(i);
        // A pointer that is only now going down has no earlier place to move from, and must not
        // appear in a frame before its down.
        if (contact.state == WhiteboardPage::ContactDown)
            continue;
        if (contact.state == WhiteboardPage::ContactUp) {
            const auto last = m_forwardedPoints.find(contact.pointerId);
            // Example: a pointer last sent at (10, 10) is released at (14, 10). A frame moving it
            // to (14, 10) goes first, then the frame with its release there. A pointer with no
            // recorded point asks for no extra frame.
            releasedElsewhere |= last != m_forwardedPoints.end() &&
                                 (last->second.X != contact.x || last->second.Y != contact.y);
            contact.state = WhiteboardPage::ContactMove;
        }
        // Contacts that are not being released go into the extra frame unchanged, so it still
        // shows every pointer that is down. If no release moved, the list is dropped.
        movesFirst.Add(contact);
    }
    if (releasedElsewhere)
        ForwardFrame(movesFirst);
    ForwardFrame(contacts);
}

void CGestureDetectionLayer::ForwardFrame(ContactList const& contacts)
{
    // Hold the controller: handing it the frame may end this layer.
    std::shared_ptr<IGestureController> controller = m_gestureController;
    // After a teardown there is no controller, which also ends the later frames of a call whose
    // first frame brought the teardown about.
    if (!controller)
        return;
    IGestureInputStream& stream = controller->GetCurrentInputStream();
    for (int i = 0; i < contacts.GetCount(); ++i) {
        const Contact contact = contacts.GetAt(i);
        IGSContact::Data data;
        switch (contact.state) {
        case WhiteboardPage::ContactDown:
            data.state = IGSContact::STATE_DOWN;
            break;
        case WhiteboardPage::ContactMove:
            data.state = IGSContact::STATE_MOVE;
            break;
        case WhiteboardPage::ContactUp:
            data.state = IGSContact::STATE_UP;
            break;
        default:
            data.state = IGSContact::STATE_NONE;
            break;
        }
        data.pointerId = contact.pointerId;
        data.deviceId = DeviceOf(contact.pointerId);
        data.additionalContactFlags = contact.pointerId == 0 ? 1 : 0;
        data.time = static_cast<int>(contact.time);
        data.x = contact.x;
        data.y = contact.y;
        stream.AddContact(data);
        // The points are brought up to date before the controller gets the frame, so that nothing
        // of this layer is used in this method after that call. A released pointer is forgotten,
        // since its next down may be anywhere.
        if (contact.state == WhiteboardPage::ContactUp)
            m_forwardedPoints.erase(contact.pointerId);
        else
            m_forwardedPoints[contact.pointerId] = PointF(contact.x, contact.y);
    }
    controller->OnOBMultiPointContact(stream);
}

uint32_t CGestureDetectionLayer::GetKeyboardModifiersFor(POINTER_ID pointer)
{
    auto found = m_keyboardModifiers.find(static_cast<uint32_t>(pointer));
    // Gives the flags of the pointer's latest contact, which stay on record after its release, so
    // a gesture that ends late can still ask for them. A pointer never seen gives 0.
    return found == m_keyboardModifiers.end() ? 0 : found->second;
}

// --- The recognition pass ----------------------------------------------------------

void CGestureDetectionLayer::OnGestureUpdateRecognizers(IGestureInputStream& input)
{
    boost::shared_ptr<IPerformOnMainThreadTarget> target;
    try {
        target = getPerformOnMainThreadTarget();
    } catch (const boost::bad_weak_ptr&) {
        return; // the layer is going: nothing to recognise for
    }
    // The stream is bound by address and not copied, so it has to stay alive until the main thread
    // has worked through it. The target is obtained first because that throws once the layer is
    // being destroyed.
    m_mainThreadGate.Run(
        boost::bind(&CGestureDetectionLayer::PerformOnGestureUpdateRecognizersOnMainThread, this, &input), target);
}

void CGestureDetectionLayer::OnGestureRecognizerEvent(IGestureOutputStream const& output)
{
    boost::shared_ptr<IPerformOnMainThreadTarget> target;
    try {
        target = getPerformOnMainThreadTarget();
    } catch (const boost::bad_weak_ptr&) {
        return;
    }
    m_mainThreadGate.Run(
        boost::bind(&CGestureDetectionLayer::PerformOnGestureRecognizerEventOnMainThread, this, &output), target);
}

std::shared_ptr<const void> CGestureDetectionLayer::HoldForCall()
{
    if (m_mainThreadGate.IsClosed())
        return {};
    try {
        boost::shared_ptr<CPageLayer> self = shared_from_this();
        // Turns the layer's boost reference into a standard one. The deleter deletes nothing: it
        // holds the boost pointer, and the layer is released when the last copy of the result
        // goes. An empty result means that the gate is closed or the layer is being destroyed.
        return std::shared_ptr<const void>(self.get(), [self](const void*) {});
    } catch (const boost::bad_weak_ptr&) {
        return {};
    }
}

void CGestureDetectionLayer::PerformOnGestureUpdateRecognizersOnMainThread(IGestureInputStream* input)
{
    if (!input || !HaveHostAndController())
        return;
    const int device = input->GetDeviceID();
    // A stream that names its device is run for that device alone; -1 stands for all devices that
    // have annotation recognizers so far.
    if (device != -1) {
        TriggerGestureRecognitionOnInputFromDeviceId(device, *input);
        return;
    }
    std::vector<int> devices;
    // The numbers are copied first, because the recognition can add entries to the map or, through
    // a teardown, empty it while it is being walked.
    for (auto& entry : m_objectGestureObjects)
        devices.push_back(entry.first);
    for (int each : devices)
        TriggerGestureRecognitionOnInputFromDeviceId(each, *input);
}

void CGestureDetectionLayer::TriggerGestureRecognitionOnInputFromDeviceId(int device, IGestureInputStream& input)
{
    if (!HaveHostAndController())
        return;
    PreparedGraphicsContext prepared;
    if (!m_host->prepareGraphicsContext(prepared) || !prepared.context)
        return;
    // A gesture may end the chain and this layer with it (a swipe changing
    // the page goes later, but a lock change or termination may not).
    boost::shared_ptr<CPageLayer> self = shared_from_this();
    boost::shared_ptr<INotePageModel> model = m_host->GetNotePageModel();
    CAnnotationArray objects;
    // Without a model the array stays empty and only the page's own recognizers get the input.
    if (model)
        model->GetAnnotationArray(objects);
    // Runs from the last annotation to the first, and the test before the decrement suits the
    // unsigned index: three objects give 2, 1, 0 and an empty array gives no turn at all.
    for (size_t i = objects.GetCount(); i-- > 0;) {
        // The recognizer just run may have torn the layer down, so host and controller are checked
        // before each annotation.
        if (!HaveHostAndController())
            return;
        if (IGestureRecognizer* recognizer = GetRecognizerForAnnotationAndDeviceId(objects[i], device))
            TriggerGestureRecognition(prepared.context, input, recognizer, false);
    }
    // The page's recognizers come after all annotations, so an object gets the input before the
    // page beneath it. Both lookups check host and controller themselves and give null after a
    // teardown.
    if (IGestureRecognizer* recognizer = GetSingleGSPageRecognizerForDeviceId(device))
        TriggerGestureRecognition(prepared.context, input, recognizer, true);
    if (IGestureRecognizer* recognizer = GetCompoundGSPageRecognizerForDeviceId(device))
        TriggerGestureRecognition(prepared.context, input, recognizer, true);
}

void CGestureDetectionLayer::PerformOnGestureRecognizerEventOnMainThread(IGestureOutputStream const* output)
{
    if (!output || !HaveHostAndController())
        return;
    const IGestureOutputStream::CallerID caller = output->GetCallerID();
    // Only output from post-processing, such as the inertia of a drag, and redirected output is
    // handled here; output of other callers is left alone.
    if (caller != IGestureOutputStream::Caller_PostProcess && caller != IGestureOutputStream::Caller_Redirect)
        return;
    PreparedGraphicsContext prepared;
    if (!m_host->prepareGraphicsContext(prepared) || !prepared.context)
        return;
    // Not used by name: it keeps the layer alive until the handler returns, even if the drag it
    // carries out makes the chain let go of the layer.
    boost::shared_ptr<CPageLayer> self = shared_from_this();
    HandlePanOrDragIfRecognized(prepared.context, *output, false);
}
