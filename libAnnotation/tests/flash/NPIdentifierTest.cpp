/*
 * Checks how plug-in identifiers are handed out and read back. Asking twice for the same name or
 * integer yields the same identifier, so plug-ins can compare identifiers as pointers, while text
 * read from one is a new copy that the caller must free. The tables behind them are shared by the
 * whole process, so the tests compare identifiers and differences in size, not absolute counts.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "NPBrowserFunctions.h"

TEST(NPIdentifierTest, ANameIsInternedOnceAndItsTextCopiedAnewEachTime)
{
    NPIdentifier first = NPN_GetStringIdentifier("SetVariable");
    ASSERT_NE(nullptr, first);
    // The second lookup passes the same text from another buffer, so equality cannot come from
    // comparing the pointers of the names.
    std::string name("SetVariable");
    EXPECT_EQ(first, NPN_GetStringIdentifier(name.c_str()));
    EXPECT_NE(first, NPN_GetStringIdentifier("setvariable"));
    EXPECT_TRUE(NPN_IdentifierIsString(first));
    // A name answers 0 here, just as the integer identifier 0 does, so the kind has to be asked
    // first with NPN_IdentifierIsString.
    EXPECT_EQ(0, NPN_IntFromIdentifier(first));

    NPUTF8* one = NPN_UTF8FromIdentifier(first);
    NPUTF8* two = NPN_UTF8FromIdentifier(first);
    ASSERT_NE(nullptr, one);
    EXPECT_NE(one, two);
    EXPECT_STREQ("SetVariable", one);
    EXPECT_STREQ("SetVariable", two);
    // The plug-in frees them; the identifier keeps its own.
    NPN_MemFree(one);
    NPN_MemFree(two);
    EXPECT_STREQ("SetVariable", IdentifierName(first));

    // Names are compared by their bytes.
    EXPECT_EQ(NPN_GetStringIdentifier("caf\xC3\xA9"), NPN_GetStringIdentifier("caf\xC3\xA9"));
    EXPECT_NE(NPN_GetStringIdentifier("caf\xC3\xA9"), NPN_GetStringIdentifier("cafe"));
    EXPECT_EQ(nullptr, NPN_GetStringIdentifier(nullptr));
}

TEST(NPIdentifierTest, IntegersHaveIdentifiersOfTheirOwnAndMinusOneAndZeroTheirSlots)
{
    // Taken before the first lookup: 0 and -1 must leave the size of the map as it was, because
    // they are kept outside it.
    const size_t mapped = getIntIdentifierMap().size();
    NPIdentifier zero = NPN_GetIntIdentifier(0);
    NPIdentifier minusOne = NPN_GetIntIdentifier(-1);
    ASSERT_NE(nullptr, zero);
    ASSERT_NE(nullptr, minusOne);
    EXPECT_NE(zero, minusOne);
    EXPECT_EQ(zero, NPN_GetIntIdentifier(0));
    EXPECT_EQ(minusOne, NPN_GetIntIdentifier(-1));
    EXPECT_EQ(mapped, getIntIdentifierMap().size());
    EXPECT_EQ(-1, NPN_IntFromIdentifier(minusOne));
    EXPECT_EQ(0, NPN_IntFromIdentifier(zero));

    NPIdentifier seven = NPN_GetIntIdentifier(7);
    EXPECT_EQ(seven, NPN_GetIntIdentifier(7));
    EXPECT_NE(seven, NPN_GetIntIdentifier(-7));
    EXPECT_EQ(7, NPN_IntFromIdentifier(seven));
    EXPECT_FALSE(NPN_IdentifierIsString(seven));
    EXPECT_EQ(nullptr, NPN_UTF8FromIdentifier(seven));
    EXPECT_EQ(nullptr, IdentifierName(seven));
    // An integer is no name, however it reads.
    EXPECT_NE(seven, NPN_GetStringIdentifier("7"));
}

TEST(NPIdentifierTest, SeveralNamesAtOnceFillTheGivenArray)
{
    const NPUTF8* names[] = {"play", nullptr, "play", "stop"};
    // A null name gives a null identifier in its own place and does not end the run, so "stop"
    // still lands at index 3.
    NPIdentifier identifiers[4] = {};
    NPN_GetStringIdentifiers(names, 4, identifiers);
    EXPECT_EQ(NPN_GetStringIdentifier("play"), identifiers[0]);
    EXPECT_EQ(nullptr, identifiers[1]);
    EXPECT_EQ(identifiers[0], identifiers[2]);
    EXPECT_EQ(NPN_GetStringIdentifier("stop"), identifiers[3]);
    // Without either array nothing is touched.
    NPN_GetStringIdentifiers(nullptr, 4, identifiers);
    NPN_GetStringIdentifiers(names, 4, nullptr);
    EXPECT_EQ(identifiers[0], NPN_GetStringIdentifier("play"));
}
