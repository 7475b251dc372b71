/*
 * Smooths and thins stroke points through a chain of linked filters. Each call on the chain enters
 * at the first filter, which sends its results on through OutputPoint; a filter with a successor
 * calls it directly, and the last one gathers points in its own buffer, which the chain hands out.
 * The filters keep the links between them, the chain just the two ends. A stroke must begin with
 * StartFilter, since both concrete filters set up there the state that later calls read.
 */
#include "PointFilter.h"

#include <cfloat>
#include <climits>
#include <cmath>

namespace {

int RoundHalfUp(float value)
{
    return int(value + 0.5f);
}

bool NearlySame(const PointF& a, const PointF& b)
{
    return std::fabs(a.X - b.X) < 0.0001f && std::fabs(a.Y - b.Y) < 0.0001f;
}

float Length(const PointF& v)
{
    return std::sqrt(v.X * v.X + v.Y * v.Y);
}

} // namespace

// ---------------------------------------------------------------------------
// CPointFilterParameter

CPointFilterParameter::CPointFilterParameter()
    : m_type(VALUE_NONE), m_intValue(0), m_intMin(0), m_intMax(0), m_floatValue(0.0f), m_floatMin(0.0f),
      m_floatMax(0.0f)
{
}

// The extents come first, since SetIntValue on an untyped parameter would open the bounds. A value
// outside them is refused, not clamped: (7, 0, 5) ends as 0, and (1, 3, 5) as 3, because
// SetIntExtents has already moved the initial 0 to 3.
CPointFilterParameter::CPointFilterParameter(int value, int minimum, int maximum) : CPointFilterParameter()
{
    SetIntExtents(minimum, maximum);
    SetIntValue(value);
}

CPointFilterParameter::CPointFilterParameter(float value, float minimum, float maximum) : CPointFilterParameter()
{
    SetFloatExtents(minimum, maximum);
    SetFloatValue(value);
}

CPointFilterParameter::CPointFilterParameter(const CPointFilterParameter& other) : CPointFilterParameter()
{
    *this = other;
}

CPointFilterParameter& CPointFilterParameter::operator=(const CPointFilterParameter& other)
{
    if (this == &other)
        return *this;
    switch (other.m_type) {
    case VALUE_INT:
        SetIntExtents(other.m_intMin, other.m_intMax);
        SetIntValue(other.m_intValue);
        break;
    case VALUE_FLOAT:
        SetFloatExtents(other.m_floatMin, other.m_floatMax);
        SetFloatValue(other.m_floatValue);
        break;
    default:
        Initialize();
        break;
    }
    return *this;
}

void CPointFilterParameter::Initialize()
{
    m_type = VALUE_NONE;
    m_intValue = m_intMin = m_intMax = 0;
    m_floatValue = m_floatMin = m_floatMax = 0.0f;
}

int CPointFilterParameter::GetValueType() const
{
    return m_type;
}

int CPointFilterParameter::GetIntValue() const
{
    switch (m_type) {
    case VALUE_INT:
        return m_intValue;
    case VALUE_FLOAT:
        return RoundHalfUp(m_floatValue);
    default:
        return 0;
    }
}

int CPointFilterParameter::GetMinIntValue() const
{
    switch (m_type) {
    case VALUE_INT:
        return m_intMin;
    case VALUE_FLOAT:
        return RoundHalfUp(m_floatMin);
    default:
        return INT_MIN;
    }
}

int CPointFilterParameter::GetMaxIntValue() const
{
    switch (m_type) {
    case VALUE_INT:
        return m_intMax;
    case VALUE_FLOAT:
        return RoundHalfUp(m_floatMax);
    default:
        return INT_MAX;
    }
}

float CPointFilterParameter::GetFloatValue() const
{
    switch (m_type) {
    case VALUE_INT:
        return float(m_intValue);
    case VALUE_FLOAT:
        return m_floatValue;
    default:
        return 0.0f;
    }
}

float CPointFilterParameter::GetMinFloatValue() const
{
    switch (m_type) {
    case VALUE_INT:
        return float(m_intMin);
    case VALUE_FLOAT:
        return m_floatMin;
    default:
        return FLT_MIN;
    }
}

float CPointFilterParameter::GetMaxFloatValue() const
{
    switch (m_type) {
    case VALUE_INT:
        return float(m_intMax);
    case VALUE_FLOAT:
        return m_floatMax;
    default:
        return FLT_MAX;
    }
}

void CPointFilterParameter::SetIntExtents(int minimum, int maximum)
{
    // Read before m_type changes, so that a float value is converted and an untyped parameter
    // counts as 0; the result is then clamped into the new range.
    int value = GetIntValue();
    if (value < minimum)
        value = minimum;
    if (value > maximum)
        value = maximum;
    m_type = VALUE_INT;
    m_intMin = minimum;
    m_intMax = maximum;
    m_intValue = value;
}

void CPointFilterParameter::SetIntValue(int value)
{
    if (m_type != VALUE_INT) {
        m_type = VALUE_INT;
        m_intMin = INT_MIN;
        m_intMax = INT_MAX;
        m_intValue = value;
        return;
    }
    if (value >= m_intMin && value <= m_intMax)
        m_intValue = value;
}

void CPointFilterParameter::SetFloatExtents(float minimum, float maximum)
{
    float value = GetFloatValue();
    if (value < minimum)
        value = minimum;
    if (value > maximum)
        value = maximum;
    m_type = VALUE_FLOAT;
    m_floatMin = minimum;
    m_floatMax = maximum;
    m_floatValue = value;
}

void CPointFilterParameter::SetFloatValue(float value)
{
    if (m_type != VALUE_FLOAT) {
        m_type = VALUE_FLOAT;
        m_floatMin = FLT_MIN;
        m_floatMax = FLT_MAX;
        m_floatValue = value;
        return;
    }
    if (value >= m_floatMin && value <= m_floatMax)
        m_floatValue = value;
}

// Bounds are not compared and nothing is converted: int 2 and float 2 differ, while two untyped
// parameters are equal.
bool CPointFilterParameter::operator==(const CPointFilterParameter& other) const
{
    if (m_type != other.m_type)
        return false;
    switch (m_type) {
    case VALUE_INT:
        return m_intValue == other.m_intValue;
    case VALUE_FLOAT:
        return m_floatValue == other.m_floatValue;
    default:
        return true;
    }
}

// ---------------------------------------------------------------------------
// IPointFilter

IPointFilter::IPointFilter() : m_bEnabled(true) {}

IPointFilter::~IPointFilter() {}

// With a next filter a point becomes a call on it and nothing is stored here, so only the last
// filter's buffer fills. There the kind is dropped: starts, moves and ends become plain points.
void IPointFilter::OutputPoint(float x, float y, PointFilterOutputType kind)
{
    if (m_spNext) {
        switch (kind) {
        case OUTPUT_START:
            m_spNext->StartFilter(x, y);
            break;
        case OUTPUT_MOVE:
            m_spNext->MoveFilter(x, y);
            break;
        case OUTPUT_END:
            m_spNext->EndFilter(x, y);
            break;
        default:
            break;
        }
        return;
    }
    if (kind == OUTPUT_START || kind == OUTPUT_MOVE || kind == OUTPUT_END)
        m_vOutput.push_back(PointF(x, y));
}

void IPointFilter::StartFilter(float x, float y)
{
    ClearOutputBuffer();
    OutputPoint(x, y, OUTPUT_START);
}

void IPointFilter::MoveFilter(float x, float y)
{
    OutputPoint(x, y, OUTPUT_MOVE);
}

void IPointFilter::EndFilter(float x, float y)
{
    OutputPoint(x, y, OUTPUT_END);
}

boost::shared_ptr<IPointFilter> IPointFilter::GetNextFilter() const
{
    return m_spNext;
}

boost::shared_ptr<IPointFilter> IPointFilter::GetPreviousFilter() const
{
    return m_spPrevious.lock();
}

// Sets both directions: the neighbour's SetPreviousFilter calls back here, where the equality test
// ends the recursion. This filter must already be owned by a shared_ptr, because shared_from_this
// needs one. The forward link owns and the back link is weak, so neighbours do not keep each other
// alive.
void IPointFilter::SetNextFilter(const boost::shared_ptr<IPointFilter>& filter)
{
    if (filter == m_spNext)
        return;
    m_spNext = filter;
    if (filter)
        filter->SetPreviousFilter(shared_from_this());
}

void IPointFilter::SetPreviousFilter(const boost::shared_ptr<IPointFilter>& filter)
{
    if (filter == m_spPrevious.lock())
        return;
    m_spPrevious = filter;
    if (filter)
        filter->SetNextFilter(shared_from_this());
}

std::vector<PointF>& IPointFilter::GetOutputBuffer()
{
    return m_vOutput;
}

void IPointFilter::ClearOutputBuffer()
{
    m_vOutput.clear();
}

IPointFilter::ParameterMap& IPointFilter::GetFilterParameterMap()
{
    return m_mapParameters;
}

// Answers null for an unknown name, so the result must be tested before use.
CPointFilterParameter* IPointFilter::GetFilterParameter(const std::string& name)
{
    ParameterMap::iterator found = m_mapParameters.find(name);
    return found == m_mapParameters.end() ? nullptr : &found->second;
}

void IPointFilter::SetFilterParameter(const std::string& name, const CPointFilterParameter& parameter)
{
    m_mapParameters[name] = parameter;
}

void IPointFilter::SetEnabled(bool enabled)
{
    m_bEnabled = enabled;
}

bool IPointFilter::IsEnabled() const
{
    return m_bEnabled;
}

// ---------------------------------------------------------------------------
// CPointFilterChain

const std::vector<PointF> CPointFilterChain::m_pEmptyBuffer;

CPointFilterChain::CPointFilterChain() {}

boost::shared_ptr<IPointFilter> CPointFilterChain::GetStartFilter() const
{
    return m_spStartFilter;
}

boost::shared_ptr<IPointFilter> CPointFilterChain::GetEndFilter() const
{
    return m_spEndFilter;
}

void CPointFilterChain::StartFilter(float x, float y)
{
    if (m_spStartFilter)
        m_spStartFilter->StartFilter(x, y);
}

void CPointFilterChain::MoveFilter(float x, float y)
{
    if (m_spStartFilter)
        m_spStartFilter->MoveFilter(x, y);
}

void CPointFilterChain::EndFilter(float x, float y)
{
    if (m_spStartFilter)
        m_spStartFilter->EndFilter(x, y);
}

const std::vector<PointF>& CPointFilterChain::GetOutputBuffer() const
{
    return m_spEndFilter ? m_spEndFilter->GetOutputBuffer() : m_pEmptyBuffer;
}

void CPointFilterChain::ClearOutputBuffer()
{
    if (m_spEndFilter)
        m_spEndFilter->ClearOutputBuffer();
}

bool CPointFilterChain::Contains(const boost::shared_ptr<IPointFilter>& filter) const
{
    for (boost::shared_ptr<IPointFilter> f = m_spStartFilter; f; f = f->GetNextFilter()) {
        if (f == filter)
            return true;
    }
    return false;
}

void CPointFilterChain::AppendFilter(const boost::shared_ptr<IPointFilter>& filter)
{
    if (!m_spStartFilter) {
        m_spStartFilter = filter;
        m_spEndFilter = filter;
        return;
    }
    boost::shared_ptr<IPointFilter> last = m_spStartFilter;
    while (last->GetNextFilter())
        last = last->GetNextFilter();
    last->SetNextFilter(filter);
    m_spEndFilter = filter;
}

void CPointFilterChain::InsertFilterAfter(const boost::shared_ptr<IPointFilter>& existing,
                                          const boost::shared_ptr<IPointFilter>& filter)
{
    if (!existing || !filter || !Contains(existing))
        return;
    // Read before the relinking overwrites it, and held so that the rest of the chain stays alive
    // meanwhile. Inserting B after A in A-C links A-B, then B-C; with no C, B becomes the end.
    boost::shared_ptr<IPointFilter> next = existing->GetNextFilter();
    existing->SetNextFilter(filter);
    if (next)
        filter->SetNextFilter(next);
    else
        m_spEndFilter = filter;
}

void CPointFilterChain::InsertFilterBefore(const boost::shared_ptr<IPointFilter>& existing,
                                           const boost::shared_ptr<IPointFilter>& filter)
{
    if (!existing || !filter || !Contains(existing))
        return;
    // The mirror case: putting B before C in A-C links B-C first and then A-B. With no A, B
    // becomes the start.
    boost::shared_ptr<IPointFilter> previous = existing->GetPreviousFilter();
    existing->SetPreviousFilter(filter);
    if (previous)
        filter->SetPreviousFilter(previous);
    else
        m_spStartFilter = filter;
}

void CPointFilterChain::RemoveFilter(const boost::shared_ptr<IPointFilter>& filter)
{
    if (!filter || !Contains(filter))
        return;
    boost::shared_ptr<IPointFilter> previous = filter->GetPreviousFilter();
    boost::shared_ptr<IPointFilter> next = filter->GetNextFilter();
    // Linking the neighbours to each other takes the filter out, from A-B-C to A-C. If it was the
    // only one, both ends become null and the chain is empty.
    if (previous) {
        previous->SetNextFilter(next);
    } else {
        m_spStartFilter = next;
        // The new first filter must not lead back to the removed one.
        if (next)
            next->SetPreviousFilter(boost::shared_ptr<IPointFilter>());
    }
    if (!next)
        m_spEndFilter = previous;
}

// ---------------------------------------------------------------------------
// CMovingExpAverageFilter

CMovingExpAverageFilter::CMovingExpAverageFilter()
    : m_fX0(0.0f), m_fX1(0.0f), m_fX2(0.0f), m_fY0(0.0f), m_fY1(0.0f), m_fY2(0.0f)
{
}

void CMovingExpAverageFilter::StartFilter(float x, float y)
{
    if (!m_bEnabled) {
        IPointFilter::StartFilter(x, y);
        return;
    }
    ClearOutputBuffer();
    m_fX0 = m_fX1 = m_fX2 = 9.0f * x;
    m_fY0 = m_fY1 = m_fY2 = 9.0f * y;
    OutputPoint(x, y, OUTPUT_START);
}

// Turns one point into three that trail the pointer, blended from the last point sent (X0), the
// last input (X1) and the new input. On one axis, starting at 0 and moving to 27 gives 0, 3 and 8;
// a second move to 27 gives about 14.3, 18.6 and 21.4. While enabled, each call clears the buffer,
// so its points must be collected before the next one.
void CMovingExpAverageFilter::MoveFilter(float x, float y)
{
    if (!m_bEnabled) {
        IPointFilter::MoveFilter(x, y);
        return;
    }
    ClearOutputBuffer();
    const float x9 = 9.0f * x;
    const float y9 = 9.0f * y;
    // The state is held times 9; the third point, times 9, is the new X0.
    const float thirdX9 = (8.0f * x9 + 8.0f * m_fX0 + 11.0f * m_fX1) / 27.0f;
    const float thirdY9 = (8.0f * y9 + 8.0f * m_fY0 + 11.0f * m_fY1) / 27.0f;
    // Without the factor 9, the weights of X0, X1 and the new point are 2:1:0, 4:4:1 and 8:11:8.
    // Each set adds up to its divisor, so a resting pointer gives its own position back.
    OutputPoint((2.0f * m_fX0 + m_fX1) / 27.0f, (2.0f * m_fY0 + m_fY1) / 27.0f, OUTPUT_MOVE);
    OutputPoint((4.0f * m_fX0 + 4.0f * m_fX1 + x9) / 81.0f, (4.0f * m_fY0 + 4.0f * m_fY1 + y9) / 81.0f,
                OUTPUT_MOVE);
    OutputPoint(thirdX9 / 9.0f, thirdY9 / 9.0f, OUTPUT_MOVE);
    // The state moves on only now, as the three points above are built from the old one.
    m_fX0 = thirdX9;
    m_fY0 = thirdY9;
    m_fX1 = m_fX2 = x9;
    m_fY1 = m_fY2 = y9;
}

void CMovingExpAverageFilter::EndFilter(float x, float y)
{
    if (!m_bEnabled) {
        IPointFilter::EndFilter(x, y);
        return;
    }
    // This sends three more points. A next filter receives them and then the exact end as a
    // separate call; in the last filter the exact end replaces the third, so a stroke from 0
    // ending at 27 finishes with 0, 3, 27.
    MoveFilter(x, y);
    if (m_spNext) {
        m_spNext->EndFilter(x, y);
        return;
    }
    // The stroke ends exactly where the pointer left.
    if (!m_vOutput.empty())
        m_vOutput.back() = PointF(x, y);
}

// ---------------------------------------------------------------------------
// CCollinearFilter

const std::string CCollinearFilter::COLLINEAR_FILTER_PARAM_COSTHETA_THRESHOLD = "Maximum cos(theta) Value";
const std::string CCollinearFilter::COLLINEAR_FILTER_PARAM_SEGMENT_LENGTH_THRESHOLD = "Maximum Segment Length";

CCollinearFilter::CCollinearFilter()
    : m_fLengthAB(0.0f), m_fLengthCB(0.0f), m_iPhase(1), m_fCosThreshold(0.0f), m_fLengthThreshold(0.0f),
      m_iMoves(0), m_iOutputs(0)
{
    // -0.975 is the cosine of about 167 degrees, so a turn of up to nearly 13 degrees still counts
    // as straight.
    SetFilterParameter(COLLINEAR_FILTER_PARAM_COSTHETA_THRESHOLD, CPointFilterParameter(-0.975f, -1.0f, 1.0f));
    SetFilterParameter(COLLINEAR_FILTER_PARAM_SEGMENT_LENGTH_THRESHOLD, CPointFilterParameter(5.0f, 0.0f, 100.0f));
}

void CCollinearFilter::StartFilter(float x, float y)
{
    if (!m_bEnabled) {
        IPointFilter::StartFilter(x, y);
        return;
    }
    m_ptA = PointF(x, y);
    m_iPhase = 1;
    ClearOutputBuffer();
    // The thresholds are read once per stroke, so a changed parameter takes effect at the next
    // StartFilter.
    const CPointFilterParameter* cosine = GetFilterParameter(COLLINEAR_FILTER_PARAM_COSTHETA_THRESHOLD);
    const CPointFilterParameter* length = GetFilterParameter(COLLINEAR_FILTER_PARAM_SEGMENT_LENGTH_THRESHOLD);
    m_fCosThreshold = cosine ? cosine->GetFloatValue() : 0.0f;
    m_fLengthThreshold = length ? length->GetFloatValue() : 0.0f;
    OutputPoint(x, y, OUTPUT_START);
    m_iMoves = 1;
    m_iOutputs = 1;
}

// A is the last point sent on, B the pending one and C the new one; B is held back until C shows
// whether it is needed. With the default thresholds (0,0), (1,0), (2,0) send nothing after the
// start. Then (6,0) lies more than 5 from A, so (2,0) goes out and becomes A.
void CCollinearFilter::MoveFilter(float x, float y)
{
    if (!m_bEnabled) {
        IPointFilter::MoveFilter(x, y);
        return;
    }
    ++m_iMoves;
    if (m_iPhase == 1) {
        m_ptB = PointF(x, y);
        m_vecAB = PointF(m_ptA.X - m_ptB.X, m_ptA.Y - m_ptB.Y);
        m_fLengthAB = Length(m_vecAB);
        m_iPhase = 2;
        return;
    }

    m_ptC = PointF(x, y);
    m_vecCB = PointF(m_ptC.X - m_ptB.X, m_ptC.Y - m_ptB.Y);
    m_fLengthCB = Length(m_vecCB);

    // Both vectors start at B, so -1 means straight on. Coinciding points have no direction;
    // keeping -1 for them lets them merge and avoids dividing by a zero length.
    float cosine = -1.0f;
    if (!NearlySame(m_ptB, m_ptA) && !NearlySame(m_ptB, m_ptC))
        cosine = (m_vecAB.X * m_vecCB.X + m_vecAB.Y * m_vecCB.Y) / (m_fLengthAB * m_fLengthCB);

    const bool inLine = cosine <= m_fCosThreshold;
    // Measured from A on each axis separately, so a diagonal run of (5, 5) still passes the
    // default limit of 5.
    const bool shortRun = std::fabs(m_ptC.X - m_ptA.X) <= m_fLengthThreshold &&
                          std::fabs(m_ptC.Y - m_ptA.Y) <= m_fLengthThreshold;
    if (inLine && shortRun) {
        const bool oldBWasA = NearlySame(m_ptB, m_ptA);
        m_ptB = m_ptC;
        // Otherwise the vector stays that of the run's first step, so a slow bend is measured
        // against that direction and cannot add up unseen. When B coincided with A there was no
        // direction yet, and it is taken from the new B.
        if (oldBWasA) {
            m_vecAB = PointF(m_ptA.X - m_ptB.X, m_ptA.Y - m_ptB.Y);
            m_fLengthAB = Length(m_vecAB);
        }
        return;
    }

    OutputPoint(m_ptB.X, m_ptB.Y, OUTPUT_MOVE);
    ++m_iOutputs;
    m_ptA = m_ptB;
    m_ptB = m_ptC;
    // The old B-to-C vector reversed leads from the new B back to the new A, so its length can be
    // reused.
    m_vecAB = PointF(-m_vecCB.X, -m_vecCB.Y);
    m_fLengthAB = m_fLengthCB;
}

void CCollinearFilter::EndFilter(float x, float y)
{
    if (!m_bEnabled) {
        IPointFilter::EndFilter(x, y);
        return;
    }
    // The move may release a corner still pending. The end point itself then waits in B and is not
    // sent from there, so it goes out once, as the end: start (0,0), move (1,0), end (2,0) gives
    // (0,0) and (2,0).
    MoveFilter(x, y);
    OutputPoint(x, y, OUTPUT_END);
    ++m_iOutputs;
}
