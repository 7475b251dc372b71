// Mirroring for right-to-left interface languages: hand-drawn menu items and
// page thumbnails mirror their points, rectangles and text through these
// functions, which leave everything alone in a left-to-right language.
#pragma once

#include <boost/shared_ptr.hpp>

#include "AtlGeometry.h"
#include "SDTypes.h"

class SDMatrix;
class SDStringFormat;

class CLayoutManager
{
public:
    // Every x becomes 2 * axis - x.
    static void AdjustPointsAccordingToCurrentGUILang(PointF* points, int count, float axis);
    // Mirrored about the vertical centre line of the client rectangle.
    static void AdjustTargetRecAccordingtoCurrentGUILang(RectF& rect, CRect client);
    static void AdjustTargetRecAccordingtoCurrentGUILang(CRect& rect, CRect client);
    // x' = (left + right) - x for a right-to-left language, else the identity.
    static boost::shared_ptr<SDMatrix> GetMirroringMatrixAccordingToCurrentGUILang(CRect client);

    // Makes whichever of the two shared formats is missing.
    static void InitStringFormat();
    // The format of the current reading direction, centred vertically; owned
    // here and valid until ReleaseStringFormat.
    static SDStringFormat* GetStringFormat();
    static void ReleaseStringFormat();
    // Whether the user interface runs right to left.
    static bool IsRightToLeftGUI() { return IsRightToLeft(); }

    static boost::shared_ptr<SDStringFormat> m_pStringFormatLtoR;
    static boost::shared_ptr<SDStringFormat> m_pStringFormatRtoL;

private:
    // Asked anew on every call, so a language change takes effect at once.
    static bool IsRightToLeft();
    static float MirrorAxis(CRect const& client);
};
