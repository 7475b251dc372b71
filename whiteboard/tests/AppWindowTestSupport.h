// A window a page is shown in, for tests: nothing drawn, document and screen
// coordinates the same, under the given parent widget.
#pragma once

#include "IAppWindowInformation.h"

class CPlainAppWindow : public IAppWindowInformation
{
public:
    explicit CPlainAppWindow(QWidget* parent = nullptr) : m_parent(parent) {}
    PointF ConvertFromDocumentToScreenCoordinates(PointF point) override { return point; }
    float GetRenderZoom() override { return 1.0f; }
    void StartDragAndDrop() override {}
    void CreateTextAnnotation(const std::string&, const std::string&, float, const std::string&) override {}
    void CreateImageAnnotation(const std::string&, const std::string&) override {}
    void CreateTextAnnotationForLinks(const std::vector<std::string>&) override {}
    std::string GetTranslatedString(const std::string& text) override { return text; }
    QWidget* GetParentWindow() override { return m_parent; }
    float GetRawZoom() override { return 1.0f; }
    CRect ConvertDocumentRectToDeviceRect(CRect rect) override { return rect; }
    PointF ConvertFromDocumentToDeviceCoordinates(PointF point) override { return point; }

private:
    QWidget* m_parent;
};
