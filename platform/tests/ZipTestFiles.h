// Scratch folders and hand-made ZIP files for the ZIP tests.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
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

// Gives every stored name from (in the local and the central records) the
// name to of the same length: the way to an archive that holds a name twice,
// which the writers here refuse to make.
inline void renameStored(const std::string& path, const std::string& from, const std::string& to)
{
    ASSERT_EQ(from.size(), to.size());
    std::string bytes = readFile(path);
    for (size_t at = bytes.find(from); at != std::string::npos; at = bytes.find(from, at + to.size()))
        bytes.replace(at, from.size(), to);
    writeFile(path, bytes);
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

// Where one entry's records sit in the bytes of an archive.
struct EntryRecords {
    size_t local = std::string::npos;   // local header
    size_t central = std::string::npos; // central directory record
    size_t data = std::string::npos;    // first byte of the stored data
    unsigned storedSize = 0;
};

inline unsigned readLE32(const std::string& bytes, size_t at)
{
    return static_cast<unsigned char>(bytes[at]) | static_cast<unsigned char>(bytes[at + 1]) << 8 |
           static_cast<unsigned char>(bytes[at + 2]) << 16 |
           static_cast<unsigned>(static_cast<unsigned char>(bytes[at + 3])) << 24;
}

inline unsigned readLE16(const std::string& bytes, size_t at)
{
    return static_cast<unsigned char>(bytes[at]) | static_cast<unsigned char>(bytes[at + 1]) << 8;
}

inline void writeLE32(std::string& bytes, size_t at, unsigned value)
{
    for (int i = 0; i < 4; ++i)
        bytes[at + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
}

inline EntryRecords findRecords(const std::string& bytes, const std::string& name)
{
    EntryRecords records;
    for (size_t at = bytes.find("PK\x03\x04"); at != std::string::npos; at = bytes.find("PK\x03\x04", at + 4)) {
        size_t nameLength = readLE16(bytes, at + 26);
        if (bytes.compare(at + 30, nameLength, name) == 0 && nameLength == name.size()) {
            records.local = at;
            records.data = at + 30 + nameLength + readLE16(bytes, at + 28);
            break;
        }
    }
    for (size_t at = bytes.find("PK\x01\x02"); at != std::string::npos; at = bytes.find("PK\x01\x02", at + 4)) {
        size_t nameLength = readLE16(bytes, at + 28);
        if (bytes.compare(at + 46, nameLength, name) == 0 && nameLength == name.size()) {
            records.central = at;
            records.storedSize = readLE32(bytes, at + 20);
            break;
        }
    }
    return records;
}

// Ways to damage one entry of an archive in place.
enum class Damage {
    wrongChecksum,  // the stated CRC does not match the data
    brokenData,     // the compressed data cannot be inflated
    endsEarly,      // the data yields less than the stated size
    runsLong        // the data yields more than the stated size
};

inline void damageEntry(const std::string& path, const std::string& name, Damage damage)
{
    std::string bytes = readFile(path);
    EntryRecords records = findRecords(bytes, name);
    ASSERT_NE(std::string::npos, records.local) << name;
    ASSERT_NE(std::string::npos, records.central) << name;
    switch (damage) {
    case Damage::wrongChecksum:
        writeLE32(bytes, records.local + 14, readLE32(bytes, records.local + 14) ^ 0xFF);
        writeLE32(bytes, records.central + 16, readLE32(bytes, records.central + 16) ^ 0xFF);
        break;
    case Damage::brokenData:
        for (size_t i = records.storedSize / 3; i < records.storedSize / 3 + 16; ++i)
            bytes[records.data + i] = static_cast<char>(bytes[records.data + i] ^ 0x5A);
        break;
    case Damage::endsEarly:
    case Damage::runsLong: {
        unsigned size = readLE32(bytes, records.central + 24);
        unsigned stated = damage == Damage::endsEarly ? size + 1000 : 1000;
        writeLE32(bytes, records.local + 22, stated);
        writeLE32(bytes, records.central + 24, stated);
        break;
    }
    }
    writeFile(path, bytes);
}

// The names in a folder, sorted; empty when it does not exist.
inline std::vector<std::string> folderEntries(const std::string& path)
{
    std::vector<std::string> names;
    std::error_code error;
    for (const auto& item : std::filesystem::recursive_directory_iterator(path, error))
        names.push_back(std::filesystem::relative(item.path(), path).string());
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace ziptest
