/*
 * Drives a formatting toolbar over a rich text editor and checks both directions between them.
 * Text is appended as runs of known format, part of it is selected, and then either selChanged()
 * brings the editor's format into the toolbar's controls, or a toolbar slot writes a new format
 * into the editor. Sizes are converted on the way, because the editor stores them multiplied by
 * its zoom while the toolbar shows document points. The last test puts the toolbar in its tool
 * widget over a view that counts finishes, and sends it keys.
 */
#include "AppTestEnvironment.h"
#include "WhiteBoardViewTestSupport.h"

#include "FoliosetRichEditCtrl.h"
#include "OVColorMenu.h"
#include "OVColorToolButton.h"
#include "OVMenuColorPicker.h"
#include "RichEditToolBar.h"
#include "TextToolWidget.h"
#include "WhiteBoardView.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>

#include <memory>

namespace {

// An editor with runs of given formats, and the toolbar over it.
class RichEditToolBarTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The settings are cleared before either object is constructed, so the constructors run
        // with nothing left over from an earlier test.
        AppTestEnvironment::clearSettings();
        editor.reset(new CFoliosetRichEditCtrl(nullptr, nullptr));
        // The toolbar is given a raw pointer to the editor, so the editor has to exist first.
        toolBar.reset(new CRichEditToolBar(editor.get(), nullptr, nullptr));
    }

    // Builds a format with all four attributes set explicitly. Tests that do not look at the
    // family pass QString() for it.
    static QTextCharFormat run(double points, const QString& family, int weight = QFont::Normal,
                               QColor colour = Qt::black)
    {
        QTextCharFormat format;
        format.setFontPointSize(points);
        format.setFontFamily(family);
        format.setFontWeight(weight);
        format.setForeground(QBrush(colour));
        return format;
    }
    // Appends a run at the end of the text.
    void append(const QString& text, const QTextCharFormat& format)
    {
        // This is a cursor of its own on the document, so text can be appended without going
        // through the editor's selection.
        QTextCursor cursor(editor->document());
        cursor.movePosition(QTextCursor::End);
        cursor.insertText(text, format);
    }
    // Selects the characters from "from" up to but not including "to": select(1, 5) takes
    // characters 1 to 4. The anchor is left at "from" and the cursor ends at "to".
    void select(int from, int to)
    {
        QTextCursor cursor = editor->textCursor();
        cursor.setPosition(from);
        cursor.setPosition(to, QTextCursor::KeepAnchor);
        editor->setTextCursor(cursor);
    }
    QTextCharFormat formatAt(int position)
    {
        QTextCursor cursor(editor->document());
        // charFormat() describes the character before the cursor, so the cursor goes one past the
        // character asked for. For character 0 it stands at position 1.
        cursor.setPosition(position + 1);
        return cursor.charFormat();
    }
    QString familyAt(int position) { return formatAt(position).fontFamily(); }

    // Members are destroyed in reverse order, so the toolbar below goes while the editor it points
    // to is still alive. Keep the two in this order.
    std::unique_ptr<CFoliosetRichEditCtrl> editor;
    std::unique_ptr<CRichEditToolBar> toolBar;
};

// The tests take entries 0 and 1 as two different families, so the list needs at least two
// entries.
QString AnyFamily(const QComboBox* list, int index)
{
    return list->itemText(index);
}

// --- Showing the format ----------------------------------------------------------------------

TEST_F(RichEditToolBarTest, ASelectionShowsBlanksWhereItsRunsDiffer)
{
    const QString a = AnyFamily(toolBar->familyList(), 0);
    const QString b = AnyFamily(toolBar->familyList(), 1);
    struct Case {
        const char* what;
        QTextCharFormat second;
        int sizeIndexExpected;  // -1 blank, 1 shown
        bool familyShown;
        bool bold;
    } const cases[] = {
        {"sizes 12 and 24", run(24, a), -1, true, false},
        {"two families", run(12, b), 1, false, false},
        {"bold and normal", run(12, a, QFont::Bold), 1, true, false},
        {"all alike", run(12, a), 1, true, false},
    };
    // Each round builds "abcdef" from a first run that stays the same and a second run that
    // varies, so whatever the controls show differently comes from the second run.
    for (const Case& c : cases) {
        editor->clear();
        append(QStringLiteral("abc"), run(12, a));
        append(QStringLiteral("def"), c.second);
        // Takes "bc" of the first run and "de" of the second. Both runs are only partly selected,
        // yet both must count.
        select(1, 5);
        // The toolbar is told of the selection directly, so the checks do not depend on a signal
        // arriving.
        toolBar->selChanged();
        if (c.sizeIndexExpected < 0)
            EXPECT_EQ(-1, toolBar->sizeList()->currentIndex()) << c.what;
        else
            EXPECT_EQ(QStringLiteral("12"), toolBar->sizeList()->currentText()) << c.what;
        // An index of -1 is the combo box's blank state, which stands for runs of different
        // families.
        EXPECT_EQ(c.familyShown, toolBar->familyList()->currentIndex() >= 0) << c.what;
        EXPECT_EQ(c.bold, toolBar->boldAction()->isChecked()) << c.what;
    }
    // A bold selection shows bold.
    editor->clear();
    // Every row of the table expects bold to be off, so a bold button that never lit would pass
    // them all. This case rules that out.
    append(QStringLiteral("abc"), run(12, a, QFont::Bold));
    select(0, 3);
    toolBar->selChanged();
    EXPECT_TRUE(toolBar->boldAction()->isChecked());
}

TEST_F(RichEditToolBarTest, SizesAreShownInDocumentPointsAtTheEditorsZoom)
{
    // The editor holds sizes already multiplied by the zoom: 36 stored at 150 percent is 36 / 1.5
    // = 24 document points.
    editor->setZoom(150);
    append(QStringLiteral("big"), run(36, QString()));
    select(0, 3);
    toolBar->selChanged();
    EXPECT_EQ(QStringLiteral("24"), toolBar->sizeList()->currentText());
    // A size off the list shows the nearest standard one.
    editor->setZoom(100);
    editor->clear();
    // At 100 percent nothing is scaled, so only the rounding to a listed size is at work: 23.6 is
    // shown as 24.
    append(QStringLiteral("odd"), run(23.6, QString()));
    select(0, 3);
    toolBar->selChanged();
    EXPECT_EQ(QStringLiteral("24"), toolBar->sizeList()->currentText());
}

TEST_F(RichEditToolBarTest, AJustifiedParagraphShowsCentredAndCtrlECentresThroughTheAction)
{
    append(QStringLiteral("text"), run(12, QString()));
    // The toolbar has no separate state for justified text here: the centre button is the one that
    // lights.
    editor->setAlignment(Qt::AlignJustify);
    toolBar->selChanged();
    EXPECT_TRUE(toolBar->centerAlignAction()->isChecked());

    editor->setAlignment(Qt::AlignLeft);
    toolBar->selChanged();
    // The centre button was checked a moment ago. Without this stop, the check after Ctrl+E could
    // pass on that leftover state.
    ASSERT_TRUE(toolBar->leftAlignAction()->isChecked());
    QKeyEvent ctrlE(QEvent::KeyPress, Qt::Key_E, Qt::ControlModifier);
    // The key goes to the toolbar and not to the editor, yet it is the editor's paragraph that
    // must change.
    QCoreApplication::sendEvent(toolBar.get(), &ctrlE);
    EXPECT_EQ(Qt::AlignHCenter, editor->alignment() & Qt::AlignHorizontal_Mask);
    EXPECT_TRUE(toolBar->centerAlignAction()->isChecked());
    QKeyEvent ctrlR(QEvent::KeyPress, Qt::Key_R, Qt::ControlModifier);
    QCoreApplication::sendEvent(toolBar.get(), &ctrlR);
    EXPECT_EQ(Qt::AlignRight, editor->alignment() & Qt::AlignHorizontal_Mask);
}

// --- Changing the format ------------------------------------------------------------------------

TEST_F(RichEditToolBarTest, ASizeChosenForASelectionChangesOnlyTheSizesOfItsRuns)
{
    const QString a = AnyFamily(toolBar->familyList(), 0);
    const QString b = AnyFamily(toolBar->familyList(), 1);
    append(QStringLiteral("aaa"), run(12, a, QFont::Bold, Qt::red));
    append(QStringLiteral("bbb"), run(24, b, QFont::Normal, Qt::blue));
    append(QStringLiteral("ccc"), run(10, a));
    // Takes the last two "a" and the first two "b". Characters 0 and 5 lie just outside the
    // selection and show whether the change spills over either end.
    select(1, 5);
    // The two runs start at different sizes, families, weights and colours. The size must
    // therefore be merged into each run; writing one whole format over the selection would level
    // the rest.
    toolBar->onFontSizeChanged(QStringLiteral("18"));

    EXPECT_EQ(12.0, formatAt(0).fontPointSize());
    EXPECT_EQ(18.0, formatAt(1).fontPointSize());
    EXPECT_EQ(18.0, formatAt(4).fontPointSize());
    EXPECT_EQ(24.0, formatAt(5).fontPointSize());
    EXPECT_EQ(10.0, formatAt(6).fontPointSize());
    // The other attributes of the changed runs stay.
    EXPECT_EQ(a, familyAt(1));
    EXPECT_EQ(int(QFont::Bold), formatAt(1).fontWeight());
    EXPECT_EQ(QColor(Qt::red), formatAt(1).foreground().color());
    EXPECT_EQ(b, familyAt(4));
    EXPECT_EQ(QColor(Qt::blue), formatAt(4).foreground().color());
    // The selection is back as it was.
    EXPECT_EQ(1, editor->textCursor().selectionStart());
    EXPECT_EQ(5, editor->textCursor().selectionEnd());
}

TEST_F(RichEditToolBarTest, ASizeOfZeroOrNoNumberChangesNothing)
{
    append(QStringLiteral("abc"), run(12, QString()));
    // "0" is a number but no usable size, and "big" is no number at all. Both must leave the text
    // as it is.
    for (const char* text : {"0", "big", ""}) {
        select(0, 3);
        toolBar->onFontSizeChanged(QString::fromLatin1(text));
        EXPECT_EQ(12.0, formatAt(1).fontPointSize()) << text;
        // Moving the cursor drops the selection, so the second call takes the other path, the one
        // that sets the format for text typed next.
        editor->moveCursor(QTextCursor::End);
        // Read before the call, because the test only asks that the typing size stays the same,
        // whatever it is.
        const double typing = editor->currentCharFormat().fontPointSize();
        toolBar->onFontSizeChanged(QString::fromLatin1(text));
        EXPECT_EQ(typing, editor->currentCharFormat().fontPointSize()) << text;
    }
}

TEST_F(RichEditToolBarTest, SizesTakenAtTheZoomAndBoldOffStoresWeightZero)
{
    editor->setZoom(200);
    append(QStringLiteral("abc"), run(24, QString(), QFont::Bold));
    select(0, 3);
    // The chosen size is in document points and is stored times the zoom: 20 at 200 percent
    // becomes 40.
    toolBar->onFontSizeChanged(QStringLiteral("20"));
    EXPECT_EQ(40.0, formatAt(1).fontPointSize());

    toolBar->setBold(false);
    EXPECT_EQ(0, formatAt(1).fontWeight());
    // The weight must be present as a property with the value 0. A format with no weight at all
    // would be a different result.
    EXPECT_TRUE(formatAt(1).hasProperty(QTextFormat::FontWeight));
    EXPECT_FALSE(toolBar->boldAction()->isChecked());
    toolBar->setBold(true);
    EXPECT_EQ(int(QFont::Bold), formatAt(1).fontWeight());

    // Without a selection the typing position takes it.
    editor->moveCursor(QTextCursor::End);
    toolBar->setBold(false);
    EXPECT_EQ(0, editor->currentCharFormat().fontWeight());
    toolBar->setItalic(true);
    EXPECT_TRUE(editor->currentCharFormat().fontItalic());
    toolBar->setSuperscript(true);
    EXPECT_EQ(QTextCharFormat::AlignSuperScript, editor->currentCharFormat().verticalAlignment());
    EXPECT_TRUE(toolBar->superscriptAction()->isChecked());
    EXPECT_FALSE(toolBar->subscriptAction()->isChecked());
}

TEST_F(RichEditToolBarTest, AColourGoesToTheSelectionAndToTheButton)
{
    append(QStringLiteral("abc"), run(12, QString()));
    select(0, 2);
    // The selection covers characters 0 and 1, so character 2 has to stay black.
    toolBar->onFontColorChanged(QColor(Qt::green));
    EXPECT_EQ(QColor(Qt::green), formatAt(0).foreground().color());
    EXPECT_EQ(QColor(Qt::black), formatAt(2).foreground().color());
    EXPECT_EQ(QColor(Qt::green), toolBar->shownColor());

    // Picking in the colour menu's single grid does the same.
    EXPECT_TRUE(toolBar->colorPicker()->singleColorPicker());
    EXPECT_EQ(toolBar->colorMenu(), toolBar->colorButton()->menu());
    // Overlaps the green part by one character: 1 turns from green to blue, 2 from black to blue,
    // and 0 keeps its green.
    select(1, 3);
    // The picker's signal is emitted directly, with no menu opened, so this checks the connection
    // from the picker to the toolbar.
    emit toolBar->colorPicker()->outlineColorChanged(QColor(Qt::blue));
    EXPECT_EQ(QColor(Qt::green), formatAt(0).foreground().color());
    EXPECT_EQ(QColor(Qt::blue), formatAt(2).foreground().color());
    EXPECT_EQ(QColor(Qt::blue), toolBar->shownColor());
}

TEST_F(RichEditToolBarTest, UncheckingTheBulletTakesTheParagraphOutOfItsListAtIndentZero)
{
    append(QStringLiteral("item"), run(12, QString()));
    // setChecked() does not emit triggered(), so the slot is called by hand. The state is set
    // first because the slot has to find the action as a click would leave it.
    toolBar->bulletAction()->setChecked(true);
    toolBar->onActionTriggered(toolBar->bulletAction());
    // The next line reads the list through this pointer, so a missing list must end the test here.
    ASSERT_NE(nullptr, editor->textCursor().currentList());
    EXPECT_EQ(QTextListFormat::ListDisc, editor->textCursor().currentList()->format().style());

    toolBar->bulletAction()->setChecked(false);
    toolBar->onActionTriggered(toolBar->bulletAction());
    EXPECT_EQ(nullptr, editor->textCursor().currentList());
    EXPECT_EQ(0, editor->textCursor().blockFormat().indent());
}

// --- The toolbar window --------------------------------------------------------------------------

class CFinishCountingView : public CWhiteBoardView
{
public:
    using CWhiteBoardView::CWhiteBoardView;
    // Counts the request and does not call the base class, so the edit is not ended and the
    // editor's text can still be read after Escape.
    void FinishEditing() override { ++finishes; }
    int finishes = 0;
};

TEST(TextToolWidget, EscapeFinishesTheEditingAndOtherKeysReachTheEditor)
{
    AppTestEnvironment::clearSettings();
    auto services = std::make_shared<CFakeViewServices>();
    CFinishCountingView view(nullptr, services);
    CFoliosetRichEditCtrl* editor = new CFoliosetRichEditCtrl(&view, nullptr);
    // Declared after the view, so the window is destroyed before it.
    std::unique_ptr<CTextToolWidget> window(new CTextToolWidget(editor, &view));
    EXPECT_EQ(editor, window->editor());

    QKeyEvent letter(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, QStringLiteral("x"));
    // The key is sent to the window, and the letter must turn up in the editor.
    QCoreApplication::sendEvent(window.get(), &letter);
    EXPECT_EQ(QStringLiteral("x"), editor->toPlainText());
    EXPECT_EQ(0, view.finishes);

    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    // Escape must be used up by the window: one finish is counted and the editor's text gains
    // nothing.
    QCoreApplication::sendEvent(window.get(), &escape);
    EXPECT_EQ(1, view.finishes);
    EXPECT_EQ(QStringLiteral("x"), editor->toPlainText());

    // The toolbar's format changes reach the view's selection slot.
    services->log.clear();
    // The log was emptied just before, and the comparison is with the whole list, so exactly one
    // entry must come from this call.
    window->toolBar()->selChanged();
    EXPECT_EQ(std::vector<std::string>{"text selection, no service"}, services->log);
}

} // namespace
