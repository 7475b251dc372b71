/*
 * Puts the capture tool's table, capture::CoAnnotationTable, through hit tests, a locked resize,
 * redraw forwarding and property writes, and compares two of its answers with those of the main
 * program's ::CoAnnotationTable. Calls go either to the capture class itself or, after a cast,
 * through the common interface, where the capture behaviour shows up only if it is reached by
 * virtual dispatch. Cell contents are fakes that record the sink they were given or count how
 * often they were given a font. The tests read those records after a change, so contents go into
 * the cells before the change is made.
 */
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "AnnProp.h"
#include "AnnotationTestSupport.h"
#include "CaptureTestObjects.h"
#include "AnnotationFactory.h"
#include "AnnotationKinds.h"
#include "CaptureAnnotationTable.h"
#include "IAnnotation4List.h"
#include "TableContentFakes.h"
#include "annotationhelper.h"
#include "tablecell.h"
#include "tabledata.h"

namespace {

CComPtr<capture::CoAnnotationTable> NewTable()
{
    // Three rows of 40 and four columns of 140 from the origin.
    CComPtr<capture::CoAnnotationTable> table;
    // Attach takes over the reference the new object starts with and adds none, so the smart
    // pointer's release is the one that frees the table.
    table.Attach(new capture::CoAnnotationTable(nullptr, 3, 4));
    return table;
}

} // namespace

TEST(CaptureTableTest, BodyHitsFindSeparatorsAndCells)
{
    CComPtr<capture::CoAnnotationTable> table = NewTable();
    // Cells are numbered row by row: with four columns, cell 5 is row 1, column 1, from 140 to 280
    // across and 40 to 80 down. The point (210, 60) below is its middle.
    table->GetTableData()->GetCell(5)->SetSelected(true);
    struct Case {
        const char* what;
        PointF point;
        // Bit 0x1000 lets separators answer. The point (70, 40) lies on the line between rows 0
        // and 1: with the bit it is a row separator, without it a cell. The right edge is 4 * 140
        // = 560, and x 560 already counts as outside.
        DWORD mask;
        capture::HITTEST code;
    } cases[] = {
        {"outside", PointF(600, 10), 0x1000, capture::HITTEST_NOTHING},
        {"the right edge is outside", PointF(560, 10), 0, capture::HITTEST_NOTHING},
        {"a cell", PointF(70, 20), 0, capture::HITTEST_CELL},
        {"the selected cell", PointF(210, 60), 0, capture::HITTEST_SELECTED_CELL},
        {"a column separator, asked", PointF(140, 20), 0x1000, capture::HITTEST_VERTICAL_SEPARATOR},
        {"a row separator, asked", PointF(70, 40), 0x1000, capture::HITTEST_HORIZONTAL_SEPARATOR},
        {"a separator not asked is its cell", PointF(70, 40), 0, capture::HITTEST_CELL},
    };
    for (const Case& c : cases) {
        PointF point = c.point;
        EXPECT_EQ(c.code, table->HitTestBody(point, 1.0f, c.mask)) << c.what;
    }
}

TEST(CaptureTableTest, TheFullHitTestAsksTheCells)
{
    // Through the common interface, as a composite's search asks its
    // children: the body is the table's cell test.
    CComPtr<capture::CoAnnotationTable> table = NewTable();
    table->GetTableData()->GetCell(5)->SetSelected(true);
    // From here the calls go through IAnnotation4Base, so the codes below come out right only if
    // the capture table's cell test is reached virtually.
    IAnnotation4Base* common = static_cast<::CoAnnotationTable*>(table.p);
    CAtlString text;
    EXPECT_EQ(capture::HITTEST_CELL, common->HitTestAnnotationAgainstPoint(PointF(70, 20), 1.0f, 0x2, text).low);
    EXPECT_EQ(capture::HITTEST_SELECTED_CELL,
              common->HitTestAnnotationAgainstPoint(PointF(210.8f, 60), 1.0f, 0x2, text).low);
    // 0x1002 is the 0x2 of the calls above with the separator bit 0x1000 added, so x 140, the
    // border of columns 0 and 1, answers as a separator.
    EXPECT_EQ(capture::HITTEST_VERTICAL_SEPARATOR,
              common->HitTestAnnotationAgainstPoint(PointF(140, 20), 1.0f, 0x1002, text).low);
}

TEST(CaptureTableTest, ALockedTableCanStillBeResized)
{
    CComPtr<capture::CoAnnotationTable> table = NewTable();
    // 0x1E sets bits 1 to 4. The main program's table below gets the same value, so the different
    // answers come from the classes and not from the flags.
    table->PutProperty(CLongProp(PROPID_LOCKFLAGS, 0x1E));
    EXPECT_TRUE(table->AllowResize());
    // The main program's table keeps to the lock.
    CComPtr<::CoAnnotationTable> main;
    main.Attach(new ::CoAnnotationTable(nullptr, 1, 1));
    main->PutProperty(CLongProp(PROPID_LOCKFLAGS, 0x1E));
    EXPECT_FALSE(main->AllowResize());
}

namespace {

// Both overloads add to one counter, so a request is noticed whichever form it arrives in.
class CCountingSink : public IRedrawAdvise
{
public:
    void RequestRedraw(unsigned long) override { ++requests; }
    void RequestRedraw(tagRECT) override { ++requests; }
    int requests = 0;
};

CComPtr<CRecordingFlash> Movie(ANNOTATION_TYPE type = ANNOTATION_FLASH)
{
    CComPtr<CRecordingFlash> movie;
    movie.Attach(new CRecordingFlash(nullptr, type));
    return movie;
}

} // namespace

TEST(CaptureTableTest, FlashContentsAndGroupedLiveContentsReportThroughTheTable)
{
    // The kinds are registered before the factory is asked for a collection object by its type.
    RegisterBuiltInAnnotationKinds();
    CComPtr<capture::CoAnnotationTable> table;
    table.Attach(new capture::CoAnnotationTable(nullptr, 1, 4));
    CComPtr<CRecordingFlash> alone = Movie(), grouped = Movie(), groupedVideo = Movie(ANNOTATION_VIDEO),
                             video = Movie(ANNOTATION_VIDEO);
    CComPtr<IAnnotation4Base> group = CreateAnnotationObject(ANNOTATION_COLLECTION, nullptr);
    CComPtr<IAnnotation4List> list = CAnnotationManipulator::MakeList(group);
    ASSERT_TRUE(list);
    list->InsertAnnotation(grouped, -1);
    list->InsertAnnotation(groupedVideo, -1);
    CTableData* model = table->GetTableData();
    // Contents are set before the sink is registered, so registration itself has to walk the
    // cells. Cell 3 stays empty and has to be passed over.
    model->SetCellContent(0, alone, nullptr, nullptr);
    model->SetCellContent(1, group, nullptr, nullptr);
    model->SetCellContent(2, video, nullptr, nullptr);
    CCountingSink page;
    // Through the common interface, as the page registers it.
    EXPECT_EQ(S_OK, static_cast<::CoAnnotationTable*>(table.p)->RegisterAppRequest(&page));
    // The table's IRedrawAdvise part can have another address than table.p, so the sinks are
    // compared with the converted pointer.
    IRedrawAdvise* asTable = static_cast<IRedrawAdvise*>(table.p);
    EXPECT_EQ(asTable, alone->sink);
    // Any live child of a group, a video too; a video of its own is not.
    EXPECT_EQ(asTable, grouped->sink);
    EXPECT_EQ(asTable, groupedVideo->sink);
    EXPECT_EQ(nullptr, video->sink);

    // The movie knows only the table as its sink. One request from it reaches the page once, which
    // shows that the table passes requests on.
    alone->sink->RequestRedraw(0ul);
    EXPECT_EQ(1, page.requests);

    // The page was declared after the table and is destroyed before it, so the table must not keep
    // a pointer to it. The count staying at 1 after the table's own request shows that it does
    // not.
    EXPECT_EQ(S_OK, table->RegisterRedrawAdvise(nullptr));
    EXPECT_EQ(nullptr, alone->sink);
    EXPECT_EQ(nullptr, grouped->sink);
    table->RequestRedraw(0ul);
    EXPECT_EQ(1, page.requests) << "the table keeps no sink";
}

namespace {

// Builds a one by three table with a font-counting text in each cell, hides cell 2, applies the
// change and returns the counts in cell order. Counting starts when the texts are made, so an
// expected 0 also says that filling and hiding cells gives no font.
template <class Table>
std::vector<int> FontsAfter(const std::function<void(Table&)>& change)
{
    CComPtr<Table> table;
    table.Attach(new Table(nullptr, 1, 3));
    std::vector<CComPtr<CFontCountingText>> texts;
    for (int i = 0; i < 3; ++i) {
        CComPtr<CFontCountingText> text;
        text.Attach(new CFontCountingText());
        table->GetTableData()->GetCell(i)->SetContent(text);
        // The vector holds a reference of its own, so the counters can be read whatever the change
        // does to the cells.
        texts.push_back(text);
    }
    table->GetTableData()->GetCell(2)->SetShow(false);
    change(*table);
    std::vector<int> fonts;
    for (const auto& text : texts)
        fonts.push_back(text->fonts);
    return fonts;
}

} // namespace

TEST(CaptureTableTest, EveryCellFormatChangeGivesTheTextItsFontAgain)
{
    typedef std::function<void(capture::CoAnnotationTable&)> Change;
    struct Case {
        const char* what;
        Change change;
        std::vector<int> fonts;
    } cases[] = {
        {"fill colour of the selected cell",
         [](capture::CoAnnotationTable& t) {
             // The selection directs the fill colour to cell 0 alone, hence {1, 0, 0}. The next
             // case selects nothing and reaches both shown cells.
             t.GetTableData()->GetCell(0)->SetSelected(true);
             t.PutProperty(CColorProp(PROPID_FILLCOLOR, 0xFF));
         },
         {1, 0, 0}},
        {"transparency without a selection: shown cells only",
         [](capture::CoAnnotationTable& t) { t.PutProperty(CLongProp(PROPID_TRANSPARENCY, 128)); },
         {1, 1, 0}},
        {"one cell's format",
         [](capture::CoAnnotationTable& t) {
             CBasicCellProperty format;
             // The last argument is the cell index. Index 1 gives {0, 1, 0}, while index 2 is the
             // hidden cell and leaves the counts at zero.
             t.PutProperty(CTableCellProperties(84, &format, 1));
         },
         {0, 1, 0}},
        {"a hidden cell's format is ignored",
         [](capture::CoAnnotationTable& t) {
             CBasicCellProperty format;
             t.PutProperty(CTableCellProperties(84, &format, 2));
         },
         {0, 0, 0}},
        {"an invalid cell index is ignored",
         [](capture::CoAnnotationTable& t) {
             CBasicCellProperty format;
             // The table has cells 0 to 2, so index 7 names none of them and no text is touched.
             t.PutProperty(CTableCellProperties(84, &format, 7));
         },
         {0, 0, 0}},
        {"a border colour changes no cell format",
         [](capture::CoAnnotationTable& t) { t.PutProperty(CColorProp(1, 0xFF)); }, {0, 0, 0}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.fonts, FontsAfter<capture::CoAnnotationTable>(c.change)) << c.what;

    // The main program's table gives the font only when the font changes.
    EXPECT_EQ((std::vector<int>{0, 0, 0}), FontsAfter<::CoAnnotationTable>([](::CoAnnotationTable& t) {
                  // The same write gives {1, 1, 0} on the capture tool's table.
                  t.PutProperty(CLongProp(PROPID_TRANSPARENCY, 128));
              }));
}

TEST(CaptureTableTest, TransparencyIsClampedToTheByteRange)
{
    struct Case {
        LONG given;
        int stored;
    } cases[] = {{300, 255}, {-1, 0}, {77, 77}};
    for (const Case& c : cases) {
        // A new table for each case keeps a value stored by the case before from passing for this
        // one's result.
        CComPtr<capture::CoAnnotationTable> table = NewTable();
        ASSERT_EQ(S_OK, table->PutProperty(CLongProp(PROPID_TRANSPARENCY, c.given)));
        // With no cell selected the write goes to the shown cells, so cell 0 can stand for them:
        // 300 is stored as 255 and -1 as 0.
        EXPECT_EQ(c.stored, int(table->GetTableData()->GetCell(0)->GetProperty()->GetTransparency())) << c.given;
    }
}
