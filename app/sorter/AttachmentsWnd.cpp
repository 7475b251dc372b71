#include "AttachmentsWnd.h"

#include "AttachmentsTableView.h"
#include "FoliosetNotifier.h"
#include "IAttachmentsController.h"
#include "IFoliosetDocument.h"
#include "OVAppInfo.h"
#include "QMimeDataUtils.h"
#include "makevalidhyperlink.h"

#include <QCheckBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QProgressDialog>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

AttachmentsWnd::FileChooser& fileChooser()
{
    static AttachmentsWnd::FileChooser instance;
    return instance;
}

CAtlString toAtl(const QString& text)
{
    return CAtlString(text.toStdWString().c_str());
}

} // namespace

void AttachmentsWnd::setFileChooser(const FileChooser& chooser)
{
    fileChooser() = chooser;
}

AttachmentsWnd::AttachmentsWnd(QWidget* parent) : QWidget(parent), m_list(new AttachmentsTableView(this))
{
    QPushButton* insert = new QPushButton(tr("Insert..."), this);
    QMenu* menu = new QMenu(this);
    menu->addAction(tr("Insert Copy of File"), this, &AttachmentsWnd::insertFile);
    menu->addAction(tr("Insert Shortcut To File"), this, &AttachmentsWnd::insertShortcutToFile);
    menu->addAction(tr("Insert Hyperlink"), this, &AttachmentsWnd::insertHyperlink);
    insert->setMenu(menu);
    m_autoHide = new QCheckBox(tr("Auto-hide"), this);

    m_layout = new QVBoxLayout(this);
    m_layout->addWidget(m_list);
    QHBoxLayout* buttons = new QHBoxLayout;
    buttons->addWidget(insert, 0, Qt::AlignRight);
    m_layout->addLayout(buttons);
    QHBoxLayout* box = new QHBoxLayout;
    box->addWidget(m_autoHide, 0, Qt::AlignLeft);
    m_layout->addLayout(box);

    connect(this, &AttachmentsWnd::CurrentDocumentChanged, m_list, &AttachmentsTableView::SlotCurrentDocumentChanged);
    connect(m_autoHide, &QCheckBox::stateChanged, this, &AttachmentsWnd::autoHideSideTab);
}

AttachmentsWnd::~AttachmentsWnd()
{
    // The document may outlive the tab and must not call into it.
    unRegisterListeners();
    delete m_progress;
}

void AttachmentsWnd::SlotCurrentDocumentChanged(const IFoliosetDocumentPtr& pDoc)
{
    unRegisterListeners();
    m_document = pDoc;
    if (CFoliosetNotifier* n = pDoc ? pDoc->GetNotifier() : nullptr) {
        m_addedListener = n->AttachmentAdded.addEventListener(
            [this](tagATTACHMENT_ID id, const POINTER_ID&) { onAttachmentAdded(id); }, ListenerPriority::Normal);
        m_deletedListener = n->AttachmentDeleted.addEventListener(
            [this](tagATTACHMENT_ID id, const POINTER_ID&) { onAttachmentDeleted(id); }, ListenerPriority::Normal);
        m_listenedDocument = pDoc;
    }
    emit CurrentDocumentChanged(pDoc);
    m_list->resetTotalAttachments();
    m_list->onNumberOfAttachmentsChanged();
}

void AttachmentsWnd::unRegisterListeners()
{
    if (CFoliosetNotifier* n = m_listenedDocument ? m_listenedDocument->GetNotifier() : nullptr) {
        n->AttachmentAdded.removeEventListener(m_addedListener);
        n->AttachmentDeleted.removeEventListener(m_deletedListener);
    }
    m_addedListener = m_deletedListener = -1;
    m_listenedDocument.reset();
}

void AttachmentsWnd::onAttachmentAdded(tagATTACHMENT_ID)
{
    m_list->onNumberOfAttachmentsChanged();
}

void AttachmentsWnd::onAttachmentDeleted(tagATTACHMENT_ID)
{
    m_list->onNumberOfAttachmentsChanged();
}

HRESULT AttachmentsWnd::runSpecifiedAttachment(tagATTACHMENT_ID id)
{
    return m_list->runSpecifiedAttachment(id);
}

void AttachmentsWnd::onNumberOfAttachmentsChanged()
{
    m_list->onNumberOfAttachmentsChanged();
}

void AttachmentsWnd::autoHideSlot(bool on)
{
    m_autoHide->setChecked(on);
}

// ---- Inserting ----------------------------------------------------------------------

void AttachmentsWnd::insertFile()
{
    insertPaths(tr("Insert Copy of File"), false);
}

void AttachmentsWnd::insertShortcutToFile()
{
    insertPaths(tr("Insert File Shortcut"), true);
}

void AttachmentsWnd::insertPaths(const QString& title, bool asShortcut)
{
    const QString folder = OVAppInfo::getLastBrowsedDirectory();
    const QStringList files = fileChooser() ? fileChooser()(this, title, folder)
                                            : QFileDialog::getOpenFileNames(this, title, folder,
                                                                            MimeUtils::getAllFilesFilterString());
    boost::shared_ptr<IAttachmentsController> controller =
        m_document ? m_document->GetAttachmentsController() : nullptr;
    showProgressDialog(files.size());
    for (int i = 0; controller && i < files.size(); ++i) {
        // One file a call, so that each prompt concerns that file alone.
        CAtlArray<COrvelFilePath> one;
        one.Add(COrvelFilePath(toAtl(files[i])));
        controller->AddThesePaths(one, asShortcut);
        if (m_progress)
            m_progress->setValue(i + 1);
    }
    deleteProgressDialog(files.size());
    if (!files.isEmpty())
        OVAppInfo::updateLastBrowsedDirectory(QFileInfo(files.first()).absolutePath());
}

void AttachmentsWnd::showProgressDialog(int count)
{
    delete m_progress;
    m_progress = new QProgressDialog;
    m_progress->setWindowModality(Qt::ApplicationModal);
    m_progress->setAutoClose(true);
    m_progress->setAutoReset(true);
    m_progress->setMinimumDuration(1000);
    m_progress->setRange(0, count);
    m_progress->setLabelText(tr("Loading Attachments"));
    m_progress->setVisible(true);
}

void AttachmentsWnd::deleteProgressDialog(int value)
{
    if (!m_progress)
        return;
    m_progress->setValue(value);
    m_progress->close();
    delete m_progress;
    m_progress = nullptr;
}

void AttachmentsWnd::insertHyperlink()
{
    m_url.clear();
    m_anchor.clear();
    QWidget* window = new QWidget(nullptr, Qt::Window);
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->setWindowTitle(tr("Insert Hyperlink"));
    window->setWindowModality(Qt::ApplicationModal);
    QGridLayout* grid = new QGridLayout(window);
    m_nameField = new QLineEdit(window);
    m_urlField = new QLineEdit(window);
    grid->addWidget(new QLabel(tr("<b>Display Name:</b>"), window), 0, 0);
    grid->addWidget(m_nameField, 0, 1);
    grid->addWidget(new QLabel(tr("<b>Url:</b>"), window), 1, 0);
    grid->addWidget(m_urlField, 1, 1);
    QGridLayout* buttons = new QGridLayout;
    QPushButton* ok = new QPushButton(tr("Ok"), window);
    QPushButton* cancel = new QPushButton(tr("Cancel"), window);
    buttons->addWidget(ok, 0, 1);
    buttons->addWidget(cancel, 0, 3);
    grid->addLayout(buttons, 2, 1);
    connect(m_nameField, &QLineEdit::textChanged, this, &AttachmentsWnd::setAnchor);
    connect(m_urlField, &QLineEdit::textChanged, this, &AttachmentsWnd::setUrl);
    connect(ok, &QPushButton::clicked, this, &AttachmentsWnd::insertItem);
    connect(cancel, &QPushButton::clicked, window, &QWidget::close);
    // A window closed and gone leaves no field behind.
    connect(window, &QObject::destroyed, this, [this, window] {
        if (m_hyperlinkWindow == window) {
            m_hyperlinkWindow = nullptr;
            m_nameField = m_urlField = nullptr;
        }
    });
    m_hyperlinkWindow = window;
    window->show();
}

void AttachmentsWnd::setAnchor()
{
    if (m_nameField)
        m_anchor = m_nameField->text();
}

void AttachmentsWnd::setUrl()
{
    if (m_urlField)
        m_url = m_urlField->text();
}

void AttachmentsWnd::insertItem()
{
    CAtlString valid = toAtl(m_url);
    const bool accepted = MakeValidHyperlink(valid);
    const bool known = accepted && GetUrlProtocol(valid) != URLPROTOCOL_UNKNOWN;
    showProgressDialog(0);
    boost::shared_ptr<IAttachmentsController> controller =
        m_document ? m_document->GetAttachmentsController() : nullptr;
    if (known && controller) {
        controller->AddURL(toAtl(m_anchor), toAtl(m_url));
        if (m_hyperlinkWindow)
            m_hyperlinkWindow->close();
        deleteProgressDialog(0);
        return;
    }
    deleteProgressDialog(0);
    const QString text = tr("Please enter a valid URL.  URLs should have the format http://address.");
    AttachmentsTableView::inform(this, text);
}
