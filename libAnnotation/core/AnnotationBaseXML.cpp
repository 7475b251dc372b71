// The attributes common to every object's element, the mirror transform
// text, the picture form for the older formats, the link wrapper of plain
// SVG export and the base64 helpers for embedded files.
#include "AnnotationBase.h"
#include "annotationhelper.h"

#include <cmath>
#include <cstring>

#include <QImage>
#include <QPainter>

#include <tinyxml.h>

#include "FileManipulator.h"
#include "IAnnotationResource.h"
#include "ITempFileManager.h"
#include "SDGraphicsContext.h"
#include "SDImage.h"
#include "SideFileScope.h"
#include "base64helper.h"
#include "createorvelxmlwriter.h"
#include "utf8utils.h"
#include "xmlannotation.h"
#include "xmlgetfromnode.h"

namespace {

const char kBase64Prefix[] = "data:;base64,";
// Counts the thirteen characters of the prefix without its terminating zero, so it serves both as
// the length to compare and as the offset of the payload. It must change together with the text
// above.
const int kBase64PrefixLength = 13;

bool EqualsNoCase(const CAtlString& text, const wchar_t* other)
{
    return text.CompareNoCase(other) == 0;
}

// Opacity as stored is a fraction, read as alpha truncated toward zero and
// kept in 0..255. The two decimals the writer uses that make a whole alpha
// (0.20, 0.40, ...) are a shade above it as floats, so they stay whole.
LONG AlphaFromOpacity(float opacity)
{
    // Truncation shows at 0.5: 127.5 becomes 127. A value of 1.5 gives 382 and is held at 255.
    const float scaled = opacity * 255.0f;
    // Written as a negated comparison so that a NaN, for which every ordered comparison is false,
    // also ends up as 0 instead of reaching the integer conversion.
    if (!(scaled > 0.0f))
        return 0;
    const long alpha = long(scaled);
    if (alpha < 0)
        return 0;
    if (alpha > 255)
        return 255;
    return LONG(alpha);
}

// An ARGB colour as the writer's 0x00BBGGRR value.
COLORREF ColorRefFromColor(Color color)
{
    // Red goes in the low byte and the alpha is dropped: red 0x12, green 0x34, blue 0x56 gives
    // 0x00563412.
    return COLORREF(color.GetR()) | (COLORREF(color.GetG()) << 8) | (COLORREF(color.GetB()) << 16);
}

Color ColorFromColorRef(DWORD value)
{
    return Color::FromCOLORREF(value);
}

// Keeps the first failure of a run of writes.
class WriteResult
{
public:
    // Looks like a plain assignment but is not: a success never clears an earlier failure, and a
    // second failure never replaces the first. That lets a caller assign every write in turn and
    // test once at the end.
    void operator=(HRESULT hr)
    {
        if (SUCCEEDED(m_hr) && FAILED(hr))
            m_hr = hr;
    }
    operator HRESULT() const { return m_hr; }

private:
    HRESULT m_hr = S_OK;
};

} // namespace

// ---------------------------------------------------------------------------
// Writing

HRESULT CAnnotationBase::AddAttributes(XSAVE mode, IORVELXMLWriter* writer)
{
    if (writer == nullptr)
        return E_INVALIDARG;
    // A failed write does not stop the run. The later attributes are still attempted, and the
    // first failure assigned here is what the caller gets.
    WriteResult hr;

    if (!m_strSnapHint.IsEmpty())
        hr = writer->WriteTextAttribute("snaptohint", m_strSnapHint.GetString());
    if (!m_strComment.IsEmpty())
        writer->WriteTextAttributeW("comment", m_strComment.GetString());
    if (!m_strMetadataToken.IsEmpty() && mode != XSAVE_GALLERY)
        writer->WriteTextAttributeW("metadatatoken", m_strMetadataToken.GetString());
    // Plain SVG export leaves the link out of the attributes because WriteStartLinkTagIfNeeded and
    // WriteEndLinkTagIfNeeded express it as a wrapper around the element, under the opposite test
    // of the mode.
    if (!m_strLink.IsEmpty() && mode != XSAVE_SVGEXPORT) {
        writer->WriteTextAttributeW("shortcut", m_strLink.GetString());
        hr = writer->WriteLongAttribute("shortcutArea", LONG(m_linkLaunch));
    }

    // The loader finds this text by its parentheses and comma, so the shape must stay as it is:
    // the point (10.5, 20) becomes "(10.500000,20.000000)".
    CAtlStringA rotationPoint;
    rotationPoint.Format("(%f,%f)", double(m_rotationPoint.X), double(m_rotationPoint.Y));
    hr = writer->WriteTextAttribute("RotationPoint", rotationPoint.GetString());

    // A metafile carries its transform under the standard name only in SVG export, and under
    // qvk_transform in the other modes. A text object gets no transform here, just as LoadFromXML
    // reads none from a "text" element.
    ANNOTATION_TYPE type = GetAnnotationType();
    if (type == ANNOTATION_METAFILE)
        hr = writer->WriteTextAttribute(mode == XSAVE_SVGEXPORT ? "transform" : "qvk_transform",
                                        FormatTransform().GetString());
    else if (type != ANNOTATION_TEXT)
        hr = writer->WriteTextAttribute("transform", FormatTransform().GetString());

    // The fade animations override the stored alpha. Fade In writes the near-transparent 5 and
    // Fade Out writes nothing, matching the 5 and 255 that LoadFromXML sets for them. Otherwise
    // only an alpha other than 255 is written, clamped first: 102 becomes 0.4 and reads back as
    // 102.
    if (EqualsNoCase(m_strAnimationType, L"Fade In"))
        hr = writer->WriteFloatAttribute("opacity", 5.0f / 255.0f);
    else if (!EqualsNoCase(m_strAnimationType, L"Fade Out") && m_alpha != 255)
        hr = writer->WriteFloatAttribute("opacity", float(std::min<LONG>(255, std::max<LONG>(0, m_alpha))) / 255.0f);

    // Zero is left out because the loader takes a missing attribute as zero.
    if (m_lockFlags != 0)
        hr = writer->WriteLongAttribute("locked", m_lockFlags);
    if (m_bCloner)
        hr = writer->WriteTextAttribute("cloner", "1");
    if (!m_strExternalData.IsEmpty())
        writer->WriteTextAttributeW("ExternalData", m_strExternalData.GetString());
    // Both sound attributes are withheld from the two legacy modes together, so a launch value
    // never appears without its token.
    if (!m_strSoundToken.IsEmpty() && mode != XSAVE_LEGACY_9 && mode != XSAVE_LEGACY_8) {
        writer->WriteTextAttributeW("soundtoken", m_strSoundToken.GetString());
        hr = writer->WriteLongAttribute("soundlaunch", LONG(m_soundLaunch));
    }

    // The table holds references to the members, so it costs no string copies but is valid only
    // during this call. LoadFromXML has a table with the same names, and an entry added to one is
    // needed in the other to survive a save and load.
    const struct {
        const char* name;
        const CAtlString& value;
    } texts[] = {{"onclick", m_strOnClick},
                 {"onmouseup", m_strOnMouseUp},
                 {"onmousemove", m_strOnMouseMove},
                 {"onmousedown", m_strOnMouseDown},
                 {"animationType", m_strAnimationType},
                 {"animationPath", m_strAnimationPath}};
    for (const auto& text : texts) {
        if (!text.value.IsEmpty())
            writer->WriteTextAttributeW(text.name, text.value.GetString());
    }

    if (m_animationSpeed >= 0)
        hr = writer->WriteLongAttribute("animationSpeed", m_animationSpeed);
    if (m_animationOptions >= 0)
        hr = writer->WriteLongAttribute("animationOptions", m_animationOptions);
    if (m_animationOccurs >= 0)
        hr = writer->WriteLongAttribute("animationOccurs", m_animationOccurs);
    if (m_animationRepeats != 0)
        hr = writer->WriteLongAttribute("animationRepeats", m_animationRepeats);
    // The unset marker is tested separately for each axis. A set position is written as a whole
    // number, so 12.7 is stored as 12.
    if (m_fAnimationOriginalX != ANNOTATION_UNSET_POSITION)
        hr = writer->WriteLongAttribute("animationOriginalPositionX", LONG(m_fAnimationOriginalX));
    if (m_fAnimationOriginalY != ANNOTATION_UNSET_POSITION)
        hr = writer->WriteLongAttribute("animationOriginalPositionY", LONG(m_fAnimationOriginalY));

    if (!m_strGUID.IsEmpty())
        writer->WriteTextAttributeW("xml:id", m_strGUID.GetString());
    if (m_downloadTag != -1)
        hr = writer->WriteLongAttribute("downloadtag", m_downloadTag);
    hr = writer->WriteBOOLAttribute("visible", m_bVisible);

    // A missing disguise is written as type -1, which the loader skips because it builds a
    // disguise only for types of zero or more. The colour has meaning only with a disguise, so it
    // is written only then.
    if (CanDisguise()) {
        hr = writer->WriteBOOLAttribute("disguised", m_bDisguised);
        hr = writer->WriteLongAttribute("disguisetype", m_pDisguise ? LONG(m_pDisguise->GetDisguiseType()) : -1);
        if (m_pDisguise)
            hr = writer->WriteColorAttribute("disguisecol", ColorRefFromColor(m_pDisguise->GetColor()));
    }
    return hr;
}

// The mirror is a scale by -1 followed in the text by a translation, and SVG applies the rightmost
// step first. With centre (100,50), rotation 30 and a horizontal flip the text is
// "rotate(30.00,100.00,50.00)scale(-1,1)translate(-200,0)": x moves to x-200, is negated to 200-x,
// and so mirrors about 100.
CAtlStringA CAnnotationBase::FormatTransform()
{
    PointF centre = GetCenterPoint();
    CAtlStringA text;
    text.Format("rotate(%.2f,%.2f,%.2f)", double(m_fRotation), double(centre.X), double(centre.Y));
    if (m_bFlipHorizontal || m_bFlipVertical) {
        // The centre is truncated before it is doubled, so 100.7 gives -200 and not -201.
        int tx = m_bFlipHorizontal ? int(centre.X) * -2 : 0;
        int ty = m_bFlipVertical ? int(centre.Y) * -2 : 0;
        text.AppendFormat("scale(%i,%i)translate(%i,%i)", m_bFlipHorizontal ? -1 : 1, m_bFlipVertical ? -1 : 1,
                          tx, ty);
    }
    return text;
}

// Replaces the object by an "image" element: the drawing is saved to a temporary PNG, embedded as
// base64, and placed at the repaint rectangle. None of the object's own attributes are written.
HRESULT CAnnotationBase::SaveLegacyAnnotation(IORVELXMLWriter* writer)
{
    if (writer == nullptr)
        return E_INVALIDARG;

    // The object as drawn, mirror included, on a picture of its repaint
    // rectangle, made as every picture of an object is.
    CRect area = get_RedrawRect(false, 1.0f);
    boost::shared_ptr<SDImage> picture = CAnnotationManipulator::CreateImageForAnnotation(this, 0, 0, true);
    // Nothing has been written yet at this point or at the save below, so these early failures
    // leave no half-open element in the output.
    if (!picture)
        return E_FAIL;
    COrvelFilePath png = COrvelFilePath::CreateTempFileName(CAtlString(L".png"));
    if (FAILED(picture->Save(png.GetFilePathString(), &CLSID_ImagePNG))) {
        CFileManipulator::DeleteFile(png);
        return E_FAIL;
    }

    WriteResult hr;
    hr = writer->startElement("image");
    // The prefix must be declared on the element because the picture data is attached below as
    // xlink:href.
    hr = writer->WriteTextAttribute("xmlns:xlink", "http://www.w3.org/1999/xlink");
    hr = writer->WriteFloatAttribute("x", float(area.left));
    hr = writer->WriteFloatAttribute("y", float(area.top));
    hr = writer->WriteFloatAttribute("width", float(area.right - area.left));
    hr = writer->WriteFloatAttribute("height", float(area.bottom - area.top));
    hr = AddBase64hrefToElement(png.GetFilePathString(), "xlink:href", writer);
    hr = writer->endElement("image");

    // The temporary file belongs to this method. It can go now because AddBase64hrefToElement has
    // already read it into memory and handed the bytes to the writer; the failed-save path removes
    // it too.
    CFileManipulator::DeleteFile(png);
    return hr;
}

// Places a 14.5 unit square at the left of the adjusted bounding rectangle, its top 15 units above
// the bottom edge. An adjusted rectangle at (10,20) sized 100 by 50 gives a box at (10,55). The
// start and end tags both take their geometry from here so that they agree.
void CAnnotationBase::LinkTagGeometry(RectF& box, bool& iconMode)
{
    RectF r = m_boundingRect;
    AdjustBoundingRectToSelectionRect(r, 1.0f);
    box = RectF(r.X, r.Y + r.Height - 15.0f, 14.5f, 14.5f);
    iconMode = m_linkLaunch != 1;
}

// Call before the object's element is written, with WriteEndLinkTagIfNeeded after it. Both test
// the same mode and link, so neither may change between the two calls or the wrapper would lose
// its other half.
HRESULT CAnnotationBase::WriteStartLinkTagIfNeeded(long mode, IORVELXMLWriter* writer, long page)
{
    // Having no wrapper to write counts as success, so callers can call this for every object
    // without checking for a link.
    if (mode != XSAVE_SVGEXPORT || m_strLink.IsEmpty())
        return S_OK;
    RectF box;
    bool iconMode = true;
    LinkTagGeometry(box, iconMode);
    return CXMLAnnotationHelper::CreateAnnotationLinkTagStart(writer, m_strLink.GetString(), box.X, box.Y,
                                                              box.Width, box.Height, iconMode,
                                                              pAnnotationResource_G, page);
}

HRESULT CAnnotationBase::WriteEndLinkTagIfNeeded(long mode, IORVELXMLWriter* writer, long page)
{
    if (mode != XSAVE_SVGEXPORT || m_strLink.IsEmpty())
        return S_OK;
    RectF box;
    bool iconMode = true;
    LinkTagGeometry(box, iconMode);
    return CXMLAnnotationHelper::CreateAnnotationLinkTagEnd(writer, m_strLink.GetString(), box.X, box.Y,
                                                            box.Width, box.Height, iconMode,
                                                            pAnnotationResource_G, page);
}

// ---------------------------------------------------------------------------
// Reading

HRESULT CAnnotationBase::LoadFromXML(TiXmlElement* element)
{
    // These variables are reused from attribute to attribute, which is why a value is copied to
    // its member only after its own read has succeeded. Members guarded that way keep their
    // earlier value when the attribute is absent.
    CAtlStringA narrow;
    CAtlString text;
    LONG number = 0;
    float real = 0.0f;

    if (SUCCEEDED(CXMLElementReader::GetTextAttributeFromNode(element, "snaptohint", narrow)))
        m_strSnapHint = narrow;
    if (SUCCEEDED(CXMLAnnotationHelper::GetTextAttributeW(element, "comment", text)))
        m_strComment = text;
    if (SUCCEEDED(CXMLAnnotationHelper::GetTextAttributeW(element, "metadatatoken", text)))
        m_strMetadataToken = text;

    // SetShortcutValue runs whether or not the attribute was found, and before the launch type is
    // applied.
    CAtlString link;
    CXMLAnnotationHelper::GetTextAttributeW(element, "shortcut", link);
    SetShortcutValue(link);
    if (SUCCEEDED(CXMLElementReader::GetLongAttributeFromNode(element, "shortcutArea", &number)))
        SetLinkLaunchTypeValue(number);

    if (SUCCEEDED(CXMLAnnotationHelper::GetTextAttributeW(element, "ExternalData", text)))
        m_strExternalData = text;

    // The second name is a fallback: stroke-opacity is read only when opacity could not be.
    if (SUCCEEDED(CXMLElementReader::GetFloatAttributeFromNode(element, "opacity", &real)) ||
        SUCCEEDED(CXMLElementReader::GetFloatAttributeFromNode(element, "stroke-opacity", &real)))
        m_alpha = AlphaFromOpacity(real);

    LONG locked = 0;
    if (FAILED(CXMLElementReader::GetLongAttributeFromNode(element, "locked", &locked)))
        locked = 0;
    // A stored 1 is widened to 30, and other values pass through unchanged.
    m_lockFlags = locked == 1 ? 30 : locked;

    LONG cloner = 0;
    m_bCloner = SUCCEEDED(CXMLElementReader::GetLongAttributeFromNode(element, "cloner", &cloner)) && cloner != 0;

    CAtlStringA name;
    HRESULT hr = CXMLElementReader::GetNodeName(element, name);
    // An element whose name cannot be read ends the load here, with the members above already
    // changed.
    if (FAILED(hr))
        return hr;

    // Angle and flips start as no rotation and no mirror. The flips are stored before put_Rotation
    // is called, so they are already current when it runs.
    if (name.CompareNoCase("text") != 0) {
        float angle = 0.0f;
        bool flipH = false;
        bool flipV = false;
        CXMLAnnotationHelper::GetTransformAttributeFromNode(element, "transform", &angle, &flipH, &flipV);
        m_bFlipHorizontal = flipH;
        m_bFlipVertical = flipV;
        put_Rotation(angle, nullptr);
    }

    // For "(10.5,20.0)" the marks are found at 0, 5 and 10, giving "10.5" and "20.0". Each search
    // starts from the previous mark, so they must come in order; text lacking one of them leaves
    // the rotation point as it was.
    if (SUCCEEDED(CXMLElementReader::GetTextAttributeFromNode(element, "RotationPoint", narrow))) {
        int open = narrow.Find('(');
        if (open >= 0) {
            int comma = narrow.Find(',', open);
            int close = comma >= 0 ? narrow.Find(')', comma) : -1;
            if (comma >= 0 && close >= 0) {
                CAtlStringA x = narrow.Mid(open + 1, comma - open - 1);
                CAtlStringA y = narrow.Mid(comma + 1, close - comma - 1);
                PutAnnotationRotationPoint(PointF(FiniteFloatFromText(x.GetString()),
                                                  FiniteFloatFromText(y.GetString())));
            }
        }
    }

    if (SUCCEEDED(CXMLAnnotationHelper::GetTextAttributeW(element, "soundtoken", text)))
        m_strSoundToken = text;
    if (SUCCEEDED(CXMLElementReader::GetLongAttributeFromNode(element, "soundlaunch", &number)))
        m_soundLaunch = DWORD(number);

    const struct {
        const char* name;
        CAtlString& field;
    } texts[] = {{"onclick", m_strOnClick},
                 {"onmouseup", m_strOnMouseUp},
                 {"onmousemove", m_strOnMouseMove},
                 {"onmousedown", m_strOnMouseDown},
                 {"animationType", m_strAnimationType},
                 {"animationPath", m_strAnimationPath}};
    for (const auto& entry : texts) {
        if (SUCCEEDED(CXMLAnnotationHelper::GetTextAttributeW(element, entry.name, text)))
            entry.field = text;
    }
    CXMLElementReader::GetLongAttributeFromNode(element, "animationSpeed", &m_animationSpeed);
    CXMLElementReader::GetLongAttributeFromNode(element, "animationOptions", &m_animationOptions);
    CXMLElementReader::GetLongAttributeFromNode(element, "animationOccurs", &m_animationOccurs);
    CXMLElementReader::GetLongAttributeFromNode(element, "animationRepeats", &m_animationRepeats);

    // Must follow both the opacity and the animation type reads, since it replaces the alpha taken
    // from the file with the starting alpha of the fade.
    if (!m_strAnimationType.IsEmpty()) {
        if (EqualsNoCase(m_strAnimationType, L"Fade In"))
            m_alpha = 5;
        else if (EqualsNoCase(m_strAnimationType, L"Fade Out"))
            m_alpha = 255;
    }

    LONG originalX = 0;
    LONG originalY = 0;
    bool hasX = SUCCEEDED(CXMLElementReader::GetLongAttributeFromNode(element, "animationOriginalPositionX", &originalX));
    bool hasY = SUCCEEDED(CXMLElementReader::GetLongAttributeFromNode(element, "animationOriginalPositionY", &originalY));
    ANNOTATION_TYPE type = GetAnnotationType();
    // Both table types ignore a stored original position. For the others one coordinate is enough,
    // and the missing one counts as 0.
    if ((!hasX && !hasY) || type == ANNOTATION_GRAPHTABLE || type == ANNOTATION_TABLE) {
        m_fAnimationOriginalX = ANNOTATION_UNSET_POSITION;
        m_fAnimationOriginalY = ANNOTATION_UNSET_POSITION;
    } else {
        float x = hasX ? float(originalX) : 0.0f;
        float y = hasY ? float(originalY) : 0.0f;
        m_fAnimationOriginalX = x;
        m_fAnimationOriginalY = y;
        // Moves the object back to where its animation started without resizing it: origin (30,40)
        // with a 100 by 50 rectangle gives the corners (30,40) and (130,90).
        put_RawPosition(x, y, x + m_boundingRect.Width, y + m_boundingRect.Height, true);
    }

    if (SUCCEEDED(CXMLAnnotationHelper::GetTextAttributeW(element, "xml:id", text))) {
        // The loaded id is kept even when it is not adopted as the GUID, either for its form or
        // because the object needs a new one.
        m_strLoadedGUID = text;
        // Only an id of the object GUID form becomes the GUID: it names the
        // object's side file in the working folder.
        if (!m_bNewGuidNeeded && IsWellFormedGUID(m_strLoadedGUID))
            m_strGUID = m_strLoadedGUID;
    }

    CXMLElementReader::GetLongAttributeFromNode(element, "downloadtag", &m_downloadTag);
    bool flag = false;
    if (SUCCEEDED(CXMLElementReader::GetBOOLAttributeFromNode(element, "visible", &flag)))
        m_bVisible = flag;

    if (CanDisguise()) {
        LONG kind = -1;
        CXMLElementReader::GetLongAttributeFromNode(element, "disguisetype", &kind);
        // A negative or missing type leaves any present disguise alone. The factory's result is
        // handed to m_pDisguise, which owns it from then on, and it may be null, hence the test
        // before the colour is set.
        if (kind >= 0) {
            DWORD colour = 0;
            CXMLElementReader::GetColorAttributeFromNode(element, "disguisecol", &colour);
            CDisguiseFactory* factory = CDisguiseFactory::CreateDisguiseFactory();
            m_pDisguise.reset(factory->GetDisguise(static_cast<IDisguise::eDisguise>(kind)));
            if (m_pDisguise)
                m_pDisguise->SetColor(ColorFromColorRef(colour));
        }
        if (SUCCEEDED(CXMLElementReader::GetBOOLAttributeFromNode(element, "disguised", &flag)))
            m_bDisguised = flag;
    }

    // Comes last because the side file is found through the GUID settled above. Without a
    // temporary file manager the step is skipped, and an absent file is not an error.
    if (m_pTempFileManager != nullptr) {
        COrvelFilePath sideFile = GetCustomPropertiesFilePath(CAtlString());
        if (!sideFile.IsEmptyPath() && CSideFileScope::FileExists(sideFile))
            LoadCustomPropertiesFromFile(sideFile);
    }
    return S_OK;
}

// ---------------------------------------------------------------------------
// Base64 helpers

HRESULT AddBase64hrefToElement(const CAtlString& path, const char* name, IORVELXMLWriter* writer)
{
    if (writer == nullptr)
        return E_INVALIDARG;
    unsigned char* bytes = nullptr;
    unsigned long count = CFileManipulator::ReadFileIntoBuffer(COrvelFilePath(path), bytes);
    writer->WriteBase64Attribute(name, bytes, unsigned(count));
    // The reader allocates the buffer and leaves it to this function to free. It starts as null,
    // and deleting null does nothing.
    delete[] bytes;
    return S_OK;
}

// Null text gives false, and text shorter than the prefix simply fails to match, because the
// comparison stops at its terminator.
bool HasBase64Prefix(const char* text)
{
    return text != nullptr && std::strncmp(text, kBase64Prefix, kBase64PrefixLength) == 0;
}

HRESULT CreateTempFileFromBase64Bytes(const char* text, long length, COrvelFilePath* out,
                                      const CAtlString& extension)
{
    // The length check keeps the subtraction below from wrapping around as an unsigned number. A
    // length of exactly 13 passes and means an empty payload.
    if (!HasBase64Prefix(text) || length < kBase64PrefixLength)
        return E_INVALIDARG;
    if (out == nullptr)
        return E_POINTER;

    const char* payload = text + kBase64PrefixLength;
    unsigned payloadLength = unsigned(length - kBase64PrefixLength);

    CAtlString chosen(extension);
    if (chosen.IsEmpty()) {
        // Eight base64 characters decode to exactly these six bytes, enough to recognise the
        // format. "iVBORw0K" gives 89 50 4E 47 0D 0A, and since a PNG begins with one byte before
        // its letters, that comparison starts at the second byte. A payload under eight characters
        // leaves the zeros, matches nothing and is named .jpeg.
        unsigned char head[6] = {0, 0, 0, 0, 0, 0};
        unsigned decoded = 0;
        if (payloadLength >= 8)
            decode64(payload, 8, head, &decoded);
        if (std::memcmp(head + 1, "PNG", 3) == 0)
            chosen = L".png";
        else if (std::memcmp(head, "FWS", 3) == 0)
            chosen = L".swf";
        else if (std::memcmp(head, "FLV", 3) == 0)
            chosen = L".flv";
        else if (std::memcmp(head, "GIF", 3) == 0)
            chosen = L".gif";
        else
            chosen = L".jpeg";
    }
    *out = COrvelFilePath::CreateTempFileName(chosen);
    // The path is already in the caller's variable when decoding starts, so it is set even if this
    // fails. Removing the file is left to the caller.
    return decode64ToFile(*out, payload, payloadLength);
}
