// Rearranging the main toolbar by dragging while it is being customised:
// its own buttons move between columns and groups or leave the toolbar,
// buttons from the customisation dialog come in where they are dropped,
// and the toolbar model follows.
#include "MainToolBar.h"

#include "ButtonColumn.h"
#include "DragableToolButton.h"
#include "MainToolBarController.h"
#include "OVCustomizeToolbarDialog.h"
#include "OvlSeparatorModel.h"
#include "OvlToolbarModel.h"

#include <QAction>
#include <QChildEvent>
#include <QDrag>
#include <QDragEnterEvent>
#include <QLayout>
#include <QMimeData>
#include <QPointer>
#include <QStandardItemModel>
#include <QTimer>

namespace {

// The format Qt's own item views use for dragged items, so data in it can come from other Qt
// programs as well.
const char* const kItemModelFormat = "application/x-qabstractitemmodeldatalist";
const int kXmlRole = Qt::UserRole + 1;

// Empty until a test sets one. While it is empty, slotStartButtonMove runs a real QDrag.
MainToolBar::DragRunner& dragRunner()
{
    static MainToolBar::DragRunner runner;
    return runner;
}

// Held in a QPointer, so a source that is destroyed reads as null instead of dangling.
QPointer<QObject>& testDropSource()
{
    static QPointer<QObject> source;
    return source;
}

// Whether the drag comes from a widget of our customisation dialog.
bool fromCustomizeDialog(const QDropEvent* event)
{
    // The event's own source comes first. Qt reports none for a drag that began in another
    // application, and only then does the source set for testing count.
    QObject* source = event->source() ? event->source() : testDropSource().data();
    for (QObject* object = source; object; object = object->parent())
        if (qobject_cast<OVCustomizeToolbarDialog*>(object))
            return true;
    return false;
}

} // namespace

void MainToolBar::setDragRunnerForTesting(const DragRunner& runner)
{
    dragRunner() = runner;
}

void MainToolBar::setDropSourceForTesting(QObject* source)
{
    testDropSource() = source;
}

// Gives the text that describes the dragged button, or an empty string when the drag is not one
// the toolbar takes. The toolbar buttons' own format is tried first and is accepted from any
// source; insertDropObject therefore does not use the described object as it is.
QString MainToolBar::dragText(const QDropEvent* event)
{
    const QMimeData* data = event ? event->mimeData() : nullptr;
    if (!data)
        return QString();
    if (data->hasFormat(DragableToolButton::MIMETYPE)) {
        QByteArray bytes = data->data(DragableToolButton::MIMETYPE);
        // The text ends at the first zero byte, so anything a sender put after a terminator is
        // dropped.
        const int end = bytes.indexOf('\0');
        if (end >= 0)
            bytes.truncate(end);
        return QString::fromUtf8(bytes);
    }
    // Item-model data only from our own dialog's list of buttons.
    if (!data->hasFormat(QLatin1String(kItemModelFormat)) || !fromCustomizeDialog(event))
        return QString();
    // A scratch model decodes Qt's item stream. Row and column -1 with no parent add the items at
    // the top level, and of several dragged items only the first is read.
    QStandardItemModel model;
    if (!model.dropMimeData(data, event->dropAction(), -1, -1, QModelIndex()))
        return QString();
    const QStandardItem* item = model.item(0, 0);
    const QVariant text = item ? item->data(kXmlRole) : QVariant();
    return text.isValid() ? text.toString() : QString();
}

// --- Own buttons ------------------------------------------------------------------------------

void MainToolBar::slotStartButtonMove(QWidget* widget)
{
    if (m_movingButton)
        return;
    auto* button = qobject_cast<DragableToolButton*>(widget);
    if (!button || !button->data().isValid())
        return;
    // While this is set, the drag events treat the drag as a move of this button and a second
    // start is refused.
    m_movingButton = button;
    auto* mime = new QMimeData;
    mime->setData(DragableToolButton::MIMETYPE, button->data().toString().toUtf8());
    // A runner only borrows the mime data, so it is deleted here. A QDrag takes ownership of it in
    // setMimeData.
    if (dragRunner()) {
        dragRunner()(*this, mime);
        delete mime;
    } else {
        auto* drag = new QDrag(this);
        drag->setMimeData(mime);
        drag->exec(Qt::MoveAction);
    }
    m_movingButton = nullptr;
    removeEmptyColumns();
    updateToolbarModel();
}

// Decides whether this drag concerns the toolbar. m_dragHover stays false for a refused drag, and
// the move and leave handlers then return at once.
void MainToolBar::dragEnterEvent(QDragEnterEvent* event)
{
    m_dragHover = false;
    if (!m_customizable)
        return;
    if (m_movingButton) {
        event->acceptProposedAction();
        m_dragHover = true;
        return;
    }
    if (dragText(event).isEmpty())
        return;
    event->acceptProposedAction();
    // A button from outside is placed as soon as it enters, not when the mouse is released. Later
    // moves place it again elsewhere.
    insertDropObject(event);
    m_dragHover = true;
}

void MainToolBar::dragMoveEvent(QDragMoveEvent* event)
{
    if (!m_dragHover)
        return;
    if (!m_movingButton) {
        insertDropObject(event);
    } else if (auto* button = qobject_cast<DragableToolButton*>(m_movingButton.data())) {
        // The flag is down while the columns are rebuilt, so a move or leave event arriving in the
        // middle of it does nothing.
        m_dragHover = false;
        if (button->isBigButton())
            moveBigButton(event->pos());
        else
            moveSmallButton(event->pos());
        m_dragHover = true;
    }
    update();
}

// Dragging an own button off the toolbar removes it. With m_movingButton cleared, the same drag
// coming back in is handled like one from outside: dragEnterEvent reads the button's text from the
// mime data and inserts it anew.
void MainToolBar::dragLeaveEvent(QDragLeaveEvent*)
{
    if (!m_dragHover)
        return;
    m_dragHover = false;
    auto* button = qobject_cast<DragableToolButton*>(m_movingButton.data());
    if (button && button->defaultAction())
        removeOVLWidget(modelForAction(button->defaultAction()));
    m_movingButton = nullptr;
    removeEmptyColumns();
    update();
}

// The button already stands where it belongs when the mouse is released, so only the drag state is
// closed here. For an own button, slotStartButtonMove then goes on to update the model.
void MainToolBar::dropEvent(QDropEvent* event)
{
    if (m_dragHover) {
        m_dragHover = false;
        m_movingButton = nullptr;
        update();
    }
    if (m_customizable) {
        removeEmptyColumns();
        event->acceptProposedAction();
    }
}

// --- Buttons from outside -----------------------------------------------------------------------

void MainToolBar::insertDropObject(QDropEvent* event)
{
    const QString text = dragText(event);
    const auto dropped =
        boost::dynamic_pointer_cast<OvlWidgetModel>(OvlObjectModel::CreateOvlObject(CAtlStringA(text.toUtf8().constData())));
    if (!dropped)
        return;
    // A drag may come from any program: only the button's identity and
    // size are taken from it, the button itself from our own list.
    boost::shared_ptr<OvlWidgetModel> widget;
    if (boost::dynamic_pointer_cast<OvlSeparatorModel>(dropped)) {
        widget.reset(new OvlSeparatorModel());
        widget->SetWidth(dropped->GetWidth());
    } else {
        const boost::shared_ptr<OvlWidgetModel> known =
            m_fullButtonList ? m_fullButtonList->GetWidgetWithId(dropped->GetId()) : boost::shared_ptr<OvlWidgetModel>();
        if (!known)
            return;
        // A round trip through the XML gives the toolbar an object of its own, so changing its
        // height leaves the entry in m_fullButtonList as it was.
        widget = boost::dynamic_pointer_cast<OvlWidgetModel>(OvlObjectModel::CreateOvlObject(known->GetXmlElementString()));
        if (!widget)
            return;
        widget->SetHeight(dropped->GetHeight());
    }

    const bool hovering = m_dragHover;
    m_dragHover = false;

    const QPoint position = event->pos();
    m_pendingBefore = nullptr;
    m_dragHover = hovering;
    // The upper half counts as the top: in a toolbar 60 high, y = 29 does and y = 30 does not.
    setWasDnDFromTop(position.y() < height() / 2);

    // Where it goes, before anything is taken off the toolbar.
    QAction* before = nullptr;
    QWidget* under = buttonAt(position.x(), position.y());
    if (auto* button = qobject_cast<DragableToolButton*>(under)) {
        before = button->defaultAction();
        // A button without an action cannot serve as an anchor, so another action of the same
        // column stands in for it.
        if (!before) {
            ButtonColumn* column = columnAt(position.x(), position.y());
            before = column ? column->getAnyButtonAction() : nullptr;
        }
    } else if (under && isSeparator(under) && separators().contains(under)) {
        before = separators().value(under);
    } else {
        // Over neither a button nor a known separator there is nothing to insert before, and the
        // toolbar stays as it is.
        return;
    }

    // A button already on the toolbar moves instead of doubling; dropped on
    // itself it stays where it is.
    auto* existing = qobject_cast<QAction*>(toolbarObject(widget->GetId()));
    if (existing && widgetForAction(existing, true)) {
        if (existing == before)
            return;
        // Removing changes what lies under the pointer, which is why the anchor was looked up
        // first.
        removeAction(existing);
    }

    m_pendingBefore = before;
    m_pendingModel = widget;
    // The insertion waits until the drag event has been handled. If another move comes before the
    // timer fires, it replaces the pending pair; the first timeout then inserts the newer one and
    // the second finds nothing.
    QTimer::singleShot(0, this, &MainToolBar::insertWidgetTimeout);
}

void MainToolBar::insertWidgetTimeout()
{
    if (!m_pendingModel)
        return;
    const boost::shared_ptr<OvlWidgetModel> widget = m_pendingModel;
    QAction* before = m_pendingBefore;
    // Emptied before inserting, so each pending button is inserted once however many timers are
    // queued.
    m_pendingModel.reset();
    m_pendingBefore = nullptr;
    insertOVLWidget(before, widget);
}

void MainToolBar::slotButtonRemoved(QAction* action)
{
    if (OvlWidgetModel* widget = modelForAction(action))
        removeOVLWidget(widget);
}

// Disconnecting first makes repeated calls harmless: childEvent may wire the same button when it
// is added and again when it is polished, and a doubled connection would run the slots twice per
// click. Only buttons whose tool has a contextual toolbar report clicks to the controller.
void MainToolBar::wireButton(DragableToolButton* button, bool connecting)
{
    disconnect(button, &DragableToolButton::removeAction, this, &MainToolBar::slotButtonRemoved);
    if (m_controller)
        disconnect(button, &QToolButton::clicked, m_controller.get(), &MainToolBarController::slotToolButtonClicked);
    if (!connecting)
        return;
    connect(button, &DragableToolButton::removeAction, this, &MainToolBar::slotButtonRemoved);
    const auto widget = boost::dynamic_pointer_cast<OvlWidgetModel>(
        OvlObjectModel::CreateOvlObject(CAtlStringA(button->data().toString().toUtf8().constData())));
    if (widget && getContextualToolbarForToolId(widget->GetId()) && m_controller)
        connect(button, &QToolButton::clicked, m_controller.get(), &MainToolBarController::slotToolButtonClicked);
}

void MainToolBar::childEvent(QChildEvent* event)
{
    if (auto* button = qobject_cast<DragableToolButton*>(event->child())) {
        // A button constructed with the toolbar as its parent is still a plain QObject when the
        // added event arrives, so the cast above fails. The polished event comes once it is fully
        // built.
        if (event->added() || event->polished())
            wireButton(button, true);
        else if (event->removed())
            wireButton(button, false);
    }
    DadaruToolbar::childEvent(event);
}

// --- The move rules -------------------------------------------------------------------------------

void MainToolBar::setModelHeight(QAction* action, float height)
{
    if (OvlWidgetModel* widget = modelForAction(action))
        widget->SetHeight(height);
}

void MainToolBar::placeColumnBefore(ButtonColumn* column, QAction* before)
{
    moveColumnBefore(column, before);
}

// Moves a big button sideways by at most one step per event: across a separator into the next
// group, or past a neighbouring column. After that the pointer's height may turn it into a small
// one.
void MainToolBar::moveBigButton(const QPoint& p)
{
    using namespace ToolbarBookEnd;
    auto* b = qobject_cast<DragableToolButton*>(m_movingButton.data());
    ButtonColumn* left = nullptr;
    ButtonColumn* right = nullptr;
    ButtonColumn* column = neighbors(b, left, right);
    const int h = column ? column->height() : height();
    // In a column 60 high the band is int(19.8) = 19, so y below 19 is the top band and y above 41
    // the bottom one. Without a column it is a quarter of the toolbar's height.
    const int band = column ? int(h * 0.33) : int(h * 0.25);
    const QRect rect = b->getRectRelativeTo(this);
    const int l = rect.left();

    // A right neighbour that opens a group means a separator lies between. With groups A B and C
    // D, dragging B over it gives A and B C D: B becomes LEFT_END, A goes from LEFT_END to SINGLE,
    // and C from LEFT_END to INSIDE.
    if (column && right && (right->bookEndStyle() == LEFT_END || right->bookEndStyle() == SINGLE) &&
        p.x() - l > SEPARATOR_WIDTH) {
        QWidget* next = getRightNeighbor(column);
        if (isSeparator(next) && p.x() - l > next->width()) {
            placeColumnBefore(column, columnAction(right));
            column->setBookEndStyle(LEFT_END);
            if (left)
                left->setBookEndStyle(left->bookEndStyle() == LEFT_END ? SINGLE : RIGHT_END);
            right->setBookEndStyle(right->bookEndStyle() == SINGLE ? RIGHT_END : INSIDE);
        }
    } else if (column && left && (left->bookEndStyle() == RIGHT_END || left->bookEndStyle() == SINGLE) &&
               p.x() < l) {
        QWidget* previous = getLeftNeighbor(column);
        if (isSeparator(previous) && separators().contains(previous)) {
            // The mirror case. Going in before the separator's action puts the column at the end
            // of the group on the left: from A B and C D, dragging C gives A B C and D, with B now
            // INSIDE, C RIGHT_END and D SINGLE.
            placeColumnBefore(column, separators().value(previous));
            column->setBookEndStyle(RIGHT_END);
            left->setBookEndStyle(left->bookEndStyle() == SINGLE ? LEFT_END : INSIDE);
            if (right)
                right->setBookEndStyle(right->bookEndStyle() == RIGHT_END ? SINGLE : LEFT_END);
        }
    } else if (right && p.x() - l > right->width()) {
        // The pointer must have travelled more than the neighbour's width: from a left edge at 100
        // past a column 40 wide, the swap comes at x = 141. With the columns side by side, the
        // pointer is then beyond the column that moved left, so the next event does not swap them
        // back.
        swapColumns(b, right);
        left = right = nullptr;
        column = neighbors(b, left, right);
    } else if (left && p.x() <= left->geometry().right()) {
        swapColumns(b, left);
    }

    // Looked up again because the moves above may have put the button elsewhere.
    column = columnForButton(b);
    if (!column)
        return;
    if (p.y() < band) {
        column->convertToSmallButton(true);
        setModelHeight(b->defaultAction(), float(SMALL_BUTTON_HEIGHT));
    } else if (p.y() > h - band) {
        column->convertToSmallButton(false);
        setModelHeight(b->defaultAction(), float(SMALL_BUTTON_HEIGHT));
    }
}

// Moves a small button, trying the cases in a fixed order: crossing a separator, growing big in
// the middle band, then dealing with the column beside it. The first case that applies ends the
// call, so crossing a separator wins over resizing. The button keeps its slot index when it
// changes columns.
void MainToolBar::moveSmallButton(const QPoint& p)
{
    auto* b = qobject_cast<DragableToolButton*>(m_movingButton.data());
    ButtonColumn* left = nullptr;
    ButtonColumn* right = nullptr;
    ButtonColumn* column = neighbors(b, left, right);
    if (!column)
        return;
    const int h = column->height();
    const int band = int(h * 0.33);
    const QRect rect = b->getRectRelativeTo(this);
    const int l = rect.left();
    const int r = rect.right();
    const int slot = column->getButtonIndex(b);

    // Across the separator on one side into the column beyond it: into its
    // open slot, or the whole column when B is alone, or a new column.
    auto crossTo = [&](ButtonColumn* beyond, QAction* before) {
        if (beyond && beyond->isButtonIndexOpen(slot)) {
            if (DragableToolButton* moved = column->evictButton(b))
                beyond->insertButton(moved, slot);
        } else if (column->realItemsCount() <= 1) {
            placeColumnBefore(column, before);
        } else if (DragableToolButton* moved = column->evictButton(b)) {
            auto* fresh = new ButtonColumn(this);
            fresh->insertButton(moved, slot);
            addColumnBefore(before, fresh);
        }
        // Needed after each of the three outcomes, since any of them can change which columns
        // exist and what they hold.
        syncColumns();
    };

    QWidget* next = getRightNeighbor(column);
    QWidget* previous = getLeftNeighbor(column);
    // The pointer has to clear the whole separator: with r = 100 and a separator 8 wide, crossing
    // starts at x = 108. To the left, passing the button's own left edge is enough.
    if (next && isSeparator(next) && separators().contains(next) && p.x() > r + (next->width() - 1)) {
        crossTo(right, right ? columnAction(right) : nullptr);
        return;
    }
    if (previous && isSeparator(previous) && separators().contains(previous) && p.x() < l) {
        crossTo(left, separators().value(previous));
        return;
    }
    // In a column 60 high this is y from 20 to 40. A full column has other buttons to deal with,
    // so the toolbar does the conversion; otherwise the column can do it by itself.
    if (band < p.y() && p.y() < h - band) {
        if (column->isFull())
            convertToBigButton(b);
        else
            column->convertToBigButton();
        setModelHeight(b->defaultAction(), float(BIG_BUTTON_HEIGHT));
        return;
    }
    // With a neighbouring column: exchange the slot, or make its big
    // button small so that B can come in at a later move.
    auto withNeighbour = [&](ButtonColumn* other, bool limited) {
        if (!other->isBigButtonOccupied()) {
            // Both slots are emptied before either is filled, so no slot has to hold two buttons.
            // If the neighbour's slot was empty, the button simply moves over.
            DragableToolButton* mine = column->evictButton(slot);
            DragableToolButton* theirs = other->evictButton(slot);
            if (mine)
                other->insertButton(mine, slot);
            if (theirs)
                column->insertButton(theirs, slot);
            return;
        }
        // On the left the pointer must come within one button width of the column's left edge: for
        // a column at 200 and a button 40 wide, x below 240.
        if (limited && !(p.x() < other->geometry().left() + b->width()))
            return;
        if (p.y() < band) {
            // The argument is the reverse of moveBigButton's, where the top band passes true. The
            // neighbour's button goes to the end away from the pointer and leaves the near slot
            // open.
            other->convertToSmallButton(false);
            setModelHeight(other->getAnyButtonAction(), float(SMALL_BUTTON_HEIGHT));
        } else if (p.y() > h - band) {
            other->convertToSmallButton(true);
            setModelHeight(other->getAnyButtonAction(), float(SMALL_BUTTON_HEIGHT));
        }
    };
    if (left && p.x() < l) {
        withNeighbour(left, true);
        return;
    }
    if (right && right->geometry().left() < p.x())
        withNeighbour(right, false);
}

// --- The model follows the layout -------------------------------------------------------------

void MainToolBar::updateToolbarModel()
{
    QLayout* items = layout();
    if (!items || !m_toolbarModel)
        return;
    OvlWidgetList& children = *m_toolbarModel->Widgets();
    size_t p = 0;
    auto moveTo = [&children](size_t from, size_t to) {
        if (from == to)
            return;
        // This copy keeps the object alive between erase and insert. The callers always move
        // towards the front, so the erase does not shift the target index.
        const boost::shared_ptr<OvlWidgetModel> widget = children[from];
        children.erase(children.begin() + long(from));
        children.insert(children.begin() + long(to), widget);
    };
    for (int i = 0; i < items->count() && p < children.size(); ++i) {
        QWidget* widget = items->itemAt(i)->widget();
        if (!widget)
            continue;
        if (auto* column = qobject_cast<ButtonColumn*>(widget)) {
            for (int k = 0; k < ButtonColumn::MAX_ITEMS && p < children.size(); ++k) {
                DragableToolButton* button = column->buttonAtIndex(k);
                OvlWidgetModel* model = button ? modelForAction(button->defaultAction()) : nullptr;
                // An empty slot, or a button without a model, takes no place in the list.
                if (!model)
                    continue;
                model->SetHeight(float(button->isBigButton() ? BIG_BUTTON_HEIGHT : SMALL_BUTTON_HEIGHT));
                if (children[p].get() != model) {
                    for (size_t j = p + 1; j < children.size(); ++j)
                        if (children[j].get() == model) {
                            moveTo(j, p);
                            break;
                        }
                }
                ++p;
            }
            continue;
        }
        // A separator.
        for (size_t j = p; j < children.size(); ++j)
            if (boost::dynamic_pointer_cast<OvlSeparatorModel>(children[j])) {
                moveTo(j, p);
                children[p]->SetWidth(widget->sizePolicy().horizontalPolicy() == QSizePolicy::Expanding
                                          ? 0.999f
                                          : float(SEPARATOR_WIDTH));
                break;
            }
        ++p;
    }
}
