// The three messages whose content is a variable-data list: one async, one
// blocking request and its response. Each holds a copy of the list it was
// made with (an empty list for null); a receiver makes one with a null
// list, deserializes the buffer into it and reads GetVariableData().
#pragma once

#include "BlockingMessageBase.h"
#include "MessageCommonBase.h"
#include "VariableData.h"

class CVariableDataAsyncMessage : public CAsyncMessageBase
{
public:
    static void Create(CSmartPointer<MessageIntf>* out, int32_t messageId, const CVariableData* data);
    static void Create(CSmartPointer<CVariableDataAsyncMessage>* out, int32_t messageId, const CVariableData* data);

    // The message's own list, valid while the message lives and until it is
    // deserialized into again.
    CVariableData* GetVariableData() { return &m_data; }

    int GetContentSize() override { return m_data.GetSerializedSize(); }
    void SerializeContent(char** cursor) override { m_data.Serialize(cursor); }
    bool DeserializeContent(char** cursor, const char* end) override;

private:
    CVariableDataAsyncMessage(int32_t messageId, const CVariableData* data);

    CVariableData m_data;
};

class CVariableDataRequestMessage : public CBlockingRequestMessageBase
{
public:
    static void Create(CSmartPointer<MessageIntf>* out, int32_t messageId, int32_t responseId,
                       const CVariableData* data);
    static void Create(CSmartPointer<CVariableDataRequestMessage>* out, int32_t messageId, int32_t responseId,
                       const CVariableData* data);

    CVariableData* GetVariableData() { return &m_data; }

    int GetContentSize() override { return m_data.GetSerializedSize(); }
    void SerializeContent(char** cursor) override { m_data.Serialize(cursor); }
    bool DeserializeContent(char** cursor, const char* end) override;

private:
    CVariableDataRequestMessage(int32_t messageId, int32_t responseId, const CVariableData* data);

    CVariableData m_data;
};

class CVariableDataResponseMessage : public CBlockingResponseMessageBase
{
public:
    static void Create(CSmartPointer<MessageIntf>* out, int32_t messageId, uint32_t blockingId,
                       const CVariableData* data);
    static void Create(CSmartPointer<CVariableDataResponseMessage>* out, int32_t messageId, uint32_t blockingId,
                       const CVariableData* data);

    CVariableData* GetVariableData() { return &m_data; }

    int GetContentSize() override { return m_data.GetSerializedSize(); }
    void SerializeContent(char** cursor) override { m_data.Serialize(cursor); }
    bool DeserializeContent(char** cursor, const char* end) override;

private:
    CVariableDataResponseMessage(int32_t messageId, uint32_t blockingId, const CVariableData* data);

    CVariableData m_data;
};
