/*
 * Checks a factory that lives in static state and so outlasts a single test. It is null until it
 * is created, further create calls return the same object, and CleanUp takes it back to null.
 * Tests that need a known starting state therefore call CleanUp first.
 */
#include <gtest/gtest.h>

#include "DisguiseFactory.h"

TEST(DisguiseFactory, ExistsOnlyOnceCreatedAndStaysTheSame)
{
    CDisguiseFactory::CleanUp();
    EXPECT_EQ(CDisguiseFactory::GetDisguiseFactory(), nullptr);
    CDisguiseFactory* made = CDisguiseFactory::CreateDisguiseFactory();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(CDisguiseFactory::CreateDisguiseFactory(), made);
    EXPECT_EQ(CDisguiseFactory::GetDisguiseFactory(), made);
    EXPECT_EQ(CDisguiseFactory::GetDisguiseFactory(), made);
    CDisguiseFactory::CleanUp();
    EXPECT_EQ(CDisguiseFactory::GetDisguiseFactory(), nullptr);
}

TEST(DisguiseFactory, HandsOutTheColourCycleAndWraps)
{
    // A factory left over from another test could be partway through its colours, so the sequence
    // is checked on a new one.
    CDisguiseFactory::CleanUp();
    CDisguiseFactory* factory = CDisguiseFactory::CreateDisguiseFactory();
    const uint32_t expected[] = {0xFFFF0000, 0xFF0000FF, 0xFFFFFF00, 0xFF00FF00, 0xFF660099,
                                 0xFF6699FF, 0xFFFF6600, 0xFFFF00FF, 0xFF00FFFF, 0xFFFF9999};
    for (uint32_t colour : expected)
        EXPECT_EQ(factory->GetNextColor().GetValue(), colour);
    // The eleventh call comes back to the first of the ten colours.
    EXPECT_EQ(factory->GetNextColor().GetValue(), 0xFFFF0000u);
    CDisguiseFactory::CleanUp();
}

TEST(DisguiseFactory, OffersNoDisguise)
{
    CDisguiseFactory* factory = CDisguiseFactory::CreateDisguiseFactory();
    EXPECT_EQ(factory->GetDisguise(static_cast<IDisguise::eDisguise>(0)), nullptr);
    EXPECT_EQ(factory->GetDefaultDisguise(), nullptr);
    EXPECT_EQ(factory->GetRandomDisguise(), nullptr);
}
