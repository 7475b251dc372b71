// The capture tool's Flash movie and video objects: integer pointer
// positions and 32-bit hit-test words, a body hit area that stays the
// bounding rectangle, an unrotated resize handle, and dropped files always
// staged for the movie to pick up.
#pragma once

#include "CaptureAnnotationBase.h"
#include "annotationflash.h"

namespace capture {

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Woverloaded-virtual"
class CoAnnotationFlash : public ::CoAnnotationFlash
{
public:
    CoAnnotationFlash(ITempFileManager* manager, ANNOTATION_TYPE type) : ::CoAnnotationFlash(manager, type) {}

    // Window messages 513, 514 and 512 with the point in movie pixels,
    // truncated and packed y << 16 | x; presses and releases mark the
    // object dirty while it tracks changes.
    void OnLButtonDown(unsigned keys, tagPOINT point, float zoom);
    void OnLButtonUp(unsigned keys, tagPOINT point, float zoom);
    void OnMouseMove(unsigned keys, tagPOINT point, float zoom);
    // Message 6 with 2 (active) or 0, then the selection notice.
    void OnActivate(bool active, tagPOINT point, float zoom);
    // Clears the pending notice; shown only where the resource services are.
    void DisplayUpgradeFlashMsg();

    // Half-open tests. The title bar (border and bar shown, mask 0x40 and
    // 0x02) answers 2; outside the bounding rectangle or where the movie is
    // click-through 1; else 0x400, 2 for 0x80, or 1.
    HITTEST HitTestBody(PointF point, float zoom, DWORD mask);
    // 16 when the handle lies in a 14/zoom square (28/zoom with a click
    // funnel) about the point and 0x10 is asked; the point is not turned
    // back by the rotation.
    HITTEST HitTestResizeHandles(PointF point, float zoom, DWORD mask);
    // Movie pixels to page units (by the zoom without scaling, else by the
    // size ratio); with transform turned by the rotation and placed on the
    // page.
    PointF ConvertFlashPointToDocPoint(float x, float y, float zoom, bool transform);
    // A known drop type other than "none" and "init" goes to the movie's
    // drop target; otherwise the files are copied into the emptied staging
    // folder for the movie to collect, and 0x8000000A is answered.
    HRESULT OnDragDrop(FSK_DRAG_TYPE type, COrvelFilePathArray const& files, tagPOINT const& point,
                       float zoom) override;

    // The capture host's container, or the placeholder (after clearing the
    // pending notice) when no player is installed: then E_FAIL.
    HRESULT CreateFlashPlugin() override;

    // Window messages carry the movie point this way.
    static long PackFlashPoint(PointF movie);

private:
    void Send(unsigned message, unsigned keys, tagPOINT point, float zoom);
};
#pragma GCC diagnostic pop

} // namespace capture
