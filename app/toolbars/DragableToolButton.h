// The button of the main toolbar: it carries the XML text of the toolbar
// widget it shows, starts a drag instead of clicking while the toolbar is
// being customised, and draws itself as one piece of a group of button
// columns with rounded ends.
#pragma once

#include <QPoint>
#include <QRect>
#include <QString>
#include <QToolButton>
#include <QVariant>

namespace ToolbarButtonCorner {
// The piece of a column group a button draws: the top (or big) button of a
// first, inner, last or only column, the bottom button of the same, or no
// piece at all (plain tool-button look).
enum Corner {
    TOP_FIRST = 0,
    TOP_INNER = 1,
    TOP_LAST = 2,
    BOTTOM_FIRST = 3,
    BOTTOM_INNER = 4,
    BOTTOM_LAST = 5,
    TOP_ONLY = 6,
    BOTTOM_ONLY = 7,
    NONE = 8
};
} // namespace ToolbarButtonCorner

class DragableToolButton : public QToolButton
{
    Q_OBJECT
public:
    // The MIME type of a toolbar drag.
    static const QString MIMETYPE;

    explicit DragableToolButton(QWidget* parent);
    ~DragableToolButton() override;

    bool isDragable() const { return m_dragable; }
    void setDragable(bool dragable) { m_dragable = dragable; }
    bool showsMenu() const { return m_showsMenu; }
    void setShowsMenu(bool shows) { m_showsMenu = shows; }
    ToolbarButtonCorner::Corner drawingCorner() const { return m_corner; }
    void setDrawingCorner(ToolbarButtonCorner::Corner corner);
    bool isBigButton() const { return m_bigButton; }
    // Big: 46 x 58, one per column; small: 32 x 29, two per column.
    void setBigButton(bool big);
    void setData(const QVariant& data) { m_data = data; }
    // The stored data, else the default action's.
    QVariant data() const;
    // The button's rectangle in the coordinates of the ancestor.
    QRect getRectRelativeTo(const QWidget* ancestor) const;

signals:
    void removeAction(QAction* action);
    void startButtonMove(QWidget* button);

protected:
    bool event(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void paintPiece(QPainter& painter, bool checked, bool pressed);
    void paintIcon(QPainter& painter, bool pressed, bool enabled);

    QPoint m_pressPosition;
    QVariant m_data;
    bool m_dragable = false;
    bool m_showsMenu = true;
    ToolbarButtonCorner::Corner m_corner = ToolbarButtonCorner::NONE;
    bool m_bigButton = false;
};
