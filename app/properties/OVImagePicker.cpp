/*
 * Keeps only the path of a picture and paints it centred on a gray square. paintEvent lays down
 * the gray, then paintImage loads the file and asks targetRect where it goes.
 */
#include "OVImagePicker.h"

#include <QPainter>
#include <QPixmap>

#include <cmath>

namespace {

// b when smaller, a when smaller or equal, 1 when they cannot be compared.
float GetMinValueF(float a, float b)
{
    if (b < a)
        return b;
    if (a <= b)
        return a;
    return 1.0f;
}

} // namespace

OVImagePicker::OVImagePicker(QWidget* parent)
    : QWidget(parent)
{
    setFixedSize(sizeHint());
}

QSize OVImagePicker::sizeHint() const
{
    const_cast<OVImagePicker*>(this)->ensurePolished();
    return QSize(128, 128);
}

void OVImagePicker::setImage(const QString& path)
{
    m_path = path;
    update();
}

QRect OVImagePicker::targetRect(const QRect& rect, const QSize& image)
{
    // QRect's right and bottom are the last pixels inside, hence the + 1.
    const int W = rect.right() - rect.left() + 1;
    const int H = rect.bottom() - rect.top() + 1;
    const int iw = image.width(), ih = image.height();
    const int cx = rect.left() + static_cast<int>(W * 0.5);
    const int cy = rect.top() + static_cast<int>(H * 0.5);
    // Only a picture too large in some direction is scaled, by the smaller ratio so that both
    // sides fit: 256 x 64 in a 128 x 128 square at the origin gives min(0.5, 2) = 0.5, so 128 x 32
    // at (0, 48). One of 32 x 32 keeps its size at (48, 48).
    if (ih > H || iw > W) {
        const float sx = iw == 0 ? 1.0f : static_cast<float>(W) / iw;
        const float sy = ih == 0 ? 1.0f : static_cast<float>(H) / ih;
        const float s = GetMinValueF(sx, sy);
        return QRect(cx - static_cast<int>(iw * s * 0.5f), cy - static_cast<int>(ih * s * 0.5f),
                     static_cast<int>(iw * s), static_cast<int>(ih * s));
    }
    return QRect(cx - static_cast<int>(iw * 0.5), cy - static_cast<int>(ih * 0.5), iw, ih);
}

void OVImagePicker::paintImage(QPainter* painter, const QRect& rect)
{
    if (painter == nullptr || m_path.isEmpty())
        return;
    // An unreadable file gives a null pixmap of size 0 x 0; drawing it paints nothing and leaves
    // the gray.
    const QPixmap picture(m_path);
    painter->setRenderHint(QPainter::SmoothPixmapTransform, true);
    painter->drawPixmap(targetRect(rect, picture.size()), picture, QRect(0, 0, picture.width(), picture.height()));
    painter->setRenderHint(QPainter::SmoothPixmapTransform, false);
}

void OVImagePicker::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QRect square(QPoint(0, 0), QPoint(127, 127));
    painter.fillRect(square, Qt::gray);
    paintImage(&painter, square);
}
