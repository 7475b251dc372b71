/*
 * Drives the wizard that sets up automatic export, first on its own and then from the window, and
 * checks what the window then writes. The wizard's pages yield a period, a type and a path, which
 * end up as settings of the current document. An export is then started by the timer's slot, by a
 * page change or by a direct call, and writes only if something changed since the last one.
 * Answers to file dialogs and message boxes are queued before the step that opens them, and shown
 * collects the boxes that appeared. Because shown grows through a test, its counts are cumulative
 * unless it is cleared.
 */
#include "DocumentOutputTestSupport.h"

#include "AutoExportData.h"
#include "FoliosetAssessmentXml.h"
#include "FoliosetDocument.h"
#include "IAssessment.h"
#include "IAssessmentManager.h"
#include "Results.h"
#include "namespaces.h"
#include "xmlschema.h"
#include "xpath.h"
#include "TimedSave.h"

#include <QComboBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace {

// Finds the button by its visible label and clicks it as a user would, so the page's own handlers
// run. A label that is not there fails the test, but the failure returns only from this helper and
// the caller goes on.
void choose(QWidget* page, const QString& text)
{
    ASSERT_NE(nullptr, page);
    for (QRadioButton* button : page->findChildren<QRadioButton*>())
        if (button->text() == text) {
            button->click();
            return;
        }
    FAIL() << "no choice " << text.toStdString();
}

// Lets the event loop run until the condition holds; false when it never
// does within a generous bound.
bool eventually(const std::function<bool()>& condition)
{
    QElapsedTimer clock;
    clock.start();
    while (!condition()) {
        // The bound is 20 seconds. The condition is tested before the clock, so one that already
        // holds returns true without running any events.
        if (clock.elapsed() > 20000)
            return false;
        QApplication::processEvents(QEventLoop::AllEvents, 50);
    }
    return true;
}

} // namespace

// The wizard on its own, shown without the window.
class TimedSaveWizardTest : public DocumentOutputTest
{
protected:
    void SetUp() override
    {
        // The base fixture is set up first and torn down last, so the wizard lives entirely within
        // it.
        DocumentOutputTest::SetUp();
        wizard.reset(new TimedSave(nullptr));
        // Shown without a modal loop: the call returns at once and the test itself presses the
        // buttons.
        wizard->show();
    }
    void TearDown() override
    {
        wizard.reset();
        DocumentOutputTest::TearDown();
    }
    // Page 3 with a folder typed in.
    OVExportImgFilesDlg* imagePage(const QString& folder)
    {
        // Goes through the first two pages the way a user does, because the third page is made
        // only on the way to it. The result is null if that page was not reached, so callers check
        // it before use.
        choose(wizard->page1(), "5 minutes");
        wizard->nextButton()->click();
        choose(wizard->page2(), "Image Files");
        wizard->nextButton()->click();
        if (wizard->page3())
            wizard->page3()->folderEdit()->setText(folder);
        return wizard->page3();
    }
    std::unique_ptr<TimedSave> wizard;
};

TEST_F(TimedSaveWizardTest, NotSavingFinishesOnTheFirstPageAndEveryOtherChoiceGoesOn)
{
    EXPECT_EQ(wizard->page1(), wizard->currentPage());
    // The period is in milliseconds, with two special values: -1 for every page change and 0 for
    // not saving at all.
    EXPECT_EQ(-1, wizard->page1()->GetAutoExport_Time()) << "after every page change at first";
    EXPECT_TRUE(wizard->nextButton()->isEnabled());
    EXPECT_FALSE(wizard->finishButton()->isEnabled());
    EXPECT_FALSE(wizard->backButton()->isEnabled());

    // The timed choices are minutes times 60000, so 5 minutes gives 300000.
    const std::pair<QString, int> choices[] = {{"1 minute", 60000},   {"5 minutes", 300000},
                                               {"15 minutes", 900000}, {"30 minutes", 1800000},
                                               {"Every time I move to a different page", -1}};
    for (const auto& c : choices) {
        choose(wizard->page1(), c.first);
        EXPECT_EQ(c.second, wizard->page1()->GetAutoExport_Time());
        EXPECT_TRUE(wizard->nextButton()->isEnabled());
        EXPECT_FALSE(wizard->finishButton()->isEnabled());
    }
    choose(wizard->page1(), "Do not save the document automatically");
    EXPECT_FALSE(wizard->nextButton()->isEnabled());
    // Fatal, because clicking a disabled button does nothing and the wizard would stay open.
    ASSERT_TRUE(wizard->finishButton()->isEnabled());
    wizard->finishButton()->click();
    EXPECT_EQ(QDialog::Accepted, wizard->result());
    EXPECT_EQ(0, wizard->GetAutoExportTime());
}

TEST_F(TimedSaveWizardTest, AFileTypeAsksForItsFileAndACancelledDialogStaysOnPageTwo)
{
    choose(wizard->page1(), "15 minutes");
    wizard->nextButton()->click();
    ASSERT_EQ(wizard->page2(), wizard->currentPage());
    EXPECT_EQ(AEXP_HTML, wizard->page2()->GetAutoExportType()) << "a web page at first";
    choose(wizard->page2(), "PDF");

    // An empty file name plays a cancelled file dialog.
    answerFileDialog(QString());
    wizard->nextButton()->click();
    EXPECT_EQ(wizard->page2(), wizard->currentPage());
    EXPECT_TRUE(wizard->isVisible());

    answerFileDialog(work + "/notes.PDF");
    wizard->nextButton()->click();
    EXPECT_EQ(QDialog::Accepted, wizard->result());
    EXPECT_EQ(900000, wizard->GetAutoExportTime());
    EXPECT_EQ(AEXP_PDF, wizard->GetAutoExportType());
    // The ending in capitals is not taken for the type's own, so .pdf is added after it: notes.PDF
    // becomes notes.PDF.pdf.
    EXPECT_EQ(work + "/notes.PDF.pdf", wizard->GetAutoExportPath());
    // The folder of the chosen file is remembered as the last one browsed.
    EXPECT_EQ(work, OVAppInfo::getLastBrowsedDirectory());
}

TEST_F(TimedSaveWizardTest, GoingBackFromTheImagePageDiscardsIt)
{
    OVExportImgFilesDlg* images = imagePage(work);
    ASSERT_NE(nullptr, images);
    // Moves the type away from its first value, to show that nothing of it survives going back.
    images->SlotImgTypeCombo(3);
    EXPECT_EQ(AEXP_BMP, images->GetImageType());
    // Going back destroys page 3, so images must not be used from here on.
    wizard->backButton()->click();
    EXPECT_EQ(nullptr, wizard->page3());
    EXPECT_EQ(wizard->page2(), wizard->currentPage());
    choose(wizard->page2(), "Time stamped PDFs");
    answerFileDialog(work + "/Lesson");
    wizard->nextButton()->click();
    EXPECT_EQ(QDialog::Accepted, wizard->result());
    // The type now comes from page 2; the BMP chosen on the discarded page plays no part.
    EXPECT_EQ(AEXP_TIMESTAMPED_PDF, wizard->GetAutoExportType());
    EXPECT_EQ(work + "/Lesson.pdf", wizard->GetAutoExportPath());
}

TEST_F(TimedSaveWizardTest, TheImagePageSetsTypeAndWidthFromItsLists)
{
    OVExportImgFilesDlg* images = imagePage(work);
    ASSERT_NE(nullptr, images);
    EXPECT_EQ(AEXP_PNG, images->GetImageType());
    EXPECT_EQ(800, images->GetAutoExportImgWidth());
    EXPECT_TRUE(wizard->finishButton()->isEnabled()) << "a folder is typed in";
    const AEXP_TYPE types[] = {AEXP_PNG, AEXP_JPEG, AEXP_GIF, AEXP_BMP};
    const int widths[] = {200, 400, 800, 1024};
    // The same index is sent to both lists, so round 0 means PNG at 200 and round 3 BMP at 1024.
    for (int i = 0; i < 4; ++i) {
        // This is the signal a combo box sends when the user picks an entry. Emitting it reaches
        // the page's slot without changing the entry the box displays.
        emit images->findChild<QComboBox*>("imageType")->activated(i);
        emit images->findChild<QComboBox*>("imageSize")->activated(i);
        EXPECT_EQ(types[i], images->GetImageType());
        EXPECT_EQ(widths[i], images->GetAutoExportImgWidth());
    }
    images->folderEdit()->clear();
    EXPECT_FALSE(wizard->finishButton()->isEnabled());
    EXPECT_EQ(work, images->GetAutoExport_Path()) << "an emptied field keeps the folder";

    // Called directly, as the Finish button is disabled while the field is empty. The kept folder
    // exists, so no question about making it comes up.
    wizard->accept();
    EXPECT_EQ(QDialog::Accepted, wizard->result());
    // Type and width are those of the last round of the loop.
    EXPECT_EQ(AEXP_BMP, wizard->GetAutoExportType());
    EXPECT_EQ(1024, wizard->GetAutoExportImageWidth());
    EXPECT_EQ(work, wizard->GetAutoExportPath());
}

TEST_F(TimedSaveWizardTest, AMissingFolderIsMadeOnlyOneLevelDeepAndOnlyAfterYes)
{
    const QString created = work + "/pictures";
    ASSERT_NE(nullptr, imagePage(created));
    const QString question = "The target directory does not exist.  Do you want to create it?";

    // Refusing leaves the disk untouched and the wizard open, so the same wizard can be tried
    // again below.
    answers = {"No"};
    wizard->accept();
    ASSERT_EQ(1u, shown.size());
    EXPECT_EQ(question, shown[0].text);
    EXPECT_FALSE(QFileInfo::exists(created));
    EXPECT_NE(QDialog::Accepted, wizard->result());

    // Two levels are missing here, missing and pictures, and only the last one may be made, so the
    // attempt fails even after a Yes.
    wizard->page3()->folderEdit()->setText(work + "/missing/pictures");
    answers = {"Yes"};
    wizard->accept();
    // The count includes the question refused earlier: that one, the new question and then the
    // error, which is why the error is at index 2.
    ASSERT_EQ(3u, shown.size());
    EXPECT_EQ("Unable to create the target directory.", shown[2].text);
    EXPECT_FALSE(QFileInfo::exists(work + "/missing"));

    // Back to the folder refused at first. Its parent exists, so one Yes is enough and the wizard
    // closes.
    wizard->page3()->folderEdit()->setText(created);
    answers = {"Yes"};
    wizard->accept();
    EXPECT_TRUE(QFileInfo(created).isDir());
    EXPECT_EQ(QDialog::Accepted, wizard->result());
    EXPECT_EQ(created, wizard->GetAutoExportPath());
}

TEST_F(TimedSaveWizardTest, AnEmptyFolderIsRefused)
{
    ASSERT_NE(nullptr, imagePage(QString()));
    wizard->accept();
    // A single box: the empty path is refused before the question about creating a folder is
    // reached.
    ASSERT_EQ(1u, shown.size());
    EXPECT_EQ(QMessageBox::Critical, shown[0].icon);
    EXPECT_EQ("The destination Folder cannot be empty.", shown[0].text);
    EXPECT_NE(QDialog::Accepted, wizard->result());
}

// The wizard run from the window, and the automatic export it sets up.
class TimedSaveTest : public DocumentOutputTest
{
protected:
    // Runs the window's wizard with these steps.
    void runWizard(const std::function<void(TimedSave&)>& steps)
    {
        // Queued before the wizard opens and run by its modal event loop, because SlotTimedSave
        // does not return until the wizard is closed.
        QTimer::singleShot(0, [steps] {
            auto* wizard = qobject_cast<TimedSave*>(QApplication::activeModalWidget());
            ASSERT_NE(nullptr, wizard);
            steps(*wizard);
            // If the steps stopped early, for instance at a failed check, the wizard is closed
            // here; otherwise the call that opened it would never return.
            if (wizard->isVisible())
                wizard->reject();
        });
        window->SlotTimedSave();
    }

    // Sets up an export of this type and path on a timer of five minutes.
    void setUpEveryFiveMinutes(const QString& type, const QString& target)
    {
        runWizard([this, type, target](TimedSave& wizard) {
            choose(wizard.page1(), "5 minutes");
            wizard.nextButton()->click();
            choose(wizard.page2(), type);
            // Has to come before the click on Next, which opens the file dialog.
            answerFileDialog(target);
            wizard.nextButton()->click();
        });
    }

    // Sorted by name, so a test can compare the whole list.
    QStringList filesIn(const QString& folder) { return QDir(folder).entryList(QDir::Files, QDir::Name); }
};

TEST_F(TimedSaveTest, AnExportOnATimerWritesOnlyAfterTheDocumentChanged)
{
    const QString target = work + "/lesson.pdf";
    setUpEveryFiveMinutes("PDF", work + "/lesson");
    EXPECT_EQ(AEXP_PDF, document().GetAutoExportType());
    EXPECT_EQ(300000, document().GetAutoExportTime());
    EXPECT_EQ(target, QString(document().GetAutoExportPath().GetFilePathString()));
    ASSERT_TRUE(window->autoExportTimer()->isActive());
    EXPECT_EQ(300000, window->autoExportTimer()->interval());

    // Calls the timer's slot directly instead of waiting five minutes.
    window->SlotAutoExportTimer();
    EXPECT_EQ(1, pdfPages(target)) << "the new settings count as a change";
    // With the file gone, its presence after the next call tells whether that call wrote anything.
    QFile::remove(target);
    window->SlotAutoExportTimer();
    EXPECT_FALSE(QFileInfo::exists(target)) << "nothing changed since";
    change();
    window->SlotAutoExportTimer();
    // The file is back with two pages, so it holds the changed document and not the earlier one.
    EXPECT_EQ(2, pdfPages(target));
    EXPECT_TRUE(shown.empty());

    // Not saving any more stops the timer and turns the export off.
    runWizard([](TimedSave& wizard) {
        choose(wizard.page1(), "Do not save the document automatically");
        wizard.finishButton()->click();
    });
    EXPECT_FALSE(window->autoExportTimer()->isActive());
    EXPECT_EQ(AEXP_NONE, document().GetAutoExportType());
}

TEST_F(TimedSaveTest, TheTimerWritesOnlyTheDocumentItWasSetUpFor)
{
    setUpEveryFiveMinutes("PDF", work + "/first");
    window->SlotNewDocument();
    // The new document gets its settings directly, without the wizard, so the timer still belongs
    // to the first document.
    document().SetAutoExportType(AEXP_PDF);
    document().SetAutoExportPath(COrvelFilePath(CAtlString(work + "/second.pdf")));
    window->SlotAutoExportTimer();
    // Neither file may appear: the current document is not the one the timer was set up for, and
    // that one is no longer current.
    EXPECT_FALSE(QFileInfo::exists(work + "/second.pdf"));
    EXPECT_FALSE(QFileInfo::exists(work + "/first.pdf"));
}

TEST_F(TimedSaveTest, AfterEachPageChangeEveryPageIsWrittenAsAnImage)
{
    makePages({"Alpha", "Bravo"});
    const QString folder = work + "/pictures";
    QDir().mkpath(folder);
    runWizard([folder](TimedSave& wizard) {
        // The first page is left as it is, which means saving after each page change.
        wizard.nextButton()->click();
        choose(wizard.page2(), "Image Files");
        wizard.nextButton()->click();
        ASSERT_NE(nullptr, wizard.page3());
        wizard.page3()->folderEdit()->setText(folder);
        // Entry 1 of the size list is 400 pixels, the width checked on the written image.
        emit wizard.page3()->findChild<QComboBox*>("imageSize")->activated(1);
        wizard.finishButton()->click();
    });
    EXPECT_FALSE(window->autoExportTimer()->isActive()) << "page changes need no timer";
    EXPECT_EQ(AEXP_PNG, document().GetAutoExportType());

    const PAGE_ID current = window->GetCurrentPage();
    // Picks whichever of the two pages is not current, so that the page really changes.
    window->SetCurrentPage(pageOrder()[0] == current ? pageOrder()[1] : pageOrder()[0]);
    const QString name = QString(document().GetFoliosetName());
    const QString first = folder + "/" + name + "_1.png";
    // The images need not be there when SetCurrentPage returns, so the event loop is run until the
    // first one appears.
    ASSERT_TRUE(eventually([&first] { return QFileInfo::exists(first); }));
    EXPECT_EQ(QStringList({name + "_1.png", name + "_2.png"}), filesIn(folder));
    EXPECT_EQ(400, QImage(first).width());
    EXPECT_TRUE(shown.empty());
}

TEST_F(TimedSaveTest, TimeStampedPdfsAreNamedAfterTheTargetAndTheMoment)
{
    document().SetAutoExportType(AEXP_TIMESTAMPED_PDF);
    document().SetAutoExportPath(COrvelFilePath(CAtlString(work + "/Lesson.pdf")));
    window->AutoExport();
    const QStringList files = filesIn(work);
    // Exactly one file: the stamped one is written in place of Lesson.pdf, not beside it.
    ASSERT_EQ(1, files.size());
    // The stamp goes between the target's base name and its ending: month in letters, day, year,
    // then the time to the second.
    EXPECT_TRUE(QRegularExpression("^Lesson\\([A-Z][a-z]+ \\d{1,2}, \\d{4} - \\d{2}:\\d{2}:\\d{2}\\)\\.pdf$")
                    .match(files[0])
                    .hasMatch())
        << files[0].toStdString();
}

TEST_F(TimedSaveTest, TheFirstFailureWarnsOnceAndTurnsTheExportOff)
{
    // A folder with the target's name stands where the file should go, which makes the export
    // fail.
    QDir().mkpath(work + "/taken.pdf");
    document().SetAutoExportType(AEXP_PDF);
    document().SetAutoExportTime(60000);
    document().SetAutoExportPath(COrvelFilePath(CAtlString(work + "/taken.pdf")));
    window->AutoExport();
    ASSERT_EQ(1u, shown.size());
    EXPECT_EQ(QMessageBox::Warning, shown[0].icon);
    EXPECT_EQ("Folioset software encountered a problem with autoexport. \nCheck the path and autoexport settings.",
              shown[0].text);
    EXPECT_EQ(AEXP_NONE, document().GetAutoExportType());
    // Makes another export due, so the unchanged count of boxes shows that the export is really
    // off and not merely idle.
    change();
    window->AutoExport();
    EXPECT_EQ(1u, shown.size());
}

TEST_F(TimedSaveTest, ACopyOfTheDocumentLeavesItsOwnFileLockedAndUnsaved)
{
    answerFileDialog(work + "/lesson");
    ASSERT_TRUE(window->SlotSaveAsDocument());
    // Leaves an unsaved change in the lesson, which the copy must not mark as saved.
    change();
    document().SetAutoExportType(AEXP_DOCUMENT);
    document().SetAutoExportPath(COrvelFilePath(CAtlString(work + "/copy.folioset")));
    window->AutoExport();
    EXPECT_TRUE(shown.empty());
    EXPECT_GT(QFileInfo(work + "/copy.folioset").size(), 0);
    // Another process still cannot lock the lesson's file, so writing the copy did not release the
    // document's hold on it.
    EXPECT_FALSE(lockableFromChild(work + "/lesson.folioset"));
    EXPECT_TRUE(document().IsDirty());
    // The copy does not become the document's file; a later save still goes to the lesson.
    EXPECT_EQ(work + "/lesson.folioset", currentPath());
}

// Answers come in outside the undo history; the timed copy of the lesson
// takes them all the same.
TEST_F(TimedSaveTest, AnswersTakenInClassAreInTheNextTimedCopy)
{
    auto* lesson = dynamic_cast<CFoliosetDocument*>(&document());
    ASSERT_NE(nullptr, lesson);
    // The namespace address is held as 16-bit units; it is converted to UTF-8 so that it can be
    // put into the XML strings below.
    const std::string tallix =
        QString::fromStdU16String(reinterpret_cast<const char16_t*>(
                                      static_cast<const unsigned short*>(Tallix::Namespaces::Uri::Tallix)))
            .toStdString();
    // One assessment, a1, with an empty list of submissions, into which the answers are brought
    // later.
    const std::string gradebook = "<t:gradebook xmlns:t='" + tallix +
                                  "'><t:assessment xml:id='a1'><t:questions/><t:submissions xml:id='submissions.a1'/>"
                                  "</t:assessment></t:gradebook>";
    ASSERT_TRUE(boost::dynamic_pointer_cast<CFoliosetAssessmentXml>(lesson->GetXml())
                    ->loadXmlFromString(Tallix::StringBuffer(gradebook.c_str())));
    const QString copy = work + "/copy.folioset";
    document().SetAutoExportType(AEXP_DOCUMENT);
    document().SetAutoExportPath(COrvelFilePath(CAtlString(copy)));
    // The first export writes the copy and settles what counts as saved. Removing the file and
    // exporting again shows that nothing is due before the answers arrive.
    window->AutoExport();
    ASSERT_TRUE(QFile::remove(copy));
    window->AutoExport();
    ASSERT_FALSE(QFileInfo::exists(copy)) << "nothing changed since";

    // Two submissions, s1 and s2, under the same id as the empty list; they are the two counted at
    // the end.
    const std::string handed = "<t:submissions xmlns:t='" + tallix +
                               "' xml:id='submissions.a1'><t:submission t:studentid='s1'/>"
                               "<t:submission t:studentid='s2'/></t:submissions>";
    boost::shared_ptr<Results> results =
        lesson->GetAssessmentManager()->getAssessment(Tallix::StringBuffer(Tallix::U16(u"a1")))->getResults();
    results->importSubmissions(Tallix::XmlSchema::NewDoc(Tallix::StringBuffer(handed.c_str())));
    results->saveSubmissionXmlMap();
    EXPECT_TRUE(document().IsDirty()) << "the answers are not saved yet";
    window->AutoExport();
    ASSERT_TRUE(QFileInfo::exists(copy)) << "the answers are a change";
    EXPECT_TRUE(shown.empty());

    // The copy is opened as a separate document, so the count is taken from the file and not from
    // the lesson in memory.
    boost::shared_ptr<CFoliosetDocument> opened = CreateFoliosetDocument(L"Untitled", nullptr, L" ", L"", L"", -1);
    ASSERT_EQ(S_OK, opened->OpenFile(COrvelFilePath(CAtlString(copy)), nullptr, false));
    const Tallix::XPathExpression recorded(opened->GetXml()->getMultiAssessmentXmlDoc(),
                                           Tallix::U16(u"//tallix:submissions/tallix:submission"),
                                           Tallix::XPathVariables::Empty, Tallix::Namespaces::Defaults);
    EXPECT_EQ(2, recorded.Count);
}

TEST_F(TimedSaveTest, AStoredTargetOfAnOpenedFileIsKeptOnlyWhenTheUserAgrees)
{
    document().SetAutoExportType(AEXP_PDF);
    document().SetAutoExportTime(-1);
    document().SetAutoExportPath(COrvelFilePath(CAtlString(work + "/elsewhere.pdf")));
    // The export settings are stored with the document, so the saved file carries the target to
    // the next time it is opened.
    const QString lesson = saveFixture("timed.folioset");
    for (const QString& answer : {QString("No"), QString("Yes")}) {
        SCOPED_TRACE(answer.toStdString());
        // Starts each round from a new document, so the settings seen afterwards come from opening
        // the file.
        window->SlotNewDocument();
        // Cleared so that exactly one box, the question, is counted in each round.
        shown.clear();
        answers = {answer};
        ASSERT_TRUE(window->OpenDocument(lesson));
        ASSERT_EQ(1u, shown.size());
        EXPECT_EQ(QMessageBox::Question, shown[0].icon);
        EXPECT_TRUE(shown[0].text.contains(work + "/elsewhere.pdf")) << shown[0].text.toStdString();
        EXPECT_EQ(answer == "Yes" ? AEXP_PDF : AEXP_NONE, document().GetAutoExportType());
    }
}

// The copy is due while the teacher's save is under way (its progress lets
// the timer in): it waits for the save, then is written, and stays on.
TEST_F(TimedSaveTest, ACopyDueDuringASaveIsWrittenOnceTheSaveIsDone)
{
    change();
    const QString copy = work + "/copy.folioset";
    document().SetAutoExportType(AEXP_DOCUMENT);
    document().SetAutoExportPath(COrvelFilePath(CAtlString(copy)));
    bool ranDuringSave = false;
    bool writtenDuringSave = false;
    // Runs when the save started below processes events. The captured locals are still alive then,
    // and the window as context object cancels the timer if the window goes first.
    QTimer::singleShot(0, window.get(), [&] {
        // A busy cursor is taken as the sign that the save is still running.
        ranDuringSave = QApplication::overrideCursor() != nullptr;
        window->doAutoExport();
        writtenDuringSave = QFileInfo::exists(copy);
    });
    saveFixture("lesson.folioset");
    // Fatal, because if the timer had come outside the save, the remaining checks would prove
    // nothing about waiting.
    ASSERT_TRUE(ranDuringSave) << "the timer came during the save";
    EXPECT_FALSE(writtenDuringSave);
    // The postponed copy is written from the event loop, so a few rounds are run, stopping as soon
    // as the file is there.
    for (int i = 0; i < 20 && !QFileInfo::exists(copy); ++i)
        QApplication::processEvents();
    EXPECT_GT(QFileInfo(copy).size(), 0);
    EXPECT_TRUE(shown.empty()) << (shown.empty() ? std::string() : shown.front().text.toStdString());
    // Having to wait is not a failure: a failed export would have shown a warning and set the type
    // to AEXP_NONE.
    EXPECT_EQ(AEXP_DOCUMENT, document().GetAutoExportType());
}
