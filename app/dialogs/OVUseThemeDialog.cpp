#include "OVUseThemeDialog.h"

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QLabel>
#include <QRadioButton>

namespace {

enum { kCurrentPage = 1, kCurrentGroup = 2, kAllPages = 3 };

// Every widget of the form sits at the left margin, as wide as the rest.
void place(QWidget* widget, const char* name, int y, int height)
{
    widget->setObjectName(QLatin1String(name));
    widget->setGeometry(QRect(9, y, 397, height));
}

} // namespace

void Ui_UseThemeDialog::setupUi(QDialog* dialog)
{
    if (dialog->objectName().isEmpty())
        dialog->setObjectName(QStringLiteral("UseThemeDialog"));
    dialog->setWindowModality(Qt::ApplicationModal);
    dialog->resize(416, 189);
    dialog->setMinimumSize(QSize(385, 185));
    dialog->setMaximumSize(QSize(9999999, 9999999));
    dialog->setSizeGripEnabled(true);

    label = new QLabel(dialog);
    place(label, "label", 9, 45);
    radiobtnOnAllGroups = new QRadioButton(dialog);
    place(radiobtnOnAllGroups, "radiobtnOnAllGroups", 60, 22);
    radiobtnOnAllGroups->setChecked(true);
    radiobtnOnCurrentGroup = new QRadioButton(dialog);
    place(radiobtnOnCurrentGroup, "radiobtnOnCurrentGroup", 88, 22);
    radiobtnCurrentPage = new QRadioButton(dialog);
    place(radiobtnCurrentPage, "radiobtnCurrentPage", 116, 22);
    buttonBox = new QDialogButtonBox(dialog);
    place(buttonBox, "buttonBox", 144, 32);
    buttonBox->setOrientation(Qt::Horizontal);
    buttonBox->setStandardButtons(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);

    retranslateUi(dialog);
    QObject::connect(buttonBox, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    QObject::connect(buttonBox, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    QWidget::setTabOrder(radiobtnOnAllGroups, radiobtnOnCurrentGroup);
    QWidget::setTabOrder(radiobtnOnCurrentGroup, radiobtnCurrentPage);
    QWidget::setTabOrder(radiobtnCurrentPage, buttonBox);
}

void Ui_UseThemeDialog::retranslateUi(QDialog* dialog)
{
    const char* context = "UseThemeDialog";
    dialog->setWindowTitle(QCoreApplication::translate(context, "Insert Theme"));
    label->setText(QCoreApplication::translate(
        context, "Please choose one of the following options and define theme's scope."));
    radiobtnOnAllGroups->setText(QCoreApplication::translate(context, "Insert theme on all pages"));
    radiobtnOnCurrentGroup->setText(
        QCoreApplication::translate(context, "Insert theme on all pages of current group"));
    radiobtnCurrentPage->setText(QCoreApplication::translate(context, "Insert theme on current page only"));
}

OVUseThemeDialog::OVUseThemeDialog(QWidget* parent) : QDialog(parent)
{
    m_ui.setupUi(this);
}

QRadioButton* OVUseThemeDialog::choice(int scope) const
{
    switch (scope) {
    case kAllPages: return m_ui.radiobtnOnAllGroups;
    case kCurrentGroup: return m_ui.radiobtnOnCurrentGroup;
    case kCurrentPage: return m_ui.radiobtnCurrentPage;
    default: return nullptr;
    }
}

void OVUseThemeDialog::accept()
{
    if (m_ui.radiobtnOnAllGroups->isChecked())
        m_scope = kAllPages;
    else if (m_ui.radiobtnOnCurrentGroup->isChecked())
        m_scope = kCurrentGroup;
    else if (m_ui.radiobtnCurrentPage->isChecked())
        m_scope = kCurrentPage;
    QDialog::accept();
}
