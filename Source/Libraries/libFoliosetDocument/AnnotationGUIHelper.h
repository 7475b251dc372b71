// Paints the entries of the tool menus: a preview of what a tool draws, in a
// cell whose background shows whether the entry is selected and checked.
// The menus above this library call the tools, which call these.
#pragma once

#include <boost/shared_ptr.hpp>

#include "AtlGeometry.h"
#include "AtlString.h"

class CFontInfo;
class IAnnotation4Base;
class SDGraphicsContext;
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

    // The background and check mark every entry starts with.
    static void DrawMenuItemBackground(const boost::shared_ptr<SDGraphicsContext>& context,
                                       CRect rect, DMICHECK check, DMISEL selection);
};
