// One page of the about box: a header with the window's icon and the
// product's title, and the page's own text, licence files or contacts.
#pragma once

#include <QString>
#include <QWidget>

class QGridLayout;
class QLabel;
class QTextEdit;
class QVBoxLayout;

class AboutTabWidget : public QWidget
{
    Q_OBJECT
public:
    // An empty title makes a page without header and warning.
    AboutTabWidget(QString title, QWidget* window);

    void setAppInstallPath(const QString& path);
    void setAppTitleQStr(const QString& title);
    QString appInstallPath() const { return m_installPath; }

    void descriptionSetup(QString text);
    void licenseSetup(QString messageTitle);
    void intellectSetup(QString messageTitle);
    void technicalSetup();

    // Loads installPath/<locale>/baseName.extension, falling back to en_US,
    // into the view; a missing file leaves the view as it was.
    void displayFile(QString baseName, QString extension, QTextEdit* view, QString messageTitle);
    bool licensesFolderExistsInRegistry(QString&) { return false; }

    QLabel* subtitleLabel() const { return m_subtitleLabel; }
    QTextEdit* textView() const { return m_textView; }

private:
    void init(const QString& title);
    // The page of the licence and intellectual property: header, file view
    // and warning; gives the file view.
    QTextEdit* makeFilePage();

    QWidget* m_window;
    QGridLayout* m_headerLayout;
    QVBoxLayout* m_titleColumn;
    QLabel* m_iconLabel;
    QLabel* m_titleLabel;
    QLabel* m_subtitleLabel;
    QLabel* m_warningLabel;
    QString m_warningText;
    QString m_installPath;
    QString m_appTitle;
    QTextEdit* m_textView;
};
