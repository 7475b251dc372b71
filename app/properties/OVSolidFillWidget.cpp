/*
 * Edits a single-colour fill, or no fill, in an owned working copy, m_brush. Kind 0 carries a
 * colour, and kind 4 is shown as no selected colour. Grid, dialog and eyedropper lead to
 * onColorChange and No Fill leads to onNoColor; both emit brushChanged only after changing the
 * working fill.
 */
#include "OVSolidFillWidget.h"

#include <QBoxLayout>
#include <QPushButton>

#include "FillColorCodes.h"
#include "FillEditorParts.h"
#include "OVColorPicker.h"
#include "OVEyedropper.h"
#include "brushconfig.h"

using namespace FillColorCodes;

OVSolidFillWidget::OVSolidFillWidget(QWidget* parent)
    : QGroupBox(parent)
    , m_grid(new OVColorPicker(this, false))
    , m_eyedropperButton(FillEditorParts::eyedropperButton(this, QStringLiteral("SolidEyeDropperButton")))
    , m_more(FillEditorParts::flatButton(this, QStringLiteral("SolidFillMoreButton"), tr("More...")))
    , m_noFill(FillEditorParts::noFillButton(this, QStringLiteral("SolidFillNoButton"), tr("No Fill")))
    , m_brush(new SDBrushConfigure())
    , m_eyedropper(new OVEyedropper(this))
{
    // The kind is left as SDBrushConfigure sets it.
    m_brush->m_Alpha = 0;
    m_grid->setObjectName(QStringLiteral("SolidFillColorPicker"));
    QBoxLayout* column = FillEditorParts::centredColumn(this, m_grid->sizeHint().width());
    column->addWidget(m_grid);
    column->addLayout(FillEditorParts::pickerRow(m_noFill, m_eyedropperButton, m_more));
    setFixedSize(sizeHint());

    connect(m_grid, &OVColorPicker::colorChanged, this, &OVSolidFillWidget::onColorChange);
    connect(m_eyedropper, &OVEyedropper::colorPicked, this, &OVSolidFillWidget::onColorChange);
    connect(m_noFill, &QPushButton::clicked, this, &OVSolidFillWidget::onNoColor);
    connect(m_more, &QPushButton::clicked, this, &OVSolidFillWidget::onMoreColors);
    connect(m_eyedropperButton, &QPushButton::released, this, &OVSolidFillWidget::onEyedropper);
}

OVSolidFillWidget::~OVSolidFillWidget()
{
    delete m_brush;
}

QSize OVSolidFillWidget::sizeHint() const
{
    return QSize(250, 180);
}

bool OVSolidFillWidget::shouldBeVisible() const
{
    return m_brush != nullptr && (m_brush->m_eBrushType == 0 || m_brush->m_eBrushType == 4);
}

void OVSolidFillWidget::setSolidFillBrush(const SDBrushConfigure& brush)
{
    *m_brush = brush;
    // Fills of other kinds are copied too, but the grid keeps its last selection; shouldBeVisible
    // is false for them.
    if (m_brush->m_eBrushType == 4)
        m_grid->setCurrentColor(-1);
    else if (m_brush->m_eBrushType == 0)
        showInGrid(m_grid, m_brush->m_SolidBrush.m_Color);
}

void OVSolidFillWidget::onColorChange(const QColor& colour)
{
    const unsigned long rgb = pickedRGB(colour);
    if (m_brush == nullptr)
        return;
    // Kind 4 is tested as well because it must return to kind 0 even when the picked colour equals
    // the one still stored.
    if (m_brush->m_eBrushType == 4 || rgbOf(m_brush->m_SolidBrush.m_Color) != rgb) {
        m_brush->m_eBrushType = static_cast<eSDBrushType>(0);
        m_brush->m_SolidBrush.m_Color = storedColor(rgb);
        emit brushChanged(m_brush);
    }
    // Runs even when the fill did not change, since the button may still be down.
    if (rgb != kNoColor)
        m_noFill->setDown(false);
}

void OVSolidFillWidget::onNoColor()
{
    // clicked arrives after Qt has let the button up; pressing it again keeps No Fill visible as
    // the current choice.
    if (!m_noFill->isDown())
        m_noFill->setDown(true);
    if (m_brush != nullptr && m_brush->m_eBrushType != 4) {
        // Kind, colour and grid are settled before the signal, so listeners see a finished state.
        m_brush->m_eBrushType = SDBrushConfigure::BrushTypeTransparent;
        m_brush->m_SolidBrush.m_Color = Color(0xFFFFFFFFu);
        m_grid->setCurrentColor(-1);
        emit brushChanged(m_brush);
    }
}

void OVSolidFillWidget::onMoreColors()
{
    FillEditorParts::chooseInDialog(this, m_grid, [this](const QColor& colour) { onColorChange(colour); });
}

void OVSolidFillWidget::onEyedropper()
{
    m_eyedropper->Activate();
}
