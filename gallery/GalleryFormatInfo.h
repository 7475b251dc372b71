// What the gallery's displays need to know of an item from its format
// string (a MIME type with parameters, kept in the item's metadata): the
// category it is listed under, the frame around its thumbnail, its link
// badge and its Flash, sound and 3D overlays. A plain value, copied as such.
#pragma once

#include <cstdint>

#include "AtlString.h"

class COrvelFilePath;

class CGalleryFormatInfo
{
public:
    // The display categories; 0 is undecided, 7 is not used.
    enum eGalleryFormatInfoCategoryType : int32_t {
        GFC_None = 0,
        GFC_Folders = 1,
        GFC_Pictures = 2,
        GFC_InteractiveAndMultimedia = 3,
        GFC_FoliosetFilesAndPages = 4,
        GFC_LessonActivities = 5,
        GFC_Websites = 6,
        GFC_BackgroundsAndThemes = 8,
        GFC_3DObjects = 9
    };
    enum eItemKind : int32_t {
        GFK_Undecided = 0,
        GFK_Ordinary = 1,
        GFK_PageBackground = 2,
        // An audio item marked as a sound effect.
        GFK_Sound = 3,
        GFK_PageTemplate = 4
    };
    enum eThumbnailFrame : int32_t {
        GFF_None = 0,
        GFF_Background = 1,
        GFF_Template = 2,
        // Animations and video.
        GFF_Media = 3,
        GFF_LessonDocument = 4
    };
    enum eLinkKind : int32_t {
        GFL_None = 0,
        GFL_Page = 1,
        GFL_Web = 2,
        GFL_Shortcut = 3
    };

    // The format an item without a readable one counts as.
    static const wchar_t* const DefaultFormat;

    CGalleryFormatInfo() = default;
    explicit CGalleryFormatInfo(const wchar_t* format);
    // From the "lom:format" of the "metadata.xml" of a packaged gallery
    // item; DefaultFormat when the package, the entry or the element is
    // missing.
    explicit CGalleryFormatInfo(const COrvelFilePath& item);

    // Sets the fields the format determines; a format it cannot read
    // (empty, no type and subtype) sets nothing.
    void Initialize(const wchar_t* format);

    // The text of the first "lom:format" element of LOM XML; DefaultFormat
    // when there is none.
    static CAtlString FormatFromMetadataXml(const char* data, uint32_t length);

    eItemKind GetItemKind() const { return m_itemKind; }
    eThumbnailFrame GetThumbnailFrame() const { return m_thumbnailFrame; }
    eLinkKind GetLinkKind() const { return m_linkKind; }
    eGalleryFormatInfoCategoryType GetCategory() const { return m_category; }
    // The displays decide the category of an item whose format names none.
    void SetCategory(eGalleryFormatInfoCategoryType category) { m_category = category; }
    bool IsFlash() const { return m_flash; }
    bool HasSound() const { return m_sound; }
    bool Is3D() const { return m_3d; }

private:
    // The media, template, sound, animation, website, video, Flash and
    // lesson-document rules leave a lesson activity as it is.
    void SetCategoryUnlessActivity(eGalleryFormatInfoCategoryType category);
    void ApplyParameter(const CAtlString& key, const CAtlString& value, CAtlString& type, CAtlString& subtype);
    void ClassifyByType(const CAtlString& type, const CAtlString& subtype);

    eItemKind m_itemKind = GFK_Undecided;
    eThumbnailFrame m_thumbnailFrame = GFF_None;
    eLinkKind m_linkKind = GFL_None;
    eGalleryFormatInfoCategoryType m_category = GFC_None;
    bool m_flash = false;
    bool m_sound = false;
    bool m_3d = false;
};
