// The foreground layer: paints the page's objects over the background and
// is the sink through which objects with their own live content (Flash,
// video, tables, browsers) ask for repaints. It selects objects by click
// and acts on their links, sounds and buttons (ForegroundLayerContacts.cpp),
// starts object drags and takes gallery sounds dropped on objects
// (ForegroundLayerDrag.cpp).
#pragma once

#include <map>
#include <vector>

#include <boost/any.hpp>
#include <boost/shared_ptr.hpp>
#include <boost/weak_ptr.hpp>

#include "AnnProp.h"
#include "DocumentTypes.h"
#include "ForegroundKeptPaint.h"
#include "ForegroundPaintIndex.h"
#include "IAnnotation4ActiveContent.h"
#include "IFlashPanelCallback.h"
#include "IRebuildAdvise.h"
#include "PageLayer.h"

class CDragDropLayer;
class CFoliosetNotifier;
class CNotePageController;
class IAppWindowInformation;
class INotePageSelection;
class IFoliosetDocument;
class IToolManager;

class CForegroundLayer : public CPageLayer, public IRedrawAdvise, public IRebuildAdvise, public IFlashPanelCallback
{
public:
    CForegroundLayer(IAppWindowInformation* appWindow, boost::shared_ptr<IToolManager> const& tools,
                     IWhiteboardPageLayerHost* host, boost::shared_ptr<CPageLayer> const& next, bool layerFlag);
    ~CForegroundLayer() override;

    // Keeps a plain pointer to the chain's drag-and-drop layer.
    void SetDragDropLayer(CDragDropLayer* layer);
    CDragDropLayer* GetDragDropLayer() const { return m_dragDropLayer; }
    // The object a drag would drop into; it gets a highlight when painted.
    void SetDropTarget(CComPtr<IAnnotation4Base> const& target) { m_dropTarget = target; }

    // Hooking connects objects with live content to this layer; groups are
    // searched at any depth.
    void HookupAnnotation(IAnnotation4Base* object);
    void HookupAllAnnotations();
    // Whether the page has hooked up its objects once.
    bool IsHookedUp() const { return m_hookedUp; }
    void UnhookAnnotationSinks(ANNOTATION_ID id);
    void UnhookAllAnnotationSinks();
    bool IsHooked(ANNOTATION_ID id) const { return m_hooked.count(id) != 0; }

    void OnAnnotationAdded(PAGE_ID page, ANNOTATION_ID id, unsigned long, bool);
    void OnAnnotationDeleted(PAGE_ID page, ANNOTATION_ID id, unsigned long, bool);
    // The event names the replaced object, its replacement and the container
    // (-1 on the page itself), which is not used.
    void OnAnnotationReplaced(PAGE_ID page, ANNOTATION_ID oldId, ANNOTATION_ID newId, ANNOTATION_ID container);

    void annotNotifyPropertyChanged(ANNOTATION_ID id, PROPERTYID property);
    void annotAddToUndoList(ANNOTATION_ID id, boost::any data, CAtlString text);
    void annotSetUndoCheckpoint();
    void annotEmptyUndoRedoToCheckpoint();

    void RefreshBackingStore(const Context& context, const tagRECT& invalid) override;
    HRESULT OnAppActive(bool active) override;

    // IRedrawAdvise: an object asks for its own repaint, or for a rectangle.
    void RequestRedraw(unsigned long id) override;
    void RequestRedraw(tagRECT rect) override;
    // IFlashPanelCallback: the page's call-back for its response panels,
    // registered when a panel is hooked up; passed on to the page's host.
    void OnPanelCommand(ANNOTATION_ID panel, CAtlString const& command) override;
    void OnPanelVariableChanged(ANNOTATION_ID panel, CAtlString const& name, CAtlString const& oldValue,
                                CAtlString const& newValue) override;
    // IRebuildAdvise: a graph's labels need nothing of the page; a data
    // table is rebuilt by the page surface.
    void RebuildGraph(CComPtr<IAnnotation4Base> graph, CComPtr<IAnnotation4Base> label,
                      const LabelType_t& role) override;
    void RebuildGraphTable(CComPtr<IAnnotation4Base> table, const boost::shared_ptr<IMathDataSet>& data) override;
    CComPtr<IAnnotation4Base> annotGetForegroundAnnotationByPoint(PointF point, float zoom, unsigned long long mask,
                                                                  HITTEST* hit);
    // A drag source's call-backs, each with the drawing context and the
    // contact of its pointer in a WhiteboardPageLayers::ApplicationPointerData;
    // anything else in the value does nothing. The points are not used.
    void annotDND_StartDragWithNewAnnotations(CAnnotationArray& objects, PointF point, boost::any data);
    void annotDND_SourceDrag(PointF point, boost::any data);
    void annotDND_SourceDrop(PointF point, boost::any data);
    void annotDND_SourceCancel(boost::any data);

    // --- Contacts and clicks (ForegroundLayerContacts.cpp) ---------------------------
    // Copies a copy drag made are selected once the layers below have put
    // them down.
    HRESULT OnMultiPointContact(const Context& context, WhiteboardPage::ContactList& contacts) override;
    // A press on an object that may be dragged is held back until the first
    // move; any other press selects, or goes on down the chain.
    HRESULT OnSingleContactDown(const Context& context, WhiteboardPage::Contact const& contact) override;
    HRESULT OnSingleContactMove(const Context& context, WhiteboardPage::Contact const& contact) override;
    // A held press released without a drag is a click: link, sound,
    // learning object, information button or selection.
    HRESULT OnSingleContactUp(const Context& context, WhiteboardPage::Contact const& contact) override;
    HRESULT OnSingleContactHover(const Context& context, WhiteboardPage::Contact const& contact) override;
    HRESULT OnDoubleClick(tagPOINT point) override;
    HRESULT OnRButtonDown(POINTER_ID pointer, unsigned flags, PointF point) override;
    HRESULT SetCursor(POINTER_ID pointer, const boost::shared_ptr<IPlatformServices>& services,
                      tagPOINT point) override;
    bool WantGesture(WhiteboardPage::Contact contact, POINTER_ID pointer) override;
    void CleanUpMapsForPointerID(POINTER_ID pointer);

    // --- Drags and drop targets (ForegroundLayerDrag.cpp) ------------------------------
    bool WantDragStart(tagPOINT point, POINTER_ID pointer) override;
    // This layer's own answer; the object and hit are not consulted.
    bool WantDragStartThisLayerOnly(tagPOINT point, CComPtr<IAnnotation4Base> object, unsigned long hit);
    // Starts the drag of a held press on its first move; true consumes it.
    bool StartDrag(const Context& context, WhiteboardPage::Contact const& contact);
    // Whether a dragged gallery sound may be dropped into the object.
    bool IsValidAnnotationForDnd(IAnnotation4Base* object);
    CComPtr<IAnnotation4Base> FindDropAnnotationAtPoint(tagPOINT point);
    void OnDragEnter(FSK_DRAG_TYPE type, const boost::shared_ptr<SDImage>& image, bool flag, tagPOINT point,
                     bool flag2) override;
    bool OnDragOver(FSK_DRAG_TYPE type, bool copy, tagPOINT point) override;
    void OnDragLeave(bool flag) override;
    bool IsDropOnContainer(FSK_DRAG_TYPE type, tagPOINT point) override;
    HRESULT HandleDropOnContainer(FSK_DRAG_TYPE type, tagPOINT point, COrvelFilePathArray const& files, bool copy,
                                  POINTER_ID pointer) override;
    CComPtr<IAnnotation4Base> GetDropTarget() const { return m_dropTarget; }

    // The tests' view of a pointer's press.
    bool IsDragCandidate(POINTER_ID pointer) const;
    int GetPressMode() const { return m_pressMode; }
    std::vector<ANNOTATION_ID> GetClones(POINTER_ID pointer) const;

private:
    // The object under the point with the mask, and the part hit.
    CComPtr<IAnnotation4Base> HitTest(PointF point, float zoom, unsigned long long mask, HITTEST& hit,
                                      const CAtlArray<ANNOTATION_ID>* excluded = nullptr);
    CNotePageController* Editing() const;
    void FireClicked(ANNOTATION_ID id);
    void PerformClick(WhiteboardPage::Contact const& contact, CComPtr<IAnnotation4Base> object, HITTEST hit);
    void ClickSelect(WhiteboardPage::Contact const& contact, CComPtr<IAnnotation4Base> const& object);
    void OpenLearningObject(CComPtr<IAnnotation4Base> const& object, PointF point);
    void PlaySound(CComPtr<IAnnotation4Base> object, PointF point);
    // A copy for a drag: never a cloner, unlocked, marked as manipulated.
    CComPtr<IAnnotation4Base> Copy(IAnnotation4Base* object, POINTER_ID pointer, bool compassTakesPenColour);
    // Copies every object of the selection and drags the copies.
    bool DragCopies(const Context& context, WhiteboardPage::Contact const& contact,
                    boost::shared_ptr<INotePageSelection> const& selection);
    // Marks every object of the selection as manipulated and drags them.
    bool DragSelection(const Context& context, WhiteboardPage::Contact const& contact,
                       boost::shared_ptr<INotePageSelection> const& selection);

    PAGE_ID PageId() const;
    boost::shared_ptr<IFoliosetDocument> Document() const;
    void Subscribe();
    void DrawObject(const Context& context, IAnnotation4Base* object, const RectF& area, float rawZoom,
                    float renderZoom);
    void RemoveVisiblePartListener(ANNOTATION_ID id);

    IAppWindowInformation* m_appWindow;
    boost::shared_ptr<IToolManager> m_toolManager;
    // Student restrictions: only objects students may move are dragged.
    bool m_layerFlag;
    CDragDropLayer* m_dragDropLayer;
    CComPtr<IAnnotation4Base> m_dropTarget;
    std::map<ANNOTATION_ID, bool> m_hooked;
    // Visible-part listener of each hooked Flash object.
    std::map<ANNOTATION_ID, int> m_visiblePartListeners;
    boost::weak_ptr<IFoliosetDocument> m_listenedDocument;
    int m_addedListener = -1;
    int m_replacedListener = -1;
    int m_deletedListener = -1;
    int m_refreshListener = -1;
    int m_propertyListener = -1;
    // Both follow the page's own list of changes, read when the page asks
    // for a repaint and when the layer paints.
    CForegroundPaintIndex m_paintIndex;
    CForegroundKeptPaint m_keptPaint;
    bool m_hookedUp = false;

    // Per pointer: whether its press may still become a drag, the press held
    // back, the object under it, the copies its copy drag made and the
    // object its last drag started on.
    std::map<POINTER_ID, bool> m_dragCandidates;
    std::map<POINTER_ID, WhiteboardPage::Contact> m_downContacts;
    std::map<POINTER_ID, ANNOTATION_ID> m_downObjects;
    // 1 copy drag, 2 Shift, 0 neither; set by each press not held back.
    int m_pressMode = 0;
    std::map<POINTER_ID, std::vector<ANNOTATION_ID>> m_clones;
    std::map<POINTER_ID, ANNOTATION_ID> m_draggedObjects;
    // Per pointer, the copies its release selects after the drop.
    std::map<POINTER_ID, std::vector<ANNOTATION_ID>> m_clonesToSelect;
};
