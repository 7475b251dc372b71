// A panel shown as a window of its own, with the window's frame flags.
#pragma once

#include "OvlPanelModel.h"

class OvlWindowModel : public OvlPanelModel
{
public:
    static const CAtlStringA ELEMENT_NAME;
    static const char* const NO_WINDOW_ATTR_NAME;
    static const char* const TOPMOST_ATTR_NAME;
    static const char* const CLOSE_BUTTON_ATTR_NAME;
    static const char* const MAXIMIZE_BUTTON_ATTR_NAME;
    static const char* const MINIMIZE_BUTTON_ATTR_NAME;

    OvlWindowModel();
    ~OvlWindowModel() override;

    void SaveAttributesToXmlElement(const boost::shared_ptr<TiXmlElement>& element) const override;
    void LoadAttributesFromXmlElement(const TiXmlElement* element, bool& ok) override;
    CAtlStringA GetXmlElementName() const override;

    bool IsFrameLess() const;
    bool CanMaximize() const;
    bool CanMinimize() const;
    bool CanClose() const;
    bool IsTopmost() const;
    // Set in code only; never stored.
    bool IsUtilityWindow() const;
    void SetNoWindow(bool noWindow);
    void SetMaximizeAbility(bool can);
    void SetMinimizeAbility(bool can);
    void SetCloseAbility(bool can);
    void SetTopmost(bool topmost);
    void SetUtilityWindow(bool utility);

private:
    bool m_noWindow;
    bool m_maximizeButton;
    bool m_minimizeButton;
    bool m_closeButton;
    bool m_topmost;
    bool m_utilityWindow;
};
