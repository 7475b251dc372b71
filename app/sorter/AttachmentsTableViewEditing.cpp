// The attachments list's editing: rubber band, drag out, drops, cut, copy,
// paste, delete with the link-break warning, keys and the context menu.
#include "AttachmentsTableView.h"

#include "AutoUndoCommand.h"
#include "ConvertUtils.h"
#include "IAttachmentsController.h"
#include "IAttachmentsModel.h"
#include "IFoliosetDocument.h"
#include "IPageListModel.h"
#include "IPublicAttachmentInfo.h"
#include "OVAppInfo.h"
#include "QMimeDataUtils.h"
#include "UndoRedoManager.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QDrag>
#include <QFile>
#include <QHeaderView>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QRubberBand>
#include <QStandardItemModel>
#include <QTemporaryDir>
#include <QUrl>

namespace {

const tagUNDOREDOTYPE kDeleteAttachmentUndo = tagUNDOREDOTYPE(45);

AttachmentsTableView::DragRunner& dragRunner()
{
    static AttachmentsTableView::DragRunner instance;
    return instance;
}

std::function<void(QMenu*, const QPoint&)>& menuRunner()
{
    static std::function<void(QMenu*, const QPoint&)> instance;
    return instance;
}

// Annotation and page data are for the pages, not for the attachments.
bool isSupportedMimeData(const QMimeData* data)
{
    if (!data || MimeUtils::isAnnotationData(data) || MimeUtils::isPageModelData(data))
        return false;
    return MimeUtils::isSupportedUrlData(data);
}

AttachmentsTableView::Question& linkQuestion()
{
    static AttachmentsTableView::Question instance;
    return instance;
}

} // namespace

void AttachmentsTableView::setDragRunner(const DragRunner& runner)
{
    dragRunner() = runner;
}

void AttachmentsTableView::setMenuRunner(const std::function<void(QMenu*, const QPoint&)>& runner)
{
    menuRunner() = runner;
}

// ---- Selected rows and their data ----------------------------------------------------

bool AttachmentsTableView::getSelFileList(CAtlArray<long>& rows)
{
    rows.RemoveAll();
    if (!selectionModel())
        return false;
    for (const QModelIndex& index : selectionModel()->selectedIndexes())
        if (index.column() == 0)
            rows.Add(long(index.row()));
    return !rows.IsEmpty();
}

void AttachmentsTableView::getAttachmentFiles(CAtlArray<long>& rows, CAtlArray<CAtlString>& names)
{
    boost::shared_ptr<IAttachmentsModel> attachments = m_document ? m_document->GetAttachmentsModel() : nullptr;
    if (!attachments)
        return;
    for (size_t i = 0; i < rows.GetCount(); ++i) {
        boost::shared_ptr<IPublicAttachmentInfo> info;
        const tagATTACHMENT_ID id = attachmentOfRow(int(rows[i]));
        if (id.IsEmpty() || FAILED(attachments->GetAttachmentInfo(id, &info)) || !info)
            continue;
        if (info->GetAttachmentType() == ATTACHMENT_FILE)
            names.Add(info->GetDisplayName());
    }
}

QMimeData* AttachmentsTableView::selectedAttachmentData()
{
    CAtlArray<long> rows;
    getSelFileList(rows);
    CAtlArray<COrvelFilePath> paths;
    boost::shared_ptr<IAttachmentsModel> attachments = m_document ? m_document->GetAttachmentsModel() : nullptr;
    for (size_t i = 0; attachments && i < rows.GetCount(); ++i) {
        boost::shared_ptr<IPublicAttachmentInfo> info;
        const tagATTACHMENT_ID id = attachmentOfRow(int(rows[i]));
        if (!id.IsEmpty() && SUCCEEDED(attachments->GetAttachmentInfo(id, &info)) && info)
            paths.Add(COrvelFilePath(info->GetRawFilePath()));
    }
    QMimeData* data = new QMimeData;
    MimeUtils::fillMimeDataWithAttachmentData(data, paths);
    return data;
}

QMimeData* AttachmentsTableView::selectedAttachmentCopies()
{
    // The stored files go aside when their attachments are deleted; the
    // clipboard keeps copies of its own, in a private folder, for the paste.
    QMimeData* data = selectedAttachmentData();
    const QString temp = ConvertUtils::ConvertCAtlStringToQString(
        COrvelDirectoryPath::GetFoliosetTempDirectoryPath().GetDirectoryPathString());
    QDir().mkpath(temp);
    QTemporaryDir folder(QDir(temp).filePath(QStringLiteral("cut-XXXXXX")));
    if (!folder.isValid())
        return data;
    folder.setAutoRemove(false);
    QList<QUrl> copies;
    for (const QUrl& url : data->urls()) {
        const QString copy = folder.filePath(QFileInfo(url.toLocalFile()).fileName());
        if (QFile::copy(url.toLocalFile(), copy))
            copies << QUrl::fromLocalFile(copy);
    }
    data->setUrls(copies);
    return data;
}

// ---- Clipboard ----------------------------------------------------------------------

void AttachmentsTableView::copyAttachment()
{
    QApplication::clipboard()->setMimeData(selectedAttachmentData(), QClipboard::Clipboard);
}

void AttachmentsTableView::pasteAttachment()
{
    addAttachmentsFromMimeData(QApplication::clipboard()->mimeData(QClipboard::Clipboard));
}

void AttachmentsTableView::cutAttachment()
{
    CAtlArray<long> rows;
    if (!m_document || !getSelFileList(rows))
        return;
    CAtlArray<CAtlString> names;
    getAttachmentFiles(rows, names);
    boost::shared_ptr<IPageListModel> pages = m_document->GetPageListModel();
    if (pages && pages->IsAttachmentLinkInDocument(names) && !showLinkBreakWarning())
        return;
    QApplication::clipboard()->setMimeData(selectedAttachmentCopies(), QClipboard::Clipboard);
    removeFoliosetFiles(rows);
}

void AttachmentsTableView::SlotClipboardChanged()
{
    if (m_pasteAction)
        m_pasteAction->setEnabled(isSupportedMimeData(MimeUtils::getMimeDataFromClipboard()));
}

void AttachmentsTableView::selectAllAttachments()
{
    selectAll();
}

// ---- Adding and removing ------------------------------------------------------------

void AttachmentsTableView::addAttachmentsFromMimeData(const QMimeData* data)
{
    m_droppedFiles.RemoveAll();
    boost::shared_ptr<IAttachmentsController> controller =
        m_document ? m_document->GetAttachmentsController() : nullptr;
    if (!data || !controller)
        return;
    CAtlArray<CAtlString> addresses;
    MimeUtils::getFilePathsFromMimeData(data, m_droppedFiles, addresses);
    for (size_t i = 0; i < addresses.GetCount(); ++i)
        controller->AddURL(addresses[i], addresses[i]);
    if (!m_droppedFiles.IsEmpty())
        controller->AddThesePaths(m_droppedFiles, false);
}

void AttachmentsTableView::deleteAttachment()
{
    CAtlArray<long> rows;
    if (!m_document || !getSelFileList(rows))
        return;
    CAtlArray<CAtlString> names;
    getAttachmentFiles(rows, names);
    if (names.IsEmpty()) {
        removeSelected();
        return;
    }
    boost::shared_ptr<IPageListModel> pages = m_document->GetPageListModel();
    if (!pages || !pages->IsAttachmentLinkInDocument(names) || showLinkBreakWarning())
        removeSelected();
}

void AttachmentsTableView::removeSelected()
{
    CAtlArray<long> rows;
    if (getSelFileList(rows))
        removeFoliosetFiles(rows);
}

void AttachmentsTableView::removeFoliosetFiles(CAtlArray<long>& rows)
{
    boost::shared_ptr<IAttachmentsController> controller =
        m_document ? m_document->GetAttachmentsController() : nullptr;
    if (!controller)
        return;
    CAutoUndoCommand command(m_document.get(), kDeleteAttachmentUndo, POINTER_ID(-1), 0);
    for (size_t k = 0; k < rows.GetCount(); ++k) {
        const tagATTACHMENT_ID id = attachmentOfRow(int(rows[k]));
        if (id.IsEmpty())
            m_model->removeRow(int(rows[k]));
        else
            DeleteAttachment(id);
        controller->DeleteAttachment(id);
        // The rows below the removed one moved up.
        for (size_t j = 0; j < rows.GetCount(); ++j)
            if (rows[j] > rows[k])
                --rows[j];
    }
}

void AttachmentsTableView::DeleteAttachment(tagATTACHMENT_ID id)
{
    for (int row = 0; row < m_model->rowCount(); ++row) {
        if (attachmentOfRow(row) == id) {
            m_model->removeRow(row);
            return;
        }
    }
}

bool AttachmentsTableView::showLinkBreakWarning()
{
    const QString text = tr("There is a link to the selected attachments. Deleting the attachments will break the "
                            "link.\n\n  Would you like to delete the attachment?");
    if (linkQuestion())
        return linkQuestion()(text);
    QMessageBox box(QMessageBox::Information, OVAppInfo::applicationName(), text,
                    QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, nullptr,
                    Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
    box.setDefaultButton(QMessageBox::Yes);
    box.setEscapeButton(QMessageBox::Cancel);
    return box.exec() == QMessageBox::Yes;
}

void AttachmentsTableView::setLinkQuestion(const Question& q)
{
    linkQuestion() = q;
}

// ---- Mouse, drag and drop -----------------------------------------------------------

void AttachmentsTableView::mousePressEvent(QMouseEvent* event)
{
    m_pressX = event->pos().x();
    m_pressY = event->pos().y();
    if (!m_rubberBand)
        m_rubberBand = new QRubberBand(QRubberBand::Rectangle, this);
    m_rubberBand->setGeometry(QRect(event->pos(), event->pos() - QPoint(2, 2)));
    m_rubberBand->show();
    QTreeView::mousePressEvent(event);
}

void AttachmentsTableView::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint press(m_pressX, m_pressY);
    if (!(event->buttons() & Qt::LeftButton) ||
        (event->pos() - press).manhattanLength() < QApplication::startDragDistance())
        return;
    if (!m_selecting) {
        const QModelIndex under = indexAt(event->pos());
        if (under.isValid() && under.column() == 0) {
            delete m_rubberBand;
            m_rubberBand = nullptr;
            startDragging(event);
            return;
        }
    }
    if (!m_rubberBand)
        return;
    const int h = header()->height();
    const int x = event->pos().x();
    const int y = event->pos().y();
    m_rubberBand->setGeometry(QRect(QPoint(x, y + h), press).normalized());
    m_selecting = true;

    const int left = std::max(0, std::min(x, m_pressX));
    const int top = std::min(y, m_pressY - h);
    int bottom = top + m_rubberBand->height() - 1;
    if (m_model->rowCount() > 0) {
        const QRect last = visualRect(m_model->index(m_model->rowCount() - 1, 0));
        if (bottom > last.bottom() && top <= last.top())
            bottom = last.bottom();
    }
    const int right = std::min(x, m_pressX) + m_rubberBand->width() - 1;
    m_selectionRect = QRect(QPoint(left, top), QPoint(right, bottom));
    viewport()->update();
}

void AttachmentsTableView::mouseReleaseEvent(QMouseEvent* event)
{
    if (m_selecting) {
        m_selecting = false;
        m_pressX = m_pressY = 0;
        m_selectionRect = QRect();
        delete m_rubberBand;
        m_rubberBand = nullptr;
    }
    QTreeView::mouseReleaseEvent(event);
}

void AttachmentsTableView::paintEvent(QPaintEvent* event)
{
    if (m_selecting)
        setSelection(m_selectionRect, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    QTreeView::paintEvent(event);
}

void AttachmentsTableView::startDragging(QMouseEvent*)
{
    QDrag* drag = new QDrag(this);
    drag->setMimeData(selectedAttachmentData());
    // A target that honours a move would delete the document's own file.
    const Qt::DropActions actions = Qt::CopyAction;
    if (dragRunner()) {
        dragRunner()(drag, actions);
        drag->deleteLater();
    } else {
        drag->exec(actions);
    }
}

void AttachmentsTableView::dragEnterEvent(QDragEnterEvent* event)
{
    if (isSupportedMimeData(event->mimeData())) {
        event->setDropAction(Qt::MoveAction);
        event->accept();
    } else {
        event->ignore();
    }
}

void AttachmentsTableView::dragMoveEvent(QDragMoveEvent* event)
{
    event->accept();
}

void AttachmentsTableView::dropEvent(QDropEvent* event)
{
    if (MimeUtils::isAttachmentsTabFormat(event->mimeData()))
        return;
    addAttachmentsFromMimeData(event->mimeData());
}

// ---- Keys and menu ------------------------------------------------------------------

void AttachmentsTableView::keyPressEvent(QKeyEvent* event)
{
    const bool ctrl = event->modifiers() == Qt::ControlModifier;
    if (ctrl && event->key() == Qt::Key_A)
        selectAllAttachments();
    else if (ctrl && event->key() == Qt::Key_C)
        copyAttachment();
    else if (ctrl && event->key() == Qt::Key_V)
        pasteAttachment();
    else if (ctrl && event->key() == Qt::Key_X)
        cutAttachment();
    else if (event->key() == Qt::Key_Return) {
        CAtlArray<long> rows;
        getSelFileList(rows);
        for (size_t i = 0; i < rows.GetCount(); ++i)
            openAttachment(int(rows[i]));
    } else if (event->key() == Qt::Key_Delete)
        deleteAttachment();
    else
        QTreeView::keyPressEvent(event);
}

void AttachmentsTableView::popupContextMenu(QPoint pos)
{
    const QModelIndex at = indexAt(pos);
    const QString name = at.isValid() ? m_model->index(at.row(), 0).data().toString() : QString();
    if (!name.isEmpty()) {
        // The row joins the selection; the rows selected before stay.
        selectionModel()->setCurrentIndex(m_model->index(at.row(), 0), QItemSelectionModel::Select);
        selectionModel()->select(m_model->index(at.row(), 1), QItemSelectionModel::Select);
    }
    QMenu* menu = new QMenu(this);
    QAction* cut = menu->addAction(tr("Cut"), this, &AttachmentsTableView::cutAttachment);
    QAction* copy = menu->addAction(tr("Copy"), this, &AttachmentsTableView::copyAttachment);
    m_pasteAction = menu->addAction(tr("Paste"), this, &AttachmentsTableView::pasteAttachment);
    QAction* remove = menu->addAction(tr("Delete"), this, &AttachmentsTableView::deleteAttachment);
    QAction* all = menu->addAction(tr("Select All"), this, &AttachmentsTableView::selectAllAttachments);
    SlotClipboardChanged();
    const QMetaObject::Connection watch =
        connect(QApplication::clipboard(), &QClipboard::dataChanged, this, &AttachmentsTableView::SlotClipboardChanged);
    connect(menu, &QMenu::aboutToShow, this, &AttachmentsTableView::SlotClipboardChanged);
    const bool empty = m_model->rowCount() == 0;
    if (empty || name.isEmpty()) {
        cut->setEnabled(false);
        copy->setEnabled(false);
        remove->setEnabled(false);
    }
    if (empty)
        all->setEnabled(false);
    const QPoint global = mapToGlobal(pos);
    if (menuRunner())
        menuRunner()(menu, global);
    else
        menu->exec(global);
    // The menu goes; its "Paste" entry must not be touched afterwards.
    disconnect(watch);
    m_pasteAction = nullptr;
    delete menu;
}
