// Asks where a theme from the gallery goes: all pages, all pages of the
// current group, or the current page only.
#pragma once

#include <QDialog>

class QDialogButtonBox;
class QLabel;
class QRadioButton;

// The dialog's form.
class Ui_UseThemeDialog
{
public:
    QLabel* label;
    QRadioButton* radiobtnOnAllGroups;
    QRadioButton* radiobtnOnCurrentGroup;
    QRadioButton* radiobtnCurrentPage;
    QDialogButtonBox* buttonBox;

    void setupUi(QDialog* dialog);
    void retranslateUi(QDialog* dialog);
};

class OVUseThemeDialog : public QDialog
{
    Q_OBJECT
public:
    explicit OVUseThemeDialog(QWidget* parent);

    // The scope chosen when the dialog was accepted (an eThemeScope value):
    // 3 all pages, 2 the current group's pages, 1 the current page; 0 until
    // it is accepted, or when no choice was checked.
    int getThemeScope() const { return m_scope; }
    // The radio button of a scope, null for any other value.
    QRadioButton* choice(int scope) const;
    const Ui_UseThemeDialog& form() const { return m_ui; }

public slots:
    void accept() override;

private:
    Ui_UseThemeDialog m_ui;
    int m_scope = 0;
};
