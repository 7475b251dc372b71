// The file side of the converter: gathered files converted by the converter
// programs or offered for image reduction, loose files turned into gallery
// item folders, collections installed into the personal collection.
#include "ExternalDataConverter.h"

#include <algorithm>
#include <cstdlib>

#include "AnnProp.h"
#include "CompressImageCommand.h"
#include "DirectoryManipulator.h"
#include "ExtensionList.h"
#include "FileManipulator.h"
#include "GalleryItemFileHelper.h"
#include "IAnnotation4Base.h"
#include "IFileConverter.h"
#include "ITempFileManager.h"
#include "OrvelDrawImageHelper.h"
#include "SDImage.h"
#include "TempFileManager.h"
#include "TemplateInfo.h"
#include "TextSpans.h"
#include "TextSpansLinux.h"
#include "annotationhelper.h"
#include "calculatesizeofflashmovie.h"
#include "createorvelxmlwriter.h"
#include "UnixWinEmul.h"
#include "utf8utils.h"
#include "ziphelper.h"

namespace {

// GetFormatFromFile appends the type of the stored content to this, so a PNG file yields
// "application/x-orveltech-galleryitem;x-original-type=image/png".
const wchar_t kFormatPrefix[] = L"application/x-orveltech-galleryitem;x-original-type=";
// Written by ReconstructCompactGalleryItem into archives that lack metadata. It is a complete
// string, so nothing is appended to it.
const wchar_t kTemplateFormat[] =
    L"application/x-orveltech-galleryitem;x-original-type=image/xml+svg;x-orveltech-folioset-page=template";
// One U+FEFF character rather than an empty string: the title handed to WriteMetadataXml has
// length 1 but shows no visible text.
const wchar_t kUntitled[] = L"\xFEFF";
const PROPERTYID kSoundFile = 12;
// Passed as both the width and the height limit when a thumbnail is made.
const int kPreviewSide = 128;

// GetFormatFromFile returns one of these and ConvertToOrvelGalleryFile switches on it, so a new
// kind needs a branch in both. KindImage files are stored as they are, while KindConvertedImage
// and KindMetafile are re-encoded as PNG.
enum FormatKind : unsigned {
    KindImage = 0,
    KindConvertedImage = 1,
    KindMetafile = 2,
    KindSound = 3,
    KindVideo = 4,
    KindFlash = 5,
    KindWebShortcut = 6,
    KindOtherFile = 7
};

// Takes its argument by value, so the caller's string keeps its case. The extension literals in
// this file are lower case and operator== on CAtlString is case-sensitive, which is why extensions
// pass through here before they are compared.
CAtlString Lower(CAtlString text)
{
    text.MakeLower();
    return text;
}

// What each extension is converted to; empty when none.
CAtlString ConversionTarget(const CAtlString& extension)
{
    // Expects a lower-case extension with its dot. The video and sound lists here are repeated in
    // IsVideoExtension and IsSoundExtension; an extension added here alone would reach the
    // converter without the capability check in ConvertOneFile.
    if (IsOneOfExtensions(extension, {L".asf", L".avi", L".mov", L".mp4", L".mpeg", L".mpg", L".wmv"}))
        return L".flv";
    if (IsOneOfExtensions(extension, {L".aif", L".aiff", L".wav", L".wma"}))
        return L".mp3";
    if (IsOneOfExtensions(extension, {L".qvi", L".qvt"}))
        return L".galleryitem";
    if (extension == L".qvc")
        return L".gallery";
    if (IsOneOfExtensions(extension, {L".flp", L".fsk", L".qvk"}))
        return L".folioset";
    // Files such as .png, .mp3 or .flv end up here, and NeedsConversion reads the empty string as
    // "leave it alone".
    return CAtlString();
}

bool IsSoundExtension(const CAtlString& extension)
{
    return IsOneOfExtensions(extension, {L".aif", L".aiff", L".wav", L".wma"});
}

bool IsVideoExtension(const CAtlString& extension)
{
    return IsOneOfExtensions(extension, {L".asf", L".avi", L".mov", L".mp4", L".mpeg", L".mpg", L".wmv"});
}

// The result code of the creation call is not passed on; a null pointer is the failure signal, and
// WritePage tests for it.
CComPtr<IORVELXMLWriter> FileWriter(const COrvelFilePath& path)
{
    CComPtr<IORVELXMLWriter> writer;
    IORVELXMLWriter::CreateORVELXMLWriter(&writer, path);
    return writer;
}

HRESULT WriteLong(IORVELXMLWriter* writer, const char* name, long value)
{
    return writer->WriteLongAttribute(name, LONG(value));
}

// A page file whose every step reached the disk.
template <class Content>
HRESULT WritePage(const COrvelFilePath& page, Content content)
{
    CComPtr<IORVELXMLWriter> writer = FileWriter(page);
    if (!writer)
        return E_FAIL;
    writer->OutputXMLHeader();
    const HRESULT written = content(writer.p);
    // Close runs even when the content failed, so the writer is finished on both paths. The
    // content's error takes precedence over the one from Close because it came first.
    const HRESULT closed = writer->Close();
    return FAILED(written) ? written : closed;
}

bool MoveOrCopy(const COrvelFilePath& source, const COrvelFilePath& target, bool copy)
{
    // Success needs the target to be present afterwards as well as a true result, so callers may
    // open the target straight away. After a move the source path must no longer be read.
    if (copy)
        return CFileManipulator::CopyFileTo(source, target, false) && target.FileExists();
    return CFileManipulator::MoveFileTo(source, target) && target.FileExists();
}

// A subfolder of the item folder, made before anything goes into it.
COrvelDirectoryPath SubFolder(const COrvelDirectoryPath& folder, std::initializer_list<const wchar_t*> names)
{
    COrvelDirectoryPath sub = folder;
    // The names are nested, not siblings: {"flash", "flash1"} gives folder/flash/flash1.
    for (const wchar_t* name : names)
        sub.AddDirectoryToPath(name);
    CDirectoryManipulator::CreateDirectory(sub);
    return sub;
}

CAtlStringA Utf8(const CAtlString& text)
{
    return MakeUTF8StringFromUnicodeString(text);
}

} // namespace

// --- Page writers --------------------------------------------------------------------------

HRESULT WriteImageSvgAndThumbnail(const boost::shared_ptr<SDImage>& picture, CAtlStringA href,
                                  const COrvelFilePath& preview, const COrvelFilePath& page, const CAtlString& sound)
{
    // Rejects a null or zero-sized picture before anything is written, so callers can pass the
    // result of a load without checking it first.
    if (!picture || picture->GetWidth() == 0 || picture->GetHeight() == 0)
        return E_FAIL;
    // The thumbnail comes before the page, so a picture that cannot be shrunk leaves no page file
    // behind.
    if (!OrvelDrawImageHelper::ShrinkToFile(picture, preview, kPreviewSide, kPreviewSide))
        return E_FAIL;
    const long width = long(picture->GetWidth());
    const long height = long(picture->GetHeight());
    return WritePage(page, [&](IORVELXMLWriter* w) {
        w->startElement("svg");
        WriteLong(w, "width", width);
        WriteLong(w, "height", height);
        w->startElement("image");
        // With a sound path the image element also carries the sound reference and a launch flag
        // of 1. Plain pictures pass an empty string and get neither attribute.
        if (!sound.IsEmpty()) {
            w->WriteTextAttribute("soundtoken", Utf8(sound).GetString());
            WriteLong(w, "soundlaunch", 1);
        }
        WriteLong(w, "x", 0);
        WriteLong(w, "y", 0);
        WriteLong(w, "width", width);
        WriteLong(w, "height", height);
        // The reference is relative to the item folder, such as "images/cat.png", because the page
        // is zipped together with that folder and read from elsewhere.
        w->WriteTextAttribute("xlink:href", href.GetString());
        w->endElement("image");
        return w->endElement("svg");
    });
}

HRESULT WriteFlashSVGAndThumbnail(CSize size, const CAtlStringA& href, const COrvelFilePath& /*preview*/,
                                  const COrvelFilePath& page)
{
    return WritePage(page, [&](IORVELXMLWriter* w) {
        w->startElement("svg");
        // The movie's size is used twice, for the page and for the flash element at 0,0, so the
        // movie fills the page exactly.
        WriteLong(w, "width", size.cx);
        WriteLong(w, "height", size.cy);
        w->startElement("flash");
        WriteLong(w, "x", 0);
        WriteLong(w, "y", 0);
        WriteLong(w, "width", size.cx);
        WriteLong(w, "height", size.cy);
        w->WriteTextAttribute("xlink:href", href.GetString());
        w->endElement("flash");
        return w->endElement("svg");
    });
}

HRESULT WriteAnnotationSvgAndThumbnail(IAnnotation4Base* object, const COrvelFilePath& preview,
                                       const COrvelFilePath& page)
{
    if (!object)
        return E_FAIL;
    if (FAILED(CAnnotationManipulator::CreateAnnotationThumbnail(object, preview, kPreviewSide, kPreviewSide)))
        return E_FAIL;
    float left = 0, top = 0, right = 0, bottom = 0;
    object->get_RawPosition(&left, &top, &right, &bottom);
    return WritePage(page, [&](IORVELXMLWriter* w) {
        w->startElement("svg");
        // The page takes the size of the object's bounding box, and the casts cut off fractions:
        // left 10.5 and right 110.25 give a width of 99.
        WriteLong(w, "width", long(right - left));
        WriteLong(w, "height", long(bottom - top));
        // The object writes its own element inside svg. Its result is held while the svg element
        // is closed and then returned, so a failed save reaches the caller through WritePage.
        const HRESULT saved = object->SaveToXML(XSAVE(0), w, 0);
        w->endElement("svg");
        return saved;
    });
}

namespace {

HRESULT WriteVideoSvg(CSize size, const CAtlStringA& href, const COrvelFilePath& page)
{
    // Each side has its own minimum, so the page stays usable when the movie reports little or no
    // size: 0 x 0 becomes 100 x 75, and 320 x 40 becomes 320 x 75.
    const long width = std::max(long(size.cx), 100L);
    const long height = std::max(long(size.cy), 75L);
    return WritePage(page, [&](IORVELXMLWriter* w) {
        w->startElement("svg");
        WriteLong(w, "width", width);
        WriteLong(w, "height", height);
        w->startElement("video");
        WriteLong(w, "x", 0);
        WriteLong(w, "y", 0);
        WriteLong(w, "width", width);
        WriteLong(w, "height", height);
        // The type can be fixed because GetFormatFromFile returns KindVideo for .flv alone.
        w->WriteTextAttribute("type", "video/x-flv");
        w->WriteTextAttribute("xlink:href", href.GetString());
        w->endElement("video");
        return w->endElement("svg");
    });
}

} // namespace

bool NeedsConversion(const CAtlString& extension)
{
    // Does not change case itself; callers lower the extension first, since ".QVC" would not equal
    // ".qvc".
    return !ConversionTarget(extension).IsEmpty();
}

// --- Formats and capabilities -------------------------------------------------------------------

unsigned CExternalDataConverter::GetFormatFromFile(const COrvelFilePath& file, CAtlString& format)
{
    // The extension decides the kind; the content is opened here just for .gif, to count frames.
    // The format string and the returned kind must agree with what ConvertToOrvelGalleryFile
    // stores.
    const CAtlString extension = Lower(file.GetFileExtension());
    format.Empty();
    const CAtlString prefix(kFormatPrefix);
    if (IsOneOfExtensions(extension, {L".jpg", L".jpeg"})) {
        format = prefix + L"image/jpeg";
        return KindImage;
    }
    if (extension == L".png") {
        format = prefix + L"image/png";
        return KindImage;
    }
    if (IsOneOfExtensions(extension, {L".wmf", L".emf"})) {
        // The format names PNG although the source is a metafile, because the item will hold the
        // PNG made from it. The same goes for the bitmap types below.
        format = prefix + L"image/png";
        return KindMetafile;
    }
    if (IsOneOfExtensions(extension, {L".tiff", L".tif", L".bmp", L".dib", L".ppm", L".xbm", L".xpm"})) {
        format = prefix + L"image/png";
        return KindConvertedImage;
    }
    if (extension == L".gif") {
        format = prefix + L"image/gif";
        _GUID dimension;
        // A GIF with more than one frame is marked as animated. The kind stays KindImage either
        // way, so the file is stored without re-encoding and keeps its frames.
        if (OrvelDrawImageHelper::GetNumberOfFrames(SDImage::FromFile(file.GetFilePathString()), &dimension) > 1)
            format += L";x-orveltech-folioset-animation=yes";
        return KindImage;
    }
    if (extension == L".swf") {
        format = prefix + L"application/x-shockwave-flash";
        return KindFlash;
    }
    if (extension == L".flv") {
        format = prefix + L"flv-application/octet-stream";
        return KindVideo;
    }
    if (extension == L".mp3") {
        format = prefix + L"audio/mp3;x-orveltech-folioset-sound=yes";
        return KindSound;
    }
    if (file.IsURLShortCut()) {
        format = prefix + L"image/xml+svg;x-orveltech-folioset-link=web";
        return KindWebShortcut;
    }
    // The fallback for any extension not matched above, including none at all: the file becomes an
    // attachment with a link to it.
    format = prefix + L"image/xml+svg;x-orveltech-folioset-link=shortcut";
    return KindOtherFile;
}

bool CExternalDataConverter::IsVideoConvertible(const CAtlString& extension) const
{
    const CAtlString e = Lower(extension);
    // Stays -1 for an extension that is not listed, which the last line turns into false before a
    // shift by a negative count could happen.
    int bit = -1;
    if (e == L".asf")
        bit = 22;
    else if (e == L".avi")
        bit = 23;
    else if (e == L".mov")
        bit = 24;
    else if (e == L".mp4")
        bit = 25;
    else if (e == L".mpeg" || e == L".mpg")
        bit = 26;
    else if (e == L".wmv")
        bit = 27;
    // One bit per type in the mask: .mp4 is bit 25, so it counts as convertible when
    // m_videoCapabilities contains 0x2000000. The extensions .mpeg and .mpg share bit 26.
    return bit >= 0 && (m_videoCapabilities & (1ul << bit)) != 0;
}

bool CExternalDataConverter::IsSoundConvertible(const CAtlString& extension) const
{
    const CAtlString e = Lower(extension);
    int bit = -1;
    if (e == L".aif" || e == L".aiff")
        bit = 16;
    else if (e == L".wav")
        bit = 17;
    else if (e == L".wma")
        bit = 18;
    // Works like the video test but on its own mask: .aif and .aiff share bit 16 (0x10000), .wav
    // is bit 17 and .wma bit 18.
    return bit >= 0 && (m_soundCapabilities & (1ul << bit)) != 0;
}

bool CExternalDataConverter::NeedToConvertFiles()
{
    // Stops at the first file that has a conversion target. It does not ask whether a converter
    // can handle it; ConvertOneFile checks that later.
    for (size_t i = 0; i < m_files.GetCount(); ++i)
        if (NeedsConversion(Lower(m_files[i].GetFileExtension())))
            return true;
    return false;
}

bool CExternalDataConverter::is3DFileHandled(const COrvelFilePath& file)
{
    return CFileManipulator::Is3DFileExtension(file.GetFileExtension());
}

// --- One file into an item folder -------------------------------------------------------------

HRESULT CExternalDataConverter::ConvertToOrvelGalleryFile(const COrvelDirectoryPath& folder,
                                                          const COrvelFilePath& source, const COrvelFilePath& target,
                                                          bool copy)
{
    CDirectoryManipulator::CreateDirectory(folder);
    // The folder is emptied because it is zipped whole at the end and GetGalleryFiles passes the
    // same one for file after file. Leftovers from the previous item would otherwise end up in
    // this one. Neither the source nor anything else worth keeping may lie inside it.
    CDirectoryManipulator::RemoveAllFilesAndSubDirectories(folder);
    const COrvelFilePath page = folder.CreateFilePath(L"page0.svg");
    const COrvelFilePath preview = folder.CreateFilePath(L"preview.png");
    COrvelFilePathArray pages, images, sounds, flashFiles, videos, none;
    CStringList attachments, descriptions, noStrings;
    pages.Add(page);

    CAtlString format;
    const unsigned kind = GetFormatFromFile(source, format);
    const CAtlString base = source.GetBaseFileName();
    // Starts as a failure, so a branch that breaks out before it has written its page is treated
    // as failed after the switch.
    HRESULT made = E_FAIL;
    switch (kind) {
    case KindImage:
    case KindConvertedImage:
    case KindMetafile: {
        const COrvelDirectoryPath sub = SubFolder(folder, {L"images"});
        // True when the file goes in as it is, under its own extension. Otherwise the placed file
        // is a new PNG: photo.bmp is stored with the extension .png.
        const bool kept = kind == KindImage;
        const COrvelFilePath placed =
            sub.CreateTempFileNameInDirectory(base, kept ? source.GetFileExtension() : CAtlString(L".png"));
        bool ok = false;
        if (kept) {
            ok = MoveOrCopy(source, placed, copy);
        } else {
            // The source stays where it is; the item holds its PNG.
            const boost::shared_ptr<SDImage> loaded = SDImage::FromFile(source.GetFilePathString());
            ok = loaded && loaded->GetWidth() > 0 &&
                 SUCCEEDED(OrvelDrawImageHelper::OrvelDrawImageSave(loaded, placed.GetFilePathString(),
                                                                    L"image/png")) &&
                 placed.FileExists();
        }
        if (!ok)
            break;
        images.Add(placed);
        // Reads the placed file rather than the source, which a move has already taken away. The
        // page size therefore matches the picture the item really holds.
        made = WriteImageSvgAndThumbnail(SDImage::FromFile(placed.GetFilePathString()),
                                         "images/" + Utf8(placed.GetFileName()), preview, page, CAtlString());
        break;
    }
    case KindSound: {
        const COrvelDirectoryPath sub = SubFolder(folder, {L"sounds"});
        const COrvelFilePath placed = sub.CreateTempFileNameInDirectory(base, L".mp3");
        if (!MoveOrCopy(source, placed, copy))
            break;
        sounds.Add(placed);
        // This relative path is what the page stores to find its sound, so it must name the
        // subfolder and the file name chosen above.
        const CAtlString reference = L"sounds/" + placed.GetFileName();
        // A sound has nothing to show by itself. If a sound image is set, it becomes the page's
        // picture and carries the sound; otherwise a text object with the file name takes that
        // role.
        if (m_soundImage) {
            const COrvelDirectoryPath imageFolder = SubFolder(folder, {L"images"});
            const COrvelFilePath picture = imageFolder.CreateTempFileNameInDirectory(L"soundimage", L".png");
            if (FAILED(OrvelDrawImageHelper::OrvelDrawImageSave(m_soundImage, picture.GetFilePathString(),
                                                                L"image/png")) ||
                !picture.FileExists())
                break;
            images.Add(picture);
            made = WriteImageSvgAndThumbnail(m_soundImage, "images/" + Utf8(picture.GetFileName()), preview, page,
                                             reference);
        } else {
            const CFontInfo font(CAtlString(L"Times New Roman"), 0, 20.0f, false, false, false, 0);
            CComPtr<IAnnotation4Base> text =
                CTextHelper::CreateTextAnnotation(source.GetFileName(), &font, nullptr, 800, 400, true);
            // The text object carries the sound as a property and writes it out when it is saved,
            // so the property must be set before the page is written.
            if (!text || FAILED(text->PutProperty(CStringProp(kSoundFile, reference))))
                break;
            made = WriteAnnotationSvgAndThumbnail(text, preview, page);
        }
        break;
    }
    case KindVideo: {
        const COrvelDirectoryPath sub = SubFolder(folder, {L"videos"});
        const COrvelFilePath placed = sub.CreateTempFileNameInDirectory(base, source.GetFileExtension());
        if (!MoveOrCopy(source, placed, copy))
            break;
        videos.Add(placed);
        // The size is measured on the placed file because the source may have been moved there.
        made = WriteVideoSvg(CalculateSizeOfFlashMovie(placed), "videos/" + Utf8(placed.GetFileName()), page);
        break;
    }
    case KindFlash: {
        // Flash sits two folders deep, and the reference written below has to repeat both names,
        // as in "flash/flash1/intro.swf".
        const COrvelDirectoryPath sub = SubFolder(folder, {L"flash", L"flash1"});
        const COrvelFilePath placed = sub.CreateTempFileNameInDirectory(base, L".swf");
        if (!MoveOrCopy(source, placed, copy))
            break;
        flashFiles.Add(placed);
        made = WriteFlashSVGAndThumbnail(CalculateSizeOfFlashMovie(placed),
                                         "flash/flash1/" + Utf8(placed.GetFileName()), preview, page);
        break;
    }
    case KindWebShortcut:
    case KindOtherFile: {
        CAtlString link;
        if (kind == KindWebShortcut) {
            // A web shortcut stores just its address and no copy of the file. Without an address
            // there is nothing to link to, so the item fails.
            link = CFileManipulator::ResolveURLShortcut(source);
            if (link.IsEmpty())
                break;
        } else {
            const COrvelDirectoryPath sub = SubFolder(folder, {L"attachments"});
            // The original name is kept here instead of a generated one, because the link, the
            // manifest entry and the description are all built from it. The folder was emptied at
            // the start, so no earlier attachment can hold that name.
            const COrvelFilePath placed = sub.CreateFilePath(source.GetFileName());
            if (!MoveOrCopy(source, placed, copy))
                break;
            link = L"file://attachments/" + source.GetFileName();
            attachments.Add(L"attachments/" + source.GetFileName());
            descriptions.Add(source.GetFileName());
        }
        CComPtr<IAnnotation4Base> text;
        if (FAILED(CAnnotationManipulator::CreateTextAnnotationForLink(link, base, m_manager.get(), &text, 20)) ||
            !text)
            break;
        // Both links and attachments are shown as a text object, so they share the page writer
        // used for sounds without a picture.
        made = WriteAnnotationSvgAndThumbnail(text, preview, page);
        break;
    }
    default:
        // The existing kinds each have a case above; a value added to FormatKind without one would
        // arrive here and leave before an archive is written.
        return E_NOTIMPL;
    }
    if (FAILED(made)) {
        ATLTRACE("A gallery item could not be made from a file.\n");
        return E_FAIL;
    }

    const CStringToStringMap noMap;
    const CFilePathArrayList noGroups;
    // The order matters: the manifest and the metadata must be in the folder before it is zipped.
    // The || chain stops at the first failure, so an incomplete folder is never zipped, and the
    // target is deleted so that no partial archive remains.
    if (!CGalleryItemFileHelper::WriteManifestXml(folder.CreateFilePath(L"imsmanifest.xml"), pages, images, sounds,
                                                  attachments, descriptions, flashFiles, videos, none, none, none,
                                                  none, noMap, noMap, noStrings, noStrings, noGroups) ||
        FAILED(CGalleryItemFileHelper::WriteMetadataXml(folder.CreateFilePath(L"metadata.xml"), format,
                                                        CAtlString(kUntitled))) ||
        !CZipHelper::ZipFolderToFile(folder, target)) {
        CFileManipulator::DeleteFile(target);
        return E_FAIL;
    }
    // A copied source is the caller's; a moved one (or one left in place
    // by a conversion) is consumed.
    if (!copy && source.FileExists())
        CFileManipulator::DeleteFile(source);
    return S_OK;
}

// --- Gallery-item files of everything held -------------------------------------------------------

HRESULT CExternalDataConverter::GetGalleryFiles(COrvelFilePathArray& out)
{
    // Describes the current call alone, so earlier entries are dropped. The out array is not
    // cleared; new paths are appended to it.
    m_filesWithoutItem.RemoveAll();
    bool lost = false;
    // Held objects come first, then pending pages, then files, and out keeps that order. An object
    // or page that cannot be saved is skipped and remembered in lost, while the rest go on.
    for (size_t i = 0; i < m_objects.GetCount(); ++i) {
        const COrvelFilePath path = m_workFolder.CreateTempFileNameInDirectory(L"clipboard", L".galleryitem");
        if (SUCCEEDED(CGalleryItemFileHelper::SaveAnnotationToGalleryItemFile(m_objects[i], path)) && path.FileExists())
            out.Add(path);
        else
            lost = true;
    }
    for (size_t i = 0; i < m_pendingPages.GetCount(); ++i) {
        const COrvelFilePath path = m_workFolder.CreateTempFileNameInDirectory(L"clipboard", L".galleryitem");
        if (m_pendingPages[i] && SUCCEEDED(m_pendingPages[i]->SavePageToGalleryItemFile(path, COrvelDirectoryPath())) &&
            path.FileExists())
            out.Add(path);
        else
            lost = true;
    }
    for (size_t i = 0; i < m_files.GetCount(); ++i) {
        const COrvelFilePath& file = m_files[i];
        const CAtlString extension = Lower(file.GetFileExtension());
        // These are already containers, so the path is handed on unchanged and no work file is
        // made.
        if (IsOneOfExtensions(extension, {L".galleryitem", L".gallery", L".folioset", L".qvi", L".qvc", L".qvk", L".qvt"})) {
            out.Add(file);
            continue;
        }
        // Media files end the whole run instead of being wrapped. This file and those after it go
        // to m_filesWithoutItem: with a.png, b.wav and c.jpg, out receives the item for a.png, and
        // b.wav and c.jpg are listed as without item. What is already in out stays there despite
        // the E_FAIL.
        if (IsOneOfExtensions(extension, {L".wmv", L".wav", L".mov", L".mpe", L".flv", L".mp3", L".au", L".avi", L".mpg",
                                L".mpeg", L".asf", L".mp4", L".aif", L".aiff"})) {
            for (size_t rest = i; rest < m_files.GetCount(); ++rest)
                m_filesWithoutItem.Add(m_files[rest]);
            return E_FAIL;
        }
        COrvelDirectoryPath folder = m_workFolder;
        folder.AddDirectoryToPath(L"ziptemp");
        CDirectoryManipulator::CreateDirectory(folder);
        const COrvelFilePath target = m_workFolder.CreateTempFileNameInDirectory(file.GetBaseFileName(), L".galleryitem");
        // Passing false for copy means the source is consumed: it is moved into the item, or
        // deleted once its converted form has been zipped.
        if (SUCCEEDED(ConvertToOrvelGalleryFile(folder, file, target, false))) {
            out.Add(target);
        } else {
            lost = true;
            m_filesWithoutItem.Add(file);
        }
    }
    // S_FALSE reports that at least one object, page or file has no item. SUCCEEDED is true for it
    // as well, so a caller that cares must compare with S_OK.
    return lost ? S_FALSE : S_OK;
}

// --- Converter programs --------------------------------------------------------------------------

HRESULT CExternalDataConverter::ConvertOneFile(size_t index, IFileConverter* converter, bool& supported, bool& failed)
{
    const COrvelFilePath file = m_files[index];
    const CAtlString extension = Lower(file.GetFileExtension());
    // Refuses before touching anything, so the file and its list entry stay as they were. The
    // capability masks cover video and sound only; other convertible types such as .qvc just need
    // a converter.
    if ((IsVideoExtension(extension) && !IsVideoConvertible(extension)) ||
        (IsSoundExtension(extension) && !IsSoundConvertible(extension)) || !converter) {
        supported = false;
        return E_FAIL;
    }
    const COrvelFilePath target =
        m_workFolder.CreateTempFileNameInDirectory(file.GetBaseFileName(), ConversionTarget(extension));
    const bool converted = converter->ConvertFile(file, target) && target.FileExists();
    // The input is deleted whether or not the conversion worked, so its old path may not stay in
    // m_files. Both branches below see to that, by replacing the entry or removing it.
    CFileManipulator::DeleteFile(file);
    if (converted) {
        m_files[index] = target;
        supported = true;
        return S_OK;
    }
    if (target.FileExists())
        CFileManipulator::DeleteFile(target);
    // Shortens the list, which the calling loop detects by comparing counts.
    m_files.RemoveAt(index);
    supported = true;
    failed = true;
    return S_FALSE;
}

HRESULT CExternalDataConverter::ConvertFilesThatNeedConversion(IFileConverter* converter)
{
    if (m_files.IsEmpty())
        return E_FAIL;
    HRESULT result = E_FAIL;
    bool supported = true;
    bool shown = false;
    // The index moves on only if the list kept its length. When the file at index 1 of three is
    // removed, the former index 2 slides into its place and is handled next; stepping on would
    // skip it.
    for (size_t i = 0; i < m_files.GetCount();) {
        bool failed = false;
        const size_t before = m_files.GetCount();
        if (!NeedsConversion(Lower(m_files[i].GetFileExtension()))) {
            // One file that needs no conversion, or one that converts, is enough for S_OK; later
            // failures do not take it back.
            result = S_OK;
        } else if (ConvertOneFile(i, converter, supported, failed) == S_OK) {
            result = S_OK;
        }
        // A file that could not be converted is not dropped silently: the
        // user hears of it as of media that cannot be converted at all.
        if ((!supported || failed) && !shown && converter) {
            // The shown flag limits the dialog to one appearance per call, however many files
            // fail.
            converter->ShowUnsupportedConversionDialog();
            shown = true;
        }
        if (m_files.GetCount() == before)
            ++i;
    }
    return result;
}

// --- Image reduction -------------------------------------------------------------------------------

// A gallery item that holds an optimisable picture is replaced in the list
// by a copy of that picture.
bool CExternalDataConverter::OfferGalleryItemPicture(size_t index, const CAnnotationArray& objects)
{
    // The unpacking functions used here belong to the concrete manager class, not to the interface
    // held in m_manager. With another implementation, or none, the cast gives null and the item is
    // not offered.
    CTempFileManager* manager = dynamic_cast<CTempFileManager*>(m_manager.get());
    if (!manager)
        return false;
    const COrvelFilePath item = m_files[index];
    CAnnotationArray scratch;
    manager->ProcessGalleryItemFile(item, scratch, true);
    // An item without objects, or one that is a collection, has no single picture to offer and
    // stays as it is.
    if (scratch.IsEmpty() || isCollectionGalleryItem(scratch))
        return false;
    const COrvelFilePath picture = OrvelCompressImage::CCompressImageCommand::GetManagedFilePath(scratch[0], manager);
    if (OrvelCompressImage::CCompressImageCommand::IsImageOptimizable(objects, picture)) {
        // The copy takes the item's name and the picture's extension: cat.galleryitem holding a
        // .PNG becomes cat.png in the work folder.
        const COrvelFilePath copy(m_workFolder.GetDirectoryPathString() + L"/" + item.GetBaseFileName() +
                                  Lower(picture.GetFileExtension()));
        if (copy.FileExists())
            CFileManipulator::DeleteFile(copy);
        if (CFileManipulator::CopyFileTo(picture, copy, false) && copy.FileExists()) {
            // The item goes only after the copy is confirmed on disk, so a failed copy leaves the
            // list entry pointing at a file that still exists.
            CFileManipulator::DeleteFile(item);
            m_files[index] = copy;
        }
    }
    // True means the item was examined, not that it was replaced. The caller tests the entry again
    // with IsImageOptimizable.
    return true;
}

HRESULT CExternalDataConverter::ConvertFilesThatNeedImageCompression(ICommandUiDelegate* delegate,
                                                                     CAnnotationArray& objects)
{
    using OrvelCompressImage::CCompressImageCommand;
    if (!delegate || m_files.IsEmpty())
        return E_FAIL;
    COrvelFilePathArray candidates;
    for (size_t i = 0; i < m_files.GetCount(); ++i) {
        // Remembered before the call below, which may turn the entry into a picture. The flag
        // keeps such a picture out of the PNG step meant for loose files.
        const bool item = Lower(m_files[i].GetFileExtension()) == L".galleryitem";
        if (item && !OfferGalleryItemPicture(i, objects))
            continue;
        if (!CCompressImageCommand::IsImageOptimizable(objects, m_files[i]))
            continue;
        const CAtlString extension = Lower(m_files[i].GetFileExtension());
        if (!item && IsOneOfExtensions(extension, {L".bmp", L".tiff", L".tif"})) {
            const COrvelFilePath png =
                m_workFolder.CreateTempFileNameInDirectory(m_files[i].GetBaseFileName(), L".png");
            // The original goes only once its PNG exists.
            if (OrvelDrawImageHelper::CreatePNGFromImageFile(m_files[i], png) && png.FileExists()) {
                CFileManipulator::DeleteFile(m_files[i]);
                m_files[i] = png;
            }
        }
        // Added after any replacement, so the candidate equals the current list entry. The
        // write-back below finds entries by comparing these paths.
        candidates.Add(m_files[i]);
    }
    CCompressImageCommand command(delegate);
    if (candidates.IsEmpty())
        return E_FAIL;
    COrvelFilePathArray reduced;
    const bool answer = command.HandleInsertImageCompressionCommand(candidates, reduced, objects);
    // The two arrays are paired by position: reduced[j] takes the place of candidates[j] in
    // m_files. The double bound covers a reduced array that is shorter, even empty, in which case
    // the unmatched entries keep their paths.
    for (size_t j = 0; j < candidates.GetCount() && j < reduced.GetCount(); ++j)
        for (size_t i = 0; i < m_files.GetCount(); ++i)
            if (m_files[i].IsEqualPath(candidates[j]))
                m_files[i] = reduced[j];
    // The value is the answer, not an error code: 1 equals S_FALSE and 0 equals S_OK, so SUCCEEDED
    // is true for both and callers must look at the number itself.
    return answer ? 1 : 0;
}

// --- Collections -------------------------------------------------------------------------------

void CExternalDataConverter::AddGalleryFilesToGallery()
{
    // The index advances only past files that stay; a removal brings the next file to the same
    // index.
    for (size_t i = 0; i < m_files.GetCount();) {
        if (Lower(m_files[i].GetFileExtension()) != L".gallery") {
            ++i;
            continue;
        }
        const GalleryCollectionInstaller& install = GetGalleryCollectionInstaller();
        // The installer may be unset, so it is tested before it is called. A failure is only
        // traced: the file is deleted and leaves the list in either case, and the loop goes on
        // with the next collection.
        if (!install || FAILED(install(m_files[i])))
            ATLTRACE("A collection could not be installed into the personal collection.\n");
        CFileManipulator::DeleteFile(m_files[i]);
        m_files.RemoveAt(i);
    }
}

HRESULT CExternalDataConverter::ReconstructCompactGalleryItem(const COrvelFilePath& item,
                                                              const COrvelDirectoryPath& folder)
{
    BYTE* data = nullptr;
    DWORD size = 0;
    // Used as a test for presence: the unpacked bytes are freed unread. An item that already has
    // metadata is left untouched, so calling this twice does not add a second entry.
    if (CZipHelper::UnzipToMemory(item, L"metadata.xml", data, size)) {
        std::free(data);
        return S_OK;
    }
    // The pointer started as null, so freeing it is valid even if the failed call allocated
    // nothing.
    std::free(data);
    COrvelDirectoryPath scratch = folder;
    scratch.AddDirectoryToPath(L"fixupscratch");
    CDirectoryManipulator::CreateDirectory(scratch);
    const COrvelFilePath metadata = scratch.CreateFilePath(L"metadata.xml");
    // The archive is touched only when the metadata file was written, so a failed write cannot put
    // an incomplete entry into the item.
    if (SUCCEEDED(CGalleryItemFileHelper::WriteMetadataXml(metadata, CAtlString(kTemplateFormat),
                                                           CAtlString(kUntitled))))
        CZipHelper::AddFiletoZip(metadata, item);
    // Removes the temporary file once it has been added; the scratch folder itself stays.
    CFileManipulator::DeleteFile(metadata);
    return S_OK;
}
