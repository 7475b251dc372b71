#include <gtest/gtest.h>

#include "AnnProp.h"
#include "AnnotationTestSupport.h"
#include "CaptureAnnotationTable.h"
#include "tablecell.h"
#include "tabledata.h"

namespace {

CComPtr<capture::CoAnnotationTable> NewTable()
{
    // Three rows of 40 and four columns of 140 from the origin.
    CComPtr<capture::CoAnnotationTable> table;
    table.Attach(new capture::CoAnnotationTable(nullptr, 3, 4));
    return table;
}

} // namespace

TEST(CaptureTableTest, BodyHitsFindSeparatorsAndCells)
{
    CComPtr<capture::CoAnnotationTable> table = NewTable();
    table->GetTableData()->GetCell(5)->SetSelected(true);
    struct Case {
        const char* what;
        PointF point;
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

TEST(CaptureTableTest, ALockedTableCanStillBeResized)
{
    CComPtr<capture::CoAnnotationTable> table = NewTable();
    table->PutProperty(CLongProp(PROPID_LOCKFLAGS, 0x1E));
    EXPECT_TRUE(table->AllowResize());
    // The main program's table keeps to the lock.
    CComPtr<::CoAnnotationTable> main;
    main.Attach(new ::CoAnnotationTable(nullptr, 1, 1));
    main->PutProperty(CLongProp(PROPID_LOCKFLAGS, 0x1E));
    EXPECT_FALSE(main->AllowResize());
}
