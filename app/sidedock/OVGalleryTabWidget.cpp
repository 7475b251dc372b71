/*
 * Adds a column of five tool buttons to a QTabWidget and turns their clicks into signals of its
 * own, leaving the action to whoever connects. No layout manages the column: paintEvent places it
 * anew each time from the current strip and the widget's height. Drag positions go to the
 * TabDragHandler, whose setTabIndex signal changes the current page.
 */
#include "OVGalleryTabWidget.h"

#include "OVAppInfo.h"
#include "TabDragHandler.h"

#include <QDragEnterEvent>
#include <QToolButton>

namespace {

// An empty icon name leaves the button without an icon; the move button starts that way and gets
// its arrow from setArrowIconLeft or setArrowIconRight.
QToolButton* makeButton(QWidget* parent, const char* name, const QString& icon)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(QLatin1String(name));
    button->setAutoRaise(true);
    if (!icon.isEmpty())
        button->setIcon(OVAppInfo::getResource<QIcon>(icon));
    return button;
}

} // namespace

OVGalleryTabWidget::OVGalleryTabWidget(QWidget* parent)
    : QTabWidget(parent)
    , m_moveButton(makeButton(this, "moveSideDockButton", QString()))
    , m_nextButton(makeButton(this, "nextPageButton", QStringLiteral("Toolbar_NextPage_32x32.png")))
    , m_previousButton(makeButton(this, "previousPageButton", QStringLiteral("Toolbar_PreviousPage_32x32.png")))
    , m_newButton(makeButton(this, "newPageButton", QStringLiteral("Toolbar_AddPage_32x32.png")))
    , m_deleteButton(makeButton(this, "deleteButton", QStringLiteral("Toolbar_DeleteObject.png")))
    , m_dragHandler(new TabDragHandler(this))
{
    connect(m_moveButton, &QToolButton::clicked, this, &OVGalleryTabWidget::slotMoveSideDockButtonPressed);
    connect(m_nextButton, &QToolButton::clicked, this, &OVGalleryTabWidget::slotSideDockNextButtonPressed);
    connect(m_previousButton, &QToolButton::clicked, this, &OVGalleryTabWidget::slotSideDockPreviousButtonPressed);
    connect(m_newButton, &QToolButton::clicked, this, &OVGalleryTabWidget::slotSideDockNewButtonPressed);
    connect(m_deleteButton, &QToolButton::clicked, this, &OVGalleryTabWidget::slotSideDockDeleteButtonPressed);
    // A drag over the strip reaches the widget, which switches the tabs.
    setAcceptDrops(true);
    tabBar()->setAcceptDrops(true);
    connect(m_dragHandler, &TabDragHandler::setTabIndex, this, &QTabWidget::setCurrentIndex);
}

OVGalleryTabWidget::~OVGalleryTabWidget()
{
    // Deleted here so that the handler goes while the tab widget it was given is still whole,
    // before the base destructor runs.
    delete m_dragHandler;
}

void OVGalleryTabWidget::setCurrentTabBar(QTabBar* bar)
{
    // Qt requires this before the first page is added. The buttons follow the new strip at the
    // next paint.
    setTabBar(bar);
}

void OVGalleryTabWidget::enableNextPageButton(bool enable)
{
    m_nextButton->setEnabled(enable);
}

void OVGalleryTabWidget::enablePreviousPageButton(bool enable)
{
    m_previousButton->setEnabled(enable);
}

void OVGalleryTabWidget::enableNewPageButton(bool enable)
{
    m_newButton->setEnabled(enable);
}

void OVGalleryTabWidget::enableDeleteButton(bool enable)
{
    m_deleteButton->setEnabled(enable);
}

void OVGalleryTabWidget::setArrowIconLeft()
{
    m_moveButton->setIcon(OVAppInfo::getResource<QIcon>(QStringLiteral("Arrow_Left.png")));
}

void OVGalleryTabWidget::setArrowIconRight()
{
    m_moveButton->setIcon(OVAppInfo::getResource<QIcon>(QStringLiteral("Arrow_Right.png")));
}

// The x position is worked out from the delete button's width and the stacking multiplies each
// button's own height, so the column is even only while the buttons are the same size. With a
// strip at 0 of width 40, a height of 600 and buttons of 24 by 24, x is 8 and the tops are 576 for
// delete, 552 for new, 528 for next and 504 for previous.
void OVGalleryTabWidget::placeButtons()
{
    const QTabBar* strip = tabBar();
    const int x = strip->x() + (strip->width() - m_deleteButton->width()) / 2;
    const int h = height();
    m_moveButton->move(x, strip->frameGeometry().height() + 7);
    m_deleteButton->move(x, h - m_deleteButton->height());
    m_newButton->move(x, h - 2 * m_newButton->height());
    m_nextButton->move(x, h - 3 * m_nextButton->height());
    m_previousButton->move(x, h - 4 * m_previousButton->height());
}

void OVGalleryTabWidget::setButtonsToLeft()
{
    placeButtons();
}

void OVGalleryTabWidget::setButtonsToRight()
{
    placeButtons();
}

// Placing the buttons while painting does not cause endless repaints, because moving a widget to
// where it already stands changes nothing.
void OVGalleryTabWidget::paintEvent(QPaintEvent* event)
{
    const QTabBar::Shape shape = tabBar()->shape();
    if (shape == QTabBar::RoundedEast || shape == QTabBar::TriangularEast)
        setButtonsToRight();
    else
        setButtonsToLeft();
    QTabWidget::paintEvent(event);
}

void OVGalleryTabWidget::dragEnterEvent(QDragEnterEvent* event)
{
    m_dragHandler->startHoverTimer(event->pos());
    // Without accepting the enter event the widget would get no move events, and hovering could
    // not switch tabs.
    event->accept();
}

void OVGalleryTabWidget::dragMoveEvent(QDragMoveEvent* event)
{
    // Over a tab the panel switches, but nothing is dropped on the tab. Nor
    // anywhere else a drag reaches the tab widget itself: the strip around a
    // panel, outside its lists, takes no drop, as the lists' own empty space
    // takes none; a move left as it came would show the drop as taken.
    m_dragHandler->startHoverTimer(event->pos());
    event->ignore();
}

void OVGalleryTabWidget::dragLeaveEvent(QDragLeaveEvent* event)
{
    // Ends the hover begun by enter or move, since a drag that has left must not switch a tab.
    m_dragHandler->invalidateHover();
    event->ignore();
}

// This and the following slots drop the checked flag that clicked carries, so listeners get
// signals without arguments.
void OVGalleryTabWidget::slotMoveSideDockButtonPressed()
{
    emit moveSideDockButtonPressed();
}

void OVGalleryTabWidget::slotSideDockDeleteButtonPressed()
{
    emit sideDockDeleteButtonPressed();
}

void OVGalleryTabWidget::slotSideDockNewButtonPressed()
{
    emit sideDockNewButtonPressed();
}

void OVGalleryTabWidget::slotSideDockPreviousButtonPressed()
{
    emit sideDockPreviousButtonPressed();
}

void OVGalleryTabWidget::slotSideDockNextButtonPressed()
{
    emit sideDockNextButtonPressed();
}
