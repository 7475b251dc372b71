// The table's page-file element: cells written with their rectangles and
// formats, the grid rebuilt from the rectangles on load, and the object's
// entry points around them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TableTestSupport.h"
#include "annotationtable.h"
#include "brushhelper.h"
#include "tablesnapshot.h"
#include "xmlgetfromnode.h"

namespace {

std::string CellXml(float x, float y, float w, float h, const char* extra = "", const char* children = "")
{
    CAtlStringA text;
    text.Format("<svg class=\"cell\" x=\"%.3f\" y=\"%.3f\" width=\"%.3f\" height=\"%.3f\" %s>%s</svg>", double(x),
                double(y), double(w), double(h), extra, children);
    return text.GetString();
}

std::string TableElement(const std::vector<std::string>& cells, const char* kind = "table")
{
    std::string text = std::string("<g class=\"") + kind + "\">";
    for (const std::string& cell : cells)
        text += cell;
    return text + "</g>";
}

struct Stretch {
    float position, from, to;
    bool operator==(const Stretch& o) const
    {
        return std::abs(position - o.position) < 0.001f && std::abs(from - o.from) < 0.001f &&
               std::abs(to - o.to) < 0.001f;
    }
};

std::ostream& operator<<(std::ostream& out, const Stretch& s)
{
    return out << "{" << s.position << ", " << s.from << ", " << s.to << "}";
}

template <class Line>
std::vector<Stretch> Stretches(const CAtlArray<boost::shared_ptr<Line>>& lines)
{
    std::vector<Stretch> out;
    for (size_t i = 0; i < lines.GetCount(); ++i)
        out.push_back({lines[i]->GetPosition(), lines[i]->GetStartPosition(), lines[i]->GetEndPosition()});
    return out;
}

class TableXml : public TableTest
{
protected:
    // The model read from the element's text; the result in loaded.
    std::unique_ptr<CTableData> Read(const std::string& xml, HRESULT& loaded)
    {
        m_document = ParseXML(xml.c_str());
        std::unique_ptr<CTableData> table(new CTableData(Manager(), 0, 0, 0, 0));
        loaded = table->LoadFromXML(m_document->RootElement(), Manager());
        return table;
    }

    // A table object read from the element's text.
    CComPtr<IAnnotation4Base> ReadObject(const std::string& xml, HRESULT& loaded)
    {
        m_document = ParseXML(xml.c_str());
        CComPtr<IAnnotation4Base> object;
        object.Attach(new CoAnnotationTable(Manager(), 2, 2));
        loaded = object->LoadFromXML(m_document->RootElement());
        return object;
    }

    static CTableData& Model(IAnnotation4Base* object)
    {
        return *static_cast<CoAnnotationTable*>(object)->GetTableData();
    }

    static std::string Saved(IAnnotation4Base* object, XSAVE mode = XSAVE_NORMAL)
    {
        return WrittenBy([&](IORVELXMLWriter* writer) { EXPECT_EQ(object->SaveToXML(mode, writer, 0), S_OK); });
    }

    boost::shared_ptr<TiXmlDocument> m_document;
};

} // namespace

TEST_F(TableXml, CellRectanglesRebuildTheGrid)
{
    HRESULT loaded = E_FAIL;
    auto table = Read(TableElement({CellXml(0, 0, 100, 50), CellXml(0, 50, 100, 50), CellXml(100, 0, 100, 100)}), loaded);
    ASSERT_EQ(loaded, S_OK);
    EXPECT_EQ(Stretches(table->GetVerticalSeperators()),
              (std::vector<Stretch>{{0, 0, 100}, {100, 0, 100}, {200, 0, 100}}));
    EXPECT_EQ(Stretches(table->GetHorizontalSeperators()),
              (std::vector<Stretch>{{0, 0, 200}, {50, 0, 100}, {100, 0, 200}}));
    ASSERT_EQ(table->GetCellCount(), 3u);
    ExpectSoundGrid(*table);
}

TEST_F(TableXml, NearlySharedEdgesJoinWithinTheTolerance)
{
    struct Case {
        float gap;
        size_t verticals;
        size_t horizontals;
    } cases[] = {{0.01f, 3, 2}, {0.02f, 4, 4}};
    for (const Case& c : cases) {
        HRESULT loaded = E_FAIL;
        auto table = Read(TableElement({CellXml(0, 0, 100, 50), CellXml(100 + c.gap, 0, 100 - c.gap, 50)}), loaded);
        ASSERT_EQ(loaded, S_OK) << c.gap;
        EXPECT_EQ(table->GetVerticalSeperators().GetCount(), c.verticals) << c.gap;
        EXPECT_EQ(table->GetHorizontalSeperators().GetCount(), c.horizontals) << c.gap;
        if (c.verticals == 3) {
            EXPECT_FLOAT_EQ(table->GetVerticalSeperators()[1]->GetPosition(), 100.0f);
        }
    }
}

TEST_F(TableXml, ClassesAreCheckedAsTheFormatHasThem)
{
    struct Case {
        const char* table;
        const char* cell;
        HRESULT result;
        unsigned cells;
    } cases[] = {
        {"table", "cell", S_OK, 1},
        {"Table", "cell", S_OK, 1},
        {"TABLE", "cell", S_OK, 1},
        {"shape", "cell", E_INVALIDARG, 0},
    };
    for (const Case& c : cases) {
        std::string cell = CellXml(0, 0, 100, 50);
        std::string skipped = "<svg class=\"Cell\" x=\"100\" y=\"0\" width=\"50\" height=\"50\"/>";
        HRESULT loaded = E_FAIL;
        CComPtr<IAnnotation4Base> object = ReadObject(TableElement({cell, skipped}, c.table), loaded);
        EXPECT_EQ(loaded, c.result) << c.table;
        EXPECT_EQ(Model(object).GetCellCount(), c.cells) << c.table;
    }
}

TEST_F(TableXml, BrokenElementsFailAndLeaveAnEmptyModel)
{
    struct Case {
        const char* name;
        std::string xml;
    } cases[] = {
        {"no cells at all", "<g class=\"table\"/>"},
        {"no cell elements", "<g class=\"table\"><st_tableset/><rect x=\"0\" y=\"0\" width=\"5\" height=\"5\"/></g>"},
    };
    for (const Case& c : cases) {
        HRESULT loaded = S_OK;
        auto table = Read(c.xml, loaded);
        EXPECT_EQ(loaded, E_INVALIDARG) << c.name;
        EXPECT_EQ(table->GetCellCount(), 0u) << c.name;
        EXPECT_EQ(table->GetVerticalSeperators().GetCount(), 0u) << c.name;
        EXPECT_EQ(table->GetHorizontalSeperators().GetCount(), 0u) << c.name;
    }
    // Cell elements that are all skipped give an empty grid, not a failure.
    HRESULT loaded = E_FAIL;
    auto skipped = Read(TableElement({"<svg class=\"cell\" x=\"0\" y=\"0\" width=\"10\"/>", "<svg x=\"0\"/>"}), loaded);
    EXPECT_EQ(loaded, S_OK);
    EXPECT_EQ(skipped->GetCellCount(), 0u);

    CComPtr<IAnnotation4Base> object = ReadObject("<g/>", loaded);
    EXPECT_TRUE(FAILED(loaded));
    EXPECT_EQ(Model(object).GetCellCount(), 0u);
    EXPECT_EQ(object->LoadFromXML(nullptr), E_INVALIDARG);
    CTableData model(Manager(), 100, 40, 1, 1);
    EXPECT_EQ(model.LoadFromXML(nullptr, Manager()), E_INVALIDARG);
    EXPECT_EQ(model.GetCellCount(), 1u);
}

// As a page object, a table of which not one cell can be read fails to load,
// so that no empty table stands in for what the file holds.
TEST_F(TableXml, ATableObjectWithoutOneReadableCellFailsToLoad)
{
    HRESULT loaded = S_OK;
    CComPtr<IAnnotation4Base> object =
        ReadObject(TableElement({"<svg class=\"cell\" y=\"0\" width=\"10\" height=\"10\"/>", "<svg x=\"0\"/>"}), loaded);
    EXPECT_EQ(loaded, E_INVALIDARG);
    object = ReadObject(TableElement({CellXml(0, 0, 100, 50), "<svg class=\"cell\" y=\"0\"/>"}), loaded);
    EXPECT_EQ(loaded, S_OK);
    EXPECT_EQ(Model(object).GetCellCount(), 1u);
}

TEST_F(TableXml, ShowFlagDefaultsToShown)
{
    HRESULT loaded = E_FAIL;
    auto table = Read(TableElement({CellXml(0, 0, 100, 50, "st_cellshow=\"0\""), CellXml(100, 0, 100, 50, "st_cellshow=\"2\""),
                                CellXml(200, 0, 100, 50)}),
                      loaded);
    ASSERT_EQ(loaded, S_OK);
    EXPECT_FALSE(table->GetCell(0)->GetShow());
    EXPECT_TRUE(table->GetCell(1)->GetShow());
    EXPECT_TRUE(table->GetCell(2)->GetShow());
}

TEST_F(TableXml, ContentChildrenAfterTheFirstAreRead)
{
    const std::string first = "<rect x=\"5\" y=\"5\" width=\"10\" height=\"10\" fill=\"#ff0000\"/>";
    const std::string second = "<ellipse cx=\"20\" cy=\"20\" rx=\"5\" ry=\"7\" fill=\"#00ff00\"/>";
    struct Case {
        const char* name;
        std::string children;
        bool content;
        float ratio;
    } cases[] = {
        {"format then two contents", "<st_cellset/>" + first + second, true, 10.0f / 14.0f},
        {"only a content", first, false, 1.0f},
        {"format then one content", "<st_cellset/>" + first, true, 1.0f},
    };
    for (const Case& c : cases) {
        HRESULT loaded = E_FAIL;
        auto table = Read(TableElement({CellXml(0, 0, 100, 50, "", c.children.c_str())}), loaded);
        ASSERT_EQ(loaded, S_OK) << c.name;
        const CComPtr<IAnnotation4Base>& content = table->GetCell(0)->GetContent();
        ASSERT_EQ(content != nullptr, c.content) << c.name;
        // Fitted into the cell, the content keeps its proportions: they
        // tell which one was read.
        if (content) {
            EXPECT_NEAR(RawBox(content).Width / RawBox(content).Height, c.ratio, 0.05f) << c.name;
        }
    }
}

TEST_F(TableXml, WhiteAndNoPaintAreSavedAsNoneAndReadBackOpaqueWhite)
{
    struct Case {
        const char* name;
        eSDBrushType kind;
        uint32_t argb;
        const char* written;
    } cases[] = {
        {"white", SDBrushTypeSolidColor, 0xFFFFFFFF, "st_cellfill=\"none\""},
        {"no paint", SDBrushConfigure::BrushTypeTransparent, 0xFF00FF00, "st_cellfill=\"none\""},
        {"red", SDBrushTypeSolidColor, 0xFFFF0000, "st_cellfill=\"#ff0000\""},
    };
    for (const Case& c : cases) {
        CComPtr<IAnnotation4Base> object;
        object.Attach(new CoAnnotationTable(Manager(), 1, 1));
        CTableCell& cell = *Model(object).GetCell(0);
        CBasicCellProperty format = *cell.GetProperty();
        SDBrushConfigure fill = format.GetBkBrush();
        fill.m_eBrushType = c.kind;
        fill.m_SolidBrush.m_Color = Color(c.argb);
        format.SetBkBrush(fill);
        cell.SetCellProperty(format);
        const std::string xml = Saved(object);
        const size_t at = xml.find("<st_cellset");
        ASSERT_NE(at, std::string::npos) << c.name;
        EXPECT_NE(xml.find(c.written, at), std::string::npos) << c.name << ": " << xml;

        HRESULT loaded = E_FAIL;
        CComPtr<IAnnotation4Base> back = ReadObject(xml, loaded);
        ASSERT_EQ(loaded, S_OK) << c.name;
        const SDBrushConfigure read = Model(back).GetCell(0)->GetFillBrush();
        EXPECT_EQ(read.m_eBrushType, SDBrushTypeSolidColor) << c.name;
        EXPECT_EQ(read.m_SolidBrush.m_Color.GetValue(), c.kind == SDBrushTypeSolidColor ? c.argb : 0xFFFFFFFF)
            << c.name;
    }
}

TEST_F(TableXml, SaveAndLoadKeepGeometryFormatsContentAndPlace)
{
    CComPtr<IAnnotation4Base> object;
    object.Attach(new CoAnnotationTable(Manager(), 2, 3));
    CTableData& table = Model(object);
    CAtlArray<int> list;
    SelectOnly(table, {0, 1});
    table.MergeCells(CellList(list, {0, 1}));
    table.UnselectAll();
    table.GetCell(1)->SetShow(false);
    table.GetCell(2)->SetContent(Shape(RectF(10, 50, 20, 20)));
    table.AdjustCells();
    CLongProp width(PROPID_LINETHICKNESS, 5);
    ASSERT_EQ(object->PutProperty(width), S_OK);
    object->OffsetBoundingRect(40, 30);

    const std::string xml = Saved(object);
    EXPECT_EQ(xml.rfind("<g class=\"table\"", 0), 0u) << xml;
    HRESULT loaded = E_FAIL;
    CComPtr<IAnnotation4Base> back = ReadObject(xml, loaded);
    ASSERT_EQ(loaded, S_OK) << xml;
    CTableData& read = Model(back);
    EXPECT_EQ(CellRects(read), CellRects(table));
    EXPECT_FALSE(read.GetCell(1)->GetShow());
    ASSERT_TRUE(read.GetCell(2)->GetContent() != nullptr);
    EXPECT_EQ(read.GetCell(2)->GetContent()->GetAnnotationType(), ANNOTATION_SHAPE);
    EXPECT_EQ(read.GetTableProperty().GetOutLineProperty().GetLineThickness(), 5);
    EXPECT_EQ(read.GetCell(0)->GetOutLineProperty().GetLineThickness(), 5);
    EXPECT_EQ(RawBox(back).X, 40.0f);
    EXPECT_EQ(RawBox(back).Y, 30.0f);
    EXPECT_EQ(RawBox(back).Width, RawBox(object).Width);
    ExpectSoundGrid(read);
    // Written again, the element is the same text.
    EXPECT_EQ(Saved(back), xml);
}

TEST_F(TableXml, PlainExportHasNoTableFormatAndOneRectanglePerCell)
{
    CComPtr<IAnnotation4Base> object;
    object.Attach(new CoAnnotationTable(Manager(), 1, 2));
    Model(object).GetCell(1)->SetContent(Shape(RectF(300, 5, 20, 20)));
    const std::string xml = Saved(object, XSAVE_SVGEXPORT);
    EXPECT_EQ(xml.find("st_tableset"), std::string::npos) << xml;
    EXPECT_EQ(xml.find("st_cellset"), std::string::npos) << xml;
    m_document = ParseXML(xml.c_str());
    TiXmlElement* root = m_document->RootElement();
    ASSERT_TRUE(root != nullptr) << xml;
    CAtlArray<TiXmlElement*> cells;
    CXMLElementReader::GetNamedChildNodes(root, cells, "/svg");
    ASSERT_EQ(cells.GetCount(), 2u);
    for (size_t i = 0; i < cells.GetCount(); ++i) {
        CAtlArray<TiXmlElement*> children;
        CXMLElementReader::GetChildNodes(cells[i], children);
        ASSERT_EQ(children.GetCount(), 1u) << i;
        EXPECT_STREQ(children[0]->Value(), "rect");
        CAtlArray<TiXmlElement*> inner;
        CXMLElementReader::GetChildNodes(children[0], inner);
        EXPECT_EQ(inner.GetCount(), i == 1 ? 1u : 0u) << i;
    }
}

TEST_F(TableXml, SelectedCellsAsATableKeepEveryFillDefinition)
{
    CTableData table(Manager(), 200, 50, 1, 2);
    // A hatch fill on the unselected cell needs its definition written.
    CBasicCellProperty format = *table.GetCell(1)->GetProperty();
    SDBrushConfigure hatch = format.GetBkBrush();
    hatch.m_eBrushType = SDBrushTypeHatchFill;
    format.SetBkBrush(hatch);
    table.GetCell(1)->SetCellProperty(format);
    SelectOnly(table, {0});
    SDBrushHelper::BeginDocument();
    SDBrushHelper::BeginPage();
    const std::string xml = WrittenBy(
        [&](IORVELXMLWriter* writer) { EXPECT_EQ(table.SaveSelectedCellsToXMLAsTable(XSAVE_NORMAL, writer), S_OK); });
    SDBrushHelper::EndDocument();
    const size_t element = xml.find("<g class=\"table\"><st_tableset");
    ASSERT_NE(element, std::string::npos) << xml;
    const size_t definition = xml.find("\"" + std::to_string(table.GetCell(1)->GetFillBrush().m_nID) + "\"");
    EXPECT_LT(definition, element) << xml;
    size_t cells = 0;
    for (size_t at = xml.find("class=\"cell\""); at != std::string::npos; at = xml.find("class=\"cell\"", at + 1))
        ++cells;
    EXPECT_EQ(cells, 1u);
    EXPECT_EQ(table.SaveSelectedCellsToXMLAsTable(XSAVE_NORMAL, nullptr), S_OK);
}
