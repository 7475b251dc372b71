/*
 * Supplies what the gallery's display needs besides its layout: fixed measurements, translated
 * texts, cached file thumbnails, small and large icons, and a few pixel operations. A thumbnail
 * request searches a list kept in order of use; a miss extracts a preview picture, shrinks it and
 * appends the new entry. The list is shared between threads under one mutex, and each entry owns
 * its preview file on disk, which disappears with the entry's last holder. Icons are chosen in two
 * steps: the object's type and place in the tree give the small icon, and the identity of that
 * small bitmap then gives the large one.
 */
#include "GalleryDisplayResources.h"

#include <QCoreApplication>

#include <sys/time.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <new>

#include "AnnotationDrawingHelper.h"
#include "FileManipulator.h"
#include "Gallery.h"
#include "GalleryActivity.h"
#include "GalleryFile.h"
#include "GalleryFileStamp.h"
#include "GalleryItemFileHelper.h"
#include "GalleryManifest.h"
#include "GalleryOrganization.h"
#include "GalleryRepository.h"
#include "GallerySearchResults.h"
#include "SDBitmap.h"
#include "SDBrush.h"
#include "SDFont.h"
#include "SDGraphicsContext.h"
#include "SDSolidBrush.h"

const GalleryMargin CGalleryDisplayResources::FolderHeaderMargin = {5, 3, 3, 3};
const SizeF CGalleryDisplayResources::FolderHeaderIconSize(48, 48);
const PointF CGalleryDisplayResources::FolderHeaderIconSpacing(5, 0);
const GalleryMargin CGalleryDisplayResources::CategoryMargin = {1, 0, 1, -1};
const GalleryMargin CGalleryDisplayResources::CategoryTitleMargin = {3, 5, 3, 5};
const SizeF CGalleryDisplayResources::CategoryExpanderSize(23, 24);
const PointF CGalleryDisplayResources::CategoryExpanderSpacing(0, 0);
const GalleryMargin CGalleryDisplayResources::CategoryExpanderMargin = {0, 0, 0, 0};
// The same height, 24, as the expander and the two header end sizes; changed alone, the parts of a
// heading no longer agree.
const SizeF CGalleryDisplayResources::CategorySize(0, 24);
const SizeF CGalleryDisplayResources::CategoryHeaderLeftSize(2, 24);
const SizeF CGalleryDisplayResources::CategoryHeaderRightSize(2, 24);
const GalleryMargin CGalleryDisplayResources::TileAreaMargin = {5, 7, 5, 7};
const PointF CGalleryDisplayResources::TileSpacing(7, 5);
const GalleryMargin CGalleryDisplayResources::ThumbnailMargin = {7, 3, 7, 3};
const GalleryMargin CGalleryDisplayResources::ThumbnailTitleMargin = {3, 0, 3, 3};
const SizeF CGalleryDisplayResources::ThumbnailTitleSize(94, 26);
// MakeThumbnail builds its bitmaps at this size and cuts off fractions, so keep both values whole.
const SizeF CGalleryDisplayResources::ThumbnailSize(68, 68);
const SizeF CGalleryDisplayResources::TileSize(100, 100);
const SizeF CGalleryDisplayResources::OverlaySize(18, 18);
const PointF CGalleryDisplayResources::OverlayOverhang(7, 5);
const SizeF CGalleryDisplayResources::ShortcutSize(18, 18);
const PointF CGalleryDisplayResources::ShortcutOverhang(2, 2);
const GalleryMargin CGalleryDisplayResources::SuggestionMargin = {11, 11, 5, 11};
const PointF CGalleryDisplayResources::SuggestionSpacing(5, 0);
const GalleryMargin CGalleryDisplayResources::ConvertDisplayMargin = {11, 11, 5, 11};
const PointF CGalleryDisplayResources::ConvertLinkSpacing(7, 7);
const GalleryMargin CGalleryDisplayResources::ActivityThumbnailMargin = {7, 9, 5, 6};
const PointF CGalleryDisplayResources::ActivityThumbnailSpacing(4, 3);

namespace {

struct DisplayText {
    eGalleryString id;
    const char* text;
};

// Looked up by id from the top, so the order is free and the first of two equal ids would win. The
// macro only marks a text for the translation tools; GetString does the translating, and the
// context "QObject" must be the same in both places. Placeholders such as %d and %s are handed out
// unfilled.
const DisplayText kTexts[] = {
    {GS_DID_YOU_MEAN, QT_TRANSLATE_NOOP("QObject", "Did you mean:")},
    {GS_SEE_ALSO, QT_TRANSLATE_NOOP("QObject", "See Also")},
    {GS_NO_ITEMS, QT_TRANSLATE_NOOP("QObject", "0 items")},
    {GS_SEARCH_RESULTS_FOR, QT_TRANSLATE_NOOP("QObject", "Search Results for %s")},
    {GS_SEARCH_ONLINE, QT_TRANSLATE_NOOP("QObject", "Search online at Quillora")},
    {GS_TIPS_AND_TRICKS, QT_TRANSLATE_NOOP("QObject", "Gallery Tips and Tricks")},
    {GS_TIPS_AND_TRICKS_TOPIC, "help://FSGallery.htm"},
    {GS_NO_INTERNET_TITLE, QT_TRANSLATE_NOOP("QObject", "Could not connect to the Internet")},
    {GS_NO_INTERNET_HINT, QT_TRANSLATE_NOOP("QObject", "Please check your Internet connection and try again.")},
    {GS_MY_CONTENT, QT_TRANSLATE_NOOP("QObject", "My Content")},
    {GS_CONVERT_PROMPT, QT_TRANSLATE_NOOP("QObject", "Gallery content from earlier versions of Folioset software must "
                                                     "be converted before you can use it with this version.")},
    {GS_CONVERT_NOW, QT_TRANSLATE_NOOP("QObject", "Convert now")},
    {GS_N_ITEMS, QT_TRANSLATE_NOOP("QObject", "%d items")},
    {GS_RELATED_FOLDERS, QT_TRANSLATE_NOOP("QObject", "Related Folders")},
    {GS_PICTURES, QT_TRANSLATE_NOOP("QObject", "Pictures")},
    {GS_INTERACTIVE_MULTIMEDIA, QT_TRANSLATE_NOOP("QObject", "Interactive and Multimedia")},
    {GS_LESSON_ACTIVITIES, QT_TRANSLATE_NOOP("QObject", "Lesson Activities")},
    {GS_FILES_AND_PAGES, QT_TRANSLATE_NOOP("QObject", "Folioset Files and Pages")},
    {GS_WEBSITES, QT_TRANSLATE_NOOP("QObject", "Websites")},
    {GS_ONE_ITEM, QT_TRANSLATE_NOOP("QObject", "1 item")},
    {GS_ONLINE_RESOURCES, QT_TRANSLATE_NOOP("QObject", "Online Resources")},
    {GS_UNTITLED, QT_TRANSLATE_NOOP("QObject", "Untitled")},
    {GS_ADMIN_CAN_ADD_LINKS, QT_TRANSLATE_NOOP("QObject", "A system administrator can add links to this section.")},
    {GS_EARLIER_CONTENT, QT_TRANSLATE_NOOP("QObject", "Earlier Folioset Content")},
    {GS_ATTACHMENTS_LOST, QT_TRANSLATE_NOOP("QObject", "File attachments are not preserved in the Gallery.\n"
                                                       "Your file attachment will be lost.")},
    {GS_ERROR, QT_TRANSLATE_NOOP("QObject", "Error")},
    {GS_OK, QT_TRANSLATE_NOOP("QObject", "OK")},
    {GS_CANCEL, QT_TRANSLATE_NOOP("QObject", "Cancel")},
    {GS_USERNAME, QT_TRANSLATE_NOOP("QObject", "Username:")},
    {GS_PASSWORD, QT_TRANSLATE_NOOP("QObject", "Password:")},
    {GS_PASSWORD_REQUIRED, QT_TRANSLATE_NOOP("QObject", "Password Required")},
    {GS_PROXY_CREDENTIALS_PROMPT,
     QT_TRANSLATE_NOOP("QObject", "Your network settings require a username and password to access the Internet.")},
    {GS_NOT_CONNECTED, QT_TRANSLATE_NOOP("QObject", "Not Connected")},
    {GS_BACKGROUNDS_AND_THEMES, QT_TRANSLATE_NOOP("QObject", "Backgrounds and Themes")},
    {GS_SEARCH_ONLINE_LINK, QT_TRANSLATE_NOOP("QObject", "Search online at Quillora")},
    {GS_MARKETPLACE, QT_TRANSLATE_NOOP("QObject", "Mercavo")},
    {GS_ESSENTIALS, QT_TRANSLATE_NOOP("QObject", "Galvessa")},
    {GS_3D_OBJECTS, QT_TRANSLATE_NOOP("QObject", "3D Objects")},
};

// Microseconds since the Unix epoch. This is wall time, so it can jump when the system's clock is
// set.
int64_t SystemClock()
{
    struct timeval now;
    gettimeofday(&now, nullptr);
    return static_cast<int64_t>(now.tv_sec) * 1000000 + now.tv_usec;
}

// One clock for the whole process, not one per resources object. It is atomic so that SetClock can
// replace it while another thread draws, and it never holds null, which lets DrawProgressIndicator
// call it unchecked.
std::atomic<CGalleryDisplayResources::Clock> g_clock{&SystemClock};

// The four locked bitmaps of a composition, released whatever happens.
class LockedBits
{
public:
    // Successful locks fill the slots in call order, and that order is the index used later with
    // operator[]. A failed lock takes no slot, so the destructor unlocks just what was locked.
    // There is no bounds check: one object takes at most four bitmaps.
    bool Lock(const boost::shared_ptr<SDBitmap>& bitmap, unsigned int mode)
    {
        const RectF whole(0, 0, static_cast<float>(bitmap->GetWidth()), static_cast<float>(bitmap->GetHeight()));
        SDBitmapData data = {};
        if (bitmap->LockBits(&whole, mode, 0, &data) < 0)
            return false;
        // Four bytes a pixel over the whole width, or not usable at all.
        if (!data.Scan0 || data.Stride < static_cast<int32_t>(data.Width * 4)) {
            // This bitmap is not in a slot yet, so the destructor would not unlock it.
            bitmap->UnlockBits(&data);
            return false;
        }
        // The shared pointer keeps the bitmap alive until it has been unlocked.
        m_bitmaps[m_count] = bitmap;
        m_data[m_count] = data;
        ++m_count;
        return true;
    }
    const SDBitmapData& operator[](int index) const { return m_data[index]; }
    ~LockedBits()
    {
        // Unlocks in the reverse order of locking.
        while (m_count > 0) {
            --m_count;
            m_bitmaps[m_count]->UnlockBits(&m_data[m_count]);
        }
    }

private:
    boost::shared_ptr<SDBitmap> m_bitmaps[4];
    SDBitmapData m_data[4] = {};
    int m_count = 0;
};

const int kLockRead = 1;
const int kLockReadWrite = 3;

// The caller keeps x and y inside the locked area. Rows are found through the stride, which may be
// larger than the width times four, and the product is formed in ptrdiff_t so that a large bitmap
// does not overflow 32 bits.
inline uint8_t* PixelAt(const SDBitmapData& data, uint32_t x, uint32_t y)
{
    return static_cast<uint8_t*>(data.Scan0) + static_cast<ptrdiff_t>(y) * data.Stride + x * 4;
}

bool SameSize(const boost::shared_ptr<SDBitmap>& a, const boost::shared_ptr<SDBitmap>& b)
{
    return a->GetWidth() == b->GetWidth() && a->GetHeight() == b->GetHeight();
}

// The preview picture fitted into a white thumbnail of the thumbnail size.
boost::shared_ptr<SDBitmap> MakeThumbnail(const boost::shared_ptr<SDBitmap>& picture)
{
    // Fits the picture in whole, keeping its proportions and centring it. A picture of 136 by 34
    // gives fitW = 136 * 68 / 34 = 272 and fitH = 34 * 68 / 136 = 17, so it is drawn 68 by 17,
    // starting 25.5 down. Pictures smaller than the thumbnail are enlarged by the same rule.
    const unsigned int W = static_cast<unsigned int>(CGalleryDisplayResources::ThumbnailSize.Width);
    const unsigned int H = static_cast<unsigned int>(CGalleryDisplayResources::ThumbnailSize.Height);
    boost::shared_ptr<SDBitmap> thumbnail(new (std::nothrow) SDBitmap(static_cast<int>(W), static_cast<int>(H)));
    if (!thumbnail)
        return thumbnail;
    boost::shared_ptr<SDGraphicsContext> gc(new SDGraphicsContext(boost::shared_ptr<SDImage>(thumbnail)));
    SDSolidBrush white(Color(0xFFFFFFFFu));
    gc->FillRectangle(&white, RectF(0, 0, static_cast<float>(W + 1), static_cast<float>(H + 1)));
    gc->SetSmoothingMode(SDSmoothingModeHighQuality);
    // 64 bits, so that the products below cannot overflow for large pictures.
    const uint64_t w = picture->GetWidth();
    const uint64_t h = picture->GetHeight();
    // Guards the divisions; a picture without width or height leaves the thumbnail plain white.
    if (w != 0 && h != 0) {
        const uint64_t fitW = w * H / h;
        const uint64_t fitH = h * W / w;
        const unsigned int dw = static_cast<unsigned int>(std::min<uint64_t>(W, fitW));
        const unsigned int dh = static_cast<unsigned int>(std::min<uint64_t>(H, fitH));
        gc->DrawImage(picture, RectF(static_cast<float>(W - dw) / 2.0f, static_cast<float>(H - dh) / 2.0f,
                                     static_cast<float>(dw), static_cast<float>(dh)));
    }
    return thumbnail;
}

} // namespace

// The entry owns the preview file, so a path copied out of it is good only while somebody still
// holds the entry.
CThumbnailCacheItem::~CThumbnailCacheItem()
{
    CGalleryFileStamp::DeleteInstance(&stamp);
    if (!path.IsEmptyPath())
        CFileManipulator::DeleteFile(path);
}

CGalleryDisplayResources::CGalleryDisplayResources()
    : m_backgroundColor(0xFFF0F0F0u), m_selectionColor(0xFF4E89E6u), m_textColor(0xFF000000u),
      m_hyperlinkColor(0xFF0E468Du), m_inactiveSelectionColor(0xFFC4C4C4u)
{
}

// Entries still held elsewhere survive this, and their preview files with them; the others delete
// theirs here.
CGalleryDisplayResources::~CGalleryDisplayResources()
{
    {
        std::lock_guard<std::mutex> hold(m_thumbnailLock);
        m_thumbnailCache.RemoveAll();
    }
    delete m_categoryHeadingBrush;
    delete m_italicFont;
    delete m_underlineFont;
    delete m_regularFont;
    delete m_boldFont;
}

CAtlString CGalleryDisplayResources::GetInstalledString(eGalleryString id)
{
    if (CGallery::DisplayResources)
        return CGallery::DisplayResources->GetString(id);
    // GetString uses nothing but the static table and the translator, so a temporary object will
    // do when no resources are installed.
    CGalleryDisplayResources english;
    return english.GetString(id);
}

CAtlString CGalleryDisplayResources::GetString(eGalleryString id)
{
    for (const DisplayText& entry : kTexts) {
        if (entry.id != id)
            continue;
        // A help topic's address, the same in every language.
        if (id == GS_TIPS_AND_TRICKS_TOPIC)
            return CAtlString(QString::fromUtf8(entry.text));
        return CAtlString(QCoreApplication::translate("QObject", entry.text));
    }
    // An id missing from the table gives an empty string, not an error.
    return CAtlString();
}

// --- Thumbnails -------------------------------------------------------------

boost::shared_ptr<CThumbnailCacheItem> CGalleryDisplayResources::GetThumbnailCacheItem(CGalleryFile* file)
{
    // Returns the entry for the file, making it when needed; null for a null file or when no
    // thumbnail can be made.
    if (!file)
        return boost::shared_ptr<CThumbnailCacheItem>();
    const CAtlString identifier(file->GetIdentifier());
    // The hash only makes the search cheaper. Different identifiers may share one, so the
    // identifiers are compared as well.
    const int32_t hash = CGallery::GetHashFromString(identifier);
    const bool checkStamps = CGallery::EnableContentCreatorTools;
    CGalleryFileStamp* fileTime = nullptr;
    bool fileTimeRead = false;

    // Held to the end, also while a thumbnail is made, so two threads asking for the same file do
    // not both make it. The mutex is not recursive: nothing called from here may use a method that
    // takes it.
    std::lock_guard<std::mutex> hold(m_thumbnailLock);
    // From the most recently used entry back to the oldest. An outdated entry is passed over but
    // stays in the list, so its replacement, being nearer the end, is met first.
    for (size_t i = m_thumbnailCache.GetCount(); i-- > 0;) {
        const boost::shared_ptr<CThumbnailCacheItem> entry = m_thumbnailCache[i];
        if (entry->hash != hash || entry->identifier.Compare(identifier) != 0)
            continue;
        // An entry without a stamp matches by identifier alone. The file's own stamp is read at
        // most once per call, and only when there is something to compare it with.
        if (checkStamps && entry->stamp) {
            if (!fileTimeRead) {
                fileTimeRead = true;
                if (SUCCEEDED(CGalleryFileStamp::CreateInstance(&fileTime)))
                    fileTime->GetStampFromFile(file->GetHrefFilePath().GetFilePathString());
            }
            // Changed since the entry was made: look for a newer one.
            if (fileTime && fileTime->Compare(entry->stamp) > 0)
                continue;
        }
        // Moves the entry to the end, which marks it as the most recently used. Appending first
        // leaves index i valid for the removal, and the local copy of the pointer keeps the entry,
        // and so its file, alive throughout.
        if (i + 1 != m_thumbnailCache.GetCount()) {
            m_thumbnailCache.Add(entry);
            m_thumbnailCache.RemoveAt(i);
        }
        CGalleryFileStamp::DeleteInstance(&fileTime);
        return entry;
    }
    CGalleryFileStamp::DeleteInstance(&fileTime);

    // A failure is not remembered, so the next request for the file tries again.
    const boost::shared_ptr<CThumbnailCacheItem> made = MakeThumbnailCacheItem(file, hash, identifier);
    if (!made)
        return made;
    // Only one entry is added per call, so dropping the one at the front, the longest unused, is
    // enough to return to the limit.
    m_thumbnailCache.Add(made);
    // The cache's hold goes; the file goes with the entry's last holder.
    if (m_thumbnailCache.GetCount() > MaxCachedThumbnails)
        m_thumbnailCache.RemoveAt(0);
    return made;
}

// Called with the thumbnail lock held. The hash and identifier come from the caller, so the entry
// is stored under the very key that was searched for.
boost::shared_ptr<CThumbnailCacheItem> CGalleryDisplayResources::MakeThumbnailCacheItem(CGalleryFile* file,
                                                                                        int32_t hash,
                                                                                        const CAtlString& identifier)
{
    boost::shared_ptr<CThumbnailCacheItem> entry(new (std::nothrow) CThumbnailCacheItem);
    if (!entry)
        return entry;
    // From here on the entry owns the preview file, and deletes it on failure.
    entry->path = CGalleryItemFileHelper::GetPreviewFileFromGalleryItemFile(file->GetHrefFilePath());
    // With no path there is no file for the entry's destructor to delete.
    if (entry->path.IsEmptyPath())
        return boost::shared_ptr<CThumbnailCacheItem>();
    // Null here means only that memory ran out. A picture that reports no width or height still
    // yields an entry, with a white thumbnail.
    boost::shared_ptr<SDBitmap> picture(new (std::nothrow) SDBitmap(entry->path.GetFilePathString(), false));
    if (!picture)
        return boost::shared_ptr<CThumbnailCacheItem>();
    entry->thumbnail = MakeThumbnail(picture);
    if (!entry->thumbnail)
        return boost::shared_ptr<CThumbnailCacheItem>();
    entry->hash = hash;
    entry->identifier = identifier;
    if (CGallery::EnableContentCreatorTools)
        CGalleryFileStamp::CreateInstance(&entry->stamp);
    return entry;
}

// Hands out the cached bitmap itself, so drawing into it changes what later callers get. The
// bitmap outlives its entry's removal from the cache; the preview file may not.
boost::shared_ptr<SDBitmap> CGalleryDisplayResources::GetFileThumbnail(CGalleryFile* file)
{
    const boost::shared_ptr<CThumbnailCacheItem> entry = GetThumbnailCacheItem(file);
    return entry ? entry->thumbnail : boost::shared_ptr<SDBitmap>();
}

// The entry is let go on return, leaving the cache as its usual holder. The file can therefore
// vanish once the entry is pushed out or deleted, so use or copy it promptly.
COrvelFilePath CGalleryDisplayResources::GetFileThumbnailPath(CGalleryFile* file)
{
    const boost::shared_ptr<CThumbnailCacheItem> entry = GetThumbnailCacheItem(file);
    return entry ? entry->path : COrvelFilePath();
}

void CGalleryDisplayResources::DeleteFileThumbnail(CGalleryFile* file)
{
    if (!file)
        return;
    const CAtlString identifier(file->GetIdentifier());
    const int32_t hash = CGallery::GetHashFromString(identifier);
    std::lock_guard<std::mutex> hold(m_thumbnailLock);
    for (size_t i = m_thumbnailCache.GetCount(); i-- > 0;) {
        // A reference into the array, no longer valid after RemoveAt; hence the immediate return.
        const boost::shared_ptr<CThumbnailCacheItem>& entry = m_thumbnailCache[i];
        if (entry->hash == hash && entry->identifier.Compare(identifier) == 0) {
            m_thumbnailCache.RemoveAt(i);
            return;
        }
    }
}

// Works through the folder's files, then each subfolder in the same way. The lock is taken anew
// for every file and not held here, because DeleteFileThumbnail takes it itself.
void CGalleryDisplayResources::DeleteActivityThumbnails(CGalleryActivity* activity)
{
    if (!activity)
        return;
    if (CGalleryFileCollection* files = activity->GetFiles())
        for (uint32_t i = 0; i < files->GetCount(); ++i)
            DeleteFileThumbnail(files->GetAt(i));
    if (CGalleryActivityCollection* folders = activity->GetActivities())
        for (uint32_t i = 0; i < folders->GetCount(); ++i)
            DeleteActivityThumbnails(folders->GetAt(i));
}

// A snapshot: another thread may change the count as soon as the lock is released.
size_t CGalleryDisplayResources::GetCachedThumbnailCount()
{
    std::lock_guard<std::mutex> hold(m_thumbnailLock);
    return m_thumbnailCache.GetCount();
}

// --- Drawing helpers --------------------------------------------------------

void CGalleryDisplayResources::DrawBackdrop(const boost::shared_ptr<SDGraphicsContext>& gc, RectF rect,
                                            const boost::shared_ptr<SDBitmap>& image,
                                            const boost::shared_ptr<SDBitmap>& backdrop,
                                            const boost::shared_ptr<SDBitmap>& mask)
{
    // Blends the image over the backdrop through the mask, as far as the bitmaps allow. Without a
    // backdrop the image is drawn alone; with an image or mask that is absent or of another size,
    // the backdrop is drawn alone.
    if (!gc)
        return;
    if (!backdrop) {
        if (image)
            gc->DrawImage(image, rect);
        return;
    }
    // The loops below run over the backdrop's size and index all four bitmaps with it, so equal
    // sizes are what keeps them inside the pixel data.
    if (!image || !mask || !SameSize(image, backdrop) || !SameSize(mask, backdrop) || backdrop->GetWidth() == 0 ||
        backdrop->GetHeight() == 0) {
        gc->DrawImage(backdrop, rect);
        return;
    }
    const uint32_t W = backdrop->GetWidth();
    const uint32_t H = backdrop->GetHeight();
    boost::shared_ptr<SDBitmap> result(new (std::nothrow) SDBitmap(static_cast<int>(W), static_cast<int>(H)));
    {
        LockedBits locked;
        // The order of locking fixes the indices used below: 0 backdrop, 1 result, 2 image, 3
        // mask.
        if (!result || !locked.Lock(backdrop, kLockRead) || !locked.Lock(result, kLockReadWrite) ||
            !locked.Lock(image, kLockRead) || !locked.Lock(mask, kLockRead)) {
            gc->DrawImage(backdrop, rect);
            return;
        }
        for (uint32_t y = 0; y < H; ++y) {
            for (uint32_t x = 0; x < W; ++x) {
                const uint8_t* b = PixelAt(locked[0], x, y);
                uint8_t* r = PixelAt(locked[1], x, y);
                const uint8_t* p = PixelAt(locked[2], x, y);
                const uint8_t* m = PixelAt(locked[3], x, y);
                // The result keeps the backdrop's alpha; the image's alpha only influences the
                // weight.
                r[3] = b[3];
                // Stretches 1..255 to 2..256, so that the shift by 8 loses nothing at full
                // opacity: alpha 255 with mask 255 gives 255 * 256 >> 8 = 255. Alpha 0 stays 0 and
                // leaves the backdrop showing.
                const unsigned int a = p[3] > 0 ? p[3] + 1u : 0u;
                for (int c = 0; c < 3; ++c) {
                    // The mask has a separate value for each colour channel, so the channels of
                    // one pixel can be mixed differently.
                    const unsigned int weight = (m[c] * a) >> 8;
                    if (weight == 0) {
                        r[c] = b[c];
                    } else {
                        // The two factors add up to 256. Weight 255 gives exactly the image's
                        // value; weight 127, from alpha 127 and mask 255, gives 128 parts of each,
                        // so 200 over 100 becomes 150.
                        const unsigned int mixed = ((255u - weight) * b[c] + (weight + 1u) * p[c]) >> 8;
                        r[c] = static_cast<uint8_t>(std::min(mixed, 255u));
                    }
                }
            }
        }
    }
    // The scope above has ended, so the result is unlocked before it is drawn.
    gc->DrawImage(result, rect);
}

void CGalleryDisplayResources::DrawProgressIndicator(const boost::shared_ptr<SDGraphicsContext>& gc, RectF rect,
                                                     Color background, bool suppressed)
{
    // Read before the test, so the clock is called even when nothing is drawn.
    const int64_t now = (*g_clock.load())();
    if (suppressed || !gc)
        return;
    // Microseconds become milliseconds, and the low ten bits give a phase of 0 to 1023 that starts
    // again every 1.024 seconds. At 5,000,000 microseconds, 5000 & 1023 = 904. A clock given to
    // SetClock must therefore count in microseconds too.
    DrawProgressSpokes(gc, rect, background, static_cast<int>((now / 1000) & 0x3FF));
}

// Changes the bitmap in place and returns the same pointer, so every holder sees it turn grey. If
// it cannot be locked it comes back unchanged.
boost::shared_ptr<SDBitmap> CGalleryDisplayResources::Desaturate(boost::shared_ptr<SDBitmap> bitmap)
{
    if (!bitmap)
        return bitmap;
    LockedBits locked;
    if (!locked.Lock(bitmap, kLockReadWrite))
        return bitmap;
    const SDBitmapData& data = locked[0];
    for (uint32_t y = 0; y < data.Height; ++y) {
        for (uint32_t x = 0; x < data.Width; ++x) {
            uint8_t* p = PixelAt(data, x, y);
            // The plain mean of the three colour bytes, summed as int: 30, 60 and 90 give 60. The
            // fourth byte, alpha, is left alone.
            const uint8_t grey = static_cast<uint8_t>((p[0] + p[1] + p[2]) / 3);
            p[0] = p[1] = p[2] = grey;
        }
    }
    return bitmap;
}

void CGalleryDisplayResources::SetClock(Clock clock)
{
    // Null restores the system clock.
    g_clock = clock ? clock : &SystemClock;
}

// --- Icons ------------------------------------------------------------------

boost::shared_ptr<SDBitmap> CGalleryDisplayResources::GetTreeIcon(CGalleryObject* object, bool inherit)
{
    // With inherit, an object takes the icon of the collection it lies in; without it, nested
    // folders show the plain folder. Also ends the recursion when a folder has no organization.
    if (!object)
        return m_folderIconSmall;
    switch (object->GetType()) {
    case GOT_Activity: {
        CGalleryActivity* folder = static_cast<CGalleryActivity*>(object);
        // A nested folder climbs parent by parent when inheriting. A folder without a parent asks
        // its organization in either case, so the top folder of a special collection shows that
        // collection's icon even without inherit.
        if (folder->GetParent())
            return inherit ? GetTreeIcon(folder->GetParent(), true) : m_folderIconSmall;
        return GetTreeIcon(folder->GetOrganization(), inherit);
    }
    case GOT_Organization: {
        CGalleryOrganization* organization = static_cast<CGalleryOrganization*>(object);
        CGalleryManifest* manifest = organization->GetManifest();
        CAtlArray<CGalleryManifest*> topLevel;
        CGallery::GetTopLevelManifests(topLevel);
        bool isTopLevel = false;
        for (size_t i = 0; i < topLevel.GetCount(); ++i)
            isTopLevel = isTopLevel || (manifest && topLevel[i] == manifest);
        // Also the way out for an organization without a manifest, which never counts as top
        // level. The code below can rely on manifest being set.
        if (!isTopLevel)
            return inherit && manifest ? GetTreeIcon(manifest, true) : m_folderIconSmall;
        // Tested before the special collections, so a read-only one shows the plain folder.
        if (organization->GetReadOnly())
            return m_folderIconSmall;
        CGalleryObject* myContent = CGallery::GetMyContent();
        if (myContent && myContent->GetManifest() == manifest)
            return m_myContentIconSmall;
        // Not any other top-level collection: the personal one without its
        // My Content folder is none.
        const CGalleryManifestCollection* team = CGallery::GetTeamContentManifests();
        if (team && team->Contains(manifest))
            return m_teamContentIconSmall;
        return m_folderIconSmall;
    }
    case GOT_Manifest:
        return inherit ? m_repositoryIconSmall : m_folderIconSmall;
    case GOT_SearchResults:
        return m_searchIconSmall;
    case GOT_Repository: {
        const CGalleryRepository* repository = static_cast<CGalleryRepository*>(object);
        // A repository without a container shows its own icon even when not inheriting.
        return inherit || !repository->GetContainer() ? m_repositoryIconSmall : m_folderIconSmall;
    }
    case GOT_OnlineResources:
    case GOT_WebSite:
        return m_onlineResourcesIconSmall;
    case GOT_OnlineMarketplace:
        return m_onlineMarketplaceIconSmall;
    default:
        return m_folderIconSmall;
    }
}

// Derives the large icon from GetTreeIcon's answer, so the rules about place in the tree exist
// only once. A type given a new small icon there needs a test here as well, or it falls through to
// the large folder.
boost::shared_ptr<SDBitmap> CGalleryDisplayResources::GetDisplayIcon(CGalleryObject* object, bool inherit)
{
    // The raw pointer is only compared, never followed, so it does not matter that the temporary
    // shared pointer is gone after this line.
    const SDBitmap* small = GetTreeIcon(object, inherit).get();
    // By identity, in this order: an empty tree icon matches the first
    // empty slot.
    if (small == m_teamContentIconSmall.get())
        return m_teamContentIconLarge;
    if (small == m_myContentIconSmall.get())
        return m_myContentIconLarge;
    if (small == m_searchIconSmall.get()) {
        // The type is checked before the cast because a match by bitmap does not prove the type:
        // with empty or shared slots, another object can arrive here. The gallery's current search
        // results then decide.
        const CGallerySearchResults* results = object && object->GetType() == GOT_SearchResults
                                                   ? static_cast<CGallerySearchResults*>(object)
                                                   : CGallery::GetSearchResults();
        // No results at all count as an unsuccessful search.
        return results && results->GetSuccessful() ? m_searchIconLarge : m_unsuccessfulSearchIconLarge;
    }
    if (small == m_onlineResourcesIconSmall.get())
        return m_offlineResourcesIconLarge;
    if (small == m_onlineMarketplaceIconSmall.get())
        return m_onlineMarketplaceIconSmall;
    if (small == m_repositoryIconSmall.get())
        return m_repositoryIconLarge;
    return m_folderIconLarge;
}
