/*
 * Formats error texts into one static buffer and passes them to the installed logger. A single
 * lock covers the buffer, the logger pointer and the tracer count.
 */
#include "ErrorLogger.h"

#include "SCriticalSection.h"

#include <cstdarg>
#include <cstdio>

namespace {

const int kErrorLoggerBufferSize = 4096;

CErrorLoggerIntf* pErrorLogger_G = nullptr;
char pErrorLoggerBuffer_G[kErrorLoggerBufferSize];
int iDebugTracerRefCnt_G = 0;

// Made on first use, so that loggers work during static construction too.
CSCriticalSection& ErrorLoggerCS_G()
{
    static CSCriticalSection section;
    return section;
}

} // namespace

CErrorLoggerIntf::~CErrorLoggerIntf() = default;

void LogError(const char* format, ...)
{
    CCriticalSectionProtectScope scope(&ErrorLoggerCS_G());
    if (!pErrorLogger_G || !format)
        return;
    va_list arguments;
    va_start(arguments, format);
    vsnprintf(pErrorLoggerBuffer_G, sizeof pErrorLoggerBuffer_G, format, arguments);
    va_end(arguments);
    // Called with the lock held, as the text lives in the shared buffer; a logger must copy what
    // it wants to keep.
    pErrorLogger_G->LogMessage(pErrorLoggerBuffer_G);
}

void SetErrorLogger(CErrorLoggerIntf* logger)
{
    CCriticalSectionProtectScope scope(&ErrorLoggerCS_G());
    // The logger is not owned; it must outlive its installation.
    pErrorLogger_G = logger;
}

void DebugTrace(const char*, ...) {}

void StartDebugTracer()
{
    CCriticalSectionProtectScope scope(&ErrorLoggerCS_G());
    ++iDebugTracerRefCnt_G;
}

void EndDebugTracer()
{
    CCriticalSectionProtectScope scope(&ErrorLoggerCS_G());
    // An unmatched end leaves the count at 0.
    if (iDebugTracerRefCnt_G > 0)
        --iDebugTracerRefCnt_G;
}
