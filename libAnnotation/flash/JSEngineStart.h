// The JavaScript engine library is started once per process, by the first
// of its users, and shut down when the process exits. The engine allows one
// context per thread, so every user on a thread shares that thread's context
// and keeps its own global object in it.
#pragma once

struct JSContext;

// Whether the library is up; starts it on the first call.
bool StartJavaScriptEngine();
// The calling thread's context, made on first use and destroyed when the
// thread ends (for the main thread: at exit, before the library shuts down).
// Null when the engine cannot start or has been stopped.
JSContext* JavaScriptContext();
// Destroys the calling thread's context and shuts the library down; the
// program calls it before it exits. Every user's global must be gone.
void StopJavaScriptEngine();
