// Tells the user that the Flash player must be installed, and the program
// restarted, before Flash objects work.
#pragma once

#include <QDialog>

#include <memory>

class QToolBar;
struct Ui_InstallFlashDialog;

class InstallFlashDialogImpl : public QDialog
{
    Q_OBJECT
public:
    // The main window passes its main toolbar, which the notice does not
    // need. OK accepts; closing the window rejects; the caller ignores which.
    InstallFlashDialogImpl(QWidget* parent, QToolBar* mainToolbar);
    ~InstallFlashDialogImpl() override;

private:
    std::unique_ptr<Ui_InstallFlashDialog> ui;
};
