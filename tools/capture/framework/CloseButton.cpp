#include "CloseButton.h"

#include "SDGraphicsContext.h"
#include "SDPen.h"
#include "SDSolidBrush.h"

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
    const bool wasToggled = m_clickToggle;
    m_clickToggle = !m_clickToggle;
    if (wasToggled)
        return;
    QWidget* caption = parentWidget();
    QWidget* window = caption ? caption->parentWidget() : nullptr;
    if (window)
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
    const int x1 = rect->left();
    const int y1 = rect->top();
    const int x2 = rect->right();
    const int y2 = rect->bottom();
    context->SetSmoothingMode(SDSmoothingModeHighQuality);
    SDSolidBrush brush(isDown() ? Color(255, 0x8b, 0x00, 0x00) : Color(255, 0xcd, 0x5c, 0x5c));
    SDPen pen(Color(255, 0xff, 0xff, 0xff), 2.0f);
    context->FillRectangle(&brush, x1, y1, x2 - x1 + 1, y2 - y1 + 1);
    context->DrawRectangle(&pen, x1, y1, x2 - x1 + 1, y2 - y1 + 1);
    context->DrawLine(&pen, x1 + 3, y1 + 3, x2 - 3, y2 - 3);
    context->DrawLine(&pen, x1 + 3, y2 - 3, x2 - 3, y1 + 3);
}
