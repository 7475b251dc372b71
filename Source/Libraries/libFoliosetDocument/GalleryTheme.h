// A loaded theme record: what a theme gallery item holds, unpacked into a
// working folder of its own, which the record removes when it goes.
#pragma once

#include <boost/function.hpp>

#include "AtlString.h"
#include "ComPtr.h"
#include "IAnnotation4Base.h"
#include "TextSpans.h"
#include "brushconfig.h"
#include "orvelfileutils.h"

class IFoliosetDocument;

class CGalleryTheme
{
public:
    CGalleryTheme();
    ~CGalleryTheme();
    CGalleryTheme(const CGalleryTheme&) = delete;
    CGalleryTheme& operator=(const CGalleryTheme&) = delete;

    SDBrushConfigure m_BackgroundBrush;
    CAtlString m_strFontName;
    COLORREF m_crFontColor;
    IFoliosetDocument* m_pDoc;
    CAtlString m_strThemeID;
    // Empty when the theme has no background picture.
    CComPtr<IAnnotation4Base> m_pBackgroundImage;
    // Holds "theme.galleryitem".
    COrvelDirectoryPath m_WorkingFolder;
    CFontInfo m_Font;
};

// Fills theme records from theme gallery items and from the themes stored in
// an unpacked document. The gallery readers register the loaders; without
// them nothing is loaded and the calls answer false.
class CGalleryThemeHelper
{
public:
    typedef boost::function<bool(CGalleryTheme&, const COrvelFilePath&)> ItemLoader;
    typedef boost::function<bool(CGalleryTheme&, const COrvelDirectoryPath&)> FolderLoader;
    static void SetLoaders(const ItemLoader& fromItem, const FolderLoader& fromFolder);

    static bool LoadThemeFromGalleryItem(CGalleryTheme& theme, const COrvelFilePath& file);
    static bool LoadThemeFromFolioset(CGalleryTheme& theme, const COrvelDirectoryPath& folder);
};
