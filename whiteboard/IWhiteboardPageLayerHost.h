// The whiteboard page as its layers see it: the document, the page's model
// and controller, the selections of each pointer and the chain itself.
// Every layer holds the page through this interface, not owning it.
#pragma once

#include <memory>

#include <boost/shared_ptr.hpp>

#include "AnnotationTypes.h"
#include "AtlContainers.h"
#include "AtlGeometry.h"
#include "DocumentTypes.h"
#include "IPerformOnMainThread.h"
#include "SDTypes.h"
#include "IWhiteboardPageUtilities.h"
#include "ToolTypes.h"

class CBrowserLayer;
class CDragDropLayer;
class CPageLayer;
class IFoliosetDocument;
class IGestureController;
class INotePageController;
class INotePageModel;
class INotePageSelection;
struct PreparedGraphicsContext;

// For each pointer, whether it is drawing a selection rectangle now.
typedef CAtlMap<POINTER_ID, bool> MultiUserSelectingMap;

class IWhiteboardPageLayerHost : public IWhiteboardPageUtilities
{
public:
    ~IWhiteboardPageLayerHost() override {}

    virtual boost::shared_ptr<INotePageController> GetNotePageController() = 0;
    virtual boost::shared_ptr<INotePageModel> GetNotePageModel() = 0;
    virtual boost::shared_ptr<IFoliosetDocument> GetDocument() = 0;

    // The selections, each asked of the page controller afresh. Pointer,
    // object, set and input ids are all 32-bit integers, so the object, set
    // and input forms carry their kind in their names.
    virtual boost::shared_ptr<INotePageSelection> GetSelPtr(POINTER_ID pointer) = 0;
    // True, with the ids of the set that holds the object.
    virtual bool GetSelSet(ANNOTATION_ID id, CAtlArray<ANNOTATION_ID>& ids) = 0;
    virtual boost::shared_ptr<INotePageSelection> GetSelPtrForAnnotation(ANNOTATION_ID id) = 0;
    virtual boost::shared_ptr<INotePageSelection> GetSelPtrForSet(SELECTION_ID set) = 0;
    virtual boost::shared_ptr<INotePageSelection> GetInputTypeSelPtrForInput(INPUT_ID input) = 0;
    virtual boost::shared_ptr<INotePageSelection> GetAllUsersSelPtr() = 0;
    virtual boost::shared_ptr<INotePageSelection> GetInputTypeSelPtr(POINTER_ID pointer) = 0;

    // The page's own map, shared, not a copy.
    virtual boost::shared_ptr<MultiUserSelectingMap> getMultiUserIsSelecting() = 0;
    virtual void setMultiUserIsSelecting(POINTER_ID pointer, bool selecting) = 0;
    // True when exactly two users work on the board.
    virtual bool IsInDualWriteMode() = 0;

    virtual POINTER_ID GetMostRecentPointerID() const = 0;
    virtual std::shared_ptr<IGestureController> GetGestureController(PAGE_ID const& page) = 0;

    virtual boost::shared_ptr<CPageLayer> GetTopPageLayer() = 0;
    virtual boost::shared_ptr<CDragDropLayer> DragDropLayer() = 0;
    virtual boost::shared_ptr<CBrowserLayer> GetBrowserLayer() = 0;
    // The page's zoom for hit tests and drawing; 1 until the page keeps its zoom.
    virtual float GetRawZoom() { return 1.0f; }

    // --- Hooks of the gesture layers ------------------------------------------
    // Neutral answers until the page forwards them to its view and zoom.
    // The zoom hit tests use.
    virtual float GetRenderZoom() { return GetRawZoom(); }
    // A window point in pixels as a point in document units.
    virtual PointF ConvertFromWindowToDocumentCoordinates(const CPoint& window)
    {
        const float zoom = GetRawZoom();
        return PointF(window.x / zoom, window.y / zoom);
    }
    // Hands the work to the view's thread; dropped without a view.
    virtual void performOnMainThread(const boost::function<void()>& /*work*/,
                                     IPerformOnMainThread::WaitUntilDoneFlag /*wait*/,
                                     const boost::shared_ptr<IPerformOnMainThreadTarget>& /*target*/)
    {
    }
    // A context set up for the current page; false without a view.
    virtual bool prepareGraphicsContext(PreparedGraphicsContext& /*prepared*/) { return false; }
    // The view's double-click time (ms) and the board's double-click zone; 0
    // without a view or a board.
    virtual int GetDoubleClickTime() { return 0; }
    virtual int GetActiveBoardDoubleClickZone() { return 0; }
    // The zooms the page-width and entire-page modes would choose now.
    virtual float GetPageWidthZoom() { return 1.0f; }
    virtual float GetEntirePageZoom() { return 1.0f; }
    virtual bool IsInDualPageMode() { return false; }
    // --- End of the gesture layers' hooks -------------------------------------
};
