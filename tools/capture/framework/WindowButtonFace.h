// What the close and minimize buttons share: the pairing of the doubled
// click, the tool window they act on, and their square face.
#pragma once

#include <boost/shared_ptr.hpp>

#include <functional>

class Color;
class QRect;
class QWidget;
class SDGraphicsContext;
class SDPen;

// Flips the toggle; true on the first call of a click's pair.
bool FirstOfDoubledClick(bool& clickToggle);
// The window above the caption that holds the button; null without one.
QWidget* CaptionWindowOf(QWidget* button);
// Fills the rectangle, outlines it with a white pen of width 2 and draws
// the symbol with that pen into the edges x1, y1, x2, y2 (inclusive).
void DrawWindowButtonFace(const boost::shared_ptr<SDGraphicsContext>& context, const QRect& rect,
                          const Color& fill,
                          const std::function<void(const SDPen&, int x1, int y1, int x2, int y2)>& symbol);
