/*
 * Implements a collection of text pairs as one flat buffer with no index, so finding or counting
 * entries walks it from the start. Adding a pair reallocates the buffer, and removal either closes
 * the gap in place or builds a new block, so text pointers handed out earlier do not outlast a
 * change. Each change goes through Changed, which reports it and drops the derived data computed
 * from the old texts. Serialize writes the buffer in one piece, and Fixup copies it back out of an
 * image after finding its end within the given length.
 */
#include "GalleryStringPairs.h"

#include "GalleryImage.h"
#include "GallerySerializationStream.h"

#include <cstring>
#include <cwchar>
#include <string>

CGalleryStringPairs::~CGalleryStringPairs()
{
    Finalize();
}

void CGalleryStringPairs::Changed()
{
    CGallery::ContentChanged();
    m_derived.reset();
    m_derivedKey = nullptr;
}

void CGalleryStringPairs::SetDerived(const void* key, std::unique_ptr<Derived> derived) const
{
    // There is a single slot, so storing under one key discards what another key had. A null
    // argument empties the slot and clears the key with it.
    m_derived = std::move(derived);
    m_derivedKey = m_derived ? key : nullptr;
}

HRESULT CGalleryStringPairs::Initialize()
{
    Changed();
    m_pBuffer = CGallery::EmptyString;
    return S_OK;
}

void CGalleryStringPairs::Finalize()
{
    Changed();
    CGallery::FreeString(&m_pBuffer);
}

void CGalleryStringPairs::Dispose()
{
    Finalize();
}

void CGalleryStringPairs::RemoveAll()
{
    Finalize();
}

const wchar_t* CGalleryStringPairs::NextEntry(const wchar_t* entry)
{
    // The first step passes the first text and its zero, the second the other text. Calling this
    // at the closing zero would read past the buffer, so callers test *entry beforehand.
    entry += std::wcslen(entry) + 1;
    return entry + std::wcslen(entry) + 1;
}

uint32_t CGalleryStringPairs::TotalUnits(const wchar_t* buffer)
{
    const wchar_t* entry = buffer ? buffer : CGallery::EmptyString;
    const wchar_t* start = entry;
    while (*entry)
        entry = NextEntry(entry);
    // For the single pair "a", "b" the walk stops at unit 4, the closing zero, and the result is
    // 5. An empty buffer gives 1.
    return static_cast<uint32_t>(entry - start) + 1;
}

uint32_t CGalleryStringPairs::GetCount() const
{
    uint32_t count = 0;
    for (const wchar_t* entry = m_pBuffer; entry && *entry; entry = NextEntry(entry))
        ++count;
    return count;
}

const wchar_t* CGalleryStringPairs::EntryAt(uint32_t i) const
{
    const wchar_t* entry = m_pBuffer;
    while (entry && *entry) {
        // Counts i down by one per entry passed, so i = 2 skips two entries and returns the third.
        if (i-- == 0)
            return entry;
        entry = NextEntry(entry);
    }
    return nullptr;
}

const wchar_t* CGalleryStringPairs::GetFirstAt(uint32_t i) const
{
    const wchar_t* entry = EntryAt(i);
    return entry ? entry : CGallery::EmptyString;
}

const wchar_t* CGalleryStringPairs::GetStringAt(uint32_t i) const
{
    const wchar_t* entry = EntryAt(i);
    return entry ? entry + std::wcslen(entry) + 1 : CGallery::EmptyString;
}

HRESULT CGalleryStringPairs::AddPair(const wchar_t* first, const wchar_t* second)
{
    // An empty first text would read as the closing zero and hide the entries after it.
    if (CGallery::IsEmptyString(first))
        return E_INVALIDARG;
    const wchar_t* value = second ? second : L"";
    const uint64_t firstUnits = std::wcslen(first) + 1;
    const uint64_t secondUnits = std::wcslen(value) + 1;
    const uint32_t oldUnits = TotalUnits(m_pBuffer);
    // The sum is made in 64 bits, and the limit keeps the byte size of the block within 32 bits.
    const uint64_t newUnits = oldUnits + firstUnits + secondUnits;
    if (newUnits > UINT32_MAX / sizeof(wchar_t))
        return E_OUTOFMEMORY;
    Changed();
    // A new zeroed block with the old entries copied: a buffer inside a
    // loaded image is left as it is.
    const HRESULT grown = CGallery::ReallocateMemory(oldUnits, static_cast<uint32_t>(newUnits), sizeof(wchar_t),
                                                     &m_pBuffer);
    if (FAILED(grown))
        return grown;
    // The new pair starts on the old closing zero. Adding "c", "de" to the 5-unit buffer of "a",
    // "b" gives 10 units: "c" goes to unit 4, "de" to unit 6, and unit 9 stays zero as the new
    // end.
    wchar_t* at = m_pBuffer + oldUnits - 1;
    std::wmemcpy(at, first, static_cast<size_t>(firstUnits));
    std::wmemcpy(at + firstUnits, value, static_cast<size_t>(secondUnits));
    return S_OK;
}

HRESULT CGalleryStringPairs::AddPairs(const wchar_t* buffer)
{
    if (!buffer || !*buffer)
        return S_FALSE;
    // The entries are read from a copy: adding reallocates this buffer,
    // which may be the one being read.
    const std::wstring copy(buffer, TotalUnits(buffer));
    for (const wchar_t* entry = copy.c_str(); *entry; entry = NextEntry(entry)) {
        const HRESULT added = AddPair(entry, entry + std::wcslen(entry) + 1);
        if (FAILED(added))
            return added;
    }
    return S_OK;
}

void CGalleryStringPairs::RemoveAt(uint32_t i)
{
    if (i >= GetCount())
        return;
    Changed();
    // A buffer in managed memory is not edited in place; the remaining entries are copied to a new
    // block. The marks need to reach only as far as i, because Rebuild keeps entries beyond them.
    if (CGallery::IsManagedMemory(m_pBuffer)) {
        std::vector<bool> removed(i + 1, false);
        removed[i] = true;
        Rebuild(removed, CGallery::MaxIndex, nullptr);
        return;
    }
    wchar_t* entry = const_cast<wchar_t*>(EntryAt(i));
    const wchar_t* next = NextEntry(entry);
    // Counts the closing zero too, so the moved tail ends the list properly. When the last entry
    // is removed, that zero is all that moves.
    const size_t rest = TotalUnits(next);
    std::wmemmove(entry, next, rest);
}

HRESULT CGalleryStringPairs::Rebuild(const std::vector<bool>& removed, uint32_t replaced, const wchar_t* value)
{
    Changed();
    std::wstring kept;
    uint32_t index = 0;
    for (const wchar_t* entry = m_pBuffer; entry && *entry; entry = NextEntry(entry), ++index) {
        if (index < removed.size() && removed[index])
            continue;
        const wchar_t* second = entry + std::wcslen(entry) + 1;
        kept.append(entry, std::wcslen(entry) + 1);
        if (index == replaced && value)
            kept.append(value, std::wcslen(value) + 1);
        else
            kept.append(second, std::wcslen(second) + 1);
    }
    // With no entry left there is nothing to copy, and the old buffer is simply released.
    if (kept.empty()) {
        CGallery::FreeString(&m_pBuffer);
        return S_OK;
    }
    kept.push_back(L'\0');
    if (kept.size() > UINT32_MAX / sizeof(wchar_t))
        return E_OUTOFMEMORY;
    // The new block is complete before the old buffer is released, so a failed allocation leaves
    // the entries as they were.
    wchar_t* block = nullptr;
    const HRESULT made =
        CGallery::AllocateMemory(static_cast<uint32_t>(kept.size()), sizeof(wchar_t), &block);
    if (FAILED(made))
        return made;
    std::wmemcpy(block, kept.data(), kept.size());
    CGallery::FreeString(&m_pBuffer);
    m_pBuffer = block;
    return S_OK;
}

HRESULT CGalleryStringPairs::SerializeBuffer(CGallerySerializationStream* stream, const wchar_t* buffer)
{
    if (!stream)
        return E_INVALIDARG;
    const wchar_t* pairs = buffer ? buffer : CGallery::EmptyString;
    const uint32_t record = stream->GetPosition();
    HRESULT result = stream->Write(0u);
    if (SUCCEEDED(result))
        result = stream->Serialize(record, 0, pairs, TotalUnits(pairs) * static_cast<uint32_t>(sizeof(wchar_t)));
    return result;
}

HRESULT CGalleryStringPairs::Serialize(CGallerySerializationStream* stream) const
{
    return SerializeBuffer(stream, m_pBuffer);
}

HRESULT CGalleryStringPairs::Fixup(const unsigned char* base, uint32_t length, uint32_t offset)
{
    // Emptying first means that each early return below leaves an empty collection.
    Finalize();
    uint32_t pairs = 0;
    if (!GalleryImage::ReadWord(base, length, offset, pairs))
        return E_POINTER;
    if (pairs == 0)
        return S_FALSE;
    if (pairs >= length)
        return E_POINTER;
    // The list must end inside the image: walk whole units up to the zero
    // unit that starts no entry.
    std::wstring units;
    uint32_t at = pairs;
    bool inFirst = true;  // the next text read is an entry's first
    bool atTextStart = true;
    for (;;) {
        uint32_t word = 0;
        if (!GalleryImage::ReadWord(base, length, at, word))
            return E_POINTER;
        at += 4;
        const wchar_t unit = static_cast<wchar_t>(word);
        units.push_back(unit);
        // A zero ends the list only where a first text would begin, because a second text may be
        // empty. For "a" with an empty second text the units are a, 0, 0, 0: the first zero ends
        // "a", the second is the empty text, and the third stops the walk.
        if (unit == 0 && inFirst && atTextStart)
            break;
        if (unit == 0) {
            inFirst = !inFirst;
            atTextStart = true;
        } else {
            atTextStart = false;
        }
    }
    // Only the closing zero was read, so the list is empty and needs no block.
    if (units.size() == 1)
        return S_OK;
    wchar_t* block = nullptr;
    const HRESULT made = CGallery::AllocateMemory(static_cast<uint32_t>(units.size()), sizeof(wchar_t), &block);
    if (FAILED(made))
        return made;
    std::wmemcpy(block, units.data(), units.size());
    Changed();
    m_pBuffer = block;
    return S_OK;
}

bool CGalleryStringPairs::PerformSanityChecks(bool) const
{
    if (!m_pBuffer)
        return false;
    (void)TotalUnits(m_pBuffer);
    return true;
}

// --- Enumerator ------------------------------------------------------------

CGalleryStringPairEnumerator::CGalleryStringPairEnumerator(const wchar_t* buffer)
    : m_pStart(buffer ? buffer : CGallery::EmptyString)
{
}

void CGalleryStringPairEnumerator::Reset()
{
    m_pCurrent = nullptr;
    m_started = false;
}

bool CGalleryStringPairEnumerator::MoveNext()
{
    // The current pointer is null both before the first entry and after the last; the flag keeps a
    // finished walk from starting over.
    if (!m_started) {
        m_started = true;
        m_pCurrent = m_pStart;
    } else if (m_pCurrent) {
        m_pCurrent = CGalleryStringPairs::NextEntry(m_pCurrent);
    }
    if (m_pCurrent && !*m_pCurrent)
        m_pCurrent = nullptr;
    return m_pCurrent != nullptr;
}

const wchar_t* CGalleryStringPairEnumerator::CurrentFirst() const
{
    return m_pCurrent ? m_pCurrent : CGallery::EmptyString;
}

const wchar_t* CGalleryStringPairEnumerator::CurrentSecond() const
{
    return m_pCurrent ? m_pCurrent + std::wcslen(m_pCurrent) + 1 : CGallery::EmptyString;
}
