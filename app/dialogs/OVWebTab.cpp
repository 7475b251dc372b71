/*
 * Shows one address field and turns its text into a link. Each edit goes through onTextChanged,
 * which allows OK while the field is not empty; whether the address is usable is decided only in
 * getFinalHREF, which leaves its verdict in m_invalid for InvalidURL. Call getFinalHREF or
 * getTextToDisplay before InvalidURL, since later edits do not refresh the verdict.
 */
#include "OVWebTab.h"

#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QShowEvent>
#include <QSpacerItem>
#include <QVBoxLayout>

#include "FormLayouts.h"
#include "makevalidhyperlink.h"

struct Ui_WebTab {
    QVBoxLayout* vboxLayout;
    QVBoxLayout* vboxLayout1;
    QLabel* label;
    QLineEdit* lineEdit;
    QLabel* label_2;

    void setupUi(QWidget* tab)
    {
        tab->setObjectName(QStringLiteral("WebTab"));
        tab->resize(456, 150);
        vboxLayout = NamedLayout<QVBoxLayout>("vboxLayout", 6, 9, tab);
        vboxLayout1 = NamedLayout<QVBoxLayout>("vboxLayout1", 6, 9);
        label = new QLabel(tab);
        label->setObjectName(QStringLiteral("label"));
        vboxLayout1->addWidget(label);
        lineEdit = new QLineEdit(tab);
        lineEdit->setObjectName(QStringLiteral("lineEdit"));
        vboxLayout1->addWidget(lineEdit);
        label_2 = new QLabel(tab);
        label_2->setObjectName(QStringLiteral("label_2"));
        vboxLayout1->addWidget(label_2);
        vboxLayout->addLayout(vboxLayout1);
        vboxLayout->addItem(new QSpacerItem(437, 62, QSizePolicy::Minimum, QSizePolicy::Expanding));
        // Runs last, because it writes to both labels.
        retranslateUi(tab);
    }

    void retranslateUi(QWidget* tab)
    {
        tab->setWindowTitle(QString());
        label->setText(QCoreApplication::translate("WebTab", "Address:"));
        label_2->setText(
            QCoreApplication::translate("WebTab", "Hint: Type the Web address, or copy and paste the URL from your browser."));
    }
};

OVWebTab::OVWebTab(QWidget* parent) : Panel(parent), ui(new Ui_WebTab)
{
    ui->setupUi(this);
    connect(ui->lineEdit, &QLineEdit::textChanged, this, &OVWebTab::onTextChanged);
}

// Defined here, where Ui_WebTab is complete, because unique_ptr needs the full type to delete it.
OVWebTab::~OVWebTab() = default;

CAtlString OVWebTab::getFinalHREF()
{
    CAtlString address(ui->lineEdit->text());
    m_invalid = !MakeValidHyperlink(address);
    return address;
}

CAtlString OVWebTab::getTextToDisplay()
{
    // Also renews m_invalid, as it converts the address anew.
    return getFinalHREF();
}

void OVWebTab::setInitialHREF(CAtlString href)
{
    ui->lineEdit->setText(href);
}

void OVWebTab::onTextChanged(const QString& text)
{
    emit enableOK(!text.isEmpty());
}

void OVWebTab::showEvent(QShowEvent* event)
{
    Panel::showEvent(event);
    // setText emits no textChanged for unchanged text, so a tab shown again must announce its
    // state itself.
    emit enableOK(!ui->lineEdit->text().isEmpty());
}
