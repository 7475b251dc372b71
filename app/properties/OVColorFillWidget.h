// A plain colour chooser (colour grid, eyedropper, "More...") for the
// outline colour of the line-style group; it holds a colour, not a fill.
#pragma once

#include <QColor>
#include <QGroupBox>

class OVColorPicker;
class OVEyedropper;
class QPushButton;

class OVColorFillWidget : public QGroupBox
{
    Q_OBJECT
public:
    explicit OVColorFillWidget(QWidget* parent);

    QSize sizeHint() const override;

    QColor currentColor() const { return m_color; }
    // Stores and highlights the colour; emits nothing.
    void setColor(const QColor& colour);

    OVColorPicker* colorGrid() const { return m_grid; }
    OVEyedropper* eyedropper() const { return m_eyedropper; }

signals:
    void colorChanged(const QColor& colour);

public slots:
    // Announces every pick, also of the colour already held.
    void onColorChange(const QColor& colour);
    void onMoreColors();
    void onEyedropper();

private:
    OVColorPicker* m_grid;
    QPushButton* m_eyedropperButton;
    QPushButton* m_more;
    OVEyedropper* m_eyedropper;
    QColor m_color;
};
