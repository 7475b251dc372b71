// The main toolbar's customisation dialog: modeless, open while the user
// rearranges the toolbar's buttons.
#pragma once

#include <QDialog>

class MainToolBar;

class OVCustomizeToolbarDialog : public QDialog
{
    Q_OBJECT
public:
    OVCustomizeToolbarDialog(QWidget* parent, MainToolBar* toolbar);

    // The window's auto-hide setting of the contextual toolbar changed.
    void updateSettings() {}
    MainToolBar* toolBar() const { return m_toolbar; }

private:
    MainToolBar* m_toolbar;
};
