/*
 * Holds page objects by counted pointer in one array, so an object stays alive while it is listed,
 * and array order is the index order callers see. Every insert route ends in InsertAnnotation,
 * which refuses null, and removal looks the object up by address first. The list's own count
 * starts at one; the Release that brings it to zero deletes the list and drops the references it
 * held.
 */
#include "FakeAnnotation4List.h"

#include "AnnProp.h"

CFakeAnnotation4List::CFakeAnnotation4List() : m_refCount(1) {}

CFakeAnnotation4List::~CFakeAnnotation4List()
{
    m_objects.RemoveAll();
}

HRESULT CFakeAnnotation4List::QueryInterface(const _GUID& riid, void** ppvObject)
{
    if (ppvObject == nullptr)
        return E_POINTER;
    if (riid == IID_IUnknown || riid == UUID_IAnnotation4List) {
        *ppvObject = static_cast<IAnnotation4List*>(this);
        AddRef();
        return S_OK;
    }
    *ppvObject = nullptr;
    return E_NOINTERFACE;
}

ULONG CFakeAnnotation4List::AddRef()
{
    return ULONG(++m_refCount);
}

ULONG CFakeAnnotation4List::Release()
{
    // The count is kept in a local because the member is gone once the list has deleted itself.
    LONG count = --m_refCount;
    if (count == 0)
        delete this;
    return ULONG(count);
}

unsigned CFakeAnnotation4List::GetCount()
{
    return unsigned(m_objects.GetCount());
}

CComPtr<IAnnotation4Base> CFakeAnnotation4List::GetSubAnnotationByIndex(unsigned index)
{
    // The not-found index 0xFFFFFFFF also lands here and gives null.
    if (index >= m_objects.GetCount())
        return CComPtr<IAnnotation4Base>();
    return m_objects[index];
}

unsigned CFakeAnnotation4List::GetIndexForAnnotation(IAnnotation4Base* object)
{
    // The first match wins: with A, B, A, removing A leaves B, A.
    for (size_t i = 0; i < m_objects.GetCount(); ++i) {
        if (m_objects[i].p == object)
            return unsigned(i);
    }
    return 0xFFFFFFFFu;
}

HRESULT CFakeAnnotation4List::RemoveAnnotation(IAnnotation4Base* object)
{
    unsigned index = GetIndexForAnnotation(object);
    if (index == 0xFFFFFFFFu)
        return S_FALSE;
    m_objects.RemoveAt(index);
    return S_OK;
}

HRESULT CFakeAnnotation4List::FindSubAnnWithSnapInfo(CComPtr<IAnnotation4Base>& found)
{
    for (size_t i = 0; i < m_objects.GetCount(); ++i) {
        IAnnotation4Base* object = m_objects[i];
        if (object == nullptr)
            continue;
        // A successful read is what counts as having a hint. When no member has one, `found` keeps
        // its old value, so callers should pass it in empty.
        CStringProp hint(PROPID_SNAPHINT);
        if (SUCCEEDED(object->GetProperty(&hint))) {
            found = object;
            break;
        }
    }
    return S_OK;
}

HRESULT CFakeAnnotation4List::InsertAnnotation(IAnnotation4Base* object, int position)
{
    if (object == nullptr)
        return E_INVALIDARG;
    CComPtr<IAnnotation4Base> held(object);
    // With three members, positions -1, 3 and 7 append, while 1 inserts before the second.
    if (position < 0 || size_t(position) >= m_objects.GetCount())
        m_objects.Add(held);
    else
        m_objects.InsertAt(size_t(position), held);
    return S_OK;
}

HRESULT CFakeAnnotation4List::InsertAnnotations(IAnnotation4List* list)
{
    if (list == nullptr)
        return S_OK;
    // The count is read once, so adding a list to itself doubles it and ends.
    unsigned count = list->GetCount();
    for (unsigned i = 0; i < count; ++i)
        InsertAnnotation(list->GetSubAnnotationByIndex(i), -1);
    return S_OK;
}

HRESULT CFakeAnnotation4List::InsertAnnotation2(IAnnotation4Base* object, int position)
{
    return InsertAnnotation(object, position);
}

HRESULT CFakeAnnotation4List::RemoveAll()
{
    m_objects.RemoveAll();
    return S_OK;
}

CComPtr<IAnnotation4Base> CFakeAnnotation4List::GetSubAnnotationByPoint(PointF, float, unsigned long long,
                                                                        HITTEST*, ANNOTATION_TYPE)
{
    return CComPtr<IAnnotation4Base>();
}

HRESULT CFakeAnnotation4List::RecalculateBoundingRect(bool)
{
    return S_OK;
}

bool CFakeAnnotation4List::HasAnnotation(ANNOTATION_ID)
{
    return false;
}
