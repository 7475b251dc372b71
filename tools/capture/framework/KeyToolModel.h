// A keyboard key of the toolbar: its codes, face text or icon, and look.
#pragma once

#include "ToolModel.h"

class CKeyToolModel : public CToolModel
{
public:
    CKeyToolModel(int size, int scanCode, int keyCode, int modifier, CAtlString text, bool showTwo,
                  unsigned long textColor, unsigned short icon, long tint, long fontSize);

    static CKeyToolModel* BuildModelFromNode(TiXmlElement* element);

    void AddPropertiesToXML(CAtlString* out) override;
    void GetBlockDesc(CAtlString* out) override { *out = L"KeyTool"; }
    void AddItemsToXML(CAtlString* out) override { out->Append(ContentToXML(text)); }
    void Print() override {}

    int keyCode;
    int scanCode;
    int modifier;
    unsigned short icon;
    short fontSize;
    bool showTwo;
    // Red in the low byte; all bits set for "none".
    unsigned long textColor;
    CAtlString text;
    bool usesScanCode;
};
