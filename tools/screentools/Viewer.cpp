/*
 * Paints the picture stretched to the window, and passes each resize on to the picker if one is
 * set.
 */
#include "Viewer.h"

#include "Picker.h"
#include "ScreenToolController.h"

#include <QCoreApplication>
#include <QIcon>
#include <QPainter>
#include <QResizeEvent>

Viewer::Viewer(QWidget* parent) : QDialog(parent)
{
    InitScreenToolsResources();
    setWindowIcon(QIcon(QStringLiteral(":/icons/res/App_Magnifier.png")));
    setWindowFlags(Qt::Tool | Qt::WindowStaysOnTopHint);
    setWindowTitle(tr("Magnifier"));
}

QSize Viewer::PickerSizeFor(const QSize& viewer)
{
    // Adding 1 before halving rounds odd sizes up: a width of 801 gives 401 plus the two frame
    // sides.
    return QSize((viewer.width() + 1) / 2 + 2 * Picker::kFrame, (viewer.height() + 1) / 2 + 2 * Picker::kFrame);
}

QPoint Viewer::StartPosition(const QRect& screen)
{
    return QPoint(screen.right() - 640, screen.bottom() - 200);
}

void Viewer::reject()
{
    QDialog::reject();
    // Closing a Qt::Tool window does not by itself end the application, so the loop is stopped
    // here.
    QCoreApplication::exit(0);
}

void Viewer::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.drawPixmap(QRect(0, 0, width(), height()), m_picture);
}

void Viewer::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    if (m_picker)
        m_picker->resize(PickerSizeFor(event->size()));
}
