// A theme that can be applied to pages: a background fill, an optional
// background picture and a text font.
#pragma once

#include "AtlString.h"
#include "DocumentTypes.h"
#include "TextSpans.h"
#include "WinTypes.h"
#include "orvelfileutils.h"

class IFoliosetTheme
{
public:
    virtual ~IFoliosetTheme() {}

    virtual HRESULT UseThemeOnAPage(PAGE_ID page) = 0;
    // Both answer whether the theme could be read.
    virtual bool LoadThemeFromGalleryObject(COrvelFilePath file) = 0;
    virtual bool LoadThemeFromFolioset(COrvelDirectoryPath folder) = 0;
    virtual CAtlStringA GetFontName() = 0;
    virtual COLORREF GetFontColor() = 0;
    virtual CAtlString GetThemeID() = 0;
    virtual COrvelFilePath GetThemeFilePath() = 0;
    virtual CAtlString GetThemeSaveName() = 0;
    virtual bool IsThemeBackgroundImage() = 0;
    virtual CFontInfo GetThemeFont() const = 0;
};
