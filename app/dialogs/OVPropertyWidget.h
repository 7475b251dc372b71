// A one-row strip of sample cells from which the user picks a line width or
// a transparency; each cell previews its value and shows when it is chosen.
#pragma once

#include <QList>
#include <QSize>
#include <QWidget>

class OVPropertyItem;
class QGridLayout;

class OVPropertyWidget : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(PropertyType propertyType READ propertyType WRITE setPropertyType)
public:
    enum PropertyType { LineWidth = 0, Transparency = 1 };
    Q_ENUM(PropertyType)

    // A negative width or height of the cell size stands for the kind's
    // default size (line widths 28 x 50, transparencies 42 x 42).
    OVPropertyWidget(QWidget* parent, PropertyType type, QSize cellSize);

    // Rebuilds the cells for the kind; cell 0 is chosen and announced.
    void initWidget(PropertyType type);
    void initCellSize();

    PropertyType propertyType() const { return m_propertyType; }
    void setPropertyType(PropertyType type);

    // The value of the chosen cell; -1 when none is chosen.
    int currentPropertyValue() const;
    // Chooses the first cell of the value unless it is already chosen; a
    // value no cell offers changes nothing.
    void setCurrentPropertyValue(int value);

    int cellCount() const { return m_items.size(); }
    OVPropertyItem* cell(int index) const { return m_items.value(index, nullptr); }
    QSize cellSize() const { return m_cellSize; }

signals:
    void propertyValueChanged(int value);

public slots:
    // Chooses the cell at the index (-1: none) and announces its value, also
    // when it was chosen already.
    void setCurrentSelection(int newSelection);

private:
    int m_currentSelection;
    PropertyType m_propertyType;
    QGridLayout* m_layout;
    QList<OVPropertyItem*> m_items;
    QSize m_cellSize;
};

// One cell of the strip: the preview of the value at its index.
class OVPropertyItem : public QWidget
{
    Q_OBJECT
public:
    OVPropertyItem(QWidget* parent, OVPropertyWidget::PropertyType type, int index, const QSize& size);

    QSize sizeHint() const override;
    void setSize(const QSize& size) { m_size = size; }
    int getCurrentItemValue() const;
    bool isSelected() const { return m_selected; }
    void setSelected(bool selected);
    void setPropertyType(OVPropertyWidget::PropertyType type);

signals:
    void selected(int index);

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    OVPropertyWidget::PropertyType m_propertyType;
    int m_index;
    QSize m_size;
    bool m_selected;
};
