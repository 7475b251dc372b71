/*
 * Draws the page sorter's rows and decides when each gets drawn, since a full page can take long
 * to render. A document change resets the bookkeeping, then the model's reset leads to
 * refreshView, which fills rows with pictures or placeholders. Placeholders near the view are
 * replaced later by drawShownRows, through zero-delay timers that resizing, showing and scrolling
 * also arm. The shared record is m_rendered: a page whose current model stands there is painted
 * from its existing thumbnail, and forgetThumbnail takes it out. Slow pages wait in m_waitingPages
 * for a pause in the input and are then rendered in slices by a second timer.
 */
#include "OVPageSorterListView.h"

#include "ConvertUtils.h"
#include "GroupHelper.h"
#include "IDocumentUIState.h"
#include "IFoliosetDocument.h"
#include "IGroupListModel.h"
#include "IGroupModel.h"
#include "INotePageModel.h"
#include "IPageListController.h"
#include "InputActivity.h"
#include "ITempFileManager.h"
#include "NotePageModel.h"
#include "OVPageSorterModel.h"
#include "OVToolButton.h"
#include "PageSorterActionLinux.h"
#include "PageSorterItemDelegate.h"
#include "pagegroupview.h"
#include "ResourceManagerLinux.h"
#include "SDGraphicsContext.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFontMetrics>
#include <QMenu>
#include <QPainter>
#include <QResizeEvent>
#include <QTimer>

#include <QToolButton>

namespace {

const int kRowWidth = 88;
const int kRowHeight = 84;
const int kRefreshNameWidth = 80;
const int kThumbnailTop = 20;
const int kWrapWidth = 160;
// Page coordinates span this width whatever the thumbnail's size; convertToDocCoordinates derives
// its scale from it.
const qreal kPageWidth = 800.0;
// The group title box, in the colours of the page-group view's titles.
const QRectF kTitleBox(0, 0, 84, 16);
const unsigned long kFocusFrame = 0xFF0000FF;
const unsigned long kPlainFrame = 0xFFC8C8C8;

// Splits a value laid out as alpha, red, green, blue from the top byte down. 0xFF0000FF gives 255,
// 0, 0, 255, an opaque blue, while 0x00FFFFFF has alpha 0 and so is fully transparent.
Color argb(unsigned long value)
{
    return Color(BYTE(value >> 24), BYTE(value >> 16), BYTE(value >> 8), BYTE(value));
}

// Paints onto the top of the row's picture. Without a group the box is still drawn, just with no
// text. Drawing can change the document here, because an empty title is written back to the group.
void drawGroupTitle(QPixmap& picture, const boost::shared_ptr<IGroupModel>& group)
{
    QPainter painter(&picture);
    painter.fillRect(kTitleBox, QColor::fromRgba(CPageGroupView::TitleBorderColor));
    painter.setPen(QPen(QColor::fromRgba(CPageGroupView::TitleBackgroundColor), 1));
    painter.drawRect(kTitleBox);
    if (!group)
        return;
    // An untitled group gets its default title for good.
    if (group->GetTitle().IsEmpty())
        group->SetTitle(CAtlString(GetTranslatedString("Group 1", nullptr)));
    // 12 pixels, not points: a 12-point line is taller than the 16-pixel
    // box, whose top its capitals reach and whose edge cuts its descenders.
    QFont font(QStringLiteral("Tahoma"));
    font.setPixelSize(12);
    painter.setFont(font);
    painter.setPen(QColor::fromRgba(0xFF000000));
    // Elided with the same font it is painted in, so the measured width holds: a title wider than
    // the 84-pixel box ends in an ellipsis.
    const QString title = QFontMetrics(font).elidedText(ConvertUtils::ConvertCAtlStringToQString(group->GetTitle()),
                                                       Qt::ElideRight, int(kTitleBox.width()));
    painter.drawText(kTitleBox, Qt::AlignCenter, title);
}

} // namespace

int OVPageSorterListView::s_slowThumbnailMs = OVPageSorterListView::DefaultSlowThumbnailMs;

namespace {

// Held in a function's static so that it is constructed on first use, whatever order the program's
// other statics are set up in.
OVPageSorterListView::RenderClock& renderClock()
{
    static OVPageSorterListView::RenderClock clock;
    return clock;
}

// The steady clock starts at its first reading, so a single value means nothing by itself; callers
// subtract two readings.
qint64 renderClockNow()
{
    if (renderClock())
        return renderClock()();
    static QElapsedTimer steady;
    if (!steady.isValid())
        steady.start();
    return steady.elapsed();
}

} // namespace

void OVPageSorterListView::setRenderClock(const RenderClock& clock)
{
    renderClock() = clock;
}

OVPageSorterListView::OVPageSorterListView(QWidget* parent)
    : QListView(parent), m_menu(new QMenu(this)), m_menuButton(nullptr)
{
    m_pauseTimer = new QTimer(this);
    m_pauseTimer->setSingleShot(true);
    connect(m_pauseTimer, &QTimer::timeout, this, &OVPageSorterListView::redrawWaitingPages);
    m_sliceTimer = new QTimer(this);
    // Unlike the pause timer this one repeats. Started with 0 it fires on each turn of the event
    // loop until drawThumbnailSlice finds no work and stops it.
    connect(m_sliceTimer, &QTimer::timeout, this, &OVPageSorterListView::drawThumbnailSlice);
    // Input is watched from the start, so that the first stroke after an
    // open already holds the rows back.
    InputActivity::instance();
    setDragEnabled(true);
    setAcceptDrops(true);
    setDropIndicatorShown(false);
    setEditTriggers(QAbstractItemView::DoubleClicked);
    setIconSize(QSize(80, 84));

    setModel(new OVPageSorterModel(this));
    PageSorterItemDelegate* names = new PageSorterItemDelegate(this);
    setItemDelegate(names);
    connect(this, &OVPageSorterListView::currentDocumentChanged, names, &PageSorterItemDelegate::currentDocumentChanged);
    connect(this, &OVPageSorterListView::finishRenaming, names, &PageSorterItemDelegate::finishRenaming);

    // The dock's background shows through.
    QPalette colours = palette();
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        colours.setBrush(group, QPalette::Base, QBrush(Qt::NoBrush));
    setPalette(colours);

    // A child of the viewport, so that drawPage can place it with visualRect's coordinates as they
    // are and it is clipped with the rows.
    m_menuButton = new OVToolButton(viewport());
    m_menuButton->setArrowType(Qt::DownArrow);
    m_menuButton->setPopupMode(QToolButton::InstantPopup);
    m_menuButton->setMenu(m_menu);
    m_menuButton->resize(DropDownItemSize, DropDownItemSize);
    m_menuButton->hide();
    makeMenu();

    // The list takes the document first, so that it is ready before the
    // model rebuilds its rows.
    connect(this, &OVPageSorterListView::currentDocumentChanged, this,
            &OVPageSorterListView::slotCurrentDocumentChanged);
    connect(this, &OVPageSorterListView::currentDocumentChanged, sorterModel(),
            &OVPageSorterModel::currentDocumentChanged);
    connect(this, &OVPageSorterListView::onPageListChanged, sorterModel(), &OVPageSorterModel::slotOnPageListChanged);
    // Connected after the document signals above. When the model resets itself in answer to a new
    // document, slotCurrentDocumentChanged has already set m_document and m_newDocument, which
    // refreshView reads.
    connect(sorterModel(), &QAbstractItemModel::modelReset, this, &OVPageSorterListView::refreshView);
    connect(this, &QAbstractItemView::clicked, this, &OVPageSorterListView::slotOnClicked);
}

OVPageSorterListView::~OVPageSorterListView()
{
    unRegisterListeners();
}

OVPageSorterModel* OVPageSorterListView::sorterModel() const
{
    return qobject_cast<OVPageSorterModel*>(model());
}

void OVPageSorterListView::slotCurrentDocumentChanged(IFoliosetDocumentPtr document)
{
    unRegisterListeners();
    m_document = document;
    // These records are keyed by page id and hold bare model addresses. Kept over a change of
    // document, an address used again by a new model could pass for a thumbnail already rendered.
    m_rendered.clear();
    m_slowPages.clear();
    m_waitingPages.clear();
    m_sliced.clear();
    m_sliceTimer->stop();
    // Read and cleared by the next refreshView, which alone decides whether this document's rows
    // are drawn in turns.
    m_newDocument = true;
    if (!m_pageCommands)
        m_pageCommands.reset(new CPageSorterActionLinux(document));
    else
        m_pageCommands->OnDocumentChanged(document);
    // A new document's one untitled group gets its first title.
    boost::shared_ptr<IGroupListModel> groups = document ? document->GetGroupListModel() : boost::shared_ptr<IGroupListModel>();
    if (groups && groups->GetGroupCount() == 1) {
        boost::shared_ptr<IGroupModel> only = groups->GetGroup(groups->GetGroupFromIndex(0));
        if (only && only->GetTitle().IsEmpty())
            only->SetTitle(CAtlString(GetTranslatedString("Group1", nullptr)));
    }
    registerListeners();
}

// A click can alter the frames of several rows, the one left as well as the one picked, so the
// whole list is refreshed and not just the clicked row.
void OVPageSorterListView::slotOnClicked(const QModelIndex&)
{
    refreshView();
}

// Builds the picture in layers: transparent ground, title for a group's first page, then the
// thumbnail. An invalid row or no document gives a null pixmap; a row without a page model gives
// the ground and perhaps the title. It also moves the menu button when the row is both current and
// selected, so it is more than a pure drawing call.
QPixmap OVPageSorterListView::drawPage(const QModelIndex& index)
{
    QPixmap picture;
    OVPageSorterModel* rows = sorterModel();
    if (!index.isValid() || !rows || !m_document)
        return picture;
    picture = QPixmap(kRowWidth, kRowHeight);
    picture.fill(QColor(0, 0, 0, 0));

    const PAGE_ID page = rows->pageID(index);
    tagGROUPID group;
    if (m_document->GetPageListController())
        m_document->GetPageListController()->PageIsInGroup(page, group);
    // Counted from 0 within the group, while the number handed to the thumbnail is counted from 1:
    // the third page has position 2 and is drawn as 3, with no title above it.
    const unsigned position = CGroupHelper::GetPageDisplayIndex(m_document.get(), group, page);
    if (position == 0) {
        boost::shared_ptr<IGroupListModel> groups = m_document->GetGroupListModel();
        drawGroupTitle(picture, groups ? groups->GetGroup(group) : boost::shared_ptr<IGroupModel>());
    }

    boost::shared_ptr<CNotePageModel> pageModel =
        boost::dynamic_pointer_cast<CNotePageModel>(rows->notePageModelForIndex(index));
    if (!pageModel)
        return picture;
    const bool rowSelected = selectionModel() && selectionModel()->isSelected(index);
    // The view's own selection and the list that page commands act on are separate, and a row in
    // either counts as selected. PosInSelectedList reports a missing page as -1 cast to unsigned,
    // hence the comparison.
    const bool listed = PosInSelectedList(page) != unsigned(-1);
    const bool selected = rowSelected || listed;
    // The condition groups as (hasFocus() || listed). With focus on the list the blue is passed
    // for unselected rows too; the separate selected flag tells them apart.
    const unsigned long frame = hasFocus() || listed ? kFocusFrame : kPlainFrame;
    // Must come before the drawing below, which would otherwise show the page as it was at the
    // last render.
    renderThumbnailIfChanged(page, pageModel);
    const CRect area(0, kThumbnailTop, 84, 64);
    const CRect visible =
        m_document->GetDocUIState() ? m_document->GetDocUIState()->GetVisiblePartOfDocument() : CRect();
    CRect drawn;
    {
        // The inner block lets go of the graphics context before the pixmap is used further and
        // returned, as a pixmap should not be copied while something still paints on it.
        boost::shared_ptr<SDGraphicsContext> context(new SDGraphicsContext(&picture));
        drawn = pageModel->Draw80x60Thumbnail(context, area, argb(0x00FFFFFF), argb(frame), selected, visible,
                                              position + 1, false, boost::shared_ptr<SDBitmap>());
    }

    const QRect row = visualRect(index);
    if (row.isValid() && rowSelected && currentIndex() == index) {
        // The button is aligned to the thumbnail's right edge plus 4. With the row at x 0 and
        // drawn.right at 84 it starts at 84 + 4 - 16 = 72 and ends with the picture's 88 pixels.
        m_menuButton->setGeometry(row.left() + drawn.right + 4 - DropDownItemSize, row.top() + kThumbnailTop,
                                  DropDownItemSize, DropDownItemSize);
        m_menuButton->show();
    }
    return picture;
}

void OVPageSorterListView::updatePage(const QModelIndex& index)
{
    setRow(index, isNearView(index));
}

// A row without a page is left as it is. Updates are held off across both setData calls so that
// picture and name appear together in one repaint.
void OVPageSorterListView::setRow(const QModelIndex& index, bool draw)
{
    OVPageSorterModel* rows = sorterModel();
    if (!rows)
        return;
    boost::shared_ptr<INotePageModel> page = rows->notePageModelForIndex(index);
    if (!page)
        return;
    setUpdatesEnabled(false);
    rows->setData(index, draw ? drawPage(index) : OVPageSorterModel::placeholder(), Qt::DecorationRole);
    rows->setData(index,
                  QFontMetrics(QApplication::font())
                      .elidedText(ConvertUtils::ConvertCAtlStringToQString(page->GetPageName()), Qt::ElideRight,
                                  kRefreshNameWidth),
                  Qt::EditRole);
    setUpdatesEnabled(true);
    viewport()->update();
}

// The rectangles are in viewport coordinates, so the answer changes with scrolling. For a viewport
// 400 high the default margin of 168 accepts rows touching y -168 to 568, two picture heights of
// 84 beyond either edge. An invalid index has an empty rectangle and is never near.
bool OVPageSorterListView::isNearView(const QModelIndex& index, int margin) const
{
    const QRect area = viewport()->rect().adjusted(-margin, -margin, margin, margin);
    return visualRect(index).intersects(area);
}

void OVPageSorterListView::drawShownRows()
{
    // The rows drawn in turns after an open wait while the teacher draws.
    const qint64 wait = m_drawingInTurns ? InputActivity::instance().waitMs(InputQuietMs) : 0;
    if (wait > 0) {
        // Kept true while waiting, so that scrolling or resizing meanwhile does not start a second
        // timer beside this one.
        m_shownRowsPending = true;
        QTimer::singleShot(int(wait), this, &OVPageSorterListView::drawShownRows);
        return;
    }
    // Cleared before any drawing, because drawNextRow schedules the next turn and
    // scheduleShownRows does nothing while the flag is set.
    m_shownRowsPending = false;
    OVPageSorterModel* rows = sorterModel();
    if (!rows)
        return;
    QList<QModelIndex> shown;
    for (int row = 0; row < rows->rowCount(); ++row) {
        const QModelIndex index = rows->index(row, 0);
        if (rows->isPlaceholder(index) && isNearView(index))
            shown.append(index);
    }
    if (m_drawingInTurns && !shown.isEmpty()) {
        drawNextRow(shown);
        return;
    }
    // Reached in turns mode only when no placeholder is left near the view. From then on rows
    // scrolled in are drawn together and no longer wait for quiet input.
    m_drawingInTurns = false;
    decodePicturesAhead(shown);
    for (const QModelIndex& index : shown)
        updatePage(index);
    releasePictures();
}

void OVPageSorterListView::drawNextRow(const QList<QModelIndex>& waiting)
{
    // The rows in view come before those in the margin. Each row's picture
    // is let go with its turn, so that no more pictures are held at once
    // than when the rows are drawn together.
    QModelIndex next = waiting.first();
    for (const QModelIndex& index : waiting)
        if (isNearView(index, 0)) {
            next = index;
            break;
        }
    updatePage(next);
    releasePictures();
    // More than one waiting row means others still show placeholders. The next turn collects them
    // afresh, so scrolling in between changes which row follows.
    if (waiting.size() > 1)
        scheduleShownRows();
    else
        m_drawingInTurns = false;
}

// Hands over all pages in one call before their rows are drawn, leaving out those whose thumbnail
// is on record for the same model. Without a document, or with a file manager lacking the extended
// interface, nothing is decoded ahead.
void OVPageSorterListView::decodePicturesAhead(const QList<QModelIndex>& indexes)
{
    OVPageSorterModel* rows = sorterModel();
    ITempFileManagerEx* files =
        m_document ? dynamic_cast<ITempFileManagerEx*>(m_document->GetTempFileManager()) : nullptr;
    if (!rows || !files)
        return;
    std::vector<boost::shared_ptr<INotePageModel>> pages;
    for (const QModelIndex& index : indexes) {
        boost::shared_ptr<INotePageModel> page = rows->notePageModelForIndex(index);
        if (page && m_rendered.value(ConvertUtils::ConvertCAtlStringToQString(rows->pageID(index))) != page.get())
            pages.push_back(page);
    }
    files->DecodeBackgroundPictures(pages);
}

// Merges requests: ten scroll steps within one turn of the event loop lead to a single
// drawShownRows, which then looks at where the rows have ended up.
void OVPageSorterListView::scheduleShownRows()
{
    if (m_shownRowsPending)
        return;
    m_shownRowsPending = true;
    QTimer::singleShot(0, this, &OVPageSorterListView::drawShownRows);
}

// Renders when the page has no entry in m_rendered or the entry names another model. The model
// must not be null, since a missing entry also reads as null and would count as up to date. To
// force a fresh render, call forgetThumbnail first.
void OVPageSorterListView::renderThumbnailIfChanged(const PAGE_ID& page,
                                                    const boost::shared_ptr<CNotePageModel>& model)
{
    const QString key = ConvertUtils::ConvertCAtlStringToQString(page);
    // A page id used again by another page is another page.
    if (m_rendered.value(key) == model.get())
        return;
    const qint64 start = renderClockNow();
    model->SynchronizeThumbnailBitmap();
    noteRendered(page, model.get(), renderClockNow() - start);
}

void OVPageSorterListView::noteRendered(const PAGE_ID& id, const void* model, qint64 took)
{
    const QString page = ConvertUtils::ConvertCAtlStringToQString(id);
    // Each render judges the page anew. At the default limit of 16, a render of 16 ms marks the
    // page slow and one of 15 ms takes the mark away, so a page that was emptied is handled as a
    // quick one again.
    if (took >= s_slowThumbnailMs)
        m_slowPages.insert(page, took);
    else
        m_slowPages.remove(page);
    m_rendered.insert(page, model);
    ++m_thumbnailsRendered;
    if (!m_document->GetDocUIState() || m_document->GetDocUIState()->GetCurrentPage() != id)
        m_renderedOtherPages = true;
}

// Also drops a half-drawn sliced render, which would otherwise finish with the old content. The
// slice timer may keep running; it stops itself when it finds nothing left.
void OVPageSorterListView::forgetThumbnail(const PAGE_ID& page)
{
    const QString key = ConvertUtils::ConvertCAtlStringToQString(page);
    m_rendered.remove(key);
    m_sliced.erase(key);
}

void OVPageSorterListView::redrawWaitingPages()
{
    // A pause between changes is not one while the teacher still draws.
    const qint64 wait = InputActivity::instance().waitMs(m_pauseMs);
    if (wait > 0) {
        // The timer is single-shot, so it is armed again for just the time still missing from the
        // pause.
        m_pauseTimer->start(int(wait));
        return;
    }
    m_pauseMs = SlowThumbnailPauseMs;
    // Copied and cleared before the loop, so that a page put back in the set while rows are
    // redrawn neither disturbs the iteration nor gets lost.
    const QSet<QString> waiting = m_waitingPages;
    m_waitingPages.clear();
    for (const QString& page : waiting)
        startSlicedThumbnail(page);
}

void OVPageSorterListView::startSlicedThumbnail(const QString& page)
{
    const PAGE_ID id(CAtlString(page.toStdWString().c_str()));
    OVPageSorterModel* rows = sorterModel();
    boost::shared_ptr<CNotePageModel> model =
        rows ? boost::dynamic_pointer_cast<CNotePageModel>(rows->notePageModelForPageID(id))
             : boost::shared_ptr<CNotePageModel>();
    // A row out of view shows its placeholder: nothing to draw yet.
    if (!model || !isNearView(rows->index(id))) {
        redrawPage(id);
        return;
    }
    // Replaces an unfinished render of the same page, with its time counted from 0 again.
    m_sliced[page] = SlicedRender{std::unique_ptr<CSlicedThumbnail>(new CSlicedThumbnail(model)), 0};
    m_sliceTimer->start(0);
}

// Does one slice for one page per tick, so input is handled in between. The map's first page is
// carried on until it is whole, and the pages after it wait their turn.
void OVPageSorterListView::drawThumbnailSlice()
{
    if (m_sliced.empty()) {
        m_sliceTimer->stop();
        return;
    }
    const auto first = m_sliced.begin();
    SlicedRender& render = first->second;
    const qint64 start = renderClockNow();
    const bool whole = render.thumbnail->DrawSlice(ThumbnailSliceMs);
    // Summed over the slices, so that the page is judged by its whole cost: five slices of 4 ms
    // make 20 ms, which keeps it slow at the default limit of 16.
    render.took += renderClockNow() - start;
    if (!whole)
        return;
    // Name, model and time are taken out before the erase, which destroys the entry that render
    // refers to.
    const QString page = first->first;
    const boost::shared_ptr<CNotePageModel> model = render.thumbnail->Page();
    const qint64 took = render.took;
    m_sliced.erase(first);
    OVPageSorterModel* rows = sorterModel();
    const PAGE_ID id(CAtlString(page.toStdWString().c_str()));
    // The page the row shows took the new thumbnail: the row is drawn with it.
    if (rows && rows->notePageModelForPageID(id).get() == model.get()) {
        // Noted before the row is redrawn, so that renderThumbnailIfChanged finds this model on
        // record and does not render the whole page again in one go. If the row has another model
        // by now, the result is not recorded.
        noteRendered(id, model.get(), took);
    }
    redrawPage(id);
}

// Does nothing unless a thumbnail of a page other than the current one was rendered since the last
// call. The current page is passed along so that its pictures stay; with no current page a null
// one is passed.
void OVPageSorterListView::releasePictures()
{
    if (!m_renderedOtherPages || !m_document)
        return;
    m_renderedOtherPages = false;
    ITempFileManagerEx* files = dynamic_cast<ITempFileManagerEx*>(m_document->GetTempFileManager());
    if (!files)
        return;
    const PAGE_ID current = m_document->GetDocUIState() ? m_document->GetDocUIState()->GetCurrentPage() : PAGE_ID();
    OVPageSorterModel* rows = sorterModel();
    files->FlushImagesNotUsedOnPage(rows && !current.IsEmpty() ? rows->notePageModelForPageID(current)
                                                               : boost::shared_ptr<INotePageModel>());
}

void OVPageSorterListView::UpdateByIndex(int row)
{
    updatePage(model()->index(row, 0));
}

void OVPageSorterListView::UpdateByID(const PAGE_ID& page)
{
    if (OVPageSorterModel* rows = sorterModel())
        updatePage(rows->index(page));
}

// Redraws the current row whenever the view works out its geometry, mainly because drawPage places
// the menu button and the row may have moved. The picture is made even when the row is out of
// view. With no current row the button is hidden.
void OVPageSorterListView::updateGeometries()
{
    if (!isVisible() || !model()) {
        QListView::updateGeometries();
        return;
    }
    setUpdatesEnabled(false);
    QPixmap picture;
    const QModelIndex current = currentIndex();
    if (current.isValid())
        picture = drawPage(current);
    else
        m_menuButton->hide();
    if (current.isValid())
        model()->setData(current, picture, Qt::DecorationRole);
    QListView::updateGeometries();
    setUpdatesEnabled(true);
    viewport()->update();
}

void OVPageSorterListView::refreshView()
{
    OVPageSorterModel* rows = sorterModel();
    if (!rows)
        return;
    if (!currentIndex().isValid() && m_document && m_document->GetDocUIState()) {
        // Only a list without a current row is given one, so a refresh does not undo the user's
        // choice. A page the model does not know falls back to the first row.
        QModelIndex row = rows->index(m_document->GetDocUIState()->GetCurrentPage());
        setCurrentIndex(row.isValid() ? row : rows->index(0, 0));
    }
    if (m_newDocument && m_drawsNewDocumentInTurns) {
        m_newDocument = false;
        m_drawingInTurns = true;
        // Gives each row its name and a placeholder, which costs no render; the pictures follow
        // through scheduleShownRows.
        for (int row = 0; row < rows->rowCount(); ++row)
            setRow(rows->index(row, 0), false);
        scheduleShownRows();
        return;
    }
    m_newDocument = false;
    // The rows in view are drawn at once, those about to come into view
    // right after.
    QList<QModelIndex> shown;
    for (int row = 0; row < rows->rowCount(); ++row)
        if (isNearView(rows->index(row, 0), 0))
            shown.append(rows->index(row, 0));
    decodePicturesAhead(shown);
    for (int row = 0; row < rows->rowCount(); ++row) {
        const QModelIndex index = rows->index(row, 0);
        // A margin of 0 here means rows just outside the view go back to placeholders until the
        // pass scheduled below. That is cheap for unchanged pages, as their thumbnails stay on
        // record in m_rendered.
        setRow(index, isNearView(index, 0));
    }
    releasePictures();
    scheduleShownRows();
}

QRect OVPageSorterListView::getThumbnailRect(const QModelIndex& index)
{
    OVPageSorterModel* rows = sorterModel();
    boost::shared_ptr<CNotePageModel> page = rows ? boost::dynamic_pointer_cast<CNotePageModel>(
                                                        rows->notePageModelForIndex(index))
                                                  : boost::shared_ptr<CNotePageModel>();
    if (!page)
        return QRect();
    const QRect row = visualRect(index);
    const CRect thumbnail = page->Get80x60ThumbnailRect(CRect(row.left(), row.top(), row.right(), row.bottom()));
    // QRect takes its corners as inclusive, hence the - 1 on the right. The 19 on the bottom is 20
    // pixels for the name line less that same 1: a thumbnail of 80 by 60 at (0, 20) gives corners
    // (0, 20) and (79, 99), so 80 by 80.
    return QRect(QPoint(thumbnail.left, thumbnail.top),
                 QPoint(thumbnail.left + thumbnail.Width() - 1, thumbnail.top + thumbnail.Height() + 19));
}

QPointF OVPageSorterListView::convertToDocCoordinates(const QPoint& point, const QModelIndex& index)
{
    const QRect thumbnail = getThumbnailRect(index);
    if (!thumbnail.isValid())
        return QPointF(point);
    // One scale serves both axes. A thumbnail 80 wide gives 80 / 800 = 0.1, so a point 40 pixels
    // right of its left edge is at 400 on the page. Points outside the thumbnail are not clamped,
    // and a row without a page returns the point unconverted.
    const qreal scale = (thumbnail.right() - thumbnail.left() + 1) / kPageWidth;
    return QPointF((point.x() - thumbnail.left()) / scale, (point.y() - thumbnail.top()) / scale);
}

void OVPageSorterListView::resizeEvent(QResizeEvent* event)
{
    // One column of thumbnails up to 160 pixels, several beyond. The event
    // may be the viewport's, so the list's own width counts.
    setWrapping(width() > kWrapWidth);
    QListView::resizeEvent(event);
    scheduleShownRows();
}

void OVPageSorterListView::showEvent(QShowEvent* event)
{
    QListView::showEvent(event);
    scheduleShownRows();
}

void OVPageSorterListView::scrollContentsBy(int dx, int dy)
{
    QListView::scrollContentsBy(dx, dy);
    scheduleShownRows();
}

// The work is done when the guard goes out of scope, after the page list has been changed. The
// view must therefore outlive the guard; a null view, or one with another kind of model, is left
// alone.
AutoRestoreCurrentPage::~AutoRestoreCurrentPage()
{
    OVPageSorterModel* rows = m_view ? qobject_cast<OVPageSorterModel*>(m_view->model()) : nullptr;
    if (!rows)
        return;
    QModelIndex row = rows->index(m_page);
    // A page that has gone leaves the row of the page the document shows
    // instead, so that the list does not point at another one.
    IFoliosetDocumentPtr document = rows->currentDocument();
    if (!row.isValid() && document && document->GetDocUIState())
        row = rows->index(document->GetDocUIState()->GetCurrentPage());
    m_view->setCurrentIndex(row.isValid() ? row : rows->index(0, 0));
}
