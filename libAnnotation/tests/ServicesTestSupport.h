// Test doubles shared by the toolbox tests: an object kind that keeps the
// element it was read from, and registration of such kinds for a scope.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <tinyxml.h>

#include "AnnotationTestSupport.h"

// Kept in their own namespace: test files of other parts of the library
// have fakes of their own.
namespace servicefakes {

typedef std::vector<std::pair<std::string, std::string>> AttributeList;

// Keeps the name and the attributes, in document order, of the element it
// was loaded from.
class CRecordingAnnotation : public CFakeAnnotation
{
public:
    CRecordingAnnotation(ITempFileManager* manager, ANNOTATION_TYPE type) : CFakeAnnotation(manager, type) {}

    HRESULT LoadFromXML(TiXmlElement* element) override
    {
        elementName = element->Value();
        attributes.clear();
        for (const TiXmlAttribute* a = element->FirstAttribute(); a != nullptr; a = a->Next())
            attributes.emplace_back(a->Name(), a->Value());
        childCount = 0;
        for (TiXmlElement* child = element->FirstChildElement(); child != nullptr;
             child = child->NextSiblingElement())
            ++childCount;
        return CFakeAnnotation::LoadFromXML(element);
    }

    std::string Attribute(const char* name) const
    {
        for (const auto& a : attributes) {
            if (a.first == name)
                return a.second;
        }
        return std::string("<missing>");
    }

    // Keeps a copy of every property put on it.
    HRESULT StoreProperty(const CAnnProp& property) override
    {
        puts.emplace_back(property.Clone());
        return CFakeAnnotation::StoreProperty(property);
    }
    const CAnnProp* LastPut(PROPERTYID id) const
    {
        for (auto it = puts.rbegin(); it != puts.rend(); ++it)
            if ((*it)->m_propertyID == id)
                return it->get();
        return nullptr;
    }

    std::string elementName;
    AttributeList attributes;
    int childCount = 0;
    std::vector<std::unique_ptr<CAnnProp>> puts;
};

inline CRecordingAnnotation* AsRecording(IAnnotation4Base* object)
{
    return dynamic_cast<CRecordingAnnotation*>(object);
}

// Registers recording kinds for the codes while the scope lasts.
class CRecordingKinds
{
public:
    explicit CRecordingKinds(std::vector<ANNOTATION_TYPE> codes) : m_codes(std::move(codes))
    {
        for (ANNOTATION_TYPE code : m_codes)
            CAnnotationFactory::RegisterKind(code, [code](ITempFileManager* manager) -> IAnnotation4Base* {
                return new CRecordingAnnotation(manager, code);
            });
    }
    ~CRecordingKinds()
    {
        for (ANNOTATION_TYPE code : m_codes)
            CAnnotationFactory::UnregisterKind(code);
    }

private:
    std::vector<ANNOTATION_TYPE> m_codes;
};

} // namespace servicefakes

using namespace servicefakes;
