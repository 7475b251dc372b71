// Text that goes out to the interchange format and comes back keeps its size
// against the shapes of its page (the page is drawn before and after, and
// the text's width is measured against a square's) and its lines: the same
// paragraphs, wrapped into the same lines at the same distances.
#include "ConverterProcess.h"
#include "IAnnotation4Table.h"
#include "ITempFileManager.h"
#include "ImportFixture.h"

#include "SDGraphicsContext.h"

#include <QImage>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

// The width of the pixels of one pure colour: red text, a blue square.
int WidthOf(const QImage& image, bool red)
{
    // The limits start crossed, left at the image's width and right at -1, so an image without a
    // matching pixel leaves them crossed and the result is 0.
    int left = image.width();
    int right = -1;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb c = image.pixel(x, y);
            const int strong = red ? qRed(c) : qBlue(c);
            const int other = std::max(red ? qBlue(c) : qRed(c), qGreen(c));
            // White fails the second test and black the first. A red edge pixel blended with white
            // has green and blue at 255 * (1 - coverage), so it counts once the text covers more
            // than about 57 percent of it.
            if (strong >= 150 && other < 110) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
        }
    // Both end columns count: 100 to 230 is 131 pixels wide.
    return right >= left ? right - left + 1 : 0;
}

// The text's width over the square's on the first page, drawn 800 wide.
double TextToSquare(const boost::shared_ptr<INotePageModel>& page)
{
    QImage image(800, page->GetPageHeight(), QImage::Format_ARGB32);
    // A new QImage has undefined pixels, and stray colours would be measured as text or square.
    image.fill(Qt::white);
    {
        // The block lets go of the context before the pixels are read.
        boost::shared_ptr<SDGraphicsContext> context(new SDGraphicsContext(&image));
        page->DrawPage(context, CRect(0, 0, 800, page->GetPageHeight()), nullptr);
    }
    const int square = WidthOf(image, false);
    // A page without a visible square gives 0 instead of a division by zero, and the caller's
    // lower bound then stops the test.
    return square ? double(WidthOf(image, true)) / square : 0.0;
}

} // namespace

TEST(TextSizeRoundTrip, TextComesBackFromTheInterchangeFormatAsLargeAgainstTheSquare)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    LessonBuilder lesson;
    // This colour is a COLORREF, so 0x0000FF is red. The same digits in the square's #0000FF mean
    // blue, and WidthOf tells the two apart by that.
    const CFontInfo font(L"Liberation Sans", 0, 24.0f, false, false, false, 0x0000FF);
    lesson.Place(0, CTextHelper::CreateTextAnnotation(L"Measure the width of this line", &font,
                                                      lesson.document->GetTempFileManager(), 800, 400, true));
    lesson.Place(0, "<rect x=\"100\" y=\"300\" width=\"131\" height=\"131\" stroke=\"#0000FF\" fill=\"#0000FF\"/>");
    const double before = TextToSquare(lesson.Model(0));
    // Besides catching a drawing that lacks text or square, this keeps the divisor below well away
    // from zero.
    ASSERT_GT(before, 2.0);

    const QString package = folder.filePath("sizes.iwb");
    ExportContent(lesson.Save(folder.filePath("sizes.folioset")), package);
    const QString back = folder.filePath("back.folioset");
    // The importer reads the package and writes a new lesson at the second path, which is opened
    // only after the import has returned 0.
    CParseIWBFile importer(Path(package), Path(back));
    ASSERT_EQ(importer.ParseZipFile(), 0);
    SavedLesson opened(back);
    ASSERT_TRUE(opened.opened);
    const double after = TextToSquare(opened.document->GetPageListModel()->GetPageModel(opened.Page(0)));
    // A ratio of two widths from one drawing does not change when the whole page is scaled, so
    // only text that grew or shrank against the square fails. With 3.0 before, anything from 2.88
    // to 3.12 passes.
    EXPECT_NEAR(after / before, 1.0, 0.04) << "before " << before << ", after " << after;
}

namespace {

// One laid-out line of a text: its paragraph, its text and its baseline.
struct Line
{
    // Tells a wrapped line from a new paragraph: lines wrapped from one paragraph share this
    // index.
    size_t paragraph;
    QString text;
    float baseline;
};

std::vector<Line> LinesOf(IAnnotation4Base* object)
{
    // Stays empty for a null object or a failed read, so a missing text shows up as a wrong number
    // of lines.
    std::vector<Line> lines;
    CTextPropertiesPtr model(25);
    if (object == nullptr || FAILED(object->GetProperty(&model)))
        return lines;
    // The object hands out a copy of its text.
    const std::unique_ptr<CTextProperties> text(model.m_value);
    for (size_t p = 0; text && p < text->m_arrParagraphs.GetCount(); ++p)
        for (size_t l = 0; l < text->m_arrParagraphs[p]->m_arrLines.GetCount(); ++l) {
            const CSpanLines* line = text->m_arrParagraphs[p]->m_arrLines[l];
            // The first span's position stands for the whole line. A line without spans gets 0.
            lines.push_back({p, QString(line->GetPlainText()),
                             line->m_arrSpans.IsEmpty() ? 0.0f : line->m_arrSpans[0]->m_fY});
        }
    return lines;
}

std::string Describe(const std::vector<Line>& lines)
{
    QString out;
    // Tabs are spelled out so that they can be told from blanks in a failure message. The
    // replacement works on a copy because it changes the string in place.
    for (const Line& line : lines)
        out += QString("\n  %1 [%2] at %3").arg(line.paragraph).arg(QString(line.text).replace('\t', "<tab>")).arg(line.baseline);
    return out.toStdString();
}

// The same paragraphs in the same lines, each line as far below the one
// before as it was.
void ExpectSameLines(const std::vector<Line>& before, const std::vector<Line>& after, const char* what)
{
    // Must stop here on a mismatch, since the loop indexes both lists by the length of the first.
    ASSERT_EQ(after.size(), before.size()) << what << "\nbefore:" << Describe(before) << "\nafter:" << Describe(after);
    for (size_t i = 0; i < before.size(); ++i) {
        EXPECT_EQ(after[i].paragraph, before[i].paragraph) << what << " line " << i;
        EXPECT_EQ(after[i].text.toStdString(), before[i].text.toStdString()) << what << " line " << i;
        // Distances are compared, not places, so the text as a whole may move: baselines 20, 44,
        // 68 match 25, 49, 73. The first line has none before it.
        if (i > 0) {
            EXPECT_NEAR(after[i].baseline - after[i - 1].baseline, before[i].baseline - before[i - 1].baseline, 0.5)
                << what << " line " << i << "\nbefore:" << Describe(before) << "\nafter:" << Describe(after);
        }
    }
}

// A lesson of texts, and of a table whose one filled cell wraps its text.
struct TextLesson
{
    TextLesson()
    {
        const CFontInfo font(L"Liberation Sans", 0, 20.0f, false, false, false, 0x000000);
        ITempFileManager* manager = lesson.document->GetTempFileManager();
        // A carriage return starts a new paragraph. The order matters: ExpectAsBefore takes entry
        // 1 for the wrapped text and entry 4, added after this loop, for the table cell.
        const struct {
            const char* name;
            const wchar_t* text;
            int width;
        } texts[] = {
            {"two lines", L"First line\rSecond line", 800},
            {"a wrapped text", L"This text is long enough that it has to wrap over several lines in its box", 300},
            {"a tab", L"Name\tAge", 800},
            {"an empty line between two", L"Above\r\rBelow", 800},
        };
        for (const auto& t : texts) {
            CComPtr<IAnnotation4Base> text = CTextHelper::CreateTextAnnotation(t.text, &font, manager, t.width, 400, true);
            names.push_back(t.name);
            // The lines are recorded before the lesson is saved, so they are the layout that the
            // round trip has to reproduce.
            lines.push_back(LinesOf(text));
            lesson.Place(0, text);
        }
        // The manager is only borrowed from the lesson's document, so the shared pointer gets a
        // deleter that does nothing. A plain one would delete it a second time.
        CComPtr<IAnnotation4Base> table =
            CreateTableAnnotation(boost::shared_ptr<ITempFileManager>(manager, [](ITempFileManager*) {}), 2, 2);
        CComPtr<IAnnotation4Table> cells;
        // EXPECT rather than ASSERT, because the fatal form returns from the function and cannot
        // be used in a constructor.
        EXPECT_EQ(table->QueryInterface(UUID_IAnnotation4Table, reinterpret_cast<void**>(&cells.p)), S_OK);
        cells->SetCellContent(
            1, CTextHelper::CreateTextAnnotation(L"A cell text long enough to wrap in its cell", &font, manager, 800, 400, true));
        IAnnotation4Base* content = nullptr;
        // The text is fetched back from the table because it was created 800 wide and has to be
        // measured as wrapped in its cell.
        EXPECT_TRUE(cells->GetCellContent(1, &content) && content);
        CComPtr<IAnnotation4Base> held(content);
        names.push_back("a wrapped table cell");
        lines.push_back(LinesOf(held));
        lesson.Place(0, table);
    }

    // Every text but the first is made to need its lines.
    void ExpectAsBefore(SavedLesson& back)
    {
        ASSERT_TRUE(back.opened);
        // Five in all: four texts and the one filled cell. The three empty cells must not come
        // back as objects.
        ASSERT_EQ(back.Objects(0), lines.size()) << "one text per text and per filled cell";
        // Without this check and the next, texts that never wrapped would match line for line and
        // prove nothing about wrapping.
        EXPECT_GT(lines[1].size(), 2u) << "the text wraps";
        EXPECT_GT(lines[4].size(), 1u) << "the cell's text wraps";
        // Pairs by position, so the objects must come back in the order in which they were placed.
        for (size_t i = 0; i < lines.size(); ++i)
            ExpectSameLines(lines[i], LinesOf(back.Object(0, static_cast<unsigned>(i))), names[i]);
    }

    LessonBuilder lesson;
    // Runs parallel to lines: one index names a text, its lines and its object on the first page.
    // The pointers refer to string literals, which outlive the table they were copied from.
    std::vector<const char*> names;
    std::vector<std::vector<Line>> lines;
};

} // namespace

TEST(TextLinesRoundTrip, ParagraphsWrapsTabsAndGapsComeBackFromTheInterchangeFormat)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    TextLesson texts;
    const QString package = folder.filePath("lines.iwb");
    ExportContent(texts.lesson.Save(folder.filePath("lines.folioset")), package);
    const QString back = folder.filePath("back.folioset");
    CParseIWBFile importer(Path(package), Path(back));
    ASSERT_EQ(importer.ParseZipFile(), 0);
    SavedLesson opened(back);
    texts.ExpectAsBefore(opened);
}

TEST(TextLinesRoundTrip, TheConverterProgramTakesALessonsTextsThereAndBack)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    TextLesson texts;
    const QString lesson = texts.lesson.Save(folder.filePath("lines.folioset"));
    const QString package = folder.filePath("lines.iwb");
    // The same program is run for both directions with nothing but the two paths, so the direction
    // follows from them: lesson then package here, package then lesson below.
    ConverterRun run = RunProgram(INTERCHANGECONVERTER_PROGRAM, {lesson, package});
    // Checked before the exit code, which has no meaning for a program that did not finish.
    ASSERT_TRUE(run.finished);
    ASSERT_EQ(run.exitCode, 0) << run.output.constData();
    const QString back = folder.filePath("back.folioset");
    run = RunProgram(INTERCHANGECONVERTER_PROGRAM, {package, back});
    ASSERT_TRUE(run.finished);
    ASSERT_EQ(run.exitCode, 0) << run.output.constData();
    SavedLesson opened(back);
    texts.ExpectAsBefore(opened);
}
