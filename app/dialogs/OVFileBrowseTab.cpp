/*
 * Turns a path in one line edit into a file link. Typing, browsing and setInitialHREF all write to
 * that edit, and its textChanged signal passes through onTextChanged to enableOK, which tells the
 * dialog whether there is anything to accept. The radio pair drives m_copy through onCopyToggled,
 * and the dialog reads that flag to learn whether the file has to be stored as well. The form
 * struct holds plain pointers; the widgets themselves belong to the tab through Qt's parent chain.
 */
#include "OVFileBrowseTab.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QSpacerItem>
#include <QVBoxLayout>

#include "FormLayouts.h"
#include "LinkDialogPrompts.h"
#include "OVAppInfo.h"

struct Ui_FileBrowseTab {
    QVBoxLayout* vboxLayout;
    QLabel* label;
    QHBoxLayout* hboxLayout;
    QLineEdit* lineEdit;
    QPushButton* pushButton_Browse;
    QLabel* label_2;
    QHBoxLayout* hboxLayout1;
    QRadioButton* radioButton_Copy;
    QRadioButton* radioButton_Shortcut;

    void setupUi(QWidget* tab)
    {
        tab->setObjectName(QStringLiteral("FileBrowseTab"));
        tab->resize(477, 315);
        vboxLayout = NamedLayout<QVBoxLayout>("vboxLayout", 6, 9, tab);
        label = new QLabel(tab);
        label->setObjectName(QStringLiteral("label"));
        vboxLayout->addWidget(label);
        hboxLayout = NamedLayout<QHBoxLayout>("hboxLayout", 6, 0);
        lineEdit = new QLineEdit(tab);
        lineEdit->setObjectName(QStringLiteral("lineEdit"));
        lineEdit->setMinimumWidth(350);
        hboxLayout->addWidget(lineEdit);
        pushButton_Browse = new QPushButton(tab);
        pushButton_Browse->setObjectName(QStringLiteral("pushButton_Browse"));
        hboxLayout->addWidget(pushButton_Browse);
        vboxLayout->addLayout(hboxLayout);
        label_2 = new QLabel(tab);
        label_2->setObjectName(QStringLiteral("label_2"));
        vboxLayout->addWidget(label_2);
        hboxLayout1 = NamedLayout<QHBoxLayout>("hboxLayout1", 6, 0);
        // Both radio buttons have the tab as parent, which makes Qt treat them as an exclusive
        // pair: checking one unchecks the other without a button group.
        radioButton_Copy = new QRadioButton(tab);
        radioButton_Copy->setObjectName(QStringLiteral("radioButton_Copy"));
        hboxLayout1->addWidget(radioButton_Copy);
        radioButton_Shortcut = new QRadioButton(tab);
        radioButton_Shortcut->setObjectName(QStringLiteral("radioButton_Shortcut"));
        hboxLayout1->addWidget(radioButton_Shortcut);
        hboxLayout1->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
        vboxLayout->addLayout(hboxLayout1);
        vboxLayout->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding));
        retranslateUi(tab);
    }

    void retranslateUi(QWidget* tab)
    {
        tab->setWindowTitle(QString());
        label->setText(QCoreApplication::translate("FileBrowseTab", "File:"));
        pushButton_Browse->setText(QCoreApplication::translate("FileBrowseTab", "Browse"));
        label_2->setText(QCoreApplication::translate("FileBrowseTab", "Insert as:"));
        radioButton_Copy->setText(QCoreApplication::translate("FileBrowseTab", "Copy of file"));
        radioButton_Shortcut->setText(QCoreApplication::translate("FileBrowseTab", "Shortcut to file"));
    }
};

OVFileBrowseTab::OVFileBrowseTab(QWidget* parent) : Panel(parent), ui(new Ui_FileBrowseTab)
{
    ui->setupUi(this);
    connect(ui->pushButton_Browse, &QPushButton::clicked, this, &OVFileBrowseTab::onBrowseClicked);
    connect(ui->lineEdit, &QLineEdit::textChanged, this, &OVFileBrowseTab::onTextChanged);
    connect(ui->radioButton_Copy, &QRadioButton::toggled, this, &OVFileBrowseTab::onCopyToggled);
    ui->radioButton_Copy->setChecked(true);
    m_copy = true;
}

// Defined here, where Ui_FileBrowseTab is complete, because unique_ptr cannot delete a type that
// is only declared, as it is in the header.
OVFileBrowseTab::~OVFileBrowseTab() = default;

// Any path is taken unchanged: the link is opened only when the teacher
// clicks it, through the desktop's own opener.
CAtlString OVFileBrowseTab::getFinalHREF()
{
    return CAtlString(L"file://") + CAtlString(ui->lineEdit->text());
}

CAtlString OVFileBrowseTab::getTextToDisplay()
{
    const QString link = getFinalHREF();
    const int cut = qMax(link.lastIndexOf(QLatin1Char('/')), link.lastIndexOf(QLatin1Char('\\')));
    return CAtlString(link.mid(cut + 1));
}

void OVFileBrowseTab::setInitialHREF(CAtlString href)
{
    ui->lineEdit->setText(href.Mid(7));
    // An existing link opens as a shortcut, so accepting it again does not ask for another copy of
    // the file.
    ui->radioButton_Shortcut->setChecked(true);
    m_copy = false;
}

CAtlString OVFileBrowseTab::GetPathToAttachmentWeMustAdd() const
{
    return CAtlString(ui->lineEdit->text());
}

void OVFileBrowseTab::UpdateLastBrowsedDirectory(const QString& folder)
{
    OVAppInfo::updateLastBrowsedDirectory(folder);
}

void OVFileBrowseTab::onBrowseClicked()
{
    const QStringList recent = OVAppInfo::getRecentDirectoryList();
    const QString start = recent.isEmpty() ? QDir::homePath() : recent.first();
    const QStringList files = LinkDialogPrompts::current().chooseFiles(this, tr("Insert File"), start);
    // Nothing was chosen: the path and the remembered folder stay as they are.
    if (files.isEmpty())
        return;
    UpdateLastBrowsedDirectory(QFileInfo(files.first()).absolutePath());
    ui->lineEdit->setText(files.first());
}

void OVFileBrowseTab::onCopyToggled(bool on)
{
    m_copy = on;
}

void OVFileBrowseTab::onTextChanged(const QString& text)
{
    emit enableOK(!text.isEmpty());
}

void OVFileBrowseTab::showEvent(QShowEvent* event)
{
    Panel::showEvent(event);
    // The dialog's tabs share one OK button, so this tab states its condition again whenever it
    // appears. Otherwise the button would keep the state left by the tab shown before.
    emit enableOK(!ui->lineEdit->text().isEmpty());
}
