// A word index of the folders a search covers: each folder in the order the
// search visits it with the range of its items, and for every word of the
// items' titles and keywords the items that hold it. It narrows a search to
// the items that can pass every word; the search's own match decides.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "AtlContainers.h"

class CGalleryActivity;
class CGalleryFile;
class CGalleryObject;

class CGallerySearchIndex
{
public:
    struct Word {
        const wchar_t* chars;
        int length;
    };
    // Appends the canonical words of an item's titles and keywords.
    typedef std::function<void(const CGalleryFile& file, std::vector<Word>& out)> WordsOfFile;
    // Whether a word of an item passes the search word being looked up.
    typedef std::function<bool(const wchar_t* chars, int length)> WordPasses;

    // A folder as the search visits it: its items are Files()[begin, end).
    struct Folder {
        CGalleryActivity* activity;
        uint32_t begin;
        uint32_t end;
    };

    // The index of the folders below and including the roots, kept from an
    // earlier call while the gallery's content is unchanged (its generation
    // is the same) and the roots are the same; else made afresh, but only
    // when the same roots were asked for since the last change: making it
    // costs several walks over every item, so the first search after a
    // change walks (null). Null too when memory runs out.
    static std::shared_ptr<const CGallerySearchIndex> Get(const CAtlArray<CGalleryActivity*>& roots,
                                                          const WordsOfFile& words);
    // Forgets every index kept.
    static void Drop();

    // Folders first to last: a folder, its sub-folders after it, as the
    // search walks them (the same folder may come more than once).
    const std::vector<Folder>& Folders() const { return m_folders; }
    const std::vector<CGalleryFile*>& Files() const { return m_files; }
    // The positions in Files(), ascending, of the items holding a word that
    // passes; only words whose first character in lower case is `first`
    // are tried (a word whose first letter differs never passes).
    void FilesWith(uint32_t first, const WordPasses& passes, std::vector<uint32_t>& out) const;

    // The place of each item and folder of the index in the order of
    // CGalleryObject::CompareObjects, in the language and locale named by
    // the setting (the order reads the titles in the current language and
    // compares them by the locale), and a number the objects of equal
    // identifiers share; by position in Files() and in Folders().
    struct Order {
        static constexpr uint32_t Unplaced = 0xFFFFFFFFu; // without metadata: all alike
        std::string setting;
        std::vector<uint32_t> filePlaces, fileIdentities;
        std::vector<uint32_t> folderPlaces, folderIdentities;
    };
    // Made when first asked for in the current setting; null when memory
    // runs out.
    std::shared_ptr<const Order> GetOrder() const;
    // How many searches Get gave this index to.
    uint32_t GetUses() const { return m_uses.load(std::memory_order_relaxed); }

private:
    struct Entry {
        uint32_t first;    // first character in lower case, 0 for an empty word
        uint32_t chars;    // where its characters begin in m_chars
        uint32_t length;
        uint32_t postings; // where its items begin in m_postings
        uint32_t count;
    };

    void Build(const CAtlArray<CGalleryActivity*>& roots, const WordsOfFile& words);
    void AddFolder(CGalleryActivity* activity);

    uint64_t m_generation = 0;
    std::vector<CGalleryActivity*> m_roots;
    std::vector<Folder> m_folders;
    std::vector<CGalleryFile*> m_files;
    std::vector<Entry> m_entries; // by first character, then by characters
    std::wstring m_chars;
    std::vector<uint32_t> m_postings;

    mutable std::atomic<uint32_t> m_uses{0};
    mutable std::mutex m_orderLock;
    mutable std::shared_ptr<const Order> m_order;
};
