// The font-colour button of the text-formatting toolbar: its icon shows the
// line (outline) colour and the fill colour as two overlapping squares, and
// its menu offers the colour picker.
#pragma once

#include <QColor>
#include <QToolButton>

class OVColorMenu;
class OVMenuColorPicker;

class OVColorToolButton : public QToolButton
{
    Q_OBJECT
public:
    explicit OVColorToolButton(QWidget* parent);

    // single: the picker offers one colour grid and the outline square lies
    // in front; otherwise both grids, the fill grid showing the fill colour.
    void setLineAndFillColor(const QColor& outline, const QColor& fill, bool singleColor, bool noFillDown,
                             bool toEmit);
    void drawDoubleRects();
    QColor outlineColor() const { return m_outline; }
    QColor fillColor() const { return m_fill; }
    OVColorMenu* colorMenu() const { return m_menu; }
    OVMenuColorPicker* colorPicker() const;

signals:
    void colorSelected(QColor color, bool fillcolor);

public slots:
    void updateOutlineColor(QColor color, bool toEmit = true);
    void updateFillColor(QColor color, bool toEmit = true);

private:
    OVColorMenu* m_menu;
    QColor m_outline = QColor(0, 0, 0, 0);
    QColor m_fill = QColor(0, 0, 0, 0);
};
