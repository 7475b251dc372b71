/*
 * Checks how a table makes room for a cell's text and how it undoes a change, for capture tables
 * beside tables of the main program. Rewrapping one cell pushes the row edges down when its text
 * needs more height and otherwise moves nothing. The same checks run on both builds, each made
 * from a grid and read from an element, because the two builds are expected to differ: the capture
 * rule leaves a shape where it is, and a capture snapshot keeps the content objects themselves.
 */
#include <vector>

#include "CaptureAnnotationTable.h"
#include "TableTestSupport.h"
#include "tablecell.h"
#include "tablesnapshot.h"

namespace {

class CaptureTableRewrapTest : public TableTest
{
protected:
    // Tables of both builds, made with a grid or read from an element.
    struct Made {
        // Names the case in failure messages, as one test loops over several tables.
        const char* what;
        bool capture;
        CComPtr<::CoAnnotationTable> table;
    };
    // Builds the four combinations of capture or main table, made or read. The tables are held
    // through the main class, so calls reach the capture behaviour only by overriding.
    std::vector<Made> Tables()
    {
        std::vector<Made> made;
        for (bool capture : {true, false}) {
            for (bool loaded : {false, true}) {
                CComPtr<::CoAnnotationTable> table;
                // The flag does not hide the namespace of the same name, since a name before :: is
                // looked up among namespaces and types only.
                if (capture)
                    table.Attach(new capture::CoAnnotationTable(Manager(), 2, 2));
                else
                    table.Attach(new ::CoAnnotationTable(Manager(), 2, 2));
                if (loaded) {
                    // The document is held in the fixture so that its element lives through the
                    // loading. It describes one row of two cells, so the tests over these tables
                    // use only cells 0 and 1.
                    m_element = ParseXML("<g class=\"table\"><svg class=\"cell\" x=\"0\" y=\"0\" width=\"150\" "
                                         "height=\"100\"/><svg class=\"cell\" x=\"150\" y=\"0\" width=\"150\" "
                                         "height=\"100\"/></g>");
                    EXPECT_EQ(S_OK, table->LoadFromXML(m_element->RootElement()));
                }
                made.push_back({capture ? (loaded ? "capture, read" : "capture, made")
                                        : (loaded ? "main, read" : "main, made"),
                                capture, table});
            }
        }
        return made;
    }
    boost::shared_ptr<TiXmlDocument> m_element;

    // Gives the height a row needs for a text: the laid-out height plus half the font size, for
    // example 30 + 0.5 * 12 = 36. The property hands out a model that the caller must delete, and
    // a missing model counts as 0.
    static float Need(IAnnotation4Base* text)
    {
        CTextPropertiesPtr held(25, nullptr);
        EXPECT_EQ(S_OK, text->GetProperty(&held));
        std::unique_ptr<CTextProperties> model(held.m_value);
        return model ? model->GetControlHeight() + 0.5f * model->m_CachedFontInfo.m_fSize : 0.0f;
    }
};

} // namespace

TEST_F(CaptureTableRewrapTest, AnOverflowingTextPushesItsRowAndTheRowsBelowDown)
{
    // Two rows of 20, two columns of 150.
    CTableData table(Manager(), 300, 40, 2, 2);
    CComPtr<IAnnotation4Base> text = Text(L"one two three four five six seven eight nine ten eleven twelve");
    CComPtr<IAnnotation4Base> below = Text(L"x", 8.0f);
    table.GetCell(0)->SetContent(text);
    table.GetCell(3)->SetContent(below);

    capture::RewrapCellContent(table, 0);
    // Laid out within the cell.
    EXPECT_LE(RawBox(text).Width, 150.01f);
    const float need = Need(text);
    // Makes sure the text really overflows its row of 20; otherwise the checks below would prove
    // nothing.
    ASSERT_GT(need, 20.0f);
    const std::vector<float> rows = SegmentPositions(table, false);
    // Two rows have three edges. With a need of 50 they would lie at 0, 50 and 70: the first row
    // grows, and the second keeps its height of 20 and moves down.
    ASSERT_EQ(3u, rows.size());
    EXPECT_NEAR(0.0f, rows[0], 0.01f);
    EXPECT_NEAR(need, rows[1], 0.01f);
    EXPECT_NEAR(need + 20.0f, rows[2], 0.01f);
    // A later cell's content follows its cell down.
    EXPECT_GE(RawBox(below).Y, rows[1] - 0.01f);
}

TEST_F(CaptureTableRewrapTest, ATextThatFitsAndOtherContentsMoveNothing)
{
    CTableData table(Manager(), 300, 200, 2, 2);
    CComPtr<IAnnotation4Base> text = Text(L"x", 8.0f);
    CComPtr<IAnnotation4Base> shape = Shape(RectF(0, 0, 10, 10));
    table.GetCell(0)->SetContent(text);
    table.GetCell(1)->SetContent(shape);
    // Placed away from their cells: a repositioning would bring them back.
    text->put_RawPosition(RectF(500, 500, 20, 20));
    shape->put_RawPosition(RectF(600, 600, 10, 10));
    const std::vector<float> rows = SegmentPositions(table, false);

    // Each row is 100 high, so the text must need less than that for this to be the fitting case.
    ASSERT_LT(Need(text), 100.0f);
    capture::RewrapCellContent(table, 0);
    capture::RewrapCellContent(table, 1);
    // The table has four cells, so index 9 names none and must be ignored.
    capture::RewrapCellContent(table, 9);
    // Exact equality is meant here, since edges that were not moved keep the very same values.
    EXPECT_EQ(rows, SegmentPositions(table, false));
    EXPECT_NEAR(500.0f, RawBox(text).Y, 0.01f);
    EXPECT_NEAR(600.0f, RawBox(shape).X, 0.01f);
}

TEST_F(CaptureTableRewrapTest, TheModelOfACaptureTableRewrapsByTheCaptureRule)
{
    // The model's own entry, which its separator moves, drops and content
    // setting call: the capture rule leaves a cell without text alone.
    for (const Made& m : Tables()) {
        CTableData* model = m.table->GetTableData();
        ASSERT_NE(nullptr, model) << m.what;
        CComPtr<IAnnotation4Base> shape = Shape(RectF(0, 0, 10, 10));
        model->GetCell(1)->SetContent(shape);
        // Moved away only after it became the content, so any placing done by SetContent cannot be
        // mistaken for the work of the rewrap.
        shape->put_RawPosition(RectF(600, 600, 10, 10));
        model->RewrapCellContent(1);
        if (m.capture) {
            // The capture rule leaves the shape at 600, while the main rule brings it back towards
            // its cell, which lies far to the left of that.
            EXPECT_NEAR(600.0f, RawBox(shape).X, 0.01f) << m.what;
        } else {
            EXPECT_LT(RawBox(shape).X, 600.0f) << m.what;
        }
    }
}

TEST_F(CaptureTableRewrapTest, UndoOfACaptureTableBringsBackTheContentObjectsThemselves)
{
    for (const Made& m : Tables()) {
        CTableData* model = m.table->GetTableData();
        ASSERT_NE(nullptr, model) << m.what;
        CComPtr<IAnnotation4Base> text = Text(L"kept");
        model->GetCell(0)->SetContent(text);
        // The snapshot comes with a reference that this test gives back at the end, after the
        // restore has used it.
        IUnknown* taken = m.table->GetTableSnapshot();
        ASSERT_NE(nullptr, taken) << m.what;
        const CTableSnapshot* snapshot = static_cast<CTableSnapshot*>(taken);
        ASSERT_EQ(model->GetCellCount(), unsigned(snapshot->GetCells().GetCount())) << m.what;
        // Compared before the cell gets other content, while the snapshot and the table should
        // still agree.
        const bool shared = snapshot->GetCells()[0]->GetContent() == text.p;
        EXPECT_EQ(m.capture, shared) << m.what;
        if (m.capture) {
            EXPECT_EQ(0u, snapshot->GetCellBrushes().GetCount()) << m.what;
        }

        CComPtr<IAnnotation4Base> other = Text(L"later");
        model->GetCell(0)->SetContent(other);
        m.table->RestoreTableSnapshot(taken);
        // The table data is asked for again instead of using the earlier pointer, so the check
        // does not depend on the restore keeping the same model object.
        IAnnotation4Base* restored = m.table->GetTableData()->GetCell(0)->GetContent();
        ASSERT_NE(nullptr, restored) << m.what;
        EXPECT_NE(other.p, restored) << m.what;
        // Neither build may leave the later text in place. The capture table returns the very
        // object that was there before, the main one a different object.
        EXPECT_EQ(m.capture, restored == text.p) << m.what;
        taken->Release();
    }
}
