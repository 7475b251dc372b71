// The drag-and-drop layer, last of the chain: carries page objects that
// another layer picked up while a pointer drags them inside the page, puts
// them down or hands them to a drop target at the release, turns a drag that
// leaves the page into a system drag, and shows the picture that drags from
// outside bring. One drag context per pointer; drags from outside and system
// drags use the mouse's (pointer 0).
#pragma once

#include <map>
#include <set>

#include <boost/shared_ptr.hpp>

#include "AnnotationArray.h"
#include "DocumentTypes.h"
#include "PageLayer.h"

class CFoliosetNotifier;
class IDocumentUIState;
class IToolManager;
class SDImage;

class CDragDropLayer : public CPageLayer
{
public:
    typedef WhiteboardPageLayers::DraggingInfo DraggingInfo;
    typedef WhiteboardPage::Contact Contact;

    CDragDropLayer(boost::shared_ptr<IToolManager> const& tools, IDocumentUIState* uiState,
                   IWhiteboardPageLayerHost* host, boost::shared_ptr<CPageLayer> const& next, bool layerFlag);
    ~CDragDropLayer() override;

    // --- Starting and cancelling drags (DragDropLayer.cpp) -------------------
    // The fourth argument is not used.
    void StartDragAndDrop(POINTER_ID pointer, CAtlArray<ANNOTATION_ID>& ids, CPoint point, bool unused,
                          bool createdForDrag);
    // The mouse's drag.
    void StartDragAndDrop(CAtlArray<ANNOTATION_ID>& ids, CPoint point);
    // Always true.
    bool StartDrag(const Context& context, Contact const& contact, CAtlArray<ANNOTATION_ID>& ids,
                   bool createdForDrag);
    // Puts the objects on the page for the drag, seen only as a translucent
    // picture while they are dragged; always 0.
    HRESULT StartDragWithNewAnnotations(const Context& context, Contact const& contact, CAnnotationArray& objects);
    // Drags copies that stand for objects staying where they are until the
    // drop (a table cell's content moved): the page lists them, but they
    // come onto it only where the drop puts them, so that a move takes no
    // room of its own while it is dragged; always 0.
    HRESULT StartDragWithStandIns(const Context& context, Contact const& contact, CAnnotationArray& objects);
    // A layer that starts a drag on the first move of a press starts it at
    // the press (the move contact with the press's place) and then hands
    // this layer that move: the objects keep the pointer's whole way.
    static Contact AtPress(Contact const& move, PointF press);
    void FollowFirstMove(const Context& context, Contact const& move);
    void CancelDragAndDrop(Contact const& contact);

    // --- Queries ----------------------------------------------------------------
    // Made empty, for that pointer, on first use; never removed.
    DraggingInfo& GetDragContext(POINTER_ID pointer);
    virtual bool IsMouseDragInProgress();
    // The mouse's ids first, else those of the first pointer that drags;
    // never null.
    virtual CAtlArray<ANNOTATION_ID>* GetIDsOfDraggedAnnotations();
    bool IsClonerAnnotation(ANNOTATION_ID id);
    // Moves the group in place so that the pointer at from comes to to,
    // snapped to the other objects and the page centre.
    void dragToPoint(DraggingInfo& info, CPoint from, tagPOINT to);
    // Other layers that opened the pointer's drag record leave its closing
    // to that pointer's release; each pointer's is its own.
    void SetFinishUndoOnDrop(bool finish, POINTER_ID pointer);
    // Whether some pointer's release is left to close its record.
    bool GetFinishUndoOnDrop() const { return !m_finishUndoOnDrop.empty(); }
    // The pointer of the running system drag; -1 when none.
    POINTER_ID GetOSDragPointer() const { return m_osDragPointer; }

    // --- The chain --------------------------------------------------------------
    // Draws nothing: the guide-line layer has this layer draw after it.
    void RefreshBackingStore(const Context& context, const tagRECT& rect) override;
    HRESULT OnSingleContactMove(const Context& context, Contact const& contact) override;
    HRESULT OnSingleContactUp(const Context& context, Contact const& contact) override;
    void OnDragEnter(FSK_DRAG_TYPE type, const boost::shared_ptr<SDImage>& image, bool keepInPlace,
                     tagPOINT point, bool last) override;
    CPoint RemoveDragDropFeedback(tagPOINT point) override;
    bool OnDropMoveMyAnnotations(tagPOINT point) override;
    void OnDragLeave(bool flag) override;
    // Always true (1).
    bool OnDragOver(FSK_DRAG_TYPE type, bool keepInPlace, tagPOINT point) override;

    // --- Drops and drags out of the page (DragDropLayerDrop.cpp) --------------
    // False when the context drags nothing.
    bool OnDropMoveMyAnnotations(tagPOINT point, DraggingInfo& info);
    void FinishDragDrop(DraggingInfo& info, DRAGANDDROPACTION action, POINTER_ID pointer);
    void PerformStartOSDragAndDropOnMainThread(DraggingInfo* info, POINTER_ID pointer);
    void StartOSDragAndDrop(DraggingInfo& info, POINTER_ID pointer);

    // --- Drags from outside the page (DragDropLayerOutside.cpp) ---------------
    virtual void ReplaceFeedbackImage(CPoint point, const boost::shared_ptr<SDImage>& image);
    // Always true.
    bool MoveDragDropObject(DraggingInfo& info, tagPOINT point, bool keepInPlace);
    void MoveFeedbackImage(DraggingInfo& info, CPoint point);
    void DeleteFeedbackImage();
    CRect GetFeedbackImageRect(DraggingInfo& info);

    // --- Drawing and upkeep -----------------------------------------------------
    void RefreshDragDropBackingStore(const Context& context, const tagRECT& rect);
    // Nothing to remove: the contexts are kept.
    void CleanUpMapsForPointerID(POINTER_ID pointer);
    void MakeDraggingAnnotationsTransparent(DraggingInfo& info);
    void RestoreDraggingAnnotationsTransparency(DraggingInfo& info);

private:
    CFoliosetNotifier* Notifier() const;
    PAGE_ID PageId() const;
    float PageCentreY() const;
    bool Snapping() const;
    bool Guides() const;
    void FireRefresh(const CRect& area);
    void FirePageChanged();
    // The object's repaint area, with its connections when it is connected
    // and selected.
    CRect DragRedrawArea(IAnnotation4Base* object, ANNOTATION_ID id);
    // Opens the pointer's record of type 38; 5 when this call opened it.
    int OpenDragRecord(DraggingInfo& info, POINTER_ID pointer);
    void FinishDragRecord(int status, POINTER_ID pointer);
    void FinishReleaseRecord(int status, POINTER_ID pointer);
    void HandToSystemDrag(DraggingInfo& info, POINTER_ID pointer);
    // Keeps at least 10 units of the object inside the left, right and top
    // page edges.
    static void ClampDropOffset(const RectF& bounds, float dx, float dy, float& ox, float& oy);
    void LeaveParent(IAnnotation4Base* object, ANNOTATION_ID id, POINTER_ID pointer);
    void RemoveTakenObjects(DraggingInfo& info, POINTER_ID pointer);

    boost::shared_ptr<IToolManager> m_toolManager;
    IDocumentUIState* m_uiState;
    bool m_layerFlag;
    std::map<POINTER_ID, DraggingInfo> m_dragContexts;
    boost::shared_ptr<SDImage> m_feedbackImage;
    CPoint m_feedbackImagePos;
    std::set<POINTER_ID> m_finishUndoOnDrop;
    POINTER_ID m_osDragPointer;
};
