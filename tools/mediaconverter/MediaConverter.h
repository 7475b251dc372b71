// The media converter's command line: convert one file, probe for an
// encoder, or tell the version; the outcome is the exit code.
#pragma once

class CNixEncoder;

// Exit codes besides 0 (the shell sees their low 8 bits).
enum MediaConverterExitCode
{
    kExitCannotReadInput = 1001,
    kExitOutputExists = 1002,
    kExitNoEncoder = 1004,
    kExitEncodingFailed = 1005,
};

// A new encoder for codec 0 or 1 when ffmpeg is there, else null.
CNixEncoder* FindEncoder(long codec);

// The whole program; gives the exit code.
int RunMediaConverter(int argc, char** argv);
