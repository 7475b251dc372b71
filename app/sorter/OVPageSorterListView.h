// The page sorter tab's list: the open document's pages as thumbnails under
// their group titles. Only rows in view (and a small margin) are drawn; a
// page's thumbnail is rendered again only after the page changes.
#pragma once

#include "AtlContainers.h"
#include "DocumentTypes.h"
#include "FoliosetAppTypes.h"
#include "SlicedThumbnail.h"

#include <functional>
#include <map>
#include <memory>

#include <QHash>
#include <QSet>
#include <QListView>
#include <QPixmap>

#include <boost/shared_ptr.hpp>

class CNotePageModel;
class OVPageSorterModel;
class PageSorterAction;
class QAction;
class QDrag;
class QMenu;
class QToolButton;

// One page of the list's selection, as it was when it was selected.
struct ItemPage {
    PAGE_ID page;
    tagGROUPID group;
    int row = 0;
    bool selected = false;
};

class QTimer;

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
    QMenu* menu() const { return m_menu; }
    // The menu's entries in their order: Delete, Clear, Clear Ink, Insert,
    // Clone, Rename, Screen Shade, Show All Links, Add to Gallery.
    enum MenuEntry { DeleteEntry, ClearEntry, ClearInkEntry, InsertEntry, CloneEntry, RenameEntry, ShadeEntry,
                     LinksEntry, GalleryEntry, EntryCount };
    QAction* menuAction(MenuEntry entry) const { return m_actions[entry]; }

    // Asked before pages that others link to are deleted; true goes ahead.
    using Question = std::function<bool(const QString& title, const QString& text)>;
    // Replaces the warning box for every list; an empty question brings the
    // box back.
    static void setQuestion(const Question& question);

    // The selection list: the pages page commands act on, in the order they
    // were picked.
    void SelectAPageByIndex(int row);
    void SelectAPageByID(const PAGE_ID& page);
    void SelectUntil(int row);
    void DeselectAll();
    unsigned PosInSelectedList(const PAGE_ID& page) const;
    void GetSelectedPageIDs(CAtlArray<PAGE_ID>& ids) const;
    void saveSelectedPages();
    void restoreSelectedPages();
    void pageListChanged();
    bool IsSelectedPagesNonInked();
    bool CanClearSelectedPages();
    void SortSelectionList(bool) {}

    void SetCurrentPageByIndex(int row);
    void SetCurrentPageOnClick(int row, QMouseEvent* event);

    void refreshMenuActions(const QModelIndex& index);
    void ScreenCurtainSelectedPages();
    void scrollToGroup(int groupIndex);
    bool isEditing() const { return m_editing; }

    // The list follows one document's group and page-list events at a time.
    void registerListeners();
    void unRegisterListeners();
    bool isListening() const { return m_listenerIds[0] != -1; }
    void OnAddPageGroup(tagGROUPID group, int index);
    void OnDeletePageGroup(tagGROUPID group, int index);
    void OnReorderPageGroup(tagGROUPID group, int from, int to);
    void OnGroupRenamed(tagGROUPID group, const CAtlString& before, const CAtlString& after);
    void OnMoveMultiplePages();
    void OnDeleteMultiplePages();
    void setEditing(bool editing) { m_editing = editing; }

    // The row's picture: the group title above a group's first page and the
    // page's thumbnail numbered within its group; empty for no row.
    QPixmap drawPage(const QModelIndex& index);
    // Refreshes the row's name, and its picture when the row is in view;
    // a row out of view gets the placeholder, to be drawn once shown.
    void updatePage(const QModelIndex& index);
    // Rows this far outside the view are drawn ahead of being scrolled in.
    static const int DrawMargin = 168;
    // Whether the row lies in view or within the margin of it.
    bool isNearView(const QModelIndex& index, int margin = DrawMargin) const;
    // Draws the rows near the view that still show the placeholder.
    void drawShownRows();
    // How many times a page's thumbnail was rendered from the page.
    int thumbnailsRendered() const { return m_thumbnailsRendered; }
    // A page whose thumbnail took this long to render gets it rendered
    // again only once its changes pause, so that steady work on a very full
    // page does not draw the whole page after each change. A frame: a
    // render any longer, done after each stroke, is a stroke seen late.
    static void setSlowThumbnailMs(int ms) { s_slowThumbnailMs = ms; }
    static const int DefaultSlowThumbnailMs = 16;
    // The clock renders are timed by, in milliseconds: a steady one, or a
    // test's own (an empty clock brings the steady one back).
    using RenderClock = std::function<qint64()>;
    static void setRenderClock(const RenderClock& clock);
    // The pause is at least this long, and the longer the slower the page:
    // so many times its render, so that a steady hand, pausing a moment
    // between strokes, is not kept waiting by renders most of the time.
    static const int SlowThumbnailPauseMs = 400;
    static const int SlowThumbnailPauseTimes = 4;
    static const int LongestThumbnailPauseMs = 5000;
    // Each slice of a slow page's thumbnail holds the thread about so long.
    static const int ThumbnailSliceMs = 4;
    // A slow page's thumbnail is being drawn a slice at a time.
    bool isSlicingThumbnail() const { return !m_sliced.empty(); }
    // How long input must now be quiet before the waiting rows are drawn:
    // the pause of the slowest page changed since they were last drawn.
    int slowPagePauseMs() const { return m_pauseMs; }
    // How long input must be quiet before the rows drawn in turns go on:
    // longer than a steady hand leaves between strokes, since a row of a
    // very full page holds the program while it is drawn.
    static const int InputQuietMs = 1000;
    // When set, a newly shown document's rows start as placeholders and are
    // drawn one per event-loop turn, so that the window shows the document's
    // page first and answers input while the thumbnails come in. Unset, the
    // rows in view are drawn at once.
    void setDrawsNewDocumentInTurns(bool inTurns) { m_drawsNewDocumentInTurns = inTurns; }
    void UpdateByIndex(int row);
    void UpdateByID(const PAGE_ID& page);
    // The row's thumbnail with the name line below it; null without a page.
    QRect getThumbnailRect(const QModelIndex& index);
    // A point of the list in page coordinates of the row's page.
    QPointF convertToDocCoordinates(const QPoint& point, const QModelIndex& index);

    // Dragging pages about: the nearest row straight above or below a point
    // between rows, where on a row a point lies (a DropIndicatorPosition),
    // and the landing mark on a group's first page.
    QModelIndex getClosestIndex(QPoint point);
    int dragItemPosition(QPoint point, QRect rect, int margin);
    bool isOnGroupTitle(const QModelIndex& index, const QPoint& point);
    // Moves the selected pages before or after the target row, as one undo
    // step; the source row is not consulted.
    void movePages(QModelIndex source, QModelIndex target, const QPoint& point);
    // The landing mark: a bar along the top of the mark's rectangle.
    void drawDropIndicator(QPainter* painter);
    QRect dropIndicator() const { return m_dropIndicator; }
    bool isPageDataDragged() const { return m_pageDataDrag; }

signals:
    void currentDocumentChanged(IFoliosetDocumentPtr pDocument);
    void onPageListChanged();
    // The name editor of the row is to write its name and close.
    void finishRenaming(int row);
    // Outside data is about to be dropped on the list.
    void setDropOnSelf();

public slots:
    void slotOnClicked(const QModelIndex& index);
    void slotPageChanged(PAGE_ID oldpage, PAGE_ID newpage);
    void slotPageUpdated(PAGE_ID id);
    void setScreenCurtainCheckbox(bool on);
    void slotAboutToShow();
    void slotInsertPage();
    void slotDeletePage();
    void slotClonePage();
    void onCopy();
    void onPaste();
    void slotClearPage();
    void slotClearInkFromPage();
    void slotScreenCurtainPage();
    void slotShowAllLinks();
    // The current page as a new item of the user's own gallery content.
    void slotAddCurrentPageToGallery();
    // Opens the name editor on the current row.
    void slotRenamePage();
    // Ends an open name editor, keeping what was typed.
    void finishRenamingPage(int row);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    // Runs the drag of a page out of the list and answers how it ended.
    virtual Qt::DropAction runDrag(QDrag* drag);
    // Where dropped data comes from: a widget of this program, or null.
    virtual QObject* dragSource(const QDropEvent* event) const;

protected slots:
    void updateGeometries() override;

private slots:
    void refreshView();
    void slotCurrentDocumentChanged(IFoliosetDocumentPtr document);

private:
    void makeMenu();
    PAGE_ID pageOfRow(int row) const;
    // The page's place in its group, written to group; -1 without one.
    int positionInGroup(const PAGE_ID& page, tagGROUPID& group) const;
    // The row a drop at the point lands on: the one under it, else the
    // closest one, with the point moved onto that row.
    QModelIndex landingRow(QPoint& point);
    // Whether data other than pages dropped at the point lands on a row.
    bool takesOtherDataAt(const QPoint& point) const;
    void dropFromElsewhere(QDropEvent* event, bool pageData, QObject* source);
    void redrawPage(const PAGE_ID& page);
    // Refreshes the row's name and its picture, or the placeholder.
    void setRow(const QModelIndex& index, bool draw);
    // The page's thumbnail rendered again when the page changed since.
    void renderThumbnailIfChanged(const PAGE_ID& page, const boost::shared_ptr<CNotePageModel>& model);
    void forgetThumbnail(const PAGE_ID& page);
    // The page's thumbnail was rendered in that long, from that model.
    void noteRendered(const PAGE_ID& page, const void* model, qint64 took);
    // Redraws the rows of the slow pages that changed, once changes pause.
    void redrawWaitingPages();
    // A slow page's thumbnail is drawn a slice at a time between turns of
    // the event loop, its row redrawn once whole; a change meanwhile drops
    // it, to begin again at the next pause.
    void startSlicedThumbnail(const QString& page);
    void drawThumbnailSlice();
    void scheduleShownRows();
    // Draws one of the rows waiting near the view, and schedules the next.
    void drawNextRow(const QList<QModelIndex>& waiting);
    // Decodes at once the pictures the rows' thumbnails are about to draw.
    void decodePicturesAhead(const QList<QModelIndex>& indexes);
    // Lets the pictures decoded for thumbnails of other pages go.
    void releasePictures();

    IFoliosetDocumentPtr m_document;
    boost::shared_ptr<PageSorterAction> m_pageCommands;
    QMenu* m_menu;
    QToolButton* m_menuButton;
    QAction* m_actions[EntryCount] = {};
    CAtlArray<boost::shared_ptr<ItemPage>> m_selection;
    CAtlArray<PAGE_ID> m_savedSelection;
    QPoint m_pressPosition;
    // A Control press is moving the current row: the selection list stays
    // for the release to add the page to or take it out of.
    bool m_keepSelectionOnCurrentChange = false;
    bool m_pageDataDrag = false;
    QRect m_dropIndicator;
    int m_listenerIds[6] = {-1, -1, -1, -1, -1, -1};
    // The document whose events the list follows.
    IFoliosetDocumentPtr m_listenedDocument;
    bool m_editing = false;
    // The page model each page's thumbnail was last rendered from.
    QHash<QString, const void*> m_rendered;
    int m_thumbnailsRendered = 0;
    static int s_slowThumbnailMs;
    // Pages slow to render with how long their render took, and those of
    // them whose rows wait for a pause.
    QHash<QString, qint64> m_slowPages;
    QSet<QString> m_waitingPages;
    // How long the input must have been quiet before the waiting rows go.
    int m_pauseMs = SlowThumbnailPauseMs;
    QTimer* m_pauseTimer = nullptr;
    // The slow pages' thumbnails being drawn a slice at a time.
    struct SlicedRender {
        std::unique_ptr<CSlicedThumbnail> thumbnail;
        // The time its slices took so far.
        qint64 took = 0;
    };
    std::map<QString, SlicedRender> m_sliced;
    QTimer* m_sliceTimer = nullptr;
    bool m_renderedOtherPages = false;
    bool m_shownRowsPending = false;
    bool m_drawsNewDocumentInTurns = false;
    // The rows are those of a document just made current, not yet drawn.
    bool m_newDocument = false;
    // Drawing the rows of a new document a row per turn.
    bool m_drawingInTurns = false;
};

// Makes the page current again when the page list has changed under the
// list; when it has gone, the page the document shows, else the first row.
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
