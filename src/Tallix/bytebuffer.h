// Tallix::ByteBuffer: the byte container of the runtime, either an owned
// heap array (always followed by a zero byte) or a view onto a memory-mapped
// region of a file; plus UTF-8 conversions and whole-file reads and writes.
#pragma once

#include "stringbuffer.h"

#include <boost/shared_array.hpp>

namespace Tallix {

// Thrown by value when mapping a file, or growing a mapped buffer, fails.
class MemoryMapException
{
public:
    MemoryMapException();
    MemoryMapException(const unsigned short* where, int code, const unsigned short* message);
    MemoryMapException(const MemoryMapException& other);
    MemoryMapException& operator=(const MemoryMapException& other);
    ~MemoryMapException();

    int Code() const { return code_; }
    // Both UTF-8: the file path or the failing operation, and the message.
    const char* Where() const { return where_; }
    const char* Message() const { return message_; }

private:
    void Release();

    int code_;
    char* where_;
    char* message_;
};

class ByteBuffer
{
public:
    ByteBuffer();
    explicit ByteBuffer(int n);
    ByteBuffer(const unsigned char* src, int offset, int n);
    ByteBuffer(const ByteBuffer& other);
    virtual ~ByteBuffer();

    ByteBuffer& operator=(const ByteBuffer& other);
    ByteBuffer& operator=(const char* text);

    explicit operator bool() { return length_ > 0; }
    explicit operator bool() const { return length_ > 0; }
    bool operator!() const { return length_ == 0; }

    operator char*() { return reinterpret_cast<char*>(Bytes()); }
    operator const char*() const { return reinterpret_cast<const char*>(Bytes()); }
    operator unsigned char*() { return Bytes(); }
    operator const unsigned char*() const { return Bytes(); }

    int operator[](int i) const;
    unsigned char& operator[](int i);

    int Read(int pos, unsigned char* dst, int dstOffset, int n) const;
    int Write(int pos, const unsigned char* src, int srcOffset, int n, bool grow);
    int Write(int pos, const ByteBuffer& src, int srcOffset, int n, bool grow);
    void Resize(int n);
    void Unmap();
    void MemoryMap(int fd, bool writable, int offset, int n);
    void MemoryMap(const unsigned short* path, bool writable, int offset, int n);

    bool IsMapped() const { return map_ != nullptr; }

    const int& Length;

private:
    unsigned char* Bytes() const;
    bool CanWriteInPlace() const { return !map_ || writable_; }
    void TakeArray(const boost::shared_array<unsigned char>& bytes, int length);
    void CopyFrom(const ByteBuffer& other);
    [[noreturn]] void FailMapping(const unsigned short* where, int code, const StringBuffer& message);

    boost::shared_array<unsigned char> bytes_;
    int length_;
    unsigned char* map_;
    bool writable_;
    int mapOffset_;
    int descriptor_;
    // The size handed to mmap; Length may shrink below it.
    size_t mappedLength_;

    static unsigned char garbage;
};

// The text as UTF-8 bytes; empty for null, empty or ill-formed text.
ByteBuffer UTF16to8(const unsigned short* text);
StringBuffer UTF8to16(const ByteBuffer& bytes);

// A buffer's length is an int: a file of this many bytes or more is not read.
constexpr long long kFileTooLarge = 1LL << 31;

// Empty when the file is missing, empty, too large or unreadable; only the
// bytes read when the file turns out shorter than its size said.
ByteBuffer BytesFromFile(const unsigned short* path);
bool BytesToFile(const ByteBuffer& buffer, const unsigned short* path);

} // namespace Tallix
