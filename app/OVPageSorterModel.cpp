/*
 * Keeps one row per page of the open document, each with a blank picture and a shortened page
 * name. The row number serves as the page's position in the document, and pageID and index
 * translate between the two through CGroupHelper. currentDocumentChanged swaps the document and
 * then runs slotOnPageListChanged, which fits the number of rows to the page list, refills them
 * and resets the model.
 */
#include "OVPageSorterModel.h"

#include "ConvertUtils.h"
#include "GroupHelper.h"
#include "IFoliosetDocument.h"
#include "INotePageModel.h"
#include "IPageListController.h"
#include "IPageListModel.h"

#include <QApplication>
#include <QFontMetrics>
#include <QPixmap>

namespace {

// In pixels, measured with the application's font; longer page names end in an ellipsis.
const int kRebuildNameWidth = 88;

} // namespace

OVPageSorterModel::OVPageSorterModel(QObject* parent) : QStandardItemModel(0, 1, parent)
{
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
    // A position outside the rows gives an invalid index.
    return index(static_cast<int>(CGroupHelper::GetPageDisplayIndex(m_document.get(), tagGROUPID(), page)), 0);
}

void OVPageSorterModel::currentDocumentChanged(IFoliosetDocumentPtr document)
{
    {
        // Views hear nothing of the emptying, which happens while the old document is still set;
        // when there is a page list, the reset in slotOnPageListChanged brings them up to date.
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
        // The place of insertion does not matter for the content, as the loop below refills the
        // rows. With 3 rows and 5 pages, two rows go in at 2.
        insertRows(rows == 0 ? 0 : rows - 1, count - rows);
    } else if (count < rows) {
        if (rows == 1) {
            // The document always keeps one page.
            if (m_document && m_document->GetPageListController())
                m_document->GetPageListController()->AddPage(1);
            pages.RemoveAll();
            m_pageListModel->GetPageIDs(pages);
        } else {
            // With 5 rows and 3 pages this removes rows 3 and 4.
            removeRows(count, rows - count);
        }
    }
    const QFontMetrics metrics(QApplication::font());
    for (int row = 0; row < rowCount(); ++row) {
        // A row may now stand for a different page, so its old picture is cleared.
        QPixmap blank(80, 84);
        blank.fill(Qt::transparent);
        const QModelIndex at = index(row, 0);
        setData(at, blank, Qt::DecorationRole);
        if (boost::shared_ptr<INotePageModel> page = notePageModelForIndex(at))
            setData(at,
                    metrics.elidedText(ConvertUtils::ConvertCAtlStringToQString(page->GetPageName()), Qt::ElideRight,
                                       kRebuildNameWidth),
                    Qt::EditRole);
    }
    // The reset also clears the current index and selection of attached views.
    beginResetModel();
    endResetModel();
}
