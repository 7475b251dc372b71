#include "PointerInputEventInfo.h"

#include <map>

#include <boost/shared_ptr.hpp>
#include <sys/time.h>

#include "AtlTime.h"
#include "Preference.h"
#include "SharedMemoryOf.h"
#include "ToolManager.h"

const char* const kBoardServiceLastMouseEventInfoName = "/#OrvelBoardService.LastMouseEventInfo";
const char* const kFoliosetLastPointerInputEventInfoName = "/#OrvelFolioset.LastPointerInputEventInfo";

long long PointerInputEventInfoConstants::AssumeNotBoardSimulated = 0;
long long PointerInputEventInfoConstants::AssumeServiceDied = 0;

namespace {

const int32_t kOwnSize = sizeof(PointerInputEventInfo);

struct Records {
    const char* boardName = kBoardServiceLastMouseEventInfoName;
    const char* ownName = kFoliosetLastPointerInputEventInfoName;
    PointerInputEventRecords::TickSource ticks = nullptr;
    boost::shared_ptr<SharedMemoryOf<LastMouseEventInfo>> board;
    boost::shared_ptr<SharedMemoryOf<PointerInputEventInfo>> own;
    bool fallbackSet = false;
    PointerInputEventInfo fallback = {kOwnSize, 0, 0, -1, 0};
};


Records& State()
{
    static Records records;
    return records;
}

// Ages are differences of 32-bit clock values, so they stay right when the
// clock wraps; a time ahead of now gives a negative age.
long long AgeOf(long long now, long long time)
{
    return static_cast<int32_t>(static_cast<uint32_t>(now) - static_cast<uint32_t>(time));
}

bool TooOld(long long age)
{
    return age > PointerInputEventInfoConstants::AssumeNotBoardSimulated ||
           age > PointerInputEventInfoConstants::AssumeServiceDied;
}

void ClearFields(PointerInputEventInfo& info)
{
    info.pointer = -1;
    info.input = -1;
    info.age = -1;
    info.time = -1;
}

void Clear(PointerInputEventInfo& info, long long now)
{
    info.pointer = 0;
    info.input = 0;
    info.age = -1;
    info.time = now;
}

// A time of none, or ahead of now, becomes now; the stored age is -1.
void StampForUpdate(PointerInputEventInfo& info, long long now)
{
    if (info.time < 0 || AgeOf(now, info.time) < 0)
        info.time = now;
    info.age = -1;
}

void KeepAsFallback(const PointerInputEventInfo& info)
{
    PointerInputEventInfo& fallback = State().fallback;
    if (fallback.size == info.size) {
        fallback = info;
    } else {
        ClearFields(fallback);
    }
}

// Takes pointer, input and time from a record of the same size and dates
// the age from now.
void ReadFrom(const PointerInputEventInfo& source, PointerInputEventInfo& info, long long now)
{
    if (source.size == info.size) {
        info.pointer = source.pointer;
        info.input = source.input;
        info.time = source.time;
        if (source.time >= 0 && AgeOf(now, source.time) >= 0) {
            info.age = AgeOf(now, source.time);
            return;
        }
    } else {
        ClearFields(info);
    }
    info.time = now;
    info.age = 0;
}

INPUT_ID BoardInput(uint32_t pointer, int32_t mode)
{
    static const int kTypes[] = {4, 1, 2, 3};
    const int type = mode >= 0 && mode <= 3 ? kTypes[mode] : 0;
    return static_cast<INPUT_ID>((pointer & 0xFFu) | (static_cast<uint32_t>(type) << 8));
}

// Inputs of a type the board does not accept become the lowest type it does.
INPUT_ID ApplyAcceptableModes(INPUT_ID input)
{
    const std::map<int, int>& modes = CToolManager::AcceptableBoardInputModesMap();
    auto found = modes.find(static_cast<int>(static_cast<uint32_t>(input) & 0xFFu));
    if (found == modes.end())
        return input;
    const int mask = found->second;
    const int type = InputTypeOf(input);
    if (type < 32 && (mask & (1 << type)) != 0)
        return input;
    int replacement = 4;
    for (int n = 1; n <= 7; ++n)
        if ((mask & (1 << n)) != 0) {
            replacement = n;
            break;
        }
    return static_cast<INPUT_ID>((static_cast<uint32_t>(input) & 0xFFFF00FFu) |
                                 (static_cast<uint32_t>(replacement) << 8));
}

} // namespace

void PointerInputEventInfoConstants::Init()
{
    const CAtlString key(L"Software\\Orvel Technologies\\Orvel Board Drivers\\LastMouseEventInfo");
    struct Threshold {
        const wchar_t* name;
        int fallback;
        long long* value;
    } thresholds[] = {{L"AssumeNotBoardSimulated", 500, &AssumeNotBoardSimulated},
                      {L"AssumeServiceDied", 9000, &AssumeServiceDied}};
    for (const Threshold& threshold : thresholds) {
        unsigned long status = 0;
        int value = GetPreferenceInt(PREFERENCE_SCOPE_USER, key, threshold.name, 0, &status);
        if (value <= 0)
            value = GetPreferenceInt(PREFERENCE_SCOPE_SYSTEM, key, threshold.name, threshold.fallback, &status);
        *threshold.value = value;
    }
}

namespace PointerInputEventRecords {

void SetBlockNames(const char* board, const char* own)
{
    Release();
    State().boardName = board ? board : kBoardServiceLastMouseEventInfoName;
    State().ownName = own ? own : kFoliosetLastPointerInputEventInfoName;
}

void SetTickSource(TickSource source)
{
    State().ticks = source;
}

DWORD Now()
{
    return State().ticks ? State().ticks() : GetTickCount();
}

void Release()
{
    State().board.reset();
    State().own.reset();
    State().fallbackSet = false;
    State().fallback = PointerInputEventInfo{kOwnSize, 0, 0, -1, 0};
}

} // namespace PointerInputEventRecords

bool QueryOrvelBoardServicePointerInputEventInfo(PointerInputEventInfo& out, long long now)
{
    Records& state = State();
    out.pointer = 0;
    out.input = 0;
    out.age = -1;
    out.time = -1;

    // Torn reads (the service writing meanwhile) are accepted.
    LastMouseEventInfo record = {};
    long long age = -1;
    if (state.board && state.board->Address() != nullptr) {
        record = *state.board->Address();
        age = AgeOf(now, record.time);
        // A restarted service makes a new block under the same key; while
        // the key still names the attached block, it is kept.
        if ((age < 0 || age > PointerInputEventInfoConstants::AssumeServiceDied) && !state.board->IsCurrent())
            state.board.reset();
    }
    if (!state.board || state.board->Address() == nullptr) {
        // Looked for again on every query: a service started after the
        // program is heard from at once.
        const LastMouseEventInfo initial = {16, 0, 0, 0};
        state.board.reset(new SharedMemoryOf<LastMouseEventInfo>(state.boardName, 0, initial));
        if (state.board->Address() == nullptr) {
            state.board.reset();
            return false;
        }
        record = *state.board->Address();
        age = AgeOf(now, record.time);
    }
    if (age < 0 || TooOld(age))
        return false;

    out.pointer = static_cast<POINTER_ID>(record.pointer);
    out.input = out.pointer == 0 ? 0 : BoardInput(record.pointer, record.mode);
    out.age = age;
    out.time = static_cast<long long>(record.time);
    out.input = ApplyAcceptableModes(out.input);
    return true;
}

bool QueryUpdateFoliosetPointerInputEventInfo(bool update, PointerInputEventInfo& info, long long now)
{
    Records& state = State();
    if (!state.fallbackSet) {
        state.fallback = PointerInputEventInfo{kOwnSize, 0, 0, -1, now};
        state.fallbackSet = true;
    }
    if (!state.own) {
        state.own.reset(new SharedMemoryOf<PointerInputEventInfo>(state.ownName, 1, state.fallback));
    }
    PointerInputEventInfo* block = state.own->Address();
    if (block == nullptr || block->size != info.size) {
        // Dropping the holder removes a block of another size.
        state.own.reset();
        if (update) {
            StampForUpdate(info, now);
            KeepAsFallback(info);
            return false;
        }
        ReadFrom(state.fallback, info, now);
        if (TooOld(info.age))
            Clear(info, now);
        return false;
    }

    if (update) {
        StampForUpdate(info, now);
        KeepAsFallback(info);
        const PointerInputEventInfo& fallback = state.fallback;
        if (block->size == fallback.size) {
            block->pointer = fallback.pointer;
            block->input = fallback.input;
            block->age = fallback.age;
            block->time = fallback.time;
        } else {
            ClearFields(*block);
        }
        block->size = info.size;
        return true;
    }

    Clear(info, now);
    const PointerInputEventInfo copy = *block;
    if (copy.size == info.size) {
        info.pointer = copy.pointer;
        info.input = copy.input;
        info.age = copy.age;
        info.time = copy.time;
        if (copy.time >= 0 && AgeOf(now, copy.time) >= 0) {
            info.age = AgeOf(now, copy.time);
        } else {
            info.time = now;
            info.age = 0;
        }
    } else {
        ReadFrom(copy, info, now);
    }
    if (TooOld(info.age)) {
        Clear(info, now);
        return false;
    }
    return true;
}

namespace {

long double WallSeconds()
{
    struct timeval now;
    gettimeofday(&now, nullptr);
    return static_cast<long double>(now.tv_sec) + static_cast<long double>(now.tv_usec) / 1000000.0L;
}

} // namespace

long double CTimeUtils::QueryHighPerformanceTimer()
{
    static bool started = false;
    static long double previous = 0;
    const long double now = WallSeconds();
    const long double elapsed = started ? now - previous : 0;
    started = true;
    previous = now;
    return elapsed;
}

long double CTimeUtils::CheckHighPerformanceTimer()
{
    return QueryHighPerformanceTimer();
}
