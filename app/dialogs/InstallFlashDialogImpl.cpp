/*
 * Builds a fixed-size notice with one wrapped text and an OK button, laid out by pixel positions
 * instead of layouts. The constructor creates the form object and lets it fill the dialog; the
 * texts are set last, once both widgets exist.
 */
#include "InstallFlashDialogImpl.h"

#include <QCoreApplication>
#include <QLabel>
#include <QPushButton>

// Only declared in the header, so the form can change without touching the users of the dialog.
// The widgets are children of the dialog, which deletes them.
struct Ui_InstallFlashDialog {
    QLabel* label;
    QPushButton* pushButton;

    void setupUi(QDialog* dialog)
    {
        dialog->setObjectName(QStringLiteral("InstallFlashDialog"));
        dialog->resize(394, 160);
        label = new QLabel(dialog);
        label->setObjectName(QStringLiteral("label"));
        label->setGeometry(QRect(10, 20, 371, 81));
        label->setWordWrap(true);
        pushButton = new QPushButton(dialog);
        pushButton->setObjectName(QStringLiteral("pushButton"));
        pushButton->setGeometry(QRect(260, 110, 78, 29));
        retranslateUi(dialog);
        QObject::connect(pushButton, &QPushButton::clicked, dialog, &QDialog::accept);
    }

    void retranslateUi(QDialog* dialog)
    {
        dialog->setWindowTitle(QCoreApplication::translate("InstallFlashDialog", "Orvel Folioset"));
        label->setText(QCoreApplication::translate(
            "InstallFlashDialog",
            "Adobe Flash Player must be installed to use the Flash features in Folioset software. You must install "
            "this player and restart Orvel Folioset software to enable this feature."));
        pushButton->setText(QCoreApplication::translate("InstallFlashDialog", "OK"));
    }
};

InstallFlashDialogImpl::InstallFlashDialogImpl(QWidget* parent, QToolBar*)
    : QDialog(parent), ui(new Ui_InstallFlashDialog)
{
    ui->setupUi(this);
}

// Defined here because unique_ptr needs the complete form type to delete it.
InstallFlashDialogImpl::~InstallFlashDialogImpl() = default;
