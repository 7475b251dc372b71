/*
 * Lays out the side dock's properties tab by hand and paints the panel behind a group's editors.
 * Adding, removing or selecting a group, resizing and showing lead to PropertiesTabView::doLayout,
 * which places the group buttons, shows one container and puts the save button below it. Showing
 * or resizing that container runs its own doLayout, which stacks the editors and signals when the
 * width they need has changed. The outer view then renews its size hint and passes the news on.
 * Both layouts return at once while m_suppressLayout is set, which is the first thing the
 * destructors do.
 */
#include "PropertiesTabView.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QShowEvent>

#include <algorithm>

#include "IPropertiesChangeNotifier.h"
#include "SDGraphicsContext.h"
#include "SDPen.h"
#include "SDRoundRect.h"
#include "SDSolidBrush.h"

namespace {

const int kButtonHeight = 25;
// With the gap of 9 that doLayout leaves above the button, these 34 pixels make up the 43 of
// kSaveButtonRoom, so the values must change together.
const int kSaveButtonHeight = 34;
// Room the Save Tool Properties button takes below the group.
const int kSaveButtonRoom = 43;
const int kMargin = 10;

QIcon ScrollIcon(bool up)
{
    QPixmap pixmap(16, 16);
    // A new pixmap's content is undefined, so it is made transparent before the triangle is drawn.
    pixmap.fill(QColor(0, 0, 0, 0));
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing, true);
    QPainterPath triangle;
    if (up) {
        triangle.moveTo(3.5, 12.5);
        triangle.lineTo(8, 3.5);
        triangle.lineTo(12.5, 12.5);
    } else {
        triangle.moveTo(3.5, 3.5);
        triangle.lineTo(8, 12.5);
        triangle.lineTo(12.5, 3.5);
    }
    triangle.closeSubpath();
    painter.fillPath(triangle, Qt::black);
    return QIcon(pixmap);
}

void Disconnect(QPushButton* button)
{
    if (button->isVisible())
        button->hide();
    button->disconnect();
    delete button;
}

} // namespace

// --- PropertiesTabView --------------------------------------------------------

PropertiesTabView::PropertiesTabView(QWidget* parent)
    : QWidget(parent)
    , m_saveButton(new QPushButton(this))
{
    m_saveButton->hide();
    m_normalPalette = m_saveButton->palette();
    m_highlightPalette = m_normalPalette;
    const QBrush highlight(m_normalPalette.color(QPalette::Highlight), Qt::SolidPattern);
    const QBrush highlightedText(m_normalPalette.color(QPalette::HighlightedText), Qt::SolidPattern);
    // All three colour groups are set so that the selected group's button keeps its highlight when
    // the window is inactive.
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        m_highlightPalette.setBrush(group, m_saveButton->backgroundRole(), highlight);
        m_highlightPalette.setBrush(group, QPalette::ButtonText, highlightedText);
    }
    connect(m_saveButton, &QPushButton::clicked, this, &PropertiesTabView::onSaveToolSettingsButtonPressed);
}

PropertiesTabView::~PropertiesTabView()
{
    // Removing the groups calls doLayout several times; suppressing it keeps a view that is being
    // torn down from placing and showing widgets again.
    m_suppressLayout = true;
    removeAllPropertyGroups();
    delete m_saveButton;
}

void PropertiesTabView::Setup(QString text)
{
    m_saveButton->setText(text);
    const int t = QFontMetrics(m_saveButton->font()).horizontalAdvance(text);
    const int w = m_saveButton->width();
    // Half of what the width lacks for the text plus 10 pixels goes to each side. A button 100
    // wide with a text of 150 gives d = 30 and ends up 160 wide; a short text gives a negative d
    // and narrows the button.
    const int d = (t + 10 - w) / 2;
    QRect geometry = m_saveButton->geometry();
    geometry.setLeft(geometry.left() - d);
    geometry.setRight(geometry.right() + d);
    m_saveButton->setGeometry(geometry);
}

void PropertiesTabView::setSelectedPropertyGroup(QString title)
{
    if (title == m_selected)
        return;
    // An unknown title leaves the selection as it was; the empty title is accepted because it
    // stands for no selection.
    if (m_groups.contains(title) || title.isEmpty())
        m_selected = title;
    doLayout();
}

void PropertiesTabView::addPropertyGroup(QString title, PropertiesTabItemView* view)
{
    // Registering a known title again only replaces its container, so a title never gets a second
    // button. A null view is allowed and gives a button with nothing to show below it.
    const bool known = m_groups.contains(title);
    m_groups.insert(title, view);
    if (!known) {
        auto* button = new QPushButton(title, this);
        button->setFocusPolicy(Qt::TabFocus);
        m_buttons.append(button);
        if (m_buttons.size() == 1)
            connect(button, &QPushButton::clicked, this, &PropertiesTabView::onPropertiesTabButtonPressed1);
        else if (m_buttons.size() == 2)
            connect(button, &QPushButton::clicked, this, &PropertiesTabView::onPropertiesTabButtonPressed2);
        else
            connect(button, &QPushButton::clicked, this, &PropertiesTabView::onPropertiesTabButtonPressed3);
    }
    if (view != nullptr) {
        view->hide();
        view->setParent(this);
        // The unique connection keeps a container that is registered twice from reporting each
        // width change twice.
        connect(view, &PropertiesTabItemView::neededWidthChanged, this, &PropertiesTabView::followShownWidth,
                Qt::UniqueConnection);
    }
    // The first group added becomes the selected one, so the tab does not start without a
    // selection.
    if (m_selected.isEmpty())
        setSelectedPropertyGroup(title);
    doLayout();
}

void PropertiesTabView::removePropertyGroup(QString title)
{
    if (!m_groups.contains(title))
        return;
    m_groups.remove(title);
    for (int i = 0; i < m_buttons.size(); ++i) {
        if (m_buttons[i]->text() == title) {
            QPushButton* button = m_buttons.takeAt(i);
            Disconnect(button);
            break;
        }
    }
    // When the selected group goes, the first remaining button's group takes over; with no button
    // left the selection becomes empty.
    if (m_selected == title)
        setSelectedPropertyGroup(m_buttons.isEmpty() ? QString() : m_buttons.first()->text());
    doLayout();
}

void PropertiesTabView::removeAllPropertyGroups()
{
    for (PropertiesTabItemView* view : m_groups)
        if (view != nullptr && view->isVisible())
            view->hide();
    m_groups.clear();
    for (QPushButton* button : m_buttons)
        Disconnect(button);
    m_buttons.clear();
    setSelectedPropertyGroup(QString());
    doLayout();
}

void PropertiesTabView::setSaveToolSettingsVisible(bool visible)
{
    if (visible == m_saveVisible)
        return;
    m_saveVisible = visible;
    doLayout();
}

// The votes are combined anew on each call, stopping at the first true one. No votes at all means
// disabled.
bool PropertiesTabView::isSaveToolSettingsEnabled()
{
    bool enabled = false;
    for (POSITION at = m_votes.GetStartPosition(); at != nullptr && !enabled;)
        enabled = m_votes.GetNextValue(at);
    m_saveEnabled = enabled;
    return enabled;
}

void PropertiesTabView::setSaveToolSettingsEnabled(bool enabled, PROPERTYID id)
{
    if (id == 0) {
        if (!enabled)
            m_votes.RemoveAll();
        return;
    }
    const bool before = isSaveToolSettingsEnabled();
    m_votes.SetAt(id, enabled);
    // Only a vote that differs from the earlier result can alter it: another true cannot change
    // true, nor another false change false. A differing vote may still leave it as it was, so
    // doLayout works it out again.
    if (enabled != before)
        doLayout();
}

void PropertiesTabView::doLayout()
{
    if (m_suppressLayout)
        return;
    const int W = width(), H = height();
    bool selectedShown = false;
    QString fallback;
    for (int i = 0; i < m_buttons.size(); ++i) {
        QPushButton* button = m_buttons[i];
        QFont font = button->font();
        if (button->text() == m_selected) {
            font.setWeight(QFont::Bold);
            button->setPalette(m_highlightPalette);
            selectedShown = true;
        } else {
            font.setWeight(QFont::Normal);
            button->setPalette(m_normalPalette);
            // Ends up as the last button that is not selected; it decides what is shown only when
            // no button bears the selected title.
            fallback = button->text();
        }
        button->setFont(font);
        button->setGeometry(0, kButtonHeight * i, W, kButtonHeight);
        button->show();
    }
    const QString shown = selectedShown ? m_selected : fallback;
    for (PropertiesTabItemView* view : m_groups)
        if (view != nullptr && view->isVisible())
            view->hide();
    // With three buttons, a height of 400 and the save button shown, top is 80 and the group gets
    // 399 - 80 - 43 = 276 pixels. The save button then starts at 356 + 9 = 365 and its 34 rows end
    // at 398, just inside the view.
    int top = kButtonHeight * m_buttons.size() + 5;
    PropertiesTabItemView* group = shown.isEmpty() ? nullptr : m_groups.value(shown, nullptr);
    // Set before the group is shown, because showing it can run its layout and signal
    // followShownWidth, which reads m_shown.
    m_shown = group;
    if (group != nullptr) {
        const int height = (H - 1) - top - (m_saveVisible ? kSaveButtonRoom : 0);
        group->setGeometry(0, top, W, height);
        group->raise();
        group->show();
        top += height;
    }
    if (m_saveVisible) {
        const int b = m_saveButton->width();
        m_saveButton->setGeometry(static_cast<int>(((W - 1) - b) * 0.5), top + 9, b, kSaveButtonHeight);
        m_saveButton->raise();
        if (m_saveButton->isHidden())
            m_saveButton->show();
        m_saveButton->setEnabled(isSaveToolSettingsEnabled());
    } else if (m_saveButton->isVisible()) {
        m_saveButton->hide();
    }
    update();
    followShownWidth();
}

// Returning when the width is unchanged also ends the cycle in which a new size hint resizes the
// view and the resize lays it out again. A container deleted elsewhere turns m_shown null and
// counts as width 0.
void PropertiesTabView::followShownWidth()
{
    const int width = m_shown ? m_shown->neededWidth() : 0;
    if (width == m_shownWidth)
        return;
    m_shownWidth = width;
    updateGeometry();
    emit shownWidthChanged();
}

QSize PropertiesTabView::sizeHint() const
{
    return QSize(std::max(250, m_shownWidth), 400);
}

// The view draws nothing of its own; what is seen comes from its child widgets.
void PropertiesTabView::paintEvent(QPaintEvent*)
{
}

void PropertiesTabView::resizeEvent(QResizeEvent*)
{
    doLayout();
}

void PropertiesTabView::showEvent(QShowEvent*)
{
    doLayout();
}

void PropertiesTabView::onSaveToolSettingsButtonPressed(bool)
{
    // Without a notifier the press has no effect.
    if (m_notifier)
        m_notifier->OnSaveToolSettings();
}

void PropertiesTabView::selectPressedButton()
{
    // The three button slots all end here, and the sender's text is the group title. It works only
    // while a slot runs in answer to a signal; a direct call finds no sender and does nothing.
    if (auto* button = qobject_cast<QPushButton*>(sender()))
        setSelectedPropertyGroup(button->text());
}

void PropertiesTabView::onPropertiesTabButtonPressed1(bool)
{
    selectPressedButton();
}

void PropertiesTabView::onPropertiesTabButtonPressed2(bool)
{
    selectPressedButton();
}

void PropertiesTabView::onPropertiesTabButtonPressed3(bool)
{
    selectPressedButton();
}

// --- PropertiesTabItemView ----------------------------------------------------

bool yLocationLessThan(QObject const* a, QObject const* b)
{
    const auto* first = qobject_cast<const QWidget*>(a);
    const auto* second = qobject_cast<const QWidget*>(b);
    // Objects that are not widgets sort after the widgets, and two of them count as equal. This
    // keeps the ordering consistent, as std::stable_sort requires.
    if (first == nullptr || second == nullptr)
        return first != nullptr && second == nullptr;
    return first->y() < second->y();
}

PropertiesTabItemView::PropertiesTabItemView(QWidget* parent)
    : QWidget(parent)
    , m_scrollUp(new QPushButton(this))
    , m_scrollDown(new QPushButton(this))
{
    m_scrollUp->setIcon(ScrollIcon(true));
    m_scrollDown->setIcon(ScrollIcon(false));
    m_scrollUp->hide();
    m_scrollDown->hide();
    connect(m_scrollUp, &QPushButton::pressed, this, &PropertiesTabItemView::scrollUpPressed);
    connect(m_scrollDown, &QPushButton::pressed, this, &PropertiesTabItemView::scrollDownPressed);
}

PropertiesTabItemView::~PropertiesTabItemView()
{
    // A layout run from here on would reach the scroll buttons after they are deleted.
    m_suppressLayout = true;
    m_scrollUp->hide();
    m_scrollDown->hide();
    delete m_scrollUp;
    delete m_scrollDown;
}

QVector<QWidget*> PropertiesTabItemView::shownEditors() const
{
    QObjectList children = this->children();
    // The order comes from the editors' present positions, which doLayout then assigns anew in the
    // same order, so it survives each pass and scrolling. Editors at equal heights keep their
    // order as children.
    std::stable_sort(children.begin(), children.end(), yLocationLessThan);
    QVector<QWidget*> editors;
    for (QObject* child : children) {
        auto* widget = qobject_cast<QWidget*>(child);
        // isHidden() rather than isVisible(): editors must count even while the container itself
        // is not on screen.
        if (widget == nullptr || widget == m_scrollUp || widget == m_scrollDown || widget->isHidden())
            continue;
        editors.append(widget);
    }
    return editors;
}

int PropertiesTabItemView::neededWidth() const
{
    int widest = 0;
    for (QWidget* editor : shownEditors()) {
        int width = std::max(editor->minimumWidth(), editor->minimumSizeHint().width());
        // A layout places its controls within the editor's width; controls
        // placed by hand keep their places whatever the width.
        if (editor->layout() == nullptr) {
            for (QObject* child : editor->children()) {
                auto* control = qobject_cast<QWidget*>(child);
                if (control != nullptr && !control->isHidden() && !control->isWindow())
                    width = std::max(width, control->x() + control->width());
            }
        }
        widest = std::max(widest, width);
    }
    // The margins are added only when there is something to show. A control at x = 180 that is 90
    // wide reaches 270, so the container needs 290.
    return widest > 0 ? widest + 2 * kMargin : 0;
}

void PropertiesTabItemView::doLayout()
{
    if (m_suppressLayout)
        return;
    if (children().isEmpty())
        return;
    const QVector<QWidget*> editors = shownEditors();
    // One margin above the first editor and one below each: heights of 100 and 60 give 10 + 110 +
    // 70 = 190.
    m_contentHeight = kMargin;
    for (QWidget* editor : editors)
        m_contentHeight += editor->height() + kMargin;
    const int W = width(), H = height();
    if (H < m_contentHeight) {
        m_scrollUp->setGeometry(W - 25, 5, 20, 20);
        m_scrollDown->setGeometry(W - 25, H - 25, 20, 20);
        // The scroll buttons lie over the editors, so they are raised to stay visible and
        // clickable.
        m_scrollUp->raise();
        m_scrollDown->raise();
        if (!m_scrollButtonsShown) {
            m_scrollButtonsShown = true;
            m_scrollUp->show();
            m_scrollDown->show();
        }
    } else if (m_scrollButtonsShown) {
        m_scrollButtonsShown = false;
        m_scrollUp->hide();
        m_scrollDown->hide();
        // Once everything fits, the stack returns to the top; otherwise editors scrolled out above
        // would have no button left to bring them back.
        m_scrollOffset = 0;
    }
    int y = m_scrollOffset + kMargin;
    for (QWidget* editor : editors) {
        editor->setGeometry(kMargin, y, W - 2 * kMargin, editor->height());
        y += editor->height() + kMargin;
    }
    update();
    const int needed = neededWidth();
    // Signalling only a real change lets the outer view resize this container in reply without
    // starting another round.
    if (needed != m_neededWidth) {
        m_neededWidth = needed;
        emit neededWidthChanged();
    }
}

void PropertiesTabItemView::scrollDownPressed()
{
    // What still lies below the lower edge; the offset is zero or negative. Content of 190 in a
    // height of 150 hides 40, so one press moves by 40 rather than the full increment and stops at
    // the bottom margin.
    const int hidden = m_contentHeight + m_scrollOffset - height();
    if (hidden <= 0)
        return;
    m_scrollOffset -= std::min(hidden, m_scrollIncrement);
    doLayout();
}

void PropertiesTabItemView::scrollUpPressed()
{
    if (m_scrollOffset >= 0)
        return;
    // Capped at 0 so that the first editor never moves below its top margin: from -40 with an
    // increment of 150 the result is 0, not 110.
    m_scrollOffset = std::min(0, m_scrollOffset + m_scrollIncrement);
    doLayout();
}

void PropertiesTabItemView::resizeEvent(QResizeEvent*)
{
    doLayout();
}

void PropertiesTabItemView::showEvent(QShowEvent*)
{
    doLayout();
}

void PropertiesTabItemView::paintEvent(QPaintEvent*)
{
    boost::shared_ptr<SDGraphicsContext> gc(new SDGraphicsContext(this));
    const float W = static_cast<float>(width()), H = static_cast<float>(height());
    SDRoundRect panel(RectF(0.0f, 0.0f, W, H), 7, true);
    // The fill goes first so that the edge lines lie on top of it.
    panel.FillIt(gc, boost::shared_ptr<SDBrush>(new SDSolidBrush(Color(0x0F000000u))));

    SDPen shadow(Color(0x20000000u), 0.5f);
    gc->DrawLine(&shadow, 8.0f, H - 1, W - 8.5f, H - 1);
    SDPen side(Color(0x2C000000u), 1.0f);
    gc->DrawArc(&side, 0.5f, H - 15, 14, 14, 90, 90);
    gc->DrawLine(&side, 0.5f, H - 8.5f, 0.5f, 7.0f);
    // The right-hand arc starts at W - 14.5 and is 14 wide, so it ends at W - 0.5, where the side
    // line below runs; the left side meets at 0.5 in the same way. Changing one of these numbers
    // breaks the join.
    gc->DrawArc(&side, W - 14.5f, H - 15, 14, 14, 0, 90);
    gc->DrawLine(&side, W - 0.5f, H - 8.5f, W - 0.5f, 7.0f);
    SDPen corner(Color(0x2C000000u), 2.0f);
    gc->DrawArc(&corner, 1, 1, 14, 14, 190, 70);
    gc->DrawArc(&corner, W - 16, 1, 14, 14, 275, 70);
    SDPen top(Color(0x2C000000u), 1.5f);
    gc->DrawLine(&top, 8.0f, 1.5f, W - 9, 1.5f);
    SDPen edge(Color(0x64000000u), 1.0f);
    gc->DrawArc(&edge, 0, 0, 14, 14, 190, 80);
    gc->DrawArc(&edge, W - 15, 0, 14, 14, 270, 80);
    SDPen topEdge(Color(0x64000000u), 0.5f);
    gc->DrawLine(&topEdge, 7.5f, 0.0f, W - 8.5f, 0.0f);
}
