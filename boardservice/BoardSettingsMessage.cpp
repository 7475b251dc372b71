/*
 * Packs a list of board settings records into a byte buffer and unpacks it again for the messages
 * that carry it. BoardSettingsSize gives the room to set aside, WriteBoardSettings fills the
 * buffer and ReadBoardSettings rebuilds the list from it. The helpers come in write and read pairs
 * that must handle the same fields in the same order and width, since the bytes carry no field
 * tags. They all work through one cursor that moves on with each value, so the order of the calls
 * is the layout.
 */
#include "BoardSettingsMessage.h"

#include "OBSDKDisplayInfo.h"
#include "OrientDataMessage.h"
#include "Serializer.h"

#include <cstring>

using Messaging::CSerializer;

namespace {

// 31 four-byte and 8 one-byte fields besides the points and the name.
constexpr int kFixedFieldBytes = 31 * 4 + 8;

// The number of values is not written, so ReadInts must be given the same count for the same
// field.
void WriteInts(char** cursor, const int32_t* values, int count)
{
    for (int index = 0; index < count; ++index)
        CSerializer::SerializeInt(cursor, values[index]);
}

void ReadInts(char** cursor, const char* end, int32_t* values, int count)
{
    for (int index = 0; index < count; ++index)
        values[index] = CSerializer::DeserializeInt(cursor, end);
}

void WriteFirstPass(char** cursor, const tagOBSDK_BOARD_SETTINGS& record)
{
    CSerializer::SerializeInt(cursor, record.changeMask);
    CSerializer::SerializeInt(cursor, record.boardNumber);
    CSerializer::SerializeUnsignedByte(cursor, record.modelNumber);
    CSerializer::SerializeInt(cursor, record.status);
    CSerializer::SerializeBoolean(cursor, record.isProjected);
    // Both counts go out ahead of the points, because the reader works out from them how many
    // points follow.
    CSerializer::SerializeInt(cursor, record.orientCountA);
    CSerializer::SerializeInt(cursor, record.orientCountB);
    BoardPayload::WriteOrientPoints(cursor, record.orientPoints,
                                    OBSDK_DISPLAY_INFO_W::UsedPointCount(record.orientCountA, record.orientCountB));
    WriteInts(cursor, record.displayRect, 4);
    BoardPayload::WriteDisplayName(cursor, record.displayName);
    WriteInts(cursor, record.penTrayStripRect, 5);
    WriteInts(cursor, record.displayStripRect, 5);
    WriteInts(cursor, record.customStripRect, 4);
    WriteInts(cursor, record.fullScaleCalData, 4);
}

void WriteSecondPass(char** cursor, const tagOBSDK_BOARD_SETTINGS& record)
{
    CSerializer::SerializeBoolean(cursor, record.isMouseAssistOn);
    // isDoHover travels as a four-byte integer, unlike the one-byte switches around it, and
    // kFixedFieldBytes counts it that way.
    CSerializer::SerializeInt(cursor, record.isDoHover);
    CSerializer::SerializeInt(cursor, record.doubleClickZoneSize);
    CSerializer::SerializeInt(cursor, record.mouseAssistDoubleClickEdge);
    CSerializer::SerializeBoolean(cursor, record.isSwapHorizontal);
    CSerializer::SerializeBoolean(cursor, record.isSwapVertical);
    CSerializer::SerializeBoolean(cursor, record.isSwapAxis);
    CSerializer::SerializeBoolean(cursor, record.isSwapAuto);
    CSerializer::SerializeInt(cursor, record.orientationPrecision);
    CSerializer::SerializeBoolean(cursor, record.gestureRecognition);
}

void ReadFirstPass(char** cursor, const char* end, tagOBSDK_BOARD_SETTINGS& record)
{
    record.changeMask = CSerializer::DeserializeInt(cursor, end);
    record.boardNumber = CSerializer::DeserializeInt(cursor, end);
    record.modelNumber = CSerializer::DeserializeUnsignedByte(cursor, end);
    record.status = static_cast<OB_BOARD_STATUS>(CSerializer::DeserializeInt(cursor, end));
    record.isProjected = CSerializer::DeserializeBoolean(cursor, end);
    record.orientCountA = CSerializer::DeserializeInt(cursor, end);
    record.orientCountB = CSerializer::DeserializeInt(cursor, end);
    BoardPayload::ReadOrientPoints(cursor, end, record.orientPoints,
                                   OBSDK_DISPLAY_INFO_W::UsedPointCount(record.orientCountA, record.orientCountB));
    ReadInts(cursor, end, record.displayRect, 4);
    BoardPayload::ReadDisplayName(cursor, end, record.displayName);
    ReadInts(cursor, end, record.penTrayStripRect, 5);
    ReadInts(cursor, end, record.displayStripRect, 5);
    ReadInts(cursor, end, record.customStripRect, 4);
    ReadInts(cursor, end, record.fullScaleCalData, 4);
}

void ReadSecondPass(char** cursor, const char* end, tagOBSDK_BOARD_SETTINGS& record)
{
    record.isMouseAssistOn = CSerializer::DeserializeBoolean(cursor, end);
    record.isDoHover = CSerializer::DeserializeInt(cursor, end);
    record.doubleClickZoneSize = CSerializer::DeserializeInt(cursor, end);
    record.mouseAssistDoubleClickEdge = CSerializer::DeserializeInt(cursor, end);
    record.isSwapHorizontal = CSerializer::DeserializeBoolean(cursor, end);
    record.isSwapVertical = CSerializer::DeserializeBoolean(cursor, end);
    record.isSwapAxis = CSerializer::DeserializeBoolean(cursor, end);
    record.isSwapAuto = CSerializer::DeserializeBoolean(cursor, end);
    record.orientationPrecision = CSerializer::DeserializeInt(cursor, end);
    record.gestureRecognition = CSerializer::DeserializeBoolean(cursor, end);
}

} // namespace

// An upper bound, not the exact length written. A record takes 31 * 4 + 8 = 132 bytes of fixed
// fields, its name and the full set of points, even when it uses only a few of them. A field added
// to either pass must be added to kFixedFieldBytes too.
int BoardPayload::BoardSettingsSize(const OBSDKBoardSettingsList& list)
{
    int size = CSerializer::GetIntSize();
    for (const tagOBSDK_BOARD_SETTINGS& record : list)
        size += OBSDK_MAX_ORIENT_POINTS * static_cast<int>(sizeof(tagOBSDK_ORIENT_PTS)) + kFixedFieldBytes +
                DisplayNameSize(record.displayName);
    return size;
}

void BoardPayload::WriteBoardSettings(char** cursor, const OBSDKBoardSettingsList& list)
{
    CSerializer::SerializeInt(cursor, static_cast<int32_t>(list.size()));
    for (const tagOBSDK_BOARD_SETTINGS& record : list)
        WriteFirstPass(cursor, record);
    for (const tagOBSDK_BOARD_SETTINGS& record : list)
        WriteSecondPass(cursor, record);
}

void BoardPayload::ReadBoardSettings(char** cursor, const char* end, OBSDKBoardSettingsList& list)
{
    // Emptied before the count is read, so the list is empty as well when that read throws, which
    // happens outside the try block.
    list.clear();
    const int32_t count = CSerializer::DeserializeInt(cursor, end);
    // Records are made one by one as their bytes are read, so that a count
    // from the peer cannot make room the buffer does not hold.
    try {
        // A count of zero or less makes no record: with -1 the loop ends at once and the list
        // stays empty.
        for (int32_t index = 0; index < count; ++index) {
            tagOBSDK_BOARD_SETTINGS record;
            // Unused points and the fields of the second pass hold zero until something is read
            // into them. This needs the record to stay plain data.
            memset(&record, 0, sizeof record);
            ReadFirstPass(cursor, end, record);
            list.push_back(record);
        }
        // The second pass has no board numbers of its own; its groups belong to the records by
        // position, so the list must keep the order of the first pass.
        for (tagOBSDK_BOARD_SETTINGS& record : list)
            ReadSecondPass(cursor, end, record);
    } catch (...) {
        // A half-read list is never left behind: the caller gets either every record in full or an
        // empty list and the exception.
        list.clear();
        throw;
    }
}
