// The creative pen: its look is the creative-pen object (type 10) that its
// tool XML describes, drawn at the tool's width.
#pragma once

#include "DrawingTool.h"

class SDImage;

class CFancyPenTool : public CDrawingTool
{
public:
    CFancyPenTool(IAnnotation4Base* object, boost::shared_ptr<SDImage> image);
    // A pen of the XML's look at the width; it holds no colour of its own.
    CFancyPenTool(const CAtlStringA& xml, LONG width, LONG transparency, boost::shared_ptr<SDImage> image);

    HRESULT GetProperty(CAnnProp* property) const override;
    TOOL GetCurrentToolType() const override { return TOOL_FANCYPEN; }
    CComPtr<IAnnotation4Base> CreateToolPrototype(const boost::shared_ptr<ITempFileManager>& folder) override;
    void UpdateFromPrototype(IAnnotation4Base* object) override;
    void PutProperty(const CAnnProp& property) override;
    void DrawItem(const boost::shared_ptr<SDGraphicsContext>& context, CRect rect, bool first,
                  bool second) override;
    CSize GetMenuItemSize() override { return CSize(122, 41); }
    // The same look: the other's XML against this tool's prototype XML,
    // leaving out names that change with every stroke.
    bool IsSameTool(CDrawingTool* other) override;
    CAtlStringA CreateXmlForToolChanges() override;

    boost::shared_ptr<CFancyPenTool> CreateCopy() const;
    CAtlStringA GetPenXML() const { return ObjectXML(m_prototype); }

private:
    COLORREF m_colour;
    LONG m_width;
    LONG m_transparency;
    boost::shared_ptr<SDImage> m_image;
};
