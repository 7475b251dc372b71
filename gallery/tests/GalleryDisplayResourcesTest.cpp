// The display resources: strings and their translation, the thumbnail cache
// over real item files (fitting, least-recently-used order, eviction,
// content-creator stamps, deleting, threads), backdrop compositing, the
// spinner, desaturation and the icons of gallery objects.
#include "GalleryDisplayResources.h"
#include "GalleryFileStamp.h"
#include "GalleryRepository.h"
#include "GallerySearchResults.h"
#include "GalleryState.h"
#include "GalleryTestSupport.h"
#include "SDBitmap.h"
#include "SDGraphicsContext.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFileInfo>
#include <QImage>
#include <QTranslator>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <memory>
#include <thread>
#include <vector>

namespace {

// qRgb sets the alpha byte to 255, so a comparison with these constants also demands an opaque
// pixel, not just the right colour.
const QRgb kRed = qRgb(255, 0, 0);
const QRgb kWhite = qRgb(255, 255, 255);

// Color::GetValue and QRgb are compared here as the same 32-bit layout, 0xAARRGGBB. The bitmap is
// dereferenced without a check, so a test whose picture may be null has to assert it first.
QRgb PixelOf(const boost::shared_ptr<SDBitmap>& bitmap, int x, int y)
{
    Color colour;
    bitmap->GetPixel(x, y, &colour);
    return colour.GetValue();
}

// An empty path counts as not existing, so a look-up that yielded no preview cannot pass as a file
// on disk.
bool Exists(const COrvelFilePath& path)
{
    return !path.IsEmptyPath() && QFileInfo::exists(QString(path.GetFilePathString()));
}

// Gallery items with a preview picture, in the content folder of a test
// manifest, and the gallery files that show them.
class ThumbnailFixture : public ::testing::Test
{
protected:
    // The GUI application comes before anything that handles pictures. The manifest path lies in
    // the temporary folder although no manifest file is written here; it serves as the base from
    // which the bare item file names are found.
    void SetUp() override
    {
        EnsureGuiApplication();
        tree.reset(new TestTree(QString(place.path() + "/imsmanifest.xml").toStdWString().c_str()));
        organization = tree->AddOrganization(L"org");
        folder = tree->AddFolder(organization, nullptr, L"folder");
    }
    // The flag is static and outlives the fixture. If it stayed on after a test that sets it,
    // later tests would compare file stamps and could get new entries where they expect cached
    // ones.
    void TearDown() override { CGallery::EnableContentCreatorTools = false; }

    // An item file whose preview is a picture of that size and colour.
    QString MakeItem(const QString& name, int width, int height, QRgb colour = kRed)
    {
        // The content folder is named after the item, so a second call with the same name
        // overwrites the preview and zips the item again. The stamp test relies on this to change
        // an item in place.
        const QString content = place.path() + "/content-" + name;
        EXPECT_TRUE(QDir().mkpath(content));
        PutFile(content + "/page0.svg", "<svg/>");
        // The sign of the width picks the kind of item: positive gives a real picture, zero leaves
        // the preview out, and negative stores text under the preview's name so that it exists but
        // cannot be decoded.
        if (width > 0) {
            QImage preview(width, height, QImage::Format_ARGB32);
            preview.fill(colour);
            EXPECT_TRUE(preview.save(content + "/preview.png"));
        } else if (width < 0) {
            PutFile(content + "/preview.png", "not a picture");
        }
        const QString item = place.path() + "/" + name;
        EXPECT_TRUE(CZipHelper::ZipFolderToFile(COrvelDirectoryPath(CAtlString(content)), PathOf(item)));
        return item;
    }
    // The file entry gets the bare file name without its folder. Identifier and item are separate
    // arguments, so many identifiers can share one item file and still fill the cache with entries
    // of their own.
    CGalleryFile* AddFile(const wchar_t* identifier, const QString& itemName)
    {
        return tree->AddFile(folder, identifier, nullptr, QFileInfo(itemName).fileName().toStdWString().c_str());
    }

    // Members are destroyed in reverse order: the resources with their cached entries and preview
    // files go first, then the tree with the file objects, and the temporary folder last. Keep
    // this order when adding members.
    QTemporaryDir place;
    std::unique_ptr<TestTree> tree;
    CGalleryOrganization* organization = nullptr;
    CGalleryActivity* folder = nullptr;
    CGalleryDisplayResources resources;
};

// The numbers 0, 39 and -1 lie just outside the table or far below it and must give an empty
// string instead of reading past its ends. Numbers 5 and 35 share one text.
TEST(GalleryDisplayStrings, TheTableAnswersAndUnknownNumbersAreEmpty)
{
    CGalleryDisplayResources resources;
    struct Case {
        int id;
        const wchar_t* text;
    };
    const Case cases[] = {
        {0, L""},
        {1, L"Did you mean:"},
        {4, L"Search Results for %s"},
        {5, L"Search online at Quillora"},
        {7, L"help://FSGallery.htm"},
        {13, L"%d items"},
        {20, L"1 item"},
        {25, L"File attachments are not preserved in the Gallery.\nYour file attachment will be lost."},
        {35, L"Search online at Quillora"},
        {36, L"Mercavo"},
        {37, L"Galvessa"},
        {38, L"3D Objects"},
        {39, L""},
        {-1, L""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(std::wstring(c.text), std::wstring(resources.GetString(static_cast<eGalleryString>(c.id))))
            << c.id;
    // Every number from 1 to 38 has a text.
    for (int id = 1; id <= 38; ++id)
        EXPECT_FALSE(resources.GetString(static_cast<eGalleryString>(id)).IsEmpty()) << id;
}

// Translates every text of the context "QObject" into its bracketed form.
class BracketTranslator : public QTranslator
{
public:
    // The base class reports itself empty while no translation file is loaded, and
    // installTranslator returns false for an empty translator. This one computes its texts and
    // must therefore say that it has some.
    bool isEmpty() const override { return false; }
    // A null string tells Qt that this translator has no answer, so the source text comes back
    // unchanged. A text looked up under another context would thus show up without brackets and
    // fail the test.
    QString translate(const char* context, const char* source, const char*, int) const override
    {
        if (QLatin1String(context) != QLatin1String("QObject"))
            return QString();
        return QStringLiteral("[") + QString::fromUtf8(source) + QStringLiteral("]");
    }
};

TEST(GalleryDisplayStrings, TextsAreTranslatedExceptTheHelpTopic)
{
    EnsureGuiApplication();
    BracketTranslator translator;
    // The translator is in place before the resources are built and is taken out only after the
    // strings are copied, so the test holds whether translation happens on construction or on each
    // call. The comparisons then run with the application back in its normal state.
    QCoreApplication::installTranslator(&translator);
    CGalleryDisplayResources resources;
    const std::wstring myContent(resources.GetString(GS_MY_CONTENT));
    const std::wstring topic(resources.GetString(GS_TIPS_AND_TRICKS_TOPIC));
    const std::wstring unknown(resources.GetString(static_cast<eGalleryString>(39)));
    QCoreApplication::removeTranslator(&translator);
    EXPECT_EQ(L"[My Content]", myContent);
    EXPECT_EQ(L"help://FSGallery.htm", topic);
    EXPECT_EQ(L"", unknown);
}

// The colours are written as 0xAARRGGBB and are fully opaque. Pictures, fonts and brushes start
// out null, so a fresh object can be built and asked for strings or thumbnails without loading any
// of them.
TEST(GalleryDisplayResourcesBase, StartsWithItsColoursAndNoPictures)
{
    CGalleryDisplayResources resources;
    EXPECT_EQ(0xFFF0F0F0u, resources.m_backgroundColor.GetValue());
    EXPECT_EQ(0xFF4E89E6u, resources.m_selectionColor.GetValue());
    EXPECT_EQ(0xFF000000u, resources.m_textColor.GetValue());
    EXPECT_EQ(0xFF0E468Du, resources.m_hyperlinkColor.GetValue());
    EXPECT_EQ(0xFFC4C4C4u, resources.m_inactiveSelectionColor.GetValue());
    EXPECT_FALSE(resources.m_folderIconSmall);
    EXPECT_FALSE(resources.m_fallbackThumbnail);
    EXPECT_EQ(nullptr, resources.m_regularFont);
    EXPECT_EQ(nullptr, resources.m_categoryHeadingBrush);
    EXPECT_EQ(0u, resources.GetCachedThumbnailCount());
    EXPECT_EQ(216u, CGalleryDisplayResources::MaxCachedThumbnails);
}

// Where the preview lands in the 68 x 68 thumbnail: its rectangle (x, y,
// width, height) is red, everything else white.
TEST_F(ThumbnailFixture, PreviewsAreFittedAndCentredOnWhite)
{
    // The longer side is scaled to 68, the other is cut down to a whole number, and the rest is
    // halved for the offset. For 170 x 102 the factor is 0.4: the height 40.8 becomes 40 and y is
    // (68 - 40) / 2 = 14. Small pictures are enlarged, as 10 x 10 shows. For 300 x 2 the height
    // 0.45 becomes 0, which leaves the thumbnail wholly white.
    struct Case {
        int width, height;
        int x, y, w, h;
    };
    const Case cases[] = {
        {200, 100, 0, 17, 68, 34}, {100, 200, 17, 0, 34, 68}, {68, 68, 0, 0, 68, 68},
        {10, 10, 0, 0, 68, 68},    {300, 2, 0, 34, 68, 0},    {170, 102, 0, 14, 68, 40},
    };
    int n = 0;
    for (const Case& c : cases) {
        // Each case needs an identifier of its own, because the cache would otherwise answer with
        // the thumbnail of the first case. The counter moves on only in the line that adds the
        // file, so the item and its identifier carry the same number.
        const QString name = QString("fit%1.galleryitem").arg(n);
        MakeItem(name, c.width, c.height);
        CGalleryFile* file = AddFile(QString("fit-%1").arg(n++).toStdWString().c_str(), name);
        const boost::shared_ptr<SDBitmap> thumbnail = resources.GetFileThumbnail(file);
        ASSERT_TRUE(thumbnail) << c.width << "x" << c.height;
        ASSERT_EQ(68u, thumbnail->GetWidth());
        ASSERT_EQ(68u, thumbnail->GetHeight());
        for (int y = 0; y < 68; ++y) {
            for (int x = 0; x < 68; ++x) {
                // The right and bottom edges are exclusive, so a height of 0 puts no pixel inside.
                // The comparison is exact, which also rules out blended pixels along the border
                // between red and white.
                const bool inside = x >= c.x && x < c.x + c.w && y >= c.y && y < c.y + c.h;
                ASSERT_EQ(inside ? kRed : kWhite, PixelOf(thumbnail, x, y))
                    << c.width << "x" << c.height << " at " << x << "," << y;
            }
        }
    }
}

TEST_F(ThumbnailFixture, ItemsWithoutAUsablePreviewAreNotCachedButBrokenPicturesAreWhite)
{
    MakeItem("bare.galleryitem", 0, 0);
    MakeItem("broken.galleryitem", -1, 0);
    CGalleryFile* bare = AddFile(L"bare", "bare.galleryitem");
    CGalleryFile* missing = AddFile(L"missing", "nowhere.galleryitem");
    CGalleryFile* broken = AddFile(L"broken", "broken.galleryitem");
    // Three different failures end in no entry: an item without a preview, an item file that is
    // not there, and a null file. The count of 0 afterwards shows that none of them left an empty
    // entry to take up a slot.
    EXPECT_FALSE(resources.GetThumbnailCacheItem(bare));
    EXPECT_FALSE(resources.GetFileThumbnail(missing));
    EXPECT_TRUE(resources.GetFileThumbnailPath(bare).IsEmptyPath());
    EXPECT_FALSE(resources.GetThumbnailCacheItem(nullptr));
    EXPECT_EQ(0u, resources.GetCachedThumbnailCount());

    // A preview that exists but cannot be decoded is treated differently: the white background is
    // kept as the thumbnail and cached, so later look-ups need not try the broken picture again.
    const boost::shared_ptr<SDBitmap> white = resources.GetFileThumbnail(broken);
    ASSERT_TRUE(white);
    EXPECT_EQ(kWhite, PixelOf(white, 34, 34));
    EXPECT_EQ(1u, resources.GetCachedThumbnailCount());
}

TEST_F(ThumbnailFixture, TheLeastRecentlyUsedEntryGoesFirstWithItsPreviewFile)
{
    MakeItem("shared.galleryitem", 20, 20);
    // There is one file more than the cache holds. They share an item but differ in identifier, so
    // each look-up makes its own entry with its own preview file, and the removal of one can be
    // seen on disk.
    std::vector<CGalleryFile*> files;
    for (int i = 0; i < 217; ++i)
        files.push_back(AddFile(QString("item-%1").arg(i).toStdWString().c_str(), "shared.galleryitem"));
    std::vector<COrvelFilePath> previews;
    for (int i = 0; i < 216; ++i)
        previews.push_back(resources.GetFileThumbnailPath(files[i]));
    EXPECT_EQ(216u, resources.GetCachedThumbnailCount());
    for (const COrvelFilePath& preview : previews)
        ASSERT_TRUE(Exists(preview));
    // Looking at the first again makes the second the oldest.
    const COrvelFilePath again = resources.GetFileThumbnailPath(files[0]);
    EXPECT_EQ(std::wstring(previews[0].GetFilePathString()), std::wstring(again.GetFilePathString()));
    EXPECT_EQ(216u, resources.GetCachedThumbnailCount());
    // The cache is ordered from the oldest use at index 0 to the latest at the back. The repeated
    // look-up moved item-0 to index 215 without adding an entry, and item-1 is now at the front.
    EXPECT_EQ(files[0]->GetIdentifier(), std::wstring(resources.m_thumbnailCache[215]->identifier));

    // The 217th entry pushes out item-1, the front one, along with its preview file. What remains
    // is item-2 to item-215, then item-0 and item-216, which is 216 entries again.
    const COrvelFilePath newest = resources.GetFileThumbnailPath(files[216]);
    EXPECT_EQ(216u, resources.GetCachedThumbnailCount());
    EXPECT_TRUE(Exists(newest));
    EXPECT_TRUE(Exists(previews[0]));
    EXPECT_FALSE(Exists(previews[1]));
    EXPECT_TRUE(Exists(previews[2]));
    EXPECT_EQ(std::wstring(L"item-2"), std::wstring(resources.m_thumbnailCache[0]->identifier));

    // The evicted item is made again on its next look-up.
    const COrvelFilePath remade = resources.GetFileThumbnailPath(files[1]);
    // Making item-1 again needs a slot in the full cache, so item-2, by now the oldest, has to go.
    EXPECT_TRUE(Exists(remade));
    EXPECT_FALSE(Exists(previews[2]));
}

TEST_F(ThumbnailFixture, IdentifiersOfOneHashKeepEntriesOfTheirOwn)
{
    // "Ab" and "BA" share their djb2 hash.
    ASSERT_EQ(CGallery::GetHashFromString(L"id-Ab"), CGallery::GetHashFromString(L"id-BA"));
    MakeItem("red.galleryitem", 10, 10, kRed);
    MakeItem("blue.galleryitem", 10, 10, qRgb(0, 0, 255));
    CGalleryFile* first = AddFile(L"id-Ab", "red.galleryitem");
    CGalleryFile* second = AddFile(L"id-BA", "blue.galleryitem");
    EXPECT_EQ(kRed, PixelOf(resources.GetFileThumbnail(first), 5, 5));
    EXPECT_EQ(qRgb(0, 0, 255), PixelOf(resources.GetFileThumbnail(second), 5, 5));
    EXPECT_EQ(2u, resources.GetCachedThumbnailCount());
    // Asking for the first again after the second was added shows that the hash alone does not
    // decide a match: the cached red picture must come back, not the blue one. The same holds for
    // deleting, where only the second identifier's entry may go.
    EXPECT_EQ(kRed, PixelOf(resources.GetFileThumbnail(first), 5, 5));
    resources.DeleteFileThumbnail(second);
    EXPECT_EQ(1u, resources.GetCachedThumbnailCount());
    EXPECT_EQ(std::wstring(L"id-Ab"), std::wstring(resources.m_thumbnailCache[0]->identifier));
}

TEST_F(ThumbnailFixture, WithContentCreatorToolsAChangedItemGetsANewEntry)
{
    CGallery::EnableContentCreatorTools = true;
    const QString item = MakeItem("changing.galleryitem", 10, 10, kRed);
    CGalleryFile* file = AddFile(L"changing", "changing.galleryitem");
    const boost::shared_ptr<CThumbnailCacheItem> first = resources.GetThumbnailCacheItem(file);
    ASSERT_TRUE(first);
    // An entry made while the tools are on carries the stamp of its item file. The look-ups below
    // compare that stamp with the file to tell whether the item has changed since.
    ASSERT_NE(nullptr, first->stamp);
    // Unchanged: the same entry.
    EXPECT_EQ(first, resources.GetThumbnailCacheItem(file));

    // The item file is rewritten, later than the entry was made.
    MakeItem("changing.galleryitem", 10, 10, qRgb(0, 255, 0));
    // The rewrite may follow so closely that the file gets the same time as before. Moving a copy
    // of the entry's stamp forward and setting it on the file makes the difference certain, and
    // the entry's own stamp stays as it was.
    CGalleryFileStamp* later = nullptr;
    ASSERT_EQ(S_OK, first->stamp->Clone(&later));
    later->Increment(100);
    ASSERT_EQ(S_OK, later->SetStampOfFile(QString(item).toStdWString().c_str()));
    CGalleryFileStamp::DeleteInstance(&later);

    const boost::shared_ptr<CThumbnailCacheItem> second = resources.GetThumbnailCacheItem(file);
    ASSERT_TRUE(second);
    // The stale entry is not updated in place, so whoever still holds it keeps a consistent
    // picture and path. The new one is added behind it and is found first.
    EXPECT_NE(first, second);
    EXPECT_EQ(qRgb(0, 255, 0), PixelOf(second->thumbnail, 5, 5));
    EXPECT_EQ(2u, resources.GetCachedThumbnailCount()); // the stale one stays
    // Only the newest entry of the item goes.
    resources.DeleteFileThumbnail(file);
    ASSERT_EQ(1u, resources.GetCachedThumbnailCount());
    EXPECT_EQ(first, resources.m_thumbnailCache[0]);

    // Without the tools, stamps are not looked at.
    CGallery::EnableContentCreatorTools = false;
    // The item file is still newer than this entry, yet it is returned: with the flag off, the
    // matching identifier is enough and no new entry is made.
    EXPECT_EQ(first, resources.GetThumbnailCacheItem(file));
}

TEST_F(ThumbnailFixture, DeletingAFolderDropsTheThumbnailsOfItsWholeTree)
{
    MakeItem("shared.galleryitem", 12, 12);
    // The inner folder puts one file two levels down, so the deletion has to descend through
    // sub-folders. The other folder is a sibling with the same item file, which shows that entries
    // are chosen by their place in the tree and not by the item they show.
    CGalleryActivity* inner = tree->AddFolder(organization, folder, L"inner");
    CGalleryActivity* other = tree->AddFolder(organization, nullptr, L"other");
    CGalleryFile* top = AddFile(L"top", "shared.galleryitem");
    CGalleryFile* deep = tree->AddFile(inner, L"deep", nullptr, L"shared.galleryitem");
    CGalleryFile* elsewhere = tree->AddFile(other, L"elsewhere", nullptr, L"shared.galleryitem");
    const COrvelFilePath topPreview = resources.GetFileThumbnailPath(top);
    const COrvelFilePath deepPreview = resources.GetFileThumbnailPath(deep);
    const COrvelFilePath otherPreview = resources.GetFileThumbnailPath(elsewhere);
    ASSERT_EQ(3u, resources.GetCachedThumbnailCount());

    resources.DeleteActivityThumbnails(folder);
    EXPECT_EQ(1u, resources.GetCachedThumbnailCount());
    EXPECT_FALSE(Exists(topPreview));
    EXPECT_FALSE(Exists(deepPreview));
    EXPECT_TRUE(Exists(otherPreview));
    // The cache no longer has an entry for this file, and the next call passes no activity at all.
    // Both must return quietly and leave the remaining entry alone.
    resources.DeleteFileThumbnail(top); // nothing left of it: nothing happens
    resources.DeleteActivityThumbnails(nullptr);
    EXPECT_EQ(1u, resources.GetCachedThumbnailCount());
}

// A picture handed to another thread stays on disk while that thread holds
// its entry, even when the cache lets it go meanwhile.
TEST_F(ThumbnailFixture, AHeldEntryKeepsItsPreviewFileUntilItsHolderLetsGo)
{
    MakeItem("held.galleryitem", 12, 12);
    CGalleryFile* file = AddFile(L"held", "held.galleryitem");
    boost::shared_ptr<CThumbnailCacheItem> held = resources.GetThumbnailCacheItem(file);
    ASSERT_TRUE(held);
    // The path is copied out because the entry that owns it is gone by the last check.
    const COrvelFilePath preview = held->path;
    // Deleting takes away the cache's share of the entry only. The preview file is removed when
    // the last shared pointer goes, here at the reset below.
    resources.DeleteFileThumbnail(file);
    EXPECT_EQ(0u, resources.GetCachedThumbnailCount());
    EXPECT_TRUE(Exists(preview));
    held.reset();
    EXPECT_FALSE(Exists(preview));
}

// The add-on server's threads ask for pictures while the GUI thread fills
// the cache past its size: every entry handed out is whole and its file is
// there while it is held.
TEST_F(ThumbnailFixture, LookUpsFromSeveralThreadsAtOnceStayWhole)
{
    MakeItem("shared.galleryitem", 16, 8);
    std::vector<CGalleryFile*> files;
    // With 300 files against 216 slots the look-ups keep evicting one another's entries, so
    // threads often hold a picture that the cache has already dropped.
    for (int i = 0; i < 300; ++i)
        files.push_back(AddFile(QString("many-%1").arg(i).toStdWString().c_str(), "shared.galleryitem"));
    std::atomic<int> broken{0};
    // Steps 7 and 11 have no common factor with 300, so those runs reach all the files within 300
    // look-ups. Step 8 visits 75 files and step 9 visits 100, which mixes frequent hits with
    // frequent evictions.
    auto lookUps = [&](int start, int step) {
        for (int n = 0; n < 400; ++n) {
            CGalleryFile* file = files[(start + n * step) % files.size()];
            // The local shared pointer keeps the entry alive through the checks that follow.
            // Without it another thread could evict the entry and remove its file between the
            // look-up and the test for existence.
            const boost::shared_ptr<CThumbnailCacheItem> entry = resources.GetThumbnailCacheItem(file);
            if (!entry || !entry->thumbnail || !Exists(entry->path) ||
                entry->identifier.Compare(file->GetIdentifier()) != 0)
                ++broken;
        }
    };
    std::vector<std::thread> threads;
    for (int t = 0; t < 3; ++t)
        threads.emplace_back(lookUps, t * 37, 7 + t);
    lookUps(5, 11);
    // The threads use the files, the counter and the cache by reference, so they must end before
    // the totals are read and the locals go out of scope. The main thread alone asks for all 300
    // files, so the cache is sure to be full.
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(0, broken.load());
    EXPECT_EQ(216u, resources.GetCachedThumbnailCount());
}

// --- Drawing helpers ----------------------------------------------------------

// A bitmap of one colour, written as the compositing reads it: four bytes a
// pixel, not premultiplied.
boost::shared_ptr<SDBitmap> Filled(int width, int height, QRgb colour)
{
    boost::shared_ptr<SDBitmap> bitmap(new SDBitmap(width, height));
    const RectF whole(0, 0, static_cast<float>(width), static_cast<float>(height));
    SDBitmapData data = {};
    // The pixels are written straight into the locked memory instead of being drawn, so that
    // colours with a low alpha arrive with the exact channel values the compositing test counts
    // on.
    EXPECT_EQ(S_OK, bitmap->LockBits(&whole, 3, 0, &data));
    // The stride is a row's length in bytes and may exceed four times the width. The row offset is
    // therefore added to a byte pointer before the cast, and x then counts whole pixels.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(data.Scan0) + y * data.Stride)[x] = colour;
    bitmap->UnlockBits(&data);
    return bitmap;
}

struct Canvas {
    // The context is built from image(), which reads the bitmap member. That works because the
    // bitmap is declared before the context and so is initialized first; swapping the two
    // declarations would hand over an empty pointer.
    explicit Canvas(int size = 68) : bitmap(new SDBitmap(size, size)), gc(new SDGraphicsContext(image()))
    {
    }
    boost::shared_ptr<SDImage> image() { return bitmap; }
    QRgb at(int x, int y) const { return PixelOf(bitmap, x, y); }
    boost::shared_ptr<SDBitmap> bitmap;
    boost::shared_ptr<SDGraphicsContext> gc;
};

TEST(GalleryBackdrops, TheMaskLetsThePictureThroughChannelByChannel)
{
    EnsureGuiApplication();
    // In general the blend is ((255 - m) * b + (m + 1) * p) >> 8. At m = 255 this gives exactly p.
    // At m = 0 it would give (255 * 200 + 100) >> 8 = 199 for red, but the test wants the
    // backdrop's 200 untouched. At m = 128 red is 38300 >> 8 = 149.
    struct Case {
        QRgb mask;
        int pictureAlpha;
        QRgb expected;
    };
    // Backdrop (200, 100, 40), picture (100, 200, 240) at the given alpha.
    const Case cases[] = {
        {qRgb(0, 0, 0), 255, qRgb(200, 100, 40)},
        {qRgb(255, 255, 255), 255, qRgb(100, 200, 240)},
        {qRgb(255, 0, 255), 255, qRgb(100, 100, 240)},
        // m = 128: ((127 * b) + (129 * p)) >> 8
        {qRgb(128, 128, 128), 255, qRgb((127 * 200 + 129 * 100) >> 8, (127 * 100 + 129 * 200) >> 8,
                                         (127 * 40 + 129 * 240) >> 8)},
        // A transparent picture never shows; a half transparent one halves m.
        {qRgb(255, 255, 255), 0, qRgb(200, 100, 40)},
        // alpha 127: a' = 128, m = 127: ((128 * b) + (128 * p)) >> 8
        {qRgb(255, 255, 255), 127, qRgb((128 * 200 + 128 * 100) >> 8, (128 * 100 + 128 * 200) >> 8,
                                         (128 * 40 + 128 * 240) >> 8)},
    };
    for (const Case& c : cases) {
        // A new canvas starts out transparent, so no case sees the result of the one before. All
        // the pictures are of one colour, so a single pixel stands for the whole area, and its
        // expected alpha of 255 shows that the result is opaque.
        Canvas canvas;
        const boost::shared_ptr<SDBitmap> backdrop = Filled(68, 68, qRgb(200, 100, 40));
        const boost::shared_ptr<SDBitmap> picture = Filled(68, 68, qRgba(100, 200, 240, c.pictureAlpha));
        const boost::shared_ptr<SDBitmap> mask = Filled(68, 68, c.mask);
        CGalleryDisplayResources::DrawBackdrop(canvas.gc, RectF(0, 0, 68, 68), picture, backdrop, mask);
        EXPECT_EQ(c.expected, canvas.at(30, 30)) << std::hex << c.mask << " " << std::dec << c.pictureAlpha;
    }
}

TEST(GalleryBackdrops, MissingOrMismatchedPicturesDrawWhatThereIs)
{
    EnsureGuiApplication();
    const QRgb back = qRgb(10, 20, 30);
    const QRgb front = qRgb(90, 80, 70);
    const boost::shared_ptr<SDBitmap> none;
    struct Case {
        boost::shared_ptr<SDBitmap> image, backdrop, mask;
        QRgb expected;
    };
    // Compositing needs picture, backdrop and mask, all of one size. When the mask is missing or a
    // size differs, the backdrop is drawn alone and the picture is left out; without a backdrop
    // the picture is drawn alone, and the mask is ignored.
    const Case cases[] = {
        {Filled(68, 68, front), none, Filled(68, 68, kWhite), front},
        {none, Filled(68, 68, back), Filled(68, 68, kWhite), back},
        {Filled(68, 68, front), Filled(68, 68, back), none, back},
        {Filled(60, 60, front), Filled(68, 68, back), Filled(68, 68, kWhite), back},
        {Filled(68, 68, front), Filled(68, 68, back), Filled(60, 68, kWhite), back},
    };
    for (const Case& c : cases) {
        Canvas canvas;
        CGalleryDisplayResources::DrawBackdrop(canvas.gc, RectF(0, 0, 68, 68), c.image, c.backdrop, c.mask);
        EXPECT_EQ(c.expected, canvas.at(34, 34));
    }
    Canvas empty;
    CGalleryDisplayResources::DrawBackdrop(empty.gc, RectF(0, 0, 68, 68), none, none, none);
    // With nothing to draw the canvas keeps its initial transparent pixels, so not even a
    // background is painted.
    EXPECT_EQ(0u, empty.at(34, 34));
}

TEST(GalleryBackdrops, DesaturateAveragesTheColoursAndKeepsAlpha)
{
    EnsureGuiApplication();
    boost::shared_ptr<SDBitmap> bitmap = Filled(3, 2, qRgba(30, 60, 91, 200));
    // The same pointer comes back because the bitmap is changed in place. The average is (30 + 60
    // + 91) / 3 = 60.33, cut to 60, and the alpha of 200 is carried over. A null bitmap is passed
    // through as null.
    EXPECT_EQ(bitmap, CGalleryDisplayResources::Desaturate(bitmap));
    EXPECT_EQ(qRgba(60, 60, 60, 200), PixelOf(bitmap, 2, 1));
    EXPECT_FALSE(CGalleryDisplayResources::Desaturate(boost::shared_ptr<SDBitmap>()));
}

// SetClock is given a plain function, which cannot carry state of its own, so the time it reports
// lives in a global that the test sets before each drawing.
int64_t g_now = 0;
int64_t FixedClock()
{
    return g_now;
}

// The darkest grey within a pixel of the point at that radius and angle
// from the canvas centre.
int DarkestNear(const Canvas& canvas, double radius, double degrees)
{
    // The centre is (20, 20) on a canvas of 40. As y grows downwards, angles run clockwise on the
    // screen, so 90 degrees points straight down. Searching a 3 x 3 block allows for rounding and
    // for soft edges of a thin spoke, and red alone will do because the spokes are grey.
    const double angle = degrees * 3.14159265358979323846 / 180.0;
    const int cx = static_cast<int>(std::lround(20 + radius * std::cos(angle)));
    const int cy = static_cast<int>(std::lround(20 + radius * std::sin(angle)));
    int darkest = 255;
    for (int y = cy - 1; y <= cy + 1; ++y)
        for (int x = cx - 1; x <= cx + 1; ++x)
            darkest = std::min(darkest, qRed(canvas.at(x, y)));
    return darkest;
}

TEST(GalleryProgressIndicator, TheLeadSpokeIsDarkestAndTurnsAboutOnceASecond)
{
    EnsureGuiApplication();
    CGalleryDisplayResources::SetClock(&FixedClock);
    // At 300 ms the lead is 300 / 1023 * 12 = 3.52, rounded to 4. At 1023 ms it is 12, which wraps
    // to 0, and 1024 ms starts the cycle again. In the last case the large whole seconds are a
    // multiple of 1024 ms, so 700 remains: 8.21, rounded to 8.
    struct Case {
        int64_t microseconds;
        int lead;
    };
    // t = (microseconds / 1000) & 1023; lead = round(t / 1023 * 12) mod 12.
    const Case cases[] = {{0, 0}, {1023000, 0}, {1024000, 0}, {512000, 6}, {300000, 4}, {1000000LL * 1700000000 + 700000, 8}};
    for (const Case& c : cases) {
        g_now = c.microseconds;
        Canvas canvas(40);
        CGalleryDisplayResources::DrawProgressIndicator(canvas.gc, RectF(0, 0, 40, 40), Color(0xFFFFFFFFu), false);
        // A fresh canvas is transparent, so white in the corner proves that the given background
        // colour was filled in over the whole area.
        EXPECT_EQ(kWhite, canvas.at(1, 1));
        const int leadDegrees = 120 + 30 * c.lead;
        // Twelve spokes stand 30 degrees apart, with spoke 0 at 120 degrees. The lightest is the
        // one just before the lead: for lead 6 at 300 degrees it is spoke 5 at 270, and for lead 0
        // the modulo picks spoke 11.
        const int lightestDegrees = 120 + 30 * ((c.lead + 11) % 12);
        EXPECT_LE(DarkestNear(canvas, 9, leadDegrees), 60) << c.microseconds;
        EXPECT_GE(DarkestNear(canvas, 9, lightestDegrees), 195) << c.microseconds;
        // The upper limit matters as much as the lower one: a spoke that was not drawn at all
        // would leave the white background at 255 and pass the check above.
        EXPECT_LE(DarkestNear(canvas, 9, lightestDegrees), 215) << c.microseconds;
        // The spokes run from radius 6 to 12: the centre stays clear.
        EXPECT_EQ(kWhite, canvas.at(20, 20));
    }
    Canvas suppressed(40);
    CGalleryDisplayResources::DrawProgressIndicator(suppressed.gc, RectF(0, 0, 40, 40), Color(0xFFFFFFFFu), true);
    // The point lies 9 pixels straight below the centre, where a spoke would run. It stays
    // transparent, so suppressing skips the background fill as well as the spokes.
    EXPECT_EQ(0u, suppressed.at(20, 29));
    // The clock is static, so the replacement has to be taken out again or later drawings would
    // see a frozen time.
    CGalleryDisplayResources::SetClock(nullptr);
}

// --- Icons ------------------------------------------------------------------------

class GalleryIcons : public ::testing::Test
{
protected:
    void SetUp() override
    {
        EnsureGuiApplication();
        // Each slot gets a bitmap of its own because the tests compare pointers, not pixels. Slots
        // that shared a bitmap, or were left null, would make different icons count as equal.
        for (boost::shared_ptr<SDBitmap>* slot :
             {&r.m_folderIconSmall, &r.m_onlineResourcesIconSmall, &r.m_onlineMarketplaceIconSmall,
              &r.m_myContentIconSmall, &r.m_teamContentIconSmall, &r.m_searchIconSmall, &r.m_repositoryIconSmall,
              &r.m_folderIconLarge, &r.m_myContentIconLarge, &r.m_teamContentIconLarge, &r.m_searchIconLarge,
              &r.m_offlineResourcesIconLarge, &r.m_unsuccessfulSearchIconLarge, &r.m_repositoryIconLarge})
            slot->reset(new SDBitmap(1, 1));
        personalFolder = personal.AddFolder(personal.AddOrganization(L"mine"), nullptr, L"my-content");
        readOnly = personal.AddOrganization(L"locked");
        readOnly->SetReadOnly(true);
        stockOrganization = stock.AddOrganization(L"stock");
        otherOrganization = other.AddOrganization(L"other");
        // The icon choice reads these globals to recognize the personal and stock trees. No global
        // refers to the third tree, so its organization counts as lying below the top level until
        // a test puts it into a collection.
        g_pgmPersonalManifest = personal.manifest;
        g_pgmStockManifest = stock.manifest;
        g_pgaMyContentActivity = personalFolder;
    }
    void TearDown() override
    {
        // The trees are members of the fixture and are destroyed after this runs. Clearing the
        // globals first keeps them from pointing at manifests that no longer exist.
        g_pgmPersonalManifest = nullptr;
        g_pgmStockManifest = nullptr;
        g_pgaMyContentActivity = nullptr;
    }
    // The object belongs to no tree, so its icon depends on its kind alone. The vector owns it and
    // frees it through DeleteInstance, which takes the address of the pointer; the caller must not
    // delete it.
    CGalleryObject* Bare(int kind)
    {
        CGalleryObject* object = nullptr;
        EXPECT_EQ(S_OK, CGalleryObject::CreateInstance(static_cast<eGalleryObjectType>(kind), nullptr, &object));
        bare.push_back(std::unique_ptr<CGalleryObject, void (*)(CGalleryObject*)>(
            object, [](CGalleryObject* o) { CGalleryObject::DeleteInstance(&o); }));
        return object;
    }

    CGalleryDisplayResources r;
    TestTree personal{L"/p/mine/imsmanifest.xml"};
    TestTree stock{L"/p/stock/imsmanifest.xml"};
    TestTree other{L"/p/other/imsmanifest.xml"};
    CGalleryActivity* personalFolder = nullptr;
    CGalleryOrganization* readOnly = nullptr;
    CGalleryOrganization* stockOrganization = nullptr;
    CGalleryOrganization* otherOrganization = nullptr;
    std::vector<std::unique_ptr<CGalleryObject, void (*)(CGalleryObject*)>> bare;
};

TEST_F(GalleryIcons, TreeIconsByKind)
{
    CGalleryActivity* inner = personal.AddFolder(personalFolder->GetOrganization(), personalFolder, L"inner");
    CGalleryActivity* stockFolder = stock.AddFolder(stockOrganization, nullptr, L"stock-folder");
    CGalleryActivity* otherFolder = other.AddFolder(otherOrganization, nullptr, L"other-folder");
    CGalleryActivity* otherInner = other.AddFolder(otherOrganization, otherFolder, L"other-inner");
    TestRepository outer;
    TestRepository nested;
    // The container makes this repository a nested one. It is declared after the outer one and so
    // is destroyed before it.
    nested->SetContainer(outer.p);
    CGallerySearchResults search;
    struct Case {
        CGalleryObject* object;
        // Without inheriting, an object below the top level shows a plain folder. With it, the
        // icon of the top-level place it belongs to is used. Stock content and the theme folder
        // stay plain folders either way.
        bool inherit;
        boost::shared_ptr<SDBitmap> expected;
        const char* what;
    };
    const Case cases[] = {
        {nullptr, true, r.m_folderIconSmall, "nothing"},
        {personalFolder, false, r.m_myContentIconSmall, "My Content's top folder"},
        {inner, false, r.m_folderIconSmall, "a sub-folder"},
        {inner, true, r.m_myContentIconSmall, "a sub-folder inheriting"},
        {personalFolder->GetOrganization(), false, r.m_myContentIconSmall, "My Content's organization"},
        {readOnly, false, r.m_folderIconSmall, "a read-only top-level organization"},
        {stockOrganization, true, r.m_folderIconSmall, "the stock organization"},
        {stockFolder, true, r.m_folderIconSmall, "a stock folder"},
        {otherOrganization, false, r.m_folderIconSmall, "an organization below the top level"},
        {otherOrganization, true, r.m_repositoryIconSmall, "the same, inheriting"},
        {otherInner, true, r.m_repositoryIconSmall, "its sub-folder, inheriting"},
        {other.manifest, false, r.m_folderIconSmall, "a manifest"},
        {other.manifest, true, r.m_repositoryIconSmall, "a manifest, inheriting"},
        {&search, false, r.m_searchIconSmall, "search results"},
        {outer.p, false, r.m_repositoryIconSmall, "a top-level repository"},
        {nested.p, false, r.m_folderIconSmall, "a nested repository"},
        {nested.p, true, r.m_repositoryIconSmall, "a nested repository, inheriting"},
        {Bare(9), false, r.m_onlineResourcesIconSmall, "online resources"},
        {Bare(15), false, r.m_onlineResourcesIconSmall, "a web site"},
        {Bare(14), false, r.m_onlineMarketplaceIconSmall, "the online store"},
        {Bare(12), true, r.m_folderIconSmall, "the theme folder"},
        {Bare(16), true, r.m_folderIconSmall, "a kind above 15"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, r.GetTreeIcon(c.object, c.inherit)) << c.what;
}

// The team-content icon marks the team-content collections alone: a
// personal collection whose My Content folder is gone (rewritten outside
// and read anew) shows plain folders.
TEST_F(GalleryIcons, OnlyTeamContentCollectionsGetTheTeamContentIcon)
{
    CGalleryManifestCollection* team = nullptr;
    ASSERT_EQ(S_OK, CGalleryManifestCollection::CreateInstance(&team));
    ASSERT_EQ(S_OK, team->Add(other.manifest));
    // Membership in this collection is what turns the third tree into team content: the same
    // organization shows a plain folder in the test above, where the collection is not set.
    g_pgmcCollections = team;
    CGalleryActivity* teamFolder = other.AddFolder(otherOrganization, nullptr, L"team-folder");
    // The personal manifest stays set while its My Content folder is gone. Its organization must
    // then fall back to the plain folder and not slip into the team-content case merely because it
    // is a collection without that folder.
    g_pgaMyContentActivity = nullptr;
    const struct {
        CGalleryObject* object;
        bool inherit;
        boost::shared_ptr<SDBitmap> expected;
        const char* what;
    } cases[] = {
        {otherOrganization, false, r.m_teamContentIconSmall, "a team-content collection"},
        {teamFolder, true, r.m_teamContentIconSmall, "its folder, inheriting"},
        {personalFolder->GetOrganization(), false, r.m_folderIconSmall, "the personal collection"},
        {personalFolder, true, r.m_folderIconSmall, "its folder, inheriting"},
        {stockOrganization, false, r.m_folderIconSmall, "the stock collection"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.expected, r.GetTreeIcon(c.object, c.inherit)) << c.what;
    // The global is cleared before the collection is deleted, so it does not point at freed memory
    // while the rest of the test winds up.
    g_pgmcCollections = nullptr;
    CGalleryManifestCollection::DeleteInstance(&team);
}

TEST_F(GalleryIcons, DisplayIconsFollowTheTreeIcon)
{
    CGallerySearchResults found;
    CGalleryObject* anything = Bare(1);
    // One entry in the list is enough to count as a successful search. The two result objects
    // differ in nothing else, so the large icon depends on whether the list is empty, although
    // both have the same small icon.
    found.GetList().Add(anything);
    CGallerySearchResults nothingFound;
    TestRepository repository;
    struct Case {
        CGalleryObject* object;
        boost::shared_ptr<SDBitmap> expected;
        const char* what;
    };
    const Case cases[] = {
        {personalFolder, r.m_myContentIconLarge, "My Content"},
        {&found, r.m_searchIconLarge, "a search that found something"},
        {&nothingFound, r.m_unsuccessfulSearchIconLarge, "a search that found nothing"},
        {Bare(9), r.m_offlineResourcesIconLarge, "online resources"},
        {Bare(14), r.m_onlineMarketplaceIconSmall, "the online store keeps its small icon"},
        {repository.p, r.m_repositoryIconLarge, "a repository"},
        {stockOrganization, r.m_folderIconLarge, "a folder"},
        {nullptr, r.m_folderIconLarge, "nothing"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, r.GetDisplayIcon(c.object, false)) << c.what;

    // Matched by identity: an empty tree icon meets the first empty slot.
    r.m_onlineMarketplaceIconSmall.reset();
    // Now the store's small icon and the team-content slot are both null. Comparing pointers finds
    // them equal, so the store gets the large team-content icon instead of keeping its own small
    // one.
    r.m_teamContentIconSmall.reset();
    EXPECT_EQ(r.m_teamContentIconLarge, r.GetDisplayIcon(Bare(14), false));
}

} // namespace
