/*
 * Holds the parts of the containers that do not depend on an element type: the index error, the
 * raw node blocks and the choice of bin counts. Maps and lists chain their blocks through a head
 * pointer and release the whole chain at once.
 */
#include "AtlContainers.h"

namespace {

// Prime bin counts for hash maps, about 1.25 apart; -1 ends the list.
const int kPrimes[] = {
    17, 23, 29, 37, 41, 53, 67, 83, 103, 131, 163, 211, 257, 331, 409, 521, 647, 821, 1031,
    1291, 1627, 2053, 2591, 3251, 4099, 5167, 6521, 8209, 10331, 13007, 16411, 20663, 26017,
    32771, 41299, 52021, 65537, 82571, 104033, 131101, 165161, 208067, 262147, 330287, 416147,
    524309, 660563, 832291, 1048583, 1321139, 1664543, 2097169, 2642257, 3329023, 4194319,
    5284493, 6658049, 8388617, 10568993, 13316089, -1};

} // namespace

namespace AtlDetail {

void ThrowIndexOutOfRange()
{
    throw std::out_of_range("container index out of range");
}

} // namespace AtlDetail

CAtlPlex* CAtlPlex::Create(CAtlPlex*& head, size_t count, size_t nodeSize)
{
    // Tested by division, because the product itself could wrap and pass as a small size.
    if (nodeSize != 0 && count > (SIZE_MAX - sizeof(CAtlPlex)) / nodeSize)
        return nullptr;
    void* block = std::malloc(sizeof(CAtlPlex) + count * nodeSize);
    if (block == nullptr)
        return nullptr;
    CAtlPlex* plex = static_cast<CAtlPlex*>(block);
    // The newest block becomes the head; on failure head is left as it was.
    plex->pNext = head;
    head = plex;
    return plex;
}

void CAtlPlex::FreeDataChain()
{
    CAtlPlex* plex = this;
    while (plex != nullptr) {
        // The link must be read before its block is freed. This block goes too, so the caller has
        // to drop its pointer.
        CAtlPlex* next = plex->pNext;
        std::free(plex);
        plex = next;
    }
}

// 0 and 14 both give 17, and 100 gives 103.
UINT AtlPickPrimeSize(size_t target)
{
    for (int i = 0; kPrimes[i] != -1; ++i) {
        if (static_cast<size_t>(kPrimes[i]) >= target)
            return static_cast<UINT>(kPrimes[i]);
    }
    return static_cast<UINT>(target);
}
