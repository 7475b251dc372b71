// A loose object list: the list interface over a plain array, for objects
// that have no holder of their own (the objects in a table's cells), so that
// code written for groups can walk them. It has no bounds and finds nothing
// by point or identifier.
#pragma once

#include "AnnotationArray.h"
#include "IAnnotation4List.h"

class CFakeAnnotation4List : public IAnnotation4List
{
public:
    // Starts empty with one reference, which the creator holds.
    CFakeAnnotation4List();
    CFakeAnnotation4List(const CFakeAnnotation4List&) = delete;
    CFakeAnnotation4List& operator=(const CFakeAnnotation4List&) = delete;
    ~CFakeAnnotation4List() override;

    HRESULT QueryInterface(const _GUID& riid, void** ppvObject) override;
    ULONG AddRef() override;
    ULONG Release() override;

    unsigned GetCount() override;
    CComPtr<IAnnotation4Base> GetSubAnnotationByIndex(unsigned index) override;
    unsigned GetIndexForAnnotation(IAnnotation4Base* object) override;
    HRESULT RemoveAnnotation(IAnnotation4Base* object) override;
    // 0 whether or not a member has a snap hint.
    HRESULT FindSubAnnWithSnapInfo(CComPtr<IAnnotation4Base>& found) override;
    // E_INVALIDARG for a null object; any negative position appends.
    HRESULT InsertAnnotation(IAnnotation4Base* object, int position) override;
    HRESULT InsertAnnotations(IAnnotation4List* list) override;
    HRESULT InsertAnnotation2(IAnnotation4Base* object, int position) override;
    HRESULT RemoveAll() override;
    // Always null; the hit result is not written.
    CComPtr<IAnnotation4Base> GetSubAnnotationByPoint(PointF point, float zoom, unsigned long long mask,
                                                      HITTEST* hit, ANNOTATION_TYPE type) override;
    HRESULT RecalculateBoundingRect(bool follow) override;
    // Always false.
    bool HasAnnotation(ANNOTATION_ID id) override;

private:
    CAnnotationArray m_objects;
    LONG m_refCount;
};
