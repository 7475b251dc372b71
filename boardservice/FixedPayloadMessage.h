// The content of the board service's payload messages that carry a fixed
// row of numbers: each field in the serializer's encoding of its type, in
// order. The payload classes name the fields and give the getters; this
// template sizes, writes and reads them.
#pragma once

#include "BlockingMessageBase.h"
#include "MessageCommonBase.h"
#include "Serializer.h"

#include <cstdint>
#include <tuple>

namespace BoardPayload {

using Messaging::CSerializer;

inline int FieldSize(int32_t) { return CSerializer::GetIntSize(); }
inline int FieldSize(uint32_t) { return CSerializer::GetUnsignedIntSize(); }
inline int FieldSize(uint8_t) { return CSerializer::GetUnsignedByteSize(); }
inline int FieldSize(bool) { return CSerializer::GetBooleanSize(); }
inline int FieldSize(float) { return CSerializer::GetFloatSize(); }
inline int FieldSize(double) { return CSerializer::GetDoubleSize(); }

inline void WriteField(char** cursor, int32_t value) { CSerializer::SerializeInt(cursor, value); }
inline void WriteField(char** cursor, uint32_t value) { CSerializer::SerializeUnsignedInt(cursor, value); }
inline void WriteField(char** cursor, uint8_t value) { CSerializer::SerializeUnsignedByte(cursor, value); }
inline void WriteField(char** cursor, bool value) { CSerializer::SerializeBoolean(cursor, value); }
inline void WriteField(char** cursor, float value) { CSerializer::SerializeFloat(cursor, value); }
inline void WriteField(char** cursor, double value) { CSerializer::SerializeDouble(cursor, value); }

inline void ReadField(char** cursor, const char* end, int32_t& value)
{
    value = CSerializer::DeserializeInt(cursor, end);
}
inline void ReadField(char** cursor, const char* end, uint32_t& value)
{
    value = CSerializer::DeserializeUnsignedInt(cursor, end);
}
inline void ReadField(char** cursor, const char* end, uint8_t& value)
{
    value = CSerializer::DeserializeUnsignedByte(cursor, end);
}
inline void ReadField(char** cursor, const char* end, bool& value)
{
    value = CSerializer::DeserializeBoolean(cursor, end);
}
inline void ReadField(char** cursor, const char* end, float& value)
{
    value = CSerializer::DeserializeFloat(cursor, end);
}
inline void ReadField(char** cursor, const char* end, double& value)
{
    value = CSerializer::DeserializeDouble(cursor, end);
}

// True when no pointer is null: getters with several outputs write all or
// nothing.
template <typename... Pointers> bool AllGiven(Pointers... pointers)
{
    return ((pointers != nullptr) && ...);
}

} // namespace BoardPayload

// Kind is the message kind (async, blocking request or response); its
// constructor arguments come first, then the field values.
template <class Kind, typename... Fields> class CFixedPayloadMessage : public Kind
{
public:
    int GetContentSize() override
    {
        return std::apply([](const Fields&... fields) { return (0 + ... + BoardPayload::FieldSize(fields)); },
                          m_fields);
    }
    void SerializeContent(char** cursor) override
    {
        std::apply([&](const Fields&... fields) { (BoardPayload::WriteField(cursor, fields), ...); }, m_fields);
    }
    bool DeserializeContent(char** cursor, const char* end) override
    {
        std::apply([&](Fields&... fields) { (BoardPayload::ReadField(cursor, end, fields), ...); },
                   m_fields);
        return true;
    }

protected:
    template <typename KindArgument>
    CFixedPayloadMessage(KindArgument messageId, Fields... fields) : Kind(messageId), m_fields(fields...)
    {
    }
    template <typename KindArgument, typename SecondKindArgument>
    CFixedPayloadMessage(KindArgument messageId, SecondKindArgument second, Fields... fields)
        : Kind(messageId, second), m_fields(fields...)
    {
    }

    template <std::size_t Index> const auto& Field() const { return std::get<Index>(m_fields); }

private:
    std::tuple<Fields...> m_fields;
};
