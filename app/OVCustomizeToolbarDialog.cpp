#include "OVCustomizeToolbarDialog.h"

#include <QDialogButtonBox>
#include <QVBoxLayout>

OVCustomizeToolbarDialog::OVCustomizeToolbarDialog(QWidget* parent, MainToolBar* toolbar)
    : QDialog(parent)
    , m_toolbar(toolbar)
{
    setWindowTitle(tr("Customize Toolbar"));
    auto* layout = new QVBoxLayout(this);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}
