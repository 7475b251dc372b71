// Seeds of the script service harness: scripts a movie might send.
#include "SeedCorpus.h"

namespace {

using seeds::Write;

// Stores short scripts that move between pages, read and change them, fail to parse, or never
// finish by themselves.
void WriteScriptServiceSeeds()
{
    Write("fuzz_scriptservice", "pages.js", "nextPage(); previousPage(); firstPage(); lastPage();");
    // The literal is split after \x9F because a hex escape takes in every hex digit that follows,
    // and e is one.
    Write("fuzz_scriptservice", "names.js", "var id = getPageId();\nsetPageName('Gr\xC3\xBC\xC3\x9F" "e ' + id);\n"
                                            "displayPage(id); alert(getPageName());");
    Write("fuzz_scriptservice", "changes.js", "insertPage(); clearPage(); deletePage();");
    Write("fuzz_scriptservice", "error.js", "var a = 1;\r\nvar b = ;\n");
    Write("fuzz_scriptservice", "loop.js", "for (;;) { alert('again'); }");
    // Without a base case the calls nest until the engine stops them.
    Write("fuzz_scriptservice", "deep.js", "function f(n) { return f(n + 1); }\nf(0);");
}

const seeds::SeedWriter registration(&WriteScriptServiceSeeds);

} // namespace
