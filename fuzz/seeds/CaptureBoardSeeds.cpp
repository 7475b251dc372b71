// Seeds of the capture tool's board client harness: its additional reports
// and answers as its own message classes write them, and a tool description
// with a pointer id.
#include "SeedCorpus.h"

#include "CameraTargetListsMessage.h"
#include "IntArrayResponseMessage.h"
#include "IntMessage.h"
#include "MessageUtils.h"
#include "VariableData.h"
#include "VariableDataMessages.h"
#include "VariableIntMessage.h"

#include <string>

namespace {

// Encodes the message and stores it under the one harness name all binary seeds here share. The
// pointer is only borrowed, and the caller's smart pointer keeps the message.
void Seed(const char* name, MessageIntf* message)
{
    seeds::Write("fuzz_captureboardevents", name, CMessageUtils::EncodeMessage(message));
}

void WriteCaptureBoardSeeds()
{
    // Each Create below refills this one pointer, so a message must be passed to Seed before the
    // next Create.
    CSmartPointer<MessageIntf> message;
    COBSDKCameraTargetList list;
    COBSDKCameraTarget target(1, 0.5f, 0.25f, 2);
    list.Add(target);
    list.Add(target);
    // Two lists go in: one with the same target twice, and one that is empty.
    CCameraTargetListsMessage::Create(&message, 318, 1, {list, COBSDKCameraTargetList()});
    Seed("camera-targets.bin", message);
    C2IntMessage::Create(&message, 324, 1, 1);
    Seed("proximity.bin", message);
    // The casts and f suffixes fix the type of each value: twelve in all, ten 32-bit integers with
    // two floats after the sixth.
    const CVariableData gesture = CVariableData::Make(int32_t(0), int32_t(1), int32_t(5), int32_t(2), int32_t(3),
                                                      int32_t(4), 1.5f, 2.5f, int32_t(6), int32_t(7), int32_t(8),
                                                      int32_t(9));
    CVariableDataAsyncMessage::Create(&message, 325, &gesture);
    Seed("gesture-ex.bin", message);
    CVariableIntMessage::Create(&message, 337, 3, 1, 2, 1);
    Seed("mute.bin", message);
    const CVariableData volume = CVariableData::Make(int32_t(1), int32_t(0), 0.5f);
    CVariableDataAsyncMessage::Create(&message, 336, &volume);
    Seed("volume.bin", message);
    const int windows[] = {11, 1, 2, 22, 3, 4};
    // The array reaches Create without its length, so the 6 must be kept equal to the number of
    // values in windows.
    CIntArrayResponseMessage::Create(&message, 331, 7, windows, 6);
    Seed("attached-windows.bin", message);
    // Plain text rather than a message, so it bypasses Seed and its encoding.
    seeds::Write("fuzz_captureboardevents", "tool.txt", "<tool><tool_meta_data pointer_id=\"257\" /></tool>");
}

const seeds::SeedWriter registration(&WriteCaptureBoardSeeds);

} // namespace
