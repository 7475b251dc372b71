/*
 * Holds bytes either in a zero-terminated heap array or in a shared memory map of a file, and
 * converts and stores them. A non-null map_ decides which storage is in use, and length_ is the
 * visible size of both. Changing storage therefore means calling Unmap before a new array is taken
 * or a new region is mapped. Mapping failures leave through FailMapping as a MemoryMapException
 * that owns its texts, while the conversion and file functions report failure by an empty buffer
 * or false.
 */
#include "bytebuffer.h"

#include "format.h"

#include <unicode/ustring.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Tallix {

namespace {

// Stands for a missing text, so that the exception's strings are never null. It is recognised by
// its address and must not be freed.
char NO_STRING[1] = {0};

char* Duplicate(const char* text)
{
    if (!text)
        return NO_STRING;
    char* copy = strdup(text);
    return copy ? copy : NO_STRING;
}

// The converted bytes die with this function, so the result has to be a copy of its own.
char* DuplicateUTF8(const unsigned short* text)
{
    ByteBuffer bytes = UTF16to8(text);
    return Duplicate(static_cast<const char*>(bytes));
}

// One extra byte is allocated and everything is zeroed, so the bytes can be used as a C string and
// even a length of 0 has a valid array. UTF16to8 also needs that byte for its terminator.
boost::shared_array<unsigned char> NewArray(int n)
{
    boost::shared_array<unsigned char> bytes(new unsigned char[n + 1]);
    std::memset(bytes.get(), 0, n + 1);
    return bytes;
}

const unsigned short* kMapWhere = U16(u"public void Tallix::ByteBuffer::MapMemory(int,bool,int,int)");
const unsigned short* kResizeWhere = U16(u"public void Tallix::ByteBuffer::Resize(int)");

icu::Formattable Text(const unsigned short* text)
{
    return icu::Formattable(icu::UnicodeString(AsUChar(SafeStringLiteral(text)), -1));
}

icu::Formattable ErrorText(int error)
{
    StringBuffer text(strerror(error));
    return icu::Formattable(text);
}

StringBuffer Format(const char16_t* pattern, const icu::Formattable* args, int count)
{
    return MessageFormat(U16(pattern), args, count);
}

} // namespace

// ---- MemoryMapException ----------------------------------------------------

MemoryMapException::MemoryMapException()
    : code_(0), where_(NO_STRING), message_(NO_STRING)
{
}

MemoryMapException::MemoryMapException(const unsigned short* where, int code, const unsigned short* message)
    : code_(code), where_(DuplicateUTF8(where)), message_(DuplicateUTF8(message))
{
}

// Each exception frees its own strings, so a copy duplicates them instead of sharing the pointers.
MemoryMapException::MemoryMapException(const MemoryMapException& other)
    : code_(other.code_), where_(Duplicate(other.where_)), message_(Duplicate(other.message_))
{
}

MemoryMapException& MemoryMapException::operator=(const MemoryMapException& other)
{
    // Without this test, self-assignment would free the very strings it is about to duplicate.
    if (this != &other) {
        Release();
        code_ = other.code_;
        where_ = Duplicate(other.where_);
        message_ = Duplicate(other.message_);
    }
    return *this;
}

MemoryMapException::~MemoryMapException()
{
    Release();
}

void MemoryMapException::Release()
{
    if (where_ != NO_STRING)
        free(where_);
    if (message_ != NO_STRING)
        free(message_);
    // Going back to the shared empty text keeps the object valid and makes a second Release
    // harmless.
    where_ = NO_STRING;
    message_ = NO_STRING;
}

// ---- ByteBuffer ------------------------------------------------------------

unsigned char ByteBuffer::garbage = 0;

// The other constructors delegate here, so they start from an empty, unmapped buffer. Once this
// one has completed, the destructor runs even if mapping throws in the copy constructor.
ByteBuffer::ByteBuffer()
    : Length(length_), bytes_(NewArray(0)), length_(0), map_(nullptr), writable_(false), mapOffset_(0),
      descriptor_(-1), mappedLength_(0)
{
}

ByteBuffer::ByteBuffer(int n)
    : ByteBuffer()
{
    if (n > 0) {
        bytes_ = NewArray(n);
        length_ = n;
    }
}

// A null source or a length below 1 gives an empty buffer. The offset is not checked, so src must
// hold offset + n bytes.
ByteBuffer::ByteBuffer(const unsigned char* src, int offset, int n)
    : ByteBuffer()
{
    if (n > 0 && src) {
        bytes_ = NewArray(n);
        std::memcpy(bytes_.get(), src + offset, n);
        length_ = n;
    }
}

ByteBuffer::ByteBuffer(const ByteBuffer& other)
    : ByteBuffer()
{
    CopyFrom(other);
}

ByteBuffer::~ByteBuffer()
{
    Unmap();
    length_ = 0;
    bytes_.reset();
}

ByteBuffer& ByteBuffer::operator=(const ByteBuffer& other)
{
    // Self-assignment of a mapped buffer would otherwise unmap it first and then copy an empty
    // one.
    if (this != &other) {
        Unmap();
        CopyFrom(other);
    }
    return *this;
}

ByteBuffer& ByteBuffer::operator=(const char* text)
{
    Unmap();
    if (text) {
        // The terminator is not counted: "abc" gives a length of 3, and NewArray supplies the zero
        // behind it.
        int n = static_cast<int>(std::strlen(text));
        bytes_ = NewArray(n);
        std::memcpy(bytes_.get(), text, n);
        length_ = n;
    }
    return *this;
}

// The target must already be unmapped, because Bytes prefers a map over the array set here. After
// copying a mapped source both buffers show the same file pages, so a write through one is seen
// through the other; each owns its descriptor.
void ByteBuffer::CopyFrom(const ByteBuffer& other)
{
    if (other.map_) {
        // A mapped source is mapped again rather than copied.
        MemoryMap(other.descriptor_, other.writable_, other.mapOffset_, other.length_);
        return;
    }
    bytes_ = NewArray(other.length_);
    std::memcpy(bytes_.get(), other.bytes_.get(), other.length_);
    length_ = other.length_;
}

unsigned char* ByteBuffer::Bytes() const
{
    return map_ ? map_ : bytes_.get();
}

int ByteBuffer::operator[](int i) const
{
    if (i < 0 || i >= length_)
        return 0;
    return Bytes()[i];
}

unsigned char& ByteBuffer::operator[](int i)
{
    // Writes out of range, or into a read-only map, land in a scratch byte.
    if (i < 0 || i >= length_ || !CanWriteInPlace()) {
        // The scratch byte is shared by all buffers, so it is cleared each time to keep an earlier
        // stray write from being read back.
        garbage = 0;
        return garbage;
    }
    return Bytes()[i];
}

// Reads all n bytes or none: with a length of 10, asking for 3 bytes at 8 returns 0. The sum is
// taken in 64 bits so that it cannot overflow.
int ByteBuffer::Read(int pos, unsigned char* dst, int dstOffset, int n) const
{
    if (pos < 0 || n <= 0 || dstOffset < 0 || !dst)
        return 0;
    if (static_cast<long long>(pos) + n > length_)
        return 0;
    std::memcpy(dst + dstOffset, Bytes() + pos, n);
    return n;
}

// Returns the number of bytes written, cutting the data short at the end unless grow is set. With
// a length of 10, writing 5 bytes at 8 stores 2 and returns 2; with grow the length becomes 13 and
// 5 is returned.
int ByteBuffer::Write(int pos, const unsigned char* src, int srcOffset, int n, bool grow)
{
    if (n <= 0 || !src || srcOffset < 0 || pos < 0)
        return 0;
    const int room = length_ - pos;
    if (n <= room) {
        if (!CanWriteInPlace())
            return 0;
        // The source may be a pointer into this same buffer, so the ranges can overlap.
        std::memmove(Bytes() + pos, src + srcOffset, n);
        return n;
    }
    if (grow) {
        const int total = pos + n;
        boost::shared_array<unsigned char> bigger = NewArray(total);
        // Only bytes before pos need keeping, as the new data runs past the old end. If pos lies
        // beyond that end, the gap stays zero. The old bytes must be copied before Unmap; a mapped
        // buffer then continues on the heap, and later writes no longer reach the file.
        std::memcpy(bigger.get(), Bytes(), pos < length_ ? pos : length_);
        std::memcpy(bigger.get() + pos, src + srcOffset, n);
        Unmap();
        TakeArray(bigger, total);
        return n;
    }
    if (room > 0) {
        if (!CanWriteInPlace())
            return 0;
        std::memmove(Bytes() + pos, src + srcOffset, room);
    }
    return room;
}

int ByteBuffer::Write(int pos, const ByteBuffer& src, int srcOffset, int n, bool grow)
{
    if (&src == this && n > 0) {
        // Growing would release the source bytes while they are copied.
        ByteBuffer copy(src);
        return Write(pos, static_cast<const unsigned char*>(copy), srcOffset, n, grow);
    }
    return Write(pos, static_cast<const unsigned char*>(src), srcOffset, n, grow);
}

// Leaves any map in place, and a map would hide the new array, so callers make sure there is none.
void ByteBuffer::TakeArray(const boost::shared_array<unsigned char>& bytes, int length)
{
    bytes_ = bytes;
    length_ = length;
}

// A size below 1 empties the buffer and drops its map. A mapped buffer can only shrink, and asking
// it to grow throws; a heap buffer is copied into a new array whose added bytes are zero.
void ByteBuffer::Resize(int n)
{
    if (n < 1) {
        Unmap();
        TakeArray(NewArray(0), 0);
        return;
    }
    if (map_) {
        if (n > length_) {
            icu::Formattable args[] = {Text(kResizeWhere)};
            FailMapping(kResizeWhere, 12,
                        Format(u"{0}: not implemented: resizing a memory mapped buffer", args, 1));
        }
        // Only the visible length changes. mappedLength_ keeps the full size, which Unmap needs to
        // release the whole region.
        length_ = n;
        return;
    }
    boost::shared_array<unsigned char> resized = NewArray(n);
    std::memcpy(resized.get(), bytes_.get(), n < length_ ? n : length_);
    TakeArray(resized, n);
}

// Does nothing without a map. Otherwise the buffer ends up empty on the one-byte array that
// MemoryMap's Resize(0) put in place, and the descriptor it owned is closed.
void ByteBuffer::Unmap()
{
    if (!map_)
        return;
    munmap(map_, mappedLength_);
    if (descriptor_ != -1)
        close(descriptor_);
    descriptor_ = -1;
    map_ = nullptr;
    mappedLength_ = 0;
    length_ = 0;
    mapOffset_ = 0;
    writable_ = false;
}

void ByteBuffer::FailMapping(const unsigned short* where, int code, const StringBuffer& message)
{
    throw MemoryMapException(where, code, message);
}

// Maps a region of an open file through a duplicate descriptor, so the caller keeps ownership of
// fd. The old contents are dropped first, and a failure leaves the buffer empty.
void ByteBuffer::MemoryMap(int fd, bool writable, int offset, int n)
{
    Resize(0);
    descriptor_ = fcntl(fd, F_DUPFD_CLOEXEC, 0);
    if (descriptor_ == -1) {
        // errno is saved at once, since building the message may change it.
        int error = errno;
        icu::Formattable args[] = {icu::Formattable(error), ErrorText(error)};
        FailMapping(kMapWhere, error,
                    Format(u"public void Tallix::ByteBuffer::MapMemory(int,bool,int,int): dup(2) failed: error {0}: {1}",
                           args, 2));
    }
    // map_ is not set yet, so Unmap would return early and leak the descriptor; it has to be
    // closed here before throwing.
    auto fail = [this](int code, const StringBuffer& message) {
        close(descriptor_);
        descriptor_ = -1;
        FailMapping(kMapWhere, code, message);
    };
    struct stat info;
    if (fstat(descriptor_, &info) != 0) {
        int error = errno;
        icu::Formattable args[] = {Text(kMapWhere), icu::Formattable(error), ErrorText(error)};
        fail(error, Format(u"{0}: fstat(2) failed: error {1}: {2}", args, 3));
    }
    const long long size = info.st_size;
    // A length below 1 asks for the whole file, which works only at offset 0: for 100 bytes at
    // offset 10, n becomes 100 and the range check below refuses 110. The size is tested before it
    // is narrowed to int; an explicit n skips both tests, so a region of a larger file can be
    // mapped.
    if (n <= 0) {
        icu::Formattable args[] = {Text(kMapWhere)};
        if (size >= kFileTooLarge)
            fail(22, Format(u"{0}: cannot map files that are greater than or equal to 2 GiB in size", args, 1));
        if (size == 0)
            fail(22, Format(u"{0}: cannot map files that are zero bytes in size", args, 1));
        n = static_cast<int>(size);
    }
    // A region past the end of the file would fault when touched.
    if (offset < 0 || n > size || static_cast<long long>(offset) + n > size) {
        icu::Formattable args[] = {Text(kMapWhere), icu::Formattable(n), icu::Formattable(offset),
                                   icu::Formattable(static_cast<int64_t>(size))};
        fail(22, Format(u"{0}: tried to map {2}+{1} bytes but file is only {3} bytes in size", args, 4));
    }
    // MAP_SHARED carries writes through to the file. The system accepts only offsets that are
    // multiples of the page size; others end in the failure branch below.
    void* map = mmap(nullptr, n, writable ? PROT_READ | PROT_WRITE : PROT_READ, MAP_SHARED, descriptor_, offset);
    if (map == MAP_FAILED) {
        int error = errno;
        icu::Formattable args[] = {icu::Formattable(error), ErrorText(error), icu::Formattable(offset),
                                   icu::Formattable(n)};
        fail(error,
             Format(u"public void Tallix::ByteBuffer::MapMemory(int,bool,int,int): mmap(2) {2}+{3} bytes failed: error {0}: {1}",
                    args, 4));
    }
    // The state is set only once mapping has succeeded, so a non-null map_ implies a valid
    // descriptor and length.
    map_ = static_cast<unsigned char*>(map);
    mappedLength_ = n;
    length_ = n;
    writable_ = writable;
    mapOffset_ = offset;
}

// Maps a file by name. A writable map creates a missing file, accessible to its owner only, and
// extends one that is too short; a read-only map needs the file to exist and to cover the region.
// Errors carry the path as their location.
void ByteBuffer::MemoryMap(const unsigned short* path, bool writable, int offset, int n)
{
    Resize(0);
    ByteBuffer name = UTF16to8(path);
    descriptor_ = writable ? open(name, O_RDWR | O_CREAT | O_CLOEXEC, 0600) : open(name, O_RDONLY | O_CLOEXEC);
    if (descriptor_ == -1) {
        int error = errno;
        icu::Formattable args[] = {Text(path), icu::Formattable(error), ErrorText(error)};
        FailMapping(path, error, Format(u"{0}: open(2) failed: error {1}: {2}", args, 3));
    }
    auto fail = [this, path](int code, const StringBuffer& message) {
        close(descriptor_);
        descriptor_ = -1;
        FailMapping(path, code, message);
    };
    struct stat info;
    if (fstat(descriptor_, &info) != 0) {
        int error = errno;
        icu::Formattable args[] = {Text(path), icu::Formattable(error), ErrorText(error)};
        fail(error, Format(u"{0}: fstat(2) failed: error {1}: {2}", args, 3));
    }
    long long size = info.st_size;
    // A file just created has size 0 and is refused here, so creating one takes a positive n.
    if (n <= 0) {
        icu::Formattable args[] = {Text(path)};
        if (size >= kFileTooLarge)
            fail(27, Format(u"{0}: cannot map files that are greater than or equal to 2 GiB in size", args, 1));
        if (size == 0)
            fail(22, Format(u"{0}: cannot map files that are zero bytes in size", args, 1));
        n = static_cast<int>(size);
    }
    // For offset 4096 and n 1000 the end is 5096: a writable file of 200 bytes is extended to that
    // size with zeros, while a read-only one is refused.
    const long long end = static_cast<long long>(offset) + n;
    if (writable && size < end) {
        if (ftruncate(descriptor_, end) != 0) {
            int error = errno;
            icu::Formattable args[] = {Text(path), icu::Formattable(error), ErrorText(error),
                                       icu::Formattable(static_cast<int64_t>(end))};
            fail(error, Format(u"{0}: ftruncate(2) with length {3} bytes failed: error {1}: {2}", args, 4));
        }
        size = end;
    }
    // A read-only region past the end of the file would fault when touched.
    if (offset < 0 || end > size) {
        icu::Formattable args[] = {Text(path), icu::Formattable(n), icu::Formattable(offset),
                                   icu::Formattable(static_cast<int64_t>(size))};
        fail(22, Format(u"{0}: tried to map {2}+{1} bytes but file is only {3} bytes in size", args, 4));
    }
    void* map = mmap(nullptr, n, writable ? PROT_READ | PROT_WRITE : PROT_READ, MAP_SHARED, descriptor_, offset);
    if (map == MAP_FAILED) {
        int error = errno;
        icu::Formattable args[] = {Text(path), icu::Formattable(error), ErrorText(error), icu::Formattable(offset),
                                   icu::Formattable(n)};
        fail(error, Format(u"{0}: mmap(2) {3}+{4} bytes failed: error {1}: {2}", args, 5));
    }
    map_ = static_cast<unsigned char*>(map);
    mappedLength_ = n;
    length_ = n;
    writable_ = writable;
    mapOffset_ = offset;
}

// ---- Conversions and files -------------------------------------------------

ByteBuffer UTF16to8(const unsigned short* text)
{
    ByteBuffer result;
    if (IsEmptyString(text))
        return result;
    UErrorCode status = U_ZERO_ERROR;
    int32_t needed = 0;
    // The first call has no destination and only measures, so the overflow status is the expected
    // outcome. Ill-formed text, such as a lone surrogate, fails and yields an empty buffer.
    u_strToUTF8(nullptr, 0, &needed, AsUChar(text), -1, &status);
    if (status != U_BUFFER_OVERFLOW_ERROR && U_FAILURE(status))
        return result;
    if (needed <= 0)
        return result;
    ByteBuffer bytes(needed);
    // ICU functions return at once when handed a failure status, so the one left by measuring must
    // be cleared.
    status = U_ZERO_ERROR;
    int32_t written = 0;
    // The capacity counts the extra byte of NewArray, leaving room for the terminator: one "é"
    // needs 2 bytes and is offered 3.
    u_strToUTF8(static_cast<char*>(bytes), needed + 1, &written, AsUChar(text), -1, &status);
    if (U_FAILURE(status))
        return result;
    if (written != needed)
        bytes.Resize(written);
    return bytes;
}

StringBuffer UTF8to16(const ByteBuffer& bytes)
{
    return UTF8to16(static_cast<const char*>(bytes), 0, bytes.Length);
}

// Returns an empty buffer for a file that is missing, unreadable, empty or too large, so callers
// cannot tell these cases apart.
ByteBuffer BytesFromFile(const unsigned short* path)
{
    ByteBuffer result;
    ByteBuffer name = UTF16to8(path);
    struct stat info;
    if (!name || stat(name, &info) != 0 || info.st_size <= 0 || info.st_size >= kFileTooLarge)
        return result;
    FILE* file = fopen(name, "rbe");
    if (!file)
        return result;
    const int size = static_cast<int>(info.st_size);
    result.Resize(size);
    size_t total = 0;
    // fread may deliver less than asked, so reading goes on until the expected size is reached or
    // nothing more comes, as when the file has shrunk since stat.
    while (total < static_cast<size_t>(size)) {
        size_t got = fread(static_cast<unsigned char*>(result) + total, 1, size - total, file);
        if (got == 0)
            break;
        total += got;
    }
    fclose(file);
    if (total < static_cast<size_t>(size)) {
        perror(name);
        // Never hand out zero bytes that were not in the file.
        result.Resize(static_cast<int>(total));
    }
    return result;
}

// An existing file is emptied on opening, so a failed write can leave it partly written. An empty
// buffer produces an empty file and counts as success.
bool BytesToFile(const ByteBuffer& buffer, const unsigned short* path)
{
    ByteBuffer name = UTF16to8(path);
    if (!name)
        return false;
    FILE* file = fopen(name, "wbe");
    if (!file)
        return false;
    size_t written = 0;
    if (buffer.Length > 0)
        written = fwrite(static_cast<const unsigned char*>(buffer), 1, buffer.Length, file);
    // A failed final flush loses data just as a short write does.
    bool closed = fclose(file) == 0;
    return closed && written == static_cast<size_t>(buffer.Length);
}

} // namespace Tallix
