// The rows by columns picker of the "Table" menu: the cells from the top
// left corner to the one under the pointer light up and the caption shows
// that size; a click picks it. With the button held the grid grows past
// its right or bottom edge, up to 30 x 30 cells.
#pragma once

#include <QRect>
#include <QSize>
#include <QVector>
#include <QWidget>

#include <memory>

class GridTableWidget : public QWidget
{
    Q_OBJECT
public:
    // One cell of the grid and its rectangle in the widget.
    struct GridCell {
        int row;
        int column;
        QRect rect;
    };

    static constexpr int kDefaultRows = 8;
    static constexpr int kDefaultColumns = 8;
    static constexpr int kMostCells = 30;
    static constexpr int kPitch = 27;

    explicit GridTableWidget(QWidget* parent);
    ~GridTableWidget() override;

    QSize sizeHint() const override;
    // Rebuilds the cells and the caption for the current size.
    void layoutGrid();
    // The cell at that place, or none.
    std::shared_ptr<GridCell> index(int row, int column) const;
    // Back to the default grid.
    void reset();

    int rows() const { return m_rows; }
    int columns() const { return m_columns; }
    QRect captionRect() const { return m_caption; }
    QRect hoverRect() const { return m_hover; }
    bool isOverCaption() const { return m_overCaption; }
    // The last lit cell at the latest paint.
    int selectedRow() const { return m_selectedRow; }
    int selectedColumn() const { return m_selectedColumn; }
    // The caption's text as the latest paint showed it.
    QString captionText() const { return m_captionText; }

signals:
    void insertTable(int rows, int columns);
    // The widget changed its size.
    void adjustSize();
    // The picker is done; its menu hides.
    void closeWidget();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QRect m_hover;
    int m_rows = kDefaultRows;
    int m_columns = kDefaultColumns;
    QVector<std::shared_ptr<GridCell>> m_cells;
    QRect m_caption;
    bool m_overCaption = false;
    int m_selectedRow = 0;
    int m_selectedColumn = 0;
    bool m_pressed = false;
    QString m_captionText;
};
