// Everything the gallery draws with, in one process-wide object
// (CGallery::DisplayResources): icons, item overlays, thumbnail backdrops and
// masks, the category-heading brush, fonts, colours, the layout measures of
// the content area, the translated display strings, and a cache of item
// thumbnails made from each item's preview picture. The platform's subclass
// loads the pictures and fonts; this base leaves them empty.
#pragma once

#include <boost/shared_ptr.hpp>

#include <cstdint>
#include <mutex>

#include "AtlContainers.h"
#include "AtlString.h"
#include "SDTypes.h"
#include "orvelfileutils.h"

class CGalleryActivity;
class CGalleryFile;
class CGalleryFileStamp;
class CGalleryObject;
class SDBitmap;
class SDBrush;
class SDFont;
class SDGraphicsContext;
class SDImage;

// The display strings by number.
enum eGalleryString {
    GS_DID_YOU_MEAN = 1,
    GS_SEE_ALSO = 2,
    GS_NO_ITEMS = 3,
    GS_SEARCH_RESULTS_FOR = 4,
    GS_SEARCH_ONLINE = 5,
    GS_TIPS_AND_TRICKS = 6,
    GS_TIPS_AND_TRICKS_TOPIC = 7,
    GS_NO_INTERNET_TITLE = 8,
    GS_NO_INTERNET_HINT = 9,
    GS_MY_CONTENT = 10,
    GS_CONVERT_PROMPT = 11,
    GS_CONVERT_NOW = 12,
    GS_N_ITEMS = 13,
    GS_RELATED_FOLDERS = 14,
    GS_PICTURES = 15,
    GS_INTERACTIVE_MULTIMEDIA = 16,
    GS_LESSON_ACTIVITIES = 17,
    GS_FILES_AND_PAGES = 18,
    GS_WEBSITES = 19,
    GS_ONE_ITEM = 20,
    GS_ONLINE_RESOURCES = 21,
    GS_UNTITLED = 22,
    GS_ADMIN_CAN_ADD_LINKS = 23,
    GS_EARLIER_CONTENT = 24,
    GS_ATTACHMENTS_LOST = 25,
    GS_ERROR = 26,
    GS_OK = 27,
    GS_CANCEL = 28,
    GS_USERNAME = 29,
    GS_PASSWORD = 30,
    GS_PASSWORD_REQUIRED = 31,
    GS_PROXY_CREDENTIALS_PROMPT = 32,
    GS_NOT_CONNECTED = 33,
    GS_BACKGROUNDS_AND_THEMES = 34,
    GS_SEARCH_ONLINE_LINK = 35,
    GS_MARKETPLACE = 36,
    GS_ESSENTIALS = 37,
    GS_3D_OBJECTS = 38
};

// A margin's four sides, in the order they are written.
struct GalleryMargin {
    float left;
    float top;
    float right;
    float bottom;
};

// One cached thumbnail. Shared: whoever holds an entry keeps its preview file
// (and so a path handed out) valid; the file and the stamp go with the last
// holder.
struct CThumbnailCacheItem {
    CThumbnailCacheItem() = default;
    ~CThumbnailCacheItem();
    CThumbnailCacheItem(const CThumbnailCacheItem&) = delete;
    CThumbnailCacheItem& operator=(const CThumbnailCacheItem&) = delete;

    int32_t hash = 0;
    CAtlString identifier;
    // The item's extracted "preview.png".
    COrvelFilePath path;
    boost::shared_ptr<SDBitmap> thumbnail;
    // When the entry was made; only while content-creator tools are on.
    CGalleryFileStamp* stamp = nullptr;
};

class CGalleryDisplayResources
{
public:
    // Empty pictures, brush and fonts; the colours below.
    CGalleryDisplayResources();
    // Empties the cache (each entry's preview file goes with it), deletes the
    // brush and fonts.
    virtual ~CGalleryDisplayResources();
    CGalleryDisplayResources(const CGalleryDisplayResources&) = delete;
    CGalleryDisplayResources& operator=(const CGalleryDisplayResources&) = delete;

    // The text of a string number, translated under the context "QObject"
    // (7, a help topic, never); empty for a number it does not know.
    virtual CAtlString GetString(eGalleryString id);
    // The text from the installed resources (CGallery::DisplayResources),
    // or the English table while none is installed.
    static CAtlString GetInstalledString(eGalleryString id);

    // --- Thumbnails (any thread) -------------------------------------------
    // The item's entry, found or made from its preview; empty when the item
    // has no usable preview (the next request tries again).
    boost::shared_ptr<CThumbnailCacheItem> GetThumbnailCacheItem(CGalleryFile* file);
    // The entry's thumbnail; empty without an entry.
    boost::shared_ptr<SDBitmap> GetFileThumbnail(CGalleryFile* file);
    // The entry's preview file; empty without an entry. The file may go as
    // soon as the entry leaves the cache: a caller on another thread holds
    // GetThumbnailCacheItem's entry while it uses the path.
    COrvelFilePath GetFileThumbnailPath(CGalleryFile* file);
    // Drops the item's most recent entry (its file goes with its last holder).
    void DeleteFileThumbnail(CGalleryFile* file);
    // The same for every file of the folder, then of each sub-folder.
    void DeleteActivityThumbnails(CGalleryActivity* activity);
    // How many entries the cache holds.
    size_t GetCachedThumbnailCount();

    // --- Drawing helpers ---------------------------------------------------
    // The picture on its decoration: the mask says, channel by channel, where
    // the picture shows through. Missing pictures or sizes that differ from
    // the backdrop's draw the backdrop (or the picture) as it is.
    static void DrawBackdrop(const boost::shared_ptr<SDGraphicsContext>& gc, RectF rect,
                             const boost::shared_ptr<SDBitmap>& image, const boost::shared_ptr<SDBitmap>& backdrop,
                             const boost::shared_ptr<SDBitmap>& mask);
    // The wait spinner for the current time; nothing when suppressed.
    static void DrawProgressIndicator(const boost::shared_ptr<SDGraphicsContext>& gc, RectF rect, Color background,
                                      bool suppressed);
    // Greys the bitmap in place; the same pointer.
    static boost::shared_ptr<SDBitmap> Desaturate(boost::shared_ptr<SDBitmap> bitmap);
    // The microseconds since 1970 that the spinner is drawn for; null
    // restores the system's clock.
    typedef int64_t (*Clock)();
    static void SetClock(Clock clock);

    // --- Icons of gallery objects -------------------------------------------
    // The small (tree) icon; inherit: a folder shows its collection's icon.
    boost::shared_ptr<SDBitmap> GetTreeIcon(CGalleryObject* object, bool inherit);
    // The large (folder header) icon matching the tree icon.
    boost::shared_ptr<SDBitmap> GetDisplayIcon(CGalleryObject* object, bool inherit);

    // --- Layout measures (pixels) -------------------------------------------
    static const GalleryMargin FolderHeaderMargin;
    static const SizeF FolderHeaderIconSize;
    static const PointF FolderHeaderIconSpacing;
    static const GalleryMargin CategoryMargin;
    static const GalleryMargin CategoryTitleMargin;
    static const SizeF CategoryExpanderSize;
    static const PointF CategoryExpanderSpacing;
    static const GalleryMargin CategoryExpanderMargin;
    static const SizeF CategorySize;
    static const SizeF CategoryHeaderLeftSize;
    static const SizeF CategoryHeaderRightSize;
    static const GalleryMargin TileAreaMargin;
    static const PointF TileSpacing;
    static const GalleryMargin ThumbnailMargin;
    static const GalleryMargin ThumbnailTitleMargin;
    static const SizeF ThumbnailTitleSize;
    static const SizeF ThumbnailSize;
    static const SizeF TileSize;
    static const SizeF OverlaySize;
    static const PointF OverlayOverhang;
    static const SizeF ShortcutSize;
    static const PointF ShortcutOverhang;
    static const GalleryMargin SuggestionMargin;
    static const PointF SuggestionSpacing;
    static const GalleryMargin ConvertDisplayMargin;
    static const PointF ConvertLinkSpacing;
    static const GalleryMargin ActivityThumbnailMargin;
    static const PointF ActivityThumbnailSpacing;

    static constexpr unsigned int MaxCachedThumbnails = 216;

    // --- Pictures (empty: none) ---------------------------------------------
    boost::shared_ptr<SDBitmap> m_folderIconSmall;
    boost::shared_ptr<SDBitmap> m_onlineResourcesIconSmall;
    boost::shared_ptr<SDBitmap> m_onlineMarketplaceIconSmall;
    boost::shared_ptr<SDBitmap> m_myContentIconSmall;
    boost::shared_ptr<SDBitmap> m_teamContentIconSmall;
    boost::shared_ptr<SDBitmap> m_searchIconSmall;
    boost::shared_ptr<SDBitmap> m_repositoryIconSmall;
    boost::shared_ptr<SDBitmap> m_folderIconLarge;
    boost::shared_ptr<SDBitmap> m_myContentIconLarge;
    boost::shared_ptr<SDBitmap> m_teamContentIconLarge;
    boost::shared_ptr<SDBitmap> m_searchIconLarge;
    boost::shared_ptr<SDBitmap> m_offlineResourcesIconLarge;
    boost::shared_ptr<SDBitmap> m_unsuccessfulSearchIconLarge;
    boost::shared_ptr<SDBitmap> m_repositoryIconLarge;
    boost::shared_ptr<SDBitmap> m_seeAlsoIcon;
    boost::shared_ptr<SDBitmap> m_3DObjectOverlay;
    boost::shared_ptr<SDBitmap> m_applicationOverlay;
    boost::shared_ptr<SDBitmap> m_soundOverlay;
    boost::shared_ptr<SDBitmap> m_linkShortcutOverlay;
    boost::shared_ptr<SDBitmap> m_linkWebOverlay;
    boost::shared_ptr<SDBitmap> m_linkPageOverlay;
    boost::shared_ptr<SDBitmap> m_folderBackdrop;
    boost::shared_ptr<SDBitmap> m_dogEarBackdrop;
    boost::shared_ptr<SDBitmap> m_dogEarMask;
    boost::shared_ptr<SDBitmap> m_coilBindingBackdrop;
    boost::shared_ptr<SDBitmap> m_coilBindingMask;
    boost::shared_ptr<SDBitmap> m_movieBarsBackdrop;
    boost::shared_ptr<SDBitmap> m_movieBarsMask;
    boost::shared_ptr<SDBitmap> m_templateBackdrop;
    boost::shared_ptr<SDBitmap> m_templateMask;
    boost::shared_ptr<SDBitmap> m_fallbackThumbnail;
    boost::shared_ptr<SDBitmap> m_expandWidget;
    boost::shared_ptr<SDBitmap> m_collapseWidget;
    boost::shared_ptr<SDBitmap> m_categoryHeadingLeft;
    boost::shared_ptr<SDBitmap> m_categoryHeadingRight;
    // Handed to the external-data converter when files are added to the
    // gallery.
    boost::shared_ptr<SDImage> m_converterImage;
    // Owned; may be null.
    SDBrush* m_categoryHeadingBrush = nullptr;
    SDFont* m_italicFont = nullptr;
    SDFont* m_underlineFont = nullptr;
    SDFont* m_regularFont = nullptr;
    SDFont* m_boldFont = nullptr;

    // Whether the expanders and heading caps above are mirrored for a
    // right-to-left layout (they are shared by every display, so they are
    // mirrored once).
    bool m_rightToLeftMirrored = false;

    Color m_backgroundColor;
    Color m_selectionColor;
    Color m_textColor;
    Color m_hyperlinkColor;
    Color m_inactiveSelectionColor;

    // Least recently used first; guarded by m_thumbnailLock (the add-on
    // server's threads ask for pictures beside the GUI thread).
    CAtlArray<boost::shared_ptr<CThumbnailCacheItem>> m_thumbnailCache;

private:
    boost::shared_ptr<CThumbnailCacheItem> MakeThumbnailCacheItem(CGalleryFile* file, int32_t hash,
                                                                  const CAtlString& identifier);

    std::mutex m_thumbnailLock;
};
