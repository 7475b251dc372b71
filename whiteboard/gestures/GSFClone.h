// Clone: one finger is held still, then a second finger drags a copy away;
// every further second finger drags another copy.
#pragma once

#include "GSFDrag.h"
#include "PathTracker.h"

class IGSFClone : public virtual IGesture
{
public:
    virtual bool IsCloneDetected() const = 0;
    virtual bool IsCloneDragEnd() const = 0;
    virtual bool IsCloneDragBegin() const = 0;
    virtual bool IsCloneDragMove() const = 0;
    virtual void SetTapHoldThreshold(int milliseconds) = 0;
    ~IGSFClone() override = default;
};

class CGSFClone : public virtual IGSFClone
{
public:
    enum DragPhase { Drag_Begun = 0, Drag_Moving = 1, Drag_Ended = 2, Drag_None = 3 };

    CGSFClone() = default;
    ~CGSFClone() override;

    void* queryInterface(const char* name) override;
    void OnBegin(IGestureRecognizer::IStateInfo& info) override;
    void OnMove(IGestureRecognizer::IStateInfo& info, GSPoint2& delta) override;
    void OnEnd(IGestureRecognizer::IStateInfo& info) override;

    bool IsCloneDetected() const override { return m_detected; }
    bool IsCloneDragEnd() const override { return m_dragPhase == Drag_Ended; }
    bool IsCloneDragBegin() const override { return m_dragPhase == Drag_Begun; }
    bool IsCloneDragMove() const override { return m_dragPhase == Drag_Moving; }
    void SetTapHoldThreshold(int milliseconds) override { m_tapHoldThreshold = milliseconds; }

    // Takes ownership of the drag that moves the copies.
    void SetDrag(IGSFDrag* drag);

    // How far the held finger may move while arming.
    static constexpr float kHoldRadius = 8.0f;

private:
    // Index of the first contact that is not the held finger; −1 for none.
    int FindSecondContact(IGSContactState& state) const;

    int m_beginTime = 0;
    bool m_detected = false;
    bool m_armed = false;
    IGSContact::ID m_firstId;
    GSPoint2 m_firstPoint;
    GSPoint2 m_cloneOffset;
    CPathTracker m_tracker;
    int m_dragPhase = Drag_None;
    IGSFDrag* m_drag = nullptr;
    int m_tapHoldThreshold = 500;
};
