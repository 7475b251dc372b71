/*
 * Keeps the fill kind in m_choice and the four radio buttons in step with it. A user's click
 * reaches its slot, which calls choose only if the kind really changes; choose stores it, updates
 * the buttons and emits choiceChanged. Code sets the kind through SetFillEffectType, silently, or
 * ResetFillEffectType, with the signal.
 */
#include "OVChoiceButtonsWidget.h"

#include <QRadioButton>
#include <QVBoxLayout>

OVChoiceButtonsWidget::OVChoiceButtonsWidget(QWidget* parent)
    : QGroupBox(parent)
    , m_solid(new QRadioButton(tr("Solid fill"), this))
    , m_gradient(new QRadioButton(tr("Gradient fill"), this))
    , m_pattern(new QRadioButton(tr("Pattern fill"), this))
    , m_image(new QRadioButton(tr("Image fill"), this))
{
    auto* layout = new QVBoxLayout(this);
    for (QRadioButton* button : {m_solid, m_gradient, m_pattern, m_image})
        layout->addWidget(button);
    // clicked comes from the user, not from setChecked, so setSelectedChoice can update the
    // buttons without calling these slots.
    connect(m_solid, &QRadioButton::clicked, this, &OVChoiceButtonsWidget::onSolidChosen);
    connect(m_gradient, &QRadioButton::clicked, this, &OVChoiceButtonsWidget::onGradientChosen);
    connect(m_pattern, &QRadioButton::clicked, this, &OVChoiceButtonsWidget::onPatternChosen);
    connect(m_image, &QRadioButton::clicked, this, &OVChoiceButtonsWidget::onTextureChosen);
    setSelectedChoice();
}

QSize OVChoiceButtonsWidget::sizeHint() const
{
    return QSize(250, 80);
}

void OVChoiceButtonsWidget::SetFillEffectType(int kind)
{
    m_choice = kind;
    setSelectedChoice();
}

void OVChoiceButtonsWidget::ResetFillEffectType(int kind)
{
    SetFillEffectType(kind);
    emit choiceChanged(kind);
}

void OVChoiceButtonsWidget::setSelectedChoice()
{
    QRadioButton* chosen = nullptr;
    switch (m_choice) {
    case 0:
    case 4: chosen = m_solid; break;
    case 1: chosen = m_image; break;
    case 2: chosen = m_gradient; break;
    case 3: chosen = m_pattern; break;
    // The unknown kind stays in m_choice even though the buttons still show the earlier one.
    default: return;
    }
    for (QRadioButton* button : {m_solid, m_gradient, m_pattern, m_image})
        button->setChecked(button == chosen);
}

void OVChoiceButtonsWidget::choose(int kind)
{
    // Stored before the signal, so a slot that asks fillEffectType gets the new kind.
    m_choice = kind;
    setSelectedChoice();
    emit choiceChanged(kind);
}

void OVChoiceButtonsWidget::onSolidChosen()
{
    // The no-fill state already counts as solid.
    if (m_choice != 0 && m_choice != 4)
        choose(0);
}

void OVChoiceButtonsWidget::onGradientChosen()
{
    // A click on the button already in force emits nothing.
    if (m_choice != 2)
        choose(2);
}

void OVChoiceButtonsWidget::onPatternChosen()
{
    if (m_choice != 3)
        choose(3);
}

void OVChoiceButtonsWidget::onTextureChosen()
{
    if (m_choice != 1)
        choose(1);
}
