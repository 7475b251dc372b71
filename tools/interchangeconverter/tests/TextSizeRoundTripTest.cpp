// Text that goes out to the interchange format and comes back keeps its size
// against the shapes of its page: the page is drawn before and after, and
// the text's width is measured against a square's.
#include "ImportFixture.h"

#include "SDGraphicsContext.h"

#include <QImage>

#include <algorithm>

namespace {

// The width of the pixels of one pure colour: red text, a blue square.
int WidthOf(const QImage& image, bool red)
{
    int left = image.width();
    int right = -1;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb c = image.pixel(x, y);
            const int strong = red ? qRed(c) : qBlue(c);
            const int other = std::max(red ? qBlue(c) : qRed(c), qGreen(c));
            if (strong >= 150 && other < 110) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
        }
    return right >= left ? right - left + 1 : 0;
}

// The text's width over the square's on the first page, drawn 800 wide.
double TextToSquare(const boost::shared_ptr<INotePageModel>& page)
{
    QImage image(800, page->GetPageHeight(), QImage::Format_ARGB32);
    image.fill(Qt::white);
    {
        boost::shared_ptr<SDGraphicsContext> context(new SDGraphicsContext(&image));
        page->DrawPage(context, CRect(0, 0, 800, page->GetPageHeight()), nullptr);
    }
    const int square = WidthOf(image, false);
    return square ? double(WidthOf(image, true)) / square : 0.0;
}

} // namespace

TEST(TextSizeRoundTrip, TextComesBackFromTheInterchangeFormatAsLargeAgainstTheSquare)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    LessonBuilder lesson;
    const CFontInfo font(L"Liberation Sans", 0, 24.0f, false, false, false, 0x0000FF);
    lesson.Place(0, CTextHelper::CreateTextAnnotation(L"Measure the width of this line", &font,
                                                      lesson.document->GetTempFileManager(), 800, 400, true));
    lesson.Place(0, "<rect x=\"100\" y=\"300\" width=\"131\" height=\"131\" stroke=\"#0000FF\" fill=\"#0000FF\"/>");
    const double before = TextToSquare(lesson.Model(0));
    ASSERT_GT(before, 2.0);

    const QString package = folder.filePath("sizes.iwb");
    ExportContent(lesson.Save(folder.filePath("sizes.folioset")), package);
    const QString back = folder.filePath("back.folioset");
    CParseIWBFile importer(Path(package), Path(back));
    ASSERT_EQ(importer.ParseZipFile(), 0);
    SavedLesson opened(back);
    ASSERT_TRUE(opened.opened);
    const double after = TextToSquare(opened.document->GetPageListModel()->GetPageModel(opened.Page(0)));
    EXPECT_NEAR(after / before, 1.0, 0.04) << "before " << before << ", after " << after;
}
