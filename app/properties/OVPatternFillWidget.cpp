/*
 * Edits a hatch fill in an owned working copy, m_brush, with the pattern grid as both display and
 * input. The grid works with indices and the fill with styles, so SDHatchBrush translates one way
 * in SetLayout and the other way in onPatternChange. A click in the grid or a colour from the
 * dialog changes the working fill first and then emits brushChanged with a pointer to it.
 */
#include "OVPatternFillWidget.h"

#include <QColorDialog>
#include <QPushButton>
#include <QVBoxLayout>

#include "ConvertUtils.h"
#include "FillColorCodes.h"
#include "FillEditorParts.h"
#include "OVPatternPicker.h"
#include "SDHatchBrush.h"
#include "brushconfig.h"

using namespace FillColorCodes;

namespace {

const eSDBrushType kPattern = static_cast<eSDBrushType>(3);

} // namespace

OVPatternFillWidget::OVPatternFillWidget(QWidget* parent)
    : QGroupBox(parent)
    , m_grid(new OVPatternPicker(this, false))
    , m_color(FillEditorParts::flatButton(this, QStringLiteral("PatternColorButton"), tr("Color")))
    , m_brush(new SDBrushConfigure())
{
    m_brush->m_eBrushType = kPattern;
    m_brush->m_Alpha = 0;
    m_grid->setObjectName(QStringLiteral("PatternFillPicker"));
    QBoxLayout* column = FillEditorParts::centredColumn(this, m_grid->sizeHint().width());
    column->addWidget(m_color);
    column->addWidget(m_grid);
    setFixedSize(sizeHint());
    connect(m_grid, &OVPatternPicker::patternChanged, this, &OVPatternFillWidget::onPatternChange);
    connect(m_color, &QPushButton::clicked, this, &OVPatternFillWidget::onColor);
    SetLayout();
}

OVPatternFillWidget::~OVPatternFillWidget()
{
    delete m_brush;
}

QSize OVPatternFillWidget::sizeHint() const
{
    return QSize(250, 400);
}

bool OVPatternFillWidget::shouldBeVisible() const
{
    return m_brush != nullptr && m_brush->m_eBrushType == kPattern;
}

void OVPatternFillWidget::setPatternFillBrush(const SDBrushConfigure& brush)
{
    *m_brush = brush;
    SetLayout();
}

void OVPatternFillWidget::SetLayout()
{
    if (m_brush == nullptr)
        return;
    if (m_brush->m_eBrushType == kPattern) {
        // Neither grid setter emits patternChanged, so showing a fill does not come back through
        // onPatternChange.
        m_grid->setSelectedPattern(SDHatchBrush::GetCompatibleStyleIndex(m_brush->m_HatchBrush.m_Style));
        unsigned long rgb = rgbOf(m_brush->m_HatchBrush.m_ForeColor);
        m_grid->setColor(ConvertUtils::convertRGBToQColor(rgb));
    } else {
        m_grid->setSelectedPattern(-1);
        m_grid->setColor(QColor());
    }
}

void OVPatternFillWidget::onPatternChange(int index)
{
    if (m_brush == nullptr)
        return;
    // A fill of another kind becomes a pattern here. Nothing is compared, so clicking the current
    // pattern again emits again.
    m_brush->m_eBrushType = kPattern;
    m_brush->m_HatchBrush.m_Style = SDHatchBrush::GetStyle(index);
    emit brushChanged(m_brush);
}

void OVPatternFillWidget::onColor()
{
    if (m_brush == nullptr || m_brush->m_eBrushType != kPattern)
        return;
    // Blocks until the dialog closes; a cancelled dialog returns an invalid colour, which leaves
    // grid and fill as they were.
    const QColor chosen = QColorDialog::getColor(m_grid->currentColor(), this);
    if (!chosen.isValid())
        return;
    m_grid->setColor(chosen);
    unsigned long rgb = pickedRGB(chosen);
    m_brush->m_HatchBrush.m_ForeColor = storedColor(rgb);
    emit brushChanged(m_brush);
}
