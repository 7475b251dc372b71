// Seeds of the board client's payload harness: messages of the service as
// the client's own payload classes write them, behind the byte that gives
// the variable-int count.
#include "SeedCorpus.h"

#include "BoardSettingsMessage.h"
#include "BufMessage.h"
#include "EdgeOrientPtsMessage.h"
#include "IntMessage.h"
#include "MessageUtils.h"
#include "MulitPointContactMessage.h"
#include "OrientDataMessage.h"
#include "StringMessage.h"
#include "VariableIntMessage.h"

#include <string>

namespace {

// std::string(1, count) makes one byte holding the number itself, not a digit. A count of 0 still
// writes a zero byte, so the encoded message always starts at offset 1 of the seed.
void Seed(const char* name, char count, MessageIntf* message)
{
    seeds::Write("fuzz_boardpayloads", name, std::string(1, count) + CMessageUtils::EncodeMessage(message));
}

void WriteBoardPayloadSeeds()
{
    CSmartPointer<MessageIntf> message;
    CVariableIntMessage::Create(&message, 10, 5, 100, 200, 0, 0x0102, 1);
    // Only this seed has a leading byte other than zero.
    Seed("pen-sample.bin", 4, message);
    CToolMessage::Create(&message, 11, 1, 1, 0xFF0000ul, 1.0f, 0ul, 0.0f, 3);
    Seed("tool.bin", 0, message);
    C1i1StringMessage::CreateW(&message, 25, 1, L"<pen_tool width=\"3\" colour=\"#ff0000\"/> \u00e9\u20ac");
    Seed("tool-xml.bin", 0, message);
    C2i1bStringMessage::CreateW(&message, 81, 1, 2, 3, true, L"SN-0001");
    Seed("serial-numbers.bin", 0, message);
    const unsigned char raw[] = {1, 2, 3, 4, 5};
    C2IBufMessage::Create(&message, 162, 1, 2, raw, 5);
    Seed("raw-data.bin", 0, message);
    CBuf2UCMessage::Create(&message, 69, raw, 5, 7, 8);
    Seed("view-data.bin", 0, message);
    COBSDKContactList contacts;
    // Both contacts name the same window, one going down and one moving, under different numbers.
    // The second leaves out the last two arguments that the first passes.
    contacts.Add(COBSDKContact(COBSDKWnd(0x400001), OBSDK_CONTACT_DOWN, 1, 0x0101, 10.5f, 20.5f, 1, 2));
    contacts.Add(COBSDKContact(COBSDKWnd(0x400001), OBSDK_CONTACT_MOVE, 2, 0x0201, 11.5f, 21.5f));
    CMulitPointContactMessage::Create(&message, 285, contacts);
    Seed("contacts.bin", 0, message);
    float row[] = {1, 2, 3};
    // Both row pointers lead to the same array, so the matrix of 2 rows by 3 columns reads 1, 2, 3
    // twice. The sizes given with rows must match these arrays.
    float* rows[] = {row, row};
    CEdgeOrientPoints points;
    points.matrices[1] = {rows, 2, 3};
    CEdgeOrientPtsMessage::Create(&message, 228, 1, &points);
    Seed("edge-points.bin", 0, message);
    // Only the first two of the four elements are given values; aggregate initialisation sets the
    // other two to zero.
    tagOBSDK_ORIENT_PTS orient[4] = {{{1, 2, 3, 4}}, {{5, 6, 7, 8}}};
    int v[6] = {1, 2, 3, 4, 5, 6};
    int a = 2, b = 2;
    COrientDataMessage::Create(&message, 221, OBSDK_DISPLAY_INFO_W(v[0], v[1], v[2], v[3], v[4], v[5], L"Display 1", a,
                                                                    b, orient));
    Seed("orientation.bin", 0, message);
    // The empty braces zero the record, so fields not assigned below have a fixed value and the
    // seed does not vary between runs.
    tagOBSDK_BOARD_SETTINGS record{};
    record.boardNumber = 1;
    record.modelNumber = 139;
    record.orientCountA = 3;
    record.orientCountB = 3;
    OBSDKCopyDisplayName(record.displayName, L"Board");
    // The list holds the same record twice, which gives a message with more than one entry.
    const OBSDKBoardSettingsList list = {record, record};
    CBoardSettingsMessage::Create(&message, 15, &list);
    Seed("board-settings.bin", 0, message);
}

const seeds::SeedWriter registration(&WriteBoardPayloadSeeds);

} // namespace
