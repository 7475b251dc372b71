// Shared pieces of the question tests: the object kinds registered, a page
// object of any question type that carries question XML and a value string
// and records what is put on it, and the response devices' decimal
// separator chosen through the feature table.
#pragma once

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include <tinyxml.h>

#include "../../platform/tests/SettingsSandbox.h"

#include "AnnotationKinds.h"
#include "AnnotationListTestSupport.h"
#include "TextTestSupport.h"
#include "suitefeatures.h"

// A question, choice or answer box stand-in: property 76 (question XML),
// 106 (value string) and 77 (responses); every other property put on it is
// recorded by its code.
class CQuestionPart : public CBoxAnnotation
{
public:
    CQuestionPart(ANNOTATION_TYPE type, const char* xml, const char* value = "")
        : CBoxAnnotation(RectF(0, 0, 10, 10), type), xml(xml), value(value)
    {
    }

    HRESULT GetProperty(CAnnProp* property) override
    {
        switch (property->m_propertyID) {
        case 76:
            if (CStringAProp* text = PropAs<CStringAProp>(property)) {
                text->m_value = xml;
                return xml.IsEmpty() ? E_NOTIMPL : S_OK;
            }
            return E_INVALIDARG;
        case 106:
            if (CStringAProp* text = PropAs<CStringAProp>(property)) {
                text->m_value = value;
                return S_OK;
            }
            return E_INVALIDARG;
        case 77:
            if (CStringProp* text = PropAs<CStringProp>(property)) {
                text->m_value = responses;
                return S_OK;
            }
            return E_INVALIDARG;
        default:
            return CBoxAnnotation::GetProperty(property);
        }
    }

    HRESULT StoreProperty(const CAnnProp& property) override
    {
        put.push_back(property.m_propertyID);
        return S_OK;
    }

    CAtlStringA xml;
    CAtlStringA value;
    CAtlString responses;
    std::vector<PROPERTYID> put;
};

inline CComPtr<IAnnotation4Base> NewPart(ANNOTATION_TYPE type, const char* xml, const char* value = "")
{
    return Hold(new CQuestionPart(type, xml, value));
}

inline CQuestionPart* AsPart(IAnnotation4Base* object)
{
    return dynamic_cast<CQuestionPart*>(object);
}

// The numbers of a path element's "d" text, in order.
inline std::vector<float> PathNumbers(const TiXmlElement* path)
{
    std::string d = path && path->Attribute("d") ? path->Attribute("d") : "";
    for (char& c : d)
        if (c == 'M' || c == 'L' || c == 'z')
            c = ' ';
    std::istringstream in(d);
    std::vector<float> numbers;
    for (float value; in >> value;)
        numbers.push_back(value);
    return numbers;
}

inline std::string Utf8(const CAtlString& text)
{
    return QString(text).toStdString();
}

// The response devices answer with the point, or with the comma (the
// devices that use it, for a French user), for as long as it lives; the
// table follows the preference again afterwards.
class DecimalSeparator
{
public:
    explicit DecimalSeparator(char separator)
    {
        Tallix::SuiteFeatures::SetMode(Tallix::SuiteFeatures::TallixQT);
        Tallix::SuiteFeatures::UpdateQTLanguage(separator == ',' ? kFrench : kEnglish);
    }
    ~DecimalSeparator() { Tallix::SuiteFeatures::ForceReadFromRegistry(); }
    DecimalSeparator(const DecimalSeparator&) = delete;
    DecimalSeparator& operator=(const DecimalSeparator&) = delete;

    // The longest numeric answer those devices take.
    static int MaxNumericLength() { return Tallix::SuiteFeatures::SupportNumericQuestionLength(false); }

private:
    static const int kFrench = 1036;
    static const int kEnglish = 1033;
    SettingsSandbox m_settings;
};

// Every kind of the library registered, text editors available.
class QuestionTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        EnsureWidgetApplication();
        RegisterBuiltInAnnotationKinds();
    }
};
