// The container that a Flash or video object plays its movie through: the
// object sees the player only through this interface. The player operations
// come first (IFlashInterfaceBase), then the enhanced-Flash events that the
// container passes to the movie through the Flash bridge
// (IFlashInterfaceEnhanced). Containers are made and deleted through
// IFlashInterface.
#pragma once

#include <boost/shared_ptr.hpp>

#include "AtlGeometry.h"
#include "AtlString.h"
#include "SDTypes.h"
#include "WinTypes.h"
#include "orvelfileutils.h"

class IAppWindowInformation;
class SDBitmap;
class SDGraphicsContext;

class IFlashInterfaceBase
{
public:
    virtual ~IFlashInterfaceBase() {}
    virtual void ResumeFlashControl() = 0;
    virtual void PauseFlashControl() = 0;
    virtual HRESULT Play() = 0;
    virtual HRESULT Rewind() = 0;
    virtual HRESULT StepForward() = 0;
    virtual HRESULT StepBack() = 0;
    virtual HRESULT Loop() = 0;
    virtual HRESULT Stop() = 0;
    // The object's activate and deactivate commands.
    virtual void SetActive(bool active) = 0;
    virtual bool IsPlaying() = 0;
    virtual bool IsLooping() = 0;
    virtual bool IsScaleModeSetToNoScale() = 0;
    // An input message in Windows numbering: message, wParam, lParam.
    virtual void OnFlashWindowMessage(unsigned int message, unsigned int wParam, long lParam) = 0;
    virtual HRESULT ShowFlashMenu() = 0;
    // The movie's current picture; empty when there is none.
    virtual boost::shared_ptr<SDBitmap> GetFlashSnapshotAsSDBitmapPtr(bool update) = 0;
    // Binds the container to the movie file for the window at the object's
    // bounds; stageSize receives the movie's stage size in pixels.
    virtual BOOL HookupFlashControl(COrvelFilePath const& movie, CSize& stageSize, IAppWindowInformation* window,
                                    RectF const& bounds) = 0;
    virtual BOOL UnhookFlashControl() = 0;
    virtual BOOL ResizeInternalFlashControlToScreenPixels(CSize size) = 0;
    // Paints the movie: destination, source, alpha 0..255 and a flag.
    virtual void DrawBitmapIntoGraphics(boost::shared_ptr<SDGraphicsContext> const& gc, RectF destination,
                                        RectF source, int alpha, bool flag) = 0;
    virtual void RespondToMove(RectF const& /*bounds*/) {}
    // The owning object is going away: the container forgets it.
    virtual void SetParentInvalid() = 0;
    virtual void SetTransparentWindow() = 0;
    // Sets the movie's ActionScript variable name to value, when playerId is
    // this container's movie.
    virtual HRESULT SetVariable(int playerId, CAtlString name, CAtlString value) = 0;
    // The installed player's major version; 0 when none.
    virtual int InstalledFlashVersion() = 0;
    virtual void ForceInternalInvalidate(RectF const& area) = 0;
    virtual void DisplayBitmap(float scale, bool flag) = 0;
    virtual void HideBitmap() = 0;
    virtual void OnVisibleDocumentChanged(CRect visible) = 0;
};

class IFlashInterfaceEnhanced
{
public:
    virtual ~IFlashInterfaceEnhanced() {}
    // A pen touched the movie at point (movie coordinates) with its colour
    // and width as decimal texts, then the tool code, the pointer id and the
    // pointer id's low byte.
    virtual void OnPenDown(PointF point, CAtlString const& red, CAtlString const& green, CAtlString const& blue,
                           CAtlString const& width, long tool, long pointer, long board) = 0;
    virtual void OnPenUp(PointF point, long tool, long pointer, long board) = 0;
    virtual void OnPenMove(PointF point, long tool, long pointer, long board) = 0;
    // A pen was picked up from the pen tray.
    virtual void OnPenSelect(CAtlString const& red, CAtlString const& green, CAtlString const& blue,
                             CAtlString const& width, CAtlString const& opacity, long tool, long pointer,
                             long board) = 0;
    virtual void OnFlashEraser(long pointer, long board) = 0;
    virtual void OnFlashNoTool(long pointer, long board) = 0;
    // Answers a movie's request for the desktop and movie bounds.
    virtual void OnSendDesktopBounds(int playerId, RectF desktop, RectF movie) = 0;
    virtual void OnWriteState() = 0;
    virtual void addFlashListeners() = 0;
    virtual void removeFlashListeners() = 0;
    // Whether the movie is see-through at the point (hit testing).
    virtual bool IsPixelTransparent(PointF point) = 0;
    virtual void OnSendZoomRatio(int playerId, float ratio) = 0;
    virtual void OnSendHostMessage(CAtlString const& text) = 0;
    virtual void OnEnter() = 0;
    virtual void OnLeave() = 0;
    virtual void OnSelected() = 0;
    virtual void OnUnselected() = 0;
};

class IFlashInterface : public IFlashInterfaceBase, public IFlashInterfaceEnhanced
{
public:
    ~IFlashInterface() override {}
};
