/*
 * Builds columns of picture actions for width, dash style, start cap and end cap, and paints and
 * tracks them by hand as a menu would. A column turns its actions into stacked rectangles, which
 * painting and mouse handling both look up. Releasing the left button over a picture triggers its
 * action, the column's exclusive group relays that, and triggered carries it out with property and
 * value in the action's data. In the other direction the setters turn a property value into a
 * position in the column.
 */
#include "OVLineStyleMenuItems.h"

#include "ConvertUtils.h"
#include "CustomQAction.h"
#include "GuiDrawing.h"
#include "GuiSizes.h"
#include "MenuRendering.h"

#include <QActionGroup>
#include <QFrame>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QRegion>
#include <QStyleOptionMenuItem>

namespace {

const QSize MagicNumLineWidthSize(120, 35);
const QSize MagicNumLineSize(80, 30);
const QSize MagicNumLineCapSize(50, 30);

// Width, dash style, start cap and end cap: the object properties the
// columns set.
const char* const kWidthProperty = "3";
const char* const kDashStyleProperty = "21";
const char* const kStartCapProperty = "19";
const char* const kEndCapProperty = "20";

QSize pictureSize(QAction* action)
{
    auto* picture = qobject_cast<CustomQAction*>(action);
    return picture ? picture->imageSize() : QSize(0, 0);
}

// The data is a pair of strings, property then value, for whoever receives triggered: width choice
// 2 carries "3" and "2". The column owns the action, and the group makes it exclusive with its
// neighbours.
void addChoice(OVLineStyleWidget* column, QActionGroup* group, const QPixmap& picture, const char* property,
               int value)
{
    auto* action = new CustomQAction(picture, column);
    action->setData(QStringList{QString::fromLatin1(property), QString::number(value)});
    column->addAction(action);
    group->addAction(action);
}

} // namespace

// --- One column --------------------------------------------------------------

OVLineStyleWidget::OVLineStyleWidget(QWidget* parent)
    : QWidget(parent)
{
    // Without tracking, move events arrive only while a button is held, and the highlight would
    // not follow a plain hover.
    if (style()->styleHint(QStyle::SH_Menu_MouseTracking, nullptr, this))
        setMouseTracking(true);
}

void OVLineStyleWidget::calcActionRects() const
{
    m_actionRects.clear();
    int y = 0;
    int widest = 0;
    const QList<QAction*> list = actions();
    for (QAction* action : list) {
        const QSize image = pictureSize(action);
        // A row is the picture's width plus 25 for the check column; QRect corners are inclusive,
        // hence 24 and minus 1. Two pictures of 120 by 35 get x 0 to 144, with y 0 to 34 and 35 to
        // 69.
        m_actionRects.insert(action, QRect(QPoint(0, y), QPoint(image.width() + 24, y + image.height() - 1)));
        y += image.height();
        widest = qMax(widest, image.width());
    }
    // The widest picture is known only after the first pass, so the right edges are levelled in a
    // second one. A click beside a narrow picture then still hits its row.
    for (QAction* action : list)
        m_actionRects[action].setRight(widest + 25 - 1);
}

QSize OVLineStyleWidget::sizeHint() const
{
    calcActionRects();
    const QList<QAction*> list = actions();
    if (list.isEmpty())
        return QSize(-1, -1);
    const QRect first = m_actionRects.value(list.first());
    int height = 0;
    for (QAction* action : list)
        height += pictureSize(action).height();
    return QSize(first.right() - first.left(), height - 1);
}

// Depends on calcActionRects having run, from sizeHint or paintEvent; an action without a
// rectangle gets an empty one, which contains no point.
QAction* OVLineStyleWidget::findActionAt(const QPoint& point) const
{
    for (QAction* action : actions())
        if (m_actionRects.value(action).contains(point))
            return action;
    return nullptr;
}

void OVLineStyleWidget::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    // Set even when no picture was hit, so that dragging onto one with the button held paints it
    // as pressed.
    m_pressed = true;
    if (QAction* action = findActionAt(event->pos())) {
        m_activeAction = action;
        update();
    }
}

void OVLineStyleWidget::mouseMoveEvent(QMouseEvent* event)
{
    QAction* action = findActionAt(event->pos());
    // Off the pictures the last highlight stays until leaveEvent clears it. During a drag with the
    // left button the picture below is highlighted, but its Hover is not signalled.
    if (!action)
        return;
    m_activeAction = action;
    update();
    if (!(event->buttons() & Qt::LeftButton))
        action->activate(QAction::Hover);
}

// The picture under the pointer at release counts, not the one pressed: pressing on one, sliding
// to the next and letting go chooses the next. Letting go outside the pictures chooses nothing.
void OVLineStyleWidget::mouseReleaseEvent(QMouseEvent* event)
{
    m_pressed = false;
    if (event->button() != Qt::LeftButton)
        return;
    if (QAction* action = findActionAt(event->pos())) {
        action->activate(QAction::Trigger);
        update();
    }
}

void OVLineStyleWidget::leaveEvent(QEvent*)
{
    m_activeAction = nullptr;
    update();
}

void OVLineStyleWidget::paintEvent(QPaintEvent* event)
{
    // Covers a column painted before its size was asked for, or after actions were added or
    // removed.
    if (m_actionRects.size() != actions().size())
        calcActionRects();
    QPainter painter(this);
    QRegion emptyArea(rect());
    for (QAction* action : actions()) {
        const QRect area = m_actionRects.value(action);
        if (!event->rect().intersects(area))
            continue;
        // What remains after the rows are taken out is filled at the end. A row skipped above
        // stays in the region, but it lies outside the area being repainted, so nothing is drawn
        // over it.
        emptyArea -= area;
        painter.setClipRect(area);

        // The option a menu would paint the item with.
        QStyleOptionMenuItem option;
        option.initFrom(this);
        option.palette = palette();
        option.state = QStyle::State_None;
        if (window()->isActiveWindow())
            option.state |= QStyle::State_Active;
        if (isEnabled() && action->isEnabled())
            option.state |= QStyle::State_Enabled;
        else
            option.palette.setCurrentColorGroup(QPalette::Disabled);
        if (action == m_activeAction) {
            option.state |= QStyle::State_Selected;
            if (m_pressed)
                option.state |= QStyle::State_Sunken;
        }
        const bool exclusive = action->actionGroup() && action->actionGroup()->isExclusive();
        option.checkType = exclusive ? QStyleOptionMenuItem::Exclusive : QStyleOptionMenuItem::NonExclusive;
        option.checked = action->isChecked();
        option.menuHasCheckableItems = true;
        option.menuItemType = QStyleOptionMenuItem::Normal;
        option.icon = action->icon();
        QString text = action->text();
        if (!action->shortcut().isEmpty())
            text += QLatin1Char('\t') + action->shortcut().toString(QKeySequence::NativeText);
        option.text = text;
        option.tabWidth = m_tabWidth;
        option.menuRect = rect();
        option.maxIconWidth = 20;
        m_maxIconWidth = option.maxIconWidth;
        option.rect = area;
        drawPictureAction(action, &option, &painter);
    }

    // The clip keeps the background off the rows already painted, since the option below spans the
    // whole column.
    painter.setClipRegion(emptyArea);
    QStyleOptionMenuItem empty;
    empty.initFrom(this);
    empty.state = QStyle::State_None;
    empty.menuItemType = QStyleOptionMenuItem::EmptyArea;
    empty.checkType = QStyleOptionMenuItem::NotCheckable;
    empty.rect = rect();
    empty.menuRect = rect();
    style()->drawControl(QStyle::CE_MenuEmptyArea, &empty, &painter, this);
}

void OVLineStyleWidget::drawPictureAction(QAction* action, QStyleOptionMenuItem* option, QPainter* painter)
{
    // The style draws the row's background and check mark around a blank text; the picture goes on
    // top afterwards.
    option->text = QStringLiteral(" ");
    style()->drawControl(QStyle::CE_MenuItem, option, painter, this);
    // Qt 5's own styles derive from no Windows style; the picture stands
    // right of the check column all the same, as in the picture menus.
    int indent = 25;
    if (style()->inherits("QWindowsStyle") && option->maxIconWidth > 20)
        indent = option->maxIconWidth;
    // The indent of 25 matches what calcActionRects adds to the width. For right-to-left layouts
    // visualRect mirrors the target: in a row from 0 to 144 it moves from 25 to 144 over to 0 to
    // 119, leaving the check column on the right.
    QRect target = option->rect;
    target.setLeft(target.left() + indent);
    target = QStyle::visualRect(option->direction, option->rect, target);
    if (auto* picture = qobject_cast<CustomQAction*>(action))
        painter->drawPixmap(target.topLeft(), picture->pixmap());
}

// --- The four columns ----------------------------------------------------------

OVLineStyleMenuItems::OVLineStyleMenuItems(QWidget* parent)
    : QWidget(parent)
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    m_width = newColumn();
    m_styleLine = newLine();
    m_style = newColumn();
    m_startCapLine = newLine();
    m_startCap = newColumn();
    m_endCapLine = newLine();
    m_endCap = newColumn();
    for (QWidget* part : {static_cast<QWidget*>(m_width), static_cast<QWidget*>(m_styleLine),
                          static_cast<QWidget*>(m_style), static_cast<QWidget*>(m_startCapLine),
                          static_cast<QWidget*>(m_startCap), static_cast<QWidget*>(m_endCapLine),
                          static_cast<QWidget*>(m_endCap)})
        layout->addWidget(part);

    // One exclusive group a column, owned here; every choice is relayed.
    auto group = [this](OVLineStyleWidget*) {
        auto* choices = new QActionGroup(this);
        choices->setExclusive(true);
        connect(choices, &QActionGroup::triggered, this, &OVLineStyleMenuItems::triggered);
        return choices;
    };
    // The value stored for a width is its position i; the thickness at that position is used for
    // the picture alone.
    QActionGroup* widthChoices = group(m_width);
    for (int i = 0; i < GuiSizes::numberOfLineWidthItems(); ++i)
        addChoice(m_width, widthChoices,
                  GuiDrawing::renderLineWidthItem(MagicNumLineWidthSize, GuiSizes::iLineThickness[i]),
                  kWidthProperty, i);
    QActionGroup* styleChoices = group(m_style);
    // Positions double as dash style values, which lets setLineStyle pass the style on as a
    // position.
    for (int i = 0; i < GuiSizes::numberOfLineStyles(); ++i)
        addChoice(m_style, styleChoices,
                  GuiDrawing::renderLineStyleItem(MagicNumLineSize, static_cast<eSDDashStyle>(i)),
                  kDashStyleProperty, i);
    QActionGroup* startChoices = group(m_startCap);
    QActionGroup* endChoices = group(m_endCap);
    for (int i = 0; i < GuiSizes::numberOfLineCaps(); ++i) {
        // Cap values go into the data, not positions, so setStartCap and setEndCap have to convert
        // a cap back with indexFromLineCap.
        const eSDLineCap cap = ConvertUtils::indexToLineCap(i);
        addChoice(m_startCap, startChoices, GuiDrawing::renderLineCap(MagicNumLineCapSize, cap, true),
                  kStartCapProperty, cap);
        addChoice(m_endCap, endChoices, GuiDrawing::renderLineCap(MagicNumLineCapSize, cap, false),
                  kEndCapProperty, cap);
    }
}

OVLineStyleWidget* OVLineStyleMenuItems::newColumn()
{
    return new OVLineStyleWidget(this);
}

QFrame* OVLineStyleMenuItems::newLine()
{
    auto* line = new QFrame(this);
    line->setFrameShape(QFrame::VLine);
    line->setFrameShadow(QFrame::Sunken);
    return line;
}

void OVLineStyleMenuItems::setLineThickness(int index)
{
    MenuRendering::updateWidgetActionsChecked(m_width, index, false);
}

void OVLineStyleMenuItems::setLineStyle(eSDDashStyle style)
{
    MenuRendering::updateWidgetActionsChecked(m_style, style, style == SDDashStyleCustom);
}

// A cap without a position in the column gives a negative index, which the last argument passes on
// as a flag.
void OVLineStyleMenuItems::setStartCap(eSDLineCap cap)
{
    const int index = ConvertUtils::indexFromLineCap(cap);
    MenuRendering::updateWidgetActionsChecked(m_startCap, index, index < 0);
}

void OVLineStyleMenuItems::setEndCap(eSDLineCap cap)
{
    const int index = ConvertUtils::indexFromLineCap(cap);
    MenuRendering::updateWidgetActionsChecked(m_endCap, index, index < 0);
}

// A hidden part takes no room in the layout. Invalidating drops the cached size, so the menu's
// next sizeHint is computed without it.
void OVLineStyleMenuItems::showLineStyles(bool show)
{
    m_styleLine->setVisible(show);
    m_style->setVisible(show);
    layout()->invalidate();
}

void OVLineStyleMenuItems::showLineCaps(bool show)
{
    m_startCapLine->setVisible(show);
    m_startCap->setVisible(show);
    m_endCapLine->setVisible(show);
    m_endCap->setVisible(show);
    layout()->invalidate();
}

void OVLineStyleMenuItems::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    QStyleOptionMenuItem option;
    option.initFrom(this);
    option.menuItemType = QStyleOptionMenuItem::EmptyArea;
    option.rect = rect();
    option.menuRect = rect();
    style()->drawControl(QStyle::CE_MenuItem, &option, &painter, this);
}
