// The interface every gesture kind implements; a gesture owns its
// properties.
#pragma once

#include "IGestureRecognizer.h"

class IGesture
{
public:
    IGesture() = default;
    IGesture(const IGesture&) = delete;
    IGesture& operator=(const IGesture&) = delete;
    virtual ~IGesture();

    virtual void* queryInterface(const char* name) = 0;
    virtual void OnBegin(IGestureRecognizer::IStateInfo& info) = 0;
    // `delta` arrives zeroed; a kind with a per-frame motion writes it.
    virtual void OnMove(IGestureRecognizer::IStateInfo& info, GSPoint2& delta) = 0;
    virtual void OnEnd(IGestureRecognizer::IStateInfo& info) = 0;
    virtual void OnPostProcess(const GSPoint2& delta);

    IGestureProperties* GetProperties() const { return m_properties; }
    void SetProperties(IGestureProperties* properties) { m_properties = properties; }

private:
    IGestureProperties* m_properties = nullptr;
};
