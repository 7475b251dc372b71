/*
 * Turns one contact's positions into erasing segments. StartEraserPoint must come first: it fixes
 * the width, the flag bit and the down point. AddEraserPoint then tests later positions against
 * the last segment's end and time, using thresholds read at construction. The ends of completed
 * segments gather in the trail, whose length IsTap uses to judge the stroke.
 */
#include "EraserContext.h"

#include "AtlTime.h"
#include "Preference.h"
#include "preferences.h"

namespace {

const wchar_t* const kKeyPath = L"Software\\Orvel Technologies\\Orvel Board Drivers\\Orvel Folioset";
const int kDefaultMovingThreshold = 400;  // squared: 20 units
const int kDefaultTimingThreshold = 50;   // milliseconds
const unsigned kFlagBit = 0x80;

CEraserContext::TickSource g_tickSource = nullptr;

unsigned ReadThreshold(const wchar_t* name, int defaultValue)
{
    unsigned long status = 0;
    const CAtlString domain = Tallix::StringBuffer(Tallix::Preferences::File).CreateCAtlString();
    const int value = GetPreferenceInt(PREFERENCE_SCOPE_USER, kKeyPath, name, defaultValue, &status, domain);
    return static_cast<unsigned>(value);
}

float SquaredDistance(PointF a, PointF b)
{
    const float dx = a.X - b.X, dy = a.Y - b.Y;
    return dx * dx + dy * dy;
}

} // namespace

// One source serves all contexts and the layer's tap timing too. Replacing it during a stroke
// would subtract times taken from two different clocks.
void CEraserContext::SetTickSource(TickSource source)
{
    g_tickSource = source;
}

DWORD CEraserContext::Now()
{
    return g_tickSource ? g_tickSource() : GetTickCount();
}

CEraserContext::CEraserContext()
    : m_width(0.0f), m_flagBit(false), m_segmentReady(false), m_recording(false), m_lastTime(0),
      m_movingThreshold(ReadThreshold(L"MovingThreshold", kDefaultMovingThreshold)),
      m_timingThreshold(ReadThreshold(L"TimingThreshold", kDefaultTimingThreshold))
{
}

CEraserContext::~CEraserContext() = default;

void CEraserContext::StartEraserPoint(int width, unsigned flags, PointF point)
{
    // A segment is ready from the start: the first position after the
    // contact down always erases from the down point.
    m_segmentReady = true;
    m_recording = false;
    m_lastTime = Now();
    m_width = static_cast<float>(width);
    m_flagBit = (flags & kFlagBit) != 0;
    m_lastPoint = m_startPoint = point;
}

bool CEraserContext::FarOrLate(PointF point, bool inclusiveTime) const
{
    // With the default 400, a position 12 across and 16 down already counts as far: 144 + 256 =
    // 400.
    if (SquaredDistance(point, m_lastPoint) >= static_cast<float>(m_movingThreshold))
        return true;
    const DWORD elapsed = Now() - m_lastTime;
    return inclusiveTime ? elapsed >= m_timingThreshold : elapsed > m_timingThreshold;
}

void CEraserContext::CheckIfThisPointMoved(PointF& point)
{
    if (!FarOrLate(point, false))
        return;
    m_segmentReady = true;
    // The trail starts here, not at the down point: the first position after StartEraserPoint
    // finds the segment ready and skips this method.
    if (!m_recording) {
        m_trail.RemoveAll();
        m_recording = true;
    }
}

bool CEraserContext::AddEraserPoint(PointF point, unsigned flags, PointF& from, PointF& to)
{
    if (((flags & kFlagBit) != 0) != m_flagBit)
        return false;
    if (!m_segmentReady) {
        CheckIfThisPointMoved(point);
        if (!m_segmentReady) {
            // With the default 50, a near position at exactly 50 ms completes a segment here but
            // does not start the trail.
            if (!FarOrLate(point, true))
                return false;
            m_segmentReady = true;
        }
    }
    if (m_recording)
        m_trail.Add(point);
    from = m_lastPoint;
    to = point;
    m_lastPoint = point;
    m_lastTime = Now();
    m_segmentReady = false;
    return true;
}

bool CEraserContext::IsTap(PointF point) const
{
    const size_t count = m_trail.GetCount();
    if (count <= 3)
        return true;
    if (count > 11)
        return false;
    // Four to eleven positions are a tap only when the stroke ends less than 5 units from its
    // start.
    return SquaredDistance(point, m_startPoint) < 25.0f;
}
