// The board service's messages without content: an async notice, a
// blocking request that asks without arguments, and an answer that only
// says it came.
#pragma once

#include "FixedPayloadMessage.h"

class CEmptyMessage : public CFixedPayloadMessage<CAsyncMessageBase>
{
public:
    template <class T> static void Create(CSmartPointer<T>* out, int32_t messageId)
    {
        *out = new CEmptyMessage(messageId);
    }

private:
    explicit CEmptyMessage(int32_t messageId) : CFixedPayloadMessage(messageId) {}
};

class CEmptyRequestMessage : public CFixedPayloadMessage<CBlockingRequestMessageBase>
{
public:
    template <class T> static void Create(CSmartPointer<T>* out, int32_t messageId, int32_t responseId)
    {
        *out = new CEmptyRequestMessage(messageId, responseId);
    }

private:
    CEmptyRequestMessage(int32_t messageId, int32_t responseId) : CFixedPayloadMessage(messageId, responseId) {}
};

class CEmptyResponseMessage : public CFixedPayloadMessage<CBlockingResponseMessageBase>
{
public:
    template <class T> static void Create(CSmartPointer<T>* out, int32_t messageId, uint32_t blockingId)
    {
        *out = new CEmptyResponseMessage(messageId, blockingId);
    }

private:
    CEmptyResponseMessage(int32_t messageId, uint32_t blockingId) : CFixedPayloadMessage(messageId, blockingId) {}
};
