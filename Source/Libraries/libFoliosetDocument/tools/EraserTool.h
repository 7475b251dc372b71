// The eraser: a width and the picture of its menu entry; it makes no object.
#pragma once

#include "DrawingTool.h"

class SDBitmap;

class CEraserTool : public CDrawingTool
{
public:
    CEraserTool(const boost::shared_ptr<SDBitmap>& image, int width, const CAtlStringA& xml);

    HRESULT GetProperty(CAnnProp* property) const override;
    TOOL GetCurrentToolType() const override { return TOOL_ERASER; }
    CComPtr<IAnnotation4Base> CreateToolPrototype(const boost::shared_ptr<ITempFileManager>& folder) override;
    // Nothing at all: the tool XML stays.
    void UpdateFromPrototype(IAnnotation4Base* object) override;
    void PutProperty(const CAnnProp& property) override;
    void DrawItem(const boost::shared_ptr<SDGraphicsContext>& context, CRect rect, bool first,
                  bool second) override;
    // The picture grown by 20 across and 10 down.
    CSize GetMenuItemSize() override;
    bool IsSameTool(CDrawingTool* other) override;
    CAtlStringA CreateXmlForToolChanges() override;

    boost::shared_ptr<CEraserTool> CreateCopy() const;

private:
    LONG m_width;
    boost::shared_ptr<SDBitmap> m_image;
};
