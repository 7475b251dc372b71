#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <vector>

#include "PointFilter.h"

namespace {

typedef boost::shared_ptr<IPointFilter> FilterPtr;

struct Step {
    char kind; // 's' start, 'm' move, 'e' end
    float x;
    float y;
};

void Feed(IPointFilter& filter, const std::vector<Step>& steps)
{
    for (const Step& step : steps) {
        if (step.kind == 's')
            filter.StartFilter(step.x, step.y);
        else if (step.kind == 'm')
            filter.MoveFilter(step.x, step.y);
        else
            filter.EndFilter(step.x, step.y);
    }
}

void Feed(CPointFilterChain& chain, const std::vector<Step>& steps)
{
    for (const Step& step : steps) {
        if (step.kind == 's')
            chain.StartFilter(step.x, step.y);
        else if (step.kind == 'm')
            chain.MoveFilter(step.x, step.y);
        else
            chain.EndFilter(step.x, step.y);
    }
}

void ExpectPoints(const std::vector<PointF>& actual, const std::vector<PointF>& expected)
{
    ASSERT_EQ(actual.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_NEAR(actual[i].X, expected[i].X, 1e-4) << "point " << i;
        EXPECT_NEAR(actual[i].Y, expected[i].Y, 1e-4) << "point " << i;
    }
}

// A filter that records what reaches it, to check what a filter passes on.
class CRecordingFilter : public IPointFilter
{
public:
    void OutputPoint(float x, float y, PointFilterOutputType kind) override
    {
        kinds.push_back(kind);
        IPointFilter::OutputPoint(x, y, kind);
    }
    std::vector<int> kinds;
};

} // namespace

TEST(PointFilterParameter, IntegerValuesStayWithinExtents)
{
    CPointFilterParameter parameter(5, 0, 100);
    EXPECT_EQ(parameter.GetValueType(), CPointFilterParameter::VALUE_INT);
    parameter.SetIntValue(150);
    EXPECT_EQ(parameter.GetIntValue(), 5);
    parameter.SetIntExtents(10, 20);
    EXPECT_EQ(parameter.GetIntValue(), 10);
    EXPECT_EQ(parameter.GetMinIntValue(), 10);
    EXPECT_EQ(parameter.GetMaxIntValue(), 20);
    parameter.SetIntExtents(0, 3);
    EXPECT_EQ(parameter.GetIntValue(), 3);
    EXPECT_FLOAT_EQ(parameter.GetFloatValue(), 3.0f);
}

TEST(PointFilterParameter, FloatsReadAsIntegersRoundHalfUp)
{
    struct {
        float value;
        int expected;
    } cases[] = {{4.5f, 5}, {4.4f, 4}, {0.0f, 0}, {99.6f, 100}};
    for (const auto& c : cases) {
        CPointFilterParameter parameter(c.value, 0.0f, 100.0f);
        EXPECT_EQ(parameter.GetIntValue(), c.expected) << c.value;
    }
}

TEST(PointFilterParameter, UntypedParameterReportsNeutralValuesAndFullRange)
{
    CPointFilterParameter none;
    EXPECT_EQ(none.GetValueType(), CPointFilterParameter::VALUE_NONE);
    EXPECT_EQ(none.GetIntValue(), 0);
    EXPECT_EQ(none.GetMinIntValue(), INT_MIN);
    EXPECT_EQ(none.GetMaxIntValue(), INT_MAX);
    EXPECT_EQ(none.GetFloatValue(), 0.0f);
    EXPECT_EQ(none.GetMinFloatValue(), FLT_MIN);
    EXPECT_EQ(none.GetMaxFloatValue(), FLT_MAX);
    EXPECT_TRUE(none == CPointFilterParameter());
}

TEST(PointFilterParameter, ChangingTypeConvertsTheValue)
{
    CPointFilterParameter parameter(7.6f, 0.0f, 10.0f);
    parameter.SetIntExtents(0, 5);
    EXPECT_EQ(parameter.GetValueType(), CPointFilterParameter::VALUE_INT);
    EXPECT_EQ(parameter.GetIntValue(), 5);

    // A value set on another type takes the type's whole range.
    CPointFilterParameter integer(3, 0, 10);
    integer.SetFloatValue(-2.5f);
    EXPECT_EQ(integer.GetValueType(), CPointFilterParameter::VALUE_FLOAT);
    EXPECT_FLOAT_EQ(integer.GetFloatValue(), -2.5f);
    EXPECT_EQ(integer.GetMinFloatValue(), FLT_MIN);
}

TEST(PointFilterParameter, AssignmentCopiesTypeExtentsAndValueButEqualityOnlyValue)
{
    CPointFilterParameter source(0.25f, -1.0f, 1.0f);
    CPointFilterParameter target(40, 0, 50);
    target = source;
    EXPECT_EQ(target.GetValueType(), CPointFilterParameter::VALUE_FLOAT);
    EXPECT_FLOAT_EQ(target.GetFloatValue(), 0.25f);
    EXPECT_FLOAT_EQ(target.GetMinFloatValue(), -1.0f);
    EXPECT_TRUE(target == source);

    EXPECT_TRUE(CPointFilterParameter(3, 0, 5) == CPointFilterParameter(3, -10, 10));
    EXPECT_FALSE(CPointFilterParameter(3, 0, 5) == CPointFilterParameter(3.0f, 0.0f, 5.0f));

    target = CPointFilterParameter();
    EXPECT_EQ(target.GetValueType(), CPointFilterParameter::VALUE_NONE);
}

TEST(PointFilterLinks, SettingOneSideOfALinkSetsTheOther)
{
    FilterPtr a(new IPointFilter());
    FilterPtr b(new IPointFilter());
    a->SetNextFilter(b);
    EXPECT_EQ(a->GetNextFilter(), b);
    EXPECT_EQ(b->GetPreviousFilter(), a);

    FilterPtr c(new IPointFilter());
    c->SetPreviousFilter(b);
    EXPECT_EQ(b->GetNextFilter(), c);
}

TEST(PointFilterLinks, ParametersAreFoundByNameAndAssignedInPlace)
{
    CCollinearFilter filter;
    EXPECT_EQ(filter.GetFilterParameterMap().size(), 2u);
    CPointFilterParameter* cosine =
        filter.GetFilterParameter(CCollinearFilter::COLLINEAR_FILTER_PARAM_COSTHETA_THRESHOLD);
    ASSERT_NE(cosine, nullptr);
    EXPECT_FLOAT_EQ(cosine->GetFloatValue(), -0.975f);
    EXPECT_EQ(filter.GetFilterParameter("missing"), nullptr);

    filter.SetFilterParameter("Maximum Segment Length", CPointFilterParameter(500.0f, 0.0f, 1000.0f));
    EXPECT_FLOAT_EQ(filter.GetFilterParameter("Maximum Segment Length")->GetFloatValue(), 500.0f);
    filter.SetFilterParameter("extra", CPointFilterParameter(1, 0, 2));
    EXPECT_EQ(filter.GetFilterParameterMap().size(), 3u);
}

TEST(PointFilterChain, EmptyChainGivesEmptyOutput)
{
    CPointFilterChain chain;
    Feed(chain, {{'s', 1, 1}, {'m', 2, 2}, {'e', 3, 3}});
    EXPECT_TRUE(chain.GetOutputBuffer().empty());
    chain.ClearOutputBuffer();
    EXPECT_FALSE(chain.GetStartFilter());
    EXPECT_FALSE(chain.GetEndFilter());
}

TEST(PointFilterChain, AppendInsertAndRemoveKeepTheEnds)
{
    CPointFilterChain chain;
    FilterPtr a(new IPointFilter()), b(new IPointFilter()), c(new IPointFilter()), d(new IPointFilter());
    chain.AppendFilter(a);
    chain.AppendFilter(c);
    chain.InsertFilterAfter(a, b);
    EXPECT_EQ(a->GetNextFilter(), b);
    EXPECT_EQ(b->GetNextFilter(), c);
    EXPECT_EQ(c->GetPreviousFilter(), b);
    chain.InsertFilterAfter(c, d);
    EXPECT_EQ(chain.GetEndFilter(), d);

    FilterPtr first(new IPointFilter());
    chain.InsertFilterBefore(a, first);
    EXPECT_EQ(chain.GetStartFilter(), first);
    EXPECT_EQ(first->GetNextFilter(), a);

    // A filter outside the chain is ignored.
    FilterPtr stranger(new IPointFilter());
    chain.InsertFilterAfter(stranger, FilterPtr(new IPointFilter()));
    chain.RemoveFilter(stranger);
    EXPECT_EQ(chain.GetStartFilter(), first);

    chain.RemoveFilter(first);
    EXPECT_EQ(chain.GetStartFilter(), a);
    EXPECT_FALSE(a->GetPreviousFilter());
    chain.RemoveFilter(d);
    EXPECT_EQ(chain.GetEndFilter(), c);
    EXPECT_FALSE(c->GetNextFilter());
    chain.RemoveFilter(b);
    EXPECT_EQ(a->GetNextFilter(), c);

    // Points travel through what is left.
    Feed(chain, {{'s', 4, 5}});
    ExpectPoints(chain.GetOutputBuffer(), {PointF(4, 5)});

    chain.RemoveFilter(a);
    chain.RemoveFilter(c);
    EXPECT_FALSE(chain.GetStartFilter());
    EXPECT_FALSE(chain.GetEndFilter());
}

TEST(PointFilterChain, RemovingOnlyFilterLeavesChainEmpty)
{
    CPointFilterChain chain;
    FilterPtr only(new CMovingExpAverageFilter());
    chain.AppendFilter(only);
    chain.RemoveFilter(only);
    Feed(chain, {{'s', 0, 0}, {'m', 9, 0}});
    EXPECT_TRUE(chain.GetOutputBuffer().empty());
}

TEST(MovingAverageFilter, AveragesMovesAndEndsOnTheLastPosition)
{
    CMovingExpAverageFilter filter;
    filter.StartFilter(0, 0);
    ExpectPoints(filter.GetOutputBuffer(), {PointF(0, 0)});
    filter.MoveFilter(9, 0);
    ExpectPoints(filter.GetOutputBuffer(), {PointF(0, 0), PointF(1, 0), PointF(2.666667f, 0)});
    filter.EndFilter(18, 0);
    ExpectPoints(filter.GetOutputBuffer(), {PointF(4.777778f, 0), PointF(7.185185f, 0), PointF(18, 0)});
    EXPECT_EQ(filter.GetOutputBuffer()[2].X, 18.0f);
}

TEST(MovingAverageFilter, PassesMovesOnAndTheRawEndToTheNextFilter)
{
    boost::shared_ptr<CMovingExpAverageFilter> average(new CMovingExpAverageFilter());
    boost::shared_ptr<CRecordingFilter> recorder(new CRecordingFilter());
    average->SetNextFilter(recorder);
    Feed(*average, {{'s', 0, 0}, {'m', 9, 9}, {'e', 18, 18}});
    EXPECT_EQ(recorder->kinds, (std::vector<int>{0, 1, 1, 1, 1, 1, 1, 2}));
    // The recorder keeps every point (a base filter never clears on moves).
    ASSERT_EQ(recorder->GetOutputBuffer().size(), 8u);
    EXPECT_EQ(recorder->GetOutputBuffer().back().X, 18.0f);
    EXPECT_TRUE(average->GetOutputBuffer().empty());
}

TEST(MovingAverageFilter, DisabledFilterPassesPointsUnchanged)
{
    CMovingExpAverageFilter filter;
    filter.SetEnabled(false);
    Feed(filter, {{'s', 0, 0}, {'m', 9, 0}, {'e', 18, 0}});
    ExpectPoints(filter.GetOutputBuffer(), {PointF(0, 0), PointF(9, 0), PointF(18, 0)});
}

TEST(CollinearFilter, ThinsShortStraightRunsOnly)
{
    struct {
        const char* name;
        std::vector<Step> steps;
        std::vector<PointF> expected;
    } cases[] = {
        {"short straight run", {{'s', 0, 0}, {'m', 1, 0}, {'m', 2, 0}, {'m', 3, 0}, {'e', 4, 0}},
         {PointF(0, 0), PointF(4, 0)}},
        {"long straight run", {{'s', 0, 0}, {'m', 10, 0}, {'m', 20, 0}, {'e', 30, 0}},
         {PointF(0, 0), PointF(10, 0), PointF(20, 0), PointF(30, 0)}},
        {"turning back", {{'s', 0, 0}, {'m', 3, 0}, {'m', 0, 1}}, {PointF(0, 0), PointF(3, 0)}},
        {"right angle", {{'s', 0, 0}, {'m', 2, 0}, {'m', 2, 2}, {'e', 2, 4}},
         {PointF(0, 0), PointF(2, 0), PointF(2, 4)}},
        {"repeated start point", {{'s', 1, 1}, {'m', 1, 1}, {'m', 2, 1}, {'e', 3, 1}}, {PointF(1, 1), PointF(3, 1)}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CCollinearFilter filter;
        Feed(filter, c.steps);
        ExpectPoints(filter.GetOutputBuffer(), c.expected);
    }
}

TEST(CollinearFilter, ThresholdsAreReadAtTheStartOfEachStroke)
{
    CCollinearFilter filter;
    filter.SetFilterParameter(CCollinearFilter::COLLINEAR_FILTER_PARAM_SEGMENT_LENGTH_THRESHOLD,
                              CPointFilterParameter(50.0f, 0.0f, 100.0f));
    Feed(filter, {{'s', 0, 0}, {'m', 10, 0}, {'m', 20, 0}, {'e', 30, 0}});
    ExpectPoints(filter.GetOutputBuffer(), {PointF(0, 0), PointF(30, 0)});
}

TEST(CollinearFilter, DisabledFilterPassesEveryAveragedPoint)
{
    CPointFilterChain chain;
    FilterPtr average(new CMovingExpAverageFilter());
    FilterPtr collinear(new CCollinearFilter());
    chain.AppendFilter(average);
    chain.AppendFilter(collinear);
    collinear->SetEnabled(false);
    Feed(chain, {{'s', 0, 0}});
    chain.ClearOutputBuffer();
    Feed(chain, {{'m', 9, 0}, {'m', 18, 0}});
    EXPECT_EQ(chain.GetOutputBuffer().size(), 6u);

    collinear->SetEnabled(true);
    chain.ClearOutputBuffer();
    Feed(chain, {{'s', 0, 0}, {'m', 1, 0}, {'m', 2, 0}, {'e', 3, 0}});
    ExpectPoints(chain.GetOutputBuffer(), {PointF(0, 0), PointF(3, 0)});
}
