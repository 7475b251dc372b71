// A loaded theme record: what a theme gallery item holds, unpacked into a
// working folder of its own, which the record removes when it goes.
#pragma once

#include <boost/function.hpp>
#include <boost/shared_ptr.hpp>

#include "AtlContainers.h"
#include "AtlString.h"
#include "ComPtr.h"
#include "DocumentTypes.h"
#include "IAnnotation4Base.h"
#include "TextSpans.h"
#include "brushconfig.h"
#include "orvelfileutils.h"

class IFoliosetDocument;
class ITempFileManager;
class CTemplateInfo;

// Whether an object may be drawn as part of a theme background: sound,
// Flash, video and linked objects may not, as they would stop working there.
bool IsAnnotationValidForThemeBackground(IAnnotation4Base* object);

// Reads the pages of a gallery item as page forms through the manager's
// staging area, which is emptied and removed afterwards. Fails when the
// staging area or the copy of the item cannot be made.
HRESULT GetPagesFromGalleryItem(ITempFileManager* manager, const COrvelFilePath& item,
                                CAtlArray<boost::shared_ptr<CTemplateInfo>>& pages);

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

    // ---- Theme mode: the page a theme is designed on, and its name ------
    PAGE_ID m_ThemePageID;
    CAtlString m_strThemeName;
    // ---- end of theme mode ------------------------------------------------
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

    // ---- Theme mode: the theme page and the theme gallery item --------------
    // The theme-item writers register these; without them a theme page is a
    // plain page after the current one, nothing is copied or loaded into
    // it, nothing counts as interactive and no item is written.
    struct ThemePageServices
    {
        // Marks the new page as a theme page (with a sample text when asked).
        boost::function<void(IFoliosetDocument&, PAGE_ID, bool)> prepareThemePage;
        boost::function<void(PAGE_ID, CGalleryTheme&)> copyPageInThemePage;
        boost::function<bool(const COrvelFilePath&, CGalleryTheme&)> editTheme;
        boost::function<bool(CGalleryTheme&)> containsInteractiveAnnotation;
        // The written temporary item; empty on failure.
        boost::function<COrvelFilePath(CGalleryTheme&)> createNewGalleryThemeObject;
    };
    static void SetThemePageServices(const ThemePageServices& services);

    // Adds a page after the current one for designing a theme, with a
    // sample text when asked; its id, empty when none could be added.
    static PAGE_ID AddThemePage(IFoliosetDocument* document, bool withSample);
    // Copies the objects of the page that a theme background may hold into
    // the record's theme page.
    static void CopyPageInThemePage(PAGE_ID page, CGalleryTheme& theme);
    // Loads a theme gallery item into the record's theme page and the
    // record, name included.
    static bool EditTheme(const COrvelFilePath& file, CGalleryTheme& theme);
    // Whether the theme page holds objects a theme background cannot hold.
    static bool ContainsInteractiveAnnotation(CGalleryTheme& theme);
    // Writes a temporary theme gallery item; its path, empty on failure.
    static COrvelFilePath CreateNewGalleryThemeObject(CGalleryTheme& theme);
    // ---- end of theme mode --------------------------------------------------

private:
    // The built-in readers, used where no loader or service is registered.
    static bool ReadThemeItem(CGalleryTheme& theme, const COrvelFilePath& item);
    static bool ThemePageHasInteractiveObject(CGalleryTheme& theme);
    static void CopyPageDesign(PAGE_ID page, CGalleryTheme& theme);
};
