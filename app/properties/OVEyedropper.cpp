/*
 * Picks the colour of one screen pixel. Activate shows this tiny widget and grabs mouse and
 * keyboard; the next mouse button release reads the pixel under the pointer, frees both grabs and
 * emits colorPicked, while Escape frees them without a signal. m_active guards the pair, so a
 * repeated Activate or Release does nothing.
 */
#include "OVEyedropper.h"

#include <QCursor>
#include <QGuiApplication>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPixmap>
#include <QScreen>

OVEyedropper::OVEyedropper(QWidget* parent)
    : QWidget(parent)
{
    setFixedSize(1, 1);
    m_cursorImage = new QPixmap();
    if (!m_cursorImage->load(GetCursorImageFile())) {
        delete m_cursorImage;
        m_cursorImage = nullptr;
    }
    hide();
}

OVEyedropper::~OVEyedropper()
{
    delete m_cursorImage;
}

QSize OVEyedropper::sizeHint() const
{
    return QSize(1, 1);
}

QString OVEyedropper::GetCursorImageFile()
{
    return QStringLiteral(":/resources/eyedropper_16x16.png");
}

void OVEyedropper::Activate()
{
    if (m_active)
        return;
    m_active = true;
    m_color = QColor(Qt::white);
    // Only a visible widget can grab the mouse, so showing comes first.
    show();
    setFocus(Qt::OtherFocusReason);
    // (-1, -1) puts the hot spot at the image's centre.
    if (m_cursorImage != nullptr)
        grabMouse(QCursor(*m_cursorImage, -1, -1));
    else
        grabMouse(QCursor(Qt::CrossCursor));
    grabKeyboard();
}

void OVEyedropper::Release()
{
    if (!m_active)
        return;
    m_active = false;
    releaseMouse();
    releaseKeyboard();
    clearFocus();
    hide();
}

void OVEyedropper::mouseReleaseEvent(QMouseEvent* event)
{
    if (!m_active) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    const QPoint at = event->globalPos();
    QScreen* screen = QGuiApplication::screenAt(at);
    if (screen == nullptr)
        screen = QGuiApplication::primaryScreen();
    QRgb pixel = qRgb(0, 0, 0);
    if (screen != nullptr) {
        // grabWindow counts from the screen's corner: on a screen that starts at x 1920, global x
        // 2000 becomes 80.
        const QPoint local = at - screen->geometry().topLeft();
        const QImage grab = screen->grabWindow(0, local.x(), local.y(), 1, 1).toImage();
        if (!grab.isNull())
            pixel = grab.pixel(0, 0);
    }
    m_color.setRgb(pixel);
    m_color.setAlpha(255);
    // Frees the input first, so a slot of colorPicked can open a dialog or activate again.
    Release();
    emit colorPicked(m_color);
}

void OVEyedropper::keyPressEvent(QKeyEvent* event)
{
    if (!m_active) {
        QWidget::keyPressEvent(event);
        return;
    }
    if (event->key() == Qt::Key_Escape)
        Release();
    // Other keys are swallowed while picking.
    event->accept();
}
