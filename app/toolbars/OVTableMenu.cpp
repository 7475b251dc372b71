#include "OVTableMenu.h"

#include "GridTableWidget.h"

#include <QApplication>

OVTableMenu::OVTableMenu(QWidget* parent)
    : QMenu(parent)
    , m_grid(new GridTableWidget(this))
{
    connect(m_grid, &GridTableWidget::adjustSize, this, &OVTableMenu::adjustSize, Qt::DirectConnection);
    connect(m_grid, &GridTableWidget::closeWidget, this, &OVTableMenu::closeMenus);
}

QSize OVTableMenu::sizeHint() const
{
    return m_grid->sizeHint();
}

void OVTableMenu::adjustSize()
{
    resize(m_grid->sizeHint());
}

void OVTableMenu::closeMenus()
{
    hide();
    // The open popups are the menu chain this one hung from; a bound keeps a
    // popup that refuses to close from holding the loop.
    for (int i = 0; i < 16; ++i) {
        QMenu* open = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!open)
            break;
        open->close();
    }
}
