// Seeds of the messaging library's harness: frames of its messages as its
// serializer writes them.
#include "SeedCorpus.h"

#include "MessageConstants.h"
#include "MessageUtils.h"
#include "RegistrationMessage.h"
#include "VariableDataMessages.h"

#include <string>

namespace {

using seeds::Write;

// A message as one frame: its 4-byte big-endian length, then its bytes.
std::string Frame(MessageIntf* message)
{
    return CMessageUtils::EncodeFrame(message);
}

// The harness reads its first byte as the number of bytes a socket read gives.
void WriteMessagingSeeds()
{
    CSmartPointer<MessageIntf> registration;
    CRegistrationMessage::Create(&registration, 5);
    const CVariableData everything = CVariableData::Make(
        static_cast<unsigned char>(1), true, 'c', static_cast<int16_t>(-2), 1234, 1.5f, 2.25, "narrow",
        CVariableData::MemoryBuffer{"\x01\x02\x03", 3}, L"Br\u00fcche \u20ac \U0001F600", L'w');
    CSmartPointer<MessageIntf> async;
    CVariableDataAsyncMessage::Create(&async, CMessageConstants::USER_MESSAGE_BASE_ID + 3, &everything);
    const CVariableData question = CVariableData::Make(7, false);
    CSmartPointer<CVariableDataRequestMessage> request;
    CVariableDataRequestMessage::Create(&request, 30, 31, &question);
    const CVariableData answer = CVariableData::Make(L"answer", CVariableData::MemoryBuffer{nullptr, 0});
    CSmartPointer<MessageIntf> response;
    CVariableDataResponseMessage::Create(&response, 31, request->GetBlockingID(), &answer);

    Write("fuzz_messaging", "registration.bin", "\x0f" + Frame(registration));
    Write("fuzz_messaging", "everything-bytewise.bin", std::string(1, '\0') + Frame(async));
    Write("fuzz_messaging", "request-response.bin",
          "\x07" + Frame(request) + Frame(response) + std::string(4, '\0') + Frame(async));
}

const seeds::SeedWriter registration(&WriteMessagingSeeds);

} // namespace
