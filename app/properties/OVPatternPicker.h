// The grid of the fourteen hatch patterns of a pattern fill, four to a row,
// painted in the pattern colour, with a hover and a selected cell; a click
// reports the chosen pattern index.
#pragma once

#include <QColor>
#include <QWidget>

class OVPatternPicker : public QWidget
{
    Q_OBJECT
public:
    OVPatternPicker(QWidget* parent, bool selectionFollowsMouse);

    QSize sizeHint() const override;

    bool selectionFollowsMouse() const;
    void setSelectionFollowsMouse(bool follows);

    int columnX(int column) const { return 48 * column; }
    int rowY(int row) const { return 48 * row; }
    int columnAt(int x) const { return x / 48; }
    int rowAt(int y) const { return y / 48; }

    // 4 x row + column of the selected cell; -1 when none is selected.
    int currentPatternIndex() const;
    // 0 to 13 selects that cell, anything else none; the hover cell is
    // cleared. Emits nothing.
    void setSelectedPattern(int index);

    QColor currentColor() const { return m_color; }
    void setColor(const QColor& color);

    // The Qt brush style that draws the pattern at the index.
    static Qt::BrushStyle patternStyle(int index);

signals:
    void patternChanged(int index);

public slots:
    void setCurrentPattern(int index) { setSelectedPattern(index); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

    void paintCell(QPainter* painter, const QRect& rect, int row, int column);
    void paintCellFrame(QPainter* painter, const QRect& rect);
    void updateSelection(const QPoint& point, bool clear);

private:
    void repaintCell(int row, int column);

    int m_rows;
    int m_cellInset;
    int m_hoverRow = 0;
    int m_hoverColumn = 0;
    int m_selectedRow = 0;
    int m_selectedColumn = 0;
    bool m_pressed = false;
    QColor m_color;
};
