/*
 * A menu that takes its size from the grid it holds and resizes directly when the grid signals
 * adjustSize.
 */
#include "OVTableMenu.h"

#include "GridTableWidget.h"

OVTableMenu::OVTableMenu(QWidget* parent)
    : QMenu(parent)
    , m_grid(new GridTableWidget(this))
{
    connect(m_grid, &GridTableWidget::adjustSize, this, &OVTableMenu::adjustSize, Qt::DirectConnection);
}

QSize OVTableMenu::sizeHint() const
{
    return m_grid->sizeHint();
}

void OVTableMenu::adjustSize()
{
    resize(m_grid->sizeHint());
}
