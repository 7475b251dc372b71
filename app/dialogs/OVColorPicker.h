// The grid of the 40 standard colours (8 columns, 5 rows) from which the
// colour pickers and the fill editors let the user pick one with the mouse.
#pragma once

#include <QColor>
#include <QWidget>

class OVColorPicker : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(bool followsMouse READ selectionFollowsMouse WRITE setSelectionFollowsMouse)
public:
    OVColorPicker(QWidget* parent, bool followsMouse);

    QSize sizeHint() const override;

    bool selectionFollowsMouse() const;
    void setSelectionFollowsMouse(bool follows);

    // row * 8 + column of the selected cell; -9 when none is selected.
    int currentColorIndex() const;
    // The selected cell's colour; white when none is selected.
    QColor currentColor() const;
    // Selects the first cell of that colour (its alpha byte ignored), or
    // none when no cell has it. Emits nothing.
    void setSelectedColor(unsigned int rgb);

    // The standard colour at an index; white outside 0..39.
    static QColor standardColor(int index);

signals:
    void colorChanged(const QColor& color);

public slots:
    // Selects the cell at the index; an index outside 0..39 selects none.
    // Emits nothing.
    void setCurrentColor(int index);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

    void paintCell(QPainter* painter, const QRect& rect, int row, int column);
    void paintCellFrame(QPainter* painter, const QRect& rect);
    void updateSelection(const QPoint& point, bool clear);

private:
    static int columnX(int column) { return 22 * column; }
    static int rowY(int row) { return 22 * row; }
    static int columnAt(int x) { return x / 22; }
    static int rowAt(int y) { return y / 22; }
    void repaintCell(int row, int column);

    int m_rows;
    int m_cellMargin;
    int m_hoverRow;
    int m_hoverColumn;
    int m_currentRow;
    int m_currentColumn;
    bool m_mousePressed;
};
