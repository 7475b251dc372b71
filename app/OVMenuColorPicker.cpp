/*
 * Stacks an outline grid, a fill title, a fill grid and a No Fill button, and turns a pick in them
 * into outlineColorChanged or fillColorChanged. The surrounding menu closes after the signal has
 * gone out. Transparent black stands for no fill in both directions: the button sends it and
 * setFillColor accepts it.
 */
#include "OVMenuColorPicker.h"

#include "OVColorPicker.h"

#include <QLabel>
#include <QMenu>
#include <QToolButton>
#include <QVBoxLayout>

OVMenuColorPicker::OVMenuColorPicker(QWidget* parent)
    : QWidget(parent)
    , m_layout(new QVBoxLayout(this))
    , m_outline(new OVColorPicker(this, false))
    , m_fillTitle(new QLabel(tr("Fill"), this))
    , m_fill(new OVColorPicker(this, false))
    , m_noFill(new QToolButton(this))
{
    m_layout->setContentsMargins(2, 2, 2, 2);
    m_layout->setSpacing(2);
    m_layout->addWidget(m_outline);
    m_layout->addWidget(m_fillTitle);
    m_layout->addWidget(m_fill);
    m_noFill->setText(tr("No Fill"));
    m_noFill->setCheckable(true);
    m_noFill->setToolButtonStyle(Qt::ToolButtonTextOnly);
    m_layout->addWidget(m_noFill);

    connect(m_outline, &OVColorPicker::colorChanged, this, [this](const QColor& color) {
        emit outlineColorChanged(color);
        closeMenu();
    });
    connect(m_fill, &OVColorPicker::colorChanged, this, [this](const QColor& color) {
        m_noFill->setChecked(false);
        emit fillColorChanged(color);
        closeMenu();
    });
    // A click toggles a checkable button, so clicking No Fill while it is already down would raise
    // it; setChecked(true) keeps it down.
    connect(m_noFill, &QToolButton::clicked, this, [this] {
        m_fill->setCurrentColor(-1);
        m_noFill->setChecked(true);
        emit fillColorChanged(QColor(0, 0, 0, 0));
        closeMenu();
    });
    displaySingleColorPicker(false, false);
}

void OVMenuColorPicker::displaySingleColorPicker(bool single, bool)
{
    m_single = single;
    // The layout leaves hidden widgets out of its size, so the minimum size has to be computed
    // after these calls.
    m_fillTitle->setHidden(single);
    m_fill->setHidden(single);
    m_noFill->setHidden(single);
    updateMinimumSize();
}

void OVMenuColorPicker::setFillColor(const QColor& color, bool noFillDown)
{
    if (!color.isValid() || color == QColor(0, 0, 0, 0)) {
        m_fill->setCurrentColor(-1);
        m_noFill->setChecked(noFillDown);
        return;
    }
    m_noFill->setChecked(false);
    // rgb() drops the alpha: a half transparent red, QColor(255, 0, 0, 128), is passed on as
    // opaque 0xFFFF0000.
    m_fill->setSelectedColor(color.rgb());
}

void OVMenuColorPicker::setOutlineColor(const QColor& color)
{
    if (!color.isValid() || color == QColor(0, 0, 0, 0))
        m_outline->setCurrentColor(-1);
    else
        m_outline->setSelectedColor(color.rgb());
}

void OVMenuColorPicker::closeMenu()
{
    // Works only while the menu is the direct parent; anywhere else nothing is closed.
    if (auto* menu = qobject_cast<QMenu*>(parentWidget()))
        menu->close();
}

void OVMenuColorPicker::updateMinimumSize()
{
    // The menus size themselves by the picker's minimum size, also before it
    // is first shown.
    m_layout->invalidate();
    setMinimumSize(m_layout->totalMinimumSize());
}
