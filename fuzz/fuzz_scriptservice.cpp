// A movie's JavaScript as the script service runs it, with the page
// services registered: any text must come back with an answer in bounded
// time, an endless script stopped by the time budget; a failure's line must
// lie within the script, and a page request must reach its service only as
// text. Nothing may be opened.
#include "FuzzSupport.h"

#include "DocumentMutator.h"
#include "PageNavigator.h"
#include "ScriptService.h"
#include "ServiceBroker.h"

#include <chrono>
#include <memory>
#include <string>

namespace {

CPageNavigator* navigator = nullptr;
CDocumentMutator* mutator = nullptr;

// Line breaks as the engine counts them: an upper bound of the last line.
unsigned int LineBreaks(const std::string& script)
{
    unsigned int breaks = 0;
    for (size_t i = 0; i < script.size(); ++i) {
        const char c = script[i];
        if (c == '\n' || c == '\r')
            ++breaks;
        else if (c == '\xE2' && i + 2 < script.size() && script[i + 1] == '\x80' &&
                 (script[i + 2] == '\xA8' || script[i + 2] == '\xA9'))
            ++breaks;
    }
    return breaks;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    FuzzSupport::EnsureApplication();
    static CPageNavigator pages;
    static CDocumentMutator changes;
    navigator = &pages;
    mutator = &changes;
    navigator->addGetPageListener([] { return CAtlString(L"page1.svg"); });
    navigator->addSetPageListener([](PAGE_ID page) { (void)page.GetLength(); });
    mutator->addSetPageNameListener([](CAtlString name) { (void)name.GetLength(); });
    ServiceBroker::GetInstance()->registerComponent(navigator);
    ServiceBroker::GetInstance()->registerComponent(mutator);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzSupport::OutsideAccessWatch watch;
    const std::string script(reinterpret_cast<const char*>(data), size);
    // A fresh global each time: one input's definitions never meet the next.
    CScriptService service;
    FuzzSupport::Check(service.Engine() != nullptr, "no JavaScript engine");
    service.Engine()->SetTimeBudget(std::chrono::milliseconds(50));
    unsigned int line = 0;
    CAtlString error;
    if (!service.RunScript(script.c_str(), nullptr, &line, &error))
        FuzzSupport::Check(line <= LineBreaks(script), "an error line past the script's end");
    return 0;
}
