// The full-screen overlay of one display during a capture: it shows the
// display as grabbed when the overlay was made, lets the user drag a
// rectangle, draw a freehand outline or pick a window, and hands the cut
// picture to the capture controller.
#pragma once

#include <QCursor>
#include <QImage>
#include <QPoint>
#include <QRect>
#include <QWidget>

class CCaptureController;
class CCapturingMessage;
class QPainterPath;

class CDisplayView : public QWidget
{
    Q_OBJECT

public:
    // Grabs the display; the controller shows the overlay.
    CDisplayView(CCaptureController* controller, int kind, int display);
    ~CDisplayView() override;

    // true: the cross cursor (the overlay's own is kept); false: the kept one.
    void EnableCursor(bool on);
    // Clamps the point to the display's pixels.
    void CheckWndBoundary(QPoint& point);
    void OpenCapturingMessage();
    void CloseCapturingMessage();

    int Kind() const { return m_kind; }
    int DisplayNumber() const { return m_display; }
    // The display's rectangle on the desktop.
    QRect DisplayRect() const { return m_displayRect; }
    const QImage& Picture() const { return m_picture; }
    // Replaces the grabbed picture (a picture made elsewhere, and tests).
    void SetPicture(const QImage& picture) { m_picture = picture; }
    CCapturingMessage* CapturingMessage() const { return m_message; }
    bool IsSelecting() const { return m_selecting; }

    // The rectangle between two corners, whichever way it was dragged.
    static QRect SelectionRect(const QPoint& a, const QPoint& b);

signals:
    void finishedAreaCapture(QImage picture);
    void finishedAreaCapture(int display);

public slots:
    void DoCapture();
    void OnWindowSelected();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    // Cuts the outline's bounds with what lies outside it transparent;
    // false (nothing cut) when the outline is too small.
    bool cutFreehand(QImage& result);
    QPointF clamped(QPointF point) const;
    // The window under the pointer on the desktop; empty without X.
    QRect windowUnderPointer();

    QPoint m_pressPoint;
    QPoint m_releasePoint;
    CCapturingMessage* m_message = nullptr;
    CCaptureController* m_controller;
    QPoint m_currentPoint;
    bool m_selecting = false;
    int m_kind;
    int m_display;
    QImage m_picture;
    QCursor m_savedCursor;
    QPainterPath* m_outline = nullptr;
    QRect m_displayRect;
};
