// Seeds of the pointer tool's harness: command lines as the tools launcher
// writes them, and requests for the table's colours, a colour outside it,
// close and malformed messages.
#include "SeedCorpus.h"

#include "PointerTool.h"

#include <cstring>
#include <string>

namespace {

using seeds::Write;

std::string Message(unsigned char kind, std::initializer_list<int> values)
{
    std::string bytes;
    bytes += static_cast<char>(kind);
    bytes += static_cast<char>(values.size());
    for (int value : values)
        bytes.append(reinterpret_cast<const char*>(&value), 4);
    return bytes;
}

std::string Colour(int slot)
{
    const unsigned int c = clrPointerToolColorArray[slot];
    return Message(0, {int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF)});
}

void WritePointerToolSeeds()
{
    Write("fuzz_pointertool", "launcher.bin", "-r102 -g102 -b255 -x10 -y20 -t1 -n\n");
    Write("fuzz_pointertool", "every-colour.bin",
          "\n" + Colour(1) + Colour(2) + Colour(3) + Colour(4) + Colour(5) + Colour(6) + Colour(7) + Colour(8));
    Write("fuzz_pointertool", "create-hide-show.bin", "-r153 -g0 -b0\n" + Colour(0) + Colour(2) + Colour(2));
    Write("fuzz_pointertool", "outside-and-high-bits.bin", "\n" + Message(0, {1, 2, 3}) + Message(0, {511, 255, 102}));
    Write("fuzz_pointertool", "malformed.bin", "-rx -g\n" + Message(0, {}) + Message(0, {153, 0}) + Message(1, {4}) +
                                                   Message(17, {153, 0, 0}) + Message(1, {}));
}

const seeds::SeedWriter registration(&WritePointerToolSeeds);

} // namespace
