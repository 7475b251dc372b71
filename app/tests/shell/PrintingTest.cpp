/*
 * Drives printing through the main window with a scripted print dialog and inspects the PDF that
 * results. A test makes its pages, queues dialog answers and then triggers printing; the runner
 * records what the dialog offered, applies the next answer to the dialog's printer and accepts or
 * cancels. Sheets are judged by their words, page captions plus a sheet number, and messages to
 * the user are read from the list in shown.
 */
#include "DocumentOutputTestSupport.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QPrintDialog>
#include <QPrinter>

#include <algorithm>

namespace {

// One scripted answer to the dialog. The index in what follows the order of the selector's
// entries, so 0 is plain pages and 3 is six per sheet. A from of 0 means all pages, which is free
// for that use because page numbers start at 1.
struct PrintChoice
{
    QString file;
    int what = 0;
    int from = 0;
    int to = 0;
    int copies = 1;
    bool lastFirst = false;
};

// Distinct single words, so that each caption can be found as one word in the extracted text.
// Seven names are one more than the largest sheet holds, which forces a second sheet.
const QStringList kNames = {"Alpha", "Bravo", "Charlie", "Delta", "Echo", "Foxtrot", "Golf"};

QStringList sorted(QStringList words)
{
    std::sort(words.begin(), words.end());
    return words;
}

} // namespace

class PrintingTest : public DocumentOutputTest
{
protected:
    void TearDown() override
    {
        // The runner captures this fixture, so it has to be removed before the fixture goes away.
        CMainWindow::setPrintDialogRunnerForTesting(nullptr);
        DocumentOutputTest::TearDown();
    }

    // The answers of the print dialog, one per showing; it is cancelled
    // once they run out.
    void answerPrintDialog(const std::vector<PrintChoice>& choices)
    {
        // Held by shared pointer because the runner may be copied: all copies then use up the same
        // queue, and an answer is not given twice.
        auto queue = std::make_shared<std::vector<PrintChoice>>(choices);
        CMainWindow::setPrintDialogRunnerForTesting([this, queue](QPrintDialog& dialog) {
            // Counted before the queue is looked at, so a showing that ends in a cancel counts
            // too.
            ++dialogsShown;
            title = dialog.windowTitle();
            minPage = dialog.minPage();
            maxPage = dialog.maxPage();
            auto* selector = dialog.findChild<QComboBox*>("printWhat");
            entries.clear();
            // Without a selector the list stays empty, and the test fails on comparing entries
            // rather than crashing on a null pointer.
            for (int i = 0; selector && i < selector->count(); ++i)
                entries << selector->itemText(i);
            for (QLabel* label : dialog.findChildren<QLabel*>())
                if (label->text() == "Print what:")
                    labelled = true;
            // Cancelling here also ends a print command that keeps asking again after a refused
            // choice.
            if (queue->empty())
                return int(QDialog::Rejected);
            const PrintChoice choice = queue->front();
            queue->erase(queue->begin());
            QPrinter* printer = dialog.printer();
            // PDF output to a named file needs no printer device and leaves something whose text
            // can be read back.
            printer->setOutputFormat(QPrinter::PdfFormat);
            printer->setOutputFileName(choice.file);
            // Margins as a printer has them: the sheet number goes below
            // the printable area.
            printer->setPageMargins(QMarginsF(15, 15, 15, 15), QPageLayout::Millimeter);
            printer->setPrintRange(choice.from ? QPrinter::PageRange : QPrinter::AllPages);
            if (choice.from)
                printer->setFromTo(choice.from, choice.to);
            printer->setCopyCount(choice.copies);
            printer->setPageOrder(choice.lastFirst ? QPrinter::LastPageFirst : QPrinter::FirstPageFirst);
            if (selector)
                selector->setCurrentIndex(choice.what);
            return int(QDialog::Accepted);
        });
    }

    int dialogsShown = 0;
    QString title;
    int minPage = 0;
    int maxPage = 0;
    QStringList entries;
    bool labelled = false;
};

TEST_F(PrintingTest, TheDialogOffersWhatToPrintAndTheDocumentsPages)
{
    makePages(kNames.mid(0, 3));
    answerPrintDialog({});
    window->SlotPrintDocument();
    EXPECT_EQ(1, dialogsShown);
    EXPECT_EQ(OVAppInfo::applicationName(), title);
    EXPECT_EQ(1, minPage);
    EXPECT_EQ(3, maxPage);
    EXPECT_EQ(QStringList({"Pages", "Handouts - 2 pages/sheet", "Handouts - 4 pages/sheet", "Handouts - 6 pages/sheet"}),
              entries);
    EXPECT_TRUE(labelled);
    EXPECT_TRUE(shown.empty()) << "a cancelled dialog prints nothing and says nothing";
}

// Each case: the pages of the document, the choice made in the dialog and
// the words on every sheet (page captions and the sheet number).
TEST_F(PrintingTest, SheetsHoldTheirPagesCaptionedAndAreNumberedPerCopy)
{
    struct Case
    {
        const char* what;
        int pages;
        PrintChoice choice;
        std::vector<QStringList> sheets;
    };
    // The cases share one output path, which is why the file is deleted before each print.
    const QString file = work + "/printed.pdf";
    auto choice = [&file](int what, int from, int to, int copies, bool lastFirst) {
        PrintChoice c;
        c.file = file;
        c.what = what;
        c.from = from;
        c.to = to;
        c.copies = copies;
        c.lastFirst = lastFirst;
        return c;
    };
    // Numbers follow the order of printing, not the pages: 3 to 5 last first is Echo, Delta,
    // Charlie, so two per sheet puts Echo and Delta on sheet 1 and Charlie on sheet 2. Two copies
    // of three pages come out as complete sets, numbered 1, 2, 3 and again 1, 2, 3.
    const Case cases[] = {
        {"one page as six per sheet", 1, choice(3, 0, 0, 1, false), {{"Alpha", "1"}}},
        {"seven pages as six per sheet", 7, choice(3, 0, 0, 1, false),
         {{"Alpha", "Bravo", "Charlie", "Delta", "Echo", "Foxtrot", "1"}, {"Golf", "2"}}},
        {"pages 3 to 5 last first, two per sheet", 7, choice(1, 3, 5, 1, true),
         {{"Echo", "Delta", "1"}, {"Charlie", "2"}}},
        {"two copies of three pages", 3, choice(0, 0, 0, 2, false),
         {{"Alpha", "1"}, {"Bravo", "2"}, {"Charlie", "3"}, {"Alpha", "1"}, {"Bravo", "2"}, {"Charlie", "3"}}},
        {"four per sheet", 5, choice(2, 0, 0, 1, false),
         {{"Alpha", "Bravo", "Charlie", "Delta", "1"}, {"Echo", "2"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        makePages(kNames.mid(0, c.pages));
        // A PDF left by the previous case could otherwise pass for the output of a print that
        // wrote nothing.
        QFile::remove(file);
        answerPrintDialog({c.choice});
        window->SlotPrintDocument();
        // Stops the test on a wrong sheet count, since the loop below would ask for sheets that do
        // not exist.
        ASSERT_EQ(int(c.sheets.size()), pdfPages(file));
        // Both sides are sorted because text extraction need not follow the reading order; this
        // checks which words share a sheet, not where they stand. The index counts from 0, PDF
        // pages from 1.
        for (size_t sheet = 0; sheet < c.sheets.size(); ++sheet)
            EXPECT_EQ(sorted(c.sheets[sheet]), sorted(pdfWords(file, int(sheet) + 1))) << "sheet " << sheet + 1;
    }
    EXPECT_TRUE(shown.empty());
}

TEST_F(PrintingTest, AHandoutPageSitsInTheTopLeftCellAndTheNumberBelowThePrintableArea)
{
    makePages({"Alpha"});
    const QString file = work + "/handout.pdf";
    PrintChoice six;
    six.file = file;
    six.what = 3;
    answerPrintDialog({six});
    window->SlotPrintDocument();
    ASSERT_EQ(1, pdfPages(file));

    // Word boxes in points from the top left of the sheet.
    const QString boxes = run("pdftotext", {"-bbox", file, "-"});
    // Returns page width, page height, then the word's left, top and bottom edges. The closing tag
    // right after the word makes "1" match as a whole word only. Without a match the captures are
    // empty and convert to 0, so the failure is reported here and the caller still gets five
    // values.
    auto box = [&boxes](const QString& word) {
        const QRegularExpressionMatch m =
            QRegularExpression("<page width=\"([\\d.]+)\" height=\"([\\d.]+)\">[\\s\\S]*<word xMin=\"([\\d.]+)\" "
                               "yMin=\"([\\d.]+)\" xMax=\"[\\d.]+\" yMax=\"([\\d.]+)\">" +
                               word + "</word>")
                .match(boxes);
        EXPECT_TRUE(m.hasMatch()) << word.toStdString();
        return std::vector<double>{m.captured(1).toDouble(), m.captured(2).toDouble(), m.captured(3).toDouble(),
                                   m.captured(4).toDouble(), m.captured(5).toDouble()};
    };
    const std::vector<double> caption = box("Alpha");
    EXPECT_LT(caption[2], caption[0] / 2) << "the caption lies in the left column";
    // Six per sheet on an upright page makes three rows, so a caption belonging to the first row
    // starts within the top third.
    EXPECT_LT(caption[3], caption[1] / 3) << "and under the first row";
    const std::vector<double> number = box("1");
    EXPECT_GT(number[2], caption[0] / 2) << "the sheet number stands at the right";
    EXPECT_GT(number[3], caption[1] * 0.9) << "below the printable area";
}

TEST_F(PrintingTest, AFileInAMissingFolderIsRefusedAndTheDialogShownAgain)
{
    makePages({"Alpha"});
    PrintChoice missing;
    missing.file = work + "/absent/printed.pdf";
    // Just one answer is queued: the first showing names the bad path, the second finds the queue
    // empty and cancels.
    answerPrintDialog({missing});
    window->SlotPrintDocument();
    EXPECT_EQ(2, dialogsShown) << "asked again, then cancelled";
    // Must hold before shown[0] is read below.
    ASSERT_EQ(1u, shown.size());
    EXPECT_EQ(QMessageBox::Critical, shown[0].icon);
    EXPECT_EQ("Could not save the specified file. \nMake sure that the path exists.", shown[0].text);
    EXPECT_FALSE(QFileInfo::exists(missing.file));
    // The refusal must not create the folder on the way.
    EXPECT_FALSE(QFileInfo::exists(work + "/absent"));
}

TEST_F(PrintingTest, ThePrintActionOpensThePrintDialog)
{
    // Set before the action fires, so the scripted runner takes the showing and cancels it at
    // once.
    answerPrintDialog({});
    // The action is found by its visible text. The count of 1 fails both when no action carries it
    // and when two of them each open the dialog.
    for (QAction* action : window->findChildren<QAction*>())
        if (action->text() == "Print...")
            action->trigger();
    EXPECT_EQ(1, dialogsShown);
}
