// The strip of line-width and transparency cells: which cell is chosen,
// what it announces, and how a chosen cell is drawn.
#include <gtest/gtest.h>

#include "AnnotationKinds.h"
#include "GuiDrawing.h"
#include "OVPropertyWidget.h"

#include <QApplication>
#include <QImage>
#include <QLayout>
#include <QMouseEvent>

namespace {

// Collects the announced values in order, from its own construction on. A strip announces its
// first cell while it is being built, and a recorder made afterwards does not hear that.
struct Announced {
    explicit Announced(OVPropertyWidget& strip)
    {
        // The lambda keeps a pointer to this object, so the object must not be copied or moved
        // once it is connected.
        QObject::connect(&strip, &OVPropertyWidget::propertyValueChanged, [this](int value) { values << value; });
    }
    QList<int> values;
};

// Sends a release at the middle of the widget with no press before it, so a cell must react to the
// release alone.
void release(QWidget* widget, Qt::MouseButton button)
{
    const QPoint at(widget->width() / 2, widget->height() / 2);
    QMouseEvent event(QEvent::MouseButtonRelease, at, widget->mapToGlobal(at), button, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

// Returns a list and not one index, so that no chosen cell, or two at once, would show up.
QList<int> chosenCells(const OVPropertyWidget& strip)
{
    QList<int> chosen;
    for (int i = 0; i < strip.cellCount(); ++i)
        if (strip.cell(i)->isSelected())
            chosen << i;
    return chosen;
}

} // namespace

TEST(OVPropertyWidgetTest, ANewStripHasItsKindsCellsWithTheFirstChosen)
{
    struct Case {
        OVPropertyWidget::PropertyType type;
        // A size with a negative side counts as not given at all: QSize(-1, 10) leads to the full
        // 42 by 42 of the transparency cells, and its height of 10 is dropped.
        QSize asked;
        int cells;
        QSize size;
        QList<int> values;
    };
    const Case cases[] = {
        {OVPropertyWidget::LineWidth, QSize(-1, -1), 8, QSize(28, 50), {1, 2, 3, 6, 10, 15, 21, 28}},
        {OVPropertyWidget::Transparency, QSize(-1, 10), 6, QSize(42, 42), {255, 214, 170, 130, 89, 51}},
        {OVPropertyWidget::LineWidth, QSize(30, 30), 8, QSize(30, 30), {1, 2, 3, 6, 10, 15, 21, 28}},
    };
    for (const Case& c : cases) {
        OVPropertyWidget strip(nullptr, c.type, c.asked);
        ASSERT_EQ(c.cells, strip.cellCount());
        EXPECT_EQ(c.size, strip.cellSize());
        QList<int> values;
        for (int i = 0; i < strip.cellCount(); ++i) {
            EXPECT_EQ(c.size, strip.cell(i)->sizeHint());
            EXPECT_EQ(c.size, strip.cell(i)->minimumSize());
            values << strip.cell(i)->getCurrentItemValue();
        }
        EXPECT_EQ(c.values, values);
        EXPECT_EQ(QList<int>{0}, chosenCells(strip));
        EXPECT_EQ(c.values.first(), strip.currentPropertyValue());
        // Reads the type through Qt's property system, which works only while the property and its
        // enum stay registered.
        EXPECT_EQ(c.type, strip.property("propertyType").value<OVPropertyWidget::PropertyType>());
    }
}

TEST(OVPropertyWidgetTest, ARebuildChoosesAndAnnouncesTheFirstCellAndKeepsTheCellSize)
{
    OVPropertyWidget strip(nullptr, OVPropertyWidget::LineWidth, QSize(-1, -1));
    Announced announced(strip);
    // Cell 3 holds the width 6, which accounts for the first announced value; the rebuild then
    // adds 1, the value of cell 0.
    strip.setCurrentSelection(3);
    // The constructor rebuilds as this does: cell 0 is announced.
    strip.initWidget(OVPropertyWidget::LineWidth);
    EXPECT_EQ((QList<int>{6, 1}), announced.values);
    EXPECT_EQ(QList<int>{0}, chosenCells(strip));

    strip.setPropertyType(OVPropertyWidget::Transparency);
    EXPECT_EQ(OVPropertyWidget::Transparency, strip.propertyType());
    EXPECT_EQ(6, strip.cellCount());
    EXPECT_EQ(QSize(28, 50), strip.cell(5)->sizeHint()) << "the first rebuild fixed the size";
    EXPECT_EQ((QList<int>{6, 1, 255}), announced.values);
    // Counts the cells that are still children of the strip. No events are processed here, so old
    // cells waiting for deleteLater() would still be found, making 14 with the eight of the line
    // widths.
    EXPECT_EQ(6, strip.findChildren<OVPropertyItem*>().size()) << "the old cells are gone";
}

TEST(OVPropertyWidgetTest, SettingAValueChoosesItsCellOnlyWhenItIsOfferedAndNotChosen)
{
    OVPropertyWidget strip(nullptr, OVPropertyWidget::LineWidth, QSize(-1, -1));
    Announced announced(strip);
    strip.setCurrentPropertyValue(10);
    EXPECT_EQ(QList<int>{4}, chosenCells(strip));
    EXPECT_EQ(QList<int>{10}, announced.values);
    // The widths on offer include neither 4 nor 0, and 10 is already chosen. The 4 also shows that
    // the argument is a value and not a cell index.
    for (int unchanged : {4, 10, 0}) {
        strip.setCurrentPropertyValue(unchanged);
        EXPECT_EQ(QList<int>{4}, chosenCells(strip)) << unchanged;
    }
    EXPECT_EQ(QList<int>{10}, announced.values) << "no announcement for a value not offered or already chosen";

    // Index -1 clears the choice without an announcement, and -1 then also stands for the missing
    // value.
    strip.setCurrentSelection(-1);
    EXPECT_TRUE(chosenCells(strip).isEmpty());
    EXPECT_EQ(-1, strip.currentPropertyValue());
    EXPECT_EQ(QList<int>{10}, announced.values);
}

TEST(OVPropertyWidgetTest, AReleaseOnACellChoosesItAgainAndAgain)
{
    OVPropertyWidget strip(nullptr, OVPropertyWidget::Transparency, QSize(-1, -1));
    Announced announced(strip);
    release(strip.cell(2), Qt::LeftButton);
    EXPECT_EQ(170, strip.currentPropertyValue());
    // Unlike setCurrentPropertyValue(), which stays silent for the value already chosen, a release
    // on the chosen cell announces it once more.
    release(strip.cell(2), Qt::RightButton);
    EXPECT_EQ((QList<int>{170, 170}), announced.values) << "any button, and the chosen cell announces again";
    EXPECT_EQ(QList<int>{2}, chosenCells(strip));
}

TEST(OVPropertyWidgetTest, TheChosenCellIsDrawnOnTheHighlightBehindItsPreview)
{
    RegisterBuiltInAnnotationKinds();
    OVPropertyWidget strip(nullptr, OVPropertyWidget::LineWidth, QSize(-1, -1));
    strip.setCurrentSelection(4);
    strip.show();
    // Lets the layout give the cells their final size, since the images below are made as large as
    // the cells.
    QApplication::processEvents();
    const QColor highlight = strip.palette().color(QPalette::Highlight);
    auto drawn = [](QWidget* cell) {
        QImage image(cell->size(), QImage::Format_ARGB32);
        image.fill(Qt::white);
        // With no render flags the window background and children are left out, so the white fill
        // stays wherever the cell itself paints nothing.
        cell->render(&image, QPoint(), QRegion(), QWidget::RenderFlags());
        return image;
    };
    const QImage chosen = drawn(strip.cell(4));
    const QImage plain = drawn(strip.cell(3));
    ASSERT_EQ(QSize(28, 50), chosen.size());
    // The point (2, 2) lies near the corner, well clear of the stroke, and so shows just the
    // background.
    EXPECT_EQ(highlight, chosen.pixelColor(2, 2));
    EXPECT_EQ(QColor(Qt::white), plain.pixelColor(2, 2));
    // A vertical black stroke of width 10 (cell 4) and 6 (cell 3) down the
    // middle, column 13.
    EXPECT_EQ(QColor(Qt::black), chosen.pixelColor(13, 25));
    // A stroke 10 wide about column 13 reaches from roughly 8 to 18, so column 10 is inside it and
    // column 5 is not.
    EXPECT_EQ(QColor(Qt::black), chosen.pixelColor(10, 25));
    EXPECT_EQ(highlight, chosen.pixelColor(5, 25));
    EXPECT_EQ(QColor(Qt::black), plain.pixelColor(13, 25));
    // At width 6 the stroke begins near column 10, so column 8 is already background.
    EXPECT_EQ(QColor(Qt::white), plain.pixelColor(8, 25));
}
