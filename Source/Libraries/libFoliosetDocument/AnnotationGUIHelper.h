// Paints the entries of the tool menus: a preview of what a tool draws, in a
// cell whose background shows whether the entry is selected and checked.
// The menus above this library call the tools, which call these.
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
    // The menu image at the left, then a stroke in the prototype's colour,
    // width and dash style. A null prototype paints no stroke.
    static void DrawPenMenuItem(const boost::shared_ptr<SDGraphicsContext>& context,
                                IAnnotation4Base* prototype, const boost::shared_ptr<SDImage>& image,
                                CRect rect, DMICHECK check, DMISEL selection);
    static void DrawCalligraphicMenuItem(const boost::shared_ptr<SDGraphicsContext>& context,
                                         IAnnotation4Base* prototype,
                                         const boost::shared_ptr<SDImage>& image, CRect rect,
                                         DMICHECK check, DMISEL selection);
    // The shape itself, scaled into the cell; a null object paints no shape.
    static void DrawShapeMenuItem(const boost::shared_ptr<SDGraphicsContext>& context,
                                  IAnnotation4Base* shape, CRect rect, DMICHECK check,
                                  DMISEL selection);
    static void DrawStraightLineMenuItem(const boost::shared_ptr<SDGraphicsContext>& context,
                                         IAnnotation4Base* line, CRect rect, DMICHECK check,
                                         DMISEL selection);
    static void DrawCurvedLineMenuItem(const boost::shared_ptr<SDGraphicsContext>& context,
                                       IAnnotation4Base* line, CRect rect, DMICHECK check,
                                       DMISEL selection);
    // The description in the font itself, as opaque as the transparency says.
    static void DrawTextMenuItem(const boost::shared_ptr<SDGraphicsContext>& context,
                                 const CFontInfo* font, CRect rect, DMICHECK check, DMISEL selection,
                                 const CAtlString& description, int transparency);

    static float GetAdditionMenuPadding() { return 0.0f; }
    static CSize MeasureLineWidthMenuItem(int width) { return CSize(120, width + 12); }
    static CSize MeasureTransparencyMenuItem() { return CSize(85, 63); }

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

    // The background and check mark every entry starts with.
    static void DrawMenuItemBackground(const boost::shared_ptr<SDGraphicsContext>& context,
                                       CRect rect, DMICHECK check, DMISEL selection);
};
