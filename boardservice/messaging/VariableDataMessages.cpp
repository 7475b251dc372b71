/*
 * Builds the three variable-data messages and fills their lists from received bytes. Each Create
 * allocates a message and assigns it to the caller's smart pointer; the constructor passes the ids
 * to its base and stores a copy of the list. The two overloads differ only in the pointer type
 * they fill: the typed one keeps GetVariableData() within reach, which a receiver needs after
 * deserializing.
 */
#include "VariableDataMessages.h"

namespace {

// Turns the optional list pointer into a value, so that null and an empty list give the same
// message. The result shares no buffers with data, so the caller may change or destroy its list
// afterwards.
CVariableData CopyOf(const CVariableData* data)
{
    return data ? *data : CVariableData();
}

} // namespace

CVariableDataAsyncMessage::CVariableDataAsyncMessage(int32_t messageId, const CVariableData* data)
    : CAsyncMessageBase(messageId), m_data(CopyOf(data))
{
}

void CVariableDataAsyncMessage::Create(CSmartPointer<MessageIntf>* out, int32_t messageId, const CVariableData* data)
{
    *out = new CVariableDataAsyncMessage(messageId, data);
}

void CVariableDataAsyncMessage::Create(CSmartPointer<CVariableDataAsyncMessage>* out, int32_t messageId,
                                       const CVariableData* data)
{
    *out = new CVariableDataAsyncMessage(messageId, data);
}

bool CVariableDataAsyncMessage::DeserializeContent(char** cursor, const char* end)
{
    // This replaces the list given at construction, and does not append to it. Malformed bytes
    // leave by CMalformedDataException from this call with the list emptied, so the method itself
    // has no path that returns false.
    m_data.Deserialize(cursor, end);
    return true;
}

CVariableDataRequestMessage::CVariableDataRequestMessage(int32_t messageId, int32_t responseId,
                                                         const CVariableData* data)
    : CBlockingRequestMessageBase(messageId, responseId), m_data(CopyOf(data))
{
}

void CVariableDataRequestMessage::Create(CSmartPointer<MessageIntf>* out, int32_t messageId, int32_t responseId,
                                         const CVariableData* data)
{
    *out = new CVariableDataRequestMessage(messageId, responseId, data);
}

void CVariableDataRequestMessage::Create(CSmartPointer<CVariableDataRequestMessage>* out, int32_t messageId,
                                         int32_t responseId, const CVariableData* data)
{
    *out = new CVariableDataRequestMessage(messageId, responseId, data);
}

bool CVariableDataRequestMessage::DeserializeContent(char** cursor, const char* end)
{
    m_data.Deserialize(cursor, end);
    return true;
}

CVariableDataResponseMessage::CVariableDataResponseMessage(int32_t messageId, uint32_t blockingId,
                                                           const CVariableData* data)
    : CBlockingResponseMessageBase(messageId, blockingId), m_data(CopyOf(data))
{
}

void CVariableDataResponseMessage::Create(CSmartPointer<MessageIntf>* out, int32_t messageId, uint32_t blockingId,
                                          const CVariableData* data)
{
    *out = new CVariableDataResponseMessage(messageId, blockingId, data);
}

void CVariableDataResponseMessage::Create(CSmartPointer<CVariableDataResponseMessage>* out, int32_t messageId,
                                          uint32_t blockingId, const CVariableData* data)
{
    *out = new CVariableDataResponseMessage(messageId, blockingId, data);
}

bool CVariableDataResponseMessage::DeserializeContent(char** cursor, const char* end)
{
    m_data.Deserialize(cursor, end);
    return true;
}
