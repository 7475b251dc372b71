/*
 * Puts a row of controls above the page-group window and adds groups to the current document.
 * onDocumentChanged stores the document and hands it to that window; addNewGroup works on the same
 * stored pointer, so it has an effect only once a document has arrived. The group and its page are
 * made through the document's two controllers, and the window is then asked to show the result.
 */
#include "OVGroupView.h"

#include "AutoUndoCommand.h"
#include "IFoliosetDocument.h"
#include "IGroupListController.h"
#include "IPageListController.h"
#include "OVAppInfo.h"
#include "PageGroupWnd.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

const tagUNDOREDOTYPE kAddPageGroupUndo = tagUNDOREDOTYPE(82);
// After the last group.
const unsigned kAppendIndex = 0xFFFFFFFFu;

} // namespace

void Ui_GroupView::setupUi(QWidget* form)
{
    // A name that the form already has is kept.
    if (form->objectName().isEmpty())
        form->setObjectName(QStringLiteral("GroupView"));
    form->resize(492, 361);
    vboxLayout = new QVBoxLayout(form);
    vboxLayout->setSpacing(6);
    vboxLayout->setContentsMargins(9, 9, 9, 9);
    vboxLayout->setObjectName(QStringLiteral("vboxLayout"));
    hboxLayout = new QHBoxLayout();
    hboxLayout->setSpacing(6);
    hboxLayout->setContentsMargins(0, 0, 0, 0);
    hboxLayout->setObjectName(QStringLiteral("hboxLayout"));
    AddGroupButton = new QPushButton(form);
    AddGroupButton->setObjectName(QStringLiteral("AddGroupButton"));
    // The fixed size leaves the spare width of the row to the hint label beside it.
    AddGroupButton->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    hboxLayout->addWidget(AddGroupButton);
    label = new QLabel(form);
    label->setObjectName(QStringLiteral("label"));
    label->setAlignment(Qt::AlignCenter);
    hboxLayout->addWidget(label);
    CloseToolButton = new QToolButton(form);
    CloseToolButton->setObjectName(QStringLiteral("CloseToolButton"));
    CloseToolButton->setIconSize(QSize(24, 24));
    CloseToolButton->setAutoRaise(true);
    hboxLayout->addWidget(CloseToolButton);
    vboxLayout->addLayout(hboxLayout);
    PageGroupWnd = new CPageGroupWnd(form);
    PageGroupWnd->setObjectName(QStringLiteral("PageGroupWnd"));
    vboxLayout->addWidget(PageGroupWnd);
    retranslateUi(form);
}

void Ui_GroupView::retranslateUi(QWidget* form)
{
    const char* context = "GroupView";
    form->setWindowTitle(QCoreApplication::translate(context, "Form"));
    AddGroupButton->setText(QCoreApplication::translate(context, "Add Group"));
    label->setText(QCoreApplication::translate(context, "Hint: Edit your groups by using drag and drop"));
    CloseToolButton->setText(QCoreApplication::translate(context, "..."));
}

OVGroupView::OVGroupView(QWidget* parent) : QWidget(parent)
{
    m_ui.setupUi(this);
    connect(m_ui.AddGroupButton, &QPushButton::clicked, this, &OVGroupView::addNewGroup);
    // With an icon set, the tool button shows the icon alone; the "..." text from retranslateUi
    // appears only if the pixmap is null.
    m_ui.CloseToolButton->setIcon(OVAppInfo::getResource<QPixmap>(QStringLiteral("screencurtain_closebutton.png")));
    m_ui.CloseToolButton->resize(24, 24);
    connect(m_ui.CloseToolButton, &QToolButton::clicked, this, &OVGroupView::closeView);
    // Signal connected to signal: a request from the page-group window leaves the editor just as
    // the close button does.
    connect(m_ui.PageGroupWnd, &CPageGroupWnd::notifyCloseView, this, &OVGroupView::closeView);
}

void OVGroupView::onDocumentChanged(IFoliosetDocumentPtr document)
{
    // Null is stored too, which makes addNewGroup do nothing until the next document, but it is
    // not passed on to the page-group window.
    m_document = document;
    if (document)
        m_ui.PageGroupWnd->currentDocumentChanged(document);
}

void OVGroupView::addNewGroup()
{
    if (!m_document)
        return;
    boost::shared_ptr<IGroupListController> groups = m_document->GetGroupListController();
    boost::shared_ptr<IPageListController> pages = m_document->GetPageListController();
    // Checked before the undo command is opened, so a missing controller returns without starting
    // one.
    if (!groups || !pages)
        return;
    const CAtlString title(tr("Untitled"));
    // The guard finishes the command also when a step throws.
    CAutoUndoCommand command(m_document.get(), kAddPageGroupUndo, POINTER_ID(-1), 0);
    const tagGROUPID group = groups->AddGroup(title, kAppendIndex);
    // No group was made, so there is nothing to put a page in; the guard still finishes the
    // command on this return.
    if (group.IsEmpty())
        return;
    pages->AddPageWithGroup(group, 0, true);
    // Brought into view first, so that the title opened for typing is on screen.
    m_ui.PageGroupWnd->EnsureGroupVisible(group);
    m_ui.PageGroupWnd->startGroupTitleEditing(group);
}
