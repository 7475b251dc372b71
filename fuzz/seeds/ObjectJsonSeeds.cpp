// Seeds of the object-description harness: the creation descriptions that
// the add routes take, one per kind, and values that try to leave their
// attribute.
#include "SeedCorpus.h"

namespace {

using seeds::Write;

void WriteObjectJsonSeeds()
{
    Write("fuzz_objectjson", "ellipse.json", R"({"type":"ellipse","cx":50,"cy":40,"rx":30,"ry":20})");
    Write("fuzz_objectjson", "shape.json", R"({"type":"shape","shapeName":"thought-bubble"})");
    Write("fuzz_objectjson", "path.json", R"({"type":"shape","path":"M0 0 L10 0 L10 10 z"})");
    Write("fuzz_objectjson", "ink.json", R"({"type":"calligraphicInk","points":"0,0 10,10 20,0"})");
    Write("fuzz_objectjson", "line.json", R"({"type":"straightLine","start":{"x":1,"y":2},"end":{"x":3,"y":4}})");
    Write("fuzz_objectjson", "curve.json",
          R"({"type":"curvedLine","start":{"x":0,"y":0},"rx":5,"ry":5,"largeArc":true,"sweep":false,"end":{"x":9,"y":0}})");
    Write("fuzz_objectjson", "text.json", R"({"type":"text","text":"caf\u00e9","color":"#FF8000"})");
    Write("fuzz_objectjson", "xml.json", R"({"xml":"<ellipse cx=\"5\" cy=\"5\" rx=\"2\" ry=\"3\"/>"})");
    Write("fuzz_objectjson", "breakout.json",
          R"({"type":"ellipse","cx":"1\" rx=\"9\"/><image xlink:href=\"/etc/passwd","cy":"&amp;<"})");
}

const seeds::SeedWriter registration(&WriteObjectJsonSeeds);

} // namespace
