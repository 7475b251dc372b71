// The shape tool: its outline is the shape object (type 3) that its tool XML
// describes, drawn with the tool's line colour, width, transparency, dash
// style and fill. The polygon tools take all of it but their kind and report.
#pragma once

#include "LineSettingsTool.h"
#include "brushconfig.h"

class CShapeTool : public CLineSettingsTool
{
public:
    explicit CShapeTool(IAnnotation4Base* object);
    // No brush for the fill colour 0xFFFFFFFF, else a solid one; the
    // prototype is made from the XML.
    CShapeTool(COLORREF lineColour, int width, COLORREF fillColour, int transparency, const CAtlStringA& xml,
               eSDDashStyle dashStyle);

    HRESULT GetProperty(CAnnProp* property) const override;
    TOOL GetCurrentToolType() const override { return TOOL_SHAPE; }
    // The object of the tool XML with the tool's settings; a given working
    // folder receives a texture fill's picture (the tool's fill follows it).
    CComPtr<IAnnotation4Base> CreateToolPrototype(const boost::shared_ptr<ITempFileManager>& folder) override;
    void UpdateFromPrototype(IAnnotation4Base* object) override;
    void PutProperty(const CAnnProp& property) override;
    void DrawItem(const boost::shared_ptr<SDGraphicsContext>& context, CRect rect, bool first,
                  bool second) override;
    CSize GetMenuItemSize() override { return CSize(85, 36); }
    // Same line, fill and outline: path data, or for circles and ellipses
    // the shape name, element by element.
    bool IsSameTool(CDrawingTool* other) override;

    boost::shared_ptr<CShapeTool> CreateCopy() const;
    CAtlStringA GetShapeXML() const { return ObjectXML(m_prototype); }
    const SDBrushConfigure& GetBrush() const { return m_brush; }

    // Same kind and same part of that kind; identities are not compared.
    static bool IsSameFill(const SDBrushConfigure& a, const SDBrushConfigure& b);
    // The same and as opaque.
    static bool IsSameFillSetting(const SDBrushConfigure& a, const SDBrushConfigure& b);

protected:
    // Settings as given; the prototype is made from the XML.
    CShapeTool(COLORREF lineColour, LONG width, const SDBrushConfigure& brush, LONG transparency,
               const CAtlStringA& xml, eSDDashStyle dashStyle);
    // A no-brush fill for 0xFFFFFFFF, else a solid fill of the colour.
    static SDBrushConfigure BrushOfColour(COLORREF fillColour);
    // The shape's report, of which a copy is returned with the "tooltype"
    // on its top-level paths; the stored tool XML goes without it.
    CAtlStringA ReportWithToolType(const CAtlString& toolType);

    SDBrushConfigure m_brush;
};

namespace ToolProperty {

// The fill brush (number 81) of the shape and fill tools.
HRESULT GiveBrush(CAnnProp* property, const SDBrushConfigure& brush);
// Other settings are copied; the same settings under another identity are
// copied and get an identity of their own. False for a record of another
// class, which changes nothing.
bool TakeBrush(const CAnnProp& property, SDBrushConfigure& brush);

} // namespace ToolProperty
