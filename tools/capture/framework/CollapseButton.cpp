#include "CollapseButton.h"

#include "BaseController.h"
#include "SDGraphicsContext.h"
#include "SDPen.h"
#include "SDSolidBrush.h"

CCollapseButton::CCollapseButton() { GetButtonBrushes(); }

CCollapseButton::~CCollapseButton()
{
    delete m_outlinePen;
    delete m_arrowPen;
    delete m_fillBrush;
}

void CCollapseButton::GetButtonBrushes()
{
    delete m_outlinePen;
    delete m_arrowPen;
    delete m_fillBrush;
    m_outlinePen = new SDPen(Color(255, 0, 0, 0), 1.0f);
    m_arrowPen = new SDPen(Color(255, 0, 0, 0), 2.0f);
    m_fillBrush = new SDSolidBrush(Color(255, 0xb4, 0xb4, 0xb4));
}

void CCollapseButton::OnButtonClick()
{
    m_collapsed = !m_collapsed;
    if (controller)
        controller->OnCollapseView();
}

void CCollapseButton::paintEvent(QPaintEvent*)
{
    PaintButtonFrame(this, [this](const boost::shared_ptr<SDGraphicsContext>& context, QRect* rect) {
        DrawButton(context, rect);
    });
}

void CCollapseButton::DrawButton(const boost::shared_ptr<SDGraphicsContext>& context, QRect* rect)
{
    if (!context || !rect)
        return;
    if (!m_outlinePen || !m_arrowPen || !m_fillBrush)
        GetButtonBrushes();
    rect->adjust(1, 1, -1, -1);
    const int x1 = rect->left();
    const int y1 = rect->top();
    const int w = rect->right() + 1 - x1;
    const int h = rect->bottom() + 1 - y1;
    context->SetSmoothingMode(SDSmoothingModeHighQuality);
    context->FillEllipse(m_fillBrush, x1, y1, w, h);
    context->DrawEllipse(m_outlinePen, x1, y1, w, h);

    const int cx = x1 + w / 2;
    const int cy = y1 + h / 2;
    const int q2 = (3 * w / 4) / 2;
    const int h4 = h / 4;
    const int d = m_collapsed ? -(h4 / 2) : h4 / 5;
    const int k = m_collapsed ? h4 : -h4;
    // The tip of the chevron along its axis, and its wings behind it.
    const float tip = float(cy + d + k);
    const float back = tip - 0.75f * float(k);
    const float wing = 0.75f * float(q2);
    PointF points[3];
    if (m_orientation != 0)
    {
        points[0] = PointF(float(cx) - wing, back);
        points[1] = PointF(float(cx), tip);
        points[2] = PointF(float(cx) + wing, back);
    }
    else
    {
        // The caption keeps the button square, so the vertical centre
        // serves on the horizontal axis too.
        points[0] = PointF(back, float(cy) - wing);
        points[1] = PointF(tip, float(cy));
        points[2] = PointF(back, float(cy) + wing);
    }
    context->DrawLines(m_arrowPen, points, 3);
    for (PointF& point : points)
        (m_orientation != 0 ? point.Y : point.X) += 4.0f;
    context->DrawLines(m_arrowPen, points, 3);
}
