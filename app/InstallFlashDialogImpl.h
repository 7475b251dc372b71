// Tells the user that the Flash player must be installed to show Flash
// content.
#pragma once

#include <QDialog>

class QToolBar;

class InstallFlashDialogImpl : public QDialog
{
    Q_OBJECT
public:
    InstallFlashDialogImpl(QWidget* parent, QToolBar* toolbar);

private:
    // The main toolbar, which the notice points at.
    QToolBar* m_pToolBar;
};
