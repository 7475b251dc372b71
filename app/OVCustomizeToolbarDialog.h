// The main toolbar's customisation dialog: modeless, open while the user
// rearranges the toolbar. Its list holds every button the toolbar can take;
// dragging one onto the toolbar adds it there.
#pragma once

#include <QDialog>

class MainToolBar;
class QListView;
class QPushButton;
class QStandardItemModel;

class OVCustomizeToolbarDialog : public QDialog
{
    Q_OBJECT
public:
    OVCustomizeToolbarDialog(QWidget* parent, MainToolBar* toolbar);

    // The window's auto-hide setting of the contextual toolbar changed.
    void updateSettings() {}
    MainToolBar* toolBar() const { return m_toolbar; }
    QStandardItemModel* buttonModel() const { return m_model; }
    QListView* buttonList() const { return m_list; }
    QPushButton* restoreDefaultsButton() const { return m_restore; }

public slots:
    // The default layout comes back; customising goes on while the dialog
    // shows.
    void restoreDefaultsPressed();

private:
    void fillButtonList();

    MainToolBar* m_toolbar;
    QStandardItemModel* m_model;
    QListView* m_list;
    QPushButton* m_restore;
};
