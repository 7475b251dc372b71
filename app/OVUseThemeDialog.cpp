/*
 * Offers three exclusive choices in a modal dialog and turns the checked one into a number, a
 * larger number covering more pages. getThemeScope() and choice() are inverse mappings over 1 to
 * 3, so a change to one needs the same change in the other.
 */
#include "OVUseThemeDialog.h"

#include <QDialogButtonBox>
#include <QRadioButton>
#include <QVBoxLayout>

OVUseThemeDialog::OVUseThemeDialog(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(tr("Insert Theme"));
    setModal(true);
    m_pAllPages = new QRadioButton(tr("Insert theme on all pages"), this);
    m_pGroupPages = new QRadioButton(tr("Insert theme on all pages of current group"), this);
    m_pCurrentPage = new QRadioButton(tr("Insert theme on current page only"), this);
    // Without any click the scope is therefore 3.
    m_pAllPages->setChecked(true);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_pAllPages);
    layout->addWidget(m_pGroupPages);
    layout->addWidget(m_pCurrentPage);
    layout->addWidget(buttons);
}

// The answer does not depend on how the dialog was closed, so the caller must tell Ok from Cancel
// by the dialog's result.
int OVUseThemeDialog::getThemeScope() const
{
    if (m_pAllPages->isChecked())
        return 3;
    if (m_pGroupPages->isChecked())
        return 2;
    if (m_pCurrentPage->isChecked())
        return 1;
    return 0;
}

QRadioButton* OVUseThemeDialog::choice(int scope) const
{
    switch (scope) {
    case 3: return m_pAllPages;
    case 2: return m_pGroupPages;
    case 1: return m_pCurrentPage;
    default: return nullptr;
    }
}
