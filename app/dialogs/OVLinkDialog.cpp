/*
 * Lets the user choose a link on one of four tabs and collects the answer when the dialog is
 * accepted. Each tab is a Panel: it takes an existing link through setInitialHREF, reports through
 * enableOK whether it can be accepted, and hands back address and text on OK. The tab buttons
 * decide which panel the stack shows, and that panel alone supplies the result. The answer stays
 * in m_link, m_text, m_launch and m_removeLink, and NeedToAddFileToAttachments tells whether a
 * file has to be copied too.
 */
#include "OVLinkDialog.h"

#include <QCoreApplication>
#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpacerItem>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "AnnotationFactory.h"
#include "FormLayouts.h"
#include "LinkDialogPrompts.h"
#include "OVAppInfo.h"
#include "OVAttachmentTab.h"
#include "OVContextHelp.h"
#include "OVFileBrowseTab.h"
#include "OVPageTab.h"
#include "OVWebTab.h"
#include "orvelfileutils.h"

struct Ui_LinkDialog {
    QVBoxLayout* vboxLayout;
    QHBoxLayout* hboxLayout;
    QGroupBox* groupBox_2;
    QVBoxLayout* vboxLayout1;
    QVBoxLayout* vboxLayout2;
    QToolButton* pushButton_13;
    QToolButton* pushButton_14;
    QToolButton* pushButton_15;
    QToolButton* pushButton_16;
    QStackedWidget* stackedWidget;
    QWidget* page_3;
    QWidget* page_4;
    QGroupBox* groupBox;
    QVBoxLayout* vboxLayout3;
    QHBoxLayout* hboxLayout1;
    QLabel* label;
    QRadioButton* radioButton_Corner;
    QRadioButton* radioButton_Object;
    QHBoxLayout* hboxLayout2;
    QPushButton* pushButton_RemoveLink;
    QPushButton* pushButton_OK;
    QPushButton* pushButton_Cancel;
    QPushButton* pushButton_Help;

    // Adds the button to vboxLayout2, so that layout has to exist before the first call. The fixed
    // size keeps the tab buttons alike whatever icon and caption fillTabButton puts in them.
    QToolButton* tabButton(QWidget* parent, const char* name)
    {
        auto* button = new QToolButton(parent);
        button->setObjectName(QString::fromLatin1(name));
        button->setFixedSize(191, 81);
        button->setFocusPolicy(Qt::StrongFocus);
        button->setCheckable(true);
        button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        button->setAutoRaise(true);
        vboxLayout2->addWidget(button);
        return button;
    }

    static QPushButton* push(QWidget* parent, QHBoxLayout* layout, const char* name)
    {
        auto* button = new QPushButton(parent);
        button->setObjectName(QString::fromLatin1(name));
        // Push buttons in a dialog are auto-default in Qt, which lets Enter press the one that has
        // the focus. Turning this off leaves Enter to OK, for which setupUi turns it on again.
        button->setAutoDefault(false);
        layout->addWidget(button);
        return button;
    }

    void setupUi(QDialog* dialog)
    {
        dialog->setObjectName(QStringLiteral("LinkDialog"));
        dialog->resize(755, 428);
        vboxLayout = NamedLayout<QVBoxLayout>("vboxLayout", 6, 9);
        dialog->setLayout(vboxLayout);
        hboxLayout = NamedLayout<QHBoxLayout>("hboxLayout", 0, 0);
        groupBox_2 = new QGroupBox(dialog);
        groupBox_2->setObjectName(QStringLiteral("groupBox_2"));
        groupBox_2->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        vboxLayout1 = NamedLayout<QVBoxLayout>("vboxLayout1", 0, 0);
        groupBox_2->setLayout(vboxLayout1);
        vboxLayout2 = NamedLayout<QVBoxLayout>("vboxLayout2", 0, 0);
        vboxLayout1->addLayout(vboxLayout2);
        pushButton_13 = tabButton(groupBox_2, "pushButton_13");
        pushButton_14 = tabButton(groupBox_2, "pushButton_14");
        pushButton_15 = tabButton(groupBox_2, "pushButton_15");
        pushButton_16 = tabButton(groupBox_2, "pushButton_16");
        pushButton_13->setChecked(true);
        hboxLayout->addWidget(groupBox_2);
        stackedWidget = new QStackedWidget(dialog);
        stackedWidget->setObjectName(QStringLiteral("stackedWidget"));
        // Two empty pages take indexes 0 and 1, so the panels added by the constructor start at
        // index 2. Later switching goes by widget pointer and does not depend on these numbers.
        page_3 = new QWidget();
        page_3->setObjectName(QStringLiteral("page_3"));
        stackedWidget->addWidget(page_3);
        page_4 = new QWidget();
        page_4->setObjectName(QStringLiteral("page_4"));
        stackedWidget->addWidget(page_4);
        hboxLayout->addWidget(stackedWidget);
        vboxLayout->addLayout(hboxLayout);

        groupBox = new QGroupBox(dialog);
        groupBox->setObjectName(QStringLiteral("groupBox"));
        vboxLayout3 = NamedLayout<QVBoxLayout>("vboxLayout3", 6, 9);
        groupBox->setLayout(vboxLayout3);
        hboxLayout1 = NamedLayout<QHBoxLayout>("hboxLayout1", 6, 0);
        vboxLayout3->addLayout(hboxLayout1);
        label = new QLabel(groupBox);
        label->setObjectName(QStringLiteral("label"));
        hboxLayout1->addWidget(label);
        radioButton_Corner = new QRadioButton(groupBox);
        radioButton_Corner->setObjectName(QStringLiteral("radioButton_Corner"));
        hboxLayout1->addWidget(radioButton_Corner);
        radioButton_Object = new QRadioButton(groupBox);
        radioButton_Object->setObjectName(QStringLiteral("radioButton_Object"));
        hboxLayout1->addWidget(radioButton_Object);
        hboxLayout1->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
        vboxLayout->addWidget(groupBox);

        hboxLayout2 = NamedLayout<QHBoxLayout>("hboxLayout2", 6, 9);
        pushButton_RemoveLink = push(dialog, hboxLayout2, "pushButton_RemoveLink");
        // The expanding spacer keeps Remove Link at the left edge and pushes the other buttons to
        // the right.
        hboxLayout2->addItem(new QSpacerItem(170, 26, QSizePolicy::Expanding, QSizePolicy::Minimum));
        pushButton_OK = push(dialog, hboxLayout2, "pushButton_OK");
        pushButton_OK->setAutoDefault(true);
        pushButton_OK->setDefault(true);
        pushButton_Cancel = push(dialog, hboxLayout2, "pushButton_Cancel");
        pushButton_Help = push(dialog, hboxLayout2, "pushButton_Help");
        vboxLayout->addLayout(hboxLayout2);

        retranslateUi(dialog);
        QObject::connect(pushButton_Cancel, &QPushButton::clicked, dialog, &QDialog::reject);
        stackedWidget->setCurrentIndex(0);
    }

    void retranslateUi(QDialog* dialog)
    {
        dialog->setWindowTitle(QCoreApplication::translate("LinkDialog", "Insert Link"));
        groupBox_2->setTitle(QString());
        groupBox->setTitle(QString());
        label->setText(QCoreApplication::translate("LinkDialog", "Launch by clicking:"));
        radioButton_Corner->setText(QCoreApplication::translate("LinkDialog", "Corner icon"));
        radioButton_Object->setText(QCoreApplication::translate("LinkDialog", "Object"));
        pushButton_RemoveLink->setText(QCoreApplication::translate("LinkDialog", "Remove Link"));
        pushButton_OK->setText(QCoreApplication::translate("LinkDialog", "OK"));
        pushButton_Cancel->setText(QCoreApplication::translate("LinkDialog", "Cancel"));
        pushButton_Help->setText(QCoreApplication::translate("LinkDialog", "Help"));
    }
};

namespace {

// An icon above a text, filling a tab button.
void fillTabButton(QToolButton* button, const QString& text, const QString& icon)
{
    // Picture and caption are labels laid out inside the button, whose own text and icon stay
    // unset. Such labels ignore mouse presses, so a click on them still reaches the button.
    auto* layout = new QVBoxLayout(button);
    auto* picture = new QLabel(button);
    picture->setPixmap(OVAppInfo::getResource<QPixmap>(icon));
    picture->setAlignment(Qt::AlignBottom | Qt::AlignHCenter);
    auto* caption = new QLabel(text, button);
    caption->setAlignment(Qt::AlignTop | Qt::AlignHCenter);
    layout->addWidget(picture);
    layout->addWidget(caption);
}

bool isAttachmentLink(const CAtlString& link)
{
    return QString(link).left(18).compare(QStringLiteral("file://attachments"), Qt::CaseInsensitive) == 0;
}

} // namespace

OVLinkDialog::OVLinkDialog(CAtlString& link, const boost::shared_ptr<IFoliosetDocument>& document, int launch,
                           bool flag, QWidget* parent)
    : QDialog(parent), m_link(link), m_document(document), ui(new Ui_LinkDialog)
{
    (void)flag;
    ui->setupUi(this);
    fillTabButton(ui->pushButton_13, tr("Web Page"), QStringLiteral("link_web_24X24.png"));
    fillTabButton(ui->pushButton_14, tr("Page in this File"), QStringLiteral("link_page_24X24.png"));
    fillTabButton(ui->pushButton_15, tr("File on this Computer"), QStringLiteral("link_fileBrowse_24x24.png"));
    fillTabButton(ui->pushButton_16, tr("Current Attachments"), QStringLiteral("link_attachment_24X24.png"));
    // Checkable tool buttons do not exclude each other by themselves. The group does that and also
    // gives one click signal for all the tabs.
    m_buttons = new QButtonGroup(this);
    m_buttons->setExclusive(true);
    for (QToolButton* button : {ui->pushButton_13, ui->pushButton_14, ui->pushButton_15, ui->pushButton_16})
        m_buttons->addButton(button);
    (launch != 0 ? ui->radioButton_Object : ui->radioButton_Corner)->setChecked(true);

    m_web = new OVWebTab(ui->stackedWidget);
    ui->stackedWidget->addWidget(m_web);
    // The web panel is the starting tab and stays current when there is no usable initial link.
    showPanel(m_web);
    m_file = new OVFileBrowseTab(ui->stackedWidget);
    ui->stackedWidget->addWidget(m_file);
    m_page = new OVPageTab(ui->stackedWidget);
    ui->stackedWidget->addWidget(m_page);
    m_attachment = new OVAttachmentTab(ui->stackedWidget);
    ui->stackedWidget->addWidget(m_attachment);
    // The panels all drive the one OK button and the last signal wins, so a panel has to repeat
    // its state when shown, as OVFileBrowseTab does. Connecting before the initial link is set
    // lets the button follow signals that setInitialHREF causes.
    for (Panel* panel : std::initializer_list<Panel*>{m_web, m_page, m_file, m_attachment})
        connect(panel, &Panel::enableOK, ui->pushButton_OK, &QWidget::setEnabled);
    // A double click on an attachment takes the same path as OK.
    connect(m_attachment, &OVAttachmentTab::doubleClick, this, &OVLinkDialog::onOkClicked);

    // The page and attachment panels get the document before ShowCorrectPanelWithInitialLink may
    // hand one of them a link.
    InitSwitchablePanels(document);

    connect(m_buttons, QOverload<QAbstractButton*>::of(&QButtonGroup::buttonClicked), this,
            &OVLinkDialog::onTabChanged);
    connect(ui->pushButton_OK, &QPushButton::clicked, this, &OVLinkDialog::onOkClicked);
    connect(ui->pushButton_Cancel, &QPushButton::clicked, this, &OVLinkDialog::onCancelClicked);
    connect(ui->pushButton_RemoveLink, &QPushButton::clicked, this, &OVLinkDialog::onRemoveLinkClicked);
    connect(ui->pushButton_Help, &QPushButton::clicked, this, &OVLinkDialog::onHelpClicked);
    // Without an initial link there is nothing to remove.
    ui->pushButton_RemoveLink->setEnabled(!m_link.IsEmpty());
    ShowCorrectPanelWithInitialLink();
}

OVLinkDialog::~OVLinkDialog() = default;

void OVLinkDialog::InitSwitchablePanels(const boost::shared_ptr<IFoliosetDocument>& document)
{
    m_attachment->InitWithDocument(document);
    m_page->InitWithDocument(document);
}

// Keeps m_current in step with the page the stack shows; switching the stack directly would leave
// it behind.
void OVLinkDialog::showPanel(Panel* panel)
{
    ui->stackedWidget->setCurrentWidget(panel);
    m_current = panel;
}

void OVLinkDialog::ShowCorrectPanelWithInitialLink()
{
    tagLINK_TYPE kind = LINK_TYPE_URL;
    // An empty link, or one whose type cannot be found, leaves the web tab as the constructor set
    // it, with no initial address.
    if (m_link.IsEmpty() || FindFSLinkType(m_link, kind) != S_OK)
        return;
    // The page tab is the preset and remains for every kind that is neither a URL nor a file.
    Panel* panel = m_page;
    QAbstractButton* button = ui->pushButton_14;
    if (kind == LINK_TYPE_URL) {
        panel = m_web;
        button = ui->pushButton_13;
    } else if (kind == LINK_TYPE_FILE && isAttachmentLink(m_link)) {
        // Attachment links are file links too, so this case has to come before the plain file
        // case; otherwise they would open in the browse tab as a path.
        panel = m_attachment;
        button = ui->pushButton_16;
    } else if (kind == LINK_TYPE_FILE) {
        panel = m_file;
        button = ui->pushButton_15;
    }
    // Checking a button from code does not emit the group's buttonClicked, so onTabChanged does
    // not run and the panel has to be switched here as well.
    button->setChecked(true);
    showPanel(panel);
    panel->setInitialHREF(m_link);
}

void OVLinkDialog::onTabChanged(QAbstractButton* button)
{
    if (button == ui->pushButton_13)
        showPanel(m_web);
    else if (button == ui->pushButton_14)
        showPanel(m_page);
    else if (button == ui->pushButton_15)
        showPanel(m_file);
    else if (button == ui->pushButton_16)
        showPanel(m_attachment);
}

void OVLinkDialog::onOkClicked()
{
    // Taken from the stack itself. The cast gives null for the plain widgets page_3 and page_4,
    // and OK then does nothing.
    m_current = qobject_cast<Panel*>(ui->stackedWidget->currentWidget());
    if (!m_current)
        return;
    m_link = m_current->getFinalHREF();
    m_text = m_current->getTextToDisplay();
    // The web tab is the only one whose answer is refused here. The dialog stays open for a
    // correction, with m_launch and m_removeLink unchanged.
    if (m_current == m_web && m_web->InvalidURL()) {
        LinkDialogPrompts::current().warning(
            tr("Please enter a valid URL.  URLs should have the format http://address."));
        return;
    }
    m_removeLink = false;
    // Corner is 0 and object is 1. The constructor takes any nonzero launch as object, so a 2
    // passed in comes back as 1.
    m_launch = ui->radioButton_Corner->isChecked() ? 0 : 1;
    accept();
}

void OVLinkDialog::onCancelClicked()
{
    reject();
}

void OVLinkDialog::onRemoveLinkClicked()
{
    m_link.Empty();
    m_text.Empty();
    m_launch = 0;
    // Removal ends in accept() like OK does; this flag is what marks the empty link as a request
    // to remove the old one.
    m_removeLink = true;
    accept();
}

void OVLinkDialog::onHelpClicked()
{
    OVContextHelp::displayHelpTopic(OVContextHelp::LinkObject);
}

bool OVLinkDialog::NeedToAddFileToAttachments(COrvelFilePath& path)
{
    // Removal is tested first because Remove Link can be pressed while the file tab is showing
    // with "Copy of file" chosen. When the result is false, path is left untouched.
    if (m_removeLink || ui->stackedWidget->currentWidget() != m_file || !m_file->IsAttachment())
        return false;
    path = COrvelFilePath(m_file->GetPathToAttachmentWeMustAdd());
    return true;
}
