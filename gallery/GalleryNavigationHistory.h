// The gallery nodes the user has visited (folders, collections, search
// results, online nodes), so that the back button can return to the one
// before. A ring of 50 slots made once; a visited search is remembered by its
// text and run again when the user goes back to it.
#pragma once

#include <boost/shared_ptr.hpp>

#include <cstdint>
#include <vector>

#include "AtlContainers.h"
#include "AtlString.h"

class CGalleryObject;

class CGalleryNavigationHistory
{
public:
    class HistoryItem
    {
    public:
        HistoryItem() = default;
        virtual ~HistoryItem() {}

        // A null node leaves the slot as it is.
        void Activate(CGalleryObject* node);
        void Deactivate();
        bool IsActive() const { return m_active; }
        const CAtlString& GetIdentifier() const { return m_identifier; }
        const CAtlString& GetSearchText() const { return m_searchText; }
        // The search text for the search-results node, the title otherwise.
        CAtlString GetDisplayString() const;
        // The node to show: the remembered one, else the loaded node with the
        // remembered identifier; going back to the search-results node runs
        // its remembered search again. Null for an inactive slot.
        CGalleryObject* GetObject() const;
        CGalleryObject* GetObjectPointer() const { return m_object; }
        // The node is about to be deleted: only its identifier is kept.
        void ForgetObject() { m_object = nullptr; }

    private:
        bool m_active = false;
        CAtlString m_identifier;
        CAtlString m_title;
        CAtlString m_searchText;
        CGalleryObject* m_object = nullptr;
    };

    static constexpr uint32_t Capacity = 50;

    CGalleryNavigationHistory();
    virtual ~CGalleryNavigationHistory() {}

    // Records a visit; a null node is ignored. Visiting the entry just ahead
    // (the one Back stepped to) only moves on to it.
    void Navigate(CGalleryObject* node);
    // The node to show, or null; 0 steps is one step back. The entries after
    // the one returned are gone.
    CGalleryObject* Back(unsigned steps);
    bool CanGoBack() const { return m_position > 1; }
    bool CanGoForward() const;
    void RemoveAll();
    // Appends the display string of every active slot; the current entry's
    // index (also the result).
    unsigned GetDisplayStrings(CAtlArray<CAtlString>& out, unsigned& current) const;
    // The gallery is about to delete the node: entries of it and of anything
    // inside it keep their identifier only, so Back steps over them.
    void Remove(CGalleryObject* node);

    // The slot after the current entry; 0 when empty.
    uint32_t GetPosition() const { return m_position; }
    const HistoryItem& GetItem(uint32_t slot) const { return *m_items[slot]; }

private:
    void Scroll();

    std::vector<boost::shared_ptr<HistoryItem>> m_items;
    uint32_t m_position = 0;
};
