/*
 * Shows a colour grid above a button for the colour dialog, and keeps the colour to start from
 * apart from the one the user picked. A pick in the grid and an accepted dialog both end in
 * choose(), which records the pick, marks it in the grid and closes a surrounding menu.
 */
#include "OVSimpleColorPicker.h"

#include "OVColorPicker.h"

#include <QColorDialog>
#include <QMenu>
#include <QToolButton>
#include <QVBoxLayout>

OVSimpleColorPicker::OVSimpleColorPicker(QWidget* parent)
    : QWidget(parent)
    , m_grid(new OVColorPicker(this, false))
    , m_more(new QToolButton(this))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->setSpacing(2);
    layout->addWidget(m_grid);
    m_more->setText(tr("More..."));
    m_more->setToolButtonStyle(Qt::ToolButtonTextOnly);
    layout->addWidget(m_more);
    connect(m_grid, &OVColorPicker::colorChanged, this, &OVSimpleColorPicker::choose);
    connect(m_more, &QToolButton::clicked, this, [this] {
        // Starts from the colour last given to setColor(), not from an earlier pick.
        const QColor chosen = QColorDialog::getColor(m_start, this);
        // A cancelled dialog gives an invalid colour: the choice stays.
        if (chosen.isValid())
            choose(chosen);
    });
    layout->activate();
    setMinimumSize(layout->totalMinimumSize());
}

void OVSimpleColorPicker::setColor(const QColor& color)
{
    m_start = color;
    showInGrid(color);
}

void OVSimpleColorPicker::choose(const QColor& color)
{
    m_chosen = color;
    showInGrid(color);
    // Only a direct parent that is a QMenu is closed.
    if (auto* menu = qobject_cast<QMenu*>(parentWidget()))
        menu->close();
}

void OVSimpleColorPicker::showInGrid(const QColor& color)
{
    // No colour (invalid or transparent black) is no cell, not black.
    if (!color.isValid() || color == QColor(0, 0, 0, 0))
        m_grid->setCurrentColor(-1);
    else
        m_grid->setSelectedColor(color.rgb());
}
