// COM-style interface identifiers, the IUnknown base of reference-counted
// interfaces, and the owning holders CComPtr and CComQIPtr.
#pragma once

#include "WinTypes.h"

#include <cstdint>
#include <cstring>
#include <memory>
#include <type_traits>

struct _GUID {
    uint32_t Data1;
    uint16_t Data2;
    uint16_t Data3;
    uint8_t Data4[8];
};
static_assert(sizeof(_GUID) == 16, "a GUID is 16 bytes");

typedef _GUID GUID;
typedef GUID IID;
typedef GUID CLSID;
typedef const GUID& REFGUID;
typedef const IID& REFIID;
typedef const CLSID& REFCLSID;

// The 16 bytes are equal.
inline bool IsEqualGUID(const GUID& a, const GUID& b)
{
    return std::memcmp(&a, &b, sizeof(GUID)) == 0;
}

// The four 32-bit words are equal (same answer as IsEqualGUID).
inline bool InlineIsEqualGUID(const GUID& a, const GUID& b)
{
    uint32_t wa[4];
    uint32_t wb[4];
    std::memcpy(wa, &a, sizeof(wa));
    std::memcpy(wb, &b, sizeof(wb));
    return wa[0] == wb[0] && wa[1] == wb[1] && wa[2] == wb[2] && wa[3] == wb[3];
}

inline bool operator==(const GUID& a, const GUID& b) { return IsEqualGUID(a, b); }
inline bool operator!=(const GUID& a, const GUID& b) { return !IsEqualGUID(a, b); }

// 00000000-0000-0000-0000-000000000046: every object answers it with its
// identity pointer.
extern const IID IID_IUnknown;

class IUnknown {
public:
    virtual ~IUnknown() {}
    virtual HRESULT QueryInterface(const _GUID& riid, void** ppvObject) = 0;
    virtual ULONG AddRef() = 0;
    virtual ULONG Release() = 0;
};

// Adds a reference to other, releases what the slot held, stores other and
// returns it. Assigning the object already held is safe.
IUnknown* AtlComPtrAssign(IUnknown** slot, IUnknown* other);

// Empties the slot, asks other for iid into it, then releases the old
// content; returns the new content (null when the query fails).
IUnknown* AtlComQIPtrAssign(IUnknown** slot, IUnknown* other, REFIID iid);

template <class T>
class CComPtr {
public:
    T* p;

    CComPtr() noexcept : p(nullptr) {}
    CComPtr(T* lp) : p(lp)
    {
        if (p != nullptr)
            p->AddRef();
    }
    CComPtr(const CComPtr& other) : p(other.p)
    {
        if (p != nullptr)
            p->AddRef();
    }
    CComPtr(CComPtr&& other) noexcept : p(other.p) { other.p = nullptr; }

    virtual ~CComPtr()
    {
        if (p != nullptr)
            p->Release();
    }

    // Releases the held reference and empties the holder.
    virtual void Release()
    {
        T* old = p;
        if (old != nullptr) {
            p = nullptr;
            old->Release();
        }
    }

    virtual operator T*() const { return p; }
    virtual T& operator*() const { return *p; }
    // The address of the held pointer, for functions that fill it.
    virtual T** operator&() { return &p; }
    virtual T* operator->() const { return p; }

    virtual T* operator=(T* lp) { return Assign(lp); }
    virtual T* operator=(const CComPtr& other) { return Assign(other.p); }
    CComPtr& operator=(CComPtr&& other) noexcept
    {
        if (this != std::addressof(other)) {
            T* old = p;
            p = other.p;
            other.p = nullptr;
            if (old != nullptr)
                old->Release();
        }
        return *this;
    }

    virtual bool operator!() const { return p == nullptr; }
    virtual bool operator<(T* other) const
    {
        return reinterpret_cast<uintptr_t>(p) < reinterpret_cast<uintptr_t>(other);
    }
    virtual bool operator==(T* other) const { return p == other; }

    // True when both are one object (compared through their IUnknown
    // identity), or both are null.
    virtual bool IsEqualObject(IUnknown* other)
    {
        if (p == nullptr && other == nullptr)
            return true;
        if (p == nullptr || other == nullptr)
            return false;
        void* mine = nullptr;
        void* theirs = nullptr;
        p->QueryInterface(IID_IUnknown, &mine);
        other->QueryInterface(IID_IUnknown, &theirs);
        bool same = mine == theirs;
        if (mine != nullptr)
            static_cast<IUnknown*>(mine)->Release();
        if (theirs != nullptr)
            static_cast<IUnknown*>(theirs)->Release();
        return same;
    }

    // Takes over a reference without adding one.
    virtual void Attach(T* other)
    {
        T* old = p;
        p = other;
        if (old != nullptr)
            old->Release();
    }

    // Gives up the reference without releasing it.
    virtual T* Detach()
    {
        T* held = p;
        p = nullptr;
        return held;
    }

    virtual HRESULT CopyTo(T** out)
    {
        if (out == nullptr)
            return E_POINTER;
        *out = p;
        if (p != nullptr)
            p->AddRef();
        return S_OK;
    }

protected:
    // The steps of AtlComPtrAssign, kept in the holder's own type.
    T* Assign(T* other)
    {
        if (other != nullptr)
            other->AddRef();
        T* old = p;
        p = other;
        if (old != nullptr)
            old->Release();
        return p;
    }
};

// A CComPtr filled by asking the assigned object for the interface *piid.
template <class T, const IID* piid>
class CComQIPtr : public CComPtr<T> {
public:
    CComQIPtr() noexcept {}
    CComQIPtr(const CComQIPtr& other) : CComPtr<T>(other.p) {}
    CComQIPtr(IUnknown* other) { Query(other); }
    template <class U = T, typename std::enable_if<!std::is_same<U, IUnknown>::value, int>::type = 0>
    CComQIPtr(T* other) : CComPtr<T>(other)
    {
    }

    ~CComQIPtr() override {}

    T* operator=(IUnknown* other)
    {
        T* old = this->p;
        this->p = nullptr;
        Query(other);
        if (old != nullptr)
            old->Release();
        return this->p;
    }
    T* operator=(const CComQIPtr& other) { return this->Assign(other.p); }

private:
    void Query(IUnknown* other)
    {
        if (other == nullptr)
            return;
        void* found = nullptr;
        if (other->QueryInterface(*piid, &found) >= 0)
            this->p = static_cast<T*>(found);
    }
};
