#include "OVPreferencesDialog.h"

#include "FoliosetSettings.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QNetworkProxy>
#include <QSettings>
#include <QSpinBox>
#include <QTabWidget>
#include <QUrl>
#include <QVBoxLayout>

namespace {

// Combo-box entries, in the order of the form.
enum { kSocks5Index = 0, kHttpIndex = 1 };

QLabel* fieldLabel(QWidget* parent, const char* name)
{
    QLabel* label = new QLabel(parent);
    label->setObjectName(QLatin1String(name));
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return label;
}

} // namespace

void Ui_PreferencesDialog::setupUi(QDialog* dialog)
{
    if (dialog->objectName().isEmpty())
        dialog->setObjectName(QStringLiteral("PreferencesDialog"));
    dialog->resize(346, 238);
    vboxLayout = new QVBoxLayout(dialog);
    vboxLayout->setObjectName(QStringLiteral("vboxLayout"));
    ProxyTab = new QTabWidget(dialog);
    ProxyTab->setObjectName(QStringLiteral("ProxyTab"));
    tab = new QWidget();
    tab->setObjectName(QStringLiteral("tab"));
    vboxLayout1 = new QVBoxLayout(tab);
    vboxLayout1->setObjectName(QStringLiteral("vboxLayout1"));
    EnableProxyGroupBox = new QGroupBox(tab);
    EnableProxyGroupBox->setObjectName(QStringLiteral("EnableProxyGroupBox"));
    EnableProxyGroupBox->setCheckable(true);
    EnableProxyGroupBox->setChecked(true);
    gridLayout = new QGridLayout(EnableProxyGroupBox);
    gridLayout->setObjectName(QStringLiteral("gridLayout"));

    label = fieldLabel(EnableProxyGroupBox, "label");
    gridLayout->addWidget(label, 0, 0);
    TypeComboBox = new QComboBox(EnableProxyGroupBox);
    TypeComboBox->setObjectName(QStringLiteral("TypeComboBox"));
    TypeComboBox->addItem(QString());
    TypeComboBox->addItem(QString());
    gridLayout->addWidget(TypeComboBox, 0, 1, 1, 3);

    label_2 = fieldLabel(EnableProxyGroupBox, "label_2");
    gridLayout->addWidget(label_2, 1, 0);
    HostLineEdit = new QLineEdit(EnableProxyGroupBox);
    HostLineEdit->setObjectName(QStringLiteral("HostLineEdit"));
    gridLayout->addWidget(HostLineEdit, 1, 1);
    label_3 = fieldLabel(EnableProxyGroupBox, "label_3");
    gridLayout->addWidget(label_3, 1, 2);
    PortSpinBox = new QSpinBox(EnableProxyGroupBox);
    PortSpinBox->setObjectName(QStringLiteral("PortSpinBox"));
    PortSpinBox->setRange(0, 65535);
    PortSpinBox->setValue(80);
    gridLayout->addWidget(PortSpinBox, 1, 3);

    label_4 = fieldLabel(EnableProxyGroupBox, "label_4");
    gridLayout->addWidget(label_4, 2, 0);
    UserLineEdit = new QLineEdit(EnableProxyGroupBox);
    UserLineEdit->setObjectName(QStringLiteral("UserLineEdit"));
    gridLayout->addWidget(UserLineEdit, 2, 1, 1, 3);

    label_5 = fieldLabel(EnableProxyGroupBox, "label_5");
    gridLayout->addWidget(label_5, 3, 0);
    PasswordLineEdit = new QLineEdit(EnableProxyGroupBox);
    PasswordLineEdit->setObjectName(QStringLiteral("PasswordLineEdit"));
    PasswordLineEdit->setEchoMode(QLineEdit::Password);
    gridLayout->addWidget(PasswordLineEdit, 3, 1, 1, 3);

    vboxLayout1->addWidget(EnableProxyGroupBox);
    ProxyTab->addTab(tab, QString());
    vboxLayout->addWidget(ProxyTab);

    buttonBox = new QDialogButtonBox(dialog);
    buttonBox->setObjectName(QStringLiteral("buttonBox"));
    buttonBox->setOrientation(Qt::Horizontal);
    buttonBox->setStandardButtons(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    vboxLayout->addWidget(buttonBox);

    retranslateUi(dialog);
    QObject::connect(buttonBox, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    QObject::connect(buttonBox, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    ProxyTab->setCurrentIndex(0);
}

void Ui_PreferencesDialog::retranslateUi(QDialog* dialog)
{
    const char* context = "PreferencesDialog";
    dialog->setWindowTitle(QCoreApplication::translate(context, "Preferences"));
    EnableProxyGroupBox->setTitle(QCoreApplication::translate(context, "Enable Proxy"));
    label->setText(QCoreApplication::translate(context, "Type:"));
    TypeComboBox->setItemText(kSocks5Index, QCoreApplication::translate(context, "Socks5"));
    TypeComboBox->setItemText(kHttpIndex, QCoreApplication::translate(context, "Http"));
    label_2->setText(QCoreApplication::translate(context, "Host:"));
    label_3->setText(QCoreApplication::translate(context, "Port:"));
    label_4->setText(QCoreApplication::translate(context, "User name:"));
    label_5->setText(QCoreApplication::translate(context, "Password:"));
    ProxyTab->setTabText(ProxyTab->indexOf(tab), QCoreApplication::translate(context, "Proxy"));
}

OVPreferencesDialog::OVPreferencesDialog(QWidget* parent) : QDialog(parent)
{
    m_ui.setupUi(this);
    connect(m_ui.EnableProxyGroupBox, &QGroupBox::toggled, this, &OVPreferencesDialog::slotEnableProxy);
    showProxy();
}

void OVPreferencesDialog::showProxy()
{
    const QNetworkProxy proxy = QNetworkProxy::applicationProxy();
    // Every type but HTTP shows as SOCKS 5, the only other one offered.
    m_ui.TypeComboBox->setCurrentIndex(proxy.type() == QNetworkProxy::HttpProxy ? kHttpIndex : kSocks5Index);
    m_ui.HostLineEdit->setText(proxy.hostName());
    m_ui.PortSpinBox->setValue(proxy.port());
    m_ui.UserLineEdit->setText(proxy.user());
    m_ui.PasswordLineEdit->setText(proxy.password());
    if (proxy.type() == QNetworkProxy::NoProxy || proxy == QNetworkProxy()) {
        m_ui.EnableProxyGroupBox->setChecked(false);
        slotEnableProxy(false);
    }
}

void OVPreferencesDialog::slotEnableProxy(bool on)
{
    m_ui.TypeComboBox->setEnabled(on);
    m_ui.HostLineEdit->setEnabled(on);
    m_ui.PortSpinBox->setEnabled(on);
    m_ui.UserLineEdit->setEnabled(on);
    m_ui.PasswordLineEdit->setEnabled(on);
}

void OVPreferencesDialog::accept()
{
    QNetworkProxy proxy;
    proxy.setType(QNetworkProxy::NoProxy);
    if (m_ui.EnableProxyGroupBox->isChecked()) {
        proxy.setType(m_ui.TypeComboBox->currentIndex() != kSocks5Index ? QNetworkProxy::HttpProxy
                                                                          : QNetworkProxy::Socks5Proxy);
        proxy.setHostName(m_ui.HostLineEdit->text());
        proxy.setPort(static_cast<quint16>(m_ui.PortSpinBox->value()));
        proxy.setUser(m_ui.UserLineEdit->text());
        proxy.setPassword(m_ui.PasswordLineEdit->text());
    }
    QNetworkProxy::setApplicationProxy(proxy);
    emit updateProxySettings();

    QSettings settings;
    settings.setValue(FoliosetSettings::ProxyTypeKey,
                      proxy.type() == QNetworkProxy::NoProxy ? 0 : static_cast<int>(proxy.type()));
    // Only the authority: the password stays in this process, never on disk.
    QUrl url;
    url.setHost(proxy.hostName());
    // Qt 5 writes an empty user as a bare "@": no user, no user part.
    if (!proxy.user().isEmpty())
        url.setUserName(proxy.user());
    url.setPort(proxy.port());
    settings.setValue(FoliosetSettings::ProxyUrlKey, url.toString());

    QDialog::accept();
}
