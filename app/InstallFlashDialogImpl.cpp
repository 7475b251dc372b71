#include "InstallFlashDialogImpl.h"

#include "OVAppInfo.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QVBoxLayout>

InstallFlashDialogImpl::InstallFlashDialogImpl(QWidget* parent, QToolBar* toolbar)
    : QDialog(parent), m_pToolBar(toolbar)
{
    setWindowTitle(OVAppInfo::applicationName());
    setModal(true);
    auto* text = new QLabel(tr("The Flash player must be installed to show Flash content."), this);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(text);
    layout->addWidget(buttons);
}
