// The model of everything that can be shown: identifier, label and tooltip,
// position and size in the parent's coordinates, stacking order,
// transparency, visibility, enabled flag, style name and triggers.
#pragma once

#include "OvlObjectModel.h"
#include "OvlTrigger.h"

#include <cstdint>

class OvlWidgetModel : public OvlObjectModel
{
public:
    static const CAtlStringA ELEMENT_NAME;
    static const char* const ID_ATTR_NAME;
    static const char* const LABEL_ATTR_NAME;
    static const char* const X_ATTR_NAME;
    static const char* const Y_ATTR_NAME;
    static const char* const ZORDER_ATTR_NAME;
    static const char* const TRANSPARENCY_ATTR_NAME;
    static const char* const VISIBLE_ATTR_NAME;
    static const char* const WIDTH_ATTR_NAME;
    static const char* const HEIGHT_ATTR_NAME;
    static const char* const STYLE_ATTR_NAME;
    static const char* const TOOLTIP_ATTR_NAME;
    static const CAtlString ID_DEFAULT_VALUE;
    static const CAtlString LABEL_DEFAULT_VALUE;
    static const CAtlString TOOLTIP_DEFAULT_VALUE;
    static const CAtlString STYLE_DEFAULT_VALUE;

    OvlWidgetModel();
    ~OvlWidgetModel() override;

    void SaveAttributesToXmlElement(const boost::shared_ptr<TiXmlElement>& element) const override;
    void LoadAttributesFromXmlElement(const TiXmlElement* element, bool& ok) override;
    // The non-private triggers.
    void SaveChildrenToXmlElement(const boost::shared_ptr<TiXmlElement>& element) const override;
    CAtlStringA GetXmlElementName() const override;

    virtual boost::shared_ptr<OvlTrigger> AddTrigger(TriggerType type, const CAtlString& target,
                                                     const CAtlString& command);
    virtual CAtlString GetId() const;
    virtual void SetId(const CAtlString& id);
    // Exact, case-sensitive.
    virtual bool IsId(const CAtlString& id) const;
    virtual CAtlString GetLabel() const;
    virtual void SetLabel(const CAtlString& label);
    virtual float GetX() const;
    virtual void SetX(float x);
    virtual float GetY() const;
    virtual void SetY(float y);
    virtual uint32_t GetZOrder() const;
    virtual void SetZOrder(uint32_t zOrder);
    virtual uint32_t GetTransparency() const;
    // Values above 255 are stored as 255.
    virtual void SetTransparency(uint32_t transparency);
    virtual bool IsVisible() const;
    virtual void SetVisible(bool visible);
    virtual bool IsEnabled() const;
    virtual void SetEnabled(bool enabled);
    // The list itself, not a copy.
    virtual boost::shared_ptr<OvlTriggerList> Triggers() const;
    virtual void SetWidth(float width);
    virtual float GetWidth() const;
    virtual void SetHeight(float height);
    virtual float GetHeight() const;
    virtual void SetSize(float width, float height);
    virtual void SetPosition(float x, float y);
    virtual void SetRect(float x, float y, float width, float height);
    virtual CAtlString GetStyle() const;
    virtual void SetStyle(const CAtlString& style);
    // The label when there is no tooltip of its own.
    virtual CAtlString GetToolTipString() const;
    virtual void SetToolTipString(const CAtlString& tooltip);
    // The id of an element without "id"; never written.
    virtual CAtlString GetDefaultId() const;

private:
    CAtlString m_id;
    CAtlString m_label;
    CAtlString m_tooltip;
    float m_x;
    float m_y;
    uint32_t m_zOrder;
    uint32_t m_transparency;
    bool m_visible;
    bool m_enabled;
    boost::shared_ptr<OvlTriggerList> m_triggers;
    float m_width;
    float m_height;
    CAtlString m_style;
};

typedef std::vector<boost::shared_ptr<OvlWidgetModel>> OvlWidgetList;
