// The capture tool's about box: description, licence, intellectual
// property and technical support on four tabs.
#pragma once

#include <QDialog>

class AboutTabWidget;
class QPushButton;
class QTabWidget;

class CAboutBoxDialog : public QDialog
{
    Q_OBJECT
public:
    // parent only lends its icon to the pages; the dialog has no parent.
    CAboutBoxDialog(QWidget* parent, const QString& windowTitle, const QString& appTitle, const QString& description,
                    const QString& installPath);

    void setDescriptionTabVisible(bool visible);
    void setLicenseTabVisible(bool visible);
    void setIntellectTabVisible(bool visible);
    void setTechnicalTabVisible(bool visible);

    QTabWidget* tabWidget() const { return m_tabs; }
    AboutTabWidget* descriptionPage() const { return m_description; }
    AboutTabWidget* licensePage() const { return m_license; }
    AboutTabWidget* intellectPage() const { return m_intellect; }
    AboutTabWidget* technicalPage() const { return m_technical; }
    QPushButton* okButton() const { return m_okButton; }

public slots:
    void on_okButton_clicked();

private:
    void setupDialog(QWidget* parent, const QString& windowTitle, const QString& appTitle, const QString& description,
                     const QString& installPath);
    void setTabVisible(AboutTabWidget* page, int index, const QString& title, bool visible);

    QTabWidget* m_tabs;
    AboutTabWidget* m_description;
    AboutTabWidget* m_license;
    AboutTabWidget* m_intellect;
    AboutTabWidget* m_technical;
    QPushButton* m_okButton;
};

class CAboutBoxQt
{
public:
    // Runs the about box modally; true when it was accepted. appTitle must
    // not be empty.
    static bool LaunchAboutBox(QWidget* parent, const QString& windowTitle, const QString& appTitle,
                               const QString& description, const QString& installPath);
};
