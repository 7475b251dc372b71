/*
 * Creates zeroed heap blocks and read-only file mappings, and answers whether an address lies
 * inside one of them. Both kinds end in Register, which puts them on a list guarded by a mutex,
 * and DeleteInstance takes them off again before their bytes are released. IsManagedMemory
 * searches that list, so its cost grows with the number of blocks. The descriptor stored in a
 * block decides how its bytes are given back: unmapped and closed for a file, freed for the heap.
 */
#include "GalleryMemory.h"

#include "Gallery.h"
#include "orvelfileutils.h"
#include "utf8utils.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <list>
#include <mutex>
#include <new>

namespace {

// The registry outlives every other static object: gallery objects held by
// globals of other files may free their strings after this file's statics
// are gone, at process exit.
struct Registry {
    std::mutex lock;
    std::list<CGalleryMemory*> blocks;
};

Registry& registry()
{
    static Registry* kept = new Registry;
    return *kept;
}

} // namespace

// The caller's pointer is set only after the block is listed, so a block received from
// CreateInstance is already known to IsManagedMemory.
HRESULT CGalleryMemory::Register(CGalleryMemory* block, CGalleryMemory** out)
{
    {
        std::lock_guard<std::mutex> guard(registry().lock);
        registry().blocks.push_back(block);
    }
    *out = block;
    return S_OK;
}

HRESULT CGalleryMemory::CreateInstance(CGalleryMemory** out)
{
    return CreateInstance(0u, out);
}

// The caller's pointer must be null on entry, which keeps a block it still holds from being
// overwritten and lost. With length 0 the base stays null and the block contains no address.
HRESULT CGalleryMemory::CreateInstance(uint32_t length, CGalleryMemory** out)
{
    if (!out || *out)
        return E_INVALIDARG;
    CGalleryMemory* block = new (std::nothrow) CGalleryMemory;
    if (!block)
        return E_OUTOFMEMORY;
    if (length > 0) {
        block->m_base = static_cast<unsigned char*>(std::calloc(length, 1));
        if (!block->m_base) {
            delete block;
            return E_OUTOFMEMORY;
        }
        block->m_length = length;
    }
    return Register(block, out);
}

HRESULT CGalleryMemory::CreateInstance(const COrvelFilePath& path, CGalleryMemory** out)
{
    if (!out || *out)
        return E_INVALIDARG;
    const CAtlStringA name = MakeUTF8StringFromUnicodeString(path.GetFilePathString());
    const int fd = ::open(name.GetString(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return E_FAIL;
    struct stat info;
    // A mapping of zero bytes is not possible, and the length has to fit the 32-bit field, so
    // 4294967295 bytes is the largest size accepted.
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_size <= 0 ||
        static_cast<uint64_t>(info.st_size) > UINT32_MAX) {
        ::close(fd);
        return E_FAIL;
    }
    void* mapped = ::mmap(nullptr, static_cast<size_t>(info.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
    if (mapped == MAP_FAILED) {
        ::close(fd);
        return E_FAIL;
    }
    CGalleryMemory* block = new (std::nothrow) CGalleryMemory;
    if (!block) {
        ::munmap(mapped, static_cast<size_t>(info.st_size));
        ::close(fd);
        return E_OUTOFMEMORY;
    }
    // The descriptor stays open as long as the block does; a value of 0 or more also tells
    // Finalize that the bytes are mapped.
    block->m_descriptor = fd;
    block->m_base = static_cast<unsigned char*>(mapped);
    block->m_length = static_cast<uint32_t>(info.st_size);
    return Register(block, out);
}

void CGalleryMemory::DeleteInstance(CGalleryMemory** block)
{
    if (!block || !*block)
        return;
    {
        // Unlisting comes before the delete, so a search on another thread cannot meet a freed
        // block in the list.
        std::lock_guard<std::mutex> guard(registry().lock);
        for (auto it = registry().blocks.begin(); it != registry().blocks.end(); ++it) {
            if (*it == *block) {
                registry().blocks.erase(it);
                break;
            }
        }
    }
    delete *block;
    *block = nullptr;
    // Whatever lay in the block is gone with it.
    CGallery::ContentChanged();
}

bool CGalleryMemory::IsManagedMemory(const void* p)
{
    if (!p || p == CGallery::EmptyString)
        return true;
    std::lock_guard<std::mutex> guard(registry().lock);
    for (const CGalleryMemory* block : registry().blocks) {
        if (block->Contains(p))
            return true;
    }
    return false;
}

bool CGalleryMemory::Contains(const void* p) const
{
    const uintptr_t at = reinterpret_cast<uintptr_t>(p);
    const uintptr_t base = reinterpret_cast<uintptr_t>(m_base);
    // Comparing the distance from the base avoids the overflow that base plus length could have.
    // With base 0x1000 and length 0x10, 0x100F is inside and 0x1010 is not.
    return p && m_base && at >= base && at - base < m_length;
}

void CGalleryMemory::Finalize()
{
    if (m_descriptor >= 0) {
        if (m_base)
            ::munmap(m_base, m_length);
        ::close(m_descriptor);
    } else {
        std::free(m_base);
    }
    // Clearing the fields makes a second call harmless, such as the destructor's after an explicit
    // Finalize.
    m_descriptor = -1;
    m_base = nullptr;
    m_length = 0;
}

CGalleryMemory::~CGalleryMemory()
{
    Finalize();
}
