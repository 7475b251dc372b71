// The solid-fill editor of the "Fill Effects" group: a colour grid with
// "No Fill", an eyedropper and "More..."; it edits its own working fill and
// announces it after every change.
#pragma once

#include <QGroupBox>

class OVColorPicker;
class OVEyedropper;
class QPushButton;
class SDBrushConfigure;

class OVSolidFillWidget : public QGroupBox
{
    Q_OBJECT
public:
    explicit OVSolidFillWidget(QWidget* parent);
    ~OVSolidFillWidget() override;

    QSize sizeHint() const override;

    SDBrushConfigure* getSolidFillBrush() const { return m_brush; }
    // Copies the fill and shows it; emits nothing.
    void setSolidFillBrush(const SDBrushConfigure& brush);
    // A solid fill or no fill.
    bool shouldBeVisible() const;

    OVColorPicker* colorGrid() const { return m_grid; }
    OVEyedropper* eyedropper() const { return m_eyedropper; }

signals:
    // The editor's own fill: copy what is needed during the call.
    void brushChanged(SDBrushConfigure* brush);

public slots:
    void onColorChange(const QColor& colour);
    void onNoColor();
    void onMoreColors();
    void onEyedropper();

private:
    OVColorPicker* m_grid;
    QPushButton* m_eyedropperButton;
    QPushButton* m_more;
    QPushButton* m_noFill;
    SDBrushConfigure* m_brush;
    OVEyedropper* m_eyedropper;
};
