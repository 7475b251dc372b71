// Keyword search over a generated gallery collection of 10,000 items: the
// gallery's own search over its tree against SQLite's FTS5 indexing the
// same titles and keywords; both must find the same items. Then a folder of
// 1,000 items in the gallery's content pane: its first screen of
// thumbnails, and each frame of scrolling it (thumbnails read afresh).
#include "BenchHarness.h"

#include <algorithm>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include <sqlite3.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QScrollBar>
#include <QStandardItemModel>

#include "Gallery.h"
#include "GalleryBrowseDisplay.h"
#include "GalleryDisplayResources.h"
#include "GalleryDisplayResourcesLinux.h"
#include "GalleryDisplayWnd.h"
#include "GalleryFormatInfo.h"
#include "GalleryKeyedStringCollection.h"
#include "GalleryState.h"
#include "OVGalleryItemModel.h"
#include "ziphelper.h"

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

// The list the gallery's pane is handed when a search for the words ends:
// the search as the search box starts it (taken by the worker, sorted,
// hidden objects left out), run on this thread, up to the "search
// finished" notice. The pane shows no row before that notice, so its first
// rows on screen come with this list.
void OurSearch(CGallerySearchResults& results, const char* words)
{
    results.SetSearchText(Wide(words), true);
}

// The identifiers of the items listed, to check them against FTS5's
// (outside the timing: the pane reads the objects themselves).
std::set<std::string> Identifiers(CGallerySearchResults& results)
{
    std::set<std::string> found;
    const CAtlArray<CGalleryObject*>& list = results.GetList();
    for (size_t i = 0; i < list.GetCount(); ++i) {
        if (list[i]->GetType() != GOT_File)
            continue;
        const CAtlString id(list[i]->GetMetadata()->GetIdentifier());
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

    // Sets the keywords of the row again (rows count from 1).
    void Update(int row, const std::string& keywords)
    {
        sqlite3_stmt* update = nullptr;
        sqlite3_prepare_v2(db, "UPDATE items SET keywords = ? WHERE rowid = ?", -1, &update, nullptr);
        sqlite3_bind_text(update, 1, keywords.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_int(update, 2, row);
        sqlite3_step(update);
        sqlite3_finalize(update);
    }

    // Every word must occur, as the gallery's exact matches require; limit
    // 0 means all rows. The rows' identifiers are copied out as they are
    // stepped (their texts last only until the next step).
    std::vector<std::string> Search(const char* words, int limit)
    {
        std::string query = "SELECT identifier FROM items WHERE items MATCH ?";
        if (limit > 0)
            query += " LIMIT " + std::to_string(limit);
        sqlite3_stmt* select = nullptr;
        sqlite3_prepare_v2(db, query.c_str(), -1, &select, nullptr);
        sqlite3_bind_text(select, 1, words, -1, SQLITE_TRANSIENT);
        std::vector<std::string> found;
        while (sqlite3_step(select) == SQLITE_ROW)
            found.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(select, 0)));
        sqlite3_finalize(select);
        return found;
    }
};

const int kFolderItems = 1000;
const char kPictureFormat[] = "application/x-orveltech-galleryitem;x-original-type=image/png";

// One picture item, as the gallery writes them: the object's page, its
// preview and its format; copied under 1,000 names into the content folder.
bool MakeItems(const QString& content, const QString& scratch)
{
    const QString build = scratch + "/item";
    QDir().mkpath(build);
    QDir().mkpath(content);
    QFile page(build + "/page0.svg");
    if (!page.open(QIODevice::WriteOnly))
        return false;
    page.write("<svg width=\"64\" height=\"64\"><image x=\"0\" y=\"0\" width=\"64\" height=\"64\" "
               "xlink:href=\"images/picture.png\"/></svg>");
    page.close();
    QImage picture(128, 128, QImage::Format_RGB32);
    for (int y = 0; y < 128; ++y)
        for (int x = 0; x < 128; ++x)
            picture.setPixel(x, y, qRgb(x * 2, y * 2, 128));
    QDir().mkpath(build + "/images");
    if (!picture.save(build + "/preview.png") || !picture.save(build + "/images/picture.png"))
        return false;
    QFile metadata(build + "/metadata.xml");
    if (!metadata.open(QIODevice::WriteOnly))
        return false;
    metadata.write(QByteArray("<lom><lom:technical><lom:format>") + kPictureFormat + "</lom:format></lom:technical></lom>");
    metadata.close();
    const QString item = scratch + "/item.galleryitem";
    if (!CZipHelper::ZipFolderToFile(COrvelDirectoryPath(CAtlString(build)), COrvelFilePath(CAtlString(item))))
        return false;
    for (int i = 0; i < kFolderItems; ++i)
        if (!QFile::copy(item, content + QString("/item%1.galleryitem").arg(i, 4, 10, QChar('0'))))
            return false;
    return true;
}

// The folder of 1,000 items in a personal collection of its own, and an
// empty folder beside it, shown between rounds.
struct Shelf {
    CGalleryManifest* manifest = nullptr;
    CGalleryOrganization* organization = nullptr;
    CGalleryActivity* full = nullptr;
    CGalleryActivity* empty = nullptr;

    CGalleryActivity* Folder(const wchar_t* identifier, const wchar_t* title)
    {
        CGalleryActivity* folder = nullptr;
        CGalleryActivity::CreateInstance(&folder);
        folder->GetMetadata()->SetIdentifier(identifier);
        folder->GetMetadata()->GetTitle()->Add(L"en", title);
        folder->SetOrganization(organization);
        organization->GetActivities()->Add(folder);
        return folder;
    }
    explicit Shelf(const QString& content)
    {
        CGalleryManifest::CreateInstance(&manifest);
        manifest->SetXmlPath(CAtlString(content + "/imsmanifest.xml"));
        CGalleryOrganization::CreateInstance(&organization);
        organization->GetMetadata()->SetIdentifier(L"http://bench.invalid/shelf");
        organization->SetManifest(manifest);
        manifest->GetOrganizations()->Add(organization);
        full = Folder(L"http://bench.invalid/shelf/full", L"Thousand");
        empty = Folder(L"http://bench.invalid/shelf/empty", L"Empty");
        for (int i = 0; i < kFolderItems; ++i) {
            CGalleryFile* file = nullptr;
            CGalleryFile::CreateInstance(&file);
            const std::string n = std::to_string(i);
            file->GetMetadata()->SetIdentifier(Wide("http://bench.invalid/shelf/item/" + n));
            file->GetMetadata()->GetTitle()->Add(L"en", Wide("Picture " + n));
            file->GetMetadata()->SetFormat(Wide(kPictureFormat));
            file->SetParent(full);
            file->SetHref(CAtlString(QString("item%1.galleryitem").arg(i, 4, 10, QChar('0'))));
            full->GetFiles()->Add(file);
        }
        g_pgmPersonalManifest = manifest;
        g_pgoMyContentOrganization = organization;
        g_pgaMyContentActivity = full;
    }
    ~Shelf()
    {
        g_pgmPersonalManifest = nullptr;
        g_pgoMyContentOrganization = nullptr;
        g_pgaMyContentActivity = nullptr;
        manifest->Dispose();
        CGalleryManifest::DeleteInstance(&manifest);
    }
};

// The pane shows the node as the folder tree hands it over.
void Show(GalleryDisplayWnd& pane, QStandardItemModel& nodes, CGalleryObject* node)
{
    nodes.clear();
    auto* row = new QStandardItem;
    row->setData(OVGalleryItemModel::valueOf(node), Qt::UserRole);
    nodes.appendRow(row);
    pane.currentSelectionChanged(nodes.index(0, 0));
}

void Thumbnails(int rounds, const QString& scratch)
{
    const QString content = scratch + "/shelf";
    if (!MakeItems(content, scratch)) {
        Bench::Verify(false, "the items of the folder could not be made");
        return;
    }
    CGallery::DisplayResources.reset(new GalleryDisplayResourcesLinux());
    CGallery::SetCurrentLanguage(L"en", false);
    // Items are shown to a program that meets their requirements.
    CGalleryKeyedStringCollection::CreateInstance(&g_pProgramVersions);
    g_pProgramVersions->Add(L"x-orveltech-folioset", L"10.0.0.0");
    Shelf shelf(content);
    // The pictures' group open, as a teacher leaves it once opened.
    const CAtlString title(shelf.full->GetDisplayTitle());
    CGalleryBrowseDisplay::AddTitle(title);
    for (int type = CGalleryFormatInfo::GFC_None; type <= CGalleryFormatInfo::GFC_3DObjects; ++type)
        CGalleryBrowseDisplay::SetCollapsed(title, CGalleryBrowseDisplay::CategoryType(type), false);

    GalleryDisplayWnd pane;
    pane.resize(300, 600);
    pane.show();
    QApplication::processEvents();
    QStandardItemModel nodes;
    CGalleryDisplayResources& resources = *CGallery::DisplayResources;

    Bench::Goal("gallery folder of 1,000 items, first screen of thumbnails", "under 200 ms");
    Bench::Goal("gallery folder of 1,000 items, one frame of scrolling", "under 16 ms");
    size_t firstScreen = 0;
    const bool ran = Bench::Timed("gallery folder of 1,000 items, first screen of thumbnails", rounds, [&] {
        Show(pane, nodes, shelf.empty);
        pane.viewport()->repaint();
        resources.DeleteActivityThumbnails(shelf.full);
        QElapsedTimer timer;
        timer.start();
        Show(pane, nodes, shelf.full);
        pane.viewport()->repaint();
        const double seconds = timer.nsecsElapsed() * 1e-9;
        firstScreen = resources.GetCachedThumbnailCount();
        return seconds;
    });
    if (ran) {
        Bench::Verify(firstScreen > 0 && firstScreen < size_t(kFolderItems),
                      "the first screen read " + std::to_string(firstScreen) + " thumbnails");
        Bench::Note("gallery folder: a pane of 300 x 600 pixels, its first screen " + std::to_string(firstScreen) +
                    " thumbnails, each read from its item file; scrolling steps " +
                    std::to_string(pane.verticalScrollBar()->singleStep()) + " pixels a frame");
    }

    // Frames of scrolling by one step each, down from the top; the rows that
    // come into view read their thumbnails in the frame.
    const int frames = 30;
    QScrollBar* bar = pane.verticalScrollBar();
    const bool scrolled = Bench::Timed(
        "gallery folder of 1,000 items, one frame of scrolling", rounds,
        [&] {
            Show(pane, nodes, shelf.full);
            resources.DeleteActivityThumbnails(shelf.full);
            bar->setValue(0);
            pane.viewport()->repaint();
            QElapsedTimer timer;
            timer.start();
            for (int f = 0; f < frames; ++f) {
                bar->setValue(bar->value() + bar->singleStep());
                pane.viewport()->repaint();
            }
            return timer.nsecsElapsed() * 1e-9;
        },
        frames);
    if (scrolled)
        Bench::Verify(bar->value() > 0 && resources.GetCachedThumbnailCount() > firstScreen,
                      "scrolling showed no further thumbnails");
    pane.hide();
    Show(pane, nodes, shelf.empty);
    CGalleryKeyedStringCollection::DeleteInstance(&g_pProgramVersions);
}

} // namespace

int main(int argc, char** argv)
{
    const int rounds = Bench::Rounds(argc, argv, 9);
    // The gallery's caches and settings go into the scratch folder.
    const QString scratch = argc > 2 ? QString(argv[2]) : QDir::tempPath() + "/bench_gallery";
    QDir().mkpath(scratch);
    setenv("HOME", scratch.toLocal8Bit().constData(), 1);
    setenv("XDG_CONFIG_HOME", (scratch + "/config").toLocal8Bit().constData(), 1);
    QApplication application(argc, argv);
    const std::vector<Item> items = MakeItems();
    Tree tree(items);
    CGallerySearchResults results;
    results.SetTopLevelActivitiesToSearch(tree.folders);
    Fts fts(items);
    const char* const words = "river castle";

    Bench::Goal("gallery search, 10,000 items, all results", "within 1.5x of FTS5");
    Bench::Goal("gallery search, 10,000 items, first results", "within 2x of FTS5");
    // Each side is timed up to its rows; the lists are compared afterwards.
    // Both search untimed first: the gallery walks with its first search,
    // makes its word index with the second and its order with the third
    // (the rows after an edit time those), FTS5 prepares its query.
    for (int search = 0; search < 3; ++search)
        OurSearch(results, words);
    std::vector<std::string> reference = fts.Search(words, 0);
    // A search takes tens of microseconds: a few samples of it are mostly
    // the scheduler's, so these rows take many rounds (a few milliseconds).
    const int searches = std::max(rounds, 400);
    if (Bench::Compare(
            "gallery search, 10,000 items, all results", searches, [&] { OurSearch(results, words); },
            [&] { reference = fts.Search(words, 0); })) {
        const std::set<std::string> ours = Identifiers(results);
        Bench::Verify(!ours.empty() && ours == std::set<std::string>(reference.begin(), reference.end()),
                      "the searches found different items");
    }
    // The gallery's pane shows a search's rows at its "search finished"
    // notice, so its first rows on screen come with all of them; FTS5 stops
    // after the first 20. Neither side paints.
    std::vector<std::string> first;
    if (Bench::Compare(
            "gallery search, 10,000 items, first results", searches, [&] { OurSearch(results, words); },
            [&] { first = fts.Search(words, 20); }))
        Bench::Verify(first.size() == 20 && Identifiers(results).size() >= 20, "the first results are missing");
    // An edit of the gallery's content (the first item's keywords set again)
    // before each round. The first search after it walks every item, the
    // second makes the word index, the third its order; FTS5 updates the
    // row, then gives all rows each time.
    CGalleryLanguageStringCollection* keywords = tree.folders[0]->GetFiles()->GetAt(0)->GetMetadata()->GetKeywords();
    const CAtlString kept(keywords->GetStringAt(0));
    const char* const afterEdit[] = {"gallery search, 10,000 items, first search after an edit",
                                     "gallery search, 10,000 items, second search after an edit",
                                     "gallery search, 10,000 items, third search after an edit"};
    for (int timed = 0; timed < 3; ++timed) {
        if (Bench::CompareTimed(
                afterEdit[timed], rounds,
                [&] {
                    keywords->ReplaceStringAt(0, kept);
                    double seconds = 0;
                    for (int search = 0; search <= timed; ++search)
                        seconds = Bench::Seconds([&] { OurSearch(results, words); });
                    return seconds;
                },
                [&] {
                    fts.Update(1, items[0].keywords);
                    double seconds = 0;
                    for (int search = 0; search <= timed; ++search)
                        seconds = Bench::Seconds([&] { reference = fts.Search(words, 0); });
                    return seconds;
                }))
            Bench::Verify(Identifiers(results) == std::set<std::string>(reference.begin(), reference.end()),
                          "the searches after an edit found different items");
    }
    Bench::Note("gallery search: ours from the text to the pane's list at \"search finished\" (sorted, hidden "
                "objects left out), " + std::to_string(Identifiers(results).size()) + " items; first results: the pane shows its "
                "first rows with that list, FTS5 stops at 20 rows; each side timed up to its rows (our list of "
                "objects, FTS5's identifiers copied as stepped), compared afterwards; both searched untimed first (ours three times)");
    Thumbnails(rounds, scratch);
    return Bench::Finish();
}
