// Seeds of the widget manifest harness: a complete widget manifest, one
// refused for its access level, and a broken one.
#include "SeedCorpus.h"

namespace {

using seeds::Write;

void WriteManifestSeeds()
{
    Write("fuzz_widgetmanifest", "complete.xml",
          "<?xml version=\"1.0\"?>\n<manifest><id>clock</id><version>1.0.0</version><name>Clock</name>"
          "<contact><phone>1</phone><email>a@b</email><address>Street\n1</address></contact>"
          "<authors><author>Ann</author></authors><minimum-version>1.0.0</minimum-version>"
          "<access-level>widget</access-level><content>"
          "<file path=\"index.html\" hash=\"da39a3ee5e6b4b0d3255bfef95601890afd80709\"/>"
          "<file path=\"js\\app.js\" hash=\"a9993e364706816aba3e25717850c26c9cd0d89d\"/></content></manifest>");
    Write("fuzz_widgetmanifest", "addon-level.xml",
          "<manifest><version>2.1.3b</version><minimum-version>1.0.0</minimum-version>"
          "<access-level>addon</access-level><content><file path=\"a\"/></content></manifest>");
    Write("fuzz_widgetmanifest", "broken.xml", "<manifest><version>1.0</version><content><file path=");
}

const seeds::SeedWriter registration(&WriteManifestSeeds);

} // namespace
