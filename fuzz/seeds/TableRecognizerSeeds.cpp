// Seeds of the table recognizer harness: hand-drawn grids as its strokes,
// one a line, each point "x,y".
#include "SeedCorpus.h"

#include <string>

namespace {

using seeds::Write;

void WriteTableRecognizerSeeds()
{
    // Two rows of two cells, each line one stroke.
    Write("fuzz_tablerecognizer", "grid.txt",
          "0,0 100,1 200,0\n0,50 200,52\n0,100 200,100\n"
          "0,0 1,100\n100,0 100,100\n200,0 199,100\n");
    // Lines that continue each other, one stopping short, one outside.
    Write("fuzz_tablerecognizer", "joined.txt",
          "0,0 120,0\n115,4 300,4\n0,80 300,80\n0,40 260,40\n"
          "0,0 0,80\n150,0 150,30\n300,0 300,80\n400,10 480,10\n");
    // A rectangle in one stroke and a dot.
    Write("fuzz_tablerecognizer", "rectangle.txt", "10,10 210,10 210,110 10,110 10,10\n50,50 50,50\n");
}

const seeds::SeedWriter registration(&WriteTableRecognizerSeeds);

} // namespace
