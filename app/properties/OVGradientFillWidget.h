// The gradient editor of the "Fill Effects" group: two colour grids with
// eyedroppers and "More...", "No Fill" for the second colour and the
// direction of the gradient; it edits its own working fill.
#pragma once

#include <QGroupBox>

#include "SDTypes.h"

class OVColorPicker;
class OVEyedropper;
class QComboBox;
class QLabel;
class QPushButton;
class SDBrushConfigure;

class OVGradientFillWidget : public QGroupBox
{
    Q_OBJECT
public:
    explicit OVGradientFillWidget(QWidget* parent);
    ~OVGradientFillWidget() override;

    QSize sizeHint() const override;

    SDBrushConfigure* getGradientFillBrush() const { return m_brush; }
    // Copies the fill and shows it; emits nothing.
    void setGradientFillBrush(const SDBrushConfigure& brush);
    bool shouldBeVisible() const;
    // Shows the working fill's colours and direction (nothing for a fill
    // that is no gradient).
    void resetLayout();

    OVColorPicker* colorOneGrid() const { return m_gridOne; }
    OVColorPicker* colorTwoGrid() const { return m_gridTwo; }
    QComboBox* styleBox() const { return m_style; }

signals:
    void brushChanged(SDBrushConfigure* brush);

public slots:
    void onColorOneChange(const QColor& colour);
    void onColorTwoChange(const QColor& colour);
    void onNoColorTwo();
    void onMoreColorsOne();
    void onMoreColorsTwo();
    void onStyleChange(int index);
    void onEyedropperOne();
    void onEyedropperTwo();

private:
    // Makes the working fill a gradient of the colours and the mode.
    void becomeGradient(const Color& one, const Color& two, int mode);

    QLabel* m_labelOne;
    OVColorPicker* m_gridOne;
    QLabel* m_labelTwo;
    OVColorPicker* m_gridTwo;
    QPushButton* m_eyedropperOneButton;
    QPushButton* m_moreOne;
    QPushButton* m_noFillTwo;
    QPushButton* m_eyedropperTwoButton;
    QPushButton* m_moreTwo;
    QLabel* m_styleLabel;
    QComboBox* m_style;
    SDBrushConfigure* m_brush;
    OVEyedropper* m_eyedropperOne;
    OVEyedropper* m_eyedropperTwo;
};
