// Full-screen mode with its floating toolbar, the side dock's auto-hide and
// tab switching, and the main toolbar's move between top and bottom.
#include "MainWindow.h"

#include "DragableWidgetAction.h"
#include "FoliosetSettings.h"
#include "FullScreenToolBar.h"
#include "FullScreenToolWidget.h"
#include "IDocumentUIState.h"
#include "IFoliosetDocument.h"
#include "IPageListModel.h"
#include "MainToolBar.h"
#include "OVAppInfo.h"
#include "OVCustomizeToolbarDialog.h"
#include "OVGalleryTabWidget.h"
#include "OVSidePageDockWidget.h"
#include "PropertiesTabImpl.h"
#include "TabBar.h"
#include "WhiteBoardView.h"

#include <QAction>
#include <QGuiApplication>
#include <QActionGroup>
#include <QLayout>
#include <QMenu>
#include <QMenuBar>
#include <QSettings>
#include <QScreen>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWidgetAction>
#include <QWindow>
#include <QX11Info>

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <algorithm>

namespace {

// How much wider the full-screen toolbar's extended set is than its short
// one; the same both ways, so that toggling keeps the width.
const int kExtendedWidthChange = 165;

// Marks the widgets that hiding a tab's content hid, so that showing it
// again brings back those and leaves hidden what the panel hid itself.
const char* const kHiddenWithItsTab = "hiddenWithItsTab";

// Hiding marks the widget and showing clears the mark, so a hide followed by a show brings back
// exactly what the hide took away. A widget that was hidden explicitly and carries no mark is left
// alone in both directions: the hide doesn't mark it, so the later show doesn't reveal it.
void showWidget(QWidget* widget, bool visible)
{
    // isHidden() is also true for a child widget that has not been shown yet. The explicit
    // show/hide attribute tells that case from a real hide() by the panel; without it, new widgets
    // would be skipped and stay out of sight.
    const bool hiddenByItsPanel = widget->isHidden() && widget->testAttribute(Qt::WA_WState_ExplicitShowHide) &&
                                  !widget->property(kHiddenWithItsTab).toBool();
    if (hiddenByItsPanel)
        return;
    // An invalid QVariant removes a dynamic property, so a shown widget carries no leftover mark
    // and a later hide by its panel is recognised as the panel's own.
    widget->setProperty(kHiddenWithItsTab, visible ? QVariant() : QVariant(true));
    widget->setVisible(visible);
}

// Walks nested layouts to any depth. An item holds a widget, a layout or a spacer; for the items
// without a layout the recursive call gets null and ends at the guard. Widgets on the page that no
// layout manages are not reached.
void showWidgetsInLayout(QLayout* layout, bool visible)
{
    if (!layout)
        return;
    for (int i = 0; i < layout->count(); ++i) {
        QLayoutItem* item = layout->itemAt(i);
        if (item->widget())
            showWidget(item->widget(), visible);
        showWidgetsInLayout(item->layout(), visible);
    }
    // Drops the cached size hints, which were worked out with the earlier set of visible widgets.
    layout->invalidate();
}

// Without a window manager nobody acts on the full-screen state an X window
// asks for, so the window has to cover the screen itself.
bool fullScreenNeedsOwnGeometry()
{
    // On platforms other than X11 the full-screen window state alone is relied on.
    if (!QX11Info::isPlatformX11() || !QX11Info::display())
        return false;
    Display* display = QX11Info::display();
    // With True the atom is looked up but not created. None then means that no client of this X
    // server has used the name, so no window manager has announced itself and the property need
    // not be read.
    const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", True);
    if (check == None)
        return true;
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    const int status = XGetWindowProperty(display, QX11Info::appRootWindow(), check, 0, 1, False, XA_WINDOW, &type,
                                          &format, &count, &after, &data);
    // Success alone is not enough: Xlib also reports it when the property is absent or has another
    // type, and then returns no items. Only one item of type WINDOW counts as a running window
    // manager.
    const bool managed = status == Success && data && count == 1;
    if (data)
        XFree(data);
    return !managed;
}

// The full-screen toolbar's rectangle moved onto a screen when it lies
// wholly or partly off every screen: onto the screen it overlaps most, or
// the window's own when it overlaps none. Without it a board without a
// keyboard would lose its page buttons and its way out of full screen.
QRect onAScreen(const QRect& wanted, QScreen* fallback)
{
    QScreen* best = nullptr;
    int bestArea = 0;
    for (QScreen* screen : QGuiApplication::screens()) {
        // A rectangle that spans two screens is contained in neither, so it goes on to the overlap
        // test and ends up wholly on one of them.
        if (screen->geometry().contains(wanted))
            return wanted;
        const QRect common = screen->geometry().intersected(wanted);
        // Screens that don't touch the rectangle give an area of 0 and never win, which leaves
        // best null for the fallback. On equal overlaps the screen listed first is kept.
        if (common.width() * common.height() > bestArea) {
            bestArea = common.width() * common.height();
            best = screen;
        }
    }
    if (!best)
        best = fallback ? fallback : QGuiApplication::primaryScreen();
    if (!best)
        return wanted;
    const QRect area = best->geometry();
    QRect placed = wanted;
    // QRect::right() is left + width - 1, hence the + 1. On a screen from 0 to 1919, a 300 wide
    // toolbar wanted at 1800 gets min(1800, 1620) = 1620. If the toolbar is wider than the screen,
    // the outer max wins and its left edge, with the first buttons, stays visible.
    placed.moveLeft(std::max(area.left(), std::min(wanted.left(), area.right() + 1 - wanted.width())));
    placed.moveTop(std::max(area.top(), std::min(wanted.top(), area.bottom() + 1 - wanted.height())));
    return placed;
}

} // namespace

// Asks the document's state, not m_bFullScreen, and is false without a document.
// showFullScreenToolBar and showFullScreenPropertiesWindow choose between setting up and taking
// down by this answer.
bool CMainWindow::IsFullScreen() const
{
    return m_pCurrentDocument && m_pCurrentDocument->GetDocUIState() &&
           m_pCurrentDocument->GetDocUIState()->IsFullScreen();
}

QAction* CMainWindow::getFullScreenAction() const
{
    return m_pFullScreenAction;
}

// Hides the contents of the pages but not the pages themselves. An index that matches no tab, such
// as -1, hides the contents of every page; showWidgetsInTab brings them back one page at a time.
void CMainWindow::hideWidgetsInTabExcept(int exception)
{
    QTabWidget* tabs = m_pSideDock->getTabWidget();
    for (int i = 0; i < tabs->count(); ++i)
        if (i != exception && tabs->widget(i))
            showWidgetsInLayout(tabs->widget(i)->layout(), false);
}

// QTabWidget::widget() gives null for an index out of range, so such a call does nothing.
void CMainWindow::showWidgetsInTab(int index)
{
    if (QWidget* page = m_pSideDock->getTabWidget()->widget(index)) {
        showWidgetsInLayout(page->layout(), true);
        page->show();
    }
}

void CMainWindow::hideSideDock()
{
    OVGalleryTabWidget* tabs = m_pSideDock->getTabWidget();
    if (!tabs || !tabs->tabBar())
        return;
    const int strip = m_pSideTabStrip ? m_pSideTabStrip->width() : tabs->tabBar()->width();
    // The minimum has to come down to the strip's width before the resize, or a larger minimum
    // would keep the dock from folding that far.
    m_pSideDock->setMinimumSize(strip, 1);
    setDockSize(strip);
}

void CMainWindow::slotSetAutoHide(bool bCheck)
{
    // Stored before the dock folds or unfolds, because displayTabWidget and the return from full
    // screen decide by this flag.
    m_bAutoHideSideDock = bCheck;
    autoHideSideTab(bCheck ? 2 : 0);
    emit autoHideSignal(bCheck);
}

void CMainWindow::autoHideSignal(int iState)
{
    if (m_pAutoHideSideBarAction)
        m_pAutoHideSideBarAction->setChecked(iState == 2);
}

// With auto-hide on, the dock is unfolded first and the tab is then selected here. With it off,
// the dock is only made visible and the selection is left to the caller, which is why the
// SlotSwitchTo methods set the tab before they call this.
void CMainWindow::displayTabWidget(int iIndex)
{
    if (m_bAutoHideSideDock) {
        autoHideSideTab(0);
        m_pSideDock->setCurrentIndex(iIndex);
        m_pSideDock->setCurrentTab(iIndex);
        slotTabChanged(iIndex);
    } else {
        m_pSideDock->setVisible(true);
    }
}

void CMainWindow::SlotSwitchToPageSorter()
{
    m_pSideDock->setCurrentTab(0);
    displayTabWidget(0);
}

void CMainWindow::SlotSwitchToGallery()
{
    m_pSideDock->setCurrentTab(1);
    displayTabWidget(1);
}

void CMainWindow::SlotSwitchToAttachments()
{
    m_pSideDock->setCurrentTab(2);
    displayTabWidget(2);
}

void CMainWindow::SlotSwitchToProperties()
{
    // Tab 3 is also the index that setFullScreenTimeout tests to decide whether the properties
    // panel moves into its floating window.
    m_pSideDock->setCurrentTab(3);
    displayTabWidget(3);
}

void CMainWindow::slotSetAutoHideContextualToolbar(bool bAutohide)
{
    m_bAutoHideContextualToolbar = bAutohide;
    if (m_pAutoHideContextualToolbarAction)
        m_pAutoHideContextualToolbarAction->setChecked(bAutohide);
    // qobject_cast gives null for a null pointer as well as for another type, so this also covers
    // a dialog that was never made.
    if (auto* dialog = qobject_cast<OVCustomizeToolbarDialog*>(m_pCustomizeToolbarDialog))
        dialog->updateSettings();
}

void CMainWindow::slotMoveToolbar()
{
    // Adding a toolbar that the window already has moves it. A toolbar in any area other than the
    // bottom goes to the bottom, so the first call on one docked at the side puts it there, and
    // the next moves it to the top.
    if (toolBarArea(m_pMainToolBar) == Qt::BottomToolBarArea) {
        addToolBar(Qt::TopToolBarArea, m_pMainToolBar);
        m_mainToolBarArea = Qt::TopToolBarArea;
    } else {
        addToolBar(Qt::BottomToolBarArea, m_pMainToolBar);
        m_mainToolBarArea = Qt::BottomToolBarArea;
    }
}

void CMainWindow::resizeEvent(QResizeEvent* event)
{
    // Resize and move events can arrive before the toolbar has been created.
    if (m_pMainToolBar)
        m_pMainToolBar->mainWindowGeometryChange();
    QMainWindow::resizeEvent(event);
}

void CMainWindow::moveEvent(QMoveEvent* event)
{
    if (m_pMainToolBar)
        m_pMainToolBar->mainWindowGeometryChange();
    QMainWindow::moveEvent(event);
}

// Only records the wish. The switch runs from the event loop, after the caller has returned,
// because it hides the menu bar and main toolbar and deletes the full-screen toolbar, any of which
// may hold the button that was pressed.
void CMainWindow::SlotSetFullScreen(bool on)
{
    m_bFullScreenRequested = on;
    QTimer::singleShot(0, this, &CMainWindow::setFullScreenTimeout);
}

void CMainWindow::setFullScreenTimeout()
{
    IDocumentUIState* state = m_pCurrentDocument ? m_pCurrentDocument->GetDocUIState().get() : nullptr;
    if (!state)
        return;
    // The focus moves of the switch must not reset the board's tools.
    PauseClearToolAssignments();
    // Has to come before the rest: the two showFullScreen calls below read this state through
    // IsFullScreen, and with the old value they would take down where they should set up.
    state->SetFullScreen(!state->IsFullScreen(), false);
    if (m_bFullScreenRequested) {
        // Saved while the dock, menu bar and toolbar are still in their windowed arrangement,
        // since loadSavedSettings reads it back on leaving.
        saveSettings();
        m_pSideDock->hide();
        menuBar()->hide();
        menuBar()->setEnabled(false);
        m_pMainToolBar->hide();
        // An invalid rectangle means there is nothing to restore. The own full-screen geometry is
        // filled in only when the window has to cover the screen by itself; the other one is
        // recorded at every entry.
        m_geometryBeforeOwnFullScreen = QRect();
        m_geometryBeforeFullScreen = geometry();
        if (fullScreenNeedsOwnGeometry() && windowHandle() && windowHandle()->screen()) {
            m_geometryBeforeOwnFullScreen = geometry();
            setGeometry(windowHandle()->screen()->geometry());
        }
        setWindowState(windowState() | Qt::WindowFullScreen);
        state->SetGlobalZoomRatio(-2);
        showFullScreenToolBar();
        // The properties panel leaves the dock only if its tab was the current one; the other tabs
        // stay hidden with the dock.
        if (m_pSideDock->getCurrentIndex() == 3)
            showFullScreenPropertiesWindow();
        m_bFullScreen = true;
    } else {
        showNormal();
        if (m_geometryBeforeOwnFullScreen.isValid())
            setGeometry(m_geometryBeforeOwnFullScreen);
        m_geometryBeforeOwnFullScreen = QRect();
        loadSavedSettings();
        // Applied after loadSavedSettings so that the rectangle from just before full screen wins
        // over any geometry the settings bring.
        if (m_geometryBeforeFullScreen.isValid())
            setGeometry(m_geometryBeforeFullScreen);
        m_geometryBeforeFullScreen = QRect();
        state->SetGlobalZoomRatio(m_nZoomRatio);
        m_pSideDock->show();
        // The saved settings size the dock for the page sorter: the panel
        // shown before full screen gets its own width back, or the dock
        // folds to its strip again.
        autoHideSideTab(m_bAutoHideSideDock ? 2 : 0);
        menuBar()->show();
        menuBar()->setEnabled(true);
        m_pMainToolBar->show();
        // The document's state is now off, so this call stores the toolbar's position and deletes
        // it, and the next one returns the properties panel to the dock. Each does nothing if its
        // part was never set up.
        showFullScreenToolBar();
        showFullScreenPropertiesWindow();
        m_bFullScreen = false;
    }
}

// Builds the floating toolbar when the document is in full screen, and otherwise stores its
// position and deletes it. Calling it again in the same state changes nothing.
void CMainWindow::showFullScreenToolBar()
{
    if (IsFullScreen()) {
        if (m_pFullScreenToolWidget)
            return;
        const int index = m_pCurrentDocument->GetDocUIState()->GetCurrentPageIndex();
        const unsigned count = m_pCurrentDocument->GetPageListModel()
                                   ? m_pCurrentDocument->GetPageListModel()->GetNumberOfPages()
                                   : 0;
        m_pFullScreenToolWidget = new FullScreenToolWidget(this);
        // The page index counts from 0 and the title from 1: index 0 of 12 pages reads "1 of 12".
        m_pFullScreenToolWidget->setWindowTitle(QString::number(index + 1) + tr(" of ") + QString::number(count));

        // The button's action belongs to the window, so that the button
        // survives every rebuild of the toolbar.
        QIcon icon = OVAppInfo::getResource<QIcon>(QStringLiteral("Toolbar_FullScreenMenu.png"));
        icon.addFile(OVAppInfo::pathForResource(QStringLiteral("Toolbar_FullScreenMenu_32x32.png"), QString()),
                     QSize(24, 24));
        auto* button = new DragableWidgetAction(icon, QString(), this);
        button->setAutoRaise(true);
        button->setPopupMode(QToolButton::InstantPopup);
        auto* menu = new QMenu(this);
        // The menu's parent is the window, so without this link one menu would be left behind each
        // time full screen ends and the button is deleted.
        connect(button, &QObject::destroyed, menu, &QObject::deleteLater);
        menu->addAction(m_pBlankPageAction);
        menu->addSeparator();
        menu->addActions({m_pUndoAction, m_pRedoAction});
        menu->addSeparator();
        menu->addAction(m_pScreenShadeAction);
        menu->addSeparator();
        menu->addAction(m_pSelectAction);
        menu->addSeparator();
        menu->addActions({m_pPenAction, m_pMagicPenAction, m_pCalligraphicAction, m_pCreativePenAction});
        menu->addSeparator();
        menu->addAction(m_pShapeRecognitionAction);
        menu->addSeparator();
        menu->addAction(m_pEraserAction);
        menu->addSeparator();
        menu->addActions({m_pLineAction, m_pFillAction, m_pShapesAction});
        menu->addSeparator();
        menu->addAction(m_pTextAction);
        button->setMenu(menu);
        m_pToolMenuButton = button;

        FullScreenToolBar* toolbar = m_pFullScreenToolWidget->getToolBar();
        toolbar->setWhiteboardView(qobject_cast<CWhiteBoardView*>(m_pView));
        toolbar->addAction(m_pPrevPageAction);
        toolbar->addAction(m_pNextPageAction);
        toolbar->addSeparator();
        toolbar->addAction(m_pToolMenuButton);
        toolbar->addSeparator();
        toolbar->addAction(m_pFullScreenAction);
        toolbar->addAction(m_pToolbarOptionsAction);

        // With no stored value this reads as the point (0, 0), which isNull() takes as "no
        // position yet".
        QPoint position = QSettings().value(FoliosetSettings::FullScreenToolBarPosKey).toPoint();
        if (position.isNull())
            position = QPoint(50, 30);
        // The point is where the toolbar itself stands, inside any frame a
        // window manager adds: placed and stored the same way, it comes back
        // where it was instead of a title bar higher each time.
        m_pFullScreenToolWidget->adjustSize();
        // Taken after adjustSize(), so that the check against the screens uses the size the
        // toolbar will really have.
        const QRect wanted(position, m_pFullScreenToolWidget->size());
        m_pFullScreenToolWidget->setGeometry(onAScreen(wanted, windowHandle() ? windowHandle()->screen() : nullptr));
        toolbar->show();
        m_pFullScreenToolWidget->show();

        // Without the menu bar their shortcuts must live on the view.
        m_pView->addAction(m_pBlankPageAction);
        // The view only refers to these actions and does not own them. Adding one it already has
        // does not double it, so entering full screen repeatedly is harmless.
        m_pView->addActions(m_pToolGroup->actions());
        m_pView->addActions({m_pUndoAction, m_pRedoAction, m_pScreenShadeAction, m_pSetItemPropertiesAction});
        return;
    }
    if (!m_pFullScreenToolWidget)
        return;
    // Must be read before the widget is deleted.
    QSettings().setValue(FoliosetSettings::FullScreenToolBarPosKey, m_pFullScreenToolWidget->geometry().topLeft());
    delete m_pFullScreenToolWidget;
    // The null pointer lets the next entry build a new toolbar and makes a moreButtonsTimeout that
    // is still pending return early.
    m_pFullScreenToolWidget = nullptr;
    delete m_pToolMenuButton;
    m_pToolMenuButton = nullptr;
}

void CMainWindow::slotMoreButtons()
{
    // The asking button lives in the toolbar that is about to go.
    QTimer::singleShot(0, this, &CMainWindow::moreButtonsTimeout);
}

// Swaps the toolbar for a new one with the other set of buttons. The actions belong to the window,
// so they are simply added again, and the tool menu button keeps its menu.
void CMainWindow::moreButtonsTimeout()
{
    // Full screen may have ended between the click and this deferred call.
    if (!m_pFullScreenToolWidget || !m_pToolMenuButton)
        return;
    FullScreenToolBar* old = m_pFullScreenToolWidget->getToolBar();
    auto* toolbar = new FullScreenToolBar(m_pFullScreenToolWidget);
    toolbar->setWhiteboardView(old->whiteboardView());
    // The old toolbar's flag is the only record of which set is showing; the new toolbar takes the
    // opposite, so each call toggles.
    const bool extended = !old->hasExtendedButtons();
    toolbar->setHasExtendedButtons(extended);
    toolbar->addAction(m_pPrevPageAction);
    toolbar->addAction(m_pNextPageAction);
    if (extended) {
        toolbar->addAction(m_pBlankPageAction);
        toolbar->addSeparator();
        toolbar->addAction(m_pUndoAction);
        toolbar->addSeparator();
        toolbar->addAction(m_pSelectAction);
        toolbar->addAction(m_pMagicPenAction);
    }
    toolbar->addSeparator();
    toolbar->addAction(m_pToolMenuButton);
    toolbar->addSeparator();
    toolbar->addAction(m_pFullScreenAction);
    toolbar->addAction(m_pToolbarOptionsAction);

    // A toolbar 400 wide grows to 565 and comes back to 400 with the next toggle.
    const int change = extended ? kExtendedWidthChange : -kExtendedWidthChange;
    m_pFullScreenToolWidget->resize(m_pFullScreenToolWidget->width() + change, m_pFullScreenToolWidget->height());
    m_pFullScreenToolWidget->setToolBar(toolbar);
}

// Moves the one properties panel between the side dock and a floating window.
// m_bPropertiesPanelMoved records where it is, so repeated calls neither move it twice nor
// overwrite the remembered home.
void CMainWindow::showFullScreenPropertiesWindow()
{
    OVPropertiesTabWindow* window = m_pSideDock->propertiesTabWindow();
    QWidget* panel = window ? window->propertiesTabView() : nullptr;
    if (!panel)
        return;
    if (IsFullScreen()) {
        if (m_bPropertiesPanelMoved) {
            // The panel is already in the window, which may have been closed in the meantime;
            // showing it again is enough.
            if (window->isHidden())
                window->show();
            return;
        }
        m_bPropertiesPanelMoved = true;
        // Geometry and parent must be noted before addWidget() below, which gives the panel the
        // floating window as its parent.
        m_propertiesPanelGeometry = panel->geometry();
        m_pPropertiesPanelParent = panel->parentWidget();
        QPoint position = QSettings().value(FoliosetSettings::PropertiesTabWindowPosKey).toPoint();
        // The default places the 290 wide window just inside the main window's right edge: with
        // that edge at 1919 it starts at 1619 and its content ends at 1908.
        if (position.isNull())
            position = QPoint(frameGeometry().right() - 300, frameGeometry().top() + 25);
        window->move(position);
        window->resize(290, 600);
        QLayout* layout = window->layout();
        // The layout is made on first use and serves again at later entries.
        if (!layout) {
            layout = new QVBoxLayout(window);
            layout->setContentsMargins(2, 2, 2, 2);
        }
        layout->addWidget(panel);
        panel->show();
        window->show();
        return;
    }
    if (!m_bPropertiesPanelMoved)
        return;
    m_bPropertiesPanelMoved = false;
    if (window->isVisible())
        window->hide();
    // pos() includes the window frame, and so does the move() that uses the value at the next
    // entry, so the window doesn't drift.
    QSettings().setValue(FoliosetSettings::PropertiesTabWindowPosKey, window->pos());
    panel->setGeometry(m_propertiesPanelGeometry);
    // Without its former parent the panel stays in the hidden window rather
    // than becoming a window of its own.
    if (QWidget* home = m_pPropertiesPanelParent) {
        if (home->layout())
            home->layout()->addWidget(panel);
        else
            panel->setParent(home);
    }
    // Changing a widget's parent hides it, so the panel has to be shown again explicitly.
    panel->show();
}
