/*
 * Lends out fixed-size blocks of contacts and counts the lists that share each one. A block is
 * known by an index that runs through all chunks, and its user count sits at the same index, zero
 * meaning free; IndexOf and BlockAt convert between pointer and index. The state is static, starts
 * as null or zero before any constructor runs, and is built by whichever comes first, the pool
 * object or a list.
 */
#include "ContactListPool.h"

#include <cstddef>

namespace WhiteboardPage {

Contact* ContactListPool::m_contactPool = nullptr;
int ContactListPool::numBlocks = 0;
ContactListPool* ContactListPool::m_self = nullptr;
std::vector<Contact*>* ContactListPool::m_chunks = nullptr;
std::vector<int>* ContactListPool::m_users = nullptr;

ContactListPool gContactListPool;

ContactListPool::ContactListPool()
{
    if (m_self)
        return;
    m_self = this;
    SetUp();
}

ContactListPool::~ContactListPool()
{
    if (m_self != this)
        return;
    for (Contact* chunk : *m_chunks)
        delete[] chunk;
    delete m_chunks;
    delete m_users;
    m_chunks = nullptr;
    m_users = nullptr;
    m_contactPool = nullptr;
    m_self = nullptr;
}

// A list of another unit may be made before the pool object: the storage
// is then set up on that first request.
void ContactListPool::SetUp()
{
    if (m_chunks)
        return;
    m_chunks = new std::vector<Contact*>();
    m_users = new std::vector<int>();
    m_contactPool = new Contact[kBlocksPerChunk * kBlockSize]();
    m_chunks->push_back(m_contactPool);
    m_users->assign(kBlocksPerChunk, 0);
    numBlocks = 0;
}

Contact* ContactListPool::NewList()
{
    SetUp();
    const int count = static_cast<int>(m_users->size());
    // The search starts at the cursor and wraps: with 16 blocks and the cursor at 14 it tries 14,
    // 15, 0, 1 and so on.
    for (int step = 0; step < count; ++step) {
        const int index = (numBlocks + step) % count;
        if ((*m_users)[index] == 0) {
            (*m_users)[index] = 1;
            numBlocks = (index + 1) % count;
            return BlockAt(index);
        }
    }
    // Growth adds a chunk and leaves the old ones where they are, so block pointers held by live
    // lists stay valid.
    m_chunks->push_back(new Contact[kBlocksPerChunk * kBlockSize]());
    m_users->resize(m_users->size() + kBlocksPerChunk, 0);
    (*m_users)[count] = 1;
    numBlocks = count + 1;
    return BlockAt(count);
}

void ContactListPool::RetainList(Contact* block)
{
    const int index = IndexOf(block);
    if (index >= 0)
        ++(*m_users)[index];
}

void ContactListPool::ReleaseList(Contact* block)
{
    const int index = IndexOf(block);
    if (index >= 0 && (*m_users)[index] > 0)
        --(*m_users)[index];
}

int ContactListPool::BlockCount()
{
    return m_users ? static_cast<int>(m_users->size()) : 0;
}

// -1 for a block the pool does not hold, as after the pool is gone at exit.
int ContactListPool::IndexOf(const Contact* block)
{
    if (!m_chunks || !block)
        return -1;
    for (std::size_t chunk = 0; chunk < m_chunks->size(); ++chunk) {
        const Contact* first = (*m_chunks)[chunk];
        if (block >= first && block < first + kBlocksPerChunk * kBlockSize)
            return static_cast<int>(chunk) * kBlocksPerChunk + static_cast<int>((block - first) / kBlockSize);
    }
    return -1;
}

Contact* ContactListPool::BlockAt(int index)
{
    // Index 20 is block 4 of chunk 1, which starts 256 contacts into that chunk.
    return (*m_chunks)[index / kBlocksPerChunk] + (index % kBlocksPerChunk) * kBlockSize;
}

} // namespace WhiteboardPage
