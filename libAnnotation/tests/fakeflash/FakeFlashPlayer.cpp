// A stand-in Flash player plug-in: it records what the host calls, one line
// a call, appended to the file named by FAKE_FLASH_LOG (which outlives the
// library's unloading).
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "NPAPITypes.h"

#define FAKE_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

void Note(const std::string& line)
{
    const char* path = std::getenv("FAKE_FLASH_LOG");
    if (!path)
        return;
    if (FILE* file = std::fopen(path, "a")) {
        std::fprintf(file, "%s\n", line.c_str());
        std::fclose(file);
    }
}

NPNetscapeFuncs* g_browser = nullptr;

NPError New(NPMIMEType type, NPP, uint16_t mode, int16_t argc, char* argn[], char* argv[], NPSavedData*)
{
    std::string line = std::string("NPP_New ") + (type ? type : "") + " mode=" + std::to_string(mode);
    for (int i = 0; i < argc; ++i)
        line += std::string(" ") + argn[i] + "=" + argv[i];
    Note(line);
    return NPERR_NO_ERROR;
}

NPError Destroy(NPP, NPSavedData**)
{
    Note("NPP_Destroy");
    return NPERR_NO_ERROR;
}

} // namespace

#ifndef FAKE_FLASH_WITHOUT_INITIALIZE
FAKE_EXPORT NPError NP_Initialize(NPNetscapeFuncs* browser, NPPluginFuncs* plugin)
{
    g_browser = browser;
    Note("NP_Initialize browser-size=" + std::to_string(browser->size) + " version=" +
         std::to_string(browser->version) + " plugin-size=" + std::to_string(plugin->size));
#ifdef FAKE_FLASH_FAILS_TO_INITIALIZE
    plugin->destroy = Destroy;
    return NPERR_MODULE_LOAD_FAILED_ERROR;
#else
#ifndef FAKE_FLASH_WITHOUT_NEW
    plugin->newp = New;
#endif
    plugin->destroy = Destroy;
    return NPERR_NO_ERROR;
#endif
}
#endif

FAKE_EXPORT const char* NP_GetMIMEDescription()
{
    return "application/x-shockwave-flash:swf:Shockwave Flash";
}

FAKE_EXPORT NPError NP_Shutdown()
{
    Note("NP_Shutdown");
    return NPERR_NO_ERROR;
}

FAKE_EXPORT void gtk_init(int* argc, char*** argv)
{
    Note(std::string("gtk_init ") + (argc ? "args" : "null") + (argv ? " args" : " null"));
}
