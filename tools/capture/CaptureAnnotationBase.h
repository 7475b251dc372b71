// The capture tool's base of page objects: its pointer hit tests, handle
// drags and selection drawing. Hit-test codes and masks are 32-bit values,
// pointer positions integer points, and no object is ever skipped as
// hidden; the rest of the object comes from the main program's base.
#pragma once

#include <cstdint>

#include "AnnotationBase.h"

namespace capture {

// One bit set; in a mask (a DWORD, 32 bits) the same bits ask for the
// matching tests.
typedef uint32_t HITTEST;
const HITTEST HITTEST_NOTHING = 0x1;
const HITTEST HITTEST_BODY = 0x2;
const HITTEST HITTEST_RESIZE = 0x10;
const HITTEST HITTEST_ROTATE = 0x20;
// Asks for the move and context buttons.
const HITTEST HITTEST_BUTTONS = 0x40;
const HITTEST HITTEST_LINK = 0x80;
const HITTEST HITTEST_SOUND = 0x100;
const HITTEST HITTEST_LEARNING_OBJECT = 0x8000;
const HITTEST HITTEST_INFORMATION = 0x10000;

// A body hit's answer by what the mask asks: 0x400, else HITTEST_BODY for a
// link test, else HITTEST_NOTHING.
inline HITTEST BodyHitAnswer(DWORD mask)
{
    if ((mask & 0x400) != 0)
        return 0x400;
    if ((mask & HITTEST_LINK) != 0)
        return HITTEST_BODY;
    return HITTEST_NOTHING;
}

// The forms below take the place of the main program's 64-bit ones of the
// same names for the capture tool's objects: hiding those is the point.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Woverloaded-virtual"
class CAnnotationBase : public ::CAnnotationBase
{
public:
    explicit CAnnotationBase(ITempFileManager* manager) : ::CAnnotationBase(manager) {}

    // With dual launch the whole object also acts as its link button.
    void SetDualLaunch(bool dualLaunch);
    // Turn the point by the rotation (back) about the centre of the
    // position rectangle; nothing for rotations below 0.0001.
    void Transform2DCoordinate(PointF& point);
    void Untransform2DCoordinate(PointF& point);
    // Only the rectangle changes; S_OK.
    HRESULT put_RawPosition(float left, float top, float right, float bottom);

    // What lies under the page point: the first of the asked buttons,
    // handles and body that answers, or HITTEST_NOTHING. text receives the
    // link, sound path or learning-object text of a button hit. A zoom of
    // -1 counts as 1; any other zoom of 0 or less never hits.
    HITTEST HitTestAnnotationAgainstPoint(tagPOINT point, float zoom, DWORD mask, CAtlString& text);
    // Points below are in the object's unrotated frame.
    virtual HITTEST HitTestResizeHandles(PointF point, float zoom, DWORD mask);
    virtual HITTEST HitTestBody(PointF point, float zoom, DWORD mask);
    virtual HITTEST HitTestShortcutButton(DWORD mask, PointF point, float zoom, CAtlString& text);
    virtual HITTEST HitTestSoundButton(DWORD mask, PointF point, float zoom, CAtlString& text);
    virtual HITTEST HitTestLearningObjectButton(DWORD mask, PointF point, float zoom, CAtlString& text);
    virtual HITTEST HitTestInformationButton(DWORD mask, PointF point, float zoom);

    // Rotates (HITTEST_ROTATE) or resizes (HITTEST_RESIZE) as the handle is
    // dragged to the page point; E_INVALIDARG for any other code. A resize
    // below the minimum size leaves the object as it is.
    HRESULT PositionHandle(HITTEST hit, float zoom, int x, int y, bool proportional, float* distance);
    // The frame, the asked handles and the buttons, turned with the object.
    HRESULT DrawAnnotationSelectionStuff(const boost::shared_ptr<SDGraphicsContext>& gc, float zoom,
                                         DWORD mask, bool highlighted);

protected:
    // The corner square the link, sound, learning-object and information
    // buttons share, 18 screen pixels at the selection's bottom left.
    RectF ButtonSquare(float zoom);
};
#pragma GCC diagnostic pop

} // namespace capture
