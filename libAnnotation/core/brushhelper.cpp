/*
 * Reads gradient, hatch and texture fills from an SVG "defs" element into a table keyed by id, and
 * records which fill ids an SVG save has already written. LoadFromXML hands each child to the
 * parser for its kind, which prepares a fill and passes it with a reader function to
 * StoreDefinition; QueryBrush later copies the stored fill out. The id counters, both tables and
 * the working folder manager are static and shared by all callers. The manager has to be attached
 * before definitions are loaded, because texture pictures are resolved through it while they are
 * read.
 */
#include "brushhelper.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <tinyxml.h>

#include "FileManipulator.h"
#include "ITempFileManager.h"
#include "OrvelDrawImageHelper.h"
#include "SDHSL.h"
#include "brushconfig.h"
#include "orvelfileutils.h"
#include "utf8utils.h"
#include "xmlgetfromnode.h"

// The highest saved id handed out or read so far; the next one is found by incrementing first.
int SDBrushHelper::m_IDCounter = 1;
int SDBrushHelper::m_nTempCounter = 4000001; // m_IDCounter + 4000000
// Not owned here: it is only pointed to, and EndDocument drops the pointer without deleting
// anything.
ITempFileManager* SDBrushHelper::m_pTempFileManager = nullptr;
bool SDBrushHelper::m_bSaveSVG = false;
bool SDBrushHelper::m_bNonFSDraw = false;

namespace {

const int kFirstSavedId = 1;
const int kFirstTempId = 4000001;

// Made on first use, so that fills read during static initialisation and
// the clean-up registered then find them.
std::map<CAtlString, SDBrushConfigure>& FillTable()
{
    static std::map<CAtlString, SDBrushConfigure> table;
    return table;
}

std::set<int>& WrittenIds()
{
    static std::set<int> ids;
    return ids;
}

Color FromCOLORREF(unsigned long value)
{
    // The lowest byte is red and the result is opaque: 0x00112233 gives red 0x33, green 0x22, blue
    // 0x11, alpha 0xFF.
    return Color(0xFF, BYTE(value), BYTE(value >> 8), BYTE(value >> 16));
}

unsigned long ToCOLORREF(Color const& color)
{
    return color.GetR() | (unsigned long)(color.GetG()) << 8 | (unsigned long)(color.GetB()) << 16;
}

bool IsSeparator(wchar_t ch)
{
    return ch == L'/' || ch == L'\\';
}

// A picture reference from file content is only taken as a name inside the
// working folder's images directory: "images", one separator, and a plain
// file name. Anything else could name or copy files outside the document.
bool IsImagesToken(CAtlString const& href)
{
    const int prefix = 6;
    // The shortest accepted text is eight characters, such as "images/a". This also guarantees
    // that the separator index below lies inside the string.
    if (href.GetLength() <= prefix + 1)
        return false;
    if (href.Left(prefix).CompareNoCase(L"images") != 0 || !IsSeparator(href[prefix]))
        return false;
    CAtlString name = href.Mid(prefix + 1);
    for (int i = 0; i < name.GetLength(); ++i)
        if (IsSeparator(name[i]))
            return false;
    // These two names contain no separator and so pass the loop, but they name directories rather
    // than files.
    return name.Compare(L".") != 0 && name.Compare(L"..") != 0;
}

HRESULT ReadLinearGradient(TiXmlElement* element, SDBrushConfigure& fill)
{
    long mode = 0, colors = 0;
    if (FAILED(CXMLElementReader::GetLongAttributeFromNode(element, "st_lgmode", &mode)))
        return E_FAIL;
    if (FAILED(CXMLElementReader::GetLongAttributeFromNode(element, "st_lgcolors", &colors)))
        return E_FAIL;
    SDLinearGradientBrushConfigure& gradient = fill.m_LinearGradientBrush;
    gradient.m_Mode = static_cast<eSDLinearGradientMode>(mode);
    gradient.m_nColors = int(colors);

    CAtlArray<TiXmlElement*> stops;
    if (FAILED(CXMLElementReader::GetNamedChildNodes(element, stops, "/stop")))
        return E_FAIL;
    // With no stops at all, both colours keep the values the fill was constructed with. A first
    // stop must have a readable style, whereas a second one that lacks it just leaves its colour
    // unchanged.
    if (stops.GetCount() >= 1) {
        CAtlStringA style;
        if (FAILED(CXMLElementReader::GetTextAttributeFromNode(stops[0], "style", style)))
            return E_FAIL;
        gradient.m_Color1 = SDBrushHelper::GetColorFromSVGLinearGradient(style);
    }
    if (stops.GetCount() >= 2) {
        CAtlStringA style;
        if (SUCCEEDED(CXMLElementReader::GetTextAttributeFromNode(stops[1], "style", style)))
            gradient.m_Color2 = SDBrushHelper::GetColorFromSVGLinearGradient(style);
    }
    return S_OK;
}

HRESULT ReadHatch(TiXmlElement* element, SDBrushConfigure& fill)
{
    SDHatchBrushConfigure& hatch = fill.m_HatchBrush;
    // A missing size keeps the default 0.
    long width = 0, height = 0;
    if (SUCCEEDED(CXMLElementReader::GetLongAttributeFromNode(element, "width", &width)))
        hatch.m_fPatternWidth = float(width);
    if (SUCCEEDED(CXMLElementReader::GetLongAttributeFromNode(element, "height", &height)))
        hatch.m_fPatternHeight = float(height);

    unsigned long fore = 0, back = 0;
    if (FAILED(CXMLElementReader::GetColorAttributeFromNode(element, "st_hbfgcolor", &fore)))
        return E_FAIL;
    if (FAILED(CXMLElementReader::GetColorAttributeFromNode(element, "st_hbbkcolor", &back)))
        return E_FAIL;
    long style = 0;
    if (FAILED(CXMLElementReader::GetLongAttributeFromNode(element, "st_hbstyle", &style)))
        return E_FAIL;
    hatch.m_ForeColor = FromCOLORREF(fore);
    hatch.m_BackColor = FromCOLORREF(back);
    hatch.m_Style = static_cast<eSDHatchStyle>(style);
    return S_OK;
}

HRESULT ReadTexture(TiXmlElement* element, SDBrushConfigure& fill)
{
    SDTextureBrushConfigure& texture = fill.m_TextureBrush;
    long mode = 0;
    CXMLElementReader::GetLongAttributeFromNode(element, "st_tbmode", &mode);
    texture.m_WrapMode = static_cast<eSDWrapMode>(mode);

    TiXmlElement* image = CXMLElementReader::GetNamedChildNode(element, "image");
    CAtlString href;
    // A texture without a usable picture reference still succeeds, so the definition is stored and
    // can be found by its id, only without a picture.
    if (!image || FAILED(CXMLElementReader::GetTextAttributeFromNodeW(image, "xlink:href", href)))
        return S_OK;
    ITempFileManager* manager = SDBrushHelper::m_pTempFileManager;
    // Read outside a document (a tool of the toolbox file names its picture
    // by where it was taken from), a path keeps only its file name, as a
    // picture of the images folder: the tool is linked again to the copy a
    // document receives. No file is read from where the path points.
    if (!manager && !IsImagesToken(href)) {
        // For example, a path ending in "\wood.png" becomes "images\wood.png". The result is
        // tested again below, so a name such as ".." is still refused.
        const CAtlString name = COrvelFilePath(href).GetFileName();
        if (!name.IsEmpty())
            href = CAtlString(L"images\\") + name;
    }
    if (!IsImagesToken(href))
        return S_OK;

    // Token and path are set before Flush, which loads the picture from whatever path they resolve
    // to at that moment.
    texture.m_strToken = href;
    if (manager)
        texture.m_strPath = manager->GetPathNameForToken(href).GetFilePathString();
    // Without a working folder the token waits for one (or for a folder to
    // be re-attached by the importer).
    texture.Flush();
    return S_OK;
}

} // namespace

int SDBrushHelper::GetNextAvailableID(bool temporary)
{
    // Temporary ids count from a far higher start, which keeps them apart from saved ones. After
    // BeginDocument the first ids given out are 2 and 4000002.
    return temporary ? ++m_nTempCounter : ++m_IDCounter;
}

void SDBrushHelper::AttachTempFileManager(ITempFileManager* manager)
{
    m_pTempFileManager = manager;
}

void SDBrushHelper::BeginDocument()
{
    m_IDCounter = kFirstSavedId;
    m_nTempCounter = kFirstTempId;
    FillTable().clear();
}

void SDBrushHelper::BeginPage()
{
    // The counters keep running across pages, so new ids do not repeat within a document, while
    // the fills read for the previous page are forgotten.
    FillTable().clear();
}

void SDBrushHelper::EndDocument()
{
    FillTable().clear();
    // The document's working folder goes away with it.
    m_pTempFileManager = nullptr;
}

void SDBrushHelper::BeginSaveSVG()
{
    m_bSaveSVG = true;
    WrittenIds().clear();
}

void SDBrushHelper::EndSaveSVG()
{
    m_bSaveSVG = false;
    WrittenIds().clear();
}

bool SDBrushHelper::IsBrushSaved(int id)
{
    // Outside a save the answer is false for every id, so a caller can use it to write each
    // definition once per save.
    return m_bSaveSVG && WrittenIds().count(id) != 0;
}

bool SDBrushHelper::AnyBrushSaved()
{
    return m_bSaveSVG && !WrittenIds().empty();
}

void SDBrushHelper::AddSavedBrush(int id)
{
    if (m_bSaveSVG)
        WrittenIds().insert(id);
}

void SDBrushHelper::ClearTables()
{
    // Counters, manager and save flag stay as they are; only the contents of the two tables are
    // released.
    FillTable().clear();
    WrittenIds().clear();
}

HRESULT SDBrushHelper::LoadFromXML(TiXmlElement* defs)
{
    if (!defs)
        return E_FAIL;
    char const* cls = defs->Attribute("class");
    // A missing class is accepted; only a different one is refused.
    if (cls && std::strcmp(cls, "st_brush") != 0)
        return E_FAIL;
    // The result of each single definition is ignored, so one that cannot be read does not stop
    // those after it.
    for (TiXmlElement* child = defs->FirstChildElement("linearGradient"); child;
         child = child->NextSiblingElement("linearGradient"))
        ParseLinearGradient(child);
    for (TiXmlElement* child = defs->FirstChildElement("pattern"); child;
         child = child->NextSiblingElement("pattern")) {
        char const* kind = child->Attribute("class");
        // A pattern without a class counts as a hatch; one with an unknown class is skipped.
        if (!kind || std::strcmp(kind, "st_pattern") == 0)
            ParseHatchBrush(child);
        else if (std::strcmp(kind, "st_texture") == 0)
            ParseTextureBrush(child);
    }
    return S_OK;
}

// Shared by the three parsers: settles the key and id, lets readRest fill in the settings of the
// kind, and stores a copy. A positive number serves as both key and id; other text is used as the
// key only, and the fill gets a temporary id.
HRESULT SDBrushHelper::StoreDefinition(TiXmlElement* element, SDBrushConfigure& fill,
                                       HRESULT (*readRest)(TiXmlElement*, SDBrushConfigure&))
{
    if (!element)
        return E_FAIL;
    long value = 0;
    bool numeric = SUCCEEDED(CXMLElementReader::GetLongAttributeFromNode(element, "id", &value))
                   && value > 0 && value <= INT_MAX;
    CAtlString key;
    if (numeric) {
        fill.m_nID = int(value);
        // Raises the counter to the id just read so that later ids cannot collide with it: after
        // reading 12, the next saved id is 13.
        if (unsigned(m_IDCounter) < unsigned(value))
            m_IDCounter = int(value);
        key.Format(L"%u", unsigned(value));
    } else {
        CAtlString text;
        if (FAILED(CXMLElementReader::GetTextAttributeFromNodeW(element, "id", text)))
            return E_FAIL;
        key = text;
    }
    // A definition that fails to read leaves an earlier one under the same
    // id in place.
    HRESULT hr = readRest(element, fill);
    if (FAILED(hr))
        return hr;
    if (!numeric)
        fill.m_nID = ++m_nTempCounter;
    // Inserting into a map does not replace an existing entry, so the old one is erased first and
    // the last definition of an id wins.
    FillTable().erase(key);
    FillTable().insert(std::make_pair(key, fill));
    return S_OK;
}

HRESULT SDBrushHelper::ParseLinearGradient(TiXmlElement* element)
{
    SDBrushConfigure fill;
    fill.m_eBrushType = SDBrushTypeLinearGradient;
    if (m_pTempFileManager)
        fill.AttachTempFileManager(m_pTempFileManager);
    return StoreDefinition(element, fill, &ReadLinearGradient);
}

HRESULT SDBrushHelper::ParseHatchBrush(TiXmlElement* element)
{
    SDBrushConfigure fill;
    fill.m_eBrushType = SDBrushTypeHatchFill;
    if (m_pTempFileManager)
        fill.AttachTempFileManager(m_pTempFileManager);
    return StoreDefinition(element, fill, &ReadHatch);
}

HRESULT SDBrushHelper::ParseTextureBrush(TiXmlElement* element)
{
    SDBrushConfigure fill;
    fill.m_eBrushType = SDBrushTypeTextureFill;
    // Attached before reading, since ReadTexture ends by loading the picture, which depends on the
    // manager.
    fill.AttachTempFileManager(m_pTempFileManager);
    return StoreDefinition(element, fill, &ReadTexture);
}

bool SDBrushHelper::QueryBrush(CAtlString const& id, SDBrushConfigure& out)
{
    auto found = FillTable().find(id);
    // An unknown id leaves out untouched.
    if (found == FillTable().end())
        return false;
    out = found->second;
    if (m_pTempFileManager)
        out.AttachTempFileManager(m_pTempFileManager);
    return true;
}

Color SDBrushHelper::GetSecondGradientColorFromFirstGradientColor(Color const& first)
{
    SDHSL hsl(first);
    // Lightness 0.3 becomes 0.8, while 0.7 is capped at 1.0, which is white.
    hsl.lightness = std::min(1.0, hsl.lightness + 0.5);
    // The second colour is as opaque as the first.
    return ColorWithAlpha(hsl.GetColor(), first.GetA());
}

unsigned long SDBrushHelper::GetSecondGradientColorFromFirstGradientColor(unsigned long const& first)
{
    return ToCOLORREF(GetSecondGradientColorFromFirstGradientColor(FromCOLORREF(first)));
}

void SDBrushHelper::RelocateBrushImageResource(ITempFileManager* manager, SDBrushConfigure& fill)
{
    SDTextureBrushConfigure& texture = fill.m_TextureBrush;
    // Only a texture that belongs to no working folder yet is moved; one with a token or a manager
    // is left alone, so a repeated call does nothing.
    if (!manager || fill.m_eBrushType != SDBrushTypeTextureFill || !texture.m_strToken.IsEmpty()
        || texture.m_pTempFileManager)
        return;
    // The source path must be taken first: once manager and token are set, the same call returns
    // the target inside the images directory.
    COrvelFilePath source = texture.GetPathToTempFile();
    texture.m_pTempFileManager = manager;
    texture.m_strToken = CAtlString(L"images/") + source.GetFileName();
    CFileManipulator::CopyFileTo(source, manager->GetImagesDirectoryPath(), true);
}

CAtlString SDBrushHelper::GetSVGFillStyleID(CAtlString const& style)
{
    if (style.Find(L"fill:url") < 0)
        return CAtlString();
    CAtlString rest = style;
    // TrimLeft strips any leading characters found in the given set, not a prefix. "fill:url(#12)"
    // becomes "(#12)", then "12)" after the second trim, and finally "12".
    rest.TrimLeft(L"fill:url");
    if (rest.Find(L"(#") < 0)
        return CAtlString();
    rest.TrimLeft(L"(#");
    return rest.Left(rest.Find(L')'));
}

CAtlStringA SDBrushHelper::GetSVGLinearGradientStyle(Color color)
{
    CAtlStringA style;
    style.Format("stop-color:rgb(%i,%i,%i);stop-opacity:%f", color.GetR(), color.GetG(),
                 color.GetB(), color.GetA() / 255.0);
    return style;
}

Color SDBrushHelper::GetColorFromSVGLinearGradient(CAtlStringA const& style)
{
    int open = style.Find('(');
    int start = open < 0 ? 0 : open + 1;
    int close = style.Find(')');
    // Without a closing bracket, or with nothing before it, the result has all channels 0, alpha
    // included. A missing opening bracket is tolerated, and reading then starts at the beginning
    // of the text.
    if (close < 0 || close < open || close <= start)
        return Color(0);
    // Channels that do not scan stay 0.
    int r = 0, g = 0, b = 0;
    CAtlStringA channels = style.Mid(start, close - start);
    std::sscanf(channels, "%i,%i,%i", &r, &g, &b);

    // A style without an opacity entry yields alpha 0, fully transparent.
    unsigned alpha = 0;
    int opacity = style.Find("stop-opacity:");
    if (opacity >= 0) {
        CAtlStringA rest = style.Mid(opacity + int(std::strlen("stop-opacity:")));
        if (!rest.IsEmpty()) {
            float scaled = float(std::strtod(rest, nullptr)) * 255;
            // Converting a float that is not finite or does not fit the integer type is undefined,
            // so such values leave alpha at 0. The fraction is cut off: 0.5 gives 127.5 and then
            // 127.
            if (std::isfinite(scaled) && std::fabs(scaled) < 2147483648.0f)
                alpha = unsigned(static_cast<long long>(scaled)) & 0xFF;
        }
    }
    return Color(BYTE(alpha), BYTE(r), BYTE(g), BYTE(b));
}

SDBrushConfigureCacheCleanup::SDBrushConfigureCacheCleanup()
{
    InstallOrvelDrawCacheCleanupFunction(&StaticCacheCleanupFunction);
}

void SDBrushConfigureCacheCleanup::StaticCacheCleanupFunction()
{
    SDBrushHelper::ClearTables();
}

// Exists for its constructor, which registers the clean-up during static initialisation.
static SDBrushConfigureCacheCleanup s_cacheCleanup;
