// One on-screen pointer: a frameless, always-on-top arrow window filled with
// its colour. Dragged by its tail it moves; dragged by its head it also
// turns to face a purely horizontal or vertical step. A double click or a
// right click hides it.
#pragma once

#include <QBitmap>
#include <QPixmap>
#include <QPolygon>
#include <QRect>
#include <QVariant>
#include <QWidget>

class CPointer : public QWidget
{
    Q_OBJECT
public:
    enum Direction { Right, Left, Up, Down };

    explicit CPointer(QWidget* parent = nullptr);
    CPointer(QVariant red, QVariant green, QVariant blue, QWidget* parent = nullptr);
    // x and y, when both are given, place the window's top-left corner.
    CPointer(QVariant red, QVariant green, QVariant blue, QVariant x, QVariant y, QWidget* parent = nullptr);

    // Whether a window point lies on the current direction's tail (edges
    // included).
    bool IsDragPointer(QPoint p) const;

    Direction CurrentDirection() const;
    bool IsTurnIndicatorShown() const { return m_bShowRotate; }
    // The window shape of a direction.
    const QPolygon& MaskPolygon(Direction direction) const { return m_maskPolygon[direction]; }

signals:
    // The pointer hid itself on a double click or a right-button release.
    void SignalHidden();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void SetupObjects();
    void LoadImages();
    void MakeMaskPolygon();
    void SetupUi();
    void SetDirection(Direction direction);
    void HideAndTell();

    bool m_bRight = false;
    bool m_bLeft = false;
    bool m_bUp = false;
    bool m_bDown = false;
    bool m_bDragMode = false;
    bool m_bShowRotate = false;
    bool m_bButtonHeld = false;
    QPixmap m_arrow[4];
    QPixmap m_rotate;
    QPolygon m_maskPolygon[4];
    QRect m_tailRect[4];
    QVariant m_red, m_green, m_blue, m_x, m_y;
    QPoint m_lastPos{-1, -1};
    QPoint m_pressOffset{0, 0};
};
