// The common head of every gallery node: its metadata and its kind. Every
// kind of node starts with it, so a pointer to any node is a pointer to its
// CGalleryObject, and what a view asks of any node (identifier, titles,
// permitted actions, owning manifest, containers, listing order) is
// answered here by kind.
#pragma once

#include <atomic>
#include <cstdint>
#include <new>
#include <vector>

#include "AtlContainers.h"
#include "AtlString.h"
#include "GalleryMemory.h"
#include "WinTypes.h"

class CGalleryMetadata;
class CGalleryLanguageStringCollection;

enum eGalleryObjectType {
    GOT_None = 0,
    GOT_File = 1,
    GOT_Activity = 2,
    GOT_Organization = 3,
    GOT_Manifest = 4,
    GOT_SearchResults = 5,
    GOT_OldFoliosetContent = 6,
    GOT_Repository = 8,
    GOT_OnlineResources = 9,
    GOT_DisconnectedManifest = 10,
    GOT_DisconnectedActivity = 11,
    GOT_ThemeVirtualFolder = 12,
    GOT_OnlineMarketplace = 14,
    GOT_WebSite = 15
};

// Bits of an object's action set. Only these two are read by the rest of
// the program; the others travel in the sets as they are.
enum eGalleryAction : uint32_t {
    GA_None = 0,
    // A drop target: content may be added to it.
    GA_AddContent = 0x0004,
    // Its name, titles and keywords may be edited.
    GA_Edit = 0x4000
};

class CGalleryObject
{
public:
    // A bare object of that kind owning the metadata; E_INVALIDARG for a
    // null or occupied out-pointer.
    static HRESULT CreateInstance(eGalleryObjectType kind, CGalleryMetadata* metadata, CGalleryObject** out);
    static HRESULT CreateInstance(CGalleryObject** out);
    // Deletes the metadata and the object (unless it lies in a loaded image)
    // and clears the caller's pointer.
    static void DeleteInstance(CGalleryObject** object);

    eGalleryObjectType GetType() const { return static_cast<eGalleryObjectType>(m_type); }
    void SetType(eGalleryObjectType kind) { m_type = kind; }
    CGalleryMetadata* GetMetadata() const { return m_pMetadata; }
    // Ownership passes to the object.
    void SetMetadata(CGalleryMetadata* metadata);
    // Item files, activities, organizations and manifests, connected or
    // not: the kinds with meaningful metadata.
    bool IsManifestObjectModelType() const;

    // The metadata's identifier; the empty string without metadata.
    const wchar_t* GetIdentifier() const;
    // The title in the current language; the empty string without one.
    const wchar_t* GetTitle() const;
    // The title a view shows: fixed names for the fixed folders, the
    // folder name of a manifest, "Untitled" for an activity or organization
    // without a title.
    CAtlString GetDisplayTitle() const;
    // The titles whose string in the current language is the display title
    // when that string is not empty; null when the display title comes from
    // elsewhere (a fixed name, a path).
    const CGalleryLanguageStringCollection* GetDisplayTitleStrings() const;
    // The manifest that holds the object (a manifest itself); null for other
    // kinds or when a link is missing.
    CGalleryObject* GetManifest() const;
    uint32_t GetActions() const;
    // Whether every bit of the action is granted now; an activity only
    // while its manifest's file exists.
    bool GetAction(eGalleryAction action) const;

    // The gallery's one listing order: -1, 0 or 1; null last, objects
    // without metadata after those with, then by sort key, creation time,
    // identifier and address.
    static int CompareObjects(const CGalleryObject* a, const CGalleryObject* b);
    // Drops nulls, sorts, and removes each entry whose identifier equals its
    // predecessor's. S_OK, S_FALSE when nothing is left, E_ABORT when
    // *cancel was set (then all entries stay, in any order). cancel may be
    // null; another thread may set it at any time.
    static HRESULT SortRemoveDuplicates(CAtlArray<CGalleryObject*>& objects, const std::atomic<bool>* cancel);
    // Sorts by CompareObjects; none may be null. `from`, when given, gets
    // for each place the position the object held before.
    static void Sort(CAtlArray<CGalleryObject*>& objects, std::vector<uint32_t>* from = nullptr);
    // Appends the containers of the object, nearest first.
    static void GetAncestry(const CGalleryObject* object, CAtlArray<CGalleryObject*>& out);

protected:
    // How every kind of node is made: zeroed, then Initialize; a failed
    // Initialize is finalized and leaves no object. The kind befriends
    // CGalleryObject.
    template <class Node>
    static HRESULT CreateNode(Node** out)
    {
        if (!out || *out)
            return E_INVALIDARG;
        Node* node = new (std::nothrow) Node;
        if (!node)
            return E_OUTOFMEMORY;
        const HRESULT made = node->Initialize();
        if (FAILED(made)) {
            node->Finalize();
            delete node;
            *out = nullptr;
            return made;
        }
        *out = node;
        return S_OK;
    }
    // Finalize, then free the record unless it lies in a loaded image.
    template <class Node>
    static void DeleteNode(Node** node)
    {
        if (!node || !*node)
            return;
        (*node)->Finalize();
        if (!CGalleryMemory::IsManagedMemory(*node))
            delete *node;
        *node = nullptr;
    }

    CGalleryObject() = default;
    explicit CGalleryObject(eGalleryObjectType kind) : m_type(kind) {}
    ~CGalleryObject() = default;
    CGalleryObject(const CGalleryObject&) = delete;
    CGalleryObject& operator=(const CGalleryObject&) = delete;

    CGalleryMetadata* m_pMetadata = nullptr;
    int32_t m_type = GOT_None;
};
