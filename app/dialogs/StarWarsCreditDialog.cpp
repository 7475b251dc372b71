/*
 * Animates a star field with scrolling text, drawing off screen first. A timer tick calls animate,
 * which clears d->frame to black, moves and draws the stars, lays the text over them and asks for
 * a repaint; paintEvent only copies the finished frame. The text is drawn upright in textLayer,
 * then drawText squeezes it row by row into perspective. The star depths and position carry the
 * animation from one tick to the next.
 */
#include "StarWarsCreditDialog.h"

#include <QApplication>
#include <QFontMetrics>
#include <QPainter>
#include <QResizeEvent>
#include <QTimerEvent>

#include <cstdlib>

namespace {

const int kFrameMs = 60;
const int kStarStep = 30;
// The empty text layer holds this raw value: no alpha, a little blue.
const quint32 kLayerFill = 19;

void setHints(QPainter& painter)
{
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
}

// Rows of the text layer that are drawn: fewer towards the top, so the
// text thins out as it recedes.
bool rowIsUsed(int row, int height)
{
    // With height 245 the limits are 61, 122 and 163: row 56 is drawn and row 60 skipped, row 120
    // drawn and row 121 skipped, and from 163 down every row counts.
    const int quarter = height / 4;
    const int half = height / 2;
    const int twoThirds = 2 * height / 3;
    if (row < quarter)
        return row % 8 == 0;
    if (row == quarter || row == half)
        return true;
    if (row < half)
        return row % 4 == 0;
    if (row < twoThirds)
        return row % 2 == 0;
    return true;
}

} // namespace

StarWarsCreditDialogPrivate::StarWarsCreditDialogPrivate() : font(QApplication::font())
{
    font.setPointSize(font.pointSize() + 25);
    for (CreditStar& star : stars) {
        star.x = std::rand() % 1025 - 512;
        star.y = std::rand() % 1025 - 512;
        star.z = std::rand() % 513 - 256;
    }
}

void StarWarsCreditDialogPrivate::moveStar(CreditStar& star, int cx, int cy, QPoint& point, int& grey)
{
    star.z -= kStarStep;
    // Going back to 255 here keeps z at -255 or more, so the depth below is at least 1 and never
    // divides by zero.
    if (star.z < -255) {
        star.z = 255;
        point = QPoint(star.x * 100 / 511 + cx, star.y * 100 / 511 + cy);
        grey = 0;
        return;
    }
    // x 200 at z 144 gives depth 400, so the star shows 200 * 100 / 400 = 50 pixels right of cx,
    // in grey 111.
    const int depth = star.z + 256;
    point = QPoint(star.x * 100 / depth + cx, star.y * 100 / depth + cy);
    grey = star.z > 0 ? 255 - star.z : 255;
}

QImage StarWarsCreditDialogPrivate::textLayer(int width, int height)
{
    QImage layer(width, height, QImage::Format_ARGB32_Premultiplied);
    layer.fill(kLayerFill);
    QPainter painter(&layer);
    setHints(painter);
    painter.setFont(font);
    const QFontMetrics metrics(font);
    const int lineHeight = metrics.height();
    for (int i = 0; i < credits.size(); ++i) {
        const int baseline = position + i * lineHeight;
        if (baseline > 0) {
            // The baseline doubles as the grey level: at 100 the line is drawn in grey 100, so it
            // darkens as it nears the top.
            const int level = baseline <= 255 ? baseline : 255;
            painter.setPen(QColor(level, level, level));
            const int left = (width - metrics.horizontalAdvance(credits.at(i))) / 2;
            painter.drawText(left, baseline, credits.at(i));
        } else if (i == credits.size() - 1) {
            // The last line has left the top: the text starts again below.
            position = height;
        }
    }
    return layer;
}

void StarWarsCreditDialogPrivate::drawText(QPainter* painter, int width, int height)
{
    const QImage layer = textLayer(width, height);
    int drawn = 0;
    for (int row = height; row >= 0; --row) {
        if (!rowIsUsed(row, height))
            continue;
        // Counts result rows, not source rows, so skipped rows close up instead of leaving gaps.
        ++drawn;
        painter->save();
        // Row k of the result covers window rows height - 2k and the one
        // below; narrower rows further up make the perspective.
        painter->translate(0, -height);
        painter->scale(1, 2);
        // In a 580 x 245 window row 122 is 288 pixels wide and starts at x 145.
        const double rowWidth = double(width) * row / height;
        const QRect target(int(width - rowWidth) / 2, height - drawn, int(rowWidth), 1);
        painter->drawImage(target, layer, QRect(0, row, width, 1));
        painter->restore();
    }
    // Moves on after drawing, so a position just reset to height goes on from height - speed.
    position -= speed;
}

StarWarsCreditDialog::StarWarsCreditDialog(QWidget* parent) : QDialog(parent), d(new StarWarsCreditDialogPrivate)
{
    setAutoFillBackground(true);
    d->timer.start(kFrameMs, this);
    // Taken before the resize below: a child window not yet shown still has
    // its provisional size, from which the first pass starts.
    d->position = height();
    // A hidden window gets its resize event only when it is about to be shown, so the frame needs
    // a size until then.
    d->frame = QImage(size(), QImage::Format_ARGB32_Premultiplied);
    resize(580, 245);
}

StarWarsCreditDialog::~StarWarsCreditDialog()
{
    if (d->timer.isActive())
        d->timer.stop();
    delete d;
}

void StarWarsCreditDialog::addCredits(const QStringList& lines)
{
    d->credits = lines;
}

void StarWarsCreditDialog::animate()
{
    const int w = width();
    const int h = height();
    if (d->frame.isNull())
        return;
    {
        QPainter painter(&d->frame);
        setHints(painter);
        painter.fillRect(d->frame.rect(), Qt::black);
        const int cx = w / 2;
        const int cy = h / 2;
        for (CreditStar& star : d->stars) {
            QPoint point;
            int grey = 0;
            StarWarsCreditDialogPrivate::moveStar(star, cx, cy, point, grey);
            painter.setBrush(QColor(grey, grey, grey));
            painter.drawEllipse(QRect(point, QSize(3, 3)));
        }
        d->drawText(&painter, w, h);
    }
    update();
}

void StarWarsCreditDialog::timerEvent(QTimerEvent* event)
{
    if (event->timerId() != d->timer.timerId()) {
        QDialog::timerEvent(event);
        return;
    }
    animate();
}

void StarWarsCreditDialog::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.drawImage(0, 0, d->frame);
}

void StarWarsCreditDialog::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    // The old picture is not kept; the next animate paints the whole new frame.
    d->frame = QImage(event->size(), QImage::Format_ARGB32_Premultiplied);
}
