/*
 * Looks up an object's connection interfaces through QueryInterface and hands them out as borrowed
 * pointers. Both makers share one template, and the end-point test is just a lookup compared with
 * null.
 */
#include "AnnotationConnectionEndPoint.h"

#include "IAnnotation4Base.h"

namespace {

// Asks for the interface and gives the added reference back at once.
template <class Interface>
Interface* Borrow(IAnnotation4Base* object, const IID& iid)
{
    if (object == nullptr)
        return nullptr;
    void* found = nullptr;
    if (FAILED(object->QueryInterface(iid, &found)) || found == nullptr)
        return nullptr;
    // The cast from void is right only if iid belongs to Interface; the compiler cannot check that
    // the two match.
    Interface* borrowed = static_cast<Interface*>(found);
    borrowed->Release();
    return borrowed;
}

} // namespace

IAnnotationConnectionEndPoint* CAnnotationConnectionEndPoint::MakeConnectionEndPoint(IAnnotation4Base* object)
{
    return Borrow<IAnnotationConnectionEndPoint>(object, UUID_IAnnotationConnectionEndPoint);
}

bool CAnnotationConnectionEndPoint::IsConnectionEndPoint(IAnnotation4Base* object)
{
    return MakeConnectionEndPoint(object) != nullptr;
}

IAnnotationConnection* CoAnnotationConnection::MakeConnection(IAnnotation4Base* object)
{
    return Borrow<IAnnotationConnection>(object, UUID_IAnnotationConnection);
}
