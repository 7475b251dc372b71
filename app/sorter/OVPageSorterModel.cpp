/*
 * Keeps one row for each page of the current document and turns pages into drag data and drops
 * into document content. currentDocumentChanged stores the document and its page list model
 * together, then calls slotOnPageListChanged, which fits the row count and refills the rows.
 * Lookups go by row number: pageID asks for the page at that position, and the page model is
 * fetched by that id. They match what is shown only if the slot runs after a change to the page
 * list.
 */
#include "OVPageSorterModel.h"

#include "ConvertUtils.h"
#include "ExternalDataConverter.h"
#include "GroupHelper.h"
#include "IFoliosetDocument.h"
#include "INotePageModel.h"
#include "IPageListController.h"
#include "IPageListModel.h"
#include "MainWindow.h"
#include "OVFileConvertor.h"
#include "QMimeDataAdaptor.h"
#include "QMimeDataUtils.h"

#include <QApplication>
#include <QFontMetrics>
#include <QMimeData>
#include <QPainter>
#include <QPixmap>

#include <memory>

namespace {

const int kRebuildNameWidth = 88;
const QSize kRowSize(88, 84);
// Where a thumbnail goes in a drawn row.
const QRect kThumbnailBox(0, 22, 77, 58);
const tagUNDOREDOTYPE kDropUndo = tagUNDOREDOTYPE(17);

} // namespace

OVPageSorterModel::OVPageSorterModel(QObject* parent) : QStandardItemModel(0, 1, parent)
{
}

QPixmap OVPageSorterModel::placeholder()
{
    // Kept for the program's life: a pixmap must not outlive the application.
    static QPixmap* picture = nullptr;
    // Built on the first call, which must come after the QApplication exists, since a QPixmap
    // needs it. The painter ends with this block, so drawing is finished before a copy is handed
    // out.
    if (!picture) {
        picture = new QPixmap(kRowSize);
        picture->fill(Qt::transparent);
        QPainter painter(picture);
        painter.setPen(QColor(200, 200, 200));
        painter.setBrush(QColor(240, 240, 240));
        painter.drawRect(kThumbnailBox);
    }
    return *picture;
}

bool OVPageSorterModel::isPlaceholder(const QModelIndex& index) const
{
    // Copies of a QPixmap share a cache key until one is changed, so no pixels need comparing. A
    // row without a picture gives a null pixmap, whose key differs, and is not a placeholder.
    return index.data(Qt::DecorationRole).value<QPixmap>().cacheKey() == placeholder().cacheKey();
}

boost::shared_ptr<INotePageModel> OVPageSorterModel::notePageModelForPageID(const PAGE_ID& page) const
{
    return m_pageListModel ? m_pageListModel->GetPageModel(page) : boost::shared_ptr<INotePageModel>();
}

boost::shared_ptr<INotePageModel> OVPageSorterModel::notePageModelForIndex(const QModelIndex& index) const
{
    if (!m_pageListModel || !index.isValid())
        return boost::shared_ptr<INotePageModel>();
    return m_pageListModel->GetPageModel(pageID(index));
}

PAGE_ID OVPageSorterModel::pageID(const QModelIndex& index) const
{
    if (!index.isValid() || !m_pageListModel || !m_document)
        return PAGE_ID();
    return CGroupHelper::GetIDFromIndex(m_document.get(), tagGROUPID(), static_cast<unsigned>(index.row()));
}

QModelIndex OVPageSorterModel::index(const PAGE_ID& page) const
{
    if (!m_pageListModel || !m_document)
        return QModelIndex();
    // QStandardItemModel returns an invalid index for a row out of range, so a position beyond the
    // present rows does not reach a wrong row.
    return index(static_cast<int>(CGroupHelper::GetPageDisplayIndex(m_document.get(), tagGROUPID(), page)), 0);
}

void OVPageSorterModel::currentDocumentChanged(IFoliosetDocumentPtr document)
{
    {
        // Views are not told of the removal; when the new document has a page list model, the
        // reset that closes the slot makes them read everything again.
        const QSignalBlocker blocker(this);
        removeRows(0, rowCount());
    }
    m_document = document;
    m_pageListModel = document ? document->GetPageListModel() : boost::shared_ptr<IPageListModel>();
    slotOnPageListChanged();
}

void OVPageSorterModel::slotOnPageListChanged()
{
    if (!m_pageListModel)
        return;
    CAtlArray<PAGE_ID> pages;
    m_pageListModel->GetPageIDs(pages);
    const int count = static_cast<int>(pages.GetCount());
    const int rows = rowCount();
    if (count > rows) {
        // Where the rows go in does not matter, as each row is filled again below. With 3 rows and
        // 5 pages, two rows go in at 2.
        insertRows(rows == 0 ? 0 : rows - 1, count - rows);
    } else if (count < rows) {
        // A single row with fewer pages means no pages at all, so a page is added and the row
        // stays.
        if (rows == 1) {
            // The document always keeps one page.
            if (m_document && m_document->GetPageListController())
                m_document->GetPageListController()->AddPage(1);
            pages.RemoveAll();
            m_pageListModel->GetPageIDs(pages);
        } else {
            removeRows(count, rows - count);
        }
    }
    const QFontMetrics metrics(QApplication::font());
    const QPixmap blank = placeholder();
    for (int row = 0; row < rowCount(); ++row) {
        const QModelIndex at = index(row, 0);
        setData(at, blank, Qt::DecorationRole);
        if (boost::shared_ptr<INotePageModel> page = notePageModelForIndex(at))
            setData(at,
                    metrics.elidedText(ConvertUtils::ConvertCAtlStringToQString(page->GetPageName()), Qt::ElideRight,
                                       kRebuildNameWidth),
                    Qt::EditRole);
    }
    // A reset makes attached views drop their selection and current row, so whatever must survive
    // has to be restored after this slot.
    beginResetModel();
    endResetModel();
}

Qt::ItemFlags OVPageSorterModel::flags(const QModelIndex& index) const
{
    Qt::ItemFlags result = QStandardItemModel::flags(index);
    if (index.isValid())
        result |= Qt::ItemIsEditable | Qt::ItemIsDragEnabled | Qt::ItemIsDropEnabled;
    return result;
}

Qt::DropActions OVPageSorterModel::supportedDropActions() const
{
    return Qt::CopyAction | Qt::MoveAction;
}

QStringList OVPageSorterModel::mimeTypes() const
{
    return QStandardItemModel::mimeTypes() + MimeUtils::supportedMimeTypes();
}

QMimeData* OVPageSorterModel::mimeData(const QModelIndexList& indexes) const
{
    // A Qt view starts no drag from a null result, so several rows cannot be dragged together.
    // Otherwise the caller owns the new object.
    if (indexes.size() != 1)
        return nullptr;
    QMimeData* data = new QMimeData;
    MimeUtils::fillMimeDataWithPageModelData(data, notePageModelForIndex(indexes.front()));
    return data;
}

bool OVPageSorterModel::dropMimeData(const QMimeData* data, Qt::DropAction, int row, int column,
                                     const QModelIndex& parent)
{
    if (!data || !m_document)
        return false;
    // An index that is invalid or has no stored point gives an empty variant, and so the point (0,
    // 0).
    const QPointF point = QStandardItemModel::index(row, column, parent).data(DropPointRole).toPointF();
    std::unique_ptr<CExternalDataConverter> converter(CExternalDataConverter::Create(false, 0, 0));
    if (!converter)
        return false;
    OVFileConvertor runner;
    QMimeDataAdaptor adaptor(data, true);
    CAnnotationArray objects;
    // Data the converter could not take in is no drop: the source keeps it.
    // Files of the drop that could not be copied are named; the others go.
    if (FAILED(converter->InitializeToTempFileManager(m_document->GetTempFileManager(), &adaptor, &runner, nullptr,
                                                      objects, false))) {
        adaptor.TellFilesLeftOut(CMainWindow::instance());
        return false;
    }
    converter->AddExternalDataToSidePageSorter(kDropUndo, PointF(float(point.x()), float(point.y())), m_document,
                                               tagGROUPID(), row, false, false);
    adaptor.TellFilesLeftOut(CMainWindow::instance());
    return true;
}
