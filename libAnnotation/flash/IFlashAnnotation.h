// The interface of Flash and video objects (UUID_IFlashAnnotation).
#pragma once

#include <boost/shared_ptr.hpp>

#include "AtlGeometry.h"
#include "AtlString.h"
#include "ComPtr.h"
#include "SDTypes.h"
#include "WinTypes.h"
#include "IAnnotation4Table.h"
#include "orvelfileutils.h"

class IAppWindowInformation;
class SDBitmap;
class SDGraphicsContext;

class IFlashAnnotation : public IUnknown
{
public:
    // The movie file in the working folder.
    virtual COrvelFilePath GetTempFilePath() = 0;
    // Draws the object's gallery picture; E_INVALIDARG for an empty context.
    virtual HRESULT DrawGalleryThumbnail(const boost::shared_ptr<SDGraphicsContext>& gc) = 0;
    // Detaches the object from its player window and controls before its
    // page lets it go.
    virtual void UnhookControls() {}
    // Starts or stops the object's player; a selection stops it when the
    // object leaves the selection.
    virtual void OnActivate(bool /*active*/, PointF /*point*/, float /*zoom*/) {}
    // The player painted the area (null: all of the object).
    virtual HRESULT AdviseInvalidateRect(const tagRECT* /*rect*/, bool /*erase*/) { return S_OK; }
    // Attaches the player to the window the page is shown in.
    virtual void HookUpControls(IAppWindowInformation* /*window*/) {}
    virtual void PauseFlashControls() {}
    // 8 tells the player its application became active, 9 inactive.
    virtual void IssueFlashCommand(eFlashCmd /*command*/) {}
    // The part of the document in view changed; the player follows it.
    virtual void OnVisibleDocumentChanged(CRect /*visible*/) {}

    // --- The movie's conversation with the page (its bridge player) --------
    // The player id under which the movie registered with the bridge; -1
    // when it has none.
    virtual int GetEnhancedFlashID() { return -1; }
    // Whether the object is drawn with a transparent background.
    virtual bool IsTransparent() { return false; }
    // The saved state text and resource XML for the movie to restore; false
    // when the object has neither. state is emptied in every case.
    virtual bool GetRestoreData(CAtlString& state, CAtlString& /*resources*/)
    {
        state.Empty();
        return false;
    }
    // Keeps the state the movie reported and tidies the resource folder to
    // the resources listed; answers 1.
    virtual int StorePersistanceData(CAtlString const& /*state*/, CAtlString const& /*resources*/) { return 1; }
    // Stage units to page units: a point (turned with the object and offset
    // by its position) when asPoint, else a size.
    virtual PointF ConvertFlashPointToDocPoint(float x, float y, float /*zoom*/, bool /*asPoint*/,
                                               bool /*stageScale*/)
    {
        return PointF(x, y);
    }
    // Draws the stage part (x, y, width, height in stage units) into a new
    // temporary ".png" file and names it.
    virtual HRESULT GetFlashScreenSnapper(RectF /*area*/, COrvelFilePath& /*file*/, float /*zoom*/)
    {
        return E_NOTIMPL;
    }
    // Records the movie's supported type; with a drop pending, appends its
    // files and answers true when the movie did not take them.
    virtual bool isFlashAreaWaitingForDrop(CAtlString& /*type*/, COrvelFilePathArray& /*files*/) { return false; }
    virtual void OnSendDesktopBounds(int /*playerId*/, RectF /*desktop*/, RectF /*movie*/) {}
    virtual void OnLanguageChanged(CAtlString const& /*code*/) {}
    // A page point in view pixels from the movie's top-left corner.
    virtual PointF ConvertDocPointToFlashCoordinate(PointF point, float /*zoom*/) { return point; }
    virtual bool IsDragAndDropAware() { return false; }

    // Page and selection notices for the movie.
    virtual void OnLeave() {}
    virtual void OnEnter() {}
    virtual void OnSelected() {}
    virtual void OnUnselected() {}

    // The movie's persisted state: whether there is some, whether it changed
    // since it was last saved, and its resource list.
    virtual bool HaveSavedData() { return false; }
    virtual bool IsDirty() { return false; }
    virtual void SetDirtyToFalse() {}
    virtual CAtlString GetResourceXML() { return CAtlString(); }
    virtual void CleanupResourceFolder(CAtlString /*resources*/) {}
    virtual void OnWndTransparency(int /*playerId*/, bool /*transparent*/, bool /*clickThrough*/) {}
    virtual void SetPersistenceRegisteredToTrue() {}
    // Tells the user once per process that a newer player is needed.
    virtual void DisplayUpgradeFlashMsg(int /*version*/) {}
    // The movie's picture for thumbnails, or the placeholder; the placeholder
    // alone.
    virtual boost::shared_ptr<SDBitmap> GetThumbnail() { return boost::shared_ptr<SDBitmap>(); }
    virtual boost::shared_ptr<SDBitmap> GetGenericFlashBMP() { return boost::shared_ptr<SDBitmap>(); }

    // Pen input into the movie: whether it takes pen strokes, and whether it
    // consumed the stroke now under way.
    virtual bool AcceptsPenInput() { return false; }
    virtual bool IsEventConsumed() { return false; }
    virtual void ResetEventConsumedToFalse() {}
    virtual void OnPenDown(tagPOINT /*point*/, CAtlString const& /*red*/, CAtlString const& /*green*/,
                           CAtlString const& /*blue*/, CAtlString const& /*width*/, long /*penCode*/,
                           long /*pointer*/, long /*pointerLowByte*/, float /*zoom*/)
    {
    }
    virtual void OnPenMove(tagPOINT /*point*/, long /*penCode*/, long /*pointer*/, long /*pointerLowByte*/,
                           float /*zoom*/)
    {
    }
    virtual void OnPenUp(tagPOINT /*point*/, long /*penCode*/, long /*pointer*/, long /*pointerLowByte*/,
                         float /*zoom*/)
    {
    }
    virtual void OnPenSelect(CAtlString const& /*red*/, CAtlString const& /*green*/, CAtlString const& /*blue*/,
                             CAtlString const& /*width*/, CAtlString const& /*alpha*/, long /*penCode*/,
                             long /*pointer*/, long /*pointerLowByte*/)
    {
    }
    virtual void OnFlashEraser(long /*pointer*/, long /*pointerLowByte*/) {}
    virtual void OnFlashNoTool(long /*pointer*/, long /*pointerLowByte*/) {}
    // Makes the movie keep its data; asked before a drag of the object.
    virtual void DoSaveData() {}
    // Takes a fresh picture of the movie for drawing the object.
    virtual void UpdateFlashBitmap() {}
    // A still picture of the movie in place of the live one while a drag
    // passes over the page, and back to the live movie.
    virtual void DisplayBitmap(float /*zoom*/, bool /*selected*/) {}
    virtual void HideBitmap() {}
};
