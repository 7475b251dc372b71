// Paints the entries of the tool menus: a preview of what a tool draws, and
// the line-width and transparency entries. The menus above this library
// call the tools, which call these.
#pragma once

#include <boost/shared_ptr.hpp>

#include "AtlGeometry.h"
#include "AtlString.h"
#include "SDTypes.h"

class CFontInfo;
class IAnnotation4Base;
class SDGraphicsContext;
class SDBitmap;
class SDImage;

// Check mode of a menu entry: 1 checked, 2 not checked.
enum DMICHECK { DMI_CHECKED = 1, DMI_UNCHECKED = 2 };
// Selection mode of a menu entry: 0 selected (under the pointer), 1 not.
enum DMISEL { DMI_SELECTED = 0, DMI_UNSELECTED = 1 };

class CAnnotationGUIHelper
{
public:
    // Tool items preview the tool's prototype object (which keeps the sample
    // drawn with it) and draw no background and no check mark: the check and
    // selection modes are accepted for the menus' sake only. Each kind has a
    // buffered form that returns the item as a bitmap of the rectangle's
    // size, mirrored for right-to-left languages except the text item; a form
    // that draws that bitmap at the rectangle's corner; and a _Helper that
    // draws straight into the context and rectangle.

    // A wavy sample across the item, the stroke-width dot for pens and
    // highlighters, and the icon at the right.
    static boost::shared_ptr<SDBitmap> DrawPenMenuItem(IAnnotation4Base* prototype,
                                                       const boost::shared_ptr<SDImage>& icon, CRect rect,
                                                       DMICHECK check, DMISEL selection);
    static void DrawPenMenuItem(const boost::shared_ptr<SDGraphicsContext>& context, IAnnotation4Base* prototype,
                                const boost::shared_ptr<SDImage>& icon, CRect rect, DMICHECK check,
                                DMISEL selection);
    static boost::shared_ptr<SDBitmap> DrawCalligraphicMenuItem(IAnnotation4Base* prototype,
                                                                const boost::shared_ptr<SDImage>& icon, CRect rect,
                                                                DMICHECK check, DMISEL selection);
    static void DrawCalligraphicMenuItem(const boost::shared_ptr<SDGraphicsContext>& context,
                                         IAnnotation4Base* prototype, const boost::shared_ptr<SDImage>& icon,
                                         CRect rect, DMICHECK check, DMISEL selection);
    static void DrawPenMenuItem_Helper(const boost::shared_ptr<SDGraphicsContext>& context,
                                       IAnnotation4Base* prototype, const boost::shared_ptr<SDImage>& icon,
                                       CRect rect, DMICHECK check, DMISEL selection);

    // The shape moved to the origin, fitted into the item left of the check
    // column; a null object draws nothing.
    static boost::shared_ptr<SDBitmap> DrawShapeMenuItem(IAnnotation4Base* shape, CRect rect, DMICHECK check,
                                                         DMISEL selection);
    static void DrawShapeMenuItem(const boost::shared_ptr<SDGraphicsContext>& context, IAnnotation4Base* shape,
                                  CRect rect, DMICHECK check, DMISEL selection);
    static void DrawShapeMenuItem_Helper(const boost::shared_ptr<SDGraphicsContext>& context,
                                         IAnnotation4Base* shape, CRect rect, DMICHECK check, DMISEL selection);

    // A level sample line (or a rising curve) and the stroke-width dot; a
    // null object draws nothing.
    static boost::shared_ptr<SDBitmap> DrawStraightLineMenuItem(IAnnotation4Base* line, CRect rect, DMICHECK check,
                                                                DMISEL selection);
    static void DrawStraightLineMenuItem(const boost::shared_ptr<SDGraphicsContext>& context,
                                         IAnnotation4Base* line, CRect rect, DMICHECK check, DMISEL selection);
    static void DrawStraightLineMenuItem_Helper(const boost::shared_ptr<SDGraphicsContext>& context,
                                                IAnnotation4Base* line, CRect rect, DMICHECK check,
                                                DMISEL selection);
    static boost::shared_ptr<SDBitmap> DrawCurvedLineMenuItem(IAnnotation4Base* line, CRect rect, DMICHECK check,
                                                              DMISEL selection);
    static void DrawCurvedLineMenuItem(const boost::shared_ptr<SDGraphicsContext>& context, IAnnotation4Base* line,
                                       CRect rect, DMICHECK check, DMISEL selection);
    static void DrawCurvedLineMenuItem_Helper(const boost::shared_ptr<SDGraphicsContext>& context,
                                              IAnnotation4Base* line, CRect rect, DMICHECK check,
                                              DMISEL selection);

    // The sample text in the font at the alpha, shrunk to fit; never
    // mirrored.
    static boost::shared_ptr<SDBitmap> DrawTextMenuItem(const CFontInfo* font, CRect rect, DMICHECK check,
                                                        DMISEL selection, const CAtlString& sample, int alpha);
    static void DrawTextMenuItem(const boost::shared_ptr<SDGraphicsContext>& context, const CFontInfo* font,
                                 CRect rect, DMICHECK check, DMISEL selection, const CAtlString& sample, int alpha);
    static void DrawTextMenuItem_Helper(const boost::shared_ptr<SDGraphicsContext>& context, const CFontInfo* font,
                                        CRect rect, DMICHECK check, DMISEL selection, const CAtlString& sample,
                                        int alpha);

    static float GetAdditionMenuPadding() { return 0.0f; }
    static CSize MeasureLineWidthMenuItem(int width) { return CSize(120, width + 12); }
    static CSize MeasureTransparencyMenuItem() { return CSize(85, 63); }

    // Feeds the object's creation handlers a wave that starts at the
    // rectangle's bottom edge and fills it; nothing for an empty width.
    static void MakeWavySampleAnnotation(CRect rect, IAnnotation4Base* object);
    // A dot of the object's stroke width in its colour, centred in the
    // rectangle: filled for pens, highlighters, shapes and lines, outlined
    // for creative pens, nothing for other kinds.
    static void DrawThicknessInfo(const boost::shared_ptr<SDGraphicsContext>& context, RectF rect,
                                  IAnnotation4Base* object);
    // A black line of the width with round ends; a check mark when the
    // first flag is set.
    static void DrawLineWidthMenuItem(const boost::shared_ptr<SDGraphicsContext>& context, CRect rect, int width,
                                      bool checked, bool, bool, bool);
    // Three overlapping discs at the alpha (or the picture when one is
    // given), with a check mark when asked; mirrored for right-to-left.
    static boost::shared_ptr<SDBitmap> DrawTransparencyMenuItem(CRect rect, int alpha, bool checked,
                                                                bool highlighted,
                                                                const boost::shared_ptr<SDBitmap>& picture);
    static void DrawTransparencyMenuItem(const boost::shared_ptr<SDGraphicsContext>& context, CRect rect, int alpha,
                                         bool checked, bool highlighted,
                                         const boost::shared_ptr<SDBitmap>& picture);
    static void DrawTransparencyMenuItem_Helper(const boost::shared_ptr<SDGraphicsContext>& context, CRect rect,
                                                int alpha, bool checked, bool highlighted,
                                                const boost::shared_ptr<SDBitmap>& picture);
};
