// The text of a very full page made a slice at a time: byte for byte what a
// write of the page makes in the frame that finishes it, whatever changed
// between the slices; and the recovery writer's timed write that makes it
// so, with the page changed during it and a run killed in its middle.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMouseEvent>
#include <QThread>
#include <cctype>
#include <cstdio>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

#include "AnnProp.h"
#include "AnnotationFactory.h"
#include "AnnotationHilighter.h"
#include "AnnotationInkBased.h"
#include "AnnotationPen.h"
#include "AnnotationTypes.h"
#include "CrashRecovery.h"
#include "CrashRecoveryFolders.h"
#include "DocumentFixtures.h"
#include "FoliosetNotifier.h"
#include "IDocumentUIState.h"
#include "IGroupListModel.h"
#include "INotePageController.h"
#include "INotePageModel.h"
#include "IPageListController.h"
#include "IPageListModel.h"
#include "InputActivity.h"
#include "PageObjectProperties.h"
#include "RecoveryWriteTestSupport.h"
#include "SlicedPageText.h"
#include "createorvelxmlwriter.h"

namespace {

const int kStrokes = 1500;
// Enough for the timed write to take many slices.
const int kManyStrokes = 20000;

// The page's text as the recovery writer's one-frame write makes it.
std::string TextOf(INotePageModel& model)
{
    IORVELXMLWriter* raw = nullptr;
    EXPECT_EQ(IORVELXMLWriter::CreateORVELXMLWriterOnString(&raw), S_OK);
    CComPtr<IORVELXMLWriter> writer;
    writer.Attach(raw);
    EXPECT_EQ(model.WritePageToXML(writer, XSAVE_NORMAL, 1), S_OK);
    const CAtlStringA text = writer->get_output();
    return std::string(text.GetString(), size_t(text.GetLength()));
}

// Where two texts first differ, with a little of each around it.
std::string FirstDifference(const std::string& made, const std::string& expected)
{
    size_t at = 0;
    while (at < made.size() && at < expected.size() && made[at] == expected[at])
        ++at;
    const size_t from = at > 60 ? at - 60 : 0;
    return "at byte " + std::to_string(at) + " of " + std::to_string(expected.size()) + ": made \"" +
           made.substr(from, 140) + "\", expected \"" + expected.substr(from, 140) + "\"";
}

template <class Ink>
HRESULT DrawInk(INotePageController& controller, float x, float y)
{
    CComPtr<Ink> ink;
    ink.Attach(new Ink(nullptr));
    CAtlArray<PointF> points;
    points.Add(PointF(x, y));
    points.Add(PointF(x + 4, y + 3));
    points.Add(PointF(x + 7, y - 1));
    ink->InitializeAnnotationFromVectorList(points);
    return controller.AddToForeground(controller.AddToMasterList(ink, true), 0xFFFFFFFFu, nullptr, POINTER_ID(0));
}

class SlicedPageTextTest : public TempRootFixture
{
public:
    SlicedPageTextTest() : document(new CWatchedDocument())
    {
        EXPECT_EQ(document->InitializeNewEmptyFolioset(), S_OK);
        page = document->GetPageListModel()->GetIDFromIndex(0);
        document->GetDocUIState()->SetCurrentPage(page, true, false);
        model = document->GetPageListModel()->GetPageModel(page);
        controller = document->GetPageListController()->GetPageController(page);
    }

    // Pens and highlighters, with a text box among them.
    void Fill(int strokes)
    {
        for (int i = 0; i < strokes; ++i) {
            const float x = 10.0f + float(i % 100) * 9.0f, y = 10.0f + float(i / 100) * 8.0f;
            ASSERT_EQ(i % 7 == 3 ? DrawInk<CoAnnotationHilighter>(*controller, x, y)
                                 : DrawInk<CoAnnotationPen>(*controller, x, y),
                      S_OK);
            if (i == 500) {
                CComPtr<IAnnotation4Base> text = CreateAnnotationObject(ANNOTATION_TEXT, nullptr);
                ASSERT_TRUE(text);
                text->put_RawPosition(RectF(40, 300, 200, 40));
                ASSERT_EQ(controller->AddToForeground(controller->AddToMasterList(text, true), 0xFFFFFFFFu, nullptr,
                                                      POINTER_ID(0)),
                          S_OK);
            }
        }
    }
    CComPtr<IAnnotation4Base> Object(size_t index)
    {
        CAnnotationArray objects;
        model->GetAnnotationArray(objects);
        return index < objects.GetCount() ? objects[index] : CComPtr<IAnnotation4Base>();
    }
    ANNOTATION_ID IdAt(size_t index) { return PageObjects::IdOf(Object(index)); }
    // Every slice of the text made, then the text finished, as a write
    // hands it over.
    static void Complete(CSlicedPageText& text, std::string& made)
    {
        while (!text.WriteSlice(5)) {
        }
        ASSERT_EQ(text.Finish(made), S_OK);
    }

    boost::shared_ptr<CWatchedDocument> document;
    PAGE_ID page;
    boost::shared_ptr<INotePageModel> model;
    boost::shared_ptr<INotePageController> controller;
};

struct Change {
    const char* what;
    // Whether the text made earlier still serves for the strokes left alone.
    bool reused;
    std::function<void(SlicedPageTextTest&, CSlicedPageText&)> make;
};

void PrintTo(const Change& change, std::ostream* out)
{
    *out << change.what;
}

class SlicedPageTextChangeTest : public SlicedPageTextTest, public ::testing::WithParamInterface<Change>
{
};

// The page changes after the first slices, where strokes of both kinds are
// written already and others not yet, and once more after the last.
TEST_P(SlicedPageTextChangeTest, TheTextIsWhatAWriteMakesInTheFrameThatFinishesIt)
{
    Fill(kStrokes);
    CSlicedPageText sliced(model);
    for (int i = 0; i < 8; ++i)
        ASSERT_FALSE(sliced.WriteSlice(0)) << "a slice writes a few dozen strokes";
    GetParam().make(*this, sliced);
    while (!sliced.WriteSlice(5)) {
    }
    GetParam().make(*this, sliced);
    std::string made;
    ASSERT_EQ(sliced.Finish(made), S_OK);
    const std::string expected = TextOf(*model);
    EXPECT_TRUE(made == expected) << GetParam().what << ": " << FirstDifference(made, expected);
    if (GetParam().reused) {
        EXPECT_GT(sliced.ReusedByFinish(), size_t(kStrokes) * 9 / 10) << GetParam().what;
    }
}

const Change kChanges[] = {
    {"nothing", true, [](SlicedPageTextTest&, CSlicedPageText&) {}},
    {"a stroke drawn on top", true,
     [](SlicedPageTextTest& t, CSlicedPageText&) {
         ASSERT_EQ(DrawInk<CoAnnotationPen>(*t.controller, 500, 700), S_OK);
     }},
    {"points added to strokes written and not", true,
     [](SlicedPageTextTest& t, CSlicedPageText&) {
         for (size_t index : {size_t(3), size_t(40), size_t(1400)}) {
             CAnnotationInkbased* ink = dynamic_cast<CAnnotationInkbased*>(t.Object(index).p);
             ASSERT_TRUE(ink);
             ASSERT_TRUE(ink->InternalReallyAddPoint(PointF(20, 33 + float(t.model->Changes().Revision() % 50))));
         }
     }},
    {"strokes moved", true,
     [](SlicedPageTextTest& t, CSlicedPageText&) {
         for (size_t index : {size_t(5), size_t(1300)})
             t.Object(index)->put_RawPosition(RectF(600, 600, 30, 20));
     }},
    {"a colour put through the page", true,
     [](SlicedPageTextTest& t, CSlicedPageText&) {
         for (size_t index : {size_t(7), size_t(1200)})
             ASSERT_EQ(t.controller->PutAnnotationProperty(t.IdAt(index), CColorProp(PROPID_LINECOLOR, 0x0000FFu),
                                                           nullptr, POINTER_ID(0)),
                       S_OK);
     }},
    {"a link put on a stroke", true,
     [](SlicedPageTextTest& t, CSlicedPageText&) {
         t.Object(9)->PutProperty(CStringProp(PROPID_LINK, L"https://example.org/"));
     }},
    {"strokes taken off", true,
     [](SlicedPageTextTest& t, CSlicedPageText&) {
         for (size_t index : {size_t(11), size_t(1100)})
             ASSERT_EQ(t.controller->RemoveFromForeground(t.IdAt(index), true), S_OK);
     }},
    {"strokes brought to the front", true,
     [](SlicedPageTextTest& t, CSlicedPageText&) {
         CAtlArray<ANNOTATION_ID> ids;
         ids.Add(t.IdAt(2));
         ids.Add(t.IdAt(900));
         ASSERT_EQ(t.controller->DoMoveToFront(ids), S_OK);
     }},
    {"the page's background", true,
     [](SlicedPageTextTest& t, CSlicedPageText&) { ASSERT_EQ(S_OK, t.controller->SetBackgroundColor(0x00FF00u)); }},
    // A property put straight on a stroke: the page notes nothing, the
    // writer hears it announced and tells the text.
    {"a colour put straight and announced", false,
     [](SlicedPageTextTest& t, CSlicedPageText& sliced) {
         t.Object(13)->PutProperty(CColorProp(PROPID_LINECOLOR, 0x00FF00u));
         sliced.Distrust();
     }},
};

std::string ChangeName(const ::testing::TestParamInfo<Change>& info)
{
    std::string name;
    for (const char* c = info.param.what; *c; ++c)
        if (std::isalnum(static_cast<unsigned char>(*c)))
            name += *c;
    return name;
}

INSTANTIATE_TEST_SUITE_P(Changes, SlicedPageTextChangeTest, ::testing::ValuesIn(kChanges), ChangeName);

// The next write's text, begun from the last one: the page changes between
// the two, and again after the first slices of the second and after its
// last.
TEST_P(SlicedPageTextChangeTest, ATextBegunFromTheLastOneIsWhatAWriteMakesThen)
{
    Fill(kStrokes);
    CSlicedPageText last(model);
    std::string made;
    ASSERT_NO_FATAL_FAILURE(Complete(last, made));
    GetParam().make(*this, last);

    CSlicedPageText next(model, &last);
    if (GetParam().reused) {
        EXPECT_GT(next.CarriedOver(), size_t(kStrokes) * 9 / 10) << GetParam().what;
    } else {
        EXPECT_EQ(next.CarriedOver(), 0u) << GetParam().what;
    }
    next.WriteSlice(0);
    GetParam().make(*this, next);
    while (!next.WriteSlice(5)) {
    }
    GetParam().make(*this, next);
    ASSERT_NO_FATAL_FAILURE(Complete(next, made));
    const std::string expected = TextOf(*model);
    EXPECT_TRUE(made == expected) << GetParam().what << ": " << FirstDifference(made, expected);
}

// Only what came or changed since the last text began is written again: a
// stroke drawn on a page of many is a slice of its own.
TEST_F(SlicedPageTextTest, ATextBegunFromTheLastOneSlicesOnlyWhatCameOrChanged)
{
    Fill(kStrokes);
    CSlicedPageText last(model);
    std::string made;
    ASSERT_NO_FATAL_FAILURE(Complete(last, made));
    ASSERT_EQ(DrawInk<CoAnnotationPen>(*controller, 500, 700), S_OK);
    CComPtr<IAnnotation4Base> moved = Object(40);
    moved->put_RawPosition(RectF(600, 600, 30, 20));

    CSlicedPageText next(model, &last);
    // A slice writes a few dozen strokes at least.
    EXPECT_TRUE(next.WriteSlice(0)) << "the new stroke, the moved one and the text box are all that is left";
    ASSERT_EQ(next.Finish(made), S_OK);
    EXPECT_TRUE(made == TextOf(*model)) << FirstDifference(made, TextOf(*model));

    // Of another page, or of a text told it cannot be trusted: nothing.
    boost::shared_ptr<CWatchedDocument> other(new CWatchedDocument());
    ASSERT_EQ(other->InitializeNewEmptyFolioset(), S_OK);
    const PAGE_ID otherPage = other->GetPageListModel()->GetIDFromIndex(0);
    for (int i = 0; i < 40; ++i)
        ASSERT_EQ(DrawInk<CoAnnotationPen>(*other->GetPageListController()->GetPageController(otherPage), 9.0f * i, 5),
                  S_OK);
    CSlicedPageText foreign(other->GetPageListModel()->GetPageModel(otherPage), &last);
    EXPECT_EQ(foreign.CarriedOver(), 0u);
    last.Distrust();
    CSlicedPageText distrusted(model, &last);
    EXPECT_EQ(distrusted.CarriedOver(), 0u);
}

// Texts begun each from the last one, a few dozen strokes moved between
// each two, as a teacher moves things about for a long while: the bytes of
// strokes moved pile up in the text taken over until they are put together
// again, and every text is what a write makes then.
TEST_F(SlicedPageTextTest, TextsBegunEachFromTheLastOneWhileStrokesMoveOnAreWhatAWriteMakes)
{
    Fill(kStrokes);
    std::unique_ptr<CSlicedPageText> last(new CSlicedPageText(model));
    std::string made;
    ASSERT_NO_FATAL_FAILURE(Complete(*last, made));
    CAnnotationArray objects;
    model->GetAnnotationArray(objects);
    for (int round = 0; round < 40; ++round) {
        SCOPED_TRACE(round);
        for (size_t i = 0; i < 60; ++i)
            objects[i]->put_RawPosition(RectF(20.0f + float(i) * 12.0f, 700.0f + float(round) * 5.0f, 6, 4));
        std::unique_ptr<CSlicedPageText> next(new CSlicedPageText(model, last.get()));
        EXPECT_GT(next.get()->CarriedOver(), size_t(kStrokes) * 9 / 10);
        ASSERT_NO_FATAL_FAILURE(Complete(*next, made));
        const std::string expected = TextOf(*model);
        ASSERT_TRUE(made == expected) << FirstDifference(made, expected);
        // A text that gave up its strokes has none to lend again.
        EXPECT_EQ(CSlicedPageText(model, last.get()).CarriedOver(), 0u);
        last = std::move(next);
    }
}

// Wanted before its slices are done (a save, a page left), the text is made
// whole at once.
TEST_F(SlicedPageTextTest, TextWantedBeforeTheLastSliceIsTheWholePage)
{
    Fill(kStrokes);
    CSlicedPageText sliced(model);
    ASSERT_FALSE(sliced.WriteSlice(0));
    std::string made;
    ASSERT_EQ(sliced.Finish(made), S_OK);
    EXPECT_TRUE(made == TextOf(*model)) << FirstDifference(made, TextOf(*model));
}

// --- The recovery writer's timed write -----------------------------------

int Polylines(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll().count("<polyline") : -1;
}

class SlicedRecoveryWriteTest : public SlicedPageTextTest
{
protected:
    QString File() const
    {
        return QString::fromStdWString(document->GetNameOfPageFile(page).GetFilePathString().GetString());
    }
    CCrashRecovery& Writer() { return document->Writer(); }
    // Runs the event loop until the writer slices the page's text.
    bool UntilSlicing()
    {
        QElapsedTimer waited;
        waited.start();
        while (!Writer().IsSlicingPageText() && waited.elapsed() < 20000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        return Writer().IsSlicingPageText();
    }
};

// A colour put straight on the page's first object and announced: the page
// notes nothing of it, so the writer's next text of the page is made whole
// again, a slice at a time, and not from the text of the last write.
void PutColourStraight(CWatchedDocument& document, const PAGE_ID& page)
{
    CAnnotationArray objects;
    document.GetPageListModel()->GetPageModel(page)->GetAnnotationArray(objects);
    ASSERT_GT(objects.GetCount(), 0u);
    CColorProp before(PROPID_LINECOLOR, 0), after(PROPID_LINECOLOR, 0x0000FFu);
    objects[0]->GetProperty(&before);
    ASSERT_EQ(objects[0]->PutProperty(after), S_OK);
    document.GetNotifier()->PropertyChanged(page, PageObjects::IdOf(objects[0]), &before, &after, POINTER_ID(0));
}

// The page file as the last write left it, byte for byte against the page.
void ExpectFileIsThePage(const QString& path, INotePageModel& model)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    const std::string written(bytes.constData(), size_t(bytes.size()));
    const std::string expected = TextOf(model);
    EXPECT_TRUE(written == expected) << FirstDifference(written, expected);
}

// Strokes changed and drawn while the timed write slices the page's text
// reach the page file with that write; the file is then byte for byte the
// page, and nothing more is due.
TEST_F(SlicedRecoveryWriteTest, ChangesMadeWhileThePagesTextIsSlicedReachItsFile)
{
    Fill(kManyStrokes);
    RunPendingWrite(Writer());
    ASSERT_EQ(Polylines(File()), kManyStrokes);
    PutColourStraight(*document, page);
    ASSERT_EQ(DrawInk<CoAnnotationPen>(*controller, 300, 700), S_OK);
    ASSERT_TRUE(UntilSlicing()) << "a page of " << kManyStrokes << " strokes is written in slices";
    QCoreApplication::processEvents();
    ASSERT_TRUE(Writer().IsSlicingPageText()) << "a slice is a small part of the page";

    // Written already, and not yet.
    for (size_t index : {size_t(4), size_t(kManyStrokes - 20)}) {
        CAnnotationInkbased* ink = dynamic_cast<CAnnotationInkbased*>(Object(index).p);
        ASSERT_TRUE(ink);
        ASSERT_TRUE(ink->InternalReallyAddPoint(PointF(20, 33)));
    }
    Object(8)->put_RawPosition(RectF(600, 600, 30, 20));
    ASSERT_EQ(DrawInk<CoAnnotationPen>(*controller, 320, 720), S_OK);
    ASSERT_TRUE(Writer().IsSlicingPageText());

    RunPendingWrite(Writer());
    ExpectFileIsThePage(File(), *model);
    EXPECT_FALSE(controller->IsDirty());
    EXPECT_FALSE(Writer().HasPendingWrite());
}

// A property put straight on a stroke already written, which the page does
// not note and a route only announces, reaches the file with that write.
TEST_F(SlicedRecoveryWriteTest, AColourPutStraightAndAnnouncedWhileThePagesTextIsSlicedReachesItsFile)
{
    Fill(kManyStrokes);
    RunPendingWrite(Writer());
    PutColourStraight(*document, page);
    ASSERT_EQ(DrawInk<CoAnnotationPen>(*controller, 300, 700), S_OK);
    ASSERT_TRUE(UntilSlicing());
    QCoreApplication::processEvents();
    ASSERT_TRUE(Writer().IsSlicingPageText());
    CComPtr<IAnnotation4Base> straight = Object(6);
    CColorProp before(PROPID_LINECOLOR, 0), after(PROPID_LINECOLOR, 0x00FF00u);
    straight->GetProperty(&before);
    ASSERT_EQ(straight->PutProperty(after), S_OK);
    document->GetNotifier()->PropertyChanged(page, IdAt(6), &before, &after, POINTER_ID(0));
    ASSERT_TRUE(Writer().IsSlicingPageText());

    RunPendingWrite(Writer());
    ExpectFileIsThePage(File(), *model);
    EXPECT_FALSE(controller->IsDirty());
}

// The text is the page as it was in the frame that finished it: a change
// made after, while the file is still on its way, waits for the next write.
TEST_F(SlicedRecoveryWriteTest, APageChangedOnceItsTextIsMadeIsWrittenAsItWasThenAndTheChangeAfter)
{
    Fill(kManyStrokes);
    RunPendingWrite(Writer());
    PutColourStraight(*document, page);
    ASSERT_EQ(DrawInk<CoAnnotationPen>(*controller, 300, 700), S_OK);
    ASSERT_TRUE(UntilSlicing());
    QElapsedTimer waited;
    waited.start();
    while (Writer().IsSlicingPageText() && waited.elapsed() < 20000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    ASSERT_FALSE(controller->IsDirty()) << "the text is made";
    const std::string then = TextOf(*model);
    ASSERT_EQ(DrawInk<CoAnnotationPen>(*controller, 320, 720), S_OK);
    // Whatever reads the folder next finds the file on disk.
    Writer().SaveStarted();
    QFile file(File());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    EXPECT_TRUE(std::string(bytes.constData(), size_t(bytes.size())) == then);
    Writer().SaveEnded();
    RunPendingWrite(Writer());
    EXPECT_EQ(Polylines(File()), kManyStrokes + 2);
}

// Input to the program, as the teacher's pen gives it.
void GiveInput()
{
    QObject target;
    QMouseEvent move(QEvent::MouseMove, QPointF(5, 5), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&target, &move);
}

QByteArray FileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// On a lesson with a very full page, listing the files its objects use
// would hold the window at every write: while the teacher draws on, her
// strokes reach the page file and the manifest waits for her pause. What
// the manifest lists besides files, a page added, goes in at once.
TEST_F(SlicedRecoveryWriteTest, WhileTheTeacherDrawsTheManifestWaitsForHerPauseAndAPageAddedIsListedAtOnce)
{
    Fill(kStrokes);
    RunPendingWrite(Writer());
    const QString manifest = QFileInfo(File()).dir().filePath("imsmanifest.xml");
    ASSERT_TRUE(QFile::remove(manifest));
    InputActivity::instance();
    const auto drawOnUntil = [](const std::function<bool()>& done) {
        QElapsedTimer drawing;
        drawing.start();
        while (!done() && drawing.elapsed() < 20000) {
            GiveInput();
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
            QThread::msleep(5);
        }
        return done();
    };
    // Two strokes, each in the page file before the next.
    for (int drawn = 1; drawn <= 2; ++drawn) {
        GiveInput();
        ASSERT_EQ(DrawInk<CoAnnotationPen>(*controller, 300, 700 + 10.0f * drawn), S_OK);
        ASSERT_TRUE(drawOnUntil([&] { return Polylines(File()) == kStrokes + drawn; }))
            << "stroke " << drawn << " reaches the page file while she draws on";
    }
    EXPECT_FALSE(QFile::exists(manifest)) << "the manifest waits for her pause";

    const tagGROUPID group = document->GetGroupListModel()->GetGroupFromIndex(0);
    const PAGE_ID added = document->GetPageListController()->AddPageWithGroup(group, 0xFFFFFFFFu, false);
    const QByteArray name = QFile::encodeName(QString::fromStdWString(added.GetString()));
    EXPECT_TRUE(drawOnUntil([&] { return FileBytes(manifest).contains(name); })) << "a page added is listed at once";

    // She pauses: what was put off follows, and nothing more is due.
    RunPendingWrite(Writer());
    EXPECT_FALSE(document->IsManifestDirty());
    EXPECT_FALSE(Writer().HasPendingWrite());
}

// A run killed while the text of its page is sliced leaves the page file
// of the last whole write, which recovers with every stroke it held.
TEST_F(SlicedRecoveryWriteTest, ARunKilledWhileThePagesTextIsSlicedLeavesAWholePageFile)
{
    document.reset();
    model.reset();
    controller.reset();
    const pid_t child = fork();
    if (child == 0) {
        CWatchedDocument* crashing = new CWatchedDocument();
        crashing->InitializeNewEmptyFolioset();
        const PAGE_ID shown = crashing->GetPageListModel()->GetIDFromIndex(0);
        crashing->GetDocUIState()->SetCurrentPage(shown, true, false);
        INotePageController& drawn = *crashing->GetPageListController()->GetPageController(shown);
        for (int i = 0; i < kManyStrokes; ++i)
            DrawInk<CoAnnotationPen>(drawn, float(i % 100) * 9.0f, float(i / 100) * 8.0f);
        RunPendingWrite(crashing->Writer());
        PutColourStraight(*crashing, shown);
        DrawInk<CoAnnotationPen>(drawn, 300, 700);
        QElapsedTimer waited;
        waited.start();
        while (!crashing->Writer().IsSlicingPageText() && waited.elapsed() < 20000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        const bool started = crashing->Writer().IsSlicingPageText();
        // A slice or two.
        QCoreApplication::processEvents();
        if (!crashing->Writer().IsSlicingPageText())
            std::fprintf(stderr, "slicing %s\n", started ? "ended before the kill" : "never began");
        _exit(crashing->Writer().IsSlicingPageText() ? 0 : 1);
    }
    const COrvelDirectoryPath folder = TheFolderAKilledRunLeft(child);
    ASSERT_FALSE(folder.IsEmptyPath());
    boost::shared_ptr<IFoliosetDocument> recovered =
        OpenCrashRecoveryDocument(folder, L"Untitled", nullptr, L" ", L"", L"");
    ASSERT_TRUE(recovered);
    ASSERT_EQ(recovered->GetPageListModel()->GetNumberOfPages(), 1u);
    EXPECT_EQ(recovered->GetPageListModel()->GetPageModel(recovered->GetPageListModel()->GetIDFromIndex(0))
                  ->GetForegroundAnnotationCount(),
              unsigned(kManyStrokes));
}

} // namespace
