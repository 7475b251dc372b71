/*
 * Formats each message onto the redirected stream, or stdout while none is set, and flushes at
 * once; neither stream is closed here.
 */
#include "FskMessages.h"

#include <cstdarg>
#include <cwchar>

namespace {

FILE* g_output = nullptr;

} // namespace

void PrintFskMessage(const wchar_t* format, ...)
{
    FILE* out = g_output ? g_output : stdout;
    va_list args;
    va_start(args, format);
    std::vfwprintf(out, format, args);
    va_end(args);
    std::fflush(out);
}

FILE* SetFskMessageOutput(FILE* stream)
{
    FILE* previous = g_output;
    g_output = stream;
    return previous;
}
