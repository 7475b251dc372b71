#include "OVSimpleColorPicker.h"

#include "ColorGrid.h"

#include <QColorDialog>
#include <QMenu>
#include <QToolButton>
#include <QVBoxLayout>

OVSimpleColorPicker::OVSimpleColorPicker(QWidget* parent)
    : QWidget(parent)
    , m_grid(new ColorGrid(this))
    , m_more(new QToolButton(this))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->setSpacing(2);
    layout->addWidget(m_grid);
    m_more->setText(tr("More..."));
    m_more->setToolButtonStyle(Qt::ToolButtonTextOnly);
    layout->addWidget(m_more);
    connect(m_grid, &ColorGrid::colorPicked, this, &OVSimpleColorPicker::choose);
    connect(m_more, &QToolButton::clicked, this, [this] {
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
    m_grid->setColor(color);
}

void OVSimpleColorPicker::choose(const QColor& color)
{
    m_chosen = color;
    m_grid->setColor(color);
    if (auto* menu = qobject_cast<QMenu*>(parentWidget()))
        menu->close();
}
