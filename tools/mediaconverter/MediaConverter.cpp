/*
 * Sorts the command line into a mode, a codec number and two paths, then checks in a fixed order:
 * encoder, readable input, free output, conversion. The first failing step prints one line and
 * gives the exit code, so a missing encoder is told before a missing input. A probe returns right
 * after the encoder check, because its paths are still null and must not reach the file checks.
 */
#include "MediaConverter.h"

#include "FfmpegEncoder.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

namespace
{

enum class Mode { Convert, Probe };

void PrintUsage()
{
    printf("Encorda: please specify arguments\n");
    printf("usage: in.wav out.mp3\n");
    printf("       in.wav out.mp3 -c codec\n");
    printf("       -c codec\n");
}

int Fail(const char* line, int code)
{
    printf("%s\n", line);
    return code;
}

} // namespace

CNixEncoder* FindEncoder(long codec)
{
    // The cast turns a negative number into a huge one, so a single comparison refuses both -1 and
    // 2.
    if (static_cast<unsigned long>(codec) > 1 || !CFfmpegEncoder::IsInstalled())
        return nullptr;
    return new CFfmpegEncoder();
}

int RunMediaConverter(int argc, char** argv)
{
    const int count = argc - 1;
    Mode mode = Mode::Convert;
    long codec = 0;
    const char* in = nullptr;
    const char* out = nullptr;

    if (count == 4)
    {
        // With four arguments, any other option in third place ends as "no encoder", before the
        // paths are looked at.
        if (strcmp(argv[3], "-c") != 0)
            return Fail("Encorda: no encoder found", kExitNoEncoder);
        // Text that holds no number is read as 0, so "-c text" means codec 0.
        codec = strtol(argv[4], nullptr, 10);
        in = argv[1];
        out = argv[2];
    }
    else if (count == 2)
    {
        if (strcmp(argv[1], "-c") == 0)
        {
            mode = Mode::Probe;
            codec = strtol(argv[2], nullptr, 10);
        }
        else
        {
            in = argv[1];
            out = argv[2];
        }
    }
    else if (count == 1 && strcmp(argv[1], "-v") == 0)
    {
        printf("Encorda media converter for Folioset\n");
        printf("Converts media files with ffmpeg\n");
        return 0;
    }
    else
    {
        PrintUsage();
        return 0;
    }

    // Never freed: the program ends right after the conversion.
    CNixEncoder* encoder = FindEncoder(codec);
    if (!encoder)
        return Fail("Encorda: no encoder found", kExitNoEncoder);
    if (mode == Mode::Probe)
        return 0;

    if (access(in, R_OK) != 0)
        return Fail("Encorda: can't read input file!", kExitCannotReadInput);
    if (access(out, F_OK) == 0)
        return Fail("Encorda: Output file already exists!", kExitOutputExists);
    if (!encoder->EncodeFile(CAtlStringA(in), CAtlStringA(out)))
        return Fail("Encorda: Encoding failed", kExitEncodingFailed);
    return 0;
}
