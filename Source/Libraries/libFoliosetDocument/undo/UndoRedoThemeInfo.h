// What a theme application or removal changes, recorded before the change
// so that the theme undo bits can put it back: the theme and, per page of
// the scope, its theme, background and the fonts of its text objects.
#pragma once

#include <cstdint>

#include <boost/shared_ptr.hpp>

#include "AtlContainers.h"
#include "ComPtr.h"
#include "DocumentTypes.h"
#include "FontInfoProp.h"
#include "IAnnotation4Base.h"
#include "IUndoRedoManager.h"
#include "brushconfig.h"

// A font property (28) that a map can make empty.
class CThemeFontProp : public CFontInfoProp
{
public:
    CThemeFontProp() : CFontInfoProp(28) {}
    explicit CThemeFontProp(const CFontInfoProp& other) : CFontInfoProp(other) {}
};

class CUndoRedoThemeInfoForPage
{
public:
    CUndoRedoThemeInfoForPage();

    // The theme the page carried; empty for none.
    tagTHEMEID m_themeID;
    bool m_bThemeApplied;
    CComPtr<IAnnotation4Base> m_nonRepeatingPattern;
    CComPtr<IAnnotation4Base> m_repeatingPattern;
    SDBrushConfigure m_backgroundBrush;
    // Object id to the whole font of each object a theme puts its font on.
    CAtlMap<uint32_t, CThemeFontProp> m_textFonts;
};

class CUndoRedoThemeInfo
{
public:
    CUndoRedoThemeInfo() {}
    ~CUndoRedoThemeInfo();
    CUndoRedoThemeInfo(const CUndoRedoThemeInfo&) = delete;
    CUndoRedoThemeInfo& operator=(const CUndoRedoThemeInfo&) = delete;

    // Takes the other's identifier and shares its page records.
    void CopyFrom(const CUndoRedoThemeInfo& other);

    tagTHEMEID m_themeID;
    // Page id to its record; the records are shared with every copy.
    CAtlMap<CAtlString, boost::shared_ptr<CUndoRedoThemeInfoForPage>> m_pageInfos;
};
