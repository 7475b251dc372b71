// The highlighter: highlighter ink (object type 9) in a colour and width.
#pragma once

#include "DrawingTool.h"

class SDImage;

class CHilighterTool : public CDrawingTool
{
public:
    CHilighterTool(IAnnotation4Base* object, boost::shared_ptr<SDImage> image);
    CHilighterTool(COLORREF colour, LONG width, boost::shared_ptr<SDImage> image);

    HRESULT GetProperty(CAnnProp* property) const override;
    TOOL GetCurrentToolType() const override { return TOOL_HILIGHTER; }
    CComPtr<IAnnotation4Base> CreateToolPrototype(const boost::shared_ptr<ITempFileManager>& folder) override;
    void UpdateFromPrototype(IAnnotation4Base* object) override;
    void PutProperty(const CAnnProp& property) override;
    void DrawItem(const boost::shared_ptr<SDGraphicsContext>& context, CRect rect, bool first,
                  bool second) override;
    CSize GetMenuItemSize() override { return CSize(100, 41); }
    bool IsSameTool(CDrawingTool* other) override;
    CAtlStringA CreateXmlForToolChanges() override;

    boost::shared_ptr<CHilighterTool> CreateCopy() const;
    CAtlStringA GetHilighterXML() const { return ObjectXML(m_prototype); }

private:
    COLORREF m_colour;
    LONG m_width;
    boost::shared_ptr<SDImage> m_image;
};
