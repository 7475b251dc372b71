/*
 * Runs and paints a button that picks an arrow pointer. Left presses and releases go through the
 * base class helpers, and a completed click is reported to the controller. Painting draws the icon
 * first and then fills an arrow over it in the pointer's colour, with a shape chosen by the arrow
 * size read once in the constructor.
 */
#include "PointerToolButton.h"

#include "BaseController.h"

#include "SDGraphicsContext.h"
#include "SDPen.h"
#include "SDSolidBrush.h"

#include <QIcon>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>

namespace
{

constexpr int kSmallArrow = 16;
constexpr int kMiddleArrow = 24;
constexpr int kArrowPoints = 10;

// Arrows pointing right, in the button's own pixels: small, middle, large.
const PointF kArrows[3][kArrowPoints] = {
    {{5, 7}, {9.5f, 7}, {9.5f, 5}, {11, 5}, {15, 9}, {15, 9}, {11, 14.5f}, {9.5f, 14.5f}, {9.5f, 12.5f}, {5, 12.5f}},
    {{7, 9}, {13, 9}, {13, 6}, {15, 6}, {21, 12}, {21, 14}, {15, 20}, {13, 20}, {13, 17}, {7, 17}},
    {{8, 11}, {15.5f, 11}, {15.5f, 7}, {18.5f, 7}, {25.5f, 14}, {25.5f, 15}, {17.5f, 23}, {15.5f, 23}, {15.5f, 20}, {8, 20}},
};

// Lighter colours than this in every component get a black outline.
constexpr int kLightComponent = 220;

} // namespace

// Without a model the tool number is 0 and the colour index -1; without a controller the arrow
// size stays 0, which selects the large arrow.
CPointerToolButton::CPointerToolButton(CPointerToolModel* pointerModel, CBaseController* baseController)
    : m_toolNumber(pointerModel ? pointerModel->ToolID : 0), m_arrowSize(0),
      m_colourIndex(pointerModel ? static_cast<long long>(pointerModel->PointerNum) : -1), m_doubleClicked(false)
{
    if (baseController)
    {
        m_arrowSize = baseController->GetPointerArrowSize();
        SetToolTip(QString(baseController->LoadStringFromID(m_toolNumber)));
    }
    // The tool number selects both the tooltip text and the icon.
    CreateButton(pointerModel, baseController, MakeResourceIcon(m_toolNumber));
}

// Qt sends press, release, double click, release. The first release has already reported the
// click, so the flag set here keeps the last one from reporting it again. The base class is not
// called, so it does not treat the event as another press.
void CPointerToolButton::mouseDoubleClickEvent(QMouseEvent*) { m_doubleClicked = true; }

void CPointerToolButton::mousePressEvent(QMouseEvent* event)
{
    ShowLeftPress(event);
}

void CPointerToolButton::mouseReleaseEvent(QMouseEvent* event)
{
    // The release is handled by the helper before the flag is tested, so the end of a double click
    // still passes through it.
    if (!ShowLeftRelease(event))
        return;
    // The release that ends a double click sends nothing.
    if (m_doubleClicked)
    {
        m_doubleClicked = false;
        return;
    }
    if (controller)
        controller->OnPointerToolClick(this);
}

void CPointerToolButton::paintEvent(QPaintEvent* event)
{
    QPushButton::paintEvent(event);
    const QRect contents = contentsRect();
    if (!icon().isNull())
    {
        // The icon moves one pixel right and down while the button is pressed.
        const int k = isDown() ? 2 : 1;
        QPainter painter(this);
        painter.drawPixmap(contents.left() + k, contents.top() + k, icon().pixmap(iconSize(), QIcon::Normal, QIcon::Off));
    }
    PaintButtonFrame(this, [this](const boost::shared_ptr<SDGraphicsContext>& context, QRect* rect) {
        FillIcon(context, rect);
    });
}

void CPointerToolButton::FillIcon(const boost::shared_ptr<SDGraphicsContext>& context, QRect*)
{
    if (!context)
        return;
    const bool pressed = isDown();
    const float dx = pressed ? 1.0f : 0.0f;
    // Size 16 takes the first outline and 24 the second; any other value takes the third.
    const int which = m_arrowSize == kSmallArrow ? 0 : (m_arrowSize == kMiddleArrow ? 1 : 2);
    // Pressed, the small arrow moves by 1 both ways, the larger two by 1 across and 1.5 down.
    const float dy = which == 0 ? dx : (pressed ? 1.5f : 0.0f);
    PointF arrow[kArrowPoints];
    // The table is shared by all buttons, so the shift is applied to a local copy.
    for (int i = 0; i < kArrowPoints; ++i)
        arrow[i] = PointF(kArrows[which][i].X + dx, kArrows[which][i].Y + dy);

    context->SetSmoothingMode(SDSmoothingModeNone);
    const Color colour = Color::FromCOLORREF(CBaseController::PointerColor(m_colourIndex));
    SDSolidBrush brush(colour);
    context->FillPolygon(&brush, arrow, kArrowPoints, SDFillModeAlternate);
    // All three components must exceed the limit: white gets the outline, yellow (255, 255, 0)
    // does not, and neither does a grey of exactly 220. The outline follows the fill so that it
    // stays visible.
    if (colour.GetR() > kLightComponent && colour.GetG() > kLightComponent && colour.GetB() > kLightComponent)
    {
        context->SetSmoothingMode(SDSmoothingModeHighQuality);
        SDPen outline(Color(255, 0, 0, 0), 1.0f);
        context->DrawPolygon(&outline, arrow, kArrowPoints);
    }
}
