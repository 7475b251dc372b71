// The base of every layer of a whiteboard page's chain. A layer holds the
// next layer; what it does not handle itself goes on to the next layer
// unchanged, so a layer class overrides only what concerns it. Contact lists
// are offered contact by contact to the single-contact handlers, which
// consume a contact by answering 0; the rest goes on down the chain.
#pragma once

#include <boost/enable_shared_from_this.hpp>
#include <boost/shared_ptr.hpp>

#include "AtlGeometry.h"
#include "AtlString.h"
#include "ContactList.h"
#include "DraggingInfo.h"
#include "IAnnotation4ActiveContent.h"
#include "IPerformOnMainThread.h"
#include "SDTypes.h"
#include "ToolTypes.h"
#include "WhiteboardTypes.h"
#include "WinTypes.h"
#include "orvelfileutils.h"

class IAnnotation4Base;
class IDocumentUIState;
class IPlatformServices;
class IWhiteboardPageLayerHost;
class SDBackingStore;
class SDGraphicsContext;
class SDImage;

class CPageLayer : public boost::enable_shared_from_this<CPageLayer>, public IPerformOnMainThreadTarget
{
public:
    typedef boost::shared_ptr<SDGraphicsContext> Context;

    CPageLayer(const CAtlString& layerName, IWhiteboardPageLayerHost* host,
               const boost::shared_ptr<CPageLayer>& next);
    // Lets go of the next layer first, so a chain falls apart from the head.
    ~CPageLayer() override;
    CPageLayer(const CPageLayer&) = delete;
    CPageLayer& operator=(const CPageLayer&) = delete;

    // This layer; throws boost::bad_weak_ptr when no shared pointer owns it.
    virtual boost::shared_ptr<IPerformOnMainThreadTarget> getPerformOnMainThreadTarget();
    virtual bool WantDragStart(tagPOINT point, POINTER_ID pointer);
    virtual HRESULT OnLButtonDragStart(POINTER_ID pointer, const Context& context, unsigned flags, tagPOINT point);
    virtual void RefreshBackingStore(const Context& context, const tagRECT& rect);
    virtual void RefreshOverlay(SDBackingStore& store, const Context& context, const Context& overlay,
                                double time);
    virtual int GetAnimationCount();
    virtual int GetVisibleCount();
    // The button handlers answer "not implemented" and do not forward: the
    // contact dispatch reaches them for this layer only.
    virtual HRESULT OnLButtonDown(POINTER_ID pointer, const Context& context, unsigned flags, PointF point,
                                  CURSORACTION& action);
    virtual HRESULT OnMouseMove(POINTER_ID pointer, const Context& context, unsigned flags, PointF point);
    virtual HRESULT OnLButtonUp(POINTER_ID pointer, const Context& context, unsigned flags, PointF point);
    virtual HRESULT OnWheelMouse(const Context& context, int delta, unsigned flags, CPoint point);
    // Down, move and up call this layer's button handlers with the left
    // button added to the contact's flags; hover is not handled.
    virtual HRESULT OnSingleContactDown(const Context& context, WhiteboardPage::Contact const& contact);
    virtual HRESULT OnSingleContactMove(const Context& context, WhiteboardPage::Contact const& contact);
    virtual HRESULT OnSingleContactUp(const Context& context, WhiteboardPage::Contact const& contact);
    virtual HRESULT OnSingleContactHover(const Context& context, WhiteboardPage::Contact const& contact);
    virtual HRESULT OnMultiPointContact(const Context& context, WhiteboardPage::ContactList& contacts);
    virtual void OnCurrentToolChanged(TOOL tool, POINTER_ID pointer);
    virtual HRESULT OnDoubleClick(tagPOINT point);
    virtual HRESULT SetCursor(POINTER_ID pointer, const boost::shared_ptr<IPlatformServices>& services,
                              tagPOINT point);
    virtual HRESULT OnRButtonDown(POINTER_ID pointer, unsigned flags, PointF point);
    virtual HRESULT RightClickHitTest(tagPOINT point, bool* hit);
    virtual void OnDragEnter(FSK_DRAG_TYPE type, const boost::shared_ptr<SDImage>& image, bool flag,
                             tagPOINT point, bool flag2);
    virtual HRESULT HandleDropOnContainer(FSK_DRAG_TYPE type, tagPOINT point, COrvelFilePathArray const& files,
                                          bool flag, POINTER_ID pointer);
    virtual bool IsDropOnContainer(FSK_DRAG_TYPE type, tagPOINT point);
    virtual CPoint RemoveDragDropFeedback(tagPOINT point);
    virtual bool OnDropMoveMyAnnotations(tagPOINT point);
    virtual void OnDragLeave(bool flag);
    virtual bool OnDragOver(FSK_DRAG_TYPE type, bool flag, tagPOINT point);
    virtual bool IsLockedSelection(int mask, bool exact);
    virtual bool IsClonerSelection();
    virtual bool DidFlashOriginateDragAndDrop();
    virtual HRESULT OnDelete();
    virtual HRESULT OnChar(unsigned character, unsigned flags);
    virtual HRESULT OnKeyDown(unsigned key, unsigned repeat, unsigned flags, unsigned modifiers);
    virtual HRESULT OnKeyUp(unsigned key, unsigned flags);
    virtual HRESULT OnAppActive(bool active);
    virtual HRESULT CreateFromChar(tagPOINT point, unsigned character, unsigned flags);
    virtual bool OnOverrideUndo();
    virtual bool OnOverrideRedo();
    virtual bool OnOverrideCanUndo();
    virtual bool OnOverrideCanRedo();
    virtual HRESULT OnTableAction(CMD_TABLE command);
    virtual HRESULT OnDocCamAction(CMD_DOCCAM command);
    virtual HRESULT OnSwipeGestureOverPoint(const Context& context, PointF point, float dx, float dy);
    virtual HRESULT OnScaleGestureOverPoint(const Context& context, PointF point, float scale);
    virtual HRESULT OnRotateGestureOverPoint(const Context& context, PointF point, float angle);
    virtual HRESULT OnPanGestureOverPoint(const Context& context, tagPOINT point, float dx, float dy);
    virtual HRESULT OnRotateGestureOverAnnotation(const Context& context, IAnnotation4Base* object, PointF a,
                                                  PointF b, PointF c, float angle, bool flag);
    virtual HRESULT OnScaleGestureOverAnnotation(const Context& context, IAnnotation4Base* object, PointF a,
                                                 PointF b, PointF c, float scale);
    virtual HRESULT OnPanGestureOverAnnotation(const Context& context, IAnnotation4Base* object, PointF a,
                                               PointF b, PointF c, float dx, float dy);
    virtual HRESULT OnGestureBegin(const Context& context, WhiteBoardGestureType type);
    virtual HRESULT OnGestureBeginWithPoints(const Context& context, WhiteBoardGestureType type, PointF a,
                                             PointF b, PointF c);
    virtual HRESULT OnGestureEnd(const Context& context, WhiteBoardGestureType type);
    virtual HRESULT OnAnnotationGestureBegin(const Context& context, WhiteBoardGestureType type,
                                             IAnnotation4Base* object, PointF a, PointF b, PointF c);
    virtual HRESULT OnAnnotationGestureEnd(const Context& context, WhiteBoardGestureType type,
                                           IAnnotation4Base* object, PointF a, PointF b, PointF c, bool flag);
    virtual HRESULT OnAnnotationsDragStart(WhiteboardPage::Contact const& contact,
                                           WhiteboardPageLayers::DraggingInfo const& info);
    virtual HRESULT OnAnnotationsDragOver(WhiteboardPage::Contact const& contact,
                                          WhiteboardPageLayers::DraggingInfo const& info);
    virtual HRESULT OnAnnotationsDragDropped(WhiteboardPage::Contact const& contact,
                                             WhiteboardPageLayers::DraggingInfo const& info,
                                             DRAGANDDROPACTION& action);
    virtual HRESULT OnAnnotationsDragEnded(WhiteboardPage::Contact const& contact,
                                           WhiteboardPageLayers::DraggingInfo const& info);
    // The end of the chain accepts a gesture but no pan gesture.
    virtual bool WantGesture(WhiteboardPage::Contact contact, POINTER_ID pointer);
    virtual bool WantPanGesture(WhiteboardPage::Contact first, WhiteboardPage::Contact second, POINTER_ID pointer);
    virtual HRESULT OnDocCamImageReady(const boost::shared_ptr<SDImage>& image);
    virtual HRESULT OnSwipeGestureLeft(PointF from, PointF to);
    virtual HRESULT OnSwipeGestureRight(PointF from, PointF to);

    // The page replaces a next layer while it builds its chain.
    const boost::shared_ptr<CPageLayer>& GetNextLayer() const { return m_nextLayer; }
    void SetNextLayer(const boost::shared_ptr<CPageLayer>& next) { m_nextLayer = next; }
    const CAtlString& GetLayerName() const { return m_layerName; }
    IWhiteboardPageLayerHost* GetHost() const { return m_host; }

protected:
    // After an edit made the page taller than the visible part reaches,
    // scrolls the view down to the page's new end (not on a transparent
    // background).
    void ScrollToGrownPage(IDocumentUIState* uiState) const;

    boost::shared_ptr<CPageLayer> m_nextLayer;
    IWhiteboardPageLayerHost* m_host;
    CAtlString m_layerName;
};

// What the last layer of a chain gets as its next layer.
extern const boost::shared_ptr<CPageLayer> NULL_PAGE_LAYER;
