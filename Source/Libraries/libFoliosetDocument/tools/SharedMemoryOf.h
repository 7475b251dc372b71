// One record of type T in a System V shared-memory block shared with
// another process, attached for the holder's life. The key comes from the
// block's name and the user id: the part of the name before its last "#" is
// the file given to ftok, the part after it is folded into the project
// number. Blocks are only ever used when this user (or, for a block that
// another program made, root) owns them and nobody else may write them.
#pragma once

#include <exception>
#include <string>

#include <sys/types.h>

// Why a block could not be opened; kept by the holder, never thrown.
class SharedMemoryOpenError : public std::exception
{
public:
    SharedMemoryOpenError(int error, int step, const char* description, const char* operation);
    const char* what() const noexcept override { return m_pMessage; }
    int Error() const { return m_nError; }
    int Step() const { return m_nStep; }

private:
    const char* m_pMessage;
    int m_nError;
    int m_nStep;
    std::string m_Message;
};

// The untyped part of a holder.
class SharedMemoryBlock
{
public:
    // create: make the block (owner-only) or adopt this user's own; else
    // attach an existing block for reading only.
    SharedMemoryBlock(const char* name, bool create, size_t size);
    ~SharedMemoryBlock();
    SharedMemoryBlock(const SharedMemoryBlock&) = delete;
    SharedMemoryBlock& operator=(const SharedMemoryBlock&) = delete;

    void* Address() const { return m_pAddress; }
    const SharedMemoryOpenError* OpenError() const { return m_pOpenError; }
    key_t Key() const { return m_Key; }
    int ProjectNumber() const { return m_nProjectNumber; }
    // Whether the block attached is still the one its key names: false once
    // its maker removed it, whether or not a new one took the key.
    bool IsCurrent() const;

    // The file and project number that the name gives to ftok.
    static void KeyParts(const char* name, std::string& file, int& projectNumber);

private:
    void Fail(int step, const char* operation, const std::string& description);
    bool IsTrusted(int segment, std::string& description);

    void* m_pAddress;
    SharedMemoryOpenError* m_pOpenError;
    key_t m_Key;
    int m_nProjectNumber;
    int m_nSegment;
    bool m_bCreate;
};

template <class T>
class SharedMemoryOf
{
public:
    typedef SharedMemoryOpenError open_exception;

    // A block that is made (or adopted) receives the initial record.
    SharedMemoryOf(const char* name, int create, const T& initial)
        : m_Block(name, create != 0, sizeof(T))
    {
        if (create != 0 && m_Block.Address() != nullptr)
            *static_cast<T*>(m_Block.Address()) = initial;
    }

    // Null when the block could not be opened.
    T* Address() const { return static_cast<T*>(m_Block.Address()); }
    const open_exception* OpenError() const { return m_Block.OpenError(); }
    key_t Key() const { return m_Block.Key(); }
    bool IsCurrent() const { return m_Block.IsCurrent(); }

private:
    SharedMemoryBlock m_Block;
};
