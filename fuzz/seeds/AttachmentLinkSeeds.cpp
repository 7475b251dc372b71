// Seeds of the attachments tab's harness: link files as documents hold
// them, and near misses.
#include "SeedCorpus.h"

namespace {

void WriteAttachmentLinkSeeds()
{
    const struct {
        const char* name;
        const char* text;
    } files[] = {
        {"internetshortcut", "[InternetShortcut]\r\nURL=http://example.org/lesson\r\n"},
        {"twourls", "[InternetShortcut]\nURL=http://a.example/\nURL=https://b.example/\n"},
        {"option", "URL=--help\n"},
        {"mail", "URL=mailto:teacher@example.org"},
        {"script", "URL=javascript:alert(1)"},
        {"path", "/usr/bin/env\n"},
        {"desktop", "/usr/share/applications/x.desktop\n"},
        {"backslashes", "URL=http:\\\\example.org\\\\a\\\\\n"},
        {"empty", ""},
    };
    for (const auto& seed : files)
        seeds::Write("fuzz_attachmentlinks", seed.name, seed.text);
}

// Constructing this object at static initialisation hands over the writer's address; no direct
// call is made here.
const seeds::SeedWriter registration(&WriteAttachmentLinkSeeds);

} // namespace
