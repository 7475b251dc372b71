#include "WindowButtonFace.h"

#include "SDGraphicsContext.h"
#include "SDPen.h"
#include "SDSolidBrush.h"

#include <QRect>
#include <QWidget>

bool FirstOfDoubledClick(bool& clickToggle)
{
    const bool wasToggled = clickToggle;
    clickToggle = !clickToggle;
    return !wasToggled;
}

QWidget* CaptionWindowOf(QWidget* button)
{
    QWidget* caption = button ? button->parentWidget() : nullptr;
    return caption ? caption->parentWidget() : nullptr;
}

void DrawWindowButtonFace(const boost::shared_ptr<SDGraphicsContext>& context, const QRect& rect,
                          const Color& fill,
                          const std::function<void(const SDPen&, int x1, int y1, int x2, int y2)>& symbol)
{
    const int x1 = rect.left();
    const int y1 = rect.top();
    const int x2 = rect.right();
    const int y2 = rect.bottom();
    context->SetSmoothingMode(SDSmoothingModeHighQuality);
    SDSolidBrush brush(fill);
    SDPen pen(Color(255, 0xff, 0xff, 0xff), 2.0f);
    context->FillRectangle(&brush, x1, y1, x2 - x1 + 1, y2 - y1 + 1);
    context->DrawRectangle(&pen, x1, y1, x2 - x1 + 1, y2 - y1 + 1);
    symbol(pen, x1, y1, x2, y2);
}
