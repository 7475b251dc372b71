// Seeds of the media converter's harness: input and output paths of each
// argument list, and names that look like options or other protocols.
#include "SeedCorpus.h"

#include <string>

namespace {

using seeds::Write;

std::string Paths(const std::string& in, const std::string& out) { return in + std::string(1, '\0') + out; }

void WriteMediaConverterSeeds()
{
    Write("fuzz_mediaconverter", "sound.bin", Paths("/tmp/in.wav", "/tmp/out.MP3"));
    Write("fuzz_mediaconverter", "video.bin", Paths("clip.avi", "clip.flv"));
    Write("fuzz_mediaconverter", "general.bin", Paths("a b/in.mov", "dir.mp3/noextension"));
    Write("fuzz_mediaconverter", "options.bin", Paths("-i", "-y"));
    Write("fuzz_mediaconverter", "protocols.bin", Paths("concat:/etc/passwd|x.wav", "pipe:1.flv"));
}

const seeds::SeedWriter registration(&WriteMediaConverterSeeds);

} // namespace
