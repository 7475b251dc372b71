// The creative pen: its look is the creative-pen object (type 10) that its
// tool XML describes, drawn at the tool's width.
#pragma once

#include "LineSettingsTool.h"

class SDImage;

class CFancyPenTool : public CLineSettingsTool
{
public:
    CFancyPenTool(IAnnotation4Base* object, boost::shared_ptr<SDImage> image);
    // A pen of the XML's look at the width; it holds no colour of its own.
    CFancyPenTool(const CAtlStringA& xml, LONG width, LONG transparency, boost::shared_ptr<SDImage> image);

    TOOL GetCurrentToolType() const override { return TOOL_FANCYPEN; }
    // The object of the tool XML at the tool's width.
    CComPtr<IAnnotation4Base> CreateToolPrototype(const boost::shared_ptr<ITempFileManager>& folder) override;
    void DrawItem(const boost::shared_ptr<SDGraphicsContext>& context, CRect rect, bool first,
                  bool second) override;
    CSize GetMenuItemSize() override { return CSize(122, 41); }
    // The same look: the other's XML against this tool's prototype XML,
    // leaving out names that change with every stroke.
    bool IsSameTool(CDrawingTool* other) override;

    boost::shared_ptr<CFancyPenTool> CreateCopy() const;
    CAtlStringA GetPenXML() const { return ObjectXML(m_prototype); }

private:
    boost::shared_ptr<SDImage> m_image;
};
