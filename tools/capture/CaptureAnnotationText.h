// The capture tool's text object: hit anywhere in its rectangle and nowhere
// else, resized with its text's proportions (or, in a text shape, with the
// text laid out again for any new width), and turned with its shape.
#pragma once

#include "AnnotationText.h"
#include "CaptureAnnotationBase.h"

namespace capture {

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Woverloaded-virtual"
class CoAnnotationText : public CAnnotationForms<::CoAnnotationText>
{
public:
    explicit CoAnnotationText(ITempFileManager* manager) : CAnnotationForms<::CoAnnotationText>(manager) {}

    // HITTEST_BODY inside the rectangle (right and bottom edges excluded),
    // else HITTEST_NOTHING.
    HITTEST HitTestBody(PointF point, float zoom, DWORD mask) override;
    // Left, top and width as given. Without a text shape the height follows
    // the text (edit height × width / edit width; 0 for no edit width), or
    // the pointer while the object is drawn out. In a text shape the text is
    // laid out again for the layout ratio × width when the width changed, the
    // height is as given and the shape takes the rectangle; the text then
    // takes the shape's rotation. S_OK.
    HRESULT put_RawPosition(float left, float top, float right, float bottom) override;
    // The text shape first, then the object. S_OK.
    HRESULT put_Rotation(float degrees);
    // Lays the text out again in the font (the object's own font when none
    // is given); without a text shape the rectangle then fits the text at
    // the scaling it had.
    void CalculateAppropriateScaledBoundingRect(CFontInfo* font);
};
#pragma GCC diagnostic pop

} // namespace capture
