// The holder of one reference to a library object. Taking a pointer or
// copying adds a reference, assignment releases the old one, destruction
// releases. The library's Create functions fill a holder passed by pointer
// and leave it the object's only owner.
#pragma once

#include <utility>

template <class T> class CSmartPointer
{
public:
    CSmartPointer() = default;
    CSmartPointer(T* object) : m_object(object)
    {
        if (m_object)
            m_object->AddReference();
    }
    CSmartPointer(const CSmartPointer& other) : CSmartPointer(other.m_object) {}
    template <class U> CSmartPointer(const CSmartPointer<U>& other) : CSmartPointer(other.Get()) {}
    CSmartPointer(CSmartPointer&& other) noexcept : m_object(other.m_object) { other.m_object = nullptr; }
    ~CSmartPointer()
    {
        if (m_object)
            m_object->ReleaseReference();
    }

    CSmartPointer& operator=(T* object)
    {
        // The new reference first, so that assigning the held object keeps it.
        if (object)
            object->AddReference();
        T* old = m_object;
        m_object = object;
        if (old)
            old->ReleaseReference();
        return *this;
    }
    CSmartPointer& operator=(const CSmartPointer& other) { return *this = other.m_object; }
    CSmartPointer& operator=(CSmartPointer&& other) noexcept
    {
        if (this != &other) {
            T* old = m_object;
            m_object = other.m_object;
            other.m_object = nullptr;
            if (old)
                old->ReleaseReference();
        }
        return *this;
    }

    T* Get() const { return m_object; }
    T* operator->() const { return m_object; }
    T& operator*() const { return *m_object; }
    operator T*() const { return m_object; }

private:
    T* m_object = nullptr;
};
