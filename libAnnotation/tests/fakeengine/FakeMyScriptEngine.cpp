// A stand-in for the outside handwriting engine: it exports the entry points
// the program binds, answers through the same operation tables, and gives
// deterministic candidates. Failures and answers are set by the tests.
#include "FakeMyScriptEngine.h"
#include "VOEngineBinding.h"

#include <cstdio>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

// Keeps the engines and objects it hands out in one process-wide State, and looks handles up there
// before it reads through them, so a dead handle gives an error code instead of a bad read.
// Control runs from voCreateEngine through voGetInterface to tables of static functions. Strokes
// go into an input, the input becomes a recognizer's source, Run leaves labels on the recognizer,
// and GetResult and GetCandidates copy them into new objects that the caller must release. The
// FakeEngine_ functions set and read the same State. Nothing is locked, so calls must not overlap
// between threads.
#define FAKE_EXPORT extern "C" __attribute__((visibility("default")))

struct voEngineTag {
    uint32_t error;
};

namespace {

const uint32_t kNoSuchObject = 0x01010002;
const uint32_t kNoSuchInterface = 0x01040003;
const uint32_t kInvalidObject = 0x01020003;
const uint32_t kInvalidArgument = 0x01000000;
const uint32_t kNoSuchEngine = 0x01010001;

enum Kind { RECOGNIZER, INPUT, RESOURCE, RESULT, ITERATOR, OTHER };

typedef std::vector<std::pair<float, float>> Stroke;

// One struct serves all kinds, and the kind decides which fields mean anything.
struct Object {
    Kind kind;
    std::string data;                 // a loaded resource's bytes
    std::vector<Stroke> strokes;      // an input's strokes
    // Not owned: voReleaseObject nulls it when the input goes away.
    Object* source = nullptr;         // a recognizer's input
    // A recognizer also holds labels here, from Run until the next Run.
    std::vector<std::string> labels;  // a result's or an iterator's candidates
    size_t position = 0;              // an iterator's place
};

// Owns the raw pointers in engines and objects. Give a new field a default value, because
// FakeEngine_Reset restores the defaults by assigning a fresh State.
struct State {
    std::set<voEngineTag*> engines;
    std::set<Object*> objects;
    std::string failStep;
    uint32_t failError = 0;
    int failSkip = 0;
    bool fixedCandidates = false;
    std::vector<std::string> candidates;
    // Copies of the loaded bytes in load order, which stay after the resource itself is released.
    std::vector<std::string> loaded;
    std::map<uint32_t, int32_t> properties;
    float inputScale = 0.0f;
    int attached = 0;
    int clears = 0;
    // The input that last received a stroke. Not owned, and nulled when that input is released.
    Object* lastInput = nullptr;
};

State& S()
{
    static State state;
    return state;
}

// Asks whether the armed failure hits this call, and disarms it once it does. Armed for "run" with
// a skip of 2, the first two runs pass (2 to 1 to 0), the third fails with the set error, and the
// fourth passes again.
bool Fails(voEngine engine, const char* step)
{
    State& s = S();
    if (s.failStep != step)
        return false;
    if (s.failSkip > 0) {
        --s.failSkip;
        return false;
    }
    s.failStep.clear();
    // voCreateEngine passes null because no engine exists yet, so that failure leaves no error
    // code behind.
    if (engine && s.engines.count(engine))
        engine->error = s.failError;
    return true;
}

// Only the pointer's value is looked up, so a destroyed engine can be tested without being read.
bool Valid(voEngine engine)
{
    return engine && S().engines.count(engine);
}

// The result is false in all cases, which lets callers record an error and fail in one return
// statement.
bool Refuse(voEngine engine, uint32_t error)
{
    if (Valid(engine))
        engine->error = error;
    return false;
}

// Turns a handle into an object of the wanted kind, or sets an error and returns null. OTHER
// accepts any kind.
Object* Find(voEngine engine, voReference reference, Kind kind)
{
    Object* object = static_cast<Object*>(reference);
    // The set lookup must come before object->kind is read, since the handle may be null or
    // already released.
    if (!Valid(engine) || !S().objects.count(object)) {
        Refuse(engine, kNoSuchObject);
        return nullptr;
    }
    if (kind != OTHER && object->kind != kind) {
        Refuse(engine, kInvalidObject);
        return nullptr;
    }
    return object;
}

Object* Make(Kind kind)
{
    Object* object = new Object();
    object->kind = kind;
    S().objects.insert(object);
    return object;
}

// Interface 150 and 355 share the end test.
bool IteratorAtEnd(voEngine engine, voReference reference)
{
    // A bad handle counts as the end, so a loop that runs until the end still stops.
    Object* it = Find(engine, reference, ITERATOR);
    return !it || it->position >= it->labels.size();
}

bool IteratorNext(voEngine engine, voReference reference)
{
    Object* it = Find(engine, reference, ITERATOR);
    if (!it || Fails(engine, "next"))
        return false;
    // The position may reach the label count but not pass it. With two labels, two calls move it
    // from 0 to 2, and a third is refused.
    if (it->position >= it->labels.size())
        return Refuse(engine, kInvalidArgument);
    ++it->position;
    return true;
}

// byteCount is the buffer's capacity on entry and the label's full length on return. For "3
// strokes" and a capacity of 4, "3 st" is copied and byteCount becomes 9. No terminator is
// written, and null bytes just asks for the length.
bool IteratorLabel(voEngine engine, voReference reference, voReference charset, voString* label)
{
    Object* it = Find(engine, reference, ITERATOR);
    Object* set = Find(engine, charset, RESOURCE);
    // This replaces the more exact error that Find may have set. The charset has to be a live
    // resource, but its content plays no part.
    if (!it || !set || !label || it->position >= it->labels.size())
        return Refuse(engine, kInvalidArgument);
    if (Fails(engine, "label"))
        return false;
    const std::string& text = it->labels[it->position];
    if (label->bytes)
        std::memcpy(label->bytes, text.data(), text.size() < label->byteCount ? text.size() : label->byteCount);
    label->byteCount = text.size();
    return true;
}

bool Attach(voEngine engine, voReference target, voReference resource)
{
    // The handles are checked first, so a call with a bad handle does not use up an armed failure
    // or its skip count.
    if (!Find(engine, target, RECOGNIZER) || !Find(engine, resource, RESOURCE) || Fails(engine, "attach"))
        return false;
    ++S().attached;
    return true;
}

bool InputClear(voEngine engine, voReference reference, const void*)
{
    Object* input = Find(engine, reference, INPUT);
    if (!input || Fails(engine, "clear"))
        return false;
    input->strokes.clear();
    ++S().clears;
    return true;
}

bool InputScale(voEngine engine, voReference reference, float scale)
{
    if (!Find(engine, reference, INPUT) || Fails(engine, "set-scale"))
        return false;
    // Held once for the whole fake, not per input, so the last scale set wins.
    S().inputScale = scale;
    return true;
}

bool InputAddStroke(voEngine engine, voReference reference, const float* x, size_t xStride, const float* y,
                    size_t yStride, size_t count)
{
    Object* input = Find(engine, reference, INPUT);
    if (!input || Fails(engine, "add-stroke"))
        return false;
    // An empty stroke may come with null pointers and is still stored, which raises the stroke
    // count but not the point count.
    if (count && (!x || !y || xStride < sizeof(float) || yStride < sizeof(float)))
        return Refuse(engine, kInvalidArgument);
    Stroke stroke;
    for (size_t i = 0; i < count; ++i) {
        // Strides are in bytes, hence the char pointer. For interleaved x,y floats both strides
        // are 8, and point 2 is read 16 bytes in.
        const float px = *reinterpret_cast<const float*>(reinterpret_cast<const char*>(x) + i * xStride);
        const float py = *reinterpret_cast<const float*>(reinterpret_cast<const char*>(y) + i * yStride);
        stroke.emplace_back(px, py);
    }
    input->strokes.push_back(stroke);
    S().lastInput = input;
    return true;
}

bool SetSource(voEngine engine, voReference consumer, voReference reference)
{
    Object* recognizer = Find(engine, consumer, RECOGNIZER);
    Object* input = Find(engine, reference, INPUT);
    if (!recognizer || !input || Fails(engine, "set-source"))
        return false;
    // Keeps a pointer rather than a copy, so strokes added or cleared later are seen by the next
    // Run.
    recognizer->source = input;
    return true;
}

bool Run(voEngine engine, voReference reference, void*, void*)
{
    Object* recognizer = Find(engine, reference, RECOGNIZER);
    if (!recognizer || Fails(engine, "run"))
        return false;
    if (!recognizer->source)
        return Refuse(engine, 0x03020001);  // no source
    std::vector<std::string> labels = S().candidates;
    // Without fixed candidates the labels come from the strokes: one of 3 points and one of 2 give
    // "2 strokes" and "5 points".
    if (!S().fixedCandidates) {
        size_t points = 0;
        for (const Stroke& stroke : recognizer->source->strokes)
            points += stroke.size();
        labels = {std::to_string(recognizer->source->strokes.size()) + " strokes",
                  std::to_string(points) + " points"};
    }
    recognizer->labels = labels;
    return true;
}

voReference GetResult(voEngine engine, voReference reference)
{
    Object* recognizer = Find(engine, reference, RECOGNIZER);
    if (!recognizer || Fails(engine, "get-result"))
        return nullptr;
    Object* result = Make(RESULT);
    // A copy, so a later Run does not change results already handed out. Before the first Run it
    // is empty, and an iterator made from it starts at its end.
    result->labels = recognizer->labels;
    return result;
}

voReference GetCandidates(voEngine engine, voReference reference)
{
    Object* result = Find(engine, reference, RESULT);
    if (!result || Fails(engine, "get-candidates"))
        return nullptr;
    Object* it = Make(ITERATOR);
    // Copied too, so the iterator outlives the release of its result.
    it->labels = result->labels;
    return it;
}

// The tables are filled by position, so their entries must follow the field order in the binding
// header. Entries given as nullptr or {} have no function behind them and must not be called.
const voIIterator kIterator = {IteratorAtEnd};
const voIAttachTarget kAttachTarget = {Attach};
const voIInput kInput = {InputClear, InputScale, {}, InputAddStroke};
const voIInputConsumer kInputConsumer = {nullptr, SetSource};
const voIRunnable kRunnable = {Run};
const voIResultProvider kResultProvider = {GetResult};
const voICandidateSource kCandidateSource = {nullptr, GetCandidates};
const voICandidateIterator kCandidateIterator = {IteratorAtEnd, IteratorNext, IteratorLabel};

} // namespace

FAKE_EXPORT voEngine voCreateEngine(void)
{
    if (Fails(nullptr, "create-engine"))
        return nullptr;
    voEngineTag* engine = new voEngineTag{0};
    S().engines.insert(engine);
    return engine;
}

FAKE_EXPORT bool voDestroyEngine(voEngine engine)
{
    if (!Valid(engine))
        return false;
    // A forced failure leaves the engine alive, so it can be destroyed again.
    if (Fails(engine, "destroy-engine"))
        return false;
    // Only the engine goes; objects belong to the State and still count in FakeEngine_LiveObjects
    // until released or reset.
    S().engines.erase(engine);
    delete engine;
    return true;
}

FAKE_EXPORT uint32_t voGetError(voEngine engine)
{
    // Reading does not clear the code, and neither does a later successful call.
    return Valid(engine) ? engine->error : kNoSuchEngine;
}

FAKE_EXPORT void voSetError(voEngine engine, uint32_t error)
{
    if (Valid(engine))
        engine->error = error;
}

FAKE_EXPORT const void* voGetInterface(voEngine engine, uint32_t id)
{
    if (!Valid(engine))
        return nullptr;
    switch (id) {
    case VO_IFACE_ITERATOR: return &kIterator;
    case VO_IFACE_ATTACH_TARGET: return &kAttachTarget;
    case VO_IFACE_INPUT: return &kInput;
    case VO_IFACE_INPUT_CONSUMER: return &kInputConsumer;
    case VO_IFACE_RUNNABLE: return &kRunnable;
    case VO_IFACE_RESULT_PROVIDER: return &kResultProvider;
    case VO_IFACE_CANDIDATE_SOURCE: return &kCandidateSource;
    case VO_IFACE_CANDIDATE_ITERATOR: return &kCandidateIterator;
    default:
        Refuse(engine, kNoSuchInterface);
        return nullptr;
    }
}

FAKE_EXPORT bool voImplements(voEngine engine, voReference, uint32_t)
{
    return Refuse(engine, kNoSuchInterface);
}

FAKE_EXPORT bool voIsCompatible(voEngine engine, voReference, uint32_t)
{
    return Refuse(engine, kInvalidArgument);
}

FAKE_EXPORT bool voGetTypeProperty(voEngine engine, uint32_t, uint32_t, void*, size_t)
{
    return Refuse(engine, 0x01040004);
}

FAKE_EXPORT bool voSetTypeProperty(voEngine engine, uint32_t, uint32_t, const void*, size_t)
{
    return Refuse(engine, 0x01040004);
}

FAKE_EXPORT voReference voCreateObject(voEngine engine, uint32_t type)
{
    if (!Valid(engine) || Fails(engine, "create-object"))
        return nullptr;
    // Only these two kinds can be created directly; resources, results and iterators come from
    // voLoadObject, GetResult and GetCandidates.
    switch (type) {
    case VO_TYPE_RECOGNIZER: return Make(RECOGNIZER);
    case VO_TYPE_INPUT: return Make(INPUT);
    default:
        Refuse(engine, 0x01040000);
        return nullptr;
    }
}

FAKE_EXPORT voReference voCreateObjectEx(voEngine engine, uint32_t type, const void*, size_t)
{
    return voCreateObject(engine, type);
}

FAKE_EXPORT voReference voLoadObject(voEngine engine, voReadFunction read, void* userParam)
{
    if (!Valid(engine) || !read)
        return nullptr;
    if (Fails(engine, "load"))
        return nullptr;
    std::string data;
    char buffer[256];
    // Reads until the callback returns 0. A source of 600 bytes arrives as 256, 256 and 88. The
    // callback must not report more than the size it was given.
    for (size_t got; (got = read(userParam, buffer, sizeof buffer)) > 0;)
        data.append(buffer, got);
    Object* object = Make(RESOURCE);
    object->data = data;
    S().loaded.push_back(data);
    return object;
}

FAKE_EXPORT voReference voMakeObject(voEngine engine, uint32_t, const void*, size_t)
{
    Refuse(engine, 0x01040002);
    return nullptr;
}

FAKE_EXPORT bool voStoreObject(voEngine engine, voReference, voWriteFunction, void*)
{
    return Refuse(engine, 0x01040006);
}

FAKE_EXPORT voReference voAcquireObject(voEngine engine, voReference reference)
{
    (void)reference;
    // Extra references are always refused, so a single voReleaseObject ends an object's life.
    Refuse(engine, 0x02000000);
    return nullptr;
}

FAKE_EXPORT bool voReleaseObject(voEngine engine, voReference reference)
{
    Object* object = Find(engine, reference, OTHER);
    if (!object || Fails(engine, "release"))
        return false;
    if (S().lastInput == object)
        S().lastInput = nullptr;
    // Clears the pointers to this object before it is deleted. A recognizer that loses its input
    // this way is refused by Run until it gets a new source.
    for (Object* other : S().objects) {
        if (other->source == object)
            other->source = nullptr;
    }
    S().objects.erase(object);
    delete object;
    return true;
}

FAKE_EXPORT bool voIsSame(voEngine, voReference a, voReference b)
{
    return a == b;
}

FAKE_EXPORT uint32_t voGetType(voEngine engine, voReference reference)
{
    Object* object = Find(engine, reference, OTHER);
    if (!object)
        return 0;
    if (object->kind == RECOGNIZER)
        return VO_TYPE_RECOGNIZER;
    // Resources, results and iterators also give 0, but without setting an error as a bad handle
    // does.
    return object->kind == INPUT ? uint32_t(VO_TYPE_INPUT) : 0u;
}

FAKE_EXPORT bool voGetProperty(voEngine engine, voReference, uint32_t, void*, size_t)
{
    return Refuse(engine, 0x01040004);
}

#ifndef FAKE_ENGINE_WITHOUT_SET_PROPERTY
FAKE_EXPORT bool voSetProperty(voEngine engine, voReference reference, uint32_t id, const void* value, size_t size)
{
    if (!Find(engine, reference, RECOGNIZER) || Fails(engine, "set-property"))
        return false;
    if (!value || size != sizeof(int32_t))
        return Refuse(engine, 0x01020005);
    int32_t v;
    // Copied bytewise because value need not be aligned for an int32_t.
    std::memcpy(&v, value, sizeof v);
    // Keyed by id alone, so recognizers share the values and the last one set wins.
    S().properties[id] = v;
    return true;
}
#endif

// Test controls.

FAKE_EXPORT void FakeEngine_Reset(void)
{
    State& s = S();
    // The sets hold raw pointers, so their targets must be deleted before the State is replaced.
    // Handles the caller still holds are dead afterwards.
    for (Object* object : s.objects)
        delete object;
    for (voEngineTag* engine : s.engines)
        delete engine;
    s = State();
}

FAKE_EXPORT void FakeEngine_FailAt(const char* step, uint32_t error, int skip)
{
    // One failure can be armed at a time; a new call replaces the previous one.
    S().failStep = step ? step : "";
    S().failError = error;
    S().failSkip = skip;
}

FAKE_EXPORT void FakeEngine_SetCandidates(const char* const* labels, int count)
{
    // A count of 0 fixes an empty candidate list, while a negative count returns to labels
    // computed from the strokes. Either takes effect at the next Run.
    S().fixedCandidates = count >= 0;
    S().candidates.clear();
    for (int i = 0; i < count; ++i)
        S().candidates.push_back(labels[i]);
}

FAKE_EXPORT int FakeEngine_LiveObjects(void)
{
    return static_cast<int>(S().objects.size());
}

FAKE_EXPORT int FakeEngine_LiveEngines(void)
{
    return static_cast<int>(S().engines.size());
}

FAKE_EXPORT int FakeEngine_AttachedCount(void)
{
    // A running total that releasing objects does not lower.
    return S().attached;
}

FAKE_EXPORT int FakeEngine_ClearCount(void)
{
    return S().clears;
}

FAKE_EXPORT int FakeEngine_LoadedCount(void)
{
    return static_cast<int>(S().loaded.size());
}

FAKE_EXPORT const char* FakeEngine_Loaded(int index)
{
    if (index < 0 || index >= static_cast<int>(S().loaded.size()))
        return nullptr;
    // Points into the State, so copy the text before the next load or reset. Read as a C string,
    // it ends at the first zero byte in the data.
    return S().loaded[index].c_str();
}

FAKE_EXPORT int32_t FakeEngine_Property(uint32_t id)
{
    auto found = S().properties.find(id);
    // An unset property reads as -1, the same as one that was set to -1.
    return found == S().properties.end() ? -1 : found->second;
}

FAKE_EXPORT float FakeEngine_InputScale(void)
{
    return S().inputScale;
}

FAKE_EXPORT int FakeEngine_StrokeCount(void)
{
    return S().lastInput ? static_cast<int>(S().lastInput->strokes.size()) : 0;
}

FAKE_EXPORT int FakeEngine_Stroke(int index, float* x, float* y, int max)
{
    Object* input = S().lastInput;
    if (!input || index < 0 || index >= static_cast<int>(input->strokes.size()))
        return -1;
    const Stroke& stroke = input->strokes[index];
    // Writes at most max points but returns the full size: a stroke of 5 with max 3 fills 3 and
    // returns 5. A missing stroke gives -1, which keeps it apart from an empty one.
    for (int i = 0; i < max && i < static_cast<int>(stroke.size()); ++i) {
        x[i] = stroke[i].first;
        y[i] = stroke[i].second;
    }
    return static_cast<int>(stroke.size());
}
