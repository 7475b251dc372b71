// Seeds of the board client's report harness: reports of the service as the
// client's own payload classes write them.
#include "SeedCorpus.h"

#include "BufMessage.h"
#include "IntMessage.h"
#include "MessageUtils.h"
#include "StringMessage.h"

#include <string>

namespace {

// The encoded message is the whole seed, with no byte put in front of it.
void Seed(const char* name, MessageIntf* message)
{
    seeds::Write("fuzz_boardevents", name, CMessageUtils::EncodeMessage(message));
}

void WriteBoardEventSeeds()
{
    // One pointer serves all messages. Each Create puts a new message in it, so the matching Seed
    // call must come before the next Create.
    CSmartPointer<MessageIntf> message;
    C2IntMessage::Create(&message, 104, 1, 80);
    Seed("battery.bin", message);
    C1i1bMessage::Create(&message, 256, 1, true);
    Seed("mute.bin", message);
    CStringMessage::CreateW(&message, 113, L"/tmp/firmware.bin");
    Seed("flash-file.bin", message);
    // This text has 37 characters, to go past a length of thirty.
    C2i1bStringMessage::CreateW(&message, 81, 1, 2, 3, true, L"SN-0001-LONGER-THAN-THIRTY-CHARACTERS");
    Seed("serial-numbers.bin", message);
    // The two escapes add characters beyond ASCII, the second also beyond Latin-1.
    C2i1bStringMessage::CreateW(&message, 147, 1, 2, 3, false, L"checksum \u00e9\u20ac");
    Seed("checksums.bin", message);
    C2i1bStringMessage::CreateW(&message, 303, 4, 5, 6, true, L"HW 1.2");
    Seed("hardware-version.bin", message);
    const unsigned char raw[] = {1, 2, 3, 4, 5};
    // The 5 is the length of raw and must follow any change to that array.
    CBuf2UCMessage::Create(&message, 69, raw, 5, 7, 8);
    Seed("view-data.bin", message);
    C2IBufMessage::Create(&message, 126, 1, 2, raw, 5);
    Seed("calibration-data.bin", message);
}

const seeds::SeedWriter registration(&WriteBoardEventSeeds);

} // namespace
