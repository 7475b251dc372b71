// The preferences dialog: the network proxy of the whole application. OK puts
// the entered proxy in force, keeps it in the user's settings (never its
// password) and says so, so that the side panel's web pages reload through it.
#pragma once

#include <QDialog>

class QComboBox;
class QDialogButtonBox;
class QGridLayout;
class QGroupBox;
class QLabel;
class QLineEdit;
class QSpinBox;
class QTabWidget;
class QVBoxLayout;
class QWidget;

// The dialog's form.
class Ui_PreferencesDialog
{
public:
    QVBoxLayout* vboxLayout;
    QTabWidget* ProxyTab;
    QWidget* tab;
    QVBoxLayout* vboxLayout1;
    QGroupBox* EnableProxyGroupBox;
    QGridLayout* gridLayout;
    QLabel* label;
    QComboBox* TypeComboBox;
    QLabel* label_2;
    QLineEdit* HostLineEdit;
    QLabel* label_3;
    QSpinBox* PortSpinBox;
    QLabel* label_4;
    QLineEdit* UserLineEdit;
    QLabel* label_5;
    QLineEdit* PasswordLineEdit;
    QDialogButtonBox* buttonBox;

    void setupUi(QDialog* dialog);
    void retranslateUi(QDialog* dialog);
};

class OVPreferencesDialog : public QDialog
{
    Q_OBJECT
public:
    // Shows the application proxy now in force.
    explicit OVPreferencesDialog(QWidget* parent);

    const Ui_PreferencesDialog& form() const { return m_ui; }

signals:
    // The entered proxy is now the application proxy.
    void updateProxySettings();

public slots:
    // Applies the proxy, tells, stores it and closes as accepted.
    void accept() override;
    // Enables or disables the five proxy fields together.
    void slotEnableProxy(bool on);

private:
    void showProxy();

    Ui_PreferencesDialog m_ui;
};
