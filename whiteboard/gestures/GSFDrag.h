// The drag (pan) gesture: follows the centroid of its contacts, or one
// contact, and reports the blended motion of each frame.
#pragma once

#include "Gesture.h"
#include "PathTracker.h"

class IGSFDrag : public virtual IGesture
{
public:
    using IGesture::OnBegin;
    // Begins following the contact at `contactIndex`; −1 follows the centroid.
    virtual void OnBegin(IGestureRecognizer::IStateInfo& info, int contactIndex) = 0;
    virtual const GSPoint2& GetDragPoint() const = 0;
    virtual const GSPoint2& GetInitialPoint() const = 0;
    virtual int GetPointerId() const = 0;
    virtual const GSPoint2& GetPoint1() const = 0;
    virtual const GSPoint2& GetPoint2() const = 0;
    virtual int GetNumContactForInitialPt() const = 0;
    ~IGSFDrag() override = default;
};

class CGSFDrag : public virtual IGSFDrag
{
public:
    void* queryInterface(const char* name) override;
    void OnBegin(IGestureRecognizer::IStateInfo& info) override;
    void OnBegin(IGestureRecognizer::IStateInfo& info, int contactIndex) override;
    void OnMove(IGestureRecognizer::IStateInfo& info, GSPoint2& delta) override;
    void OnEnd(IGestureRecognizer::IStateInfo& info) override;
    void OnPostProcess(const GSPoint2& step) override;

    const GSPoint2& GetDragPoint() const override { return m_dragPoint; }
    const GSPoint2& GetInitialPoint() const override { return m_initialPoint; }
    int GetPointerId() const override { return m_pointerId.pointer; }
    const GSPoint2& GetPoint1() const override { return m_point1; }
    const GSPoint2& GetPoint2() const override { return m_point2; }
    int GetNumContactForInitialPt() const override { return m_numContactForInitialPt; }

    // Below this length the motion at the lift is no flick.
    static constexpr float kFlickLength = 4.0f;

protected:
    // The move of a frame whose contact count fits the range.
    void MoveInRange(IGestureRecognizer::IStateInfo& info, GSPoint2& delta);

    CPathTracker m_tracker;
    bool m_active = false;
    GSPoint2 m_initialPoint;
    IGSContact::ID m_pointerId;
    GSPoint2 m_dragPoint;
    int m_numContactForInitialPt = 0;
    GSPoint2 m_point1;
    GSPoint2 m_point2;
};
