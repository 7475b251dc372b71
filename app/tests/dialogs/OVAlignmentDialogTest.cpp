// The alignment dialog: its boxes show and answer the flags it is given in
// their own places, and the guide colour comes from a new colour menu per
// pick (a grid colour, or the colour dialog behind "More...").
#include <gtest/gtest.h>

#include "ColorDialogRunner.h"
#include "ColorPickerTestSupport.h"
#include "OVAlignmentDialog.h"
#include "OVSimpleColorMenu.h"
#include "OVSimpleColorPicker.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>

#include <functional>
#include <memory>

namespace {

const QColor kGrey(192, 192, 192);

// Acts on the colour menu once it is open; the pick waits in the menu's own
// event loop.
void whenTheMenuOpens(std::function<void(OVSimpleColorMenu*)> act)
{
    // The counter and the polling function live on the heap, because the timers fire after this
    // function has returned.
    auto tries = std::make_shared<int>(0);
    auto poll = std::make_shared<std::function<void()>>();
    *poll = [act, poll, tries] {
        // Finding the menu ends the polling, so the action runs once at most.
        if (auto* menu = qobject_cast<OVSimpleColorMenu*>(QApplication::activePopupWidget()))
            act(menu);
        else if (++*tries < 1000)
            QTimer::singleShot(10, *poll);
    };
    // Must be queued before the click that opens the menu, since that click blocks. The first look
    // comes at once and the others 10 ms apart; after 1000 looks, about ten seconds, it gives up
    // without a failure, and the caller's own checks have to notice.
    QTimer::singleShot(0, *poll);
}

// Samples the middle of the icon, clear of any edge. A QColor made from a pixel value ignores its
// alpha, so the result compares equal to a plain opaque colour.
QColor iconColour(const OVAlignmentDialog& dialog)
{
    const QToolButton* button = dialog.colorButton();
    const QImage image = button->icon().pixmap(button->iconSize()).toImage();
    return QColor(image.pixel(image.width() / 2, image.height() / 2));
}

TEST(AlignmentDialogTest, EachFlagLandsInItsOwnBoxAndComesBackUntouched)
{
    // The constructor takes four adjacent bools, which are easily swapped unnoticed. Setting each
    // alone exposes that: with only snap on, any other ticked box means two arguments changed
    // places.
    const struct {
        bool guides, snap, horz, vert;
    } cases[] = {{false, false, false, false}, {true, false, false, false}, {false, true, false, false},
                 {false, false, true, false},  {false, false, false, true}, {true, true, true, true}};
    for (const auto& c : cases) {
        OVAlignmentDialog dialog(nullptr, c.guides, c.snap, c.horz, c.vert, kGrey);
        auto box = [&dialog](const char* name) {
            return dialog.findChild<QCheckBox*>(QLatin1String(name))->isChecked();
        };
        EXPECT_EQ(c.guides, box("checkBox_showGuides"));
        EXPECT_EQ(c.snap, box("checkBox_snap"));
        EXPECT_EQ(c.horz, box("checkBox_horzGuide"));
        EXPECT_EQ(c.vert, box("checkBox_vertGuide"));
        // The dialog is neither shown nor run here; clicking OK is enough to set the result, and
        // the getters are read after it, as a caller would.
        dialog.findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"))->button(QDialogButtonBox::Ok)->click();
        EXPECT_EQ(QDialog::Accepted, dialog.result());
        EXPECT_EQ(c.guides, dialog.getShowGuides());
        EXPECT_EQ(c.snap, dialog.getSnap());
        EXPECT_EQ(c.horz, dialog.getShowCenterHorzGuide());
        EXPECT_EQ(c.vert, dialog.getShowCenterVertGuide());
        EXPECT_EQ(kGrey, dialog.getGuideColor());
    }
}

TEST(AlignmentDialogTest, TheFormShowsTheGuideColourOnItsButton)
{
    OVAlignmentDialog dialog(nullptr, false, false, false, false, kGrey);
    EXPECT_EQ(QStringLiteral("Alignment"), dialog.windowTitle());
    EXPECT_EQ(Qt::WindowModal, dialog.windowModality());
    EXPECT_EQ(kGrey, iconColour(dialog));
    // The text is read from the button's default action, from which a QToolButton takes its text
    // and icon.
    QAction* action = dialog.colorButton()->defaultAction();
    ASSERT_NE(nullptr, action);
    EXPECT_EQ(QStringLiteral("Color"), action->text());
    EXPECT_EQ(QStringLiteral("Guide color"), dialog.findChild<QLabel*>(QStringLiteral("label_2"))->text());
    const struct {
        const char* name;
        const char* text;
    } boxes[] = {{"checkBox_showGuides", "Show active object guides"},
                 {"checkBox_vertGuide", "Show vertical page center guide"},
                 {"checkBox_horzGuide", "Show horizontal page center guide"},
                 {"checkBox_snap", "Snap objects to guides"}};
    for (const auto& b : boxes)
        EXPECT_EQ(QString::fromLatin1(b.text), dialog.findChild<QCheckBox*>(QLatin1String(b.name))->text());
}

// Three picks on one dialog: dismissed, chosen and dismissed again. The last must keep the blue of
// the second, not fall back to the red the dialog began with.
TEST(AlignmentDialogTest, AGridPickChangesTheColourAndAClosedMenuChangesNothing)
{
    OVAlignmentDialog dialog(nullptr, false, false, false, false, QColor(255, 0, 0));
    QColor shown;
    whenTheMenuOpens([&shown](OVSimpleColorMenu* menu) {
        // Read while the menu is open. If it never opened, shown would stay an invalid colour and
        // the comparison with red would fail.
        shown = colorpicker::selectedColor(menu->colorPicker()->grid());
        menu->close();
    });
    dialog.colorButton()->click();
    EXPECT_EQ(QColor(255, 0, 0), shown) << "the current colour is selected in the grid";
    EXPECT_EQ(QColor(255, 0, 0), dialog.getGuideColor());
    EXPECT_EQ(QColor(255, 0, 0), iconColour(dialog));

    // Cell 13 is the blue one. Nothing closes the menu here, so the pick itself has to end the
    // wait in click().
    whenTheMenuOpens([](OVSimpleColorMenu* menu) { colorpicker::clickCell(menu->colorPicker()->grid(), 13); });
    dialog.colorButton()->click();
    EXPECT_EQ(QColor(0, 0, 255), dialog.getGuideColor());
    EXPECT_EQ(QColor(0, 0, 255), iconColour(dialog));

    // Each pick has a menu of its own: a used one would answer its old
    // choice when the next is dismissed.
    whenTheMenuOpens([](OVSimpleColorMenu* menu) { menu->close(); });
    dialog.colorButton()->click();
    EXPECT_EQ(QColor(0, 0, 255), dialog.getGuideColor());
    // Closed menus remain children of the dialog, so the three clicks can be counted afterwards.
    EXPECT_EQ(3, dialog.findChildren<OVSimpleColorMenu*>().size());
}

TEST(AlignmentDialogTest, TheColourDialogBehindMoreChoosesLikeTheGrid)
{
    QList<QColor> opened;
    // Replaces the real colour dialog, which would wait for a user. It notes the colour it is
    // opened with and answers one that differs from the starting grey.
    ColorDialogRunner::setForTesting([&opened](const QColor& initial, QWidget*) {
        opened << initial;
        return QColor(10, 20, 30);
    });
    OVAlignmentDialog dialog(nullptr, false, false, false, false, kGrey);
    whenTheMenuOpens([](OVSimpleColorMenu* menu) {
        menu->colorPicker()->findChild<QToolButton*>(QStringLiteral("SimpleColorPickerToolButton"))->click();
        // Dismissing the menu afterwards must not undo the choice already made through the colour
        // dialog.
        menu->close();
    });
    dialog.colorButton()->click();
    // An empty runner is put back before the list goes out of scope, because the installed lambda
    // refers to it and would otherwise outlive it.
    ColorDialogRunner::setForTesting(ColorDialogRunner::Runner());
    // One entry, the current grey: the dialog was opened exactly once and started from the colour
    // in use.
    EXPECT_EQ(QList<QColor>{kGrey}, opened);
    EXPECT_EQ(QColor(10, 20, 30), dialog.getGuideColor());
    EXPECT_EQ(QColor(10, 20, 30), iconColour(dialog));
}

} // namespace
