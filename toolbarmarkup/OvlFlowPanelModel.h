// A panel whose children are laid out in a flow: direction, alignment,
// margin, spacing and stretching.
#pragma once

#include "OvlPanelModel.h"

#include <cstdint>

// No direction has the value 0, so a zeroed variable is not a valid one. OvlFlowPanelView treats a
// value outside this list as a horizontal flow without fractional positions.
enum DirectionType : int32_t {
    OVL_DIRECTION_UP = 1,
    OVL_DIRECTION_DOWN = 2,
    OVL_DIRECTION_LEFT = 3,
    OVL_DIRECTION_RIGHT = 4,
};

// OVL_ALIGN_CENTER is the value OvlFlowPanelView tests for when it places a child; it centres the
// child across the flow, not along it.
enum FlowPanelAlign : int32_t {
    OVL_ALIGN_NONE = 0,
    OVL_ALIGN_LEFT = 1,
    OVL_ALIGN_CENTER = 2,
    OVL_ALIGN_RIGHT = 3,
    OVL_ALIGN_TOP = 4,
    OVL_ALIGN_BOTTOM = 5,
};

// Plain data for the view: changing a setting here moves nothing by itself, and OvlFlowPanelView
// picks it up at its next RepackLayout.
class OvlFlowPanelModel : public OvlPanelModel
{
public:
    static const CAtlStringA ELEMENT_NAME;
    static const char* const DIRECTION_ATTR_NAME;
    static const char* const STRETCH_HORIZONTAL_ATTR_NAME;
    static const char* const STRETCH_VERTICAL_ATTR_NAME;
    static const char* const MARGIN_ATTR_NAME;
    static const char* const SPACING_ATTR_NAME;
    static const char* const ALIGN_ATTR_NAME;
    static const CAtlString DIRECTION_DEFAULT_VALUE;
    static const CAtlString ALIGN_DEFAULT_VALUE;

    OvlFlowPanelModel();
    ~OvlFlowPanelModel() override;

    void SaveAttributesToXmlElement(const boost::shared_ptr<TiXmlElement>& element) const override;
    void LoadAttributesFromXmlElement(const TiXmlElement* element, bool& ok) override;
    CAtlStringA GetXmlElementName() const override;

    virtual void SetDirection(DirectionType direction);
    virtual DirectionType GetDirection() const;
    // The spacing of an element without "fSpacing".
    virtual float GetDefaultSpacing() const;
    virtual FlowPanelAlign GetAlign() const;
    virtual void SetAlign(FlowPanelAlign align);

    void SetStretchHorizontal(bool stretch);
    bool GetStretchHorizontal() const;
    void SetStretchVertical(bool stretch);
    bool GetStretchVertical() const;
    void SetMargin(float margin);
    float GetMargin() const;
    void SetSpacing(float spacing);
    float GetSpacing() const;

    // Words in any case; anything unknown is right, or none for alignment.
    static DirectionType StringToDirection(const CAtlString& text);
    // Gives the lower-case word that StringToDirection turns back into the same value.
    static CAtlString DirectionToString(DirectionType direction);
    static FlowPanelAlign StringToAlign(const CAtlString& text);
    static CAtlString AlignToString(FlowPanelAlign align);

private:
    DirectionType m_direction;
    bool m_stretchHorizontal;
    bool m_stretchVertical;
    // Where the flow starts on both axes, and the room kept free at the far edge when a fractional
    // position is clamped.
    float m_margin;
    // The gap left after each child in the flow; children at a fractional position along the flow
    // take none.
    float m_spacing;
    FlowPanelAlign m_align;
};
