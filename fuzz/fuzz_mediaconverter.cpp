// The media converter's paths come from its caller's command line: the
// input is the input path, a zero byte, and the output path. Whatever they
// hold, ffmpeg must get them as absolute "file:" URLs, after its own
// options, so that no path reads as an option or another protocol.
#include "FuzzSupport.h"

#include "FfmpegEncoder.h"

#include <set>
#include <string>

const char* const kFfmpegExeFileSpec = "/nonexistent/ffmpeg";

namespace {

void CheckArguments(const CAtlArray<CAtlStringA>& args)
{
    static const std::set<std::string> fixed = {"-acodec", "libmp3lame", "mp3", "-ab", "192k", "-y", "-vf",
                                                "yadif", "56k", "-ar", "22050", "-ac", "2"};
    const size_t count = args.GetCount();
    FuzzSupport::Check(count == 4 || count == 8 || count == 13, "an unexpected argument count");
    FuzzSupport::Check(std::string(args[0].GetString()) == "-nostdin" && std::string(args[1].GetString()) == "-i",
                       "ffmpeg's own options must come first");
    for (size_t i : {size_t(2), count - 1})
        FuzzSupport::Check(std::string(args[i].GetString()).compare(0, 6, "file:/") == 0,
                           "a path not passed as an absolute file URL");
    for (size_t i = 3; i + 1 < count; ++i)
        FuzzSupport::Check(fixed.count(args[i].GetString()) == 1, "a path among the options");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string input(reinterpret_cast<const char*>(data), size);
    const size_t split = input.find('\0');
    if (split == std::string::npos)
        return 0;
    // Paths are C strings on the command line: the output ends at a zero.
    const std::string in = input.substr(0, split);
    const std::string out = input.substr(split + 1).c_str();
    FuzzSupport::OutsideAccessWatch watch;
    CAtlArray<CAtlStringA> args;
    for (bool fallback : {false, true})
    {
        CFfmpegEncoder::BuildArguments(CAtlStringA(in.c_str()), CAtlStringA(out.c_str()), fallback, args);
        CheckArguments(args);
    }
    return 0;
}
