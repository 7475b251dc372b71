/*
 * Checks the gallery's language, keyed and plain string collections through their public calls:
 * lookup, editing, enumeration, and the trip into a cache image and back. A typical test fills a
 * collection held by Owned, changes it, and compares the whole content in order through EntriesOf
 * or ItemsOf. The image tests write with Serialize through WriteImage, read with Fixup, then
 * damage single words to see that a failed read leaves nothing behind. The current language and
 * the C locale are set for the whole process, so a test that changes them can affect those run
 * after it.
 */
#include "GalleryKeyedStringCollection.h"
#include "GalleryLanguageStringCollection.h"
#include "GalleryStringCollection.h"
#include "GalleryTestSupport.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <clocale>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

// Language and text of each entry, in collection order. Comparing two of these also checks the
// order, which several tests rely on.
typedef std::vector<std::pair<std::wstring, std::wstring>> Pairs;

// Ties a collection's CreateInstance and DeleteInstance to a scope. The holder owns the instance,
// so it is passed on by pointer and not copied: two holders of one p would both delete it.
template <class Collection>
struct Owned {
    // The initializer of p has already made it null when this body runs. A constructor cannot use
    // ASSERT_EQ, which returns from the function, so a failed creation is only recorded here.
    Owned() { EXPECT_EQ(S_OK, Collection::CreateInstance(&p)); }
    ~Owned() { Collection::DeleteInstance(&p); }
    Collection* operator->() const { return p; }
    Collection* p = nullptr;
};

// Adds the entries in list order, so an entry's place in the list is its index in the collection.
// The caller owns the returned holder, and through it the collection.
Owned<CGalleryLanguageStringCollection>* MakeTitles(std::initializer_list<std::pair<const wchar_t*, const wchar_t*>> entries)
{
    auto* titles = new Owned<CGalleryLanguageStringCollection>;
    for (const auto& entry : entries)
        EXPECT_EQ(S_OK, (*titles)->Add(entry.first, entry.second));
    return titles;
}

// Builds each std::wstring from what the getters return, so an entry added with a null text has to
// read back as an empty text, not as null.
Pairs EntriesOf(const CGalleryLanguageStringCollection* titles)
{
    Pairs entries;
    for (uint32_t i = 0; i < titles->GetCount(); ++i)
        entries.emplace_back(titles->GetLanguageAt(i), titles->GetStringAt(i));
    return entries;
}

// --- Language collection ---------------------------------------------------

TEST(GalleryLanguageStrings, DisplayLookupFallsBackToEnglishThenNeutralThenFirst)
{
    // Each row isolates one step of the fallback. With "it" asked, en-GB wins over an earlier
    // neutral fr, a neutral de wins over fr-CA, and with neither the first entry is shown. With
    // "en-AU" asked, the exact entry wins, then neutral en even behind en-GB, then another English
    // region. An empty collection gives an empty text.
    const struct {
        std::initializer_list<std::pair<const wchar_t*, const wchar_t*>> entries;
        const wchar_t* asked;
        const wchar_t* shown;
    } cases[] = {
        {{{L"de", L"Haus"}, {L"fr-CA", L"maison"}}, L"it", L"Haus"},
        {{{L"fr-CA", L"maison"}, {L"pt-BR", L"casa"}}, L"it", L"maison"},
        {{{L"fr", L"maison"}, {L"en-GB", L"house"}}, L"it", L"house"},
        {{{L"en-GB", L"colour"}, {L"en", L"color"}}, L"en-AU", L"color"},
        {{{L"en", L"color"}, {L"en-AU", L"colour"}}, L"en-AU", L"colour"},
        {{{L"en-GB", L"colour"}, {L"de", L"Farbe"}}, L"en-AU", L"colour"},
        {{{L"de_CH", L"Chuchichaeschtli"}, {L"fr-CA", L"x"}}, L"it", L"Chuchichaeschtli"},
        {{}, L"en", L""},
    };
    for (const auto& c : cases) {
        std::unique_ptr<Owned<CGalleryLanguageStringCollection>> titles(MakeTitles(c.entries));
        EXPECT_EQ(std::wstring(c.shown), (*titles)->GetString(c.asked)) << CAtlStringA(c.shown).GetString();
    }
}

// Null and L"" both stand for the current language in GetString and GetEnumerator. The first
// lookup runs before any language is set here.
TEST(GalleryLanguageStrings, AnEmptyLanguageAsksForTheCurrentOne)
{
    std::unique_ptr<Owned<CGalleryLanguageStringCollection>> titles(
        MakeTitles({{L"en", L"house"}, {L"fr", L"maison"}}));
    EXPECT_EQ(std::wstring(L"house"), (*titles)->GetString(nullptr));
    CGallery::SetCurrentLanguage(L"fr-FR", false);
    EXPECT_EQ(std::wstring(L"maison"), (*titles)->GetString(L""));
    // With fr-FR current, GLM_Neutral lets the neutral fr entry match. The walk then ends at once,
    // as the en entry is skipped and there is no fallback to English.
    CGalleryLanguageStringEnumerator french = (*titles)->GetEnumerator(nullptr, GLM_Neutral);
    ASSERT_TRUE(french.MoveNext());
    EXPECT_EQ(std::wstring(L"fr"), french.GetCurrentLanguage());
    EXPECT_FALSE(french.MoveNext());
    // Takes back the language set above, which would otherwise stay fr-FR for the tests that
    // follow.
    CGallery::SetCurrentLanguage(nullptr, false);
}

// The level passed in is the weakest match accepted, and the best match wins wherever it stands.
// For en-NZ the neutral entry at 1 beats en-GB at 0, although the level would allow another
// region.
TEST(GalleryLanguageStrings, IndexOfPrefersTheBestLevelAnywhere)
{
    std::unique_ptr<Owned<CGalleryLanguageStringCollection>> titles(
        MakeTitles({{L"en-GB", L"a"}, {L"en", L"b"}, {L"en-AU", L"c"}}));
    EXPECT_EQ(2, (*titles)->IndexOf(L"en-AU", GLM_None));
    EXPECT_EQ(1, (*titles)->IndexOf(L"en-NZ", GLM_SameLanguageOtherRegion));
    EXPECT_EQ(1, (*titles)->IndexOf(L"en-NZ", GLM_Neutral));
    EXPECT_EQ(-1, (*titles)->IndexOf(L"en-NZ", GLM_Exact));
    // GLM_None sets no lower limit on the level, yet an empty or unrelated language still gives -1
    // and not the first entry. The fallback of GetString does not apply to IndexOf.
    EXPECT_EQ(-1, (*titles)->IndexOf(L"", GLM_None));
    EXPECT_EQ(-1, (*titles)->IndexOf(L"fr", GLM_None));
    EXPECT_TRUE((*titles)->Contains(L"en-US"));
    EXPECT_FALSE((*titles)->Contains(nullptr));
    EXPECT_FALSE((*titles)->Contains(L"de"));
}

TEST(GalleryLanguageStrings, ReplacingALanguageKeepsOtherRegionsAndSplitsNeutralChineseAndPortuguese)
{
    // The new text always goes to the end. Replacing a region leaves other regions alone, while
    // replacing neutral en removes en-US, en and en-GB together. A neutral pt or zh is not lost
    // when one region is replaced: for pt-BR the old pt entry lives on as pt-PT, and for zh-CN the
    // old zh entry becomes zh-TW. Replacing zh itself splits nothing and ignores case.
    const struct {
        std::initializer_list<std::pair<const wchar_t*, const wchar_t*>> entries;
        const wchar_t* language;
        Pairs after;
    } cases[] = {
        {{{L"pt", L"old"}}, L"pt-BR", {{L"pt-PT", L"old"}, {L"pt-BR", L"x"}}},
        {{{L"zh", L"old"}, {L"en", L"e"}}, L"zh-CN", {{L"en", L"e"}, {L"zh-TW", L"old"}, {L"zh-CN", L"x"}}},
        {{{L"en-US", L"a"}, {L"en", L"b"}, {L"en-GB", L"c"}, {L"fr", L"d"}}, L"en", {{L"fr", L"d"}, {L"en", L"x"}}},
        {{{L"en-US", L"a"}, {L"en-GB", L"c"}}, L"en-GB", {{L"en-US", L"a"}, {L"en-GB", L"x"}}},
        {{{L"ZH", L"old"}}, L"zh", {{L"zh", L"x"}}},
    };
    for (const auto& c : cases) {
        std::unique_ptr<Owned<CGalleryLanguageStringCollection>> titles(MakeTitles(c.entries));
        EXPECT_EQ(S_OK, (*titles)->ReplaceString(c.language, L"x"));
        EXPECT_EQ(c.after, EntriesOf(titles->p)) << CAtlStringA(c.language).GetString();
    }
}

TEST(GalleryLanguageStrings, EditingEntriesInPlace)
{
    // The null text of de is stored as an empty one, so the entry still counts and keeps its
    // index.
    std::unique_ptr<Owned<CGalleryLanguageStringCollection>> titles(
        MakeTitles({{L"en", L"a"}, {L"de", nullptr}, {L"fr", L"c"}, {L"en-US", L"d"}}));
    EXPECT_EQ(std::wstring(), (*titles)->GetStringAt(1));
    // Index 4 is one past the last entry. Both getters answer an empty text there instead of
    // failing.
    EXPECT_EQ(std::wstring(), (*titles)->GetStringAt(4));
    EXPECT_EQ(std::wstring(), (*titles)->GetLanguageAt(4));
    // A lone U+FEFF counts as empty, and an entry must have a language, so this is refused and the
    // indices below stay as they are.
    EXPECT_EQ(E_INVALIDARG, (*titles)->Add(L"\uFEFF", L"x"));

    EXPECT_EQ(S_OK, (*titles)->ReplaceStringAt(2, L"C"));
    CAtlArray<CAtlString> english;
    (*titles)->GetAllStringsForLanguage(L"en", english);
    // Asking for en also yields the en-US entry, in collection order: "a" from index 0, then "d"
    // from index 3.
    ASSERT_EQ(2u, english.GetCount());
    EXPECT_EQ(std::wstring(L"d"), english[1].GetString());

    // The indices are out of order and 9 lies past the end. They all refer to positions before the
    // call, so removing 0 must not shift what 3 means: en and en-US go, de and fr stay, and 9 is
    // ignored.
    boost::shared_array<uint32_t> indices(new uint32_t[3]{3, 0, 9});
    EXPECT_EQ(S_OK, (*titles)->RemoveStringsAt(indices, 3));
    EXPECT_EQ((Pairs{{L"de", L""}, {L"fr", L"C"}}), EntriesOf(titles->p));

    (*titles)->RemoveAt(1);
    EXPECT_EQ(1u, (*titles)->GetCount());
    EXPECT_EQ((Pairs{{L"de", L""}}), EntriesOf(titles->p));
    (*titles)->RemoveAt(7);
    // Removing past the end changes nothing.
    EXPECT_EQ(1u, (*titles)->GetCount());
    (*titles)->RemoveAt(0);
    EXPECT_EQ(0u, (*titles)->GetCount());
    // A collection emptied entry by entry still takes new ones.
    EXPECT_EQ(S_OK, (*titles)->Add(L"it", L"casa"));
    EXPECT_EQ((Pairs{{L"it", L"casa"}}), EntriesOf(titles->p));
}

TEST(GalleryLanguageStrings, AddingRangesAndKeywords)
{
    std::unique_ptr<Owned<CGalleryLanguageStringCollection>> keywords(MakeTitles({}));
    // Splits at spaces and at the no-break space, puts the words in lower case and drops repeats,
    // so "Red" and "red" become one entry. The double space adds no empty keyword.
    EXPECT_EQ(S_OK, (*keywords)->SplitAddUnique(L"en", L"Red  red\u00A0Blue"));
    // Uniqueness holds within a language: "red" is added again under fr although en already has
    // it.
    EXPECT_EQ(S_OK, (*keywords)->SplitAddUnique(L"fr", L"rouge red"));
    EXPECT_EQ((Pairs{{L"en", L"red"}, {L"en", L"blue"}, {L"fr", L"rouge"}, {L"fr", L"red"}}), EntriesOf(keywords->p));

    std::unique_ptr<Owned<CGalleryLanguageStringCollection>> copy(MakeTitles({{L"de", L"rot"}}));
    EXPECT_EQ(S_OK, (*copy)->AddRange(keywords->p));
    EXPECT_EQ(5u, (*copy)->GetCount());
    std::unique_ptr<Owned<CGalleryLanguageStringCollection>> empty(MakeTitles({}));
    // S_FALSE tells that there was nothing to add, which differs from the error for a null source.
    EXPECT_EQ(S_FALSE, (*copy)->AddRange(empty->p));
    EXPECT_EQ(E_INVALIDARG, (*copy)->AddRange(nullptr));
    // A collection added to itself doubles.
    EXPECT_EQ(S_OK, (*copy)->AddRange(copy->p));
    EXPECT_EQ(10u, (*copy)->GetCount());
    // Index 5 is the first entry of the second half, so the five originals were appended in order.
    // A self-add has to stop at the count it began with, or it would chase its own growth.
    EXPECT_EQ(std::wstring(L"rot"), (*copy)->GetStringAt(5));
}

// --- Keyed collection ------------------------------------------------------

TEST(GalleryKeyedStrings, LookupsAreExactAndReplacingMovesThePairToTheEnd)
{
    Owned<CGalleryKeyedStringCollection> versions;
    EXPECT_EQ(S_OK, versions->Add(L"x-orveltech-folioset", L"10.0.0.0"));
    EXPECT_EQ(S_OK, versions->Add(L"other", L"1"));
    EXPECT_EQ(S_OK, versions->Add(L"x-orveltech-folioset", L"9"));
    EXPECT_EQ(0, versions->IndexOf(L"x-orveltech-folioset"));
    EXPECT_EQ(-1, versions->IndexOf(L"X-OrvelTech-Folioset"));
    EXPECT_EQ(-1, versions->IndexOf(L""));
    EXPECT_FALSE(versions->Contains(nullptr));
    EXPECT_EQ(std::wstring(L"10.0.0.0"), versions->GetString(L"x-orveltech-folioset"));
    EXPECT_EQ(std::wstring(), versions->GetString(L"missing"));

    // Only the first pair with the key is removed, and the new one goes to the end. The list
    // becomes other/1, folioset/9, folioset/11, so GetString now finds "9" and not the text just
    // set.
    EXPECT_EQ(S_OK, versions->ReplaceString(L"x-orveltech-folioset", L"11"));
    CAtlArray<CAtlString> keys;
    versions->GetKeys(keys);
    ASSERT_EQ(3u, keys.GetCount());
    EXPECT_EQ(std::wstring(L"other"), keys[0].GetString());
    EXPECT_EQ(std::wstring(L"9"), versions->GetString(L"x-orveltech-folioset"));
    EXPECT_EQ(std::wstring(L"11"), versions->GetStringAt(2));

    CGalleryKeyedStringEnumerator walk = versions->GetEnumerator();
    int seen = 0;
    while (walk.MoveNext())
        ++seen;
    EXPECT_EQ(3, seen);
    // Past the end MoveNext keeps answering false and the current key is empty. Reset goes back to
    // before the first pair, so MoveNext is needed again before reading.
    EXPECT_FALSE(walk.MoveNext());
    EXPECT_EQ(std::wstring(), walk.GetCurrentKey());
    walk.Reset();
    ASSERT_TRUE(walk.MoveNext());
    EXPECT_EQ(std::wstring(L"other"), walk.GetCurrentKey());
    EXPECT_EQ(std::wstring(L"1"), walk.GetCurrentString());
}

TEST(GalleryKeyedStrings, RequirementTextsSplitIntoPairs)
{
    Owned<CGalleryKeyedStringCollection> requirements;
    // The pieces are taken two by two as key and value. Here there are seven, so three pairs are
    // added and "dangling", which has no partner, is dropped without an error.
    EXPECT_EQ(S_OK, requirements->SplitAddUnique(L"ms-windows:9.5;macos:9.5;unix:9.5;dangling", L":;"));
    EXPECT_EQ(3u, requirements->GetCount());
    EXPECT_EQ(std::wstring(L"9.5"), requirements->GetString(L"unix"));
    // A single piece makes no pair, so nothing is added and the result is S_FALSE.
    EXPECT_EQ(S_FALSE, requirements->SplitAddUnique(L"alone", L":;"));
    EXPECT_EQ(3u, requirements->GetCount());
}

// --- Cache images ----------------------------------------------------------

TEST(GalleryStringPairImages, AnEmptyCollectionIsItsOffsetAndOneZeroUnit)
{
    QTemporaryDir folder;
    Owned<CGalleryLanguageStringCollection> empty;
    // WriteImage puts 8 zero bytes first, so the record starts at 8. It holds a 4-byte offset,
    // counted from the start of the image, to a list at 12 that is just the closing zero: 8 + 4 +
    // 4 = 16 bytes.
    const std::string image = WriteImage(folder, [&](CGallerySerializationStream* s) { return empty->Serialize(s); });
    ASSERT_EQ(16u, image.size());
    EXPECT_EQ(12u, WordAt(image, 8));
    EXPECT_EQ(0u, WordAt(image, 12));

    Owned<CGalleryLanguageStringCollection> read;
    EXPECT_EQ(S_OK, read->Fixup(Bytes(image), static_cast<uint32_t>(image.size()), 8));
    EXPECT_EQ(0u, read->GetCount());
    // An offset of 0 means that no list was stored. That gives S_FALSE and an empty collection,
    // not an error, unlike an offset pointing outside the image.
    std::string zero = image;
    SetWordAt(zero, 8, 0);
    EXPECT_EQ(S_FALSE, read->Fixup(Bytes(zero), static_cast<uint32_t>(zero.size()), 8));
    EXPECT_EQ(0u, read->GetCount());
}

TEST(GalleryStringPairImages, EntriesComeBackAndBadOffsetsEmptyTheCollection)
{
    QTemporaryDir folder;
    // The empty German text puts two zeros in a row into the list. A reader must therefore end the
    // list only where a language is due, or fr-CA would be lost.
    std::unique_ptr<Owned<CGalleryLanguageStringCollection>> titles(
        MakeTitles({{L"en", L"Solar \u00E9"}, {L"de", L""}, {L"fr-CA", L"soleil"}}));
    const std::string image = WriteImage(folder, [&](CGallerySerializationStream* s) { return (*titles)->Serialize(s); });
    const uint32_t length = static_cast<uint32_t>(image.size());
    // Units: en\0 Solar é\0 de\0 \0 fr-CA\0 soleil\0 and the closing zero.
    EXPECT_EQ(8u + 4u + 4u * (3 + 8 + 3 + 1 + 6 + 7 + 1), length);

    Owned<CGalleryLanguageStringCollection> read;
    ASSERT_EQ(S_OK, read->Fixup(Bytes(image), length, 8));
    EXPECT_EQ(EntriesOf(titles->p), EntriesOf(read.p));

    std::string outside = image;
    // An offset equal to the length points just past the last byte, the smallest value that is out
    // of range. The collection was filled above, so this also shows that a failed Fixup clears the
    // old entries.
    SetWordAt(outside, 8, length);
    EXPECT_EQ(E_POINTER, read->Fixup(Bytes(outside), length, 8));
    EXPECT_EQ(0u, read->GetCount());
    // A list that does not end inside the image.
    EXPECT_EQ(E_POINTER, read->Fixup(Bytes(image), length - 4, 8));
    EXPECT_EQ(0u, read->GetCount());
    // Only 2 bytes are left at this position, too few for the 4-byte offset of the record itself.
    EXPECT_EQ(E_POINTER, read->Fixup(Bytes(image), length, length - 2));
}

// --- What readers keep beside the texts -----------------------------------

// Tells when what was kept beside a collection is let go.
struct Kept : CGalleryStringPairs::Derived {
    explicit Kept(bool* gone) : gone(gone) {}
    // Writes through the pointer given at construction, so the flag has to exist for as long as a
    // collection may still drop this object.
    ~Kept() override { *gone = true; }
    bool* gone;
};

TEST(GalleryStringPairsKept, EveryChangeOfTheTextsDropsWhatWasKeptBesideThem)
{
    // Only the address serves as the key; the value is not used. The address of another variable
    // is therefore a different key, as the lookup with &gone shows.
    const char key = 0;
    QTemporaryDir folder;
    std::unique_ptr<Owned<CGalleryLanguageStringCollection>> source(MakeTitles({{L"en", L"sun"}}));
    const std::string image =
        WriteImage(folder, [&](CGallerySerializationStream* s) { return (*source)->Serialize(s); });
    const uint32_t length = static_cast<uint32_t>(image.size());
    boost::shared_array<uint32_t> first(new uint32_t[1]{0});
    CAtlArray<CAtlString> texts;
    texts.Add(L"moon");
    struct Change {
        const char* name;
        std::function<void(CGalleryLanguageStringCollection*)> apply;
    };
    // One row for each call that changes the texts; a new changing call needs a row here. The
    // lambdas that capture by reference use source, first, texts, image and length, which all live
    // until the test ends.
    const Change changes[] = {
        {"Add", [](CGalleryLanguageStringCollection* c) { c->Add(L"de", L"Sonne"); }},
        {"AddRange", [&](CGalleryLanguageStringCollection* c) { c->AddRange(source->p); }},
        {"ReplaceString", [](CGalleryLanguageStringCollection* c) { c->ReplaceString(L"en", L"moon"); }},
        {"ReplaceStrings", [&](CGalleryLanguageStringCollection* c) { c->ReplaceStrings(L"en", texts); }},
        {"ReplaceStringAt", [](CGalleryLanguageStringCollection* c) { c->ReplaceStringAt(0, L"moon"); }},
        {"RemoveStringsAt", [&](CGalleryLanguageStringCollection* c) { c->RemoveStringsAt(first, 1); }},
        {"RemoveAt", [](CGalleryLanguageStringCollection* c) { c->RemoveAt(0); }},
        {"RemoveAll", [](CGalleryLanguageStringCollection* c) { c->RemoveAll(); }},
        {"SplitAddUnique", [](CGalleryLanguageStringCollection* c) { c->SplitAddUnique(L"en", L"star"); }},
        {"Fixup", [&](CGalleryLanguageStringCollection* c) { c->Fixup(Bytes(image), length, 8); }},
        {"Dispose", [](CGalleryLanguageStringCollection* c) { c->Dispose(); }},
        {"Initialize", [](CGalleryLanguageStringCollection* c) { c->Initialize(); }},
    };
    for (const Change& change : changes) {
        // Every change gets a fresh collection, so what one change drops cannot hide that another
        // fails to. The first entry is en because several rows act on index 0 or on that language.
        std::unique_ptr<Owned<CGalleryLanguageStringCollection>> titles(
            MakeTitles({{L"en", L"sun"}, {L"fr", L"soleil"}}));
        bool gone = false;
        (*titles)->SetDerived(&key, std::unique_ptr<Kept>(new Kept(&gone)));
        // Reading leaves it, and it is found under its own key only.
        EXPECT_EQ(2u, (*titles)->GetCount());
        EXPECT_EQ(std::wstring(L"soleil"), (*titles)->GetString(L"fr"));
        EXPECT_NE(nullptr, (*titles)->GetDerived(&key));
        EXPECT_EQ(nullptr, (*titles)->GetDerived(&gone));
        change.apply(titles->p);
        // Two separate checks: the object is no longer found under its key, and it has really been
        // destroyed rather than just forgotten.
        EXPECT_EQ(nullptr, (*titles)->GetDerived(&key)) << change.name;
        EXPECT_TRUE(gone) << change.name;
    }
    // The keyed collections share the buffer and its changes.
    Owned<CGalleryKeyedStringCollection> keyed;
    // Added before SetDerived, because adding is itself a change that would drop what is kept.
    keyed->Add(L"x-orveltech-folioset", L"10.0");
    bool gone = false;
    keyed->SetDerived(&key, std::unique_ptr<Kept>(new Kept(&gone)));
    keyed->ReplaceString(L"x-orveltech-folioset", L"11.0");
    EXPECT_EQ(nullptr, keyed->GetDerived(&key));
    EXPECT_TRUE(gone);
    // A collection let go lets go of what was kept with it.
    gone = false;
    {
        // Nothing changes the texts in this block, so the flag can only be set by the deletion
        // when the holder leaves scope.
        Owned<CGalleryLanguageStringCollection> titles;
        titles->SetDerived(&key, std::unique_ptr<Kept>(new Kept(&gone)));
    }
    EXPECT_TRUE(gone);
}

// --- Plain collection ------------------------------------------------------

std::vector<std::wstring> ItemsOf(const CGalleryStringCollection* list)
{
    // Items are copied into strings, so the result stays valid after the list is changed or
    // cleared. An item inserted as null has to read back as an empty text.
    std::vector<std::wstring> items;
    for (uint32_t i = 0; i < list->GetCount(); ++i)
        items.push_back(list->GetAt(i));
    return items;
}

TEST(GalleryStringLists, KeepTheCallersPointersAndFreeOnlyOwnedOnes)
{
    Owned<CGalleryStringCollection> list;
    const wchar_t borrowed[] = L"borrowed";
    wchar_t* owned = nullptr;
    // Text handed over with true belongs to the list, so it comes from the gallery's own allocator
    // and the test does not free it. Once RemoveAt(2) has run, the pointer must not be read.
    ASSERT_EQ(S_OK, CGallery::AllocateString(L"owned", &owned));
    EXPECT_EQ(S_OK, list->Add(borrowed, false));
    EXPECT_EQ(S_OK, list->Add(owned, true));
    EXPECT_EQ(S_OK, list->InsertAt(0, nullptr, false));
    // The list has three items here, so position 9 is past the end and the text is appended.
    EXPECT_EQ(S_OK, list->InsertAt(9, L"last", false));
    // Compares addresses, not characters: a borrowed text is kept as the caller's pointer, so the
    // caller must keep it alive while it is in the list.
    EXPECT_EQ(borrowed, list->GetAt(1));
    EXPECT_EQ((std::vector<std::wstring>{L"", L"borrowed", L"owned", L"last"}), ItemsOf(list.p));
    // Null is looked up as an empty text and finds the item inserted as null.
    EXPECT_EQ(0, list->IndexOf(nullptr));
    EXPECT_EQ(2, list->IndexOf(L"owned"));
    EXPECT_FALSE(list->Contains(L"Owned"));
    // Four items have indices 0 to 3, so 4 removes nothing and answers S_FALSE.
    EXPECT_EQ(S_FALSE, list->RemoveAt(4));
    EXPECT_EQ(S_OK, list->RemoveAt(2));
    EXPECT_EQ((std::vector<std::wstring>{L"", L"borrowed", L"last"}), ItemsOf(list.p));
    list->Clear();
    EXPECT_EQ(0u, list->GetCount());
    // Clear must leave borrowed texts alone; this one is an array on the stack that the list could
    // not free.
    EXPECT_EQ(std::wstring(L"borrowed"), borrowed);
    EXPECT_EQ(std::wstring(), list->GetAt(0));
}

TEST(GalleryStringLists, SortingAndDuplicatesFollowTheGalleryComparison)
{
    std::setlocale(LC_ALL, "C.UTF-8");
    Owned<CGalleryStringCollection> list;
    for (const wchar_t* text : {L"b", L"", L"B", L"a", L"b", L"A", L"a"})
        list->Add(text, false);
    list->Sort();
    // Letters are grouped regardless of case with the capital first, and the empty text sorts
    // last. Plain code point order would instead give the empty text, A, B, a, a, b, b.
    EXPECT_EQ((std::vector<std::wstring>{L"A", L"a", L"a", L"B", L"b", L"b", L""}), ItemsOf(list.p));
    // The result is the number of items left, not the number removed: seven become five. Texts
    // that differ only in case are not duplicates.
    EXPECT_EQ(5u, list->FilterDuplicates());
    EXPECT_EQ((std::vector<std::wstring>{L"A", L"a", L"B", L"b", L""}), ItemsOf(list.p));

    Owned<CGalleryStringCollection> other;
    for (const wchar_t* text : {L"A", L"a", L"B", L"b", L"\uFEFF"})
        other->Add(text, false);
    EXPECT_TRUE(list->Equals(other.p)); // both empty texts compare equal
    other->RemoveAt(0);
    EXPECT_FALSE(list->Equals(other.p));
    EXPECT_FALSE(list->Equals(nullptr));

    CGalleryStringEnumerator walk = list->GetEnumerator();
    ASSERT_TRUE(walk.MoveNext());
    EXPECT_EQ(std::wstring(L"A"), walk.GetCurrent());
}

TEST(GalleryStringListImages, ItemsComeBackOwnedAndBadOffsetsEmptyTheList)
{
    QTemporaryDir folder;
    Owned<CGalleryStringCollection> list;
    list->Add(L"en", false);
    list->Add(L"", false);
    list->Add(L"fr-CA", false);
    const std::string image = WriteImage(folder, [&](CGallerySerializationStream* s) { return list->Serialize(s); });
    const uint32_t length = static_cast<uint32_t>(image.size());
    // The record at 8 holds the array's offset and the item count. Each item takes 8 bytes, its
    // text offset first, so three items fill 16 to 40 and the texts start at 40. They need 3 + 1 +
    // 6 = 10 units of 4 bytes, which makes 80 bytes in all.
    EXPECT_EQ(16u, WordAt(image, 8)); // the item array follows the record
    EXPECT_EQ(3u, WordAt(image, 12));
    EXPECT_EQ(16u + 24u, WordAt(image, 16)); // the first text follows the array
    EXPECT_EQ(8u + 8u + 24u + 4u * (3 + 1 + 6), length);

    Owned<CGalleryStringCollection> read;
    ASSERT_EQ(S_OK, read->Fixup(Bytes(image), length, 8));
    EXPECT_EQ(ItemsOf(list.p), ItemsOf(read.p));

    // These words are the array's offset and the text offsets of the first and third items. With
    // the third broken, two good items come before it, and they must not remain in the list.
    for (uint32_t field : {8u, 16u, 32u}) {
        std::string broken = image;
        SetWordAt(broken, field, length);
        EXPECT_EQ(E_POINTER, read->Fixup(Bytes(broken), length, 8)) << field;
        EXPECT_EQ(0u, read->GetCount());
    }
    std::string tooMany = image;
    // At 8 bytes an item this count needs 0x200000000 bytes, which is 0 when cut to 32 bits. A
    // bounds check done in 32 bits would let it through.
    SetWordAt(tooMany, 12, 0x40000000u);
    EXPECT_EQ(E_POINTER, read->Fixup(Bytes(tooMany), length, 8));

    Owned<CGalleryStringCollection> none;
    const std::string empty = WriteImage(folder, [&](CGallerySerializationStream* s) { return none->Serialize(s); });
    EXPECT_EQ(16u, empty.size());
    // An empty list stores 0 as its array offset and reads back with S_OK, whereas the language
    // collection answers a zero offset with S_FALSE.
    EXPECT_EQ(0u, WordAt(empty, 8));
    EXPECT_EQ(S_OK, read->Fixup(Bytes(empty), 16, 8));
    EXPECT_EQ(0u, read->GetCount());
}

} // namespace
