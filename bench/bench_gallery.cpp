// Keyword search over a generated gallery collection of 10,000 items: the
// gallery's own search over its tree against SQLite's FTS5 indexing the
// same titles and keywords. Both must find the same items.
#include "BenchHarness.h"

#include <set>
#include <string>
#include <vector>

#include <sqlite3.h>

#include "GalleryActivity.h"
#include "GalleryFile.h"
#include "GalleryLanguageStringCollection.h"
#include "GalleryManifest.h"
#include "GalleryMetadata.h"
#include "GalleryOrganization.h"
#include "GallerySearchResults.h"

namespace {

const int kFolders = 100;
const int kItemsPerFolder = 100;
const char* const kWords[] = {"apple", "river", "triangle", "planet", "volcano", "castle", "violin", "glacier",
                              "spider", "compass", "lantern", "meadow", "orbit", "pyramid", "harbour", "tulip"};
const int kWordCount = sizeof kWords / sizeof kWords[0];

struct Item {
    std::string identifier, title, keywords;
};

// Item i: a title of two words and three keywords, all from the list, so
// that each word is found in a part of the collection.
std::vector<Item> MakeItems()
{
    std::vector<Item> items;
    for (int i = 0; i < kFolders * kItemsPerFolder; ++i) {
        Item item;
        item.identifier = "http://bench.invalid/item/" + std::to_string(i);
        item.title = std::string(kWords[i % kWordCount]) + " " + kWords[(i / 7) % kWordCount] + " " + std::to_string(i);
        item.keywords = std::string(kWords[(i / 3) % kWordCount]) + " " + kWords[(i / 11) % kWordCount] + " " +
                        kWords[(i / 13) % kWordCount];
        items.push_back(item);
    }
    return items;
}

CAtlString Wide(const std::string& text) { return CAtlString(std::wstring(text.begin(), text.end()).c_str()); }

struct Tree {
    CGalleryManifest* manifest = nullptr;
    CAtlArray<CGalleryActivity*> folders;

    explicit Tree(const std::vector<Item>& items)
    {
        CGalleryManifest::CreateInstance(&manifest);
        manifest->SetXmlPath(L"/bench/Collection/imsmanifest.xml");
        CGalleryOrganization* organization = nullptr;
        CGalleryOrganization::CreateInstance(&organization);
        organization->GetMetadata()->SetIdentifier(L"http://bench.invalid/organization");
        organization->SetManifest(manifest);
        manifest->GetOrganizations()->Add(organization);
        for (int f = 0; f < kFolders; ++f) {
            CGalleryActivity* folder = nullptr;
            CGalleryActivity::CreateInstance(&folder);
            folder->GetMetadata()->SetIdentifier(Wide("http://bench.invalid/folder/" + std::to_string(f)));
            folder->GetMetadata()->GetTitle()->Add(L"en", Wide("Folder " + std::to_string(f)));
            folder->SetOrganization(organization);
            organization->GetActivities()->Add(folder);
            folders.Add(folder);
            for (int i = 0; i < kItemsPerFolder; ++i) {
                const Item& item = items[f * kItemsPerFolder + i];
                CGalleryFile* file = nullptr;
                CGalleryFile::CreateInstance(&file);
                file->GetMetadata()->SetIdentifier(Wide(item.identifier));
                file->GetMetadata()->GetTitle()->Add(L"en", Wide(item.title));
                file->GetMetadata()->GetKeywords()->Add(L"en", Wide(item.keywords));
                file->GetMetadata()->SetFormat(L"application/x-orveltech-galleryitem;x-original-type=image/png");
                file->SetParent(folder);
                file->SetHref(Wide("items/" + std::to_string(f * kItemsPerFolder + i) + ".galleryitem"));
                folder->GetFiles()->Add(file);
            }
        }
    }
    ~Tree()
    {
        manifest->Dispose();
        CGalleryManifest::DeleteInstance(&manifest);
    }
};

// The identifiers of the items the gallery finds for the words, exactly or approximately.
std::set<std::string> OurSearch(CGallerySearchResults& results, const char* words)
{
    CAtlArray<CGalleryObject*> exact, nearFiles, folders;
    CAtlArray<CAtlString> suggestions;
    results.Search(Wide(words), &exact, &nearFiles, &folders, &suggestions);
    std::set<std::string> found;
    for (size_t i = 0; i < exact.GetCount(); ++i) {
        const CAtlString id(exact[i]->GetMetadata()->GetIdentifier());
        found.insert(std::string(id.GetString(), id.GetString() + id.GetLength()));
    }
    return found;
}

struct Fts {
    sqlite3* db = nullptr;
    explicit Fts(const std::vector<Item>& items)
    {
        sqlite3_open(":memory:", &db);
        sqlite3_exec(db, "CREATE VIRTUAL TABLE items USING fts5(identifier UNINDEXED, title, keywords)", nullptr,
                     nullptr, nullptr);
        sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
        sqlite3_stmt* insert = nullptr;
        sqlite3_prepare_v2(db, "INSERT INTO items VALUES (?, ?, ?)", -1, &insert, nullptr);
        for (const Item& item : items) {
            sqlite3_bind_text(insert, 1, item.identifier.c_str(), -1, SQLITE_STATIC);
            sqlite3_bind_text(insert, 2, item.title.c_str(), -1, SQLITE_STATIC);
            sqlite3_bind_text(insert, 3, item.keywords.c_str(), -1, SQLITE_STATIC);
            sqlite3_step(insert);
            sqlite3_reset(insert);
        }
        sqlite3_finalize(insert);
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    }
    ~Fts() { sqlite3_close(db); }

    // Every word must occur, as the gallery's exact matches require; limit
    // 0 means all rows.
    std::set<std::string> Search(const char* words, int limit)
    {
        std::string query = "SELECT identifier FROM items WHERE items MATCH ?";
        if (limit > 0)
            query += " LIMIT " + std::to_string(limit);
        sqlite3_stmt* select = nullptr;
        sqlite3_prepare_v2(db, query.c_str(), -1, &select, nullptr);
        sqlite3_bind_text(select, 1, words, -1, SQLITE_TRANSIENT);
        std::set<std::string> found;
        while (sqlite3_step(select) == SQLITE_ROW)
            found.insert(reinterpret_cast<const char*>(sqlite3_column_text(select, 0)));
        sqlite3_finalize(select);
        return found;
    }
};

} // namespace

int main(int argc, char** argv)
{
    const int rounds = Bench::Rounds(argc, argv, 9);
    const std::vector<Item> items = MakeItems();
    Tree tree(items);
    CGallerySearchResults results;
    results.SetTopLevelActivitiesToSearch(tree.folders);
    Fts fts(items);
    const char* const words = "river castle";

    Bench::Goal("gallery search, 10,000 items, all results", "within 2x of FTS5");
    Bench::Goal("gallery search, 10,000 items, first results", "within 2x of FTS5");
    std::set<std::string> ours, reference;
    if (Bench::Compare(
            "gallery search, 10,000 items, all results", rounds, [&] { ours = OurSearch(results, words); },
            [&] { reference = fts.Search(words, 0); }))
        Bench::Verify(!ours.empty() && ours == reference, "the searches found different items");
    // The gallery shows a search's results when the search is done, so its
    // first results come with all of them; FTS5 stops after the first 20.
    std::set<std::string> first;
    if (Bench::Compare(
            "gallery search, 10,000 items, first results", rounds, [&] { ours = OurSearch(results, words); },
            [&] { first = fts.Search(words, 20); }))
        Bench::Verify(first.size() == 20 && ours.size() >= 20, "the first results are missing");
    Bench::Note("gallery first results: the gallery shows a search's results when it ends; FTS5 stops at 20 rows");
    return Bench::Finish();
}
