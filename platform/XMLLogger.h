// Hooks that the document loaders call around file and object loads. They
// keep the shape of a load log but record nothing on this platform.
#pragma once

#include "AtlString.h"

#include <map>
#include <string>
#include <vector>

class TiXmlElement;

// The members are static, so the whole process shares one load state. Nothing here takes a lock:
// callers must not let two threads begin a file load at the same time.
class CXMLLogger
{
public:
    enum AttributeTypes_t {
        AttributeType_Text,
        AttributeType_Long,
        AttributeType_Bool,
        AttributeType_Float,
        AttributeType_Color,
        AttributeType_Base64
    };

    // The three record types are empty, so an entry of the maps below could tell nothing but that
    // its key was seen.
    struct AnnotationLoadData {};
    struct ElementLoadData {};
    struct ContainerData {};

    typedef std::map<std::string, AnnotationLoadData> AnnotationMap;
    typedef std::map<std::string, ElementLoadData> ElementMap;
    typedef std::map<std::string, ContainerData> ContainerMap;

    static void BeginFileLoad();
    static void EndFileLoad(const CAtlString& folder, const CAtlString& fileName,
                            const CAtlString& description);
    static void BeginObjectLoad(const CAtlString& kind, const CAtlString& id);
    static void EndObjectLoad();
    static void ElementHasAttribute(const TiXmlElement* element, const char* name,
                                    AttributeTypes_t type, bool present,
                                    const CAtlString& description);
    static void AnalyzeContainerFolder(const CAtlString& folder,
                                       const std::map<std::string, CAtlString>& descriptions);

    static bool IsLoadingFile() { return _isLoadingFile; }

private:
    static AnnotationMap _annotationData;
    // Iterators of a std::map stay valid while other entries come and go, but not past the removal
    // of their own entry or a clear of the map.
    static std::vector<AnnotationMap::iterator> _currentParseStack;
    static ElementMap _elementData;
    static ContainerMap _containerData;
    static bool _isLoadingFile;
};
