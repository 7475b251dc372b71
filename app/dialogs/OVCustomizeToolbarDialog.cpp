/*
 * Shows the toolbar's available actions as a list of icons to drag from, with buttons to restore
 * the default set and to switch auto-hiding. The constructor builds the widgets, fills the model
 * once from the toolbar's object map and only then connects the signals. Every list item carries
 * the action's data, which travels with the drag. Resetting goes to the toolbar and auto-hiding to
 * the main window; the dialog keeps no copy of either state. Both may be missing, in which case
 * the controls do nothing.
 */
#include "OVCustomizeToolbarDialog.h"

#include "FormLayouts.h"
#include "MainToolBar.h"
#include "MainWindow.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QSpacerItem>
#include <QStandardItemModel>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWidgetAction>

namespace {

// The role of an item's XML text in the list, which the toolbar reads back
// from the drag.
const int kXmlRole = Qt::UserRole + 1;

// Translations are looked up by context as well as by text, so this context name must match the
// one in the translation files.
QString tx(const char* text)
{
    return QCoreApplication::translate("CustomizeToolbarDialog", text);
}

// Entries dragged onto the toolbar stay in the list.
class CopyOnlyModel : public QStandardItemModel
{
public:
    CopyOnlyModel(int rows, QObject* parent) : QStandardItemModel(rows, 1, parent) {}
    // An item view removes the dragged rows when a drag ends as a move. Offering copy alone rules
    // that out.
    Qt::DropActions supportedDragActions() const override { return Qt::CopyAction; }
};

// Counts as off when there is no main window.
bool autoHideIsOn()
{
    CMainWindow* window = CMainWindow::instance();
    return window && window->IsAutoHideContextualToolbarOn();
}

} // namespace

struct Ui_CustomizeToolbarDialog {
    QVBoxLayout* verticalLayout;
    QLabel* label;
    QListView* IconListView;
    QHBoxLayout* hboxLayout;
    QLabel* label_2;
    QComboBox* comboBox;
    QCheckBox* checkBox;
    QFrame* line;
    QHBoxLayout* horizontalLayout;
    QPushButton* RestoreDefaultsButton;
    QCheckBox* autoHideCheckbox;
    QPushButton* DoneButton;

    // The parent owns the new widget, so the pointers in this struct need no deleting.
    template <typename Widget>
    static Widget* named(QWidget* parent, const char* name)
    {
        auto* widget = new Widget(parent);
        widget->setObjectName(QString::fromLatin1(name));
        return widget;
    }

    void setupUi(QDialog* dialog)
    {
        dialog->setObjectName(QStringLiteral("CustomizeToolbarDialog"));
        dialog->resize(525, 357);
        verticalLayout = new QVBoxLayout(dialog);
        verticalLayout->setObjectName(QStringLiteral("verticalLayout"));

        label = named<QLabel>(dialog, "label");
        verticalLayout->addWidget(label);

        IconListView = named<QListView>(dialog, "IconListView");
        IconListView->setFlow(QListView::LeftToRight);
        IconListView->setProperty("isWrapping", true);
        IconListView->setSpacing(5);
        IconListView->setViewMode(QListView::IconMode);
        IconListView->setWordWrap(true);
        verticalLayout->addWidget(IconListView);

        hboxLayout = NamedLayout<QHBoxLayout>("hboxLayout", 6, 0);
        label_2 = named<QLabel>(dialog, "label_2");
        hboxLayout->addWidget(label_2);
        comboBox = named<QComboBox>(dialog, "comboBox");
        // Three empty entries make room for the texts: setItemText in retranslateUi changes
        // existing entries and adds none.
        comboBox->addItems({QString(), QString(), QString()});
        hboxLayout->addWidget(comboBox);
        hboxLayout->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
        checkBox = named<QCheckBox>(dialog, "checkBox");
        hboxLayout->addWidget(checkBox);
        verticalLayout->addLayout(hboxLayout);

        line = named<QFrame>(dialog, "line");
        line->setFrameShape(QFrame::HLine);
        line->setFrameShadow(QFrame::Sunken);
        verticalLayout->addWidget(line);

        horizontalLayout = new QHBoxLayout();
        horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));
        RestoreDefaultsButton = named<QPushButton>(dialog, "RestoreDefaultsButton");
        horizontalLayout->addWidget(RestoreDefaultsButton);
        // This spacer and the one after the check box share the spare width, so the restore button
        // stays at the left, Done at the right and the check box between them.
        horizontalLayout->addItem(new QSpacerItem(28, 19, QSizePolicy::Expanding, QSizePolicy::Minimum));
        autoHideCheckbox = named<QCheckBox>(dialog, "autoHideCheckbox");
        horizontalLayout->addWidget(autoHideCheckbox);
        horizontalLayout->addItem(new QSpacerItem(68, 22, QSizePolicy::Expanding, QSizePolicy::Minimum));
        DoneButton = named<QPushButton>(dialog, "DoneButton");
        horizontalLayout->addWidget(DoneButton);
        verticalLayout->addLayout(horizontalLayout);

        retranslateUi(dialog);
    }

    void retranslateUi(QDialog* dialog)
    {
        dialog->setWindowTitle(tx("Customize Toolbar"));
        label->setText(tx("<html><head><meta name=\"qrichtext\" content=\"1\" /></head><body style=\" "
                          "font-family:'Sans Serif'; font-size:9pt; font-weight:400; font-style:normal;\"><p "
                          "style=\" margin-top:0px; margin-bottom:0px; margin-left:0px; margin-right:0px; "
                          "-qt-block-indent:0; text-indent:0px;\"><span style=\" font-size:10pt; "
                          "font-weight:600;\">You can add or remove items by dragging to and from the "
                          "toolbar.</span></p></body></html>"));
        label_2->setText(tx("Show:"));
        comboBox->setItemText(0, tx("Icons"));
        comboBox->setItemText(1, tx("Text and Icons"));
        comboBox->setItemText(2, tx("Text"));
        checkBox->setText(tx("Use Small Icons"));
        RestoreDefaultsButton->setText(tx("Restore default set"));
        autoHideCheckbox->setText(tx("Auto-Hide Contextual Toolbar"));
        DoneButton->setText(tx("Done"));
    }
};

OVCustomizeToolbarDialog::OVCustomizeToolbarDialog(QWidget* parent, MainToolBar* toolbar)
    : QDialog(parent), ui(new Ui_CustomizeToolbarDialog), m_toolbar(toolbar)
{
    ui->setupUi(this);
    // Creates m_model, so it must come before setModel.
    fillButtonList();
    ui->IconListView->setModel(m_model);
    ui->IconListView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The order matters: setMovement(Static) also switches dragging off, and
    // setDragDropMode(DragOnly) switches it on again. Swapped, nothing could be dragged out of the
    // list.
    ui->IconListView->setMovement(QListView::Static);
    ui->IconListView->setDragDropMode(QAbstractItemView::DragOnly);
    // Set before stateChanged is connected, so showing the present setting doesn't send it back to
    // the main window.
    ui->autoHideCheckbox->setChecked(autoHideIsOn());

    connect(ui->DoneButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(ui->RestoreDefaultsButton, &QPushButton::clicked, this,
            &OVCustomizeToolbarDialog::restoreDefaultsPressed);
    connect(ui->autoHideCheckbox, &QCheckBox::stateChanged, this,
            &OVCustomizeToolbarDialog::autoHideCustomizeToolbarSettingChanged);
    // Hidden widgets take no room in a layout, so the row closes up. The three controls still
    // exist and get their texts, but no signal of theirs is connected.
    ui->label_2->hide();
    ui->comboBox->hide();
    ui->checkBox->hide();
}

OVCustomizeToolbarDialog::~OVCustomizeToolbarDialog() = default;

QListView* OVCustomizeToolbarDialog::buttonList() const
{
    return ui->IconListView;
}

QPushButton* OVCustomizeToolbarDialog::restoreDefaultsButton() const
{
    return ui->RestoreDefaultsButton;
}

QCheckBox* OVCustomizeToolbarDialog::autoHideBox() const
{
    return ui->autoHideCheckbox;
}

// With a null toolbar the model has no rows and the loop doesn't run. Of five entries, one a
// separator and one not an action, three fill rows 0 to 2 and rows 3 and 4 stay empty.
void OVCustomizeToolbarDialog::fillButtonList()
{
    // One row per entry of the map; skipped entries leave their rows empty
    // at the end. The map's own order, built once.
    CAtlMap<CAtlString, QObject*>* objects = m_toolbar ? &m_toolbar->toolbarObjectMap() : nullptr;
    m_model = new CopyOnlyModel(objects ? int(objects->GetCount()) : 0, this);
    int row = 0;
    for (POSITION pos = objects ? objects->GetStartPosition() : nullptr; pos;) {
        // GetNext also moves pos on, so the continue below can't get stuck on an entry.
        auto* action = qobject_cast<QAction*>(objects->GetNext(pos)->m_value);
        if (!action || action->isSeparator())
            continue;
        auto* item = new QStandardItem;
        auto* widgetAction = qobject_cast<QWidgetAction*>(action);
        // An action that wraps a tool button is shown with that button's icon and text. For other
        // actions the tool tip serves as the text; Qt derives it from the action's text when none
        // was set.
        auto* button = widgetAction ? qobject_cast<QToolButton*>(widgetAction->defaultWidget()) : nullptr;
        if (button) {
            item->setIcon(button->icon());
            item->setText(button->text());
        } else {
            item->setIcon(action->icon());
            item->setText(action->toolTip());
        }
        item->setEditable(false);
        item->setData(action->data(), kXmlRole);
        // The row number rises only for accepted entries, which leaves no gaps between them. The
        // model takes over the item.
        m_model->setItem(row++, 0, item);
    }
}

// The reset comes first, so that setCustomizable acts on the restored set. It is turned on only
// while the dialog is showing; a call with the dialog hidden just resets.
void OVCustomizeToolbarDialog::restoreDefaultsPressed()
{
    if (!m_toolbar)
        return;
    m_toolbar->resetToDefaultModel();
    if (isVisible())
        m_toolbar->setCustomizable(true);
}

// The box has two states, so the value is either Qt::Checked or Qt::Unchecked. Without a main
// window the change is dropped.
void OVCustomizeToolbarDialog::autoHideCustomizeToolbarSettingChanged(int state)
{
    if (CMainWindow* window = CMainWindow::instance())
        window->slotSetAutoHideContextualToolbar(state == Qt::Checked);
}

// Brings the box in line with the main window's setting. If that changes the box, stateChanged
// fires and the main window receives the value it has just given.
void OVCustomizeToolbarDialog::updateSettings()
{
    ui->autoHideCheckbox->setCheckState(autoHideIsOn() ? Qt::Checked : Qt::Unchecked);
}
