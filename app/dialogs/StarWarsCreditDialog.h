// The hidden credits: a star field flying towards the viewer and, over it,
// credit lines crawling upwards into the distance, until the window closes.
#pragma once

#include <QBasicTimer>
#include <QDialog>
#include <QFont>
#include <QImage>
#include <QPoint>
#include <QStringList>

class QPainter;

struct CreditStar {
    int x;
    int y;
    int z;  // depth: large is far, small is near
};

class StarWarsCreditDialogPrivate
{
public:
    StarWarsCreditDialogPrivate();

    // Moves a star one step nearer and gives where, and in which grey, it
    // shows around the centre (cx, cy); a star that passed the viewer
    // starts again far away.
    static void moveStar(CreditStar& star, int cx, int cy, QPoint& point, int& grey);
    // Draws one step of the crawl into a window of width x height and moves
    // the text on.
    void drawText(QPainter* painter, int width, int height);

    static const int StarCount = 100;
    CreditStar stars[StarCount];
    // Baseline of the first credit line in the text layer.
    int position = 0;
    int speed = 2;
    QBasicTimer timer;
    QImage frame;
    QFont font;
    QStringList credits;

private:
    // The text layer, drawn upright.
    QImage textLayer(int width, int height);
};

class StarWarsCreditDialog : public QDialog
{
public:
    // Starts the animation; the window is not shown.
    explicit StarWarsCreditDialog(QWidget* parent);
    ~StarWarsCreditDialog() override;

    // Replaces the credit lines.
    void addCredits(const QStringList& lines);
    // One animation step into the frame, as the timer runs it.
    void animate();

    const StarWarsCreditDialogPrivate& state() const { return *d; }
    StarWarsCreditDialogPrivate& state() { return *d; }

protected:
    void timerEvent(QTimerEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    StarWarsCreditDialogPrivate* d;
};
