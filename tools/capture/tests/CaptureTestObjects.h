// Page objects of the capture library's tests.
#pragma once

#include <map>
#include <string>

#include "AnnProp.h"
#include "AnnotationTestSupport.h"

// A page object answering only the text properties it is given.
class CFileFakeAnnotation : public CFakeAnnotation
{
public:
    explicit CFileFakeAnnotation(ANNOTATION_TYPE type) : CFakeAnnotation(nullptr, type) {}
    HRESULT GetProperty(CAnnProp* property) override
    {
        auto found = texts.find(property->GetPropertyID());
        auto* text = dynamic_cast<CStringProp*>(property);
        if (found == texts.end() || !text)
            return E_INVALIDARG;
        text->m_value = found->second.c_str();
        return S_OK;
    }
    std::map<PROPERTYID, std::wstring> texts;
};

// A text content counting the fonts it is given.
class CFontCountingText : public CFakeAnnotation
{
public:
    CFontCountingText() : CFakeAnnotation(nullptr, ANNOTATION_TEXT) {}
    HRESULT StoreProperty(const CAnnProp& property) override
    {
        if (property.GetPropertyID() == 28)
            ++fonts;
        return S_OK;
    }
    int fonts = 0;
};
