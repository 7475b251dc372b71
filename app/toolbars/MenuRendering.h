// The drawing and building helpers of the toolbars' picture menus: the
// icons of the fill and colour buttons, and the factories of the line-style,
// line-width and transparency menus.
#pragma once

#include <QColor>
#include <QPixmap>
#include <QSize>

class CustomQMenu;
class OVLineStyleMenu;
class QPainter;
class QRect;
class QWidget;

namespace MenuRendering {

// A paint bucket ("Toolbar_Fill.png") over a strip of the colour along the
// bottom; no colour shows as grey.
QPixmap drawPaintBucket(const QSize& size, const QColor& color);
// A fill square and an outline ring overlapping on the diagonal, the one
// named in front; no colour shows as grey.
QPixmap drawColorRects(const QSize& size, const QColor& outlineColor, const QColor& fillColor, bool outlineInFront);
void drawFillRect(QPainter* painter, const QRect& rect, const QColor& color);
void drawOutlineRect(QPainter* painter, const QRect& rect, const QColor& color);

// The menus hand every choice to the parent's slot
// SlotToolPropertySettingsChanged(QAction*). A choice's data names the
// property and the value it sets.
OVLineStyleMenu* createLineStyleMenu(QWidget* parent);
CustomQMenu* createLineWidthMenu(QWidget* parent);
CustomQMenu* createTransparencyMenu(QWidget* parent);
// Checks the widget's action at the index alone; uncheckAll or an index
// outside the actions unchecks them all.
void updateWidgetActionsChecked(QWidget* widget, int index, bool uncheckAll);

} // namespace MenuRendering
