// The main toolbar's customisation dialog: modeless, open while the user
// rearranges the toolbar. Its list holds every item the toolbar knows;
// dragging one onto the toolbar adds it there. It also restores the default
// layout and mirrors the main window's auto-hide setting of the contextual
// toolbar.
#pragma once

#include <QDialog>

#include <memory>

class MainToolBar;
class QCheckBox;
class QListView;
class QPushButton;
class QStandardItemModel;
struct Ui_CustomizeToolbarDialog;

class OVCustomizeToolbarDialog : public QDialog
{
    Q_OBJECT
public:
    // The toolbar is borrowed and outlives the dialog. The dialog is not
    // shown.
    OVCustomizeToolbarDialog(QWidget* parent, MainToolBar* toolbar);
    ~OVCustomizeToolbarDialog() override;

    // Sets the auto-hide box from the main window's current setting; the
    // window calls it whenever the setting changes.
    void updateSettings();

    MainToolBar* toolBar() const { return m_toolbar; }
    QStandardItemModel* buttonModel() const { return m_model; }
    QListView* buttonList() const;
    QPushButton* restoreDefaultsButton() const;
    QCheckBox* autoHideBox() const;

public slots:
    // The default layout comes back, without asking; customising goes on
    // while the dialog shows.
    void restoreDefaultsPressed();
    // A check-box state; partly checked counts as off.
    void autoHideCustomizeToolbarSettingChanged(int state);

private:
    void fillButtonList();

    std::unique_ptr<Ui_CustomizeToolbarDialog> ui;
    MainToolBar* m_toolbar;
    QStandardItemModel* m_model = nullptr;
};
