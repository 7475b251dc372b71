// Builds the properties tab's model from the window's descriptions of its
// groups: the factory knows in which contexts each group and editor shows
// and which settings each editor answers; the window owns the widgets.
#pragma once

#include <boost/shared_ptr.hpp>

#include <vector>

#include "AtlString.h"
#include "PropertiesTabTypes.h"

class CPropertiesTab;
class QWidget;

// One editor widget of a group description (widgets not owned).
class PropertiesTabGroupElementMetadata
{
public:
    PropertiesTabGroupElementMetadata(QWidget* view, QWidget* labelView, bool inContainer)
        : m_view(view), m_labelView(labelView), m_inContainer(inContainer)
    {
    }
    QWidget* view() const { return m_view; }
    void setView(QWidget* view) { m_view = view; }
    QWidget* labelView() const { return m_labelView; }
    void setLabelView(QWidget* view) { m_labelView = view; }
    bool isInContainer() const { return m_inContainer; }
    void setInContainer(bool inContainer) { m_inContainer = inContainer; }

private:
    QWidget* m_view = nullptr;
    QWidget* m_labelView = nullptr;
    bool m_inContainer = false;
};

// A group as the window describes it: title, kind, own widget and editors
// in display order.
class PropertiesTabGroupMetadata
{
public:
    PropertiesTabGroupMetadata() = default;

    CAtlString& title() { return m_title; }
    void setTitle(CAtlString const& title) { m_title = title; }
    QWidget* mainView() const { return m_mainView; }
    void setMainView(QWidget* view) { m_mainView = view; }
    enPROPTABITEM groupType() const { return m_groupType; }
    void setGroupType(enPROPTABITEM type) { m_groupType = type; }
    void addGroupElement(QWidget* view, QWidget* labelView, bool inContainer);
    // Null past the last element.
    boost::shared_ptr<PropertiesTabGroupElementMetadata> getGroupElementData(unsigned int index) const;

private:
    CAtlString m_title;
    QWidget* m_mainView = nullptr;
    enPROPTABITEM m_groupType = static_cast<enPROPTABITEM>(0);
    std::vector<boost::shared_ptr<PropertiesTabGroupElementMetadata>> m_elements;
};

class CPropertiesTabFactory
{
public:
    CPropertiesTabFactory() = delete;

    // Groups in the order of the list; the animation and recording groups
    // only when asked for; unknown kinds and missing editors are skipped.
    static boost::shared_ptr<CPropertiesTab> GenerateDefaultPropertiesTabUIModel(
        QWidget* parent, std::vector<boost::shared_ptr<PropertiesTabGroupMetadata>>& groups,
        bool withAnimationGroups);
};
