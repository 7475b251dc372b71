// The listener of recognized gestures and the gesture model, which runs the
// recognizers over each frame that a controller hands it.
#pragma once

#include <memory>
#include <mutex>

class IGestureInputStream;
class IGestureOutputStream;

// Reports arrive without the library lock held, so that a listener may hand
// them to the GUI thread and wait; whoever reads a report on another thread
// than the one that sent it reads it under CGSLibraryLock.
class IGestureEventListener
{
public:
    virtual ~IGestureEventListener() = default;
    virtual void OnGestureRecognizerEvent(const IGestureOutputStream& output) = 0;
};

class IGestureModel : public IGestureEventListener
{
public:
    // Runs the recognizers on the frame before it returns.
    virtual void OnGestureUpdateRecognizers(IGestureInputStream& frame) = 0;
    // Keeps the model alive through one call from a gesture thread; empty
    // when the model is going and must not be called. A model whose owner
    // outlives every call needs no hold of its own.
    virtual std::shared_ptr<const void> HoldForCall();
};

// A model taken from a link together with what keeps it alive.
struct HeldGestureModel
{
    IGestureModel* model = nullptr;
    std::shared_ptr<const void> hold;
};

// Where the frames of one controller find its model. Frames and ticks share
// it, so that a frame handled after its controller went finds the model
// detached instead of a dangling controller.
class CGestureModelLink
{
public:
    IGestureModel* Get() const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_model;
    }
    // The model, held for a call: a model detached meanwhile is either not
    // answered, or answered alive until the hold goes.
    HeldGestureModel Hold() const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        HeldGestureModel held;
        if (m_model)
            held.hold = m_model->HoldForCall();
        if (held.hold)
            held.model = m_model;
        return held;
    }
    void Set(IGestureModel* model)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_model = model;
    }

private:
    mutable std::mutex m_mutex;
    IGestureModel* m_model = nullptr;
};

using GestureModelLinkPtr = std::shared_ptr<CGestureModelLink>;
