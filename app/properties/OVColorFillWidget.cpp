/*
 * Offers three ways to pick a colour, all ending in onColorChange, which stores it and emits
 * colorChanged: the grid, the eyedropper and the colour dialog. setColor is the way in for code;
 * it stores and highlights without calling onColorChange.
 */
#include "OVColorFillWidget.h"

#include <QBoxLayout>
#include <QPushButton>

#include "FillEditorParts.h"
#include "OVColorPicker.h"
#include "OVEyedropper.h"

OVColorFillWidget::OVColorFillWidget(QWidget* parent)
    : QGroupBox(parent)
    , m_grid(new OVColorPicker(this, false))
    , m_eyedropperButton(FillEditorParts::eyedropperButton(this, QStringLiteral("ColorEyeDropperButton")))
    // The same name as the solid editor's button: the form styles both alike.
    , m_more(FillEditorParts::flatButton(this, QStringLiteral("SolidFillMoreButton"), tr("More...")))
    , m_eyedropper(new OVEyedropper(this))
{
    m_grid->setObjectName(QStringLiteral("ColorFillColorPicker"));
    QBoxLayout* column = FillEditorParts::centredColumn(this, m_grid->sizeHint().width());
    column->addWidget(m_grid);
    column->addLayout(FillEditorParts::pickerRow(nullptr, m_eyedropperButton, m_more));
    setFixedSize(sizeHint());
    connect(m_grid, &OVColorPicker::colorChanged, this, &OVColorFillWidget::onColorChange);
    connect(m_eyedropper, &OVEyedropper::colorPicked, this, &OVColorFillWidget::onColorChange);
    connect(m_more, &QPushButton::clicked, this, &OVColorFillWidget::onMoreColors);
    // Waits for the button's release, because the eyedropper picks on a mouse release: started on
    // the press, it would take the colour under the button itself.
    connect(m_eyedropperButton, &QPushButton::released, this, &OVColorFillWidget::onEyedropper);
}

QSize OVColorFillWidget::sizeHint() const
{
    return QSize(250, 180);
}

void OVColorFillWidget::setColor(const QColor& colour)
{
    m_color = colour;
    m_grid->setSelectedColor(colour.rgba());
}

void OVColorFillWidget::onColorChange(const QColor& colour)
{
    // Set before the signal, so currentColor already gives the new colour to a slot.
    m_color = colour;
    emit colorChanged(colour);
}

void OVColorFillWidget::onMoreColors()
{
    // A cancel never calls the lambda, so m_color stays.
    FillEditorParts::chooseInDialog(this, m_grid, [this](const QColor& colour) { onColorChange(colour); });
}

void OVColorFillWidget::onEyedropper()
{
    m_eyedropper->Activate();
}
