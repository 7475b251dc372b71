// The process-wide companion of the fill settings: fill id counters, the
// table of fills read from the current page's "defs" blocks, the fill ids
// already written during a page save, the fill reference in an object's
// style, and the relocation of texture pictures into the working folder.
#pragma once

#include <map>
#include <set>

#include "AtlString.h"
#include "SDTypes.h"
#include "WinTypes.h"

class ITempFileManager;
class SDBrushConfigure;
class TiXmlElement;

class SDBrushHelper
{
public:
    // Last id handed out for fills saved with documents.
    static int m_IDCounter;
    // Last id handed out for temporary fills and non-numeric definitions.
    static int m_nTempCounter;
    // The working folder used while fills are read from XML (borrowed).
    static ITempFileManager* m_pTempFileManager;
    static bool m_bSaveSVG;
    static bool m_bNonFSDraw;

    static int GetNextAvailableID(bool temporary);
    static void AttachTempFileManager(ITempFileManager* manager);

    static void BeginDocument();
    static void BeginPage();
    static void EndDocument();
    static void BeginSaveSVG();
    static void EndSaveSVG();
    // Always false outside a page save.
    static bool IsBrushSaved(int id);
    // Whether the page save under way has written a fill yet.
    static bool AnyBrushSaved();
    static void AddSavedBrush(int id);

    // Reads the definitions of one "defs" block into the fill table.
    static HRESULT LoadFromXML(TiXmlElement* defs);
    static HRESULT ParseLinearGradient(TiXmlElement* element);
    static HRESULT ParseHatchBrush(TiXmlElement* element);
    static HRESULT ParseTextureBrush(TiXmlElement* element);
    // The fill stored under exactly this id text, with the working folder
    // attached when one is set.
    static bool QueryBrush(CAtlString const& id, SDBrushConfigure& out);

    // The first colour made lighter by half the lightness scale.
    static Color GetSecondGradientColorFromFirstGradientColor(Color const& first);
    static unsigned long GetSecondGradientColorFromFirstGradientColor(unsigned long const& first);

    static void RelocateBrushImageResource(ITempFileManager* manager, SDBrushConfigure& fill);

    static void SetNonFSDraw(bool value) { m_bNonFSDraw = value; }
    static bool GetNonFSDraw() { return m_bNonFSDraw; }

    // The fill id of a style that starts with "fill:url(#id)"; else a text
    // that is no id, or empty.
    static CAtlString GetSVGFillStyleID(CAtlString const& style);

    // "stop-color:rgb(r,g,b);stop-opacity:a" and back.
    static CAtlStringA GetSVGLinearGradientStyle(Color color);
    static Color GetColorFromSVGLinearGradient(CAtlStringA const& style);

private:
    friend class SDBrushConfigureCacheCleanup;

    SDBrushHelper() = delete;

    // Empties the fill table and the written-id set.
    static void ClearTables();

    static HRESULT StoreDefinition(TiXmlElement* element, SDBrushConfigure& fill,
                                   HRESULT (*readRest)(TiXmlElement*, SDBrushConfigure&));
};

// Registered with the drawing library's cache clean-up at start-up, so that
// cleaning the image caches also drops the fill table.
class SDBrushConfigureCacheCleanup
{
public:
    SDBrushConfigureCacheCleanup();
    ~SDBrushConfigureCacheCleanup() {}

    static void StaticCacheCleanupFunction();
};
