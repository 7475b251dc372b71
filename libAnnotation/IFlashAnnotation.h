// The interface of Flash and video objects (UUID_IFlashAnnotation).
#pragma once

#include <boost/shared_ptr.hpp>

#include "AtlGeometry.h"
#include "ComPtr.h"
#include "SDTypes.h"
#include "WinTypes.h"
#include "IAnnotation4Table.h"
#include "orvelfileutils.h"

class IAppWindowInformation;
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
    // Attaches the player to the window the page is shown in.
    virtual void HookUpControls(IAppWindowInformation* /*window*/) {}
    virtual void PauseFlashControls() {}
    // 8 tells the player its application became active, 9 inactive.
    virtual void IssueFlashCommand(eFlashCmd /*command*/) {}
    // The part of the document in view changed; the player follows it.
    virtual void OnVisibleDocumentChanged(CRect /*visible*/) {}
    // The number by which the Flash bridge names this movie as a widget
    // window; -1 for a movie that is no widget.
    virtual int GetEnhancedFlashID() { return -1; }
    // Makes the movie keep its data; asked before a drag of the object.
    virtual void DoSaveData() {}
    // Takes a fresh picture of the movie for drawing the object.
    virtual void UpdateFlashBitmap() {}
};
