/*
 * Keeps the visited nodes in a fixed set of slots, with m_position just past the current entry.
 * Navigate fills the slot there and advances, and Scroll makes room near the end. Back empties the
 * slots after its target and leaves m_position on the target itself, so that entry is current
 * again only once the node is passed to Navigate. Slots are switched on and off rather than freed,
 * and they hold plain node pointers, so Remove has to run while a node and its ancestors still
 * exist.
 */
#include "GalleryNavigationHistory.h"

#include "Gallery.h"
#include "GallerySearchResults.h"

#include <algorithm>
#include <cwchar>

namespace {

CGalleryObject* SearchResultsNode()
{
    CGallerySearchResults* search = CGallery::GetSearchResults();
    return search ? static_cast<CGalleryObject*>(search) : nullptr;
}

bool IsInside(CGalleryObject* object, CGalleryObject* container)
{
    CAtlArray<CGalleryObject*> ancestry;
    CGalleryObject::GetAncestry(object, ancestry);
    for (size_t i = 0; i < ancestry.GetCount(); ++i)
        if (ancestry[i] == container)
            return true;
    return false;
}

} // namespace

void CGalleryNavigationHistory::HistoryItem::Activate(CGalleryObject* node)
{
    if (!node)
        return;
    m_object = node;
    m_title = node->GetDisplayTitle();
    m_active = true;
    m_identifier.Empty();
    m_searchText.Empty();
    // Only activities, organizations and manifests keep an identifier, so only they can be looked
    // up again after ForgetObject; for any other kind GetObject then gives null.
    switch (node->GetType()) {
    case GOT_Activity:
    case GOT_Organization:
    case GOT_Manifest:
        m_identifier = node->GetIdentifier();
        break;
    case GOT_SearchResults:
        if (CGallerySearchResults* search = CGallery::GetSearchResults())
            m_searchText = search->GetSearchText();
        break;
    default:
        break;
    }
}

void CGalleryNavigationHistory::HistoryItem::Deactivate()
{
    m_active = false;
    m_object = nullptr;
    m_identifier.Empty();
    m_title.Empty();
    m_searchText.Empty();
}

CAtlString CGalleryNavigationHistory::HistoryItem::GetDisplayString() const
{
    if (m_object && m_object == SearchResultsNode())
        return m_searchText;
    return m_title;
}

CGalleryObject* CGalleryNavigationHistory::HistoryItem::GetObject() const
{
    if (!m_active)
        return nullptr;
    if (!m_object)
        return m_identifier.IsEmpty() ? nullptr : CGallery::GetExistingObject(m_identifier.GetString(), GOT_None);
    // m_object is not null here, so a match also means that the search results exist and can be
    // dereferenced.
    if (m_object == SearchResultsNode())
        CGallery::GetSearchResults()->SetSearchText(m_searchText.GetString(), false);
    return m_object;
}

CGalleryNavigationHistory::CGalleryNavigationHistory()
{
    m_items.reserve(Capacity);
    for (uint32_t i = 0; i < Capacity; ++i)
        m_items.push_back(boost::shared_ptr<HistoryItem>(new HistoryItem));
}

void CGalleryNavigationHistory::Navigate(CGalleryObject* node)
{
    if (!node)
        return;
    HistoryItem& ahead = *m_items[m_position];
    if (ahead.IsActive()) {
        CGalleryObject* object = ahead.GetObjectPointer();
        // Comparing identifiers as well accepts another object that stands for the same node.
        if (object == node || (object && std::wcscmp(object->GetIdentifier(), node->GetIdentifier()) == 0)) {
            ++m_position;
            Scroll();
            return;
        }
        for (uint32_t i = m_position; i < Capacity; ++i)
            m_items[i]->Deactivate();
    }
    ahead.Activate(node);
    ++m_position;
    Scroll();
}

void CGalleryNavigationHistory::Scroll()
{
    if (m_position < Capacity - 1)
        return;
    // Slot 49 is never filled: when m_position reaches 49, slots 25 to 49 move to 0 to 24, the 25
    // oldest entries are dropped and m_position becomes 24. The current entry goes from slot 48 to
    // 23, still one before m_position.
    const uint32_t half = Capacity / 2;
    std::rotate(m_items.begin(), m_items.begin() + half, m_items.end());
    for (uint32_t i = half; i < Capacity; ++i)
        m_items[i]->Deactivate();
    m_position -= half;
}

CGalleryObject* CGalleryNavigationHistory::Back(unsigned steps)
{
    if (m_position == 0)
        return nullptr;
    const uint32_t from = m_position;
    // With m_position 5 the current entry is in slot 4, so 0 steps aims at slot 3 and the loop
    // below empties slots 5 and 4.
    uint32_t target = from < steps + 2 ? 1 : from - steps - 2;
    for (uint32_t i = std::min(from, Capacity - 1); i > target; --i)
        m_items[i]->Deactivate();
    m_position = target;
    for (;;) {
        HistoryItem& slot = *m_items[target];
        if (!slot.IsActive())
            return nullptr;
        if (CGalleryObject* object = slot.GetObject())
            return object;
        // A gone node: the entry before it is the next to try.
        slot.Deactivate();
        if (target == 0)
            return nullptr;
        m_position = --target;
    }
}

bool CGalleryNavigationHistory::CanGoForward() const
{
    return m_items[m_position]->IsActive();
}

void CGalleryNavigationHistory::RemoveAll()
{
    m_position = 0;
    for (const boost::shared_ptr<HistoryItem>& item : m_items)
        item->Deactivate();
}

unsigned CGalleryNavigationHistory::GetDisplayStrings(CAtlArray<CAtlString>& out, unsigned& current) const
{
    for (const boost::shared_ptr<HistoryItem>& item : m_items)
        if (item->IsActive())
            out.Add(item->GetDisplayString());
    // The slot number serves as the index of the string because active slots lie without gaps from
    // slot 0; this holds for an out that was empty before the call.
    current = m_position ? m_position - 1 : 0;
    return current;
}

void CGalleryNavigationHistory::Remove(CGalleryObject* node)
{
    if (!node)
        return;
    for (const boost::shared_ptr<HistoryItem>& item : m_items) {
        CGalleryObject* object = item->GetObjectPointer();
        // The ancestry leaves out the object itself, hence the separate test for the node.
        if (object && (object == node || IsInside(object, node)))
            item->ForgetObject();
    }
}
