// Short readers and writers of the object properties the page model uses,
// and the object's list interfaces. A failed read answers false and leaves
// the output as it was.
#pragma once

#include "AnnProp.h"
#include "ComPtr.h"
#include "IAnnotation4Base.h"
#include "IAnnotation4List.h"

namespace PageObjects {

// Property codes the page model uses beyond those of the object base class.
enum : PROPERTYID {
    PROPID_SNAPRECT = 97,      // CSnapRectPtrProp: the snap target an answer item offers
    PROPID_RESPONSEID = 106    // CStringAProp: the response id of a question choice
};

inline bool ReadLong(IAnnotation4Base* object, PROPERTYID id, LONG& value)
{
    if (object == nullptr)
        return false;
    CLongProp property(id);
    if (FAILED(object->GetProperty(&property)))
        return false;
    value = property.m_value;
    return true;
}

inline bool ReadBool(IAnnotation4Base* object, PROPERTYID id, bool& value)
{
    if (object == nullptr)
        return false;
    CBoolProp property(id);
    if (FAILED(object->GetProperty(&property)))
        return false;
    value = property.m_value;
    return true;
}

inline bool ReadString(IAnnotation4Base* object, PROPERTYID id, CAtlString& value)
{
    if (object == nullptr)
        return false;
    CStringProp property(id);
    if (FAILED(object->GetProperty(&property)))
        return false;
    value = property.m_value;
    return true;
}

// Property 7; -1 for a null object or one without an id.
inline ANNOTATION_ID IdOf(IAnnotation4Base* object)
{
    LONG id = -1;
    if (!ReadLong(object, PROPID_ANNOTATIONID, id))
        return -1;
    return id;
}

inline void PutId(IAnnotation4Base* object, ANNOTATION_ID id)
{
    object->PutProperty(CLongProp(PROPID_ANNOTATIONID, id));
}

// A string property, empty when it cannot be read.
inline CAtlString StringOf(IAnnotation4Base* object, PROPERTYID id)
{
    CAtlString value;
    if (!ReadString(object, id, value))
        return CAtlString();
    return value;
}

// The interface the object answers for the id, or empty.
template <class Interface>
CComPtr<Interface> Query(IUnknown* object, const IID& iid)
{
    CComPtr<Interface> result;
    void* found = nullptr;
    if (object != nullptr && SUCCEEDED(object->QueryInterface(iid, &found)) && found != nullptr)
        result.Attach(static_cast<Interface*>(found));
    return result;
}

inline CComPtr<IAnnotation4List> ListOf(IAnnotation4Base* object)
{
    return Query<IAnnotation4List>(object, UUID_IAnnotation4List);
}

}  // namespace PageObjects
