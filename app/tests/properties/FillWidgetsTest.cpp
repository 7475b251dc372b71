// The fill editors of the "Fill Effects" group and the outline colour
// editor: what each pick, button and pushed-in fill does to the working fill
// and which of them announce it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QColorDialog>
#include <QComboBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include "PropertiesNotifierTestSupport.h"
#include "OVChoiceButtonsWidget.h"
#include "OVColorFillWidget.h"
#include "OVColorPicker.h"
#include "OVEyedropper.h"
#include "OVGradientFillWidget.h"
#include "OVImageFillWidget.h"
#include "OVImagePicker.h"
#include "OVPatternFillWidget.h"
#include "OVPatternPicker.h"
#include "OVSolidFillWidget.h"
#include "SDHatchBrush.h"
#include "brushconfig.h"

// Lets a QVariant hold the pointer, which the spies need to give it back through
// value<SDBrushConfigure*>(). The macro specialises a Qt template, so it has to stand outside the
// unnamed namespace and ahead of the first use of the type.
Q_DECLARE_METATYPE(SDBrushConfigure*)

namespace {

// The editors announce pointers to their fills; the spies keep them.
const int kFillPointerType = qRegisterMetaType<SDBrushConfigure*>();

// The value the editors store for "no colour". Its bits are also those of opaque white, so the
// number alone does not tell the two apart.
const uint32_t kNone = 0xFFFFFFFFu;

// Answers the next colour dialog with the colour (an invalid one cancels)
// and notes whether one opened.
void AnswerColorDialog(const QColor& colour, bool* opened = nullptr)
{
    // Call this before the click that opens the dialog: the click does not return until the dialog
    // closes, and the dialog's own event loop is what runs this timer. It fires once, so each
    // dialog needs a call of its own, and the flag passed in must still exist when it fires.
    QTimer::singleShot(0, [colour, opened] {
        auto* dialog = qobject_cast<QColorDialog*>(QApplication::activeModalWidget());
        // With no dialog open the shot is simply spent and the flag keeps its value, which is how
        // a test proves that none opened.
        if (dialog == nullptr)
            return;
        if (opened != nullptr)
            *opened = true;
        if (colour.isValid()) {
            dialog->setCurrentColor(colour);
            dialog->accept();
        } else {
            dialog->reject();
        }
    });
}

template <class Widget>
QPushButton* Button(Widget& widget, const char* name)
{
    // The word "template" is required because Widget is a template parameter; without it the
    // compiler would read the "<" as a comparison.
    QPushButton* button = widget.template findChild<QPushButton*>(QLatin1String(name));
    EXPECT_NE(nullptr, button) << name;
    return button;
}

// The tests write the fill kinds as numbers: 0 is solid, 1 image, 2 gradient, 3 pattern and 4 no
// fill.
SDBrushConfigure Solid(uint32_t argb)
{
    SDBrushConfigure fill;
    fill.m_eBrushType = static_cast<eSDBrushType>(0);
    fill.m_SolidBrush.m_Color = Color(argb);
    return fill;
}

// The mode has the same number as its entry in the style box: 0 is horizontal and 3 the backward
// diagonal.
SDBrushConfigure Gradient(uint32_t one, uint32_t two, int mode)
{
    SDBrushConfigure fill;
    fill.m_eBrushType = static_cast<eSDBrushType>(2);
    fill.m_LinearGradientBrush.m_Color1 = Color(one);
    fill.m_LinearGradientBrush.m_Color2 = Color(two);
    fill.m_LinearGradientBrush.m_Mode = static_cast<eSDLinearGradientMode>(mode);
    return fill;
}

// --- Choice buttons -----------------------------------------------------------

class ChoiceButtonsTest : public ::testing::Test
{
protected:
    // Finds a button by its visible label, so the tests depend on the exact wording of the labels.
    QRadioButton* button(const QString& text)
    {
        for (QRadioButton* radio : choice.findChildren<QRadioButton*>())
            if (radio->text() == text)
                return radio;
        // The ASSERT macros return without a value and cannot be used in a function that returns a
        // pointer, hence ADD_FAILURE and an explicit null.
        ADD_FAILURE() << text.toStdString();
        return nullptr;
    }
    QString checked()
    {
        for (QRadioButton* radio : choice.findChildren<QRadioButton*>())
            if (radio->isChecked())
                return radio->text();
        // An empty string means that no button is checked.
        return QString();
    }

    OVChoiceButtonsWidget choice{nullptr};
};

TEST_F(ChoiceButtonsTest, EachButtonAnnouncesItsKindOnceAndSolidCoversNoFill)
{
    EXPECT_EQ(QSize(250, 80), choice.sizeHint());
    EXPECT_EQ(QStringLiteral("Solid fill"), checked());
    const struct {
        const char* text;
        int kind;
    } cases[] = {{"Gradient fill", 2}, {"Pattern fill", 3}, {"Image fill", 1}, {"Solid fill", 0}};
    // Solid comes last because it is checked from the start: its first click would otherwise
    // change nothing and announce nothing.
    for (const auto& c : cases) {
        QSignalSpy changed(&choice, &OVChoiceButtonsWidget::choiceChanged);
        button(QLatin1String(c.text))->click();
        // The second click finds the kind already chosen and must stay silent, so the count below
        // is one and not two.
        button(QLatin1String(c.text))->click();
        ASSERT_EQ(1, changed.count()) << c.text;
        EXPECT_EQ(c.kind, changed.first().first().toInt());
        EXPECT_EQ(QLatin1String(c.text), checked());
    }
}

TEST_F(ChoiceButtonsTest, ResetAlwaysAnnouncesAndSetNeverDoes)
{
    QSignalSpy changed(&choice, &OVChoiceButtonsWidget::choiceChanged);
    // Kind 4, no fill, has no button of its own and is shown as "Solid fill". The signal still
    // carries the 4, not the 0 of that button.
    choice.ResetFillEffectType(4);
    ASSERT_EQ(1, changed.count());
    EXPECT_EQ(4, changed.first().first().toInt());
    EXPECT_EQ(QStringLiteral("Solid fill"), checked());
    // No fill counts as solid here, so this click is no change and the count stays at one.
    button(QStringLiteral("Solid fill"))->click();
    EXPECT_EQ(1, changed.count());

    choice.SetFillEffectType(3);
    EXPECT_EQ(QStringLiteral("Pattern fill"), checked());
    // A kind without a button is kept as given, while the buttons go on showing the last one they
    // could show.
    choice.SetFillEffectType(7);
    EXPECT_EQ(7, choice.fillEffectType());
    EXPECT_EQ(QStringLiteral("Pattern fill"), checked());
    EXPECT_EQ(1, changed.count());
    // The button is checked already, yet the click announces 3 because the kind held is 7. The
    // checked button alone therefore does not decide whether a click is announced.
    button(QStringLiteral("Pattern fill"))->click();
    ASSERT_EQ(2, changed.count());
    EXPECT_EQ(3, changed.last().first().toInt());
}

// --- Solid fill -----------------------------------------------------------------

class SolidFillTest : public ::testing::Test
{
protected:
    // Refers to the editor's own working fill, not to a copy, so a test sees each change at once
    // and can compare its address with the announced pointer.
    SDBrushConfigure& fill() { return *solid.getSolidFillBrush(); }

    // The order of these two members matters: the spy connects to the editor in its initialiser,
    // so the editor has to be constructed first.
    OVSolidFillWidget solid{nullptr};
    QSignalSpy changed{&solid, &OVSolidFillWidget::brushChanged};
};

TEST_F(SolidFillTest, StartsAsNoFillWithAlphaZeroAndItsFixedParts)
{
    EXPECT_EQ(QSize(250, 180), solid.sizeHint());
    EXPECT_EQ(4, static_cast<int>(fill().m_eBrushType));
    // Alpha is 0 only until a fill is pushed in; a later test finds 255 after that.
    EXPECT_EQ(0, fill().m_Alpha);
    EXPECT_TRUE(solid.shouldBeVisible());
    EXPECT_EQ(QSize(176, 110), solid.findChild<OVColorPicker*>(QStringLiteral("SolidFillColorPicker"))->size());
    EXPECT_EQ(QSize(21, 21), Button(solid, "SolidEyeDropperButton")->size());
    EXPECT_EQ(QSize(50, 21), Button(solid, "SolidFillMoreButton")->size());
    EXPECT_TRUE(Button(solid, "SolidFillMoreButton")->isFlat());
    EXPECT_EQ(QSize(45, 26), Button(solid, "SolidFillNoButton")->size());
    EXPECT_EQ(Qt::TabFocus, Button(solid, "SolidFillNoButton")->focusPolicy());
}

TEST_F(SolidFillTest, PicksAreStoredOpaqueAndOnlyChangesAreAnnounced)
{
    solid.onColorChange(QColor(10, 20, 30, 100));
    ASSERT_EQ(1, changed.count());
    // The signal hands out the address of the working fill itself, so a receiver that keeps the
    // pointer sees later changes too.
    EXPECT_EQ(&fill(), changed.first().first().value<SDBrushConfigure*>());
    EXPECT_EQ(0, static_cast<int>(fill().m_eBrushType));
    // The bytes are alpha, red, green and blue: 10, 20 and 30 are 0A, 14 and 1E. The picked alpha
    // of 100 is replaced by FF.
    EXPECT_EQ(0xFF0A141Eu, fill().m_SolidBrush.m_Color.GetValue());

    // The same colour again, whatever its alpha: nothing changed.
    solid.onColorChange(QColor(10, 20, 30, 255));
    EXPECT_EQ(1, changed.count());

    // The same colour while there is no fill makes a solid fill again.
    solid.onNoColor();
    EXPECT_EQ(2, changed.count());
    solid.onColorChange(QColor(10, 20, 30));
    EXPECT_EQ(3, changed.count());
    EXPECT_EQ(0, static_cast<int>(fill().m_eBrushType));
}

TEST_F(SolidFillTest, NoFillIsAnnouncedOnceAndStaysPressedUntilARealColourIsPicked)
{
    solid.setSolidFillBrush(Solid(0xFF0000FFu));
    QPushButton* noFill = Button(solid, "SolidFillNoButton");
    noFill->click();
    // The kind is already 4 at the second click, so only the first one is announced.
    noFill->click();
    ASSERT_EQ(1, changed.count());
    EXPECT_EQ(4, static_cast<int>(fill().m_eBrushType));
    EXPECT_EQ(kNone, fill().m_SolidBrush.m_Color.GetValue());
    // A plain button comes up again by the end of a click, so the editor itself has to press it
    // down again to show the state.
    EXPECT_TRUE(noFill->isDown());
    // A negative index means that no cell of the grid is selected.
    EXPECT_LT(solid.colorGrid()->currentColorIndex(), 0);

    // Fully transparent black is no colour: stored as all ones, the button
    // stays down.
    solid.onColorChange(QColor(0, 0, 0, 0));
    // Announced although the stored colour was all ones before the pick as well.
    EXPECT_EQ(2, changed.count());
    EXPECT_EQ(kNone, fill().m_SolidBrush.m_Color.GetValue());
    EXPECT_TRUE(noFill->isDown());

    solid.onColorChange(QColor(255, 0, 0));
    EXPECT_FALSE(noFill->isDown());
}

TEST_F(SolidFillTest, APushedInFillIsShownWithoutAnnouncingIt)
{
    solid.setSolidFillBrush(Solid(0xFFFF0000u));
    EXPECT_EQ(QColor(255, 0, 0), solid.colorGrid()->currentColor());
    // A default fill selects no colour in the grid. Pushing it after the red one shows that the
    // old selection is cleared and does not linger.
    SDBrushConfigure none;
    solid.setSolidFillBrush(none);
    EXPECT_LT(solid.colorGrid()->currentColorIndex(), 0);
    EXPECT_EQ(255, fill().m_Alpha);
    EXPECT_EQ(0, changed.count());
    SDBrushConfigure gradient = Gradient(0xFF000000u, 0xFFFFFFFFu, 1);
    solid.setSolidFillBrush(gradient);
    // For a fill of another kind the editor reports that it should not be on view.
    EXPECT_FALSE(solid.shouldBeVisible());
}

TEST_F(SolidFillTest, MoreTakesTheDialogsColourAndACancelChangesNothing)
{
    // The invalid colour makes the helper cancel. The cancel comes first, so a count of zero
    // proves that it announced nothing.
    AnswerColorDialog(QColor());
    Button(solid, "SolidFillMoreButton")->click();
    EXPECT_EQ(0, changed.count());

    AnswerColorDialog(QColor(0, 255, 0));
    Button(solid, "SolidFillMoreButton")->click();
    ASSERT_EQ(1, changed.count());
    EXPECT_EQ(0xFF00FF00u, fill().m_SolidBrush.m_Color.GetValue());
    EXPECT_EQ(QColor(0, 255, 0), solid.colorGrid()->currentColor());
}

TEST_F(SolidFillTest, TheEyedropperButtonStartsAPickThatEndsInTheFill)
{
    QTest::mouseClick(Button(solid, "SolidEyeDropperButton"), Qt::LeftButton);
    EXPECT_TRUE(solid.eyedropper()->isActive());
    // Ends the real pick, and its grabs, before the signal is sent by hand. The colour is then
    // known and does not depend on what the screen shows.
    solid.eyedropper()->Release();
    emit solid.eyedropper()->colorPicked(QColor(1, 2, 3));
    ASSERT_EQ(1, changed.count());
    EXPECT_EQ(0xFF010203u, fill().m_SolidBrush.m_Color.GetValue());
}

// --- Gradient fill ----------------------------------------------------------------

class GradientFillTest : public ::testing::Test
{
protected:
    // Reads the working fill anew at each call, so the values are current after each step of a
    // test.
    SDLinearGradientBrushConfigure& gradient() { return editor.getGradientFillBrush()->m_LinearGradientBrush; }
    int kind() { return static_cast<int>(editor.getGradientFillBrush()->m_eBrushType); }

    OVGradientFillWidget editor{nullptr};
    QSignalSpy changed{&editor, &OVGradientFillWidget::brushChanged};
};

TEST_F(GradientFillTest, PickingColourTwoOfAnotherKindMakesAHorizontalGradientFromNoColour)
{
    EXPECT_EQ(QSize(250, 560), editor.sizeHint());
    EXPECT_EQ(0, editor.getGradientFillBrush()->m_Alpha);
    // A solid fill has no gradient style, so the style box goes to -1, the index Qt uses for no
    // entry.
    editor.setGradientFillBrush(Solid(0xFF123456u));
    EXPECT_FALSE(editor.shouldBeVisible());
    EXPECT_EQ(-1, editor.styleBox()->currentIndex());

    editor.onColorTwoChange(QColor(0, 0, 255));
    ASSERT_EQ(1, changed.count());
    EXPECT_EQ(2, kind());
    // The solid fill's colour is not carried over: the colour that was not picked becomes "no
    // colour", not 0xFF123456.
    EXPECT_EQ(kNone, gradient().m_Color1.GetValue());
    EXPECT_EQ(0xFF0000FFu, gradient().m_Color2.GetValue());
    EXPECT_EQ(0, static_cast<int>(gradient().m_Mode));
    // The box has moved from -1 to 0, yet there was a single announcement. Updating the box from
    // inside the editor must not come back as a style change by the user.
    EXPECT_EQ(0, editor.styleBox()->currentIndex());
}

TEST_F(GradientFillTest, ChoosingAStyleOfAnotherKindMakesAGradientOfNoColours)
{
    editor.setGradientFillBrush(Solid(0xFF123456u));
    // The box reports a change only when its index really changes; the pushed-in solid fill left
    // it at -1, so 2 is news.
    editor.styleBox()->setCurrentIndex(2);
    ASSERT_EQ(1, changed.count());
    EXPECT_EQ(2, kind());
    EXPECT_EQ(kNone, gradient().m_Color1.GetValue());
    EXPECT_EQ(kNone, gradient().m_Color2.GetValue());
    EXPECT_EQ(2, static_cast<int>(gradient().m_Mode));
    // Three ways to change nothing: the box keeps quiet for the index it already has, and the slot
    // ignores 7 and -1, which name no style.
    editor.styleBox()->setCurrentIndex(2);
    editor.onStyleChange(7);
    editor.onStyleChange(-1);
    EXPECT_EQ(1, changed.count());
}

TEST_F(GradientFillTest, APushedInGradientShowsItsStyleSilently)
{
    editor.setGradientFillBrush(Gradient(0xFFFF0000u, 0xFF0000FFu, 3));
    EXPECT_EQ(QStringLiteral("Backward diagonal"), editor.styleBox()->currentText());
    EXPECT_EQ(QColor(255, 0, 0), editor.colorOneGrid()->currentColor());
    EXPECT_EQ(QColor(0, 0, 255), editor.colorTwoGrid()->currentColor());
    EXPECT_EQ(0, changed.count());

    // The colour the gradient already has is not announced, so the count of one further down
    // belongs to the green pick alone.
    editor.onColorOneChange(QColor(255, 0, 0));
    EXPECT_EQ(0, changed.count());
    editor.onColorOneChange(QColor(0, 255, 0));
    EXPECT_EQ(1, changed.count());
    EXPECT_EQ(0xFF00FF00u, gradient().m_Color1.GetValue());
}

TEST_F(GradientFillTest, NoFillForColourTwoIsAnnouncedAtEveryPressOnlyForAGradient)
{
    QPushButton* noFill = Button(editor, "GradientColorTwoNoButton");
    editor.setGradientFillBrush(Solid(0xFF123456u));
    // The fill is not a gradient, so nothing is announced, but the button still stays down.
    noFill->click();
    EXPECT_EQ(0, changed.count());
    EXPECT_TRUE(noFill->isDown());

    editor.setGradientFillBrush(Gradient(0xFFFF0000u, 0xFF0000FFu, 0));
    noFill->click();
    // Unlike the solid editor's button, this one announces the second press too, though colour two
    // is already "no colour".
    noFill->click();
    EXPECT_EQ(2, changed.count());
    EXPECT_EQ(kNone, gradient().m_Color2.GetValue());
    editor.onColorTwoChange(QColor(9, 9, 9));
    // A real colour releases the button, just as in the solid editor.
    EXPECT_FALSE(noFill->isDown());
}

// --- Pattern fill ---------------------------------------------------------------

TEST(PatternFillTest, StartsOnTheSolidPatternInBlackAndAClickSetsTheStyle)
{
    OVPatternFillWidget editor(nullptr);
    QSignalSpy changed(&editor, &OVPatternFillWidget::brushChanged);
    EXPECT_EQ(QSize(250, 400), editor.sizeHint());
    EXPECT_EQ(13, editor.patternGrid()->currentPatternIndex());
    EXPECT_EQ(QColor(0, 0, 0), editor.patternGrid()->currentColor());

    // Five pixels into row 1, column 2 of the 48 pixel cells, which is index 1 * 4 + 2 = 6.
    const QPoint rowOneColumnTwo(2 * 48 + 5, 48 + 5);
    QTest::mousePress(editor.patternGrid(), Qt::LeftButton, Qt::NoModifier, rowOneColumnTwo);
    QTest::mouseRelease(editor.patternGrid(), Qt::LeftButton, Qt::NoModifier, rowOneColumnTwo);
    ASSERT_EQ(1, changed.count());
    // GetStyle turns a grid index into the hatch style that the brush stores, so the test needs no
    // style numbers of its own.
    EXPECT_EQ(SDHatchBrush::GetStyle(6), editor.getPatternFillBrush()->m_HatchBrush.m_Style);

    // An empty cell names no pattern and leaves the fill alone.
    const QPoint empty(3 * 48 + 5, 3 * 48 + 5);
    // The point (149, 149) is row 3, column 3, so index 15, one of the two cells beyond the last
    // pattern, 13.
    QTest::mousePress(editor.patternGrid(), Qt::LeftButton, Qt::NoModifier, empty);
    QTest::mouseRelease(editor.patternGrid(), Qt::LeftButton, Qt::NoModifier, empty);
    EXPECT_EQ(1, changed.count());
    EXPECT_EQ(SDHatchBrush::GetStyle(6), editor.getPatternFillBrush()->m_HatchBrush.m_Style);

    // A pattern index out of range through the slot gives the solid style.
    editor.onPatternChange(20);
    EXPECT_EQ(2, changed.count());
    EXPECT_EQ(SDHatchBrush::GetStyle(13), editor.getPatternFillBrush()->m_HatchBrush.m_Style);
}

TEST(PatternFillTest, ColorOpensNoDialogForAnotherKindAndSetsTheForeColourOfAPattern)
{
    OVPatternFillWidget editor(nullptr);
    QSignalSpy changed(&editor, &OVPatternFillWidget::brushChanged);
    editor.setPatternFillBrush(Solid(0xFF123456u));
    // A solid fill leaves the grid with neither a selected pattern nor a colour.
    EXPECT_EQ(-1, editor.patternGrid()->currentPatternIndex());
    EXPECT_FALSE(editor.patternGrid()->currentColor().isValid());
    bool opened = false;
    AnswerColorDialog(QColor(), &opened);
    Button(editor, "PatternColorButton")->click();
    // No dialog ran an event loop, so the queued answer is still waiting. It must be used up here,
    // or it would cancel the dialog opened further down.
    QApplication::processEvents();
    EXPECT_FALSE(opened);

    SDBrushConfigure pattern;
    pattern.m_eBrushType = static_cast<eSDBrushType>(3);
    pattern.m_HatchBrush.m_Style = SDHatchBrush::GetStyle(2);
    // With a pattern in place the same button does open the dialog, so the fill's kind is what
    // decides.
    editor.setPatternFillBrush(pattern);
    EXPECT_EQ(2, editor.patternGrid()->currentPatternIndex());
    AnswerColorDialog(QColor(0, 128, 255, 90), &opened);
    Button(editor, "PatternColorButton")->click();
    EXPECT_TRUE(opened);
    ASSERT_EQ(1, changed.count());
    // The dialog's alpha of 90 is dropped and FF stored: 0, 128 and 255 become 00, 80 and FF.
    EXPECT_EQ(0xFF0080FFu, editor.getPatternFillBrush()->m_HatchBrush.m_ForeColor.GetValue());
}

// --- Image fill -----------------------------------------------------------------

// Answers the question for an image as told, naming the file it was given.
class CImageAsker : public CNullPropertiesNotifier
{
public:
    // Only the path is filled in, and only when the answer is yes, so a refusal hands the brush
    // back untouched.
    bool OnQueryBrush(eSDBrushType type, SDBrushConfigure& brush) override
    {
        asked.push_back(type);
        if (answer)
            brush.m_TextureBrush.m_strPath = CAtlString(L"/pictures/tile.png");
        return answer;
    }

    bool answer = false;
    std::vector<int> asked;
};

// Keeps the interface's own answer to the question for an image.
class CAgreeingNotifier : public CImageAsker
{
public:
    bool OnQueryBrush(eSDBrushType type, SDBrushConfigure& brush) override
    {
        // The qualified name calls the interface's own body directly. A plain call would come back
        // to this override without end, and CImageAsker's version would set the path.
        return IPropertiesChangeNotifier::OnQueryBrush(type, brush);
    }
};

TEST(ImageFillTest, BrowseAsksTheApplicationAndShowsWhatItChose)
{
    OVImageFillWidget editor(nullptr);
    QSignalSpy changed(&editor, &OVImageFillWidget::brushChanged);
    EXPECT_EQ(QSize(250, 250), editor.sizeHint());
    EXPECT_EQ(1, static_cast<int>(editor.getImageFillBrush()->m_eBrushType));
    EXPECT_TRUE(editor.preview()->image().isEmpty());
    QPushButton* browse = Button(editor, "ImageBrowseButton");

    // No notifier is set yet, so there is nobody to ask and the click does nothing.
    browse->click();
    EXPECT_EQ(0, changed.count());

    CImageAsker asker;
    editor.setChangeNotifier(&asker);
    browse->click();
    // The question names kind 1, the image fill, and is asked once for each click. A refusal is
    // not announced.
    EXPECT_EQ(std::vector<int>{1}, asker.asked);
    EXPECT_EQ(0, changed.count());

    asker.answer = true;
    browse->click();
    ASSERT_EQ(1, changed.count());
    EXPECT_EQ(QStringLiteral("/pictures/tile.png"), editor.preview()->image());

    SDBrushConfigure solid = Solid(0xFF000000u);
    editor.setImageFillBrush(solid);
    // The preview must drop the earlier picture when the fill is no longer an image, and it does
    // so without an announcement.
    EXPECT_TRUE(editor.preview()->image().isEmpty());
    EXPECT_EQ(1, changed.count());
}

TEST(ImageFillTest, TheInterfacesOwnAnswerAgreesAndLeavesTheFillAlone)
{
    OVImageFillWidget editor(nullptr);
    QSignalSpy changed(&editor, &OVImageFillWidget::brushChanged);
    CAgreeingNotifier notifier;
    editor.setChangeNotifier(&notifier);
    // A real copy is needed here: the getter returns a pointer to the working fill, and comparing
    // that with itself would prove nothing.
    const SDBrushConfigure before = *editor.getImageFillBrush();
    Button(editor, "ImageBrowseButton")->click();
    // A yes is enough for an announcement, even when the fill is the same as before.
    EXPECT_EQ(1, changed.count());
    EXPECT_TRUE(before == *editor.getImageFillBrush());
}

// --- Outline colour ---------------------------------------------------------------

TEST(ColorFillTest, AnnouncesEveryPickAndShowsAPushedInColourSilently)
{
    OVColorFillWidget editor(nullptr);
    QSignalSpy changed(&editor, &OVColorFillWidget::colorChanged);
    EXPECT_EQ(QSize(250, 180), editor.sizeHint());
    // An invalid colour stands for "none chosen yet".
    EXPECT_FALSE(editor.currentColor().isValid());
    EXPECT_NE(nullptr, editor.findChild<OVColorPicker*>(QStringLiteral("ColorFillColorPicker")));
    EXPECT_NE(nullptr, Button(editor, "ColorEyeDropperButton"));

    editor.setColor(QColor(255, 0, 0));
    EXPECT_EQ(0, changed.count());
    EXPECT_EQ(QColor(255, 0, 0), editor.colorGrid()->currentColor());

    editor.onColorChange(QColor(255, 0, 0));
    editor.onColorChange(QColor(255, 0, 0));
    // Both picks repeat the colour already shown and both are announced, whereas the solid fill
    // editor stays quiet when nothing changes.
    EXPECT_EQ(2, changed.count());

    // A click in the grid reaches the editor.
    QTest::mouseClick(editor.colorGrid(), Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    ASSERT_EQ(3, changed.count());
    // The point (5, 5) lies in the grid's first cell, so the editor must now hold standard colour
    // 0.
    EXPECT_EQ(OVColorPicker::standardColor(0), editor.currentColor());
}

} // namespace
