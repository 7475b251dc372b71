// The pen: freehand ink (object type 2) in a colour, width, transparency,
// dash style, line ends and fading.
#pragma once

#include "DrawingTool.h"

class SDImage;

class CPenTool : public CDrawingTool
{
public:
    // Settings from the object, then a prototype without working folder.
    CPenTool(IAnnotation4Base* object, boost::shared_ptr<SDImage> image);
    // Settings as given, then a prototype without working folder.
    CPenTool(COLORREF colour, LONG width, LONG transparency, LONG fadeTime, bool fadeEnabled,
             eSDLineCap startCap, eSDLineCap endCap, eSDDashStyle dashStyle,
             boost::shared_ptr<SDImage> image);

    HRESULT GetProperty(CAnnProp* property) const override;
    TOOL GetCurrentToolType() const override { return TOOL_PEN; }
    CComPtr<IAnnotation4Base> CreateToolPrototype(const boost::shared_ptr<ITempFileManager>& folder) override;
    void UpdateFromPrototype(IAnnotation4Base* object) override;
    void PutProperty(const CAnnProp& property) override;
    void DrawItem(const boost::shared_ptr<SDGraphicsContext>& context, CRect rect, bool first,
                  bool second) override;
    CSize GetMenuItemSize() override { return CSize(100, 41); }
    bool IsSameTool(CDrawingTool* other) override;
    CAtlStringA CreateXmlForToolChanges() override;

    boost::shared_ptr<CPenTool> CreateCopy() const;
    CAtlStringA GetPenXML() const { return ObjectXML(m_prototype); }
    const boost::shared_ptr<SDImage>& GetMenuImage() const { return m_image; }

private:
    COLORREF m_colour;
    LONG m_width;
    LONG m_transparency;
    LONG m_fadeTime;
    bool m_fadeEnabled;
    eSDLineCap m_startCap;
    eSDLineCap m_endCap;
    eSDDashStyle m_dashStyle;
    boost::shared_ptr<SDImage> m_image;
};
