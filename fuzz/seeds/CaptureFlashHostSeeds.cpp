// Seeds of the capture tool's Flash player host: URLs a movie asks for
// (first byte even) and commands it sends (first byte odd, command and
// argument split by a zero byte).
#include "SeedCorpus.h"

#include <string>

namespace {

using seeds::Write;

void WriteFlashHostSeeds()
{
    const std::string nul(1, '\0');
    const std::pair<const char*, std::string> inputs[] = {
        {"url-relative", "0data.xml"},
        {"url-sub", "0sub/inner.txt"},
        {"url-up", "0../secret.txt"},
        {"url-absolute", "0/etc/passwd"},
        {"url-link", "0link.txt"},
        {"url-folder", "0sub"},
        {"url-javascript-case", "0JavaScript:window.location"},
        {"command-initialized", "1FlashInitialized" + nul +
                                    "<movie vendor=\"Acme\" contentid=\"c-1\" inkvossilydedicated=\"true\"/>"},
        {"command-trace", "1trace" + nul + "hello"},
        {"command-register", "1register" + nul + "PersistenceDispatch"},
    };
    for (const auto& input : inputs)
        Write("fuzz_captureflashhost", input.first, input.second);
}

const seeds::SeedWriter flashHost(WriteFlashHostSeeds);

} // namespace
