// Drives one gesture kind through frame scripts as the recognizer does:
// begin on the first frame with contacts, move on every later one, end on
// the first frame without contacts (with the last state that had some).
#pragma once

#include "GSContactState.h"
#include "GSTimer.h"
#include "Gesture.h"
#include "GestureProperties.h"
#include "GestureRecognizer.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace kinds {

struct Touch
{
    int pointer;
    float x;
    float y;
    int flags = 0;
};

class Driver
{
public:
    explicit Driver(IGesture* gesture, IGestureRecognizer* recognizer = nullptr)
        : m_gesture(gesture), m_recognizer(recognizer)
    {
    }

    // Lets `timer` read the frames' times.
    void Clock(CGSTimer& timer)
    {
        timer.SetClock([this] { return m_now; });
    }

    // One frame at `time` ms; answers the state the gesture recognised in it.
    int Frame(int time, std::vector<Touch> touches)
    {
        m_now = static_cast<int64_t>(time) * 1000;
        delta = GSPoint2();
        IGestureProperties* properties = m_gesture->GetProperties();
        if (properties->GetRecognizedState() != IGestureRecognizer::GSID_PostProcess)
            properties->SetRecognizedState(IGestureRecognizer::GSID_Idle);
        CGSContactState state;
        for (const Touch& t : touches) {
            IGSContact::Data data;
            data.state = IGSContact::STATE_MOVE;
            data.pointerId = t.pointer;
            data.deviceId = 1;
            data.time = time;
            data.x = t.x;
            data.y = t.y;
            data.additionalContactFlags = t.flags;
            state.AddContact(CGSContact(data));
        }
        state.SetupBounds();
        if (touches.empty()) {
            if (m_states.empty())
                return properties->GetRecognizedState();
            Run(End, m_states.size() - 1);
            m_states.clear();
        } else {
            m_states.push_back(state);
            Run(m_states.size() == 1 ? Begin : Move, m_states.size() - 1);
        }
        return properties->GetRecognizedState();
    }

    IGestureProperties& Properties() { return *m_gesture->GetProperties(); }
    GSPoint2 Data() { return Properties().GetData(); }
    // Where the tracker put the moving contact in the last frame.
    GSPoint2 moving;
    GSPoint2 delta;

private:
    enum Step { Begin, Move, End };

    void Run(Step step, size_t index)
    {
        CGSContactState empty;
        CGSContactState& current = m_states[index];
        CGSContactState& previous = index > 0 ? m_states[index - 1] : empty;
        int time = 0;
        bool isEqual = false;
        if (step != Begin && index > 0) {
            time = current.GetTime() - previous.GetTime();
            isEqual = current.IsEqual(previous);
        }
        CStateInfo info(m_recognizer, &current, &previous, m_history, time, isEqual, nullptr,
                        current.GetBounds().mean);
        if (step == Begin)
            m_gesture->OnBegin(info);
        else if (step == Move)
            m_gesture->OnMove(info, delta);
        else
            m_gesture->OnEnd(info);
        moving = info.GetMovingContactPos();
    }

    IGesture* m_gesture;
    IGestureRecognizer* m_recognizer;
    std::vector<CGSContactState> m_states;
    std::vector<IGSContactState*> m_history;
    int64_t m_now = 0;
};

// A gesture of the factory, deleted at the end of the scope.
template <typename Interface>
struct Made
{
    explicit Made(BaseGestureType type, const char* name)
        : gesture(IGestureRecognizer::CreateBaseGesture(type)),
          kind(gesture ? static_cast<Interface*>(gesture->queryInterface(name)) : nullptr)
    {
    }
    std::unique_ptr<IGesture> gesture;
    Interface* kind;
};

} // namespace kinds
