// The table recognizer: strokes become horizontal or vertical lines, joined
// when they continue each other; lines outside the outline go, ends snap
// onto each other, and the enclosed rectangles become a table's cells.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "TableTestSupport.h"
#include "annotationhelper.h"
#include "gesture.h"
#include "tablerecognize.h"

namespace {

struct Box {
    float x, y, width, height;
    bool operator==(const Box& o) const { return x == o.x && y == o.y && width == o.width && height == o.height; }
};

std::ostream& operator<<(std::ostream& out, const Box& b)
{
    return out << "(" << b.x << ", " << b.y << ", " << b.width << ", " << b.height << ")";
}

float Position(const CTableRecognizer::CVLine& line)
{
    return line.x;
}
float Position(const CTableRecognizer::CHLine& line)
{
    return line.y;
}

class TableRecognition : public TableTest
{
protected:
    // Strokes are told apart by shape only when the test says so: every
    // stroke is "nothing" unless squares is set.
    std::unique_ptr<CTableRecognizer> Recognizer(bool squares = false)
    {
        return std::unique_ptr<CTableRecognizer>(new CTableRecognizer(
            Manager(), [squares](const CAtlArray<tagPenPointF>&) -> unsigned {
                return squares ? SHAPE_RECOGNIZED_SQUARE : SHAPE_RECOGNIZED_NOTHING;
            }));
    }
    static CAtlArray<tagPenPointF> Stroke(std::initializer_list<PointF> points)
    {
        CAtlArray<tagPenPointF> stroke;
        for (const PointF& p : points)
            stroke.Add(tagPenPointF{p.X, p.Y, true, -1});
        return stroke;
    }
    static void Draw(CTableRecognizer& recognizer, std::initializer_list<std::initializer_list<PointF>> strokes)
    {
        for (const auto& stroke : strokes)
            recognizer.AddLine(Stroke(stroke));
    }
    template <class Line>
    static std::vector<std::vector<float>> Lines(const CAtlArray<boost::shared_ptr<Line>>& lines)
    {
        std::vector<std::vector<float>> out;
        for (size_t i = 0; i < lines.GetCount(); ++i) {
            const Line& line = *lines[i];
            out.push_back({Position(line), line.start, line.end});
        }
        return out;
    }
    // The cells of the recognised table in page units.
    static std::vector<Box> Cells(IAnnotation4Base* object)
    {
        std::vector<Box> cells;
        CComQIPtr<IAnnotation4Table, &UUID_IAnnotation4Table> table(object);
        EXPECT_TRUE(table);
        if (!table)
            return cells;
        for (int i = 0; i < table->GetCellCount(); ++i) {
            Box b{};
            table->GetCellBoundingBox(i, b.x, b.y, b.width, b.height);
            cells.push_back(b);
        }
        return cells;
    }
};

} // namespace

TEST_F(TableRecognition, TheBuiltInKindsIncludeTheRecognizer)
{
    std::unique_ptr<ITableRecognizer> recognizer(CAnnotationManipulator::CreateTableRecognizer(Manager()));
    EXPECT_TRUE(dynamic_cast<CTableRecognizer*>(recognizer.get()) != nullptr);
}

TEST_F(TableRecognition, ARectangleDrawnInOneStrokeIsAOneCellTable)
{
    std::unique_ptr<CTableRecognizer> recognizer = Recognizer(true);
    Draw(*recognizer, {{{10, 20}, {210, 22}, {208, 120}, {12, 118}, {10, 20}}});
    EXPECT_EQ(Lines(recognizer->GetHorizontalLines()), (Rects{{20, 10, 210}, {120, 10, 210}}));
    EXPECT_EQ(Lines(recognizer->GetVerticalLines()), (Rects{{210, 20, 120}, {10, 20, 120}}));
    CComPtr<IAnnotation4Base> table = recognizer->Recognize();
    ASSERT_TRUE(table);
    EXPECT_EQ(table->GetAnnotationType(), ANNOTATION_TABLE);
    EXPECT_EQ(Cells(table), (std::vector<Box>{{10, 20, 200, 100}}));
}

TEST_F(TableRecognition, StrokesBecomeLinesAlongTheirLongerSide)
{
    struct Case {
        const char* name;
        std::vector<PointF> points;
        Rects horizontal, vertical;
    } cases[] = {
        {"flat", {{0, 10}, {50, 14}, {100, 12}}, {{12, 0, 100}}, {}},
        {"upright", {{10, 0}, {14, 80}}, {}, {{12, 0, 80}}},
        {"square box counts as horizontal", {{0, 0}, {50, 50}}, {{25, 0, 50}}, {}},
        {"a dot", {{5, 5}, {5.005f, 5.005f}}, {}, {}},
        {"one point", {{5, 5}}, {}, {}},
        {"a coordinate that is no number", {{0, 10}, {std::nanf(""), 12}, {100, 12}}, {}, {}},
        {"an endless coordinate", {{0, 10}, {HUGE_VALF, 12}}, {}, {}},
    };
    for (const Case& c : cases) {
        std::unique_ptr<CTableRecognizer> recognizer = Recognizer();
        CAtlArray<tagPenPointF> stroke;
        for (const PointF& p : c.points)
            stroke.Add(tagPenPointF{p.X, p.Y, true, -1});
        recognizer->AddLine(stroke);
        EXPECT_EQ(Lines(recognizer->GetHorizontalLines()), c.horizontal) << c.name;
        EXPECT_EQ(Lines(recognizer->GetVerticalLines()), c.vertical) << c.name;
    }
}

TEST_F(TableRecognition, StrokesJoinWhenTheyContinueEachOther)
{
    struct Case {
        const char* name;
        float secondStart;
        float secondY;
        Rects lines;
    } cases[] = {
        {"overlapping ends", 195, 105, {{100, 0, 400}}},
        {"a gap between them", 220, 105, {{100, 0, 200}, {105, 220, 400}}},
        {"too far apart across", 195, 111, {{100, 0, 200}, {111, 195, 400}}},
    };
    for (const Case& c : cases) {
        std::unique_ptr<CTableRecognizer> recognizer = Recognizer();
        Draw(*recognizer, {{{0, 100}, {200, 100}}, {{c.secondStart, c.secondY}, {400, c.secondY}}});
        EXPECT_EQ(Lines(recognizer->GetHorizontalLines()), c.lines) << c.name;
    }
    // A stroke inside a longer line with no end near the line's ends stays
    // a line of its own.
    std::unique_ptr<CTableRecognizer> recognizer = Recognizer();
    Draw(*recognizer, {{{0, 100}, {400, 100}}, {{150, 102}, {250, 102}}});
    EXPECT_EQ(recognizer->GetHorizontalLines().GetCount(), 2u);
}

TEST_F(TableRecognition, ThreeRowLinesAndTwoColumnLinesGiveTwoStackedCells)
{
    std::unique_ptr<CTableRecognizer> recognizer = Recognizer();
    Draw(*recognizer, {{{0, 0}, {200, 0}},
                       {{0, 40}, {200, 40}},
                       {{0, 100}, {200, 100}},
                       {{0, 0}, {0, 100}},
                       {{200, 0}, {200, 100}}});
    CComPtr<IAnnotation4Base> table = recognizer->Recognize();
    ASSERT_TRUE(table);
    EXPECT_EQ(Cells(table), (std::vector<Box>{{0, 0, 200, 40}, {0, 40, 200, 60}}));
}

TEST_F(TableRecognition, ShortEndsAreStretchedAndStrayEndsPulledBack)
{
    std::unique_ptr<CTableRecognizer> recognizer = Recognizer();
    // The outline, a middle row line stopping 30 short of the right side,
    // and a middle column line in the upper half only.
    Draw(*recognizer, {{{0, 0}, {200, 0}},
                       {{0, 100}, {200, 100}},
                       {{0, 0}, {0, 100}},
                       {{200, 0}, {200, 100}},
                       {{0, 50}, {170, 50}},
                       {{100, 0}, {100, 50}}});
    ASSERT_TRUE(recognizer->AdjustPoints());
    EXPECT_EQ(Lines(recognizer->GetHorizontalLines()), (Rects{{0, 0, 200}, {50, 0, 200}, {100, 0, 200}}));

    // A line whose end lands on a column line that does not reach it goes
    // back to the last one it meets.
    std::unique_ptr<CTableRecognizer> stray = Recognizer();
    Draw(*stray, {{{0, 0}, {200, 0}},
                  {{0, 100}, {200, 100}},
                  {{0, 0}, {0, 100}},
                  {{200, 0}, {200, 100}},
                  {{100, 0}, {100, 100}},
                  {{150, 0}, {150, 20}},
                  {{0, 70}, {160, 70}}});
    ASSERT_TRUE(stray->AdjustPoints());
    EXPECT_EQ(Lines(stray->GetHorizontalLines())[1], (std::vector<float>{70, 0, 100}));

    // The same at the start: a start that lands on a column line that does
    // not reach it goes forward to the first one it meets.
    std::unique_ptr<CTableRecognizer> strayStart = Recognizer();
    Draw(*strayStart, {{{0, 0}, {200, 0}},
                       {{0, 100}, {200, 100}},
                       {{0, 0}, {0, 100}},
                       {{200, 0}, {200, 100}},
                       {{100, 0}, {100, 100}},
                       {{50, 0}, {50, 20}},
                       {{40, 70}, {200, 70}}});
    ASSERT_TRUE(strayStart->AdjustPoints());
    EXPECT_EQ(Lines(strayStart->GetHorizontalLines())[1], (std::vector<float>{70, 100, 200}));
}

TEST_F(TableRecognition, LinesOutsideTheOutlineAreDropped)
{
    std::unique_ptr<CTableRecognizer> recognizer = Recognizer();
    Draw(*recognizer, {{{0, 0}, {200, 0}},
                       {{0, 100}, {200, 100}},
                       {{0, 0}, {0, 100}},
                       {{300, 0}, {300, 100}},
                       // Wholly left of the outline's left edge x = 0.
                       {{-80, 50}, {-20, 50}},
                       // Starting at the right edge.
                       {{300, 30}, {380, 30}},
                       // Ending at the top edge.
                       {{150, -60}, {150, 0}}});
    ASSERT_TRUE(recognizer->RemoveOutBoundaryLines());
    EXPECT_EQ(Lines(recognizer->GetHorizontalLines()), (Rects{{0, 0, 200}, {100, 0, 200}}));
    EXPECT_EQ(Lines(recognizer->GetVerticalLines()), (Rects{{0, 0, 100}, {300, 0, 100}}));
}

TEST_F(TableRecognition, NoTableWithoutTwoLinesOfEachKindOrFromTwoBlocks)
{
    std::unique_ptr<CTableRecognizer> few = Recognizer();
    Draw(*few, {{{0, 0}, {200, 0}}, {{0, 100}, {200, 100}}, {{0, 0}, {0, 100}}});
    EXPECT_FALSE(few->Recognize());
    RectF box;
    EXPECT_FALSE(few->GetBoundingBox(box));

    std::unique_ptr<CTableRecognizer> apart = Recognizer();
    Draw(*apart, {{{0, 0}, {100, 0}},
                  {{0, 100}, {100, 100}},
                  {{0, 0}, {0, 100}},
                  {{100, 0}, {100, 100}},
                  {{200, 200}, {300, 200}},
                  {{200, 300}, {300, 300}},
                  {{200, 200}, {200, 300}},
                  {{300, 200}, {300, 300}}});
    EXPECT_FALSE(apart->Recognize());
}

TEST_F(TableRecognition, ObjectsOnACellsEdgeLieOnTheOutline)
{
    std::unique_ptr<CTableRecognizer> recognizer = Recognizer();
    Draw(*recognizer, {{{0, 0}, {200, 0}}, {{0, 100}, {200, 100}}, {{0, 0}, {0, 100}}, {{200, 0}, {200, 100}}});
    struct Case {
        const char* name;
        float left, top, right, bottom;
        bool onOutline;
    } cases[] = {
        {"along the top", 20, -1, 180, 1, true},
        {"along the right side", 199, 10, 201, 90, true},
        {"inside the cell", 50, 40, 150, 60, false},
        {"beside the table", 250, -1, 400, 1, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(recognizer->IsIntersectWithOutline(c.left, c.top, c.right, c.bottom), c.onOutline) << c.name;
    // Objects that cannot be outlines are never on it.
    CComPtr<IAnnotation4Base> text = Text(L"not a line");
    EXPECT_FALSE(recognizer->CanBeRecognizeAsOutline(text));
}

TEST_F(TableRecognition, HelpersCompareAndPickAsTheGridNeeds)
{
    EXPECT_TRUE(CTableRecognizer::IsIntersected(10.5f, 11, 20));
    EXPECT_TRUE(CTableRecognizer::IsIntersected(15, 11, 20));
    EXPECT_FALSE(CTableRecognizer::IsIntersected(9, 11, 20));
    EXPECT_FLOAT_EQ(CTableRecognizer::GetSmallOne(-3, 5), -3);
    EXPECT_FLOAT_EQ(CTableRecognizer::GetSmallOne(4, -4), -4);
    boost::shared_ptr<CTableRecognizer::CVLine> a(new CTableRecognizer::CVLine{5, 1, 2});
    boost::shared_ptr<CTableRecognizer::CVLine> b(new CTableRecognizer::CVLine{5, 0, 2});
    boost::shared_ptr<CTableRecognizer::CVLine> none;
    EXPECT_GT(CTableRecognizer::SortVLine(&a, &b), 0);
    EXPECT_LT(CTableRecognizer::SortVLine(&b, &a), 0);
    EXPECT_EQ(CTableRecognizer::SortVLine(&a, &none), 0);
    EXPECT_EQ(CTableRecognizer::SortVLine(nullptr, &a), 0);
}
