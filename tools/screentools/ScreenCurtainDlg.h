// The screen shade: an opaque grey window over one screen that the user
// opens by dragging one of its edges across the screen, the shade staying
// attached to the opposite side; a double click closes it again.
#pragma once

#include <QPair>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QVector>
#include <QWidget>

class QPushButton;

class ScreenCurtainDlg : public QWidget
{
    Q_OBJECT

public:
    enum Movement
    {
        NoMovement = 0,
        North = 1,
        South = 2,
        East = 3,
        West = 4
    };
    // The side or corner the shade is attached to; none while it covers
    // the whole screen.
    enum Anchor
    {
        NoAnchor = 0,
        NorthAnchor = 1,
        SouthAnchor = 2,
        EastAnchor = 3,
        WestAnchor = 4,
        NorthEastAnchor = 5,
        SouthWestAnchor = 6,
        SouthEastAnchor = 7,
        NorthWestAnchor = 8
    };

    ScreenCurtainDlg(QRect screen, QWidget* parent);

    // The anchor of a shade at this place on this screen.
    static int AnchorOf(const QRect& shade, const QRect& screen);

    void SetupObjects();
    void CheckBounds(int margin);
    void FigureOutOriginalMovementDirection(bool keep);

    int anchor() const { return m_anchor; }
    int movement() const { return m_movement; }
    int minimumSide() const { return m_minimumSize; }
    QRect stored() const { return QRect(m_x, m_y, m_width, m_height); }
    QPushButton* closeButton() const { return m_closeButton; }
    // The grips the paint draws for the current anchor, in drawing order:
    // each image's name and the rectangle it covers.
    QVector<QPair<QString, QRect>> grips() const;

signals:
    void Closed();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void activate();
    void step(int dx, int dy);
    void placeCloseButton();

    int m_movement = NoMovement;
    int m_anchor = NoAnchor;
    int m_width = 0;
    int m_height = 0;
    int m_x = 0;
    int m_y = 0;
    int m_screenHeight = 0;
    int m_screenWidth = 0;
    int m_minimumSize = 50;
    int m_counter = 0;
    bool m_pressed = false;
    bool m_anchorRecomputed = false;
    QPoint m_lastCursor;
    QRect m_screen;
    QPushButton* m_closeButton = nullptr;
};
