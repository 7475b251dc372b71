// The Qt window of the full-window page-group view: it scrolls, paints and
// feeds mouse, keys and drops to CPageGroupView in content coordinates, edits
// titles in place, offers the page and group menus and follows the
// document's page and group events.
#pragma once

#include <functional>

#include <QAbstractScrollArea>
#include <QElapsedTimer>
#include <QPoint>

#include <boost/shared_ptr.hpp>

#include "DocumentTypes.h"
#include "FoliosetAppTypes.h"
#include "IPageGroupView.h"
#include "SDTypes.h"

class CPageGroupView;
class CPageSorterActionLinux;
class QAction;
class QDrag;
class QLineEdit;
class QMenu;
class QTimer;

class CPageGroupWnd : public QAbstractScrollArea, public IPageGroupView
{
    Q_OBJECT
public:
    // Runs a menu at a global position; tests put one in that does not block.
    using MenuRunner = std::function<void(QMenu* menu, const QPoint& global)>;
    // Runs a drag to its end; tests put one in that does not block.
    using DragRunner = std::function<void(QDrag* drag)>;
    enum { kListenerCount = 11 };

    explicit CPageGroupWnd(QWidget* parent);
    ~CPageGroupWnd() override;

    void startGroupTitleEditing(const tagGROUPID& group);
    void refreshView();
    void recalcLayout();
    void registerListeners();
    void unRegisterListeners();
    bool isListening() const { return m_listenerIds[0] != -1; }

    // content <-> viewport
    PointF offsetPoint(const QPoint& p) const;
    QPoint unScrolledPoint(const PointF& p) const;
    QRect unScrolledRect(const RectF& r) const;
    // The viewport area repainted for a content area: 3 pixels more left and
    // above, 2 right and below.
    QRect invalidatedRect(const RectF& area) const;

    CPageGroupView* view() const { return m_view.get(); }
    IFoliosetDocumentPtr document() const { return m_document; }
    QLineEdit* titleEditor() const { return m_titleEditor; }
    QTimer* autoScrollTimer() const { return m_autoScrollTimer; }
    QAction* pageAction(int i) const { return m_pageActions[i]; }
    QAction* groupAction(int i) const { return m_groupActions[i]; }

    static void setMenuRunner(const MenuRunner& runner);
    static void setDragRunner(const DragRunner& runner);

    // IPageGroupView
    void InvalidateArea(const RectF& area) override;
    void NotifyCloseView() override;
    void LayoutChange() override;
    RectF VisibleDisplayArea() override;
    void SetScrollBarPosition(int x, int y) override;
    PointF ScrollBarPosition() override;
    PointF MaximumScrollPos() override;
    void InvokeGroupRightClickMenu(const PointF& at, const tagGROUPID& group) override;
    void InvokePageRightClickMenu(const PointF& at, const PAGE_ID& page) override;
    void StartPageTitleEditing(const RectF& area, const PAGE_ID& page) override;
    void StartGroupTitleEditing(const RectF& area, const tagGROUPID& group) override;
    void StartAutoScrollTimer() override;
    void StopAutoScrollTimer() override;
    void StartAnimationTimer() override;
    void StopAnimationTimer() override;
    void EnsureGroupVisible(const tagGROUPID& group) override;

    // Order of the page actions and group actions.
    enum PageActionIndex {
        DeletePage, ClearPage, ClearInk, InsertPage, ClonePage, RenamePage, ScreenShade, CreateGroup, AddToGallery,
        PageActionCount
    };
    enum GroupActionIndex { DeleteGroup, MoveUpGroup, MoveDownGroup, RenameGroup, GroupActionCount };

signals:
    void commitLineEditData(QLineEdit* editor);
    void closeLineEditor(QLineEdit* editor);
    void notifyCloseView();

public slots:
    void currentDocumentChanged(IFoliosetDocumentPtr document);
    void doAutoScroll();

private slots:
    void slotDeletePage();
    void slotClearPage();
    void slotClearInkFromPage();
    void slotInsertPage();
    void slotClonePage();
    void slotScreenCurtainPage();
    void slotCreateGroup();
    void slotAddCurrentPageToGallery();
    void slotRenamePage();
    void slotDeleteGroup();
    void slotMoveUpGroup();
    void slotMoveDownGroup();
    void renameGroup();
    void slotCommitLineEditData(QLineEdit* editor);
    void slotCloseLineEditor(QLineEdit* editor);
    void animationTick();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    void createPageActions();
    void createGroupActions();
    void openTitleEditor(const RectF& area, const QString& text);
    void runMenu(QMenu* menu, const PointF& at);
    void startDrag();
    void onThumbnailInvalidated(const PAGE_ID& page);
    int scroll() const;
    // The single selected page, or an empty id unless exactly one is.
    PAGE_ID singleSelectedPage();

    boost::shared_ptr<CPageGroupView> m_view;
    IFoliosetDocumentPtr m_document;
    // The document the listeners were added to.
    IFoliosetDocumentPtr m_listenedDocument;
    int m_listenerIds[kListenerCount];
    QPoint m_pressPosition;
    bool m_dragStarted = false;
    QAction* m_pageActions[PageActionCount] = {};
    QAction* m_groupActions[GroupActionCount] = {};
    PAGE_ID m_menuPage;
    tagGROUPID m_menuGroup;
    tagGROUPID m_editedGroup;
    PAGE_ID m_editedPage;
    QLineEdit* m_titleEditor = nullptr;
    QTimer* m_autoScrollTimer = nullptr;
    QTimer* m_animationTimer = nullptr;
    QElapsedTimer m_animationClock;
    boost::shared_ptr<CPageSorterActionLinux> m_pageCommands;
};
