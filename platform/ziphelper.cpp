/*
 * Wraps CZipArchive in operations that answer with a bool and trace most archive exceptions.
 * Single-entry readers look up an index by name, ignoring case, and extract that entry to a file
 * or to memory. Unpacking a whole archive first checks whether the order of the entries can
 * matter, then either shares them among threads or takes them one by one. Writers open the
 * archive, set a root path where the entry name is left to the archive, add files and close; a
 * write counts only once Close has returned, and failed writes are ended with Close(true).
 */
#include "ziphelper.h"

#include "ParallelFor.h"
#include "UnixWinEmul.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <thread>
#include <utility>

#include <sys/stat.h>
#include <unistd.h>

namespace {

std::string utf8(const CAtlString& text)
{
    return std::string(CAtlStringA(text.GetString()).GetString());
}

std::string utf8(const COrvelFilePath& path)
{
    return utf8(path.GetFilePathString());
}

std::string utf8(const COrvelDirectoryPath& path)
{
    return utf8(path.GetDirectoryPathString());
}

std::wstring wide(const CAtlString& text)
{
    return std::wstring(text.GetString(), static_cast<size_t>(text.GetLength()));
}

bool equalNoCase(const std::wstring& a, const CAtlString& b)
{
    return CAtlString(a.c_str()).CompareNoCase(b) == 0;
}

// Both separators count, as entry names may use either one. "a\b/c.png" gives "c.png", and a
// folder entry such as "a/" gives an empty name.
std::wstring afterLastSeparator(const std::wstring& name)
{
    size_t separator = name.find_last_of(L"/\\");
    return separator == std::wstring::npos ? name : name.substr(separator + 1);
}

// The trailing separator is the only mark of a folder entry looked at here; an empty name is not a
// folder.
bool isFolderEntry(const std::wstring& name)
{
    return !name.empty() && (name.back() == L'/' || name.back() == L'\\');
}

// The first entry, in archive order, whose name matches ignoring case.
int findNoCase(const CZipArchive& archive, const CAtlString& entryName, bool fileNameOnly)
{
    // The index is a WORD as the archive takes it, while the result is an int so that -1 can stand
    // for no match. With fileNameOnly, "images/A.PNG" is found by "a.png".
    for (WORD i = 0, count = archive.GetCount(); i < count; ++i) {
        std::wstring name = archive.GetEntryName(i);
        if (equalNoCase(fileNameOnly ? afterLastSeparator(name) : name, entryName))
            return i;
    }
    return -1;
}

// lstat looks at the link itself; stat would follow it and report the folder behind it. A path
// that cannot be examined counts as no link.
bool isSymbolicLink(const COrvelDirectoryPath& folder)
{
    struct stat info;
    return ::lstat(utf8(folder).c_str(), &info) == 0 && S_ISLNK(info.st_mode);
}

// The casts to void keep the parameters used even if ATLTRACE expands to nothing.
void traceZipException(const char* operation, const CZipException& error, const char* what,
                       const std::string& first, const std::string& second = std::string())
{
    (void)operation, (void)error, (void)what, (void)first, (void)second;
    ATLTRACE("%s : CZipException caught: %s while %s <%s> <%s>\n", operation, error.what(), what,
             first.c_str(), second.c_str());
}

void traceUnspecific(const char* operation, const char* what, const std::string& first,
                     const std::string& second = std::string())
{
    (void)operation, (void)what, (void)first, (void)second;
    ATLTRACE("%s : unspecific exception caught while %s <%s> <%s>\n", operation, what, first.c_str(),
             second.c_str());
}

} // namespace

bool CZipHelper::GetSingleFileFromZip(const COrvelFilePath& zip, const CAtlString& entryName,
                                      const COrvelFilePath& target, bool fileNameOnly)
{
    try {
        CZipArchive archive;
        archive.Open(utf8(zip), CZipArchive::zipOpenReadOnly);
        int index = findNoCase(archive, entryName, fileNameOnly);
        if (index < 0)
            return false;
        // The entry is written into the target's folder under the target's file name, whatever it
        // is called in the archive.
        std::wstring newName = wide(target.GetFileName());
        archive.ExtractFile(static_cast<WORD>(index), utf8(target.GetDirectoryPath()), false, &newName);
        archive.Close();
        // The answer comes from the disk: it is true when a file stands at target after the
        // extraction.
        return target.FileExists();
    } catch (const CZipException& error) {
        traceZipException(__func__, error, "extracting entry from archive", utf8(zip), utf8(entryName));
    } catch (...) {
        traceUnspecific(__func__, "extracting entry from archive", utf8(zip), utf8(entryName));
    }
    return false;
}

// Copies no more than size bytes from the start of the entry. A longer entry is cut and still
// gives true, an empty one gives false, and the number of bytes copied is not passed on.
bool CZipHelper::GetSingleFileFromZipToBuffer(const COrvelFilePath& zip, const CAtlString& entryName,
                                              BYTE* buffer, DWORD size)
{
    if (!buffer || size == 0)
        return false;
    try {
        CZipArchive archive;
        archive.Open(utf8(zip), CZipArchive::zipOpenReadOnly);
        int index = findNoCase(archive, entryName, false);
        if (index < 0)
            return false;
        size_t copied = archive.ExtractFileStart(static_cast<WORD>(index), buffer, size);
        archive.Close();
        return copied > 0;
    } catch (const CZipException& error) {
        traceZipException(__func__, error, "extracting entry to memory", utf8(zip), utf8(entryName));
    } catch (...) {
        traceUnspecific(__func__, "extracting entry to memory", utf8(zip), utf8(entryName));
    }
    return false;
}

bool CZipHelper::UnzipToMemory(const COrvelFilePath& zip, const CAtlString& entryName, BYTE*& data,
                               DWORD& size)
{
    // Cleared first, so that each path that returns false leaves a null pointer and a zero size.
    // On success the block passes to the caller, who has to release it; nothing here keeps hold of
    // it.
    data = nullptr;
    size = 0;
    try {
        CZipArchive archive;
        archive.Open(utf8(zip), CZipArchive::zipOpenReadOnly);
        int index = findNoCase(archive, entryName, false);
        if (index < 0)
            return false;
        // The limit has to be in place before the extraction it bounds, because the whole entry is
        // held in memory.
        archive.SetExtractionLimit(kMaxMemoryEntry);
        void* block = nullptr;
        size_t length = 0;
        archive.ExtractFileToMemory(static_cast<WORD>(index), block, length);
        archive.Close();
        data = static_cast<BYTE*>(block);
        size = static_cast<DWORD>(length);
        return true;
    } catch (const CZipException& error) {
        traceZipException(__func__, error, "unzipping entry to memory", utf8(zip), utf8(entryName));
    } catch (...) {
        traceUnspecific(__func__, "unzipping entry to memory", utf8(zip), utf8(entryName));
    }
    return false;
}

namespace {

// Removes what an extraction wrote, newest first; folders only when empty.
void removeWritten(const std::vector<std::string>& journal)
{
    // Going backwards removes the content of a folder before the folder itself. unlink fails on a
    // folder, so rmdir gets its turn, and rmdir refuses one that still holds files, which spares
    // whatever was there before the extraction.
    for (auto path = journal.rbegin(); path != journal.rend(); ++path) {
        if (::unlink(path->c_str()) != 0)
            ::rmdir(path->c_str());
    }
}

// Entries whose data cannot even be stated count as different.
bool sameData(const CZipArchive& archive, WORD first, WORD second)
{
    try {
        return archive.StateSameData(first, second);
    } catch (const CZipException&) {
        return false;
    }
}

} // namespace

namespace {

// Extracting a large archive on several threads: each with an archive
// object of its own (libzip's are not shared between threads), taking the
// next entry in turn. Only for archives where the order of the entries
// cannot matter: no two entries write the same path, no file stands where
// another entry needs a folder, every name is plain ASCII (decoded alike on
// every thread) and safe, and all stated sizes together stay below the
// ceiling (so that none can be refused for it). Others go one by one.
class CParallelUnzip
{
public:
    // An archive with 31 entries is always taken one by one; from 32 on, the other conditions
    // decide.
    static const WORD kFewestEntries = 32;
    static constexpr unsigned kMostThreads = 4;

    // Reads names and stated sizes only and writes nothing. It has to run before the threads
    // start, since they do not compare their entries with each other.
    static bool Suits(const CZipArchive& archive, const std::string& target, unsigned long long ceiling)
    {
        const WORD count = archive.GetCount();
        if (count < kFewestEntries)
            return false;
        unsigned long long total = 0;
        std::set<std::string> files, folders;
        for (WORD i = 0; i < count; ++i) {
            const std::string stored = archive.GetStoredName(i);
            if (stored.empty())
                return false;
            for (unsigned char c : stored) {
                if (c < 0x20 || c >= 0x80)
                    return false;
            }
            const unsigned long long size = archive.GetStatedSize(i);
            // Compares with the room that is left instead of adding first, as a huge stated size
            // could make the sum wrap round. With a ceiling of 100 and a total of 70, a size of 40
            // exceeds the remaining 30 and the archive is refused. std::min keeps the unsigned
            // subtraction from going below zero.
            if (size > ceiling - std::min(total, ceiling))
                return false;
            total += size;
            const std::wstring name = archive.GetEntryName(i);
            const std::string path = archive.PredictExtractedFileName(name, target, true);
            // A path no longer than the target does not lie below it. The test also keeps the
            // search below within the text: for target "/out" and path "/out/a/b.txt" it starts at
            // index 5, finds the slash at 6 and records "/out/a".
            if (path.empty() || path.size() <= target.size())
                return false;
            // Every folder on the way, and the entry itself.
            for (size_t slash = path.find('/', target.size() + 1); slash != std::string::npos;
                 slash = path.find('/', slash + 1))
                folders.insert(path.substr(0, slash));
            // Folder entries may repeat, as making a folder twice changes nothing. A second file
            // with the same path sends the archive to the one-by-one loop, which has a rule for
            // duplicates.
            if (isFolderEntry(name))
                folders.insert(path);
            else if (!files.insert(path).second)
                return false;
        }
        // Entries "a" and "a/b.txt" need the same path as a file and as a folder, so which of them
        // fails would depend on the order. All paths must be known before this can be tested,
        // hence the separate pass.
        for (const std::string& file : files) {
            if (folders.count(file))
                return false;
        }
        return true;
    }

    // m_failures gets one element per entry up front. Threads then write to different elements,
    // without a lock and without the vector ever growing.
    CParallelUnzip(const std::string& zip, const std::string& target, unsigned long long ceiling, WORD count)
        : m_zip(zip), m_target(target), m_ceiling(ceiling), m_count(count), m_failures(count)
    {
    }

    // False when a thread met something other than an entry's failure.
    bool Run()
    {
        const unsigned cores = ProcessorCount();
        // Leaves one core free and stays between 1 and kMostThreads: 8 cores give 4 threads, 3
        // give 2, and a single core gives 1.
        const unsigned threads = std::min(kMostThreads, std::max(1u, cores > 1 ? cores - 1 : 1));
        // Sized before any thread starts, because each archive keeps a pointer to its own journal
        // and a later resize could move them.
        m_journals.resize(threads);
        // Each slot is one thread's share: it opens the archive once and
        // takes entries until none is left.
        ParallelFor(threads, threads, [this](size_t slot) { Work(static_cast<unsigned>(slot)); });
        // If no thread could open the archive, no entry was tried and the result is false. One
        // successful opening is enough, since that thread goes on until the entries run out.
        // Entries refused with a CZipException do not make the result false; they are found
        // through TakeFailures.
        return m_opened > 0 && !m_broken;
    }

    // The failures in the order of the entries, as one by one gives them.
    void TakeFailures(CZipEntryFailures* failures) const
    {
        // To be called after Run has returned, as the elements are read without a lock. Walking
        // them by index restores the archive's order, whichever thread finished first.
        for (const auto& failure : m_failures) {
            if (failure.first && failures)
                failures->push_back(failure.second);
        }
    }

private:
    void Work(unsigned slot)
    {
        CZipArchive archive;
        try {
            archive.Open(m_zip, CZipArchive::zipOpenReadOnly);
        } catch (...) {
            // The other threads take this one's share.
            return;
        }
        // Counted only after a successful Open, so that Run can tell an archive nobody could read
        // from one that was worked through.
        ++m_opened;
        try {
            archive.SetExtractionLimit(m_ceiling);
            archive.SetExtractionJournal(&m_journals[slot]);
            // The shared atomic counter gives out the next index, so a thread busy with a large
            // entry simply takes fewer of them and no share is fixed beforehand.
            for (WORD i = m_next++; i < m_count; i = m_next++) {
                // The inner try confines a CZipException to its entry: it is recorded and the loop
                // goes on. Anything else reaches the outer catch, ends this thread's work and
                // makes Run return false, while the other threads continue.
                try {
                    archive.ExtractFile(i, m_target, true);
                } catch (const CZipException& error) {
                    traceZipException("CZipHelper::UnzipToFolder", error, "unzipping archive to folder", m_zip,
                                      m_target);
                    m_failures[i].first = true;
                    m_failures[i].second = {CAtlString(archive.GetEntryName(i).c_str()), error.GetErrorCode(),
                                            CAtlString(error.what()), error.GetSystemError()};
                }
            }
        } catch (...) {
            // An entry was left half done, as one by one would leave it.
            m_broken = true;
        }
    }

    std::string m_zip;
    std::string m_target;
    unsigned long long m_ceiling;
    WORD m_count;
    std::atomic<unsigned> m_next{0};
    std::atomic<bool> m_broken{false};
    std::atomic<unsigned> m_opened{0};
    // Indexed by entry; the flag tells whether the entry failed, as an unused element holds a
    // default failure.
    std::vector<std::pair<bool, CZipEntryFailure>> m_failures;
    // Indexed by slot, so no two threads append to the same list.
    std::vector<std::vector<std::string>> m_journals;
};

} // namespace

// True means that the archive was worked through, not that every entry came out: refused entries
// are added to failures, which is not emptied first and may be null. False follows when the
// archive can't be opened, the ceiling is passed or something other than a CZipException occurs.
bool CZipHelper::UnzipToFolder(const COrvelFilePath& zip, const COrvelDirectoryPath& folder,
                               CZipEntryFailures* failures, unsigned long long ceiling)
{
    std::string target = utf8(folder);
    // Declared outside the try block so that it outlives the archive, which holds a pointer to it
    // as its journal.
    std::vector<std::string> written;
    try {
        CZipArchive archive;
        archive.Open(utf8(zip), CZipArchive::zipOpenReadOnly);
        archive.SetExtractionLimit(ceiling);
        archive.SetExtractionJournal(&written);
        // The threads open the file again by name; this archive object serves only for the check
        // and the entry count.
        if (CParallelUnzip::Suits(archive, target, ceiling)) {
            CParallelUnzip unzip(utf8(zip), target, ceiling, archive.GetCount());
            const bool whole = unzip.Run();
            unzip.TakeFailures(failures);
            return whole;
        }
        // Of entries that write the same path the first is the one read, as
        // the single-entry readers here (and most ZIP readers) take it.
        std::map<std::string, WORD> firstOfPath;
        for (WORD i = 0, count = archive.GetCount(); i < count; ++i) {
            const std::wstring name = archive.GetEntryName(i);
            const std::string path = archive.PredictExtractedFileName(name, target, true);
            if (!path.empty() && !isFolderEntry(name)) {
                // emplace leaves an existing element alone, so the map keeps the first index. If
                // entries 0 and 3 both write "/out/a.txt", entry 3 finds 0 here and is skipped. It
                // is reported only when its data differs, so a harmless repetition stays silent.
                const auto first = firstOfPath.emplace(path, i);
                if (!first.second) {
                    if (failures && !sameData(archive, first.first->second, i))
                        failures->push_back({CAtlString(name.c_str()), CZipException::duplicateName,
                                             CAtlString(L"a second entry of this name holds other data")});
                    continue;
                }
            }
            try {
                archive.ExtractFile(i, target, true);
            } catch (const CZipException& error) {
                traceZipException(__func__, error, "unzipping archive to folder", utf8(zip), target);
                if (failures)
                    failures->push_back({CAtlString(archive.GetEntryName(i).c_str()), error.GetErrorCode(),
                                         CAtlString(error.what()), error.GetSystemError()});
                // Past the ceiling every further entry would fail too, and
                // what came out so far is no use without the rest.
                if (error.GetErrorCode() == CZipException::sizeLimit) {
                    // Only the ceiling undoes what was written. After any other entry failure the
                    // loop goes on and the files already extracted stay.
                    removeWritten(written);
                    return false;
                }
                std::string skipped = archive.PredictExtractedFileName(archive.GetEntryName(i), target, true);
                (void)skipped;
            }
        }
        archive.Close();
        return true;
    } catch (const CZipException& error) {
        traceZipException(__func__, error, "unzipping archive to folder", utf8(zip), target);
    } catch (...) {
        traceUnspecific(__func__, "unzipping archive to folder", utf8(zip), target);
    }
    return false;
}

// Tries the entries below "sounds" in archive order until one has been written to target. An entry
// that can't be extracted is passed over in favour of the next, and the kind of file is not
// examined.
bool CZipHelper::GetFirstSoundFileFromZip(const COrvelFilePath& zip, const COrvelFilePath& target)
{
    try {
        CZipArchive archive;
        archive.Open(utf8(zip), CZipArchive::zipOpenReadOnly);
        std::wstring newName = wide(target.GetFileName());
        std::string folder = utf8(target.GetDirectoryPath());
        for (WORD i = 0, count = archive.GetCount(); i < count; ++i) {
            std::wstring name = archive.GetEntryName(i);
            // Seven characters cover "sounds" and its separator, compared with case. A name of
            // just that length is the folder itself and is skipped below, while "sounds/a.mp3"
            // qualifies.
            bool inSounds = name.compare(0, 7, L"sounds\\") == 0 || name.compare(0, 7, L"sounds/") == 0;
            if (!inSounds || name.size() <= 7 || isFolderEntry(name))
                continue;
            try {
                archive.ExtractFile(i, folder, false, &newName);
            } catch (const CZipException&) {
                continue;
            }
            if (target.FileExists())
                return true;
        }
    } catch (...) {
    }
    return false;
}

bool CZipHelper::ReplaceFileInArchive(const COrvelFilePath& zip, const CAtlString& entryName,
                                      const COrvelFilePath& source)
{
    // Declared outside the try blocks because the handler for a failed change still has to close
    // it.
    CZipArchive archive;
    try {
        archive.Open(utf8(zip), CZipArchive::zipOpen);
    } catch (const CZipException& error) {
        traceZipException(__func__, error, "opening archive", utf8(zip));
        return false;
    }
    try {
        int index = archive.FindFile(wide(entryName));
        if (index >= 0)
            archive.ReplaceFile(static_cast<WORD>(index), utf8(source));
        else
            archive.AddNewFile(utf8(source), wide(entryName));
    } catch (const CZipException& error) {
        traceZipException(__func__, error, "putting file into archive", utf8(source), utf8(zip));
        // Ends the archive with the flag that the failure paths use, instead of the plain Close
        // that completes a change.
        archive.Close(true);
        return false;
    }
    try {
        // Close can throw as well, so it has a handler of its own and true is returned only after
        // it has succeeded.
        archive.Close();
    } catch (const CZipException& error) {
        traceZipException(__func__, error, "closing archive", utf8(zip));
        return false;
    }
    return true;
}

// Adds the files of this folder, then calls itself for each subfolder. The archive must already be
// open for writing with its root path set, as ZipFolderToFile does, because files are added with
// an empty name. A folder without files leaves no entry. On failure the archive stays open, and
// closing it is up to the caller.
bool CZipHelper::AddFolderToZip(CZipArchive& archive, const COrvelDirectoryPath& folder)
{
    try {
        COrvelFilePathArray files;
        folder.FindFilesInDirectory(L"*", files);
        for (size_t i = 0; i < files.GetCount(); ++i)
            archive.AddNewFile(utf8(files[i]), std::wstring());
    } catch (const CZipException& error) {
        traceZipException(__func__, error, "adding folder to archive", utf8(folder));
        return false;
    } catch (...) {
        traceUnspecific(__func__, "adding folder to archive", utf8(folder));
        return false;
    }
    COrvelDirectoryPathArray folders;
    folder.ListSubDirectories(L"*", folders, false);
    // Sorting makes the order of the subfolders independent of how the file system lists them.
    COrvelDirectoryPath::SortPaths(folders);
    for (size_t i = 0; i < folders.GetCount(); ++i) {
        // A linked folder may lead out of the tree or back into it.
        if (isSymbolicLink(folders[i]))
            continue;
        // One failure ends the whole walk, so that ZipFolderToFile can give up the archive instead
        // of keeping a partial one.
        if (!AddFolderToZip(archive, folders[i]))
            return false;
    }
    return true;
}

bool CZipHelper::ZipFolderToFile(const COrvelDirectoryPath& folder, const COrvelFilePath& zip)
{
    CZipArchive archive;
    try {
        archive.Open(utf8(zip), CZipArchive::zipCreate);
        // Must come before the first file is added, since the entries get their names from the
        // archive.
        archive.SetRootPath(utf8(folder));
        if (!AddFolderToZip(archive, folder)) {
            archive.Close(true);
            return false;
        }
        archive.Close();
        return true;
    } catch (const CZipException& error) {
        traceZipException(__func__, error, "zipping folder to file", utf8(folder), utf8(zip));
    } catch (...) {
        traceUnspecific(__func__, "zipping folder to file", utf8(folder), utf8(zip));
    }
    // Reached only after an exception; the archive is declared outside the try block so that it
    // can still be closed here.
    archive.Close(true);
    return false;
}

namespace {

// operation is handed in because __func__ in here would put this helper's name into the trace
// instead of the public method's.
bool addFileToArchive(const char* operation, const COrvelFilePath& file, const COrvelFilePath& zip,
                      CZipArchive::OpenMode mode)
{
    CZipArchive archive;
    try {
        archive.Open(utf8(zip), mode);
        // The root is the file's own folder, so the folders above it play no part in the entry's
        // name.
        archive.SetRootPath(utf8(file.GetDirectoryPath()));
        archive.AddNewFile(utf8(file), std::wstring());
        archive.Close();
        return true;
    } catch (const CZipException& error) {
        traceZipException(operation, error, "adding file to archive", utf8(file), utf8(zip));
    } catch (...) {
        traceUnspecific(operation, "adding file to archive", utf8(file), utf8(zip));
    }
    archive.Close(true);
    return false;
}

} // namespace

// Differs from ZipFileToFile only in the mode: zipOpen works on the archive at that path,
// zipCreate begins a new one.
bool CZipHelper::AddFiletoZip(const COrvelFilePath& file, const COrvelFilePath& zip)
{
    return addFileToArchive(__func__, file, zip, CZipArchive::zipOpen);
}

bool CZipHelper::ZipFileToFile(const COrvelFilePath& file, const COrvelFilePath& zip)
{
    return addFileToArchive(__func__, file, zip, CZipArchive::zipCreate);
}
