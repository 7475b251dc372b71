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

TEST(EnhancedFlash, TheLibraryVersionIsTheSameBeforeAndAfterInitialize)
{
    // Movies compare the text, so it is exact.
    const CAtlString before = EnhancedFlash::GetFlashLibraryVersion();
    EnhancedFlash::Initialize();
    EXPECT_EQ(CAtlString(L"1.0.1"), before);
    EXPECT_EQ(before, EnhancedFlash::GetFlashLibraryVersion());
}
