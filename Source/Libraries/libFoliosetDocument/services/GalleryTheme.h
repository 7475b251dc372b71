// A loaded theme record: what a theme gallery item holds, unpacked into a
// working folder of its own, which the record removes when it goes.
#pragma once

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
class INotePageModel;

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

    // The page a theme is designed on, and the theme's name.
    PAGE_ID m_ThemePageID;
    CAtlString m_strThemeName;

    // The design page's model; empty without a document or design page.
    boost::shared_ptr<INotePageModel> GetDesignPageModel() const;
};

// Makes theme design pages, saves a design as a theme gallery item and
// reads theme items back into a record or onto a design page.
class CGalleryThemeHelper
{
public:
    // Adds a theme design page after the current page, with the theme text
    // when asked, and makes it current; its id, empty when none was added.
    static PAGE_ID AddThemePage(IFoliosetDocument* document, bool withText);
    // Puts the text that shows the theme's text style on the page, in the
    // text tool's font. The face and colour are not used: the tool decides.
    static void AddThemeTextAnnotation(IFoliosetDocument* document, PAGE_ID page, const CAtlString& face,
                                       unsigned long colour);
    // Whether the design page holds objects a theme background cannot hold.
    static bool ContainsInteractiveAnnotation(CGalleryTheme& theme);
    // Copies a page's fill, its valid objects and its patterns onto the
    // design page.
    static void CopyPageInThemePage(PAGE_ID page, CGalleryTheme& theme);
    // Saves the design page as a temporary theme gallery item named after
    // the theme ("Custom" when it has no name); empty when any step failed,
    // and then nothing is left behind.
    static COrvelFilePath CreateNewGalleryThemeObject(CGalleryTheme& theme);
    // Reads a theme item into the record: fill, text style and background
    // picture; false when the item could not be read.
    static bool LoadThemeFromGalleryItem(CGalleryTheme& theme, const COrvelFilePath& file);
    // The theme kept in a document's theme folder as "theme.galleryitem".
    static bool LoadThemeFromFolioset(CGalleryTheme& theme, const COrvelDirectoryPath& folder);
    // Reads a theme item onto the design page to change it; the record takes
    // its name. False when the item could not be read.
    static bool EditTheme(const COrvelFilePath& file, CGalleryTheme& theme);
};

// Draws the design page's 128 x 128 preview into the file, without the
// theme text; the format follows the extension.
HRESULT CreatePreviewImage(const COrvelFilePath& path, CGalleryTheme& theme);

// Writes the design page as a theme page file, after removing its
// interactive objects, and copies the files of its objects into the folder;
// the lists receive those files. The theme takes the page's fill.
HRESULT SaveThemePageSVG(CGalleryTheme& theme, const COrvelFilePath& svg, const COrvelDirectoryPath& folder,
                         COrvelFilePathArray& pictures, COrvelFilePathArray& sounds, COrvelFilePathArray& flash,
                         COrvelFilePathArray& videos, COrvelFilePathArray& others);
