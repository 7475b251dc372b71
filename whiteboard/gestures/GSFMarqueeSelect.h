// Marquee selection: every contact is followed on its own and reported
// when it starts (leaves its lock radius), moves and ends, so that each
// can draw its own selection rectangle.
#pragma once

#include "Gesture.h"
#include "PathTracker.h"

#include <map>
#include <set>
#include <vector>

class IGSMarqueeSelect : public virtual IGesture
{
public:
    struct PointWithID
    {
        GSPoint2 point;
        int id = -1;
    };

    virtual void GetOnMovePoints(std::vector<PointWithID>& out) = 0;
    virtual void GetOnBeginPoints(std::vector<PointWithID>& out) = 0;
    // Where the contacts that begin are now: a contact begins once it has
    // left its lock radius, in the frame that took it there.
    virtual void GetOnBeginCurrentPoints(std::vector<PointWithID>& out) = 0;
    virtual void GetOnEndPoints(std::vector<PointWithID>& out) = 0;
    // Forgets a finished contact once the caller has handled it.
    virtual void RemovePointFromOnEndMap(int pointerId) = 0;
    virtual void SetLockRadius(float radius) = 0;
    ~IGSMarqueeSelect() override = default;
};

class CGSFMarqueeSelect : public IGSMarqueeSelect
{
public:
    ~CGSFMarqueeSelect() override;

    void* queryInterface(const char* name) override;
    void OnBegin(IGestureRecognizer::IStateInfo& info) override;
    void OnMove(IGestureRecognizer::IStateInfo& info, GSPoint2& delta) override;
    void OnEnd(IGestureRecognizer::IStateInfo& info) override;

    void GetOnMovePoints(std::vector<PointWithID>& out) override { Append(m_onMove, out, m_positions); }
    // A contact begins where it touched.
    void GetOnBeginPoints(std::vector<PointWithID>& out) override { Append(m_onBegin, out, m_touchPoints); }
    void GetOnBeginCurrentPoints(std::vector<PointWithID>& out) override { Append(m_onBegin, out, m_positions); }
    void GetOnEndPoints(std::vector<PointWithID>& out) override { Append(m_onEnd, out, m_positions); }
    void RemovePointFromOnEndMap(int pointerId) override;
    void SetLockRadius(float radius) override { m_lockRadius = radius; }

    // How soon after its touch (ms) a first contact needs the board's
    // flag to start.
    static constexpr int kQuickStartTime = 100;

private:
    void Append(const std::set<int>& ids, std::vector<PointWithID>& out,
                const std::map<int, GSPoint2>& positions) const;
    void Touch(IGestureRecognizer::IStateInfo& info, int index);
    void Clear();

    // Where each contact is now (from its start on) and where it touched.
    std::map<int, GSPoint2> m_positions;
    std::map<int, GSPoint2> m_touchPoints;
    std::map<int, int> m_touchTimes;
    std::map<int, bool> m_locked;
    std::set<int> m_onMove;
    std::set<int> m_onBegin;
    std::set<int> m_onEnd;
    int m_startedContacts = 0;
    std::map<int, CPathTracker> m_trackers;
    float m_lockRadius = 10.0f;
};
