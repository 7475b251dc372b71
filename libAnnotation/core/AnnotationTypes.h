// Plain value types shared by every page-object kind: type codes, object
// ids, save modes, link kinds and the hit-test bit set.
#pragma once

#include <cstdint>

#include "WinTypes.h"

// The document-wide identifier of an object, given when it enters a page.
typedef int32_t ANNOTATION_ID;

// The type code that each object kind reports from GetAnnotationType.
enum ANNOTATION_TYPE : int32_t {
    ANNOTATION_NONE = 0,
    ANNOTATION_TEXT = 1,
    ANNOTATION_PEN = 2,
    ANNOTATION_SHAPE = 3,
    ANNOTATION_STRAIGHTLINE = 4,
    ANNOTATION_COLLECTION = 5,
    ANNOTATION_RASTERIMAGE = 6,
    ANNOTATION_METAFILE = 7,
    ANNOTATION_FLASH = 8,
    ANNOTATION_HILIGHTER = 9,
    ANNOTATION_FANCYPEN = 10,
    ANNOTATION_VIDEO = 11,
    ANNOTATION_FLASHPANEL = 12,
    ANNOTATION_QUESTIONCHOICE = 13,
    ANNOTATION_QUESTION = 14,
    ANNOTATION_TABLE = 15,
    ANNOTATION_DOWNLOADIMAGE = 16,
    ANNOTATION_LEARNINGOBJECT = 17,
    ANNOTATION_DOCUMENTSCANNER = 18,
    ANNOTATION_MULTIPLECHOICE = 21,
    ANNOTATION_CHOICE = 22,
    ANNOTATION_MATCHING = 24,
    ANNOTATION_ORDERING = 25,
    ANNOTATION_SHORTANSWER_NUMERIC = 26,
    ANNOTATION_SHORTANSWER = 27,
    ANNOTATION_JUNIORQUESTIONCHOICE = 28,
    ANNOTATION_GRAPHTABLE = 29,
    ANNOTATION_EQUATION = 30,
    ANNOTATION_GRAPH2D = 31,
    ANNOTATION_PROTRACTOR = 32,
    ANNOTATION_RULER = 33,
    ANNOTATION_COMPASS = 34,
    ANNOTATION_CONNECTION = 35,
    ANNOTATION_CURVELINE = 36,
    ANNOTATION_GEODREIECK = 38,
    ANNOTATION_3D = 39,
    ANNOTATION_CALLIGRAPHIC = 40,
    ANNOTATION_URL = 41,
    ANNOTATION_WIDGET = 42
};

// The save mode handed to every element writer.
enum XSAVE : int32_t {
    XSAVE_NORMAL = 0,      // page files, clipboard, drag data, clones
    XSAVE_LEGACY_9 = 1,    // the previous single-file lesson format
    XSAVE_LEGACY_8 = 2,    // the single-file lesson format before that
    XSAVE_CACHEDFILE = 3,  // attachments by path instead of embedded data
    XSAVE_SVGEXPORT = 4,   // plain SVG export of a page
    XSAVE_GALLERY = 5,     // a gallery item
    XSAVE_RECOVERY = 6     // a crash-recovery page with recompressed pictures
};

// The kind of an object's link target, decided by the text's prefix.
enum tagLINK_TYPE : int32_t {
    LINK_TYPE_NONE = -1,
    LINK_TYPE_URL = 0,
    LINK_TYPE_FILE = 1,
    LINK_TYPE_FIRSTPAGE = 2,
    LINK_TYPE_LASTPAGE = 3,
    LINK_TYPE_PREVIOUSPAGE = 4,
    LINK_TYPE_NEXTPAGE = 5,
    LINK_TYPE_PAGE = 6
};

// What a hit test found: two 32-bit words read as one 64-bit bit set.
// The value 1 means nothing was hit.
struct HITTEST {
    DWORD low;
    DWORD high;

    HITTEST() : low(1), high(0) {}
    HITTEST(unsigned long long bits) : low(DWORD(bits)), high(DWORD(bits >> 32)) {}

    unsigned long long Bits() const { return (static_cast<unsigned long long>(high) << 32) | low; }
    bool IsNothing() const { return low == 1 && high == 0; }
    bool operator==(const HITTEST& other) const { return low == other.low && high == other.high; }
    bool operator!=(const HITTEST& other) const { return !(*this == other); }
};

static const unsigned long long HITTEST_NOTHING = 0x1;
static const unsigned long long HITTEST_BODY = 0x2;
static const unsigned long long HITTEST_PARTIAL = 0x4;
// Inside a shape's outline but off its line; a fallback of composites.
static const unsigned long long HITTEST_INSIDE_OUTLINE = 0x8;
static const unsigned long long HITTEST_RESIZE = 0x10;
static const unsigned long long HITTEST_ROTATE = 0x20;
static const unsigned long long HITTEST_CONTEXT_BUTTON = 0x40;
static const unsigned long long HITTEST_LINK = 0x80;
static const unsigned long long HITTEST_SOUND = 0x100;
static const unsigned long long HITTEST_LEARNING_OBJECT = 0x8000;
static const unsigned long long HITTEST_INFORMATION = 0x10000;
static const unsigned long long HITTEST_VERTEX = 0x100000;
