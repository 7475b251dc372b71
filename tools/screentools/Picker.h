// The magnifier's picker: a hollow frame the user drags over the screen;
// what lies inside the frame is copied to the viewer, twice a second and
// on every move or change of size.
#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>
#include <QWidget>

class Viewer;

class Picker : public QWidget
{
    Q_OBJECT

public:
    // The frame's width on every side.
    static const int kFrame = 9;

    explicit Picker(QWidget* parent);

    void setViewer(Viewer* viewer) { m_viewer = viewer; }
    QSize sizeHint() const override { return QSize(338, 118); }
    // The screen area inside the frame.
    QRect GrabArea() const;
    void CopyContentsToViewer();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void timerEvent(QTimerEvent* event) override;

private:
    // The area the picker may be dragged over.
    static QRect DesktopArea();

    Viewer* m_viewer = nullptr;
    QPoint m_pressOffset;
};
