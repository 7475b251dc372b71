// What the page, its layers and the objects on it may ask of the window
// they are shown in: the zoom, conversions to device and screen points, the
// parent window, translated strings, and a small drag service that makes
// objects from plain data. The whiteboard view implements it.
#pragma once

#include <string>
#include <vector>

#include "AtlGeometry.h"
#include "SDTypes.h"

class QWidget;

class IAppWindowInformation
{
public:
    virtual ~IAppWindowInformation() {}

    virtual PointF ConvertFromDocumentToScreenCoordinates(PointF point) = 0;
    // 1.0 while no page is shown.
    virtual float GetRenderZoom() = 0;
    // Drags the objects made since the last drag, then forgets them.
    virtual void StartDragAndDrop() = 0;
    // Texts are UTF-8; an empty link stores none.
    virtual void CreateTextAnnotation(const std::string& text, const std::string& font, float size,
                                      const std::string& link) = 0;
    virtual void CreateImageAnnotation(const std::string& file, const std::string& link) = 0;
    virtual void CreateTextAnnotationForLinks(const std::vector<std::string>& links) = 0;
    virtual std::string GetTranslatedString(const std::string& text) = 0;
    virtual QWidget* GetParentWindow() = 0;
    virtual float GetRawZoom() = 0;
    virtual CRect ConvertDocumentRectToDeviceRect(CRect rect) = 0;
    virtual PointF ConvertFromDocumentToDeviceCoordinates(PointF point) = 0;
};
