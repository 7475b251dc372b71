// The widget bridge layer: connects a page with the Flash movies on it that
// talk to the program through the Flash bridge. It listens to the bridge's
// injection, window-control, drag-and-drop and localisation components and
// carries a movie's requests out on its page; it routes pen strokes that
// start inside a movie into the movie, tells movies about tool changes, acts
// as the broker between drags and movies that accept drops, and turns
// content that movies inject into page objects.
#pragma once

#include <chrono>
#include <functional>

#include <boost/shared_ptr.hpp>

#include "AnnotationTypes.h"
#include "AtlContainers.h"
#include "ComPtr.h"
#include "DocumentTypes.h"
#include "PageLayer.h"

class CDragDropLayer;
class CFoliosetNotifier;
class IDocumentUIState;
class IDropTargetAnnotation;
class IFlashAnnotation;
class INotePageController;
class INotePageModel;
class IToolManager;

class CEnhancedFlashLayer : public CPageLayer
{
public:
    typedef WhiteboardPage::Contact Contact;
    typedef WhiteboardPageLayers::DraggingInfo DraggingInfo;
    // The verdict on a stroke into a movie is timed by the wall clock of a
    // steady source, so an idle program does not wait longer than a busy one.
    typedef std::chrono::steady_clock Clock;
    typedef std::function<Clock::time_point()> ClockSource;

    // The listeners the layer registers, in registration order.
    enum Listener {
        kDoDragDrop,
        kDoDragScreenCapture,
        kSupportedType,
        kInjectXML,
        kInjectText,
        kInjectScreenCapture,
        kMove,
        kGetDesktopBounds,
        kSetSize,
        kGetCurrentLanguage,
        kListenerCount
    };
    // The id of a listener that is not registered.
    static constexpr int kNoListener = -99;

    CEnhancedFlashLayer(boost::shared_ptr<IToolManager> const& tools, IDocumentUIState* uiState,
                        IWhiteboardPageLayerHost* host, boost::shared_ptr<CPageLayer> const& next);
    // Removes every listener the layer registered, so none outlives it.
    ~CEnhancedFlashLayer() override;

    // --- Lifecycle, listeners, window control (EnhancedFlashLayer.cpp) ----------
    // Keeps a plain pointer to the chain's drag-and-drop layer.
    void SetDragDropLayer(CDragDropLayer* layer);
    CDragDropLayer* GetDragDropLayer() const { return m_dragDropLayer; }

    // Each registers its set with the bridge component of that domain; a
    // component that is not registered leaves the set's ids at kNoListener.
    void addInjectionListeners();
    void addWindowControlListeners();
    void addDndListeners();
    void addLocalizationListeners();
    void removeInjectionListeners();
    void removeWindowControlListeners();
    int GetListenerId(Listener listener) const { return m_listenerIds[listener]; }

    // The first foreground object whose movie has the player id; empty when none.
    CComPtr<IAnnotation4Base> GetFlashAnnotationByTarget(int playerId);

    void OnWndMove(int playerId, int dx, int dy);
    void OnWndSetSize(int playerId, int width, int height);
    void OnGetDesktopBounds(int playerId);
    void OnRequestGetCurrentLanguage(int playerId);

    HRESULT OnRButtonDown(POINTER_ID pointer, unsigned flags, PointF point) override;
    void OnDragEnter(FSK_DRAG_TYPE type, const boost::shared_ptr<SDImage>& image, bool flag, tagPOINT point,
                     bool flag2) override;

    // --- Injection (EnhancedFlashLayerInjection.cpp) ------------------------------
    void InjectText(int playerId, int x, int y, CAtlString text);
    // type is "svg" or "file", in any case.
    void InjectXML(int playerId, int x, int y, CAtlString type, CAtlString data);
    // The area's right and bottom are its width and height.
    void InjectScreenSnapper(int playerId, int x, int y, tagRECT area);
    HRESULT CreateTextAnnotation(CAtlString const& text, CComPtr<IAnnotation4Base>& object);
    // The object handed out carries one reference for the caller.
    HRESULT CreateAnnotationFromFile(COrvelFilePath const& path, IAnnotation4Base** object);
    // Packs the SVG fragment (and the resources it names in the movie's own
    // folder) as a one-page gallery item and imports it.
    HRESULT CreateAnnotationFromSVG(CAtlString const& svg, IAnnotation4Base** object, int playerId);
    // Places the object over the movie's object, turned like it, and puts it
    // on top of the page.
    void TranslateInjectedAnnotation(IAnnotation4Base* object, IAnnotation4Base* movie, RectF area);
    // The file that a movie's file URL names, when it lies inside that
    // movie's own folder; empty otherwise.
    COrvelFilePath MovieFileFromURL(int playerId, CAtlString const& url);
    // A movie's capture area (right and bottom its width and height, in the
    // movie's units) held within the movie's stage, as the movie capture
    // takes it; false when nothing of it is left to capture.
    bool CaptureAreaWithinMovie(IAnnotation4Base* movieObject, IFlashAnnotation* movie, tagRECT area,
                                RectF& stage) const;

    // --- Pen input, tool changes, gestures (EnhancedFlashLayerPen.cpp) -----------
    HRESULT OnSingleContactDown(const Context& context, Contact const& contact) override;
    HRESULT OnSingleContactMove(const Context& context, Contact const& contact) override;
    HRESULT OnSingleContactUp(const Context& context, Contact const& contact) override;
    void OnCurrentToolChanged(TOOL tool, POINTER_ID pointer) override;
    bool WantGesture(Contact contact, POINTER_ID pointer) override;

    HRESULT OnLButtonDown_ToolPenEventHandler(PointF point, POINTER_ID pointer, const Context& context,
                                              unsigned flags, CURSORACTION& action, long penCode);
    HRESULT OnLButtonMove_ToolPenEventHandler(PointF point, POINTER_ID pointer, const Context& context,
                                              unsigned flags, long penCode);
    HRESULT OnLButtonUp_ToolPenEventHandler(POINTER_ID pointer, const Context& context, unsigned flags,
                                            PointF point, long penCode);
    // Whether the point goes to the movie now; otherwise it is cached or
    // the stroke is handed to the layers below.
    bool SendPenEventsToFlash(POINTER_ID pointer, const Context& context, unsigned flags, tagPOINT point,
                              IFlashAnnotation* movie);
    void SendCachedStrokesToFlash(IFlashAnnotation* movie, POINTER_ID pointer);
    void SendCachedStrokesToLayers(POINTER_ID pointer, const Context& context, unsigned flags);
    // Red, green, blue, width and alpha of the pointer's tool; always true.
    bool GetPenProperties(POINTER_ID pointer, CAtlString& red, CAtlString& green, CAtlString& blue,
                          CAtlString& width, CAtlString& alpha);
    // 4 red, 5 green, 3 blue, 2 any other pen colour, 1 the eraser, 0 other tools.
    long GetPenCode(POINTER_ID pointer);
    void SetClock(ClockSource clock) { m_clock = std::move(clock); }

    bool IsPenIntoMovie() const { return m_penIntoMovie; }
    bool IsVerdictPending() const { return m_verdictPending; }
    size_t GetCachedPointCount() const { return m_pointCache.GetCount(); }

    // --- Drag and drop (EnhancedFlashLayerDragDrop.cpp) ----------------------------
    bool OnDragOver(FSK_DRAG_TYPE type, bool flag, tagPOINT point) override;
    bool IsDropOnContainer(FSK_DRAG_TYPE type, tagPOINT point) override;
    HRESULT HandleDropOnContainer(FSK_DRAG_TYPE type, tagPOINT point, COrvelFilePathArray const& files, bool flag,
                                  POINTER_ID pointer) override;
    HRESULT OnAnnotationsDragOver(Contact const& contact, DraggingInfo const& info) override;
    HRESULT OnAnnotationsDragDropped(Contact const& contact, DraggingInfo const& info,
                                     DRAGANDDROPACTION& action) override;
    // Once true after a movie started a drag while its object is selected.
    bool DidFlashOriginateDragAndDrop() override;

    CComPtr<IDropTargetAnnotation> findDropTargetAtPoint(tagPOINT point);
    CComPtr<IDropTargetAnnotation> CheckForDropTarget(Contact const& contact, DraggingInfo const& info);
    void doDragDrop(int playerId, CAtlString data, CAtlString type);
    void doDragScreenSnapper(int playerId, tagRECT area);
    void DnDSupportedType(int playerId, CAtlString type);

    IDropTargetAnnotation* GetDropTarget() const { return m_dropTarget; }
    tagPOINT GetLastDropPoint() const;

private:
    INotePageModel* Model() const;
    INotePageController* Controller() const;
    CFoliosetNotifier* Notifier() const;
    PAGE_ID PageId() const;
    float RawZoom() const;
    void SetDirty();
    // The object under the point when the point lies inside its movie.
    CComPtr<IAnnotation4Base> MovieUnder(PointF point, float zoom);
    // The walk shared by the two drop-target searches.
    CComPtr<IDropTargetAnnotation> DropTargetAt(PointF point, const CAtlArray<ANNOTATION_ID>* dragged,
                                                bool skipDraggedIndexes, const FSK_DRAG_TYPE* type);
    HRESULT PackAndImportSVG(CAtlStringA const& utf8, const COrvelDirectoryPath& movieFolder,
                             const COrvelDirectoryPath& scratch, IAnnotation4Base** object);
    void AddOnTop(IAnnotation4Base* object);

    CDragDropLayer* m_dragDropLayer;
    IDocumentUIState* m_documentUIState;
    boost::shared_ptr<IToolManager> m_toolManager;
    bool m_penIntoMovie;
    bool m_contactDown;
    bool m_verdictPending;
    ClockSource m_clock;
    Clock::time_point m_strokeStart;
    CAtlArray<tagPOINT> m_pointCache;
    int m_listenerIds[kListenerCount];
    int m_lastDropX;
    int m_lastDropY;
    bool m_movieDrag;
    CComPtr<IDropTargetAnnotation> m_dropTarget;
    Context m_contactContext;
    Contact m_lastContact;
};
