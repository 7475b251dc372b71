#include "EnhancedFlash.h"

#include <gtest/gtest.h>

TEST(EnhancedFlash, InitializeMakesTheControllerOnceAndShutdownKeepsIt)
{
    EXPECT_FALSE(EnhancedFlash::IsInitialized());
    EnhancedFlash::Initialize();
    EnhancedFlash::Initialize();
    EXPECT_TRUE(EnhancedFlash::IsInitialized());
    EnhancedFlash::Shutdown();
    EXPECT_TRUE(EnhancedFlash::IsInitialized());
}
