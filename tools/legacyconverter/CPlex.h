// One block of a chain of fixed-size allocations: a link to the block made
// before it, then the data area. The owner keeps the head of the chain.
#pragma once

struct CPlex
{
    CPlex* pNext;

    void* data() { return this + 1; }

    // Null, and the head unchanged, for a count or size of 0.
    static CPlex* Create(CPlex*& head, unsigned count, unsigned elementSize);
    // Frees this block and every block linked after it.
    void FreeDataChain();
};
