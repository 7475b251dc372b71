/*
 * Shows a modal frame whose OK and Cancel buttons end the dialog through QDialog's accept() and
 * reject(); no setting is read or stored.
 */
#include "OVPreferencesDialog.h"

#include <QDialogButtonBox>
#include <QVBoxLayout>

OVPreferencesDialog::OVPreferencesDialog(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(tr("Preferences"));
    setModal(true);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(buttons);
}
