#include "BufMessage.h"

#include "Serializer.h"

#include <cstring>

using Messaging::CSerializer;

namespace {

std::vector<unsigned char> Copy(const unsigned char* data, int size)
{
    if (!data || size < 1)
        return {};
    return std::vector<unsigned char>(data, data + size);
}

int BlockSize(const std::vector<unsigned char>& bytes)
{
    return CSerializer::GetMemoryBufferSize(reinterpret_cast<const char*>(bytes.data()),
                                            static_cast<int32_t>(bytes.size()));
}

void WriteBlock(char** cursor, const std::vector<unsigned char>& bytes)
{
    CSerializer::SerializeMemoryBuffer(cursor, reinterpret_cast<const char*>(bytes.data()),
                                       static_cast<int32_t>(bytes.size()));
    CSerializer::SerializeInt(cursor, static_cast<int32_t>(bytes.size()));
}

// The block, then the length after it; false when the two differ.
bool ReadBlock(char** cursor, const char* end, std::vector<unsigned char>& bytes)
{
    char* data = nullptr;
    const int32_t length = CSerializer::DeserializeMemoryBuffer(cursor, end, &data);
    bytes.assign(reinterpret_cast<unsigned char*>(data), reinterpret_cast<unsigned char*>(data) + (data ? length : 0));
    delete[] data;
    const int32_t repeated = CSerializer::DeserializeInt(cursor, end);
    return repeated == static_cast<int32_t>(bytes.size());
}

} // namespace

C2IBufMessage::C2IBufMessage(int32_t messageId, int first, int second, const unsigned char* data, int size)
    : CAsyncMessageBase(messageId), m_first(first), m_second(second), m_bytes(Copy(data, size))
{
}

void C2IBufMessage::Get2IBufData(int* first, int* second, unsigned char* dst, int* size) const
{
    if (first)
        *first = m_first;
    if (second)
        *second = m_second;
    if (!size)
        return;
    const int length = static_cast<int>(m_bytes.size());
    if (*size == 0 || !dst)
        *size = length;
    else if (*size >= length && length > 0)
        memcpy(dst, m_bytes.data(), m_bytes.size());
}

int C2IBufMessage::GetContentSize()
{
    return 3 * CSerializer::GetIntSize() + BlockSize(m_bytes);
}

void C2IBufMessage::SerializeContent(char** cursor)
{
    CSerializer::SerializeInt(cursor, m_first);
    CSerializer::SerializeInt(cursor, m_second);
    WriteBlock(cursor, m_bytes);
}

bool C2IBufMessage::DeserializeContent(char** cursor, const char* end)
{
    m_first = CSerializer::DeserializeInt(cursor, end);
    m_second = CSerializer::DeserializeInt(cursor, end);
    return ReadBlock(cursor, end, m_bytes);
}

CBuf2UCMessage::CBuf2UCMessage(int32_t messageId, const unsigned char* data, int size, unsigned char first,
                               unsigned char second)
    : CAsyncMessageBase(messageId), m_bytes(Copy(data, size)), m_first(first), m_second(second)
{
}

void CBuf2UCMessage::GetBuf2UCData(unsigned char* dst, int* size, unsigned char* first, unsigned char* second) const
{
    if (!size)
        return;
    const int length = static_cast<int>(m_bytes.size());
    if (*size == 0 || !dst) {
        *size = length;
        return;
    }
    if (*size < length)
        return;
    if (length > 0)
        memcpy(dst, m_bytes.data(), m_bytes.size());
    if (first && second) {
        *first = m_first;
        *second = m_second;
    }
}

int CBuf2UCMessage::GetContentSize()
{
    return BlockSize(m_bytes) + CSerializer::GetIntSize() + 2 * CSerializer::GetUnsignedByteSize();
}

void CBuf2UCMessage::SerializeContent(char** cursor)
{
    WriteBlock(cursor, m_bytes);
    CSerializer::SerializeUnsignedByte(cursor, m_first);
    CSerializer::SerializeUnsignedByte(cursor, m_second);
}

bool CBuf2UCMessage::DeserializeContent(char** cursor, const char* end)
{
    const bool lengthsAgree = ReadBlock(cursor, end, m_bytes);
    m_first = CSerializer::DeserializeUnsignedByte(cursor, end);
    m_second = CSerializer::DeserializeUnsignedByte(cursor, end);
    return lengthsAgree;
}
