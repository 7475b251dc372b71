// The spotlight's cover: an opaque black window over one screen with a
// see-through hole, an ellipse or a rectangle, that the user moves by
// dragging the cover and resizes by dragging the ring around the hole.
#pragma once

#include <QPoint>
#include <QRect>
#include <QWidget>

class QAction;
class QMenu;

class SpotlightDlg : public QWidget
{
    Q_OBJECT

public:
    enum Shape
    {
        Ellipse = 0,
        Rectangle = 1
    };
    enum Mode
    {
        NoMode = 0,
        MoveMode = 1,
        ResizeMode = 2
    };
    enum Corner
    {
        TopLeft = 1,
        TopRight = 2,
        BottomLeft = 3,
        BottomRight = 4
    };

    SpotlightDlg(QRect screen, QWidget* parent);

    int shape() const { return m_shape; }
    int mode() const { return m_mode; }
    int corner() const { return m_corner; }
    QRect hole() const { return QRect(m_x, m_y, m_width, m_height); }
    QPoint menuIconPosition() const { return QPoint(m_iconX, m_iconY); }
    bool moving() const { return m_moving; }
    QMenu* contextMenu() const { return m_contextMenu; }

    // The 21 × 21 square beside the icon that opens the menu.
    QRect menuHotSquare() const { return QRect(m_iconX + 30, m_iconY - 3, 21, 21); }

signals:
    void Closed();

public slots:
    void setShapeToEllipse();
    void setShapeToRectangle();
    void exitProgram();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void setup();
    void createActions();
    void createMenus();
    void activate();
    void placeMenuIcon();
    // The window minus the hole, by the shape.
    QRegion coverRegion() const;
    int pickCorner(const QPoint& position) const;

    int m_shape = Ellipse;
    int m_mode = NoMode;
    int m_corner = BottomRight;
    int m_x = 300;
    int m_y = 300;
    int m_width = 200;
    int m_height = 200;
    QPoint m_lastPosition;
    QAction* m_exitAction = nullptr;
    QAction* m_rectangleAction = nullptr;
    QAction* m_ellipseAction = nullptr;
    int m_iconX = 0;
    int m_iconY = 0;
    QMenu* m_contextMenu = nullptr;
    QMenu* m_shapesMenu = nullptr;
    bool m_moving = false;
};
