/*
 * Holds the fill settings of shapes and turns them into brushes for drawing or into SVG
 * definitions. SDBrushConfigure keeps a solid, a gradient, a hatch and a texture setting side by
 * side, and m_eBrushType picks the one that drawing, comparing and writing act on. The texture
 * setting has the most state: Flush decides from path, token and temp file manager where the
 * picture comes from, and Picture delivers it to the sizing and brush code. Pictures decoded from
 * files are shared between settings through one weak cache. Brushes are newly allocated on each
 * request and not kept here.
 */
#include "brushconfig.h"

#include <climits>
#include <cmath>
#include <map>
#include <mutex>

#include <QDateTime>
#include <QFileInfo>
#include <QImageReader>
#include <boost/weak_ptr.hpp>

#include "ComPtr.h"
#include "FileManipulator.h"
#include "ITempFileManager.h"
#include "OrvelDrawImageHelper.h"
#include "SDBitmap.h"
#include "SDBrush.h"
#include "SDHatchBrush.h"
#include "SDLinearGradientBrush.h"
#include "SDSolidBrush.h"
#include "SDTextureBrush.h"
#include "SDImage.h"
#include "brushhelper.h"
#include "createorvelxmlwriter.h"
#include "utf8utils.h"

namespace {

// Red goes into the lowest byte and blue into the third, so r 0x12, g 0x34, b 0x56 give 0x563412.
// Alpha has no place in the result.
COLORREF ToCOLORREF(unsigned r, unsigned g, unsigned b)
{
    return COLORREF((r & 0xFF) | ((g & 0xFF) << 8) | ((b & 0xFF) << 16));
}

// Per channel (first + second) * 0.5, truncated.
COLORREF AverageColor(Color const& first, Color const& second)
{
    // 255 and 0 average to 127.5, which becomes 127. The alpha of both colours is ignored.
    return ToCOLORREF(unsigned((first.GetR() + second.GetR()) * 0.5),
                      unsigned((first.GetG() + second.GetG()) * 0.5),
                      unsigned((first.GetB() + second.GetB()) * 0.5));
}

// Leaves the "defs" element open; each caller must close it after writing its definition.
void StartDefs(IORVELXMLWriter* writer)
{
    writer->startElement("defs");
    writer->WriteTextAttribute("class", "st_brush");
}

CAtlStringA Utf8(CAtlString const& text)
{
    return MakeUTF8StringFromUnicodeString(text);
}

CAtlStringA TwoDecimals(float value)
{
    CAtlStringA text;
    text.Format("%.2f", double(value));
    return text;
}

// Sizes of a tile that the picture may be scaled to.
bool IsUsableTileSize(float value)
{
    // float(INT_MAX) rounds up to 2147483648, which an int cannot hold, hence the strict
    // comparison. Infinity and NaN are refused by isfinite, because converting them to int is
    // undefined.
    return std::isfinite(value) && value < float(INT_MAX);
}

} // namespace

// Replaces the colour's alpha instead of multiplying by it: 0x80FF0000 with alpha 255 becomes
// 0xFFFF0000.
Color ColorWithAlpha(Color const& color, unsigned char alpha)
{
    return Color((uint32_t(alpha) << 24) | (color.GetValue() & 0xFFFFFF));
}

// ------------------------------------------------------------------ solid

SDSolidBrushConfigure::SDSolidBrushConfigure() : m_Color(0xFF000000)
{
}

SDSolidBrushConfigure::SDSolidBrushConfigure(SDSolidBrushConfigure const& other)
    : m_Color(other.m_Color)
{
}

SDSolidBrushConfigure& SDSolidBrushConfigure::operator=(SDSolidBrushConfigure const& other)
{
    m_Color = other.m_Color;
    return *this;
}

SDSolidBrushConfigure::~SDSolidBrushConfigure()
{
}

// The whole value is compared, so two colours that differ in alpha alone are different settings.
bool SDSolidBrushConfigure::IsSame(SDSolidBrushConfigure const& other) const
{
    return m_Color.GetValue() == other.m_Color.GetValue();
}

// Keeps the alpha stored in the colour, while the overload below puts the caller's alpha in its
// place.
SDBrush* SDSolidBrushConfigure::GetBrush() const
{
    return new SDSolidBrush(m_Color);
}

SDBrush* SDSolidBrushConfigure::GetBrush(unsigned char alpha) const
{
    return new SDSolidBrush(ColorWithAlpha(m_Color, alpha));
}

// Color(0xFFFFFF) is white with alpha 0, and the argument then fills in the alpha: 0 stays
// invisible, 255 gives opaque white.
SDBrush* SDSolidBrushConfigure::GetTransparentBrush(unsigned char alpha)
{
    return new SDSolidBrush(ColorWithAlpha(Color(0xFFFFFF), alpha));
}

COLORREF SDSolidBrushConfigure::Pseudo_GetColor() const
{
    return ToCOLORREF(m_Color.GetR(), m_Color.GetG(), m_Color.GetB());
}

// A plain colour needs no definition element, so nothing is written and the call still succeeds.
HRESULT SDSolidBrushConfigure::GenerateSVG(IORVELXMLWriter*, CAtlString const&) const
{
    return S_OK;
}

// --------------------------------------------------------- linear gradient

SDLinearGradientBrushConfigure::SDLinearGradientBrushConfigure()
    : m_Color1(0xFF000000), m_Color2(0xFF000000), m_Mode(SDLinearGradientModeHorizontal),
      m_nColors(2), m_pTempFileManager(nullptr)
{
}

SDLinearGradientBrushConfigure::SDLinearGradientBrushConfigure(
    SDLinearGradientBrushConfigure const& other) = default;

// A source without a temp file manager does not detach this object from its own. The copy
// constructor differs: it takes over the other's pointer even when that is null.
SDLinearGradientBrushConfigure& SDLinearGradientBrushConfigure::operator=(
    SDLinearGradientBrushConfigure const& other)
{
    m_BoundingBox = other.m_BoundingBox;
    m_Color1 = other.m_Color1;
    m_Color2 = other.m_Color2;
    m_Mode = other.m_Mode;
    m_nColors = other.m_nColors;
    if (other.m_pTempFileManager)
        m_pTempFileManager = other.m_pTempFileManager;
    return *this;
}

SDLinearGradientBrushConfigure::~SDLinearGradientBrushConfigure()
{
}

// The bounding box and the manager do not count, so the same gradient on shapes of different size
// compares as equal.
bool SDLinearGradientBrushConfigure::IsSame(SDLinearGradientBrushConfigure const& other) const
{
    return m_Color1.GetValue() == other.m_Color1.GetValue()
           && m_Color2.GetValue() == other.m_Color2.GetValue() && m_Mode == other.m_Mode
           && m_nColors == other.m_nColors;
}

void SDLinearGradientBrushConfigure::SetBoundingBox(RectF const& box)
{
    m_BoundingBox = box;
}

void SDLinearGradientBrushConfigure::AttachTempFileManager(ITempFileManager* manager)
{
    m_pTempFileManager = manager;
}

COLORREF SDLinearGradientBrushConfigure::Pseudo_GetColor() const
{
    return AverageColor(m_Color1, m_Color2);
}

SDBrush* SDLinearGradientBrushConfigure::GetBrush() const
{
    RectF box = m_BoundingBox;
    return new SDLinearGradientBrush(box, m_Color1, m_Color2, m_Mode);
}

SDBrush* SDLinearGradientBrushConfigure::GetBrush(unsigned char alpha, RectF const* box) const
{
    // A box from the caller takes the place of the stored one for this brush alone; m_BoundingBox
    // is not changed.
    RectF area = box ? *box : m_BoundingBox;
    return new SDLinearGradientBrush(area, ColorWithAlpha(m_Color1, alpha),
                                     ColorWithAlpha(m_Color2, alpha), m_Mode);
}

HRESULT SDLinearGradientBrushConfigure::GenerateSVG(IORVELXMLWriter* writer,
                                                    CAtlString const& id) const
{
    if (!writer)
        return S_OK;
    // The start values run from left to right, and each case changes just the ends that differ.
    // The backward diagonal ends up running from 100%,0% to 0%,100%, that is from the top right
    // corner to the bottom left.
    char const* x1 = "0%";
    char const* y1 = "0%";
    char const* x2 = "100%";
    char const* y2 = "0%";
    switch (m_Mode) {
    case SDLinearGradientModeVertical:
        x2 = "0%";
        y2 = "100%";
        break;
    case SDLinearGradientModeForwardDiagonal:
        y2 = "100%";
        break;
    case SDLinearGradientModeBackwardDiagonal:
        x1 = "100%";
        x2 = "0%";
        y2 = "100%";
        break;
    default:
        break;
    }
    StartDefs(writer);
    writer->startElement("linearGradient");
    writer->WriteTextAttribute("id", Utf8(id));
    writer->WriteTextAttribute("x1", x1);
    writer->WriteTextAttribute("y1", y1);
    writer->WriteTextAttribute("x2", x2);
    writer->WriteTextAttribute("y2", y2);
    // The st_ attributes are not part of SVG. They carry the mode and the colour count as plain
    // numbers, next to the coordinates that a viewer uses.
    writer->WriteLongAttribute("st_lgmode", m_Mode);
    writer->WriteLongAttribute("st_lgcolors", m_nColors);

    writer->startElement("stop");
    writer->WriteTextAttribute("offset", "0%");
    writer->WriteTextAttribute("style", SDBrushHelper::GetSVGLinearGradientStyle(m_Color1));
    writer->endElement("stop");
    writer->startElement("stop");
    writer->WriteTextAttribute("offset", "100%");
    writer->WriteTextAttribute("style", SDBrushHelper::GetSVGLinearGradientStyle(m_Color2));
    writer->endElement("stop");

    writer->endElement("linearGradient");
    writer->endElement("defs");
    return S_OK;
}

// ------------------------------------------------------------------ hatch

SDHatchBrushConfigure::SDHatchBrushConfigure()
    : m_ForeColor(0xFF000000), m_BackColor(0xFFFFFFFF), m_fPatternWidth(0.0f),
      m_fPatternHeight(0.0f), m_Style(SDHatchStyleTotal), m_pTempFileManager(nullptr)
{
}

SDHatchBrushConfigure::SDHatchBrushConfigure(SDHatchBrushConfigure const& other) = default;

// As with the gradient, a null manager in the source leaves the present one in place.
SDHatchBrushConfigure& SDHatchBrushConfigure::operator=(SDHatchBrushConfigure const& other)
{
    m_ForeColor = other.m_ForeColor;
    m_BackColor = other.m_BackColor;
    m_fPatternWidth = other.m_fPatternWidth;
    m_fPatternHeight = other.m_fPatternHeight;
    m_Style = other.m_Style;
    if (other.m_pTempFileManager)
        m_pTempFileManager = other.m_pTempFileManager;
    return *this;
}

SDHatchBrushConfigure::~SDHatchBrushConfigure()
{
}

// The pattern's width and height are left out of the comparison; colours and style decide.
bool SDHatchBrushConfigure::IsSame(SDHatchBrushConfigure const& other) const
{
    return m_ForeColor.GetValue() == other.m_ForeColor.GetValue()
           && m_BackColor.GetValue() == other.m_BackColor.GetValue()
           && m_Style == other.m_Style;
}

void SDHatchBrushConfigure::AttachTempFileManager(ITempFileManager* manager)
{
    m_pTempFileManager = manager;
}

COLORREF SDHatchBrushConfigure::Pseudo_GetColor() const
{
    return AverageColor(m_ForeColor, m_BackColor);
}

// The unnamed flag has no influence on a hatch; it is accepted so that SDBrushConfigure can pass
// its flip value on.
SDBrush* SDHatchBrushConfigure::GetBrush(bool) const
{
    return new SDHatchBrush(m_Style, m_ForeColor, m_BackColor);
}

SDBrush* SDHatchBrushConfigure::GetBrush(unsigned char alpha, bool) const
{
    return new SDHatchBrush(m_Style, ColorWithAlpha(m_ForeColor, alpha),
                            ColorWithAlpha(m_BackColor, alpha));
}

HRESULT SDHatchBrushConfigure::GeneratePatternDescriptor(IORVELXMLWriter*) const
{
    return S_OK;
}

HRESULT SDHatchBrushConfigure::GenerateSVG(IORVELXMLWriter* writer, CAtlString const& id) const
{
    if (!writer)
        return S_OK;
    StartDefs(writer);
    writer->startElement("pattern");
    writer->WriteTextAttribute("class", "st_pattern");
    writer->WriteTextAttribute("id", Utf8(id));
    writer->WriteTextAttribute("patternUnits", "userSpaceOnUse");
    writer->WriteTextAttribute("x", "0");
    writer->WriteTextAttribute("y", "0");
    // The conversion to LONG cuts off the fraction: a width of 8.9 is written as 8.
    writer->WriteLongAttribute("width", LONG(m_fPatternWidth));
    writer->WriteLongAttribute("height", LONG(m_fPatternHeight));
    // Both colours are written as COLORREF values, so their alpha does not reach the output.
    writer->WriteColorAttribute("st_hbfgcolor", ToCOLORREF(m_ForeColor.GetR(), m_ForeColor.GetG(),
                                                           m_ForeColor.GetB()));
    writer->WriteColorAttribute("st_hbbkcolor", ToCOLORREF(m_BackColor.GetR(), m_BackColor.GetG(),
                                                           m_BackColor.GetB()));
    writer->WriteLongAttribute("st_hbstyle", m_Style);
    GeneratePatternDescriptor(writer);
    writer->endElement("pattern");
    writer->endElement("defs");
    return S_OK;
}

// ---------------------------------------------------------------- texture

namespace {

// Fill settings are copied often (page reads, undo records, property
// panels) and each copy needs the picture: a copy shares a picture that is
// still decoded for the same unchanged file instead of decoding it again.
class TexturePictureCache {
public:
    // Returns the shared picture for the path, or an empty pointer when the file gives none. The
    // lock is held while decoding, so two threads asking for the same file decode it once, but a
    // slow file also holds up requests for other files.
    boost::shared_ptr<SDImage> Get(COrvelFilePath const& path)
    {
        QFileInfo const file(QString(path.GetFilePathString()));
        // Size and modification time stand for the file's content: if either has changed since the
        // picture was decoded, the entry no longer matches and the file is read again.
        Stamp const stamp{file.size(), file.lastModified().toMSecsSinceEpoch()};
        std::wstring const key(path.GetFilePathString().GetString());
        std::lock_guard<std::mutex> lock(m_mutex);
        auto found = m_pictures.find(key);
        if (found != m_pictures.end() && found->second.stamp == stamp) {
            // lock() yields nothing once the last user has let the picture go; the code then goes
            // on to decode, even though the stamp still matches.
            if (boost::shared_ptr<SDImage> picture = found->second.picture.lock())
                return picture;
        }
        boost::shared_ptr<SDImage> picture = SDImage::FromFile(path.GetFilePathString());
        // A file that is missing or cannot be read leaves no picture.
        if (picture->GetWidth() == 0 || picture->GetHeight() == 0) {
            // Drops what an earlier, readable state of the file may have left under this path.
            m_pictures.erase(key);
            return boost::shared_ptr<SDImage>();
        }
        m_pictures[key] = Entry{stamp, picture};
        // Runs after a decode, so the map is cleared of dead paths whenever it may have grown. The
        // new entry survives because the local pointer still holds its picture.
        ForgetGone();
        return picture;
    }

private:
    struct Stamp {
        qint64 size;
        qint64 modified;
        bool operator==(Stamp const& other) const { return size == other.size && modified == other.modified; }
    };
    struct Entry {
        Stamp stamp;
        // A weak pointer, so the cache by itself keeps no picture in memory; a picture lives as
        // long as somebody outside uses it.
        boost::weak_ptr<SDImage> picture;
    };

    // The caller must hold m_mutex. Erasing hands back the next iterator, which keeps the loop
    // valid while entries disappear.
    void ForgetGone()
    {
        for (auto it = m_pictures.begin(); it != m_pictures.end();)
            it = it->second.picture.expired() ? m_pictures.erase(it) : std::next(it);
    }

    std::mutex m_mutex;
    std::map<std::wstring, Entry> m_pictures;
};

// Only a token naming a file right in the images folder names the same file
// for the working folder as for GetPathToTempFile.
bool IsImagesFolderToken(CAtlString const& token)
{
    // The token is rebuilt from its file name and compared: "images/a.png" matches, while
    // "images/sub/a.png" would be rebuilt as "images/a.png" and fails. The comparison is
    // case-sensitive, so "Images/a.png" fails too.
    CAtlString const name = COrvelFilePath(token).GetFileName();
    return !name.IsEmpty() && (token == CAtlString(L"images/") + name || token == CAtlString(L"images\\") + name);
}

// One cache serves all texture settings; as a function-local static it is built on the first call,
// also when several threads arrive together.
TexturePictureCache& TexturePictures()
{
    static TexturePictureCache cache;
    return cache;
}

} // namespace

SDTextureBrushConfigure::SDTextureBrushConfigure()
    : m_WrapMode(SDWrapModeTile), m_pTempFileManager(nullptr)
{
}

// The picture itself is not copied. Flush works it out again from the copied path, token and
// manager, and the cache usually saves the decoding while the source still holds its picture.
SDTextureBrushConfigure::SDTextureBrushConfigure(SDTextureBrushConfigure const& other)
    : m_BoundingBox(other.m_BoundingBox), m_WrapMode(other.m_WrapMode),
      m_strPath(other.m_strPath), m_strToken(other.m_strToken),
      m_pTempFileManager(other.m_pTempFileManager)
{
    Flush();
}

SDTextureBrushConfigure& SDTextureBrushConfigure::operator=(SDTextureBrushConfigure const& other)
{
    if (this == &other)
        return *this;
    // The bounding box is not taken over and stays this object's own. Flush must come last,
    // because it reads the path, token and manager set here.
    m_WrapMode = other.m_WrapMode;
    m_strPath = other.m_strPath;
    m_strToken = other.m_strToken;
    if (other.m_pTempFileManager)
        m_pTempFileManager = other.m_pTempFileManager;
    Flush();
    return *this;
}

SDTextureBrushConfigure::~SDTextureBrushConfigure()
{
    m_pTempFileManager = nullptr;
    m_pImage.reset();
}

void SDTextureBrushConfigure::SetBoundingBox(RectF const& box)
{
    m_BoundingBox = box;
}

// The pointer is borrowed, so the manager must outlive its use here. A picture already held in
// m_pImage stays until the next Flush.
void SDTextureBrushConfigure::AttachTempFileManager(ITempFileManager* manager)
{
    m_pTempFileManager = manager;
}

// With a manager and a token, the token wins over m_strPath: "images\a.png" becomes a.png in the
// manager's images directory. Otherwise the result is m_strPath, which may be empty.
COrvelFilePath SDTextureBrushConfigure::GetPathToTempFile() const
{
    if (m_pTempFileManager && !m_strToken.IsEmpty()) {
        // Only the token's file name counts, so a token can never lead out
        // of the images directory.
        CAtlString name = COrvelFilePath(m_strToken).GetFileName();
        return m_pTempFileManager->GetImagesDirectoryPath().CreateFilePath(name);
    }
    return COrvelFilePath(m_strPath);
}

// Must run after a change to m_strPath or m_strToken, or the old picture stays in use. It ends in
// one of three states: no picture, the folder's picture fetched later on demand, or a picture held
// in m_pImage.
void SDTextureBrushConfigure::Flush()
{
    m_bManagedPicture = false;
    COrvelFilePath path(m_strPath);
    // Here m_strPath comes first and the token is used when there is no path, the reverse of
    // GetPathToTempFile.
    if (m_pTempFileManager && m_strPath.IsEmpty())
        path = GetPathToTempFile();
    if (path.IsEmptyPath()) {
        m_pImage.reset();
        return;
    }
    // The working folder keeps its pictures and decodes them once: take that
    // one, when first needed, rather than decoding the same file again.
    if (TakesManagedPicture(path)) {
        // The held picture is let go, so its memory can be freed while the folder's own copy is
        // not yet needed.
        m_pImage.reset();
        m_bManagedPicture = true;
        return;
    }
    // Unlike the folder's picture, this one is decoded right away. An unreadable file leaves
    // m_pImage empty, which the brush code answers with no brush.
    m_pImage = TexturePictures().Get(path);
}

// The manager is tested first because the last condition calls it. An explicit m_strPath must name
// the very file that the token stands for; if it names another file, that file is used instead.
bool SDTextureBrushConfigure::TakesManagedPicture(COrvelFilePath const& path) const
{
    return m_pTempFileManager && IsImagesFolderToken(m_strToken) &&
           (m_strPath.IsEmpty() || path.IsEqualPath(m_pTempFileManager->GetPathNameForToken(m_strToken)));
}

// Although const, this may change the picture state: when the folder fails, it switches to the
// file and stays there until the next Flush. The result can be null, but a picture that is
// returned has a width and height above zero.
boost::shared_ptr<SDImage> SDTextureBrushConfigure::Picture() const
{
    if (!m_bManagedPicture)
        return m_pImage;
    boost::shared_ptr<SDImage> managed = m_pTempFileManager ? m_pTempFileManager->GetImage(m_strToken)
                                                            : boost::shared_ptr<SDImage>();
    if (managed && managed->GetWidth() > 0 && managed->GetHeight() > 0)
        return managed;
    // The folder cannot give it: the file itself, held from now on.
    m_bManagedPicture = false;
    COrvelFilePath path(m_strPath);
    if (m_pTempFileManager && m_strPath.IsEmpty())
        path = GetPathToTempFile();
    m_pImage = TexturePictures().Get(path);
    return m_pImage;
}

// For settings without a manager: fills in whichever of path and token is missing. With folder
// C:\docs, the token "images\a.png" gives the path C:\docs\a.png; a lone path D:\x\a.png gives
// that same token and path. If both are set, neither is derived anew.
void SDTextureBrushConfigure::ReAttachTextureImage(COrvelDirectoryPath const& folder)
{
    if (m_pTempFileManager)
        return;
    CAtlString folderText = folder.GetDirectoryPathString();
    if (!m_strToken.IsEmpty() && m_strPath.IsEmpty()) {
        m_strPath = folderText + L"\\" + COrvelFilePath(m_strToken).GetFileName();
    } else if (!m_strPath.IsEmpty() && m_strToken.IsEmpty()) {
        CAtlString name = COrvelFilePath(m_strPath).GetFileName();
        m_strToken = CAtlString(L"images\\") + name;
        m_strPath = folderText + L"\\" + name;
    }
    // Passing the text through COrvelFilePath puts the joined path into the form that class uses.
    // Flush then loads the picture from the new location.
    m_strPath = COrvelFilePath(m_strPath).GetFilePathString();
    Flush();
}

// Makes a private copy of the file and points m_strPath at it. The token and the held picture are
// not touched, so Flush is needed before the copy is used.
HRESULT SDTextureBrushConfigure::HandleImageInternallySinceNoTempFileManager(
    COrvelFilePath const& path)
{
    if (!path.FileExists())
        return E_INVALIDARG;
    COrvelFilePath copy = COrvelFilePath::CreateTempFileName(path.GetFileExtension());
    m_strPath = copy.GetFilePathString();
    return CFileManipulator::CopyFileTo(path, copy, false) ? S_OK : E_FAIL;
}

void SDTextureBrushConfigure::PictureSize(int& width, int& height) const
{
    // 32 by 32 is the size reported when there is no picture at all.
    width = height = 32;
    // Writing a page names the picture's size: a picture not yet needed is
    // measured from its file's header, not decoded for it.
    if (m_bManagedPicture) {
        const QSize stored =
            QImageReader(QString(m_pTempFileManager->GetPathNameForToken(m_strToken).GetFilePathString())).size();
        // size() is invalid if the header cannot be read; the code then falls through to Picture,
        // which may decode the file.
        if (stored.isValid() && stored.width() > 0 && stored.height() > 0) {
            width = stored.width();
            height = stored.height();
            return;
        }
    }
    if (const boost::shared_ptr<SDImage> picture = Picture()) {
        width = int(picture->GetWidth());
        height = int(picture->GetHeight());
    }
}

void SDTextureBrushConfigure::GetBrushImageSize(float& width, float& height, bool forThumbnail,
                                                int refWidth, int refHeight) const
{
    const boost::shared_ptr<SDImage> image = Picture();
    if (!image) {
        // Without a picture the size is a harmless 1 by 1; GetImageBrush checks for the picture
        // again and gives no brush.
        width = height = 1.0f;
        return;
    }
    float iw = float(image->GetWidth());
    float ih = float(image->GetHeight());
    float bw = m_BoundingBox.Width;
    float bh = m_BoundingBox.Height;
    // A box without area offers nothing to scale against, so the picture keeps its own size.
    if (bw == 0.0f || bh == 0.0f) {
        width = iw > 0.0f ? iw : bw;
        height = ih > 0.0f ? ih : bh;
        return;
    }
    if (forThumbnail && bw < float(refWidth)) {
        // Shrinks the picture as the shape is shrunk in the thumbnail. With a box of 50 by 40, a
        // reference of 100 by 80 and a picture of 200 by 100, the picture becomes 100 by 50.
        iw = iw * bw / float(refWidth);
        ih = bh * ih / float(refHeight);
    }
    // Width alone decides. A picture no wider than the box keeps its size, even if it is taller. A
    // wider one is scaled to the box width in proportion: 400 by 300 in a box 100 wide gives 100
    // by 75.
    if (iw <= bw) {
        width = iw;
        height = ih;
    } else {
        float scale = bw / iw;
        // A very flat picture could shrink below one pixel: 400 by 2 at scale 0.25 would be 0.5
        // high, which is raised to 1.
        width = std::max(iw * scale, 1.0f);
        height = std::max(ih * scale, 1.0f);
    }
    // Written as a negated comparison so that NaN is caught as well as zero.
    if (!(width > 0.0f))
        width = bw;
    if (!(height > 0.0f))
        height = bh;
}

// The two unnamed arguments play no part, so alpha and flip leave a texture brush as it is. Null
// comes back for a missing picture, an unusable size or a failed scaling.
SDBrush* SDTextureBrushConfigure::GetImageBrush(unsigned char, bool, float width,
                                                float height) const
{
    const boost::shared_ptr<SDImage> image = Picture();
    if (!image)
        return nullptr;
    // A zero reference size can make a tile endless; no brush then.
    if (!IsUsableTileSize(width) || !IsUsableTileSize(height))
        return nullptr;
    int w = int(width);
    int h = int(height);
    boost::shared_ptr<SDImage> picture = image;
    // A picture that already has the whole-number size is shared with the brush; scaling makes a
    // new bitmap that belongs to this brush alone.
    if (int(image->GetWidth()) != w || int(image->GetHeight()) != h) {
        boost::shared_ptr<SDBitmap> scaled = OrvelDrawImageHelper::ScaleImage(w, h, image);
        if (!scaled)
            return nullptr;
        picture = scaled;
    }
    return new SDTextureBrush(picture, m_WrapMode);
}

SDBrush* SDTextureBrushConfigure::GetBrush(unsigned char alpha, bool flip) const
{
    float w, h;
    // The reference sizes are not read when the thumbnail flag is false, so zeros are fine here.
    GetBrushImageSize(w, h, false, 0, 0);
    return GetImageBrush(alpha, flip, w, h);
}

SDBrush* SDTextureBrushConfigure::GetBrush(bool flip) const
{
    return GetBrush(255, flip);
}

SDBrush* SDTextureBrushConfigure::GetBrushForThumbnail(unsigned char alpha, bool flip, int width,
                                                       int height) const
{
    float w, h;
    GetBrushImageSize(w, h, true, width, height);
    return GetImageBrush(alpha, flip, w, h);
}

// Compares the resolved file paths, not the pictures, so no picture has to be decoded for it.
bool SDTextureBrushConfigure::IsSame(SDTextureBrushConfigure const& other) const
{
    return GetPathToTempFile().IsEqualPath(other.GetPathToTempFile());
}

COLORREF SDTextureBrushConfigure::Pseudo_GetColor() const
{
    return 0xFFFFFF;
}

HRESULT SDTextureBrushConfigure::GenerateTextureDescriptor(IORVELXMLWriter* writer) const
{
    if (!writer)
        return S_OK;
    int w, h;
    PictureSize(w, h);
    writer->startElement("image");
    // The xlink prefix is declared on the element itself, since the reference written below
    // depends on it.
    writer->WriteTextAttribute("xmlns:xlink", "http://www.w3.org/1999/xlink");
    writer->WriteTextAttribute("transform", "rotate(0.00,0.00,0.00)");
    writer->WriteTextAttribute("x", "0.00");
    writer->WriteTextAttribute("y", "0.00");
    writer->WriteTextAttribute("width", TwoDecimals(float(w)));
    writer->WriteTextAttribute("height", TwoDecimals(float(h)));
    // The token is preferred while a manager is attached, because it does not depend on where the
    // folder lies. Without a manager the path is written, and with neither the image gets no
    // reference.
    if (m_pTempFileManager && !m_strToken.IsEmpty())
        writer->WriteTextAttributeW("xlink:href", m_strToken);
    else if (!m_strPath.IsEmpty())
        writer->WriteTextAttributeW("xlink:href", m_strPath);
    writer->endElement("image");
    return S_OK;
}

HRESULT SDTextureBrushConfigure::GenerateSVG(IORVELXMLWriter* writer, CAtlString const& id) const
{
    if (!writer)
        return S_OK;
    int w, h;
    PictureSize(w, h);
    StartDefs(writer);
    writer->startElement("pattern");
    writer->WriteTextAttribute("class", "st_texture");
    writer->WriteTextAttribute("id", Utf8(id));
    writer->WriteTextAttribute("patternUnits", "userSpaceOnUse");
    writer->WriteTextAttribute("x", "0");
    writer->WriteTextAttribute("y", "0");
    // The tile is as large as the picture, so the pattern repeats whole pictures.
    // GenerateTextureDescriptor measures with the same PictureSize, which keeps tile and image
    // equal.
    writer->WriteLongAttribute("width", w);
    writer->WriteLongAttribute("height", h);
    writer->WriteLongAttribute("st_tbmode", m_WrapMode);
    GenerateTextureDescriptor(writer);
    writer->endElement("pattern");
    writer->endElement("defs");
    return S_OK;
}

// ------------------------------------------------------------------- fill

SDBrushConfigure::SDBrushConfigure()
    : m_eBrushType(BrushTypeTransparent), m_Alpha(255), m_nID(-1)
{
}

// The second argument is ignored; only the id is taken over.
SDBrushConfigure::SDBrushConfigure(int id, CAtlString const&)
    : m_eBrushType(BrushTypeTransparent), m_Alpha(255), m_nID(id)
{
}

// The id is copied too, so the copy writes the same SVG id as its source until ResetID is called.
SDBrushConfigure::SDBrushConfigure(SDBrushConfigure const& other)
    : m_eBrushType(other.m_eBrushType), m_SolidBrush(other.m_SolidBrush),
      m_LinearGradientBrush(other.m_LinearGradientBrush), m_HatchBrush(other.m_HatchBrush),
      m_TextureBrush(other.m_TextureBrush), m_Alpha(other.m_Alpha), m_nID(other.m_nID)
{
}

SDBrushConfigure& SDBrushConfigure::operator=(SDBrushConfigure const& other)
{
    if (this == &other)
        return *this;
    m_eBrushType = other.m_eBrushType;
    m_nID = other.m_nID;
    // The member assignments keep the managers attached here when the source has none, and the
    // texture's assignment looks its picture up again.
    m_SolidBrush = other.m_SolidBrush;
    m_LinearGradientBrush = other.m_LinearGradientBrush;
    m_HatchBrush = other.m_HatchBrush;
    m_TextureBrush = other.m_TextureBrush;
    m_Alpha = other.m_Alpha;
    return *this;
}

SDBrushConfigure::~SDBrushConfigure()
{
}

// Makes the fill solid opaque white. m_Alpha, the id and the settings of the other kinds stay,
// ready for a later change of type.
void SDBrushConfigure::SetDefault()
{
    m_eBrushType = SDBrushTypeSolidColor;
    m_SolidBrush.m_Color = Color(0xFFFFFFFF);
}

void SDBrushConfigure::ResetID()
{
    // The counter is raised before it is read, so each reset takes a number after the previous
    // one.
    m_nID = ++SDBrushHelper::m_IDCounter;
}

CAtlString SDBrushConfigure::GetAlias() const
{
    CAtlString alias;
    alias.Format(L"%i", m_nID);
    return alias;
}

// Only the current kind receives the box. After a change of m_eBrushType it must be set again, or
// the newly chosen kind works with its older box.
void SDBrushConfigure::SetBoundingBox(RectF const& box)
{
    if (m_eBrushType == SDBrushTypeTextureFill)
        m_TextureBrush.SetBoundingBox(box);
    else if (m_eBrushType == SDBrushTypeLinearGradient)
        m_LinearGradientBrush.SetBoundingBox(box);
}

// Reaches the three settings whatever the current type is, so a later change of type needs no
// second call.
void SDBrushConfigure::AttachTempFileManager(ITempFileManager* manager)
{
    m_LinearGradientBrush.AttachTempFileManager(manager);
    m_HatchBrush.AttachTempFileManager(manager);
    m_TextureBrush.AttachTempFileManager(manager);
}

COLORREF SDBrushConfigure::Pseudo_GetColor() const
{
    switch (int(m_eBrushType)) {
    case SDBrushTypeSolidColor:
        return m_SolidBrush.Pseudo_GetColor();
    case SDBrushTypeLinearGradient:
        return m_LinearGradientBrush.Pseudo_GetColor();
    case SDBrushTypeHatchFill:
        return m_HatchBrush.Pseudo_GetColor();
    default:
        return 0xFFFFFF;
    }
}

// Only the setting of the current type is compared; differences left over in the others do not
// matter. Two transparent fills with equal id and alpha are the same.
bool SDBrushConfigure::IsSame(SDBrushConfigure const& other) const
{
    if (m_eBrushType != other.m_eBrushType || m_nID != other.m_nID || m_Alpha != other.m_Alpha)
        return false;
    switch (int(m_eBrushType)) {
    case SDBrushTypeSolidColor:
        return m_SolidBrush.IsSame(other.m_SolidBrush);
    case SDBrushTypeTextureFill:
        return m_TextureBrush.IsSame(other.m_TextureBrush);
    case SDBrushTypeLinearGradient:
        return m_LinearGradientBrush.IsSame(other.m_LinearGradientBrush);
    case SDBrushTypeHatchFill:
        return m_HatchBrush.IsSame(other.m_HatchBrush);
    default:
        return true;
    }
}

// Writes to same only when the ids match. On a false return the caller's variable is unchanged and
// must not be read as a result.
bool SDBrushConfigure::IsSameSettingWithID(SDBrushConfigure const& other, bool& same) const
{
    if (m_nID != other.m_nID)
        return false;
    same = IsSame(other);
    return true;
}

namespace {

// Lets null through, because a texture without a usable picture gives no brush to mark.
SDBrush* Stamped(SDBrush* brush, int id)
{
    if (brush)
        brush->SetID(id);
    return brush;
}

} // namespace

// Draws with the alpha stored in the colours; m_Alpha is not applied here. Callers must expect
// null, from an unknown type or from a texture without a picture.
SDBrush* SDBrushConfigure::GetBrush(bool flip) const
{
    switch (int(m_eBrushType)) {
    case SDBrushTypeSolidColor:
        return Stamped(m_SolidBrush.GetBrush(), m_nID);
    case SDBrushTypeTextureFill:
        return Stamped(m_TextureBrush.GetBrush(255, flip), m_nID);
    case SDBrushTypeLinearGradient:
        return Stamped(m_LinearGradientBrush.GetBrush(), m_nID);
    case SDBrushTypeHatchFill:
        return Stamped(m_HatchBrush.GetBrush(flip), m_nID);
    case BrushTypeTransparent:
        return Stamped(new SDSolidBrush(Color(0xFFFFFFFF)), m_nID);
    default:
        return nullptr;
    }
}

// The alpha argument takes the place of the colours' own, and m_Alpha is not read, so a caller
// that wants it must pass it. The box matters for the gradient alone.
SDBrush* SDBrushConfigure::GetBrush(unsigned char alpha, bool flip, RectF const* box) const
{
    switch (int(m_eBrushType)) {
    case SDBrushTypeSolidColor:
        return Stamped(m_SolidBrush.GetBrush(alpha), m_nID);
    case SDBrushTypeTextureFill:
        return Stamped(m_TextureBrush.GetBrush(alpha, flip), m_nID);
    case SDBrushTypeLinearGradient:
        return Stamped(m_LinearGradientBrush.GetBrush(alpha, box), m_nID);
    case SDBrushTypeHatchFill:
        return Stamped(m_HatchBrush.GetBrush(alpha, flip), m_nID);
    case BrushTypeTransparent:
        return Stamped(SDSolidBrushConfigure::GetTransparentBrush(alpha), m_nID);
    default:
        return nullptr;
    }
}

// Only a texture depends on the reference size; the other kinds draw the same brush as in full
// size.
SDBrush* SDBrushConfigure::GetBrushForThumbnail(unsigned char alpha, bool flip, int width,
                                                int height, RectF const* box) const
{
    if (m_eBrushType == SDBrushTypeTextureFill)
        return Stamped(m_TextureBrush.GetBrushForThumbnail(alpha, flip, width, height), m_nID);
    return GetBrush(alpha, flip, box);
}

// The id text links the definition to whoever refers to it. Solid and transparent fills write
// nothing, and the result is S_OK in each case.
HRESULT SDBrushConfigure::GenerateSVG(IORVELXMLWriter* writer)
{
    CAtlString alias = GetAlias();
    switch (int(m_eBrushType)) {
    case SDBrushTypeTextureFill:
        m_TextureBrush.GenerateSVG(writer, alias);
        break;
    case SDBrushTypeLinearGradient:
        m_LinearGradientBrush.GenerateSVG(writer, alias);
        break;
    case SDBrushTypeHatchFill:
        m_HatchBrush.GenerateSVG(writer, alias);
        break;
    default:
        break;
    }
    return S_OK;
}

// Writes into a writer made for this call and converts its UTF-8 output. If no writer can be made,
// the result is empty.
CAtlString SDBrushConfigure::GetSVGString()
{
    CComPtr<IORVELXMLWriter> writer;
    if (FAILED(IORVELXMLWriter::CreateORVELXMLWriterOnString(&writer)) || !writer)
        return CAtlString();
    GenerateSVG(writer);
    return MakeWideStringFromUTF8String(writer->get_output());
}

// The id takes part in equality: after ResetID a copy no longer equals its source, even if both
// look alike.
bool operator==(SDBrushConfigure const& a, SDBrushConfigure const& b)
{
    return a.IsSame(b);
}

bool operator!=(SDBrushConfigure const& a, SDBrushConfigure const& b)
{
    return !a.IsSame(b);
}
