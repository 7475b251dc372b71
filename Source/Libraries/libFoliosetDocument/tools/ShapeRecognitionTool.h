// The shape-recognition pen: pen ink (object type 2) whose strokes are
// turned into shapes; its reports carry the "shaperecognition" mark.
#pragma once

#include "LineSettingsTool.h"

class SDImage;

class CShapeRecognitionTool : public CLineSettingsTool
{
public:
    // As the pen; the dash style given replaces the object's.
    CShapeRecognitionTool(IAnnotation4Base* object, boost::shared_ptr<SDImage> image, eSDDashStyle dashStyle);
    CShapeRecognitionTool(COLORREF colour, LONG width, eSDDashStyle dashStyle, boost::shared_ptr<SDImage> image);

    TOOL GetCurrentToolType() const override { return TOOL_SHAPERECOGNITION; }
    void DrawItem(const boost::shared_ptr<SDGraphicsContext>& context, CRect rect, bool first,
                  bool second) override;
    CAtlStringA CreateXmlForToolChanges() override;

    CAtlStringA GetShapeRecognitionXML() const { return ObjectXML(m_prototype); }

private:
    boost::shared_ptr<SDImage> m_image;
};
