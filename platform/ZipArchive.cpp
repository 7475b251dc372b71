/*
 * Reads, tests, extracts and changes zip archives through libzip, whose errors it turns into
 * CZipException. Open sets up the libzip handle and the state of one archive, the entry operations
 * get that handle through handle(), and Close writes or drops the changes. Extraction checks the
 * entry's kind and sizes, then readEntry passes the data in chunks to a file or a memory block.
 * Adding a file only registers it: its data may be read as late as Close, so the file has to stay
 * unchanged until then, which m_added and m_sourceCheck verify.
 */
#include "ZipArchive.h"

#include "AtomicFileReplace.h"
#include "RegularFile.h"
#include "ZipDeflateAhead.h"
#include "ZipPlatform_icu.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <random>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zip.h>

namespace {

const int kErrUnsafeName = CZipException::unsafeName;
const int kErrLimit = CZipException::sizeLimit;
const int kErrIo = CZipException::ioError;
const int kErrUnsupported = CZipException::unsupported;
const int kErrDamaged = CZipException::damaged;
const int kErrOutOfProportion = CZipException::outOfProportion;
// The largest single read of an extraction, and the size at which the block of ExtractFileToMemory
// starts.
const size_t kChunk = 65536;

std::string errnoText(const std::string& what, int error)
{
    return what + ": " + std::strerror(error);
}

// The file system refused what an extraction asked of it; the errno goes
// with the exception, so that a caller can tell a full disk from a folder
// it may not write.
[[noreturn]] void throwIoError(const std::string& what, int error)
{
    throw CZipException(kErrIo, errnoText(what, error), error);
}

// Owns one descriptor.
struct Fd {
    // -1 stands for no descriptor; reset and the destructor then do nothing.
    int fd = -1;
    explicit Fd(int value = -1) : fd(value) {}
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    // The source is left at -1, so that one descriptor is not closed twice.
    Fd(Fd&& other) noexcept : fd(other.fd) { other.fd = -1; }
    Fd& operator=(Fd&& other) noexcept
    {
        if (this != &other) {
            // The descriptor held before is closed here. While ExtractFile walks down the folders
            // this closes each parent, which is no longer needed because its child is already
            // open.
            reset();
            fd = other.fd;
            other.fd = -1;
        }
        return *this;
    }
    ~Fd() { reset(); }
    // The result of close is dropped, so code that must know whether the data arrived has to close
    // the descriptor itself, as ExtractFile does.
    void reset()
    {
        if (fd >= 0)
            ::close(fd);
        fd = -1;
    }
};

// Owns one open entry of an archive.
struct EntryReader {
    zip_file_t* file = nullptr;
    explicit EntryReader(zip_file_t* f) : file(f) {}
    ~EntryReader()
    {
        // Null when the entry could not be opened; the callers test for that after construction
        // and may simply throw or return.
        if (file)
            zip_fclose(file);
    }
};

std::string toUtf8(const std::wstring& name)
{
    std::string bytes;
    if (ZipPlatform::WideToSingle(name.c_str(), bytes) < 0)
        throw CZipException(kErrUnsafeName, "entry name cannot be encoded");
    return bytes;
}

// Zip names mark a folder by a separator at the end. Both kinds count, since a stored name may use
// backslashes.
bool endsWithSeparator(const std::wstring& name)
{
    return !name.empty() && (name.back() == L'/' || name.back() == L'\\');
}

std::string lastComponent(const std::string& path)
{
    size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Splits an entry name into components that stay inside the target folder.
// Absolute names, drive prefixes and ".." are refused outright.
std::vector<std::string> safeComponents(std::string name)
{
    // Done before any check, so that the checks below have a single separator to look for: "\\x"
    // is refused as absolute just like "/x".
    for (char& c : name) {
        if (c == '\\')
            c = '/';
    }
    if (!name.empty() && name[0] == '/')
        throw CZipException(kErrUnsafeName, "absolute entry name refused: " + name);
    if (name.size() >= 2 && name[1] == ':' &&
        ((name[0] >= 'A' && name[0] <= 'Z') || (name[0] >= 'a' && name[0] <= 'z')))
        throw CZipException(kErrUnsafeName, "entry name with a drive refused: " + name);
    std::vector<std::string> parts;
    size_t start = 0;
    // Runs once more when start equals the size, for the part behind a last slash. "a/./b//c.txt"
    // gives a, b and c.txt; "a/b/" gives a and b; an empty name gives an empty list.
    while (start <= name.size()) {
        size_t end = name.find('/', start);
        if (end == std::string::npos)
            end = name.size();
        std::string part = name.substr(start, end - start);
        // Refused wherever it stands, even in "a/../b", which would stay inside the folder.
        if (part == "..")
            throw CZipException(kErrUnsafeName, "entry name leaving its folder refused: " + name);
        if (!part.empty() && part != ".")
            parts.push_back(part);
        start = end + 1;
    }
    return parts;
}

// Creates the caller's folder (and its parents) when missing and opens it;
// the folders it creates go to the journal.
Fd openBaseFolder(const std::string& folder, std::vector<std::string>* journal)
{
    std::string path = folder.empty() ? std::string(".") : folder;
    // Every entry after the first finds the folder there.
    {
        Fd there(::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        if (there.fd >= 0)
            return there;
    }
    // Starts at 1 so that the leading slash of an absolute path does not yield an empty prefix:
    // "/tmp/x" tries "/tmp" and then "/tmp/x". A prefix that exists already is passed over and
    // stays out of the journal.
    for (size_t pos = 1; pos <= path.size(); ++pos) {
        if (pos == path.size() || path[pos] == '/') {
            std::string prefix = path.substr(0, pos);
            if (::mkdir(prefix.c_str(), 0777) == 0) {
                if (journal)
                    journal->push_back(prefix);
            } else if (errno != EEXIST) {
                // Kept before the message is built, because building a string may change errno.
                const int error = errno;
                throwIoError("cannot create folder " + prefix, error);
            }
        }
    }
    // EEXIST above may also have come from something that is not a folder; O_DIRECTORY makes this
    // open fail then. Without O_NOFOLLOW the caller's own folder may be a symbolic link.
    Fd dir(::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.fd < 0) {
        const int error = errno;
        throwIoError("cannot open folder " + path, error);
    }
    return dir;
}

// Steps into a subfolder below the target, never through a symbolic link;
// a folder it creates goes to the journal under path.
Fd enterFolder(const Fd& parent, const std::string& name, const std::string& path,
               std::vector<std::string>* journal)
{
    // Creating first and accepting EEXIST leaves no gap between a test and the creation, so
    // several threads may extract into the same tree.
    if (::mkdirat(parent.fd, name.c_str(), 0777) == 0) {
        if (journal)
            journal->push_back(path);
    } else if (errno != EEXIST) {
        const int error = errno;
        throwIoError("cannot create folder " + name, error);
    }
    // Opened relative to the parent's descriptor by a single component, so O_NOFOLLOW covers each
    // step of the way. A link or a plain file under this name ends in an unsafeName exception.
    Fd dir(::openat(parent.fd, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (dir.fd < 0)
        throw CZipException(kErrUnsafeName, errnoText("cannot enter folder " + name, errno));
    return dir;
}

std::string temporaryName()
{
    // One per thread: archives are extracted on several threads at once.
    thread_local std::mt19937 generator(std::random_device{}());
    // The process number keeps processes apart and the generator threads. Neither rules out a
    // clash; the O_EXCL open in ExtractFile does, by trying another name.
    return ".zipextract-" + std::to_string(::getpid()) + "-" + std::to_string(generator());
}

void writeAll(int fd, const char* data, size_t length)
{
    // write may take fewer bytes than asked, so the rest is offered again until nothing is left; a
    // call interrupted by a signal is repeated unchanged.
    while (length > 0) {
        ssize_t written = ::write(fd, data, length);
        if (written < 0) {
            if (errno == EINTR)
                continue;
            const int error = errno;
            throwIoError("write failed", error);
        }
        data += written;
        length -= static_cast<size_t>(written);
    }
}

bool isSymbolicLink(zip_t* archive, zip_uint64_t index)
{
    zip_uint8_t system = 0;
    zip_uint32_t attributes = 0;
    if (zip_file_get_external_attributes(archive, index, 0, &system, &attributes) != 0)
        return false;
    // For entries made on Unix the upper 16 bits hold the file mode: 0xA1FF0000 shifts to 0xA1FF,
    // and masked with S_IFMT that leaves 0xA000, a symbolic link. Attributes that cannot be read
    // count as no link.
    return system == ZIP_OPSYS_UNIX && ((attributes >> 16) & S_IFMT) == S_IFLNK;
}

} // namespace

CZipException::CZipException(int code, const std::string& description, int system)
    : std::runtime_error(description), m_code(code), m_system(system)
{
}

CZipArchive::CZipArchive() = default;

// An archive that was not closed loses its changes: they are discarded here, not written.
CZipArchive::~CZipArchive()
{
    if (m_zip)
        zip_discard(m_zip);
}

void CZipArchive::Open(const std::string& path, OpenMode mode)
{
    // The old handle would be lost otherwise; Close has to come before another Open.
    if (m_zip)
        throw CZipException(ZIP_ER_INVAL, "archive already open");
    int flags = 0;
    if (mode == zipOpenReadOnly)
        flags = ZIP_RDONLY;
    else if (mode == zipCreate)
        flags = ZIP_CREATE | ZIP_TRUNCATE;
    int error = 0;
    zip_t* archive = mode == zipOpenReadOnly ? openForReading(path, error) : openForChanges(path, flags, error);
    if (!archive) {
        zip_error_t details;
        // No archive exists to ask for the error yet, so the bare code is turned into text through
        // a temporary error object.
        zip_error_init_with_code(&details, error);
        std::string text = zip_error_strerror(&details);
        zip_error_fini(&details);
        throw CZipException(error, "cannot open " + path + ": " + text);
    }
    // GetCount narrows the number of entries to 16 bits and relies on the limit kept here and in
    // AddNewFile.
    if (zip_get_num_entries(archive, 0) > static_cast<zip_int64_t>(kMaxEntries)) {
        zip_discard(archive);
        throw CZipException(kErrUnsupported, "too many entries in " + path);
    }
    // The members change only from here on, so an Open that fails leaves the object closed and
    // free for another try.
    m_zip = archive;
    m_path = path;
    m_mode = mode;
    // The count runs over everything extracted until the next Open, so the extraction limit holds
    // for the sum of the entries and not for each one.
    m_extracted = 0;
    m_added.clear();
    m_sourceCheck = std::make_shared<CZipSourceCheck>();
}

// Read from a descriptor of a regular file only: an archive named by a pipe
// or a device is refused before anything waits on it.
zip_t* CZipArchive::openForReading(const std::string& path, int& error)
{
    const int fd = RegularFile::OpenForReading(path);
    if (fd < 0) {
        error = errno == ENOENT ? ZIP_ER_NOENT : ZIP_ER_OPEN;
        return nullptr;
    }
    // libzip owns the descriptor once this succeeds; after a failure it is still ours to close.
    zip_t* archive = zip_fdopen(fd, 0, &error);
    if (!archive)
        ::close(fd);
    return archive;
}

zip_t* CZipArchive::openForChanges(const std::string& path, int flags, int& error)
{
    struct stat info;
    // A path that does not exist passes on to zip_open, whose flags decide whether an archive is
    // created.
    if (::stat(path.c_str(), &info) == 0 && !S_ISREG(info.st_mode)) {
        error = ZIP_ER_OPEN;
        return nullptr;
    }
    return zip_open(path.c_str(), flags, &error);
}

zip* CZipArchive::handle() const
{
    // Gives the caller an exception after Close or before Open, where libzip would be handed a
    // null pointer.
    if (!m_zip)
        throw CZipException(ZIP_ER_ZIPCLOSED, "archive is not open");
    return m_zip;
}

WORD CZipArchive::GetCount() const
{
    return static_cast<WORD>(zip_get_num_entries(handle(), 0));
}

void CZipArchive::checkIndex(WORD index) const
{
    if (index >= GetCount())
        throw CZipException(ZIP_ER_INVAL, "entry index out of range");
}

std::wstring CZipArchive::GetEntryName(WORD index) const
{
    checkIndex(index);
    // Asks for the bytes as stored, without libzip's own conversion, and leaves the decoding to
    // ZipPlatform. A removed entry has no name and gives the empty string.
    const char* raw = zip_get_name(handle(), index, ZIP_FL_ENC_RAW);
    std::wstring name;
    if (raw)
        ZipPlatform::SingleToWide(raw, name);
    return name;
}

std::string CZipArchive::GetStoredName(WORD index) const
{
    checkIndex(index);
    const char* raw = zip_get_name(handle(), index, ZIP_FL_ENC_RAW);
    return raw ? std::string(raw) : std::string();
}

unsigned long long CZipArchive::GetStatedSize(WORD index) const
{
    checkIndex(index);
    zip_stat_t info;
    statWithSize(index, info);
    return info.size;
}

bool CZipArchive::StateSameData(WORD first, WORD second) const
{
    checkIndex(first);
    checkIndex(second);
    zip_stat_t one, other;
    statWithSize(first, one);
    statWithSize(second, other);
    // Only the size and check sum stated in the archive are compared, no data is read. Entries
    // that state no check sum count as different.
    const bool crcs = (one.valid & ZIP_STAT_CRC) && (other.valid & ZIP_STAT_CRC);
    return one.size == other.size && crcs && one.crc == other.crc;
}

void CZipArchive::statWithSize(WORD index, zip_stat_t& info) const
{
    zip_stat_init(&info);
    if (zip_stat_index(handle(), index, 0, &info) != 0)
        throwLibzipError("cannot read entry information");
    // libzip marks the fields it could fill in valid; size must not be used without its bit.
    if (!(info.valid & ZIP_STAT_SIZE))
        throw CZipException(kErrDamaged, "entry states no size");
}

bool CZipArchive::IsDirectory(WORD index) const
{
    return endsWithSeparator(GetEntryName(index));
}

int CZipArchive::FindFile(const std::wstring& name) const
{
    WORD count = GetCount();
    // Compares whole names with their case and returns the first match; -1 means none. Each step
    // decodes a name, so the cost grows with the number of entries.
    for (WORD i = 0; i < count; ++i) {
        if (GetEntryName(i) == name)
            return i;
    }
    return -1;
}

// Has to run before entry data is read; ExtractFile, ExtractFileToMemory, TestFile and
// ExtractFileStart each call it right after the index check.
void CZipArchive::checkEntryIsPlain(WORD index) const
{
    if (isSymbolicLink(handle(), index))
        throw CZipException(kErrUnsafeName, "symbolic link entries are not extracted");
    zip_stat_t info;
    zip_stat_init(&info);
    if (zip_stat_index(handle(), index, 0, &info) != 0)
        throwLibzipError("cannot read entry information");
    if ((info.valid & ZIP_STAT_ENCRYPTION_METHOD) && info.encryption_method != ZIP_EM_NONE)
        throw CZipException(ZIP_ER_ENCRNOTSUPP, "encrypted entries are not supported");
}

unsigned long long CZipArchive::checkedEntrySize(WORD index) const
{
    zip_stat_t info;
    statWithSize(index, info);
    const unsigned long long size = info.size;
    // Without a stated compressed size the entry counts as stored one to one, which leaves the
    // limit below as the check that applies.
    const unsigned long long stored = (info.valid & ZIP_STAT_COMP_SIZE) ? info.comp_size : size;
    // Small entries are exempt up to kProportionFloor, since a few repeated bytes may well shrink
    // by a large factor.
    if (size > kProportionFloor && size > stored * kMaxProportion)
        throw CZipException(kErrOutOfProportion, "entry would expand from " + std::to_string(stored) +
                                                     " to " + std::to_string(size) + " bytes");
    // Written as a subtraction so that adding up large sizes cannot wrap round. With a limit of
    // 100 and 70 extracted, 30 remain and a size of 31 is refused; std::min keeps the remainder at
    // 0 once the count has passed the limit.
    if (size > m_extractionLimit - std::min(m_extracted, m_extractionLimit))
        throw CZipException(kErrLimit, "extraction size limit exceeded");
    return size;
}

void CZipArchive::noteExtracted(size_t bytes)
{
    // Counts the bytes that really came out, in addition to the stated size checked beforehand.
    // They stay counted even when the extraction fails later.
    m_extracted += static_cast<unsigned long long>(bytes);
    if (m_extracted > m_extractionLimit)
        throw CZipException(kErrLimit, "extraction size limit exceeded");
}

// Hands the data to sink in order, chunk by chunk. A failure may show only after several chunks
// have gone out, so the callers must undo what they did with them: ExtractFile removes its
// temporary file and ExtractFileToMemory frees its block.
template <typename Sink>
void CZipArchive::readEntry(WORD index, Sink sink)
{
    const unsigned long long stated = checkedEntrySize(index);
    EntryReader entry(zip_fopen_index(handle(), index, 0));
    if (!entry.file)
        throwLibzipError("cannot open entry");
    // Most entries are small: a buffer one byte past the stated size reads
    // them in one call (and still sees data running past it); no zeroing,
    // every byte handed on was read.
    const size_t length = static_cast<size_t>(std::min<unsigned long long>(kChunk, stated + 1));
    std::unique_ptr<char[]> buffer(new char[length]);
    unsigned long long total = 0;
    for (;;) {
        // An entry that states 10 bytes gets a buffer of 11: a read of 10 followed by one of 0
        // ends the loop, while an eleventh byte is seen and refused. A stated size of 0 still
        // leaves one byte to detect data with.
        zip_int64_t got = zip_fread(entry.file, buffer.get(), length);
        if (got < 0)
            throw CZipException(zip_error_code_zip(zip_file_get_error(entry.file)),
                                std::string("cannot read entry: ") + zip_file_strerror(entry.file));
        if (got == 0)
            break;
        total += static_cast<unsigned long long>(got);
        // Data beyond the stated size would slip past the size checks.
        if (total > stated)
            throw CZipException(kErrDamaged, "entry data runs past its stated size");
        noteExtracted(static_cast<size_t>(got));
        sink(buffer.get(), static_cast<size_t>(got));
    }
    if (total != stated)
        throw CZipException(kErrDamaged, "entry data ends early");
}

// Works out a path without touching the disk. Unlike an extraction it reports a name that cannot
// be encoded or is refused by an empty string. With the folder "out", "a/b.txt" gives
// "out/a/b.txt", or "out/b.txt" without the full path.
std::string CZipArchive::PredictExtractedFileName(const std::wstring& storedName,
                                                  const std::string& folder, bool fullPath) const
{
    std::string bytes;
    if (ZipPlatform::WideToSingle(storedName.c_str(), bytes) < 0)
        return std::string();
    std::vector<std::string> parts;
    try {
        parts = safeComponents(bytes);
    } catch (const CZipException&) {
        return std::string();
    }
    std::string path = folder;
    // The test for an empty list is needed because end() - 1 does not exist there.
    if (!fullPath && !parts.empty())
        parts.erase(parts.begin(), parts.end() - 1);
    for (const std::string& part : parts)
        path += "/" + part;
    return path;
}

// Writes into a temporary file in the target folder and renames it when complete, so a failed
// extraction leaves a file already under that name as it was. A newName takes the place of the
// whole stored name, may contain folders and passes through the same component checks.
void CZipArchive::ExtractFile(WORD index, const std::string& folder, bool fullPath,
                              const std::wstring* newName)
{
    checkIndex(index);
    std::wstring stored = GetEntryName(index);
    if (stored.empty())
        throw CZipException(ZIP_ER_NOENT, "entry has no usable name");
    checkEntryIsPlain(index);
    // With a newName even an entry stored as a folder is written as a file.
    bool isFolder = endsWithSeparator(stored) && !newName;
    std::string relative;
    if (newName)
        relative = toUtf8(*newName);
    else if (fullPath)
        relative = toUtf8(stored);
    else if (isFolder)
        return; // a folder entry without its path has nothing to write
    else
        relative = lastComponent(toUtf8(stored));
    std::vector<std::string> parts = safeComponents(relative);
    if (parts.empty()) {
        // A folder entry such as "./" names the target folder itself, so nothing is left to
        // create.
        if (isFolder)
            return;
        throw CZipException(kErrUnsafeName, "entry name is empty");
    }

    Fd dir = openBaseFolder(folder, m_journal);
    std::string path = folder.empty() ? std::string(".") : folder;
    // For "a/b/c.txt" the loop enters a and b and leaves c.txt as the file; for the folder entry
    // "a/b/" it enters both, which is what creates them.
    size_t folderParts = isFolder ? parts.size() : parts.size() - 1;
    for (size_t i = 0; i < folderParts; ++i) {
        path += "/" + parts[i];
        dir = enterFolder(dir, parts[i], path, m_journal);
    }
    if (isFolder)
        return;

    std::string temp;
    Fd out;
    for (int attempt = 0; attempt < 100 && out.fd < 0; ++attempt) {
        temp = temporaryName();
        // O_EXCL makes sure that the file is new, so nothing that exists is overwritten. The file
        // lies in the target folder, which keeps the later rename within one file system.
        out = Fd(::openat(dir.fd, temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                          0666));
        // Only a name already taken is worth another try; any other error would come again, and
        // its errno is reported below.
        if (out.fd < 0 && errno != EEXIST)
            break;
    }
    if (out.fd < 0) {
        const int error = errno;
        throwIoError("cannot create file in " + folder, error);
    }
    try {
        const int fd = out.fd;
        readEntry(index, [fd](const char* data, size_t length) { writeAll(fd, data, length); });
        // Closed by hand because some file systems report a failed write only here.
        if (::close(out.fd) != 0) {
            // close is not repeated on the same number, which another thread may have been given
            // by now; -1 keeps the reset in the handler from doing so.
            out.fd = -1;
            const int error = errno;
            throwIoError("cannot finish file", error);
        }
        out.fd = -1;
        // rename replaces a link at the target rather than writing through it
        if (::renameat(dir.fd, temp.c_str(), dir.fd, parts.back().c_str()) != 0) {
            const int error = errno;
            throwIoError("cannot write " + parts.back(), error);
        }
        // Noted only after the rename, so the journal names files that are in place.
        if (m_journal)
            m_journal->push_back(path + "/" + parts.back());
    } catch (...) {
        out.reset();
        ::unlinkat(dir.fd, temp.c_str(), 0);
        throw;
    }
}

void CZipArchive::ExtractFileToMemory(WORD index, void*& block, size_t& size)
{
    // Both outputs are set again only at the very end, so after an exception the caller holds null
    // and 0 and has nothing to free. On success the block comes from malloc or realloc, and the
    // caller must release it with free.
    block = nullptr;
    size = 0;
    checkIndex(index);
    checkEntryIsPlain(index);
    char* data = nullptr;
    size_t capacity = 0;
    size_t length = 0;
    try {
        readEntry(index, [&](const char* chunk, size_t count) {
            if (capacity - length < count) {
                // The first chunk makes the block 65536 bytes and later growth doubles it, so the
                // number of copies stays small. The block may therefore be larger than the size
                // reported.
                size_t grown = std::max(capacity * 2, length + std::max(count, kChunk));
                // Kept apart from data: when realloc fails the old block still exists, and the
                // handler below needs its address to free it.
                char* bigger = static_cast<char*>(std::realloc(data, grown));
                if (!bigger)
                    throw CZipException(ZIP_ER_MEMORY, "out of memory");
                data = bigger;
                capacity = grown;
            }
            std::memcpy(data + length, chunk, count);
            length += count;
        });
        // An empty entry still gets a block of its own.
        if (!data && !(data = static_cast<char*>(std::malloc(1))))
            throw CZipException(ZIP_ER_MEMORY, "out of memory");
    } catch (...) {
        std::free(data);
        throw;
    }
    block = data;
    size = length;
}

// Reads the entry to its end and throws the data away. It goes without readEntry, so the test does
// not use up the extraction limit. A bad index, a closed archive or a refused kind of entry also
// gives false instead of a CZipException.
bool CZipArchive::TestFile(WORD index, size_t bufferSize)
{
    try {
        checkIndex(index);
        checkEntryIsPlain(index);
        zip_stat_t info;
        statWithSize(index, info);
        EntryReader entry(zip_fopen_index(handle(), index, 0));
        if (!entry.file)
            return false;
        // A buffer size of 0 is raised to 1, since a read of no bytes would look like the end of
        // the data.
        std::vector<char> buffer(std::max<size_t>(bufferSize, 1));
        unsigned long long total = 0;
        for (;;) {
            // libzip compares the check sum once the data ends.
            const zip_int64_t got = zip_fread(entry.file, buffer.data(), buffer.size());
            if (got < 0)
                return false;
            if (got == 0)
                break;
            total += static_cast<unsigned long long>(got);
            if (total > info.size)
                return false;
        }
        return total == info.size;
    } catch (const CZipException&) {
        return false;
    }
}

size_t CZipArchive::ExtractFileStart(WORD index, void* buffer, size_t size)
{
    checkIndex(index);
    checkEntryIsPlain(index);
    EntryReader entry(zip_fopen_index(handle(), index, 0));
    if (!entry.file)
        throwLibzipError("cannot open entry");
    size_t length = 0;
    char* out = static_cast<char*>(buffer);
    // Ends at size bytes or at the end of the entry, whichever comes first, so the result may be
    // smaller than size. When it stops early the check sum is not reached, and the bytes do not
    // count towards the extraction limit.
    while (length < size) {
        zip_int64_t got = zip_fread(entry.file, out + length, size - length);
        if (got < 0)
            throw CZipException(zip_error_code_zip(zip_file_get_error(entry.file)),
                                std::string("cannot read entry: ") + zip_file_strerror(entry.file));
        if (got == 0)
            break;
        length += static_cast<size_t>(got);
    }
    return length;
}

void CZipArchive::RemoveFile(WORD index)
{
    checkIndex(index);
    // The entry is only marked: the other indexes stay the same until Close, and GetCount still
    // includes this one.
    if (zip_delete(handle(), index) != 0)
        throwLibzipError("cannot remove entry");
    // Close would otherwise refuse to write because of a file whose entry is no longer wanted.
    m_added.erase(index);
}

std::string CZipArchive::derivedName(const std::string& source) const
{
    std::string root = m_rootPath;
    // A root given as "/docs/" is cut to "/docs"; a lone "/" is kept.
    while (root.size() > 1 && root.back() == '/')
        root.pop_back();
    // With the root "/docs", "/docs/pics/a.png" becomes "pics/a.png". "/docsold/a.png" shares the
    // first letters but has no slash after them, so it is reduced to "a.png".
    if (!root.empty() && source.size() > root.size() + 1 && source.compare(0, root.size(), root) == 0 &&
        source[root.size()] == '/')
        return source.substr(root.size() + 1);
    return lastComponent(source);
}

zip_source_t* CZipArchive::openSource(const std::string& source, struct stat& info, bool deflated, int level)
{
    // Checked now although the data may be read later, so that a missing or unreadable file is
    // reported by the call that adds it.
    if (::stat(source.c_str(), &info) != 0)
        throw CZipException(ZIP_ER_OPEN, errnoText("cannot read " + source, errno));
    if (!S_ISREG(info.st_mode))
        throw CZipException(ZIP_ER_OPEN, "not a file: " + source);
    if (::access(source.c_str(), R_OK) != 0)
        throw CZipException(ZIP_ER_OPEN, errnoText("cannot read " + source, errno));
    if (deflated) {
        // libzip deflates the entries one by one while it writes the
        // archive, which took most of the time of saving a document.
        if (!m_deflateAhead)
            m_deflateAhead.reset(new CZipDeflateAhead());
        // A null result is no error: the file then gets the plain source below, which libzip
        // deflates itself.
        if (zip_source_t* ahead = m_deflateAhead->Source(handle(), source, level, info, m_sourceCheck))
            return ahead;
    }
    // Read when the archive is written: only as long as it is now, and
    // only while it is still the same file.
    zip_source_t* data = CZipSourceCheck::FileSource(handle(), source, info, m_sourceCheck);
    if (!data)
        throwLibzipError("cannot read " + source);
    return data;
}

void CZipArchive::noteAdded(unsigned long long index, const std::string& source, const struct stat& info)
{
    // Keyed by entry index, so replacing an entry also replaces its note, and Close compares only
    // the file that was added last.
    m_added[index] = std::make_pair(source, CZipFileStamp::Of(info));
}

// Returns quietly when no file changed; otherwise throws one exception naming all of them, as in
// "a.txt, b.txt".
void CZipArchive::refuseChangedSources() const
{
    const std::vector<std::string> changed = m_sourceCheck ? m_sourceCheck->Changed() : std::vector<std::string>();
    if (changed.empty())
        return;
    std::string names;
    for (const std::string& file : changed)
        names += (names.empty() ? "" : ", ") + file;
    throw CZipException(CZipException::sourceChanged, "changed since it was added: " + names);
}

void CZipArchive::AddNewFile(const std::string& source, const std::wstring& nameInZip, int level)
{
    zip_t* archive = handle();
    std::string name;
    if (nameInZip.empty()) {
        std::wstring decoded;
        if (ZipPlatform::SingleToWide(derivedName(source), decoded) < 0)
            throw CZipException(kErrUnsafeName, "entry name cannot be decoded");
        name = toUtf8(decoded);
    } else {
        name = toUtf8(nameInZip);
    }
    if (name.empty())
        throw CZipException(ZIP_ER_INVAL, "empty entry name");
    // A full archive still takes a name it already contains, because that overwrites an entry and
    // adds none.
    if (zip_get_num_entries(archive, 0) >= static_cast<zip_int64_t>(kMaxEntries) &&
        zip_name_locate(archive, name.c_str(), ZIP_FL_ENC_RAW) < 0)
        throw CZipException(kErrUnsupported, "archive is full");
    struct stat info;
    zip_source_t* data = openSource(source, info, true, level);
    zip_int64_t index = zip_file_add(archive, name.c_str(), data, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE);
    if (index < 0) {
        // libzip takes over the source only when the call succeeds, so after a failure it must be
        // freed here.
        zip_source_free(data);
        throwLibzipError("cannot add " + source);
    }
    noteAdded(static_cast<zip_uint64_t>(index), source, info);
    setCompression(static_cast<zip_uint64_t>(index), level);
}

void CZipArchive::setCompression(unsigned long long index, int level)
{
    // Every entry is deflated, also one already compressed (a picture or a
    // film), as the lesson format has it.
    if (zip_set_file_compression(handle(), index, ZIP_CM_DEFLATE, static_cast<zip_uint32_t>(level)) != 0)
        throwLibzipError("cannot set compression");
}

void CZipArchive::ReplaceFile(WORD index, const std::string& source, int level)
{
    checkIndex(index);
    struct stat info;
    // The remaining arguments are left at their defaults, unlike in AddNewFile, which asks for
    // deflating ahead.
    zip_source_t* data = openSource(source, info);
    if (zip_file_replace(handle(), index, data, 0) != 0) {
        zip_source_free(data);
        throwLibzipError("cannot replace entry with " + source);
    }
    noteAdded(index, source, info);
    setCompression(index, level);
}

void CZipArchive::throwLibzipError(const std::string& what) const
{
    // Reads the error from m_zip and so works only while the archive is open; Close has cleared
    // that member and asks its local handle instead.
    zip_error_t* error = zip_get_error(m_zip);
    throw CZipException(zip_error_code_zip(error), what + ": " + zip_error_strerror(error));
}

void CZipArchive::writeEmptyArchive() const
{
    // Four of the 22 bytes are given; the language fills the other 18 with zeros.
    static const char kEndRecord[22] = {0x50, 0x4B, 0x05, 0x06};
    if (!AtomicFileReplace::WriteFile(m_path, kEndRecord, sizeof kEndRecord)) {
        const int error = errno;
        throw CZipException(kErrIo, errnoText("cannot write " + m_path, error), error);
    }
}

void CZipArchive::Close(bool afterFailure)
{
    // Makes a second Close harmless.
    if (!m_zip)
        return;
    zip_t* archive = m_zip;
    // Cleared before anything can throw: whatever happens below, the object counts as closed and
    // its destructor does not discard the archive again.
    m_zip = nullptr;
    // The entries' data is deflated ahead until libzip has written or
    // dropped them; the threads go afterwards.
    std::unique_ptr<CZipDeflateAhead> deflateAhead(std::move(m_deflateAhead));
    // Nothing has been written to the archive's path by libzip so far, so discarding leaves the
    // file on disk as it was.
    if (afterFailure || m_mode == zipOpenReadOnly) {
        m_added.clear();
        zip_discard(archive);
        return;
    }
    // A file changed since it was added, whether or not it has been read
    // yet, is not the file added: nothing is written.
    for (const auto& added : m_added) {
        // All files are compared before anything is thrown, so the message can name every changed
        // one.
        if (!added.second.second.StillAt(added.second.first))
            m_sourceCheck->NoteChanged(added.second.first);
    }
    m_added.clear();
    if (m_sourceCheck->AnyChanged()) {
        zip_discard(archive);
        // Throws with the names; the archive is already gone and must not be used beyond this
        // point.
        refuseChangedSources();
    }
    // Counted now because zip_close frees the archive. Removed entries have no name any more:
    // three entries with one removed give 2.
    zip_int64_t survivors = 0;
    for (zip_int64_t i = 0, n = zip_get_num_entries(archive, 0); i < n; ++i) {
        if (zip_get_name(archive, static_cast<zip_uint64_t>(i), ZIP_FL_ENC_RAW))
            ++survivors;
    }
    // A failed zip_close leaves the archive allocated, so it has to be discarded below, and only
    // after the text and codes have been copied out of it.
    if (zip_close(archive) != 0) {
        zip_error_t* error = zip_get_error(archive);
        std::string text = zip_error_strerror(error);
        int code = zip_error_code_zip(error);
        // A full disk tells itself only by the write's errno.
        const int system = zip_error_system_type(error) == ZIP_ET_SYS ? zip_error_code_system(error) : 0;
        zip_discard(archive);
        // The sources check the files again as they are read.
        refuseChangedSources();
        throw CZipException(code, "cannot write " + m_path + ": " + text, system);
    }
    // libzip leaves no file behind for an archive without entries
    if (survivors == 0)
        writeEmptyArchive();
}
