// The calling interface of the outside handwriting engine as this program
// uses it: opaque engine and object references, the 20 entry points the
// library exports, and the operation tables the engine hands out per
// interface number. Plain C types only, so that a stand-in engine can be
// built from it.
#pragma once

#include <stddef.h>
#include <stdint.h>

typedef struct voEngineTag* voEngine;
typedef void* voReference;

// Reads up to count bytes of a stored object; returns the bytes read.
typedef size_t (*voReadFunction)(void* userParam, void* buffer, size_t count);
typedef size_t (*voWriteFunction)(void* userParam, const void* buffer, size_t count);

// A byte buffer the engine fills: with no bytes it only reports the length.
struct voString {
    char* bytes;
    size_t byteCount;
};

// Object types.
enum : uint32_t {
    VO_TYPE_INPUT = 104,
    VO_TYPE_RECOGNIZER = 302
};

// Interface numbers.
enum : uint32_t {
    VO_IFACE_ITERATOR = 150,
    VO_IFACE_ATTACH_TARGET = 152,
    VO_IFACE_INPUT = 156,
    VO_IFACE_INPUT_CONSUMER = 163,
    VO_IFACE_RUNNABLE = 164,
    VO_IFACE_CANDIDATE_SOURCE = 354,
    VO_IFACE_CANDIDATE_ITERATOR = 355,
    VO_IFACE_RESULT_PROVIDER = 401
};

// Recognizer properties set to 5 at start-up.
enum : uint32_t {
    VO_PROP_RECOGNIZER_1 = 0x012D0001,
    VO_PROP_RECOGNIZER_2 = 0x012D0002,
    VO_PROP_RECOGNIZER_3 = 0x012D0003
};

// Operation tables, one member per operation in operation order.
struct voIIterator {                                              // 150
    bool (*isAtEnd)(voEngine engine, voReference iterator);      // 0
};

struct voIAttachTarget {                                          // 152
    bool (*attach)(voEngine engine, voReference target, voReference resource);  // 0
};

struct voIInput {                                                 // 156
    bool (*clear)(voEngine engine, voReference input, const void* reserved);    // 0
    bool (*setScale)(voEngine engine, voReference input, float scale);          // 1
    void (*unused[7])(void);                                                     // 2-8
    bool (*addStroke)(voEngine engine, voReference input, const float* x, size_t xStride, const float* y,
                      size_t yStride, size_t count);                             // 9
};

struct voIInputConsumer {                                         // 163
    void (*unused0)(void);                                                            // 0
    bool (*setSource)(voEngine engine, voReference consumer, voReference input);      // 1
};

struct voIRunnable {                                              // 164
    bool (*run)(voEngine engine, voReference target, void* notify, void* userParam);  // 0
};

struct voIResultProvider {                                        // 401
    voReference (*getResult)(voEngine engine, voReference recognizer);  // 0
};

struct voICandidateSource {                                       // 354
    void (*unused0)(void);                                                // 0
    voReference (*getCandidates)(voEngine engine, voReference result);   // 1
};

struct voICandidateIterator {                                     // 355
    bool (*isAtEnd)(voEngine engine, voReference iterator);   // 0
    bool (*next)(voEngine engine, voReference iterator);      // 1
    bool (*getLabel)(voEngine engine, voReference iterator, voReference charset, voString* label);  // 2
};

// The entry points, in the order they are bound.
typedef voEngine (*voCreateEngineFunc)(void);
typedef bool (*voDestroyEngineFunc)(voEngine engine);
typedef uint32_t (*voGetErrorFunc)(voEngine engine);
typedef void (*voSetErrorFunc)(voEngine engine, uint32_t error);
typedef const void* (*voGetInterfaceFunc)(voEngine engine, uint32_t interfaceId);
typedef bool (*voImplementsFunc)(voEngine engine, voReference object, uint32_t interfaceId);
typedef bool (*voIsCompatibleFunc)(voEngine engine, voReference object, uint32_t type);
typedef bool (*voGetTypePropertyFunc)(voEngine engine, uint32_t type, uint32_t id, void* value, size_t size);
typedef bool (*voSetTypePropertyFunc)(voEngine engine, uint32_t type, uint32_t id, const void* value,
                                      size_t size);
typedef voReference (*voCreateObjectFunc)(voEngine engine, uint32_t type);
typedef voReference (*voCreateObjectExFunc)(voEngine engine, uint32_t type, const void* initializer,
                                            size_t size);
typedef voReference (*voLoadObjectFunc)(voEngine engine, voReadFunction read, void* userParam);
typedef voReference (*voMakeObjectFunc)(voEngine engine, uint32_t type, const void* data, size_t size);
typedef bool (*voStoreObjectFunc)(voEngine engine, voReference object, voWriteFunction write, void* userParam);
typedef voReference (*voAcquireObjectFunc)(voEngine engine, voReference object);
typedef bool (*voReleaseObjectFunc)(voEngine engine, voReference object);
typedef bool (*voIsSameFunc)(voEngine engine, voReference a, voReference b);
typedef uint32_t (*voGetTypeFunc)(voEngine engine, voReference object);
typedef bool (*voGetPropertyFunc)(voEngine engine, voReference object, uint32_t id, void* value, size_t size);
typedef bool (*voSetPropertyFunc)(voEngine engine, voReference object, uint32_t id, const void* value,
                                  size_t size);
