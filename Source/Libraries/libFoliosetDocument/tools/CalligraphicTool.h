// The calligraphic pen: calligraphic ink (object type 40) in a colour, width
// and transparency.
#pragma once

#include "LineSettingsTool.h"

class SDImage;

// m_prototype comes from the base class; the image is the only state this class adds.
class CCalligraphicTool : public CLineSettingsTool
{
public:
    CCalligraphicTool(IAnnotation4Base* object, boost::shared_ptr<SDImage> image);
    CCalligraphicTool(COLORREF colour, LONG width, LONG transparency, boost::shared_ptr<SDImage> image);

    TOOL GetCurrentToolType() const override { return TOOL_CALLIGRAPHIC; }
    void DrawItem(const boost::shared_ptr<SDGraphicsContext>& context, CRect rect, bool first,
                  bool second) override;

    boost::shared_ptr<CCalligraphicTool> CreateCopy() const;
    // Built from the inherited m_prototype alone; the image is not passed on.
    CAtlStringA GetCalligraphicXML() const { return ObjectXML(m_prototype); }

private:
    // Shared ownership: the image stays alive at least as long as this tool holds it.
    boost::shared_ptr<SDImage> m_image;
};
