// The preferences dialog: what it shows of the application proxy, what OK
// puts in force and stores, what Cancel leaves, and the stored proxy read
// back by the next main window.
#include "AppTestEnvironment.h"
#include "MainWindow.h"
#include "OVPreferencesDialog.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFile>
#include <QGroupBox>
#include <QLineEdit>
#include <QNetworkProxy>
#include <QPushButton>
#include <QSettings>
#include <QSpinBox>
#include <QTabWidget>

#include <memory>

namespace {

// The keys are written out here, so a key renamed in the dialog fails these tests; stored settings
// would no longer be found under the new name either.
const char* kTypeKey = "ProxySettings/ProxyType";
const char* kUrlKey = "ProxySettings/ProxyUrl";

// The application proxy and the settings belong to the whole process, not to a dialog, so each
// test starts from no proxy and clears up after itself.
class OVPreferencesDialogTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        AppTestEnvironment::resetForNewWindow();
        QNetworkProxy::setApplicationProxy(QNetworkProxy(QNetworkProxy::NoProxy));
    }
    void TearDown() override
    {
        // Without this, the last proxy a test put in force would stay on for whatever runs next in
        // the same process.
        QNetworkProxy::setApplicationProxy(QNetworkProxy(QNetworkProxy::NoProxy));
        AppTestEnvironment::clearSettings();
    }

    // QSettings objects for the same application share their values within a process, so a new one
    // sees what the dialog wrote even before it reaches the disk. A missing key gives an invalid
    // QVariant.
    static QVariant stored(const char* key) { return QSettings().value(QLatin1String(key)); }
    // The settings file as it lies on disk.
    static QByteArray settingsFile()
    {
        QString name;
        {
            QSettings settings;
            // Values can wait in memory, so they are written out before the file is read. The
            // inner block also ends the QSettings object first.
            settings.sync();
            name = settings.fileName();
        }
        QFile file(name);
        // A file that cannot be opened gives an empty array, not a failure, so callers need a
        // check that something was read.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // Fills the dialog's fields and accepts, counting the signal.
    void enter(OVPreferencesDialog& dialog, bool enabled, int index, const QString& host, int port,
               const QString& user, const QString& password)
    {
        // The setters work on disabled widgets too, so the fields are filled even when enabled is
        // false.
        const Ui_PreferencesDialog& ui = dialog.form();
        ui.EnableProxyGroupBox->setChecked(enabled);
        ui.TypeComboBox->setCurrentIndex(index);
        ui.HostLineEdit->setText(host);
        ui.PortSpinBox->setValue(port);
        ui.UserLineEdit->setText(user);
        ui.PasswordLineEdit->setText(password);
        // Each call adds a connection, so calling this twice on one dialog would count its signal
        // twice. The connection ends with the dialog, which the tests destroy before the fixture
        // that the lambda points to.
        QObject::connect(&dialog, &OVPreferencesDialog::updateProxySettings, [this] { ++told; });
        ui.buttonBox->button(QDialogButtonBox::Ok)->click();
    }

    // Counts updateProxySettings signals. Each test has a new fixture and starts at 0, but a loop
    // within one test must reset it.
    int told = 0;
};

TEST_F(OVPreferencesDialogTest, TheFormHasOneProxyPage)
{
    OVPreferencesDialog dialog(nullptr);
    const Ui_PreferencesDialog& ui = dialog.form();
    EXPECT_EQ(QStringLiteral("Preferences"), dialog.windowTitle());
    ASSERT_EQ(1, ui.ProxyTab->count());
    EXPECT_EQ(QStringLiteral("Proxy"), ui.ProxyTab->tabText(0));
    EXPECT_EQ(QStringLiteral("Enable Proxy"), ui.EnableProxyGroupBox->title());
    EXPECT_TRUE(ui.EnableProxyGroupBox->isCheckable());
    ASSERT_EQ(2, ui.TypeComboBox->count());
    // The order of the entries matters, as the other tests pass the index: 0 for Socks5 and 1 for
    // Http.
    EXPECT_EQ(QStringLiteral("Socks5"), ui.TypeComboBox->itemText(0));
    EXPECT_EQ(QStringLiteral("Http"), ui.TypeComboBox->itemText(1));
    EXPECT_EQ(0, ui.PortSpinBox->minimum());
    // Together with the minimum of 0 this covers each value a 16-bit port can have.
    EXPECT_EQ(65535, ui.PortSpinBox->maximum());
    EXPECT_EQ(QLineEdit::Password, ui.PasswordLineEdit->echoMode());
    // The pointers in form() are the dialog's own widgets, the same ones a search by object name
    // finds.
    EXPECT_EQ(ui.HostLineEdit, dialog.findChild<QLineEdit*>(QStringLiteral("HostLineEdit")));
}

TEST_F(OVPreferencesDialogTest, OnlyAnHttpProxyShowsAsHttp)
{
    struct Case {
        QNetworkProxy::ProxyType type;
        // The expected entry of the type box. It offers just two types, so the caching types show
        // as Socks5, index 0.
        int index;
    } cases[] = {
        // Qt 5 turns an application proxy of the default type into none.
        {QNetworkProxy::Socks5Proxy, 0},
        {QNetworkProxy::HttpCachingProxy, 0},
        {QNetworkProxy::FtpCachingProxy, 0},
        {QNetworkProxy::HttpProxy, 1},
    };
    for (const Case& c : cases) {
        // The proxy is set before the dialog is built, because the dialog is expected to show it
        // as soon as it is constructed.
        QNetworkProxy::setApplicationProxy(
            QNetworkProxy(c.type, QStringLiteral("proxy.school"), 3128, QStringLiteral("teacher"), "pw"));
        OVPreferencesDialog dialog(nullptr);
        const Ui_PreferencesDialog& ui = dialog.form();
        EXPECT_EQ(c.index, ui.TypeComboBox->currentIndex()) << c.type;
        EXPECT_TRUE(ui.EnableProxyGroupBox->isChecked()) << c.type;
        EXPECT_TRUE(ui.HostLineEdit->isEnabled()) << c.type;
        EXPECT_EQ(QStringLiteral("proxy.school"), ui.HostLineEdit->text());
        EXPECT_EQ(3128, ui.PortSpinBox->value());
        EXPECT_EQ(QStringLiteral("teacher"), ui.UserLineEdit->text());
        EXPECT_EQ(QStringLiteral("pw"), ui.PasswordLineEdit->text());
    }
}

TEST_F(OVPreferencesDialogTest, WithoutAProxyTheGroupIsOffAndThePortShowsZero)
{
    // The second proxy is default-constructed and so has the default type, not NoProxy; the dialog
    // has to show both as switched off.
    for (const QNetworkProxy& proxy : {QNetworkProxy(QNetworkProxy::NoProxy), QNetworkProxy()}) {
        QNetworkProxy::setApplicationProxy(proxy);
        OVPreferencesDialog dialog(nullptr);
        const Ui_PreferencesDialog& ui = dialog.form();
        EXPECT_FALSE(ui.EnableProxyGroupBox->isChecked()) << proxy.type();
        // The casts give the braced list one element type; with five different widget classes it
        // could not be deduced.
        for (QWidget* field : {static_cast<QWidget*>(ui.TypeComboBox), static_cast<QWidget*>(ui.HostLineEdit),
                               static_cast<QWidget*>(ui.PortSpinBox), static_cast<QWidget*>(ui.UserLineEdit),
                               static_cast<QWidget*>(ui.PasswordLineEdit)})
            EXPECT_FALSE(field->isEnabled()) << field->objectName().toStdString();
        EXPECT_EQ(0, ui.PortSpinBox->value());
    }
}

TEST_F(OVPreferencesDialogTest, TheSwitchTurnsTheFiveFieldsOffAndOnKeepingThem)
{
    // The values differ from those of an empty form, such as index 1 and port 8080, so a field
    // that was reset by the switch would show.
    QNetworkProxy::setApplicationProxy(QNetworkProxy(QNetworkProxy::HttpProxy, QStringLiteral("proxy.school"), 8080,
                                                     QStringLiteral("teacher"), QStringLiteral("pw")));
    OVPreferencesDialog dialog(nullptr);
    const Ui_PreferencesDialog& ui = dialog.form();
    const QList<QWidget*> fields = {ui.TypeComboBox, ui.HostLineEdit, ui.PortSpinBox, ui.UserLineEdit,
                                    ui.PasswordLineEdit};
    ui.EnableProxyGroupBox->setChecked(false);
    for (QWidget* field : fields)
        EXPECT_FALSE(field->isEnabled()) << field->objectName().toStdString();
    ui.EnableProxyGroupBox->setChecked(true);
    for (QWidget* field : fields)
        EXPECT_TRUE(field->isEnabled()) << field->objectName().toStdString();
    EXPECT_EQ(1, ui.TypeComboBox->currentIndex());
    EXPECT_EQ(QStringLiteral("proxy.school"), ui.HostLineEdit->text());
    EXPECT_EQ(8080, ui.PortSpinBox->value());
    EXPECT_EQ(QStringLiteral("teacher"), ui.UserLineEdit->text());
    EXPECT_EQ(QStringLiteral("pw"), ui.PasswordLineEdit->text());

    // The slot alone does the same.
    dialog.slotEnableProxy(false);
    // The box was last left checked, so here the slot turns the fields off without anyone toggling
    // the box.
    for (QWidget* field : fields)
        EXPECT_FALSE(field->isEnabled()) << field->objectName().toStdString();
}

TEST_F(OVPreferencesDialogTest, OkPutsTheProxyInForceAndStoresItsTypeAndAddress)
{
    struct Case {
        int index;
        QString user;
        QNetworkProxy::ProxyType type;
        // This is Qt's own number for the proxy type, 1 for Socks5Proxy and 3 for HttpProxy, not
        // the index in the type box, which is 0 or 1.
        int storedType;
        // An address without a scheme, holding user, host and port. With no user the "teacher@"
        // part goes, separator included, which leaves //proxy.school:8080.
        QString storedUrl;
    } cases[] = {
        {0, QStringLiteral("teacher"), QNetworkProxy::Socks5Proxy, 1, QStringLiteral("//teacher@proxy.school:8080")},
        {1, QStringLiteral("teacher"), QNetworkProxy::HttpProxy, 3, QStringLiteral("//teacher@proxy.school:8080")},
        {1, QString(), QNetworkProxy::HttpProxy, 3, QStringLiteral("//proxy.school:8080")},
    };
    for (const Case& c : cases) {
        // Cleared for each case, so that values stored by the case before cannot satisfy the
        // checks of this one.
        AppTestEnvironment::clearSettings();
        told = 0;
        OVPreferencesDialog dialog(nullptr);
        enter(dialog, true, c.index, QStringLiteral("proxy.school"), 8080, c.user, QStringLiteral("s3cr3t-pw"));
        EXPECT_EQ(QDialog::Accepted, dialog.result());
        EXPECT_EQ(1, told);
        const QNetworkProxy proxy = QNetworkProxy::applicationProxy();
        EXPECT_EQ(c.type, proxy.type());
        EXPECT_EQ(QStringLiteral("proxy.school"), proxy.hostName());
        EXPECT_EQ(8080, proxy.port());
        EXPECT_EQ(c.user, proxy.user());
        // The password is in force for this process ...
        EXPECT_EQ(QStringLiteral("s3cr3t-pw"), proxy.password());
        EXPECT_EQ(c.storedType, stored(kTypeKey).toInt());
        EXPECT_EQ(c.storedUrl, stored(kUrlKey).toString());
        // ... and nowhere in the settings file.
        const QByteArray file = settingsFile();
        // This check comes with the next one for a reason: an unreadable file would give an empty
        // array, which lacks the password as well.
        EXPECT_TRUE(file.contains("proxy.school"));
        EXPECT_FALSE(file.contains("s3cr3t-pw"));
    }
}

TEST_F(OVPreferencesDialogTest, OkWithTheGroupOffSetsNoProxyAndStillTells)
{
    // A proxy is in force beforehand, so OK has to remove it and not merely refrain from setting
    // one.
    QNetworkProxy::setApplicationProxy(QNetworkProxy(QNetworkProxy::HttpProxy, QStringLiteral("proxy.school"), 8080));
    OVPreferencesDialog dialog(nullptr);
    // Type, host and user are filled in although the group is off, to show that none of them is
    // used.
    enter(dialog, false, 1, QStringLiteral("proxy.school"), 8080, QStringLiteral("teacher"), QStringLiteral("pw"));
    EXPECT_EQ(1, told);
    EXPECT_EQ(QNetworkProxy::NoProxy, QNetworkProxy::applicationProxy().type());
    EXPECT_TRUE(QNetworkProxy::applicationProxy().hostName().isEmpty());
    // The type reads back as 0, the value of DefaultProxy, although the proxy in force has the
    // type NoProxy, whose value is 2.
    EXPECT_EQ(0, stored(kTypeKey).toInt());
    // The address key is written even with the group off, so an address stored earlier is replaced
    // and does not linger.
    EXPECT_TRUE(QSettings().contains(QLatin1String(kUrlKey)));
    EXPECT_FALSE(stored(kUrlKey).toString().contains(QStringLiteral("proxy.school")));
}

TEST_F(OVPreferencesDialogTest, TheSignalComesOnceTheProxyIsInForceAndBeforeItIsStored)
{
    OVPreferencesDialog dialog(nullptr);
    // Both flags start at the opposite of what is expected, so the test also fails if the signal
    // never comes.
    bool inForce = false, storedYet = true;
    // The lambda runs inside the click on OK and so sees the state at the moment of the signal. A
    // receiver must take the new proxy from QNetworkProxy::applicationProxy(), because the
    // settings do not hold it yet.
    QObject::connect(&dialog, &OVPreferencesDialog::updateProxySettings, [&] {
        inForce = QNetworkProxy::applicationProxy().hostName() == QStringLiteral("proxy.school");
        storedYet = QSettings().contains(QLatin1String(kTypeKey));
    });
    enter(dialog, true, 1, QStringLiteral("proxy.school"), 8080, QString(), QString());
    EXPECT_TRUE(inForce);
    EXPECT_FALSE(storedYet);
}

TEST_F(OVPreferencesDialogTest, CancelLeavesTheProxyAndTheSettingsAlone)
{
    const QNetworkProxy before(QNetworkProxy::Socks5Proxy, QStringLiteral("old.school"), 1080);
    QNetworkProxy::setApplicationProxy(before);
    OVPreferencesDialog dialog(nullptr);
    // Connected here by hand, since enter() would press OK.
    QObject::connect(&dialog, &OVPreferencesDialog::updateProxySettings, [this] { ++told; });
    const Ui_PreferencesDialog& ui = dialog.form();
    // Edits two fields first, so that a dialog applying changes as they are made would be caught.
    ui.TypeComboBox->setCurrentIndex(1);
    ui.HostLineEdit->setText(QStringLiteral("proxy.school"));
    ui.buttonBox->button(QDialogButtonBox::Cancel)->click();
    EXPECT_EQ(QDialog::Rejected, dialog.result());
    EXPECT_EQ(0, told);
    // Compares the whole proxy, so a change of type or port counts as much as one of the host.
    EXPECT_EQ(before, QNetworkProxy::applicationProxy());
    EXPECT_FALSE(QSettings().contains(QLatin1String(kTypeKey)));
    EXPECT_FALSE(QSettings().contains(QLatin1String(kUrlKey)));
}

TEST_F(OVPreferencesDialogTest, TheStoredProxyComesBackWithoutItsPasswordAtTheNextStart)
{
    {
        // The dialog lives in its own block so that it is gone before the next start is imitated.
        OVPreferencesDialog dialog(nullptr);
        enter(dialog, true, 1, QStringLiteral("proxy.school"), 8080, QStringLiteral("teacher"),
              QStringLiteral("s3cr3t-pw"));
    }
    // A new process starts without a proxy; its main window reads the settings.
    QNetworkProxy::setApplicationProxy(QNetworkProxy(QNetworkProxy::NoProxy));
    {
        // Constructing the window is enough to load the stored proxy. The window can go again at
        // once, because the proxy it sets belongs to the process.
        std::unique_ptr<CMainWindow> window(new CMainWindow(nullptr, AppTestEnvironment::quietStartArguments()));
    }
    const QNetworkProxy proxy = QNetworkProxy::applicationProxy();
    EXPECT_EQ(QNetworkProxy::HttpProxy, proxy.type());
    EXPECT_EQ(QStringLiteral("proxy.school"), proxy.hostName());
    EXPECT_EQ(8080, proxy.port());
    // The user name comes back because it is part of the stored address; the password is not, so
    // it is empty both here and in the dialog opened below.
    EXPECT_EQ(QStringLiteral("teacher"), proxy.user());
    EXPECT_TRUE(proxy.password().isEmpty());

    OVPreferencesDialog again(nullptr);
    const Ui_PreferencesDialog& ui = again.form();
    EXPECT_TRUE(ui.EnableProxyGroupBox->isChecked());
    EXPECT_EQ(1, ui.TypeComboBox->currentIndex());
    EXPECT_EQ(QStringLiteral("proxy.school"), ui.HostLineEdit->text());
    EXPECT_EQ(8080, ui.PortSpinBox->value());
    EXPECT_EQ(QStringLiteral("teacher"), ui.UserLineEdit->text());
    EXPECT_TRUE(ui.PasswordLineEdit->text().isEmpty());
}

} // namespace
