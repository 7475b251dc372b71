#include "CloseButton.h"

#include "SDGraphicsContext.h"
#include "SDPen.h"
#include "WindowButtonFace.h"

#include <QThread>

CCloseButton::CCloseButton(int captionSlot) : m_captionSlot(captionSlot)
{
    SetToolTip(tr("Close"));
    // A second connection beside the base's: each click calls twice, and
    // the toggle lets only the first call act.
    connect(this, &QPushButton::clicked, this, &CCloseButton::OnButtonClick);
}

void CCloseButton::OnButtonClick()
{
    if (!FirstOfDoubledClick(m_clickToggle))
        return;
    if (QWidget* window = CaptionWindowOf(this))
        window->close();
}

void CCloseButton::paintEvent(QPaintEvent*)
{
    PaintButtonFrame(this, [this](const boost::shared_ptr<SDGraphicsContext>& context, QRect* rect) {
        DrawButton(context, rect);
    });
    MaskButtonCorners(this);
}

void CCloseButton::DrawButton(const boost::shared_ptr<SDGraphicsContext>& context, QRect* rect)
{
    if (!context || !rect)
        return;
    DrawWindowButtonFace(context, *rect, isDown() ? Color(255, 0x8b, 0x00, 0x00) : Color(255, 0xcd, 0x5c, 0x5c),
                         [&context](const SDPen& pen, int x1, int y1, int x2, int y2) {
                             context->DrawLine(&pen, x1 + 3, y1 + 3, x2 - 3, y2 - 3);
                             context->DrawLine(&pen, x1 + 3, y2 - 3, x2 - 3, y1 + 3);
                         });
}
