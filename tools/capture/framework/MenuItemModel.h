// One entry of a menu tool: a string number, or a custom label with the
// command line it runs.
#pragma once

#include "XMLItemBase.h"

class CMenuItemModel : public CXMLItemBase
{
public:
    static const int CUSTOM_ENTRY = -1;

    explicit CMenuItemModel(int stringId);
    CMenuItemModel(CAtlString label, CAtlString commandLine);

    // Null unless the element has a StringID, or both Label and CommandLine.
    static CMenuItemModel* BuildModelFromNode(TiXmlElement* element);

    void AddPropertiesToXML(CAtlString* out) override;
    void GetBlockDesc(CAtlString* out) override { *out = L"MenuItem"; }

    int StringID;
    CAtlStringA Label;
    CAtlStringA CommandLine;
};
