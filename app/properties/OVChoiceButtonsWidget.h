// The four exclusive buttons of the "Fill Effects" group that choose the
// kind of fill: solid (also the no-fill state), gradient, pattern, image.
#pragma once

#include <QGroupBox>

class QRadioButton;

class OVChoiceButtonsWidget : public QGroupBox
{
    Q_OBJECT
public:
    explicit OVChoiceButtonsWidget(QWidget* parent);

    QSize sizeHint() const override;

    // Stores the fill kind and shows it; emits nothing.
    void SetFillEffectType(int kind);
    // The same, then always announces the kind.
    void ResetFillEffectType(int kind);
    int fillEffectType() const { return m_choice; }
    // Checks the button of the stored kind; other kinds leave them alone.
    void setSelectedChoice();

signals:
    void choiceChanged(int kind);

public slots:
    void onSolidChosen();
    void onGradientChosen();
    void onPatternChosen();
    void onTextureChosen();

private:
    void choose(int kind);

    QRadioButton* m_solid;
    QRadioButton* m_gradient;
    QRadioButton* m_pattern;
    QRadioButton* m_image;
    int m_choice = 0;
};
