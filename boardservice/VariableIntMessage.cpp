#include "VariableIntMessage.h"

#include "Serializer.h"

using Messaging::CSerializer;

std::vector<int32_t> BoardPayload::MakeInts(int count, std::initializer_list<int> values)
{
    std::vector<int32_t> ints(count > 0 ? static_cast<size_t>(count) : 0, 0);
    size_t index = 0;
    for (int value : values) {
        if (index == ints.size())
            break;
        ints[index++] = value;
    }
    return ints;
}

template <class Kind> void CVariableIntPayloadMessage<Kind>::SerializeContent(char** cursor)
{
    for (int32_t value : m_values)
        CSerializer::SerializeInt(cursor, value);
}

template <class Kind> bool CVariableIntPayloadMessage<Kind>::DeserializeContent(char** cursor, const char* end)
{
    for (int32_t& value : m_values)
        value = CSerializer::DeserializeInt(cursor, end);
    return true;
}

template class CVariableIntPayloadMessage<CAsyncMessageBase>;
template class CVariableIntPayloadMessage<CBlockingRequestMessageBase>;
template class CVariableIntPayloadMessage<CBlockingResponseMessageBase>;
