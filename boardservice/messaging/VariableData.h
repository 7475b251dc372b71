// A self-describing list of typed arguments, the content of the
// variable-data messages: each argument is its one-byte type code followed
// by the value in the serializer's encoding.
//
// Lists are built and read type-safely: the code of each argument follows
// from the C++ type of its value or out pointer.
//
//   code  constant                 value to Add / Make   out pointer to GetData
//   1     DATA_TYPE_BYTE           unsigned char         unsigned char*
//   2     DATA_TYPE_BOOLEAN        bool                  bool*
//   3     DATA_TYPE_CHAR_A         char                  char*
//   4     DATA_TYPE_INT16          int16_t, uint16_t     int16_t*, uint16_t*
//   5     DATA_TYPE_INT32          int32_t, uint32_t     int32_t*, uint32_t*
//   6     DATA_TYPE_FLOAT          float                 float*
//   7     DATA_TYPE_DOUBLE         double                double*
//   8     DATA_TYPE_STRING_A       const char*           char**
//   9     DATA_TYPE_MEMORYBUFFER   MemoryBuffer          MemoryBufferOut
//   10    DATA_TYPE_STRING_W       const wchar_t*        wchar_t**
//   11    DATA_TYPE_CHAR_W         wchar_t               wchar_t*
//
// Codes 3 and 11, and 8 and 10, share their encoding, and reading accepts
// either code of such a pair: a stored wide text read into a char** comes
// out in the locale's multibyte encoding. Texts and blocks read are new
// arrays that the caller frees with delete[].
#pragma once

#include "MessageBuffer.h"
#include "SmartPointer.h"

#include <cstdint>
#include <vector>

class CVariableData
{
public:
    static constexpr uint8_t DATA_TYPE_BYTE = 1;
    static constexpr uint8_t DATA_TYPE_BOOLEAN = 2;
    static constexpr uint8_t DATA_TYPE_CHAR_A = 3;
    static constexpr uint8_t DATA_TYPE_INT16 = 4;
    static constexpr uint8_t DATA_TYPE_INT32 = 5;
    static constexpr uint8_t DATA_TYPE_FLOAT = 6;
    static constexpr uint8_t DATA_TYPE_DOUBLE = 7;
    static constexpr uint8_t DATA_TYPE_STRING_A = 8;
    static constexpr uint8_t DATA_TYPE_MEMORYBUFFER = 9;
    static constexpr uint8_t DATA_TYPE_STRING_W = 10;
    static constexpr uint8_t DATA_TYPE_CHAR_W = 11;

    // A block of bytes to send; null data sends an empty block.
    struct MemoryBuffer {
        const char* data;
        int32_t length;
    };
    // Where a block is read to: a new array (null for an empty block) and
    // its length.
    struct MemoryBufferOut {
        char** data;
        int32_t* length;
    };

    CVariableData() = default;
    // Copies have buffers of their own.
    CVariableData(const CVariableData& other);
    CVariableData& operator=(const CVariableData& other);
    virtual ~CVariableData();

    // A list of the values, in order.
    template <typename... Values> static CVariableData Make(const Values&... values)
    {
        CVariableData list;
        (list.Add(values), ...);
        return list;
    }

    // Each appends one argument.
    CVariableData& Add(unsigned char value);
    CVariableData& Add(bool value);
    CVariableData& Add(char value);
    CVariableData& Add(int16_t value);
    CVariableData& Add(uint16_t value);
    CVariableData& Add(int32_t value);
    CVariableData& Add(uint32_t value);
    CVariableData& Add(float value);
    CVariableData& Add(double value);
    // Text in the locale's multibyte encoding; null, or text that does not
    // convert, is sent as no text.
    CVariableData& Add(const char* text);
    CVariableData& Add(MemoryBuffer block);
    CVariableData& Add(const wchar_t* text);
    // Only the low 16 bits travel.
    CVariableData& Add(wchar_t value);

    int GetNumberOfArguments() const { return static_cast<int>(m_arguments.size()); }

    // Reads the first arguments into the out pointers, one argument each.
    // False, writing nothing, when fewer arguments are held; false at the
    // first argument whose code disagrees or whose bytes are too few, after
    // the earlier out pointers were written. Later arguments are not read.
    template <typename... Outs> bool GetData(Outs... outs)
    {
        constexpr int count = static_cast<int>(sizeof...(Outs));
        if (count <= 0 || count > GetNumberOfArguments())
            return false;
        int index = 0;
        bool read = true;
        ((read = read && ReadArgument(index++, outs)), ...);
        return read;
    }

    // The wire form: an int32 count, then each argument as a block.
    void Serialize(char** cursor) const;
    // Replaces the list by the one at the cursor. Throws
    // CMalformedDataException (leaving the list empty) when it does not fit
    // before end or holds a negative count or length.
    void Deserialize(char** cursor, const char* end);
    int GetSerializedSize() const;

    // Empties the list, then makes count empty argument slots.
    void CreateParameterArray(int count);
    void ClearParameterArray();

private:
    // Appends an argument of the code and size; returns the cursor behind its code.
    char* Append(uint8_t code, int valueSize);
    // The value bytes of an argument whose stored code agrees with code.
    bool ValueOf(int index, uint8_t code, char** cursor, const char** end) const;
    // Runs the reader over that value; false when it runs past its bytes.
    template <typename Read> bool ReadValue(int index, uint8_t code, Read read) const;

    bool ReadArgument(int index, unsigned char* out) const;
    bool ReadArgument(int index, bool* out) const;
    bool ReadArgument(int index, char* out) const;
    bool ReadArgument(int index, int16_t* out) const;
    bool ReadArgument(int index, uint16_t* out) const;
    bool ReadArgument(int index, int32_t* out) const;
    bool ReadArgument(int index, uint32_t* out) const;
    bool ReadArgument(int index, float* out) const;
    bool ReadArgument(int index, double* out) const;
    bool ReadArgument(int index, char** out) const;
    bool ReadArgument(int index, MemoryBufferOut out) const;
    bool ReadArgument(int index, wchar_t** out) const;
    bool ReadArgument(int index, wchar_t* out) const;

    std::vector<CSmartPointer<MessageBufferIntf>> m_arguments;
};
