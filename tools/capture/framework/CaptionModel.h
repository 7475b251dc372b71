// A caption bar of the tool window: its rectangle, which window buttons it
// shows and their sizes, and whether it runs vertically.
#pragma once

#include "XMLItemBase.h"

#include "AtlGeometry.h"

class CCaptionModel : public CXMLItemBase
{
public:
    CCaptionModel(bool closeBox, bool minimize, bool collapse, int closeBoxSize, int minimizeSize,
                  int collapseSize, int top, int bottom, int right, int left, bool vertical);

    static CCaptionModel* BuildModelFromNode(TiXmlElement* element, bool swap);

    void AddPropertiesToXML(CAtlString* out) override;
    void GetBlockDesc(CAtlString* out) override;

    CRect GetRect() const;

    int Top, Bottom, Left, Right;
    bool CloseBox, Minimize, Collapse;
    int CloseBoxSize, MinimizeSize, CollapseSize;
    bool vertical;
};
