// The table page object: how it is made, placed, mirrored, hit-tested,
// drawn and asked for its properties, and how it relays redraw requests.
#include <gtest/gtest.h>

#include <vector>

#include "AnnotationFactory.h"
#include "TableTestSupport.h"
#include "annotationtable.h"

namespace {

// Stands in for the page and keeps each request in order of arrival, ids and rectangles apart, so
// a test can check what was passed on and how often.
class CRecordingAdvise : public IRedrawAdvise
{
public:
    void RequestRedraw(unsigned long id) override { ids.push_back(id); }
    void RequestRedraw(tagRECT rect) override { rects.push_back(rect); }
    std::vector<unsigned long> ids;
    std::vector<tagRECT> rects;
};

class TableObject : public TableTest
{
protected:
    CComPtr<IAnnotation4Base> Make(unsigned rows, unsigned columns)
    {
        CComPtr<IAnnotation4Base> object;
        // Attach takes over the reference the new object starts with. Plain assignment would add a
        // second one, and the object would never be freed.
        object.Attach(new CoAnnotationTable(Manager(), rows, columns));
        return object;
    }
    // The cast is unchecked, so it may be used only on objects known to be tables.
    static CoAnnotationTable& Table(IAnnotation4Base* object) { return *static_cast<CoAnnotationTable*>(object); }
    static bool Flag(IAnnotation4Base* object, PROPERTYID id)
    {
        // Starts as true, so a false result must have been written by GetProperty and is not just
        // the default.
        CBoolProp value(id, true);
        EXPECT_EQ(object->GetProperty(&value), S_OK) << id;
        return value.m_value;
    }
    // The object stores a box of its own besides the grid in its model. The two must agree after
    // every change of place or size, or hits and drawing would use different areas.
    static void ExpectBoxIsTheGrid(IAnnotation4Base* object)
    {
        const RectF box = RawBox(object);
        const RectF grid = Table(object).GetTableData()->GetBoundingRect();
        EXPECT_FLOAT_EQ(box.X, grid.X);
        EXPECT_FLOAT_EQ(box.Y, grid.Y);
        EXPECT_FLOAT_EQ(box.Width, grid.Width);
        EXPECT_FLOAT_EQ(box.Height, grid.Height);
    }
};

} // namespace

TEST_F(TableObject, ANewTableIsPlacedAtTheOriginAndCannotBeGroupedOrTurned)
{
    CComPtr<IAnnotation4Base> object = Make(3, 4);
    const RectF box = RawBox(object);
    EXPECT_EQ(box.X, 0.0f);
    EXPECT_EQ(box.Y, 0.0f);
    // Four columns of 140 make 560, and three rows of 40 make 120.
    EXPECT_EQ(box.Width, 560.0f);
    EXPECT_EQ(box.Height, 120.0f);
    EXPECT_EQ(object->GetAnnotationType(), ANNOTATION_TABLE);
    EXPECT_FALSE(Flag(object, PROPID_GROUPABLE));
    EXPECT_FALSE(Flag(object, PROPID_GESTUREROTATE));
    EXPECT_FALSE(Flag(object, PROPID_GESTURESCALE));
    EXPECT_FALSE(Table(object).AllowRotate());
    EXPECT_FALSE(object->CanBeDroppedIntoTable());
    EXPECT_EQ(Table(object).GetTableData()->GetCellCount(), 12u);
    PointF centre(280, 60);
    // The call is accepted but has no effect, and the angle stays 0.
    object->put_Rotation(30.0f, &centre);
    EXPECT_EQ(object->get_Rotation(), 0.0f);
}

TEST_F(TableObject, TheFactoryMakesTablesOfType15)
{
    CComPtr<IAnnotation4Base> byType = CreateAnnotationObject(ANNOTATION_TABLE, Manager());
    ASSERT_TRUE(byType != nullptr);
    // Made by type alone, with no size given, a table has two rows and two columns.
    EXPECT_EQ(Table(byType).GetTableData()->GetCellCount(), 4u);
    CComPtr<IAnnotation4Base> sized = CreateTableAnnotation(
        boost::shared_ptr<ITempFileManager>(Manager(), [](ITempFileManager*) {}), 3, 4);
    ASSERT_TRUE(sized != nullptr);
    EXPECT_EQ(sized->GetAnnotationType(), ANNOTATION_TABLE);
    EXPECT_EQ(Table(sized).GetTableData()->GetCellCount(), 12u);

    // A page's element comes back as a table with its cells.
    CComPtr<IAnnotation4Base> original = Make(2, 3);
    const std::string xml =
        WrittenBy([&](IORVELXMLWriter* writer) { original->SaveToXML(XSAVE_NORMAL, writer, 0); });
    IAnnotation4Base* made = nullptr;
    ASSERT_EQ(CXMLAnnotationHelper::CreateAnnotationFromXMLText(xml.c_str(), Manager(), &made, false), S_OK) << xml;
    CComPtr<IAnnotation4Base> read;
    // The reader hands over a reference in the raw pointer, and Attach takes it without adding
    // another.
    read.Attach(made);
    ASSERT_TRUE(read != nullptr);
    EXPECT_EQ(read->GetAnnotationType(), ANNOTATION_TABLE);
    EXPECT_EQ(Table(read).GetTableData()->GetCellCount(), 6u);
}

TEST_F(TableObject, InterfacesAreTheTableItsEditingAndActiveContentOnly)
{
    CComPtr<IAnnotation4Base> object = Make(2, 2);
    void* out = nullptr;
    ASSERT_EQ(object->QueryInterface(UUID_IAnnotation4Table, &out), S_OK);
    // The object has several base classes, so the table interface may have a different address
    // than the object. The cast gives the address to expect, and the reference is released through
    // the same interface.
    EXPECT_EQ(out, static_cast<IAnnotation4Table*>(&Table(object)));
    static_cast<IAnnotation4Table*>(out)->Release();
    ASSERT_EQ(object->QueryInterface(UUID_IAnnotation4ActiveContent, &out), S_OK);
    static_cast<IAnnotation4ActiveContent*>(out)->Release();
    ASSERT_EQ(object->QueryInterface(IID_IUnknown, &out), S_OK);
    // For IUnknown the answer is the address of the IAnnotation4Base part, the same one each time,
    // since COM compares objects by it.
    EXPECT_EQ(out, static_cast<IAnnotation4Base*>(object.p));
    // Gives back the reference added by the query; the smart pointer still has its own.
    object->Release();
    // A made-up id, as the redraw sink has none to be asked by.
    const IID other = {0x12345678, 0x1234, 0x1234, {1, 2, 3, 4, 5, 6, 7, 8}};
    // A value other than null, to show that the failed query clears it.
    out = &out;
    EXPECT_EQ(object->QueryInterface(other, &out), HRESULT(0x80004002));
    EXPECT_EQ(out, nullptr);
}

TEST_F(TableObject, PlacingAndMovingKeepTheBoxOnTheGrid)
{
    CComPtr<IAnnotation4Base> object = Make(2, 3);
    // The numbers are the left, top, right and bottom edges, which gives a size of 300 x 200.
    object->put_RawPosition(100, 50, 400, 250, false);
    ExpectBoxIsTheGrid(object);
    EXPECT_FLOAT_EQ(RawBox(object).Width, 300.0f);
    EXPECT_FLOAT_EQ(RawBox(object).Height, 200.0f);
    object->OffsetBoundingRect(-30, 10);
    ExpectBoxIsTheGrid(object);
    EXPECT_FLOAT_EQ(RawBox(object).X, 70.0f);
    EXPECT_FLOAT_EQ(RawBox(object).Y, 60.0f);
    // An edit that grows the grid grows the object.
    IAnnotation4Table& table = Table(object);
    // After the move above, the row lines are at 60, 160 and 260. Dragging the middle one down by
    // 30 takes the last one along, so the height grows from 200 to 230.
    table.MoveSeperator(PointF(150, 160), PointF(150, 190));
    ExpectBoxIsTheGrid(object);
    EXPECT_FLOAT_EQ(RawBox(object).Height, 230.0f);
}

TEST_F(TableObject, MirroringTurnsPagePointsAboutTheCentre)
{
    CComPtr<IAnnotation4Base> object = Make(2, 2);
    const float centreX = RawBox(object).X + RawBox(object).Width / 2;
    PointF point(centreX + 10, 20);
    Table(object).MakeTableCoordinate(point);
    EXPECT_FLOAT_EQ(point.X, centreX + 10);
    ASSERT_EQ(object->PutProperty(CBoolProp(PROPID_FLIPHORIZONTAL, true)), S_OK);
    // Mirroring replaces x by twice the centre less x. The centre is at 280, so 290 becomes 270,
    // while y stays as it is. The same step taken again leads back.
    point = PointF(centreX + 10, 20);
    Table(object).MakeTableCoordinate(point);
    EXPECT_FLOAT_EQ(point.X, centreX - 10);
    EXPECT_FLOAT_EQ(point.Y, 20.0f);
    Table(object).MakeDocumentCoordinate(point);
    EXPECT_FLOAT_EQ(point.X, centreX + 10);
    // The cell under a page point is the mirrored one.
    EXPECT_EQ(Table(object).FindCell(PointF(10, 10)), 0);
    int cell = -1;
    Table(object).GetCellFromPoint(PointF(10, 10), &cell);
    EXPECT_EQ(cell, 1);
}

TEST_F(TableObject, BodyHitsTellLinesCellsAndSelection)
{
    CComPtr<IAnnotation4Base> object = Make(2, 2);
    CTableData& model = *Table(object).GetTableData();
    model.GetCell(3)->SetContent(Shape(RectF(400, 50, 40, 20)));
    model.AdjustCells();
    // Read only after AdjustCells, which may move and scale the content, so the case below aims at
    // where it really is.
    const RectF content = RawBox(model.GetCell(3)->GetContent());
    model.GetCell(1)->SetSelected(true);
    // The grid has lines at x = 0, 280 and 560 and at y = 0, 40 and 80. A column line is reported
    // only if its bit is in the mask; otherwise the cell beside it answers. Content gives the same
    // bits as a selected cell, but the space around it counts as empty.
    struct Case {
        const char* name;
        PointF point;
        unsigned long long mask;
        unsigned long long hit;
    } cases[] = {
        {"outside", PointF(600, 10), 0x1000, HITTEST_NOTHING},
        {"right edge is outside", PointF(560, 10), 0x1000, HITTEST_NOTHING},
        {"vertical line", PointF(280, 10), 0x1000, 0x1000},
        {"horizontal line", PointF(100, 40), 0x1000, 0x800},
        {"line without the mask bit", PointF(279, 10), 0, 0x2000},
        {"empty cell", PointF(100, 10), 0x1000, 0x2000},
        {"selected cell", PointF(400, 10), 0x1000, 0x4000},
        {"content body", PointF(content.X + content.Width / 2, content.Y + content.Height / 2), 0x1000, 0x4000},
        {"beside the content", PointF(300, 60), 0x1000, 0x2000},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Table(object).HitTestBody(c.point, 1.0f, c.mask).Bits(), c.hit) << c.name;
}

TEST_F(TableObject, PropertiesReachTheModelAndTheHtmlText)
{
    CComPtr<IAnnotation4Base> object = Make(1, 2);
    // A null property is accepted and reported as success.
    EXPECT_EQ(object->GetProperty(nullptr), S_OK);
    CStringAProp html(PROPERTYID(85), CAtlStringA());
    ASSERT_EQ(object->GetProperty(&html), S_OK);
    EXPECT_EQ(std::string(html.m_value.GetString()),
              std::string(Table(object).GetTableData()->CreateHTMLClipboardString().GetString()));
    EXPECT_NE(html.m_value.Find("<TABLE"), -1);

    // Line thickness is kept in the table's model, so writing it through the object must change
    // the outline there, and reading it must give the same value back.
    ASSERT_EQ(object->PutProperty(CLongProp(PROPID_LINETHICKNESS, 7)), S_OK);
    EXPECT_EQ(Table(object).GetTableData()->GetTableProperty().GetOutLineProperty().GetLineThickness(), 7);
    CLongProp width(PROPID_LINETHICKNESS, 0);
    ASSERT_EQ(object->GetProperty(&width), S_OK);
    EXPECT_EQ(width.m_value, 7);
    // Properties of every object stay with the object.
    ASSERT_EQ(object->PutProperty(CLongProp(PROPID_ANNOTATIONID, 42)), S_OK);
    CLongProp id(PROPID_ANNOTATIONID, -1);
    ASSERT_EQ(object->GetProperty(&id), S_OK);
    EXPECT_EQ(id.m_value, 42);
}

TEST_F(TableObject, ContentRedrawsReachThePageAsTheTables)
{
    CComPtr<IAnnotation4Base> object = Make(2, 2);
    ASSERT_EQ(object->PutProperty(CLongProp(PROPID_ANNOTATIONID, 42)), S_OK);
    CRecordingAdvise page;
    IAnnotation4ActiveContent& active = Table(object);
    active.RegisterAppRequest(&page);
    // The table is itself a redraw sink: contents report to it, and it reports to the page.
    IRedrawAdvise& relay = Table(object);
    relay.RequestRedraw(12345ul);
    tagRECT rect{1, 2, 3, 4};
    relay.RequestRedraw(rect);
    ASSERT_EQ(page.ids.size(), 1u);
    // The page knows only the table, so the content's id 12345 is replaced by the table's own id
    // 42. Rectangles go through unchanged.
    EXPECT_EQ(page.ids[0], 42ul);
    ASSERT_EQ(page.rects.size(), 1u);
    EXPECT_EQ(page.rects[0].right, 3);
    // This cuts the link to the page. It matters here because page is declared after object and is
    // therefore destroyed before it.
    object->GoingOutOfScope();
    relay.RequestRedraw(1ul);
    EXPECT_EQ(page.ids.size(), 1u);
}

TEST_F(TableObject, DrawingNeedsAContextAndDrawsTheGridWhereTheObjectIs)
{
    CComPtr<IAnnotation4Base> object = Make(1, 1);
    object->put_RawPosition(20, 20, 120, 60, false);
    // An empty context is refused with an error before anything is drawn.
    EXPECT_EQ(object->DrawAnnotation(SDGraphicsContextPtr(), RectF(0, 0, 200, 100), false, 1.0f), E_INVALIDARG);
    boost::shared_ptr<SDBitmap> bitmap(new SDBitmap(200, 100));
    // Both pointers share one bitmap, so what is drawn through the context can be read back below.
    boost::shared_ptr<SDImage> image = bitmap;
    SDGraphicsContextPtr gc = SDGraphicsContext::FromImage(image);
    EXPECT_EQ(object->DrawAnnotation(gc, RectF(0, 0, 200, 100), false, 1.0f), S_OK);
    Color line, outside;
    // The table covers x 20 to 120 and y 20 to 60, so this pixel is halfway down its left border
    // and must be opaque black. The pixel at (5, 5) lies outside, and its alpha in the top byte
    // must still be 0.
    bitmap->GetPixel(20, 40, &line);
    bitmap->GetPixel(5, 5, &outside);
    EXPECT_EQ(line.GetValue(), 0xFF000000u);
    EXPECT_EQ(outside.GetValue() >> 24, 0u);
}
