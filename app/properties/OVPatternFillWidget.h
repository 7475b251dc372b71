// The pattern editor of the "Fill Effects" group: the grid of the hatch
// patterns and a "Color" button for the pattern's colour.
#pragma once

#include <QGroupBox>

class OVPatternPicker;
class QPushButton;
class SDBrushConfigure;

class OVPatternFillWidget : public QGroupBox
{
    Q_OBJECT
public:
    explicit OVPatternFillWidget(QWidget* parent);
    ~OVPatternFillWidget() override;

    QSize sizeHint() const override;

    SDBrushConfigure* getPatternFillBrush() const { return m_brush; }
    // Copies the fill and shows it; emits nothing.
    void setPatternFillBrush(const SDBrushConfigure& brush);
    bool shouldBeVisible() const;
    // Shows the working fill's pattern and colour (none for a fill that is
    // no pattern).
    void SetLayout();

    OVPatternPicker* patternGrid() const { return m_grid; }

signals:
    void brushChanged(SDBrushConfigure* brush);

public slots:
    void onPatternChange(int index);
    void onColor();

private:
    OVPatternPicker* m_grid;
    QPushButton* m_color;
    SDBrushConfigure* m_brush;
};
