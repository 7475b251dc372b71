// The gallery's string collections and metadata read from a cache image:
// the input is the image, its first word the offset of the record. Each
// kind of record is read there, then looked up and checked as the gallery
// does. A record read or refused, never a read outside the image.
#include "FuzzSupport.h"

#include "Gallery.h"
#include "GalleryKeyedStringCollection.h"
#include "GalleryLanguageStringCollection.h"
#include "GalleryMetadata.h"
#include "GalleryStringCollection.h"

#include <cstdint>
#include <cstring>
#include <vector>

namespace {

void Use(const CGalleryLanguageStringCollection* titles)
{
    if (!titles)
        return;
    titles->GetString(L"en-US");
    titles->IndexOf(L"fr", GLM_SameLanguageOtherRegion);
    CAtlArray<CAtlString> all;
    titles->GetAllStringsForLanguage(L"de", all);
    for (CGalleryLanguageStringEnumerator walk = titles->GetEnumerator(L"en", GLM_Neutral); walk.MoveNext();)
        walk.GetCurrentString();
}

void Use(const CGalleryKeyedStringCollection* pairs)
{
    if (!pairs)
        return;
    CAtlArray<CAtlString> keys;
    pairs->GetKeys(keys);
    for (size_t i = 0; i < keys.GetCount(); ++i)
        pairs->GetString(keys[i]);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 4 || size > (1u << 20))
        return 0;
    FuzzSupport::OutsideAccessWatch watch;
    const std::vector<unsigned char> image(data, data + size);
    const uint32_t length = static_cast<uint32_t>(size);
    uint32_t offset = 0;
    std::memcpy(&offset, image.data(), 4);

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
            list->Sort();
            list->FilterDuplicates();
        } else {
            FuzzSupport::Check(list->GetCount() == 0, "a refused list is empty");
        }
        CGalleryStringCollection::DeleteInstance(&list);
    }
    return 0;
}
