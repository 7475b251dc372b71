// Seeds of the link dialog's harness: one link of each form the dialog
// reads, and near misses of them.
#include "SeedCorpus.h"

namespace {

void WriteLinkDialogSeeds()
{
    const struct {
        const char* name;
        const char* link;
    } links[] = {
        {"web", "http://example.org/lesson?a=1"},
        {"webcaps", "HTTPS://EXAMPLE.ORG"},
        {"mail", "mailto:teacher@example.org"},
        {"file", "file:///home/teacher/plan.pdf"},
        {"attachment", "file://attachments/plan(1).pdf"},
        {"attachmentshort", "file://attachments"},
        {"page", "page://{8D5C2E0A-1B2C-4D5E-8F90-A1B2C3D4E5F6}"},
        {"first", "firstPage();"},
        {"next", "nextPage(); more"},
        {"capitalpage", "Page://x"},
        {"bare", "example"},
        {"empty", ""},
    };
    for (const auto& seed : links)
        seeds::Write("fuzz_linkdialog", seed.name, seed.link);
}

const seeds::SeedWriter registration(&WriteLinkDialogSeeds);

} // namespace
