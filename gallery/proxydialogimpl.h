// The modal dialog that asks for the user name and password a proxy wants
// before a gallery download can go on; shown on the GUI thread only.
#pragma once

#include <QDialog>
#include <QString>

class QDialogButtonBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QVBoxLayout;

// The dialog's widgets: a message, two labelled fields (the second hides
// what is typed) and OK and Cancel.
class Ui_ProxyDialog
{
public:
    QVBoxLayout* verticalLayout = nullptr;
    QLabel* MessageLabel = nullptr;
    QGridLayout* gridLayout = nullptr;
    QLabel* UsernameLabel = nullptr;
    QLineEdit* UsernameLineEdit = nullptr;
    QLabel* PasswordLabel = nullptr;
    QLineEdit* PasswordLineEdit = nullptr;
    QDialogButtonBox* buttonBox = nullptr;

    void setupUi(QDialog* ProxyDialog);
    void retranslateUi(QDialog* ProxyDialog);
};

class OVProxyDialog : public QDialog
{
    Q_OBJECT
public:
    // Its texts come from the gallery's display strings.
    explicit OVProxyDialog(QWidget* parent = nullptr);

    QString username() const;
    QString password() const;

private:
    Ui_ProxyDialog m_ui;
};
