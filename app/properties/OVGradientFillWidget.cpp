/*
 * Edits a two-colour gradient in a working fill, m_brush, that the widget owns and passes by
 * pointer in brushChanged. Colours from a grid, a dialog or an eyedropper reach onColorOneChange
 * or onColorTwoChange, and the style box reaches onStyleChange. When the fill is already a
 * gradient, these slots compare with the stored value first, so an unchanged choice is not
 * announced. A fill of another kind is first turned into a gradient by becomeGradient. A fill set
 * from outside goes through resetLayout, which brings the controls into line with it.
 */
#include "OVGradientFillWidget.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>

#include "FillColorCodes.h"
#include "FillEditorParts.h"
#include "OVColorPicker.h"
#include "OVEyedropper.h"
#include "brushconfig.h"

using namespace FillColorCodes;

namespace {

const eSDBrushType kGradient = static_cast<eSDBrushType>(2);
// Stored for a colour nobody chose: the other colour when a fill first becomes a gradient, and the
// second colour after No Fill.
const Color kNoStoredColor(0xFFFFFFFFu);

} // namespace

OVGradientFillWidget::OVGradientFillWidget(QWidget* parent)
    : QGroupBox(parent)
    , m_labelOne(new QLabel(tr("Color one"), this))
    , m_gridOne(new OVColorPicker(this, false))
    , m_labelTwo(new QLabel(tr("Color two"), this))
    , m_gridTwo(new OVColorPicker(this, false))
    , m_eyedropperOneButton(FillEditorParts::eyedropperButton(this, QStringLiteral("GradientEyeDropperButtonOne")))
    , m_moreOne(FillEditorParts::flatButton(this, QStringLiteral("GradientColorOneMoreButton"), tr("More...")))
    , m_noFillTwo(FillEditorParts::noFillButton(this, QStringLiteral("GradientColorTwoNoButton"), tr("No Fill")))
    , m_eyedropperTwoButton(FillEditorParts::eyedropperButton(this, QStringLiteral("GradientEyeDropperButtonTwo")))
    , m_moreTwo(FillEditorParts::flatButton(this, QStringLiteral("GradientColorTwoMoreButton"), tr("More...")))
    , m_styleLabel(new QLabel(tr("Style"), this))
    , m_style(new QComboBox(this))
    , m_brush(new SDBrushConfigure())
    , m_eyedropperOne(new OVEyedropper(this))
    , m_eyedropperTwo(new OVEyedropper(this))
{
    // The new fill is a gradient from the start, so shouldBeVisible is true before any fill has
    // been set.
    m_brush->m_eBrushType = kGradient;
    m_brush->m_Alpha = 0;
    m_gridOne->setObjectName(QStringLiteral("GradientColorOnePicker"));
    m_gridTwo->setObjectName(QStringLiteral("GradientColorTwoPicker"));
    // The position of an entry is stored as the gradient mode, so the order must follow
    // eSDLinearGradientMode. Filling the box selects its first entry, which goes unnoticed because
    // onStyleChange is connected further down.
    m_style->addItems({tr("Horizontal"), tr("Vertical"), tr("Forward diagonal"), tr("Backward diagonal")});
    m_style->setFocusPolicy(Qt::TabFocus);

    QBoxLayout* column = FillEditorParts::centredColumn(this, m_gridOne->sizeHint().width());
    column->addWidget(m_labelOne);
    column->addWidget(m_gridOne);
    // The first colour has no No Fill button, hence the null.
    column->addLayout(FillEditorParts::pickerRow(nullptr, m_eyedropperOneButton, m_moreOne));
    column->addSpacing(0);
    column->addWidget(m_labelTwo);
    column->addWidget(m_gridTwo);
    column->addLayout(FillEditorParts::pickerRow(m_noFillTwo, m_eyedropperTwoButton, m_moreTwo));
    column->addSpacing(0);
    column->addWidget(m_styleLabel);
    column->addWidget(m_style);
    setFixedSize(sizeHint());

    connect(m_gridOne, &OVColorPicker::colorChanged, this, &OVGradientFillWidget::onColorOneChange);
    connect(m_eyedropperOne, &OVEyedropper::colorPicked, this, &OVGradientFillWidget::onColorOneChange);
    connect(m_gridTwo, &OVColorPicker::colorChanged, this, &OVGradientFillWidget::onColorTwoChange);
    connect(m_eyedropperTwo, &OVEyedropper::colorPicked, this, &OVGradientFillWidget::onColorTwoChange);
    connect(m_noFillTwo, &QPushButton::clicked, this, &OVGradientFillWidget::onNoColorTwo);
    connect(m_moreOne, &QPushButton::clicked, this, &OVGradientFillWidget::onMoreColorsOne);
    connect(m_moreTwo, &QPushButton::clicked, this, &OVGradientFillWidget::onMoreColorsTwo);
    connect(m_style, QOverload<int>::of(&QComboBox::currentIndexChanged), this, &OVGradientFillWidget::onStyleChange);
    connect(m_eyedropperOneButton, &QPushButton::released, this, &OVGradientFillWidget::onEyedropperOne);
    connect(m_eyedropperTwoButton, &QPushButton::released, this, &OVGradientFillWidget::onEyedropperTwo);
    resetLayout();
}

OVGradientFillWidget::~OVGradientFillWidget()
{
    // The fill is no QObject with a parent to delete it, unlike the child widgets.
    delete m_brush;
}

QSize OVGradientFillWidget::sizeHint() const
{
    return QSize(250, 560);
}

bool OVGradientFillWidget::shouldBeVisible() const
{
    return m_brush != nullptr && m_brush->m_eBrushType == kGradient;
}

void OVGradientFillWidget::setGradientFillBrush(const SDBrushConfigure& brush)
{
    *m_brush = brush;
    resetLayout();
}

void OVGradientFillWidget::resetLayout()
{
    if (m_brush != nullptr && m_brush->m_eBrushType == kGradient) {
        showInGrid(m_gridOne, m_brush->m_LinearGradientBrush.m_Color1);
        showInGrid(m_gridTwo, m_brush->m_LinearGradientBrush.m_Color2);
        // Changing the index calls onStyleChange at once; it finds this mode already stored and
        // returns without emitting brushChanged.
        m_style->setCurrentIndex(static_cast<int>(m_brush->m_LinearGradientBrush.m_Mode));
    } else {
        m_gridOne->setCurrentColor(-1);
        m_gridTwo->setCurrentColor(-1);
        // The -1 also reaches onStyleChange, where the range check drops it; otherwise showing a
        // solid fill would turn it into a gradient.
        m_style->setCurrentIndex(-1);
    }
}

// Overwrites kind, colours and mode, then refreshes the controls; the caller emits brushChanged.
// The fields must be set before resetLayout: a first colour picked on a solid fill moves the style
// box from -1 to 0, and onStyleChange(0) stays silent only because the kind is already gradient
// and the mode already 0.
void OVGradientFillWidget::becomeGradient(const Color& one, const Color& two, int mode)
{
    m_brush->m_eBrushType = kGradient;
    m_brush->m_LinearGradientBrush.m_Color1 = one;
    m_brush->m_LinearGradientBrush.m_Color2 = two;
    m_brush->m_LinearGradientBrush.m_Mode = static_cast<eSDLinearGradientMode>(mode);
    resetLayout();
}

void OVGradientFillWidget::onColorOneChange(const QColor& colour)
{
    const unsigned long rgb = pickedRGB(colour);
    if (m_brush == nullptr)
        return;
    if (m_brush->m_eBrushType == kGradient) {
        if (rgbOf(m_brush->m_LinearGradientBrush.m_Color1) == rgb)
            return;
        m_brush->m_LinearGradientBrush.m_Color1 = storedColor(rgb);
    } else {
        becomeGradient(storedColor(rgb), kNoStoredColor, 0);
    }
    emit brushChanged(m_brush);
}

void OVGradientFillWidget::onColorTwoChange(const QColor& colour)
{
    const unsigned long rgb = pickedRGB(colour);
    if (m_brush == nullptr)
        return;
    if (m_brush->m_eBrushType == kGradient) {
        // There is no early return for an equal colour, unlike in the first colour's slot, because
        // the No Fill button below must still be raised.
        if (rgbOf(m_brush->m_LinearGradientBrush.m_Color2) != rgb) {
            m_brush->m_LinearGradientBrush.m_Color2 = storedColor(rgb);
            emit brushChanged(m_brush);
        }
    } else {
        becomeGradient(kNoStoredColor, storedColor(rgb), 0);
        emit brushChanged(m_brush);
    }
    if (rgb != kNoColor)
        m_noFillTwo->setDown(false);
}

void OVGradientFillWidget::onNoColorTwo()
{
    // Qt has already let the button up when clicked arrives, so it is pressed again to show No
    // Fill as the current state.
    if (!m_noFillTwo->isDown())
        m_noFillTwo->setDown(true);
    if (m_brush == nullptr || m_brush->m_eBrushType != kGradient)
        return;
    m_brush->m_LinearGradientBrush.m_Color2 = kNoStoredColor;
    m_gridTwo->setCurrentColor(-1);
    emit brushChanged(m_brush);
}

void OVGradientFillWidget::onStyleChange(int index)
{
    // The box reports -1 when nothing is selected; 0 to 3 are its four entries.
    if (index < 0 || index > 3 || m_brush == nullptr)
        return;
    if (m_brush->m_eBrushType == kGradient) {
        if (static_cast<int>(m_brush->m_LinearGradientBrush.m_Mode) == index)
            return;
        m_brush->m_LinearGradientBrush.m_Mode = static_cast<eSDLinearGradientMode>(index);
    } else {
        becomeGradient(kNoStoredColor, kNoStoredColor, index);
    }
    emit brushChanged(m_brush);
}

void OVGradientFillWidget::onMoreColorsOne()
{
    FillEditorParts::chooseInDialog(this, m_gridOne, [this](const QColor& colour) { onColorOneChange(colour); });
}

void OVGradientFillWidget::onMoreColorsTwo()
{
    FillEditorParts::chooseInDialog(this, m_gridTwo, [this](const QColor& colour) { onColorTwoChange(colour); });
}

void OVGradientFillWidget::onEyedropperOne()
{
    // The colour arrives later through colorPicked; a pick that is given up changes nothing.
    m_eyedropperOne->Activate();
}

void OVGradientFillWidget::onEyedropperTwo()
{
    m_eyedropperTwo->Activate();
}
