// Scratch folders and hand-made ZIP files for the ZIP tests.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <stdlib.h>
#include <sys/stat.h>
#include <zip.h>

namespace ziptest {

// A fresh folder below /tmp, removed with everything in it.
class TempDir {
public:
    TempDir()
    {
        char pattern[] = "/tmp/folioset-ziptest-XXXXXX";
        const char* made = ::mkdtemp(pattern);
        EXPECT_NE(nullptr, made);
        m_path = made ? made : "";
    }
    ~TempDir()
    {
        std::error_code ignored;
        std::filesystem::remove_all(m_path, ignored);
    }
    const std::string& path() const { return m_path; }
    std::string operator/(const std::string& name) const { return m_path + "/" + name; }

private:
    std::string m_path;
};

inline void writeFile(const std::string& path, const std::string& data)
{
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << data;
}

inline std::string readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream data;
    data << in.rdbuf();
    return data.str();
}

inline bool exists(const std::string& path)
{
    struct stat info;
    return ::lstat(path.c_str(), &info) == 0;
}

struct Entry {
    std::string rawName;
    std::string data;
    bool symlink = false;
};

// Writes entries with their names stored byte for byte.
inline void makeZip(const std::string& path, const std::vector<Entry>& entries)
{
    int error = 0;
    zip_t* archive = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    ASSERT_NE(nullptr, archive);
    for (const Entry& entry : entries) {
        char* copy = static_cast<char*>(::malloc(entry.data.size() + 1));
        entry.data.copy(copy, entry.data.size());
        zip_source_t* source = zip_source_buffer(archive, copy, entry.data.size(), 1);
        zip_int64_t index = zip_file_add(archive, entry.rawName.c_str(), source, ZIP_FL_ENC_RAW);
        ASSERT_GE(index, 0) << entry.rawName;
        if (entry.symlink)
            zip_file_set_external_attributes(archive, index, 0, ZIP_OPSYS_UNIX,
                                             (S_IFLNK | 0777) << 16);
    }
    ASSERT_EQ(0, zip_close(archive));
}

// The raw stored names of an archive, in archive order.
inline std::vector<std::string> storedNames(const std::string& path)
{
    std::vector<std::string> names;
    int error = 0;
    zip_t* archive = zip_open(path.c_str(), ZIP_RDONLY, &error);
    if (!archive)
        return names;
    for (zip_int64_t i = 0; i < zip_get_num_entries(archive, 0); ++i)
        names.push_back(zip_get_name(archive, i, ZIP_FL_ENC_RAW));
    zip_discard(archive);
    return names;
}

// One entry's data read back with libzip; empty when missing.
inline std::string entryData(const std::string& path, const std::string& name)
{
    int error = 0;
    zip_t* archive = zip_open(path.c_str(), ZIP_RDONLY, &error);
    if (!archive)
        return std::string();
    std::string data;
    zip_file_t* file = zip_fopen(archive, name.c_str(), ZIP_FL_ENC_RAW);
    if (file) {
        char buffer[4096];
        zip_int64_t got;
        while ((got = zip_fread(file, buffer, sizeof buffer)) > 0)
            data.append(buffer, static_cast<size_t>(got));
        zip_fclose(file);
    }
    zip_discard(archive);
    return data;
}

} // namespace ziptest
