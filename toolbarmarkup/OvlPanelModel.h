// A widget that owns an ordered list of child widgets, optionally keeping
// their identifiers unique, and finds widgets by identifier below it.
#pragma once

#include "OvlWidgetModel.h"

#include <cstdint>

class OvlPanelModel : public OvlWidgetModel
{
public:
    static const CAtlStringA ELEMENT_NAME;
    static const char* const ALLOWS_DUPLICATE_ATTR_NAME;
    static const bool ALLOWS_DUPLICATE_DEFAULT_VALUE;

    OvlPanelModel();
    ~OvlPanelModel() override;

    void SaveAttributesToXmlElement(const boost::shared_ptr<TiXmlElement>& element) const override;
    void LoadAttributesFromXmlElement(const TiXmlElement* element, bool& ok) override;
    // The panel's own triggers, then one element per child.
    void SaveChildrenToXmlElement(const boost::shared_ptr<TiXmlElement>& element) const override;
    // Replaces the child list; no duplicate rule while loading.
    void LoadChildrenFromXmlElement(const TiXmlElement* element, bool& ok) override;
    CAtlStringA GetXmlElementName() const override;
    // The children first, then the panel itself.
    void SetEnabled(bool enabled) override;

    // An empty pointer is ignored.
    virtual void AddWidget(const boost::shared_ptr<OvlWidgetModel>& widget);
    // Before the child at index, or at the end when index is past it.
    virtual void InsertWidget(uint32_t index, const boost::shared_ptr<OvlWidgetModel>& widget);
    // The first direct child that is this very object; nothing otherwise.
    virtual void RemoveSubWidget(const boost::shared_ptr<OvlWidgetModel>& widget);
    virtual void SetAllowsDuplicateWidgets(bool allows);
    virtual bool AllowsDuplicateWidgets() const;
    // Removes every child with the widget's id (none for a separator);
    // index, when given, is moved down for each removal in front of it.
    virtual void RemoveDuplicateWidgets(const boost::shared_ptr<OvlWidgetModel>& widget,
                                        uint32_t* index);

    // The list itself; changes made through it bypass the duplicate rule.
    boost::shared_ptr<OvlWidgetList> Widgets() const;
    void SetWidgets(const boost::shared_ptr<OvlWidgetList>& widgets);
    // Direct children first, then nested panels in order.
    boost::shared_ptr<OvlWidgetModel> GetWidgetWithId(const CAtlString& id) const;

private:
    boost::shared_ptr<OvlWidgetList> m_widgets;
    bool m_allowsDuplicateWidgets;
};
