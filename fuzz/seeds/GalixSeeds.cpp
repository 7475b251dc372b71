// Seeds of the content add-on harness: download ids and URLs, usage
// events, locales, headers and search requests as the add-on sends them.
#include "SeedCorpus.h"

namespace {

using seeds::Write;

void WriteGalixSeeds()
{
    Write("fuzz_galixroutes", "usage.txt",
          "3\n{\"params\":[[1,\"s\",\"a\"],[2,\"i\",4],[3,\"[s\",[\"x\",\"y\"]],[4,\"[i\",[1,2]],[5,\"?\",0]]}");
    Write("fuzz_galixroutes", "locale.txt", "1\n{\"locale\":\"fr-FR\"}");
    Write("fuzz_galixroutes", "proxy.txt",
          "http://example.org/pic.png?v=2\n{\"url\":\"http://example.org/a\",\"headers\":{\"Accept\":\"text/html\","
          "\"N\":5,\"\":\"x\"},\"returnData\":\"true\"}");
    Write("fuzz_galixroutes", "search.txt",
          "7\n{\"searchTerms\":\"  red   apple\\tpie \",\"parentURI\":\"\",\"mustMatchAllSearchTerms\":false,"
          "\"contentAreas\":[{\"name\":\"My Content\",\"writeable\":true,\"xmlPath\":\"/a/imsmanifest.xml\"}]}");
    Write("fuzz_galixroutes", "titles.txt",
          "x\n{\"titles\":[{\"locale\":\"en\",\"text\":\" Leaf \"},{\"locale\":\"zh-TW\",\"text\":\"\"}]}");
}

const seeds::SeedWriter registration(&WriteGalixSeeds);

} // namespace
