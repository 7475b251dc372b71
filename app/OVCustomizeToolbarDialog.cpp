/*
 * Offers the toolbar's actions as a list of icons to drag from, and a button that restores the
 * default toolbar. The list is filled once, in the constructor, from the toolbar's object map, and
 * each entry carries its action's data under kXmlRole for the drag. With a null toolbar the list
 * stays empty and restoring does nothing.
 */
#include "OVCustomizeToolbarDialog.h"

#include "DragableToolButton.h"
#include "MainToolBar.h"

#include <QAction>
#include <QDialogButtonBox>
#include <QListView>
#include <QPushButton>
#include <QStandardItemModel>
#include <QVBoxLayout>
#include <QWidgetAction>

namespace {

// The role of a button's XML text in the list, which the toolbar reads
// back from the drag.
const int kXmlRole = Qt::UserRole + 1;

} // namespace

OVCustomizeToolbarDialog::OVCustomizeToolbarDialog(QWidget* parent, MainToolBar* toolbar)
    : QDialog(parent)
    , m_toolbar(toolbar)
    , m_model(new QStandardItemModel(this))
    , m_list(new QListView(this))
    , m_restore(new QPushButton(tr("Restore Defaults"), this))
{
    setWindowTitle(tr("Customize Toolbar"));
    m_list->setModel(m_model);
    m_list->setViewMode(QListView::IconMode);
    m_list->setDragEnabled(true);
    // Set after the view mode, because icon mode turns on dropping as well as dragging. The copy
    // action below keeps an entry in the list after it has been dragged out.
    m_list->setDragDropMode(QAbstractItemView::DragOnly);
    m_list->setDefaultDropAction(Qt::CopyAction);
    fillButtonList();

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_list, 1);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    // The reset role neither accepts nor rejects, so the dialog stays open and the button needs
    // its own clicked connection; Close arrives as rejected.
    buttons->addButton(m_restore, QDialogButtonBox::ResetRole);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(m_restore, &QPushButton::clicked, this, &OVCustomizeToolbarDialog::restoreDefaultsPressed);
    layout->addWidget(buttons);
}

void OVCustomizeToolbarDialog::fillButtonList()
{
    if (!m_toolbar)
        return;
    CAtlMap<CAtlString, QObject*>& objects = m_toolbar->toolbarObjectMap();
    // GetNext moves pos on and makes it null after the last pair. The map keeps no toolbar order,
    // so the entries follow its internal order.
    for (POSITION pos = objects.GetStartPosition(); pos;) {
        const auto* pair = objects.GetNext(pos);
        auto* action = qobject_cast<QAction*>(pair->m_value);
        if (!action || action->isSeparator())
            continue;
        auto* item = new QStandardItem;
        // A widget action shows its icon and text on its tool button, so they are read from there;
        // other actions give their own icon, with the tooltip as the label.
        auto* widgetAction = qobject_cast<QWidgetAction*>(action);
        auto* button = widgetAction ? qobject_cast<QToolButton*>(widgetAction->defaultWidget()) : nullptr;
        if (button) {
            item->setIcon(button->icon());
            item->setText(button->text());
        } else {
            item->setIcon(action->icon());
            item->setText(action->toolTip());
        }
        item->setData(action->data(), kXmlRole);
        item->setEditable(false);
        item->setDropEnabled(false);
        m_model->appendRow(item);
    }
}

void OVCustomizeToolbarDialog::restoreDefaultsPressed()
{
    if (!m_toolbar)
        return;
    m_toolbar->resetToDefaultModel();
    // Restoring while the dialog is hidden resets the toolbar but does not switch customizing on.
    if (isVisible())
        m_toolbar->setCustomizable(true);
}
