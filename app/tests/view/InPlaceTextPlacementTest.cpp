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
#include "FoliosetRichEditCtrl.h"
#include "FontInfoProp.h"
#include "MainWindow.h"
#include "OVCommandArgs.h"
#include "RectTracker.h"
#include "RichEditWrapper.h"
#include "TextSpansLinux.h"
#include "ToolManager.h"
#include "WhiteBoardView.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QImage>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QAbstractTextDocumentLayout>
#include <QTextBlock>
#include <QTextEdit>
#include <QTextLayout>
#include <QTimer>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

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
    ASSERT_TRUE(AppTestEnvironment::showQuietWindow(window, size));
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

// The boxes of the words of the text on the view inside an area, line by
// line from the top, each line's from the left; ink that columns of no ink
// wider than the gap keep apart is another word. The caret is left out.
std::vector<std::vector<QRect>> ViewWords(CWhiteBoardView* view, const QRect& area, int gap)
{
    if (view->CurrentlyEditing())
        view->frameTracker()->getEditCtrl()->setCursorWidth(0);
    const QImage image = view->viewport()->grab().toImage();
    const QRect inside = area.intersected(image.rect());
    auto dark = [&image](int x, int y) {
        const QColor c = image.pixelColor(x, y);
        return c.red() < 110 && c.green() < 110 && c.blue() < 110;
    };
    std::vector<std::vector<QRect>> lines;
    int top = -1;
    for (int y = inside.top(); y <= inside.bottom() + 1; ++y) {
        bool inked = false;
        for (int x = inside.left(); y <= inside.bottom() && x <= inside.right() && !inked; ++x)
            inked = dark(x, y);
        if (inked && top < 0)
            top = y;
        if (inked || top < 0)
            continue;
        std::vector<QRect> words;
        int blank = gap + 1;
        for (int x = inside.left(); x <= inside.right(); ++x) {
            QRect column;
            for (int row = top; row < y; ++row)
                if (dark(x, row))
                    column |= QRect(x, row, 1, 1);
            if (column.isEmpty()) {
                ++blank;
                continue;
            }
            if (blank > gap || words.empty())
                words.push_back(column);
            else
                words.back() |= column;
            blank = 0;
        }
        lines.push_back(words);
        top = -1;
    }
    return lines;
}

// Two texts' words in the same lines, each word within two pixels (or the
// pixels given) of where it stands in the other.
::testing::AssertionResult SameWords(const std::vector<std::vector<QRect>>& expected,
                                     const std::vector<std::vector<QRect>>& actual, const QPoint& offset = QPoint(),
                                     int within = 2)
{
    auto text = [](const std::vector<std::vector<QRect>>& lines) {
        std::string out;
        for (const std::vector<QRect>& line : lines) {
            out += "[";
            for (const QRect& word : line)
                out += " (" + std::to_string(word.left()) + ", " + std::to_string(word.top()) + ")";
            out += " ]";
        }
        return out;
    };
    bool same = expected.size() == actual.size();
    for (size_t i = 0; same && i < expected.size(); ++i) {
        same = expected[i].size() == actual[i].size();
        for (size_t j = 0; same && j < expected[i].size(); ++j) {
            const QPoint a = expected[i][j].topLeft() + offset;
            const QPoint b = actual[i][j].topLeft();
            same = std::abs(a.x() - b.x()) <= within && std::abs(a.y() - b.y()) <= within;
        }
    }
    if (same)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "words at " << text(actual) << " in place of " << text(expected)
                                         << " moved by (" << offset.x() << ", " << offset.y() << ")";
}

// The page shown at the zoom chosen from the window's zoom menu, once the
// view shows it.
void ChooseZoom(CMainWindow& window, CWhiteBoardView* view, int percent)
{
    QAction zoom(nullptr);
    zoom.setData(percent);
    window.SlotUpdateZoom(&zoom);
    const double wanted = percent / 100.0;
    QElapsedTimer waited;
    waited.start();
    while (std::abs(double(view->GetRawZoomForCurrentPage()) - wanted) > 1e-6 && waited.elapsed() < 10000)
        QTest::qWait(10);
    ASSERT_NEAR(wanted, double(view->GetRawZoomForCurrentPage()), 1e-6);
    QCoreApplication::processEvents();
}

// Fractions set apart by tabs, as a teacher lines them up.
const char kTabbedFractions[] = "1/2\t1/3\t1/4";
// Wider than the blanks inside a fraction, narrower than a tab's.
const int kWordGap = 12;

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
        // A page narrower than the view stands in its middle.
        const CPoint page = view->ConvertFromDocumentToDeviceCoordinates(CPoint(0, 0));
        const QPoint at(page.x + int(std::ceil(120 * zoom)), page.y + int(std::ceil(80 * zoom)));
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
        typedWords = ViewWords(view, area, kWordGap);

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
    std::vector<std::vector<QRect>> typedWords;
};

// While typing, the first line shows whole in the editor; the finished text
// then stands where it was typed, whatever the side bearing of its first
// letter.
TEST_P(InPlaceTextPlacementTest, TypedTextStandsWhereTheFinishedTextDrawsIt)
{
    ASSERT_NO_FATAL_FAILURE(TypeAndFinish());
    EXPECT_NEAR(typed.left(), drawn.left(), 2);
    EXPECT_NEAR(typed.top(), drawn.top(), 2);
    EXPECT_NEAR(typed.bottom(), drawn.bottom(), 2);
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
    EXPECT_NEAR(drawn.top(), shown.top(), 2) << "the text jumps as the editor opens";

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

using TabbedTextPlacementTest = InPlaceTextPlacementTest;

// Tabbed fractions typed with the page zoomed in stand where they were typed
// when the text is finished; with the page zoomed back, the editor opened on
// them again shows them where the page draws them, and leaves them there.
TEST_P(TabbedTextPlacementTest, TabbedWordsStandWhereTheEditorShowsThemAtEveryZoom)
{
    // The finished text's box on the view, with room for its ink.
    auto textBox = [this]() {
        CComPtr<IAnnotation4Base> object = view->currentContext()->m_pPageModel->GetForegroundAnnotationByIndex(0);
        RectF bounds;
        if (object)
            object->get_RawPosition(&bounds);
        const CPoint a = view->ConvertFromDocumentToDeviceCoordinates(CPoint(int(bounds.X), int(bounds.Y)));
        const CPoint b = view->ConvertFromDocumentToDeviceCoordinates(
            CPoint(int(bounds.X + bounds.Width), int(bounds.Y + bounds.Height)));
        return QRect(QPoint(a.x, a.y), QPoint(b.x, b.y)).adjusted(-10, -10, 10, 10);
    };
    ASSERT_NO_FATAL_FAILURE(ChooseZoom(*window, view, 150));
    ASSERT_NO_FATAL_FAILURE(TypeAndFinish());
    ASSERT_EQ(1u, typedWords.size());
    ASSERT_EQ(3u, typedWords[0].size());
    EXPECT_TRUE(SameWords(typedWords, ViewWords(view, textBox(), kWordGap)))
        << "the text moves as its edit ends";

    ASSERT_NO_FATAL_FAILURE(ChooseZoom(*window, view, 100));
    const QRect box = textBox();
    const std::vector<std::vector<QRect>> shown = ViewWords(view, box, kWordGap);
    ASSERT_EQ(1u, shown.size());
    ASSERT_EQ(3u, shown[0].size());

    QTest::mouseDClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, shown[0][0].center());
    QElapsedTimer waited;
    waited.start();
    while (!view->CurrentlyEditing() && waited.elapsed() < 10000)
        QTest::qWait(10);
    ASSERT_TRUE(view->CurrentlyEditing()) << "a double click on the text edits it again";
    QCoreApplication::processEvents();
    EXPECT_TRUE(SameWords(shown, ViewWords(view, EditorArea(view), kWordGap)))
        << "the tabs move as the editor opens";
    ASSERT_NO_FATAL_FAILURE(FinishEditing());
    EXPECT_TRUE(SameWords(shown, ViewWords(view, box, kWordGap))) << "a second edit moves the tabs";
}

INSTANTIATE_TEST_SUITE_P(Screens, TabbedTextPlacementTest,
                         ::testing::Values(PlacementCase{QSize(1920, 1050), 0, kTabbedFractions, false, ""},
                                           PlacementCase{QSize(1280, 994), 0, kTabbedFractions, false, ""}));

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
    // The cell lays its text out 3 units inside each side line, and draws
    // it at the scale the editor shows it at.
    const double shown = qobject_cast<CFoliosetRichEditCtrl*>(editor)->shownScale();
    EXPECT_NEAR(shown * (cell.Width - 6), area.width(), 2) << "the editor is not as wide as the cell's text";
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

// Tabbed fractions typed into a cell of a new table at 100 % and with the
// page zoomed in: the finished cell shows each fraction within a pixel of
// where the editor showed it, and the editor opened on the cell again shows
// them there too.
TEST_P(InPlaceCellTextTest, TabbedWordsStandWhereTheEditorShowedThem)
{
    for (int percent : {100, 150}) {
        SCOPED_TRACE(percent);
        ASSERT_NO_FATAL_FAILURE(ChooseZoom(*window, view, percent));
        const int cell = percent == 100 ? 0 : 1;
        tapCell(cellBox(cell));
        ASSERT_NO_FATAL_FAILURE(typeIntoSelectedCell(QString::fromLatin1(kTabbedFractions)));
        const RectF box = cellBox(cell);
        // Inside the cell's side lines, down to the table's end.
        const QRect inside(device(box.X + 2, box.Y + 2), device(box.X + box.Width - 2, box.Y + 3 * box.Height));
        // The editor's text area, clear of its frame bands.
        const std::vector<std::vector<QRect>> typed = ViewWords(view, inside & EditorArea(view), kWordGap);
        ASSERT_NO_FATAL_FAILURE(finishCellEditing(box));
        const RectF filled = cellBox(cell);
        const QRect within(device(filled.X + 4, filled.Y + 4),
                           device(filled.X + filled.Width - 4, filled.Y + filled.Height - 4));
        const std::vector<std::vector<QRect>> drawn = ViewWords(view, within, kWordGap);
        ASSERT_FALSE(typed.empty());
        EXPECT_TRUE(SameWords(typed, drawn, QPoint(), 1)) << "the tabbed fractions move as the cell's edit ends";

        const RectF grown = filled;
        QTest::mouseDClick(view->viewport(), Qt::LeftButton, Qt::NoModifier,
                           device(grown.X + grown.Width / 2, grown.Y + grown.Height / 2));
        settleWindow();
        ASSERT_TRUE(view->CurrentlyEditing()) << "a double click on the cell edits its text again";
        EXPECT_TRUE(SameWords(drawn, ViewWords(view, within & EditorArea(view), kWordGap), QPoint(), 1))
            << "the tabbed fractions move as the cell's text opens again";
        // Ended as the view ends it; a test's click so soon after its double
        // click would not be one click.
        view->FinishEditing();
        settleWindow();
        ASSERT_FALSE(view->CurrentlyEditing());
        EXPECT_TRUE(SameWords(drawn, ViewWords(view, within, kWordGap), QPoint(), 1))
            << "a second edit moves the tabbed fractions";
    }
}

// The editor lays a cell's text out as the cell does: its text area stands
// on the box the finished cell draws the text in, its text laid out at the
// cell's size and width and shown at the size the cell draws it.
TEST_P(InPlaceCellTextTest, TheEditorShowsTheCellsTextInTheCellsBoxAndSize)
{
    ASSERT_NO_FATAL_FAILURE(ChooseZoom(*window, view, 150));
    tapCell(cellBox(0));
    ASSERT_NO_FATAL_FAILURE(typeIntoSelectedCell(QStringLiteral("Two words")));
    QTextEdit* editor = view->frameTracker()->getEditCtrl();
    const QPoint area = EditorArea(view).topLeft();
    CFoliosetRichEditCtrl* control = qobject_cast<CFoliosetRichEditCtrl*>(editor);
    ASSERT_NE(nullptr, control);
    const double shown = control->shownScale();
    const double shownSize = editor->document()->begin().begin().fragment().charFormat().fontPointSize();
    const double wrap = editor->lineWrapColumnOrWidth();
    ASSERT_NO_FATAL_FAILURE(finishCellEditing(cellBox(0)));

    IAnnotation4Base* content = nullptr;
    ASSERT_TRUE(table->GetCellContent(0, &content));
    RectF box;
    content->get_RawPosition(&box);
    CTextPropertiesPtr model(25, nullptr);
    ASSERT_EQ(S_OK, content->GetProperty(&model));
    const std::unique_ptr<CTextProperties> finished(model.m_value);
    ASSERT_TRUE(finished && finished->GetControlWidth() > 0);
    const double zoom = double(view->GetRawZoomForCurrentPage());
    const double drawnScale = zoom * box.Width / finished->GetControlWidth();
    EXPECT_NEAR(drawnScale, shown, 0.01) << "the editor shows the text at another size than the cell";
    CFontInfoProp font(28);
    ASSERT_EQ(S_OK, content->GetProperty(&font));
    EXPECT_NEAR(drawnScale * font.m_value.m_fSize, shown * shownSize, 0.2);
    const PointF corner = view->ConvertFromDocumentToDeviceCoordinates(PointF(box.X, box.Y));
    EXPECT_NEAR(corner.X, area.x(), 1) << "the editor's text stands left or right of the cell's";
    EXPECT_NEAR(corner.Y, area.y(), 1) << "the editor's text stands above or below the cell's";
    // The cell lays its text out to its width less its side margins.
    const RectF cell = cellBox(0);
    EXPECT_NEAR(std::lround(cell.Width - 6), wrap, 1) << "the editor wraps the text at another width";
}

// A laid-out line in page units: its baseline, where its pen starts and how
// far the pen goes over its text (trailing blanks in).
struct LaidLine {
    double baseline;
    double left;
    double advance;
};

std::string LinesText(const std::vector<LaidLine>& lines)
{
    std::string out;
    for (const LaidLine& line : lines)
        out += " [baseline " + std::to_string(line.baseline) + ", left " + std::to_string(line.left) + ", advance " +
               std::to_string(line.advance) + "]";
    return out;
}

// The lines as the editor lays them out and shows them.
std::vector<LaidLine> EditorLines(CWhiteBoardView* view)
{
    QTextEdit* editor = view->frameTracker()->getEditCtrl();
    CFoliosetRichEditCtrl* control = qobject_cast<CFoliosetRichEditCtrl*>(editor);
    const double shown = control ? control->shownScale() : 1.0;
    const QPointF area = QPointF(editor->viewport()->mapTo(view->viewport(), QPoint(0, 0))) -
                         QPointF(editor->horizontalScrollBar()->value(), editor->verticalScrollBar()->value());
    auto onPage = [&](qreal x, qreal y) {
        return view->ConvertFromDeviceToDocumentCoordinates(
            PointF(float(area.x() + shown * x), float(area.y() + shown * y)));
    };
    std::vector<LaidLine> lines;
    for (QTextBlock block = editor->document()->begin(); block.isValid(); block = block.next()) {
        editor->document()->documentLayout()->blockBoundingRect(block);
        const QTextLayout* layout = block.layout();
        for (int i = 0; layout && i < layout->lineCount(); ++i) {
            const QTextLine line = layout->lineAt(i);
            const qreal start = line.cursorToX(line.textStart());
            const qreal end = line.cursorToX(line.textStart() + line.textLength());
            const PointF pen = onPage(layout->position().x() + start, layout->position().y() + line.y() + line.ascent());
            lines.push_back({pen.Y, pen.X, onPage(layout->position().x() + end, 0).X - pen.X});
        }
    }
    return lines;
}

// The lines as the cell lays its text out and draws it.
std::vector<LaidLine> CellLines(IAnnotation4Base* content)
{
    RectF box;
    content->get_RawPosition(&box);
    CTextPropertiesPtr model(25, nullptr);
    content->GetProperty(&model);
    const std::unique_ptr<CTextProperties> text(model.m_value);
    std::vector<LaidLine> lines;
    if (!text || !(text->GetControlWidth() > 0))
        return lines;
    const double scale = box.Width / text->GetControlWidth();
    for (size_t p = 0; p < text->m_arrParagraphs.GetCount(); ++p) {
        for (size_t l = 0; l < text->m_arrParagraphs[p]->m_arrLines.GetCount(); ++l) {
            const CSpanLines* line = text->m_arrParagraphs[p]->m_arrLines[l];
            if (line->m_arrSpans.IsEmpty())
                continue;
            const CTSpan* first = line->m_arrSpans[0];
            const CTSpan* last = line->m_arrSpans[line->m_arrSpans.GetCount() - 1];
            const double pen = first->m_fX - first->LeadingBearing();
            lines.push_back({box.Y + scale * first->m_fY, box.X + scale * pen, scale * (last->PenEnd() - pen)});
        }
    }
    return lines;
}

// Each line of the one within a pixel of the other's.
::testing::AssertionResult SameLines(const std::vector<LaidLine>& typed, const std::vector<LaidLine>& drawn,
                                     double pixel)
{
    bool same = typed.size() == drawn.size();
    for (size_t i = 0; same && i < typed.size(); ++i)
        same = std::abs(typed[i].baseline - drawn[i].baseline) <= pixel &&
               std::abs(typed[i].left - drawn[i].left) <= pixel &&
               std::abs(typed[i].advance - drawn[i].advance) <= pixel;
    if (same)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "typed in the lines" << LinesText(typed) << ", drawn after the edit in"
                                         << LinesText(drawn);
}

// Two lines typed into a cell of a new table with the page zoomed in, and
// at 100 %: the editor lays them out as the finished cell does, each line
// standing and ending within a pixel of where the cell draws it.
TEST_P(InPlaceCellTextTest, TheLinesTypedAreTheLinesTheCellDraws)
{
    for (int percent : {150, 100}) {
        SCOPED_TRACE(percent);
        ASSERT_NO_FATAL_FAILURE(ChooseZoom(*window, view, percent));
        const int cell = percent == 150 ? 0 : 1;
        tapCell(cellBox(cell));
        ASSERT_NO_FATAL_FAILURE(typeIntoSelectedCell(QStringLiteral("A longer sentence")));
        const std::vector<LaidLine> typed = EditorLines(view);
        ASSERT_NO_FATAL_FAILURE(finishCellEditing(cellBox(cell)));
        IAnnotation4Base* content = nullptr;
        ASSERT_TRUE(table->GetCellContent(cell, &content));
        const std::vector<LaidLine> drawn = CellLines(content);
        EXPECT_GE(drawn.size(), 2u) << LinesText(drawn);
        EXPECT_TRUE(SameLines(typed, drawn, 100.0 / percent));
    }
}

// A click on a letter of a cell's text shown at 150 % puts the caret before
// that letter: the editor takes the click at the letter it shows there.
TEST_P(InPlaceCellTextTest, AClickInTheCellsTextPutsTheCaretAtTheLetterClicked)
{
    ASSERT_NO_FATAL_FAILURE(ChooseZoom(*window, view, 150));
    tapCell(cellBox(0));
    ASSERT_NO_FATAL_FAILURE(typeIntoSelectedCell(QStringLiteral("A longer sentence")));
    QTextEdit* editor = view->frameTracker()->getEditCtrl();
    CFoliosetRichEditCtrl* control = qobject_cast<CFoliosetRichEditCtrl*>(editor);
    ASSERT_NE(nullptr, control);
    const QTextBlock block = editor->document()->begin();
    editor->document()->documentLayout()->blockBoundingRect(block);
    const QTextLayout* layout = block.layout();
    ASSERT_TRUE(layout && layout->lineCount() >= 2);
    const QTextLine second = layout->lineAt(1);
    const int letter = second.textStart() + 3;
    const qreal before = second.cursorToX(letter);
    const qreal x = before + 0.25 * (second.cursorToX(letter + 1) - before);
    const QPointF at = layout->position() + QPointF(x, second.y() + second.height() / 2);
    // Not a second click of the tap that selected the cell.
    QTest::qWait(QApplication::doubleClickInterval() + 100);
    QTest::mouseClick(editor->viewport(), Qt::LeftButton, Qt::NoModifier, (at * control->shownScale()).toPoint());
    EXPECT_EQ(block.position() + letter, editor->textCursor().position());
    view->FinishEditing();
    settleWindow();
    ASSERT_FALSE(view->CurrentlyEditing());
}

INSTANTIATE_TEST_SUITE_P(Screens, InPlaceCellTextTest, ::testing::Values(QSize(1920, 1050), QSize(1280, 994)));

} // namespace

