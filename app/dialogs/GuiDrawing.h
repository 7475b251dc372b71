// The pictures of the line and transparency choices: menu pictures on
// transparent pixmaps of the asked size, and the previews drawn in place
// into the cells of the value chooser.
#pragma once

#include "AtlGeometry.h"
#include "SDTypes.h"

#include <boost/shared_ptr.hpp>

#include <QList>
#include <QPixmap>
#include <QSize>

class SDGraphicsContext;

namespace GuiDrawing {

// A vertical black stroke of the width at the line-width position, through
// the middle of the rectangle.
void renderLineExample(int index, const boost::shared_ptr<SDGraphicsContext>& context, const CRect& rect);
// The transparency picture at the position scaled into the rectangle;
// nothing when there is no picture there.
void renderTransparencyExample(int index, const boost::shared_ptr<SDGraphicsContext>& context, const CRect& rect);
// The transparency picture at the position, at (5, 5) on a transparent
// pixmap of the size; a null pixmap when there is no picture there.
QPixmap renderTransparencyItem(const QSize& size, int index);
// The pictures of the transparency choices, one per position; none until
// they are set.
void getTransparencyPixmaps(QList<QPixmap>& pixmaps);
void setTransparencyPixmaps(const QList<QPixmap>& pixmaps);

// A black line of that width with round ends across the middle.
QPixmap renderLineWidthItem(const QSize& size, int width);
// A line in the dash style, from (x, y) to the size's corner.
QPixmap renderLineStyleItem(int x, int y, const QSize& size, eSDDashStyle style);
QPixmap renderLineStyleItem(const QSize& size, eSDDashStyle style);
// A line with the cap at its start (left) or at its end (right), the other
// end plain.
QPixmap renderLineCap(const QSize& size, eSDLineCap cap, bool atStart);

} // namespace GuiDrawing
