// Seeds of the plug-in scripting harness: the byte that picks the reader,
// then what a movie or the plug-in would send it.
#include "SeedCorpus.h"

#include <string>

namespace {

using seeds::Write;

void WriteNPScriptingSeeds()
{
    Write("fuzz_npscripting", "points.txt", std::string(1, '\0') + "10,20,30,,40.5,-2");
    Write("fuzz_npscripting", "string.txt", std::string(1, '\1') + "h\xC3\xA9llo \xE2\x82\xAC \xF0\x9F\x98\x80");
    Write("fuzz_npscripting", "name.txt", std::string(1, '\2') + "SetVariable");
    Write("fuzz_npscripting", "property.txt", std::string(1, '\3') + std::string("FSKObj\0<OnPenDown/>", 19));
    Write("fuzz_npscripting", "extension.txt", std::string(1, '\4') + "PNG");
}

const seeds::SeedWriter registration(&WriteNPScriptingSeeds);

} // namespace
