// Where the compound-file reader's messages go: wide printf to standard
// output, or to the stream a test hands in.
#pragma once

#include <cstdio>

void PrintFskMessage(const wchar_t* format, ...);
// Answers the stream used before; null restores standard output.
FILE* SetFskMessageOutput(FILE* stream);
