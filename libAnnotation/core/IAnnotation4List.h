// The object list interface (UUID_IAnnotation4List): read and change the
// members of any object that holds an ordered list of page objects (groups,
// questions and their answer items, loose lists of table cells). Positions
// count from 0 in drawing order, 0 at the bottom; the list holds one
// reference to each member.
#pragma once

#include "AnnotationTypes.h"
#include "ComPtr.h"
#include "IAnnotation4Base.h"
#include "SDTypes.h"
#include "WinTypes.h"

class IAnnotation4List : public IUnknown
{
public:
    ~IAnnotation4List() override {}

    HRESULT QueryInterface(const _GUID& riid, void** ppvObject) override = 0;
    ULONG AddRef() override = 0;
    ULONG Release() override = 0;

    virtual unsigned GetCount() = 0;
    // The member with a new reference; null when the index is not below the
    // count.
    virtual CComPtr<IAnnotation4Base> GetSubAnnotationByIndex(unsigned index) = 0;
    // The position of the first member that is the same pointer, or
    // 0xFFFFFFFF.
    virtual unsigned GetIndexForAnnotation(IAnnotation4Base* object) = 0;
    // 0 when the member was released and removed, 1 when it is not a member.
    virtual HRESULT RemoveAnnotation(IAnnotation4Base* object) = 0;
    // The first member with a snap hint (string property 23).
    virtual HRESULT FindSubAnnWithSnapInfo(CComPtr<IAnnotation4Base>& found) = 0;
    // Position -1, or one not below the count, appends.
    virtual HRESULT InsertAnnotation(IAnnotation4Base* object, int position) = 0;
    virtual HRESULT InsertAnnotations(IAnnotation4List* list) = 0;
    // InsertAnnotation without the holder's admission test.
    virtual HRESULT InsertAnnotation2(IAnnotation4Base* object, int position) = 0;
    virtual HRESULT RemoveAll() = 0;
    // The topmost member of the kind under the point, nested lists searched.
    virtual CComPtr<IAnnotation4Base> GetSubAnnotationByPoint(PointF point, float zoom, unsigned long long mask,
                                                              HITTEST* hit, ANNOTATION_TYPE type) = 0;
    virtual HRESULT RecalculateBoundingRect(bool follow) = 0;
    // Whether the identifier belongs to a member, nested lists searched.
    virtual bool HasAnnotation(ANNOTATION_ID id) = 0;
};
