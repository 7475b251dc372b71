// The converter's one encoder: ffmpeg, with an argument list chosen by the
// output file's extension.
#pragma once

#include "NixEncoder.h"

// Where ffmpeg is looked for; fixed per build of the program.
extern const char* const kFfmpegExeFileSpec;

class CFfmpegEncoder : public CNixEncoder
{
public:
    // Points encodings at ffmpeg; true when that file exists.
    static bool IsInstalled();
    // One run, and for ".mp3" a second with the built-in encoder when the
    // first fails. A failed run's output is removed, so that nothing half
    // written is taken for a result or blocks the retry.
    bool EncodeFile(const CAtlStringA& in, const CAtlStringA& out) override;

    // The arguments of a run (the program itself not included). Paths are
    // passed as absolute "file:" URLs, so that no name is read as an option
    // or as another protocol; ffmpeg never reads the converter's input.
    static void BuildArguments(const CAtlStringA& in, const CAtlStringA& out, bool mp3Fallback,
                               CAtlArray<CAtlStringA>& args);
};
