// The about box: the product, its description, licence and notices read
// from the installation, the copyright, the build version and the support
// contacts. Typing the trigger word on it runs the hidden credits.
#pragma once

#include <QDialog>

#include <memory>

struct Ui_AboutDialog;

class OVAboutDialog : public QDialog
{
    Q_OBJECT
public:
    explicit OVAboutDialog(QWidget* parent);
    ~OVAboutDialog() override;

    // The version line's text: the maker's name in the build identifier
    // gives way to the word "Version:", the build date follows.
    static QString versionText(const QString& buildVersion, const QString& buildDate);
    // The licence file for that locale: the program's documentation, then
    // the board drivers' (when installed), then the program's "en_CA" one,
    // which is taken whether it exists or not.
    static QString licenseFilePath(const QString& documentationPath, const QString& locale,
                                   const QString& boardFolder);
    // The notices beside the licence file, else in the "en_US" folder
    // beside its locale folder.
    static QString noticesFilePath(const QString& licensePath);
    // The credit lines, top to bottom.
    static QStringList creditLines();

public slots:
    void showCredits();

private:
    void fillVersion();
    void fillIcons();
    void fillTextFiles();
    void fillProductTexts();

    std::unique_ptr<Ui_AboutDialog> ui;
};
