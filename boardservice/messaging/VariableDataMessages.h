// The three messages whose content is a variable-data list: one async, one
// blocking request and its response. Each holds a copy of the list it was
// made with (an empty list for null); a receiver makes one with a null
// list, deserializes the buffer into it and reads GetVariableData().
#pragma once

#include "BlockingMessageBase.h"
#include "MessageCommonBase.h"
#include "VariableData.h"

// A message kind whose content is its own list.
template <class Kind> class CVariableDataContent : public Kind
{
public:
    // The message's own list, valid while the message lives and until it is
    // deserialized into again.
    CVariableData* GetVariableData() { return &m_data; }

    int GetContentSize() override { return m_data.GetSerializedSize(); }
    void SerializeContent(char** cursor) override { m_data.Serialize(cursor); }
    bool DeserializeContent(char** cursor, const char* end) override
    {
        m_data.Deserialize(cursor, end);
        return true;
    }

protected:
    template <class... KindArguments>
    explicit CVariableDataContent(const CVariableData* data, KindArguments... arguments)
        : Kind(arguments...), m_data(data ? *data : CVariableData())
    {
    }

private:
    CVariableData m_data;
};

class CVariableDataAsyncMessage : public CVariableDataContent<CAsyncMessageBase>
{
public:
    static void Create(CSmartPointer<MessageIntf>* out, int32_t messageId, const CVariableData* data)
    {
        *out = new CVariableDataAsyncMessage(messageId, data);
    }
    static void Create(CSmartPointer<CVariableDataAsyncMessage>* out, int32_t messageId, const CVariableData* data)
    {
        *out = new CVariableDataAsyncMessage(messageId, data);
    }

private:
    CVariableDataAsyncMessage(int32_t messageId, const CVariableData* data) : CVariableDataContent(data, messageId) {}
};

class CVariableDataRequestMessage : public CVariableDataContent<CBlockingRequestMessageBase>
{
public:
    static void Create(CSmartPointer<MessageIntf>* out, int32_t messageId, int32_t responseId,
                       const CVariableData* data)
    {
        *out = new CVariableDataRequestMessage(messageId, responseId, data);
    }
    static void Create(CSmartPointer<CVariableDataRequestMessage>* out, int32_t messageId, int32_t responseId,
                       const CVariableData* data)
    {
        *out = new CVariableDataRequestMessage(messageId, responseId, data);
    }

private:
    CVariableDataRequestMessage(int32_t messageId, int32_t responseId, const CVariableData* data)
        : CVariableDataContent(data, messageId, responseId)
    {
    }
};

class CVariableDataResponseMessage : public CVariableDataContent<CBlockingResponseMessageBase>
{
public:
    static void Create(CSmartPointer<MessageIntf>* out, int32_t messageId, uint32_t blockingId,
                       const CVariableData* data)
    {
        *out = new CVariableDataResponseMessage(messageId, blockingId, data);
    }
    static void Create(CSmartPointer<CVariableDataResponseMessage>* out, int32_t messageId, uint32_t blockingId,
                       const CVariableData* data)
    {
        *out = new CVariableDataResponseMessage(messageId, blockingId, data);
    }

private:
    CVariableDataResponseMessage(int32_t messageId, uint32_t blockingId, const CVariableData* data)
        : CVariableDataContent(data, messageId, blockingId)
    {
    }
};
