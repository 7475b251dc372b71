// A theme of the document (background, fonts, pictures) that pages, groups
// or the whole document can carry. Pages hold it by shared pointer; the
// theme controller loads, applies and saves it.
#pragma once

#include "GalleryTheme.h"
#include "IFoliosetTheme.h"

class IFoliosetDocument;

class CFoliosetTheme : public IFoliosetTheme
{
public:
    CFoliosetTheme(const CAtlString& themeId, IFoliosetDocument* document);
    ~CFoliosetTheme() override;
    CFoliosetTheme(const CFoliosetTheme&) = delete;
    CFoliosetTheme& operator=(const CFoliosetTheme&) = delete;

    // Sets the page's background from the theme and the theme font on its
    // text objects and tables; records no undo and fires no event.
    HRESULT UseThemeOnAPage(PAGE_ID page) override;
    bool LoadThemeFromGalleryObject(COrvelFilePath file) override;
    bool LoadThemeFromFolioset(COrvelDirectoryPath folder) override;
    CAtlStringA GetFontName() override;
    COLORREF GetFontColor() override;
    CAtlString GetThemeID() override;
    COrvelFilePath GetThemeFilePath() override;
    CAtlString GetThemeSaveName() override;
    bool IsThemeBackgroundImage() override;
    CFontInfo GetThemeFont() const override;

    // Copies the theme's gallery item into a new subfolder of folder named
    // after the theme; E_FAIL when the folder or the copy could not be made.
    HRESULT SaveTheme(COrvelDirectoryPath folder);
    // Makes the subfolder of folder named after the theme hold the theme's
    // gallery item, copying it only when it is not there whole; E_FAIL when
    // it could not be copied.
    HRESULT KeepThemeIn(COrvelDirectoryPath folder);

    // The loaded record, for the loaders and the theme controller.
    CGalleryTheme& GetGalleryTheme() { return m_GalleryTheme; }

private:
    IFoliosetDocument* m_pDoc;
    CAtlString m_strThemeID;
    COrvelFilePath m_ThemeFilePath;
    CGalleryTheme m_GalleryTheme;
};
