// The page sorter list's drag and drop: pages dragged to a new place or
// group, the landing mark, and data dropped from elsewhere.
#include "OVPageSorterListView.h"

#include "AutoUndoCommand.h"
#include "GroupHelper.h"
#include "IDocumentUIState.h"
#include "IFoliosetDocument.h"
#include "IPageListController.h"
#include "IPageListModel.h"
#include "OVPageSorterModel.h"
#include "PageRecords.h"
#include "QMimeDataUtils.h"

#include <QApplication>
#include <QDrag>
#include <QDropEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

namespace {

const int kDropMargin = 2;
const int kTitleStripHeight = 19;
const tagUNDOREDOTYPE kMovePagesUndo = tagUNDOREDOTYPE(32);

QRect titleStrip(const QRect& row)
{
    return QRect(QPoint(row.left(), row.top()), QPoint(row.right(), row.top() + kTitleStripHeight));
}

// The mark for "after this row": a bar along its bottom edge.
QRect markBelow(const QRect& row)
{
    return QRect(QPoint(row.left(), row.bottom()), QPoint(row.right(), row.bottom() + 4));
}

} // namespace

int OVPageSorterListView::positionInGroup(const PAGE_ID& page, tagGROUPID& group) const
{
    group = tagGROUPID();
    if (!m_document || page.IsEmpty())
        return -1;
    if (m_document->GetPageListController())
        m_document->GetPageListController()->PageIsInGroup(page, group);
    return int(CGroupHelper::GetPageDisplayIndex(m_document.get(), group, page));
}

void OVPageSorterListView::mouseMoveEvent(QMouseEvent* event)
{
    if (!(event->buttons() & Qt::LeftButton))
        return;
    if ((event->pos() - m_pressPosition).manhattanLength() < QApplication::startDragDistance())
        return;
    if (!m_document || !m_document->GetPageListModel())
        return;
    // The drag carries the page under the pointer, the last page between
    // rows; a move acts on the whole selection.
    const QModelIndex row = indexAt(event->pos());
    const PAGE_ID page = CGroupHelper::GetIDFromIndex(m_document.get(), tagGROUPID(), unsigned(row.isValid() ? row.row() : -1));
    QMimeData* data = new QMimeData;
    MimeUtils::fillMimeDataWithPageModelData(data, m_document->GetPageListModel()->GetPageModel(page));
    QDrag* drag = new QDrag(this);
    drag->setMimeData(data);
    runDrag(drag);
}

Qt::DropAction OVPageSorterListView::runDrag(QDrag* drag)
{
    return drag->exec(Qt::CopyAction | Qt::MoveAction);
}

QObject* OVPageSorterListView::dragSource(const QDropEvent* event) const
{
    return event->source();
}

QModelIndex OVPageSorterListView::getClosestIndex(QPoint point)
{
    const QRect area(0, 0, width(), height());
    // A list without spacing still steps, one pixel at a time.
    const int step = std::max(1, spacing());
    for (QPoint at = point; area.contains(at); at.ry() += step) {
        const QModelIndex row = indexAt(at);
        if (row.isValid())
            return row;
    }
    for (QPoint at = point; area.contains(at); at.ry() -= step) {
        const QModelIndex row = indexAt(at);
        if (row.isValid())
            return row;
    }
    return QModelIndex();
}

QModelIndex OVPageSorterListView::landingRow(QPoint& point)
{
    const QModelIndex under = indexAt(point);
    if (under.isValid())
        return under;
    const QModelIndex closest = getClosestIndex(point);
    if (!closest.isValid())
        return closest;
    // Above a row the drop goes before it; past the last row of a column,
    // after the row above.
    const QRect row = visualRect(closest);
    if (indexAt(QPoint(point.x(), point.y() + 2 * spacing())).isValid())
        point = QPoint(row.left() + (row.right() - row.left() + 1) / 2, row.top() + spacing());
    else
        point = QPoint(row.right() - 1, row.bottom());
    return closest;
}

int OVPageSorterListView::dragItemPosition(QPoint point, QRect rect, int margin)
{
    if (point.y() - rect.top() < margin)
        return AboveItem;
    if (rect.bottom() - point.y() < margin)
        return BelowItem;
    if (rect.contains(point, true))
        return OnItem;
    return OnViewport;
}

bool OVPageSorterListView::isOnGroupTitle(const QModelIndex& index, const QPoint& point)
{
    OVPageSorterModel* rows = sorterModel();
    if (!rows || !index.isValid())
        return false;
    tagGROUPID group;
    if (positionInGroup(rows->pageID(index), group) != 0)
        return false;
    const QRect row = visualRect(index);
    const QModelIndex above = index.row() > 0 ? model()->index(index.row() - 1, 0) : QModelIndex();
    if (titleStrip(row).contains(point) && above.isValid())
        m_dropIndicator = markBelow(visualRect(above));
    else
        m_dropIndicator = QRect(QPoint(row.left(), row.top() + 20), QPoint(row.right(), row.top() + 24));
    return true;
}

void OVPageSorterListView::dragMoveEvent(QDragMoveEvent* event)
{
    if (!model())
        return;
    m_pageDataDrag = MimeUtils::isPageModelData(event->mimeData());
    if (!m_pageDataDrag) {
        // Other data lands only on a row: anywhere else the drag shows that
        // the list will not take it.
        if (takesOtherDataAt(event->pos()))
            event->accept();
        else
            event->ignore();
        return;
    }
    QPoint point = event->pos();
    const QModelIndex row = landingRow(point);
    if (!row.isValid())
        return;
    const QRect area = visualRect(row);
    switch (dragItemPosition(point, area, kDropMargin)) {
    case BelowItem:
        m_dropIndicator = markBelow(area);
        event->accept();
        break;
    case AboveItem:
        // Of no height, so nothing is drawn; the drop still goes before
        // the row.
        m_dropIndicator = QRect(QPoint(area.left(), area.top()), QPoint(area.right(), area.top() - 1));
        event->accept();
        break;
    case OnItem:
        if (model()->flags(row) & Qt::ItemIsDropEnabled) {
            event->accept();
            if (!isOnGroupTitle(row, point))
                m_dropIndicator = area;
        }
        break;
    default:
        event->ignore();
        break;
    }
    viewport()->update();
}

bool OVPageSorterListView::takesOtherDataAt(const QPoint& point) const
{
    const QModelIndex at = indexAt(point);
    return at.isValid() && model() &&
           ((model()->flags(at) & Qt::ItemIsDropEnabled) || (model()->flags(at.parent()) & Qt::ItemIsDropEnabled));
}

void OVPageSorterListView::dropEvent(QDropEvent* event)
{
    const bool pageData = MimeUtils::isPageModelData(event->mimeData());
    QObject* source = dragSource(event);
    if (pageData && source == this) {
        const QModelIndex from = indexAt(m_pressPosition);
        m_pressPosition = QPoint(0, 0);
        QPoint point = event->pos();
        const QModelIndex target = landingRow(point);
        movePages(from, target, point);
    } else {
        dropFromElsewhere(event, pageData, source);
    }
    // The drag is over: no mark is left behind.
    setState(NoState);
    m_dropIndicator = QRect();
    viewport()->update();
}

void OVPageSorterListView::dropFromElsewhere(QDropEvent* event, bool pageData, QObject* source)
{
    OVPageSorterModel* rows = sorterModel();
    const QModelIndex at = indexAt(event->pos());
    if (!rows || (!at.isValid() && !pageData))
        return;
    if (!(rows->flags(at) & Qt::ItemIsDropEnabled) && !(rows->flags(at.parent()) & Qt::ItemIsDropEnabled))
        return;
    // Pages go after the row before the one pointed at.
    QModelIndex target = at;
    if (pageData) {
        if (!at.isValid())
            target = rows->index(rows->rowCount() - 1, 0);
        else if (at.row() > 0)
            target = rows->index(at.row() - 1, at.column(), at.parent());
        else
            target = QModelIndex();
    }
    const QPointF point = convertToDocCoordinates(event->pos(), target);
    emit setDropOnSelf();
    rows->setData(target, point, OVPageSorterModel::DropPointRole);
    if (!rows->dropMimeData(event->mimeData(), event->proposedAction(), target.row(), target.column(),
                            target.parent()))
        return;
    event->setDropAction(source ? Qt::MoveAction : Qt::CopyAction);
    event->accept();
    updateGeometries();
}

void OVPageSorterListView::movePages(QModelIndex, QModelIndex target, const QPoint& point)
{
    if (!m_document || !m_document->GetPageListController() || !model())
        return;
    int row = target.isValid() ? target.row() : model()->rowCount();
    tagGROUPID targetGroup;
    const int i = positionInGroup(pageOfRow(row), targetGroup);
    const QRect area = visualRect(model()->index(row, 0));
    int p = dragItemPosition(point, area, kDropMargin) == BelowItem ? i + 1 : i;
    // The title of a group with one before it: the end of the group before.
    if (i == 0 && row > 0 && titleStrip(area).contains(point)) {
        row -= 1;
        p = positionInGroup(pageOfRow(row), targetGroup) + 1;
    }
    if (row > int(CGroupHelper::GetNumberOfPages(m_document.get(), tagGROUPID())))
        p = model()->rowCount();

    CAtlArray<boost::shared_ptr<MoveMultiplePageRecord>> records;
    for (size_t k = 0; k < m_selection.GetCount(); ++k) {
        ItemPage& entry = *m_selection[k];
        if (k > 0 && p != -1)
            ++p;
        // A page taken out before the place shifts the place up by one.
        if (entry.group == targetGroup) {
            const int s = int(CGroupHelper::GetPageDisplayIndex(m_document.get(), targetGroup, entry.page));
            if (p > s)
                --p;
        }
        p = std::max(p, 0);
        boost::shared_ptr<MoveMultiplePageRecord> record(new MoveMultiplePageRecord);
        record->sourceGroup = entry.group;
        record->destinationGroup = targetGroup;
        record->page = entry.page;
        record->sourceIndex = 0;
        record->destinationIndex = p;
        records.Add(record);
        entry.row = row;
        entry.group = targetGroup;
    }

    CAutoUndoCommand command(m_document.get(), kMovePagesUndo, POINTER_ID(-1), 0);
    // The page the board shows, not the pressed row the view made current
    // when the drag began: a drag ends without the release that would have
    // shown that page. Highlighted, selected and shown are then one page,
    // as after a click on it, so that the next command acts on what shows.
    const PAGE_ID shown = m_document->GetDocUIState() ? m_document->GetDocUIState()->GetCurrentPage() : PAGE_ID();
    {
        AutoRestoreCurrentPage restore(shown, this);
        m_document->GetPageListController()->MoveMultiplePages(records);
    }
    if (!shown.IsEmpty()) {
        DeselectAll();
        SelectAPageByID(shown);
    }
}

void OVPageSorterListView::drawDropIndicator(QPainter* painter)
{
    if (state() != DraggingState || !m_pageDataDrag || !m_dropIndicator.isValid())
        return;
    const QRect& mark = m_dropIndicator;
    painter->save();
    painter->setPen(QPen(QBrush(Qt::blue, Qt::SolidPattern), 4, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
    painter->setBrush(QBrush(Qt::SolidPattern));
    painter->drawLine(QPoint(mark.left(), mark.top()), QPoint(mark.right(), mark.top()));
    painter->drawLine(QPoint(mark.left(), mark.top() - 2), QPoint(mark.left(), mark.top() + 2));
    painter->drawLine(QPoint(mark.right(), mark.top() - 2), QPoint(mark.right(), mark.top() + 2));
    painter->restore();
}

void OVPageSorterListView::paintEvent(QPaintEvent* event)
{
    QListView::paintEvent(event);
    QPainter painter(viewport());
    drawDropIndicator(&painter);
}
