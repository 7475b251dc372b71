#include "EnhancedFlash.h"

namespace EnhancedFlash {

namespace {

// The registry that movies register with; the event domains hang off it.
class BridgeController
{
};

BridgeController*& controller()
{
    static BridgeController* instance = nullptr;
    return instance;
}

} // namespace

void Initialize()
{
    if (controller())
        return;
    // Made once and kept until the process ends, as the movies that talk to
    // it may outlive every window.
    static BridgeController instance;
    controller() = &instance;
}

void Shutdown()
{
}

CAtlString GetFlashLibraryVersion()
{
    return CAtlString(L"1.0.1");
}

bool IsInitialized()
{
    return controller() != nullptr;
}

} // namespace EnhancedFlash
