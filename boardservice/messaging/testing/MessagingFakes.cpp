/*
 * Supplies the fake endpoint and queue, and the round-trip check shared by the tests and the fuzz
 * harness. The check deserializes one buffer into four message kinds, serializes each kind that
 * accepted it and compares the bytes, then reads the three variable-data lists through typed out
 * pointers.
 */
#include "MessagingFakes.h"

#include "MessageUtils.h"
#include "RegistrationMessage.h"
#include "VariableDataMessages.h"

#include <algorithm>
#include <memory>

void CNullConnectedObject::GetSocket(CSmartPointer<MessagingSocketIntf>* out)
{
    *out = nullptr;
}

void CNullConnectedObject::TransmitBlockingMessage(MessageIntf*, CSmartPointer<MessageBufferIntf>* response,
                                                   uint32_t)
{
    *response = nullptr;
}

void CRecordingMessageQueue::OnReceivedMessage(ConnectedObjectIntf* object, MessageBufferIntf* buffer)
{
    objects.push_back(object);
    // The smart pointer in the vector keeps the buffer alive for later checks; objects holds plain
    // pointers, so index i of both vectors describes the same message.
    buffers.push_back(buffer);
}

void CRecordingMessageQueue::OnDisconnected(ConnectedObjectIntf* object)
{
    closed.push_back(object);
}

namespace {

std::vector<char> BytesOf(MessageBufferIntf* buffer)
{
    char* data = nullptr;
    uint32_t size = 0;
    buffer->GetInternalBuffer(&data, &size);
    return data ? std::vector<char>(data, data + size) : std::vector<char>();
}

// Reads every argument kind; texts and blocks read are freed again.
void ReadAllWays(CVariableData* list)
{
    unsigned char byte;
    bool flag;
    char narrowChar;
    int16_t shortValue;
    int32_t number;
    float single;
    double twice;
    wchar_t wideChar;
    char* narrow = nullptr;
    char* block = nullptr;
    int32_t length = 0;
    wchar_t* wide = nullptr;
    // GetData stops at the first argument that disagrees, so the pointers behind it stay null and
    // are harmless to free. A list of int32 and double, for instance, writes nothing here, because
    // it holds two arguments and five are asked for.
    list->GetData(&number, &wide, &narrow, CVariableData::MemoryBufferOut{&block, &length}, &twice);
    std::unique_ptr<wchar_t[]> wideOwner(wide);
    std::unique_ptr<char[]> narrowOwner(narrow), blockOwner(block);
    wchar_t* secondWide = nullptr;
    char* secondNarrow = nullptr;
    // Together with the five types above, these eight cover all eleven type codes.
    list->GetData(&byte, &flag, &narrowChar, &shortValue, &single, &wideChar, &secondWide, &secondNarrow);
    delete[] secondWide;
    delete[] secondNarrow;
}

} // namespace

bool EveryMessageKindReadsAndWritesBack(MessageBufferIntf* buffer)
{
    const int32_t id = CMessageUtils::DecodeMessageID(buffer);
    CMessageUtils::DecodeMessageType(buffer);
    CMessageUtils::DecodeBlockingID(buffer);

    CSmartPointer<CVariableDataAsyncMessage> async;
    CVariableDataAsyncMessage::Create(&async, id, nullptr);
    CSmartPointer<CVariableDataRequestMessage> request;
    CVariableDataRequestMessage::Create(&request, id, id + 1, nullptr);
    CSmartPointer<CVariableDataResponseMessage> response;
    CVariableDataResponseMessage::Create(&response, id, 0, nullptr);
    CSmartPointer<CRegistrationMessage> registration;
    CRegistrationMessage::Create(&registration, 0);

    const std::vector<char> bytes = BytesOf(buffer);
    bool writesBack = true;
    MessageIntf* kinds[] = {async, request, response, registration};
    for (MessageIntf* kind : kinds) {
        if (!kind->Deserialize(buffer))
            continue;
        CSmartPointer<MessageBufferIntf> again;
        kind->Serialize(&again);
        const std::vector<char> written = BytesOf(again);
        // Only a prefix has to match: a kind may accept a buffer with bytes left over behind its
        // content. The size test comes first because std::equal would otherwise read past the end
        // of bytes.
        if (written.size() > bytes.size() || !std::equal(written.begin(), written.end(), bytes.begin()))
            writesBack = false;
    }
    for (CVariableData* list : {async->GetVariableData(), request->GetVariableData(), response->GetVariableData()})
        ReadAllWays(list);
    return writesBack;
}
