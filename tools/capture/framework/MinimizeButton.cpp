/*
 * Minimizes the tool window from a caption button and paints that button. A click must pass the
 * toggle before the window is looked up; painting hands DrawButton to the frame helper as a
 * callback and masks the corners afterwards.
 */
#include "MinimizeButton.h"

#include "SDGraphicsContext.h"
#include "SDPen.h"
#include "WindowButtonFace.h"

CMinimizeButton::CMinimizeButton(int captionSlot) : m_captionSlot(captionSlot)
{
    SetToolTip(tr("Minimize"));
    // A second connection beside the base's: each click calls twice, and
    // the toggle lets only the first call act.
    connect(this, &QPushButton::clicked, this, &CMinimizeButton::OnButtonClick);
}

void CMinimizeButton::OnButtonClick()
{
    if (!FirstOfDoubledClick(m_clickToggle))
        return;
    // When no window is found the click has no effect.
    if (QWidget* window = CaptionWindowOf(this))
        window->setWindowState(Qt::WindowMinimized);
}

void CMinimizeButton::paintEvent(QPaintEvent*)
{
    PaintButtonFrame(this, [this](const boost::shared_ptr<SDGraphicsContext>& context, QRect* rect) {
        DrawButton(context, rect);
    });
    MaskButtonCorners(this);
}

void CMinimizeButton::DrawButton(const boost::shared_ptr<SDGraphicsContext>& context, QRect* rect)
{
    if (!context || !rect)
        return;
    DrawWindowButtonFace(context, *rect, isDown() ? Color(255, 0x40, 0x40, 0x50) : Color(255, 0x7d, 0x7d, 0x7d),
                         [&context](const SDPen& pen, int x1, int, int x2, int y2) {
                             // The bar lies 4 above the bottom edge: with x1 = 0, x2 = 20 and y2 =
                             // 20 it runs from (3, 16) to (16, 16).
                             context->DrawLine(&pen, x1 + 3, y2 - 4, x2 - 4, y2 - 4);
                         });
}
