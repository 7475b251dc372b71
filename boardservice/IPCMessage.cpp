#include "IPCMessage.h"

#include "Serializer.h"

using Messaging::CSerializer;

CIPCMessageContent::CIPCMessageContent(unsigned int message, const int* values, int count)
    : m_message(message), m_count(values ? count : (count > 0 ? 0 : count))
{
    if (values && count > 0)
        m_values.assign(values, values + count);
}

int CIPCMessageContent::GetSize() const
{
    return 4 + 4 * (1 + static_cast<int>(m_values.size()));
}

void CIPCMessageContent::Serialize(char** cursor) const
{
    CSerializer::SerializeUnsignedInt(cursor, m_message);
    CSerializer::SerializeInt(cursor, m_count);
    for (int value : m_values)
        CSerializer::SerializeInt(cursor, value);
}

bool CIPCMessageContent::Deserialize(char** cursor, const char* end)
{
    m_message = CSerializer::DeserializeUnsignedInt(cursor, end);
    m_count = CSerializer::DeserializeInt(cursor, end);
    m_values.clear();
    if (m_count <= 0)
        return true;
    // Checked before anything is allocated for the values.
    if (static_cast<uint64_t>(m_count) * 4 > static_cast<uint64_t>(end - *cursor))
        return false;
    m_values.reserve(static_cast<size_t>(m_count));
    for (int32_t i = 0; i < m_count; ++i)
        m_values.push_back(CSerializer::DeserializeInt(cursor, end));
    return true;
}

void CIPCACKResponseMessage::SerializeContent(char** cursor)
{
    CSerializer::SerializeUnsignedInt(cursor, m_code);
}

bool CIPCACKResponseMessage::DeserializeContent(char** cursor, const char* end)
{
    m_code = CSerializer::DeserializeUnsignedInt(cursor, end);
    return true;
}
