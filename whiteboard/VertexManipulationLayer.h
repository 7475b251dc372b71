// The vertex layer: dragging a vertex of a shape. A contact down on a
// displayed vertex handle starts a drag for that pointer, recorded in one
// undo command; its moves drag the vertex (snapping to the points a graph
// parent offers) and its release ends the drag, lets the page controller
// place the object and scrolls the view when the page grew. It also keeps
// the page's gestures off displayed vertex handles.
#pragma once

#include <map>
#include <memory>

#include <boost/shared_ptr.hpp>

#include "ComPtr.h"
#include "IAnnotation4Base.h"
#include "PageLayer.h"

class CAutoUndoCommand;
class IAnnotation4Parent;
class IDocumentUIState;

class CVertexManipulationLayer : public CPageLayer
{
public:
    // One pointer's vertex drag. Destroying a record that still owns its
    // undo command closes the command.
    struct PerPointerInfo {
        PerPointerInfo();
        ~PerPointerInfo();
        PerPointerInfo(const PerPointerInfo&) = delete;
        PerPointerInfo& operator=(const PerPointerInfo&) = delete;

        CComPtr<IAnnotation4Base> m_annotation;
        std::unique_ptr<CAutoUndoCommand> m_undoCommand;
    };

    enum PointerInfoOfCreationFlag { PointerInfoLookup, PointerInfoLookupOrCreate };

    CVertexManipulationLayer(IDocumentUIState* uiState, IWhiteboardPageLayerHost* host,
                             boost::shared_ptr<CPageLayer> const& next);
    ~CVertexManipulationLayer() override;

    HRESULT OnLButtonDown(POINTER_ID pointer, const Context& context, unsigned flags, PointF point,
                          CURSORACTION& action) override;
    HRESULT OnMouseMove(POINTER_ID pointer, const Context& context, unsigned flags, PointF point) override;
    HRESULT OnLButtonUp(POINTER_ID pointer, const Context& context, unsigned flags, PointF point) override;
    // No gesture may start on a displayed vertex handle.
    bool WantGesture(WhiteboardPage::Contact contact, POINTER_ID pointer) override;

    // The pointer's record; with the create flag a new empty one when there
    // is none, else an empty pointer.
    boost::shared_ptr<PerPointerInfo> pointerInfoOf(POINTER_ID pointer, PointerInfoOfCreationFlag flag);
    void OnVertexMove(boost::shared_ptr<PerPointerInfo> const& info, PointF point, bool final);
    void SnapAnnotation(CComPtr<IAnnotation4Parent> const& parent, float& dx, float& dy, PointF const& point);
    void InvalidateAnnotation(IAnnotation4Base* object);

private:
    // The object whose displayed vertex handle lies under the point, or null.
    CComPtr<IAnnotation4Base> VertexHandleAt(PointF point);
    void Refresh(const CRect& area, bool contentChanged);

    IDocumentUIState* m_uiState;
    std::map<POINTER_ID, boost::shared_ptr<PerPointerInfo>> m_pointerInfos;
};
