/*
 * Writes UTF-16 string files into a sandbox of language folders, loads them by language id and
 * compares lookups in both directions. Most tests go through the fixture: Load writes a German
 * file and starts a new manager on it, and Translate asks that manager. The factory test instead
 * uses the manager that the factory shares across the process, which the fixture frees after each
 * test. The tests at the end call static helpers and need no files.
 */
#include "LanguageTestSupport.h"
#include "ResourceManagerFactory.h"
#include "ResourceManagerLinux.h"

#include <gtest/gtest.h>

#include <QDate>
#include <QLocale>

#include <memory>
#include <vector>

namespace
{

// Turns the result into a QString, so that comparisons with the expected literals have the same
// type on both sides.
QString Q(const CAtlString& text)
{
    return text;
}

class ResourceManagerTest : public ::testing::Test
{
protected:
    // The factory's manager outlives any one test. Without this, strings loaded here would answer
    // lookups in the next test.
    ~ResourceManagerTest() override { CResourceManagerFactory::FreeResourceManager(); }

    // Loads German strings of the given text for product "Folioset" into a
    // fresh owner->
    void Load(const QString& text, Utf16Form form = Utf16Form::LittleEndianMark)
    {
        // The folder and the id must agree: 1031 is German, which the manager looks for in de_DE.
        EXPECT_TRUE(sandbox.WriteStrings(QStringLiteral("de_DE"), QStringLiteral("Folioset"), text, form));
        // A new manager on each call, so strings from an earlier Load cannot answer for a file
        // that failed to load.
        owner.reset(new CResourceManagerLinux());
        EXPECT_TRUE(owner->Initialize(1031, Folder(), L"Folioset"));
    }
    COrvelDirectoryPath Folder() const { return COrvelDirectoryPath(CAtlString(sandbox.LanguagesDir())); }
    QString Translate(const QString& text) { return Q(owner->GetTranslatedString(CAtlString(text), nullptr)); }

    LanguageSandbox sandbox;
    // Present from the start, so that tests which write their own files can call Initialize
    // without Load. Declared after the sandbox, it is destroyed before the sandbox is.
    std::unique_ptr<CResourceManagerLinux> owner{new CResourceManagerLinux()};
};

} // namespace

TEST_F(ResourceManagerTest, LooksUpBothWaysInEitherByteOrder)
{
    for (Utf16Form form : {Utf16Form::LittleEndianMark, Utf16Form::BigEndianMark})
    {
        // The two entries differ in the spaces around the equals sign and in their line ends, and
        // both must load.
        Load(QStringLiteral("\"Open\" = \"\u00d6ffnen\";\r\n\"Close\"=\"Schlie\u00dfen\";\n"), form);
        EXPECT_EQ(QStringLiteral("\u00d6ffnen"), Translate(QStringLiteral("Open")));
        EXPECT_EQ(QStringLiteral("Schlie\u00dfen"), Q(owner->GetTranslatedString("Close", nullptr)));
        EXPECT_EQ(QStringLiteral("Open"), Q(owner->GetUnTranslatedString(L"\u00d6ffnen")));
        // A text without an entry comes back unchanged, in this direction and in the reverse one.
        EXPECT_EQ(QStringLiteral("Missing"), Translate(QStringLiteral("Missing")));
        EXPECT_EQ(QStringLiteral("Missing"), Q(owner->GetUnTranslatedString(L"Missing")));
        EXPECT_EQ(1031u, owner->getLanguage());
    }
}

TEST_F(ResourceManagerTest, FirstUnitIsAlwaysSkipped)
{
    // The first UTF-16 unit is dropped even when it is no byte order mark. Here that is the O, so
    // the first key is stored as "pen" and asking for "Open" finds nothing.
    Load(QStringLiteral("Open = Auf; Close = Zu"), Utf16Form::NoMark);
    EXPECT_EQ(QStringLiteral("Auf"), Translate(QStringLiteral("pen")));
    EXPECT_EQ(QStringLiteral("Open"), Translate(QStringLiteral("Open")));
    EXPECT_EQ(QStringLiteral("Zu"), Translate(QStringLiteral("Close")));
}

TEST_F(ResourceManagerTest, TokenRules)
{
    const QString text = QStringLiteral(
        "\"Say \\\"hi\\\"\" = \"\\u0041\\u00e4\\\\\\n\\t\";\n"
        "key/*x*/word = value; // a line comment \"not\" = \"read\"\n"
        "/* block\n comment */ \"two words\" = \"zwei W\u00f6rter\";\n"
        "un\"quoted part\"joined = yes;\n"
        "=;;  \t\"\" \"empty-before\" = joined-value\n"
        "\"ref\" = \"\\u0x41\";\n"
        "\"&lt;b&gt;Bold&lt;/b&gt;\" = \"<b>Fett</b>\";\n"
        "\"&quot;q&quot; &amp;\" = \"Zitat\";\n");
    Load(text);
    // The value decodes to A, a-umlaut, one backslash, a line feed and a tab.
    EXPECT_EQ(QStringLiteral("A\u00e4\\\n\t"), Translate(QStringLiteral("Say \"hi\"")));
    // A block comment inside a bare word vanishes without ending it, so "key" and "word" join.
    EXPECT_EQ(QStringLiteral("value"), Translate(QStringLiteral("keyword")));
    // The pair stands behind a line comment and is never stored, so the request returns itself and
    // not "read".
    EXPECT_EQ(QStringLiteral("not"), Translate(QStringLiteral("not")));
    EXPECT_EQ(QStringLiteral("zwei W\u00f6rter"), Translate(QStringLiteral("two words")));
    // Quotes in the middle of a word do not split it: the three pieces form one key, with the
    // space kept.
    EXPECT_EQ(QStringLiteral("yes"), Translate(QStringLiteral("unquoted partjoined")));
    // An empty quoted token ends nothing: it joins the token after it.
    EXPECT_EQ(QStringLiteral("joined-value"), Translate(QStringLiteral("empty-before")));
    // \u reads only the hexadecimal digits among its four places.
    EXPECT_EQ(QStringLiteral("A"), Translate(QStringLiteral("ref")));
    // Source texts are stored with entities replaced; requests may use either.
    EXPECT_EQ(QStringLiteral("<b>Fett</b>"), Translate(QStringLiteral("<b>Bold</b>")));
    EXPECT_EQ(QStringLiteral("<b>Fett</b>"), Translate(QStringLiteral("&lt;b&gt;Bold&lt;/b&gt;")));
    // The &quot; entities of the stored key became quotes, but &amp; stayed as written, so the
    // request must carry it in that form.
    EXPECT_EQ(QStringLiteral("Zitat"), Translate(QStringLiteral("\"q\" &amp;")));
    // The reverse lookup returns the source text as stored, with its entities already replaced.
    EXPECT_EQ(QStringLiteral("<b>Bold</b>"), Q(owner->GetUnTranslatedString(L"<b>Fett</b>")));
}

TEST_F(ResourceManagerTest, EndOfData)
{
    // The end of the data closes the last pair just as a semicolon would.
    Load(QStringLiteral("\"a\" = \"b\"; \"c\" = \"d\""));
    EXPECT_EQ(QStringLiteral("d"), Translate(QStringLiteral("c")));

    // A key without a value makes no entry and does not harm the pair before it.
    Load(QStringLiteral("\"a\" = \"b\"; \"dangling\""));
    EXPECT_EQ(QStringLiteral("b"), Translate(QStringLiteral("a")));
    EXPECT_EQ(QStringLiteral("dangling"), Translate(QStringLiteral("dangling")));

    // Escapes and comments cut short by the end of the data.
    for (const char* tail : {"\"k\" = \"\\u4", "\"k\" = \"\\", "\"k\" = v /* open", "\"k\" = v /* open *"})
    {
        // The complete pair in front must survive, however the tail is cut.
        Load(QStringLiteral("\"a\" = \"b\"; ") + QString::fromLatin1(tail));
        EXPECT_EQ(QStringLiteral("b"), Translate(QStringLiteral("a"))) << tail;
    }
    Load(QStringLiteral("\"a\" = \"b\"; \"k\" = \"\\u4"));
    // One digit was read before the data ended, so the escape yields the character with code 4.
    EXPECT_EQ(QString(QChar(4)), Translate(QStringLiteral("k")));

    // A trailing odd byte is ignored.
    QByteArray bytes = EncodeUtf16(QStringLiteral("\"x\"=\"y\""), Utf16Form::LittleEndianMark);
    // Half a UTF-16 unit after a whole number of units. The bytes are written directly because
    // Load only writes whole text.
    bytes.append('\x41');
    ASSERT_TRUE(WriteBytes(sandbox.LanguagesDir() + QStringLiteral("/de_DE/Folioset.strings"), bytes));
    ASSERT_TRUE(owner->Initialize(1031, Folder(), L"Folioset"));
    EXPECT_EQ(QStringLiteral("y"), Translate(QStringLiteral("x")));
}

TEST_F(ResourceManagerTest, LongTokensAreCut)
{
    const QString key(12000, QLatin1Char('k'));
    Load(QLatin1Char('"') + key + QStringLiteral("\" = \"long\";"));
    // The stored key is cut to its first 10,239 characters. The request is not cut, so the full
    // key of 12,000 matches nothing and comes back as it is.
    EXPECT_EQ(QStringLiteral("long"), Translate(key.left(10239)));
    EXPECT_EQ(key, Translate(key));
}

TEST_F(ResourceManagerTest, CharactersBeyondTheBasicPlaneSurvive)
{
    Load(QStringLiteral("\"Smile \U0001F600\" = \"L\u00e4cheln \U0001F600\";"));
    // The character takes two units in the UTF-16 file and four bytes in this request, so the
    // narrow text must be read as UTF-8 for the two to match.
    EXPECT_EQ(QStringLiteral("L\u00e4cheln \U0001F600"), Q(owner->GetTranslatedString("Smile \xF0\x9F\x98\x80", nullptr)));
}

TEST_F(ResourceManagerTest, FolderAndFileFailures)
{
    // Folder exists, file missing: true, nothing translated.
    ASSERT_TRUE(QDir().mkpath(sandbox.LanguagesDir() + QStringLiteral("/fr_FR")));
    EXPECT_TRUE(owner->Initialize(1036, Folder(), L"Folioset"));
    EXPECT_EQ(QStringLiteral("Open"), Translate(QStringLiteral("Open")));
    // Empty file.
    ASSERT_TRUE(WriteBytes(sandbox.LanguagesDir() + QStringLiteral("/fr_FR/Folioset.strings"), QByteArray()));
    EXPECT_TRUE(owner->Initialize(1036, Folder(), L"Folioset"));
    // No folder for the language.
    EXPECT_FALSE(owner->Initialize(2057, Folder(), L"Folioset"));
    // An empty base folder fails in the same way as a missing language folder.
    EXPECT_FALSE(owner->Initialize(2057, COrvelDirectoryPath(), L"Folioset"));
    // An unlisted id becomes its hexadecimal code.
    ASSERT_TRUE(sandbox.WriteStrings(QStringLiteral("0000"), QStringLiteral("Folioset"), QStringLiteral("\"a\"=\"null\"")));
    // Id 0 is padded to four digits, which gives the folder name "0000".
    EXPECT_TRUE(owner->Initialize(0, Folder(), L"Folioset"));
    EXPECT_EQ(QStringLiteral("null"), Translate(QStringLiteral("a")));
}

TEST_F(ResourceManagerTest, CodeThatLeavesTheFolderIsNotUsed)
{
    // 0x413 is listed with the code "../Leak".
    ASSERT_TRUE(WriteBytes(sandbox.InstallDir() + QStringLiteral("/Leak/Folioset.strings"),
                           EncodeUtf16(QStringLiteral("\"a\"=\"leaked\""), Utf16Form::LittleEndianMark)));
    // The file at the end of that path exists and is well formed, so the failure is not due to a
    // missing file. The lookup below confirms that nothing was read from it.
    EXPECT_FALSE(owner->Initialize(0x413, Folder(), L"Folioset"));
    EXPECT_EQ(QStringLiteral("a"), Translate(QStringLiteral("a")));
}

TEST_F(ResourceManagerTest, FactoryMergesProductsOfOneLanguage)
{
    // The key "both" is in products A and B with different values, to show which one wins. The
    // French file has only B, so "one" has no French text.
    ASSERT_TRUE(sandbox.WriteStrings(QStringLiteral("de_DE"), QStringLiteral("A"), QStringLiteral("\"one\"=\"eins\"; \"both\"=\"A\"")));
    ASSERT_TRUE(sandbox.WriteStrings(QStringLiteral("de_DE"), QStringLiteral("B"), QStringLiteral("\"two\"=\"zwei\"; \"both\"=\"B\"")));
    ASSERT_TRUE(sandbox.WriteStrings(QStringLiteral("fr_FR"), QStringLiteral("B"), QStringLiteral("\"two\"=\"deux\"")));

    // Before any Initialize the factory already gives a usable manager, which returns each text
    // unchanged.
    IOrvelResourceManager* empty = CResourceManagerFactory::GetResourceManager();
    ASSERT_NE(nullptr, empty);
    EXPECT_EQ(QStringLiteral("one"), Q(empty->GetTranslatedString("one", nullptr)));

    EXPECT_TRUE(CResourceManagerFactory::Initialize(1031, Folder(), L"A"));
    // The same language again adds to the strings of A. Where both products have a key, the later
    // one wins, so "both" gives "B".
    EXPECT_TRUE(CResourceManagerFactory::Initialize(1031, Folder(), L"B"));
    // Fetched anew after Initialize; the test uses no manager pointer from before a later
    // Initialize.
    IOrvelResourceManager* german = CResourceManagerFactory::GetResourceManager();
    EXPECT_EQ(QStringLiteral("eins"), Q(german->GetTranslatedString("one", nullptr)));
    EXPECT_EQ(QStringLiteral("zwei"), Q(german->GetTranslatedString("two", nullptr)));
    EXPECT_EQ(QStringLiteral("B"), Q(german->GetTranslatedString("both", nullptr)));
    // The free function answers from the strings loaded through the factory.
    EXPECT_EQ(QStringLiteral("zwei"), GetTranslatedString("two", nullptr));

    // Another language replaces the strings instead of adding to them: "one" loses its German text
    // and returns itself.
    EXPECT_TRUE(CResourceManagerFactory::Initialize(1036, Folder(), L"B"));
    IOrvelResourceManager* french = CResourceManagerFactory::GetResourceManager();
    EXPECT_EQ(QStringLiteral("one"), Q(french->GetTranslatedString("one", nullptr)));
    EXPECT_EQ(QStringLiteral("deux"), Q(french->GetTranslatedString("two", nullptr)));
}

TEST_F(ResourceManagerTest, TranslatedDate)
{
    // Month and day need no leading zeros. The expected text is built with the same default
    // locale, so the test does not depend on the machine's language.
    EXPECT_EQ(QLocale().toString(QDate(2011, 3, 7), QLocale::LongFormat), Q(owner->GetTranslatedDate("2011-3-7")));
    EXPECT_EQ(QLocale().toString(QDate(2011, 12, 25), QLocale::LongFormat), Q(owner->GetTranslatedDate("2011-12-25")));
    // Wrong separators, wrong order, empty text and month 13 all give an empty string instead of a
    // guessed date.
    for (const char* bad : {"2011/3/7", "7-3-2011", "", "2011-13-1"})
        EXPECT_EQ(QString(), Q(owner->GetTranslatedDate(bad))) << bad;
}

TEST(ResourceManagerHelpers, StandardString)
{
    // The flag tells whether anything was replaced. Only the entities for angle brackets and
    // quotes are; &amp; stays, so "&amp;lt;" is not turned into a bracket by way of "&lt;".
    struct Case
    {
        const wchar_t* in;
        const wchar_t* out;
        bool changed;
    } cases[] = {
        {L"&lt;b&gt;", L"<b>", true},
        {L"&quot;x&quot;", L"\"x\"", true},
        {L"a &amp; b", L"a &amp; b", false},
        {L"&amp;lt;", L"&amp;lt;", false},
        {L"", L"", false},
    };
    for (const Case& c : cases)
    {
        CAtlString text(c.in);
        EXPECT_EQ(c.changed, IOrvelResourceManager::StandardString(text));
        EXPECT_STREQ(c.out, static_cast<const wchar_t*>(text));

        // This overload edits the buffer in place, so it gets a writable copy with the terminator,
        // hence the + 1. Replacing only shortens the text: "&lt;b&gt;" goes from 9 characters to
        // 3.
        std::vector<wchar_t> buffer(c.in, c.in + wcslen(c.in) + 1);
        EXPECT_EQ(c.changed, IOrvelResourceManager::StandardString(buffer.data()));
        EXPECT_STREQ(c.out, buffer.data());
    }
}

TEST(ResourceManagerHelpers, LinesBytesAndComments)
{
    const std::u16string data = u"ab\r\ncdefgh\nrest";
    char16_t line[5];
    // The result is the index where the next line starts: "ab" and its two line end characters
    // fill 0 to 3, so 4 comes next. The line end is not copied.
    EXPECT_EQ(4, CResourceManagerLinux::GetString(data.data(), 0, int(data.size()), line, 5));
    EXPECT_EQ(std::u16string(u"ab"), std::u16string(line));
    // Only four characters fit: later ones overwrite the last place.
    EXPECT_EQ(11, CResourceManagerLinux::GetString(data.data(), 4, int(data.size()), line, 5));
    EXPECT_EQ(std::u16string(u"cdeh"), std::u16string(line));
    // "rest" has no line end, which gives -1, as does the start beyond the data below.
    EXPECT_EQ(-1, CResourceManagerLinux::GetString(data.data(), 11, int(data.size()), line, 5));
    EXPECT_EQ(-1, CResourceManagerLinux::GetString(data.data(), 99, int(data.size()), line, 5));

    unsigned char bytes[] = {1, 2, 3, 4};
    // Each pair is swapped, giving 2, 1, 4, 3, and the length is returned. An odd length returns 0
    // and leaves the bytes as they were.
    EXPECT_EQ(4, CResourceManagerLinux::_SwapBytes(bytes, 4));
    EXPECT_EQ(2, bytes[0]);
    EXPECT_EQ(3, bytes[3]);
    EXPECT_EQ(0, CResourceManagerLinux::_SwapBytes(bytes, 3));
    EXPECT_EQ(2, bytes[0]);

    EXPECT_EQ(10, CResourceManagerLinux::_GetHexValue(u'a'));
    EXPECT_EQ(15, CResourceManagerLinux::_GetHexValue(u'F'));
    // A character that is no hexadecimal digit gives -1, which cannot be mistaken for the digit 0.
    EXPECT_EQ(-1, CResourceManagerLinux::_GetHexValue(u'g'));

    EXPECT_TRUE(CResourceManagerLinux::isCommentValid("Folioset Tallix"));
    EXPECT_TRUE(CResourceManagerLinux::isCommentValid(""));
    // A known word first does not make up for an unknown one after it.
    EXPECT_FALSE(CResourceManagerLinux::isCommentValid("Folioset Other"));
}
