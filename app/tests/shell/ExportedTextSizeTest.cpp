// Text keeps its size on every picture of a page the program makes: a page
// with a line of red text and a blue square is shown on the whiteboard, then
// exported to PDF, printed to a file, saved as images and exported as a web
// page, and on each the text's width is measured against the square's.
#include "DocumentOutputTestSupport.h"

#include "AnnotationKinds.h"
#include "FoliosetHTMLExport.h"
#include "FoliosetImageExport.h"
#include "NotePageModel.h"
#include "TextSpansLinux.h"
#include "xmlannotation.h"

#include <QImage>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QRegularExpression>

#include <algorithm>
#include <functional>

namespace {

// Pure colours, so that a sheet's caption and frame never count.
bool reddish(QRgb c)
{
    return qRed(c) >= 150 && qGreen(c) < 110 && qBlue(c) < 110;
}

bool bluish(QRgb c)
{
    return qBlue(c) >= 150 && qRed(c) < 110 && qGreen(c) < 110;
}

int widthOf(const QImage& image, bool (*colour)(QRgb))
{
    int left = image.width();
    int right = -1;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (colour(image.pixel(x, y))) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
    return right >= left ? right - left + 1 : 0;
}

// The height, in points, of the box pdftotext gives the first word `word`
// of a PDF file; 0 when there is none.
double wordHeight(const QString& pdf, const QString& word)
{
    QProcess process;
    process.start("pdftotext", {"-bbox", pdf, "-"});
    process.waitForFinished(60000);
    const QString boxes = QString::fromUtf8(process.readAllStandardOutput());
    const QRegularExpression box("<word xMin=\"[-0-9.]+\" yMin=\"([-0-9.]+)\" xMax=\"[-0-9.]+\" "
                                 "yMax=\"([-0-9.]+)\">" + QRegularExpression::escape(word) + "</word>");
    const QRegularExpressionMatch match = box.match(boxes);
    return match.hasMatch() ? match.captured(2).toDouble() - match.captured(1).toDouble() : 0.0;
}

// The text's width over the square's; 0 when either is missing.
double textToSquare(const QImage& image)
{
    const int square = widthOf(image, bluish);
    return square ? double(widthOf(image, reddish)) / square : 0.0;
}

} // namespace

class ExportedTextSizeTest : public DocumentOutputTest
{
protected:
    void SetUp() override
    {
        DocumentOutputTest::SetUp();
        RegisterBuiltInAnnotationKinds();
        makePages({"Sizes"});
        page = document().GetPageListModel()->GetPageModel(pageOrder()[0]);
        const CFontInfo font(CAtlString(L"Arial"), 0, 24.0f, false, false, false, 0x0000FF);
        place(CTextHelper::CreateTextAnnotation(L"Measure the width of this line", &font,
                                                document().GetTempFileManager(), 800, 400, true));
        CComPtr<IAnnotation4Base> square;
        ASSERT_EQ(S_OK, CXMLAnnotationHelper::CreateAnnotationFromXMLText(
                            "<rect x=\"100\" y=\"300\" width=\"131\" height=\"131\" stroke=\"#0000FF\" "
                            "fill=\"#0000FF\"/>",
                            nullptr, &square, false));
        place(square);
    }

    void TearDown() override
    {
        CMainWindow::setPrintDialogRunnerForTesting(nullptr);
        DocumentOutputTest::TearDown();
    }

    void place(const CComPtr<IAnnotation4Base>& object)
    {
        auto* model = dynamic_cast<CNotePageModel*>(page.get());
        ASSERT_TRUE(model && object);
        ASSERT_EQ(S_OK, model->AddToForeground(model->AddToMasterList(object, true), CNotePageModel::kOnTop));
    }

    QImage firstSheet(const QString& pdf)
    {
        run("pdftoppm", {"-r", "150", "-png", "-singlefile", pdf, work + "/sheet"});
        return QImage(work + "/sheet.png");
    }

    QImage exportedPdf()
    {
        EXPECT_EQ(S_OK, window->exportFoliosetToPDF(work + "/lesson.pdf"));
        return firstSheet(work + "/lesson.pdf");
    }

    QImage printedToFile()
    {
        const QString file = work + "/printed.pdf";
        CMainWindow::setPrintDialogRunnerForTesting([file](QPrintDialog& dialog) {
            dialog.printer()->setOutputFormat(QPrinter::PdfFormat);
            dialog.printer()->setOutputFileName(file);
            return int(QDialog::Accepted);
        });
        window->SlotPrintDocument();
        return firstSheet(file);
    }

    QImage imageFile()
    {
        COrvelFilePathArray files;
        bool exists = false;
        EXPECT_EQ(S_OK, CalcSaveFoliosetToImageFilesList(window->currentDocument(), L".png",
                                                         COrvelDirectoryPath(CAtlString(work)), files, exists,
                                                         L"Lesson"));
        EXPECT_EQ(S_OK, DoSaveFoliosetToImageFiles(window->currentDocument(), files, 1024));
        return QImage(work + "/Lesson_1.png");
    }

    QImage webPagePicture()
    {
        CAtlArray<CAtlString> texts;
        for (int i = 0; i < 8; ++i)
            texts.Add(CAtlString(L"text"));
        EXPECT_EQ(S_OK, SaveFoliosetToHTMLFiles(window->currentDocument(), COrvelFilePath(CAtlString(work + "/web.html")),
                                                COrvelDirectoryPath(CAtlString(HTML_EXPORT_DATA)), texts, false, false,
                                                1033));
        return QImage(work + "/web/" + QString(page->GetXmlId()) + ".png");
    }

    boost::shared_ptr<INotePageModel> page;
};

TEST_F(ExportedTextSizeTest, TextIsAsLargeAgainstTheSquareAsOnTheWhiteboard)
{
    const double onScreen = textToSquare(window->whiteboardView()->grab().toImage());
    ASSERT_GT(onScreen, 2.0) << "the whiteboard shows the text and the square";
    struct Case
    {
        const char* what;
        std::function<QImage()> picture;
    };
    const Case cases[] = {
        {"a PDF export", [this] { return exportedPdf(); }},
        {"printed to a file", [this] { return printedToFile(); }},
        {"an image file", [this] { return imageFile(); }},
        {"the picture of a web page", [this] { return webPagePicture(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QImage picture = c.picture();
        ASSERT_FALSE(picture.isNull());
        EXPECT_NEAR(textToSquare(picture) / onScreen, 1.0, 0.04) << "on screen " << onScreen;
    }
}

// The sheet's caption is set at its own size on paper, as Qt sets that font
// on such a sheet by itself, not grown like the page's text.
TEST_F(ExportedTextSizeTest, ThePdfCaptionIsSetAtItsSizeOnPaper)
{
    ASSERT_EQ(S_OK, window->exportFoliosetToPDF(work + "/lesson.pdf"));
    QPrinter reference(QPrinter::ScreenResolution);
    reference.setOutputFormat(QPrinter::PdfFormat);
    reference.setOutputFileName(work + "/reference.pdf");
    reference.setResolution(72);
    {
        QPainter painter(&reference);
        painter.setFont(QFont("Helvetica", 14));
        painter.drawText(QPointF(100, 100), "Title");
    }
    const double expected = wordHeight(work + "/reference.pdf", "Title");
    ASSERT_GT(expected, 5.0);
    EXPECT_NEAR(wordHeight(work + "/lesson.pdf", "Title") / expected, 1.0, 0.05);
}
