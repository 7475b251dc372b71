/*
 * Checks the translation between names and numbers that EnumStringHelper keeps in tables. Its
 * static wrappers read whichever instance the global pEnumStringHelper_G points at, so the fixture
 * installs its own helper before a test and puts the old pointer back afterwards. Case tables run
 * wrappers of both directions, and a loop shows that the hatch table is reversible. Two tests
 * without the fixture build a table by hand and watch a server install and withdraw its own
 * instance.
 */
#include "EnumStringHelper.h"

#include "APIServer.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

class EnumStringHelperTest : public ::testing::Test
{
protected:
    // The wrappers take no instance, so the global is the only way to hand them these tables. The
    // old pointer has to be kept, or a later test would read a helper that no longer exists.
    void SetUp() override
    {
        m_previous = pEnumStringHelper_G;
        pEnumStringHelper_G = &m_helper;
    }
    void TearDown() override { pEnumStringHelper_G = m_previous; }

    EnumStringHelper m_helper;
    EnumStringHelper* m_previous = nullptr;
};

// Plain function pointers are enough because the wrappers are static. They let one array mix rows
// from different tables.
typedef bool (*NameToValue)(const std::string&, int&);
typedef std::string (*ValueToName)(int);

struct NameCase
{
    NameToValue lookup;
    const char* name;
    bool found;
    // Compared only when found is true; the 0 in the other rows is a filler.
    int value;
};

TEST_F(EnumStringHelperTest, NamesGiveTheirValuesExactly)
{
    const NameCase cases[] = {
        {&EnumStringHelper::getLockTypeForString, "Lock In Place", true, 30},
        {&EnumStringHelper::getLockTypeForString, "lock in place", false, 0},
        {&EnumStringHelper::getLockTypeForString, " Lock In Place", false, 0},
        {&EnumStringHelper::getHandWritingLanguageForString, "en_US", true, 1033},
        {&EnumStringHelper::getHandWritingLanguageForString, "kk_KZ", true, 63},
        {&EnumStringHelper::getLineCapForString, "arrawanchor", true, 20},
        {&EnumStringHelper::getLineCapForString, "arrowanchor", false, 0},
        // One name, two tables, two values.
        {&EnumStringHelper::getDashStyleForString, "custom", true, 5},
        {&EnumStringHelper::getLineCapForString, "custom", true, 255},
        {&EnumStringHelper::getHatchStyleForString, "05percent", true, 6},
        {&EnumStringHelper::getHatchStyleForString, "soliddiamond", true, 52},
        {&EnumStringHelper::getAnimationRepeatForString, "Until the object is clicked", true, -2},
        {&EnumStringHelper::getAnimationSpeedForString, "Slow", true, 2},
        {&EnumStringHelper::getAnimationOccursForString, "When the page is entered", true, 1},
        {&EnumStringHelper::getWrapModeForString, "clamp", true, 4},
        {&EnumStringHelper::getLinearGradientModeForString, "backwarddiagonal", true, 3},
        {&EnumStringHelper::getWrapModeForString, "", false, 0},
    };
    for (const NameCase& c : cases) {
        // No row expects -77, so a failed lookup that still wrote to its output would show. For
        // "lock in place" the wrapper must return false and leave -77 standing, which is what the
        // second check asks for.
        int value = -77;
        EXPECT_EQ(c.found, c.lookup(c.name, value)) << c.name;
        EXPECT_EQ(c.found ? c.value : -77, value) << c.name;
    }
}

struct ValueCase
{
    ValueToName lookup;
    int value;
    const char* name;
};

// Several names may share a value, and then the name that sorts first is given back. 1033 belongs
// to "en_US" in the test above, yet it comes back as "en", which is a prefix of it and so sorts
// before it. A value without a name gives "undefined".
TEST_F(EnumStringHelperTest, ValuesGiveTheFirstNameInByteOrder)
{
    const ValueCase cases[] = {
        {&EnumStringHelper::getStringForLockType, 30, "Lock In Place"},
        {&EnumStringHelper::getStringForLockType, 6, "undefined"},
        {&EnumStringHelper::getStringForAnimationRepeat, -2, "Until the object is clicked"},
        {&EnumStringHelper::getStringForAnimationRepeat, 3, "undefined"},
        {&EnumStringHelper::getStringForHandWritingLanguage, 1033, "en"},
        {&EnumStringHelper::getStringForHandWritingLanguage, 1036, "fr"},
        {&EnumStringHelper::getStringForHandWritingLanguage, 3082, "es"},
        {&EnumStringHelper::getStringForHandWritingLanguage, 1031, "de"},
        {&EnumStringHelper::getStringForHandWritingLanguage, 13, "he_IL"},
        {&EnumStringHelper::getStringForLineCap, 240, "anchormask"},
        {&EnumStringHelper::getStringForLineCap, 20, "arrawanchor"},
        {&EnumStringHelper::getStringForHatchStyle, 0, "horizontal"},
        {&EnumStringHelper::getStringForHatchStyle, 53, "total"},
        {&EnumStringHelper::getStringForHatchStyle, 54, "undefined"},
        {&EnumStringHelper::getStringForDashStyle, 5, "custom"},
        {&EnumStringHelper::getStringForAnimationSpeed, 0, "Fast"},
        {&EnumStringHelper::getStringForAnimationOccurs, 0, "When the object is clicked"},
        {&EnumStringHelper::getStringForAnimationOccurs, -1, "undefined"},
    };
    for (const ValueCase& c : cases)
        EXPECT_EQ(c.name, c.lookup(c.value)) << c.value;
}

// Every hatch name maps back to the position it was given.
TEST_F(EnumStringHelperTest, HatchStylesRoundTrip)
{
    // 0 to 53 is the whole range of named styles, as 54 is "undefined" in the cases above. Because
    // a table keeps the first value given for a name, a name used for two styles would come back
    // as the earlier number and fail here.
    for (int value = 0; value <= 53; ++value) {
        const std::string name = EnumStringHelper::getStringForHatchStyle(value);
        // Stops the test at a gap, as looking up "undefined" afterwards would say nothing about
        // the table.
        ASSERT_NE("undefined", name) << value;
        int back = -1;
        ASSERT_TRUE(EnumStringHelper::getHatchStyleForString(name, back));
        EXPECT_EQ(value, back) << name;
    }
}

TEST(EnumStringHelperBuild, TablesAreBuiltOnlyThroughACurrentTableAndKeepTheFirstValue)
{
    EnumStringHelper helper;
    int value = 0;
    // No table has been opened yet, so this entry must be dropped. The lookup that follows shows
    // that it did not land under an empty table name either.
    helper.addEnum(7, "stray");
    EXPECT_FALSE(helper.enumForString("", "stray", value));
    helper.initForMap("extraMap");
    helper.addEnum(1, "one");
    // The name is already taken, so 1 stays and 2 is ignored.
    helper.addEnum(2, "one");
    helper.endInit();
    // After endInit there is no current table again, so "three" must not slip into the one just
    // closed.
    helper.addEnum(3, "three");
    EXPECT_TRUE(helper.enumForString("extraMap", "one", value));
    EXPECT_EQ(1, value);
    EXPECT_FALSE(helper.enumForString("extraMap", "three", value));
    // An unknown table is answered like an unknown entry: "undefined" in one direction, false in
    // the other.
    EXPECT_EQ("undefined", helper.stringForEnum("noSuchMap", 0));
    EXPECT_FALSE(helper.enumForString("noSuchMap", "solid", value));
}

// The server publishes its tables while it lives; without them the
// wrappers answer as for an unknown name.
TEST(EnumStringHelperServer, TheServerPublishesItsTablesWhileItLives)
{
    EnumStringHelper* const previous = pEnumStringHelper_G;
    // Starting from null proves that the pointer found below was set by the server's constructor.
    pEnumStringHelper_G = nullptr;
    {
        const boost::shared_ptr<CAPIServer> server(new CAPIServer(0));
        ASSERT_NE(nullptr, pEnumStringHelper_G);
        int value = 0;
        EXPECT_TRUE(EnumStringHelper::getDashStyleForString("dashdot", value));
        EXPECT_EQ(3, value);
    }
    // The server went away with the block and took its pointer back, so the wrappers cannot reach
    // freed tables.
    EXPECT_EQ(nullptr, pEnumStringHelper_G);
    int value = 9;
    EXPECT_FALSE(EnumStringHelper::getDashStyleForString("dashdot", value));
    // The output keeps its 9, the same rule as for a name that is not in the table.
    EXPECT_EQ(9, value);
    EXPECT_EQ("undefined", EnumStringHelper::getStringForDashStyle(3));
    pEnumStringHelper_G = previous;
}

} // namespace
