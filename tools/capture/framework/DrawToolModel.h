// A drawing tool: its command number and the object that the pen becomes,
// kept both as object XML and as the object built from it.
#pragma once

#include "ToolModel.h"

#include "ComPtr.h"
#include "IAnnotation4Base.h"

class CDrawToolModel : public CToolModel
{
public:
    // Builds the object from the XML unless the tool is 104 or 106.
    CDrawToolModel(int size, unsigned int toolId, CAtlString annotationXml);

    static CDrawToolModel* BuildModelFromNode(TiXmlElement* element);

    // Stores the text and builds the object from it; the builder's result.
    HRESULT SetToolAnnotationFromCAtlString(CAtlString xml);
    // False for null; otherwise stores the object and writes its XML.
    bool SetToolAnnotation(CComPtr<IAnnotation4Base> annotation);
    void UpdateAnnotDescription();
    CAtlString GetCAtlStringFromToolModel() const { return m_annotationXml; }
    bool IsHighlighter();
    IAnnotation4Base* GetAnnotation() const { return m_annotation; }

    void AddPropertiesToXML(CAtlString* out) override;
    void GetBlockDesc(CAtlString* out) override;
    void AddItemsToXML(CAtlString* out) override;
    void Print() override {}

    unsigned int ToolID;

private:
    CAtlString m_annotationXml;
    CComPtr<IAnnotation4Base> m_annotation;
};
