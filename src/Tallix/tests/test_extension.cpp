/*
 * Tests Extension: splitting an argument string, filling placeholders into the pieces, storing,
 * listing and deleting extensions as preferences, and the Collection that holds them. The argument
 * and collection tests work on objects in memory, while those that touch preferences run on the
 * ExtensionTest fixture. The preference methods report 0 on success and 1 when nothing is found.
 */
#include "extension.h"

#include "../../../platform/tests/SettingsSandbox.h"

#include "Preference.h"
#include "TallixTestText.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

using namespace Tallix;

namespace {

using TallixTest::Utf8;

// Overload for whole lists that converts each entry with the single-string version, so one
// comparison covers both the count and the contents.
std::vector<std::string> Utf8(const std::vector<StringBuffer>& list)
{
    std::vector<std::string> out;
    for (const StringBuffer& s : list)
        out.push_back(Utf8(s));
    return out;
}

typedef std::vector<std::string> Strings;

// The first five parameters have the same type, so the compiler does not notice a swapped pair.
// Keep to type, name, metadata, path, args.
Extension Make(const char* type, const char* name, const char* metadata, const char* path, const char* args,
               bool enabled)
{
    Extension e;
    e.Type = StringBuffer(type);
    e.Name = StringBuffer(name);
    e.MetadataXml = StringBuffer(metadata);
    e.AppPath = StringBuffer(path);
    e.Args = StringBuffer(args);
    e.Enabled = enabled;
    return e;
}

// Starts from an empty vector because SplitArguments appends to what it is given.
Strings Split(const char* text)
{
    std::vector<StringBuffer> arguments;
    Extension::SplitArguments(StringBuffer(text), arguments);
    return Utf8(arguments);
}

class ExtensionTest : public ::testing::Test
{
protected:
    // googletest builds a new fixture object for each test, so every test gets its own sandbox.
    SettingsSandbox sandbox;
};

} // namespace

TEST(ExtensionArguments, SplitsQuotesAndEscapes)
{
    // Quotes vanish and may sit inside a word, so pre"fix"post is one argument. A backslash is
    // dropped before a quote or another backslash but kept before n. In the mixed case the single
    // quote inside the double quotes also opens, and it keeps the space before c from splitting.
    // Empty quotes or a lone backslash give one empty argument; empty text gives none.
    struct Case {
        const char* text;
        Strings expected;
    } cases[] = {
        {"a 'b c' \"d\"", {"a", "b c", "d"}},
        {"x \"\" y", {"x", "", "y"}},
        {"a\\\\b", {"a\\b"}},
        {"  lead\t\ttrail  ", {"lead", "trail"}},
        {"\"say \\\"hi\\\"\"", {"say \"hi\""}},
        {"'it\\'s'", {"it's"}},
        {"\\n", {"\\n"}},
        {"\"a 'b\" c'", {"a b c"}},
        {"ab\\", {"ab"}},
        {"\\", {""}},
        {"pre\"fix\"post", {"prefixpost"}},
        {"", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, Split(c.text)) << c.text;

    std::vector<StringBuffer> arguments{StringBuffer("kept")};
    // A null text adds nothing, and entries already in the vector stay.
    Extension::SplitArguments(nullptr, arguments);
    Extension::SplitArguments(StringBuffer("more"), arguments);
    EXPECT_EQ((Strings{"kept", "more"}), Utf8(arguments));
}

TEST(ExtensionArguments, ReplacesPlaceholdersInsideEachArgument)
{
    Extension e = Make("ReportsMenu", "abc", "m.xml", "/bin/tool", "--id %GUID% --meta=%METADATAXML% X-User", true);
    // A header is replaced where its bare name stands in the arguments, without percent signs.
    Header::Collection headers;
    headers[U16(u"X-User")] = StringBuffer("alice");
    EXPECT_EQ((Strings{"--id", "abc", "--meta=m.xml", "alice"}), Utf8(e.ReplaceArguments(headers)));

    // Outside values land in one argument whatever they hold.
    headers[U16(u"X-User")] = StringBuffer("a b\" ; rm -rf / 'c");
    e.Name = StringBuffer("n m");
    EXPECT_EQ((Strings{"--id", "n m", "--meta=m.xml", "a b\" ; rm -rf / 'c"}), Utf8(e.ReplaceArguments(headers)));
}

TEST(ExtensionArguments, ReplacementsApplyInOrderAndCaseSensitively)
{
    // The name is itself a placeholder: %GUID% becomes %METADATAXML%, which then becomes meta.
    // This works only while the name is filled in first.
    Extension e = Make("ReportsMenu", "%METADATAXML%", "meta", "/bin/tool", "%GUID% %guid% Host", true);
    Header::Collection headers;
    headers[U16(u"Host")] = StringBuffer("example");
    headers[U16(u"Empty")] = StringBuffer("");
    EXPECT_EQ((Strings{"meta", "%guid%", "example"}), Utf8(e.ReplaceArguments(headers)));
}

TEST_F(ExtensionTest, StoredExtensionsAreListedWhenComplete)
{
    const char* type = "ReportsMenu";
    // All five are stored without error, but listing leaves out those lacking a path or metadata
    // and those of another type. Two remain, and a disabled extension is still listed.
    ASSERT_EQ(0, Make(type, "MyTool", "<m/>", "/opt/tool", "-x %GUID%", true).SetPreferences());
    ASSERT_EQ(0, Make(type, "NoPath", "<m/>", "", "", true).SetPreferences());
    ASSERT_EQ(0, Make(type, "NoMeta", "", "/opt/other", "", true).SetPreferences());
    ASSERT_EQ(0, Make(type, "Second", "<n/>", "/opt/second", "", false).SetPreferences());
    ASSERT_EQ(0, Make("ExportDataMenu", "Elsewhere", "<m/>", "/opt/x", "", true).SetPreferences());

    Extension::Collection collection;
    EXPECT_EQ(0, Extension::GetExtensions(U16(u"ReportsMenu"), collection));
    ASSERT_EQ(2, collection.Count);
    // IndexOf ignores case. Looking up the index avoids relying on the order of the listing.
    const int mine = collection.IndexOf(U16(u"mytool"));
    ASSERT_GE(mine, 0);
    EXPECT_EQ("ReportsMenu", Utf8(collection[mine].Type));
    EXPECT_EQ("<m/>", Utf8(collection[mine].MetadataXml));
    EXPECT_EQ("/opt/tool", Utf8(collection[mine].AppPath));
    EXPECT_EQ("-x %GUID%", Utf8(collection[mine].Args));
    EXPECT_TRUE(collection[mine].Enabled);
    EXPECT_FALSE(collection[collection.IndexOf(U16(u"SECOND"))].Enabled);
    EXPECT_EQ(-1, collection.IndexOf(U16(u"NoPath")));

    Extension missing;
    EXPECT_EQ(1, missing.GetPreferences(U16(u"ReportsMenu"), U16(u"Absent")));
    // The requested name is set even though the lookup failed.
    EXPECT_EQ("Absent", Utf8(missing.Name));

    Extension::Collection none;
    EXPECT_EQ(1, Extension::GetExtensions(U16(u"ImportResultsMenu"), none));
    EXPECT_EQ(0, none.Count);
}

TEST_F(ExtensionTest, DeleteRemovesTheWholeKey)
{
    const Extension e = Make("ImportStudentsMenu", "Gone", "<m/>", "/opt/gone", "", true);
    ASSERT_EQ(0, e.SetPreferences());
    // Puts a value one level below the extension's own key, so that deleting only that key's
    // direct values would not be enough.
    WritePreferenceString(PREFERENCE_SCOPE_SYSTEM, L"Software\\Orvel Technologies\\Tallix\\ImportStudentsMenu\\Gone\\Sub",
                          L"Extra", L"1");
    Extension::Collection before;
    ASSERT_EQ(0, Extension::GetExtensions(U16(u"ImportStudentsMenu"), before));

    EXPECT_EQ(0, e.DeletePreferences());
    Extension::Collection after;
    EXPECT_EQ(1, Extension::GetExtensions(U16(u"ImportStudentsMenu"), after));
    // Starts at 0, so the 2 checked below must come from the call.
    unsigned long status = 0;
    GetPreferenceString(PREFERENCE_SCOPE_SYSTEM, L"Software\\Orvel Technologies\\Tallix\\ImportStudentsMenu\\Gone\\Sub",
                        L"Extra", L"", &status);
    EXPECT_EQ(2u, status);
}

TEST(ExtensionCollection, IndexingRemovalAndCopies)
{
    Extension::Collection collection;
    EXPECT_EQ(0, collection.Add(Make("t", "One", "", "", "", false)));
    EXPECT_EQ(1, collection.Add(Make("t", "Two", "", "", "", false)));
    EXPECT_EQ(2, collection.Add(Make("t", "Three", "", "", "", false)));

    // Taken before the removal, the copy must keep all three entries while the original shrinks to
    // two.
    Extension::Collection copy(collection);
    collection.RemoveAt(0);
    ASSERT_EQ(2, collection.Count);
    EXPECT_EQ("Two", Utf8(collection[0].Name));
    EXPECT_EQ(1, collection.IndexOf(U16(u"three")));
    EXPECT_EQ(3, copy.Count);
    EXPECT_EQ("One", Utf8(copy[0].Name));

    // Covers a negative index, the index equal to the count, and one far beyond. The exact
    // exception text is part of the expectation.
    for (int bad : {-1, 2, 100}) {
        try {
            collection[bad];
            ADD_FAILURE() << "no exception for " << bad;
        } catch (const std::out_of_range& e) {
            EXPECT_STREQ("vector::_M_range_check", e.what());
        }
    }
    // Unlike indexing, removal at an index out of range is silently ignored.
    collection.RemoveAt(5);
    EXPECT_EQ(2, collection.Count);
    copy = collection;
    EXPECT_EQ(2, copy.Count);
    EXPECT_EQ(-1, copy.IndexOf(U16(u"One")));
}
