/*
 * Keeps a copy of a float array and moves it over the wire as a count followed by the values.
 * GetContentSize and SerializeContent both rely on GetSize, so the size and the written bytes
 * match.
 */
#include "FloatArrayMessage.h"

#include "ExceptionBase.h"
#include "Serializer.h"

#include <algorithm>

using Messaging::CSerializer;

CFloatArrayMessage::CFloatArrayMessage(int32_t messageId, const float* values, int count)
    : CAsyncMessageBase(messageId)
{
    if (values && count > 0)
        m_values.assign(values, values + count);
}

void CFloatArrayMessage::GetFloatArray(float* dst, int capacity) const
{
    // A destination that is too small gets nothing rather than a part, so the caller should ask
    // GetSize first.
    if (!dst || m_values.empty() || capacity < GetSize())
        return;
    std::copy(m_values.begin(), m_values.end(), dst);
}

int CFloatArrayMessage::GetContentSize()
{
    return CSerializer::GetIntSize() + GetSize() * CSerializer::GetFloatSize();
}

void CFloatArrayMessage::SerializeContent(char** cursor)
{
    CSerializer::SerializeInt(cursor, GetSize());
    for (float value : m_values)
        CSerializer::SerializeFloat(cursor, value);
}

bool CFloatArrayMessage::DeserializeContent(char** cursor, const char* end)
{
    // Emptied before reading, so that a count of 0 or below leaves an empty message and still
    // reads as a success.
    m_values.clear();
    const int32_t count = CSerializer::DeserializeInt(cursor, end);
    if (count <= 0)
        return true;
    // The count comes from the peer: the values must be there before any
    // room is made for them.
    if (count > (end - *cursor) / CSerializer::GetFloatSize())
        throw CMalformedDataException();
    m_values.reserve(static_cast<size_t>(count));
    for (int32_t index = 0; index < count; ++index)
        m_values.push_back(CSerializer::DeserializeFloat(cursor, end));
    return true;
}
