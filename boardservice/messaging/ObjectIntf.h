// The reference-counted base of the messaging library's objects (messages,
// buffers, buffer processors, sockets, connected objects). Always inherited
// virtually, so an object has one count whatever interfaces it implements.
// While an object model is started every count changes under one
// process-wide lock; an object is deleted after that lock is released, so
// destructors may release further objects.
#pragma once

#include <atomic>
#include <cstdint>

class ObjectIntf
{
public:
    ObjectIntf() = default;
    // A copy is a new object: it starts without references.
    ObjectIntf(const ObjectIntf&) {}
    ObjectIntf& operator=(const ObjectIntf&) { return *this; }
    virtual ~ObjectIntf();

    virtual void AddReference();
    // Deletes the object when the count falls to 0 or below.
    virtual void ReleaseReference();

private:
    std::atomic<int32_t> m_referenceCount{0};
};

// Each connection manager starts the object model on construction and ends
// it on destruction; the lock lives from the first start to the last end.
void ObjectModelStartup();
void ObjectModelShutdown();
