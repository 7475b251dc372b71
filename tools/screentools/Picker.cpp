#include "Picker.h"

#include "ScreenGrab.h"
#include "ScreenToolController.h"
#include "Viewer.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QIcon>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QX11Info>

#include <algorithm>

const int Picker::kFrame;

Picker::Picker(QWidget* parent) : QWidget(parent)
{
    InitScreenToolsResources();
    setWindowIcon(QIcon(QStringLiteral(":/icons/res/App_Magnifier.png")));
    setWindowFlags(Qt::Tool | Qt::X11BypassWindowManagerHint | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    setWindowTitle(tr("Magnifier"));
    startTimer(500);
}

QRect Picker::GrabArea() const
{
    return QRect(x() + kFrame, y() + kFrame, width() - 2 * kFrame, height() - 2 * kFrame);
}

void Picker::CopyContentsToViewer()
{
    if (!m_viewer)
        return;
    const QRect area = GrabArea();
    QImage picture;
    GrabScreen(picture, -2, area.x(), area.y(), area.width(), area.height());
    m_viewer->setContents(QPixmap::fromImage(picture));
    m_viewer->repaint();
}

void Picker::resizeEvent(QResizeEvent*)
{
    // Only the frame shows and takes the mouse; the opening passes both on.
    const QRect inside(kFrame, kFrame, width() - 2 * kFrame, height() - 2 * kFrame);
    setMask(QRegion(rect()).subtracted(QRegion(inside)));
    CopyContentsToViewer();
}

void Picker::timerEvent(QTimerEvent*)
{
    CopyContentsToViewer();
}

void Picker::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        m_pressOffset = event->globalPos() - frameGeometry().topLeft();
}

QRect Picker::DesktopArea()
{
    if (IsVirtualDesktop() && QGuiApplication::screens().size() > 1)
        return GetAllDisplayGeometry();
    return ScreenGeometry(QX11Info::isPlatformX11() ? QX11Info::appScreen() : 0);
}

void Picker::mouseMoveEvent(QMouseEvent* event)
{
    if (event->buttons() != Qt::LeftButton)
    {
        event->ignore();
        return;
    }
    QPoint position = event->globalPos() - m_pressOffset;
    position.setX(std::max(position.x(), 0));
    position.setY(std::max(position.y(), 0));
    const QRect area = DesktopArea();
    if (position.x() + width() > area.width())
        position.setX(area.width() - width());
    if (position.y() + height() > area.height())
        position.setY(area.height() - height());
    move(position);
    CopyContentsToViewer();
}

void Picker::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape)
        QCoreApplication::exit(0);
    else
        QWidget::keyPressEvent(event);
}

void Picker::paintEvent(QPaintEvent*)
{
    const int w = width();
    const int h = height();
    QPainter painter(this);
    painter.setPen(Qt::black);
    painter.drawRect(QRect(QPoint(0, 0), QPoint(w - 2, h - 2)));
    painter.drawRect(QRect(QPoint(4, 4), QPoint(w - 6, h - 6)));
    // The bevel: three greys, lightest outside.
    painter.setPen(QColor(197, 197, 197));
    painter.drawLine(1, 1, w - 3, 1);
    painter.drawLine(1, 1, 1, h - 5);
    painter.drawLine(1, h - 4, w - 4, h - 4);
    painter.drawLine(w - 4, 3, w - 4, h - 4);
    painter.setPen(QColor(159, 159, 159));
    painter.drawLine(2, 2, w - 3, 2);
    painter.drawLine(2, 2, 2, h - 5);
    painter.drawLine(1, h - 3, w - 4, h - 3);
    painter.drawLine(w - 3, 2, w - 3, h - 3);
    painter.setPen(QColor(119, 119, 119));
    painter.drawLine(3, 3, w - 5, 3);
    painter.drawLine(3, 3, 3, h - 5);
    painter.drawLine(1, h - 2, w - 3, h - 2);
    painter.drawLine(w - 2, 1, w - 2, h - 2);
    // A light hatch along the top and left, a dark one along the bottom and right.
    painter.setPen(QColor(216, 216, 255));
    painter.drawLine(5, 6, 6, 5);
    for (int i = 5; i < w - 8; i += 2)
        painter.drawLine(i, 8, i + 3, 5);
    for (int i = 5; i < h - 8; i += 2)
        painter.drawLine(8, i, 5, i + 3);
    painter.setPen(QColor(0, 0, 102));
    const int p = w % 2;
    painter.drawLine(w - 7 - p, h - 6, w - 6, h - 7 - p);
    for (int i = 5; i < w - 8; i += 2)
        painter.drawLine(i, h - 6, i + 3, h - 9);
    for (int n = h - 6 - p; n > 8; n -= 2)
        painter.drawLine(w - 9, n, w - 6, n - 3);
}
