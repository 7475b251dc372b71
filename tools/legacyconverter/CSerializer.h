// The field codec of the compound-file lesson records: bytes, words,
// dwords (high word first), colours, points, rectangles, fixed-point
// numbers, dates and counted strings, over a stream or a memory block.
// Kept in a namespace of its own: the board-messaging serializer of the
// same name has another format.
#pragma once

#include "AtlGeometry.h"
#include "AtlString.h"
#include "IStream.h"
#include "WinTypes.h"


namespace fsk {

struct CFloatPoint
{
    float x = 0;
    float y = 0;
};

class CSerializer
{
public:
    virtual void Write(const unsigned char* data, long count) = 0;
    virtual void Read(unsigned char* data, long count) = 0;
    virtual ~CSerializer() {}
    virtual int IsA() const = 0;

    int PutByte(unsigned char value);
    int PutWord(unsigned short value);
    int PutDWord(unsigned long value);
    int PutColor(unsigned long colour);
    int PutPoint(const tagPOINT& point);
    int PutRect(const tagRECT& rect);
    int PutFloat(float value);
    int PutFloatPoint(const CFloatPoint& point);
    int PutDate(double date);
    long PutBytes(const unsigned char* data, long count);
    long Send(unsigned char* data, long count);
    long PutString(const char* text);

    unsigned char GetByte();
    unsigned short GetWord();
    DWORD GetDWord();
    COLORREF GetColor();
    tagPOINT GetPoint();
    tagRECT GetRect();
    float GetFloat();
    CFloatPoint GetFloatPoint();
    double GetDate();
    void GetBytes(unsigned char* data, long count);
    // The caller owns the array (delete[]).
    void GetString(char*& out);
    void GetString(CAtlString& out);
};

// Reads and writes a memory block; a transfer past its size raises a
// COleException (STG_E_READFAULT or STG_E_WRITEFAULT) and moves nothing.
class CBufferSerializer : public CSerializer
{
public:
    CBufferSerializer(unsigned char* data, long size);
    explicit CBufferSerializer(long size);
    ~CBufferSerializer() override;
    void Write(const unsigned char* data, long count) override;
    void Read(unsigned char* data, long count) override;
    int IsA() const override { return 1; }
    unsigned char* TakeBuffer();
    long GetPosition() const { return m_position; }

private:
    long m_position = 0;
    long m_size = 0;
    unsigned char* m_data = nullptr;
    bool m_owned = false;
};

// Reads and writes a stream; a failing call, or a read that delivers fewer
// bytes than asked, raises a COleException.
class CIStreamSerializer : public CSerializer
{
public:
    CIStreamSerializer() = default;
    explicit CIStreamSerializer(ISequentialStream* stream);
    CIStreamSerializer(const CIStreamSerializer&) = delete;
    CIStreamSerializer& operator=(const CIStreamSerializer&) = delete;
    ~CIStreamSerializer() override;
    void SetStream(ISequentialStream* stream);
    void Write(const unsigned char* data, long count) override;
    void Read(unsigned char* data, long count) override;
    int IsA() const override { return 2; }

private:
    ISequentialStream* m_stream = nullptr;
};

// Big-endian writes into a caller's array; each answers the bytes written.
int PutByte_ToBuffer(unsigned char* buffer, unsigned char value);
int PutWord_ToBuffer(unsigned char* buffer, unsigned short value);
int PutDWord_ToBuffer(unsigned char* buffer, unsigned long value);
int PutRect_ToBuffer(unsigned char* buffer, const tagRECT& rect);
int PutString_ToBuffer(unsigned char* buffer, const char* text);

// The stream's position (0 when it cannot tell), and a move forward from it.
ULONGLONG StreamPosition(IStream* stream);
void SkipBytes(IStream* stream, ULONGLONG count);
// The bytes a stream holds after its position, or ~0 when it cannot tell.
ULONGLONG BytesLeft(IStream* stream);
// Raises a COleException (STG_E_READFAULT) when the stream holds fewer than
// count bytes after its position: counts read from a file size nothing
// before they are known to fit.
void RequireBytes(IStream* stream, ULONGLONG count);

} // namespace fsk
