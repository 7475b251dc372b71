// Small value types and enumerations of the drawing library: colours, float
// points, sizes and rectangles, and the GDI+-numbered options its operations take.
#pragma once

#include <cstdint>

#include <boost/shared_ptr.hpp>

#include "AtlContainers.h"
#include "WinTypes.h"

// 32-bit ARGB colour: alpha in bits 24-31, red 16-23, green 8-15, blue 0-7.
class Color
{
public:
    // The default is 0, fully transparent black, the same value as Color(0u).
    Color() : m_argb(0) {}
    // Not explicit, so a plain number converts by itself. The alpha digits must be written out:
    // 0xFF0000FF is opaque blue, while 0x0000FF has alpha 0 and is fully transparent.
    Color(uint32_t argb) : m_argb(argb) {}
    Color(BYTE a, BYTE r, BYTE g, BYTE b)
        : m_argb((uint32_t(a) << 24) | (uint32_t(r) << 16) | (uint32_t(g) << 8) | uint32_t(b))
    {
    }

    // A 0x00BBGGRR value (red in the low byte) with an alpha that is held
    // to 0..255.
    static Color FromCOLORREF(COLORREF colour, long alpha = 255)
    {
        // Clamped before the cast because narrowing to a byte wraps: 300 would become 44 and -1
        // would become 255, where the clamp gives 255 and 0.
        const BYTE a = BYTE(alpha < 0 ? 0 : (alpha > 255 ? 255 : alpha));
        // Red and blue trade places on the way: 0x00112233 has red 0x33, green 0x22 and blue 0x11,
        // so with the default alpha it becomes 0xFF332211. The top byte of the input is ignored.
        return Color(a, BYTE(colour & 0xFF), BYTE((colour >> 8) & 0xFF), BYTE((colour >> 16) & 0xFF));
    }

    uint32_t GetValue() const { return m_argb; }
    void SetValue(uint32_t argb) { m_argb = argb; }

    // The cast to BYTE keeps the low eight bits, so no mask is needed after the shift. For
    // 0x80FF1493 the four getters give 0x80, 0xFF, 0x14 and 0x93.
    BYTE GetA() const { return BYTE(m_argb >> 24); }
    BYTE GetR() const { return BYTE(m_argb >> 16); }
    BYTE GetG() const { return BYTE(m_argb >> 8); }
    BYTE GetB() const { return BYTE(m_argb); }

private:
    uint32_t m_argb;
};

// A point in the logical pixels of a drawing context.
struct PointF
{
    PointF() : X(0.0f), Y(0.0f) {}
    PointF(float x, float y) : X(x), Y(y) {}

    float X;
    float Y;
};

// Holds whatever it is given; a negative width or height is stored as it stands.
struct SizeF
{
    SizeF() : Width(0.0f), Height(0.0f) {}
    SizeF(float width, float height) : Width(width), Height(height) {}

    float Width;
    float Height;
};

// Covers X to X+Width and Y to Y+Height; never normalised on its own.
struct RectF
{
    RectF() : X(0.0f), Y(0.0f), Width(0.0f), Height(0.0f) {}
    // The last two arguments are a size and not a far corner: RectF(10, 20, 100, 50) reaches to x
    // = 110 and y = 70.
    RectF(float x, float y, float width, float height)
        : X(x), Y(y), Width(width), Height(height)
    {
    }

    float X;
    float Y;
    float Width;
    float Height;
};

// The fixed int type makes -1 representable and makes a cast from an arbitrary int well defined,
// so code that switches on these values has to cope with numbers that have no name here.
enum eSDSmoothingMode : int {
    SDSmoothingModeInvalid = -1,
    SDSmoothingModeDefault = 0,
    SDSmoothingModeHighSpeed = 1,
    SDSmoothingModeHighQuality = 2,
    SDSmoothingModeNone = 3,
    SDSmoothingModeAntiAlias = 4
};

// Unlike the smoothing and interpolation modes, this list has no Invalid member; 0 is a real
// choice, the system's own setting.
enum eSDTextRenderingHint : int {
    SDTextRenderingHintSystemDefault = 0,
    SDTextRenderingHintSingleBitPerPixelGridFit = 1,
    SDTextRenderingHintSingleBitPerPixel = 2,
    SDTextRenderingHintAntiAliasGridFit = 3,
    SDTextRenderingHintAntiAlias = 4,
    SDTextRenderingHintClearTypeGridFit = 5
};

enum eSDInterpolationMode : int {
    SDInterpolationModeInvalid = -1,
    SDInterpolationModeDefault = 0,
    SDInterpolationModeLowQuality = 1,
    SDInterpolationModeHighQuality = 2,
    SDInterpolationModeBilinear = 3,
    SDInterpolationModeBicubic = 4,
    SDInterpolationModeNearestNeighbor = 5,
    SDInterpolationModeHighQualityBilinear = 6,
    SDInterpolationModeHighQualityBicubic = 7
};

// The two differ where outlines overlap. An area crossed twice in the same direction is outside
// under Alternate, which counts crossings, and inside under Winding, which sums their directions.
enum eSDFillMode : int {
    SDFillModeAlternate = 0,
    SDFillModeWinding = 1
};

// The values jump from 2 to 16. Bit 16 is set in the anchor caps and clear in the three plain
// ones, so the numbers cannot index a dense table.
enum eSDLineCap : int {
    SDLineCapFlat = 0,
    SDLineCapSquare = 1,
    SDLineCapRound = 2,
    SDLineCapNoAnchor = 16,
    SDLineCapSquareAnchor = 17,
    SDLineCapRoundAnchor = 18,
    SDLineCapDiamondAnchor = 19,
    SDLineCapArrowAnchor = 20
};

// GDI+ has a further join, the clipped miter with value 3, which has no name here.
enum eSDLineJoin : int {
    SDLineJoinMiter = 0,
    SDLineJoinBevel = 1,
    SDLineJoinRound = 2
};

enum eSDDashStyle : int {
    SDDashStyleSolid = 0,
    SDDashStyleDash = 1,
    SDDashStyleDot = 2,
    SDDashStyleDashDot = 3,
    SDDashStyleDashDotDot = 4,
    SDDashStyleCustom = 5
};

// The last two are mirror images: Exclude takes the new region away from the current one,
// Complement takes the current region away from the new one.
enum SDCombineMode : int {
    SDCombineModeReplace = 0,
    SDCombineModeIntersect = 1,
    SDCombineModeUnion = 2,
    SDCombineModeXor = 3,
    SDCombineModeExclude = 4,
    SDCombineModeComplement = 5
};

// Near and Far follow the reading direction: Near is the left edge for left-to-right text and the
// right edge for right-to-left text.
enum eSDStringAlignment : int {
    SDStringAlignmentNear = 0,
    SDStringAlignmentCenter = 1,
    SDStringAlignmentFar = 2
};

// Exact values, not bit sets.
enum eSDStringFormatFlags : int {
    SDStringFormatFlagsDirectionRightToLeft = 0x1,
    SDStringFormatFlagsNoWrap = 0x1000,
    SDStringFormatFlagsLineLimit = 0x2000
};

enum eSDStringTrimming : int {
    SDStringTrimmingNone = 0,
    SDStringTrimmingCharacter = 1,
    SDStringTrimmingWord = 2,
    SDStringTrimmingEllipsisCharacter = 3,
    SDStringTrimmingEllipsisWord = 4,
    SDStringTrimmingEllipsisPath = 5
};

enum eSDSFType : int {
    SDSFTypeGenericDefault = 0,
    SDSFTypeGenericTypographic = 1
};

// These are bits that may be combined: BoldItalic is 1 | 2 = 3. Other sums, such as bold and
// underlined (1 | 4 = 5), have no name and need a cast back from int.
enum eSDFontStyle : int {
    SDFontStyleRegular = 0,
    SDFontStyleBold = 1,
    SDFontStyleItalic = 2,
    SDFontStyleBoldItalic = 3,
    SDFontStyleUnderline = 4,
    SDFontStyleStrikeout = 8
};

// For the physical units, a point is 1/72 inch and a document unit 1/300 inch, so converting them
// to pixels needs a resolution.
enum eSDUnit : int {
    SDUnitWorld = 0,
    SDUnitDisplay = 1,
    SDUnitPixel = 2,
    SDUnitPoint = 3,
    SDUnitInch = 4,
    SDUnitDocument = 5,
    SDUnitMillimeter = 6
};

// 4 has no name, so a table indexed by brush type needs six slots for five types.
enum eSDBrushType : int {
    SDBrushTypeSolidColor = 0,
    SDBrushTypeTextureFill = 1,
    SDBrushTypeLinearGradient = 2,
    SDBrushTypeHatchFill = 3,
    SDBrushTypePathGradient = 5
};

// The flips combine as bits: FlipXY is 1 | 2 = 3. Clamp stands apart as 4.
enum eSDWrapMode : int {
    SDWrapModeTile = 0,
    SDWrapModeTileFlipX = 1,
    SDWrapModeTileFlipY = 2,
    SDWrapModeTileFlipXY = 3,
    SDWrapModeClamp = 4
};

// The values run from 0 without a gap, so Total equals the number of patterns before it, 53.
// Reordering entries would change which pattern a stored number means.
enum eSDHatchStyle : int {
    SDHatchStyleHorizontal = 0,
    SDHatchStyleVertical = 1,
    SDHatchStyleForwardDiagonal = 2,
    SDHatchStyleBackwardDiagonal = 3,
    SDHatchStyleCross = 4,
    SDHatchStyleDiagonalCross = 5,
    SDHatchStyle05Percent = 6,
    SDHatchStyle10Percent = 7,
    SDHatchStyle20Percent = 8,
    SDHatchStyle25Percent = 9,
    SDHatchStyle30Percent = 10,
    SDHatchStyle40Percent = 11,
    SDHatchStyle50Percent = 12,
    SDHatchStyle60Percent = 13,
    SDHatchStyle70Percent = 14,
    SDHatchStyle75Percent = 15,
    SDHatchStyle80Percent = 16,
    SDHatchStyle90Percent = 17,
    SDHatchStyleLightDownwardDiagonal = 18,
    SDHatchStyleLightUpwardDiagonal = 19,
    SDHatchStyleDarkDownwardDiagonal = 20,
    SDHatchStyleDarkUpwardDiagonal = 21,
    SDHatchStyleWideDownwardDiagonal = 22,
    SDHatchStyleWideUpwardDiagonal = 23,
    SDHatchStyleLightVertical = 24,
    SDHatchStyleLightHorizontal = 25,
    SDHatchStyleNarrowVertical = 26,
    SDHatchStyleNarrowHorizontal = 27,
    SDHatchStyleDarkVertical = 28,
    SDHatchStyleDarkHorizontal = 29,
    SDHatchStyleDashedDownwardDiagonal = 30,
    SDHatchStyleDashedUpwardDiagonal = 31,
    SDHatchStyleDashedHorizontal = 32,
    SDHatchStyleDashedVertical = 33,
    SDHatchStyleSmallConfetti = 34,
    SDHatchStyleLargeConfetti = 35,
    SDHatchStyleZigZag = 36,
    SDHatchStyleWave = 37,
    SDHatchStyleDiagonalBrick = 38,
    SDHatchStyleHorizontalBrick = 39,
    SDHatchStyleWeave = 40,
    SDHatchStylePlaid = 41,
    SDHatchStyleDivot = 42,
    SDHatchStyleDottedGrid = 43,
    SDHatchStyleDottedDiamond = 44,
    SDHatchStyleShingle = 45,
    SDHatchStyleTrellis = 46,
    SDHatchStyleSphere = 47,
    SDHatchStyleSmallGrid = 48,
    SDHatchStyleSmallCheckerBoard = 49,
    SDHatchStyleLargeCheckerBoard = 50,
    SDHatchStyleOutlinedDiamond = 51,
    SDHatchStyleSolidDiamond = 52,
    SDHatchStyleTotal = 53
};

// The diagonals run between corners: forward from top left to bottom right, backward from top
// right to bottom left.
enum eSDLinearGradientMode : int {
    SDLinearGradientModeHorizontal = 0,
    SDLinearGradientModeVertical = 1,
    SDLinearGradientModeForwardDiagonal = 2,
    SDLinearGradientModeBackwardDiagonal = 3
};

// The value is the number of clockwise quarter turns, plus 4 for a horizontal flip after turning:
// 6 is 4 + 2, a half turn and then a flip. A vertical flip needs no value of its own, since
// flipping vertically equals value 6.
enum eSDRotateFlipType : int {
    SDRotateNoneFlipNone = 0,
    SDRotate90FlipNone = 1,
    SDRotate180FlipNone = 2,
    SDRotate270FlipNone = 3,
    SDRotateNoneFlipX = 4,
    SDRotate90FlipX = 5,
    SDRotate180FlipX = 6,
    SDRotate270FlipX = 7
};

enum eSDColorAdjustType : int {
    SDColorAdjustTypeDefault = 0,
    SDColorAdjustTypeBitmap = 1,
    SDColorAdjustTypeBrush = 2,
    SDColorAdjustTypePen = 3,
    SDColorAdjustTypeText = 4
};

// Forward declarations are enough here, because an empty shared pointer never needs the complete
// type.
class SDGraphicsContext;
class SDImage;
class SDBitmap;
class SDBrush;

// Empty shared pointers handed back by functions that have nothing to return.
static const boost::shared_ptr<unsigned char> NULL_BYTEPtr;
// Being static, these constants exist once per translation unit. Test a result for emptiness
// instead of comparing addresses of the constants.
static const boost::shared_ptr<SDGraphicsContext> NULL_SDGraphicsContextPtr;
static const boost::shared_ptr<SDBitmap> NULL_SDBitmapPtr;
// An empty pointer to an array differs from a pointer to an array without elements, so callers
// have to test the pointer before asking for a count.
static const boost::shared_ptr<CAtlArray<boost::shared_ptr<SDBitmap>>> NULL_SDBitmapArrayPtr;
static const boost::shared_ptr<SDImage> NULL_SDImagePtr;
static const boost::shared_ptr<SDBrush> NULL_SDBRUSH;
