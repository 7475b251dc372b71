// Test controls of the stand-in handwriting engine: canned candidates,
// failures injected at a named step with an engine error code, and what the
// engine has been given. Tests reach them with dlsym on the stand-in.
#pragma once

#include <stddef.h>
#include <stdint.h>

extern "C" {

// Back to the start: no failure, computed candidates, nothing recorded.
typedef void (*FakeEngine_ResetFunc)(void);
// The step fails at its (skip + 1)-th call from now, setting the error.
// Steps: "create-engine", "create-object", "load", "attach", "set-property",
// "set-scale", "clear", "add-stroke", "set-source", "run", "get-result",
// "get-candidates", "label", "next", "release", "destroy-engine".
typedef void (*FakeEngine_FailAtFunc)(const char* step, uint32_t error, int skip);
// Fixed candidate labels (UTF-8); a negative count goes back to the computed
// ones, "<strokes> strokes" and "<points> points".
typedef void (*FakeEngine_SetCandidatesFunc)(const char* const* labels, int count);
typedef int (*FakeEngine_CountFunc)(void);
// Content of the index-th object loaded since the reset; null past the end.
typedef const char* (*FakeEngine_LoadedFunc)(int index);
// The last value set for a property of any object; -1 when never set.
typedef int32_t (*FakeEngine_PropertyFunc)(uint32_t id);
typedef float (*FakeEngine_InputScaleFunc)(void);
// Copies up to max points of the index-th stroke of the current input;
// returns its point count, -1 when there is no such stroke.
typedef int (*FakeEngine_StrokeFunc)(int index, float* x, float* y, int max);
}
