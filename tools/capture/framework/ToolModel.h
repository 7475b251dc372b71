// The base of the models of the toolbar's buttons: size, kind and tint,
// and the reading shared by every tool element.
#pragma once

#include "XMLItemBase.h"

// The kinds of tool, one per button family.
enum TOOL_KIND {
    TOOL_DRAW = 0,
    TOOL_COMMAND = 1,
    TOOL_POINTER = 2,
    TOOL_STATE = 3,
    TOOL_KEY = 4,
    TOOL_RADIO_KEY = 5,
    TOOL_APPLICATION = 6,
    TOOL_SPACE = 7,
    TOOL_MENU = 9,
};

class CToolModel : public CXMLItemBase
{
public:
    CToolModel(int kind, int size, long tint);

    // Size first, then Tint when it is not 0.
    void AddPropertiesToXML(CAtlString* out) override;
    void Print() override = 0;
    virtual void OnStateChange() {}
    virtual void OnResize(float) {}

    // Size and Tint (0 when missing) and the content: the XML of the first
    // child element, else the element's text.
    static void GetPropertiesFromNode(TiXmlElement* element, int* size, long* tint, CAtlString* content);

    // The same as one record, for the readers of the tool elements.
    struct Properties {
        int size = 0;
        long tint = 0;
        CAtlString content;
    };
    static Properties PropertiesOf(TiXmlElement* element);

    int Size;
    int kind;
    long Tint;
};
