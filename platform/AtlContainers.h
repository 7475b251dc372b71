// Growable array, chained hash map, linked list and plain array templates in
// the shape of the Windows template library, with the element traits that
// tell them how to copy, move, compare and hash their elements.
#pragma once

#include "WinTypes.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <new>
#include <stdexcept>
#include <type_traits>
#include <utility>

// Opaque iteration position of maps and lists (a node address).
struct AtlPositionTag;
// The tag type has no definition here, so a position can be compared, passed back or tested for
// null, but not dereferenced. Null marks the end of an iteration.
typedef AtlPositionTag* POSITION;

namespace AtlDetail {

// Detects string-like classes by the presence of both GetString() and GetLength(), which lets
// HashOf hash them by their characters.
template <typename T, typename = void>
struct HasGetString : std::false_type {};
template <typename T>
struct HasGetString<T, std::void_t<decltype(std::declval<const T&>().GetString()),
                                   decltype(std::declval<const T&>().GetLength())>>
    : std::true_type {};

// Detects smart pointers by a get() that returns a raw pointer. A get() with another result, such
// as the reference from std::reference_wrapper, does not count.
template <typename T, typename = void>
struct HasGetPointer : std::false_type {};
template <typename T>
struct HasGetPointer<T, std::void_t<decltype(std::declval<const T&>().get())>>
    : std::is_pointer<decltype(std::declval<const T&>().get())> {};

// h = h * 33 + c over the characters, in 32-bit unsigned arithmetic.
template <typename C>
ULONG HashCharacters(const C* s, int length)
{
    // "ab" gives 97 * 33 + 98 = 3299; an empty string gives 0.
    ULONG h = 0;
    for (int i = 0; i < length; ++i) {
        // Going through the unsigned type keeps a negative char from being sign-extended into the
        // upper bits.
        typedef typename std::make_unsigned<C>::type U;
        h = h * 33u + static_cast<ULONG>(static_cast<U>(s[i]));
    }
    return h;
}

// The first matching branch wins. A raw pointer hashes by its address, so a const char* key is not
// hashed by its text. Types that fit no earlier branch need a std::hash, or the code does not
// compile. Wider values are cut down to ULONG.
template <typename T>
ULONG HashOf(const T& element)
{
    if constexpr (std::is_integral<T>::value || std::is_enum<T>::value) {
        return static_cast<ULONG>(element);
    } else if constexpr (std::is_pointer<T>::value) {
        return static_cast<ULONG>(reinterpret_cast<uintptr_t>(element));
    } else if constexpr (HasGetString<T>::value) {
        return HashCharacters(element.GetString(), element.GetLength());
    } else if constexpr (HasGetPointer<T>::value) {
        // Hashes the address of the pointee, so two smart pointers to one object hash alike.
        return static_cast<ULONG>(reinterpret_cast<uintptr_t>(element.get()));
    } else {
        return static_cast<ULONG>(std::hash<T>()(element));
    }
}

// Moves n elements to an overlapping or separate place. Plain data goes
// byte for byte; other types are move-constructed and destroyed one at a
// time in the direction that never overwrites an element not yet moved.
template <typename T>
void Relocate(T* dest, T* src, size_t n)
{
    // After a move, source slots outside the destination are raw storage for non-trivial types:
    // the caller must not destroy them again, and must construct before assigning to them.
    if (n == 0 || dest == src)
        return;
    if constexpr (std::is_trivially_copyable<T>::value) {
        std::memmove(static_cast<void*>(dest), static_cast<const void*>(src), n * sizeof(T));
    } else {
        // Moving slots 3..5 down to 2..4 has to begin with slot 3, as slot 4 is still needed when
        // slot 3 is refilled. Moving up is the mirror case and begins at the far end.
        if (dest < src) {
            for (size_t i = 0; i < n; ++i) {
                ::new (static_cast<void*>(dest + i)) T(std::move(src[i]));
                src[i].~T();
            }
        } else {
            for (size_t i = n; i-- > 0;) {
                ::new (static_cast<void*>(dest + i)) T(std::move(src[i]));
                src[i].~T();
            }
        }
    }
}

template <typename T>
void DestroyRange(T* p, size_t n)
{
    for (size_t i = 0; i < n; ++i)
        p[i].~T();
}

// Default-constructs n elements in place; plain types stay unset.
template <typename T>
void ConstructRange(T* p, size_t n)
{
    // Declared outside the try block so that the handler knows how many elements exist. Just those
    // are destroyed before the exception goes on, leaving the range raw again.
    size_t i = 0;
    try {
        for (; i < n; ++i)
            ::new (static_cast<void*>(p + i)) T;
    } catch (...) {
        DestroyRange(p, i);
        throw;
    }
}

// Being noreturn, it lets a checking function go straight on to the access after the call. It
// throws std::out_of_range.
[[noreturn]] void ThrowIndexOutOfRange();

} // namespace AtlDetail

template <typename T>
class CElementTraitsBase {
public:
    // Elements are passed by reference, so an argument can refer to an element of the very
    // container being changed. The array methods that may reallocate check for this with IsInside.
    typedef const T& INARGTYPE;
    typedef T& OUTARGTYPE;

    // Assigns, so all n destination slots must already hold constructed elements.
    static void CopyElements(T* dest, const T* src, size_t n)
    {
        for (size_t i = 0; i < n; ++i)
            dest[i] = src[i];
    }
    // The opposite contract of CopyElements: destination slots must be raw, and the source slots
    // are left raw.
    static void RelocateElements(T* dest, T* src, size_t n) { AtlDetail::Relocate(dest, src, n); }
};

template <typename T>
class CDefaultHashTraits {
public:
    static ULONG Hash(const T& element) { return AtlDetail::HashOf(element); }
};

template <typename T>
class CDefaultCompareTraits {
public:
    // Map lookup and list search call this one only, so their element types need operator== but no
    // operator<.
    static bool CompareElements(const T& a, const T& b) { return a == b; }
    // Derives the three-way result from operator< alone; when neither side is less, the two count
    // as equal.
    static int CompareElementsOrdered(const T& a, const T& b)
    {
        if (a < b)
            return -1;
        if (b < a)
            return 1;
        return 0;
    }
};

// A specialisation of CElementTraits can inherit this class and declare just its own Hash or
// CompareElements, which then hides the inherited one.
template <typename T>
class CDefaultElementTraits : public CElementTraitsBase<T>,
                              public CDefaultHashTraits<T>,
                              public CDefaultCompareTraits<T> {};

// Specialise for a key type whose equality is not operator== or whose hash
// must differ from the default (equal keys must hash alike).
template <typename T>
class CElementTraits : public CDefaultElementTraits<T> {};

// One heap block of nodes for maps and lists: a link to the previous block
// followed by the nodes themselves.
struct alignas(std::max_align_t) CAtlPlex {
    // Null in the oldest block, which ends the chain.
    CAtlPlex* pNext;

    // The struct's alignment makes its size a multiple of the strictest ordinary alignment, so the
    // nodes placed right behind it are aligned as well.
    void* data() { return this + 1; }
    // Allocates a block of count nodes of nodeSize bytes and links it in
    // front of head; null when the allocation fails.
    static CAtlPlex* Create(CAtlPlex*& head, size_t count, size_t nodeSize);
    // Frees this block and every block after it.
    void FreeDataChain();
};

// Picks the first prime bin count not below target, or target itself past
// the end of the list.
UINT AtlPickPrimeSize(size_t target);

// ---------------------------------------------------------------------------
// CAtlArray: growable array with bitwise-relocatable elements.

template <typename E, class ETraits = CElementTraits<E>>
class CAtlArray {
public:
    typedef typename ETraits::INARGTYPE INARGTYPE;
    typedef typename ETraits::OUTARGTYPE OUTARGTYPE;

    // No storage is taken until the first element or size is asked for.
    CAtlArray() noexcept : m_pData(nullptr), m_nSize(0), m_nMaxSize(0), m_nGrowBy(0) {}
    ~CAtlArray() { FreeAll(); }

    CAtlArray(const CAtlArray&) = delete;
    CAtlArray& operator=(const CAtlArray&) = delete;
    // Takes over the buffer, so element addresses stay valid. The source ends up empty but usable
    // and keeps its own growth step.
    CAtlArray(CAtlArray&& other) noexcept
        : m_pData(other.m_pData), m_nSize(other.m_nSize), m_nMaxSize(other.m_nMaxSize),
          m_nGrowBy(other.m_nGrowBy)
    {
        other.m_pData = nullptr;
        other.m_nSize = other.m_nMaxSize = 0;
    }
    CAtlArray& operator=(CAtlArray&& other) noexcept
    {
        // Without this test a self-move would free the buffer it is about to take.
        if (this != &other) {
            FreeAll();
            m_pData = other.m_pData;
            m_nSize = other.m_nSize;
            m_nMaxSize = other.m_nMaxSize;
            m_nGrowBy = other.m_nGrowBy;
            other.m_pData = nullptr;
            other.m_nSize = other.m_nMaxSize = 0;
        }
        return *this;
    }

    size_t GetCount() const { return m_nSize; }
    bool IsEmpty() const { return m_nSize == 0; }

    // Changes the element count, on which most of the growing methods rest. Extra elements are
    // default-constructed, surplus ones destroyed, and a shrink to a non-zero size keeps the
    // capacity. On false the elements and count are unchanged, though a new growth step has
    // already been stored. A growth step of -1 means keep the current one.
    bool SetCount(size_t nNewSize, int nGrowBy = -1)
    {
        if (nGrowBy != -1)
            m_nGrowBy = nGrowBy;
        // Zero gives the storage back as well, unlike any other smaller size.
        if (nNewSize == 0) {
            FreeAll();
            return true;
        }
        if (nNewSize > UINT32_MAX)
            return false;
        if (nNewSize > m_nMaxSize && !GrowBuffer(nNewSize))
            return false;
        // The count is updated afterwards, so if a constructor throws it still describes the
        // elements that exist.
        if (nNewSize > m_nSize)
            AtlDetail::ConstructRange(m_pData + m_nSize, nNewSize - m_nSize);
        else if (nNewSize < m_nSize)
            AtlDetail::DestroyRange(m_pData + nNewSize, m_nSize - nNewSize);
        m_nSize = static_cast<uint32_t>(nNewSize);
        return true;
    }

    void RemoveAll() { SetCount(0, -1); }

    const E& GetAt(size_t i) const
    {
        CheckIndex(i);
        return m_pData[i];
    }
    E& GetAt(size_t i)
    {
        CheckIndex(i);
        return m_pData[i];
    }
    const E& operator[](size_t i) const { return GetAt(i); }
    E& operator[](size_t i) { return GetAt(i); }

    // Goes through GetAt, so an index at or past the count throws; SetAtGrow extends the array
    // instead.
    void SetAt(size_t i, INARGTYPE element) { GetAt(i) = element; }
    void SetAtGrow(size_t i, INARGTYPE element)
    {
        // With 2 elements, an index of 5 makes the count 6. Slots 2 to 4 are default-constructed,
        // which leaves plain types unset.
        if (i >= m_nSize) {
            // SetCount may move the buffer and leave the reference dangling. The copy lies outside
            // the buffer, so the call repeats just once.
            if (IsInside(element)) {
                E copy(element);
                SetAtGrow(i, copy);
                return;
            }
            if (!SetCount(i + 1))
                return;
        }
        m_pData[i] = element;
    }

    const E* GetData() const { return m_pData; }
    E* GetData() { return m_pData; }

    // Adds a default-constructed element; returns its index (0 when the
    // block cannot grow and nothing was added).
    size_t Add()
    {
        size_t index = m_nSize;
        if (!SetCount(index + 1))
            return 0;
        return index;
    }

    // Copy-constructs straight into raw storage, so the element type needs no default constructor
    // here. A return of 0 can be the first index or a failed growth; GetCount tells them apart.
    size_t Add(INARGTYPE element)
    {
        if (IsInside(element)) {
            // The element lives in this array and may move when it grows.
            E copy(element);
            return Add(copy);
        }
        size_t index = m_nSize;
        if (index >= m_nMaxSize && !GrowBuffer(index + 1))
            return 0;
        ::new (static_cast<void*>(m_pData + index)) E(element);
        // Counted only once the copy exists, so a throwing copy constructor leaves the array as it
        // was.
        ++m_nSize;
        return index;
    }

    // Returns the index of the first appended element, or the unchanged count when growth fails.
    size_t Append(const CAtlArray& src)
    {
        size_t oldSize = m_nSize;
        // Read before SetCount, which would change it when src is this array. Three elements
        // appended to themselves then fill slots 3 to 5 from 0 to 2.
        size_t count = src.m_nSize;
        if (!SetCount(oldSize + count))
            return oldSize;
        // Indexes, not pointers: src may be this array.
        for (size_t i = 0; i < count; ++i)
            m_pData[oldSize + i] = src.m_pData[i];
        return oldSize;
    }

    // Reuses the present buffer when it is large enough; an empty source frees it. When growth
    // fails the old contents remain.
    void Copy(const CAtlArray& src)
    {
        if (&src == this)
            return;
        if (!SetCount(src.m_nSize))
            return;
        ETraits::CopyElements(m_pData, src.m_pData, src.m_nSize);
    }

    // Inserts n copies of the element. An index past the end first extends the array with
    // default-constructed elements up to it. Inside the array the tail moves up: with 5 elements,
    // i = 1 and n = 2, elements 1..4 go to slots 3..6 and slots 1 and 2 take the copies.
    void InsertAt(size_t i, INARGTYPE element, size_t n = 1)
    {
        if (IsInside(element)) {
            E copy(element);
            InsertAt(i, copy, n);
            return;
        }
        if (i >= m_nSize) {
            if (!SetCount(i + n))
                return;
        } else {
            size_t oldSize = m_nSize;
            if (!SetCount(oldSize + n))
                return;
            // SetCount has constructed the new tail slots, but relocation constructs into its
            // destination, so they must be made raw first.
            AtlDetail::DestroyRange(m_pData + oldSize, n);
            ETraits::RelocateElements(m_pData + i + n, m_pData + i, oldSize - i);
            // The gap is raw after the move, and the loop below assigns, which needs live objects.
            AtlDetail::ConstructRange(m_pData + i, n);
        }
        for (size_t k = 0; k < n; ++k)
            m_pData[i + k] = element;
    }

    // Opens a gap in the same way as InsertAt and fills it from src. A null or empty source, or
    // this array itself, changes nothing.
    void InsertArrayAt(size_t i, const CAtlArray* src)
    {
        if (src == nullptr || src->m_nSize == 0 || src == this)
            return;
        size_t n = src->m_nSize;
        if (i >= m_nSize) {
            if (!SetCount(i + n))
                return;
        } else {
            size_t oldSize = m_nSize;
            if (!SetCount(oldSize + n))
                return;
            AtlDetail::DestroyRange(m_pData + oldSize, n);
            ETraits::RelocateElements(m_pData + i + n, m_pData + i, oldSize - i);
            AtlDetail::ConstructRange(m_pData + i, n);
        }
        for (size_t k = 0; k < n; ++k)
            m_pData[i + k] = src->m_pData[k];
    }

    // A range that does not fit entirely is ignored, not clipped. With 5 elements, RemoveAt(1, 2)
    // destroys 1 and 2 and moves 3 and 4 into their slots. The capacity stays.
    void RemoveAt(size_t i, size_t n = 1)
    {
        // Written as a subtraction because i + n could wrap round.
        if (i > m_nSize || n > m_nSize - i)
            return;
        AtlDetail::DestroyRange(m_pData + i, n);
        ETraits::RelocateElements(m_pData + i, m_pData + i + n, m_nSize - i - n);
        m_nSize -= static_cast<uint32_t>(n);
    }

    // Capacity and growth step, for callers that tune or inspect growth.
    size_t GetCapacity() const { return m_nMaxSize; }
    int GetGrowBy() const { return m_nGrowBy; }

private:
    // Slots below m_nSize hold constructed elements; those from there up to m_nMaxSize are raw
    // storage.
    E* m_pData;
    uint32_t m_nSize;
    uint32_t m_nMaxSize;
    // A positive value is a fixed growth step in elements; 0 lets GrowBuffer derive the step from
    // the count.
    int32_t m_nGrowBy;

    void CheckIndex(size_t i) const
    {
        if (i >= m_nSize)
            AtlDetail::ThrowIndexOutOfRange();
    }

    bool IsInside(const E& element) const
    {
        // std::less gives a defined order even for pointers into unrelated objects, where the
        // plain operator does not.
        const E* p = std::addressof(element);
        return m_pData != nullptr && std::less_equal<const E*>()(m_pData, p) &&
               std::less<const E*>()(p, m_pData + m_nSize);
    }

    // Leaves m_nGrowBy alone, so a tuned growth step outlives a clear.
    void FreeAll()
    {
        if (m_pData != nullptr) {
            AtlDetail::DestroyRange(m_pData, m_nSize);
            std::free(m_pData);
        }
        m_pData = nullptr;
        m_nSize = 0;
        m_nMaxSize = 0;
    }

    // Makes room for at least nNewSize elements without changing the count. With automatic growth,
    // a full array of 100 gets 100 / 8 = 12 more slots, so its capacity becomes 112. On failure
    // the old buffer stays in use.
    bool GrowBuffer(size_t nNewSize)
    {
        // malloc aligns no further than max_align_t, so stricter types are refused at compile
        // time.
        static_assert(alignof(E) <= alignof(std::max_align_t), "over-aligned element type");
        if (nNewSize <= m_nMaxSize)
            return true;
        if (nNewSize > UINT32_MAX)
            return false;
        if (m_pData == nullptr) {
            // The first block is exactly as large as asked, unless the growth step is larger.
            size_t slotCount = nNewSize;
            if (m_nGrowBy > 0 && static_cast<size_t>(m_nGrowBy) > slotCount)
                slotCount = static_cast<size_t>(m_nGrowBy);
            E* block = Allocate(slotCount);
            if (block == nullptr)
                return false;
            m_pData = block;
            m_nMaxSize = static_cast<uint32_t>(slotCount);
            return true;
        }
        int64_t step = m_nGrowBy;
        if (step == 0) {
            // An eighth of the count, held between 4 and 1024 slots.
            step = m_nSize / 8;
            if (step < 4)
                step = 4;
            else if (step > 1024)
                step = 1024;
        }
        // Added in 64 bits because the sum can pass the 32-bit limit. If it does, the exact
        // request is used, which was checked above.
        int64_t target = static_cast<int64_t>(m_nMaxSize) + step;
        if (target < static_cast<int64_t>(nNewSize))
            target = static_cast<int64_t>(nNewSize);
        if (target > static_cast<int64_t>(UINT32_MAX))
            target = static_cast<int64_t>(nNewSize);
        E* block = Allocate(static_cast<size_t>(target));
        if (block == nullptr)
            return false;
        // Relocation ends the life of the old elements, so the old block is freed without running
        // destructors.
        ETraits::RelocateElements(block, m_pData, m_nSize);
        std::free(m_pData);
        m_pData = block;
        m_nMaxSize = static_cast<uint32_t>(target);
        return true;
    }

    static E* Allocate(size_t slotCount)
    {
        if (slotCount > SIZE_MAX / sizeof(E))
            return nullptr;
        return static_cast<E*>(std::malloc(slotCount * sizeof(E)));
    }
};

// ---------------------------------------------------------------------------
// CAtlMap: chained hash map with prime bin counts, automatic rehashing and
// nodes pooled in blocks.

template <typename K, typename V, class KTraits = CElementTraits<K>,
          class VTraits = CElementTraits<V>>
class CAtlMap {
public:
    typedef typename KTraits::INARGTYPE KINARGTYPE;
    typedef typename KTraits::OUTARGTYPE KOUTARGTYPE;
    typedef typename VTraits::INARGTYPE VINARGTYPE;
    typedef typename VTraits::OUTARGTYPE VOUTARGTYPE;

    // What callers see of an entry. The key is const because a changed key would sit in the wrong
    // bin; the constructors are protected so that entries come from the map.
    class CPair {
    public:
        const K m_key;
        V m_value;

    protected:
        CPair(KINARGTYPE key) : m_key(key), m_value() {}
        CPair(KINARGTYPE key, VINARGTYPE value) : m_key(key), m_value(value) {}
    };

private:
    class CNode : public CPair {
    public:
        CNode* m_pNext;
        // The full hash is kept, so rehashing, removal by position and iteration can find the bin
        // without hashing the key again.
        UINT m_nHash;

        CNode(KINARGTYPE key, UINT hash) : CPair(key), m_pNext(nullptr), m_nHash(hash) {}
        CNode(KINARGTYPE key, VINARGTYPE value, UINT hash)
            : CPair(key, value), m_pNext(nullptr), m_nHash(hash)
        {
        }
    };

    // A free node is raw storage; its first word links the free list.
    union FreeSlot {
        // Overlays the node's own bytes, so a free slot costs no extra memory.
        FreeSlot* next;
        alignas(CNode) unsigned char bytes[sizeof(CNode)];
    };

public:
    // Only stores the settings; bins and blocks come with the first entry. The defaults mean
    // growth above 2.25 entries per bin and a new size that aims at 0.75. A block size of 0 is
    // replaced by 10, as an empty block would supply no slots.
    explicit CAtlMap(UINT nBins = 17, float fOptimalLoad = 0.75f, float fLoThreshold = 0.25f,
                     float fHiThreshold = 2.25f, UINT nBlockSize = 10)
        : m_ppBins(nullptr), m_nElements(0), m_nBins(nBins), m_fOptimalLoad(fOptimalLoad),
          m_fLoThreshold(fLoThreshold), m_fHiThreshold(fHiThreshold), m_nHiRehashThreshold(0),
          m_nLoRehashThreshold(0), m_nLockCount(0), m_nBlockSize(nBlockSize ? nBlockSize : 10),
          m_pBlocks(nullptr), m_pFree(nullptr)
    {
        UpdateRehashThresholds();
    }
    ~CAtlMap() { RemoveAll(); }

    CAtlMap(const CAtlMap&) = delete;
    CAtlMap& operator=(const CAtlMap&) = delete;

    size_t GetCount() const { return m_nElements; }
    bool IsEmpty() const { return m_nElements == 0; }
    UINT GetHashTableSize() const { return m_nBins; }

    // When the key is missing, value is left untouched.
    bool Lookup(KINARGTYPE key, VOUTARGTYPE value) const
    {
        const CNode* node = FindNode(key);
        if (node == nullptr)
            return false;
        value = node->m_value;
        return true;
    }
    const CPair* Lookup(KINARGTYPE key) const { return FindNode(key); }
    // The entry keeps its address through later insertions and rehashes, which relink nodes
    // without moving them. The pointer is good until that entry is removed.
    CPair* Lookup(KINARGTYPE key) { return FindNode(key); }

    // Replaces the value of an existing key or adds an entry; returns the
    // entry's position, null when no room could be allocated.
    POSITION SetAt(KINARGTYPE key, VINARGTYPE value)
    {
        UINT hash = KTraits::Hash(key);
        CNode* node = FindNode(key, hash);
        if (node != nullptr) {
            // Only the value is replaced; the stored key object stays.
            node->m_value = value;
            return ToPosition(node);
        }
        return ToPosition(CreateNode(key, &value, hash));
    }

    // A missing key is added with a value-initialised value, so a new int entry starts at 0. Use
    // Lookup to test for a key without adding it.
    V& operator[](KINARGTYPE key)
    {
        UINT hash = KTraits::Hash(key);
        CNode* node = FindNode(key, hash);
        if (node == nullptr) {
            node = CreateNode(key, nullptr, hash);
            // A reference cannot report failure as null, so this throws where SetAt returns a null
            // position.
            if (node == nullptr)
                throw std::bad_alloc();
        }
        return node->m_value;
    }

    bool RemoveKey(KINARGTYPE key)
    {
        UINT hash = KTraits::Hash(key);
        if (m_ppBins == nullptr)
            return false;
        // Chains are singly linked, so the predecessor is carried along for Unlink.
        CNode* prev = nullptr;
        UINT bin = hash % m_nBins;
        for (CNode* node = m_ppBins[bin]; node != nullptr; prev = node, node = node->m_pNext) {
            if (node->m_nHash == hash && KTraits::CompareElements(node->m_key, key)) {
                Unlink(bin, prev, node);
                FreeNode(node);
                return true;
            }
        }
        return false;
    }

    // The stored hash gives the bin, and the chain is walked to find the predecessor. Nodes are
    // matched by address, with no key comparison. A null position is ignored.
    void RemoveAtPos(POSITION pos)
    {
        CNode* node = FromPosition(pos);
        if (node == nullptr || m_ppBins == nullptr)
            return;
        UINT bin = node->m_nHash % m_nBins;
        CNode* prev = nullptr;
        for (CNode* n = m_ppBins[bin]; n != nullptr; prev = n, n = n->m_pNext) {
            if (n == node) {
                Unlink(bin, prev, node);
                FreeNode(node);
                return;
            }
        }
    }

    void RemoveAll()
    {
        // FreeNode may otherwise start a rehash and replace the bins while this loop is walking
        // them.
        DisableAutoRehash();
        if (m_ppBins != nullptr) {
            for (UINT bin = 0; bin < m_nBins; ++bin) {
                CNode* node = m_ppBins[bin];
                while (node != nullptr) {
                    // Must be read first, since freeing the node overwrites its storage and may
                    // release the blocks.
                    CNode* next = node->m_pNext;
                    FreeNode(node);
                    node = next;
                }
            }
        }
        delete[] m_ppBins;
        // The bin count survives, so a refilled map starts at the size it had reached.
        m_ppBins = nullptr;
        m_nElements = 0;
        FreePlexes();
        EnableAutoRehash();
    }

    // Entries come in bin order, which has nothing to do with insertion order and can change with
    // a rehash. An empty map gives null.
    POSITION GetStartPosition() const
    {
        if (m_nElements == 0 || m_ppBins == nullptr)
            return nullptr;
        return ToPosition(FirstNodeFrom(0));
    }

    // Moves pos on before returning, so the returned entry may be removed inside a loop. Removing
    // or adding can trigger a rehash that reorders the rest, so entries might be skipped or
    // repeated; hold DisableAutoRehash around such a loop. A null position returns null.
    const CPair* GetNext(POSITION& pos) const
    {
        CNode* node = FromPosition(pos);
        pos = ToPosition(NextNode(node));
        return node;
    }
    CPair* GetNext(POSITION& pos)
    {
        CNode* node = FromPosition(pos);
        pos = ToPosition(NextNode(node));
        return node;
    }
    // Unlike GetNext, this and the value forms below dereference the result, so the position must
    // not be null.
    const K& GetNextKey(POSITION& pos) const { return GetNext(pos)->m_key; }
    const V& GetNextValue(POSITION& pos) const { return GetNext(pos)->m_value; }
    V& GetNextValue(POSITION& pos) { return GetNext(pos)->m_value; }
    void GetNextAssoc(POSITION& pos, KOUTARGTYPE key, VOUTARGTYPE value) const
    {
        const CPair* pair = GetNext(pos);
        key = pair->m_key;
        value = pair->m_value;
    }

    // The position accessors down to SetValueAt do no checking: the position must be non-null and
    // its entry still present.
    const K& GetKeyAt(POSITION pos) const { return FromPosition(pos)->m_key; }
    const V& GetValueAt(POSITION pos) const { return FromPosition(pos)->m_value; }
    V& GetValueAt(POSITION pos) { return FromPosition(pos)->m_value; }
    void SetValueAt(POSITION pos, VINARGTYPE value) { FromPosition(pos)->m_value = value; }
    void GetAt(POSITION pos, KOUTARGTYPE key, VOUTARGTYPE value) const
    {
        const CNode* node = FromPosition(pos);
        key = node->m_key;
        value = node->m_value;
    }
    CPair* GetAt(POSITION pos) { return FromPosition(pos); }
    const CPair* GetAt(POSITION pos) const { return FromPosition(pos); }

    // Sets the bin count of an empty map; allocate makes the bins now.
    // A map that holds entries is left alone (false).
    bool InitHashTable(UINT nBins, bool bAllocNow = true)
    {
        // Existing nodes would be lost with the old bins, hence the refusal. The count passed in
        // must be at least 1, since bins are chosen by hash % m_nBins.
        if (m_nElements != 0)
            return false;
        delete[] m_ppBins;
        m_ppBins = nullptr;
        if (bAllocNow) {
            // The trailing parentheses zero the bins, making every chain empty. On failure the old
            // bin count stays and the next insertion tries again.
            m_ppBins = new (std::nothrow) CNode*[nBins]();
            if (m_ppBins == nullptr)
                return false;
        }
        m_nBins = nBins;
        UpdateRehashThresholds();
        return true;
    }

    // Spreads the existing nodes over a new set of bins; 0 chooses the count from the number of
    // entries. If the new bins cannot be allocated the old table stays in use, merely with longer
    // chains.
    void Rehash(UINT nBins = 0)
    {
        if (nBins == 0)
            nBins = PickSize(m_nElements);
        if (nBins == m_nBins)
            return;
        // With no bins yet there is nothing to move, so only the count is noted.
        if (m_ppBins == nullptr) {
            InitHashTable(nBins, false);
            return;
        }
        CNode** bins = new (std::nothrow) CNode*[nBins]();
        if (bins == nullptr)
            return;
        for (UINT i = 0; i < m_nBins; ++i) {
            CNode* node = m_ppBins[i];
            while (node != nullptr) {
                CNode* next = node->m_pNext;
                // Uses the stored hash, so no key is touched. Each node goes to the front of its
                // new chain, which can reverse the order within a chain.
                UINT bin = node->m_nHash % nBins;
                node->m_pNext = bins[bin];
                bins[bin] = node;
                node = next;
            }
        }
        delete[] m_ppBins;
        m_ppBins = bins;
        m_nBins = nBins;
        UpdateRehashThresholds();
    }

    // 39 entries at the default load of 0.75 ask for 52 bins and get the prime 53.
    UINT PickSize(size_t nElements) const
    {
        return AtlPickPrimeSize(static_cast<size_t>(static_cast<float>(nElements) / m_fOptimalLoad));
    }

    // Calls nest, and each needs its EnableAutoRehash. Enabling does not rehash by itself; the
    // next insertion or removal that crosses a threshold does.
    void DisableAutoRehash() { ++m_nLockCount; }
    void EnableAutoRehash() { --m_nLockCount; }
    bool IsLocked() const { return m_nLockCount != 0; }

private:
    // Null until the first insertion or InitHashTable, and again after RemoveAll; the lookups test
    // for that.
    CNode** m_ppBins;
    UINT m_nElements;
    UINT m_nBins;
    float m_fOptimalLoad;
    float m_fLoThreshold;
    float m_fHiThreshold;
    UINT m_nHiRehashThreshold;
    UINT m_nLoRehashThreshold;
    int m_nLockCount;
    UINT m_nBlockSize;
    // The blocks hold live and free nodes alike and are released together, not one by one.
    CAtlPlex* m_pBlocks;
    // Links the unused slots of all blocks into one list.
    FreeSlot* m_pFree;

    static POSITION ToPosition(const CNode* node)
    {
        return reinterpret_cast<POSITION>(const_cast<CNode*>(node));
    }
    static CNode* FromPosition(POSITION pos) { return reinterpret_cast<CNode*>(pos); }

    void UpdateRehashThresholds()
    {
        // For 17 bins at the default 2.25 this is 38, so the 39th entry triggers growth.
        m_nHiRehashThreshold = static_cast<UINT>(m_fHiThreshold * m_nBins);
        m_nLoRehashThreshold = static_cast<UINT>(m_fLoThreshold * m_nBins);
        // A limit of 0 switches shrinking off, since an unsigned count cannot fall below it. At
        // the default 0.25, 53 bins give 13 and so 0, while 83 bins give 20 and may shrink.
        if (m_nLoRehashThreshold < 17)
            m_nLoRehashThreshold = 0;
    }

    CNode* FindNode(KINARGTYPE key) const { return FindNode(key, KTraits::Hash(key)); }
    CNode* FindNode(KINARGTYPE key, UINT hash) const
    {
        if (m_ppBins == nullptr)
            return nullptr;
        for (CNode* node = m_ppBins[hash % m_nBins]; node != nullptr; node = node->m_pNext) {
            // The hash comparison filters out most other keys sharing the bin before the possibly
            // costly key comparison. Equal keys with different hashes would not be found.
            if (node->m_nHash == hash && KTraits::CompareElements(node->m_key, key))
                return node;
        }
        return nullptr;
    }

    CNode* FirstNodeFrom(UINT bin) const
    {
        for (; bin < m_nBins; ++bin) {
            if (m_ppBins[bin] != nullptr)
                return m_ppBins[bin];
        }
        return nullptr;
    }

    // Follows the chain, then goes on with the bin after the node's own. That bin is worked out
    // from the current bin count, which is why a rehash in mid-iteration changes what comes next.
    CNode* NextNode(const CNode* node) const
    {
        if (node == nullptr)
            return nullptr;
        if (node->m_pNext != nullptr)
            return node->m_pNext;
        return FirstNodeFrom(node->m_nHash % m_nBins + 1);
    }

    // Only takes the node out of its chain; destroying it and adjusting the count is left to
    // FreeNode.
    void Unlink(UINT bin, CNode* prev, CNode* node)
    {
        if (prev == nullptr)
            m_ppBins[bin] = node->m_pNext;
        else
            prev->m_pNext = node->m_pNext;
    }

    // value null: the value is value-initialised.
    CNode* CreateNode(KINARGTYPE key, const V* value, UINT hash)
    {
        // No check for an existing key is made here; callers must have searched first, or the map
        // would hold duplicates.
        if (m_ppBins == nullptr && !InitHashTable(m_nBins, true))
            return nullptr;
        if (m_pFree == nullptr && !AddBlock())
            return nullptr;
        FreeSlot* slot = m_pFree;
        m_pFree = slot->next;
        CNode* node;
        try {
            node = value ? ::new (static_cast<void*>(slot)) CNode(key, *value, hash)
                         : ::new (static_cast<void*>(slot)) CNode(key, hash);
        } catch (...) {
            // A throwing key or value copy puts the slot back; bins and count have not been
            // touched yet.
            slot->next = m_pFree;
            m_pFree = slot;
            throw;
        }
        UINT bin = hash % m_nBins;
        node->m_pNext = m_ppBins[bin];
        m_ppBins[bin] = node;
        ++m_nElements;
        // Done after linking, so the new node is moved along with the others and the returned
        // pointer stays valid.
        if (m_nElements > m_nHiRehashThreshold && !IsLocked())
            Rehash(PickSize(m_nElements));
        return node;
    }

    bool AddBlock()
    {
        CAtlPlex* plex = CAtlPlex::Create(m_pBlocks, m_nBlockSize, sizeof(FreeSlot));
        if (plex == nullptr)
            return false;
        FreeSlot* freeSlots = static_cast<FreeSlot*>(plex->data());
        // Pushed last first so that the block's first node is used first.
        for (UINT i = m_nBlockSize; i-- > 0;) {
            freeSlots[i].next = m_pFree;
            m_pFree = &freeSlots[i];
        }
        return true;
    }

    // The node must already be out of its chain, or the chain must be on its way out as in
    // RemoveAll, because the slot's first bytes now become a free-list link.
    void FreeNode(CNode* node)
    {
        node->~CNode();
        FreeSlot* slot = reinterpret_cast<FreeSlot*>(node);
        slot->next = m_pFree;
        m_pFree = slot;
        --m_nElements;
        // With 83 bins, falling to 19 entries asks for 19 / 0.75 = 25 bins and gets 29.
        if (m_nElements < m_nLoRehashThreshold && !IsLocked())
            Rehash(PickSize(m_nElements));
        // With no live nodes left, all blocks can go back; the bins are kept.
        if (m_nElements == 0)
            FreePlexes();
    }

    void FreePlexes()
    {
        // The free slots lie inside the blocks, so the list has to be dropped with them.
        m_pFree = nullptr;
        if (m_pBlocks != nullptr) {
            m_pBlocks->FreeDataChain();
            m_pBlocks = nullptr;
        }
    }
};

// ---------------------------------------------------------------------------
// CAtlList: doubly linked list with nodes pooled in blocks.

template <typename E, class ETraits = CElementTraits<E>>
class CAtlList {
public:
    typedef typename ETraits::INARGTYPE INARGTYPE;

private:
    struct CNode {
        CNode* m_pNext;
        CNode* m_pPrev;
        E m_element;

        CNode(INARGTYPE element) : m_pNext(nullptr), m_pPrev(nullptr), m_element(element) {}
        CNode() : m_pNext(nullptr), m_pPrev(nullptr), m_element() {}
    };
    union FreeSlot {
        FreeSlot* next;
        alignas(CNode) unsigned char bytes[sizeof(CNode)];
    };

public:
    // A block size of 0 becomes 10, since NewNode relies on a fresh block supplying at least one
    // slot.
    explicit CAtlList(UINT nBlockSize = 10)
        : m_pHead(nullptr), m_pTail(nullptr), m_nElements(0), m_pBlocks(nullptr),
          m_pFree(nullptr), m_nBlockSize(nBlockSize ? nBlockSize : 10)
    {
    }
    ~CAtlList() { RemoveAll(); }

    CAtlList(const CAtlList&) = delete;
    CAtlList& operator=(const CAtlList&) = delete;

    size_t GetCount() const { return m_nElements; }
    bool IsEmpty() const { return m_nElements == 0; }

    // On an empty list the head and tail accessors throw std::out_of_range, as do the four removal
    // calls after them.
    E& GetHead() { return Checked(m_pHead)->m_element; }
    const E& GetHead() const { return Checked(m_pHead)->m_element; }
    E& GetTail() { return Checked(m_pTail)->m_element; }
    const E& GetTail() const { return Checked(m_pTail)->m_element; }

    E RemoveHead()
    {
        CNode* node = Checked(m_pHead);
        // Moved out first, because RemoveNode destroys the element and may release its block.
        E element(std::move(node->m_element));
        RemoveNode(node);
        return element;
    }
    E RemoveTail()
    {
        CNode* node = Checked(m_pTail);
        E element(std::move(node->m_element));
        RemoveNode(node);
        return element;
    }
    void RemoveHeadNoReturn() { RemoveNode(Checked(m_pHead)); }
    void RemoveTailNoReturn() { RemoveNode(Checked(m_pTail)); }

    // Without an argument the element is value-initialised, so an int starts at 0.
    POSITION AddHead() { return LinkNew(NewNode(nullptr), nullptr, m_pHead); }
    // The argument may be an element of this same list, as adding a node does not move existing
    // ones.
    POSITION AddHead(INARGTYPE element) { return LinkNew(NewNode(&element), nullptr, m_pHead); }
    POSITION AddTail() { return LinkNew(NewNode(nullptr), m_pTail, nullptr); }
    POSITION AddTail(INARGTYPE element) { return LinkNew(NewNode(&element), m_pTail, nullptr); }

    // Counted loops: other may be this list.
    void AddHeadList(const CAtlList* other)
    {
        size_t n = other->m_nElements;
        // Walks backwards so the order survives: putting 1, 2 before 3, 4 adds 2, then 1.
        POSITION pos = other->GetTailPosition();
        for (size_t i = 0; i < n; ++i)
            AddHead(other->GetPrev(pos));
    }
    void AddTailList(const CAtlList* other)
    {
        size_t n = other->m_nElements;
        POSITION pos = other->GetHeadPosition();
        for (size_t i = 0; i < n; ++i)
            AddTail(other->GetNext(pos));
    }

    // Destroys the elements without unlinking them one by one, then frees all blocks together.
    // Free slots lie in those blocks, so the free list is cleared too.
    void RemoveAll()
    {
        CNode* node = m_pHead;
        while (node != nullptr) {
            CNode* next = node->m_pNext;
            node->~CNode();
            node = next;
        }
        m_pHead = m_pTail = nullptr;
        m_nElements = 0;
        m_pFree = nullptr;
        if (m_pBlocks != nullptr) {
            m_pBlocks->FreeDataChain();
            m_pBlocks = nullptr;
        }
    }

    POSITION GetHeadPosition() const { return ToPosition(m_pHead); }
    POSITION GetTailPosition() const { return ToPosition(m_pTail); }

    // The position must not be null. It is moved on before the return, so the returned element's
    // node may be removed while a loop continues.
    E& GetNext(POSITION& pos)
    {
        CNode* node = FromPosition(pos);
        pos = ToPosition(node->m_pNext);
        return node->m_element;
    }
    const E& GetNext(POSITION& pos) const
    {
        CNode* node = FromPosition(pos);
        pos = ToPosition(node->m_pNext);
        return node->m_element;
    }
    E& GetPrev(POSITION& pos)
    {
        CNode* node = FromPosition(pos);
        pos = ToPosition(node->m_pPrev);
        return node->m_element;
    }
    const E& GetPrev(POSITION& pos) const
    {
        CNode* node = FromPosition(pos);
        pos = ToPosition(node->m_pPrev);
        return node->m_element;
    }
    E& GetAt(POSITION pos) { return FromPosition(pos)->m_element; }
    const E& GetAt(POSITION pos) const { return FromPosition(pos)->m_element; }
    void SetAt(POSITION pos, INARGTYPE element) { FromPosition(pos)->m_element = element; }

    // Null position: at the head (InsertBefore) or at the tail (InsertAfter).
    POSITION InsertBefore(POSITION pos, INARGTYPE element)
    {
        if (pos == nullptr)
            return AddHead(element);
        CNode* old = FromPosition(pos);
        // The new node goes between the old predecessor and old; a null predecessor makes it the
        // head.
        return LinkNew(NewNode(&element), old->m_pPrev, old);
    }
    POSITION InsertAfter(POSITION pos, INARGTYPE element)
    {
        if (pos == nullptr)
            return AddTail(element);
        CNode* old = FromPosition(pos);
        return LinkNew(NewNode(&element), old, old->m_pNext);
    }

    void RemoveAt(POSITION pos)
    {
        if (pos != nullptr)
            RemoveNode(FromPosition(pos));
    }

    // The search begins behind startAfter, so passing the last hit finds the next equal element.
    // Null starts at the head.
    POSITION Find(INARGTYPE element, POSITION startAfter = nullptr) const
    {
        CNode* node = startAfter ? FromPosition(startAfter)->m_pNext : m_pHead;
        for (; node != nullptr; node = node->m_pNext) {
            if (ETraits::CompareElements(node->m_element, element))
                return ToPosition(node);
        }
        return nullptr;
    }

    // Counts from the head, so the cost grows with the index. An index equal to the count gives
    // null.
    POSITION FindIndex(size_t index) const
    {
        if (index >= m_nElements)
            return nullptr;
        CNode* node = m_pHead;
        for (size_t i = 0; i < index; ++i)
            node = node->m_pNext;
        return ToPosition(node);
    }

private:
    // Head and tail are both null exactly when the list is empty.
    CNode* m_pHead;
    CNode* m_pTail;
    size_t m_nElements;
    CAtlPlex* m_pBlocks;
    FreeSlot* m_pFree;
    UINT m_nBlockSize;

    static POSITION ToPosition(const CNode* node)
    {
        return reinterpret_cast<POSITION>(const_cast<CNode*>(node));
    }
    static CNode* FromPosition(POSITION pos) { return reinterpret_cast<CNode*>(pos); }

    static CNode* Checked(CNode* node)
    {
        if (node == nullptr)
            AtlDetail::ThrowIndexOutOfRange();
        return node;
    }

    // Returns a constructed node that is not linked yet; null asks for a value-initialised
    // element. Running out of memory throws here, whereas the map's CreateNode returns null.
    CNode* NewNode(const E* element)
    {
        if (m_pFree == nullptr) {
            CAtlPlex* plex = CAtlPlex::Create(m_pBlocks, m_nBlockSize, sizeof(FreeSlot));
            if (plex == nullptr)
                throw std::bad_alloc();
            FreeSlot* freeSlots = static_cast<FreeSlot*>(plex->data());
            // Pushed in reverse, so the slots are handed out in address order.
            for (UINT i = m_nBlockSize; i-- > 0;) {
                freeSlots[i].next = m_pFree;
                m_pFree = &freeSlots[i];
            }
        }
        FreeSlot* slot = m_pFree;
        m_pFree = slot->next;
        try {
            return element ? ::new (static_cast<void*>(slot)) CNode(*element)
                           : ::new (static_cast<void*>(slot)) CNode();
        } catch (...) {
            // The constructor may have overwritten the link, so it is set again before the slot
            // goes back.
            slot->next = m_pFree;
            m_pFree = slot;
            throw;
        }
    }

    // Places the node between two neighbours that must be adjacent. A null prev makes it the head
    // and a null next the tail; in an empty list both apply.
    POSITION LinkNew(CNode* node, CNode* prev, CNode* next)
    {
        node->m_pPrev = prev;
        node->m_pNext = next;
        if (prev != nullptr)
            prev->m_pNext = node;
        else
            m_pHead = node;
        if (next != nullptr)
            next->m_pPrev = node;
        else
            m_pTail = node;
        ++m_nElements;
        return ToPosition(node);
    }

    // Joins the neighbours first, as the links are gone once the node is destroyed. The freed slot
    // is the next to be reused.
    void RemoveNode(CNode* node)
    {
        if (node->m_pPrev != nullptr)
            node->m_pPrev->m_pNext = node->m_pNext;
        else
            m_pHead = node->m_pNext;
        if (node->m_pNext != nullptr)
            node->m_pNext->m_pPrev = node->m_pPrev;
        else
            m_pTail = node->m_pPrev;
        node->~CNode();
        FreeSlot* slot = reinterpret_cast<FreeSlot*>(node);
        slot->next = m_pFree;
        m_pFree = slot;
        // After the last element head and tail are already null, so RemoveAll merely gives back
        // the blocks.
        if (--m_nElements == 0)
            RemoveAll();
    }
};

// ---------------------------------------------------------------------------
// CSimpleArray: plain array whose capacity doubles when full.

template <typename T>
class CSimpleArrayEqualHelper {
public:
    // Find and Remove compare through this; pass another TEqual for types without operator==.
    static bool IsEqual(const T& a, const T& b) { return a == b; }
};

template <typename T, class TEqual = CSimpleArrayEqualHelper<T>>
class CSimpleArray {
public:
    CSimpleArray() : m_aT(nullptr), m_nSize(0), m_nAllocSize(0) {}
    ~CSimpleArray() { RemoveAll(); }

    CSimpleArray(const CSimpleArray& src) : m_aT(nullptr), m_nSize(0), m_nAllocSize(0)
    {
        CopyFrom(src);
    }
    CSimpleArray& operator=(const CSimpleArray& src)
    {
        // Without this test, RemoveAll would empty the source before it is copied.
        if (this != &src) {
            RemoveAll();
            CopyFrom(src);
        }
        return *this;
    }

    int GetSize() const { return m_nSize; }

    // Appends a copy; false when the storage cannot grow.
    BOOL Add(const T& t)
    {
        // Storage moves only when full, so only then can a reference to one of the array's own
        // elements go stale. The local copy takes its place.
        if (m_nSize == m_nAllocSize) {
            const T* p = std::addressof(t);
            if (m_aT != nullptr && !std::less<const T*>()(p, m_aT) &&
                std::less<const T*>()(p, m_aT + m_nSize)) {
                T copy(t);
                return Add(copy);
            }
            // The capacity runs 1, 2, 4, 8 and so on.
            int newAlloc = m_nAllocSize == 0 ? 1 : m_nSize * 2;
            if (newAlloc <= m_nAllocSize || !Reallocate(newAlloc))
                return FALSE;
        }
        ::new (static_cast<void*>(m_aT + m_nSize)) T(t);
        ++m_nSize;
        return TRUE;
    }

    // Removes the first element equal to t.
    BOOL Remove(const T& t)
    {
        int index = Find(t);
        if (index == -1)
            return FALSE;
        return RemoveAt(index);
    }

    BOOL RemoveAt(int index)
    {
        if (index < 0 || index >= m_nSize)
            return FALSE;
        // Destroyed first because Relocate constructs into this slot. Later elements move down by
        // one, so their indexes change, and the capacity stays.
        m_aT[index].~T();
        AtlDetail::Relocate(m_aT + index, m_aT + index + 1, static_cast<size_t>(m_nSize - index - 1));
        --m_nSize;
        return TRUE;
    }

    // Frees the storage too, so the next Add starts again from a capacity of 1.
    void RemoveAll()
    {
        if (m_aT != nullptr) {
            AtlDetail::DestroyRange(m_aT, static_cast<size_t>(m_nSize));
            std::free(m_aT);
            m_aT = nullptr;
        }
        m_nSize = 0;
        m_nAllocSize = 0;
    }

    const T& operator[](int index) const
    {
        CheckIndex(index);
        return m_aT[index];
    }
    T& operator[](int index)
    {
        CheckIndex(index);
        return m_aT[index];
    }

    // Null while nothing is stored. The pointer goes stale when Add has to grow or the array is
    // cleared.
    T* GetData() const { return m_aT; }

    // Returns the first match in index order, or -1.
    int Find(const T& t) const
    {
        for (int i = 0; i < m_nSize; ++i) {
            if (TEqual::IsEqual(m_aT[i], t))
                return i;
        }
        return -1;
    }

    // Reports a bad index by returning FALSE, whereas operator[] throws.
    BOOL SetAtIndex(int index, const T& t)
    {
        if (index < 0 || index >= m_nSize)
            return FALSE;
        m_aT[index] = t;
        return TRUE;
    }

    int GetCapacity() const { return m_nAllocSize; }

private:
    T* m_aT;
    int m_nSize;
    int m_nAllocSize;

    void CheckIndex(int index) const
    {
        if (index < 0 || index >= m_nSize)
            AtlDetail::ThrowIndexOutOfRange();
    }

    // The new capacity must not be below the current count. On failure the old block remains in
    // place.
    bool Reallocate(int newAlloc)
    {
        static_assert(alignof(T) <= alignof(std::max_align_t), "over-aligned element type");
        if (static_cast<size_t>(newAlloc) > SIZE_MAX / sizeof(T))
            return false;
        T* block = static_cast<T*>(std::malloc(static_cast<size_t>(newAlloc) * sizeof(T)));
        if (block == nullptr)
            return false;
        if (m_aT != nullptr) {
            AtlDetail::Relocate(block, m_aT, static_cast<size_t>(m_nSize));
            // The elements were relocated, so the old block holds no live objects to destroy.
            std::free(m_aT);
        }
        m_aT = block;
        m_nAllocSize = newAlloc;
        return true;
    }

    // Appends, so both callers start from an empty array. Growth follows Add's doubling: five
    // elements end with a capacity of 8, whatever the source had.
    void CopyFrom(const CSimpleArray& src)
    {
        for (int i = 0; i < src.m_nSize; ++i)
            Add(src.m_aT[i]);
    }
};
