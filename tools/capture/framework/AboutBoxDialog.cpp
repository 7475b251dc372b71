/*
 * Builds the about box as four pages on a tab widget above an OK button, and runs it modally from
 * a static entry point. The pages are created and filled while the dialog is constructed, so the
 * files they show are read before it appears. A hidden page leaves the tabs but stays alive, so it
 * can be shown again.
 */
#include "AboutBoxDialog.h"

#include "AboutTabWidget.h"

#include <QDialogButtonBox>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

CAboutBoxDialog::CAboutBoxDialog(QWidget* parent, const QString& windowTitle, const QString& appTitle,
                                 const QString& description, const QString& installPath)
    : QDialog(nullptr), m_tabs(nullptr), m_description(nullptr), m_license(nullptr), m_intellect(nullptr),
      m_technical(nullptr), m_okButton(nullptr)
{
    setupDialog(parent, windowTitle, appTitle, description, installPath);
}

void CAboutBoxDialog::setupDialog(QWidget* parent, const QString& windowTitle, const QString& appTitle,
                                  const QString& description, const QString& installPath)
{
    setWindowTitle(windowTitle);
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    QVBoxLayout* layout = new QVBoxLayout(this);
    // The layout holds the dialog at its size hint, so the user cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    m_tabs = new QTabWidget(this);

    // The second argument only supplies an icon; the pages get their Qt parent from addTab below,
    // and the dialog then deletes them. The install path goes in before the setup call because the
    // licence and intellectual property setups read their files at once.
    m_description = new AboutTabWidget(appTitle, parent);
    m_description->setAppInstallPath(installPath);
    m_description->descriptionSetup(description);

    // The empty title leaves this page without header and warning; setting the title afterwards
    // stores it but creates no header.
    m_license = new AboutTabWidget(QString(), nullptr);
    m_license->setAppInstallPath(installPath);
    m_license->setAppTitleQStr(appTitle);
    m_license->licenseSetup(windowTitle);

    m_intellect = new AboutTabWidget(appTitle, parent);
    m_intellect->setAppInstallPath(installPath);
    m_intellect->intellectSetup(windowTitle);

    m_technical = new AboutTabWidget(appTitle, parent);
    m_technical->setAppInstallPath(installPath);
    m_technical->technicalSetup();

    m_tabs->addTab(m_description, tr("Description"));
    m_tabs->addTab(m_license, tr("License"));
    m_tabs->addTab(m_intellect, tr("Intellectual Property"));
    m_tabs->addTab(m_technical, tr("Technical Support"));

    QDialogButtonBox* buttons = new QDialogButtonBox(Qt::Horizontal, this);
    m_okButton = buttons->addButton(QDialogButtonBox::Ok);
    layout->addWidget(m_tabs);
    layout->addWidget(buttons);
    connect(m_okButton, &QPushButton::clicked, this, &CAboutBoxDialog::on_okButton_clicked);
}

void CAboutBoxDialog::setTabVisible(AboutTabWidget* page, int index, const QString& title, bool visible)
{
    // indexOf gives -1 for a page that is not in the tabs, so repeating a call changes nothing.
    // removeTab does not delete the page, which lets the same pointer be inserted again.
    int at = m_tabs->indexOf(page);
    if (visible && at < 0)
        m_tabs->insertTab(index, page, title);
    else if (!visible && at >= 0)
        m_tabs->removeTab(at);
}

void CAboutBoxDialog::setDescriptionTabVisible(bool visible)
{
    setTabVisible(m_description, 0, tr("Description"), visible);
}

void CAboutBoxDialog::setLicenseTabVisible(bool visible)
{
    setTabVisible(m_license, 1, tr("License"), visible);
}

void CAboutBoxDialog::setIntellectTabVisible(bool visible)
{
    setTabVisible(m_intellect, 2, tr("Intellectual Property"), visible);
}

void CAboutBoxDialog::setTechnicalTabVisible(bool visible)
{
    setTabVisible(m_technical, 3, tr("Technical Support"), visible);
}

void CAboutBoxDialog::on_okButton_clicked()
{
    close();
}

bool CAboutBoxQt::LaunchAboutBox(QWidget* parent, const QString& windowTitle, const QString& appTitle,
                                 const QString& description, const QString& installPath)
{
    CAboutBoxDialog dialog(parent, windowTitle, appTitle, description, installPath);
    return dialog.exec() != 0;
}
