// Picture menus and their style, and the text tracker's frame style.
#include <gtest/gtest.h>

#include "CustomQAction.h"
#include "CustomQMenu.h"
#include "CustomStyle.h"
#include "MenuCustomStyle.h"

#include <QActionGroup>
#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QStyleOptionFrame>
#include <QStyleOptionMenuItem>

namespace {

QPixmap solid(int width, int height, QColor colour)
{
    QPixmap pixmap(width, height);
    // A new QPixmap holds undefined pixels, so the fill is needed before the colour can be
    // searched for.
    pixmap.fill(colour);
    return pixmap;
}

// The leftmost pixel of the colour in the row, -1 when absent.
int firstInRow(const QImage& image, int y, QRgb colour)
{
    // Scanning from x 0 upwards makes the first hit the smallest x. The comparison covers alpha
    // too, so a blended or half transparent pixel does not match an opaque colour.
    for (int x = 0; x < image.width(); ++x)
        if (image.pixel(x, y) == colour)
            return x;
    return -1;
}

QImage render(QWidget& widget)
{
    QImage image(widget.size(), QImage::Format_ARGB32);
    // QImage memory starts undefined; clearing it keeps leftover bytes from passing for drawn
    // pixels.
    image.fill(Qt::transparent);
    widget.render(&image);
    return image;
}

} // namespace

TEST(CustomMenuStyleTest, ActionsNumberThemselvesWithoutRepeating)
{
    // The two actions are made back to back because their numbers must be consecutive. The test
    // compares relative to the first number, since other tests in the same process may have used
    // some up: after <7> come <8> and then <9>.
    CustomQAction first(QPixmap(), nullptr);
    CustomQAction second(QPixmap(), nullptr);
    ASSERT_TRUE(first.text().startsWith('<') && first.text().endsWith('>'));
    // Strips the angle brackets: "<12>" has size 4, so mid(1, 2) leaves "12".
    const int number = first.text().mid(1, first.text().size() - 2).toInt();
    EXPECT_EQ(QString("<%1>").arg(number + 1), second.text());
    EXPECT_TRUE(first.isCheckable());
    EXPECT_EQ(QString("<%1>").arg(number + 2), CustomQAction::getNextId());
}

TEST(CustomMenuStyleTest, PictureEntryIsSizedAndDrawnByItsPicture)
{
    CustomQMenu menu(nullptr);
    auto* picture = new CustomQAction(solid(40, 10, Qt::red), &menu);
    menu.addCustomAction(picture);
    QAction* plain = menu.addAction("Plain");
    // Its text has brackets like a picture entry's, but it enters through plain addAction, so the
    // lookup by text must not find it.
    auto* stranger = new QAction(QStringLiteral("<no such picture>"), &menu);
    menu.addAction(stranger);
    EXPECT_EQ(picture, menu.findCustomAction(picture->text()));
    EXPECT_EQ(nullptr, menu.findCustomAction("<no such picture>"));

    QStyleOptionMenuItem option = menu.getStyleOption(picture);
    // The width is the picture's 40 plus 25 for the check column, and the height is the picture's
    // 10. The contents size of 1 x 1 passed in has no influence.
    EXPECT_EQ(QSize(65, 10), menu.style()->sizeFromContents(QStyle::CT_MenuItem, &option, QSize(1, 1), &menu));
    QStyleOptionMenuItem other = menu.getStyleOption(stranger);
    EXPECT_NE(QSize(65, 10),
              menu.style()->sizeFromContents(QStyle::CT_MenuItem, &other, QSize(1, 1), &menu));
    // The same option on a widget that is no picture menu is not sized by it.
    QWidget notMenu;
    // The menu's style must give the same answer here as the application's style, although the
    // option still describes the picture entry.
    EXPECT_EQ(QApplication::style()->sizeFromContents(QStyle::CT_MenuItem, &option, QSize(1, 1), &notMenu),
              menu.style()->sizeFromContents(QStyle::CT_MenuItem, &option, QSize(1, 1), &notMenu));

    // The menu needs its final size first, so that the entry's geometry and the rendered image
    // agree.
    menu.adjustSize();
    const QRect entry = menu.actionGeometry(picture);
    const QImage image = render(menu);
    // Row 5 of a picture 10 pixels high, well inside it even if the entry's edges were off by a
    // little.
    const int row = entry.top() + 5;
    // The picture starts after the same 25 pixels that the size calculation added to its width.
    EXPECT_EQ(entry.left() + 25, firstInRow(image, row, QColor(Qt::red).rgb()));
    EXPECT_NE(-1, menu.actionGeometry(plain).height());

    // Right to left: the picture's place is mirrored within the entry, so the
    // check column lies right of it.
    menu.setLayoutDirection(Qt::RightToLeft);
    menu.adjustSize();
    // The entry's rectangle is asked for again, because the direction change and the new size may
    // have moved it.
    const QRect mirrored = menu.actionGeometry(picture);
    const QImage flipped = render(menu);
    const int left = firstInRow(flipped, mirrored.top() + 5, QColor(Qt::red).rgb());
    EXPECT_EQ(mirrored.left(), left);
    // QRect::right() is the last column inside the rectangle, so right - 24 starts a strip of
    // exactly 25 columns: for an entry from 0 to 64 that is 40 to 64. The copy begins at y 0,
    // which keeps the row number valid.
    EXPECT_EQ(-1, firstInRow(flipped.copy(mirrored.right() - 24, 0, 25, flipped.height()), mirrored.top() + 5,
                             QColor(Qt::red).rgb()));
}

TEST(CustomMenuStyleTest, OptionCarriesCheckStateAndTabWidthOnlyGrows)
{
    CustomQMenu menu(nullptr);
    auto* picture = new CustomQAction(solid(10, 10, Qt::blue), &menu);
    menu.addCustomAction(picture);
    // This takes effect because the action is already checkable when constructed; QAction ignores
    // setChecked on one that is not.
    picture->setChecked(true);
    QStyleOptionMenuItem option = menu.getStyleOption(picture);
    EXPECT_EQ(QStyleOptionMenuItem::NonExclusive, option.checkType);
    EXPECT_TRUE(option.checked);
    EXPECT_TRUE(option.menuHasCheckableItems);
    EXPECT_EQ(0, option.maxIconWidth);

    // A QActionGroup is exclusive by default, so joining it is enough to turn the entry's check
    // type from NonExclusive to Exclusive.
    QActionGroup group(&menu);
    group.addAction(picture);
    EXPECT_EQ(QStyleOptionMenuItem::Exclusive, menu.getStyleOption(picture).checkType);

    QAction* wide = menu.addAction("Wide");
    wide->setShortcut(QKeySequence("Ctrl+Shift+Alt+F12"));
    // The shortcut is expected behind a tab in the option's text, which is how Qt menus separate
    // it from the label.
    QStyleOptionMenuItem withShortcut = menu.getStyleOption(wide);
    EXPECT_TRUE(withShortcut.text.startsWith("Wide\t"));
    const int widest = menu.tabWidth();
    EXPECT_GT(widest, 0);
    QAction* narrow = menu.addAction("Narrow\tX");
    // "X" is far narrower than the long shortcut, so an equal width shows that the column is
    // shared by the entries and does not shrink for a later, shorter one.
    EXPECT_EQ(widest, menu.getStyleOption(narrow).tabWidth);
    // Text that already holds a tab comes through unchanged.
    EXPECT_EQ("Narrow\tX", menu.getStyleOption(narrow).text);

    wide->setEnabled(false);
    QStyleOptionMenuItem disabled = menu.getStyleOption(wide);
    EXPECT_FALSE(disabled.state & QStyle::State_Enabled);
    EXPECT_EQ(QPalette::Disabled, disabled.palette.currentColorGroup());
}

TEST(CustomMenuStyleTest, TrackerStyleFramesOnlyItsOwnWidget)
{
    QLineEdit editor;
    QLineEdit other;
    CustomStyle style(&editor);
    // Both widgets are plain line edits, so the style must tell them apart by the pointer it was
    // built with and not by class. A null widget counts as a foreign one.
    EXPECT_EQ(15, style.pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, &editor));
    EXPECT_EQ(2, style.pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, &other));
    EXPECT_EQ(2, style.pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, nullptr));

    // Draws one element into a cleared 100 x 60 image, so that whatever the style paints shows up
    // as non-zero alpha.
    auto draw = [&style](QStyle::PrimitiveElement element, const QWidget* widget) {
        QImage image(100, 60, QImage::Format_ARGB32);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        QStyleOptionFrame option;
        option.rect = QRect(0, 0, 100, 60);
        style.drawPrimitive(element, &option, &painter, widget);
        return image;
    };
    // Checks alpha and not colour, so that white drawing counts as drawing too.
    auto blank = [](const QImage& image) {
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (qAlpha(image.pixel(x, y)) != 0)
                    return false;
        return true;
    };
    EXPECT_TRUE(blank(draw(QStyle::PE_Frame, &other)));
    // The focus rectangle is suppressed for the tracked widget as well as for others.
    EXPECT_TRUE(blank(draw(QStyle::PE_FrameFocusRect, &editor)));
    EXPECT_TRUE(blank(draw(QStyle::PE_FrameFocusRect, &other)));

    const QImage frame = draw(QStyle::PE_Frame, &editor);
    // Handles are 15 pixels square, like the frame width: 100 - 15 = 85 and 60 - 15 = 45 place the
    // far ones, and the halves 42.5 and 22.5 round up to 43 and 23. Adding 7 to each corner hits
    // the handle's centre pixel.
    const QRgb white = QColor(Qt::white).rgb();
    // Handles are white inside: corners, the middles of the sides (x 0 and
    // 85 at y 23) and of top and bottom (x 43 at y 0 and 45).
    for (QPoint handle : {QPoint(0, 0), QPoint(85, 0), QPoint(0, 45), QPoint(85, 45), QPoint(0, 23),
                          QPoint(85, 23), QPoint(43, 0), QPoint(43, 45)})
        EXPECT_EQ(white, frame.pixel(handle + QPoint(7, 7))) << handle.x() << "," << handle.y();
    // Between the handles the band is hatched black on white; inside the
    // frame nothing is drawn.
    bool black = false;
    bool whiteBand = false;
    // Columns 20 to 39 lie between the corner handle, which ends at 14, and the middle one, which
    // starts at 43. Row 7 is the middle of the band.
    for (int x = 20; x < 40; ++x) {
        black = black || frame.pixel(x, 7) == QColor(Qt::black).rgb();
        whiteBand = whiteBand || frame.pixel(x, 7) == white;
    }
    EXPECT_TRUE(black && whiteBand);
    // The band takes 15 pixels from each side, so the open area spans x 15 to 84 and y 15 to 44.
    EXPECT_EQ(0, qAlpha(frame.pixel(50, 30)));
}
