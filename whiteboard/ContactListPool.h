// The process-wide store of contact-list blocks: 64 contacts a block, set up
// once, so making and filling a list per input event allocates nothing.
#pragma once

#include <vector>

#include "Contact.h"

namespace WhiteboardPage {

class ContactListPool
{
public:
    static const int kBlockSize = 64;
    static const int kBlocksPerChunk = 16;

    // The first pool object sets the pool up; later ones do nothing.
    ContactListPool();
    ~ContactListPool();
    ContactListPool(const ContactListPool&) = delete;
    ContactListPool& operator=(const ContactListPool&) = delete;

    // A block no list uses, taken in turn from the one after the last handed
    // out. A block stays with its lists until the last of them lets go, so
    // a list passed down the chain is never overwritten by lists that a
    // layer makes meanwhile; when every block is in use the pool grows.
    static Contact* NewList();
    // Another list shares the block.
    static void RetainList(Contact* block);
    // A list let go of the block; the last one frees it.
    static void ReleaseList(Contact* block);
    // How many blocks the pool holds now.
    static int BlockCount();

private:
    static void SetUp();
    static int IndexOf(const Contact* block);
    static Contact* BlockAt(int index);

    // The first 16 blocks; further chunks of 16 follow when the pool grows.
    static Contact* m_contactPool;
    // The block tried first by the next list.
    static int numBlocks;
    static ContactListPool* m_self;
    static std::vector<Contact*>* m_chunks;
    static std::vector<int>* m_users;
};

extern ContactListPool gContactListPool;

} // namespace WhiteboardPage
