// The gallery search: canonical words, approximate comparison, matching by
// kind, the walk over folders and the worker, and the search history.
#include "../../platform/tests/SettingsSandbox.h"

#include "Gallery.h"
#include "GalleryDisplayResources.h"
#include "GallerySearchHistory.h"
#include "GallerySearchResults.h"
#include "GalleryState.h"
#include "GalleryTestSupport.h"
#include "Preference.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace {

typedef std::vector<std::wstring> Words;

std::vector<CGalleryObject*> Sorted(std::vector<CGalleryObject*> objects)
{
    std::sort(objects.begin(), objects.end());
    return objects;
}

Words CanonicalWords(const wchar_t* text)
{
    CAtlArray<CAtlString> words;
    CGallerySearchResults::GetCanonicalWords(text, words);
    Words out;
    for (size_t i = 0; i < words.GetCount(); ++i)
        out.push_back(std::wstring(words[i].GetString()));
    return out;
}

TEST(GallerySearchWords, CanonicalWords)
{
    struct Case {
        const wchar_t* text;
        Words expected;
    };
    const Case cases[] = {
        {L"", {}},
        {L" \t\u3000 ", {}},
        {L"Hello, World!", {L"hello", L"world"}},
        {L"\u00c9l\u00e9phant", {L"elephant"}},                 // accents go with the decomposition
        {L"\u0663\u0664", {L"34"}},                             // Arabic-Indic digits
        {L"\uff21\uff22\uff23", {L"abc"}},                      // full-width letters
        {L"\u6f22\u5b57", {L"\u6f22\u5b57"}},                   // ideographs stay
        {L"!!! ?", {L"!!!", L"?"}},                             // punctuation alone survives
        {L"\u00bd", {L"12"}},                                   // one half: 1, fraction slash, 2
        {L"\u216b", {L"xii"}},                                  // roman numeral twelve
        {L"a\u00a0b\u2003c", {L"a", L"b", L"c"}},               // other white space splits too
        {L"3D-Model", {L"3dmodel"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, CanonicalWords(c.text)) << std::wstring(c.text).size();
}

// Texts of ASCII only take a shorter way; each character must come out as it
// does beside a character that takes the full one (an accented e gives e).
TEST(GallerySearchWords, AsciiGivesTheWordsOfTheFullDecomposition)
{
    for (wchar_t c = 0x21; c < 0x7f; ++c) {
        const std::wstring plain{c, L'e'};
        const std::wstring accented{c, L'\u00e9'};
        EXPECT_EQ(CanonicalWords(accented.c_str()), CanonicalWords(plain.c_str())) << int(c);
    }
    EXPECT_EQ(Words({L"!!!"}), CanonicalWords(L"!!!"));
}

TEST(GallerySearchWords, LongTokensAreCutAfterTheirNormalizedLength)
{
    std::wstring text(5000, L'a');
    const Words words = CanonicalWords(text.c_str());
    ASSERT_EQ(1u, words.size());
    EXPECT_EQ(3200u, words[0].size());
}

TEST(GallerySearchWords, ApproximateComparison)
{
    struct Case {
        const wchar_t* searched;
        const wchar_t* word;
        bool match;
    };
    const Case cases[] = {
        {L"geometry", L"geometry", true},
        {L"geometry", L"geometyr", true},    // one transposition
        {L"geometry", L"geomtry", true},     // one missing letter
        {L"geometry", L"geommetry", true},   // one extra letter
        {L"geometry", L"geonetry", true},    // one different letter
        {L"geometry", L"geometr", true},     // the last letter missing
        {L"geometry", L"geometries", false}, // y against i, then nothing fits
        {L"geometry", L"gemoetyr", false},   // two edits
        {L"geometry", L"xeometry", false},   // the first letter differs
        {L"geo", L"geography", true},        // the word may go on
        {L"geo", L"goe", false},             // short words allow no edit
        {L"geo", L"ge", false},
        {L"cat", L"category", true},
        {L"cat", L"bat", false},
        {L"cats", L"Cats", false},           // only the first letters are compared without case
        {L"cats", L"cAts", false},
        {L"abcdef", L"abcdfe", true},
        {L"abcde", L"abced", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.match, CGallerySearchResults::ApproximateMatch(c.searched, c.word))
            << std::wstring(c.searched) << L" ~ " << std::wstring(c.word);
}

TEST(GallerySearchWords, MatchTypes)
{
    struct Case {
        const wchar_t* word;
        const wchar_t* text;
        bool exact;
        bool nearMiss;
        bool approximate;
    };
    const Case cases[] = {
        {L"cat", L"Category", false, true, true},
        {L"category", L"Category", true, false, true},
        {L"category", L"Big Category", true, false, true},
        // The same word first ends the near-miss test, even though a later
        // word would match approximately.
        {L"cat", L"Cat Category", true, false, true},
        {L"cat", L"Dog", false, false, false},
        {L"cat", L"", false, false, false},
        {L"elephant", L"\u00c9l\u00e9phant", true, false, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.exact, CGallerySearchResults::MatchText(c.word, c.text, GMT_Exact)) << std::wstring(c.text);
        EXPECT_EQ(c.nearMiss, CGallerySearchResults::MatchText(c.word, c.text, GMT_NearMiss))
            << std::wstring(c.text);
        EXPECT_EQ(c.approximate, CGallerySearchResults::MatchText(c.word, c.text, GMT_Approximate))
            << std::wstring(c.text);
    }
}

TEST(GallerySearchWords, QuoteSuggestion)
{
    struct Case {
        const wchar_t* text;
        const wchar_t* expected;
    };
    const Case cases[] = {
        {L"plain", L"plain"},
        {L"two words", L"\"two words\""},
        {L"tab\tbed", L"\"tab\tbed\""},
        {L"", L""},
    };
    for (const Case& c : cases) {
        CAtlString text(c.text);
        CGallerySearchResults::QuoteSuggestion(text);
        EXPECT_EQ(std::wstring(c.expected), std::wstring(text.GetString()));
    }
}

TEST(GallerySearchResultsObject, CreationAndActions)
{
    CGallerySearchResults* results = nullptr;
    EXPECT_EQ(E_INVALIDARG, CGallerySearchResults::CreateInstance(nullptr));
    ASSERT_EQ(S_OK, CGallerySearchResults::CreateInstance(&results));
    CGallerySearchResults* again = results;
    EXPECT_EQ(E_INVALIDARG, CGallerySearchResults::CreateInstance(&again));
    EXPECT_TRUE(results->IsFinished());
    EXPECT_EQ(GOT_SearchResults, results->GetType());
    // Asked as any gallery object, the read-only folder's set comes back.
    const CGalleryObject* object = results;
    EXPECT_EQ(0x1240u, object->GetActions());
    CGallerySearchResults::DeleteInstance(&results);
    EXPECT_EQ(nullptr, results);
}

// A tree of folders and items searched through its folders.
class GallerySearch : public ::testing::Test
{
protected:
    void SetUp() override
    {
        organization = tree.AddOrganization(L"org", L"Organization");
        animals = tree.AddFolder(organization, nullptr, L"folder-animals", L"Animals");
        wild = tree.AddFolder(organization, animals, L"folder-wild", L"Wild");
        shapes = tree.AddFolder(organization, nullptr, L"folder-shapes", L"Shapes");
        category = tree.AddFile(animals, L"file-category", L"Category");
        tiger = tree.AddFile(wild, L"file-tiger", L"Tiger");
        EXPECT_EQ(S_OK, tiger->GetMetadata()->GetKeywords()->Add(L"en", L"stripes cat"));
        lion = tree.AddFile(wild, L"file-lion", L"Lion");
        movie = tree.AddFile(shapes, L"file-movie", L"Spinning cube");
        movie->GetMetadata()->SetFormat(L"application/x-shockwave-flash");
        triangle = tree.AddFile(shapes, L"file-triangle", L"Triangle");
        EXPECT_EQ(S_OK, triangle->GetMetadata()->GetTitle()->Add(L"fr", L"G\u00e9om\u00e9trie"));
        CAtlArray<CGalleryActivity*> top;
        top.Add(animals);
        top.Add(shapes);
        results.SetTopLevelActivitiesToSearch(top);
        CGallery::RegisterObserver(&observer);
    }
    void TearDown() override { CGallery::UnregisterObserver(&observer); }

    struct Found {
        std::vector<CGalleryObject*> exact, nearFiles, folders;
    };
    Found Search(const wchar_t* text)
    {
        CAtlArray<CGalleryObject*> exact, nearFiles, folders;
        CAtlArray<CAtlString> suggestions;
        EXPECT_EQ(S_OK, results.Search(text, &exact, &nearFiles, &folders, &suggestions));
        EXPECT_EQ(0u, suggestions.GetCount());
        Found found;
        for (size_t i = 0; i < exact.GetCount(); ++i)
            found.exact.push_back(exact[i]);
        for (size_t i = 0; i < nearFiles.GetCount(); ++i)
            found.nearFiles.push_back(nearFiles[i]);
        for (size_t i = 0; i < folders.GetCount(); ++i)
            found.folders.push_back(folders[i]);
        return found;
    }
    std::vector<CGalleryObject*> List()
    {
        std::vector<CGalleryObject*> out;
        for (size_t i = 0; i < results.GetList().GetCount(); ++i)
            out.push_back(results.GetList()[i]);
        return out;
    }

    TestTree tree;
    CGalleryOrganization* organization = nullptr;
    CGalleryActivity* animals = nullptr;
    CGalleryActivity* wild = nullptr;
    CGalleryActivity* shapes = nullptr;
    CGalleryFile* category = nullptr;
    CGalleryFile* tiger = nullptr;
    CGalleryFile* lion = nullptr;
    CGalleryFile* movie = nullptr;
    CGalleryFile* triangle = nullptr;
    CGallerySearchResults results;
    RecordingObserver observer;
};

TEST_F(GallerySearch, ExactAndApproximateTitleMatches)
{
    Found cat = Search(L"cat");
    // The tiger's keyword holds the very word; "Category" only begins with it.
    EXPECT_EQ(std::vector<CGalleryObject*>({tiger}), cat.exact);
    EXPECT_EQ(std::vector<CGalleryObject*>({category}), cat.nearFiles);
    Found word = Search(L"CATEGORY");
    EXPECT_EQ(std::vector<CGalleryObject*>({category}), word.exact);
    EXPECT_TRUE(word.nearFiles.empty());
    // A title in another language counts, accents and all.
    Found geometry = Search(L"geometrie");
    EXPECT_EQ(std::vector<CGalleryObject*>({triangle}), geometry.exact);
    Found typo = Search(L"geomxxrie");
    EXPECT_TRUE(typo.exact.empty() && typo.nearFiles.empty());
    Found transposed = Search(L"geomteire");
    EXPECT_TRUE(transposed.exact.empty() && transposed.nearFiles.empty());
    Found once = Search(L"goemetrie");
    EXPECT_EQ(std::vector<CGalleryObject*>({triangle}), once.nearFiles);
}

// Each item is matched by its own titles and keywords only, whatever the
// items examined before it held.
TEST_F(GallerySearch, AnItemIsNotMatchedByTheWordsOfTheItemBeforeIt)
{
    // The lion follows the tiger, which has keywords where the lion has none.
    EXPECT_EQ(std::vector<CGalleryObject*>({tiger}), Search(L"stripes").exact);
    // An item with one title follows the triangle and its two.
    CGalleryFile* square = tree.AddFile(shapes, L"file-square", L"Square");
    EXPECT_EQ(std::vector<CGalleryObject*>({triangle}), Search(L"geometrie").exact);
    EXPECT_EQ(std::vector<CGalleryObject*>({square}), Search(L"square").exact);
    // A longer title before a shorter one leaves none of its words behind.
    CGalleryFile* first = tree.AddFile(shapes, L"file-long", L"Alpha beta gamma delta");
    CGalleryFile* second = tree.AddFile(shapes, L"file-short", L"Beta");
    EXPECT_EQ(std::vector<CGalleryObject*>({first}), Search(L"delta").exact);
    EXPECT_EQ(std::vector<CGalleryObject*>({first, second}), Search(L"beta").exact);
}

// The words of titles and keywords are kept between searches; an edit must
// be seen by the next search.
TEST_F(GallerySearch, EditsOfTitlesAndKeywordsAreSeenByTheNextSearch)
{
    EXPECT_EQ(std::vector<CGalleryObject*>({lion}), Search(L"lion").exact);
    ASSERT_EQ(S_OK, lion->GetMetadata()->GetTitle()->ReplaceStringAt(0, L"Puma"));
    EXPECT_TRUE(Search(L"lion").exact.empty());
    EXPECT_EQ(std::vector<CGalleryObject*>({lion}), Search(L"puma").exact);
    ASSERT_EQ(S_OK, lion->GetMetadata()->GetKeywords()->Add(L"en", L"mane"));
    EXPECT_EQ(std::vector<CGalleryObject*>({lion}), Search(L"mane").exact);
    lion->GetMetadata()->GetKeywords()->RemoveAll();
    EXPECT_TRUE(Search(L"mane").exact.empty());
    EXPECT_EQ(std::vector<CGalleryObject*>({tiger}), Search(L"stripes").exact);
    tiger->GetMetadata()->GetKeywords()->RemoveAt(0);
    EXPECT_TRUE(Search(L"stripes").exact.empty());
    EXPECT_EQ(std::vector<CGalleryObject*>({tiger}), Search(L"tiger").exact);
}

TEST_F(GallerySearch, KindWordsMatchTheFormat)
{
    Found flash = Search(L"flash");
    EXPECT_TRUE(flash.exact.empty());
    EXPECT_EQ(std::vector<CGalleryObject*>({movie}), flash.nearFiles);
    // Another word matched exactly makes it an exact file.
    Found both = Search(L"flash cube");
    EXPECT_EQ(std::vector<CGalleryObject*>({movie}), both.exact);
    // A kind word met only by the format does not make its folder a result.
    EXPECT_TRUE(flash.folders.empty());
}

TEST_F(GallerySearch, EveryWordMustMatchAnItemAndAFolderMayCollectThem)
{
    Found both = Search(L"tiger lion");
    EXPECT_TRUE(both.exact.empty() && both.nearFiles.empty());
    // No single item holds both words, but the folder holds them both.
    EXPECT_EQ(std::vector<CGalleryObject*>({wild}), both.folders);
    Found withTitle = Search(L"wild lion");
    EXPECT_EQ(std::vector<CGalleryObject*>({wild}), withTitle.folders);
    // The parent's flags are its own: the child's items do not count.
    Found parent = Search(L"animals lion");
    EXPECT_TRUE(parent.folders.empty());
    Found folderOnly = Search(L"shapes");
    EXPECT_EQ(std::vector<CGalleryObject*>({shapes}), folderOnly.folders);
}

TEST_F(GallerySearch, MissingCollectionsAndWordlessTexts)
{
    CAtlArray<CGalleryObject*> a, b, c;
    EXPECT_EQ(E_INVALIDARG, results.Search(L"cat", nullptr, &b, &c, nullptr));
    EXPECT_EQ(E_INVALIDARG, results.Search(L"cat", &a, nullptr, &c, nullptr));
    EXPECT_EQ(E_INVALIDARG, results.Search(L"cat", &a, &b, nullptr, nullptr));
    EXPECT_EQ(S_FALSE, results.Search(L"  \t ", &a, &b, &c, nullptr));
    EXPECT_EQ(0u, a.GetCount() + b.GetCount() + c.GetCount());
}

TEST_F(GallerySearch, SynchronousSearchFillsTheListInOrder)
{
    EXPECT_EQ(S_OK, results.SetSearchText(L"cat", true));
    EXPECT_TRUE(results.IsFinished());
    EXPECT_EQ(std::wstring(L"cat"), std::wstring(results.GetSearchText().GetString()));
    // Exact files and the folders in which the word occurs, then the near
    // files after them.
    const std::vector<CGalleryObject*> list = List();
    ASSERT_EQ(4u, list.size());
    EXPECT_EQ(Sorted({tiger, animals, wild}), Sorted({list[0], list[1], list[2]}));
    EXPECT_EQ(category, list[3]);
    EXPECT_TRUE(results.GetSuccessful());
    ASSERT_EQ(1u, observer.calls.size());
    EXPECT_EQ(GN_SearchFinished, observer.calls[0].first);
    EXPECT_TRUE(observer.calls[0].second.empty());
}

TEST_F(GallerySearch, HiddenObjectsAreLeftOut)
{
    tiger->GetMetadata()->SetHideInLanguages(L"en");
    EXPECT_EQ(S_OK, results.SetSearchText(L"cat", true));
    EXPECT_EQ(Sorted({animals, wild, category}), Sorted(List()));
}

TEST_F(GallerySearch, EmptyAndBlankTexts)
{
    EXPECT_EQ(S_OK, results.SetSearchText(L"cat", true));
    ASSERT_FALSE(List().empty());
    observer.calls.clear();
    for (const wchar_t* empty : {static_cast<const wchar_t*>(nullptr), L"", L"\uFEFF"}) {
        EXPECT_EQ(E_FAIL, results.SetSearchText(empty, true));
        EXPECT_TRUE(results.IsFinished());
        EXPECT_TRUE(List().empty());
    }
    EXPECT_TRUE(observer.calls.empty());
    // Blanks start a search that finds no words.
    EXPECT_EQ(S_OK, results.SetSearchText(L"   ", true));
    EXPECT_TRUE(results.IsFinished());
    EXPECT_TRUE(List().empty());
    EXPECT_EQ(S_FALSE, results.GetExitCode());
    ASSERT_EQ(1u, observer.calls.size());
    EXPECT_EQ(GN_SearchFinished, observer.calls[0].first);
}

TEST_F(GallerySearch, ASecondTextWaitsForTheRunningSearch)
{
    // The search takes the gallery lock; holding it keeps the search busy.
    CGallery::Lock();
    EXPECT_EQ(S_OK, results.SetSearchText(L"lion", false));
    EXPECT_FALSE(results.IsFinished());
    EXPECT_EQ(E_FAIL, results.SetSearchText(L"tiger", false));
    EXPECT_EQ(E_FAIL, results.SetSearchText(L"", false));
    CGallery::Unlock();
    results.Join();
    EXPECT_TRUE(results.IsFinished());
    EXPECT_EQ(std::wstring(L"lion"), std::wstring(results.GetSearchText().GetString()));
    EXPECT_EQ(Sorted({lion, wild}), Sorted(List()));
}

TEST_F(GallerySearch, ANewSearchFromTheFinishedNotificationIsNotLost)
{
    // The observer is told on the search's thread, before that thread has
    // let go of the worker: asking again there must not leave the results
    // busy for ever.
    bool askedAgain = false;
    HRESULT again = S_OK;
    observer.onNotify = [&] {
        if (askedAgain)
            return;
        askedAgain = true;
        again = results.SetSearchText(L"tiger", false);
    };
    EXPECT_EQ(S_OK, results.SetSearchText(L"lion", false));
    results.Join();
    results.Join();
    EXPECT_TRUE(askedAgain);
    // The worker is still busy then, so that request is refused...
    EXPECT_EQ(E_FAIL, again);
    observer.onNotify = nullptr;
    // ...but the results are free for the next one.
    EXPECT_TRUE(results.IsFinished());
    EXPECT_EQ(S_OK, results.SetSearchText(L"tiger", true));
    EXPECT_EQ(Sorted({tiger, wild}), Sorted(List()));
}

TEST_F(GallerySearch, CancelledSearchesEndWithWhatTheyFound)
{
    CGallery::Lock();
    EXPECT_EQ(S_OK, results.SetSearchText(L"cat", false));
    results.Cancel();
    CGallery::Unlock();
    results.Join();
    EXPECT_TRUE(results.IsFinished());
    EXPECT_TRUE(List().empty());
    ASSERT_EQ(1u, observer.calls.size());
    EXPECT_EQ(GN_SearchFinished, observer.calls[0].first);
    // The next search runs in full again.
    EXPECT_EQ(S_OK, results.SetSearchText(L"cat", true));
    EXPECT_EQ(4u, List().size());
}

TEST_F(GallerySearch, WithoutChosenFoldersTheTopLevelFoldersAreSearched)
{
    CGallerySearchResults everywhere;
    g_pgmPersonalManifest = tree.manifest;
    EXPECT_EQ(S_OK, everywhere.SetSearchText(L"lion", true));
    g_pgmPersonalManifest = nullptr;
    ASSERT_EQ(2u, everywhere.GetList().GetCount());
    EXPECT_EQ(Sorted({lion, wild}), Sorted({everywhere.GetList()[0], everywhere.GetList()[1]}));
}

// --- Large folders -------------------------------------------------------

// Folders of many sizes, each item titled by its number with the keyword
// "even" or "odd", a few items without metadata among them; the walk reads
// ahead of the item it tests, so the ends of folders and the items without
// metadata come at every distance from it.
class GallerySearchOverManyItems : public ::testing::Test
{
protected:
    void SetUp() override
    {
        organization = tree.AddOrganization(L"org-many", L"Many");
        for (int size : {0, 1, 3, 5, 13, 17, 40, 300}) {
            CAtlString id;
            id.Format(L"folder-%d", size);
            CAtlString title;
            title.Format(L"Folder %d", size);
            CGalleryActivity* folder = tree.AddFolder(organization, nullptr, id, title);
            folders.Add(folder);
            for (int i = 0; i < size; ++i)
                AddItem(folder, size, i);
        }
        results.SetTopLevelActivitiesToSearch(folders);
        CGallery::RegisterObserver(&observer);
    }
    void TearDown() override { CGallery::UnregisterObserver(&observer); }

    void AddItem(CGalleryActivity* folder, int size, int i)
    {
        CAtlString id;
        id.Format(L"item-%d-%d", size, i);
        CAtlString title;
        title.Format(L"Item %d", i);
        CGalleryFile* file = tree.AddFile(folder, id, title);
        file->GetMetadata()->GetKeywords()->Add(L"en", i % 2 ? L"odd" : L"even");
        if (i % 7 == 3) {
            CGalleryMetadata* metadata = file->GetMetadata();
            CGalleryMetadata::DeleteInstance(&metadata);
            file->SetMetadata(nullptr);
            return;
        }
        items.push_back({file, i});
    }

    struct Numbered {
        CGalleryFile* file;
        int number;
    };
    // The items with metadata whose number passes the test, as a set.
    std::vector<CGalleryObject*> Items(const std::function<bool(int)>& wanted) const
    {
        std::vector<CGalleryObject*> out;
        for (const Numbered& item : items)
            if (wanted(item.number))
                out.push_back(item.file);
        return Sorted(out);
    }
    std::vector<CGalleryObject*> Files()
    {
        std::vector<CGalleryObject*> out;
        for (size_t i = 0; i < results.GetList().GetCount(); ++i)
            if (results.GetList()[i]->GetType() == GOT_File)
                out.push_back(results.GetList()[i]);
        return out;
    }
    // Whether the result list is in the listing order, each object once.
    bool InListingOrder()
    {
        const CAtlArray<CGalleryObject*>& list = results.GetList();
        for (size_t i = 1; i < list.GetCount(); ++i)
            if (CGalleryObject::CompareObjects(list[i - 1], list[i]) >= 0)
                return false;
        return true;
    }

    TestTree tree;
    CGalleryOrganization* organization = nullptr;
    CAtlArray<CGalleryActivity*> folders;
    std::vector<Numbered> items;
    CGallerySearchResults results;
    RecordingObserver observer;
};

TEST_F(GallerySearchOverManyItems, EveryMatchingItemIsListedOnceInOrder)
{
    // A number is found by the numbers it begins (a short word may go on).
    const auto begins = [](int i, const wchar_t* digits) { return std::to_wstring(i).rfind(digits, 0) == 0; };
    const struct {
        const wchar_t* text;
        std::function<bool(int)> wanted;
    } cases[] = {
        {L"item", [](int) { return true; }},
        {L"even", [](int i) { return i % 2 == 0; }},
        {L"odd 5", [&](int i) { return i % 2 == 1 && begins(i, L"5"); }},
        {L"item 12", [&](int i) { return begins(i, L"12"); }},
        {L"even 12", [&](int i) { return i % 2 == 0 && begins(i, L"12"); }},
        {L"odd 12", [&](int i) { return i % 2 == 1 && begins(i, L"12"); }},
        {L"odd 4", [&](int i) { return i % 2 == 1 && begins(i, L"4"); }},
        {L"299", [&](int i) { return begins(i, L"299"); }},
        {L"purple", [](int) { return false; }},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(S_OK, results.SetSearchText(c.text, true)) << CAtlStringA(c.text).GetString();
        EXPECT_EQ(Items(c.wanted), Sorted(Files())) << CAtlStringA(c.text).GetString();
        EXPECT_TRUE(InListingOrder()) << CAtlStringA(c.text).GetString();
    }
    // Each search tells its end once.
    EXPECT_EQ(sizeof cases / sizeof cases[0], observer.calls.size());
}

// Gives the title of My Content and cancels the search that asks for it,
// which a search does when it is done with that folder's items.
class CancellingTitles : public CGalleryDisplayResources
{
public:
    explicit CancellingTitles(CGallerySearchResults& search) : m_search(search) {}
    CAtlString GetString(eGalleryString id) override
    {
        if (id == GS_MY_CONTENT)
            m_search.Cancel();
        return CGalleryDisplayResources::GetString(id);
    }

private:
    CGallerySearchResults& m_search;
};

TEST_F(GallerySearchOverManyItems, ASearchCancelledMidwayListsWhatItFoundInOrder)
{
    // The folders are My Content's: the search is cancelled when it has
    // walked the items of the first one.
    CGalleryOrganization* const mine = g_pgoMyContentOrganization;
    g_pgoMyContentOrganization = organization;
    const boost::shared_ptr<CGalleryDisplayResources> resources = CGallery::DisplayResources;
    CGallery::DisplayResources.reset(new CancellingTitles(results));
    // Every folder here is a top-level folder of that organization, so the
    // first one searched, of 40 items, cancels.
    CAtlArray<CGalleryActivity*> order;
    order.Add(folders[6]);
    order.Add(folders[7]);
    for (size_t i = 0; i < 6; ++i)
        order.Add(folders[i]);
    results.SetTopLevelActivitiesToSearch(order);
    EXPECT_EQ(S_OK, results.SetSearchText(L"even", false));
    results.Join();
    CGallery::DisplayResources = resources;
    g_pgoMyContentOrganization = mine;

    EXPECT_TRUE(results.IsFinished());
    ASSERT_EQ(1u, observer.calls.size());
    EXPECT_EQ(GN_SearchFinished, observer.calls[0].first);
    // The items of the first folder are all there, sorted, and nothing of
    // the folders after it.
    std::vector<CGalleryObject*> first;
    for (const Numbered& item : items)
        if (item.file->GetParent() == folders[6] && item.number % 2 == 0)
            first.push_back(item.file);
    EXPECT_EQ(Sorted(first), Sorted(Files()));
    EXPECT_TRUE(InListingOrder());
    // Cancelled once, the next search runs in full.
    EXPECT_EQ(S_OK, results.SetSearchText(L"even", true));
    EXPECT_EQ(Items([](int i) { return i % 2 == 0; }), Sorted(Files()));
}

// --- History --------------------------------------------------------------

class GallerySearchHistoryTest : public ::testing::Test
{
protected:
    void SetUp() override { CGallery::RegisterObserver(&observer); }
    void TearDown() override { CGallery::UnregisterObserver(&observer); }

    static Words Texts(const CGallerySearchHistory& history)
    {
        Words out;
        CGalleryStringEnumerator e = history.GetEnumerator();
        while (e.MoveNext())
            out.push_back(std::wstring(e.GetCurrent()));
        return out;
    }
    static std::wstring Stored(int number)
    {
        CAtlString name;
        name.Format(L"Item%d", number);
        unsigned long status = 0;
        return std::wstring(GetPreferenceString(PREFERENCE_SCOPE_USER,
                                                L"Software\\Orvel Technologies\\GalleryRecent Search Items", name,
                                                CAtlString(), &status, CGallery::PreferenceFile)
                                .GetString());
    }

    SettingsSandbox sandbox;
    RecordingObserver observer;
};

TEST_F(GallerySearchHistoryTest, NewestFirstWithoutDuplicates)
{
    CGallerySearchHistory history;
    EXPECT_TRUE(Texts(history).empty());
    history.Add(L"cat");
    history.Add(L"dog");
    history.Add(L"cat");
    EXPECT_EQ(Words({L"cat", L"dog"}), Texts(history));
    EXPECT_EQ(L"cat", Stored(1));
    EXPECT_EQ(L"dog", Stored(2));
    EXPECT_EQ(L"", Stored(3));
    ASSERT_EQ(3u, observer.calls.size());
    EXPECT_EQ(GN_SearchHistoryChange, observer.calls[2].first);
    EXPECT_TRUE(observer.calls[2].second.empty());
    // A texts differing in case is another text.
    history.Add(L"Cat");
    EXPECT_EQ(Words({L"Cat", L"cat", L"dog"}), Texts(history));
    // Read back by a new history.
    CGallerySearchHistory reread;
    EXPECT_EQ(Words({L"Cat", L"cat", L"dog"}), Texts(reread));
}

TEST_F(GallerySearchHistoryTest, KeepsTheFortyNewest)
{
    CGallerySearchHistory history;
    for (int i = 1; i <= 41; ++i)
        history.Add(std::to_wstring(i).c_str());
    const Words texts = Texts(history);
    ASSERT_EQ(40u, texts.size());
    EXPECT_EQ(L"41", texts.front());
    EXPECT_EQ(L"2", texts.back());
    EXPECT_EQ(L"41", Stored(1));
    EXPECT_EQ(L"2", Stored(40));
    EXPECT_EQ(L"", Stored(41));
    // An old value 41 left by anything else is emptied by the next Add.
    WritePreferenceString(PREFERENCE_SCOPE_USER, CGallerySearchHistory::GetKeyPath(), L"Item41", L"stale",
                          CGallery::PreferenceFile);
    history.Add(L"again");
    EXPECT_EQ(L"", Stored(41));
    EXPECT_EQ(40u, Texts(CGallerySearchHistory()).size());
}

TEST_F(GallerySearchHistoryTest, ReadingStopsAtTheFirstEmptyValue)
{
    const CAtlString key = CGallerySearchHistory::GetKeyPath();
    WritePreferenceString(PREFERENCE_SCOPE_USER, key, L"Item1", L"one", CGallery::PreferenceFile);
    WritePreferenceString(PREFERENCE_SCOPE_USER, key, L"Item2", L"two", CGallery::PreferenceFile);
    WritePreferenceString(PREFERENCE_SCOPE_USER, key, L"Item4", L"four", CGallery::PreferenceFile);
    CGallerySearchHistory history;
    EXPECT_EQ(Words({L"one", L"two"}), Texts(history));
}

TEST_F(GallerySearchHistoryTest, TheListKeyJoinsTheGalleryKeyWithoutASeparator)
{
    CGallerySearchHistory history;
    history.Add(L"cat");
    EXPECT_EQ(std::wstring(L"Software\\Orvel Technologies\\GalleryRecent Search Items"),
              std::wstring(CGallerySearchHistory::GetKeyPath().GetString()));
    CAtlArray<CAtlString> names;
    ListPreferences(PREFERENCE_SCOPE_USER, CGallery::PreferencesPath, names, CGallery::PreferenceFile);
    for (size_t i = 0; i < names.GetCount(); ++i)
        EXPECT_NE(std::wstring(L"Recent Search Items"), std::wstring(names[i].GetString()));
    EXPECT_EQ(L"cat", Stored(1));
}

TEST_F(GallerySearchHistoryTest, RemoveAllForgetsEverything)
{
    CGallerySearchHistory history;
    history.Add(L"cat");
    history.Add(L"dog");
    history.RemoveAll();
    EXPECT_TRUE(Texts(history).empty());
    for (int number = 1; number <= 41; ++number)
        EXPECT_EQ(L"", Stored(number)) << number;
    EXPECT_TRUE(Texts(CGallerySearchHistory()).empty());
}

} // namespace
