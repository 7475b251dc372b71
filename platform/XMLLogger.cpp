/*
 * Defines the static state behind the load hooks. BeginFileLoad is the one hook here that changes
 * it; the others have empty bodies, so calling them has no effect.
 */
#include "XMLLogger.h"

CXMLLogger::AnnotationMap CXMLLogger::_annotationData;
std::vector<CXMLLogger::AnnotationMap::iterator> CXMLLogger::_currentParseStack;
CXMLLogger::ElementMap CXMLLogger::_elementData;
CXMLLogger::ContainerMap CXMLLogger::_containerData;
bool CXMLLogger::_isLoadingFile = false;

void CXMLLogger::BeginFileLoad()
{
    _annotationData.clear();
    // Its iterators point into _annotationData, whose clearing makes them invalid, so the two are
    // emptied together.
    _currentParseStack.clear();
    _elementData.clear();
    _isLoadingFile = true;
}

void CXMLLogger::EndFileLoad(const CAtlString&, const CAtlString&, const CAtlString&) {}

void CXMLLogger::BeginObjectLoad(const CAtlString&, const CAtlString&) {}

void CXMLLogger::EndObjectLoad() {}

void CXMLLogger::ElementHasAttribute(const TiXmlElement*, const char*, AttributeTypes_t, bool,
                                     const CAtlString&)
{
}

void CXMLLogger::AnalyzeContainerFolder(const CAtlString&,
                                        const std::map<std::string, CAtlString>&)
{
}
