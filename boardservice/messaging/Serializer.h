// The field encodings of every message on the wire: big-endian integers,
// IEEE floats, length-prefixed byte blocks and UTF-8 texts with a 16-bit
// byte count. Writers advance a cursor into a buffer that the caller sized
// with the matching size functions. Readers advance the cursor too, never
// past the end they are given: a field that does not fit the bytes left, or
// a negative block length, throws CMalformedDataException.
#pragma once

#include <cstdint>

namespace Messaging {

class CSerializer
{
public:
    // The most bytes a text's UTF-8 form may take; a longer one is cut at
    // the last whole character that fits.
    static constexpr int MAX_STRING_BYTES = 65535;

    static void SerializePrimitive_Int8(char** cursor, int8_t value);
    static void SerializeByte(char** cursor, char value);
    static void SerializeUnsignedByte(char** cursor, unsigned char value);
    static void SerializeBoolean(char** cursor, bool value);
    static void SerializePrimitive_Int16(char** cursor, int16_t value);
    static void SerializeShort(char** cursor, int16_t value);
    static void SerializeUnsignedShort(char** cursor, uint16_t value);
    // A narrow character travels as the 16-bit value of its byte.
    static void SerializeCharA(char** cursor, char value);
    // A wide character travels as its low 16 bits.
    static void SerializeCharW(char** cursor, wchar_t value);
    static void SerializePrimitive_Int32(char** cursor, int32_t value);
    static void SerializeInt(char** cursor, int32_t value);
    static void SerializeUnsignedInt(char** cursor, uint32_t value);
    static void SerializeLong(char** cursor, int32_t value);
    static void SerializeUnsignedLong(char** cursor, uint32_t value);
    static void SerializeFloat(char** cursor, float value);
    static void SerializeDouble(char** cursor, double value);
    // A 32-bit length, then the bytes; null data (or a length below 1)
    // writes length 0.
    static void SerializeMemoryBuffer(char** cursor, const char* data, int32_t length);
    // The UTF-8 form's byte count, then its bytes; null writes count 0, and
    // a character that cannot be encoded ends the text before it.
    static void SerializeStringW(char** cursor, const wchar_t* text);
    // The locale's multibyte text, written as its wide form; text that does
    // not convert writes count 0.
    static void SerializeStringA(char** cursor, const char* text);

    static int8_t DeserializePrimitive_Int8(char** cursor, const char* end);
    static char DeserializeByte(char** cursor, const char* end);
    static unsigned char DeserializeUnsignedByte(char** cursor, const char* end);
    // Any non-zero byte reads as true.
    static bool DeserializeBoolean(char** cursor, const char* end);
    static int16_t DeserializePrimitive_Int16(char** cursor, const char* end);
    static int16_t DeserializeShort(char** cursor, const char* end);
    static uint16_t DeserializeUnsignedShort(char** cursor, const char* end);
    // The low byte of the 16-bit value.
    static char DeserializeCharA(char** cursor, const char* end);
    // 0 to 65535.
    static wchar_t DeserializeCharW(char** cursor, const char* end);
    static int32_t DeserializePrimitive_Int32(char** cursor, const char* end);
    static int32_t DeserializeInt(char** cursor, const char* end);
    static uint32_t DeserializeUnsignedInt(char** cursor, const char* end);
    static int32_t DeserializeLong(char** cursor, const char* end);
    static uint32_t DeserializeUnsignedLong(char** cursor, const char* end);
    static float DeserializeFloat(char** cursor, const char* end);
    static double DeserializeDouble(char** cursor, const char* end);
    // A new array of the bytes (the caller frees it with delete[]), or null
    // for length 0; returns the length.
    static int32_t DeserializeMemoryBuffer(char** cursor, const char* end, char** out);
    // A new wide text (freed with delete[]), or null for a count of 0.
    static void DeserializeStringW(char** cursor, const char* end, wchar_t** out);
    // A new text in the locale's multibyte encoding, or null for a count of
    // 0 or text the locale cannot hold.
    static void DeserializeStringA(char** cursor, const char* end, char** out);

    static int GetPrimitiveSize_Int8() { return 1; }
    static int GetByteSize() { return 1; }
    static int GetUnsignedByteSize() { return 1; }
    static int GetBooleanSize() { return 1; }
    static int GetPrimitiveSize_Int16() { return 2; }
    static int GetShortSize() { return 2; }
    static int GetUnsignedShortSize() { return 2; }
    static int GetCharSize() { return 2; }
    static int GetPrimitiveSize_Int32() { return 4; }
    static int GetIntSize() { return 4; }
    static int GetUnsignedIntSize() { return 4; }
    static int GetLongSize() { return 4; }
    static int GetUnsignedLongSize() { return 4; }
    static int GetFloatSize() { return 4; }
    static int GetDoubleSize() { return 8; }
    static int GetMemoryBufferSize(const char* data, int32_t length);
    static int GetStringSizeW(const wchar_t* text);
    static int GetStringSizeA(const char* text);
};

} // namespace Messaging
