// Tallix::IPC: a named inter-process object kept as a System V semaphore set
// keyed on a file, and the runtime's atomic 32-bit counter operations.
// Tallix::Timepoint: a wall-clock instant in microseconds.
#pragma once

#include "stringbuffer.h"

namespace Tallix {

class IPC
{
public:
    enum ObjectType { Mutex = 0, Semaphore = 1, Event = 2, SharedMemory = 3 };

    // `name` is a key file path, optionally followed by '#' and a suffix.
    IPC(const unsigned short* name, ObjectType type, bool create, bool signal);
    virtual ~IPC();

    IPC(const IPC&) = delete;
    IPC& operator=(const IPC&) = delete;

    int OSHandle() const { return handle; }
    void Signal();
    int Wait();
    int TryWait();
    void Created();

    // Indivisible, fully ordered; the new value (increment, decrement) or the
    // old one (exchange, compare-exchange).
    static int AtomicIncrement(int* counter);
    static int AtomicDecrement(int* counter);
    static int AtomicExchange(int* target, int value);
    static int AtomicCompareExchange(int* target, int comparand, int value);

private:
    [[maybe_unused]] ObjectType type;
    StringBuffer name;
    int handle;
    bool created;
};

class Timepoint
{
public:
    Timepoint();
    Timepoint(const Timepoint& other);
    Timepoint& operator=(const Timepoint& other);

    static Timepoint Now();
    // This instant minus the other, in microseconds.
    long long operator-(const Timepoint& other) const;

    int seconds;
    int microseconds;
};

} // namespace Tallix
