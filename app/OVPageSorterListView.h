// The page sorter tab's list: the open document's pages as thumbnails under
// their group titles, redrawn row by row as pages change.
#pragma once

#include "DocumentTypes.h"
#include "FoliosetAppTypes.h"

#include <QListView>
#include <QPixmap>

#include <boost/shared_ptr.hpp>

class OVPageSorterModel;
class PageSorterAction;
class QMenu;
class QToolButton;

class OVPageSorterListView : public QListView
{
    Q_OBJECT
public:
    static const int DropDownItemSize = 16;

    explicit OVPageSorterListView(QWidget* parent);
    ~OVPageSorterListView() override;

    OVPageSorterModel* sorterModel() const;
    IFoliosetDocumentPtr document() const { return m_document; }
    const boost::shared_ptr<PageSorterAction>& pageCommands() const { return m_pageCommands; }
    QToolButton* menuButton() const { return m_menuButton; }

    // The row's picture: the group title above a group's first page and the
    // page's thumbnail numbered within its group; empty for no row.
    QPixmap drawPage(const QModelIndex& index);
    void updatePage(const QModelIndex& index);
    void UpdateByIndex(int row);
    void UpdateByID(const PAGE_ID& page);
    // The row's thumbnail with the name line below it; null without a page.
    QRect getThumbnailRect(const QModelIndex& index);
    // A point of the list in page coordinates of the row's page.
    QPointF convertToDocCoordinates(const QPoint& point, const QModelIndex& index);

signals:
    void currentDocumentChanged(IFoliosetDocumentPtr pDocument);
    void onPageListChanged();

public slots:
    void slotOnClicked(const QModelIndex& index);

protected:
    void resizeEvent(QResizeEvent* event) override;

protected slots:
    void updateGeometries() override;

private slots:
    void refreshView();
    void slotCurrentDocumentChanged(IFoliosetDocumentPtr document);

private:
    IFoliosetDocumentPtr m_document;
    boost::shared_ptr<PageSorterAction> m_pageCommands;
    QMenu* m_menu;
    QToolButton* m_menuButton;
};

// Makes the page current again, or the first row when it has gone, when
// the page list has changed under the list.
class AutoRestoreCurrentPage
{
public:
    AutoRestoreCurrentPage(const PAGE_ID& page, QAbstractItemView* view) : m_page(page), m_view(view) {}
    ~AutoRestoreCurrentPage();

    AutoRestoreCurrentPage(const AutoRestoreCurrentPage&) = delete;
    AutoRestoreCurrentPage& operator=(const AutoRestoreCurrentPage&) = delete;

private:
    PAGE_ID m_page;
    QAbstractItemView* m_view;
};
