// The pen: freehand ink (object type 2) in a colour, width, transparency,
// dash style, line ends and fading.
#pragma once

#include "LineSettingsTool.h"

class SDImage;

class CPenTool : public CLineSettingsTool
{
public:
    // Settings from the object, then a prototype without working folder.
    CPenTool(IAnnotation4Base* object, boost::shared_ptr<SDImage> image);
    // Settings as given, then a prototype without working folder.
    CPenTool(COLORREF colour, LONG width, LONG transparency, LONG fadeTime, bool fadeEnabled,
             eSDLineCap startCap, eSDLineCap endCap, eSDDashStyle dashStyle,
             boost::shared_ptr<SDImage> image);

    TOOL GetCurrentToolType() const override { return TOOL_PEN; }
    void DrawItem(const boost::shared_ptr<SDGraphicsContext>& context, CRect rect, bool first,
                  bool second) override;

    boost::shared_ptr<CPenTool> CreateCopy() const;
    CAtlStringA GetPenXML() const { return ObjectXML(m_prototype); }
    const boost::shared_ptr<SDImage>& GetMenuImage() const { return m_image; }

private:
    boost::shared_ptr<SDImage> m_image;
};
