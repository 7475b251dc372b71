/*
 * Paints the icons of the fill and colour buttons and builds the menus for line style, width and
 * transparency. The icon functions start from a transparent pixmap, replace a missing colour with
 * grey and paint in back-to-front order. In the width and transparency menus each entry pairs a
 * rendered preview with a data string, and an action group reports the choice to the parent. The
 * transparency menu first makes sure that GuiDrawing has its pictures.
 */
#include "MenuRendering.h"

#include "ConvertUtils.h"
#include "CustomQAction.h"
#include "CustomQMenu.h"
#include "GuiDrawing.h"
#include "GuiSizes.h"
#include "OVAppInfo.h"
#include "OVLineStyleMenu.h"

#include <QActionGroup>
#include <QPainter>
#include <QPen>
#include <QWidget>

namespace MenuRendering {

namespace {

const QColor kPlaceholderGrey(182, 182, 182);

// No colour (invalid or transparent black) is drawn in grey.
QColor shownColor(const QColor& color)
{
    // Opaque black is a real colour and passes through; only black with alpha 0 counts as none.
    if (!color.isValid() || color == QColor(0, 0, 0, 0))
        return kPlaceholderGrey;
    return color;
}

// The pictures of the transparency choices: a black square at each alpha,
// set once for every preview that shows them.
void supplyTransparencyPictures()
{
    QList<QPixmap> pictures;
    GuiDrawing::getTransparencyPixmaps(pictures);
    if (!pictures.isEmpty())
        return;
    // For an item of 30 by 30 the picture is 20 by 20, and the square inside it 18 by 18, with a
    // clear margin of one pixel.
    const QSize size = GuiSizes::TransparencyItemSize - QSize(10, 10);
    for (int i = 0; i < GuiSizes::numberOfTransparencyItems(); ++i) {
        QPixmap picture(size);
        picture.fill(Qt::transparent);
        QPainter painter(&picture);
        painter.fillRect(QRect(QPoint(1, 1), size - QSize(2, 2)), QColor(0, 0, 0, GuiSizes::iTransparency[i]));
        painter.end();
        pictures.append(picture);
    }
    GuiDrawing::setTransparencyPixmaps(pictures);
}

QColor darkerBorder(const QColor& color)
{
    // Three quarters of the brightness: a value of 200 becomes 150. The alpha is fixed at 255, so
    // even a translucent colour gets a solid border.
    return QColor::fromHsv(color.hsvHue(), color.hsvSaturation(), static_cast<int>(color.value() * 0.75), 255);
}

QPixmap transparentPixmap(const QSize& size)
{
    QPixmap pixmap(size);
    // A new QPixmap has undefined content until it is filled.
    pixmap.fill(QColor(0, 0, 0, 0));
    return pixmap;
}

// A picture menu whose choices all reach the parent's slot through one
// exclusive group.
QActionGroup* choiceGroup(QWidget* parent)
{
    auto* group = new QActionGroup(parent);
    // Connected by name at run time, so the parent's class must declare this slot. A missing one
    // gives only a warning, and the choices go nowhere.
    QObject::connect(group, SIGNAL(triggered(QAction*)), parent, SLOT(SlotToolPropertySettingsChanged(QAction*)));
    return group;
}

} // namespace

void drawFillRect(QPainter* painter, const QRect& rect, const QColor& color)
{
    // Pen width 0 is Qt's cosmetic pen, one pixel wide at any scale. The painter keeps this pen
    // and brush afterwards.
    painter->setPen(QPen(darkerBorder(color), 0));
    painter->setBrush(QBrush(color, Qt::SolidPattern));
    painter->drawRect(rect);
}

void drawOutlineRect(QPainter* painter, const QRect& rect, const QColor& color)
{
    painter->setPen(QPen(QBrush(color, Qt::SolidPattern), 2.5, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
    painter->setBrush(Qt::NoBrush);
    // The thick ring runs one pixel inside the rectangle, and the thin darker lines then edge it
    // on both sides.
    painter->drawRect(rect.adjusted(1, 1, -1, -1));
    painter->setPen(QPen(darkerBorder(color), 0));
    painter->drawRect(rect.adjusted(3, 3, -3, -3));
    painter->drawRect(rect);
}

QPixmap drawPaintBucket(const QSize& size, const QColor& color)
{
    const QColor shown = shownColor(color);
    QPixmap pixmap = transparentPixmap(size);
    QPainter painter(&pixmap);
    // The strip starts five rows from the bottom, at row 19 in a height of 24. The bucket is
    // painted after it and so lies on top.
    drawFillRect(&painter, QRect(QPoint(0, size.height() - 5), QPoint(size.width() - 1, size.height() - 1)), shown);
    painter.drawPixmap(0, 0, OVAppInfo::getResource<QPixmap>(QStringLiteral("Toolbar_Fill.png")));
    return pixmap;
}

QPixmap drawColorRects(const QSize& size, const QColor& outlineColor, const QColor& fillColor, bool outlineInFront)
{
    const QColor outline = shownColor(outlineColor);
    const QColor fill = shownColor(fillColor);
    QPixmap pixmap = transparentPixmap(size);
    QPainter painter(&pixmap);

    const int h = size.height();
    // For a size of 24 by 24: side = 12 + 6 - 1 = 17, x = y = 11 - 8 = 3 and rw = rh = 12. The
    // fill square runs from (3, 2) to (14, 13), and the ring starts near its middle, at (8, 7),
    // and ends at (19, 18).
    const int side = h / 2 + (h / 2) / 2 - 1;
    const int x = (size.width() - 1) / 2 - side / 2;
    const int y = (size.height() - 1) / 2 - side / 2;
    const int rw = qRound(size.width() / 2.0);
    const int rh = qRound(size.height() / 2.0);
    const QRect fillRect(QPoint(x, y - 1), QPoint(x + rw - 1, y - 1 + rh - 1));
    const QPoint outlineTopLeft((x + x + rw - 1) / 2, (2 * y - 2 + rh - 1) / 2);
    const QRect outlineRect(outlineTopLeft, outlineTopLeft + QPoint(rw - 1, rh - 1));

    if (outlineInFront) {
        drawFillRect(&painter, fillRect, fill);
        drawOutlineRect(&painter, outlineRect, outline);
    } else {
        drawOutlineRect(&painter, outlineRect, outline);
        drawFillRect(&painter, fillRect, fill);
    }
    painter.drawPixmap(fillRect.topLeft(), OVAppInfo::getResource<QPixmap>(QStringLiteral("Toolbar_Shadow.png")));
    return pixmap;
}

OVLineStyleMenu* createLineStyleMenu(QWidget* parent)
{
    auto* menu = new OVLineStyleMenu(parent);
    QObject::connect(menu, SIGNAL(triggered(QAction*)), parent, SLOT(SlotToolPropertySettingsChanged(QAction*)));
    return menu;
}

CustomQMenu* createLineWidthMenu(QWidget* parent)
{
    auto* menu = new CustomQMenu(parent);
    QActionGroup* group = choiceGroup(parent);
    for (int i = 0; i < GuiSizes::numberOfLineWidthItems(); ++i) {
        const int width = GuiSizes::iLineThickness[i];
        auto* action =
            new CustomQAction(GuiDrawing::renderLineWidthItem(GuiSizes::LineWidthItemSize, width), parent);
        menu->addCustomAction(action);
        group->addAction(action);
        // The first character marks the property and the rest is the value, so a width of 12 gives
        // "312".
        action->setData(QStringLiteral("3") + QString::number(width));
    }
    return menu;
}

CustomQMenu* createTransparencyMenu(QWidget* parent)
{
    supplyTransparencyPictures();
    auto* menu = new CustomQMenu(parent);
    QActionGroup* group = choiceGroup(parent);
    for (int i = 0; i < GuiSizes::numberOfTransparencyItems(); ++i) {
        const int alpha = GuiSizes::iTransparency[i];
        // The preview is picked by the alpha's index, but the data carries the alpha itself: 128
        // gives "4128".
        auto* action = new CustomQAction(
            GuiDrawing::renderTransparencyItem(GuiSizes::TransparencyItemSize,
                                               ConvertUtils::getIndexFromTransparency(alpha)),
            parent);
        menu->addCustomAction(action);
        group->addAction(action);
        action->setData(QStringLiteral("4") + QString::number(alpha));
    }
    return menu;
}

void updateWidgetActionsChecked(QWidget* widget, int index, bool uncheckAll)
{
    const QList<QAction*> actions = widget->actions();
    if (!uncheckAll && index >= 0 && index < actions.size()) {
        // The other actions are not touched here; it takes an exclusive group to uncheck the
        // previous one.
        actions.at(index)->setChecked(true);
        return;
    }
    for (QAction* action : actions)
        action->setChecked(false);
}

} // namespace MenuRendering
