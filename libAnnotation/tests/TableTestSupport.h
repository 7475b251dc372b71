// Shared helpers of the table tests: the library's own object kinds (text,
// shapes, ink) registered, a working folder on a temporary directory, cell
// contents made through the object factory, and pixel probes of a table
// drawn into a bitmap.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <boost/shared_ptr.hpp>

#include "AnnProp.h"
#include "AnnotationFactory.h"
#include "AnnotationKinds.h"
#include "AnnotationTestSupport.h"
#include "InkTestSupport.h"
#include "SDBitmap.h"
#include "SDGraphicsContext.h"
#include "TextSpansLinux.h"
#include "TextTestSupport.h"
#include "createorvelxmlwriter.h"
#include "tabledata.h"
#include "xmlannotation.h"

using Rects = std::vector<std::vector<float>>;

// Fixture that gives each test its own working folder and builds cell contents and table models in
// it. The helpers report trouble with EXPECT, which does not stop the test, so a helper can still
// hand back a null object after a failure.
class TableTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        UsePrivateSettings();
        EnsureWidgetApplication();
        // Needed before each test and not once per program: the isolation listener unregisters the
        // kinds when a test starts, which happens before SetUp, and again when it ends.
        RegisterBuiltInAnnotationKinds();
    }

    ITempFileManager* Manager() { return &m_folder; }
    CFakeTempFileManager& Folder() { return m_folder; }

    // A filled rectangle shape of the library's own kind, read from its
    // element as a page would.
    CComPtr<IAnnotation4Base> Shape(const RectF& box, COLORREF fill = 0x0000FF)
    {
        // COLORREF keeps red in its lowest byte while the attribute wants red first, so the bytes
        // are taken from low to high. The default 0x0000FF becomes "#ff0000", a red box. Stroke
        // and fill get the same colour.
        CAtlStringA xml;
        xml.Format("<rect x=\"%f\" y=\"%f\" width=\"%f\" height=\"%f\" fill=\"#%02x%02x%02x\" "
                   "stroke=\"#%02x%02x%02x\" stroke-width=\"1\"/>",
                   double(box.X), double(box.Y), double(box.Width), double(box.Height), unsigned(fill & 0xFF),
                   unsigned((fill >> 8) & 0xFF), unsigned((fill >> 16) & 0xFF), unsigned(fill & 0xFF),
                   unsigned((fill >> 8) & 0xFF), unsigned((fill >> 16) & 0xFF));
        // Starts as null so that a failed creation yields an empty pointer. Attach then takes over
        // the reference the helper handed out without adding a second one, which would keep the
        // shape alive for good.
        IAnnotation4Base* made = nullptr;
        EXPECT_EQ(CXMLAnnotationHelper::CreateAnnotationFromXMLText(xml.GetString(), Manager(), &made, false), S_OK);
        CComPtr<IAnnotation4Base> shape;
        shape.Attach(made);
        return shape;
    }

    // A text object laid out in the font.
    CComPtr<IAnnotation4Base> Text(const wchar_t* text, float points = 20.0f)
    {
        CFontInfo font(L"Liberation Sans", 0, points, false, false, false, 0);
        CComPtr<IAnnotation4Base> object =
            CTextHelper::CreateTextAnnotation(CAtlString(text), &font, Manager(), 400, 100, false);
        EXPECT_TRUE(object != nullptr);
        return object;
    }

    // A pen stroke through the points at the pen width.
    CComPtr<IAnnotation4Base> Ink(std::initializer_list<PointF> points, long width)
    {
        CComPtr<IAnnotation4Base> ink = CreateAnnotationObject(ANNOTATION_PEN, Manager());
        EXPECT_TRUE(ink != nullptr);
        // EXPECT_TRUE only records the failure and goes on, so this check keeps a null object from
        // being used. The caller then receives the null pointer.
        if (ink) {
            CAtlArray<PointF> line;
            for (const PointF& p : points)
                line.Add(p);
            ink->PutProperty(CLongProp(PROPID_LINETHICKNESS, width));
            ink->InitializeAnnotationFromVectorList(line);
        }
        return ink;
    }

    // The model read from cell rectangles (x, y, width, height).
    std::unique_ptr<CTableData> FromCells(const Rects& cells)
    {
        // Each inner vector must hold at least four numbers, as they are read by index without a
        // check. An empty list gives a table element with no cells.
        std::string xml = "<g class=\"table\">";
        for (const auto& c : cells) {
            CAtlStringA cell;
            // %g keeps six significant digits, so 1234.567 is written as 1234.57. Test coordinates
            // should fit in six digits if they are compared exactly later.
            cell.Format("<svg class=\"cell\" x=\"%g\" y=\"%g\" width=\"%g\" height=\"%g\"/>", double(c[0]),
                        double(c[1]), double(c[2]), double(c[3]));
            xml += cell.GetString();
        }
        xml += "</g>";
        // Held by the fixture so that the parsed elements outlive this call. A second call
        // replaces the document, and the fixture then no longer keeps the earlier one.
        m_document = ParseXML(xml.c_str());
        // Built with zeros because the cells come from the XML loaded on the next line. If loading
        // fails, the XML is printed with the failure and the table is returned all the same.
        std::unique_ptr<CTableData> table(new CTableData(Manager(), 0, 0, 0, 0));
        EXPECT_EQ(table->LoadFromXML(m_document->RootElement(), Manager()), S_OK) << xml;
        return table;
    }

    static RectF RawBox(IAnnotation4Base* object)
    {
        RectF box;
        object->get_RawPosition(&box);
        return box;
    }

private:
    CFakeTempFileManager m_folder;
    boost::shared_ptr<TiXmlDocument> m_document;
};

// A table drawn into a bitmap of its own, probed pixel by pixel.
class CTablePicture
{
public:
    // Draws once, here. A change made to the table afterwards does not show, so a test comparing
    // before and after needs two pictures.
    CTablePicture(CTableData& table, int width, int height, bool flag = false, float zoom = 1.0f)
        : m_bitmap(new SDBitmap(width, height))
    {
        // The same bitmap under its base type: what the context draws lands in the pixels At
        // reads. The context is local and is gone before the first probe.
        boost::shared_ptr<SDImage> image = m_bitmap;
        boost::shared_ptr<SDGraphicsContext> gc = SDGraphicsContext::FromImage(image);
        table.Draw(gc, flag, zoom);
    }

    uint32_t At(int x, int y) const
    {
        Color colour;
        m_bitmap->GetPixel(x, y, &colour);
        return colour.GetValue();
    }
    // Alpha is the top byte of the ARGB value: 0x80FF0000 shifted right by 24 gives 0x80, that is
    // 128. The shift is done on an unsigned value, so an opaque 255 does not turn negative.
    static int Alpha(uint32_t argb) { return int(argb >> 24); }

private:
    boost::shared_ptr<SDBitmap> m_bitmap;
};

// What the writer collects while the function writes.
inline std::string WrittenBy(const std::function<void(IORVELXMLWriter*)>& write)
{
    CComPtr<IORVELXMLWriter> writer;
    IORVELXMLWriter::CreateORVELXMLWriterOnString(&writer);
    write(writer);
    // The text is copied into the returned string before the writer is released at the end of the
    // function.
    return writer->get_output().GetString();
}

// The positions of the table's segments in array order.
inline std::vector<float> SegmentPositions(const CTableData& table, bool vertical)
{
    std::vector<float> positions;
    if (vertical) {
        for (size_t i = 0; i < table.GetVerticalSeperators().GetCount(); ++i)
            positions.push_back(table.GetVerticalSeperators()[i]->GetPosition());
    } else {
        for (size_t i = 0; i < table.GetHorizontalSeperators().GetCount(); ++i)
            positions.push_back(table.GetHorizontalSeperators()[i]->GetPosition());
    }
    return positions;
}

// Clears the earlier selection first, so an empty list leaves nothing selected. Each number must
// be the index of an existing cell, because the result of GetCell is used without a check.
inline void SelectOnly(CTableData& table, std::initializer_list<int> cells)
{
    table.UnselectAll();
    for (int cell : cells)
        table.GetCell(cell)->SetSelected(true);
}

inline std::vector<int> SelectedCells(const CTableData& table)
{
    CAtlArray<int> cells;
    table.GetAllSelectCellsIndex(cells);
    // With nothing selected both ends of the range are equal and the vector comes out empty.
    return std::vector<int>(cells.GetData(), cells.GetData() + cells.GetCount());
}

// Fills the caller's array and returns that same array, so the call can stand directly as an
// argument where a CAtlArray<int>& is wanted. Whatever the array held before is dropped.
inline CAtlArray<int>& CellList(CAtlArray<int>& list, std::initializer_list<int> cells)
{
    list.RemoveAll();
    for (int cell : cells)
        list.Add(cell);
    return list;
}

// Compares pointers, not positions: another segment lying at the same place does not count as
// found. This is how a cell or segment still tied to a line that has left the arrays is noticed.
template <class Line>
bool InArray(const CAtlArray<boost::shared_ptr<Line>>& lines, const boost::shared_ptr<Line>& line)
{
    for (size_t i = 0; i < lines.GetCount(); ++i) {
        if (lines[i] == line)
            return true;
    }
    return false;
}

// A grid that editing can go on with: every cell bounded by four segments
// of the table's arrays, every segment ending on segments of the arrays,
// the arrays sorted, and no two cells overlapping.
inline void ExpectSoundGrid(const CTableData& table)
{
    const auto& verticals = table.GetVerticalSeperators();
    const auto& horizontals = table.GetHorizontalSeperators();
    for (size_t i = 0; i < verticals.GetCount(); ++i) {
        // The ends of a vertical segment are horizontal segments and the other way round, hence
        // the crossed arrays here and in the next loop.
        EXPECT_TRUE(InArray(horizontals, verticals[i]->GetStartSeperator())) << "vertical " << i;
        EXPECT_TRUE(InArray(horizontals, verticals[i]->GetEndSeperator())) << "vertical " << i;
        if (i > 0) {
            // Equal positions pass, since one grid line may consist of several segments: two
            // verticals at x = 100 may stand one above the other.
            EXPECT_LE(verticals[i - 1]->GetPosition(), verticals[i]->GetPosition());
        }
    }
    for (size_t i = 0; i < horizontals.GetCount(); ++i) {
        EXPECT_TRUE(InArray(verticals, horizontals[i]->GetStartSeperator())) << "horizontal " << i;
        EXPECT_TRUE(InArray(verticals, horizontals[i]->GetEndSeperator())) << "horizontal " << i;
        if (i > 0) {
            EXPECT_LE(horizontals[i - 1]->GetPosition(), horizontals[i]->GetPosition());
        }
    }
    for (unsigned i = 0; i < table.GetCellCount(); ++i) {
        const boost::shared_ptr<CTableCell> cell = table.GetCell(int(i));
        EXPECT_TRUE(InArray(verticals, cell->GetLeftSeperator())) << "cell " << i;
        EXPECT_TRUE(InArray(verticals, cell->GetRightSeperator())) << "cell " << i;
        EXPECT_TRUE(InArray(horizontals, cell->GetTopSeperator())) << "cell " << i;
        EXPECT_TRUE(InArray(horizontals, cell->GetBottomSeperator())) << "cell " << i;
        const RectF a = table.GetCellRect(int(i));
        // Also fails for a width that is not a number, because a comparison with NaN is false.
        EXPECT_GT(a.Width, 0.0f) << "cell " << i;
        EXPECT_GT(a.Height, 0.0f) << "cell " << i;
        // Starting after i visits each pair once and never compares a cell with itself.
        for (unsigned j = i + 1; j < table.GetCellCount(); ++j) {
            const RectF b = table.GetCellRect(int(j));
            // Strict comparisons let neighbours share an edge. With a from 0 to 50 and b from 50
            // to 100, the test 50 < 50 is false and there is no overlap. There is no tolerance, so
            // even a tiny rounding overlap is reported.
            const bool overlap = a.X < b.X + b.Width && b.X < a.X + a.Width && a.Y < b.Y + b.Height &&
                                 b.Y < a.Y + a.Height;
            EXPECT_FALSE(overlap) << "cells " << i << " and " << j;
        }
    }
}

// Each entry is x, y, width, height in cell order, the layout FromCells reads, so a result can be
// compared with such a list or used to build another table.
inline std::vector<std::vector<float>> CellRects(const CTableData& table)
{
    std::vector<std::vector<float>> rects;
    for (unsigned i = 0; i < table.GetCellCount(); ++i) {
        const RectF r = table.GetCellRect(int(i));
        rects.push_back({r.X, r.Y, r.Width, r.Height});
    }
    return rects;
}
