// The lens layer: where window points become page points. Every layer below
// it works in page units; input that starts beside the page stays out, and
// the grey margins beside the page's 800-unit width are painted here.
#pragma once

#include <set>

#include <boost/shared_ptr.hpp>

#include "PageLayer.h"

class IDocumentUIState;
class IWhiteboardPageUtilities;

class CLensLayer : public CPageLayer
{
public:
    CLensLayer(IDocumentUIState* uiState, IWhiteboardPageLayerHost* host, boost::shared_ptr<CPageLayer> const& next);

    // Window pixels to page units: divided by the raw zoom, then moved by the
    // visible part's top-left, except in 3D-scene mode.
    static PointF ConvertFromWindowToDocumentCoordinates(IDocumentUIState* uiState, IWhiteboardPageUtilities* host,
                                                         PointF point);
    static PointF ConvertFromWindowToDocumentCoordinates(IDocumentUIState* uiState, IWhiteboardPageUtilities* host,
                                                         CPoint point);
    // x from 0 to 800 (beyond 800 only while a text is edited); any x from 0
    // up in 3D-scene mode.
    bool IsValidDocumentPt(CPoint const& point);

    bool WantDragStart(tagPOINT point, POINTER_ID pointer) override;
    HRESULT OnLButtonDragStart(POINTER_ID pointer, const Context& context, unsigned flags, tagPOINT point) override;
    void RefreshBackingStore(const Context& context, const tagRECT& rect) override;
    HRESULT OnLButtonDown(POINTER_ID pointer, const Context& context, unsigned flags, PointF point,
                          CURSORACTION& action) override;
    HRESULT OnMouseMove(POINTER_ID pointer, const Context& context, unsigned flags, PointF point) override;
    HRESULT OnLButtonUp(POINTER_ID pointer, const Context& context, unsigned flags, PointF point) override;
    HRESULT OnWheelMouse(const Context& context, int delta, unsigned flags, CPoint point) override;
    HRESULT OnMultiPointContact(const Context& context, WhiteboardPage::ContactList& contacts) override;
    HRESULT OnDoubleClick(tagPOINT point) override;
    HRESULT SetCursor(POINTER_ID pointer, const boost::shared_ptr<IPlatformServices>& services,
                      tagPOINT point) override;
    HRESULT OnRButtonDown(POINTER_ID pointer, unsigned flags, PointF point) override;
    void OnDragEnter(FSK_DRAG_TYPE type, const boost::shared_ptr<SDImage>& image, bool flag, tagPOINT point,
                     bool flag2) override;
    HRESULT HandleDropOnContainer(FSK_DRAG_TYPE type, tagPOINT point, COrvelFilePathArray const& files, bool flag,
                                  POINTER_ID pointer) override;
    bool IsDropOnContainer(FSK_DRAG_TYPE type, tagPOINT point) override;
    CPoint RemoveDragDropFeedback(tagPOINT point) override;
    bool OnDropMoveMyAnnotations(tagPOINT point) override;
    bool OnDragOver(FSK_DRAG_TYPE type, bool flag, tagPOINT point) override;
    HRESULT CreateFromChar(tagPOINT point, unsigned character, unsigned flags) override;
    HRESULT OnSwipeGestureOverPoint(const Context& context, PointF point, float dx, float dy) override;
    HRESULT OnScaleGestureOverPoint(const Context& context, PointF point, float scale) override;
    HRESULT OnRotateGestureOverPoint(const Context& context, PointF point, float angle) override;
    HRESULT OnPanGestureOverPoint(const Context& context, tagPOINT point, float dx, float dy) override;
    HRESULT OnRotateGestureOverAnnotation(const Context& context, IAnnotation4Base* object, PointF a, PointF b,
                                          PointF c, float angle, bool flag) override;
    HRESULT OnScaleGestureOverAnnotation(const Context& context, IAnnotation4Base* object, PointF a, PointF b,
                                         PointF c, float scale) override;
    HRESULT OnPanGestureOverAnnotation(const Context& context, IAnnotation4Base* object, PointF a, PointF b, PointF c,
                                       float dx, float dy) override;
    HRESULT OnAnnotationGestureBegin(const Context& context, WhiteBoardGestureType type, IAnnotation4Base* object,
                                     PointF a, PointF b, PointF c) override;
    HRESULT OnAnnotationGestureEnd(const Context& context, WhiteBoardGestureType type, IAnnotation4Base* object,
                                   PointF a, PointF b, PointF c, bool flag) override;
    bool WantGesture(WhiteboardPage::Contact contact, POINTER_ID pointer) override;
    bool WantPanGesture(WhiteboardPage::Contact first, WhiteboardPage::Contact second, POINTER_ID pointer) override;

    bool IsOutsidePointer(POINTER_ID pointer) const { return m_outsidePointers.count(pointer) != 0; }

private:
    // The truncating form most slots use.
    PointF ToPage(CPoint window) const;
    PointF ToPage(PointF window) const;
    tagPOINT ToPagePoint(tagPOINT window) const;
    bool Is3DScene() const;

    IDocumentUIState* m_documentUIState;
    std::set<POINTER_ID> m_outsidePointers;
};
