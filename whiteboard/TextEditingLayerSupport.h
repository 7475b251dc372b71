// Small property helpers of the text-editing layer's source files.
#pragma once

#include <cstring>
#include <memory>

#include "AnnProp.h"
#include "ComPtr.h"
#include "IAnnotation4Base.h"
#include "IAnnotation4List.h"
#include "IAnnotation4Table.h"
#include "TextSpans.h"

namespace TextEditing {

const HRESULT PASS_ON = E_NOTIMPL;

enum : PROPERTYID {
    PROPID_TEXTMODEL = 25,
    PROPID_TEXTSHAPE = 26,
    PROPID_FONTINFO = 28,
    PROPID_TABLECELLPROPERTIES = 84,
    PROPID_SIDELENGTH = 149,
    PROPID_BROWSERADDRESS = 158
};

inline LONG ReadLong(IAnnotation4Base* object, PROPERTYID id, LONG fallback)
{
    CLongProp value(id, fallback);
    if (!object || FAILED(object->GetProperty(&value)))
        return fallback;
    return value.m_value;
}

inline ANNOTATION_ID IdOf(IAnnotation4Base* object)
{
    return static_cast<ANNOTATION_ID>(ReadLong(object, PROPID_ANNOTATIONID, -1));
}

// The shape that a text belongs to, or null.
inline CComPtr<IAnnotation4Base> ShapeOf(IAnnotation4Base* object)
{
    CTextShape value(PROPID_TEXTSHAPE);
    if (!object || FAILED(object->GetProperty(&value)))
        return CComPtr<IAnnotation4Base>();
    return value.m_object;
}

// The text-in-shape value carries its layout fractions as the floats' bits.
inline RectF LayoutOf(const CTextShape& value)
{
    float f[4];
    std::memcpy(f, value.m_values, sizeof(f));
    return RectF(f[0], f[1], f[2], f[3]);
}

inline void SetLayout(CTextShape& value, const RectF& layout)
{
    const float f[4] = {layout.X, layout.Y, layout.Width, layout.Height};
    std::memcpy(value.m_values, f, sizeof(f));
}

// A copy of the object's text model, owned by the caller; null when none.
inline std::unique_ptr<CTextProperties> ReadModel(IAnnotation4Base* object)
{
    CTextPropertiesPtr value(PROPID_TEXTMODEL, nullptr);
    if (!object || FAILED(object->GetProperty(&value)))
        return std::unique_ptr<CTextProperties>();
    return std::unique_ptr<CTextProperties>(value.m_value);
}

template <class Interface>
CComPtr<Interface> QueryAs(IUnknown* object, const IID& iid)
{
    CComPtr<Interface> answer;
    void* raw = nullptr;
    if (object && SUCCEEDED(object->QueryInterface(iid, &raw)) && raw)
        answer.Attach(static_cast<Interface*>(raw));
    return answer;
}

inline CComPtr<IAnnotation4Table> TableOf(IUnknown* object)
{
    return QueryAs<IAnnotation4Table>(object, UUID_IAnnotation4Table);
}

inline CComPtr<IAnnotation4List> ListOf(IUnknown* object)
{
    return QueryAs<IAnnotation4List>(object, UUID_IAnnotation4List);
}

inline CComPtr<IAnnotation4Base> BaseOf(IUnknown* object)
{
    return QueryAs<IAnnotation4Base>(object, UUID_IAnnotation4Base);
}

// Empty when nothing but U+0020 spaces remains; tabs and line breaks count.
inline bool IsEmptyText(const CTextProperties* text)
{
    if (!text)
        return true;
    const CAtlString plain = text->GetPlainText();
    for (int i = 0; i < plain.GetLength(); ++i) {
        if (plain[i] != L' ')
            return false;
    }
    return true;
}

} // namespace TextEditing
