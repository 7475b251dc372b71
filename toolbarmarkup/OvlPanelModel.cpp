/*
 * Keeps a panel's child widgets in one shared list and turns that list into XML and back. Loading
 * fills the list straight from the element's children, while AddWidget and InsertWidget first
 * apply the duplicate rule through RemoveDuplicateWidgets. Callers can hold the same list through
 * Widgets and may put empty pointers in it, so the loops test an entry before using it. Enabling,
 * saving and searching by id carry on into child panels.
 */
#include "OvlPanelModel.h"

#include "OvlSeparatorModel.h"

#include "XMLHelper.h"

#include <tinyxml.h>

const CAtlStringA OvlPanelModel::ELEMENT_NAME("Panel");
const char* const OvlPanelModel::ALLOWS_DUPLICATE_ATTR_NAME = "AllowsDuplicate";
const bool OvlPanelModel::ALLOWS_DUPLICATE_DEFAULT_VALUE = true;

OvlPanelModel::OvlPanelModel()
    : m_widgets(new OvlWidgetList()), m_allowsDuplicateWidgets(ALLOWS_DUPLICATE_DEFAULT_VALUE)
{
}

OvlPanelModel::~OvlPanelModel() = default;

void OvlPanelModel::SaveAttributesToXmlElement(const boost::shared_ptr<TiXmlElement>& element) const
{
    TiXmlHelper::SaveAttributeToXmlElementIfNotDefault(element, ALLOWS_DUPLICATE_ATTR_NAME,
                                                       AllowsDuplicateWidgets(),
                                                       ALLOWS_DUPLICATE_DEFAULT_VALUE);
    OvlWidgetModel::SaveAttributesToXmlElement(element);
}

void OvlPanelModel::LoadAttributesFromXmlElement(const TiXmlElement* element, bool& ok)
{
    SetAllowsDuplicateWidgets(TiXmlHelper::LoadBoolAttributeFromXmlElementWithDefault(
        element, ALLOWS_DUPLICATE_ATTR_NAME, ALLOWS_DUPLICATE_DEFAULT_VALUE));
    OvlWidgetModel::LoadAttributesFromXmlElement(element, ok);
}

void OvlPanelModel::SaveChildrenToXmlElement(const boost::shared_ptr<TiXmlElement>& element) const
{
    if (!element)
        return;
    OvlWidgetModel::SaveChildrenToXmlElement(element);
    for (const boost::shared_ptr<OvlWidgetModel>& widget : *m_widgets) {
        // InsertEndChild stores a clone, so the temporary element from GetXmlElement can go at the
        // end of the statement.
        if (widget)
            element->InsertEndChild(*widget->GetXmlElement());
    }
}

void OvlPanelModel::LoadChildrenFromXmlElement(const TiXmlElement* element, bool& ok)
{
    // A list handed out earlier keeps the old children.
    m_widgets.reset(new OvlWidgetList());
    if (!element)
        return;
    // One pass sorts the children by type, widgets into the list and triggers into the base's. A
    // child that is neither, or has an unknown name, clears ok, but the loop goes on and the
    // remaining children are still loaded.
    for (const TiXmlElement* child = element->FirstChildElement(); child;
         child = child->NextSiblingElement()) {
        boost::shared_ptr<OvlObjectModel> object = CreateOvlObject(child);
        if (boost::shared_ptr<OvlWidgetModel> widget =
                boost::dynamic_pointer_cast<OvlWidgetModel>(object)) {
            m_widgets->push_back(widget);
        } else if (boost::shared_ptr<OvlTrigger> trigger =
                       boost::dynamic_pointer_cast<OvlTrigger>(object)) {
            Triggers()->push_back(trigger);
        } else {
            ok = false;
        }
    }
}

CAtlStringA OvlPanelModel::GetXmlElementName() const
{
    return ELEMENT_NAME;
}

// Overwrites each child's own state: a child disabled by itself is enabled again when the panel
// is. Nested panels pass the value on through the same virtual call.
void OvlPanelModel::SetEnabled(bool enabled)
{
    for (const boost::shared_ptr<OvlWidgetModel>& widget : *m_widgets) {
        if (widget)
            widget->SetEnabled(enabled);
    }
    OvlWidgetModel::SetEnabled(enabled);
}

void OvlPanelModel::AddWidget(const boost::shared_ptr<OvlWidgetModel>& widget)
{
    // Held here: the caller's pointer may be an entry of this very list,
    // which the duplicate rule is about to change.
    const boost::shared_ptr<OvlWidgetModel> added = widget;
    if (!added)
        return;
    // The old entries go before the new one is appended, since the rule would match the new one
    // too. With children a, b, c and no repeats allowed, adding a again gives b, c, a.
    if (!AllowsDuplicateWidgets())
        RemoveDuplicateWidgets(added, nullptr);
    m_widgets->push_back(added);
}

void OvlPanelModel::InsertWidget(uint32_t index, const boost::shared_ptr<OvlWidgetModel>& widget)
{
    const boost::shared_ptr<OvlWidgetModel> inserted = widget;
    if (!inserted)
        return;
    // The position is corrected for the removals. Inserting a new a at 2 into a, b, c first erases
    // the old a and lowers index to 1, so the result is b, a, c.
    if (!AllowsDuplicateWidgets())
        RemoveDuplicateWidgets(inserted, &index);
    if (index >= m_widgets->size())
        m_widgets->push_back(inserted);
    else
        m_widgets->insert(m_widgets->begin() + index, inserted);
}

void OvlPanelModel::RemoveSubWidget(const boost::shared_ptr<OvlWidgetModel>& widget)
{
    const OvlWidgetModel* removed = widget.get();
    for (OvlWidgetList::iterator it = m_widgets->begin(); it != m_widgets->end(); ++it) {
        if (it->get() == removed) {
            m_widgets->erase(it);
            return;
        }
    }
}

void OvlPanelModel::SetAllowsDuplicateWidgets(bool allows)
{
    // Affects later adds and inserts only; repeats already in the list stay.
    m_allowsDuplicateWidgets = allows;
}

bool OvlPanelModel::AllowsDuplicateWidgets() const
{
    return m_allowsDuplicateWidgets;
}

void OvlPanelModel::RemoveDuplicateWidgets(const boost::shared_ptr<OvlWidgetModel>& widget,
                                           uint32_t* index)
{
    // Separators may repeat; everything else is unique by id (an empty id
    // included, which matches every child without one).
    if (!widget || boost::dynamic_pointer_cast<OvlSeparatorModel>(widget))
        return;
    const CAtlString id = widget->GetId();
    bool removed = true;
    // Each erase shifts the entries behind it, so the search starts again from the front until a
    // full pass finds no match.
    while (removed) {
        removed = false;
        for (size_t position = 0; position < m_widgets->size(); ++position) {
            boost::shared_ptr<OvlWidgetModel> child = (*m_widgets)[position];
            if (!child || !child->IsId(id))
                continue;
            RemoveSubWidget(child);
            // An entry at index itself leaves it alone: the next child moves into that place, and
            // the insertion belongs in front of it.
            if (index && position < *index)
                --*index;
            removed = true;
            break;
        }
    }
}

boost::shared_ptr<OvlWidgetList> OvlPanelModel::Widgets() const
{
    return m_widgets;
}

void OvlPanelModel::SetWidgets(const boost::shared_ptr<OvlWidgetList>& widgets)
{
    // Every operation reads the list; an empty pointer stands for no children.
    m_widgets = widgets ? widgets : boost::shared_ptr<OvlWidgetList>(new OvlWidgetList());
}

boost::shared_ptr<OvlWidgetModel> OvlPanelModel::GetWidgetWithId(const CAtlString& id) const
{
    for (const boost::shared_ptr<OvlWidgetModel>& widget : *m_widgets) {
        if (widget && widget->IsId(id))
            return widget;
    }
    // Only reached when no direct child matches, so a direct child wins over an equal id inside an
    // earlier panel. The cast also gives an empty pointer for an empty entry.
    for (const boost::shared_ptr<OvlWidgetModel>& widget : *m_widgets) {
        boost::shared_ptr<OvlPanelModel> panel = boost::dynamic_pointer_cast<OvlPanelModel>(widget);
        if (!panel)
            continue;
        boost::shared_ptr<OvlWidgetModel> found = panel->GetWidgetWithId(id);
        if (found)
            return found;
    }
    return boost::shared_ptr<OvlWidgetModel>();
}
