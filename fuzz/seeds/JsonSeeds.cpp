// Seeds of the JSON harness: bodies and results as the add-on API writes
// them, and the lenient forms its parser accepts.
#include "SeedCorpus.h"

#include "json.h"

namespace {

using seeds::Write;

void WriteJsonSeeds()
{
    json::jobject body;
    body["guid"] = "annotation.0123456789ABCDEFGHIJKLMNO";
    body["position"]["x"] = 12.5;
    body["position"]["y"] = -3;
    body["visible"] = true;
    body["tags"].push("a\tb");
    body["tags"].push(json::jobject());
    Write("fuzz_json", "object.txt", body.toString());
    Write("fuzz_json", "escapes.txt", "[\"\\u00e9\\ud83d\\ude00\\b\\f\\/\",'single \\' quote']");
    Write("fuzz_json", "lenient.txt", "{\"a\":1,\"a\":2,\"b\":[1,,2 3],\"c\":yes,\"d\":NaN} tail");
    Write("fuzz_json", "numbers.txt", "[4.0,1e3,12px,3000000000,-Infinity,0x10]");
}

const seeds::SeedWriter registration(&WriteJsonSeeds);

} // namespace
