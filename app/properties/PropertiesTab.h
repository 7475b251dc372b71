// The model behind the properties tab: groups of editors, each editor bound
// to the contexts it shows in (view cases) and the settings it edits
// (setting cases). It routes a value to every editor of a setting and tells
// whether the visible editors differ from a tool's prototype object.
#pragma once

#include <boost/shared_ptr.hpp>

#include <QString>

#include "AtlContainers.h"
#include "AtlString.h"
#include "ComPtr.h"
#include "AnnProp.h"
#include "IAnnotation4Base.h"
#include "PropertiesTabTypes.h"

class QWidget;
class SDBrushConfigure;

CAtlString ConvertQStringToCAtlString(QString text);
QString ConvertCAtlStringToQString(CAtlString text);

// One editor widget with its masks. The widgets belong to their Qt parents.
class CPropertiesTabGroupElement
{
public:
    CPropertiesTabGroupElement() = default;
    CPropertiesTabGroupElement(unsigned long long viewCases, unsigned long long settingCases, QWidget* view,
                               bool inContainer);

    // The container is the view's parent when the editor sits in one.
    void SetUIView(QWidget* view, bool inContainer);
    QWidget* GetUIView() const { return m_view; }
    QWidget* GetContainerUIView() const { return m_container; }
    void SetUIViewLabel(QWidget* label) { m_label = label; }
    QWidget* GetUIViewLabel() const { return m_label; }
    void SetViewCases(unsigned long long cases) { m_viewCases = cases; }
    unsigned long long GetViewCases() const { return m_viewCases; }
    void SetSettingCases(unsigned long long cases) { m_settingCases = cases; }
    unsigned long long GetSettingCases() const { return m_settingCases; }
    void SetTitle(CAtlString& title) { m_title = title; }
    CAtlString GetTitle() const { return m_title; }

    // Shows a value in the widget with its signals blocked (the text-style
    // buttons excepted, whose toggles are announced).
    void ChangeSetting(unsigned long long id, bool value);
    void ChangeSetting(unsigned long long id, float value);
    void ChangeSetting(unsigned long long id, CAtlString& value);
    void ChangeSetting(unsigned long long id, int value);
    void ChangeSetting(unsigned long long id, unsigned long value);
    void ChangeSetting(unsigned long long id, SDBrushConfigure const& value);

    // Whether this visible editor shows a value other than the object's;
    // a property the object cannot report counts as equal.
    bool DoSettingsDifferFromTool(CComPtr<IAnnotation4Base>& object);

private:
    CAtlString m_title;
    unsigned long long m_viewCases = 0;
    unsigned long long m_settingCases = 0;
    QWidget* m_view = nullptr;
    QWidget* m_label = nullptr;
    QWidget* m_container = nullptr;
};

// A titled group of editors; its setting cases are the OR of its elements'.
class CPropertiesTabGroup
{
public:
    CPropertiesTabGroup() = default;
    CPropertiesTabGroup(CAtlString& title, enPROPTABITEM itemType, unsigned long long viewCases, QWidget* view);

    CAtlString& GetTitle() { return m_title; }
    void SetTitle(CAtlString& title) { m_title = title; }
    void SetItemType(enPROPTABITEM type) { m_itemType = type; }
    enPROPTABITEM GetItemType() const { return m_itemType; }
    void SetViewCases(unsigned long long cases) { m_viewCases = cases; }
    unsigned long long GetViewCases() const { return m_viewCases; }
    unsigned long long GetSettingCases() const { return m_settingCases; }
    void SetUIView(QWidget* view) { m_view = view; }
    QWidget* GetUIView() const { return m_view; }

    void AddGroupElement(boost::shared_ptr<CPropertiesTabGroupElement>& element);
    void RemoveGroupElement(boost::shared_ptr<CPropertiesTabGroupElement>& element);
    void RemoveAllGroupElements();
    void GetGroupElements(CAtlArray<boost::shared_ptr<CPropertiesTabGroupElement>>& out);

    void ChangeSetting(unsigned long long id, bool value);
    void ChangeSetting(unsigned long long id, float value);
    void ChangeSetting(unsigned long long id, CAtlString& value);
    void ChangeSetting(unsigned long long id, int value);
    void ChangeSetting(unsigned long long id, unsigned long value);
    void ChangeSetting(unsigned long long id, SDBrushConfigure const& value);
    bool DoSettingsDifferFromTool(CComPtr<IAnnotation4Base>& object);

private:
    template <typename V> void Route(unsigned long long id, V value);

    CAtlString m_title;
    enPROPTABITEM m_itemType = static_cast<enPROPTABITEM>(0);
    unsigned long long m_viewCases = 0;
    unsigned long long m_settingCases = 0;
    QWidget* m_view = nullptr;
    CAtlArray<boost::shared_ptr<CPropertiesTabGroupElement>> m_elements;
};

// All groups of the tab, by title and in order, and the selected title.
class CPropertiesTab
{
public:
    CPropertiesTab() = default;
    explicit CPropertiesTab(QWidget* view) : m_view(view) {}

    void AddPropertyGroup(boost::shared_ptr<CPropertiesTabGroup>& group);
    void RemovePropertyGroup(boost::shared_ptr<CPropertiesTabGroup>& group);
    void RemoveAllPropertyGroups();
    void GetPropertyGroups(CAtlArray<boost::shared_ptr<CPropertiesTabGroup>>& out);
    int GetNumberOfPropertyGroups() const { return static_cast<int>(m_byTitle.GetCount()); }

    // A title no group has never becomes selected; an empty one clears.
    void SetSelectedPropertyGroup(CAtlString& title);
    // An empty pointer while no group is registered under the selection.
    boost::shared_ptr<CPropertiesTabGroup>& GetSelectedPropertyGroup();

    void ChangeSetting(unsigned long long id, bool value);
    void ChangeSetting(unsigned long long id, float value);
    void ChangeSetting(unsigned long long id, CAtlString& value);
    void ChangeSetting(unsigned long long id, int value);
    void ChangeSetting(unsigned long long id, unsigned long value);
    void ChangeSetting(unsigned long long id, SDBrushConfigure const& value);
    bool DoSettingsDifferFromTool(CComPtr<IAnnotation4Base>& object);

    void SetSaveToolSettingsVisible(bool visible) { m_saveVisible = visible; }
    bool IsSaveToolSettingsVisible() const { return m_saveVisible; }
    void SetSaveToolSettingsEnabled(bool enabled, PROPERTYID id, bool apply);
    bool IsSaveToolSettingsEnabled();
    void SetSuppressLayout(bool suppress);
    bool IsSuppressingLayout();

    void SetUIView(QWidget* view) { m_view = view; }
    QWidget* GetUIView() const { return m_view; }

private:
    template <typename V> void Route(unsigned long long id, V value);

    CAtlMap<CAtlString, boost::shared_ptr<CPropertiesTabGroup>> m_byTitle{17};
    CAtlArray<boost::shared_ptr<CPropertiesTabGroup>> m_groups;
    CAtlString m_selectedTitle;
    bool m_saveVisible = false;
    QWidget* m_view = nullptr;
    boost::shared_ptr<CPropertiesTabGroup> m_noGroup;
};
