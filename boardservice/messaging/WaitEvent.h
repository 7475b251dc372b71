// Events the library's threads wait on: the native handle that a wait polls,
// the base of the event objects, and the manual-reset wait event made of a
// pipe. A set event holds exactly one byte in its pipe, so it wakes every
// poll until it is reset.
#pragma once

#include "SCriticalSection.h"

#include <atomic>
#include <cstdint>

// One polled descriptor. The wait stores the poll bits of the handle it
// chose in reported, and those of other ready handles in pending, which the
// next wait hands out before it polls again.
struct tagLINUX_EVENT_HANDLE {
    int descriptor = -1;
    int interest = 0;
    uint16_t reported = 0;
    uint16_t pending = 0;
};

// Owns its native handle.
class CSEventBase
{
public:
    CSEventBase() = default;
    virtual ~CSEventBase();
    CSEventBase(const CSEventBase&) = delete;
    CSEventBase& operator=(const CSEventBase&) = delete;

    tagLINUX_EVENT_HANDLE* GetNativeEvent() const { return m_native; }
    void SetNativeEvent(tagLINUX_EVENT_HANDLE* handle);

private:
    tagLINUX_EVENT_HANDLE* m_native = nullptr;
};

class CWaitEvent : public CSEventBase
{
public:
    // Throws CSystemException when the pipe cannot be made.
    explicit CWaitEvent(bool initialState);
    ~CWaitEvent() override;

    virtual void Set();
    virtual void Reset();
    virtual bool IsSet();

private:
    int m_writeEnd = -1;
    CSCriticalSection m_lock;
    // Whether the pipe holds its byte; only Set and Reset, under the lock,
    // change either, so no call asks the pipe (a system call per message).
    std::atomic<bool> m_set{false};
};
