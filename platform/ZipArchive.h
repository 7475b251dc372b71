// The suite's ZIP archive kit over libzip: open, list, find, extract, add,
// replace and remove entries. Entry names go through ZipPlatform; extraction
// never writes outside the folder it is given.
#pragma once

#include "WinTypes.h"

#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "ZipSourceCheck.h"

class CZipDeflateAhead;

struct zip;
struct zip_stat;

// Every failure of the kit is thrown as one of these.
class CZipException : public std::runtime_error {
public:
    // Codes of the kit's own refusals; the others are libzip's ZIP_ER_ codes.
    enum {
        unsafeName = 1001, // the name or link would lead outside the folder
        sizeLimit = 1002,  // more data than the archive object may extract
        ioError = 1003,     // the file system refused
        unsupported = 1004, // more entries than the 16-bit index can address
        damaged = 1005,     // the data is shorter or longer than the entry states
        outOfProportion = 1006, // the entry would expand far beyond its stored size
        duplicateName = 1007,   // a later entry of an earlier one's name, with other data
        sourceChanged = 1008    // a file added changed before the archive was written
    };

    // system: the errno of a failed write or read behind it, 0 for none.
    CZipException(int code, const std::string& description, int system = 0);
    int GetErrorCode() const { return m_code; }
    int GetSystemError() const { return m_system; }
    std::string GetErrorDescription() const { return what(); }

private:
    int m_code;
    int m_system;
};

class CZipArchive {
public:
    enum OpenMode {
        zipOpenReadOnly, // existing archive, no changes
        zipOpen,         // existing archive for changes; never created
        zipCreate        // new archive; an existing file is replaced on close
    };

    // Entries are addressed by a 16-bit index; there is no Zip64 here.
    static const unsigned kMaxEntries = 65535;
    // Default ceiling of the bytes one archive object will extract.
    static const unsigned long long kDefaultExtractionLimit = 4ULL << 30;
    // An entry larger than kProportionFloor whose data would expand to more
    // than kMaxProportion times its stored size is refused unread.
    static const unsigned long long kProportionFloor = 4ULL << 20;
    static const unsigned long long kMaxProportion = 1000;

    CZipArchive();
    ~CZipArchive();
    CZipArchive(const CZipArchive&) = delete;
    CZipArchive& operator=(const CZipArchive&) = delete;

    // Paths are UTF-8 file-system paths.
    void Open(const std::string& path, OpenMode mode);
    bool IsClosed() const { return m_zip == nullptr; }

    WORD GetCount() const;
    // The decoded stored name; empty for a removed entry.
    std::wstring GetEntryName(WORD index) const;
    bool IsDirectory(WORD index) const;
    // The name's bytes as stored, undecoded.
    std::string GetStoredName(WORD index) const;
    // The size the entry states for its data; what extraction checks
    // against the ceilings.
    unsigned long long GetStatedSize(WORD index) const;
    // Whether two entries state the same data (size and CRC-32).
    bool StateSameData(WORD first, WORD second) const;
    // Index of the entry of exactly this name (case-sensitive), or -1.
    int FindFile(const std::wstring& name) const;

    // Base for the names of entries added without a name.
    void SetRootPath(const std::string& folder) { m_rootPath = folder; }
    const std::string& GetRootPath() const { return m_rootPath; }

    // Writes the entry below folder: with its stored folders when fullPath is
    // set, else under its bare file name; newName, when given, replaces the
    // stored name. Unsafe names, links, oversized and damaged data are
    // refused; a refused entry leaves no file behind.
    void ExtractFile(WORD index, const std::string& folder, bool fullPath,
                     const std::wstring* newName = nullptr);
    // When set, ExtractFile appends the path of every folder it creates and
    // every file it writes, in that order.
    void SetExtractionJournal(std::vector<std::string>* journal) { m_journal = journal; }
    // Reads the entry into a block from malloc that the caller frees.
    void ExtractFileToMemory(WORD index, void*& block, size_t& size);
    // Reads the whole entry through a buffer of bufferSize bytes and checks
    // it against its stated size and check sum, as an archive just written
    // is checked: false when it does not read back whole. It holds no more
    // than the buffer, so the ceilings on extracted data do not apply.
    bool TestFile(WORD index, size_t bufferSize = 65536);
    // Reads at most size bytes of the entry's start; the count read.
    size_t ExtractFileStart(WORD index, void* buffer, size_t size);
    // Where ExtractFile would write an entry of this stored name.
    std::string PredictExtractedFileName(const std::wstring& storedName, const std::string& folder,
                                         bool fullPath) const;
    void SetExtractionLimit(unsigned long long bytes) { m_extractionLimit = bytes; }

    void RemoveFile(WORD index);
    // Adds source deflated at level, or stored when its name is that of a
    // compressed picture, sound or video format (PNG, JPEG and the like); an
    // empty name derives one from the root path. An entry of the same name
    // is replaced rather than duplicated.
    void AddNewFile(const std::string& source, const std::wstring& nameInZip, int level = 6);
    // Replaces the data of an entry, compressed as AddNewFile would; the old
    // data stays until the archive closes.
    void ReplaceFile(WORD index, const std::string& source, int level = 6);

    // Writes the changes. After a failure nothing is written and the file
    // on disk stays as it was. A file added that changed before it was
    // written (replaced, longer, shorter or written to) fails it with
    // sourceChanged, naming the file.
    void Close(bool afterFailure = false);

private:
    // libzip's archive of the path, or null with its error code.
    static zip* openForReading(const std::string& path, int& error);
    static zip* openForChanges(const std::string& path, int flags, int& error);
    zip* handle() const;
    void checkIndex(WORD index) const;
    void checkEntryIsPlain(WORD index) const;
    std::string derivedName(const std::string& source) const;
    // A source of the file's data as it is now (info), checked when read;
    // deflated ahead on other threads when the entry is to be deflated at
    // level.
    struct zip_source* openSource(const std::string& source, struct stat& info, bool deflated = false,
                                  int level = 0);
    // The entry at index holds the file of this stat until the archive is written.
    void noteAdded(unsigned long long index, const std::string& source, const struct stat& info);
    // Throws sourceChanged when a file added is no longer as it was.
    void refuseChangedSources() const;
    void setCompression(unsigned long long index, int level);
    void throwLibzipError(const std::string& what) const;
    // The entry's information; throws unless it states its data's size.
    void statWithSize(WORD index, struct zip_stat& info) const;
    // Checks the entry's stated sizes against the ceilings; its stated size.
    unsigned long long checkedEntrySize(WORD index) const;
    // Reads the whole entry, handing each chunk to sink, and checks that it
    // yields exactly its stated size.
    template <typename Sink> void readEntry(WORD index, Sink sink);
    void noteExtracted(size_t bytes);
    void writeEmptyArchive() const;

    zip* m_zip = nullptr;
    std::string m_path;
    std::string m_rootPath;
    OpenMode m_mode = zipOpenReadOnly;
    unsigned long long m_extractionLimit = kDefaultExtractionLimit;
    unsigned long long m_extracted = 0;
    std::vector<std::string>* m_journal = nullptr;
    std::unique_ptr<CZipDeflateAhead> m_deflateAhead;
    std::shared_ptr<CZipSourceCheck> m_sourceCheck;
    // The files added since the archive was opened, by entry.
    std::map<unsigned long long, std::pair<std::string, CZipFileStamp>> m_added;
};
