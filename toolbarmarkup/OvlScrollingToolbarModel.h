// A toolbar that scrolls instead of overflowing: its own children are a
// scroll-back button, an inner toolbar holding the tools and a
// scroll-forward button. Documents hold only the inner toolbar's children.
#pragma once

#include "OvlFlowPanelModel.h"

class OvlScrollButtonModel;
class OvlToolbarModel;

class OvlScrollingToolbarModel : public OvlFlowPanelModel
{
public:
    static const CAtlStringA ELEMENT_NAME;
    static const char* const CLOSE_BUTTON_ATTR_NAME;
    static const CAtlString SCROLL_BACK_COMMAND;
    static const CAtlString SCROLL_FORWARD_COMMAND;

    OvlScrollingToolbarModel();
    // The scroll buttons send their commands to this id.
    explicit OvlScrollingToolbarModel(const CAtlString& id);
    ~OvlScrollingToolbarModel() override;

    void SaveAttributesToXmlElement(const boost::shared_ptr<TiXmlElement>& element) const override;
    void LoadAttributesFromXmlElement(const TiXmlElement* element, bool& ok) override;
    void SaveChildrenToXmlElement(const boost::shared_ptr<TiXmlElement>& element) const override;
    void LoadChildrenFromXmlElement(const TiXmlElement* element, bool& ok) override;
    CAtlStringA GetXmlElementName() const override;
    // Into the inner toolbar.
    void AddWidget(const boost::shared_ptr<OvlWidgetModel>& widget) override;
    // The inner toolbar flows this way; the buttons point back and forth.
    void SetDirection(DirectionType direction) override;

    virtual boost::shared_ptr<OvlScrollButtonModel> GetButton1() const;
    virtual boost::shared_ptr<OvlScrollButtonModel> GetButton2() const;
    virtual boost::shared_ptr<OvlToolbarModel> GetToolbar() const;
    virtual void SetClosable(bool closable);
    virtual bool IsClosable() const;

private:
    void BuildParts();
    void AddScrollTriggers(const CAtlString& target);
    void AppendParts();

    boost::shared_ptr<OvlScrollButtonModel> m_button1;
    boost::shared_ptr<OvlScrollButtonModel> m_button2;
    boost::shared_ptr<OvlToolbarModel> m_toolbar;
    bool m_closable;
};
