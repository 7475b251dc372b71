// The whiteboard page as its layers see it: the document, the page's model
// and controller, the selections of each pointer and the chain itself.
// Every layer holds the page through this interface, not owning it.
#pragma once

#include <memory>

#include <boost/shared_ptr.hpp>

#include "AnnotationTypes.h"
#include "AtlContainers.h"
#include "ComPtr.h"
#include "DocumentTypes.h"
#include "IAnnotation4Base.h"
#include "IRichEditWrapper.h"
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

    // --- Text editing (the text editing layer) -------------------------------
    // Opens the in-place editor over the object and returns it, handing the
    // caller the editor's one reference; empty when no view can edit.
    virtual CComPtr<IRichEditWrapper> StartEditingText(CComPtr<IAnnotation4Base>& /*object*/)
    {
        return CComPtr<IRichEditWrapper>();
    }
    // Puts the replacement in the old object's place, opens the editor over
    // it, tells the text editing layer that the edit started and returns the
    // editor; empty when no view can edit.
    virtual CComPtr<IRichEditWrapper> ReplaceAnnotationAndStartEditing(CComPtr<IAnnotation4Base> const& /*old*/,
                                                                       CComPtr<IAnnotation4Base>& /*replacement*/)
    {
        return CComPtr<IRichEditWrapper>();
    }
};
