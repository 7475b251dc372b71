// What the renderer asks of its X window: to stay at the bottom of the
// stacking order and to let every pointer event through. Off X11 (the
// offscreen platform) there is no such window and nothing happens.
#pragma once

class QWidget;

namespace RendererWindow {

void lowerToBottom(QWidget* widget);
// Gives the widget's native window an empty input shape.
void takeNoPointerInput(QWidget* widget);

} // namespace RendererWindow
