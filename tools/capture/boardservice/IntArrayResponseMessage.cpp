/*
 * Moves an int array between its wire form and m_values, which the constructor or
 * DeserializeContent fills. GetContentSize must announce exactly what SerializeContent writes: one
 * int for the count and one for each value, so three values take four ints. Deserializing rejects
 * a count larger than the ints left.
 */
#include "IntArrayResponseMessage.h"

#include "ExceptionBase.h"
#include "Serializer.h"

#include <algorithm>

using Messaging::CSerializer;

CIntArrayResponseMessage::CIntArrayResponseMessage(int32_t messageId, uint32_t requestId, const int* values, int count)
    : CBlockingResponseMessageBase(messageId, requestId)
{
    if (values && count > 0)
        m_values.assign(values, values + count);
}

void CIntArrayResponseMessage::GetIntArray(int* dst, int capacity) const
{
    if (!dst || m_values.empty() || capacity < GetSize())
        return;
    std::copy(m_values.begin(), m_values.end(), dst);
}

int CIntArrayResponseMessage::GetContentSize()
{
    return CSerializer::GetIntSize() * (1 + GetSize());
}

void CIntArrayResponseMessage::SerializeContent(char** cursor)
{
    CSerializer::SerializeInt(cursor, GetSize());
    for (int32_t value : m_values)
        CSerializer::SerializeInt(cursor, value);
}

bool CIntArrayResponseMessage::DeserializeContent(char** cursor, const char* end)
{
    // Clearing first means a reused message keeps no old values, even when the count is 0 or
    // negative and the array reads as empty.
    m_values.clear();
    const int32_t count = CSerializer::DeserializeInt(cursor, end);
    if (count <= 0)
        return true;
    // The count comes from the peer: the values must be there before any
    // room is made for them.
    if (count > (end - *cursor) / CSerializer::GetIntSize())
        throw CMalformedDataException();
    m_values.reserve(static_cast<size_t>(count));
    for (int32_t index = 0; index < count; ++index)
        m_values.push_back(CSerializer::DeserializeInt(cursor, end));
    return true;
}
