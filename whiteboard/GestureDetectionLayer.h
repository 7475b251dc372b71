// The gesture-detection layer: the page layer that feeds the selection
// tool's contacts to the gesture library, keeps the page's and every
// object's recognizers per input device, runs them on the GUI thread when a
// frame arrives, and hands what they recognize down the chain as gesture
// operations, synthetic contacts and flicks.
#pragma once

#include <map>
#include <memory>
#include <mutex>

#include <boost/shared_ptr.hpp>
#include <boost/weak_ptr.hpp>

#include "AtlString.h"
#include "DocumentTypes.h"
#include "GestureMainThreadGate.h"
#include "GestureModel.h"
#include "GSPoint2.h"
#include "IGesturePageHost.h"
#include "PageLayer.h"

class CAnnProp;
class IAnnotation4Base;
class IAnnotationGestureObject;
class IDocumentUIState;
class IFoliosetDocument;
class IGSFDrag;
class IGesture;
class IGestureController;
class IGestureObject;
class IGestureOutputStream;
class IGestureRecognizer;
class IToolManager;
class IWhiteboardGestureObject;

class CGestureDetectionLayer : public CPageLayer, public IGestureModel
{
public:
    struct PanDragOffset {
        double x = 0.0;
        double y = 0.0;
    };

    CGestureDetectionLayer(boost::shared_ptr<IToolManager> const& tools, IDocumentUIState* uiState,
                           IWhiteboardPageLayerHost* host, boost::shared_ptr<CPageLayer> const& next);
    ~CGestureDetectionLayer() override;

    // --- Set-up and contact forwarding -----------------------------------------
    void InitGestureController();
    IGesture* AddPanOrDragGesture(IGestureRecognizer* recognizer, CAtlString const& range, bool inertia);
    void AddZoomOrScaleGesture(IGestureRecognizer* recognizer);
    void AddRotateGesture(IGestureRecognizer* recognizer);
    void AddTapGesture(IGestureRecognizer* recognizer, int tapTime, int unused);
    void AddTapNHoldGesture(IGestureRecognizer* recognizer, int holdTime);
    void AddTwoTapGesture(IGestureRecognizer* recognizer, int tapTime, int touchTime, int touchDistance);
    void SetContactRange(IGesture* gesture, CAtlString const& range);
    bool InitSingleGSPageGestureObject(boost::shared_ptr<IWhiteboardGestureObject> const& object);
    bool InitCompoundGSPageGestureObject(boost::shared_ptr<IWhiteboardGestureObject> const& object);
    bool InitGestureObjectForAnnotation(IAnnotation4Base* annotation,
                                        boost::shared_ptr<IAnnotationGestureObject> const& object);
    void InitGestureOnUnlockedAnnotation(IGestureRecognizer* recognizer, IAnnotation4Base* annotation);
    void InitGestureOnLockedInPlaceAnnotation(IGestureRecognizer* recognizer, IAnnotation4Base* annotation);
    // Lock flags exactly 30, unless the object is an infinite cloner or a 2D graph.
    bool IsLockedInPlace(IAnnotation4Base* annotation);
    IGestureRecognizer* GetSingleGSPageRecognizerForDeviceId(int device);
    IGestureRecognizer* GetCompoundGSPageRecognizerForDeviceId(int device);
    IGestureRecognizer* GetRecognizerForAnnotationAndDeviceId(IAnnotation4Base* annotation, int device);
    IGestureRecognizer* GetRecognizerForAnnotation(IAnnotation4Base* annotation,
                                                   std::map<ANNOTATION_ID, boost::shared_ptr<IGestureObject>>& map);

    HRESULT OnMultiPointContact(const Context& context, WhiteboardPage::ContactList& contacts) override;
    bool WantsGestureOnContact(WhiteboardPage::Contact contact, POINTER_ID pointer);
    bool WantsPanGestureOnContact(WhiteboardPage::Contact const& first, WhiteboardPage::Contact const& second,
                                  POINTER_ID pointer);
    void SplitContactsIfFromMultipleDevices(WhiteboardPage::ContactList const& contacts,
                                            std::map<int, WhiteboardPage::ContactList>& byDevice);
    void ForwardContactToGestureLib(WhiteboardPage::ContactList const& contacts);
    void ForwardFrame(WhiteboardPage::ContactList const& contacts);
    uint32_t GetKeyboardModifiersFor(POINTER_ID pointer);

    // The library's calls, from its thread or the GUI thread.
    void OnGestureUpdateRecognizers(IGestureInputStream& input) override;
    void OnGestureRecognizerEvent(IGestureOutputStream const& output) override;
    // Empty once the layer has ended or is going.
    std::shared_ptr<const void> HoldForCall() override;
    void PerformOnGestureUpdateRecognizersOnMainThread(IGestureInputStream* input);
    void PerformOnGestureRecognizerEventOnMainThread(IGestureOutputStream const* output);
    void TriggerGestureRecognitionOnInputFromDeviceId(int device, IGestureInputStream& input);

    void OnPropertyChanged(PAGE_ID page, ANNOTATION_ID id, CAnnProp const* oldValue, CAnnProp const* newValue);
    void OnCurrentPageChanging(PAGE_ID oldPage, PAGE_ID newPage, bool dualPage);
    void TerminateGestureDetectionLayer();

    // --- Acting on recognised gestures ------------------------------------------
    bool TriggerGestureRecognition(Context const& context, IGestureInputStream& input,
                                   IGestureRecognizer* recognizer, bool isPage);
    bool HandleZoomOrScaleIfRecognized(Context const& context, IGestureOutputStream const& output, bool isPage);
    bool HandleRotateIfRecognized(Context const& context, IGestureOutputStream const& output, bool isPage);
    bool HandlePanOrDragIfRecognized(Context const& context, IGestureOutputStream const& output, bool isPage);
    bool HandleTapNHoldIfRecognized(Context const& context, IGestureOutputStream const& output, bool isPage);
    bool HandleTapIfRecognized(Context const& context, IGestureOutputStream const& output, bool isPage);
    bool HandleTwoTapIfRecognized(Context const& context, IGestureOutputStream const& output, bool isPage);
    bool HandleMarqueeSelectionIfRecognized(Context const& context, IGestureOutputStream const& output,
                                            bool isPage);
    bool HandlePageSwipeIfRecognized(Context const& context, IGestureOutputStream const& output, bool isPage);

    bool AccumulateZoomScaleOffset(int id, double delta, double& total);
    bool AccumulateRotateOffset(int id, double delta, double& total);
    bool AccumulatePanDragOffset(int id, double dx, double dy, double& totalX, double& totalY);
    void SetZoomScaleDragOffset(int id, double value);
    void SetRotateDragOffset(int id, double value);
    void SetPanDragOffset(int id, double x, double y);
    void RemoveZoomScaleOffset(int id);
    void RemoveRotateOffset(int id);
    void RemovePanDragOffset(int id);

    IAnnotation4Base* GetAnnotationInStream(IGestureOutputStream const& output);
    bool GetUnionBounds(IGestureOutputStream const& output, GSPoint2& minimum, GSPoint2& maximum, GSPoint2& centre);

    void AddRecognizerToPostProcessList(int id, IGestureRecognizer* recognizer);
    void RemoveRecognizerFromPostProcessList(int id);
    void StopPostProcessingWithPointerId(int id);
    void StopAllCurrentPostProcessing();
    // For tests: the pointer's drag goes on as a flick moving its object.
    bool ut_dragWasReallyFlick(int id);

    // For tests: the settings as read.
    double GetZoomScaleTriggerThreshold() const { return m_zoomScaleTriggerThreshold; }
    double GetPanDragTriggerThreshold() const { return m_panDragTriggerThreshold; }
    double GetRotateTriggerThreshold() const { return m_rotateTriggerThreshold; }
    float GetDragFlickFriction() const { return m_dragFlickFriction; }
    int GetDragFlickVelocityTimeInterval() const { return m_dragFlickVelocityTimeInterval; }

private:
    IGestureRecognizer* PageRecognizerForDevice(
        std::map<int, boost::shared_ptr<IGestureObject>>& objects, int device,
        bool (CGestureDetectionLayer::*init)(boost::shared_ptr<IWhiteboardGestureObject> const&));
    // The page as the gesture objects see it: the layer's host, as long as
    // the layer keeps one.
    class CPageUtilities : public IGesturePageHost
    {
    public:
        explicit CPageUtilities(CGestureDetectionLayer& layer) : m_layer(layer) {}
        boost::shared_ptr<INotePageModel> GetNotePageModel() override;
        float GetRenderZoom() override;
        PointF ConvertFromWindowToDocumentCoordinates(const CPoint& window) override;
        boost::shared_ptr<INotePageSelection> GetAllUsersSelPtr() override;

    private:
        CGestureDetectionLayer& m_layer;
    };

    // Where a drag's synthetic contacts go, and the flick's bounce.
    void MoveStepOfDrag(Context const& context, IGestureOutputStream const& output, IGSFDrag* drag,
                        int id, bool isPage, float correctionX, float correctionY);
    bool FlickStepOfDrag(Context const& context, IGestureOutputStream const& output, IGSFDrag* drag, int id,
                         float& correctionX, float& correctionY);
    bool AskPanDecision(IGestureOutputStream const& output, IGSFDrag* drag, int id,
                        WhiteboardPage::ContactState state);
    void SendContact(Context const& context, float x, float y, int pointer, WhiteboardPage::ContactState state);
    // The up of a drag whose after-run was stopped before it could tell.
    void SendPendingUp(int id);
    PointF WindowFromDocument(PointF document);
    bool HaveHostAndController() const { return m_host && m_gestureController; }

    IDocumentUIState* m_documentUIState;
    // The host is the base's m_host, cleared by the termination; the
    // library's threads reach it only through the gate.
    CGestureMainThreadGate m_mainThreadGate;
    boost::shared_ptr<IToolManager> m_toolManager;
    std::shared_ptr<IGestureController> m_gestureController;
    std::map<int, std::map<ANNOTATION_ID, boost::shared_ptr<IGestureObject>>> m_objectGestureObjects;
    std::map<int, boost::shared_ptr<IGestureObject>> m_singlePageGestureObjects;
    std::map<int, boost::shared_ptr<IGestureObject>> m_compoundPageGestureObjects;
    std::map<int, PanDragOffset> m_panDragOffsets;
    std::map<int, double> m_zoomScaleOffsets;
    std::map<int, double> m_rotateOffsets;
    double m_zoomScaleTriggerThreshold;
    double m_panDragTriggerThreshold;
    double m_rotateTriggerThreshold;
    float m_dragFlickFriction;
    int32_t m_dragFlickVelocityTimeInterval;
    // The contacts an object's drag takes, as the settings name them.
    CAtlString m_dragContactRange;
    std::recursive_mutex m_postProcessLock;
    std::map<int, IGestureRecognizer*> m_postProcessRecognizers;
    int32_t m_pageChangingListener;
    std::map<int, bool> m_flickingPointers;
    // Each drag handed to the after-run whose up has not gone yet: where it
    // goes (where the pointer let go, or where the after-run last moved what
    // it drags) and whether the drag was a pan of an object.
    struct PendingUp {
        GSPoint2 point;
        bool pan = false;
        CComPtr<IAnnotation4Base> object;
    };
    std::map<int, PendingUp> m_pendingUps;
    // Where each pointer's last contact handed to the library was, while down.
    std::map<POINTER_ID, PointF> m_forwardedPoints;
    // Where each marquee pointer's last contact went.
    std::map<int, GSPoint2> m_marqueePoints;
    std::map<uint32_t, bool> m_wantsGesture;
    std::map<uint32_t, bool> m_wantsPanGesture;
    int32_t m_propertyChangedListener;
    std::map<uint32_t, uint32_t> m_keyboardModifiers;
    CPageUtilities m_pageUtilities;
    // The notifier the two listeners were registered on.
    boost::weak_ptr<IFoliosetDocument> m_listenedDocument;
};
