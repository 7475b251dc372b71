#include "EnhancedFlash.h"

#include "libEnhancedFlashController.h"

#include <memory>

namespace EnhancedFlash {

namespace {

std::unique_ptr<ClibEnhancedFlashController>& controller()
{
    static std::unique_ptr<ClibEnhancedFlashController> instance;
    return instance;
}

} // namespace

void Initialize()
{
    if (!controller())
        controller().reset(new ClibEnhancedFlashController());
}

void Shutdown()
{
    controller().reset();
}

CAtlString GetFlashLibraryVersion()
{
    return CAtlString(L"1.0.1");
}

bool IsInitialized()
{
    return controller() != nullptr;
}

int GetUniqueID()
{
    static int next = 0;
    return next++;
}

} // namespace EnhancedFlash
