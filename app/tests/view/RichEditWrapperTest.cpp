/*
 * Checks the service that edits an annotation's text in place, by way of a rich text editor laid
 * over the page. A test makes an object with text(), opens it with edit(), types into the editor,
 * and then looks at the editor's geometry, the properties the service reports or the model it
 * returns. The page's zoom is set before edit(), since the editor is opened at that zoom. Three
 * measures meet here: page units for the object, device pixels for the editor's frame, and
 * document points for fonts. Tests that open several edits in a loop release the service and have
 * the view finish before the next one.
 */
#include "TextEditTestSupport.h"

#include "AnnProp.h"
#include "FoliosetRichEditCtrl.h"
#include "IDocumentUIState.h"
#include "RichEditToolBar.h"
#include "TextSpans.h"

#include <QFontMetrics>
#include <QAbstractTextDocumentLayout>
#include <QKeyEvent>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <cmath>
#include <cstring>
#include <memory>

namespace {

class RichEditWrapperTest : public TextEditTest
{
protected:
    // A new text as the text editing layer moves it into a table cell of
    // that width: the cell's width forced on its box and on its model.
    void makeCellText(float cellWidth, CComPtr<IAnnotation4Base>& object)
    {
        // The object is handed back through the parameter because a function that uses ASSERT must
        // return void. A failed ASSERT leaves only this helper, so callers wrap it in
        // ASSERT_NO_FATAL_FAILURE.
        object = text(L"x", 100, 100, 20.0f);
        RectF own;
        object->get_RawPosition(&own);
        // Only the width changes; the position and the height stay as the text was made.
        object->put_RawPosition(RectF(own.X, own.Y, cellWidth, own.Height));
        CTextPropertiesPtr model(25, nullptr);
        ASSERT_EQ(S_OK, object->GetProperty(&model));
        // GetProperty hands out a model that the caller has to free, so it goes straight into a
        // unique_ptr. That pointer still owns the model while PutProperty reads it below.
        std::unique_ptr<CTextProperties> widened(model.m_value);
        widened->SetControlWidthForNewEditObject(cellWidth);
        object->PutProperty(CTextPropertiesPtr(25, widened.get()));
    }
    // The lines the editor's text is laid out in.
    int editorLines()
    {
        int lines = 0;
        // A block is a paragraph, and its layout holds the lines it was wrapped into. One
        // paragraph broken in two therefore counts as 2, where the document's block count would
        // say 1.
        for (QTextBlock block = editor()->document()->begin(); block.isValid(); block = block.next())
            lines += block.layout()->lineCount();
        return lines;
    }
};

// Takes inX and inY pixels off each side of a device frame and converts the two corners to page
// units. QRect's right() and bottom() name the last pixel inside: a frame with left 85 and width
// 130 has right 214, so with inX 15 the corners are taken at 100 and 199.
CRect FrameInPageUnits(CWhiteBoardView& view, const QRect& frame, int inX, int inY)
{
    const CPoint a = view.ConvertFromDeviceToDocumentCoordinates(CPoint(frame.left() + inX, frame.top() + inY));
    const CPoint b = view.ConvertFromDeviceToDocumentCoordinates(CPoint(frame.right() - inX, frame.bottom() - inY));
    return CRect(a.x, a.y, b.x, b.y);
}

// --- Loading and placing -----------------------------------------------------------------

TEST_F(RichEditWrapperTest, TheEditorLiesOverTheTextWithTheFrameBorderAroundIt)
{
    CComPtr<IAnnotation4Base> object = text(L"Hello", 100, 120);
    RectF bounds;
    object->get_RawPosition(&bounds);
    CRichEditWrapper* service = edit(object);
    ASSERT_NE(nullptr, service);
    EXPECT_FLOAT_EQ(1.0f, service->scale());
    EXPECT_EQ(100, service->zoomPercent());
    EXPECT_EQ(QStringLiteral("Hello"), editor()->toPlainText());
    EXPECT_EQ(0, editor()->textCursor().position());
    // The frame's border lies outside the text, 15 pixels at each side and 18 above and below, so
    // a box 100 pixels wide gets a frame 130 wide.
    const QRect expected = deviceRect(bounds).adjusted(-15, -18, 15, 18);
    EXPECT_EQ(expected.topLeft(), editor()->frameGeometry().topLeft());
    EXPECT_EQ(expected.width(), editor()->frameGeometry().width());
    // The height is only a lower limit, since a box too low for a line of its font is made higher.
    EXPECT_GE(editor()->frameGeometry().height(), expected.height());
}

TEST_F(RichEditWrapperTest, ASmallZoomStillGivesAZoomPercentOfOne)
{
    // The percentage would be 0.4, which as a whole number is 0. The service must report 1
    // instead.
    services->lastPage()->zoom = 0.004f;
    CRichEditWrapper* service = edit(text(L"tiny", 100, 100));
    ASSERT_NE(nullptr, service);
    EXPECT_EQ(1, service->zoomPercent());
}

TEST_F(RichEditWrapperTest, TheTextOfAShapeKeepsScaleOneOverTheShapesBounds)
{
    CComPtr<IAnnotation4Base> shape = text(L"shape", 50, 60);
    CComPtr<IAnnotation4Base> object = text(L"inside", 50, 60);
    CTextShape link(26);
    link.m_object = shape;
    const float whole[4] = {0, 0, 1, 1};
    std::memcpy(link.m_values, whole, sizeof(whole));
    ASSERT_EQ(S_OK, object->PutProperty(link));
    RectF bounds;
    // Read after the link to the shape is put, so the expected frame follows the box the object
    // has at the moment it is edited.
    object->get_RawPosition(&bounds);

    CRichEditWrapper* service = edit(object);
    ASSERT_NE(nullptr, service);
    EXPECT_FLOAT_EQ(1.0f, service->scale());
    // The same borders as for a free text: belonging to a shape changes neither the scale nor the
    // frame.
    const QRect expected = deviceRect(bounds).adjusted(-15, -18, 15, 18);
    EXPECT_EQ(expected.topLeft(), editor()->frameGeometry().topLeft());
    EXPECT_EQ(expected.width(), editor()->frameGeometry().width());
}

TEST_F(RichEditWrapperTest, ALowTextIsGivenOneLinePlusFivePixelsBeforeTheBorders)
{
    // At a small zoom the text's box is lower than a line of its font plus
    // the five pixels.
    services->lastPage()->zoom = 0.3f;
    CComPtr<IAnnotation4Base> object = text(L"low", 100, 100);
    RectF bounds;
    object->get_RawPosition(&bounds);
    edit(object);
    ASSERT_NE(nullptr, editor());
    // The font is read from the open editor, since that is the font at the page's zoom, and its
    // height is in the same pixels as the frame.
    const int line = QFontMetrics(editor()->currentFont()).height();
    // Makes sure the box really is too low. Otherwise the height below would come from the box,
    // and the minimum would go untested.
    ASSERT_LT(static_cast<int>(0.3f * bounds.Height), line + 5);
    // 36 is the border above and below, 18 each. A font line of 8 pixels would give 8 + 5 + 36 =
    // 49.
    EXPECT_EQ(line + 5 + 36, editor()->frameGeometry().height());
}

// --- Ending --------------------------------------------------------------------------------

TEST_F(RichEditWrapperTest, FinishingAnEmptyTextGivesNoModelButTheBoxAndTheScale)
{
    CRichEditWrapper* service = edit(text(L"gone", 100, 100));
    ASSERT_NE(nullptr, service);
    service->ActivateTextEditing();
    // A character of 0 empties the editor and types nothing.
    service->CreateFromChar(0);
    // The box and the scale start at values the checks below do not accept, so both must be filled
    // in even though no model is returned.
    CRect box(0, 0, 0, 0);
    float scale = 0;
    EXPECT_FALSE(service->FinishEditingText(&box, &scale));
    EXPECT_FLOAT_EQ(1.0f, scale);
    // The editor is hidden by the finish but still there, so its frame can be measured. Taking the
    // borders off again leads back to the text's own box.
    EXPECT_EQ(FrameInPageUnits(*view, editor()->frameGeometry(), 15, 18), box);
    EXPECT_FALSE(editor()->isVisible());
    // The toolbar window goes with the finish.
    EXPECT_EQ(nullptr, view->textToolWidget());
}

TEST_F(RichEditWrapperTest, FinishingGivesANewModelOfTheEditorsText)
{
    CComPtr<IAnnotation4Base> object = text(L"old", 100, 100);
    CRichEditWrapper* service = edit(object);
    ASSERT_NE(nullptr, service);
    // The character replaces the whole old text and leaves the cursor behind it, so the words
    // inserted next complete "New words".
    service->CreateFromChar('N');
    editor()->insertPlainText(QStringLiteral("ew words"));
    float scale = 0;
    // The box is optional: a caller that wants only the model passes null for it.
    boost::shared_ptr<CTextProperties> model = service->FinishEditingText(nullptr, &scale);
    ASSERT_TRUE(model);
    EXPECT_EQ(CAtlString(L"New words"), model->GetPlainText());
    // The object itself is not changed here.
    CTextPropertiesPtr held(25, nullptr);
    // The object's model is fetched again, and it must still hold the old text. Storing the
    // returned model is left to the caller.
    object->GetProperty(&held);
    std::unique_ptr<CTextProperties> own(held.m_value);
    EXPECT_EQ(CAtlString(L"old"), own->GetPlainText());
}

TEST_F(RichEditWrapperTest, AnEmptiedEditorKeepsTheFormatOfTheFormerLastCharacter)
{
    CRichEditWrapper* service = edit(text(L"plain", 100, 100));
    ASSERT_NE(nullptr, service);
    // textCursor() returns a copy, so selecting and formatting through it leaves the editor's own
    // cursor where it was.
    QTextCursor last = editor()->textCursor();
    last.movePosition(QTextCursor::End);
    // Selects backwards from the end, so only the last letter of "plain" becomes bold and italic.
    // The letters before it keep their format and show which one is carried over.
    last.movePosition(QTextCursor::Left, QTextCursor::KeepAnchor);
    QTextCharFormat bold;
    bold.setFontWeight(QFont::Bold);
    bold.setFontItalic(true);
    last.mergeCharFormat(bold);

    // With no characters left, the format can survive only as the editor's typing format, which is
    // what the next checks read.
    service->CreateFromChar(0);
    EXPECT_TRUE(editor()->toPlainText().isEmpty());
    EXPECT_EQ(int(QFont::Bold), editor()->currentCharFormat().fontWeight());
    EXPECT_TRUE(editor()->currentCharFormat().fontItalic());

    service->CreateFromChar('Q');
    EXPECT_EQ(QStringLiteral("Q"), editor()->toPlainText());
    EXPECT_EQ(1, editor()->textCursor().position());
}

// --- The format ----------------------------------------------------------------------------

TEST_F(RichEditWrapperTest, TheFontIsReportedInDocumentPoints)
{
    services->lastPage()->zoom = 1.5f;
    CRichEditWrapper* service = edit(text(L"sized", 100, 100));
    ASSERT_NE(nullptr, service);
    ASSERT_EQ(150, service->zoomPercent());
    editor()->selectAll();
    QTextCharFormat size;
    size.setFontPointSize(36);
    // The editor's text is in zoomed points: 36 at a zoom of 1.5 is reported as 36 / 1.5 = 24.
    editor()->textCursor().mergeCharFormat(size);

    CFontInfoProp font(28);
    EXPECT_EQ(S_OK, service->GetSelectedItemsProperty(&font));
    EXPECT_FLOAT_EQ(24.0f, font.m_value.m_fSize);
}

TEST_F(RichEditWrapperTest, TheEditedParagraphAnswersItsListAlignmentAndLockAndNothingElse)
{
    CRichEditWrapper* service = edit(text(L"para", 100, 100));
    ASSERT_NE(nullptr, service);
    // Each property starts with a value that is not the expected answer, so a call that returned
    // S_OK without writing would be caught. Qt::AlignLeft is 1, not 0.
    CBoolProp bullet(29, true);
    CLongProp alignment(30, 0);
    CLongProp lock(5, 30);
    EXPECT_EQ(S_OK, service->GetSelectedItemsProperty(&bullet));
    EXPECT_EQ(S_OK, service->GetSelectedItemsProperty(&alignment));
    EXPECT_EQ(S_OK, service->GetSelectedItemsProperty(&lock));
    EXPECT_FALSE(bullet.m_value);
    EXPECT_EQ(LONG(Qt::AlignLeft), alignment.m_value);
    EXPECT_EQ(0, lock.m_value);

    // A property the service does not answer must come back with its value untouched, here 77.
    CLongProp other(3, 77);
    EXPECT_EQ(E_NOTIMPL, service->GetSelectedItemsProperty(&other));
    EXPECT_EQ(77, other.m_value);
    // The out pointer is set beforehand to show that a refused QueryInterface leaves it alone.
    void* out = &other;
    EXPECT_EQ(E_NOTIMPL, service->QueryInterface(_GUID(), &out));
    EXPECT_EQ(&other, out);
}

TEST_F(RichEditWrapperTest, FormattingRequestsGoThroughTheToolbar)
{
    CRichEditWrapper* service = edit(text(L"styled", 100, 100));
    ASSERT_NE(nullptr, service);
    ASSERT_NE(nullptr, service->toolBar());
    editor()->selectAll();
    service->SetFontStyleUnderline(true);
    service->SetTextColor(0x0000FF);  // red, in the low byte
    QTextCursor probe(editor()->document());
    // Position 2 reads the format of the second letter, well inside the selected text.
    probe.setPosition(2);
    EXPECT_TRUE(probe.charFormat().fontUnderline());
    EXPECT_EQ(QColor(255, 0, 0), probe.charFormat().foreground().color());
    // The toolbar's colour button must follow too, which shows that the request went by way of the
    // toolbar and not straight to the text.
    EXPECT_EQ(QColor(255, 0, 0), service->toolBar()->shownColor());
}

// --- The page's width --------------------------------------------------------------------------

TEST_F(RichEditWrapperTest, ATextBoxReachingPastThePagesRightEdgeIsNarrowedAsItsTextChanges)
{
    // The page is 800 units wide, so a line starting at 700 runs over its right edge. The box is
    // not narrowed until the text changes, hence the insertion below.
    CRichEditWrapper* service = edit(text(L"a long enough line of words", 700, 100));
    ASSERT_NE(nullptr, service);
    const QRect before = editor()->frameGeometry();
    editor()->insertPlainText(QStringLiteral("more"));
    const int x = view->ConvertFromDeviceToDocumentCoordinates(CPoint(before.left(), before.top())).x;
    // At zoom 1 a page unit is a pixel, so the two can be compared. A frame whose left edge lies
    // at page position 685 has to end up 800 - 685 = 115 wide.
    EXPECT_EQ(800 - x, editor()->frameGeometry().width());
    EXPECT_EQ(before.topLeft(), editor()->frameGeometry().topLeft());
}

TEST_F(RichEditWrapperTest, ATextBoxEndingBeforeThePagesRightEdgeKeepsItsWidth)
{
    // The counterpart to the test above: starting at 300, this short word ends far from the edge,
    // so a change of its text must not touch the width.
    CRichEditWrapper* service = edit(text(L"middle", 300, 100));
    ASSERT_NE(nullptr, service);
    const int width = editor()->frameGeometry().width();
    editor()->insertPlainText(QStringLiteral("more"));
    EXPECT_EQ(width, editor()->frameGeometry().width());
}

// --- Growing while typing ---------------------------------------------------------------------

// A new text is typed into its editor a key at a time: at each zoom every
// line it holds stays in view, the first one included, before the edit ends.
// A text just placed by a click has a box lower than a line; a pasted text
// comes in one piece.
TEST_F(RichEditWrapperTest, EveryTypedLineStaysInViewAtEveryZoom)
{
    struct Case {
        float zoom;
        bool placedByAClick;
        const char* typed;
        // The default lets the rows for typed text leave this field out.
        bool pasted = false;
    };
    const Case cases[] = {{1.0f, true, "Hello"},
                          {0.5f, true, "Hello"},
                          {2.0f, true, "Hello"},
                          {3.0f, true, "Hi"},
                          {1.0f, true, "one\ntwo\nthree"},
                          {0.75f, false, "one\ntwo"},
                          {1.0f, false, "Hello"},
                          {1.5f, true, "a line long enough to need a wider box or a second line"},
                          {1.0f, true, "Wonderfulnesses Extraordinarily", true},
                          {2.0f, false, "Wonderfulnesses Extraordinarily", true}};
    // Qt holds back the resize events of widgets that are not shown, and the loop reads the
    // viewport's height after each piece.
    view->show();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.zoom << " " << c.placedByAClick << " " << c.typed);
        // Set before the object is edited, so the editor opens at this zoom.
        services->lastPage()->zoom = c.zoom;
        CComPtr<IAnnotation4Base> object = text(L"x", 100, 100, 24.0f);
        if (c.placedByAClick) {
            RectF own;
            object->get_RawPosition(&own);
            // A box one unit high is lower than a line at every zoom in the table, so the editor
            // has to make room before the first letter is typed.
            object->put_RawPosition(RectF(own.X, own.Y, own.Width, 1.0f));
        }
        CRichEditWrapper* service = edit(object);
        ASSERT_NE(nullptr, service);
        service->ActivateTextEditing();
        service->CreateFromChar(0);
        const QString typed = QString::fromUtf8(c.typed);
        QStringList pieces;
        for (const QChar character : typed)
            pieces << QString(character);
        // Typed text goes in one character at a time, with "\n" starting a new paragraph, and
        // pasted text as a single piece. The checks run after each piece, so a line that is hidden
        // only for a moment is caught as well.
        for (const QString& piece : c.pasted ? QStringList{typed} : pieces) {
            editor()->insertPlainText(piece);
            const QTextDocument* document = editor()->document();
            ASSERT_LE(document->documentLayout()->documentSize().height(), editor()->viewport()->height())
                << "after " << editor()->toPlainText().size() << " characters";
            // The height check alone is not enough: the text could fit and still stand scrolled,
            // with its first line out of view.
            ASSERT_EQ(0, editor()->verticalScrollBar()->value());
        }
        // The fixture's hold on the service is dropped and the view told that the edit is over, so
        // the next round starts with no edit open.
        editing.Release();
        view->SlotOnFinishedEditingText();
    }
}

// A table cell's text: with the cell's width forced on it, the editor's text
// area keeps that width as the sentence is typed, never widening, and breaks
// it into the lines the text helpers give it at the cell's width, which is
// how the finished cell lays it out.
TEST_F(RichEditWrapperTest, AForcedWidthWrapsTheTextAsTheFinishedCellDoes)
{
    const float cellWidth = 180.0f;
    view->show();
    for (const float zoom : {1.0f, 2.145f, 0.75f}) {
        SCOPED_TRACE(testing::Message() << "zoom " << zoom);
        services->lastPage()->zoom = zoom;
        CComPtr<IAnnotation4Base> object;
        // A fatal failure inside the helper would not stop this test by itself, and the object
        // would be used half made.
        ASSERT_NO_FATAL_FAILURE(makeCellText(cellWidth, object));
        CRichEditWrapper* service = edit(object);
        ASSERT_NE(nullptr, service);
        ASSERT_FLOAT_EQ(1.0f, service->scale());
        service->CreateFromChar(0);
        service->ActivateTextEditing();
        // The width is given in device pixels, so the cell's width is multiplied by the zoom: 180
        // units at 0.75 are 135 pixels.
        service->ForceManualWidth(zoom * cellWidth);
        for (const QChar character : QStringLiteral("A longer sentence in one cell"))
            editor()->insertPlainText(QString(character));
        // The fraction is cut off: at zoom 2.145 the width is 386.1, so the text area must be 386
        // pixels wide.
        EXPECT_EQ(int(zoom * cellWidth), editor()->viewport()->width());
        // Gives the model of the text so far without ending the edit, so the editor's lines can
        // still be counted below.
        const boost::shared_ptr<CTextProperties> typed = service->CurrentText();
        ASSERT_TRUE(typed);
        // The typed text is wrapped again at the cell's width in page units, which gives the
        // reference for the editor's line count.
        std::unique_ptr<CTextProperties> finished(CTextHelper::Rewrap(typed.get(), cellWidth, false));
        ASSERT_TRUE(finished);
        const int lines = editorLines();
        // With a single line the comparison below would hold even if the text were never wrapped.
        EXPECT_GT(lines, 1);
        EXPECT_EQ(finished->GetTotalLineCount(), lines);
        const QTextDocument* document = editor()->document();
        EXPECT_LE(document->documentLayout()->documentSize().height(), editor()->viewport()->height());
        editing.Release();
        view->SlotOnFinishedEditingText();
    }
}

// The cell's margins do not grow with the zoom: a word that just misses the
// end of the finished cell's line misses it in the editor too, however far
// the page is zoomed in.
TEST_F(RichEditWrapperTest, AWordThatJustMissesTheCellsLineMissesTheEditorsLineAtAHighZoom)
{
    const QString sentence = QStringLiteral("A longer sentence in one cell");
    CComPtr<IAnnotation4Base> sample = text(L"A longer sentence in one cell", 100, 100, 20.0f);
    CTextPropertiesPtr sampleModel(25, nullptr);
    ASSERT_EQ(S_OK, sample->GetProperty(&sampleModel));
    std::unique_ptr<CTextProperties> whole(sampleModel.m_value);
    // Counts the lines of the sentence when wrapped at a given width, with 0 standing for no
    // result. It needs no editor, so it can serve to choose the width as well as to check the
    // outcome.
    auto cellLines = [&](float width) {
        std::unique_ptr<CTextProperties> wrapped(CTextHelper::Rewrap(whole.get(), width, false));
        return wrapped ? wrapped->GetTotalLineCount() : 0;
    };
    // The narrowest width, above that of its longest word, at which the
    // cell's lines take one more word.
    float takesAWord = 0;
    // Goes up one unit at a time and stops at the first width that needs fewer lines than the one
    // before it, which is where a word moves up a line.
    for (float width = 150; width < 400 && takesAWord == 0; ++width) {
        if (cellLines(width) < cellLines(width - 1))
            takesAWord = width;
    }
    ASSERT_GT(takesAWord, 0.0f);
    // Three units less and the word no longer fits. If the lines drop first at 190, the cell is
    // 187 wide and the word misses by two to three units, about 6 to 9 pixels at zoom 3. An editor
    // line too wide by that much would take the word in.
    const float cellWidth = takesAWord - 3;

    view->show();
    const float zoom = 3.0f;
    services->lastPage()->zoom = zoom;
    CComPtr<IAnnotation4Base> object;
    ASSERT_NO_FATAL_FAILURE(makeCellText(cellWidth, object));
    CRichEditWrapper* service = edit(object);
    ASSERT_NE(nullptr, service);
    service->CreateFromChar(0);
    service->ActivateTextEditing();
    service->ForceManualWidth(zoom * cellWidth);
    editor()->insertPlainText(sentence);
    // The width is part of the message because it is found by the search above and depends on the
    // fonts at hand.
    EXPECT_EQ(cellLines(cellWidth), editorLines()) << "cell width " << cellWidth;
}

// --- Keys in a browser's address ------------------------------------------------------------------

TEST_F(RichEditWrapperTest, EnterMakesAParagraphUnlessTheTextIsABrowsersAddress)
{
    CRichEditWrapper* service = edit(text(L"line", 100, 100));
    ASSERT_NE(nullptr, service);
    editor()->moveCursor(QTextCursor::End);
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    QCoreApplication::sendEvent(editor(), &enter);
    EXPECT_EQ(2, editor()->document()->blockCount());

    int finishes = 0;
    QObject::connect(view.get(), &CWhiteBoardView::TextEditingFinished, [&finishes]() { ++finishes; });
    // From here on Enter ends the edit. The same text made a second paragraph of it a moment ago,
    // so the flag alone makes the difference.
    service->SetInABrowser(true);
    // Fetched before the key is sent, because the service has no editor to give once the edit has
    // ended.
    QTextEdit* control = editor();
    QKeyEvent enter2(QEvent::KeyPress, Qt::Key_Enter, Qt::NoModifier, QStringLiteral("\r"));
    QCoreApplication::sendEvent(control, &enter2);
    // The key ended the edit: the view took its editor away.
    EXPECT_EQ(1, finishes);
    EXPECT_FALSE(view->CurrentlyEditing());
    EXPECT_EQ(nullptr, service->editor());
    // The service lives on for its holder, without an editor.
    float scale = 0;
    // A finish after the editor has gone must still be answered: there is no model, and the scale
    // is 1.
    EXPECT_FALSE(service->FinishEditingText(nullptr, &scale));
    EXPECT_FLOAT_EQ(1.0f, scale);
    // Letting go of the service must not report the end of the edit a second time.
    editing.Release();
    EXPECT_EQ(1, finishes);
}

// --- Hit tests ------------------------------------------------------------------------------------

TEST_F(RichEditWrapperTest, TheFrameBandIsHitAndTheTextAreaIsNot)
{
    CRichEditWrapper* service = edit(text(L"hit", 100, 100));
    ASSERT_NE(nullptr, service);
    const QRect frame = editor()->frameGeometry();
    auto pagePoint = [this](QPoint device) {
        const CPoint p = view->ConvertFromDeviceToDocumentCoordinates(CPoint(device.x(), device.y()));
        return tagPOINT{p.x, p.y};
    };
    CRect box(0, 0, 0, 0);
    // The point is 5 pixels below the frame's top edge, inside the 18 pixel border, and 40 pixels
    // along it, away from the corner.
    EXPECT_TRUE(service->HitTestAgainstRectTracker(pagePoint(frame.topLeft() + QPoint(40, 5)), false, &box));
    const CPoint a = view->ConvertFromDeviceToDocumentCoordinates(CPoint(frame.left(), frame.top()));
    // QRect's right() and bottom() are the last pixels inside, so one is added to reach the outer
    // edge. The box reported is the whole frame in page units, with its borders.
    const CPoint b = view->ConvertFromDeviceToDocumentCoordinates(CPoint(frame.right() + 1, frame.bottom() + 1));
    EXPECT_EQ(CRect(a.x, a.y, b.x, b.y), box);
    // The middle of the frame belongs to the text, and the point after it lies 10 pixels outside
    // the corner. Neither is a hit, and null is accepted when the box is not wanted.
    EXPECT_FALSE(service->HitTestAgainstRectTracker(pagePoint(frame.center()), false, nullptr));
    EXPECT_FALSE(service->HitTestAgainstRectTracker(pagePoint(frame.topLeft() - QPoint(10, 10)), false, nullptr));
}

// A contact reaches the page as the page unit it lies in, its point
// truncated. At every zoom and scroll each pixel of the frame's band is a
// hit; a pixel of the text area a unit and more inside the band, or one a
// unit and more outside the frame, is none.
TEST_F(RichEditWrapperTest, EveryPixelOfTheFrameIsHitWhereverThePageStands)
{
    struct Case {
        float zoom;
        int left;
        int top;
    } const cases[] = {{1.0f, 0, 0},   {1.0f, -90, 35},  {0.5f, -400, 0}, {0.75f, 13, 7},
                       {1.5f, 0, 0},   {2.0f, 37, 55},   {2.145f, 11, 3}, {4.0f, 100, 61}};
    const boost::shared_ptr<IDocumentUIState> state = document->GetDocUIState();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "zoom " << c.zoom << " at " << c.left << "," << c.top);
        services->lastPage()->zoom = c.zoom;
        // Moves the visible part before the text is opened. The text's position is shifted by the
        // same amounts, so it does not stay behind as the page scrolls.
        state->SetVisiblePartOfDocument(CRect(c.left, c.top, c.left + 800, c.top + 600));
        CRichEditWrapper* service = edit(text(L"Hit me", c.left + 50.0f, c.top + 40.0f));
        ASSERT_NE(nullptr, service);
        auto hit = [this, service](QPoint pixel) {
            // The conversion is done in fractions and the result then cut to whole page units, as
            // for a real contact. At zoom 4 a page unit covers four pixels, so a pixel at page
            // position 53.75 is reported as 53, three pixels to its left.
            const PointF page = view->ConvertFromDeviceToDocumentCoordinates(PointF(pixel.x(), pixel.y()));
            return service->HitTestAgainstRectTracker(tagPOINT{LONG(page.X), LONG(page.Y)}, true, nullptr);
        };
        auto* control = static_cast<CFoliosetRichEditCtrl*>(editor());
        // The band is every pixel by which the frame can be moved or resized. It is in the same
        // coordinates as the frame, so the loop can test the frame's pixels against it directly.
        const QRegion band = control->getMoveRegion() + control->getResizeRegion();
        const QRect frame = editor()->frameGeometry();
        // Counts every missed pixel, but only the first three are reported one by one; a wrong
        // edge would otherwise fill the output with hundreds of lines.
        int misses = 0;
        for (int y = frame.top(); y <= frame.bottom(); ++y)
            for (int x = frame.left(); x <= frame.right(); ++x)
                if (band.contains(QPoint(x, y)) && !hit(QPoint(x, y)) && ++misses <= 3)
                    ADD_FAILURE() << "missed " << x << "," << y << " of the frame at " << frame.x() << ","
                                  << frame.y();
        EXPECT_EQ(0, misses);
        // The pixels one page unit can cover, rounded up: 3 at zoom 2.145 and 1 at zoom 0.5.
        // Within that distance of an edge the truncation may decide either way, so misses are only
        // demanded beyond it.
        const int unit = int(std::ceil(c.zoom));
        // One rectangle lies inside the band and one outside the frame. At zoom 4 the first is 15
        // + 4 = 19 pixels in from each side and the second 4 pixels out.
        for (const QRect& away : {frame.adjusted(15 + unit, 15 + unit, -15 - unit, -15 - unit),
                                  frame.adjusted(-unit, -unit, unit, unit)}) {
            // The four corners and the middles of the top and left sides stand for the whole
            // rectangle.
            for (const QPoint& p : {away.topLeft(), away.topRight(), away.bottomLeft(), away.bottomRight(),
                                    QPoint(away.center().x(), away.top()), QPoint(away.left(), away.center().y())})
                EXPECT_FALSE(hit(p)) << p.x() << "," << p.y() << " of the frame at " << frame.x() << ","
                                     << frame.y();
        }
        // The edit is closed in each round, so the next one opens its own at the new zoom and
        // scroll.
        editing.Release();
        view->SlotOnFinishedEditingText();
    }
}

} // namespace
