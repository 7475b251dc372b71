// The page sorter's rows: one per page of the document in display order,
// each holding the page's picture and its shortened name. Rows hold no page
// ids; a row's page is the page at that display index.
#pragma once

#include "DocumentTypes.h"
#include "FoliosetAppTypes.h"

#include <QStandardItemModel>

#include <boost/shared_ptr.hpp>

class INotePageModel;
class IPageListModel;

class OVPageSorterModel : public QStandardItemModel
{
    Q_OBJECT
public:
    // The drop point in page coordinates, written just before a drop.
    static const int DropPointRole = Qt::UserRole + 2;

    explicit OVPageSorterModel(QObject* parent);

    // What a row shows until the list draws it: a plain picture of a drawn
    // row's size, one shared by every row.
    static QPixmap placeholder();
    bool isPlaceholder(const QModelIndex& index) const;

    IFoliosetDocumentPtr currentDocument() const { return m_document; }
    boost::shared_ptr<INotePageModel> notePageModelForPageID(const PAGE_ID& page) const;
    boost::shared_ptr<INotePageModel> notePageModelForIndex(const QModelIndex& index) const;
    PAGE_ID pageID(const QModelIndex& index) const;
    using QStandardItemModel::index;
    QModelIndex index(const PAGE_ID& page) const;

    Qt::ItemFlags flags(const QModelIndex& index) const override;
    Qt::DropActions supportedDropActions() const override;
    QStringList mimeTypes() const override;
    // One row's page as page data; nothing for any other number of rows.
    QMimeData* mimeData(const QModelIndexList& indexes) const override;
    // Outside data at the drop point stored in the row: pages become pages
    // of the document beside the row, anything else objects on its page.
    // False, and nothing taken, when the data cannot be read in.
    bool dropMimeData(const QMimeData* data, Qt::DropAction action, int row, int column,
                      const QModelIndex& parent) override;

public slots:
    void currentDocumentChanged(IFoliosetDocumentPtr document);
    // Brings the row count to the page count and refills names, then resets.
    void slotOnPageListChanged();

private:
    boost::shared_ptr<IPageListModel> m_pageListModel;
    IFoliosetDocumentPtr m_document;
};
