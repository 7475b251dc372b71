#include "VariableData.h"

#include "ExceptionBase.h"
#include "Serializer.h"

#include <cstring>

using Messaging::CSerializer;

namespace {

bool CodesAgree(uint8_t stored, uint8_t requested)
{
    if (stored == requested)
        return true;
    const auto pair = [&](uint8_t a, uint8_t b) {
        return (stored == a && requested == b) || (stored == b && requested == a);
    };
    return pair(CVariableData::DATA_TYPE_CHAR_A, CVariableData::DATA_TYPE_CHAR_W) ||
           pair(CVariableData::DATA_TYPE_STRING_A, CVariableData::DATA_TYPE_STRING_W);
}

} // namespace

CVariableData::CVariableData(const CVariableData& other)
{
    *this = other;
}

CVariableData& CVariableData::operator=(const CVariableData& other)
{
    if (this == &other)
        return *this;
    std::vector<CSmartPointer<MessageBufferIntf>> copies;
    copies.reserve(other.m_arguments.size());
    for (const CSmartPointer<MessageBufferIntf>& argument : other.m_arguments) {
        CSmartPointer<MessageBufferIntf> copy;
        if (argument) {
            char* data = nullptr;
            uint32_t size = 0;
            argument->GetInternalBuffer(&data, &size);
            CMessageBuffer::Create(&copy, size, nullptr);
            if (size > 0) {
                char* target = nullptr;
                copy->GetInternalBuffer(&target, nullptr);
                memcpy(target, data, size);
            }
        }
        copies.push_back(copy);
    }
    m_arguments.swap(copies);
    return *this;
}

CVariableData::~CVariableData() = default;

char* CVariableData::Append(uint8_t code, int valueSize)
{
    CSmartPointer<MessageBufferIntf> argument;
    CMessageBuffer::Create(&argument, static_cast<uint32_t>(1 + valueSize), nullptr);
    char* cursor = nullptr;
    argument->GetInternalBuffer(&cursor, nullptr);
    CSerializer::SerializeUnsignedByte(&cursor, code);
    m_arguments.push_back(argument);
    return cursor;
}

CVariableData& CVariableData::Add(unsigned char value)
{
    char* cursor = Append(DATA_TYPE_BYTE, CSerializer::GetUnsignedByteSize());
    CSerializer::SerializeUnsignedByte(&cursor, value);
    return *this;
}

CVariableData& CVariableData::Add(bool value)
{
    char* cursor = Append(DATA_TYPE_BOOLEAN, CSerializer::GetBooleanSize());
    CSerializer::SerializeBoolean(&cursor, value);
    return *this;
}

CVariableData& CVariableData::Add(char value)
{
    char* cursor = Append(DATA_TYPE_CHAR_A, CSerializer::GetCharSize());
    CSerializer::SerializeCharA(&cursor, value);
    return *this;
}

CVariableData& CVariableData::Add(int16_t value)
{
    char* cursor = Append(DATA_TYPE_INT16, CSerializer::GetShortSize());
    CSerializer::SerializeShort(&cursor, value);
    return *this;
}

CVariableData& CVariableData::Add(uint16_t value)
{
    return Add(static_cast<int16_t>(value));
}

CVariableData& CVariableData::Add(int32_t value)
{
    char* cursor = Append(DATA_TYPE_INT32, CSerializer::GetIntSize());
    CSerializer::SerializeInt(&cursor, value);
    return *this;
}

CVariableData& CVariableData::Add(uint32_t value)
{
    return Add(static_cast<int32_t>(value));
}

CVariableData& CVariableData::Add(float value)
{
    char* cursor = Append(DATA_TYPE_FLOAT, CSerializer::GetFloatSize());
    CSerializer::SerializeFloat(&cursor, value);
    return *this;
}

CVariableData& CVariableData::Add(double value)
{
    char* cursor = Append(DATA_TYPE_DOUBLE, CSerializer::GetDoubleSize());
    CSerializer::SerializeDouble(&cursor, value);
    return *this;
}

CVariableData& CVariableData::Add(const char* text)
{
    char* cursor = Append(DATA_TYPE_STRING_A, CSerializer::GetStringSizeA(text));
    CSerializer::SerializeStringA(&cursor, text);
    return *this;
}

CVariableData& CVariableData::Add(MemoryBuffer block)
{
    char* cursor = Append(DATA_TYPE_MEMORYBUFFER, CSerializer::GetMemoryBufferSize(block.data, block.length));
    CSerializer::SerializeMemoryBuffer(&cursor, block.data, block.length);
    return *this;
}

CVariableData& CVariableData::Add(const wchar_t* text)
{
    char* cursor = Append(DATA_TYPE_STRING_W, CSerializer::GetStringSizeW(text));
    CSerializer::SerializeStringW(&cursor, text);
    return *this;
}

CVariableData& CVariableData::Add(wchar_t value)
{
    char* cursor = Append(DATA_TYPE_CHAR_W, CSerializer::GetCharSize());
    CSerializer::SerializeCharW(&cursor, value);
    return *this;
}

bool CVariableData::ValueOf(int index, uint8_t code, char** cursor, const char** end) const
{
    const CSmartPointer<MessageBufferIntf>& argument = m_arguments[static_cast<size_t>(index)];
    if (!argument)
        return false;
    char* data = nullptr;
    uint32_t size = 0;
    argument->GetInternalBuffer(&data, &size);
    if (!data || size < 1 || !CodesAgree(static_cast<uint8_t>(data[0]), code))
        return false;
    *cursor = data + 1;
    *end = data + size;
    return true;
}

template <typename Read> bool CVariableData::ReadValue(int index, uint8_t code, Read read) const
{
    char* cursor;
    const char* end;
    if (!ValueOf(index, code, &cursor, &end))
        return false;
    try {
        read(&cursor, end);
        return true;
    } catch (const CMalformedDataException&) {
        // The argument holds fewer bytes than its value needs.
        return false;
    }
}

bool CVariableData::ReadArgument(int index, unsigned char* out) const
{
    return ReadValue(index, DATA_TYPE_BYTE, [&](char** c, const char* e) {
        *out = CSerializer::DeserializeUnsignedByte(c, e);
    });
}

bool CVariableData::ReadArgument(int index, bool* out) const
{
    return ReadValue(index, DATA_TYPE_BOOLEAN, [&](char** c, const char* e) {
        *out = CSerializer::DeserializeBoolean(c, e);
    });
}

bool CVariableData::ReadArgument(int index, char* out) const
{
    return ReadValue(index, DATA_TYPE_CHAR_A, [&](char** c, const char* e) {
        *out = CSerializer::DeserializeCharA(c, e);
    });
}

bool CVariableData::ReadArgument(int index, int16_t* out) const
{
    return ReadValue(index, DATA_TYPE_INT16, [&](char** c, const char* e) {
        *out = CSerializer::DeserializeShort(c, e);
    });
}

bool CVariableData::ReadArgument(int index, uint16_t* out) const
{
    return ReadValue(index, DATA_TYPE_INT16, [&](char** c, const char* e) {
        *out = CSerializer::DeserializeUnsignedShort(c, e);
    });
}

bool CVariableData::ReadArgument(int index, int32_t* out) const
{
    return ReadValue(index, DATA_TYPE_INT32, [&](char** c, const char* e) {
        *out = CSerializer::DeserializeInt(c, e);
    });
}

bool CVariableData::ReadArgument(int index, uint32_t* out) const
{
    return ReadValue(index, DATA_TYPE_INT32, [&](char** c, const char* e) {
        *out = CSerializer::DeserializeUnsignedInt(c, e);
    });
}

bool CVariableData::ReadArgument(int index, float* out) const
{
    return ReadValue(index, DATA_TYPE_FLOAT, [&](char** c, const char* e) {
        *out = CSerializer::DeserializeFloat(c, e);
    });
}

bool CVariableData::ReadArgument(int index, double* out) const
{
    return ReadValue(index, DATA_TYPE_DOUBLE, [&](char** c, const char* e) {
        *out = CSerializer::DeserializeDouble(c, e);
    });
}

bool CVariableData::ReadArgument(int index, char** out) const
{
    return ReadValue(index, DATA_TYPE_STRING_A, [&](char** c, const char* e) {
        CSerializer::DeserializeStringA(c, e, out);
    });
}

bool CVariableData::ReadArgument(int index, MemoryBufferOut out) const
{
    return ReadValue(index, DATA_TYPE_MEMORYBUFFER, [&](char** c, const char* e) {
        *out.length = CSerializer::DeserializeMemoryBuffer(c, e, out.data);
    });
}

bool CVariableData::ReadArgument(int index, wchar_t** out) const
{
    return ReadValue(index, DATA_TYPE_STRING_W, [&](char** c, const char* e) {
        CSerializer::DeserializeStringW(c, e, out);
    });
}

bool CVariableData::ReadArgument(int index, wchar_t* out) const
{
    return ReadValue(index, DATA_TYPE_CHAR_W, [&](char** c, const char* e) {
        *out = CSerializer::DeserializeCharW(c, e);
    });
}

void CVariableData::Serialize(char** cursor) const
{
    CSerializer::SerializeInt(cursor, GetNumberOfArguments());
    for (const CSmartPointer<MessageBufferIntf>& argument : m_arguments) {
        char* data = nullptr;
        uint32_t size = 0;
        if (argument)
            argument->GetInternalBuffer(&data, &size);
        CSerializer::SerializeMemoryBuffer(cursor, data, static_cast<int32_t>(size));
    }
}

void CVariableData::Deserialize(char** cursor, const char* end)
{
    ClearParameterArray();
    try {
        const int32_t count = CSerializer::DeserializeInt(cursor, end);
        // Every argument takes at least its 4-byte length: a larger count
        // cannot be in the bytes left, and must not size the list.
        if (count < 0 || count > (end - *cursor) / 4)
            throw CMalformedDataException();
        m_arguments.reserve(static_cast<size_t>(count));
        for (int32_t i = 0; i < count; ++i) {
            char* data = nullptr;
            const int32_t length = CSerializer::DeserializeMemoryBuffer(cursor, end, &data);
            CSmartPointer<MessageBufferIntf> argument;
            CMessageBuffer::Create(&argument, static_cast<uint32_t>(length), data);
            m_arguments.push_back(argument);
        }
    } catch (...) {
        ClearParameterArray();
        throw;
    }
}

int CVariableData::GetSerializedSize() const
{
    int size = CSerializer::GetIntSize();
    for (const CSmartPointer<MessageBufferIntf>& argument : m_arguments)
        size += CSerializer::GetIntSize() + (argument ? static_cast<int>(argument->GetBufferSize()) : 0);
    return size;
}

void CVariableData::CreateParameterArray(int count)
{
    ClearParameterArray();
    if (count > 0)
        m_arguments.resize(static_cast<size_t>(count));
}

void CVariableData::ClearParameterArray()
{
    m_arguments.clear();
}
