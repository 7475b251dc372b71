// The shape-recognition pen: pen ink (object type 2) whose strokes are
// turned into shapes; its reports carry the "shaperecognition" mark.
#pragma once

#include "DrawingTool.h"

class SDImage;

class CShapeRecognitionTool : public CDrawingTool
{
public:
    // As the pen; the dash style given replaces the object's.
    CShapeRecognitionTool(IAnnotation4Base* object, boost::shared_ptr<SDImage> image, eSDDashStyle dashStyle);
    CShapeRecognitionTool(COLORREF colour, LONG width, eSDDashStyle dashStyle, boost::shared_ptr<SDImage> image);

    HRESULT GetProperty(CAnnProp* property) const override;
    TOOL GetCurrentToolType() const override { return TOOL_SHAPERECOGNITION; }
    CComPtr<IAnnotation4Base> CreateToolPrototype(const boost::shared_ptr<ITempFileManager>& folder) override;
    void UpdateFromPrototype(IAnnotation4Base* object) override;
    void PutProperty(const CAnnProp& property) override;
    void DrawItem(const boost::shared_ptr<SDGraphicsContext>& context, CRect rect, bool first,
                  bool second) override;
    CSize GetMenuItemSize() override { return CSize(100, 41); }
    bool IsSameTool(CDrawingTool* other) override;
    CAtlStringA CreateXmlForToolChanges() override;

    CAtlStringA GetShapeRecognitionXML() const { return ObjectXML(m_prototype); }

private:
    COLORREF m_colour;
    LONG m_width;
    boost::shared_ptr<SDImage> m_image;
    eSDDashStyle m_dashStyle;
};
