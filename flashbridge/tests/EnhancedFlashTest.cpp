#include "EnhancedFlash.h"

#include <gtest/gtest.h>

TEST(EnhancedFlash, InitializeMakesTheControllerOnceAndShutdownEndsIt)
{
    EXPECT_FALSE(EnhancedFlash::IsInitialized());
    EnhancedFlash::Initialize();
    EnhancedFlash::Initialize();
    EXPECT_TRUE(EnhancedFlash::IsInitialized());
    // At program exit the bridge goes before the unordered end of the
    // process-wide objects.
    EnhancedFlash::Shutdown();
    EXPECT_FALSE(EnhancedFlash::IsInitialized());
    EnhancedFlash::Shutdown();
    EXPECT_FALSE(EnhancedFlash::IsInitialized());
}

TEST(EnhancedFlash, TheLibraryVersionIsTheSameBeforeAndAfterInitialize)
{
    // Movies compare the text, so it is exact.
    const CAtlString before = EnhancedFlash::GetFlashLibraryVersion();
    EnhancedFlash::Initialize();
    EXPECT_EQ(CAtlString(L"1.0.1"), before);
    EXPECT_EQ(before, EnhancedFlash::GetFlashLibraryVersion());
}
