/*
 * Pins the byte format of CSerializer from both sides: what each writer puts out, what each reader
 * makes of given bytes, and what happens when a field does not fit. Writers and readers take a
 * cursor by address and move it past the field, and readers also take the end of the data.
 * Written() ties each size function to its writer, because callers allocate by the one and fill by
 * the other. Texts are a two-byte count of UTF-8 bytes followed by those bytes, and memory blocks
 * have a four-byte count.
 */
#include "ExceptionBase.h"
#include "Serializer.h"

#include "MessagingTestSupport.h"

#include <gtest/gtest.h>

#include <clocale>
#include <functional>
#include <memory>
#include <string>

namespace {

using Messaging::CSerializer;
using MessagingTest::Bytes;
using MessagingTest::Hex;
using MessagingTest::HexOf;

// Writes into a buffer of the size the writer is given and checks that the
// writer used exactly that many bytes.
Bytes Written(int size, const std::function<void(char**)>& write)
{
    // The 8 spare bytes keep a writer that runs slightly over its size inside the vector, so the
    // test reports the wrong cursor distance instead of damaging the heap.
    Bytes bytes(static_cast<size_t>(size) + 8, 0xEE);
    char* cursor = reinterpret_cast<char*>(bytes.data());
    write(&cursor);
    EXPECT_EQ(size, cursor - reinterpret_cast<char*>(bytes.data()));
    // Drops the spare bytes, so the caller compares only the field itself.
    bytes.resize(static_cast<size_t>(size));
    return bytes;
}

TEST(Serializer, WritesTheWireBytesOfEachKind)
{
    // Numbers go out with the high byte first, and a long takes four bytes whatever its size in
    // memory. A wide character keeps only its low 16 bits: U+1F600 becomes F6 00. A null or empty
    // text is a bare zero count. A lone surrogate has no UTF-8 form, so the text ends before it:
    // a, D800, z goes out as the single byte 61.
    struct Case {
        const char* what;
        int size;
        std::function<void(char**)> write;
        const char* hex;
    } cases[] = {
        {"float 1.0", CSerializer::GetFloatSize(), [](char** c) { CSerializer::SerializeFloat(c, 1.0f); }, "3F 80 00 00"},
        {"double 1.0", CSerializer::GetDoubleSize(), [](char** c) { CSerializer::SerializeDouble(c, 1.0); },
         "3F F0 00 00 00 00 00 00"},
        {"int -2", CSerializer::GetIntSize(), [](char** c) { CSerializer::SerializeInt(c, -2); }, "FF FF FF FE"},
        {"long", CSerializer::GetLongSize(), [](char** c) { CSerializer::SerializeLong(c, 0x01020304); },
         "01 02 03 04"},
        {"unsigned long", CSerializer::GetUnsignedLongSize(),
         [](char** c) { CSerializer::SerializeUnsignedLong(c, 0xFEDCBA98u); }, "FE DC BA 98"},
        {"short", CSerializer::GetShortSize(), [](char** c) { CSerializer::SerializeShort(c, -3); }, "FF FD"},
        {"unsigned short", CSerializer::GetUnsignedShortSize(),
         [](char** c) { CSerializer::SerializeUnsignedShort(c, 0xABCD); }, "AB CD"},
        {"int8", CSerializer::GetPrimitiveSize_Int8(), [](char** c) { CSerializer::SerializePrimitive_Int8(c, -1); },
         "FF"},
        {"boolean", CSerializer::GetBooleanSize(), [](char** c) { CSerializer::SerializeBoolean(c, true); }, "01"},
        {"narrow A", CSerializer::GetCharSize(), [](char** c) { CSerializer::SerializeCharA(c, 'A'); }, "00 41"},
        {"narrow high byte", CSerializer::GetCharSize(), [](char** c) { CSerializer::SerializeCharA(c, '\xE9'); },
         "00 E9"},
        {"wide above U+FFFF", CSerializer::GetCharSize(),
         [](char** c) { CSerializer::SerializeCharW(c, L'\U0001F600'); }, "F6 00"},
        {"null memory buffer", CSerializer::GetMemoryBufferSize(nullptr, 10),
         [](char** c) { CSerializer::SerializeMemoryBuffer(c, nullptr, 10); }, "00 00 00 00"},
        {"memory buffer", CSerializer::GetMemoryBufferSize("ab", 2),
         [](char** c) { CSerializer::SerializeMemoryBuffer(c, "ab", 2); }, "00 00 00 02 61 62"},
        {"U+00E9", CSerializer::GetStringSizeW(L"\u00e9"), [](char** c) { CSerializer::SerializeStringW(c, L"\u00e9"); },
         "00 02 C3 A9"},
        {"empty wide string", CSerializer::GetStringSizeW(L""), [](char** c) { CSerializer::SerializeStringW(c, L""); },
         "00 00"},
        {"null wide string", CSerializer::GetStringSizeW(nullptr),
         [](char** c) { CSerializer::SerializeStringW(c, nullptr); }, "00 00"},
        {"up to the surrogate", CSerializer::GetStringSizeW(L"a\xD800z"),
         [](char** c) { CSerializer::SerializeStringW(c, L"a\xD800z"); }, "00 01 61"},
    };
    // The expected hex is parsed and printed again, so its spacing and letter case do not matter
    // in the comparison.
    for (const Case& c : cases)
        EXPECT_EQ(HexOf(Hex(c.hex)), HexOf(Written(c.size, c.write))) << c.what;
}

TEST(Serializer, ReadsBackWhatItWritesAndTheEdgesOfEachKind)
{
    // The fields lie in the order of the reads below. Each read must use up exactly its own bytes,
    // or the ones after it see shifted data.
    Bytes bytes = Hex("3F 80 00 00  3F F0 00 00 00 00 00 00  FF FF FF FE  FF FD  07  00 41  F6 00"
                      "  00 02 C3 A9  00 00  00 00 00 03 61 62 63  00 00 00 00");
    char* cursor = reinterpret_cast<char*>(bytes.data());
    const char* end = cursor + bytes.size();
    EXPECT_EQ(1.0f, CSerializer::DeserializeFloat(&cursor, end));
    EXPECT_EQ(1.0, CSerializer::DeserializeDouble(&cursor, end));
    EXPECT_EQ(-2, CSerializer::DeserializeInt(&cursor, end));
    EXPECT_EQ(-3, CSerializer::DeserializeShort(&cursor, end));
    // The byte here is 07, not the 01 that the writer uses for true.
    EXPECT_TRUE(CSerializer::DeserializeBoolean(&cursor, end));
    EXPECT_EQ('A', CSerializer::DeserializeCharA(&cursor, end));
    // The upper bits lost in writing do not come back: F6 00 reads as U+F600.
    EXPECT_EQ(static_cast<wchar_t>(0xF600), CSerializer::DeserializeCharW(&cursor, end));

    wchar_t* text = nullptr;
    CSerializer::DeserializeStringW(&cursor, end, &text);
    ASSERT_NE(nullptr, text);
    EXPECT_EQ(std::wstring(L"\u00e9"), text);
    // The reader allocates the text with new[] and the caller owns it.
    delete[] text;
    // An empty string reads back as null, not as an empty text.
    CSerializer::DeserializeStringW(&cursor, end, &text);
    // text still held the freed pointer before this call, so null here proves that the reader sets
    // its output for an empty string too.
    EXPECT_EQ(nullptr, text);

    char* block = nullptr;
    // The returned length is what bounds the block, so it is compared by length and not as a
    // terminated string.
    EXPECT_EQ(3, CSerializer::DeserializeMemoryBuffer(&cursor, end, &block));
    ASSERT_NE(nullptr, block);
    EXPECT_EQ("abc", std::string(block, 3));
    delete[] block;
    EXPECT_EQ(0, CSerializer::DeserializeMemoryBuffer(&cursor, end, &block));
    EXPECT_EQ(nullptr, block);
    EXPECT_EQ(end, cursor);
}

TEST(Serializer, AFieldLongerThanTheBytesLeftThrowsWithoutMovingPastTheEnd)
{
    // The counts in the data promise more than is there: the block claims 5 bytes and has 2, the
    // string claims 3 and has 2. FF FF FF FF is a block length of -1 when read as a signed int,
    // which must be refused before it is used as a size. In the last case the count itself is cut,
    // with one of its two bytes present.
    struct Case {
        const char* what;
        const char* hex;
        std::function<void(char**, const char*)> read;
    } cases[] = {
        {"int of 3 bytes", "00 00 01", [](char** c, const char* e) { CSerializer::DeserializeInt(c, e); }},
        {"double of 7 bytes", "3F F0 00 00 00 00 00",
         [](char** c, const char* e) { CSerializer::DeserializeDouble(c, e); }},
        {"short of 1 byte", "01", [](char** c, const char* e) { CSerializer::DeserializeShort(c, e); }},
        {"byte of none", "", [](char** c, const char* e) { CSerializer::DeserializeByte(c, e); }},
        {"narrow char of 1 byte", "00", [](char** c, const char* e) { CSerializer::DeserializeCharA(c, e); }},
        {"block longer than the rest", "00 00 00 05 61 62",
         [](char** c, const char* e) {
             char* out = nullptr;
             CSerializer::DeserializeMemoryBuffer(c, e, &out);
         }},
        {"block of negative length", "FF FF FF FF 61",
         [](char** c, const char* e) {
             char* out = nullptr;
             CSerializer::DeserializeMemoryBuffer(c, e, &out);
         }},
        {"string longer than the rest", "00 03 61 62",
         [](char** c, const char* e) {
             wchar_t* out = nullptr;
             CSerializer::DeserializeStringW(c, e, &out);
         }},
        {"string count cut", "00", [](char** c, const char* e) {
             char* out = nullptr;
             CSerializer::DeserializeStringA(c, e, &out);
         }},
    };
    for (const Case& c : cases) {
        const Bytes bytes = Hex(c.hex);
        // Exactly these bytes on the heap, so that a read past them shows.
        std::unique_ptr<char[]> data(new char[bytes.size() + 1]);
        // The data pointer of an empty vector may be null, and memcpy must not be given a null
        // pointer even for zero bytes.
        if (!bytes.empty())
            memcpy(data.get(), bytes.data(), bytes.size());
        char* cursor = data.get();
        EXPECT_THROW(c.read(&cursor, data.get() + bytes.size()), CMalformedDataException) << c.what;
    }
}

TEST(Serializer, ATextPast65535Utf8BytesIsCutAtTheLastWholeCharacter)
{
    // The two-byte count ends at 65535, and a character that would cross that limit is left out
    // whole. 32768 characters of 2 bytes need 65536, so 32767 of them go out, in 65534 bytes. With
    // one single-byte letter in front, 1 + 2 * 32767 is exactly 65535 and nothing is lost.
    struct Case {
        std::wstring text;
        int bytes; // of the UTF-8 form on the wire
        // Counted in wchar_t units; the third case relies on U+1F600 fitting in one unit.
        size_t characters;
    } cases[] = {
        {std::wstring(32768, L'\u00e9'), 65534, 32767},               // 65536 bytes: cut before a 2-byte character
        {L"a" + std::wstring(32767, L'\u00e9'), 65535, 32768},        // exactly 65535: whole
        {std::wstring(16384, L'\U0001F600'), 65532, 16383},           // 65536 bytes of 4-byte characters
        {std::wstring(70000, L'x'), 65535, 65535},
    };
    for (const Case& c : cases) {
        // The size function must cut at the same place as the writer, since Written() allocates by
        // this number.
        const int size = CSerializer::GetStringSizeW(c.text.c_str());
        EXPECT_EQ(2 + c.bytes, size);
        Bytes bytes = Written(size, [&](char** cursor) { CSerializer::SerializeStringW(cursor, c.text.c_str()); });
        char* cursor = reinterpret_cast<char*>(bytes.data());
        wchar_t* back = nullptr;
        // The end is worked out from cursor before the call moves it.
        CSerializer::DeserializeStringW(&cursor, cursor + bytes.size(), &back);
        ASSERT_NE(nullptr, back);
        EXPECT_EQ(c.text.substr(0, c.characters), std::wstring(back));
        delete[] back;
    }
}

TEST(Serializer, NarrowTextsTravelAsUtf8OfTheirWideFormInTheLocale)
{
    // Kept as a copy, because the string setlocale returns may be overwritten by the next call.
    const std::string previous = setlocale(LC_ALL, nullptr);
    ASSERT_NE(nullptr, setlocale(LC_ALL, "C.UTF-8"));
    const char* text = "caf\xC3\xA9";
    // The last letter is already two bytes in this locale, so the text has 4 characters but a
    // count of 5.
    Bytes bytes = Written(CSerializer::GetStringSizeA(text),
                          [&](char** cursor) { CSerializer::SerializeStringA(cursor, text); });
    EXPECT_EQ(HexOf(Hex("00 05 63 61 66 C3 A9")), HexOf(bytes));
    char* cursor = reinterpret_cast<char*>(bytes.data());
    char* back = nullptr;
    CSerializer::DeserializeStringA(&cursor, cursor + bytes.size(), &back);
    ASSERT_NE(nullptr, back);
    EXPECT_STREQ(text, back);
    delete[] back;

    // Text the locale cannot read goes as no text.
    EXPECT_EQ(HexOf(Hex("00 00")), HexOf(Written(CSerializer::GetStringSizeA("bad \xFF"), [](char** c) {
                  // The byte FF never occurs in UTF-8, so the whole text is dropped, including the
                  // readable part before it.
                  CSerializer::SerializeStringA(c, "bad \xFF");
              })));
    // The locale belongs to the whole process, so later tests would otherwise run in this one.
    setlocale(LC_ALL, previous.c_str());
}

} // namespace
