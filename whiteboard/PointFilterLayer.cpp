/*
 * Compares each move with a reference point and time kept per pointer, and deletes those that are
 * both too early and too near before passing the list on. A down always sets the reference, a move
 * only when it is kept, so small dropped steps add up until one gets through. Releases and hovers
 * pass untouched. The two maps must be written together, since the age and distance checks rely on
 * both having an entry.
 */
#include "PointFilterLayer.h"

#include <cstdlib>

#include "IToolManager.h"
#include "Preference.h"

namespace {

const wchar_t* const kKeyPath = L"Software\\Orvel Technologies\\Folioset Software\\Point Filter";
const int kDefaultThreshold = 4;
const int kDefaultRate = 2;

// The user's value, else the machine's; a negative one gives the default.
int ReadSetting(const wchar_t* name, int defaultValue)
{
    unsigned long status = 0;
    int value = GetPreferenceInt(PREFERENCE_SCOPE_USER, kKeyPath, name, defaultValue, &status);
    if (status != PREFERENCE_OK)
        value = GetPreferenceInt(PREFERENCE_SCOPE_SYSTEM, kKeyPath, name, defaultValue, &status);
    // Zero is a valid setting and is kept. The check also guards the casts to unsigned in the
    // constructor: -1 would become 4294967295 as a threshold and swallow almost every early move.
    return value < 0 ? defaultValue : value;
}

} // namespace

CPointFilterLayer::CPointFilterLayer(boost::shared_ptr<IToolManager> const& tools, IWhiteboardPageLayerHost* host,
                                     boost::shared_ptr<CPageLayer> const& next)
    : CPageLayer(L"CPointFilter", host, next), m_minimumMovementThreshold(kDefaultThreshold),
      m_minimumPointsPerSecond(0), m_minimumInterval(0.0f), m_toolManager(tools)
{
    SetMinimumMovementThreshold(static_cast<unsigned int>(ReadSetting(L"MinimumMovementThreshold", kDefaultThreshold)));
    // Going through the setter derives the interval as well: the default rate of 2 gives 500
    // milliseconds.
    SetMinimumPointsPerSecond(static_cast<unsigned int>(ReadSetting(L"MinimumPointsPerSecond", kDefaultRate)));
}

HRESULT CPointFilterLayer::OnMultiPointContact(const Context& context, WhiteboardPage::ContactList& contacts)
{
    // Checked before the list or the references are touched, so a call without a next layer has no
    // effect.
    if (!m_nextLayer)
        return E_NOTIMPL;
    for (int i = 0; i < contacts.GetCount();) {
        const WhiteboardPage::Contact contact = contacts.GetAt(i);
        tagPOINT point;
        // Distances are measured in whole units with fractions cut off; the contact itself goes on
        // with its own coordinates.
        point.x = static_cast<LONG>(contact.x);
        point.y = static_cast<LONG>(contact.y);
        if (contact.state == WhiteboardPage::ContactDown) {
            UpdateLastPoint(contact.pointerId, point, contact.time);
        } else if (contact.state == WhiteboardPage::ContactMove) {
            // Delete brings the last contact into slot i: look at i again.
            if (ShouldFilterPoint(contact.pointerId, point, contact.time)) {
                contacts.Delete(i);
                continue;
            }
            UpdateLastPoint(contact.pointerId, point, contact.time);
        }
        ++i;
    }
    if (contacts.GetCount() == 0)
        return S_OK;
    return m_nextLayer->OnMultiPointContact(context, contacts);
}

bool CPointFilterLayer::IsInkTool(POINTER_ID pointer) const
{
    // Without a tool manager the filter applies to all pointers.
    if (!m_toolManager)
        return true;
    switch (m_toolManager->GetCurrentTool(pointer)) {
    case TOOL_PEN:
    case TOOL_CALLIGRAPHIC:
    case TOOL_HILIGHTER:
    case TOOL_FANCYPEN:
    case TOOL_SHAPERECOGNITION:
    case TOOL_PRESENTATION:
        return true;
    default:
        return false;
    }
}

// A pointer seen first with a move has no reference yet: that move becomes
// it and is kept.
bool CPointFilterLayer::ShouldFilterPoint(POINTER_ID pointer, tagPOINT point, uint32_t time)
{
    if (!IsInkTool(pointer))
        return false;
    if (m_lastPoints.find(pointer) == m_lastPoints.end())
        return false;
    // Both tests must agree to drop a move. With threshold 4 and rate 2, a step of 3 after 100 ms
    // is dropped, while a step of 4, or any step after 500 ms, is kept.
    if (!ShouldFilterByAge(pointer, time))
        return false;
    return ShouldFilterByDistance(pointer, point);
}

bool CPointFilterLayer::ShouldFilterByAge(POINTER_ID pointer, uint32_t time)
{
    // Rate 0 switches off the time limit, leaving the distance alone to decide.
    if (m_minimumPointsPerSecond == 0)
        return true;
    // Unsigned: a time that went backwards reads as very late.
    const uint32_t elapsed = time - m_lastPointTimes[pointer];
    return m_minimumInterval > static_cast<float>(elapsed);
}

bool CPointFilterLayer::ShouldFilterByDistance(POINTER_ID pointer, tagPOINT point)
{
    // A threshold of 0 filters nothing, as no unsigned distance is below it.
    return EstimateDistanceMoved(pointer, point) < m_minimumMovementThreshold;
}

unsigned int CPointFilterLayer::EstimateDistanceMoved(POINTER_ID pointer, tagPOINT point)
{
    const tagPOINT& last = m_lastPoints[pointer];
    // Widened before subtracting, since the difference of two LONG values can overflow. From (10,
    // 10) to (12, 11) the result is 2 + 1 = 3.
    const long long dx = static_cast<long long>(point.x) - last.x;
    const long long dy = static_cast<long long>(point.y) - last.y;
    return static_cast<unsigned int>(std::llabs(dx) + std::llabs(dy));
}

void CPointFilterLayer::UpdateLastPoint(POINTER_ID pointer, tagPOINT point, uint32_t time)
{
    m_lastPoints[pointer] = point;
    m_lastPointTimes[pointer] = time;
}

void CPointFilterLayer::SetMinimumMovementThreshold(unsigned int threshold)
{
    m_minimumMovementThreshold = threshold;
}

unsigned int CPointFilterLayer::GetMinimumMovementThreshold()
{
    return m_minimumMovementThreshold;
}

void CPointFilterLayer::SetMinimumPointsPerSecond(unsigned int rate)
{
    m_minimumPointsPerSecond = rate;
    m_minimumInterval = rate == 0 ? 0.0f : 1000.0f / static_cast<float>(rate);
}

unsigned int CPointFilterLayer::GetMinimumPointsPerSecond()
{
    return m_minimumPointsPerSecond;
}
