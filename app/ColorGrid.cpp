/*
 * Builds one checkable button for each entry of a fixed colour table and keeps buttons and colours
 * in two lists with matching indexes. The checked state of the buttons is the only record of the
 * selection: clicks, outside calls and clearing all go through setColor, and selectedColor reads
 * the state back.
 */
#include "ColorGrid.h"

#include <QGridLayout>
#include <QPixmap>
#include <QToolButton>

namespace {

const int kColumns = 8;
const int kSwatch = 14;

// Greys, then full colours, then lighter and darker rows of them.
const QRgb kColors[] = {
    0x000000, 0x404040, 0x808080, 0xa0a0a0, 0xc0c0c0, 0xe0e0e0, 0xf0f0f0, 0xffffff,
    0xff0000, 0xff8000, 0xffff00, 0x00ff00, 0x00ffff, 0x0000ff, 0x8000ff, 0xff00ff,
    0xff8080, 0xffc080, 0xffff80, 0x80ff80, 0x80ffff, 0x8080ff, 0xc080ff, 0xff80ff,
    0x800000, 0x804000, 0x808000, 0x008000, 0x008080, 0x000080, 0x400080, 0x800080,
    0x400000, 0x402000, 0x404000, 0x004000, 0x004040, 0x000040, 0x200040, 0x400040};

} // namespace

ColorGrid::ColorGrid(QWidget* parent)
    : QWidget(parent)
{
    auto* grid = new QGridLayout(this);
    grid->setSpacing(1);
    grid->setContentsMargins(2, 2, 2, 2);
    for (int i = 0; i < int(sizeof(kColors) / sizeof(kColors[0])); ++i) {
        const QColor color(kColors[i]);
        QPixmap picture(kSwatch, kSwatch);
        picture.fill(color);
        auto* swatch = new QToolButton(this);
        swatch->setIcon(QIcon(picture));
        swatch->setIconSize(picture.size());
        swatch->setCheckable(true);
        swatch->setAutoRaise(true);
        swatch->setToolTip(color.name());
        // A click on the selected swatch has already unchecked it by now; setColor checks it
        // again. Only clicks emit colorPicked, so setting a colour from code stays silent.
        connect(swatch, &QToolButton::clicked, this, [this, i] {
            setColor(m_colors.at(i));
            emit colorPicked(m_colors.at(i));
        });
        // Fills row by row: index 10 goes to row 1, column 2.
        grid->addWidget(swatch, i / kColumns, i % kColumns);
        m_swatches << swatch;
        m_colors << color;
    }
}

void ColorGrid::setColor(const QColor& color)
{
    // rgb() ignores alpha, so without this test transparent black would select the black swatch.
    const bool none = !color.isValid() || color == QColor(0, 0, 0, 0);
    for (int i = 0; i < m_swatches.size(); ++i)
        m_swatches.at(i)->setChecked(!none && m_colors.at(i).rgb() == color.rgb());
}

void ColorGrid::clearSelection()
{
    setColor(QColor());
}

QColor ColorGrid::selectedColor() const
{
    for (int i = 0; i < m_swatches.size(); ++i)
        if (m_swatches.at(i)->isChecked())
            return m_colors.at(i);
    return QColor();
}
