/*
 * Loads the gallery's pictures, its tiling heading brush and four fonts once, in the constructor,
 * and stores them in members inherited from CGalleryDisplayResources. Each picture goes from its
 * file name through OVAppInfo::pathForResource to an SDBitmap, and a table pairs the name with the
 * member that receives it. The heading texture takes the same path but ends up inside the brush.
 * Nothing is reloaded, so a later change of the application's font does not reach these fonts. A
 * QApplication must exist before an object is made.
 */
#include "GalleryDisplayResourcesLinux.h"

#include <QApplication>
#include <QFont>
#include <QFontInfo>

#include "OVAppInfo.h"
#include "SDBitmap.h"
#include "SDFont.h"
#include "SDTextureBrush.h"

// The names are looked up exactly as spelled here, and a misspelt one raises no error: its picture
// just comes out 0 x 0. The strings are built during static initialisation, so an object of this
// class must not be made from another file's static initialiser.
const QString GalleryDisplayResourcesLinux::IDB_GALLERY_FOLDERICON_SMALL = "gallery_foldericon_small.png";
const QString GalleryDisplayResourcesLinux::IDB_GALLERY_ONLINERESOURCESICON_SMALL =
    "gallery_onlineresourcesicon_small.png";
const QString GalleryDisplayResourcesLinux::IDB_GALLERY_MYCONTENTICON_SMALL = "gallery_mycontenticon_small.png";
// The team-content files have an underscore after "team" that the my-content files lack after
// "my", so one name cannot be derived from the other.
const QString GalleryDisplayResourcesLinux::IDB_GALLERY_TEAMCONTENTICON_SMALL = "gallery_team_contenticon_small.png";
const QString GalleryDisplayResourcesLinux::IDB_GALLERY_SEARCHICON_SMALL = "gallery_searchicon_small.png";
const QString GalleryDisplayResourcesLinux::IDB_GALLERY_FOLDERICON_LARGE = "gallery_foldericon_large.png";
const QString GalleryDisplayResourcesLinux::IDB_GALLERY_MYCONTENTICON_LARGE = "gallery_mycontenticon_large.png";
const QString GalleryDisplayResourcesLinux::IDB_GALLERY_TEAMCONTENTICON_LARGE = "gallery_team_contenticon_large.png";
const QString GalleryDisplayResourcesLinux::IDB_GALLERY_SEARCHICON_LARGE = "gallery_searchicon_large.png";
const QString GalleryDisplayResourcesLinux::IDB_GALLERY_UNSUCCESSFULSEARCHICON_LARGE =
    "gallery_unsuccessfulsearchicon_large.png";
const QString GalleryDisplayResourcesLinux::IDB_GALLERY_OFFLINERESOURCESICON_LARGE =
    "gallery_offlineresourcesicon_large.png";
const QString GalleryDisplayResourcesLinux::IDB_GALLERY_SEEALSOICON = "gallery_seealsoicon.png";
const QString GalleryDisplayResourcesLinux::IDB_GALLERY_CIRCLEFOVERLAY = "gallery_circlefoverlay.png";
const QString GalleryDisplayResourcesLinux::IDB_GALLERY_SPEAKEROVERLAY = "gallery_speakeroverlay.png";
const QString GalleryDisplayResourcesLinux::IDB_GALLERY_FOLDERBACKDROP = "gallery_folderbackdrop.png";
const QString GalleryDisplayResourcesLinux::IDB_GALLERY_DOGEARBACKDROP = "gallery_dogearbackdrop.png";
const QString GalleryDisplayResourcesLinux::IDB_GALLERY_DOGEARMASK = "gallery_dogearbackdrop_mask.png";
const QString GalleryDisplayResourcesLinux::IDB_GALLERY_COILBINDINGBACKDROP = "gallery_coilbindingbackdrop.png";
const QString GalleryDisplayResourcesLinux::IDB_GALLERY_COILBINDINGMASK = "gallery_coilbindingbackdrop_mask.png";
const QString GalleryDisplayResourcesLinux::IDB_GALLERY_MOVIEBARSBACKDROP = "gallery_moviebarsbackdrop.png";
const QString GalleryDisplayResourcesLinux::IDB_GALLERY_MOVIEBARSMASK = "gallery_moviebarsbackdrop_mask.png";
const QString GalleryDisplayResourcesLinux::IDB_GALLERY_TEMPLATEBACKDROP = "gallery_templatebackdrop.png";
const QString GalleryDisplayResourcesLinux::IDB_GALLERY_TEMPLATEBACKDROP_MASK = "gallery_templatebackdrop_mask.png";
const QString GalleryDisplayResourcesLinux::IDB_GALLERY_EXPANDWIDGET = "gallery_expandwidget.png";
const QString GalleryDisplayResourcesLinux::IDB_GALLERY_COLLAPSEWIDGET = "gallery_collapsewidget.png";
const QString GalleryDisplayResourcesLinux::IDB_GALLERY_FALLBACKTHUMBNAIL = "gallery_fallbackthumbnail.png";
const QString GalleryDisplayResourcesLinux::IDB_GALLERY_LINKWEB_OVERLAY = "gallery_linkweb_overlay.png";
const QString GalleryDisplayResourcesLinux::IDB_GALLERY_LINKSHORTCUT_OVERLAY = "gallery_linkshortcut_overlay.png";
const QString GalleryDisplayResourcesLinux::IDB_GALLERY_LINKPAGE_OVERLAY = "gallery_linkpage_overlay.png";
const QString GalleryDisplayResourcesLinux::IDB_GALLERY_CATEGORYHEADING_LEFT = "gallery_categoryheading_left.png";
const QString GalleryDisplayResourcesLinux::IDB_GALLERY_CATEGORYHEADING_RIGHT = "gallery_categoryheading_right.png";
const QString GalleryDisplayResourcesLinux::IDB_GALLERY_CATEGORYHEADING_TEXTURE =
    "gallery_categoryheading_texture.png";

namespace {

// A missing or unreadable file gives a 0 x 0 picture.
boost::shared_ptr<SDBitmap> LoadPicture(const QString& name)
{
    // The caller gets a non-null pointer even for a file that could not be read, so test the
    // picture's size rather than the pointer.
    const QString path = OVAppInfo::pathForResource(name, QString());
    return boost::shared_ptr<SDBitmap>(new SDBitmap(CAtlString(path), false));
}

} // namespace

GalleryDisplayResourcesLinux::GalleryDisplayResourcesLinux()
{
    // Both fields are references, so assigning to slot fills the inherited member itself, even
    // through the loop's const entry. A new picture needs a constant, a member and a row here;
    // without the row its member keeps whatever the base class gave it.
    const struct {
        const QString& name;
        boost::shared_ptr<SDBitmap>& slot;
    } pictures[] = {
        {IDB_GALLERY_FOLDERICON_SMALL, m_folderIconSmall},
        {IDB_GALLERY_ONLINERESOURCESICON_SMALL, m_onlineResourcesIconSmall},
        {IDB_GALLERY_MYCONTENTICON_SMALL, m_myContentIconSmall},
        {IDB_GALLERY_TEAMCONTENTICON_SMALL, m_teamContentIconSmall},
        {IDB_GALLERY_SEARCHICON_SMALL, m_searchIconSmall},
        {IDB_GALLERY_FOLDERICON_LARGE, m_folderIconLarge},
        {IDB_GALLERY_MYCONTENTICON_LARGE, m_myContentIconLarge},
        {IDB_GALLERY_TEAMCONTENTICON_LARGE, m_teamContentIconLarge},
        {IDB_GALLERY_SEARCHICON_LARGE, m_searchIconLarge},
        {IDB_GALLERY_UNSUCCESSFULSEARCHICON_LARGE, m_unsuccessfulSearchIconLarge},
        {IDB_GALLERY_OFFLINERESOURCESICON_LARGE, m_offlineResourcesIconLarge},
        {IDB_GALLERY_SEEALSOICON, m_seeAlsoIcon},
        {IDB_GALLERY_CIRCLEFOVERLAY, m_applicationOverlay},
        {IDB_GALLERY_SPEAKEROVERLAY, m_soundOverlay},
        {IDB_GALLERY_FOLDERBACKDROP, m_folderBackdrop},
        {IDB_GALLERY_DOGEARBACKDROP, m_dogEarBackdrop},
        {IDB_GALLERY_DOGEARMASK, m_dogEarMask},
        {IDB_GALLERY_COILBINDINGBACKDROP, m_coilBindingBackdrop},
        {IDB_GALLERY_COILBINDINGMASK, m_coilBindingMask},
        {IDB_GALLERY_MOVIEBARSBACKDROP, m_movieBarsBackdrop},
        {IDB_GALLERY_MOVIEBARSMASK, m_movieBarsMask},
        {IDB_GALLERY_TEMPLATEBACKDROP, m_templateBackdrop},
        {IDB_GALLERY_TEMPLATEBACKDROP_MASK, m_templateMask},
        {IDB_GALLERY_EXPANDWIDGET, m_expandWidget},
        {IDB_GALLERY_COLLAPSEWIDGET, m_collapseWidget},
        {IDB_GALLERY_FALLBACKTHUMBNAIL, m_fallbackThumbnail},
        {IDB_GALLERY_LINKWEB_OVERLAY, m_linkWebOverlay},
        {IDB_GALLERY_LINKSHORTCUT_OVERLAY, m_linkShortcutOverlay},
        {IDB_GALLERY_LINKPAGE_OVERLAY, m_linkPageOverlay},
        {IDB_GALLERY_CATEGORYHEADING_LEFT, m_categoryHeadingLeft},
        {IDB_GALLERY_CATEGORYHEADING_RIGHT, m_categoryHeadingRight},
    };
    for (const auto& picture : pictures)
        picture.slot = LoadPicture(picture.name);

    // The texture has no row in the table because it goes straight into the brush and not into a
    // picture member.
    m_categoryHeadingBrush =
        new SDTextureBrush(boost::shared_ptr<SDImage>(LoadPicture(IDB_GALLERY_CATEGORYHEADING_TEXTURE)), SDWrapModeTile);

    const QFont font = QApplication::font();
    const CAtlString family(font.family());
    // A font set in pixels has no point size of its own; ask what it shows as.
    const int points = font.pointSize() > 0 ? font.pointSize() : QFontInfo(font).pointSize();
    // pointSize() is -1 for a font set in pixels, and QFontInfo is asked then: 16 pixels on a 96
    // dpi screen come to 16 * 72 / 96 = 12 points. The four fonts share this size and differ only
    // in style.
    const float size = static_cast<float>(points);
    m_regularFont = new SDFont(family, size, SDFontStyleRegular, SDUnitPoint);
    m_boldFont = new SDFont(family, size, SDFontStyleBold, SDUnitPoint);
    m_underlineFont = new SDFont(family, size, SDFontStyleUnderline, SDUnitPoint);
    m_italicFont = new SDFont(family, size, SDFontStyleItalic, SDUnitPoint);
}

// The class has no data members of its own besides the static names, so what the constructor made
// is left to the base class.
GalleryDisplayResourcesLinux::~GalleryDisplayResourcesLinux() = default;

CAtlString GalleryDisplayResourcesLinux::GetString(eGalleryString id)
{
    // The call must stay qualified; a plain GetString(id) would call this override again without
    // end.
    return CGalleryDisplayResources::GetString(id);
}
