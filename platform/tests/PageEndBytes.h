// Bytes placed at the very end of a readable page, with an unreadable page
// behind them: a reader that goes past their length crashes at once.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include <sys/mman.h>
#include <unistd.h>

class PageEndBytes {
public:
    explicit PageEndBytes(const std::string& bytes)
    {
        const size_t page = static_cast<size_t>(::sysconf(_SC_PAGESIZE));
        m_size = 2 * page;
        void* block = ::mmap(nullptr, m_size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        EXPECT_NE(MAP_FAILED, block);
        m_block = static_cast<char*>(block);
        EXPECT_EQ(0, ::mprotect(m_block + page, page, PROT_NONE));
        m_data = m_block + page - bytes.size();
        std::memcpy(m_data, bytes.data(), bytes.size());
    }
    ~PageEndBytes() { ::munmap(m_block, m_size); }
    PageEndBytes(const PageEndBytes&) = delete;
    PageEndBytes& operator=(const PageEndBytes&) = delete;

    const char* data() const { return m_data; }

private:
    char* m_block = nullptr;
    char* m_data = nullptr;
    size_t m_size = 0;
};
