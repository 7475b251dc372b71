/*
 * Allocates raw blocks and puts each at the front of a linked chain, so freeing from the head
 * releases them all.
 */
#include "CPlex.h"

#include <cstdint>
#include <new>

CPlex* CPlex::Create(CPlex*& head, unsigned count, unsigned elementSize)
{
    if (count == 0 || elementSize == 0)
        return nullptr;
    const std::size_t bytes = sizeof(CPlex) + std::size_t(count) * elementSize;
    auto* block = static_cast<CPlex*>(::operator new(bytes));
    block->pNext = head;
    head = block;
    return block;
}

void CPlex::FreeDataChain()
{
    CPlex* block = this;
    while (block) {
        // Read before the block holding it is freed.
        CPlex* next = block->pNext;
        ::operator delete(block);
        block = next;
    }
}
