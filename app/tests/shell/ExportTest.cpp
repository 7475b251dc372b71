/*
 * Runs the window's PDF, image, web and CFF exports and checks the files they leave and the
 * messages they show. A dialog's answer is queued before the slot that opens the dialog is called,
 * since it has to be in place when the dialog appears. Messages gather in shown over a whole test,
 * so its counts are cumulative. Two derived fixtures prepare what their exports need: one renews
 * the viewer's support files in the installation folder, the other puts a shell script in the
 * converter's place.
 */
#include "DocumentOutputTestSupport.h"

#include "ExportToImagesDialog.h"
#include "FoliosetHTMLExport.h"
#include "SVGViewerExport.h"

#include <QComboBox>
#include <QDirIterator>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QXmlStreamReader>

namespace {

// Shared by the PDF and image exports. The web export words its failure slightly differently, with
// a line break after the first sentence, so its test spells the text out.
const QString kCannotExport =
    "Unable to export the file you selected. Make sure you have permission to save to that folder.";

// A file that cannot be opened reads as an empty string, so a missing output shows up as a failed
// text comparison.
QString readAll(const QString& path)
{
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    return QString::fromUtf8(file.readAll());
}

// Turns each run of whitespace, line breaks included, into one space, so a caption is found even
// where the text extraction wrapped or padded it.
QString normalised(QString text)
{
    return text.replace(QRegularExpression("\\s+"), " ");
}

// Copies a folder tree.
void copyTree(const QString& from, const QString& to)
{
    // Only files are visited, so an empty folder is not copied; the parents of each file are made
    // on the way.
    QDirIterator it(from, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = it.next();
        // The rest of the path keeps its leading slash: with from "/a", the file "/a/Data/x.js"
        // gives "/Data/x.js". This needs a from without a trailing slash.
        const QString target = to + file.mid(from.size());
        QDir().mkpath(QFileInfo(target).path());
        // QFile::copy refuses to overwrite, so an existing target has to go first.
        QFile::remove(target);
        QFile::copy(file, target);
    }
}

} // namespace

class ExportTest : public DocumentOutputTest
{
protected:
    // The next image dialog takes these answers and presses "Save", or
    // "Cancel" for an empty type.
    void answerImageDialog(const QString& name, const QString& type, int size)
    {
        // The zero timer fires once an event loop runs, which is the dialog's own modal loop. The
        // call must therefore come before the slot that opens the dialog, and the answers are
        // captured by value because this function has returned by then.
        QTimer::singleShot(0, [name, type, size] {
            auto* dialog = qobject_cast<ExportToImagesDialog*>(QApplication::activeModalWidget());
            // A failed assertion here leaves only the lambda, not the test that queued it.
            ASSERT_NE(nullptr, dialog);
            const QList<QComboBox*> combos = dialog->findChildren<QComboBox*>();
            for (QComboBox* combo : combos) {
                // The boxes are told apart by content: the type box offers "JPEG", the size box
                // has exactly four entries. Adding a fifth size would leave the size unset without
                // any error here.
                if (combo->findText("JPEG") >= 0)
                    combo->setCurrentText(type);
                else if (combo->count() == 4)
                    combo->setCurrentIndex(size);
            }
            dialog->findChild<QLineEdit*>()->setText(name);
            for (QPushButton* button : dialog->findChildren<QPushButton*>())
                if (button->text() == (type.isEmpty() ? "Cancel" : "Save"))
                    button->click();
            // A refused Save leaves the dialog open: cancel it.
            if (dialog->isVisible())
                dialog->reject();
        });
    }

    // Sorted by name so that the result can be compared with a whole list; a folder that does not
    // exist gives an empty list.
    QStringList filesIn(const QString& folder)
    {
        return QDir(folder).entryList(QDir::Files, QDir::Name);
    }
};

TEST_F(ExportTest, APdfHoldsOneLandscapeA4PagePerPageCaptionedWithItsNumber)
{
    makePages({"Alpha", "Bravo", "Charlie"});
    const QString file = work + "/lesson.pdf";
    ASSERT_EQ(S_OK, window->exportFoliosetToPDF(file));
    ASSERT_EQ(3, pdfPages(file));
    const QString size = pdfPageSize(file);
    // For a size such as "842 x 595 pts (A4)", splitting at the spaces puts the width at index 0
    // and the height at index 2. The length assertion below guards those two accesses.
    const QStringList sides = size.split(' ');
    EXPECT_TRUE(size.endsWith("(A4)")) << size.toStdString();
    ASSERT_GE(sides.size(), 3);
    EXPECT_GT(sides[0].toDouble(), sides[2].toDouble()) << "landscape";
    const QString text = normalised(pdfText(file));
    EXPECT_TRUE(text.contains("Title : Alpha (Page 1 of 3)")) << text.toStdString();
    EXPECT_TRUE(text.contains("Title : Bravo (Page 2 of 3)"));
    EXPECT_TRUE(text.contains("Title : Charlie (Page 3 of 3)"));
}

TEST_F(ExportTest, APdfThatCannotBeWrittenFailsEvenWithOnePage)
{
    // Before any page break: the painter cannot open the file.
    QDir().mkpath(work + "/taken.pdf");
    // The value is E_FAIL. The cast is needed because the literal is too large for a signed 32-bit
    // HRESULT.
    EXPECT_EQ(static_cast<HRESULT>(0x80004005L), window->exportFoliosetToPDF(work + "/taken.pdf"));

    // The name is given without its extension; the slot appends ".pdf" and so runs into the folder
    // made above.
    answerFileDialog(work + "/taken");
    window->SlotOnFileExportPDF();
    ASSERT_EQ(1u, shown.size());
    EXPECT_EQ(QMessageBox::Critical, shown[0].icon);
    EXPECT_EQ(kCannotExport, shown[0].text);
    // A failed export must not be remembered as the last browsed folder.
    EXPECT_NE(work, OVAppInfo::getLastBrowsedDirectory());
}

TEST_F(ExportTest, ThePdfExtensionIsAddedUnlessTheNameEndsInItExactly)
{
    // The comparison is case-sensitive: "notes.PDF" does not count as having the extension and
    // gets a second one.
    const std::pair<QString, QString> cases[] = {
        {"notes", "notes.pdf"}, {"notes.PDF", "notes.PDF.pdf"}, {"exact.pdf", "exact.pdf"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.first.toStdString());
        answerFileDialog(work + "/" + c.first);
        window->SlotOnFileExportPDF();
        EXPECT_EQ(1, pdfPages(work + "/" + c.second));
    }
    EXPECT_TRUE(shown.empty());
    EXPECT_EQ(work, OVAppInfo::getLastBrowsedDirectory());

    answerFileDialog(QString());
    window->SlotOnFileExportPDF();
    EXPECT_TRUE(shown.empty()) << "a cancelled export says nothing";
}

TEST_F(ExportTest, ImagesAreNamedAfterTheBaseNameAndTheirPageNumbers)
{
    makePages({"Alpha", "Bravo"});
    const QString folder = work + "/pictures";
    // The image dialog is given only a file name; the pictures go to the last browsed folder,
    // which the export creates if needed.
    OVAppInfo::updateLastBrowsedDirectory(folder);
    struct Case
    {
        QString name, type;
        QStringList files;
    };
    // An extension is dropped from the name only when it matches the chosen type. "Lesson.png"
    // saved as PNG gives "Lesson_1.png", but saved as JPEG it keeps ".png" as part of the base
    // name.
    const Case cases[] = {
        {"Lesson.png", "PNG", {"Lesson_1.png", "Lesson_2.png"}},
        {"Lesson.png", "JPEG", {"Lesson.png_1.jpeg", "Lesson.png_2.jpeg"}},
        {"Slides", "BMP", {"Slides_1.bmp", "Slides_2.bmp"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE((c.name + " as " + c.type).toStdString());
        // Starting without the folder keeps one case's pictures out of the next case's list and
        // avoids the overwrite question.
        QDir(folder).removeRecursively();
        answerImageDialog(c.name, c.type, 3);
        window->SlotOnFileExportImage();
        EXPECT_EQ(c.files, filesIn(folder));
        const int height = document().GetPageListModel()->GetPageModel(pageOrder()[0])->GetPageHeight();
        // Size index 3 is 1024 pixels wide and the height keeps the proportions of a page 800
        // units wide: a page height of 600 gives 768. Multiplying before dividing matters in
        // integers, as 600 / 800 would be 0. A picture that cannot be decoded has size 0 by 0 and
        // fails too.
        EXPECT_EQ(QSize(1024, 1024 * height / 800), QImage(folder + "/" + c.files[0]).size());
    }
    EXPECT_TRUE(shown.empty());
}

TEST_F(ExportTest, ExistingImagesAreReplacedOnlyAfterOverwrite)
{
    const QString folder = work + "/pictures";
    OVAppInfo::updateLastBrowsedDirectory(folder);
    // The width reveals which export wrote the file: index 0 gives 200 pixels, index 1 gives 400.
    // After "Cancel" it must still be 200, after "Overwrite" 400.
    answerImageDialog("Lesson", "PNG", 0);
    window->SlotOnFileExportImage();
    ASSERT_EQ(QSize(200, 200 * document().GetPageListModel()->GetPageModel(pageOrder()[0])->GetPageHeight() / 800),
              QImage(folder + "/Lesson_1.png").size());

    answers = {"Cancel"};
    answerImageDialog("Lesson", "PNG", 1);
    window->SlotOnFileExportImage();
    ASSERT_EQ(1u, shown.size());
    EXPECT_EQ("Some of the files you are exporting already exist. \nWould you like to overwrite them?", shown[0].text);
    EXPECT_EQ(200, QImage(folder + "/Lesson_1.png").width()) << "Cancel wrote nothing";

    answers = {"Overwrite"};
    answerImageDialog("Lesson", "PNG", 1);
    window->SlotOnFileExportImage();
    EXPECT_EQ(400, QImage(folder + "/Lesson_1.png").width());
}

TEST_F(ExportTest, TheImageDialogWantsANameAndAFolderThatCanBeMade)
{
    answerImageDialog("", "PNG", 2);
    window->SlotOnFileExportImage();
    ASSERT_EQ(1u, shown.size());
    EXPECT_EQ("Please specify a file name to save to.", shown[0].text);

    // A folder below a file cannot be made.
    QFile(work + "/plain").open(QIODevice::WriteOnly);
    // The temporary QFile above has created an empty file and closed it again, so "plain" cannot
    // serve as a parent folder.
    OVAppInfo::updateLastBrowsedDirectory(work + "/plain/pictures");
    answerImageDialog("Lesson", "PNG", 2);
    window->SlotOnFileExportImage();
    ASSERT_EQ(2u, shown.size());
    EXPECT_EQ(kCannotExport, shown[1].text);

    // The empty type presses "Cancel"; the count staying at 2 shows that no message was added.
    answerImageDialog("Lesson", "", 2);
    window->SlotOnFileExportImage();
    EXPECT_EQ(2u, shown.size()) << "Cancel ends the export silently";
}

// Gives each test a fresh copy of the viewer's support files where the application looks for them,
// so a test may delete one without affecting the others.
class WebExportTest : public ExportTest
{
protected:
    void SetUp() override
    {
        ExportTest::SetUp();
        resources = AppTestEnvironment::installFolder() + "/resources/HTMLExport";
        // Clears what an interrupted run may have left, as copying alone would not remove extra
        // files.
        QDir(resources).removeRecursively();
        copyTree(HTML_EXPORT_DATA, resources);
    }
    void TearDown() override
    {
        QDir(resources).removeRecursively();
        ExportTest::TearDown();
    }
    QString resources;
};

TEST_F(WebExportTest, APageBesideAFolderWithTheViewerPicturesAndSupportFiles)
{
    // The second name needs escaping in XML. The third has 21 characters and is expected in the
    // viewer cut to its first 20, followed by "...".
    makePages({"Alpha", "A <b> & 'c'", "A name of twenty-ones"});
    answerFileDialog(work + "/Lesson");
    window->SlotOnFileExportWeb();
    EXPECT_TRUE(shown.empty());
    EXPECT_EQ(work, OVAppInfo::getLastBrowsedDirectory());

    const QString html = readAll(work + "/Lesson.html");
    EXPECT_TRUE(html.contains("src=\"Lesson/Lesson.svg\"")) << html.toStdString();
    EXPECT_TRUE(html.contains("<script language=\"JavaScript\" src=\"Lesson/svgcheck.js\"></script >"));

    const QString folder = work + "/Lesson";
    // Only files directly in the folder are compared; the images subfolder is counted separately
    // below.
    QStringList expected = {"Lesson.svg", "svgcheck.js", "svgcheck.vbs"};
    for (size_t i = 0; i < pageOrder().GetCount(); ++i) {
        boost::shared_ptr<INotePageModel> page = document().GetPageListModel()->GetPageModel(pageOrder()[i]);
        const QString picture = QString(page->GetXmlId()) + ".png";
        expected << picture;
        EXPECT_EQ(QSize(1024, 1024 * page->GetPageHeight() / 800), QImage(folder + "/" + picture).size());
    }
    expected.sort();
    EXPECT_EQ(expected, filesIn(folder));
    EXPECT_EQ(9, filesIn(folder + "/images").size());

    const QString svg = readAll(folder + "/Lesson.svg");
    QXmlStreamReader reader(svg);
    // The reader also reports its end at the first error, so the loop stops on malformed XML and
    // the check below reports it.
    while (!reader.atEnd())
        reader.readNext();
    EXPECT_FALSE(reader.hasError()) << reader.errorString().toStdString();
    for (const char* part : {"id=\"pagegrp1\"", "id=\"pagegrp3\"", "var gNumPages = 3;", "var gNumAttachments = 0;",
                             "var gNavBarNormalX = 634;", "var gNavBarSep1X = 729;", "var gNavBarSlideX = 750;",
                             "var gNavBarSep2X = 889;", "var gNavBarAttachmentsX = 910;", "function init(evt)",
                             "<text>Page 2: A &lt;b&gt; &amp; &apos;c&apos;</text>", "<text>A name of twenty-one...</text>",
                             "<text>Alpha</text>"})
        EXPECT_TRUE(svg.contains(part)) << part;
    EXPECT_FALSE(svg.contains("id=\"attachmentsviewtext\"")) << "no attachments, no attachments view";
}

TEST_F(WebExportTest, AMissingSupportFileFailsTheExportAndTakesTheViewerAway)
{
    // Only this one file is missing, so the export fails partway, after svgcheck.js has been
    // copied.
    QFile::remove(resources + "/Data/svgcheck.vbs");
    answerFileDialog(work + "/Lesson");
    window->SlotOnFileExportWeb();
    ASSERT_EQ(1u, shown.size());
    EXPECT_EQ("Unable to export the file you selected. \nMake sure you have permission to save to that folder.",
              shown[0].text);
    EXPECT_FALSE(QFileInfo::exists(work + "/Lesson/Lesson.svg"));
    EXPECT_FALSE(QFileInfo::exists(work + "/Lesson.html"));
    EXPECT_TRUE(QFileInfo::exists(work + "/Lesson/svgcheck.js")) << "what was copied stays";
}

TEST_F(WebExportTest, TheInterfaceLanguageChoosesTheViewersFonts)
{
    const COrvelDirectoryPath data{CAtlString(resources)};
    const CAtlArray<CAtlString> texts;
    auto exportIn = [&](unsigned long language) {
        return SaveFoliosetToHTMLFiles(window->currentDocument(), COrvelFilePath(CAtlString(work + "/L.html")), data,
                                       texts, false, false, language);
    };
    // The numbers are Windows language identifiers, 1041 for Japanese and 1033 for US English. The
    // export leaves its choice in globals, so running English second also proves that the Japanese
    // values are replaced.
    ASSERT_EQ(S_OK, exportIn(1041));
    EXPECT_STREQ("MS PGothic", csExportFont_G.GetString());
    EXPECT_FLOAT_EQ(4.5f, fExportFontFactor_G);
    EXPECT_TRUE(readAll(work + "/L/L.svg").contains("font-family=\"MS PGothic\""));
    ASSERT_EQ(S_OK, exportIn(1033));
    EXPECT_STREQ("Arial", csExportFont_G.GetString());
    EXPECT_STREQ("Courier New", csExportFixedWidthFont_G.GetString());
    EXPECT_FLOAT_EQ(7.3f, fExportFontFactor_G);
}

class CffExportTest : public ExportTest
{
protected:
    // The fake converter notes its source and whether it was there.
    void SetUp() override
    {
        ExportTest::SetUp();
        // The script receives the source as its first argument and the target as its second. It
        // copies only if the source exists at that moment, so a target file proves that the source
        // was there during the conversion.
        makeConverter("interchangeconverter",
                      "echo \"$1\" > '" + work + "/source.txt'; test -f \"$1\" && cp \"$1\" \"$2\"");
    }
    // Trimming removes the newline that echo adds. Each conversion overwrites the note, so this is
    // the latest source.
    QString convertedFrom() { return readAll(work + "/source.txt").trimmed(); }
};

TEST_F(CffExportTest, AnUnchangedSavedDocumentIsConvertedFromItsOwnFile)
{
    answerFileDialog(work + "/lesson");
    ASSERT_TRUE(window->SlotSaveAsDocument());
    answerFileDialog(work + "/board");
    window->SlotOnFileExportCFF();
    EXPECT_EQ(work + "/lesson.folioset", convertedFrom());
    EXPECT_TRUE(QFileInfo::exists(work + "/board.iwb"));
    EXPECT_EQ(1, view.committed);
    EXPECT_TRUE(shown.empty());
}

TEST_F(CffExportTest, AChangedOrUnsavedDocumentIsConvertedFromACopyThatIsRemovedAfterwards)
{
    const QString copy = QString(document().GetWorkingDirectory().GetDirectoryPathString()) + "/tempIWB.folioset";
    // Never saved: its own file holds nothing yet.
    answerFileDialog(work + "/fresh");
    window->SlotOnFileExportCFF();
    EXPECT_EQ(copy, convertedFrom());
    EXPECT_TRUE(QFileInfo::exists(work + "/fresh.iwb"));
    EXPECT_FALSE(QFileInfo::exists(copy));

    answerFileDialog(work + "/lesson");
    ASSERT_TRUE(window->SlotSaveAsDocument());
    // Changing the document after saving makes its own file out of date, which forces the export
    // to use a copy again.
    change();
    answerFileDialog(work + "/changed");
    window->SlotOnFileExportCFF();
    EXPECT_EQ(copy, convertedFrom());
    EXPECT_TRUE(QFileInfo::exists(work + "/changed.iwb"));
    EXPECT_FALSE(QFileInfo::exists(copy));
    EXPECT_FALSE(lockableFromChild(work + "/lesson.folioset")) << "the document's own file stays locked";
    EXPECT_TRUE(document().IsDirty()) << "a copy does not save the document";
    EXPECT_EQ(work + "/lesson.folioset", currentPath());

    // A failing converter is reported by the converter runner alone.
    EXPECT_TRUE(shown.empty());
    // Replaces the working converter. No message has been shown so far, so a count of 1 afterwards
    // rules out a second one from the export itself.
    makeConverter("interchangeconverter", "exit 3");
    answerFileDialog(work + "/failing");
    window->SlotOnFileExportCFF();
    EXPECT_FALSE(QFileInfo::exists(work + "/failing.iwb"));
    ASSERT_EQ(1u, shown.size());
    EXPECT_TRUE(shown[0].text.startsWith("Folioset was unable to convert some files.")) << shown[0].text.toStdString();
}
