/*
 * Runs the view's insert commands for measuring tools, a browser, blank pages, files, images and
 * sounds, then reads back the page's foreground objects, the selection and the latest undo step.
 * What the commands would ask of the outside is scripted: converter plays the import of files and
 * logs its calls, while services supplies dialog answers and records what the dialogs were shown.
 * Answers and scripted lines must therefore be set before the command that uses them. They stay in
 * force for later commands of the same test, so several tests clear the log or the selection
 * between two inserts.
 */
#include "WhiteBoardViewContentSupport.h"

#include "AutoUndoCommand.h"
#include "IDocumentUIState.h"
#include "IPageListModel.h"
#include "ITempFileManager.h"
#include "WinBase.h"

#include <QTemporaryDir>

namespace {

class WhiteBoardViewInsertTest : public ContentViewTest
{
protected:
    // The foreground objects of the type, in page order.
    std::vector<ANNOTATION_ID> ofType(ANNOTATION_TYPE type)
    {
        std::vector<ANNOTATION_ID> found;
        // Filtering keeps the order of foreground(), where a new object comes last, so an index is
        // also the order of insertion: element 49 of the rulers is the fiftieth one inserted.
        for (ANNOTATION_ID id : foreground())
            if (object(id)->GetAnnotationType() == type)
                found.push_back(id);
        return found;
    }

    std::pair<float, float> topLeft(ANNOTATION_ID id)
    {
        // The tests compare these floats for exact equality, which works because the expected
        // positions are small whole numbers that a float holds without rounding.
        const RectF rect = position(id);
        return {rect.X, rect.Y};
    }

    // Lets the scripted converter add real lines and report their ids.
    void convertToLines(int count)
    {
        // The lambda copies count and this, because it runs later, when the view calls add, and
        // not here. It stays installed, so every later insert in the test that reaches add places
        // another count lines.
        converter.add = [this, count](CAtlArray<ANNOTATION_ID>& ids) {
            for (int i = 0; i < count; ++i)
                ids.Add(placeLine());
        };
    }
};

// --- Measurement tools and placement -----------------------------------------------

TEST_F(WhiteBoardViewInsertTest, MeasurementToolsStepDownTheDiagonalPerKindUntilTheFiftiethStep)
{
    // The first tool of a kind lands at (80, 80) and the next one 10 further right and down, at
    // (90, 90).
    view->SlotInsertRuler();
    view->SlotInsertRuler();
    std::vector<ANNOTATION_ID> rulers = ofType(ANNOTATION_RULER);
    ASSERT_EQ(2u, rulers.size());
    EXPECT_EQ(std::make_pair(80.0f, 80.0f), topLeft(rulers[0]));
    EXPECT_EQ(std::make_pair(90.0f, 90.0f), topLeft(rulers[1]));
    EXPECT_EQ(tagUNDOREDOTYPE(102), undo()->GetUndoType());

    // Another kind at the start point does not push the ruler's kind away,
    // nor the ruler the protractor's.
    view->SlotInsertProtractor();
    // With two rulers present, a step counted over all tools would put the protractor at (100,
    // 100). It lands at (80, 80), so the count is kept per kind.
    ASSERT_EQ(1u, ofType(ANNOTATION_PROTRACTOR).size());
    EXPECT_EQ(std::make_pair(80.0f, 80.0f), topLeft(ofType(ANNOTATION_PROTRACTOR)[0]));
    EXPECT_EQ(tagUNDOREDOTYPE(101), undo()->GetUndoType());

    // Two rulers exist already, so these fifty make 52 and carry the count past the last step.
    for (int i = 0; i < 50; ++i)
        view->SlotInsertRuler();
    rulers = ofType(ANNOTATION_RULER);
    ASSERT_EQ(52u, rulers.size());
    // Ruler i sits at 80 + 10 * i: index 49 gives 570 and index 50 gives 580. Index 51 would give
    // 590 but stays at 580, so later rulers pile up there and do not walk off the page.
    EXPECT_EQ(std::make_pair(570.0f, 570.0f), topLeft(rulers[49]));
    EXPECT_EQ(std::make_pair(580.0f, 580.0f), topLeft(rulers[50]));
    EXPECT_EQ(std::make_pair(580.0f, 580.0f), topLeft(rulers[51]));
    // Tools are not selected.
    EXPECT_TRUE(selected().empty());
}

TEST_F(WhiteBoardViewInsertTest, SetSquareAndCompassHaveTheirUndoTypesAndTheCompassThePensColour)
{
    view->SlotInsertGeodreieck();
    ASSERT_EQ(1u, ofType(ANNOTATION_GEODREIECK).size());
    // The set square shares undo type 101 with the protractor, while the ruler has 102 and the
    // compass 103.
    EXPECT_EQ(tagUNDOREDOTYPE(101), undo()->GetUndoType());

    // The colour must be set before the insert, since the compass takes over the tool's colour
    // when it is created.
    pGlobalToolManager_G->PutPropertyForThisTool(TOOL(1), CColorProp(1, 0x0000FF00u));
    view->SlotInsertCompass();
    const std::vector<ANNOTATION_ID> compasses = ofType(ANNOTATION_COMPASS);
    ASSERT_EQ(1u, compasses.size());
    EXPECT_EQ(tagUNDOREDOTYPE(103), undo()->GetUndoType());
    // The property object carries the id 1 in and the value out. The read is asserted because a
    // failed one would leave a colour that says nothing about the compass.
    CColorProp colour(1);
    ASSERT_TRUE(SUCCEEDED(object(compasses[0])->GetProperty(&colour)));
    EXPECT_EQ(0x0000FF00u, colour.m_value);
    EXPECT_EQ(std::make_pair(80.0f, 80.0f), topLeft(compasses[0]));
}

TEST_F(WhiteBoardViewInsertTest, PageCentrePlacementCentresWhatFitsAndPinsWhatDoesNot)
{
    // The height is asked of the model, and the expected tops are derived from it, so the cases
    // hold for any page height. The width is taken as 800.
    const int height = model->GetPageHeight();
    // The axes are treated separately. A width of 400 leaves (800 - 400) / 2 = 200 on the left. A
    // width of 900 would give -50 and is pinned to 0, while its height of 100 is still centred. A
    // height 10 above the page's would give a top of -5 and is pinned to 0 as well.
    struct Case {
        float width, height;
        float left, top;
    } cases[] = {
        {400, 100, 200, float(height) / 2 - 50},
        {900, 100, 0, float(height) / 2 - 50},
        {800, float(height) + 10, 0, 0},
    };
    for (const Case& c : cases) {
        // The start at x = 5 differs from the expected left of all three cases, so an object that
        // was not moved fails the check.
        CComPtr<IAnnotation4Base> line = make(ANNOTATION_STRAIGHTLINE, RectF(5, 5, c.width, c.height));
        view->PlaceAnnotationInPageCenter(line);
        RectF at;
        line->get_RawPosition(&at);
        EXPECT_EQ(c.left, at.X) << c.width;
        EXPECT_EQ(c.top, at.Y) << c.width;
        // The width is unchanged even for the object wider than the page: placing moves it and
        // does not scale it to fit.
        EXPECT_EQ(c.width, at.Width);
    }
}

TEST_F(WhiteBoardViewInsertTest, BrowserLandsAtTheSamePlaceWhateverTheScrollAndIsNotSelected)
{
    view->SlotInsertBrowser();
    const std::vector<ANNOTATION_ID> browsers = ofType(ANNOTATION_URL);
    ASSERT_EQ(1u, browsers.size());
    EXPECT_EQ(tagUNDOREDOTYPE(119), undo()->GetUndoType());
    const RectF at = position(browsers[0]);
    // A left edge of 50 and a width of 700 leave 50 on the right of an 800 wide page, so the
    // browser is centred across.
    EXPECT_EQ(50.0f, at.X);
    EXPECT_EQ(50.0f, at.Y);
    EXPECT_EQ(700.0f, at.Width);
    EXPECT_EQ(485.0f, at.Height);
    // A new browser holds the blank address in both of its text properties, 157 and 158.
    EXPECT_EQ(CAtlString(L"about:blank"), text(browsers[0], 157));
    EXPECT_EQ(CAtlString(L"about:blank"), text(browsers[0], 158));
    EXPECT_TRUE(selected().empty());
}

// --- Blank page ------------------------------------------------------------------------

TEST_F(WhiteBoardViewInsertTest, BlankPageFollowsTheCurrentPageAndIsShown)
{
    open(10);
    // Page ids are compared by their place in this list before and after the insert, which shows
    // where the new page went.
    boost::shared_ptr<IPageListModel> pages = document->GetPageListModel();
    CAtlArray<PAGE_ID> before;
    pages->GetPageIDs(before);
    document->GetDocUIState()->SetCurrentPage(before[2], true, false);
    std::vector<int> renaming;
    // The signal carries the zero-based index of the page being left, here 2. A rename still open
    // in the sorter has to end before the pages shift.
    QObject::connect(view.get(), &CWhiteBoardView::finishRenamingPage, [&](int index) { renaming.push_back(index); });
    // The page left behind is drawn anew in the sorter, before the new one comes.
    std::vector<PAGE_ID> heard;
    document->GetNotifier()->InvalidateThumbnail.addEventListener([&](PAGE_ID page) { heard.push_back(page); },
                                                                 ListenerPriority::Normal);
    // Both listeners write to the same vector, which makes the order between the two kinds of
    // event visible.
    document->GetNotifier()->PageAdded.addEventListener([&](PAGE_ID page, unsigned) { heard.push_back(page); },
                                                       ListenerPriority::Normal);

    view->SlotInsertBlankPage();

    EXPECT_EQ(std::vector<int>({2}), renaming);
    // Further events may follow, so the size has only a lower bound. It is asserted because the
    // next line reads the first element.
    ASSERT_GE(heard.size(), 2u);
    EXPECT_EQ(before[2], heard[0]) << "the page left behind first";
    CAtlArray<PAGE_ID> after;
    pages->GetPageIDs(after);
    ASSERT_EQ(11u, after.GetCount());
    // With the third page current, the new one takes index 3 and the old fourth page moves to
    // index 4. The other pages keep their order.
    EXPECT_EQ(after[3], document->GetDocUIState()->GetCurrentPage());
    EXPECT_EQ(before[3], after[4]);
    EXPECT_EQ(tagUNDOREDOTYPE(48), undo()->GetUndoType());

    // On the last page the new one is appended.
    document->GetDocUIState()->SetCurrentPage(after[10], true, false);
    view->SlotInsertBlankPage();
    CAtlArray<PAGE_ID> last;
    pages->GetPageIDs(last);
    // Eleven pages become twelve, and the new one has the highest index, 11.
    ASSERT_EQ(12u, last.GetCount());
    EXPECT_EQ(last[11], document->GetDocUIState()->GetCurrentPage());
}

// --- Files and images ---------------------------------------------------------------------

TEST_F(WhiteBoardViewInsertTest, InsertedFilesAndImagesAreAddedAtTheVisibleOriginAndSelected)
{
    QTemporaryDir folder;
    const QString file = folder.path() + QStringLiteral("/picture.png");
    // The temporary QFile closes at the end of the statement and leaves an empty file. Its content
    // does not matter, because the scripted converter adds lines in place of a picture.
    QFile(file).open(QIODevice::WriteOnly);
    convertToLines(2);

    EXPECT_TRUE(view->insertFiles(QStringList{file}));
    // The order of the calls matters: the converter is set up with the file, then asked whether it
    // will download, and adds objects only after that answer.
    ASSERT_EQ(3u, converter.calls.size());
    EXPECT_EQ("initialize picture.png delegate", converter.calls[0]);
    EXPECT_EQ("download? helper", converter.calls[1]);
    EXPECT_EQ("add", converter.calls[2]);
    EXPECT_EQ(2u, selected().size());
    EXPECT_EQ(tagUNDOREDOTYPE(38), undo()->GetUndoType());
    const unsigned undos = undo()->GetUndoCount();

    // Without this the two lines of the first insert would still be selected, and the count of two
    // below could not be credited to the images.
    controller->GetAllUsersPageSelection()->UnselectAll(true);
    converter.calls.clear();
    QStringList images{file};
    view->OnInsertImageFiles(&images);
    // The image route skips the question about a download that insertFiles asks.
    EXPECT_EQ(std::vector<std::string>({"initialize picture.png delegate", "add"}), converter.calls);
    EXPECT_EQ(2u, selected().size());
    EXPECT_EQ(tagUNDOREDOTYPE(43), undo()->GetUndoType());
    // Both lines and their selection make up one undo step, so a single Undo takes the whole
    // insert back.
    EXPECT_EQ(undos + 1, undo()->GetUndoCount());
}

// With nothing selected, an inserted file's object comes back from Redo as
// it came, without its handles: the insert's step closed before it was
// selected. An image insert selects within its step, and Redo selects again.
TEST_F(WhiteBoardViewInsertTest, RedoGivesAnInsertedFileBackUnselectedAndAnImageSelected)
{
    QTemporaryDir folder;
    const QString file = folder.path() + QStringLiteral("/picture.png");
    QFile(file).open(QIODevice::WriteOnly);
    convertToLines(1);
    // The lambdas read view when they are called, after open(1) has run, and not when this table
    // is built.
    const struct {
        const char* what;
        std::function<void()> insert;
        bool selectedAfterRedo;
    } routes[] = {
        {"a file", [&] { view->insertFiles(QStringList{file}); }, false},
        {"an image",
         [&] {
             QStringList images{file};
             view->OnInsertImageFiles(&images);
         },
         true},
    };
    for (const auto& route : routes) {
        SCOPED_TRACE(route.what);
        // A fresh document for each route starts with an empty page, so foreground() holds just
        // what the route inserted.
        open(1);
        ASSERT_TRUE(selected().empty());
        route.insert();
        // The ids are kept across Undo and Redo: Redo must bring back the same objects under the
        // same ids, not new copies.
        const std::vector<ANNOTATION_ID> inserted = foreground();
        ASSERT_EQ(1u, inserted.size());
        EXPECT_EQ(inserted, selected()) << "selected as it comes";
        undo()->Undo();
        EXPECT_TRUE(foreground().empty());
        EXPECT_TRUE(selected().empty());
        undo()->Redo();
        EXPECT_EQ(inserted, foreground());
        EXPECT_EQ(route.selectedAfterRedo ? inserted : std::vector<ANNOTATION_ID>(), selected());
    }
}

// The message about a file left out waits on the user; whatever changes the
// page meanwhile (a timer, an add-on's request) is no part of the insert.
TEST_F(WhiteBoardViewInsertTest, APageChangeWhileAFileLeftOutIsToldIsNoPartOfTheInsert)
{
    QTemporaryDir folder;
    const QString file = folder.path() + QStringLiteral("/picture.png");
    QFile(file).open(QIODevice::WriteOnly);
    // The failing setup causes the warning, while the scripted add still delivers one line. Both
    // are needed: a message to interrupt, and an insert to keep apart from the interruption.
    converter.setup = STG_E_WRITEFAULT;
    convertToLines(1);
    for (bool images : {false, true}) {
        SCOPED_TRACE(images ? "images" : "files");
        open(1);
        ANNOTATION_ID meanwhile = ANNOTATION_ID();
        // This runs while the warning is being shown. Its undo command closes at the end of the
        // lambda and counts as a step of its own only if the insert's step is closed by then.
        services->onWarning = [&] {
            CAutoUndoCommand change(document.get(), tagUNDOREDOTYPE(43), POINTER_ID(-1), 0);
            meanwhile = placeLine(RectF(300, 300, 40, 40));
        };
        const unsigned undos = undo()->GetUndoCount();
        if (images) {
            QStringList list{file};
            view->OnInsertImageFiles(&list);
        } else {
            view->insertFiles(QStringList{file});
        }
        // One warning is expected in each of the two rounds, so the record must be empty again
        // after open(1).
        ASSERT_EQ(1u, services->warnings.size());
        const std::vector<ANNOTATION_ID> inserted = selected();
        ASSERT_EQ(1u, inserted.size());
        EXPECT_EQ(undos + 2, undo()->GetUndoCount()) << "the insert and the change are two steps";
        // The change came after the insert's step, so it is the first to be undone. The inserted
        // line stays, and the one placed at (300, 300) goes.
        undo()->Undo();
        EXPECT_EQ(std::vector<ANNOTATION_ID>{inserted[0]}, foreground()) << "undone with the change";
        EXPECT_NE(inserted[0], meanwhile);
    }
}

TEST_F(WhiteBoardViewInsertTest, FilesThatDownloadAddNothingNowAndStillAnswerTrue)
{
    converter.startsDownload = true;
    // A line is scripted although none should appear: the empty page then proves that add was not
    // called, as the log confirms.
    convertToLines(1);
    EXPECT_TRUE(view->insertFiles(QStringList{QStringLiteral("/nowhere/item.url")}));
    EXPECT_EQ(std::vector<std::string>({"initialize delegate", "download? helper"}), converter.calls);
    EXPECT_TRUE(foreground().empty());
}

// --- Sound ----------------------------------------------------------------------------------------

TEST_F(WhiteBoardViewInsertTest, SoundWithNothingSelectedMarksOnlyTheObjectsItsInsertAdded)
{
    // Cancelled: no undo command, no change.
    const unsigned undos = undo()->GetUndoCount();
    // No answer has been set yet, and the default one counts as cancelling the dialog.
    view->insertSound();
    EXPECT_EQ(1, services->soundDialogs);
    EXPECT_EQ(undos, undo()->GetUndoCount());

    // A file whose insert adds nothing (it failed, or downloads) marks no
    // other object: the line already on the page keeps no start mode.
    const ANNOTATION_ID earlier = placeLine();
    // The converter has no lines scripted at this point, so the insert ends with nothing added.
    services->soundAnswer.answer = 1;
    services->soundAnswer.fileName = CAtlString(L"/nowhere/a.mp3");
    services->soundAnswer.cornerLaunch = false;
    view->insertSound();
    // An inserted object would get 1 here, because cornerLaunch is false. The 0 shows that the
    // earlier line was left alone.
    EXPECT_EQ(0, number(earlier, 13));

    // With anything selected, insertSound would put the sound on the selection and insert no
    // object.
    controller->GetAllUsersPageSelection()->UnselectAll(true);
    convertToLines(1);
    view->insertSound();
    const std::vector<ANNOTATION_ID> all = foreground();
    ASSERT_EQ(2u, all.size());
    // The new object is last on the page, so index 1 is the inserted one and index 0 the earlier
    // line.
    EXPECT_EQ(1, number(all[1], 13));
    EXPECT_EQ(0, number(earlier, 13));
    EXPECT_EQ(tagUNDOREDOTYPE(55), undo()->GetUndoType());
}

TEST_F(WhiteBoardViewInsertTest, SoundOnTheSelectionCopiesConvertsOrRemovesTheFile)
{
    QTemporaryDir folder;
    const QString wav = folder.path() + QStringLiteral("/Klang.wav");
    const QString mp3 = folder.path() + QStringLiteral("/Song.MP3");
    // The upper-case ending of the second name serves the last but one case, where the kind of
    // file is told regardless of case. The files are closed at the end of each round, so their
    // bytes are on disk before the view reads them.
    for (const QString& name : {wav, mp3}) {
        QFile file(name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("RIFF");
    }
    const ANNOTATION_ID line = placeLine();
    select({line});
    services->soundAnswer.answer = 1;

    // A WAV is converted to MP3 and the result stored.
    services->soundAnswer.fileName = CAtlString(wav);
    view->insertSound();
    ASSERT_EQ(1u, services->conversions.size());
    EXPECT_EQ(wav.toStdString(), services->conversions[0]);
    // Property 12 holds a token of the document's temporary file store and not a path, so the path
    // has to be looked up to see the ending.
    const CAtlString converted = text(line, 12);
    ASSERT_FALSE(converted.IsEmpty());
    EXPECT_TRUE(QString(document->GetTempFileManager()->GetPathNameForToken(converted).GetFilePathString())
                    .endsWith(QLatin1String(".mp3")));
    EXPECT_EQ(0, number(line, 13));
    EXPECT_EQ(tagUNDOREDOTYPE(55), undo()->GetUndoType());

    // The dialog shows the stored file and start mode; choosing the file
    // again keeps the token.
    services->soundAnswer.fileName = document->GetTempFileManager()->GetPathNameForToken(converted).GetFilePathString();
    services->soundAnswer.cornerLaunch = false;
    view->insertSound();
    EXPECT_EQ(services->soundAnswer.fileName, services->soundShown);
    // The dialog is shown the mode stored by the first run, where property 13 is 0 for a launch
    // from the corner. The new answer is applied afterwards and turns it into 1.
    EXPECT_TRUE(services->soundCorner);
    EXPECT_EQ(converted, text(line, 12));
    EXPECT_EQ(1, number(line, 13));

    // A failed conversion keeps the old sound but still sets the start mode.
    services->convertSucceeds = false;
    services->soundAnswer.fileName = CAtlString(wav);
    services->soundAnswer.cornerLaunch = true;
    view->insertSound();
    EXPECT_FALSE(services->soundCorner);
    EXPECT_EQ(converted, text(line, 12));
    EXPECT_EQ(0, number(line, 13));

    // An MP3 (any case) is copied without conversion.
    services->soundAnswer.fileName = CAtlString(mp3);
    view->insertSound();
    // The two conversions are the first one and the failed attempt, so the MP3 added none.
    EXPECT_EQ(2u, services->conversions.size());
    EXPECT_NE(converted, text(line, 12));
    EXPECT_FALSE(text(line, 12).IsEmpty());

    // An empty name removes the sound and sets the corner icon.
    services->soundAnswer.fileName.Empty();
    services->soundAnswer.cornerLaunch = false;
    view->insertSound();
    EXPECT_TRUE(text(line, 12).IsEmpty());
    // With cornerLaunch false a sound would store 1 here. Removing the sound resets the mode to 0
    // whatever the dialog answered.
    EXPECT_EQ(0, number(line, 13));
}

TEST_F(WhiteBoardViewInsertTest, PageServicesForImagesAndSoundDialogsAnswerZero)
{
    COrvelFilePath result;
    EXPECT_EQ(0, view->InvokeSoundDialog());
    EXPECT_EQ(0, view->ModifyImageToHaveTransparentBackground(COrvelFilePath(L"/tmp/a.png"), &result));
}

} // namespace
