// The in-place text editor of a real main window: what is typed stands in
// the editor where the finished text object will draw it, the editor shows
// its first line whole, and the text keeps its place when it is edited again
// and when its lesson is saved and opened again; a table cell's text wraps
// in the editor as the finished cell wraps it.
#include "AnnotationKinds.h"
#include "AppTestEnvironment.h"
#include "IAnnotation4Table.h"
#include "IFoliosetDocument.h"
#include "INotePageModel.h"
#include "BasicCellProperty.h"
#include "FontInfoProp.h"
#include "MainWindow.h"
#include "OVCommandArgs.h"
#include "RectTracker.h"
#include "RichEditWrapper.h"
#include "TextSpansLinux.h"
#include "ToolManager.h"
#include "WhiteBoardView.h"

#include <gtest/gtest.h>

#include <QEventLoop>
#include <QImage>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextEdit>
#include <QTextLayout>
#include <QTimer>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <ostream>
#include <string>

namespace {

void settleWindow()
{
    for (int i = 0; i < 5; ++i) {
        QEventLoop loop;
        QTimer::singleShot(20, &loop, &QEventLoop::quit);
        loop.exec();
    }
}

// A main window as a new user's first start opens it, shown and active at
// the size given, and its view.
void OpenWindow(const QSize& size, std::unique_ptr<CMainWindow>& window, CWhiteBoardView*& view)
{
    AppTestEnvironment::resetForNewWindow();
    RegisterBuiltInAnnotationKinds();
    window.reset(new CMainWindow(nullptr, AppTestEnvironment::quietStartArguments()));
    window->resize(size);
    window->show();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    settleWindow();
    view = qobject_cast<CWhiteBoardView*>(window->whiteboardView());
    ASSERT_NE(nullptr, view);
}

// The box of the dark (text-coloured) pixels of an image inside an area.
QRect TextInkBox(const QImage& image, const QRect& area)
{
    QRect box;
    const QRect inside = area.intersected(image.rect());
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        for (int x = inside.left(); x <= inside.right(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (c.red() < 110 && c.green() < 110 && c.blue() < 110)
                box |= QRect(x, y, 1, 1);
        }
    }
    return box;
}

struct PlacementCase {
    QSize window;
    int points;  // 0: the text tool's own size
    const char* words;
    bool italic;
    const char* bold;  // typed in bold after the words
};

void PrintTo(const PlacementCase& c, std::ostream* out)
{
    *out << c.window.width() << "x" << c.window.height() << "_at_"
         << (c.points ? std::to_string(c.points) + "pt" : std::string("the_tools_size")) << "_" << c.words
         << (c.italic ? "_italic" : "") << (c.bold[0] ? std::string("_then_bold") + c.bold : std::string());
}

// The box of the text's ink on the view inside an area, the caret left out.
QRect ViewInk(CWhiteBoardView* view, const QRect& area)
{
    if (view->CurrentlyEditing())
        view->frameTracker()->getEditCtrl()->setCursorWidth(0);
    return TextInkBox(view->viewport()->grab().toImage(), area);
}

// Each edge of a box within two pixels of another's.
::testing::AssertionResult NearBox(const QRect& expected, const QRect& actual)
{
    const bool near = std::abs(expected.left() - actual.left()) <= 2 && std::abs(expected.top() - actual.top()) <= 2 &&
                      std::abs(expected.right() - actual.right()) <= 2 &&
                      std::abs(expected.bottom() - actual.bottom()) <= 2;
    if (near)
        return ::testing::AssertionSuccess();
    auto text = [](const QRect& r) {
        return "(" + std::to_string(r.left()) + ", " + std::to_string(r.top()) + ") to (" + std::to_string(r.right()) +
               ", " + std::to_string(r.bottom()) + ")";
    };
    return ::testing::AssertionFailure() << "ink at " << text(actual) << " in place of " << text(expected);
}

// The editor's text area on the view.
QRect EditorArea(CWhiteBoardView* view)
{
    QTextEdit* editor = view->frameTracker()->getEditCtrl();
    return QRect(editor->viewport()->mapTo(view->viewport(), QPoint(0, 0)), editor->viewport()->size());
}

// A new user's text: a click with the text tool on a page shown across a
// wide or a square screen, maybe a larger size or italics from the text
// toolbar, a few words typed, a click elsewhere. The click lands on a whole
// page unit, where the editor is placed.
class InPlaceTextPlacementTest : public ::testing::TestWithParam<PlacementCase>
{
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(OpenWindow(GetParam().window, window, view));
        pGlobalToolManager_G->OnToolSelectedFromMenu(TOOL_TEXT, 0);
        settleWindow();
    }

    // Types the case's words into a new text and finishes it: the ink as
    // typed and as drawn afterwards.
    void TypeAndFinish()
    {
        const double zoom = double(view->GetRawZoomForCurrentPage());
        const QPoint at(int(std::ceil(120 * zoom)), int(std::ceil(80 * zoom)));
        QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, at);
        settleWindow();
        ASSERT_TRUE(view->CurrentlyEditing());
        QTextEdit* editor = view->frameTracker()->getEditCtrl();
        if (GetParam().points)
            view->GetTextEditWrapper()->SetFontSize(GetParam().points);
        if (GetParam().italic)
            view->GetTextEditWrapper()->SetFontStyleItalic(true);
        QTest::keyClicks(editor, QString::fromLatin1(GetParam().words));
        if (GetParam().bold[0]) {
            view->GetTextEditWrapper()->SetFontStyleBold(true);
            QTest::keyClicks(editor, QString::fromLatin1(GetParam().bold));
        }
        settleWindow();

        EXPECT_EQ(0, editor->verticalScrollBar()->value()) << "the first line is scrolled out of the editor";
        EXPECT_LE(editor->document()->size().height(), editor->viewport()->height());
        const QRect area = EditorArea(view);
        typed = ViewInk(view, area);
        ASSERT_FALSE(typed.isEmpty());
        // The finished text's box starts at the editor's border height, the
        // editor's text area at its frame width.
        lower = view->frameTracker()->getFrameBorderHeight() - editor->frameWidth();

        ASSERT_NO_FATAL_FAILURE(FinishEditing());
        around = area.adjusted(-300, -300, 300, 300);
        drawn = ViewInk(view, around);
        ASSERT_FALSE(drawn.isEmpty());
    }

    void FinishEditing()
    {
        QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(700, 600));
        settleWindow();
        ASSERT_FALSE(view->CurrentlyEditing());
    }

    QString words() const { return QString::fromLatin1(GetParam().words) + QString::fromLatin1(GetParam().bold); }

    std::unique_ptr<CMainWindow> window;
    CWhiteBoardView* view = nullptr;
    QRect typed;
    QRect drawn;
    QRect around;
    int lower = 0;
};

// While typing, the first line shows whole in the editor; the finished text
// then stands where it was typed, whatever the side bearing of its first
// letter.
TEST_P(InPlaceTextPlacementTest, TypedTextStandsWhereTheFinishedTextDrawsIt)
{
    ASSERT_NO_FATAL_FAILURE(TypeAndFinish());
    EXPECT_NEAR(typed.left(), drawn.left(), 2);
    EXPECT_NEAR(typed.top() + lower, drawn.top(), 2);
    EXPECT_NEAR(typed.bottom() + lower, drawn.bottom(), 2);
}

INSTANTIATE_TEST_SUITE_P(
    Screens, InPlaceTextPlacementTest,
    ::testing::Values(PlacementCase{QSize(1920, 1050), 0, "Wing glyph", false, ""},
                      PlacementCase{QSize(1920, 1050), 40, "Wing glyph", false, ""},
                      PlacementCase{QSize(1280, 994), 0, "Wing glyph", false, ""},
                      PlacementCase{QSize(1280, 994), 72, "Wing glyph", false, ""},
                      PlacementCase{QSize(1920, 1050), 40, "Hello glyph", false, ""},
                      PlacementCase{QSize(1920, 1050), 40, "lamp light", false, ""},
                      PlacementCase{QSize(1280, 994), 72, "Hello glyph", false, ""},
                      PlacementCase{QSize(1920, 1050), 0, "jolly", true, ""},
                      PlacementCase{QSize(1920, 1050), 40, "Hello glyph", true, ""}));

using EditedTextPlacementTest = InPlaceTextPlacementTest;

// A finished text edited again with a double click shows in the editor where
// it began and on its line, stays there when the edit ends, and stands there
// again when its lesson is saved and opened. Sizes from the standard list: a
// lesson keeps only those.
TEST_P(EditedTextPlacementTest, TheTextKeepsItsPlaceWhenEditedAgainAndReopened)
{
    ASSERT_NO_FATAL_FAILURE(TypeAndFinish());

    QTest::mouseDClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, drawn.center());
    settleWindow();
    ASSERT_TRUE(view->CurrentlyEditing()) << "a double click on the text edits it again";
    EXPECT_EQ(words(), view->frameTracker()->getEditCtrl()->toPlainText());
    const QRect shown = ViewInk(view, EditorArea(view));
    EXPECT_NEAR(drawn.left(), shown.left(), 2) << "the text jumps as the editor opens";
    EXPECT_NEAR(drawn.top(), shown.top() + lower, 2) << "the text jumps as the editor opens";

    ASSERT_NO_FATAL_FAILURE(FinishEditing());
    const QRect redrawn = ViewInk(view, around);
    EXPECT_TRUE(NearBox(drawn, redrawn)) << "a second edit moves the text";

    QTemporaryDir folder;
    const QString saved = folder.path() + QStringLiteral("/typed.folioset");
    ASSERT_EQ(S_OK, window->currentDocument()->SaveToFoliosetFile(COrvelFilePath(CAtlString(saved)), nullptr, true,
                                                                 false));
    // Saved as the window's own save leaves it: nothing left to ask about.
    window->currentDocument()->SetDirty(false);
    window->SlotNewDocument();
    ASSERT_TRUE(window->OpenDocument(saved));
    settleWindow();
    EXPECT_TRUE(NearBox(redrawn, ViewInk(view, around))) << "the saved lesson opens with the text moved";
}

INSTANTIATE_TEST_SUITE_P(
    Screens, EditedTextPlacementTest,
    ::testing::Values(PlacementCase{QSize(1920, 1050), 36, "lamp light", false, " Hello"},
                      PlacementCase{QSize(1280, 994), 72, "Hello", false, " World"},
                      PlacementCase{QSize(1920, 1050), 0, "jolly", true, " Hello"},
                      PlacementCase{QSize(1280, 994), 48, "Hello glyph", true, ""}));

// A teacher's sentence typed into one cell of a new table of three columns
// and two rows, on a wide and on a square screen: the editor wraps it where
// the finished cell wraps it, so the typed lines stay inside the cell and
// are the lines the cell keeps.
class InPlaceCellTextTest : public ::testing::TestWithParam<QSize>
{
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(OpenWindow(GetParam(), window, view));
        pGlobalToolManager_G->OnToolSelectedFromMenu(TOOL_SELECTION, 0);
        view->SlotInsertTable(2, 3);
        settleWindow();
        INotePageModel* model = view->currentContext()->m_pPageModel.get();
        ASSERT_EQ(1u, model->GetForegroundAnnotationCount());
        CComPtr<IAnnotation4Base> object = model->GetForegroundAnnotationByIndex(0);
        ASSERT_TRUE(object);
        object->QueryInterface(UUID_IAnnotation4Table, reinterpret_cast<void**>(&table.p));
        ASSERT_TRUE(table);
        ASSERT_EQ(6, table->GetCellCount());
    }

    RectF cellBox(int cell)
    {
        RectF box;
        EXPECT_EQ(S_OK, table->GetCellBoundingBox(cell, box.X, box.Y, box.Width, box.Height));
        return box;
    }
    QPoint device(float x, float y)
    {
        const CPoint p = view->ConvertFromDocumentToDeviceCoordinates(CPoint(int(x), int(y)));
        return QPoint(p.x, p.y);
    }
    // A tap on the middle of a cell.
    void tapCell(const RectF& cell)
    {
        QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier,
                          device(cell.X + cell.Width / 2, cell.Y + cell.Height / 2));
        settleWindow();
    }
    // Words typed into the selected cell: the first key, to the view, opens
    // the cell's text, the rest go to its editor.
    void typeIntoSelectedCell(const QString& words)
    {
        QTest::keyClick(view, words.at(0).toLatin1());
        settleWindow();
        ASSERT_TRUE(view->CurrentlyEditing());
        QTest::keyClicks(view->frameTracker()->getEditCtrl(), words.mid(1));
        settleWindow();
    }
    // A click on the page below the table ends the cell's edit.
    void finishCellEditing(const RectF& cell)
    {
        QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, device(400, cell.Y + 300));
        settleWindow();
        ASSERT_FALSE(view->CurrentlyEditing());
    }
    static int lineCount(QTextDocument* document)
    {
        int lines = 0;
        for (QTextBlock block = document->begin(); block.isValid(); block = block.next())
            lines += block.layout() ? block.layout()->lineCount() : 0;
        return lines;
    }

    std::unique_ptr<CMainWindow> window;
    CWhiteBoardView* view = nullptr;
    CComPtr<IAnnotation4Table> table;
};

// A teacher's own words in the first cell of a new table: they are written
// in the cell's font, not the text tool's, and the cell keeps its font,
// which is what its lesson saves.
TEST_P(InPlaceCellTextTest, TypedWordsTakeTheCellsFontAndTheCellKeepsIt)
{
    CComPtr<IAnnotation4Base> object;
    table->QueryInterface(UUID_IAnnotation4Base, reinterpret_cast<void**>(&object.p));
    CTableCellProperties format(84, nullptr, 0);
    ASSERT_EQ(S_OK, object->GetProperty(&format));
    ASSERT_NE(nullptr, format.m_pCell);
    const CFontInfo cellFont = format.m_pCell->GetFont();
    boost::shared_ptr<ITempFileManager> folder(window->currentDocument()->GetTempFileManager(),
                                              [](ITempFileManager*) {});
    CComPtr<IAnnotation4Base> tool = pGlobalToolManager_G->CreateTextPrototype(folder);
    ASSERT_TRUE(tool);
    CFontInfoProp toolFont(28);
    tool->GetProperty(&toolFont);
    ASSERT_NE(QString(cellFont.m_strFace), QString(toolFont.m_value.m_strFace));

    const RectF cell = cellBox(0);
    tapCell(cell);
    ASSERT_NO_FATAL_FAILURE(typeIntoSelectedCell(QStringLiteral("Kept")));
    QTextEdit* editor = view->frameTracker()->getEditCtrl();
    EXPECT_EQ(QString(cellFont.m_strFace), editor->currentCharFormat().fontFamily());

    ASSERT_NO_FATAL_FAILURE(finishCellEditing(cell));
    IAnnotation4Base* content = nullptr;
    ASSERT_TRUE(table->GetCellContent(0, &content));
    CFontInfoProp written(28);
    ASSERT_EQ(S_OK, content->GetProperty(&written));
    EXPECT_EQ(QString(cellFont.m_strFace), QString(written.m_value.m_strFace));
    EXPECT_FLOAT_EQ(cellFont.m_fSize, written.m_value.m_fSize);
    CTableCellProperties after(84, nullptr, 0);
    ASSERT_EQ(S_OK, object->GetProperty(&after));
    ASSERT_NE(nullptr, after.m_pCell);
    EXPECT_EQ(QString(cellFont.m_strFace), QString(after.m_pCell->GetFont().m_strFace)) << "the cell took the tool's font";
    EXPECT_FLOAT_EQ(cellFont.m_fSize, after.m_pCell->GetFont().m_fSize);
}

TEST_P(InPlaceCellTextTest, TheEditorWrapsTheCellsTextWhereTheFinishedCellWrapsIt)
{
    const RectF cell = cellBox(0);
    // A tap selects the cell; a typed character opens its text.
    tapCell(cell);
    ASSERT_EQ(1, table->GetSelCount());
    const QString sentence = QStringLiteral("A longer sentence in one cell");
    ASSERT_NO_FATAL_FAILURE(typeIntoSelectedCell(sentence));
    QTextEdit* editor = view->frameTracker()->getEditCtrl();
    ASSERT_EQ(sentence, editor->toPlainText());

    const int typedLines = lineCount(editor->document());
    const QRect area = EditorArea(view);
    const QRect typed = ViewInk(view, area);
    const double zoom = double(view->GetRawZoomForCurrentPage());
    // The cell's text lies 3 units inside each side line.
    EXPECT_NEAR(zoom * (cell.Width - 6), area.width(), 2) << "the editor is not as wide as the cell's text";
    EXPECT_LT(typed.right(), device(cell.X + cell.Width, 0).x()) << "the typed text runs over the cell's border";

    ASSERT_NO_FATAL_FAILURE(finishCellEditing(cell));
    IAnnotation4Base* content = nullptr;
    ASSERT_TRUE(table->GetCellContent(0, &content));
    CTextPropertiesPtr model(25, nullptr);
    ASSERT_EQ(S_OK, content->GetProperty(&model));
    std::unique_ptr<CTextProperties> finished(model.m_value);
    ASSERT_TRUE(finished);
    EXPECT_GT(typedLines, 1);
    EXPECT_EQ(finished->GetTotalLineCount(), typedLines) << "the text jumps to other lines when the edit ends";
}

INSTANTIATE_TEST_SUITE_P(Screens, InPlaceCellTextTest, ::testing::Values(QSize(1920, 1050), QSize(1280, 994)));

} // namespace
