/*
 * Works out a gallery node's titles, manifest, allowed actions, ancestors and place in the sort
 * order from its type and metadata. Many methods switch on m_type and cast to the derived class
 * without a check, so the type has to match the real class wherever such a cast is made. Sorting
 * first reads what the order needs into SortEntry records, sorts pointers to these and then writes
 * the objects back, so the objects and their metadata must stay unchanged meanwhile.
 * CompareEntries and CompareObjects express the same order twice and have to be changed together.
 */
#include "GalleryObject.h"

#include "Gallery.h"
#include "GalleryActivity.h"
#include "GalleryDisplayResources.h"
#include "GalleryFile.h"
#include "GalleryLanguageStringCollection.h"
#include "GalleryManifest.h"
#include "GalleryMetadata.h"
#include "GalleryOrganization.h"
#include "GalleryRepository.h"
#include "GallerySearchResults.h"
#include "GalleryState.h"
#include "GalleryWebSite.h"

#include <cwchar>
#include <cwctype>
#include <functional>
#include <new>
#include <string>
#include <utility>
#include <vector>

namespace {

// Action sets by kind and standing.
const uint32_t kFileActions = 0x1209;
const uint32_t kMyContentFileActions = 0x1009;
const uint32_t kWritableFileActions = 0x6122;
const uint32_t kMyContentActivityActions = 0x3644;
const uint32_t kReadOnlyActivityActions = 0x1240;
const uint32_t kActivityActions = 0x774E;
const uint32_t kMyContentOrganizationActions = 0x3444;
const uint32_t kReadOnlyOrganizationActions = 0x1040;
const uint32_t kOrganizationActions = 0x754E;

// Ranges of at least this many elements choose their pivot from three.
const int64_t kMedianOfThreeFrom = 9;

CAtlString DisplayString(eGalleryString id)
{
    return CGalleryDisplayResources::GetInstalledString(id);
}

const CGalleryActivity* AsActivity(const CGalleryObject* object)
{
    return static_cast<const CGalleryActivity*>(object);
}

bool IsMyContentActivity(const CGalleryActivity* activity)
{
    const CGalleryOrganization* organization = activity->GetOrganization();
    // Without the null test, an activity with no organization would match when there is no
    // personal organization either. Activities below the top level do not count.
    return organization && organization == CGallery::GetMyContentOrganization() && !activity->GetParent();
}

// The title in the current language, when the object's title collection
// holds a string.
bool MetadataTitle(const CGalleryObject* object, CAtlString& title)
{
    const CGalleryMetadata* metadata = object->GetMetadata();
    const CGalleryLanguageStringCollection* titles = metadata ? metadata->GetTitle() : nullptr;
    // On false the title is left untouched, so the caller can fall back to another one.
    if (!titles || titles->GetCount() == 0)
        return false;
    title = titles->GetString(nullptr);
    return true;
}

bool Cancelled(const std::atomic<bool>* cancel)
{
    return cancel && cancel->load(std::memory_order_relaxed);
}

// The sort key of an object counted as having metadata: its sort override
// when there is one, else its title.
const wchar_t* SortKey(const CGalleryObject* object)
{
    const wchar_t* override = object->GetMetadata()->GetSortOverride();
    return CGallery::IsEmptyString(override) ? object->GetTitle() : override;
}

bool CountsMetadata(const CGalleryObject* object)
{
    return object->IsManifestObjectModelType() && object->GetMetadata();
}

int Sign(int value)
{
    // The C library's string comparisons promise only the sign of their result; this narrows it to
    // -1, 0 or 1.
    return value < 0 ? -1 : (value > 0 ? 1 : 0);
}

// What the order of objects reads of each one, read once before a sort:
// the sort key costs a language lookup and its lower-case copy an
// allocation, which the many comparisons of a large sort would repeat. The
// lower-case copies of all keys lie back to back in one buffer.
struct SortEntry {
    CGalleryObject* object = nullptr;
    // When false, the fields below keep their defaults, and CompareEntries returns before it reads
    // them.
    bool counts = false;
    bool emptyKey = true;
    const wchar_t* key = nullptr;
    // An offset rather than a pointer, because the buffer can move in memory while later keys are
    // appended.
    size_t lowered = 0; // where the lower-case key begins in the buffer
    uint32_t created = 0;
    const wchar_t* identifier = nullptr;
};

// The sort key as SortKey gives it, the title in the language given, which
// is the current one.
const wchar_t* SortKeyIn(const CGalleryObject* object, const wchar_t* language)
{
    const CGalleryMetadata* metadata = object->GetMetadata();
    const wchar_t* override = metadata->GetSortOverride();
    if (!CGallery::IsEmptyString(override))
        return override;
    const CGalleryLanguageStringCollection* titles = metadata->GetTitle();
    return titles ? titles->GetString(language) : CGallery::EmptyString;
}

// The lower case of each ASCII character in the current locale, looked up
// once for a sort rather than for every character of every key.
struct AsciiLowerCase {
    wchar_t map[0x80];
    AsciiLowerCase()
    {
        for (int c = 0; c < 0x80; ++c)
            map[c] = static_cast<wchar_t>(std::towlower(static_cast<wint_t>(c)));
    }
    wchar_t operator()(wchar_t c) const
    {
        // Where wchar_t is signed, the cast turns a negative character into a very large number,
        // so it goes to towlower instead of indexing before the map.
        return static_cast<unsigned long>(c) < 0x80 ? map[c] : static_cast<wchar_t>(std::towlower(static_cast<wint_t>(c)));
    }
};

SortEntry MakeSortEntry(CGalleryObject* object, const wchar_t* language, const AsciiLowerCase& lower,
                        std::vector<wchar_t>& lowered)
{
    SortEntry entry;
    entry.object = object;
    entry.counts = CountsMetadata(object);
    if (!entry.counts)
        return entry;
    entry.key = SortKeyIn(object, language);
    entry.emptyKey = CGallery::IsEmptyString(entry.key);
    if (!entry.emptyKey) {
        entry.lowered = lowered.size();
        for (const wchar_t* c = entry.key; *c; ++c)
            lowered.push_back(lower(*c));
        // The terminator ends the string that wcscoll reads. With the keys "Cat" and "Dog", the
        // first begins at 0 and the second at 4.
        lowered.push_back(L'\0');
    }
    entry.created = object->GetMetadata()->GetCreationDateTime();
    entry.identifier = object->GetIdentifier();
    return entry;
}

// The same answer as CGalleryObject::CompareObjects for the two objects,
// from what was read of them.
int CompareEntries(const SortEntry& a, const SortEntry& b, const wchar_t* lowered)
{
    if (a.object == b.object)
        return 0;
    // Objects that do not count come after those that do and tie with one another, so the order
    // among them is not defined.
    if (!a.counts || !b.counts)
        return a.counts == b.counts ? 0 : (a.counts ? -1 : 1);
    // CGallery::CompareStrings: empty keys last, then the collation of the
    // lower-case keys, then the keys themselves.
    int keys = 0;
    if (a.emptyKey || b.emptyKey) {
        keys = a.emptyKey == b.emptyKey ? 0 : (a.emptyKey ? 1 : -1);
    } else {
        keys = std::wcscoll(lowered + a.lowered, lowered + b.lowered);
        // Keys such as "cats" and "Cats" are the same in lower case; the exact comparison
        // separates them, so that the result does not hang on the order of the input.
        if (keys == 0)
            keys = std::wcscmp(a.key, b.key);
    }
    if (keys != 0)
        return Sign(keys);
    if (a.created != b.created)
        return a.created < b.created ? -1 : 1;
    const int identifiers = std::wcscmp(a.identifier, b.identifier);
    if (identifiers != 0)
        return Sign(identifiers);
    // The address is the last resort for two objects alike in all else. std::less orders unrelated
    // pointers consistently, which a plain < does not promise.
    return std::less<const CGalleryObject*>()(a.object, b.object) ? -1 : 1;
}

typedef std::vector<const SortEntry*> SortList;

// A quicksort in place that stops within one comparison once the flag is
// set. The pivot is the median of the first, middle and last elements of
// ranges of nine or more, else the middle one; the smaller side is sorted
// by recursion and the larger one by the loop, so that the stack stays
// shallow even for a list that is sorted already.
void SortRange(SortList& a, int64_t lo, int64_t hi, const wchar_t* lowered, const std::atomic<bool>* cancel)
{
    auto less = [lowered](const SortEntry* x, const SortEntry* y) { return CompareEntries(*x, *y, lowered) < 0; };
    // Empty ranges end here as well: hi is -1 for an empty list, and store - 1 can fall below lo,
    // which is why the bounds are signed.
    while (lo < hi) {
        const int64_t mid = lo + (hi - lo) / 2;
        int64_t pivot = mid;
        if (hi - lo + 1 >= kMedianOfThreeFrom) {
            const bool firstBeforeMiddle = less(a[lo], a[mid]);
            const bool middleBeforeLast = less(a[mid], a[hi]);
            const bool firstBeforeLast = less(a[lo], a[hi]);
            // Equal answers mean that the middle element lies between the other two. For first 5,
            // middle 9 and last 2 the answers are true, false and false: the first two differ, the
            // last two agree, so the first element, 5, is the median.
            if (firstBeforeMiddle == middleBeforeLast)
                pivot = mid;
            else if (firstBeforeLast == middleBeforeLast)
                pivot = lo;
            else
                pivot = hi;
        }
        // The pivot waits at hi while the loop gathers the elements not greater than it at the
        // front; store is the next place to fill there.
        std::swap(a[pivot], a[hi]);
        int64_t store = lo;
        bool cancelled = false;
        for (int64_t j = lo; j < hi; ++j) {
            if (Cancelled(cancel)) {
                cancelled = true;
                break;
            }
            if (CompareEntries(*a[j], *a[hi], lowered) <= 0)
                std::swap(a[j], a[store++]);
        }
        // Done before the cancelled test, though the order no longer matters then. Elements are
        // only ever swapped, so a cancelled sort still holds every entry, in an unfinished order.
        std::swap(a[store], a[hi]);
        if (cancelled)
            return;
        // With lo 0, hi 9 and store 2, the left side has two elements and the right side seven:
        // the left is sorted by the call and the loop goes on with 3 to 9. As the call gets at
        // most half of the range, a million entries nest only about 20 deep.
        if (store - lo < hi - store) {
            SortRange(a, lo, store - 1, lowered, cancel);
            lo = store + 1;
        } else {
            SortRange(a, store + 1, hi, lowered, cancel);
            hi = store - 1;
        }
        // The recursive call does not report that it was cancelled, so the flag is read again
        // before the other side is started.
        if (Cancelled(cancel))
            return;
    }
}

// Sorts the objects (none null) by CGalleryObject::CompareObjects.
void SortObjects(CAtlArray<CGalleryObject*>& objects, const std::atomic<bool>* cancel,
                 std::vector<uint32_t>* from = nullptr)
{
    // The local copy keeps the language's text alive while the keys are read, and saves asking for
    // it once per object.
    const CAtlString language = CGallery::GetCurrentLanguage();
    const AsciiLowerCase lower;
    std::vector<wchar_t> lowered;
    std::vector<SortEntry> entries;
    entries.reserve(objects.GetCount());
    for (size_t i = 0; i < objects.GetCount(); ++i)
        entries.push_back(MakeSortEntry(objects[i], language, lower, lowered));
    SortList order;
    order.reserve(entries.size());
    // The list points into entries, so entries must not grow or be reordered from here on.
    for (const SortEntry& entry : entries)
        order.push_back(&entry);
    SortRange(order, 0, static_cast<int64_t>(order.size()) - 1, lowered.data(), cancel);
    // The objects are taken from the entries, so overwriting the array in place loses none of
    // them. This also runs after a cancelled sort.
    for (size_t i = 0; i < order.size(); ++i)
        objects[i] = order[i]->object;
    if (from) {
        from->resize(order.size());
        // The entries kept the original order, so the distance from the first one is the old
        // index. Objects C, A, B sorted to A, B, C give 1, 2, 0.
        for (size_t i = 0; i < order.size(); ++i)
            (*from)[i] = static_cast<uint32_t>(order[i] - entries.data());
    }
}

} // namespace

// --- Making and destroying -------------------------------------------------

HRESULT CGalleryObject::CreateInstance(eGalleryObjectType kind, CGalleryMetadata* metadata, CGalleryObject** out)
{
    // The target must be null on entry, so that an object already held there is not overwritten
    // and lost.
    if (!out || *out)
        return E_INVALIDARG;
    CGalleryObject* object = new (std::nothrow) CGalleryObject(kind);
    if (!object)
        return E_OUTOFMEMORY;
    // From here on the object owns the metadata, and DeleteInstance deletes both. When creation
    // fails, the metadata remains the caller's.
    object->m_pMetadata = metadata;
    *out = object;
    return S_OK;
}

HRESULT CGalleryObject::CreateInstance(CGalleryObject** out)
{
    return CreateInstance(GOT_None, nullptr, out);
}

void CGalleryObject::SetMetadata(CGalleryMetadata* metadata)
{
    // Metadata held before is not deleted here, only replaced.
    m_pMetadata = metadata;
    CGallery::ContentChanged();
}

void CGalleryObject::DeleteInstance(CGalleryObject** object)
{
    if (!object || !*object)
        return;
    // The metadata goes in either case, but an object in managed memory is not deleted itself. The
    // caller's pointer is cleared both ways, so a second call does nothing.
    CGalleryMetadata::DeleteInstance(&(*object)->m_pMetadata);
    if (!CGallery::IsManagedMemory(*object))
        delete *object;
    *object = nullptr;
}

bool CGalleryObject::IsManifestObjectModelType() const
{
    static const bool kModelKinds[] = {true, true, true, true, false, false, false, false, false, true, true};
    // The table is indexed by type number less one: type 4 reads entry 3, true, and type 5 reads
    // entry 4, false. The range test comes first, so that no other value reads outside the table.
    // Renumbering the types means changing the table too.
    return m_type >= 1 && m_type <= 11 && kModelKinds[m_type - 1];
}

// --- Identifier and titles -------------------------------------------------

const wchar_t* CGalleryObject::GetIdentifier() const
{
    // An object without metadata still yields a string, so the result can be handed to wcscmp.
    return m_pMetadata ? m_pMetadata->GetIdentifier() : CGallery::EmptyString;
}

const wchar_t* CGalleryObject::GetTitle() const
{
    const CGalleryLanguageStringCollection* titles = m_pMetadata ? m_pMetadata->GetTitle() : nullptr;
    return titles ? titles->GetString(nullptr) : CGallery::EmptyString;
}

const CGalleryLanguageStringCollection* CGalleryObject::GetDisplayTitleStrings() const
{
    // Gives the strings only where GetDisplayTitle takes its title from the metadata. Null stands
    // for a title that comes from elsewhere, such as a resource string or a directory name, so the
    // two switches have to agree.
    switch (m_type) {
    case GOT_Activity:
    case GOT_DisconnectedActivity:
        if (IsMyContentActivity(AsActivity(this)) || std::wcscmp(GetIdentifier(), ESSENTIALS_ACTIVITY_IDENTIFIER) == 0)
            return nullptr;
        break;
    case GOT_WebSite:
    case GOT_File:
    case GOT_Organization:
        break;
    default:
        return nullptr;
    }
    const CGalleryLanguageStringCollection* titles = m_pMetadata ? m_pMetadata->GetTitle() : nullptr;
    // An empty collection counts as none, since GetDisplayTitle then uses its fallback title or
    // leaves the title empty.
    return titles && titles->GetCount() ? titles : nullptr;
}

CAtlString CGalleryObject::GetDisplayTitle() const
{
    CAtlString title;
    switch (m_type) {
    case GOT_Activity:
    case GOT_DisconnectedActivity:
        if (IsMyContentActivity(AsActivity(this)))
            title = DisplayString(GS_MY_CONTENT);
        else if (std::wcscmp(GetIdentifier(), ESSENTIALS_ACTIVITY_IDENTIFIER) == 0)
            title = DisplayString(GS_ESSENTIALS);
        else
            MetadataTitle(this, title);
        break;
    case GOT_Manifest:
    case GOT_DisconnectedManifest:
        // A manifest is shown under the name of the directory that holds its XML file; its
        // metadata is not consulted.
        title = COrvelFilePath(CAtlString(static_cast<const CGalleryManifest*>(this)->GetXmlPath()))
                    .GetDirectoryPath()
                    .GetLastDirectoryName();
        break;
    case GOT_ThemeVirtualFolder:
        title = DisplayString(GS_BACKGROUNDS_AND_THEMES);
        break;
    case GOT_Repository:
        title = static_cast<const CGalleryRepository*>(this)->GetDirectoryPath().GetLastDirectoryName();
        break;
    case GOT_WebSite:
        // The web site's own title is used only when the metadata holds no title string.
        if (!MetadataTitle(this, title))
            title = static_cast<const CGalleryWebSite*>(this)->GetTitle();
        break;
    case GOT_File:
    case GOT_Organization:
        MetadataTitle(this, title);
        break;
    default:
        break;
    }
    // Only these two kinds get the substitute title; files and disconnected activities can come
    // back with an empty one.
    if (CGallery::IsEmptyString(title) && (m_type == GOT_Activity || m_type == GOT_Organization))
        title = DisplayString(GS_UNTITLED);
    return title;
}

// --- Manifest and actions --------------------------------------------------

CGalleryObject* CGalleryObject::GetManifest() const
{
    switch (m_type) {
    case GOT_File:
        return static_cast<const CGalleryFile*>(this)->GetManifest();
    case GOT_Activity:
    case GOT_DisconnectedActivity:
        return AsActivity(this)->GetManifest();
    case GOT_Organization:
        return static_cast<const CGalleryOrganization*>(this)->GetManifest();
    case GOT_Manifest:
    case GOT_DisconnectedManifest:
        // The method is const but hands out a pointer that can be written through, hence the cast
        // for the manifest itself.
        return const_cast<CGalleryObject*>(this);
    default:
        return nullptr;
    }
}

uint32_t CGalleryObject::GetActions() const
{
    switch (m_type) {
    case GOT_File: {
        const CGalleryFile* file = static_cast<const CGalleryFile*>(this);
        const CGalleryOrganization* organization = file->GetOrganization();
        const bool myContent = organization && organization == CGallery::GetMyContentOrganization();
        // The writable actions are added to either basic set: 0x1209 with 0x6122 makes 0x732B, and
        // for personal content 0x1009 makes 0x712B.
        return (myContent ? kMyContentFileActions : kFileActions) |
               (file->GetOrganizationReadOnly() ? 0 : kWritableFileActions);
    }
    case GOT_Activity: {
        const CGalleryActivity* activity = AsActivity(this);
        // Asked first, so the top personal activity gets its own set whether or not its
        // organization is read-only.
        if (IsMyContentActivity(activity))
            return kMyContentActivityActions;
        return activity->GetOrganizationReadOnly() ? kReadOnlyActivityActions : kActivityActions;
    }
    case GOT_Organization: {
        const CGalleryOrganization* organization = static_cast<const CGalleryOrganization*>(this);
        // As with activities, the personal organization is answered before the read-only flag is
        // looked at.
        if (organization == CGallery::GetMyContentOrganization())
            return kMyContentOrganizationActions;
        return organization->GetReadOnly() ? kReadOnlyOrganizationActions : kOrganizationActions;
    }
    case GOT_Manifest:
        return static_cast<const CGalleryManifest*>(this)->GetActions();
    case GOT_SearchResults:
        // The same for every results object, so a bare node of the kind
        // answers it too.
        return CGallerySearchResults::Actions;
    default:
        return 0;
    }
}

bool CGalleryObject::GetAction(eGalleryAction action) const
{
    uint32_t granted = 0;
    switch (m_type) {
    case GOT_File:
    case GOT_Organization:
    case GOT_Manifest:
        granted = GetActions();
        break;
    case GOT_Activity: {
        const CGalleryManifest* manifest = AsActivity(this)->GetManifest();
        // An activity is granted nothing once its manifest's file is gone from disk. The file is
        // looked for on every call, which makes this dearer than GetActions.
        if (manifest && COrvelFilePath(CAtlString(manifest->GetXmlPath())).FileExists())
            granted = GetActions();
        break;
    }
    default:
        break;
    }
    // Every bit of the action has to be granted, not just one: with 0x1240 granted, 0x0240 passes
    // and 0x0140 fails. Kinds not handled above have 0 granted.
    return (granted & action) == action;
}

// --- Order -----------------------------------------------------------------

int CGalleryObject::CompareObjects(const CGalleryObject* a, const CGalleryObject* b)
{
    // Null sorts after any object, and two nulls are equal.
    if (!a || !b)
        return a == b ? 0 : (a ? -1 : 1);
    if (a == b)
        return 0;
    const bool aCounts = CountsMetadata(a);
    const bool bCounts = CountsMetadata(b);
    if (!aCounts || !bCounts)
        return aCounts == bCounts ? 0 : (aCounts ? -1 : 1);
    const int keys = CGallery::CompareStrings(SortKey(a), SortKey(b));
    if (keys != 0)
        return Sign(keys);
    // Between equal keys the older object comes first: one created at 100 precedes one created at
    // 200.
    const uint32_t aCreated = a->m_pMetadata->GetCreationDateTime();
    const uint32_t bCreated = b->m_pMetadata->GetCreationDateTime();
    if (aCreated != bCreated)
        return aCreated < bCreated ? -1 : 1;
    const int identifiers = std::wcscmp(a->GetIdentifier(), b->GetIdentifier());
    if (identifiers != 0)
        return Sign(identifiers);
    return std::less<const CGalleryObject*>()(a, b) ? -1 : 1;
}

void CGalleryObject::Sort(CAtlArray<CGalleryObject*>& objects, std::vector<uint32_t>* from)
{
    // The array must not contain null, since each object is read without a test;
    // SortRemoveDuplicates takes nulls out itself.
    SortObjects(objects, nullptr, from);
}

HRESULT CGalleryObject::SortRemoveDuplicates(CAtlArray<CGalleryObject*>& objects, const std::atomic<bool>* cancel)
{
    // Moves the objects down over the nulls in place. kept never passes i, so nothing is
    // overwritten before it has been read.
    size_t kept = 0;
    for (size_t i = 0; i < objects.GetCount(); ++i) {
        if (objects[i])
            objects[kept++] = objects[i];
    }
    objects.SetCount(kept);
    if (objects.GetCount() > 1) {
        SortObjects(objects, cancel);
        for (size_t i = 1; i < objects.GetCount();) {
            if (Cancelled(cancel))
                return E_ABORT;
            // Neighbours with the same identifier count as duplicates, and the one earlier in the
            // order stays. After a removal i stands still, because the next object has moved into
            // its place: a, a, a, b loses two at index 1 before b is compared. The removed objects
            // are not deleted.
            if (std::wcscmp(objects[i]->GetIdentifier(), objects[i - 1]->GetIdentifier()) == 0)
                objects.RemoveAt(i);
            else
                ++i;
        }
    }
    // Covers a flag set after the last test, and lists too short to sort. On E_ABORT the array has
    // lost its nulls but may be half sorted and still contain duplicates.
    if (Cancelled(cancel))
        return E_ABORT;
    // An empty result is still a success code, so a caller that cares has to compare with S_FALSE
    // and not just test for failure.
    return objects.GetCount() == 0 ? S_FALSE : S_OK;
}

void CGalleryObject::GetAncestry(const CGalleryObject* object, CAtlArray<CGalleryObject*>& out)
{
    if (!object)
        return;
    // Appends from the inside outwards without the object itself and without clearing out. Each
    // block passes on what it reached to the next: a file in folder B, inside folder A, gives B,
    // A, the organization and the manifest.
    if (object->m_type == GOT_File) {
        CGalleryActivity* folder = static_cast<const CGalleryFile*>(object)->GetParent();
        if (!folder)
            return;
        out.Add(folder);
        object = folder;
    }
    if (object->m_type == GOT_Activity) {
        const CGalleryActivity* activity = AsActivity(object);
        for (CGalleryActivity* parent = activity->GetParent(); parent; parent = parent->GetParent())
            out.Add(parent);
        // The organization is asked of the starting activity, not of the outermost parent. Without
        // one the list ends here, with no manifest.
        CGalleryOrganization* organization = activity->GetOrganization();
        if (!organization)
            return;
        out.Add(organization);
        object = organization;
    }
    if (object->m_type == GOT_Organization) {
        if (CGalleryManifest* manifest = static_cast<const CGalleryOrganization*>(object)->GetManifest())
            out.Add(manifest);
    }
}
