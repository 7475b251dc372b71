// Seeds of the plug-in stream harness: the URLs a movie asks for, inside
// its folder and trying to leave it.
#include "SeedCorpus.h"

namespace {

using seeds::Write;

void WriteNPStreamsSeeds()
{
    Write("fuzz_npstreams", "relative.txt", "sub/inner.txt");
    Write("fuzz_npstreams", "working.txt", "here.txt");
    Write("fuzz_npstreams", "dotdot.txt", "../outside/secret.txt");
    Write("fuzz_npstreams", "link.txt", "away/secret.txt");
    Write("fuzz_npstreams", "fileurl.txt", "file:///etc/passwd");
    Write("fuzz_npstreams", "encoded.txt", "file://localhost/%2E%2E/outside/secret.txt");
}

const seeds::SeedWriter registration(&WriteNPStreamsSeeds);

} // namespace
