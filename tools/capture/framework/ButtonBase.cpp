#include "ButtonBase.h"

#include "BaseController.h"
#include "ToolModel.h"

#include "SDGraphicsContext.h"

#include <QGuiApplication>
#include <QIcon>
#include <QMouseEvent>
#include <QPainter>
#include <QRegion>
#include <QScreen>
#include <QTimer>
#include <QToolTip>

namespace
{

// How long the mouse rests on a button before its tooltip shows.
constexpr int kToolTipDelayMs = 1000;

} // namespace

CButtonBase::CButtonBase()
{
    // Moves must arrive without a pressed button, for the tooltip.
    setMouseTracking(true);
    connect(this, &QPushButton::clicked, this, &CButtonBase::OnButtonClick);
}

CButtonBase::~CButtonBase() { delete m_icon; }

void CButtonBase::CreateButton(CToolModel* toolModel, CBaseController* baseController, QIcon* buttonIcon)
{
    controller = baseController;
    model = toolModel;
    if (!model)
        return;
    const int size = model->Size;
    setMinimumSize(size, size);
    setMaximumSize(size, size);
    setFixedSize(size, size);
    if (!buttonIcon)
        return;
    AdoptIcon(buttonIcon);
    const int margin = size / 10;
    setIconSize(QSize(width() - 2 * margin, height() - 2 * margin));
}

void CButtonBase::AdoptIcon(QIcon* buttonIcon)
{
    if (!buttonIcon)
        return;
    if (buttonIcon != m_icon)
        delete m_icon;
    m_icon = buttonIcon;
    setIcon(*m_icon);
}

bool CButtonBase::ShowLeftPress(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return false;
    setDown(true);
    return true;
}

bool CButtonBase::ShowLeftRelease(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return false;
    setDown(false);
    return true;
}

int CButtonBase::GetToolType() const { return model ? model->kind : 0; }

void CButtonBase::OnButtonClick()
{
    if (controller)
        controller->OnButtonClick(this);
}

void CButtonBase::mouseMoveEvent(QMouseEvent* event)
{
    if (!event)
        return;
    m_lastMousePosition = event->globalPos();
    if (m_toolTipPending)
        return;
    m_toolTipPending = true;
    QTimer::singleShot(kToolTipDelayMs, this, &CButtonBase::ShowToolTip);
}

void CButtonBase::ShowToolTip()
{
    m_toolTipPending = false;
    if (!m_toolTipText.isEmpty() && testAttribute(Qt::WA_UnderMouse))
        QToolTip::showText(m_lastMousePosition, m_toolTipText, nullptr);
}

void PaintButtonFrame(QWidget* button, const ButtonDrawing& draw)
{
    boost::shared_ptr<QPainter> painter(new QPainter(button));
    boost::shared_ptr<SDGraphicsContext> context(new SDGraphicsContext(painter));
    QRect contents = button->contentsRect();
    draw(context, &contents);
}

QRect VirtualDesktopGeometry()
{
    QScreen* primary = QGuiApplication::primaryScreen();
    return primary ? primary->virtualGeometry() : QRect();
}

void MaskButtonCorners(QWidget* button)
{
    const int w = button->width();
    const int h = button->height();
    QRegion mask(0, 0, w, h);
    for (const QPoint& corner : {QPoint(0, 0), QPoint(w - 1, 0), QPoint(0, h - 1), QPoint(w - 1, h - 1)})
        mask -= QRegion(corner.x(), corner.y(), 1, 1);
    button->setMask(mask);
}

QIcon* MakeResourceIcon(int number) { return new QIcon(QStringLiteral(":%1").arg(number)); }
