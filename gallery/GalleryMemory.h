// A block of bytes the gallery reads from: a zeroed heap block or a file
// mapped read-only. Every live block is listed in one process-wide registry,
// which tells whether an address lies in a loaded image, so that records,
// arrays and texts inside one are never freed one by one.
#pragma once

#include <cstdint>

#include "WinTypes.h"

class COrvelFilePath;

class CGalleryMemory
{
public:
    // An empty heap block.
    static HRESULT CreateInstance(CGalleryMemory** out);
    // A zeroed heap block of length bytes (empty for 0).
    static HRESULT CreateInstance(uint32_t length, CGalleryMemory** out);
    // The whole file mapped read-only and private; an empty file, a folder
    // or a file of 4 GiB or more is refused with E_FAIL.
    static HRESULT CreateInstance(const COrvelFilePath& path, CGalleryMemory** out);
    // Unlists, releases and frees the block and clears the pointer.
    static void DeleteInstance(CGalleryMemory** block);

    // Null, the shared empty string, or inside a listed block.
    static bool IsManagedMemory(const void* p);

    unsigned char* GetBase() const { return m_base; }
    uint32_t GetLength() const { return m_length; }
    bool Contains(const void* p) const;
    // Releases the bytes: the block is then empty.
    void Finalize();

private:
    CGalleryMemory() = default;
    ~CGalleryMemory();
    CGalleryMemory(const CGalleryMemory&) = delete;
    CGalleryMemory& operator=(const CGalleryMemory&) = delete;

    static HRESULT Register(CGalleryMemory* block, CGalleryMemory** out);

    int32_t m_descriptor = -1;
    unsigned char* m_base = nullptr;
    uint32_t m_length = 0;
};
