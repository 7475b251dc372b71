// A private folder for one test, removed with everything in it afterwards.
#pragma once

#include <cstdlib>
#include <string>

#include <ftw.h>
#include <sys/stat.h>
#include <unistd.h>

class ScratchFolder
{
public:
    ScratchFolder()
    {
        // mkdtemp writes the final name over the X characters, so this must be a writable array.
        // If it fails, the path stays empty and the destructor removes nothing.
        char pattern[] = "/tmp/folioset-test-XXXXXX";
        const char* made = ::mkdtemp(pattern);
        m_path = made ? made : "";
    }
    ~ScratchFolder()
    {
        // FTW_DEPTH visits contents before their folder, which must be empty to be removed.
        // FTW_PHYS does not follow links, so their targets stay.
        if (!m_path.empty())
            ::nftw(m_path.c_str(), &removeEntry, 16, FTW_DEPTH | FTW_PHYS);
    }
    // A copy would remove the same folder while the other still used it.
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::string& path() const { return m_path; }
    std::string path(const std::string& name) const { return m_path + "/" + name; }
    std::wstring wide() const { return widen(m_path); }
    std::wstring wide(const std::string& name) const { return widen(path(name)); }

    // Folder names here are ASCII, and names given by tests are UTF-8.
    static std::wstring widen(const std::string& text)
    {
        std::wstring out;
        for (size_t i = 0; i < text.size();) {
            unsigned char c = static_cast<unsigned char>(text[i]);
            int extra = c < 0x80 ? 0 : c < 0xE0 ? 1 : c < 0xF0 ? 2 : 3;
            // Keeps the payload bits of the lead byte; each following byte adds six. C3 A4 gives
            // 3, then 3 * 64 + 0x24 = 0xE4.
            wchar_t value = extra == 0 ? c : extra == 1 ? (c & 0x1F) : extra == 2 ? (c & 0x0F) : (c & 0x07);
            for (int k = 1; k <= extra && i + k < text.size(); ++k)
                value = (value << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
            out += value;
            i += 1 + extra;
        }
        return out;
    }

private:
    static int removeEntry(const char* path, const struct stat*, int type, struct FTW*)
    {
        if (type == FTW_DP)
            ::chmod(path, 0700);
        ::remove(path);
        // Any other value would stop the walk and leave the rest behind.
        return 0;
    }

    std::string m_path;
};
