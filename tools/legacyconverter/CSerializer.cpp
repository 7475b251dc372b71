#include "CSerializer.h"

#include "CException.h"
#include "WinBase.h"

#include <cstring>
#include <vector>

namespace fsk {

int CSerializer::PutByte(unsigned char value)
{
    Write(&value, 1);
    return 1;
}

int CSerializer::PutWord(unsigned short value)
{
    const unsigned char bytes[2] = {static_cast<unsigned char>(value & 0xFF),
                                    static_cast<unsigned char>(value >> 8)};
    Write(bytes, 2);
    return 2;
}

int CSerializer::PutDWord(unsigned long value)
{
    const auto v = static_cast<uint32_t>(value);
    PutWord(static_cast<unsigned short>(v >> 16));
    PutWord(static_cast<unsigned short>(v & 0xFFFF));
    return 4;
}

int CSerializer::PutColor(unsigned long colour)
{
    const unsigned char bytes[4] = {static_cast<unsigned char>(colour & 0xFF),
                                    static_cast<unsigned char>((colour >> 8) & 0xFF),
                                    static_cast<unsigned char>((colour >> 16) & 0xFF), 0};
    Write(bytes, 4);
    return 4;
}

int CSerializer::PutPoint(const tagPOINT& point)
{
    PutWord(static_cast<unsigned short>(point.x & 0xFFFF));
    PutWord(static_cast<unsigned short>(point.y & 0xFFFF));
    return 4;
}

int CSerializer::PutRect(const tagRECT& rect)
{
    PutWord(static_cast<unsigned short>(rect.left & 0xFFFF));
    PutWord(static_cast<unsigned short>(rect.top & 0xFFFF));
    PutWord(static_cast<unsigned short>(rect.right & 0xFFFF));
    PutWord(static_cast<unsigned short>(rect.bottom & 0xFFFF));
    return 8;
}

int CSerializer::PutFloat(float value)
{
    const int whole = static_cast<int>(value);
    const int fraction = static_cast<int>((value - static_cast<float>(whole)) * 32000.0f);
    PutWord(static_cast<unsigned short>(static_cast<int16_t>(whole)));
    PutWord(static_cast<unsigned short>(static_cast<int16_t>(fraction)));
    return 4;
}

int CSerializer::PutFloatPoint(const CFloatPoint& point)
{
    PutFloat(point.x);
    PutFloat(point.y);
    return 8;
}

int CSerializer::PutDate(double date)
{
    uint64_t bits = 0;
    std::memcpy(&bits, &date, 8);
    unsigned char bytes[8];
    for (int i = 0; i < 8; ++i)
        bytes[i] = static_cast<unsigned char>(bits >> (8 * i));
    Write(bytes, 8);
    return 8;
}

long CSerializer::PutBytes(const unsigned char* data, long count)
{
    Write(data, count);
    return count;
}

long CSerializer::Send(unsigned char* data, long count)
{
    Write(data, count);
    return count;
}

long CSerializer::PutString(const char* text)
{
    if (!text) {
        PutWord(0);
        return 2;
    }
    std::size_t length = std::strlen(text);
    if (length > 65535)
        length = 65535;
    PutWord(static_cast<unsigned short>(length));
    Write(reinterpret_cast<const unsigned char*>(text), static_cast<long>(length));
    return static_cast<long>(length) + 2;
}

unsigned char CSerializer::GetByte()
{
    unsigned char value = 0;
    Read(&value, 1);
    return value;
}

unsigned short CSerializer::GetWord()
{
    unsigned char bytes[2] = {};
    Read(bytes, 2);
    return static_cast<unsigned short>(bytes[0] | (bytes[1] << 8));
}

DWORD CSerializer::GetDWord()
{
    const DWORD high = GetWord();
    const DWORD low = GetWord();
    return (high << 16) | low;
}

COLORREF CSerializer::GetColor()
{
    unsigned char bytes[4] = {};
    Read(bytes, 4);
    return bytes[0] | (bytes[1] << 8) | (bytes[2] << 16);
}

tagPOINT CSerializer::GetPoint()
{
    tagPOINT point = {0, 0};
    point.x = static_cast<int16_t>(GetWord());
    point.y = static_cast<int16_t>(GetWord());
    return point;
}

tagRECT CSerializer::GetRect()
{
    tagRECT rect = {0, 0, 0, 0};
    rect.left = static_cast<int16_t>(GetWord());
    rect.top = static_cast<int16_t>(GetWord());
    rect.right = static_cast<int16_t>(GetWord());
    rect.bottom = static_cast<int16_t>(GetWord());
    return rect;
}

float CSerializer::GetFloat()
{
    const int whole = static_cast<int16_t>(GetWord());
    const int fraction = static_cast<int16_t>(GetWord());
    return static_cast<float>(whole) + static_cast<float>(fraction) / 32000.0f;
}

CFloatPoint CSerializer::GetFloatPoint()
{
    CFloatPoint point;
    point.x = GetFloat();
    point.y = GetFloat();
    return point;
}

double CSerializer::GetDate()
{
    unsigned char bytes[8] = {};
    Read(bytes, 8);
    uint64_t bits = 0;
    for (int i = 0; i < 8; ++i)
        bits |= static_cast<uint64_t>(bytes[i]) << (8 * i);
    double date = 0;
    std::memcpy(&date, &bits, 8);
    return date;
}

void CSerializer::GetBytes(unsigned char* data, long count)
{
    Read(data, count);
}

void CSerializer::GetString(char*& out)
{
    const unsigned short length = GetWord();
    char* text = new char[length + 1u];
    try {
        Read(reinterpret_cast<unsigned char*>(text), length);
    } catch (...) {
        delete[] text;
        throw;
    }
    text[length] = '\0';
    out = text;
}

void CSerializer::GetString(CAtlString& out)
{
    const unsigned short length = GetWord();
    std::vector<unsigned char> bytes(length + 2u, 0);
    Read(bytes.data(), length);
    // A zero byte followed by the UTF-16 byte-order mark starts wide text.
    for (unsigned i = 0; length > 0 && i + 1 < length; ++i) {
        if (bytes[i] != 0x00 || bytes[i + 1] != 0xFF || bytes[i + 2] != 0xFE)
            continue;
        CAtlString text;
        for (unsigned j = i + 3; j < length; j += 2) {
            unsigned unit = bytes[j] | (bytes[j + 1] << 8);
            if (unit == 0)
                break;
            // A surrogate pair is one character of the 32-bit wide string.
            const unsigned next = j + 3 < length + 2u ? bytes[j + 2] | (bytes[j + 3] << 8) : 0;
            if (unit >= 0xD800 && unit < 0xDC00 && next >= 0xDC00 && next < 0xE000) {
                unit = 0x10000 + ((unit - 0xD800) << 10) + (next - 0xDC00);
                j += 2;
            }
            text += static_cast<wchar_t>(unit);
        }
        out = text;
        return;
    }
    out = reinterpret_cast<const char*>(bytes.data());
}

CBufferSerializer::CBufferSerializer(unsigned char* data, long size) : m_size(size), m_data(data)
{
}

CBufferSerializer::CBufferSerializer(long size)
    : m_size(size), m_data(new unsigned char[size > 0 ? size : 1]), m_owned(true)
{
}

CBufferSerializer::~CBufferSerializer()
{
    if (m_owned)
        delete[] m_data;
}

unsigned char* CBufferSerializer::TakeBuffer()
{
    unsigned char* data = m_data;
    m_data = nullptr;
    m_owned = false;
    return data;
}

void CBufferSerializer::Write(const unsigned char* data, long count)
{
    if (count < 0 || !m_data || count > m_size - m_position)
        AfxThrowOleException(STG_E_WRITEFAULT);
    std::memcpy(m_data + m_position, data, static_cast<std::size_t>(count));
    m_position += count;
}

void CBufferSerializer::Read(unsigned char* data, long count)
{
    if (count < 0 || !m_data || count > m_size - m_position)
        AfxThrowOleException(STG_E_READFAULT);
    std::memcpy(data, m_data + m_position, static_cast<std::size_t>(count));
    m_position += count;
}

CIStreamSerializer::CIStreamSerializer(ISequentialStream* stream)
{
    SetStream(stream);
}

CIStreamSerializer::~CIStreamSerializer()
{
    SetStream(nullptr);
}

void CIStreamSerializer::SetStream(ISequentialStream* stream)
{
    if (stream)
        stream->AddRef();
    if (m_stream)
        m_stream->Release();
    m_stream = stream;
}

void CIStreamSerializer::Write(const unsigned char* data, long count)
{
    if (!m_stream)
        AfxThrowOleException(E_POINTER);
    const HRESULT hr = m_stream->Write(data, static_cast<ULONG>(count), nullptr);
    if (FAILED(hr))
        AfxThrowOleException(hr);
}

void CIStreamSerializer::Read(unsigned char* data, long count)
{
    if (!m_stream)
        AfxThrowOleException(E_POINTER);
    if (count <= 0)
        return;
    ULONG read = 0;
    const HRESULT hr = m_stream->Read(data, static_cast<ULONG>(count), &read);
    if (FAILED(hr))
        AfxThrowOleException(hr);
    // A stream that ends early must not leave the value half filled.
    if (read < static_cast<ULONG>(count))
        AfxThrowOleException(STG_E_READFAULT);
}

int PutByte_ToBuffer(unsigned char* buffer, unsigned char value)
{
    buffer[0] = value;
    return 1;
}

int PutWord_ToBuffer(unsigned char* buffer, unsigned short value)
{
    buffer[0] = static_cast<unsigned char>(value >> 8);
    buffer[1] = static_cast<unsigned char>(value & 0xFF);
    return 2;
}

int PutDWord_ToBuffer(unsigned char* buffer, unsigned long value)
{
    for (int i = 0; i < 4; ++i)
        buffer[i] = static_cast<unsigned char>((value >> (24 - 8 * i)) & 0xFF);
    return 4;
}

int PutRect_ToBuffer(unsigned char* buffer, const tagRECT& rect)
{
    PutWord_ToBuffer(buffer, static_cast<unsigned short>(rect.left & 0xFFFF));
    PutWord_ToBuffer(buffer + 2, static_cast<unsigned short>(rect.top & 0xFFFF));
    PutWord_ToBuffer(buffer + 4, static_cast<unsigned short>(rect.right & 0xFFFF));
    PutWord_ToBuffer(buffer + 6, static_cast<unsigned short>(rect.bottom & 0xFFFF));
    return 8;
}

int PutString_ToBuffer(unsigned char* buffer, const char* text)
{
    if (!text) {
        PutWord_ToBuffer(buffer, 0);
        return 2;
    }
    std::size_t length = std::strlen(text);
    const bool cut = length >= 65535;
    if (cut)
        length = 65535;
    PutWord_ToBuffer(buffer, cut ? 0xFFFF : static_cast<unsigned short>(length));
    std::memcpy(buffer + 2, text, length);
    return static_cast<int>(length) + 2;
}

namespace {

bool Position(IStream* stream, ULARGE_INTEGER& position)
{
    LARGE_INTEGER zero;
    zero.QuadPart = 0;
    position.QuadPart = 0;
    return stream && SUCCEEDED(stream->Seek(zero, STREAM_SEEK_CUR, &position));
}

} // namespace

ULONGLONG StreamPosition(IStream* stream)
{
    ULARGE_INTEGER position;
    return Position(stream, position) ? position.QuadPart : 0;
}

void SkipBytes(IStream* stream, ULONGLONG count)
{
    LARGE_INTEGER move;
    move.QuadPart = static_cast<LONGLONG>(count);
    stream->Seek(move, STREAM_SEEK_CUR, nullptr);
}

ULONGLONG BytesLeft(IStream* stream)
{
    const ULONGLONG unknown = ~0ULL;
    if (!stream)
        return 0;
    ULARGE_INTEGER position;
    if (!Position(stream, position))
        return unknown;
    STATSTG record;
    std::memset(&record, 0, sizeof(record));
    if (FAILED(stream->Stat(&record, STATFLAG_NONAME)))
        return unknown;
    if (record.cbSize.QuadPart < position.QuadPart)
        return 0;
    return record.cbSize.QuadPart - position.QuadPart;
}

void RequireBytes(IStream* stream, ULONGLONG count)
{
    if (count > BytesLeft(stream))
        AfxThrowOleException(STG_E_READFAULT);
}

} // namespace fsk
