// The view's services in the running program: the colour prompt is the
// simple colour menu, and the tool menus are picture menus.
#include "BoardToolsLauncher.h"
#include "ColorPickerTestSupport.h"
#include "CustomQAction.h"
#include "CustomQMenu.h"
#include "OVSimpleColorMenu.h"
#include "OVSimpleColorPicker.h"
#include "WhiteBoardViewServices.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QColor>
#include <QImage>
#include <QPixmap>
#include <QTimer>
#include <QToolButton>
#include <QWidget>

#include <functional>

namespace {

// Acts on the colour menu once it is open; the prompt itself waits in the
// menu's own event loop.
void whenTheMenuOpens(std::function<void(OVSimpleColorMenu*)> act)
{
    auto poll = std::make_shared<std::function<void()>>();
    *poll = [act, poll] {
        // The cast gives null both when no popup is open and when the open one is of another type,
        // and either way the check is tried again 10 ms later.
        if (auto* menu = dynamic_cast<OVSimpleColorMenu*>(QApplication::activePopupWidget()))
            act(menu);
        else
            QTimer::singleShot(10, *poll);
    };
    // The first check is queued and not run here, so the caller can go on to open the prompt. The
    // event loop of the menu then runs the check, since the prompt does not return before the menu
    // closes.
    QTimer::singleShot(0, *poll);
}

TEST(WhiteBoardViewServicesTest, OnScreenKeyboardStartsTheKeyboardProgram)
{
    std::vector<CAtlString> programs;
    // Stands in for the real start of a program: it notes the program, ignores the arguments and
    // answers that the start succeeded.
    CBoardToolsLauncher::SetStarter([&programs](const CAtlString& program, const std::vector<CAtlString>&) {
        programs.push_back(program);
        return true;
    });
    CWhiteBoardViewServices().StartOnScreenKeyboard();
    // Done before the first ASSERT, which would leave the test on failure, because the starter
    // above refers to a local vector and must not outlast it.
    CBoardToolsLauncher::SetStarter(CBoardToolsLauncher::Starter());
    ASSERT_EQ(1u, programs.size());
    // The slash in front makes the whole file name count: a program whose name merely ends in the
    // same letters would not match. The folder before it is left open.
    const CAtlString name = CAtlString(L"/") + CBoardToolsLauncher::KEYBOARD_PROGRAM;
    EXPECT_EQ(name, programs[0].Right(name.GetLength()));
}

TEST(WhiteBoardViewServicesTest, ColourPromptAnswersTheColourChosenInTheMenu)
{
    QWidget view;
    QColor shown;
    // Runs inside the menu's event loop, so shown is filled in by the time the prompt returns. It
    // takes the selected colour before the click changes it, and that must be the black handed to
    // the prompt.
    whenTheMenuOpens([&shown](OVSimpleColorMenu* menu) {
        OVColorPicker* grid = menu->colorPicker()->grid();
        shown = colorpicker::selectedColor(grid);
        colorpicker::clickCell(grid, 3);
    });
    const QColor chosen = CWhiteBoardViewServices().PromptForColor(&view, QColor(0, 0, 0));
    EXPECT_EQ(QColor(0, 0, 0), shown);
    ASSERT_TRUE(chosen.isValid());
    EXPECT_NE(QColor(0, 0, 0), chosen);
}

TEST(WhiteBoardViewServicesTest, ColourPromptClosedWithoutAChoiceAnswersNoColour)
{
    QWidget view;
    // The prompt starts from red, so answering the starting colour after a close would be a valid
    // colour and fail the test.
    whenTheMenuOpens([](OVSimpleColorMenu* menu) { menu->close(); });
    EXPECT_FALSE(CWhiteBoardViewServices().PromptForColor(&view, QColor(255, 0, 0)).isValid());
}

// A tool menu's pictures are drawn when the menu first shows them, once; a
// picture handed over before that takes the drawing's place.
TEST(WhiteBoardViewServicesTest, PictureEntriesAreDrawnWhenTheirMenuFirstShowsThem)
{
    QWidget view;
    CWhiteBoardViewServices services;
    QMenu* menu = services.NewToolMenu(&view);
    int drawn = 0;
    // Makes one picture function for each colour, all adding to the same counter. The colour is
    // copied into the inner function, which is called long after this one has returned.
    const auto drawing = [&drawn](Qt::GlobalColor colour) {
        return [&drawn, colour] {
            ++drawn;
            QPixmap picture(40, 10);
            picture.fill(colour);
            return picture;
        };
    };
    auto* red = qobject_cast<CustomQAction*>(
        services.AddToolMenuEntryDrawnWhenShown(menu, QSize(40, 10), drawing(Qt::red), &view));
    auto* replaced = qobject_cast<CustomQAction*>(
        services.AddToolMenuEntryDrawnWhenShown(menu, QSize(40, 10), drawing(Qt::green), &view));
    ASSERT_NE(nullptr, red);
    ASSERT_NE(nullptr, replaced);
    EXPECT_EQ((QList<QAction*>{red, replaced}), menu->actions());
    EXPECT_TRUE(red->isCheckable());
    // Laying the menu out needs the sizes only.
    EXPECT_EQ(QSize(40, 10), red->imageSize());
    // Asks for a layout without painting, so the counter must still be 0 after it.
    menu->sizeHint();
    EXPECT_EQ(0, drawn);

    // Another size than the 40 by 10 announced for the entry, so that imageSize() shows whether
    // the picture handed over has taken effect.
    QPixmap blue(30, 8);
    blue.fill(Qt::blue);
    EXPECT_TRUE(services.SetToolMenuEntryPicture(replaced, blue));
    EXPECT_EQ(QSize(30, 8), replaced->imageSize());

    // Grabbing paints the menu into a picture and so counts as its first showing. One drawing is
    // expected for two entries: red is drawn, while the green one was replaced beforehand and
    // never runs.
    menu->grab();
    EXPECT_EQ(1, drawn);
    EXPECT_EQ(QColor(Qt::red), red->pixmap().toImage().pixelColor(0, 0));
    EXPECT_EQ(QColor(Qt::blue), replaced->pixmap().toImage().pixelColor(0, 0));
    // A second painting must reuse the red picture; the counter stays at 1.
    menu->grab();
    EXPECT_EQ(1, drawn);
}

TEST(WhiteBoardViewServicesTest, ToolMenusHoldPictureEntriesThatTakeNewPictures)
{
    QWidget view;
    CWhiteBoardViewServices services;
    QMenu* menu = services.NewToolMenu(&view);
    auto* pictures = qobject_cast<CustomQMenu*>(menu);
    ASSERT_NE(nullptr, pictures);

    QPixmap first(40, 10);
    first.fill(Qt::red);
    QAction* entry = services.AddToolMenuEntry(menu, first, &view);
    auto* pictureEntry = qobject_cast<CustomQAction*>(entry);
    ASSERT_NE(nullptr, pictureEntry);
    // The menu finds the entry by its text, so the text that the services gave it has to lead back
    // to this very action.
    EXPECT_EQ(pictureEntry, pictures->findCustomAction(entry->text()));
    EXPECT_EQ(QList<QAction*>{entry}, menu->actions());
    EXPECT_TRUE(entry->isCheckable());
    EXPECT_EQ(QSize(40, 10), pictureEntry->imageSize());

    // Both measures differ from the first picture, so an entry that kept its old size would be
    // noticed.
    QPixmap second(71, 12);
    second.fill(Qt::blue);
    EXPECT_TRUE(services.SetToolMenuEntryPicture(entry, second));
    EXPECT_EQ(QSize(71, 12), pictureEntry->imageSize());

    // A separator or a plain entry keeps what it shows.
    QAction* separator = menu->addSeparator();
    // The separator is a QAction as well; the answer false tells the caller that the picture was
    // not taken.
    EXPECT_FALSE(services.SetToolMenuEntryPicture(separator, second));
    QAction plain(QStringLiteral("plain"), &view);
    EXPECT_FALSE(services.SetToolMenuEntryPicture(&plain, second));
    delete menu;
}

} // namespace
