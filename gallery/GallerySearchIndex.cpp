/*
 * Builds, keeps and answers from an inverted word index over a tree of folders. Get hands out a
 * shared index for a list of roots, or null when the caller must walk the tree itself. A build
 * lays out the folders and their items, numbers the distinct words, then sorts them by first
 * letter, each with an ascending list of item positions. FilesWith and GetOrder then read that
 * fixed data, and the sort order is made lazily under its own lock. The kept indexes and pending
 * requests are process-wide state behind one mutex.
 */
#include "GallerySearchIndex.h"

#include "Gallery.h"
#include "GalleryActivity.h"
#include "GalleryFile.h"
#include "GalleryObject.h"

#include <unicode/uchar.h>

#include <algorithm>
#include <clocale>
#include <mutex>
#include <new>
#include <string_view>

namespace {

// The same lower case as the search's comparison of first letters.
uint32_t LowerFirst(const wchar_t* chars, size_t length)
{
    // An empty word gets the key 0, so it sorts before the others and can still be looked up.
    if (!length)
        return 0;
    const wchar_t c = chars[0];
    if (static_cast<char32_t>(c) < 0x80)
        return c >= L'A' && c <= L'Z' ? c - L'A' + L'a' : c;
    return static_cast<uint32_t>(u_tolower(static_cast<UChar32>(c)));
}

// The number of each distinct text (a word, an identifier), in the order
// first met: an open table of the numbers by hash, the texts themselves in
// `distinct`. Made for the many texts of a large collection, without an
// allocation each.
class WordIds
{
public:
    WordIds(std::vector<std::wstring_view>& distinct, size_t expected) : m_distinct(distinct)
    {
        // The size stays a power of two so that a mask can stand for the modulo. For 100 expected
        // words it goes 64, 128, 256 and stops, as 256 is at least 200.
        size_t size = 64;
        while (size < expected * 2)
            size *= 2;
        m_slots.assign(size, kEmpty);
    }
    // The word's number; a word not met before gets the next one.
    uint32_t Find(std::wstring_view word)
    {
        // At least half the slots stay empty, which is what ends the probing below for an unknown
        // word. With 64 slots and 32 words, 33 * 2 = 66 exceeds 64, so the table grows first.
        if ((m_distinct.size() + 1) * 2 > m_slots.size())
            Grow();
        size_t slot = Hash(word) & (m_slots.size() - 1);
        for (;; slot = (slot + 1) & (m_slots.size() - 1)) {
            const uint32_t id = m_slots[slot];
            if (id == kEmpty)
                break;
            if (m_distinct[id] == word)
                return id;
        }
        const uint32_t id = static_cast<uint32_t>(m_distinct.size());
        m_distinct.push_back(word);
        m_slots[slot] = id;
        return id;
    }

private:
    static constexpr uint32_t kEmpty = 0xFFFFFFFFu;
    static size_t Hash(std::wstring_view word)
    {
        uint64_t hash = 14695981039346656037ull;
        for (wchar_t c : word)
            hash = (hash ^ static_cast<uint32_t>(c)) * 1099511628211ull;
        // The mask keeps only the low bits of the hash, so higher bits are folded into them.
        return static_cast<size_t>(hash ^ (hash >> 29));
    }
    void Grow()
    {
        // Only the slots are laid out anew; the numbers already given out stay valid. The texts
        // are known to differ, so none are compared.
        m_slots.assign(m_slots.size() * 2, kEmpty);
        for (uint32_t id = 0; id < m_distinct.size(); ++id) {
            size_t slot = Hash(m_distinct[id]) & (m_slots.size() - 1);
            while (m_slots[slot] != kEmpty)
                slot = (slot + 1) & (m_slots.size() - 1);
            m_slots[slot] = id;
        }
    }

    // Owned by the caller, as are the characters its views point to; both must outlive this table.
    std::vector<std::wstring_view>& m_distinct;
    std::vector<uint32_t> m_slots;
};

// A few indexes stay, for the searches of different folders (the side
// panel's, a wrapper's); more are made again when asked for.
const size_t kKept = 4;

struct Kept {
    std::mutex lock;
    std::vector<std::shared_ptr<const CGallerySearchIndex>> indexes;
    // The roots asked for since the last change that have no index yet.
    uint64_t askedGeneration = 0;
    std::vector<std::vector<CGalleryActivity*>> asked;
};

Kept& kept()
{
    static Kept instance;
    return instance;
}

} // namespace

std::shared_ptr<const CGallerySearchIndex> CGallerySearchIndex::Get(const CAtlArray<CGalleryActivity*>& roots,
                                                                    const WordsOfFile& words)
{
    try {
        const uint64_t generation = CGallery::ContentGeneration();
        std::vector<CGalleryActivity*> wanted(roots.GetData(), roots.GetData() + roots.GetCount());
        // Held until return, through Build as well, so two threads never make the same index
        // twice. The mutex is not recursive: the words callback must not call Get or Drop.
        std::lock_guard<std::mutex> guard(kept().lock);
        std::vector<std::shared_ptr<const CGallerySearchIndex>>& indexes = kept().indexes;
        // A search still holding an outdated index keeps it alive through its own pointer.
        indexes.erase(std::remove_if(indexes.begin(), indexes.end(),
                                     [&](const auto& index) { return index->m_generation != generation; }),
                      indexes.end());
        for (const auto& index : indexes) {
            // The order of the roots counts: the same folders listed differently need another
            // index.
            if (index->m_roots == wanted) {
                index->m_uses.fetch_add(1, std::memory_order_relaxed);
                return index;
            }
        }
        std::vector<std::vector<CGalleryActivity*>>& asked = kept().asked;
        if (kept().askedGeneration != generation) {
            asked.clear();
            kept().askedGeneration = generation;
        }
        const auto before = std::find(asked.begin(), asked.end(), wanted);
        // For unchanged content and the same roots, the first call records the request and returns
        // null, the second builds with one use, and the third finds the index and makes it two.
        if (before == asked.end()) {
            if (asked.size() >= kKept)
                asked.erase(asked.begin());
            asked.push_back(std::move(wanted));
            return nullptr;
        }
        // Removed before the build, so if memory runs out there, the next call counts as a first
        // request again.
        asked.erase(before);
        auto made = std::make_shared<CGallerySearchIndex>();
        // The generation read before the tree is: a change while it is read
        // leaves the index out of date at once.
        made->m_generation = generation;
        made->m_roots = std::move(wanted);
        made->Build(roots, words);
        made->m_uses = 1;
        // The index made longest ago goes, however recently it was used, since a hit does not move
        // it.
        if (indexes.size() >= kKept)
            indexes.erase(indexes.begin());
        indexes.push_back(made);
        return made;
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

void CGallerySearchIndex::Drop()
{
    std::lock_guard<std::mutex> guard(kept().lock);
    kept().indexes.clear();
    kept().asked.clear();
}

void CGallerySearchIndex::AddFolder(CGalleryActivity* activity)
{
    if (!activity)
        return;
    const size_t at = m_folders.size();
    m_folders.push_back({activity, static_cast<uint32_t>(m_files.size()), 0});
    const CGalleryFileCollection* files = activity->GetFiles();
    for (uint32_t f = 0; files && f < files->GetCount(); ++f)
        if (CGalleryFile* file = files->GetAt(f))
            m_files.push_back(file);
    // The range is closed before the sub-folders add their items. A folder with 3 items and a
    // child with 2 gives [0, 3) and [3, 5).
    m_folders[at].end = static_cast<uint32_t>(m_files.size());
    const CGalleryActivityCollection* children = activity->GetActivities();
    for (uint32_t c = 0; children && c < children->GetCount(); ++c)
        AddFolder(children->GetAt(c));
}

void CGallerySearchIndex::Build(const CAtlArray<CGalleryActivity*>& roots, const WordsOfFile& words)
{
    for (size_t i = 0; i < roots.GetCount(); ++i)
        AddFolder(roots[i]);
    // The words are read where the items keep them, unchanged while the
    // index is made; each distinct word gets its list of items.
    std::vector<std::wstring_view> distinct;
    WordIds ids(distinct, m_files.size() * 2);
    // Each word of each item as (word, item), items ascending; an item's
    // repeated word once.
    std::vector<std::pair<uint32_t, uint32_t>> pairs;
    pairs.reserve(m_files.size() * 4);
    std::vector<uint32_t> counts;
    std::vector<Word> found;
    for (uint32_t i = 0; i < m_files.size(); ++i) {
        found.clear();
        words(*m_files[i], found);
        const size_t itemStart = pairs.size();
        for (const Word& word : found) {
            const std::wstring_view text(word.chars, static_cast<size_t>(word.length));
            const size_t known = distinct.size();
            const uint32_t id = ids.Find(text);
            // A grown list means the word is new, and its number is then the index of the counter
            // added here.
            if (distinct.size() != known)
                counts.push_back(0);
            bool repeated = false;
            for (size_t p = itemStart; p < pairs.size() && !repeated; ++p)
                repeated = pairs[p].first == id;
            if (repeated)
                continue;
            pairs.emplace_back(id, i);
            ++counts[id];
        }
    }
    // Each word's items back to back, in the order of the items.
    std::vector<uint32_t> starts(distinct.size() + 1, 0);
    // Running sums: counts 2, 1, 3 give starts 0, 2, 3, 6, so word 1 owns items[2, 3).
    for (size_t id = 0; id < distinct.size(); ++id)
        starts[id + 1] = starts[id] + counts[id];
    std::vector<uint32_t> items(pairs.size());
    std::vector<uint32_t> filled(starts.begin(), starts.end() - 1);
    // The pairs come in ascending item order, so each word's list is ascending too; FilesWith
    // relies on that.
    for (const auto& pair : pairs)
        items[filled[pair.first]++] = pair.second;
    std::vector<uint32_t> order(distinct.size());
    for (uint32_t i = 0; i < order.size(); ++i)
        order[i] = i;
    std::vector<uint32_t> firsts(distinct.size());
    for (uint32_t i = 0; i < distinct.size(); ++i)
        firsts[i] = LowerFirst(distinct[i].data(), distinct[i].size());
    // The first letter must be the leading key, as FilesWith finds its range by binary search on
    // it.
    std::sort(order.begin(), order.end(), [&](uint32_t a, uint32_t b) {
        return firsts[a] != firsts[b] ? firsts[a] < firsts[b] : distinct[a] < distinct[b];
    });
    m_entries.reserve(order.size());
    for (uint32_t id : order) {
        // Offsets are stored, not pointers, because both buffers may move while they grow. The
        // characters are copied, so the index no longer needs the items' own words.
        Entry entry;
        entry.first = firsts[id];
        entry.chars = static_cast<uint32_t>(m_chars.size());
        entry.length = static_cast<uint32_t>(distinct[id].size());
        entry.postings = static_cast<uint32_t>(m_postings.size());
        entry.count = counts[id];
        m_chars.append(distinct[id]);
        m_postings.insert(m_postings.end(), items.begin() + starts[id], items.begin() + starts[id + 1]);
        m_entries.push_back(entry);
    }
}

void CGallerySearchIndex::FilesWith(uint32_t first, const WordPasses& passes, std::vector<uint32_t>& out) const
{
    out.clear();
    const auto begin = std::lower_bound(m_entries.begin(), m_entries.end(), first,
                                        [](const Entry& entry, uint32_t key) { return entry.first < key; });
    const auto end = std::upper_bound(begin, m_entries.end(), first,
                                      [](uint32_t key, const Entry& entry) { return key < entry.first; });
    size_t lists = 0;
    for (auto entry = begin; entry != end; ++entry) {
        // The characters are not zero-terminated, as the next word follows directly; the test must
        // go by the length.
        if (!passes(m_chars.data() + entry->chars, static_cast<int>(entry->length)))
            continue;
        out.insert(out.end(), m_postings.begin() + entry->postings,
                   m_postings.begin() + entry->postings + entry->count);
        ++lists;
    }
    // Several words of one item may pass: each item once, in order.
    if (lists > 1) {
        std::sort(out.begin(), out.end());
        out.erase(std::unique(out.begin(), out.end()), out.end());
    }
}

namespace {

// What the order of objects depends on besides the objects themselves.
std::string CurrentSetting()
{
    const CAtlString language = CGallery::GetCurrentLanguage();
    std::string setting(CAtlStringA(language).GetString());
    for (int category : {LC_COLLATE, LC_CTYPE}) {
        // A null locale only asks for the name. The result is copied at once, since a later call
        // may overwrite it.
        const char* name = std::setlocale(category, nullptr);
        setting += '\n';
        setting += name ? name : "";
    }
    return setting;
}

} // namespace

std::shared_ptr<const CGallerySearchIndex::Order> CGallerySearchIndex::GetOrder() const
{
    try {
        const std::string setting = CurrentSetting();
        std::lock_guard<std::mutex> guard(m_orderLock);
        // Only the order for the latest setting is kept; a change of language or locale makes a
        // new one, while earlier callers keep theirs.
        if (m_order && m_order->setting == setting)
            return m_order;
        // The folders first, then the items: a position below the folder
        // count is a folder's.
        CAtlArray<CGalleryObject*> objects;
        objects.SetCount(m_folders.size() + m_files.size());
        for (size_t i = 0; i < m_folders.size(); ++i)
            objects[i] = m_folders[i].activity;
        for (size_t i = 0; i < m_files.size(); ++i)
            objects[m_folders.size() + i] = m_files[i];
        std::vector<uint32_t> from;
        CGalleryObject::Sort(objects, &from);
        // Turns the sorted list round: from[i] is the old position of the object now at i. With
        // from 2, 0, 1 the places become 1, 2, 0. Objects failing the test below stay Unplaced.
        std::vector<uint32_t> places(objects.GetCount(), Order::Unplaced);
        for (uint32_t i = 0; i < from.size(); ++i)
            if (objects[i]->IsManifestObjectModelType() && objects[i]->GetMetadata())
                places[from[i]] = i;
        std::vector<std::wstring_view> identifiers;
        WordIds identities(identifiers, objects.GetCount());
        const auto identity = [&](const CGalleryObject* object) {
            const wchar_t* identifier = object->GetIdentifier();
            // A missing identifier counts as an empty one, so all such objects share a number.
            return identities.Find(identifier ? std::wstring_view(identifier) : std::wstring_view());
        };
        auto order = std::make_shared<Order>();
        order->setting = setting;
        order->folderPlaces.assign(places.begin(), places.begin() + m_folders.size());
        order->filePlaces.assign(places.begin() + m_folders.size(), places.end());
        for (const Folder& folder : m_folders)
            order->folderIdentities.push_back(identity(folder.activity));
        for (CGalleryFile* file : m_files)
            order->fileIdentities.push_back(identity(file));
        // Published only once complete, so running out of memory earlier leaves the previous order
        // in place.
        m_order = order;
        return m_order;
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}
