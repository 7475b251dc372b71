/*
 * Builds a modal box from one label and an Ok button, reading the name and version from OVAppInfo
 * each time a box is made.
 */
#include "OVAboutDialog.h"

#include "OVAppInfo.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QVBoxLayout>

OVAboutDialog::OVAboutDialog(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(tr("About %1").arg(OVAppInfo::applicationName()));
    setModal(true);
    // The two-argument arg() fills both places in one pass, so a "%2" inside the name would stay
    // as text.
    auto* text = new QLabel(
        QStringLiteral("%1\n%2").arg(OVAppInfo::applicationName(), OVAppInfo::applicationVersion()), this);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(text);
    layout->addWidget(buttons);
}
