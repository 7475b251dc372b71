#include "ToolCaption.h"

#include "BaseController.h"
#include "CaptionModel.h"
#include "CloseButton.h"
#include "CollapseButton.h"
#include "MinimizeButton.h"
#include "OrvelToolWindow.h"
#include "ToolCaptionButton.h"
#include "WindowPositionHelpers.h"

#include <QColor>
#include <QLabel>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QRegion>

#include <cstdlib>

namespace
{

constexpr int kWindowButtonSide = 13;
constexpr int kMenuButtonSide = 16;

} // namespace

CToolCaption::CToolCaption(int thickness, QWidget* window, CCaptionModel* captionModel,
                           CBaseController* baseController, QString* title)
    : m_window(window), m_controller(baseController), m_captionModel(captionModel),
      m_darkColor(new QColor(64, 64, 80)), m_lightColor(new QColor(180, 180, 180))
{
    setMinimumHeight(thickness);
    setMinimumWidth(thickness);
    if (title)
    {
        m_titleLabel = new QLabel(*title, this);
        m_titleLabel->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    }
    setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Minimum);
}

CToolCaption::~CToolCaption()
{
    delete m_darkColor;
    delete m_lightColor;
    delete m_collapseButton;
    delete m_closeButton;
    delete m_minimizeButton;
    delete m_menuButton;
    delete m_titleLabel;
}

void CToolCaption::SetCaptionTitle(const QString& title)
{
    if (!m_titleLabel)
        return;
    m_titleLabel->setText(title);
    DrawLabel();
}

QString CToolCaption::GetCaptionTitle() const
{
    return m_titleLabel ? m_titleLabel->text() : QString();
}

void CToolCaption::SetColor(const QColor& color) { *m_darkColor = color; }

bool CToolCaption::GetGradientDirection() const { return m_position != 1 && m_position != 3; }

void CToolCaption::SetRect(int x1, int y1, int x2, int y2)
{
    move(x1, y1);
    setMinimumSize(std::abs(x2 - x1), std::abs(y2 - y1));
}

void CToolCaption::AddToRegion(QRegion* region, unsigned short)
{
    if (region)
        *region += QRegion(x(), y(), width(), height());
}

CCloseButton* CToolCaption::EnableCloseButton(int positionNumber)
{
    if (m_closeButton)
        m_closeButton->show();
    else
    {
        m_closeButton = new CCloseButton(positionNumber);
        m_closeButton->setParent(this);
        m_closeButton->setObjectName(QStringLiteral("CloseButton"));
    }
    PlaceCloseButton();
    return m_closeButton;
}

CMinimizeButton* CToolCaption::EnableMinimizeButton(int positionNumber)
{
    if (m_minimizeButton)
        m_minimizeButton->show();
    else
    {
        m_minimizeButton = new CMinimizeButton(positionNumber);
        m_minimizeButton->setParent(this);
        m_minimizeButton->setObjectName(QStringLiteral("MinimizeButton"));
    }
    PlaceMinimizeButton();
    return m_minimizeButton;
}

void CToolCaption::EnableCollapseButton(CBaseController* baseController)
{
    if (m_collapseButton)
    {
        m_collapseButton->show();
        return;
    }
    m_collapseButton = new CCollapseButton();
    m_collapseButton->setParent(this);
    m_collapseButton->SetBaseController(baseController);
    centerCollapseButton();
    // Until the next paint centres it again.
    m_collapseButton->setGeometry(5, 10, 15, 30);
    m_collapseButton->show();
}

void CToolCaption::EnableCaptionButton(QMenu* menu, QIcon* icon)
{
    if (m_menuButton || !m_captionModel)
        return;
    m_menuButton = new CToolCaptionButton(menu, icon);
    DrawToolCaptionButton();
}

void CToolCaption::DisableCloseButton()
{
    if (m_closeButton)
        m_closeButton->hide();
}

void CToolCaption::DisableMinimizeButton()
{
    if (m_minimizeButton)
        m_minimizeButton->hide();
}

void CToolCaption::DisableCollapseButton()
{
    if (m_collapseButton)
        m_collapseButton->hide();
}

void CToolCaption::PlaceCloseButton()
{
    if (!m_closeButton)
        return;
    // Slot 1 is outermost.
    const int d = m_closeButton->CaptionSlot() == 2 ? 28 : 14;
    m_closeButton->setGeometry(width() - d, 1, kWindowButtonSide, kWindowButtonSide);
    m_closeButton->show();
}

void CToolCaption::PlaceMinimizeButton()
{
    if (!m_minimizeButton)
        return;
    const int d = m_minimizeButton->CaptionSlot() == 1 ? 14 : 28;
    m_minimizeButton->setGeometry(width() - d, 1, kWindowButtonSide, kWindowButtonSide);
    m_minimizeButton->show();
}

void CToolCaption::centerCollapseButton()
{
    if (!m_collapseButton)
        return;
    const int w = width();
    const int h = height();
    if (w > h)
        m_collapseButton->setGeometry((w - h) / 2 + 1, 1, h - 2, h - 2);
    else
        m_collapseButton->setGeometry(1, (h - w) / 2 + 1, w - 2, w - 2);
}

void CToolCaption::DrawToolCaptionButton()
{
    if (!m_menuButton)
        return;
    m_menuButton->setParent(this);
    m_menuButton->setGeometry(1, 0, kMenuButtonSide, kMenuButtonSide);
    m_menuButton->show();
}

void CToolCaption::DrawLabel()
{
    if (!m_titleLabel)
        return;
    m_titleLabel->setGeometry(0, 0, width(), height());
    m_titleLabel->show();
}

void CToolCaption::DrawItem(QPainter* painter)
{
    if (!painter)
        return;
    const int w = width();
    const int h = height();
    // Across a horizontal bar unless the caption stands on a side.
    const bool acrossBar = !m_captionModel || m_captionModel->vertical;
    QLinearGradient gradient(0, 0, acrossBar ? 0 : w, acrossBar ? h : 0);
    const bool trailing = m_position == 1 || m_position == 3;
    gradient.setColorAt(trailing ? 1.0 : 0.0, *m_darkColor);
    gradient.setColorAt(trailing ? 0.0 : 1.0, *m_lightColor);
    painter->fillRect(QRect(0, 0, w, h), gradient);
}

void CToolCaption::paintEvent(QPaintEvent*)
{
    {
        QPainter painter(this);
        DrawItem(&painter);
    }
    centerCollapseButton();
    PlaceCloseButton();
    PlaceMinimizeButton();
    DrawToolCaptionButton();
    DrawLabel();
}

void CToolCaption::mousePressEvent(QMouseEvent* event)
{
    m_dragging = true;
    m_lastMouseX = event->globalPos().x();
    m_lastMouseY = event->globalPos().y();
    if (auto* toolWindow = qobject_cast<COrvelToolWindow*>(m_window))
    {
        WindowSnapState& snap = toolWindow->SnapState();
        snap.anchorX = m_lastMouseX;
        snap.anchorY = m_lastMouseY;
        for (int edge : {kWindowEdgeLeft, kWindowEdgeRight, kWindowEdgeTop, kWindowEdgeBottom})
            snap.distances[edge] = 0;
    }
    if (m_window)
    {
        m_windowStartX = m_window->x();
        m_windowStartY = m_window->y();
    }
}

void CToolCaption::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint global = event->globalPos();
    if (!m_window || !m_dragging || (global.x() == m_lastMouseX && global.y() == m_lastMouseY))
        return;
    const int x = global.x() + m_windowStartX - m_lastMouseX;
    const int y = global.y() + m_windowStartY - m_lastMouseY;
    HandleWindowPosChanging(m_window, x, y, global.x(), global.y());
    HandleWindowPosPullingApart(m_window, x, y, global.x(), global.y());
    m_lastMouseX = global.x();
    m_lastMouseY = global.y();
    m_windowStartX = m_window->x();
    m_windowStartY = m_window->y();
}

void CToolCaption::mouseReleaseEvent(QMouseEvent* event)
{
    m_dragging = false;
    if (event->button() == Qt::RightButton && m_controller)
    {
        if (QWidget* dialog = m_controller->GetCustomDlg())
        {
            if (QWidget* holder = dialog->parentWidget())
                holder->hide();
            m_controller->OnCustomDlgOpen(nullptr);
            dialog->show();
        }
    }
    if (m_window)
        HandleWindowBoundaries(m_window, event->globalPos().x() + m_windowStartX - m_lastMouseX,
                               event->globalPos().y() + m_windowStartY - m_lastMouseY);
}
