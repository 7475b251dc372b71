// The gallery's string collections, metadata and tree records read from a
// cache image: the input is the image, its first word the offset of the
// record. Each kind of record is read there, then looked up and checked as
// the gallery does. A record read or refused, never a read outside the
// image; a tree read is a tree whose links hold.
#include "FuzzSupport.h"

#include "Gallery.h"
#include "GalleryActivity.h"
#include "GalleryFile.h"
#include "GalleryImage.h"
#include "GalleryKeyedStringCollection.h"
#include "GalleryLanguageStringCollection.h"
#include "GalleryMetadata.h"
#include "GalleryOrganization.h"
#include "GalleryStringCollection.h"

#include <cstdint>
#include <cstring>
#include <vector>

namespace {

// Exercises the lookups of a collection that has just been read. The results are dropped, because
// the run only asks that each lookup ends without a fault. A null pointer is accepted, so the
// metadata getters can be passed in directly.
void Use(const CGalleryLanguageStringCollection* titles)
{
    if (!titles)
        return;
    titles->GetString(L"en-US");
    titles->IndexOf(L"fr", GLM_SameLanguageOtherRegion);
    CAtlArray<CAtlString> all;
    titles->GetAllStringsForLanguage(L"de", all);
    // The enumerator is advanced before its first string is taken, so an empty collection never
    // reaches GetCurrentString.
    for (CGalleryLanguageStringEnumerator walk = titles->GetEnumerator(L"en", GLM_Neutral); walk.MoveNext();)
        walk.GetCurrentString();
}

void Use(const CGalleryKeyedStringCollection* pairs)
{
    if (!pairs)
        return;
    CAtlArray<CAtlString> keys;
    pairs->GetKeys(keys);
    // Each key comes from the collection itself, so these lookups follow the path of a key that
    // exists.
    for (size_t i = 0; i < keys.GetCount(); ++i)
        pairs->GetString(keys[i]);
}

// Every folder below holds its parent and organization; every file its
// folder. Answers the folders seen.
uint32_t CheckLinks(const CGalleryActivityCollection* folders, CGalleryActivity* parent,
                    CGalleryOrganization* organization)
{
    // Counts this level and, through the recursion, all levels below it. A folder with two
    // childless subfolders adds 1 + 2 = 3.
    uint32_t seen = 0;
    for (CGalleryActivityEnumerator walk = folders->GetEnumerator(); walk.MoveNext();) {
        CGalleryActivity* folder = walk.GetCurrent();
        // At the top level the caller passes a null parent; one level down, the folder being
        // walked becomes the expected parent, while the organization stays the same throughout.
        FuzzSupport::Check(folder->GetParent() == parent && folder->GetOrganization() == organization,
                           "a folder read holds its parent and organization");
        FuzzSupport::Check(folder->GetType() == GOT_Activity || folder->GetType() == GOT_DisconnectedActivity,
                           "a folder read is of a folder kind");
        for (uint32_t i = 0; i < folder->GetFiles()->GetCount(); ++i) {
            CGalleryFile* file = folder->GetFiles()->GetAt(i);
            FuzzSupport::Check(file->GetParent() == folder && file->GetType() == GOT_File, "a file read holds its folder");
            file->GetDisplayTitle();
        }
        folder->GetDisplayTitle();
        folder->GetActions();
        seen += 1 + CheckLinks(folder->GetActivities(), folder, organization);
    }
    return seen;
}

// Reads the same offset twice, first as a collection of organizations and then as a bare
// collection of folders. The two reads share only the image bytes.
void ReadTrees(const std::vector<unsigned char>& image, uint32_t offset)
{
    const uint32_t length = static_cast<uint32_t>(image.size());
    CGalleryOrganizationCollection* organizations = nullptr;
    if (SUCCEEDED(CGalleryOrganizationCollection::CreateInstance(&organizations))) {
        GalleryImage::CTreeReader reader(image.data(), length);
        // Only S_OK counts as a tree. Any other code, even another success code, takes the branch
        // that demands an empty collection.
        if (organizations->Fixup(reader, offset, nullptr) == S_OK) {
            for (uint32_t i = 0; i < organizations->GetCount(); ++i) {
                CGalleryOrganization* organization = organizations->GetAt(i);
                const uint32_t seen = CheckLinks(organization->GetActivities(), nullptr, organization);
                // The total is built a second way, from the top-level count plus what each
                // top-level folder reports below itself. With two top-level folders reporting 3
                // and 0, counted is 2 + 3 + 0 = 5, and the recursive walk must also have seen 5.
                uint32_t counted = organization->GetActivities()->GetCount();
                for (uint32_t k = 0; k < organization->GetActivities()->GetCount(); ++k)
                    counted += organization->GetActivities()->GetAt(k)->GetTotalActivitiesCount();
                FuzzSupport::Check(seen == counted, "the folders counted are the folders read");
            }
            // The array holds bare pointers to organizations that the collection still holds, so
            // it is filled and used before Dispose below.
            CAtlArray<CGalleryObject*> all;
            for (uint32_t i = 0; i < organizations->GetCount(); ++i)
                all.Add(organizations->GetAt(i));
            CGalleryObject::SortRemoveDuplicates(all, nullptr);
        } else {
            FuzzSupport::Check(organizations->GetCount() == 0, "a refused tree leaves nothing");
        }
        // Runs for a read tree and a refused one alike, and after the last use of any pointer
        // taken from the tree.
        organizations->Dispose();
        CGalleryOrganizationCollection::DeleteInstance(&organizations);
    }

    // Folders read without an organization must hold null for it, and the top-level ones null for
    // their parent as well.
    CGalleryActivityCollection* folders = nullptr;
    if (SUCCEEDED(CGalleryActivityCollection::CreateInstance(&folders))) {
        GalleryImage::CTreeReader reader(image.data(), length);
        if (folders->Fixup(reader, offset, nullptr, nullptr) == S_OK)
            CheckLinks(folders, nullptr, nullptr);
        else
            FuzzSupport::Check(folders->GetCount() == 0, "a refused tree leaves nothing");
        folders->Dispose();
        CGalleryActivityCollection::DeleteInstance(&folders);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The offset below takes four bytes, so shorter input is turned away. The upper limit of
    // 1048576 bytes also keeps the size within the 32-bit length handed to the readers.
    if (size < 4 || size > (1u << 20))
        return 0;
    // Declared ahead of the image and the records, so it is destroyed last and covers their
    // release too.
    FuzzSupport::OutsideAccessWatch watch;
    const std::vector<unsigned char> image(data, data + size);
    const uint32_t length = static_cast<uint32_t>(size);
    uint32_t offset = 0;
    // Copied bytewise because the input need not be aligned for a 32-bit read. On a little-endian
    // machine the bytes 16, 0, 0, 0 give offset 16. The value goes on unchecked, so each Fixup has
    // to refuse one beyond the image.
    std::memcpy(&offset, image.data(), 4);

    // Each kind of record below is tried on its own object at the same offset, so a refusal by one
    // does not stop the others.
    CGalleryMetadata* metadata = nullptr;
    if (SUCCEEDED(CGalleryMetadata::CreateInstance(&metadata))) {
        if (metadata->Fixup(image.data(), length, offset) == S_OK) {
            // The one value a read record may hold that its checks refuse.
            FuzzSupport::Check(metadata->PerformSanityChecks(true) == (metadata->GetCreationDateTime() != 0xFFFFFFFFu),
                               "a read record passes its checks");
            Use(metadata->GetTitle());
            Use(metadata->GetKeywords());
            Use(metadata->GetMinimumRequirements());
            metadata->MeetsRequirements();
            metadata->IsVisibleInLanguage(L"en-GB");
            // The version is handed over as a date whatever text it holds, which gives the date
            // parser arbitrary input.
            CGalleryMetadata::ParseDateTime(metadata->GetVersion());
        } else {
            FuzzSupport::Check(!metadata->GetTitle() && CGallery::IsEmptyString(metadata->GetIdentifier()),
                               "a refused record is reset");
        }
        CGalleryMetadata::DeleteInstance(&metadata);
    }

    CGalleryLanguageStringCollection* titles = nullptr;
    if (SUCCEEDED(CGalleryLanguageStringCollection::CreateInstance(&titles))) {
        if (SUCCEEDED(titles->Fixup(image.data(), length, offset)))
            Use(titles);
        else
            FuzzSupport::Check(titles->GetCount() == 0, "a refused collection is empty");
        // Done after a refusal as well: a collection left empty must still accept a new string.
        titles->ReplaceString(L"zh-CN", L"x");
        CGalleryLanguageStringCollection::DeleteInstance(&titles);
    }

    CGalleryKeyedStringCollection* pairs = nullptr;
    if (SUCCEEDED(CGalleryKeyedStringCollection::CreateInstance(&pairs))) {
        if (SUCCEEDED(pairs->Fixup(image.data(), length, offset)))
            Use(pairs);
        CGalleryKeyedStringCollection::DeleteInstance(&pairs);
    }

    CGalleryStringCollection* list = nullptr;
    if (SUCCEEDED(CGalleryStringCollection::CreateInstance(&list))) {
        if (SUCCEEDED(list->Fixup(image.data(), length, offset))) {
            // Sorting comes first, so the duplicates are filtered from an ordered list.
            list->Sort();
            list->FilterDuplicates();
        } else {
            FuzzSupport::Check(list->GetCount() == 0, "a refused list is empty");
        }
        CGalleryStringCollection::DeleteInstance(&list);
    }

    // The trees come last, still under the watch set up at the start.
    ReadTrees(image, offset);
    return 0;
}
