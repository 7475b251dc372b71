// The whiteboard view's answer to what the page, its layers and objects ask
// of their window: zoom, conversions, the parent window, strings, and the
// objects made for a drag from plain data (kept in the view's drag basket
// until the next drag starts).
#pragma once

#include "IAppWindowInformation.h"

class CWhiteBoardView;
class QWidget;

class CAppWindowInformation : public IAppWindowInformation
{
public:
    CAppWindowInformation(QWidget* parentWindow, CWhiteBoardView* view);

    PointF ConvertFromDocumentToScreenCoordinates(PointF point) override;
    float GetRenderZoom() override;
    void StartDragAndDrop() override;
    void CreateTextAnnotation(const std::string& text, const std::string& font, float size,
                              const std::string& link) override;
    void CreateImageAnnotation(const std::string& file, const std::string& link) override;
    void CreateTextAnnotationForLinks(const std::vector<std::string>& links) override;
    // Answered unchanged, whatever the interface language.
    std::string GetTranslatedString(const std::string& text) override;
    QWidget* GetParentWindow() override;
    float GetRawZoom() override;
    CRect ConvertDocumentRectToDeviceRect(CRect rect) override;
    PointF ConvertFromDocumentToDeviceCoordinates(PointF point) override;

private:
    QWidget* m_parentWindow;
    CWhiteBoardView* m_view;
};
