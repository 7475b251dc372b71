#include "proxydialogimpl.h"

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMetaObject>
#include <QVBoxLayout>

#include "Gallery.h"
#include "GalleryDisplayResources.h"

void Ui_ProxyDialog::setupUi(QDialog* ProxyDialog)
{
    if (ProxyDialog->objectName().isEmpty())
        ProxyDialog->setObjectName(QStringLiteral("ProxyDialog"));
    ProxyDialog->resize(295, 145);
    verticalLayout = new QVBoxLayout(ProxyDialog);
    verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
    MessageLabel = new QLabel(ProxyDialog);
    MessageLabel->setObjectName(QStringLiteral("MessageLabel"));
    MessageLabel->setWordWrap(true);
    verticalLayout->addWidget(MessageLabel);

    gridLayout = new QGridLayout();
    gridLayout->setObjectName(QStringLiteral("gridLayout"));
    UsernameLabel = new QLabel(ProxyDialog);
    UsernameLabel->setObjectName(QStringLiteral("UsernameLabel"));
    gridLayout->addWidget(UsernameLabel, 0, 0, 1, 1);
    UsernameLineEdit = new QLineEdit(ProxyDialog);
    UsernameLineEdit->setObjectName(QStringLiteral("UsernameLineEdit"));
    gridLayout->addWidget(UsernameLineEdit, 0, 1, 1, 1);
    PasswordLabel = new QLabel(ProxyDialog);
    PasswordLabel->setObjectName(QStringLiteral("PasswordLabel"));
    gridLayout->addWidget(PasswordLabel, 1, 0, 1, 1);
    PasswordLineEdit = new QLineEdit(ProxyDialog);
    PasswordLineEdit->setObjectName(QStringLiteral("PasswordLineEdit"));
    PasswordLineEdit->setEchoMode(QLineEdit::Password);
    gridLayout->addWidget(PasswordLineEdit, 1, 1, 1, 1);
    verticalLayout->addLayout(gridLayout);

    buttonBox = new QDialogButtonBox(ProxyDialog);
    buttonBox->setObjectName(QStringLiteral("buttonBox"));
    buttonBox->setOrientation(Qt::Horizontal);
    buttonBox->setStandardButtons(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    verticalLayout->addWidget(buttonBox);

    retranslateUi(ProxyDialog);
    QObject::connect(buttonBox, &QDialogButtonBox::accepted, ProxyDialog, &QDialog::accept);
    QObject::connect(buttonBox, &QDialogButtonBox::rejected, ProxyDialog, &QDialog::reject);
    QMetaObject::connectSlotsByName(ProxyDialog);
}

void Ui_ProxyDialog::retranslateUi(QDialog* ProxyDialog)
{
    ProxyDialog->setWindowTitle(QCoreApplication::translate("ProxyDialog", "Dialog"));
    MessageLabel->setText(QCoreApplication::translate("ProxyDialog", "TextLabel"));
    UsernameLabel->setText(QCoreApplication::translate("ProxyDialog", "TextLabel"));
    PasswordLabel->setText(QCoreApplication::translate("ProxyDialog", "password"));
}

OVProxyDialog::OVProxyDialog(QWidget* parent) : QDialog(parent)
{
    m_ui.setupUi(this);
    // The plain English table serves while no resources are installed.
    boost::shared_ptr<CGalleryDisplayResources> resources = CGallery::DisplayResources;
    if (!resources)
        resources.reset(new CGalleryDisplayResources());
    setWindowTitle(QString(resources->GetString(GS_PASSWORD_REQUIRED)));
    m_ui.MessageLabel->setText(QString(resources->GetString(GS_PROXY_CREDENTIALS_PROMPT)));
    m_ui.UsernameLabel->setText(QString(resources->GetString(GS_USERNAME)));
    m_ui.PasswordLabel->setText(QString(resources->GetString(GS_PASSWORD)));
}

QString OVProxyDialog::username() const
{
    return m_ui.UsernameLineEdit->text();
}

QString OVProxyDialog::password() const
{
    return m_ui.PasswordLineEdit->text();
}
