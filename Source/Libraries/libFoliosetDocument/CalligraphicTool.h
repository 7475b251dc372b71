// The calligraphic pen: calligraphic ink (object type 40) in a colour, width
// and transparency.
#pragma once

#include "DrawingTool.h"

class SDImage;

// The settings live both in these fields and in the inherited m_prototype. PutProperty changes the
// fields alone, while DrawItem and GetCalligraphicXML read m_prototype.
class CCalligraphicTool : public CDrawingTool
{
public:
    CCalligraphicTool(IAnnotation4Base* object, boost::shared_ptr<SDImage> image);
    CCalligraphicTool(COLORREF colour, LONG width, LONG transparency, boost::shared_ptr<SDImage> image);

    HRESULT GetProperty(CAnnProp* property) const override;
    TOOL GetCurrentToolType() const override { return TOOL_CALLIGRAPHIC; }
    CComPtr<IAnnotation4Base> CreateToolPrototype(const boost::shared_ptr<ITempFileManager>& folder) override;
    void UpdateFromPrototype(IAnnotation4Base* object) override;
    void PutProperty(const CAnnProp& property) override;
    void DrawItem(const boost::shared_ptr<SDGraphicsContext>& context, CRect rect, bool first,
                  bool second) override;
    CSize GetMenuItemSize() override { return CSize(100, 41); }
    bool IsSameTool(CDrawingTool* other) override;
    CAtlStringA CreateXmlForToolChanges() override;

    boost::shared_ptr<CCalligraphicTool> CreateCopy() const;
    CAtlStringA GetCalligraphicXML() const { return ObjectXML(m_prototype); }

private:
    // Holds TOOL_NO_COLOR when the object read gave no colour.
    COLORREF m_colour;
    // Can be 0 when the object gave no width; the menu preview then uses 1.
    LONG m_width;
    LONG m_transparency;
    // May be empty, in which case the menu entry shows only the stroke, starting at the left
    // margin.
    boost::shared_ptr<SDImage> m_image;
};
