/*
 * Splits a format string into type, subtype and parameters and derives the display fields from
 * them. For a packaged item the string first comes out of the package's metadata XML through a SAX
 * handler. Parameters are applied in the order they stand, and they may replace the type and
 * subtype that later parameters and the final classification see. The type rules run only if no
 * parameter has decided the item kind, and pictures are the category left when nothing else
 * claimed the item.
 */
#include "GalleryFormatInfo.h"

#include "Gallery.h"
#include "GalleryMetadata.h"
#include "ORVELSax.h"
#include "ziphelper.h"

#include <cstdlib>

namespace {

// Keeps the text of the first "lom:format" element and stops the reading
// there.
class CGalleryFormatInfoSaxHelper : public ORVELSaxContentHandler
{
public:
    int startElement(const ORVELSaxString&, const ORVELSaxString&, const ORVELSaxString& qName,
                     const ORVELSaxAttributes&, const ORVELSaxString& text, uint32_t, uint32_t) override
    {
        if (qName != "lom:format")
            return 0;
        m_format = text.value();
        // Tells an element with empty text from a missing one: the first yields an empty format,
        // the second DefaultFormat.
        m_found = true;
        return 1;
    }

    bool m_found = false;
    CAtlString m_format;
};

} // namespace

const wchar_t* const CGalleryFormatInfo::DefaultFormat = L"application/octet-stream";

CGalleryFormatInfo::CGalleryFormatInfo(const wchar_t* format)
{
    Initialize(format);
}

CGalleryFormatInfo::CGalleryFormatInfo(const COrvelFilePath& item)
{
    CAtlString format(DefaultFormat);
    BYTE* data = nullptr;
    DWORD size = 0;
    if (CZipHelper::UnzipToMemory(item, CGalleryMetadata::MetadataXml, data, size)) {
        // The text is copied into the string here, so the buffer, which belongs to this caller,
        // can be freed right after.
        format = FormatFromMetadataXml(reinterpret_cast<const char*>(data), size);
        std::free(data);
    }
    Initialize(format);
}

CAtlString CGalleryFormatInfo::FormatFromMetadataXml(const char* data, uint32_t length)
{
    CGalleryFormatInfoSaxHelper helper;
    if (data && length > 0)
        ORVELSax::ReadXml(data, length, &helper);
    return helper.m_found ? helper.m_format : CAtlString(DefaultFormat);
}

void CGalleryFormatInfo::Initialize(const wchar_t* format)
{
    CAtlArray<CAtlString> parts;
    // The limit of one split keeps the parameters together: "image/png;a=b;c=d" gives "image/png"
    // and "a=b;c=d", and the second part is split further below.
    CGallery::Split(format, parts, L";", 1);
    if (parts.GetCount() != 1 && parts.GetCount() != 2)
        return;
    CAtlArray<CAtlString> media;
    CGallery::Split(parts[0], media, L"/", 1);
    // Leaves the fields untouched, so a new object keeps GFC_None instead of falling back to
    // pictures.
    if (media.GetCount() != 2)
        return;
    CAtlString type = media[0];
    CAtlString subtype = media[1];
    if (parts.GetCount() == 2) {
        CAtlArray<CAtlString> parameters;
        CGallery::Split(parts[1], parameters, L";");
        for (size_t i = 0; i < parameters.GetCount(); ++i) {
            CAtlArray<CAtlString> pair;
            // Splitting once lets a value contain "=" itself; a parameter without "=" is skipped.
            CGallery::Split(parameters[i], pair, L"=", 1);
            if (pair.GetCount() == 2)
                ApplyParameter(pair[0], pair[1], type, subtype);
        }
    }
    // Must follow the parameters, since the type rules read m_sound and the possibly replaced
    // type. Page backgrounds and templates have their kind already and skip them.
    if (m_itemKind == GFK_Undecided)
        ClassifyByType(type, subtype);
    if (m_category == GFC_None)
        m_category = GFC_Pictures;
}

void CGalleryFormatInfo::SetCategoryUnlessActivity(eGalleryFormatInfoCategoryType category)
{
    // Backgrounds, themes and 3D objects assign the category directly instead, so they do replace
    // a lesson activity that was set earlier.
    if (m_category != GFC_LessonActivities)
        m_category = category;
}

void CGalleryFormatInfo::ApplyParameter(const CAtlString& key, const CAtlString& value, CAtlString& type,
                                        CAtlString& subtype)
{
    // "application/octet-stream;x-original-type=video/mp4" goes on as video/mp4 and ends with the
    // media frame and the multimedia category. A value without "/" replaces the type alone.
    if (key == L"x-original-type") {
        CAtlArray<CAtlString> media;
        CGallery::Split(value, media, L"/", 1);
        if (media.GetCount() >= 1)
            type = media[0];
        if (media.GetCount() == 2)
            subtype = media[1];
    } else if (key == L"x-orveltech-folioset-link") {
        if (value == L"page")
            m_linkKind = GFL_Page;
        else if (value == L"web")
            m_linkKind = GFL_Web;
        else if (value == L"shortcut")
            m_linkKind = GFL_Shortcut;
    } else if (key == L"x-orveltech-folioset-sound") {
        // The key alone marks the sound, whatever its value; the kind becomes GFK_Sound only if
        // the type turns out to be audio.
        m_sound = true;
        SetCategoryUnlessActivity(GFC_InteractiveAndMultimedia);
    } else if (key == L"x-orveltech-gallery-lessonactivity") {
        if (value == L"yes")
            m_category = GFC_LessonActivities;
    } else if (key == L"x-orveltech-folioset-page") {
        // Judged by the type as it stands now, so an x-original-type counts here only if it came
        // earlier in the string.
        const bool svgImage = type == L"image" && subtype == L"xml+svg";
        if (svgImage && value == L"background") {
            m_itemKind = GFK_PageBackground;
            m_category = GFC_BackgroundsAndThemes;
            m_thumbnailFrame = GFF_Background;
        } else if (svgImage && value == L"template") {
            m_itemKind = GFK_PageTemplate;
            SetCategoryUnlessActivity(GFC_FoliosetFilesAndPages);
            m_thumbnailFrame = GFF_Template;
        } else if (!svgImage && value == L"theme") {
            m_category = GFC_BackgroundsAndThemes;
        }
    } else if (key == L"x-orveltech-folioset-animation") {
        if (value == L"yes") {
            SetCategoryUnlessActivity(GFC_InteractiveAndMultimedia);
            m_thumbnailFrame = GFF_Media;
        }
    } else if (key == L"x-orveltech-gallery-website") {
        if (type == L"image" && value == L"yes")
            SetCategoryUnlessActivity(GFC_Websites);
    }
}

void CGalleryFormatInfo::ClassifyByType(const CAtlString& type, const CAtlString& subtype)
{
    if (type == L"audio") {
        m_itemKind = m_sound ? GFK_Sound : GFK_Ordinary;
        SetCategoryUnlessActivity(GFC_InteractiveAndMultimedia);
    } else if (type == L"video" || (type == L"flv-application" && subtype == L"octet-stream")) {
        m_thumbnailFrame = GFF_Media;
        SetCategoryUnlessActivity(GFC_InteractiveAndMultimedia);
        m_itemKind = GFK_Ordinary;
    } else if (type == L"application" && subtype == L"x-shockwave-flash") {
        // Takes away the media frame that an animation parameter may have set.
        m_thumbnailFrame = GFF_None;
        SetCategoryUnlessActivity(GFC_InteractiveAndMultimedia);
        m_flash = true;
        m_itemKind = GFK_Ordinary;
    } else if (type == L"application" && subtype == L"x-orveltech-folioset") {
        m_thumbnailFrame = GFF_LessonDocument;
        SetCategoryUnlessActivity(GFC_FoliosetFilesAndPages);
        m_itemKind = GFK_Ordinary;
    } else if (type == L"3DObject") {
        m_itemKind = GFK_Ordinary;
        m_category = GFC_3DObjects;
        m_3d = true;
    } else {
        // Images end here too; their category comes from a parameter or from the fallback in
        // Initialize.
        m_itemKind = GFK_Ordinary;
    }
}
