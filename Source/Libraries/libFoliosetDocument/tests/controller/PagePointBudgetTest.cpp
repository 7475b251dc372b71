#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include <functional>
#include <set>

#include <tinyxml.h>

#include "AnnotationInkBased.h"
#include "ComPtr.h"
#include "DocumentFixtures.h"
#include "DocumentTestSupport.h"
#include "FoliosetDocument.h"
#include "GeneratedPageText.h"
#include "INotePageController.h"
#include "IAnnotation4Table.h"
#include "IAnnotationChangeListener.h"
#include "MultipleChoiceDecorator.h"
#include "NotePageController.h"
#include "NotePageModel.h"
#include "PageObjectProperties.h"
#include "PagePointBudget.h"
#include "PageShapeCheck.h"
#include "TemplateInfo.h"
#include "createorvelxmlwriter.h"
#include "xmlannotation.h"

namespace {

using namespace GeneratedPageText;

class CCountingParent : public CAgreeingParent
{
public:
    int MessageBoxPageFull() override
    {
        ++pageFull;
        return 0;
    }
    int MessageBoxStrokeTooLong() override
    {
        ++strokeTooLong;
        return 0;
    }
    int pageFull = 0;
    int strokeTooLong = 0;
};

class PagePointBudgetTest : public TempRootFixture
{
protected:
    // The page of a lesson read from a folder whose one page holds the text.
    void Open(const std::string& page)
    {
        const QString folder = Base() + "/Folioset";
        QDir().mkpath(folder);
        PutFile(folder + "/page0.svg", QByteArray::fromStdString(page));
        document = CreateFoliosetDocument(W(folder), L" ", L"Untitled", &parent, L"", L"", -1);
        ASSERT_EQ(document->ProcessUnzippedFolder(W(folder), nullptr, nullptr), S_OK);
        ASSERT_EQ(document->GetUnreadablePageCount(), 0u);
        controller = document->GetPageListModel()->GetPageController(PAGE_ID(L"page0.svg"));
        ASSERT_TRUE(controller);
    }

    // A stroke (or any object) from its page text, put on the page as the
    // drawing layers put theirs.
    HRESULT Add(const std::string& xml)
    {
        CComPtr<IAnnotation4Base> object;
        EXPECT_EQ(CXMLAnnotationHelper::CreateAnnotationFromXMLText(xml.c_str(), nullptr, &object, false), S_OK);
        return controller->AddToForeground(controller->AddToMasterList(object, true), 0xFFFFFFFFu, nullptr,
                                           POINTER_ID(0));
    }

    // The page as the next save writes it, read back by the page reader.
    HRESULT WrittenPageReads()
    {
        const QString file = root.path() + "/written.svg";
        IORVELXMLWriter* raw = nullptr;
        EXPECT_EQ(IORVELXMLWriter::CreateORVELXMLWriter(&raw, W(file)), S_OK);
        CComPtr<IORVELXMLWriter> writer;
        writer.Attach(raw);
        EXPECT_EQ(document->GetPageListModel()->GetPageModel(PAGE_ID(L"page0.svg"))->WritePageToXML(writer,
                                                                                                   XSAVE_NORMAL, 1),
                  S_OK);
        writer->Close();
        CTemplateInfo read(nullptr);
        return read.ReadPageFromSVGFile(W(file), false);
    }

    // Whether the page reader finds exactly that many points on the page as
    // the next save writes it.
    bool ReaderCounts(size_t points)
    {
        const QString file = root.path() + "/counted.svg";
        IORVELXMLWriter* raw = nullptr;
        EXPECT_EQ(IORVELXMLWriter::CreateORVELXMLWriter(&raw, W(file)), S_OK);
        CComPtr<IORVELXMLWriter> writer;
        writer.Attach(raw);
        EXPECT_EQ(Model()->WritePageToXML(writer, XSAVE_NORMAL, 1), S_OK);
        writer->Close();
        QFile written(file);
        EXPECT_TRUE(written.open(QIODevice::ReadOnly));
        const QByteArray text = written.readAll();
        PageShapeLimits exact;
        exact.mostPointsPerPage = points;
        PageShapeLimits fewer;
        fewer.mostPointsPerPage = points - 1;
        PageLimit passed = PageLimit::None;
        const bool fits = CheckPageShape(text.constData(), size_t(text.size()), exact).empty();
        CheckPageShape(text.constData(), size_t(text.size()), fewer, &passed);
        return fits && (points == 0 || passed == PageLimit::PagePoints);
    }

    boost::shared_ptr<INotePageModel> Model()
    {
        return document->GetPageListModel()->GetPageModel(PAGE_ID(L"page0.svg"));
    }

    // The points the page's budget has counted on it.
    size_t Kept() { return dynamic_cast<CNotePageModel&>(*Model()).PointBudget().Counted(); }

    std::set<IAnnotation4Base*> ForegroundObjects()
    {
        std::set<IAnnotation4Base*> objects;
        for (unsigned i = 0; i < Model()->GetForegroundAnnotationCount(); ++i)
            objects.insert(Model()->GetForegroundAnnotationByIndex(i).p);
        return objects;
    }

    static CComPtr<IAnnotation4Base> Object(const std::string& xml)
    {
        CComPtr<IAnnotation4Base> object;
        EXPECT_EQ(CXMLAnnotationHelper::CreateAnnotationFromXMLText(xml.c_str(), nullptr, &object, false), S_OK);
        return object;
    }

    HRESULT Add(IAnnotation4Base* object)
    {
        return controller->AddToForeground(controller->AddToMasterList(object, true), 0xFFFFFFFFu, nullptr,
                                           POINTER_ID(0));
    }

    // A page that many points short of its limit, in a few long strokes.
    static std::string PageShortBy(size_t room)
    {
        const PageShapeLimits limits;
        const size_t held = limits.mostPointsPerPage - room;
        const size_t longest = limits.mostPointsPerStroke;
        return Page(Repeat(Stroke(longest), held / longest) + (held % longest ? Stroke(held % longest) : "") +
                    Shape());
    }

    CCountingParent parent;
    boost::shared_ptr<CFoliosetDocument> document;
    boost::shared_ptr<INotePageController> controller;
};

// A page takes strokes up to the points its file may hold to be read again,
// and not one more: the page the program writes is one it reads. Objects
// without strokes still come on.
TEST_F(PagePointBudgetTest, APageTakesStrokesUpToWhatItsFileMayHoldAndReadsBack)
{
    const PageShapeLimits limits;
    // Five points short of the page's limit.
    Open(Page(Repeat(Stroke(5), limits.mostPointsPerPage / 5 - 1)));
    EXPECT_EQ(Add(Stroke(5)), S_OK) << "exactly at the limit";
    EXPECT_EQ(parent.pageFull, 0);
    EXPECT_EQ(Add(Stroke(1)), CPagePointBudget::kPageFull);
    EXPECT_EQ(parent.pageFull, 1) << "the teacher is told";
    EXPECT_EQ(Add(Shape()), S_OK);
    EXPECT_EQ(WrittenPageReads(), S_OK);
}

// A page is counted for what it holds: the strokes in groups included,
// those taken off (and kept for undo) left out.
TEST_F(PagePointBudgetTest, APageSeemingFullIsCountedForWhatItHolds)
{
    const PageShapeLimits limits;
    const size_t strokes = limits.mostPointsPerPage / 5 - 1;
    const struct {
        const char* name;
        std::string page;
        size_t takenOff;
        size_t room;
    } cases[] = {
        {"strokes five points short", Page(Repeat(Stroke(5), strokes)), 0, 5},
        {"the strokes in a group", Page("<g class=\"group\">" + Repeat(Stroke(5), strokes) + "</g>"), 0, 5},
        {"two strokes taken off", Page(Repeat(Stroke(5), strokes)), 2, 15},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Open(c.page);
        boost::shared_ptr<INotePageModel> model =
            document->GetPageListModel()->GetPageModel(PAGE_ID(L"page0.svg"));
        for (size_t i = 0; i < c.takenOff; ++i)
            controller->RemoveFromForeground(IdOf(model->GetForegroundAnnotationByIndex(0)), POINTER_ID(0));
        EXPECT_EQ(Add(Stroke(c.room)), S_OK) << "exactly at the limit";
        EXPECT_EQ(Add(Stroke(1)), CPagePointBudget::kPageFull);
        EXPECT_EQ(WrittenPageReads(), S_OK);
        controller.reset();
        document.reset();
    }
}

// A stroke longer than one may be is refused for that, on a page with room
// or without: neither a new page nor erasing would let it in, and the
// teacher is told so, never that the page is full.
TEST_F(PagePointBudgetTest, AStrokeLongerThanOneMayBeIsRefusedOnAnyPage)
{
    const PageShapeLimits limits;
    const struct {
        const char* name;
        std::string page;
    } cases[] = {
        {"an empty page", Page(Shape())},
        {"a page of 99,990 points", Page(Repeat(Stroke(9999), 10) + Shape())},
        {"a full page", PageShortBy(0)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Open(c.page);
        parent.pageFull = parent.strokeTooLong = 0;
        EXPECT_EQ(Add(Stroke(limits.mostPointsPerStroke + 1)), CPagePointBudget::kStrokeTooLong);
        EXPECT_EQ(Add("<g class=\"group\">" + Stroke(2) + Stroke(limits.mostPointsPerStroke + 1) + "</g>"),
                  CPagePointBudget::kStrokeTooLong)
            << "a group holding one";
        EXPECT_EQ(parent.strokeTooLong, 2);
        EXPECT_EQ(parent.pageFull, 0);
        EXPECT_EQ(WrittenPageReads(), S_OK);
        controller.reset();
        document.reset();
    }
    Open(Page(Shape()));
    EXPECT_EQ(Add(Stroke(limits.mostPointsPerStroke)), S_OK);
    EXPECT_EQ(WrittenPageReads(), S_OK);
}

// A stroke already on the page given its points anew from a list, as a
// script's points or an add-on's route sets them, is asked about the points
// it will hold: past what one stroke may hold it is refused and keeps its
// own, and the page written still reads back. Up to that it is let be.
TEST_F(PagePointBudgetTest, AStrokeOnThePageGivenMorePointsThanOneMayHoldKeepsItsOwn)
{
    const PageShapeLimits limits;
    const size_t had = limits.mostPointsPerStroke - 10;
    Open(Page(Stroke(had) + Shape()));
    CComPtr<IAnnotation4Base> stroke = Model()->GetForegroundAnnotationByIndex(0);
    const auto held = [&] {
        CAtlArray<tagPenPointF> points;
        stroke->GetAnnotationAsVectorList(false, points, true);
        return points.GetCount();
    };
    ASSERT_EQ(held(), had);
    const auto pointsOf = [](size_t count) {
        CAtlArray<PointF> points;
        for (size_t i = 0; i < count; ++i)
            points.Add(PointF(float(i % 700), float(i / 700)));
        return points;
    };
    CAtlArray<PointF> tooMany = pointsOf(limits.mostPointsPerStroke + 1);
    EXPECT_EQ(stroke->InitializeAnnotationFromVectorList(tooMany), IAnnotationChangeListener::kStrokeTooLong);
    EXPECT_EQ(parent.strokeTooLong, 1) << "the teacher is told why";
    EXPECT_EQ(parent.pageFull, 0);
    EXPECT_EQ(held(), had) << "the stroke keeps its points";
    EXPECT_EQ(WrittenPageReads(), S_OK);
    CAtlArray<PointF> most = pointsOf(limits.mostPointsPerStroke);
    EXPECT_EQ(stroke->InitializeAnnotationFromVectorList(most), S_OK);
    EXPECT_EQ(held(), limits.mostPointsPerStroke);
    EXPECT_EQ(WrittenPageReads(), S_OK);
}

DWORD g_clock = 1000000;
DWORD StoppedClock()
{
    return g_clock;
}

// Twelve five-point strokes written quickly, close together, with one pen:
// the automatic writing group takes them as long as the page has room, the
// group's renewal at its tenth stroke keeps them all, and every stroke
// refused is told and answered. Nothing already on the page leaves it.
TEST_F(PagePointBudgetTest, AQuickBurstOfStrokesKeepsToThePageLimit)
{
    const PageShapeLimits limits;
    CNotePageController::SetTickSource(&StoppedClock);
    const struct {
        size_t room;
        size_t kept;
    } cases[] = {{20, 4}, {50, 10}, {60, 12}, {limits.mostPointsPerPage, 12}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.room);
        parent.pageFull = 0;
        Open(PageShortBy(c.room));
        const size_t before = limits.mostPointsPerPage - c.room;
        const std::set<IAnnotation4Base*> opened = ForegroundObjects();
        for (size_t i = 1; i <= 12; ++i) {
            CComPtr<IAnnotation4Base> stroke = Object(Stroke(5));
            const HRESULT written =
                controller->AddGroupableWritingToPage(controller->AddToMasterList(stroke, true), POINTER_ID(1));
            // A stroke the page refuses is answered as refused.
            if (i <= c.kept)
                EXPECT_EQ(written, S_OK) << "stroke " << i;
            else
                EXPECT_EQ(written, CPagePointBudget::kPageFull) << "stroke " << i;
            const size_t kept = std::min(i, c.kept);
            // Neither a stroke the page held nor one just kept leaves it.
            EXPECT_EQ(CPagePointBudget::StrokePointsOn(*Model()), before + 5 * kept) << "stroke " << i;
            EXPECT_EQ(parent.pageFull, int(i - kept)) << "stroke " << i << ": each refused stroke is told";
        }
        // What the page held when it opened is all still on it, by itself.
        const std::set<IAnnotation4Base*> now = ForegroundObjects();
        for (IAnnotation4Base* object : opened)
            EXPECT_EQ(now.count(object), 1u);
        EXPECT_EQ(Kept(), before + 5 * c.kept);
        EXPECT_TRUE(ReaderCounts(before + 5 * c.kept));
        EXPECT_EQ(WrittenPageReads(), S_OK);
        controller.reset();
        document.reset();
    }
    CNotePageController::SetTickSource(nullptr);
}

// A burst of writing whose first stroke takes more points than the page has
// left after it, while the second fits in what is left: the second joins
// the first in their writing group, which stands on the page in the first
// stroke's place, and nothing is refused.
TEST_F(PagePointBudgetTest, ABurstWhoseFirstStrokeOutgrowsTheRoomLeftTakesASecondThatFits)
{
    const PageShapeLimits limits;
    CNotePageController::SetTickSource(&StoppedClock);
    const size_t room = 60, first = 40, second = 10;
    ASSERT_GT(first, room - first);
    ASSERT_LE(second, room - first);
    Open(PageShortBy(room));
    const size_t before = limits.mostPointsPerPage - room;
    const std::set<IAnnotation4Base*> opened = ForegroundObjects();
    CComPtr<IAnnotation4Base> strokes[] = {Object(Stroke(first)), Object(Stroke(second))};
    for (const CComPtr<IAnnotation4Base>& stroke : strokes)
        EXPECT_EQ(controller->AddGroupableWritingToPage(controller->AddToMasterList(stroke, true), POINTER_ID(1)),
                  S_OK);
    EXPECT_EQ(parent.pageFull, 0) << "a stroke that fits was refused as a full page";
    EXPECT_EQ(CPagePointBudget::StrokePointsOn(*Model()), before + first + second);
    EXPECT_EQ(Kept(), before + first + second);
    // The two stand in one group, the page's other objects as they were.
    std::set<IAnnotation4Base*> added;
    for (IAnnotation4Base* object : ForegroundObjects())
        if (opened.count(object) == 0)
            added.insert(object);
    ASSERT_EQ(added.size(), 1u);
    CComPtr<IAnnotation4List> group = PageObjects::ListOf(*added.begin());
    ASSERT_TRUE(group != nullptr);
    ASSERT_EQ(group->GetCount(), 2u);
    EXPECT_TRUE(group->GetSubAnnotationByIndex(0) == strokes[0]);
    EXPECT_TRUE(group->GetSubAnnotationByIndex(1) == strokes[1]);
    EXPECT_TRUE(ReaderCounts(before + first + second));
    CNotePageController::SetTickSource(nullptr);
}

// Strokes held in a table's cell or in a question's answer are written
// with the page, and counted as they come on with their holder.
TEST_F(PagePointBudgetTest, StrokesInTableCellsAndQuestionChoicesAreCounted)
{
    const auto table = [](size_t points) {
        CComPtr<IAnnotation4Base> made = Object("<g class=\"table\"><svg class=\"cell\" x=\"0\" y=\"0\" "
                                                "width=\"100\" height=\"100\"><st_cellset/>" +
                                                Stroke(points) + "</svg></g>");
        CComPtr<IAnnotation4Table> cells = PageObjects::Query<IAnnotation4Table>(made, UUID_IAnnotation4Table);
        IAnnotation4Base* content = nullptr;
        EXPECT_TRUE(cells != nullptr && cells->GetCellContent(0, &content) && content != nullptr);
        return made;
    };
    const auto choice = [](size_t points) {
        CComPtr<CMultipleChoiceDecorator> made;
        made.Attach(new CMultipleChoiceDecorator(ANNOTATION_MULTIPLECHOICE, nullptr));
        EXPECT_TRUE(made->CreateNewChoice(Object(Stroke(points))));
        return CComPtr<IAnnotation4Base>(static_cast<IAnnotation4Base*>(made.p));
    };
    const struct {
        const char* name;
        std::function<CComPtr<IAnnotation4Base>(size_t)> make;
    } holders[] = {{"a table", table}, {"a question choice", choice}};
    for (const auto& h : holders) {
        SCOPED_TRACE(h.name);
        parent.pageFull = 0;
        Open(PageShortBy(20));
        EXPECT_EQ(Add(h.make(21)), CPagePointBudget::kPageFull);
        EXPECT_EQ(parent.pageFull, 1);
        EXPECT_EQ(Add(h.make(12)), S_OK);
        EXPECT_EQ(Add(h.make(9)), CPagePointBudget::kPageFull);
        EXPECT_EQ(Kept(), PageShapeLimits().mostPointsPerPage - 8);
        EXPECT_TRUE(ReaderCounts(PageShapeLimits().mostPointsPerPage - 8));
        EXPECT_EQ(WrittenPageReads(), S_OK);
        controller.reset();
        document.reset();
    }
}

// A stroke held in a table's cell of a full page that grows, by a point
// added or by points set anew as a script's or an add-on's points are set,
// is refused the growth and keeps its own points: it is on the page, in the
// first cell as in any other, and the page written still reads back.
TEST_F(PagePointBudgetTest, AStrokeGrowingInATableCellOfAFullPageKeepsItsOwn)
{
    const PageShapeLimits limits;
    const std::string table = "<g class=\"table\">"
                              "<svg class=\"cell\" x=\"0\" y=\"0\" width=\"100\" height=\"100\"><st_cellset/>" +
                              Stroke(10) +
                              "</svg><svg class=\"cell\" x=\"100\" y=\"0\" width=\"100\" height=\"100\">"
                              "<st_cellset/>" +
                              Stroke(10) + "</svg></g>";
    const size_t rest = limits.mostPointsPerPage - 20;
    const std::string full =
        Page(Repeat(Stroke(limits.mostPointsPerStroke), rest / limits.mostPointsPerStroke) +
             (rest % limits.mostPointsPerStroke ? Stroke(rest % limits.mostPointsPerStroke) : "") + table);
    const struct {
        const char* name;
        std::function<HRESULT(IAnnotation4Base*, size_t)> grow;
    } ways[] = {
        {"a point added",
         [](IAnnotation4Base* stroke, size_t) {
             auto* ink = dynamic_cast<CAnnotationInkbased*>(stroke);
             EXPECT_TRUE(ink != nullptr);
             return ink != nullptr && ink->InternalReallyAddPoint(PointF(700, 700)) ? S_OK : E_FAIL;
         }},
        {"its points set anew, one more",
         [](IAnnotation4Base* stroke, size_t had) {
             CAtlArray<PointF> points;
             for (size_t i = 0; i <= had; ++i)
                 points.Add(PointF(float(i), 40));
             return stroke->InitializeAnnotationFromVectorList(points);
         }},
    };
    for (int cell : {0, 1})
        for (const auto& way : ways) {
            SCOPED_TRACE(std::string(way.name) + " to the stroke of cell " + std::to_string(cell));
            parent.pageFull = 0;
            Open(full);
            ASSERT_EQ(CPagePointBudget::StrokePointsOn(*Model()), limits.mostPointsPerPage);
            const unsigned last = Model()->GetForegroundAnnotationCount() - 1;
            CComPtr<IAnnotation4Table> cells =
                PageObjects::Query<IAnnotation4Table>(Model()->GetForegroundAnnotationByIndex(last), UUID_IAnnotation4Table);
            ASSERT_TRUE(cells != nullptr);
            ASSERT_EQ(cells->GetCellCount(), 2);
            IAnnotation4Base* stroke = nullptr;
            ASSERT_TRUE(cells->GetCellContent(cell, &stroke) && stroke != nullptr);
            ASSERT_EQ(CPagePointBudget::StrokePointsOf(stroke), 10u);

            EXPECT_TRUE(FAILED(way.grow(stroke, 10))) << "the stroke grew on a full page";
            EXPECT_EQ(CPagePointBudget::StrokePointsOf(stroke), 10u);
            EXPECT_EQ(parent.pageFull, 1) << "the teacher is told why";
            EXPECT_EQ(CPagePointBudget::StrokePointsOn(*Model()), limits.mostPointsPerPage);
            EXPECT_EQ(WrittenPageReads(), S_OK);
            controller.reset();
            document.reset();
        }
}

// A page form put on the shown page brings its strokes with it: one that
// does not fit beside what the page holds is refused, told, and leaves the
// page as it was.
TEST_F(PagePointBudgetTest, APageFormPutOnTheShownPageKeepsToTheLimit)
{
    const PageShapeLimits limits;
    const struct {
        size_t formPoints;
        bool fits;
    } cases[] = {{21, false}, {20, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.formPoints);
        parent.pageFull = 0;
        Open(PageShortBy(20));
        const std::set<IAnnotation4Base*> opened = ForegroundObjects();
        const QString file = root.path() + "/form.svg";
        PutFile(file, QByteArray::fromStdString(
                          Page("<g class=\"group\">" + Stroke(c.formPoints - 1) + Stroke(1) + "</g>" + Shape())));
        boost::shared_ptr<CTemplateInfo> form(new CTemplateInfo(nullptr));
        ASSERT_EQ(form->ReadPageFromSVGFile(W(file), false), S_OK);
        EXPECT_EQ(controller->PutPageFormOnPage(form), c.fits ? S_OK : CPagePointBudget::kPageFull);
        EXPECT_EQ(parent.pageFull, c.fits ? 0 : 1);
        const size_t held = limits.mostPointsPerPage - 20 + (c.fits ? c.formPoints : 0);
        EXPECT_EQ(ForegroundObjects().size(), opened.size() + (c.fits ? 2 : 0));
        for (IAnnotation4Base* object : opened)
            EXPECT_EQ(ForegroundObjects().count(object), 1u);
        EXPECT_TRUE(ReaderCounts(held));
        // The page's own count goes on from what the form brought.
        EXPECT_EQ(Add(Stroke(1)), c.fits ? CPagePointBudget::kPageFull : S_OK);
        EXPECT_EQ(Kept(), held + (c.fits ? 0 : 1));
        EXPECT_EQ(WrittenPageReads(), S_OK);
        controller.reset();
        document.reset();
    }
}

// A page just read is taken at what its file's text was counted to hold,
// until anything comes onto it by a way other than the budget's: then it is
// counted again. A text that seems to hold more than the page (the points of
// shapes are in it too) is counted for what the page holds.
TEST_F(PagePointBudgetTest, APageJustReadIsTakenAtItsFilesCountUntilAnythingElseComesOn)
{
    const PageShapeLimits limits;
    const std::string polygon = "<polygon points=\"1,2 3,4 5,1\"/>";
    const struct {
        const char* name;
        std::string page;
        std::function<void(INotePageModel&)> change;
        bool onlyRead; // nothing came on but what the file held
    } cases[] = {
        {"nothing else", PageShortBy(5), [](INotePageModel&) {}, true},
        {"a shape's points in the text", Page(polygon + Repeat(Stroke(5), limits.mostPointsPerPage / 5 - 1)),
         [](INotePageModel&) {}, true},
        {"a stroke put straight on the page", PageShortBy(5),
         [](INotePageModel& page) { EXPECT_EQ(page.AddToForeground(page.AddToMasterList(Object(Stroke(1)), true), 0xFFFFFFFEu), S_OK); },
         false},
        {"a stroke put in the protected layer", PageShortBy(5),
         [](INotePageModel& page) { EXPECT_EQ(page.SetProtectedNonRepeatingPattern(Object(Stroke(1))), S_OK); }, false},
        {"a stroke put in a shape's place", PageShortBy(5),
         [](INotePageModel& page) {
             const ANNOTATION_ID shape = IdOf(page.GetForegroundAnnotationByIndex(page.GetForegroundAnnotationCount() - 1));
             EXPECT_EQ(dynamic_cast<CNotePageModel&>(page).Substitute(shape, Object(Stroke(1))), S_OK);
         },
         false},
        {"the page restored from a backup holding more", PageShortBy(5),
         [](INotePageModel& page) {
             const ANNOTATION_ID id = page.AddToMasterList(Object(Stroke(1)), true);
             page.BackupModel();
             page.AddToBackupForeground(id);
             EXPECT_EQ(page.RestoreModel(), S_OK);
         },
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        parent.pageFull = 0;
        Open(c.page);
        c.change(*Model());
        // The stroke that came straight on took one point of the room.
        const size_t room = c.onlyRead ? 5 : 4;
        EXPECT_EQ(Add(Stroke(room + 1)), CPagePointBudget::kPageFull);
        EXPECT_EQ(Add(Stroke(room)), S_OK) << "exactly at the limit";
        EXPECT_EQ(Add(Stroke(1)), CPagePointBudget::kPageFull);
        EXPECT_EQ(Kept(), CPagePointBudget::StrokePointsOn(*Model()));
        EXPECT_EQ(WrittenPageReads(), S_OK);
        controller.reset();
        document.reset();
    }
}

// What the text of a page file is counted to hold is never less than what
// the page read from it holds, however its strokes are held; what enters the
// page later is counted on top; a page read from an element alone is not
// known.
TEST_F(PagePointBudgetTest, APageReadHoldsNoMoreStrokePointsThanItsTextWasCountedFor)
{
    const std::string cell = "<g class=\"table\"><svg class=\"cell\" x=\"0\" y=\"0\" width=\"100\" height=\"100\">"
                             "<st_cellset/>" + Stroke(7) + "</svg></g>";
    const struct {
        const char* name;
        std::string page;
        size_t held;
    } cases[] = {
        {"strokes", Page(Repeat(Stroke(5), 3)), 15},
        {"strokes in groups", Page("<g class=\"group\">" + Stroke(4) + "<g class=\"group\">" + Stroke(3) + "</g></g>"), 7},
        {"a stroke in a table's cell", Page(cell + Stroke(2)), 9},
        {"commas written as references", Page("<polyline points=\"1&#44;2 3&#x2C;4\"/>"), 2},
        {"a stroke in a comment", Page("<!-- " + Stroke(9) + " -->" + Stroke(1)), 1},
        {"a large page, parsed ahead", Page(Repeat(Stroke(50), 400)), 20000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Open(c.page);
        EXPECT_EQ(CPagePointBudget::StrokePointsOn(*Model()), c.held);
        const size_t read = Kept();
        EXPECT_GE(read, c.held);
        EXPECT_NE(read, SIZE_MAX);
        // An object listed is not yet on the page; once it is, it is counted.
        const ANNOTATION_ID id = Model()->AddToMasterList(Object(Stroke(3)), true);
        EXPECT_EQ(Kept(), read);
        EXPECT_EQ(Model()->AddToForeground(id, 0xFFFFFFFEu), S_OK);
        EXPECT_EQ(Kept(), read + 3) << "a stroke came on";
        controller.reset();
        document.reset();
    }
    boost::shared_ptr<CTemplateInfo> form(new CTemplateInfo(nullptr));
    TiXmlDocument text;
    text.Parse(Page(Stroke(3)).c_str());
    ASSERT_EQ(form->ReadPageFromXML(text.RootElement(), false, false), S_OK);
    EXPECT_EQ(form->StrokePointsRead(), SIZE_MAX);
}

} // namespace
