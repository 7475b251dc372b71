// The highlighter: highlighter ink (object type 9) in a colour and width.
#pragma once

#include "LineSettingsTool.h"

class SDImage;

class CHilighterTool : public CLineSettingsTool
{
public:
    CHilighterTool(IAnnotation4Base* object, boost::shared_ptr<SDImage> image);
    // Colour comes before width, the reverse of IToolManager::CreateHilighterTool; both are
    // integers, so swapped arguments still compile.
    CHilighterTool(COLORREF colour, LONG width, boost::shared_ptr<SDImage> image);

    TOOL GetCurrentToolType() const override { return TOOL_HILIGHTER; }
    void DrawItem(const boost::shared_ptr<SDGraphicsContext>& context, CRect rect, bool first,
                  bool second) override;

    // The copy shares the image with this tool but stores a prototype of its own.
    boost::shared_ptr<CHilighterTool> CreateCopy() const;
    CAtlStringA GetHilighterXML() const { return ObjectXML(m_prototype); }

private:
    boost::shared_ptr<SDImage> m_image;
};
