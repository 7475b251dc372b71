// The whiteboard page as the whiteboard view sees it: made for the current
// page, initialised once, then handed every input, paint and command.
// Its further operations join with the page's parts that define them.
#pragma once

#include <boost/shared_ptr.hpp>

#include "AtlGeometry.h"
#include "SDTypes.h"
#include "ToolTypes.h"
#include "WinTypes.h"

class CAnnotationArray;
class CAnnotationCreationLayer;
class SDBackingStore;
class SDGraphicsContext;
class CBrowserLayer;
class CPolygonCreationLayer;
class IAppWindowInformation;
class INotePageController;
class INotePageModel;
class INotePageSelection;
class IPageParent;
class IPlatformServices;
class IPointFilterLayer;
class IToolManager;
class SDImage;

class IWhiteboardPage3
{
public:
    virtual ~IWhiteboardPage3() {}

    // Builds the page's layer chain for the page's model and controller.
    virtual HRESULT Initialize(IAppWindowInformation* appWindow, const boost::shared_ptr<IPlatformServices>& services,
                               IPageParent* parent, const boost::shared_ptr<IToolManager>& tools,
                               const boost::shared_ptr<INotePageModel>& model,
                               const boost::shared_ptr<INotePageController>& controller, bool layerFlag) = 0;
    virtual boost::shared_ptr<INotePageSelection> GetSelPtr(POINTER_ID pointer) = 0;
    virtual boost::shared_ptr<INotePageSelection> GetAllUsersSelPtr() = 0;
    // Pages shown side by side are not made this way: always fails.
    virtual HRESULT InitializeMultiplePages(IAppWindowInformation*, const boost::shared_ptr<IPlatformServices>&,
                                            IPageParent*, const boost::shared_ptr<IToolManager>&,
                                            const boost::shared_ptr<INotePageModel>&,
                                            const boost::shared_ptr<INotePageController>&, bool)
    {
        return E_FAIL;
    }
    virtual void SetPinPageAndIcon(bool, const boost::shared_ptr<SDImage>&) {}
    virtual boost::shared_ptr<CAnnotationCreationLayer> GetAnnotationLayer() = 0;
    virtual boost::shared_ptr<CPolygonCreationLayer> GetPolygonLayer() = 0;
    virtual boost::shared_ptr<IPointFilterLayer> GetPointFilterLayer() = 0;
    virtual boost::shared_ptr<CBrowserLayer> GetBrowserLayer() = 0;

    // --- Added for the whiteboard view: the least it calls; the page's zoom,
    // paint and input parts give these their bodies. Pointer positions are
    // viewport pixels; flags 1 left, 2 right, 4 Shift, 8 Control. ---
    virtual void OnViewWindowResize(int /*width*/, int /*height*/) {}
    virtual void RecalculateScrollBarsAndZoom(bool /*force*/) {}
    virtual float GetRawZoom() { return 1.0f; }
    virtual void OnVisiblePartOfDocumentChanged(CRect /*visible*/) {}
    virtual void DrawPage(const boost::shared_ptr<SDGraphicsContext>& /*context*/, CRect /*documentRect*/) {}
    virtual void DrawOverlay(SDBackingStore& /*composition*/,
                             const boost::shared_ptr<SDGraphicsContext>& /*compositionContext*/,
                             const boost::shared_ptr<SDGraphicsContext>& /*overlayContext*/, double /*time*/)
    {
    }
    virtual bool IsOverlayAnimated() const { return false; }
    virtual bool IsOverlayVisible() const { return false; }
    virtual void OnFadeInk(double /*seconds*/) {}
    virtual bool OnOverrideUndo() { return false; }
    virtual bool OnOverrideRedo() { return false; }
    virtual PointF ConvertFromWindowToActiveDocumentCoordinates(const PointF& point) const { return point; }
    virtual PointF ConvertFromActiveDocumentToWindowCoordinates(const PointF& point) { return point; }
    virtual void PrepareGraphicsForDrawingOfAnnotations(const boost::shared_ptr<SDGraphicsContext>& /*context*/) {}
    virtual HRESULT OnLButtonDown(const boost::shared_ptr<SDGraphicsContext>& /*context*/, PointF /*point*/,
                                  unsigned /*flags*/)
    {
        return E_NOTIMPL;
    }
    virtual HRESULT OnLButtonUp(const boost::shared_ptr<SDGraphicsContext>& /*context*/, PointF /*point*/,
                                unsigned /*flags*/)
    {
        return E_NOTIMPL;
    }
    virtual HRESULT OnMouseMove(const boost::shared_ptr<SDGraphicsContext>& /*context*/, PointF /*point*/,
                                unsigned long /*unused*/, unsigned /*flags*/)
    {
        return E_NOTIMPL;
    }
    virtual HRESULT OnRButtonDown(POINTER_ID /*pointer*/, unsigned /*flags*/, PointF /*point*/) { return E_NOTIMPL; }
    // 0x80004001 or 1 when the page did not take the double click.
    virtual HRESULT OnDoubleClick(tagPOINT /*point*/) { return E_NOTIMPL; }
    virtual HRESULT OnWheelMouse(const boost::shared_ptr<SDGraphicsContext>& /*context*/, int /*delta*/,
                                 unsigned /*flags*/, CPoint /*point*/)
    {
        return E_NOTIMPL;
    }
    virtual void SetCursor(POINTER_ID /*pointer*/, tagPOINT /*point*/) {}
    // 0 when the key was consumed.
    virtual HRESULT OnKeyDown(unsigned /*key*/, unsigned /*native*/, unsigned /*modifiers*/, unsigned /*character*/)
    {
        return E_NOTIMPL;
    }
    virtual HRESULT OnKeyUp(unsigned /*key*/, unsigned /*unused*/) { return E_NOTIMPL; }
    virtual HRESULT OnInsertChar(tagPOINT /*point*/, unsigned /*character*/, unsigned /*native*/)
    {
        return E_NOTIMPL;
    }
    virtual bool InteractiveAnnotationHasFocus() { return false; }
    virtual void Animate() {}
    virtual void StartBrowserDragAndDrop(CAnnotationArray& /*objects*/, CPoint /*point*/) {}
    // --- End of the view's additions ---
};
