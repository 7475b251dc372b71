// The eyedropper's grabs and Escape, the pattern grid's clicks, highlight
// and painting, and the image preview's placement of its picture.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include "OVEyedropper.h"
#include "OVImagePicker.h"
#include "OVPatternPicker.h"

namespace {

TEST(EyedropperTest, EscapeEndsThePickWithoutAColourAndLetsGoOfMouseAndKeyboard)
{
    QWidget editor;
    OVEyedropper eyedropper(&editor);
    editor.show();
    QSignalSpy picked(&eyedropper, &OVEyedropper::colorPicked);
    EXPECT_TRUE(eyedropper.isHidden());
    EXPECT_EQ(QSize(1, 1), eyedropper.size());

    // The repeated call shows that activation does not nest: the single Escape below must still
    // free both grabs.
    eyedropper.Activate();
    eyedropper.Activate();
    EXPECT_TRUE(eyedropper.isActive());
    EXPECT_TRUE(eyedropper.isVisible());
    EXPECT_EQ(QColor(Qt::white), eyedropper.color());
    // Qt keeps one mouse grabber and one keyboard grabber for the whole application, so a grab
    // left behind here would take the input meant for other widgets.
    EXPECT_EQ(&eyedropper, QWidget::mouseGrabber());
    EXPECT_EQ(&eyedropper, QWidget::keyboardGrabber());

    // Other keys are swallowed while picking.
    QTest::keyClick(&eyedropper, Qt::Key_A);
    EXPECT_TRUE(eyedropper.isActive());

    QTest::keyClick(&eyedropper, Qt::Key_Escape);
    EXPECT_FALSE(eyedropper.isActive());
    EXPECT_TRUE(eyedropper.isHidden());
    EXPECT_EQ(nullptr, QWidget::mouseGrabber());
    EXPECT_EQ(nullptr, QWidget::keyboardGrabber());
    EXPECT_EQ(0, picked.count());

    // Not picking: a release is an ordinary one.
    QTest::mouseRelease(&eyedropper, Qt::LeftButton);
    EXPECT_EQ(0, picked.count());
}

TEST(EyedropperTest, ThePickingCursorIsTheEyedropperPictureOrTheCross)
{
    OVEyedropper eyedropper(nullptr);
    // The picture is loaded whenever the program carries it.
    EXPECT_EQ(QFile::exists(OVEyedropper::GetCursorImageFile()), eyedropper.cursorImage() != nullptr);
    eyedropper.Activate();
    // The override cursor belongs to the application, not to the widget. It is asserted because
    // the next line dereferences it.
    ASSERT_NE(nullptr, QGuiApplication::overrideCursor());
    const Qt::CursorShape shape = QGuiApplication::overrideCursor()->shape();
    if (eyedropper.cursorImage() != nullptr) {
        EXPECT_EQ(Qt::BitmapCursor, shape);
        EXPECT_EQ(QSize(16, 16), eyedropper.cursorImage()->size());
    } else {
        EXPECT_EQ(Qt::CrossCursor, shape);
    }
    eyedropper.Release();
    // Qt stacks override cursors and returns null only once the stack is empty, so Release has to
    // take off whatever Activate put on.
    EXPECT_EQ(nullptr, QGuiApplication::overrideCursor());
}

class PatternPickerTest : public ::testing::Test
{
protected:
    QImage shown()
    {
        // grab() renders the widget into a pixmap by itself, so the picker never has to be shown
        // on a screen.
        return picker.grab().toImage();
    }
    // Taken from the picker's own palette, so the comparisons hold under whatever style or theme
    // the tests run with.
    QColor highlight() const { return picker.palette().color(QPalette::Current, QPalette::Highlight); }

    OVPatternPicker picker{nullptr, false};
};

TEST_F(PatternPickerTest, IsFourColumnsOfFourRowsAndStartsWithCellZeroHighlighted)
{
    // Four cells of 48 pixels each way make 192.
    EXPECT_EQ(QSize(192, 192), picker.sizeHint());
    EXPECT_EQ(QSize(192, 192), picker.size());
    EXPECT_EQ(0, picker.currentPatternIndex());
    const QImage image = shown();
    // Pixel (0, 0) lies in cell 0 and (48, 0) is the first pixel of cell 1, so the pair shows that
    // the highlight ends at the cell's border.
    EXPECT_EQ(highlight().rgb(), image.pixel(0, 0));
    EXPECT_NE(highlight().rgb(), image.pixel(48, 0));
}

TEST_F(PatternPickerTest, OnlyTheFourteenPatternsCanBeSelected)
{
    const struct {
        int index;
        int selected;
    } cases[] = {{6, 6}, {13, 13}, {0, 0}, {14, -1}, {15, -1}, {-1, -1}, {100, -1}};
    // The grid has sixteen cells, but 13 is the last index with a pattern. Selecting 14 right
    // after 0 gives -1, which shows that a bad index clears the selection instead of keeping the
    // earlier one.
    for (const auto& c : cases) {
        picker.setSelectedPattern(c.index);
        EXPECT_EQ(c.selected, picker.currentPatternIndex()) << c.index;
    }
    picker.setSelectedPattern(-1);
    const QImage image = shown();
    EXPECT_NE(highlight().rgb(), image.pixel(0, 0));
}

TEST_F(PatternPickerTest, AClickReportsThePatternUnderTheReleaseAndNothingWhereThereIsNone)
{
    // The index is row * 4 + column with 48 pixel cells: (106, 58) is row 1, column 2, so 6, and
    // (49, 145) is row 3, column 1, so 13. The column is not limited to the grid: x = 200 gives
    // column 4, and in row 0 that is index 4, the first cell of the next row. y = 200 gives row 4
    // and index 16, past the last pattern.
    const struct {
        QPoint at;
        int reported;  // -1: nothing
    } cases[] = {
        {{2 * 48 + 10, 48 + 10}, 6},   // row 1, column 2
        {{3 * 48 + 10, 3 * 48 + 10}, -1},  // the empty last cell
        {{2 * 48 + 10, 3 * 48 + 10}, -1},  // the other empty cell
        {{-10, 10}, 0},                // left of the grid: column 0
        {{200, 10}, 4},                // past the right edge
        {{10, 200}, -1},               // below the grid
        {{1 * 48 + 1, 3 * 48 + 1}, 13},
    };
    for (const auto& c : cases) {
        // A new spy for each case, so that each count starts at zero.
        QSignalSpy reported(&picker, &OVPatternPicker::patternChanged);
        QTest::mousePress(&picker, Qt::LeftButton, Qt::NoModifier, c.at);
        QTest::mouseRelease(&picker, Qt::LeftButton, Qt::NoModifier, c.at);
        if (c.reported < 0) {
            EXPECT_EQ(0, reported.count()) << c.at.x() << "," << c.at.y();
        } else {
            ASSERT_EQ(1, reported.count()) << c.at.x() << "," << c.at.y();
            EXPECT_EQ(c.reported, reported.first().first().toInt());
        }
    }
}

TEST_F(PatternPickerTest, OtherButtonsPickNothing)
{
    QSignalSpy reported(&picker, &OVPatternPicker::patternChanged);
    QTest::mouseClick(&picker, Qt::RightButton, Qt::NoModifier, QPoint(60, 60));
    EXPECT_EQ(0, reported.count());
    EXPECT_EQ(0, picker.currentPatternIndex());
}

TEST_F(PatternPickerTest, PatternsArePaintedInThePatternColour)
{
    // Without a selection no highlight can mix with the colours looked at below.
    picker.setSelectedPattern(-1);
    picker.setColor(QColor(200, 10, 10));
    const QImage image = shown();
    // Cell 13 is the solid pattern.
    EXPECT_EQ(QColor(200, 10, 10).rgb(), image.pixel(48 + 24, 3 * 48 + 24));
    EXPECT_EQ(Qt::SolidPattern, OVPatternPicker::patternStyle(13));
    EXPECT_EQ(Qt::HorPattern, OVPatternPicker::patternStyle(0));
    EXPECT_EQ(Qt::NoBrush, OVPatternPicker::patternStyle(14));
}

TEST(ImagePickerTest, PicturesAreCentredAndScaledDownToFit)
{
    // A QRect made from two points includes both of them, so this square is 128 pixels wide and
    // high, not 127.
    const QRect square(QPoint(0, 0), QPoint(127, 127));
    // Small pictures keep their size: 64x32 sits at ((128 - 64) / 2, (128 - 32) / 2) = (32, 48).
    // Larger ones shrink by one factor for both sides: 100x256 is halved to 50x128, and its left
    // edge is (128 - 50) / 2 = 39. An empty size gives an empty rectangle at the centre.
    const struct {
        QSize image;
        QRect target;
    } cases[] = {
        {{64, 32}, QRect(32, 48, 64, 32)},
        {{256, 128}, QRect(0, 32, 128, 64)},
        {{100, 256}, QRect(39, 0, 50, 128)},
        {{128, 128}, QRect(0, 0, 128, 128)},
        {{0, 0}, QRect(64, 64, 0, 0)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.target, OVImagePicker::targetRect(square, c.image)) << c.image.width() << "x" << c.image.height();
}

TEST(ImagePickerTest, ShowsThePictureOnGrayAndOnlyGrayWithoutOne)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("red.png"));
    // PNG keeps colours exactly, so the test can compare pixels for equality after saving and
    // loading.
    QImage red(64, 32, QImage::Format_RGB32);
    red.fill(QColor(250, 0, 0));
    ASSERT_TRUE(red.save(path));

    OVImagePicker preview(nullptr);
    EXPECT_EQ(QSize(128, 128), preview.size());
    preview.setImage(path);
    QImage image = preview.grab().toImage();
    // The 64x32 picture covers x 32 to 95 and y 48 to 79 of the preview, so (64, 64) is inside it
    // and (10, 10) is background.
    EXPECT_EQ(QColor(250, 0, 0).rgb(), image.pixel(64, 64));
    EXPECT_EQ(QColor(Qt::gray).rgb(), image.pixel(10, 10));

    // A file that cannot be loaded must also remove the picture shown before; the centre, red
    // until now, turns gray.
    preview.setImage(folder.filePath(QStringLiteral("missing.png")));
    image = preview.grab().toImage();
    EXPECT_EQ(QColor(Qt::gray).rgb(), image.pixel(64, 64));
}

} // namespace
