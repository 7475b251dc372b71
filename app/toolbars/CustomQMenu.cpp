/*
 * Paints the whole menu itself, entry by entry, then the frame, then whatever area is left. For
 * each visible entry paintEvent takes a style option from getStyleOption and looks the entry up by
 * its text; a picture entry goes through drawCustomAction, any other straight to the style. The
 * mouse handlers only keep the pressed flag, which getStyleOption turns into the sunken look of
 * the active entry.
 */
#include "CustomQMenu.h"

#include "CustomQAction.h"
#include "MenuCustomStyle.h"

#include <QActionGroup>
#include <QPaintEvent>
#include <QPainter>
#include <QRegion>
#include <QStyleOptionFrame>
#include <QStyleOptionMenuItem>

CustomQMenu::CustomQMenu(QWidget* parent)
    : QMenu(parent)
    , m_style(new MenuCustomStyle)
{
    // A widget does not take ownership of a style set on it, hence the delete in the destructor.
    setStyle(m_style);
}

CustomQMenu::~CustomQMenu()
{
    // The widget must let go of the style before it goes.
    setStyle(nullptr);
    delete m_style;
}

void CustomQMenu::addCustomAction(CustomQAction* action)
{
    // The key is the text at this moment. If the text changes later, paintEvent no longer finds
    // the entry and paints it as an ordinary one.
    m_customActions.insert(action->text(), action);
    addAction(action);
}

CustomQAction* CustomQMenu::findCustomAction(const QString& text) const
{
    return m_customActions.value(text, nullptr);
}

QStyleOptionMenuItem CustomQMenu::getStyleOption(QAction* action)
{
    QStyleOptionMenuItem option;
    option.initFrom(this);
    option.palette = palette();
    option.state = QStyle::State_None;
    if (window()->isActiveWindow())
        option.state |= QStyle::State_Active;
    if (!isEnabled() || !action->isEnabled() || (action->menu() && !action->menu()->isEnabled()))
        option.palette.setCurrentColorGroup(QPalette::Disabled);
    else
        option.state |= QStyle::State_Enabled;
    option.font = action->font();
    if (activeAction() == action && !action->isSeparator()) {
        option.state |= QStyle::State_Selected;
        if (m_mousePressed)
            option.state |= QStyle::State_Sunken;
    }
    option.menuHasCheckableItems = true;
    if (!action->isCheckable()) {
        option.checkType = QStyleOptionMenuItem::NotCheckable;
    } else {
        const bool exclusive = action->actionGroup() && action->actionGroup()->isExclusive();
        option.checkType = exclusive ? QStyleOptionMenuItem::Exclusive : QStyleOptionMenuItem::NonExclusive;
        option.checked = action->isChecked();
    }
    if (action->menu())
        option.menuItemType = QStyleOptionMenuItem::SubMenu;
    else if (action->isSeparator())
        option.menuItemType = QStyleOptionMenuItem::Separator;
    else if (defaultAction() == action)
        option.menuItemType = QStyleOptionMenuItem::DefaultItem;
    else
        option.menuItemType = QStyleOptionMenuItem::Normal;
    option.icon = action->icon();

    QString text = action->text();
    // A tab in the text means that it brings its own shortcut column, so the action's shortcut is
    // appended only when there is none.
    const int tab = text.indexOf(QLatin1Char('\t'));
    if (tab < 0 && !action->shortcut().isEmpty())
        text += QLatin1Char('\t') + action->shortcut().toString(QKeySequence::NativeText);
    option.text = text;

    int width = 0;
    if (tab >= 0)
        width = fontMetrics().horizontalAdvance(text.mid(tab + 1));
    else if (!action->shortcut().isEmpty())
        width = QFontMetrics(action->font().resolve(font()))
                    .horizontalAdvance(action->shortcut().toString(QKeySequence::NativeText));
    // The width grows as entries are measured: shortcut texts of 40, 60 and 50 pixels in turn
    // yield 40, 60 and 60.
    m_tabWidth = qMax(m_tabWidth, width);
    option.tabWidth = m_tabWidth;
    option.maxIconWidth = 0;
    option.menuRect = QRect(QPoint(0, 0), size());
    return option;
}

void CustomQMenu::drawCustomAction(CustomQAction* action, QStyleOptionMenuItem* option, QPainter* painter)
{
    // With a blank text the style still draws the background, selection and check mark, but not
    // the generated key. The caller's option is changed by this.
    option->text = QStringLiteral(" ");
    style()->drawControl(QStyle::CE_MenuItem, option, painter, this);
    // Qt 5's own styles derive from no Windows style; the picture stands
    // right of the check column all the same.
    int offset = 25;
    // paintEvent passes a maxIconWidth of 20, which is not above 20, so the pictures it asks for
    // stand 25 pixels in.
    if (style()->inherits("QWindowsStyle") && option->maxIconWidth > 20)
        offset = option->maxIconWidth;
    QRect target = option->rect;
    target.setLeft(target.left() + offset);
    // Mirrors the target for right-to-left menus. In an entry covering x 0 to 99 the target is 25
    // to 99, and mirrored 0 to 74.
    target = QStyle::visualRect(option->direction, option->rect, target);
    painter->drawPixmap(target.topLeft(), action->pixmap());
}

void CustomQMenu::mousePressEvent(QMouseEvent* event)
{
    m_mousePressed = true;
    QMenu::mousePressEvent(event);
}

void CustomQMenu::mouseReleaseEvent(QMouseEvent* event)
{
    // Cleared before the base class runs, because that call may trigger the action, and a repaint
    // meanwhile should not show the entry as pressed.
    m_mousePressed = false;
    QMenu::mouseReleaseEvent(event);
}

void CustomQMenu::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    // Starts as the whole menu and loses each painted entry and the frame. What remains is filled
    // at the end, so the fill cannot cover them.
    QRegion emptyArea(rect());
    for (QAction* action : actions()) {
        const QRect area = actionGeometry(action);
        if (!event->rect().intersects(area))
            continue;
        emptyArea -= area;
        painter.setClipRect(area);
        QStyleOptionMenuItem option = getStyleOption(action);
        option.maxIconWidth = 20;
        option.rect = area;
        if (CustomQAction* picture = findCustomAction(action->text()))
            drawCustomAction(picture, &option, &painter);
        else
            style()->drawControl(QStyle::CE_MenuItem, &option, &painter, this);
    }

    const int frame = style()->pixelMetric(QStyle::PM_MenuPanelWidth, nullptr, this);
    if (frame != 0) {
        QRegion border;
        // Four strips, one along each edge. With a frame of 2 in a menu 100 wide, the left one
        // covers x 0 to 1 and the right one 98 to 99.
        border += QRect(0, 0, frame, height());
        border += QRect(width() - frame, 0, frame, height());
        border += QRect(0, 0, width(), frame);
        border += QRect(0, height() - frame, width(), frame);
        painter.setClipRegion(border);
        emptyArea -= border;
        QStyleOptionFrame frameOption;
        frameOption.rect = rect();
        frameOption.palette = palette();
        frameOption.state = QStyle::State_None;
        frameOption.lineWidth = style()->pixelMetric(QStyle::PM_DefaultFrameWidth);
        frameOption.midLineWidth = 0;
        style()->drawPrimitive(QStyle::PE_FrameMenu, &frameOption, &painter, this);
    }

    // The option below spans the whole menu; this clip alone keeps the fill to the free area.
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
