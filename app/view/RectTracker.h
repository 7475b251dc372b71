// The frame tracker of the text edited in place: owns the editor, follows
// the mouse over the editor's frame band with the matching cursor, draws
// the hatched rubber frame in the view's overlay while the band is dragged,
// moves or resizes the editor when the button is released, and grows the
// editor as its text grows.
#pragma once

#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QRect>

#include "FoliosetRichEditCtrl.h"

class CustomStyle;
class QCursor;
class QMouseEvent;
class QPainter;
class QTextEdit;
class QWidget;

class CRectTracker : public QObject
{
    Q_OBJECT
public:
    // Handle codes of the resize drag.
    enum Handle {
        LeftTop = 0,
        LeftMiddle = 1,
        LeftBottom = 2,
        RightTop = 3,
        RightMiddle = 4,
        RightBottom = 5,
        TopMiddle = 6,
        BottomMiddle = 7
    };

    explicit CRectTracker(QWidget* view);
    ~CRectTracker() override;

    QTextEdit* getEditCtrl() const;
    CFoliosetRichEditCtrl* editor() const { return m_editor; }
    // The overlay should draw the rubber frame at its next paint.
    bool drawRect() const { return m_drawFrame; }
    int getFrameBorderWidth() const { return 15; }
    // Not the band's width: the editor service insets the text by these.
    int getFrameBorderHeight() const { return 18; }

    // The view's mouse events while a text is edited; the press answers
    // true when it starts a move or resize drag.
    bool mousePressEvent(QMouseEvent* event);
    void mouseMoveEvent(QMouseEvent* event);
    void mouseReleaseEvent(QMouseEvent* event);
    // Paints the rubber frame of the drag into the overlay.
    void drawResizeMoveRect(QPainter* painter);
    // Replaces the tracker's override cursor (or the one before it).
    void setCur(const QCursor& cursor);

    bool isMoving() const { return m_moving; }
    bool isResizing() const { return m_resizing; }
    bool wasResized() const { return m_resized; }
    // From now on the editor keeps its width as its text grows, as after a
    // resize drag.
    void keepWidth() { m_resized = true; }
    int handle() const { return m_handle; }
    QRect pendingRect() const { return m_pendingRect; }
    // The frame a resize drag with the grabbed handle gives at the mouse.
    QRect getResizedRect(int left, int top, int mouseX, int mouseY, int width, int height) const;

public slots:
    void texChanged();

private:
    // The event's position in the editor's parent (the viewport), where the
    // editor's regions are.
    QPoint pointOf(QMouseEvent* event) const;
    void drawResizeRect(QPainter* painter);
    void drawMoveRect(QPainter* painter);
    void paintBand(QPainter* painter, const QRect& frame);
    void raiseOverlay();
    void lowerOverlay();
    void noteEditChanged();
    // The editor's text is laid out taller than its text area.
    bool overflows() const;
    // The lines of the editor's first paragraph.
    int lineCount() const;

    bool m_moving = false;
    bool m_resizing = false;
    QWidget* m_view;
    // Guarded: at program exit the viewport may take the editor first.
    QPointer<CFoliosetRichEditCtrl> m_editor;
    QPoint m_movePressPoint;
    bool m_drawFrame = false;
    QPoint m_mousePoint;
    bool m_resized = false;
    int m_handle = LeftTop;
    QRect m_pendingRect;
    CustomStyle* m_style = nullptr;
    QCursor* m_moveCursor = nullptr;
};
