/*
 * Keeps string pointers with an owned flag in one array that is reallocated for each insertion. An
 * enumerator walks that array directly, so it does not survive a change of the list. Removing and
 * clearing both release texts through one helper, which leaves strings not marked owned to the
 * caller. Serialize writes the list as a relocatable record and Fixup rebuilds a list from such a
 * record, checking offsets against the image length. Sorting, equality and duplicate removal go by
 * CGallery::CompareStrings, while IndexOf wants an exact match.
 */
#include "GalleryStringCollection.h"

#include "GalleryImage.h"
#include "GallerySerializationStream.h"

#include <algorithm>
#include <cstring>
#include <cwchar>
#include <new>
#include <vector>

namespace {

const uint32_t kItemBytes = 8;

void FreeItem(CGalleryStringCollectionItem& item)
{
    if (item.owned)
        CGallery::FreeString(&item.string);
}

} // namespace

bool CGalleryStringEnumerator::MoveNext()
{
    // The flag tells "before the first item" from "finished", since the current pointer is null in
    // both. Once finished, further calls keep returning false until Reset.
    if (!m_started) {
        m_started = true;
        m_pCurrent = m_pFirst;
    } else if (m_pCurrent) {
        ++m_pCurrent;
    }
    if (m_pCurrent && m_pCurrent >= m_pEnd)
        m_pCurrent = nullptr;
    return m_pCurrent != nullptr;
}

const wchar_t* CGalleryStringEnumerator::GetCurrent() const
{
    return m_pCurrent && m_pCurrent->string ? m_pCurrent->string : CGallery::EmptyString;
}

HRESULT CGalleryStringCollection::CreateInstance(CGalleryStringCollection** out)
{
    if (!out || *out)
        return E_INVALIDARG;
    *out = new (std::nothrow) CGalleryStringCollection;
    return *out ? S_OK : E_OUTOFMEMORY;
}

void CGalleryStringCollection::DeleteInstance(CGalleryStringCollection** collection)
{
    if (!collection || !*collection)
        return;
    (*collection)->Clear();
    // The items are cleared in either case, but an object that lies in managed memory is not a
    // heap block of its own and must not be passed to delete.
    if (!CGallery::IsManagedMemory(*collection))
        delete *collection;
    *collection = nullptr;
}

HRESULT CGalleryStringCollection::Initialize()
{
    // Forgets the array without freeing it, so a list that holds items has to be cleared first.
    m_pItems = nullptr;
    m_nCount = 0;
    return S_OK;
}

void CGalleryStringCollection::Clear()
{
    for (uint32_t i = 0; i < m_nCount; ++i)
        FreeItem(m_pItems[i]);
    CGallery::FreeMemory(&m_pItems);
    m_nCount = 0;
}

const wchar_t* CGalleryStringCollection::GetAt(uint32_t i) const
{
    return i < m_nCount && m_pItems[i].string ? m_pItems[i].string : CGallery::EmptyString;
}

HRESULT CGalleryStringCollection::Add(const wchar_t* string, bool owned)
{
    return InsertAt(m_nCount, string, owned);
}

HRESULT CGalleryStringCollection::InsertAt(uint32_t i, const wchar_t* string, bool owned)
{
    // Keeps m_nCount + 1 below from wrapping to zero.
    if (m_nCount == UINT32_MAX)
        return E_OUTOFMEMORY;
    const HRESULT grown =
        CGallery::ReallocateMemory(m_nCount, m_nCount + 1, sizeof(CGalleryStringCollectionItem), &m_pItems);
    if (FAILED(grown))
        return grown;
    // With three items and i = 1, items 1 and 2 move to slots 2 and 3 and slot 1 is filled; with i
    // = 9 the position becomes 3 and nothing moves. A failure above returns before the string is
    // stored, so even an owned one stays with the caller.
    const uint32_t at = std::min(i, m_nCount);
    std::memmove(static_cast<void*>(m_pItems + at + 1), m_pItems + at,
                 (m_nCount - at) * sizeof(CGalleryStringCollectionItem));
    m_pItems[at].string = const_cast<wchar_t*>(string ? string : CGallery::EmptyString);
    m_pItems[at].owned = owned;
    ++m_nCount;
    return S_OK;
}

HRESULT CGalleryStringCollection::RemoveAt(uint32_t i)
{
    if (i >= m_nCount)
        return S_FALSE;
    FreeItem(m_pItems[i]);
    return CGallery::RemoveListItem(i, &m_nCount, sizeof(CGalleryStringCollectionItem), &m_pItems);
}

int CGalleryStringCollection::IndexOf(const wchar_t* string) const
{
    const wchar_t* wanted = string ? string : L"";
    for (uint32_t i = 0; i < m_nCount; ++i) {
        if (std::wcscmp(GetAt(i), wanted) == 0)
            return static_cast<int>(i);
    }
    return -1;
}

bool CGalleryStringCollection::Equals(const CGalleryStringCollection* other) const
{
    if (!other || other->m_nCount != m_nCount)
        return false;
    for (uint32_t i = 0; i < m_nCount; ++i) {
        if (CGallery::CompareStrings(GetAt(i), other->GetAt(i)) != 0)
            return false;
    }
    return true;
}

void CGalleryStringCollection::Sort()
{
    if (m_nCount < 2)
        return;
    // Items that compare equal keep their order, and each owned flag travels with its pointer.
    std::stable_sort(m_pItems, m_pItems + m_nCount,
                     [](const CGalleryStringCollectionItem& a, const CGalleryStringCollectionItem& b) {
                         return CGallery::CompareStrings(a.string, b.string) < 0;
                     });
}

uint32_t CGalleryStringCollection::FilterDuplicates()
{
    for (uint32_t i = 0; i < m_nCount; ++i) {
        // Going down from the end, a removal shifts only items already compared with item i. For
        // a, b, a, a the first pass removes index 3, then 2, and leaves a, b.
        for (uint32_t j = m_nCount - 1; j > i; --j) {
            if (CGallery::CompareStrings(GetAt(i), GetAt(j)) == 0)
                RemoveAt(j);
        }
    }
    return m_nCount;
}

HRESULT CGalleryStringCollection::Serialize(CGallerySerializationStream* stream) const
{
    if (!stream)
        return E_INVALIDARG;
    const uint32_t record = stream->GetPosition();
    HRESULT result = stream->Write(0u);
    if (SUCCEEDED(result))
        result = stream->Write(m_nCount);
    if (FAILED(result) || m_nCount == 0)
        return result;
    const uint32_t array = stream->GetPosition();
    std::vector<unsigned char> items(static_cast<size_t>(m_nCount) * kItemBytes, 0);
    // Only the flag is set here, at byte 4 of each eight-byte item, so item 2 has it at byte 20.
    // The text offsets start as zero.
    for (uint32_t i = 0; i < m_nCount; ++i)
        items[static_cast<size_t>(i) * kItemBytes + 4] = m_pItems[i].owned ? 1 : 0;
    result = stream->Serialize(record, 0, items.data(), static_cast<uint32_t>(items.size()));
    for (uint32_t i = 0; i < m_nCount && SUCCEEDED(result); ++i)
        result = stream->Serialize(array, i * kItemBytes, GetAt(i));
    return result;
}

HRESULT CGalleryStringCollection::Fixup(const unsigned char* base, uint32_t length, uint32_t offset)
{
    Clear();
    uint32_t array = 0;
    uint32_t count = 0;
    if (!GalleryImage::ReadWord(base, length, offset, array) || offset > UINT32_MAX - 4 ||
        !GalleryImage::ReadWord(base, length, offset + 4, count))
        return E_POINTER;
    if (array == 0 || count == 0)
        return S_OK;
    // Dividing the remaining room avoids an overflow in count * kItemBytes. With length 100 and
    // array 60, 40 bytes remain and at most five items pass.
    if (array >= length || (length - array) / kItemBytes < count)
        return E_POINTER;
    HRESULT result = CGallery::AllocateMemory(count, sizeof(CGalleryStringCollectionItem), &m_pItems);
    for (uint32_t i = 0; i < count && SUCCEEDED(result); ++i) {
        uint32_t text = 0;
        GalleryImage::ReadWord(base, length, array + i * kItemBytes, text);
        // The slot gets a valid pointer and is counted before its text is read, so the Clear after
        // a failure visits filled slots only.
        m_pItems[i].string = CGallery::EmptyString;
        m_pItems[i].owned = true;
        m_nCount = i + 1;
        if (text != 0)
            result = GalleryImage::ReadText(base, length, text, &m_pItems[i].string);
    }
    if (FAILED(result))
        Clear();
    return result;
}
