#include "GSFDrag.h"

#include "GSContactState.h"
#include "GestureProperties.h"

#include <cstring>

namespace {

GSPoint2 XY(const GSPoint2& p)
{
    return GSPoint2(p.x, p.y);
}

} // namespace

void* CGSFDrag::queryInterface(const char* name)
{
    if (!name)
        return nullptr;
    if (std::strcmp(name, "IGesture") == 0)
        return static_cast<IGesture*>(this);
    if (std::strcmp(name, "IGSFDrag") == 0)
        return static_cast<IGSFDrag*>(this);
    return nullptr;
}

void CGSFDrag::OnBegin(IGestureRecognizer::IStateInfo& info)
{
    OnBegin(info, -1);
}

void CGSFDrag::OnBegin(IGestureRecognizer::IStateInfo& info, int contactIndex)
{
    IGestureProperties* properties = GetProperties();
    m_active = false;
    properties->SetData(GSPoint2());
    m_tracker.Reset(info, 0.0f, contactIndex);
    IGSContactState* current = info.GetCur();
    if (!current || current->GetCount() == 0)
        return;
    if (properties->CheckContactsRange(current)) {
        properties->SetRecognizedState(IGestureRecognizer::GSID_Begin);
        m_active = true;
    }
    const IGSContact* first = current->GetContact(0);
    m_pointerId = first->id();
    m_initialPoint = m_dragPoint = XY(current->GetBounds().mean);
    m_numContactForInitialPt = current->GetCount();
    m_point1 = m_point2 = XY(first->point());
}

void CGSFDrag::OnMove(IGestureRecognizer::IStateInfo& info, GSPoint2& delta)
{
    IGestureProperties* properties = GetProperties();
    if (!properties->CheckContactsRange(info.GetCur())) {
        if (m_active) {
            properties->SetRecognizedState(IGestureRecognizer::GSID_Move);
            properties->SetData(GSPoint2());
            delta.x = delta.y = 0.0f;
        }
        return;
    }
    MoveInRange(info, delta);
}

void CGSFDrag::MoveInRange(IGestureRecognizer::IStateInfo& info, GSPoint2& delta)
{
    IGestureProperties* properties = GetProperties();
    IGSContactState* current = info.GetCur();
    properties->SetRecognizedState(IGestureRecognizer::GSID_Move);
    m_active = true;
    m_point1 = m_point2 = XY(current->GetContact(0)->point());
    if (current->GetCount() >= 2)
        m_point2 = XY(current->GetContact(1)->point());
    if (!info.IsEqual())
        return;
    // A finger joined: the drag starts over from the new centroid, so the
    // jump of the centroid is no motion.
    if (m_numContactForInitialPt < current->GetCount()) {
        m_initialPoint = m_dragPoint = XY(current->GetBounds().mean);
        m_numContactForInitialPt = current->GetCount();
        return;
    }
    GSPoint2 step;
    m_tracker.Update(info, &step);
    delta = GSPoint2(step.x, step.y);
    const float c = properties->GetBlendCoef();
    const GSPoint2 previous = properties->GetData();
    const GSPoint2 data((1.0f - c) * previous.x + c * step.x, (1.0f - c) * previous.y + c * step.y);
    properties->SetData(data);
    // The drag point is where the dragged objects are to be: it keeps up
    // with the contacts. Only the data, from which a flick takes its speed,
    // are smoothed; summed, they would fall behind by a step's worth.
    m_dragPoint.x += step.x;
    m_dragPoint.y += step.y;
}

void CGSFDrag::OnEnd(IGestureRecognizer::IStateInfo&)
{
    IGestureProperties* properties = GetProperties();
    if (properties->IsPostProcessEnable()) {
        const GSPoint2 data = properties->GetData();
        properties->SetData(GSLength(data) < kFlickLength ? GSPoint2() : GSPoint2(data.x, data.y));
    }
    if (m_active)
        properties->SetRecognizedState(IGestureRecognizer::GSID_End);
}

void CGSFDrag::OnPostProcess(const GSPoint2& step)
{
    m_dragPoint.x += step.x;
    m_dragPoint.y += step.y;
}
