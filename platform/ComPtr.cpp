#include "ComPtr.h"

const IID IID_IUnknown = {0x00000000, 0x0000, 0x0000, {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};

IUnknown* AtlComPtrAssign(IUnknown** slot, IUnknown* other)
{
    if (slot == nullptr)
        return nullptr;
    if (other != nullptr)
        other->AddRef();
    IUnknown* old = *slot;
    *slot = other;
    if (old != nullptr)
        old->Release();
    return other;
}

IUnknown* AtlComQIPtrAssign(IUnknown** slot, IUnknown* other, REFIID iid)
{
    if (slot == nullptr)
        return nullptr;
    IUnknown* old = *slot;
    *slot = nullptr;
    if (other != nullptr) {
        void* found = nullptr;
        if (other->QueryInterface(iid, &found) >= 0)
            *slot = static_cast<IUnknown*>(found);
    }
    if (old != nullptr)
        old->Release();
    return *slot;
}
