// The search through its word index finds what a plain walk over every
// item finds, in the same order, and sees every change of the tree at the
// next search. The walk here is written from the match rules alone, with
// the public word comparisons.
#include "Gallery.h"
#include "GallerySearchIndex.h"
#include "GallerySearchResults.h"
#include "GalleryState.h"
#include "GalleryTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cwchar>
#include <functional>
#include <string>
#include <vector>

namespace {

typedef std::vector<CGalleryObject*> Objects;

const struct {
    const wchar_t* word;
    const wchar_t* pattern;
} kKinds[] = {
    {L"flash", L"application/x-shockwave-flash"},    {L"sound", L"x-folioset-sound-effect=yes"},
    {L"video", L"flv-application/octet-stream"},     {L"lesson", L"x-folioset-lesson-activity=yes"},
    {L"activities", L"x-folioset-lesson-activity=yes"}, {L"activity", L"x-folioset-lesson-activity=yes"},
    {L"lessonactivity", L"x-folioset-lesson-activity=yes"},
    {L"lessonactivities", L"x-folioset-lesson-activity=yes"}, {L"3d", L"model/xml+collada"},
};

struct Found {
    Objects exact, nearFiles, folders;
    bool operator==(const Found& other) const
    {
        return exact == other.exact && nearFiles == other.nearFiles && folders == other.folders;
    }
};

std::string Describe(const Objects& objects)
{
    std::string out;
    for (CGalleryObject* object : objects)
        out += " " + std::string(CAtlStringA(object->GetMetadata()->GetIdentifier()).GetString());
    return out;
}

std::string Describe(const Found& found)
{
    return "exact:" + Describe(found.exact) + " near:" + Describe(found.nearFiles) +
           " folders:" + Describe(found.folders);
}

// Every item of every folder tested against every word, as the rules read.
class Walk
{
public:
    Walk(const wchar_t* text, const CAtlArray<CGalleryActivity*>& roots)
    {
        CGallerySearchResults::GetCanonicalWords(text, m_words);
        for (size_t w = 0; w < m_words.GetCount(); ++w) {
            const wchar_t* pattern = nullptr;
            for (const auto& kind : kKinds)
                if (m_words[w] == kind.word)
                    pattern = kind.pattern;
            m_patterns.push_back(pattern);
        }
        if (m_words.IsEmpty())
            return;
        for (size_t i = 0; i < roots.GetCount(); ++i)
            Visit(roots[i]);
    }
    Found found;

private:
    // 1 exact, 2 near miss, 0 no match of the word in the strings.
    int MatchStrings(const CAtlString& word, const CGalleryLanguageStringCollection* strings) const
    {
        if (!strings)
            return 0;
        CGalleryLanguageStringEnumerator each = strings->GetEnumerator();
        while (each.MoveNext()) {
            if (CGallerySearchResults::MatchText(word, each.GetCurrentString(), GMT_Exact))
                return 1;
            if (CGallerySearchResults::MatchText(word, each.GetCurrentString(), GMT_NearMiss))
                return 2;
        }
        return 0;
    }
    void Visit(CGalleryActivity* folder)
    {
        std::vector<bool> seen(m_words.GetCount(), false);
        for (uint32_t f = 0; f < folder->GetFiles()->GetCount(); ++f) {
            CGalleryFile* file = folder->GetFiles()->GetAt(f);
            const CGalleryMetadata* metadata = file->GetMetadata();
            bool passes = true;
            bool exact = false;
            for (size_t w = 0; w < m_words.GetCount(); ++w) {
                const wchar_t* format = metadata ? metadata->GetFormat() : nullptr;
                if (m_patterns[w] && format && std::wcsstr(format, m_patterns[w]))
                    continue;
                int match = metadata ? MatchStrings(m_words[w], metadata->GetTitle()) : 0;
                if (!match && metadata)
                    match = MatchStrings(m_words[w], metadata->GetKeywords());
                exact = exact || match == 1;
                seen[w] = seen[w] || match != 0;
                passes = passes && match != 0;
            }
            if (passes)
                (exact ? found.exact : found.nearFiles).push_back(file);
        }
        bool all = true;
        for (size_t w = 0; w < m_words.GetCount(); ++w)
            all = all && (seen[w] || CGallerySearchResults::MatchText(m_words[w], folder->GetDisplayTitle(),
                                                                      GMT_Approximate));
        if (all)
            found.folders.push_back(folder);
        for (uint32_t c = 0; c < folder->GetActivities()->GetCount(); ++c)
            Visit(folder->GetActivities()->GetAt(c));
    }

    CAtlArray<CAtlString> m_words;
    std::vector<const wchar_t*> m_patterns;
};

// The list the pane gets from what the walk found.
Objects Listed(const Found& found)
{
    CAtlArray<CGalleryObject*> list, nearFiles;
    for (CGalleryObject* object : found.exact)
        list.Add(object);
    for (CGalleryObject* object : found.folders)
        list.Add(object);
    for (CGalleryObject* object : found.nearFiles)
        nearFiles.Add(object);
    CGalleryObject::SortRemoveDuplicates(list, nullptr);
    CGalleryObject::SortRemoveDuplicates(nearFiles, nullptr);
    list.Append(nearFiles);
    Objects out;
    for (size_t i = 0; i < list.GetCount(); ++i)
        if (list[i]->GetMetadata()->IsVisibleInLanguage(nullptr))
            out.push_back(list[i]);
    return out;
}

const wchar_t* const kTitleWords[] = {L"River",    L"castle", L"Ch\u00e2teau", L"g\u00e9om\u00e9trie", L"riverbank",
                                      L"CASTLES",  L"tulip",  L"\u6f22\u5b57", L"cast",               L"rivre"};
const wchar_t* const kKeywords[] = {L"meadow", L"castel", L"river", L"orbit", L"\u0661\u0662", L"!!!"};

// Folders two deep below three top-level folders, items titled from the
// words above in English and some in French, with keywords, formats of
// several kinds, items hidden in English and items without metadata.
class GallerySearchByIndex : public ::testing::Test
{
protected:
    void SetUp() override
    {
        language = CGallery::GetCurrentLanguage();
        CGallery::SetCurrentLanguage(L"en", false);
        organization = tree.AddOrganization(L"org-index", L"Index");
        int n = 0;
        for (int top = 0; top < 3; ++top) {
            CGalleryActivity* folder = Folder(nullptr, top == 1 ? L"River folder" : L"Top");
            roots.Add(folder);
            for (int sub = 0; sub < 2; ++sub) {
                CGalleryActivity* child = Folder(folder, sub ? L"Castle keep" : L"Sub");
                for (int i = 0; i < 12; ++i)
                    Item(child, n++);
            }
            for (int i = 0; i < 9; ++i)
                Item(folder, n++);
        }
        // A folder searched twice: on its own and inside its parent.
        roots.Add(roots[0]->GetActivities()->GetAt(1));
        // A second record of item 3, made later: one of them is listed.
        original = roots[0]->GetActivities()->GetAt(0)->GetFiles()->GetAt(3);
        original->GetMetadata()->SetCreationDateTime(1000);
        twin = tree.AddFile(roots[2], L"item-3", original->GetMetadata()->GetTitle()->GetString(nullptr));
        twin->GetMetadata()->SetCreationDateTime(2000);
        results.SetTopLevelActivitiesToSearch(roots);
    }
    void TearDown() override { CGallery::SetCurrentLanguage(language, false); }

    CGalleryActivity* Folder(CGalleryActivity* parent, const wchar_t* title)
    {
        CAtlString id;
        id.Format(L"folder-%d", folders++);
        return tree.AddFolder(organization, parent, id, title);
    }
    CGalleryFile* Item(CGalleryActivity* folder, int n)
    {
        CAtlString id;
        id.Format(L"item-%d", n);
        CAtlString title;
        title.Format(L"%ls %ls %d", kTitleWords[n % 10], kTitleWords[(n / 3) % 10], n);
        CGalleryFile* file = tree.AddFile(folder, id, title);
        CGalleryMetadata* metadata = file->GetMetadata();
        if (n % 4 == 1)
            metadata->GetTitle()->Add(L"fr", n % 8 == 1 ? L"Rivi\u00e8re" : L"Ch\u00e2teau fort");
        if (n % 3 != 0)
            metadata->GetKeywords()->Add(L"en", kKeywords[n % 6]);
        if (n % 5 == 2)
            metadata->GetKeywords()->Add(L"en", kKeywords[(n / 5) % 6]);
        if (n % 11 == 4)
            metadata->SetFormat(L"application/x-shockwave-flash");
        // Met by its format, the word leaves the folder's flag as it is,
        // though the keyword holds it too.
        if (n % 11 == 4 && n % 2 == 0)
            metadata->GetKeywords()->Add(L"en", L"flash");
        if (n % 13 == 6)
            metadata->SetFormat(L"x-folioset-lesson-activity=yes");
        if (n % 9 == 7)
            metadata->SetHideInLanguages(L"en");
        if (n % 17 == 8) {
            CGalleryMetadata::DeleteInstance(&metadata);
            file->SetMetadata(nullptr);
        }
        return file;
    }

    Found Search(const wchar_t* text)
    {
        CAtlArray<CGalleryObject*> exact, nearFiles, found;
        CAtlArray<CAtlString> suggestions;
        results.Search(text, &exact, &nearFiles, &found, &suggestions);
        Found out;
        out.exact.assign(exact.GetData(), exact.GetData() + exact.GetCount());
        out.nearFiles.assign(nearFiles.GetData(), nearFiles.GetData() + nearFiles.GetCount());
        out.folders.assign(found.GetData(), found.GetData() + found.GetCount());
        return out;
    }
    Objects List(const wchar_t* text)
    {
        EXPECT_EQ(S_OK, results.SetSearchText(text, true));
        const CAtlArray<CGalleryObject*>& list = results.GetList();
        return Objects(list.GetData(), list.GetData() + list.GetCount());
    }
    // The search and the list agree with the walk's, in order.
    void ExpectAsTheWalk(const wchar_t* text, const std::string& after = "")
    {
        const Walk walk(text, roots);
        const Found found = Search(text);
        const std::string label = std::string(CAtlStringA(text).GetString()) + after;
        EXPECT_TRUE(found == walk.found) << label << "\n  walk:  " << Describe(walk.found)
                                         << "\n  index: " << Describe(found);
        EXPECT_EQ(Listed(walk.found), List(text)) << label;
    }

    TestTree tree;
    CGalleryOrganization* organization = nullptr;
    CAtlArray<CGalleryActivity*> roots;
    int folders = 0;
    CGalleryFile* original = nullptr;
    CGalleryFile* twin = nullptr;
    CGallerySearchResults results;
    CAtlString language;
};

TEST_F(GallerySearchByIndex, FindsWhatTheWalkFindsInTheSameOrder)
{
    const wchar_t* const texts[] = {
        L"river",           L"RIVER",        L"riv",         L"r",          L"castle",
        L"castel",          L"catsle",       L"castles",     L"cast",       L"river castle",
        L"castle river",    L"chateau",      L"Ch\u00c2TEAU", L"riviere",   L"geometrie",
        L"geomtrie",        L"geometire",    L"g\u00e9o",    L"12",         L"1",
        L"\u0661",          L"flash",        L"flash river", L"lesson castle", L"activity",
        L"3d",              L"\u6f22\u5b57", L"!!!",         L"keep",       L"folder tulip",
        L"zebra",           L"river zebra",  L"tulip orbit meadow",
    };
    for (const wchar_t* text : texts)
        ExpectAsTheWalk(text);
    // Some of these must find something, some folders among it, and near
    // misses, or the comparison shows little.
    EXPECT_FALSE(Search(L"river").exact.empty());
    EXPECT_FALSE(Search(L"castel").nearFiles.empty());
    EXPECT_FALSE(Search(L"keep").folders.empty());
}

// Far more distinct words than items: the index's table of words grows
// while it is made.
TEST_F(GallerySearchByIndex, AnItemOfManyWords)
{
    CAtlString title;
    for (int w = 0; w < 600; ++w)
        title.AppendFormat(L"w%d ", w);
    tree.AddFile(roots[1], L"item-wordy", title);
    for (const wchar_t* text : {L"w0", L"w599", L"w31 w310", L"w6000", L"w59 river"})
        ExpectAsTheWalk(text);
    EXPECT_EQ(1u, Search(L"w599").exact.size());
}

// Items whose words meet a search word both equally and approximately: the
// first string holding either decides, titles before keywords.
TEST_F(GallerySearchByIndex, AWordEqualToOneWordAndNearAnother)
{
    const struct {
        const wchar_t* id;
        const wchar_t* english;
        const wchar_t* french;
        const wchar_t* keyword;
        bool exact; // found by "heronry" as an exact match
    } cases[] = {
        {L"near-then-equal", L"Heronrys", L"Heronry", nullptr, false},
        {L"equal-then-near", L"Heronry", L"Heronrys", nullptr, true},
        {L"both-in-one", L"Heronrys heronry", nullptr, nullptr, true},
        {L"near-title-equal-keyword", L"Heronrys", nullptr, L"heronry", false},
        {L"equal-keyword-only", L"Other", nullptr, L"heronry", true},
        {L"near-only", L"Heronrys", nullptr, L"heronryx", false},
    };
    std::vector<CGalleryFile*> made;
    for (const auto& item : cases) {
        CGalleryFile* file = tree.AddFile(roots[1], item.id, item.english);
        if (item.french)
            file->GetMetadata()->GetTitle()->Add(L"fr", item.french);
        if (item.keyword)
            file->GetMetadata()->GetKeywords()->Add(L"en", item.keyword);
        made.push_back(file);
    }
    // The index is made by the second search since the change.
    for (const wchar_t* text : {L"heronry", L"heronry", L"heronry castle", L"castle heronry", L"heronrys",
                                L"heronry heronrys"})
        ExpectAsTheWalk(text);
    const Found found = Search(L"heronry");
    for (size_t i = 0; i < made.size(); ++i) {
        const Objects& in = cases[i].exact ? found.exact : found.nearFiles;
        EXPECT_NE(in.end(), std::find(in.begin(), in.end(), made[i])) << CAtlStringA(cases[i].id).GetString();
    }
    // Another search word met exactly makes the item exact.
    const Found two = Search(L"heronrys other");
    EXPECT_EQ(Objects({made[4]}), two.exact);
    ExpectAsTheWalk(L"heronrys other");
}

// A folder is found by its title as it reads now: after a rename, and in
// the language current at the search.
TEST_F(GallerySearchByIndex, AFolderIsFoundByItsTitleAsItReadsNow)
{
    CGalleryActivity* keep = roots[1]->GetActivities()->GetAt(1);
    keep->GetMetadata()->GetTitle()->Add(L"fr", L"Donjon");
    const auto finds = [&](const wchar_t* text) {
        const Objects folders = Search(text).folders;
        return std::find(folders.begin(), folders.end(), keep) != folders.end();
    };
    ExpectAsTheWalk(L"donjon", " in English");
    ExpectAsTheWalk(L"keep", " in English");
    EXPECT_TRUE(finds(L"keep"));
    EXPECT_FALSE(finds(L"donjon"));
    ASSERT_EQ(S_OK, CGallery::SetCurrentLanguage(L"fr", false));
    ExpectAsTheWalk(L"donjon", " in French");
    ExpectAsTheWalk(L"keep", " in French");
    EXPECT_TRUE(finds(L"donjon"));
    ASSERT_EQ(S_OK, CGallery::SetCurrentLanguage(L"en", false));
    EXPECT_FALSE(finds(L"donjon"));
    // Renamed in English only.
    keep->GetMetadata()->GetTitle()->ReplaceString(L"en", L"Tower");
    for (const wchar_t* text : {L"tower", L"keep", L"tower", L"keep"})
        ExpectAsTheWalk(text, " after the rename");
    EXPECT_TRUE(finds(L"tower"));
    EXPECT_FALSE(finds(L"keep"));
    // A title emptied reads "Untitled".
    keep->GetMetadata()->GetTitle()->ReplaceString(L"en", L"");
    for (const wchar_t* text : {L"untitled", L"tower", L"untitled"})
        ExpectAsTheWalk(text, " with an empty title");
    EXPECT_TRUE(finds(L"untitled"));
    // The essentials folder shows its fixed name, whatever its titles say.
    keep->GetMetadata()->GetTitle()->ReplaceString(L"en", L"Tower");
    keep->GetMetadata()->SetIdentifier(ESSENTIALS_ACTIVITY_IDENTIFIER);
    for (const wchar_t* text : {L"tower", L"galvessa", L"tower", L"galvessa"})
        ExpectAsTheWalk(text, " as the essentials folder");
    EXPECT_FALSE(finds(L"tower"));
    EXPECT_TRUE(finds(L"galvessa"));
}

TEST_F(GallerySearchByIndex, HiddenObjectsFollowTheCurrentLanguage)
{
    const Objects english = List(L"river");
    ASSERT_EQ(S_OK, CGallery::SetCurrentLanguage(L"fr", false));
    const Objects french = List(L"river");
    EXPECT_EQ(Listed(Walk(L"river", roots).found), french);
    EXPECT_GT(french.size(), english.size());
    // French titles sort those items elsewhere.
    EXPECT_EQ(Listed(Walk(L"chateau", roots).found), List(L"chateau"));
    ASSERT_EQ(S_OK, CGallery::SetCurrentLanguage(L"en", false));
    EXPECT_EQ(Listed(Walk(L"chateau", roots).found), List(L"chateau"));
}

// Each kind of change of the tree, then the next search: it must see the
// change, whatever an earlier search kept.
TEST_F(GallerySearchByIndex, TheNextSearchSeesEveryChange)
{
    CGalleryActivity* top = roots[2];
    CGalleryActivity* sub = top->GetActivities()->GetAt(0);
    CGalleryFile* first = sub->GetFiles()->GetAt(0);
    // What the changes put in is made beforehand, so that only the change
    // itself comes between two searches.
    CGalleryActivity* spare = Folder(nullptr, L"Spare");
    CGalleryFile* added = Item(spare, 500);
    added->GetMetadata()->GetTitle()->Add(L"en", L"Zebra");
    spare->GetFiles()->RemoveAll();
    CGalleryMetadata* walrus = nullptr;
    CGalleryMetadata::CreateInstance(&walrus);
    walrus->SetIdentifier(L"item-walrus");
    walrus->GetTitle()->Add(L"en", L"Walrus");
    CGalleryMetadata* replaced = nullptr;
    CGalleryActivity* heron = nullptr;
    CGalleryActivity::CreateInstance(&heron);
    heron->GetMetadata()->SetIdentifier(L"folder-heron");
    heron->GetMetadata()->GetTitle()->Add(L"en", L"Heron");
    heron->SetParent(top);
    heron->SetOrganization(organization);
    Item(heron, 700)->GetMetadata()->GetTitle()->Add(L"en", L"Heron");
    const struct {
        const char* change;
        const wchar_t* text;
        std::function<void()> make;
    } changes[] = {
        {"an item added", L"zebra", [&] { sub->GetFiles()->Add(added); }},
        {"an item's title replaced", L"giraffe",
         [&] { first->GetMetadata()->GetTitle()->ReplaceStringAt(0, L"Giraffe"); }},
        {"a title added", L"okapi", [&] { first->GetMetadata()->GetTitle()->Add(L"de", L"Okapi"); }},
        {"a keyword added", L"lemur", [&] { added->GetMetadata()->GetKeywords()->Add(L"en", L"lemur"); }},
        {"the keywords removed", L"lemur", [&] { added->GetMetadata()->GetKeywords()->RemoveAll(); }},
        {"a keyword removed", L"castel", [&] {
             CGalleryLanguageStringCollection* keywords = sub->GetFiles()->GetAt(1)->GetMetadata()->GetKeywords();
             while (keywords->GetCount())
                 keywords->RemoveAt(0);
         }},
        {"an item removed", L"zebra", [&] { sub->GetFiles()->RemoveAt(sub->GetFiles()->IndexOf(added)); }},
        {"an item's metadata replaced", L"walrus",
         [&] {
             replaced = first->GetMetadata();
             first->SetMetadata(walrus);
         }},
        {"a format changed", L"flash", [&] { first->GetMetadata()->SetFormat(L"application/x-shockwave-flash"); }},
        {"a folder added", L"penguin",
         [&] {
             CGalleryActivity* folder = Folder(sub, L"Birds");
             Item(folder, 600)->GetMetadata()->GetTitle()->Add(L"en", L"penguin");
         }},
        {"a folder inserted first", L"heron",
         [&] { top->GetActivities()->Insert(0, heron); }},
        {"a folder's items sorted", L"river", [&] { top->GetFiles()->Sort(); }},
        {"a sort key set", L"cast", [&] { sub->GetFiles()->GetAt(2)->GetMetadata()->SetSortOverride(L"zzz"); }},
        {"a creation time changed", L"geometrie castle", [&] { twin->GetMetadata()->SetCreationDateTime(500); }},
        {"an identifier changed", L"geometrie castle", [&] { twin->GetMetadata()->SetIdentifier(L"item-twin"); }},
        {"a folder removed", L"penguin",
         [&] {
             CGalleryActivity* folder = sub->GetActivities()->GetAt(0);
             sub->GetActivities()->RemoveAt(0);
             folder->Dispose();
             CGalleryActivity::DeleteInstance(&folder);
         }},
    };
    for (const auto& change : changes) {
        // A search before the change keeps what it made.
        ExpectAsTheWalk(change.text, std::string(" before ") + change.change);
        Search(L"castle");
        change.make();
        ExpectAsTheWalk(change.text, std::string(" after ") + change.change);
    }
    // The changes showed: the added item, the renamed one, the new folder's.
    EXPECT_TRUE(Search(L"zebra").exact.empty());
    EXPECT_EQ(Objects({first}), Search(L"walrus").exact);
    EXPECT_EQ(1u, Search(L"heron").exact.size());
    const Objects castle = List(L"geometrie castle");
    EXPECT_NE(castle.end(), std::find(castle.begin(), castle.end(), twin));
    EXPECT_NE(castle.end(), std::find(castle.begin(), castle.end(), original));
    CGalleryMetadata::DeleteInstance(&replaced);
    // The removed item belongs to no folder now.
    added->Dispose();
    CGalleryFile::DeleteInstance(&added);
}

TEST_F(GallerySearchByIndex, AnotherSetOfFoldersHasItsOwnIndex)
{
    ExpectAsTheWalk(L"river");
    CAtlArray<CGalleryActivity*> one;
    one.Add(roots[1]);
    CGallerySearchResults other;
    other.SetTopLevelActivitiesToSearch(one);
    EXPECT_EQ(S_OK, other.SetSearchText(L"river", true));
    EXPECT_EQ(Listed(Walk(L"river", one).found),
              Objects(other.GetList().GetData(), other.GetList().GetData() + other.GetList().GetCount()));
    ExpectAsTheWalk(L"river");
}

} // namespace
