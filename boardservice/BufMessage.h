// The board service's async messages that carry a byte block: two ints and
// a block (raw controller data), and a block with two bytes (camera view
// data). The block's length travels twice, before and after it; a message
// whose two lengths differ does not read.
#pragma once

#include "MessageCommonBase.h"

#include <vector>

class C2IBufMessage : public CAsyncMessageBase
{
public:
    // Null data or a size below 1 gives an empty block.
    template <class T>
    static void Create(CSmartPointer<T>* out, int32_t messageId, int first, int second, const unsigned char* data,
                       int size)
    {
        *out = new C2IBufMessage(messageId, first, second, data, size);
    }

    // first and second each when given. Then with *size 0 or no dst *size
    // receives the block's length; with *size at least the length the bytes
    // are copied to dst; otherwise nothing more.
    void Get2IBufData(int* first, int* second, unsigned char* dst, int* size) const;

    int GetContentSize() override;
    void SerializeContent(char** cursor) override;
    bool DeserializeContent(char** cursor, const char* end) override;

private:
    C2IBufMessage(int32_t messageId, int first, int second, const unsigned char* data, int size);

    int32_t m_first;
    int32_t m_second;
    std::vector<unsigned char> m_bytes;
};

class CBuf2UCMessage : public CAsyncMessageBase
{
public:
    template <class T>
    static void Create(CSmartPointer<T>* out, int32_t messageId, const unsigned char* data, int size,
                       unsigned char first, unsigned char second)
    {
        *out = new CBuf2UCMessage(messageId, data, size, first, second);
    }

    // With *size 0 or no dst *size receives the block's length and nothing
    // else is written; with *size below the length nothing is; otherwise the
    // bytes go to dst and, when both are given, the two bytes to first and
    // second.
    void GetBuf2UCData(unsigned char* dst, int* size, unsigned char* first, unsigned char* second) const;

    int GetContentSize() override;
    void SerializeContent(char** cursor) override;
    bool DeserializeContent(char** cursor, const char* end) override;

private:
    CBuf2UCMessage(int32_t messageId, const unsigned char* data, int size, unsigned char first, unsigned char second);

    std::vector<unsigned char> m_bytes;
    unsigned char m_first;
    unsigned char m_second;
};
