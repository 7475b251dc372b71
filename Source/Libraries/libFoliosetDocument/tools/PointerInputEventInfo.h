// Which board pointer and input made the last mouse event. The board
// service publishes its last event in a shared-memory block; the program
// keeps its own last pointer event in a second block; the newer of the two
// wins. Also the seconds timer of the view's overlay drawing.
#pragma once

#include <cstdint>

#include "ToolTypes.h"
#include "WinTypes.h"

#pragma pack(push, 4)
// Written by the board service.
struct LastMouseEventInfo {
    uint32_t size; // 16
    uint32_t pointer;
    int32_t mode; // 0 none, 1 finger, 2 pen, 3 eraser
    uint32_t time; // wall-clock milliseconds cut to 32 bits
};

// The program's own record.
struct PointerInputEventInfo {
    int32_t size; // 28
    POINTER_ID pointer;
    INPUT_ID input;
    int64_t age; // -1 when there is none; always -1 in the block
    int64_t time; // -1 when there is none
};
#pragma pack(pop)

static_assert(sizeof(LastMouseEventInfo) == 16, "the board service's record is 16 bytes");
static_assert(sizeof(PointerInputEventInfo) == 28, "the program's record is 28 bytes");

// How long records stay trusted, in milliseconds; zero until Init.
struct PointerInputEventInfoConstants {
    // A board event older than this did not cause the current mouse event.
    static long long AssumeNotBoardSimulated;
    // A board record older than this comes from a stopped service.
    static long long AssumeServiceDied;
    static void Init();
};

// The names of the two blocks.
extern const char* const kBoardServiceLastMouseEventInfoName;
extern const char* const kFoliosetLastPointerInputEventInfoName;

namespace PointerInputEventRecords {

// The names the queries use; tests give their own blocks (the file part
// of a name makes the key). Null restores a default. Releases both blocks.
void SetBlockNames(const char* board, const char* own);
// The clock of the records (GetTickCount unless replaced; null restores).
typedef DWORD (*TickSource)();
void SetTickSource(TickSource source);
DWORD Now();
// Lets go of both blocks (ours is removed) and forgets the fallback.
void Release();

} // namespace PointerInputEventRecords

// The board service's last event, when it is fresh.
bool QueryOrvelBoardServicePointerInputEventInfo(PointerInputEventInfo& out, long long now);
// Writes (update) or reads the program's own record; false when the block
// cannot be used or (reading) the record is stale.
bool QueryUpdateFoliosetPointerInputEventInfo(bool update, PointerInputEventInfo& info, long long now);

// Seconds since the previous call of either function anywhere in the
// process; the first call answers 0.
class CTimeUtils
{
public:
    CTimeUtils() {}
    static long double QueryHighPerformanceTimer();
    static long double CheckHighPerformanceTimer();
};
