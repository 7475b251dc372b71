#include "Serializer.h"

#include "ExceptionBase.h"
#include "StringUtils.h"

#include <cstring>
#include <memory>

namespace Messaging {

namespace {

void PutBigEndian(char** cursor, uint64_t value, int bytes)
{
    unsigned char* p = reinterpret_cast<unsigned char*>(*cursor);
    for (int i = bytes - 1; i >= 0; --i) {
        p[i] = static_cast<unsigned char>(value & 0xFF);
        value >>= 8;
    }
    *cursor += bytes;
}

// Throws unless count bytes are left before end.
void Need(char** cursor, const char* end, size_t count)
{
    if (!cursor || !*cursor || !end || *cursor > end || static_cast<size_t>(end - *cursor) < count)
        throw CMalformedDataException();
}

uint64_t TakeBigEndian(char** cursor, const char* end, int bytes)
{
    Need(cursor, end, static_cast<size_t>(bytes));
    const unsigned char* p = reinterpret_cast<const unsigned char*>(*cursor);
    uint64_t value = 0;
    for (int i = 0; i < bytes; ++i)
        value = (value << 8) | p[i];
    *cursor += bytes;
    return value;
}

// The UTF-8 form of a text as it goes on the wire, and its byte count.
struct WireText {
    std::unique_ptr<char[]> bytes;
    int length = 0;
};

WireText ToWire(const wchar_t* text)
{
    WireText wire;
    char* utf8 = nullptr;
    UnicodeToUTF8(text, &utf8);
    wire.bytes.reset(utf8);
    if (!utf8)
        return wire;
    size_t length = strlen(utf8);
    if (length > static_cast<size_t>(CSerializer::MAX_STRING_BYTES)) {
        // The 16-bit count cannot say more; a cut inside a character would
        // leave the reader an illegal sequence.
        length = CSerializer::MAX_STRING_BYTES;
        while (length > 0 && (static_cast<unsigned char>(utf8[length]) & 0xC0) == 0x80)
            --length;
    }
    wire.length = static_cast<int>(length);
    return wire;
}

void WriteWire(char** cursor, const WireText& wire)
{
    PutBigEndian(cursor, static_cast<uint16_t>(wire.length), 2);
    if (wire.length > 0) {
        memcpy(*cursor, wire.bytes.get(), static_cast<size_t>(wire.length));
        *cursor += wire.length;
    }
}

} // namespace

void CSerializer::SerializePrimitive_Int8(char** cursor, int8_t value)
{
    PutBigEndian(cursor, static_cast<uint8_t>(value), 1);
}

void CSerializer::SerializeByte(char** cursor, char value)
{
    PutBigEndian(cursor, static_cast<unsigned char>(value), 1);
}

void CSerializer::SerializeUnsignedByte(char** cursor, unsigned char value)
{
    PutBigEndian(cursor, value, 1);
}

void CSerializer::SerializeBoolean(char** cursor, bool value)
{
    PutBigEndian(cursor, value ? 1 : 0, 1);
}

void CSerializer::SerializePrimitive_Int16(char** cursor, int16_t value)
{
    PutBigEndian(cursor, static_cast<uint16_t>(value), 2);
}

void CSerializer::SerializeShort(char** cursor, int16_t value)
{
    SerializePrimitive_Int16(cursor, value);
}

void CSerializer::SerializeUnsignedShort(char** cursor, uint16_t value)
{
    PutBigEndian(cursor, value, 2);
}

void CSerializer::SerializeCharA(char** cursor, char value)
{
    PutBigEndian(cursor, static_cast<unsigned char>(value), 2);
}

void CSerializer::SerializeCharW(char** cursor, wchar_t value)
{
    PutBigEndian(cursor, static_cast<uint32_t>(value) & 0xFFFF, 2);
}

void CSerializer::SerializePrimitive_Int32(char** cursor, int32_t value)
{
    PutBigEndian(cursor, static_cast<uint32_t>(value), 4);
}

void CSerializer::SerializeInt(char** cursor, int32_t value)
{
    SerializePrimitive_Int32(cursor, value);
}

void CSerializer::SerializeUnsignedInt(char** cursor, uint32_t value)
{
    PutBigEndian(cursor, value, 4);
}

void CSerializer::SerializeLong(char** cursor, int32_t value)
{
    SerializePrimitive_Int32(cursor, value);
}

void CSerializer::SerializeUnsignedLong(char** cursor, uint32_t value)
{
    PutBigEndian(cursor, value, 4);
}

void CSerializer::SerializeFloat(char** cursor, float value)
{
    uint32_t bits;
    memcpy(&bits, &value, sizeof bits);
    PutBigEndian(cursor, bits, 4);
}

void CSerializer::SerializeDouble(char** cursor, double value)
{
    uint64_t bits;
    memcpy(&bits, &value, sizeof bits);
    PutBigEndian(cursor, bits, 8);
}

void CSerializer::SerializeMemoryBuffer(char** cursor, const char* data, int32_t length)
{
    if (!data || length < 0)
        length = 0;
    PutBigEndian(cursor, static_cast<uint32_t>(length), 4);
    if (length > 0) {
        memcpy(*cursor, data, static_cast<size_t>(length));
        *cursor += length;
    }
}

void CSerializer::SerializeStringW(char** cursor, const wchar_t* text)
{
    WriteWire(cursor, ToWire(text));
}

void CSerializer::SerializeStringA(char** cursor, const char* text)
{
    wchar_t* wide = nullptr;
    MultiByteToUnicode(text, &wide);
    std::unique_ptr<wchar_t[]> owner(wide);
    SerializeStringW(cursor, wide);
}

int8_t CSerializer::DeserializePrimitive_Int8(char** cursor, const char* end)
{
    return static_cast<int8_t>(TakeBigEndian(cursor, end, 1));
}

char CSerializer::DeserializeByte(char** cursor, const char* end)
{
    return static_cast<char>(TakeBigEndian(cursor, end, 1));
}

unsigned char CSerializer::DeserializeUnsignedByte(char** cursor, const char* end)
{
    return static_cast<unsigned char>(TakeBigEndian(cursor, end, 1));
}

bool CSerializer::DeserializeBoolean(char** cursor, const char* end)
{
    return TakeBigEndian(cursor, end, 1) != 0;
}

int16_t CSerializer::DeserializePrimitive_Int16(char** cursor, const char* end)
{
    return static_cast<int16_t>(TakeBigEndian(cursor, end, 2));
}

int16_t CSerializer::DeserializeShort(char** cursor, const char* end)
{
    return DeserializePrimitive_Int16(cursor, end);
}

uint16_t CSerializer::DeserializeUnsignedShort(char** cursor, const char* end)
{
    return static_cast<uint16_t>(TakeBigEndian(cursor, end, 2));
}

char CSerializer::DeserializeCharA(char** cursor, const char* end)
{
    return static_cast<char>(TakeBigEndian(cursor, end, 2) & 0xFF);
}

wchar_t CSerializer::DeserializeCharW(char** cursor, const char* end)
{
    return static_cast<wchar_t>(TakeBigEndian(cursor, end, 2));
}

int32_t CSerializer::DeserializePrimitive_Int32(char** cursor, const char* end)
{
    return static_cast<int32_t>(static_cast<uint32_t>(TakeBigEndian(cursor, end, 4)));
}

int32_t CSerializer::DeserializeInt(char** cursor, const char* end)
{
    return DeserializePrimitive_Int32(cursor, end);
}

uint32_t CSerializer::DeserializeUnsignedInt(char** cursor, const char* end)
{
    return static_cast<uint32_t>(TakeBigEndian(cursor, end, 4));
}

int32_t CSerializer::DeserializeLong(char** cursor, const char* end)
{
    return DeserializePrimitive_Int32(cursor, end);
}

uint32_t CSerializer::DeserializeUnsignedLong(char** cursor, const char* end)
{
    return DeserializeUnsignedInt(cursor, end);
}

float CSerializer::DeserializeFloat(char** cursor, const char* end)
{
    const uint32_t bits = static_cast<uint32_t>(TakeBigEndian(cursor, end, 4));
    float value;
    memcpy(&value, &bits, sizeof value);
    return value;
}

double CSerializer::DeserializeDouble(char** cursor, const char* end)
{
    const uint64_t bits = TakeBigEndian(cursor, end, 8);
    double value;
    memcpy(&value, &bits, sizeof value);
    return value;
}

int32_t CSerializer::DeserializeMemoryBuffer(char** cursor, const char* end, char** out)
{
    *out = nullptr;
    const int32_t length = DeserializeInt(cursor, end);
    if (length < 0)
        throw CMalformedDataException();
    if (length == 0)
        return 0;
    Need(cursor, end, static_cast<size_t>(length));
    char* data = new char[static_cast<size_t>(length)];
    memcpy(data, *cursor, static_cast<size_t>(length));
    *cursor += length;
    *out = data;
    return length;
}

void CSerializer::DeserializeStringW(char** cursor, const char* end, wchar_t** out)
{
    *out = nullptr;
    const uint16_t length = DeserializeUnsignedShort(cursor, end);
    if (length == 0)
        return;
    Need(cursor, end, length);
    std::unique_ptr<char[]> utf8(new char[length + 1u]);
    memcpy(utf8.get(), *cursor, length);
    utf8[length] = '\0';
    *cursor += length;
    UTF8ToUnicode(utf8.get(), out);
}

void CSerializer::DeserializeStringA(char** cursor, const char* end, char** out)
{
    *out = nullptr;
    wchar_t* wide = nullptr;
    DeserializeStringW(cursor, end, &wide);
    std::unique_ptr<wchar_t[]> owner(wide);
    UnicodeToMultiByte(wide, out);
}

int CSerializer::GetMemoryBufferSize(const char* data, int32_t length)
{
    return 4 + (data && length > 0 ? length : 0);
}

int CSerializer::GetStringSizeW(const wchar_t* text)
{
    return 2 + ToWire(text).length;
}

int CSerializer::GetStringSizeA(const char* text)
{
    wchar_t* wide = nullptr;
    MultiByteToUnicode(text, &wide);
    std::unique_ptr<wchar_t[]> owner(wide);
    return GetStringSizeW(wide);
}

} // namespace Messaging
