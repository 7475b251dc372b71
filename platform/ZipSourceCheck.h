// The watch an archive keeps on the files added to it: libzip reads a file
// only when the archive is written, so a file changed since it was added
// would go in cut short, or as another file than the one added. Each file
// is stamped when added; whatever reads it checks it against that stamp,
// and the files found changed are listed here, for the archive to refuse.
#pragma once

#include <ctime>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <sys/types.h>

struct zip;
struct zip_source;

// A file as it was when added: which file, how long, when last written.
struct CZipFileStamp
{
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    timespec modified = {0, 0};

    static CZipFileStamp Of(const struct stat& info);
    bool operator==(const CZipFileStamp& other) const;
    bool operator!=(const CZipFileStamp& other) const { return !(*this == other); }
    // Whether the file at path is still this one, as it was.
    bool StillAt(const std::string& path) const;
};

class CZipSourceCheck
{
public:
    // Sources and deflating threads call this; any thread.
    void NoteChanged(const std::string& file);
    std::vector<std::string> Changed() const;
    bool AnyChanged() const;

    // A source of archive that reads the file of this stamp (taken from
    // info) as it was added: a file found replaced, longer, shorter or
    // written since, when opened or read to its end, fails the source and
    // is noted here. Null when libzip makes no source.
    static zip_source* FileSource(zip* archive, const std::string& file, const struct stat& info,
                                  const std::shared_ptr<CZipSourceCheck>& check);

private:
    mutable std::mutex m_mutex;
    std::vector<std::string> m_changed;
};
