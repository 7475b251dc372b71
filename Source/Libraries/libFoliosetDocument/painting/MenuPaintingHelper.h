// The parts of custom-drawn menu items: check marks, dash-style and
// line-cap samples, eraser-size items and customisable text items, and
// the layout constants the tool previews share.
#pragma once

#include <boost/shared_ptr.hpp>

#include "AnnotationGUIHelper.h"
#include "AtlString.h"
#include "SDTypes.h"

class SDBitmap;
class SDGraphicsContext;

class CMenuPaintingHelper
{
public:
    static constexpr int m_BORDER_WIDTH = 5;
    static constexpr int m_CHECKMARK_WIDTH = 17;
    static constexpr int m_THICKNESS_WIDTH = 28;
    static constexpr int m_SAMPLE_LINE_THICKNESS = 3;

    // A tick three pixels thick centred in the rectangle; only when checked.
    static void DrawCheckmarkWithColor(const boost::shared_ptr<SDGraphicsContext>& context, CRect rect,
                                       DMICHECK check, Color colour);
    // The same in the menu-text colour.
    static void DrawCheckmark(const boost::shared_ptr<SDGraphicsContext>& context, CRect rect, DMICHECK check);
    static void BoilerPlateMenuDraw(const boost::shared_ptr<SDGraphicsContext>& context, CRect rect,
                                    DMICHECK check, DMISEL selection, bool flag);
    // Menus paint their own backgrounds: nothing is painted here.
    static void DrawBackground(const boost::shared_ptr<SDGraphicsContext>& context, CRect rect, DMISEL selection,
                               bool flag);
    // The packed colour of a line drawn over the (unpainted) background.
    static COLORREF DrawLineBackground(const boost::shared_ptr<SDGraphicsContext>& context, CRect rect, bool, bool,
                                       bool, bool);
    static CSize GetCustomizeTextMenuItemSize(const CAtlString& text, const CAtlString& face, int pointSize);

    // A black 2-pixel line in the dash style, with a check mark when the
    // second flag is set.
    static void DrawDashStyleItem_Helper(const boost::shared_ptr<SDGraphicsContext>& context, CRect rect,
                                         eSDDashStyle style, bool first, bool checked, bool third, bool fourth);
    static void DrawDashStyleItem(const boost::shared_ptr<SDGraphicsContext>& context, CRect rect,
                                  eSDDashStyle style);
    static boost::shared_ptr<SDBitmap> DrawDashStyleItem(CRect rect, eSDDashStyle style, bool first, bool checked,
                                                         bool third, bool fourth);
    static void DrawDashStyleItem(bool buffered, const boost::shared_ptr<SDGraphicsContext>& context, CRect rect,
                                  eSDDashStyle style, bool first, bool checked, bool third, bool fourth);

    // A black 3-pixel line with the two line ends.
    static void DrawLineCap_Helper(const boost::shared_ptr<SDGraphicsContext>& context, CRect rect,
                                   eSDLineCap start, eSDLineCap end, bool first, bool checked, bool third,
                                   bool fourth);
    static boost::shared_ptr<SDBitmap> DrawLineCap(CRect rect, eSDLineCap start, eSDLineCap end, bool first,
                                                   bool checked, bool third, bool fourth);
    static void DrawLineCap(bool buffered, const boost::shared_ptr<SDGraphicsContext>& context, CRect rect,
                            eSDLineCap start, eSDLineCap end, bool first, bool checked, bool third, bool fourth);

    // The picture at its own size at the left, centred vertically.
    static void DrawEraserMenuItem(const boost::shared_ptr<SDGraphicsContext>& context,
                                   const boost::shared_ptr<SDBitmap>& picture, CRect rect, DMICHECK check,
                                   DMISEL selection);
    // The same into a new bitmap, mirrored for right-to-left languages.
    static boost::shared_ptr<SDBitmap> DrawEraserMenuItem(const boost::shared_ptr<SDBitmap>& picture, CRect rect,
                                                          DMICHECK check, DMISEL selection);
    // The text in its own face and size, in the menu or highlighted text
    // colour.
    static boost::shared_ptr<SDBitmap> DrawCustomizeText(CRect rect, DMISEL selection, const CAtlString& text,
                                                         const CAtlString& face, int pointSize);
};
