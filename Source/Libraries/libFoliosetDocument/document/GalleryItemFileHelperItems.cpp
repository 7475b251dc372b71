// Gallery item files: format strings of objects, classification of formats
// and items, and saving pages and objects as items.
#include "GalleryItemFileHelper.h"
#include "GalleryItemPackageFiles.h"

#include "ICrashRecovery.h"

#include <cstring>

#include "AnnProp.h"
#include "AnnotationArray.h"
#include "AnnotationTypes.h"
#include "DirectoryManipulator.h"
#include "FileManipulator.h"
#include "IAnnotation4Base.h"
#include "IAnnotation4Parent.h"
#include "OrvelDrawImageHelper.h"
#include "SDImage.h"
#include "annotationhelper.h"
#include "brushconfig.h"
#include "createorvelxmlwriter.h"
#include "utf8utils.h"
#include "ziphelper.h"

namespace {

const char kGalleryItemBase[] = "application/x-orveltech-galleryitem";
const PROPERTYID kPropImageFormat = 59;
const PROPERTYID kPropMetadataPath = 75;
const wchar_t kPageFile[] = L"page0.svg";
const wchar_t kPreviewFile[] = L"preview.png";
const wchar_t kMetadataFile[] = L"metadata.xml";
const wchar_t kManifestFile[] = L"imsmanifest.xml";

// The rules after the base type, in the order they are tried.
struct ClassificationRule {
    const char* needle;
    GalleryItemType type;
    bool fileFormOnly;
};
const ClassificationRule kRules[] = {
    {";x-orveltech-folioset-page=background", GALLERY_ITEM_PAGE_BACKGROUND, false},
    {";x-orveltech-folioset-page=template", GALLERY_ITEM_PAGE_TEMPLATE, false},
    {";x-orveltech-folioset-page=theme", GALLERY_ITEM_THEME, false},
    {";x-orveltech-folioset-text=yes", GALLERY_ITEM_TEXT, false},
    {";x-orveltech-folioset-table=yes", GALLERY_ITEM_TABLE, true},
    {";x-orveltech-folioset-ink=yes", GALLERY_ITEM_INK, false},
    {";x-original-type=image/", GALLERY_ITEM_IMAGE, false},
    {";x-original-type=math", GALLERY_ITEM_MATH, false},
    {"application/x-shockwave-flash", GALLERY_ITEM_FLASH, false},
    {"flv-application/octet-stream", GALLERY_ITEM_VIDEO, false},
    {"x-original-type=3DObject", GALLERY_ITEM_3D, false},
};

bool FoundAfter(const char* bytes, size_t start, size_t end, const char* needle)
{
    size_t position = start;
    return _IsPageStringSearchHelper(bytes, position, end, needle);
}

GalleryItemType Classify(const char* bytes, size_t size, bool fileForm)
{
    size_t after = 0;
    if (!_IsPageStringSearchHelper(bytes, after, size, kGalleryItemBase))
        return GALLERY_ITEM_UNKNOWN;
    for (const ClassificationRule& rule : kRules) {
        if (rule.fileFormOnly && !fileForm)
            continue;
        if (FoundAfter(bytes, after, size, rule.needle))
            return rule.type;
    }
    if (FoundAfter(bytes, after, size, ";x-orveltech-folioset-sound=yes") &&
        FoundAfter(bytes, after, size, ";x-original-type=audio/mp3"))
        return GALLERY_ITEM_SOUND;
    return GALLERY_ITEM_UNKNOWN;
}

bool ReadString(IAnnotation4Base* object, PROPERTYID id, CAtlString& value)
{
    CStringProp property(id);
    if (FAILED(object->GetProperty(&property)) || property.m_value.IsEmpty())
        return false;
    value = property.m_value;
    return true;
}

const wchar_t* ImageOriginalType(LONG format)
{
    switch (format) {
    case 1: return L"image/jpeg";
    case 2: return L"image/png";
    case 3:
    case 4: return L"image/gif";
    case 5: return L"image/tiff";
    default: return L"image/xml+svg";
    }
}

const wchar_t* LinkKind(const CAtlString& link)
{
    if (link.Left(7) == CAtlString(L"file://"))
        return L"shortcut";
    if (link.Left(7) == CAtlString(L"page://") || link == CAtlString(L"firstPage();") ||
        link == CAtlString(L"lastPage();") || link == CAtlString(L"nextPage();") ||
        link == CAtlString(L"previousPage();"))
        return L"page";
    return L"web";
}

// A new "orvelgallery" folder in the user's temporary folder.
// Made in one step, so two processes assembling items never share a folder.
COrvelDirectoryPath NewAssemblyFolder()
{
    return CreateUniqueWorkingFolder(COrvelDirectoryPath::GetTempDirectoryPath(), L"orvelgallery");
}

// Copies each file (from index first on) into the subfolder by its name.
bool CopyFilesInto(const COrvelFilePathArray& files, size_t first, COrvelDirectoryPath folder, const wchar_t* name,
                   bool keepExisting)
{
    if (first >= files.GetCount())
        return true;
    folder.AddDirectoryToPath(name);
    if (!CDirectoryManipulator::CreateDirectory(folder))
        return false;
    bool ok = true;
    for (size_t i = first; i < files.GetCount(); ++i) {
        const COrvelFilePath target = folder.CreateFilePath(files[i].GetFileName());
        if (keepExisting && target.FileExists())
            continue;
        ok = CFileManipulator::CopyFileTo(files[i], target, false) && ok;
    }
    return ok;
}

// Where the copies of the files lie in the item, so that its manifest names
// entries of the item and not files of the working folder they came from.
void CopiesIn(const COrvelFilePathArray& files, COrvelDirectoryPath folder, const wchar_t* name,
              COrvelFilePathArray& copies)
{
    folder.AddDirectoryToPath(name);
    for (size_t i = 0; i < files.GetCount(); ++i)
        copies.Add(folder.CreateFilePath(files[i].GetFileName()));
}

void FilesBelow(const COrvelDirectoryPath& folder, COrvelFilePathArray& files)
{
    if (!folder.DirectoryExists())
        return;
    COrvelDirectoryPathArray folders;
    folders.Add(folder);
    folder.ListSubDirectories(L"*", folders, true);
    for (size_t i = 0; i < folders.GetCount(); ++i)
        folders[i].FindFilesInDirectory(L"*", files);
}

void FilesBelow(COrvelDirectoryPath folder, const wchar_t* name, COrvelFilePathArray& files)
{
    folder.AddDirectoryToPath(name);
    FilesBelow(folder, files);
}

// Video folders are copied under their own names at the top of the item,
// beside the folders of the other kinds.
void VideoCopiesIn(const COrvelDirectoryPath& folder, COrvelFilePathArray& files)
{
    static const wchar_t* const kOtherKinds[] = {L"images", L"sounds", L"attachments", L"annotationmetadata",
                                                 L"html",   L"flash",  L"collada"};
    COrvelDirectoryPathArray tops;
    folder.ListSubDirectories(L"*", tops, false);
    for (size_t i = 0; i < tops.GetCount(); ++i) {
        bool other = false;
        for (const wchar_t* kind : kOtherKinds)
            other = other || tops[i].GetLastDirectoryName() == CAtlString(kind);
        if (!other)
            FilesBelow(tops[i], files);
    }
}

struct DependentFiles {
    COrvelFilePathArray images, sounds, flash, videos, attachments, files3D, html, metadata;

    HRESULT Collect(IAnnotation4Base* object, const COrvelDirectoryPath& folder)
    {
        return CGalleryItemFileHelper::ExtractDependentFilesToFolder(object, folder, images, sounds, flash, videos,
                                                                     attachments, files3D, html, metadata);
    }

    // The manifest of the item in folder, naming the copies.
    bool WriteManifest(const COrvelDirectoryPath& folder) const
    {
        COrvelFilePathArray pages, imageCopies, soundCopies, metadataCopies, flashCopies, videoCopies, copies3D,
            htmlCopies;
        pages.Add(folder.CreateFilePath(kPageFile));
        CopiesIn(images, folder, L"images", imageCopies);
        CopiesIn(sounds, folder, L"sounds", soundCopies);
        CopiesIn(metadata, folder, L"annotationmetadata", metadataCopies);
        if (flash.GetCount() > 0)
            FilesBelow(folder, L"flash", flashCopies);
        if (videos.GetCount() > 0)
            VideoCopiesIn(folder, videoCopies);
        if (files3D.GetCount() > 0)
            FilesBelow(folder, L"collada", copies3D);
        COrvelDirectoryPath htmlFolder = folder;
        htmlFolder.AddDirectoryToPath(L"html");
        COrvelDirectoryPathArray htmlFolders;
        htmlFolder.ListSubDirectories(L"*", htmlFolders, false);
        for (size_t i = 0; i < htmlFolders.GetCount(); ++i)
            htmlCopies.Add(COrvelFilePath(htmlFolders[i].GetDirectoryPathString()));

        CStringList references, descriptions;
        for (size_t i = 0; i < attachments.GetCount(); ++i) {
            references.Add(L"file://attachments/" + attachments[i].GetFileName());
            descriptions.Add(attachments[i].GetFileName());
        }
        return CGalleryItemFileHelper::WriteManifestXml(
            folder.CreateFilePath(kManifestFile), pages, imageCopies, soundCopies, references, descriptions,
            flashCopies, videoCopies, metadataCopies, COrvelFilePathArray(), copies3D, htmlCopies, CStringToStringMap(),
            CStringToStringMap(), CStringList(), CStringList(), CFilePathArrayList());
    }
};

HRESULT WriteBytes(const COrvelFilePath& path, const CAtlStringA& bytes)
{
    return CFileManipulator::WriteAsciiStringToFile(path, bytes.GetString(), bytes.GetLength());
}

// The page, its background picture and its objects' files in the folder.
HRESULT AssemblePage(const COrvelDirectoryPath& folder, const CAtlStringA& pageSvg, CAnnotationArray& objects,
                     const SDBrushConfigure& background, DependentFiles& files)
{
    if (!CDirectoryManipulator::CreateDirectory(folder))
        return E_FAIL;
    HRESULT hr = WriteBytes(folder.CreateFilePath(kPageFile), pageSvg);
    if (FAILED(hr))
        return hr;
    if (background.GetActiveBrushType() == 1)
        files.images.Add(background.m_TextureBrush.GetPathToTempFile());
    for (size_t i = 0; i < objects.GetCount(); ++i) {
        hr = files.Collect(objects[i], folder);
        if (FAILED(hr))
            return hr;
    }
    // The background picture is not copied by the collection.
    if (background.GetActiveBrushType() == 1 && !CopyFilesInto(files.images, 0, folder, L"images", true))
        return E_FAIL;
    return S_OK;
}

HRESULT ZipInto(const COrvelDirectoryPath& folder, const COrvelFilePath& item)
{
    return CZipHelper::ZipFolderToFile(folder, item) ? S_OK : E_FAIL;
}

HRESULT SavePreview(const boost::shared_ptr<SDImage>& preview, const COrvelDirectoryPath& folder)
{
    if (!preview)
        return E_FAIL;
    return OrvelDrawImageHelper::OrvelDrawImageSave(preview, folder.CreateFilePath(kPreviewFile).GetFilePathString(),
                                                    L"image/png");
}

// Moves the object so that the anchor point lands on the origin, and back.
class ShiftedToOrigin
{
public:
    ShiftedToOrigin(IAnnotation4Base* object, float x, float y) : m_object(object)
    {
        object->get_RawPosition(&m_left, &m_top, &m_right, &m_bottom);
        object->put_RawPosition(m_left - x, m_top - y, m_right - x, m_bottom - y, true);
    }
    ~ShiftedToOrigin() { m_object->put_RawPosition(m_left, m_top, m_right, m_bottom, true); }

private:
    IAnnotation4Base* m_object;
    float m_left = 0, m_top = 0, m_right = 0, m_bottom = 0;
};

// The object and its own children in one "svg", placed as they stand
// relative to the object. Every object is back in place whatever happens.
HRESULT WriteParentSvg(IAnnotation4Base* object, IAnnotation4Parent* parent, const COrvelFilePath& path)
{
    CComPtr<IORVELXMLWriter> writer;
    HRESULT hr = IORVELXMLWriter::CreateORVELXMLWriter(&writer, path);
    if (FAILED(hr) || !writer)
        return FAILED(hr) ? hr : E_FAIL;
    float left = 0, top = 0, right = 0, bottom = 0;
    object->get_RawPosition(&left, &top, &right, &bottom);
    writer->OutputXMLHeader();
    writer->startElement("svg");
    writer->WriteFloatAttribute("width", right - left);
    writer->WriteFloatAttribute("height", bottom - top);

    const unsigned count = parent->GetCount();
    for (unsigned i = 0; i <= count && SUCCEEDED(hr); ++i) {
        CComPtr<IAnnotation4Base> member(object);
        if (i > 0)
            member = parent->GetSubAnnotationByIndex(i - 1);
        if (!member)
            continue;
        ShiftedToOrigin shifted(member, left, top);
        hr = member->SaveToXML(XSAVE_GALLERY, writer, 0);
    }
    writer->endElement("svg");
    const HRESULT closed = writer->Close();
    return FAILED(hr) ? hr : closed;
}

// The stored metadata copied with its first format replaced by the current one.
HRESULT CopyStoredMetadata(const COrvelFilePath& stored, const CAtlString& format, const COrvelDirectoryPath& folder)
{
    const COrvelFilePath target = folder.CreateFilePath(kMetadataFile);
    if (!CFileManipulator::CopyFileTo(stored, target, false))
        return E_FAIL;
    CAtlStringA text;
    if (FAILED(CFileManipulator::ReadAsciiFileIntoAsciiString(target, text, nullptr)))
        return E_FAIL;
    const int element = text.Find("lom:format");
    const int open = element < 0 ? -1 : text.Find('>', element);
    const int close = open < 0 ? -1 : text.Find("</lom:format", open);
    if (close < 0)
        return S_OK;
    const CAtlStringA current = MakeUTF8StringFromUnicodeString(format);
    const CAtlStringA old = text.Mid(open + 1, close - open - 1);
    if (old == current)
        return S_OK;
    const CAtlStringA changed = text.Left(open + 1) + current + text.Mid(close);
    const COrvelFilePath scratch = folder.CreateTempFileNameInDirectory(L"metadata", L".xml");
    HRESULT hr = WriteBytes(scratch, changed);
    if (SUCCEEDED(hr) && !CFileManipulator::CopyFileTo(scratch, target, false))
        hr = E_FAIL;
    CFileManipulator::DeleteFile(scratch);
    return hr;
}

// own, when given, copies the dependent files and writes the manifest in
// place of this program's form.
HRESULT AssembleObject(IAnnotation4Base* object, const COrvelDirectoryPath& folder, IGalleryItemPackageFiles* own)
{
    const COrvelFilePath page = folder.CreateFilePath(kPageFile);
    CComQIPtr<IAnnotation4Parent, &UUID_IAnnotation4Parent> parent(object);
    HRESULT hr = parent ? WriteParentSvg(object, parent, page)
                        : CAnnotationManipulator::SaveAnnotationToSVGFile(object, page, XSAVE_GALLERY);
    if (FAILED(hr))
        return hr;

    DependentFiles files;
    if (!own) {
        hr = files.Collect(object, folder);
        if (FAILED(hr))
            return hr;
    }
    boost::shared_ptr<SDImage> preview = CAnnotationManipulator::CreateImageForAnnotation(object, 128, 128, true);
    hr = SavePreview(preview, folder);
    if (FAILED(hr))
        return hr;
    if (own) {
        hr = own->WritePackageFiles(object, folder, page);
        if (FAILED(hr))
            return hr;
    } else if (!files.WriteManifest(folder)) {
        return E_FAIL;
    }

    const CAtlString format = CGalleryItemFileHelper::GetAnnotationFormat(object);
    CAtlString stored;
    if (ReadString(object, kPropMetadataPath, stored))
        return CopyStoredMetadata(COrvelFilePath(stored), format, folder);
    return CGalleryItemFileHelper::WriteMetadataXml(folder.CreateFilePath(kMetadataFile), format, CAtlString());
}

} // namespace

bool _IsPageStringSearchHelper(const char* buffer, size_t& position, size_t end, const char* needle)
{
    const size_t length = strlen(needle);
    if (length == 0)
        return true;
    for (size_t start = position; start + length <= end; ++start) {
        if (memcmp(buffer + start, needle, length) == 0) {
            position = start + length;
            return true;
        }
    }
    position = end;
    return false;
}

GalleryItemType CGalleryItemFileHelper::GetGalleryItemType(const wchar_t* format)
{
    if (!format)
        return GALLERY_ITEM_UNKNOWN;
    const CAtlStringA bytes = MakeUTF8StringFromUnicodeString(CAtlString(format));
    return Classify(bytes.GetString(), bytes.GetLength(), false);
}

GalleryItemType CGalleryItemFileHelper::GetGalleryItemType(const COrvelFilePath& item)
{
    BYTE* data = nullptr;
    DWORD size = 0;
    if (!CZipHelper::UnzipToMemory(item, kMetadataFile, data, size))
        return GALLERY_ITEM_UNKNOWN;
    const GalleryItemType type = Classify(reinterpret_cast<const char*>(data), size, true);
    free(data);
    return type;
}

bool CGalleryItemFileHelper::HasLinkInAnnotation(CAtlString format)
{
    return format.Find(L"x-orveltech-folioset-link=") >= 0;
}

bool CGalleryItemFileHelper::HasSoundInAnnotation(CAtlString format)
{
    return format.Find(L"x-orveltech-folioset-sound=yes") >= 0;
}

CAtlString CGalleryItemFileHelper::GetAnnotationFormat(IAnnotation4Base* object)
{
    CAtlString format(kGalleryItemBase);
    if (!object)
        return format;
    const ANNOTATION_TYPE type = object->GetAnnotationType();
    CLongProp imageFormat(kPropImageFormat);
    object->GetProperty(&imageFormat);
    CAtlString sound, link;
    const bool hasSound = ReadString(object, PROPID_SOUND, sound);
    const bool hasLink = ReadString(object, PROPID_LINK, link);

    const wchar_t* original = L"image/xml+svg";
    if (type == ANNOTATION_FLASH)
        original = L"application/x-shockwave-flash";
    else if (type == ANNOTATION_VIDEO)
        original = L"flv-application/octet-stream";
    else if (type == ANNOTATION_3D)
        original = L"model/xml+collada";
    else if (type == ANNOTATION_RASTERIMAGE)
        original = ImageOriginalType(imageFormat.m_value);
    if (hasSound)
        original = L"audio/mp3";
    format.AppendFormat(L";x-original-type=%s", original);

    if (imageFormat.m_value == 4)
        format += L";x-orveltech-folioset-animation=yes";
    if (hasSound)
        format += L";x-orveltech-folioset-sound=yes";
    if (hasLink)
        format.AppendFormat(L";x-orveltech-folioset-link=%s", LinkKind(link));
    if (CAnnotationManipulator::HasOnlyPenAnnotations(object))
        format += L";x-orveltech-folioset-ink=yes";
    if (type == ANNOTATION_TEXT)
        format += L";x-orveltech-folioset-text=yes";
    else if (type == ANNOTATION_TABLE || type == ANNOTATION_GRAPHTABLE)
        format += L";x-orveltech-folioset-table=yes";
    else if (type == ANNOTATION_EQUATION)
        format += L";x-original-type=math";
    else if (type == ANNOTATION_3D)
        format += L";x-original-type=3DObject";
    return format;
}

HRESULT CGalleryItemFileHelper::ExtractDependentFilesToFolder(
    IAnnotation4Base* object, const COrvelDirectoryPath& folder, COrvelFilePathArray& images,
    COrvelFilePathArray& sounds, COrvelFilePathArray& flashFiles, COrvelFilePathArray& videoFiles,
    COrvelFilePathArray& attachments, COrvelFilePathArray& files3D, COrvelFilePathArray& htmlFolders,
    COrvelFilePathArray& metadataFiles)
{
    if (!object)
        return S_OK;
    // Only what this object adds is copied; the lists may be shared by a page.
    const size_t firstImage = images.GetCount(), firstSound = sounds.GetCount();
    const size_t firstAttachment = attachments.GetCount(), firstMetadata = metadataFiles.GetCount();
    const size_t firstHtml = htmlFolders.GetCount();
    HRESULT hr = CAnnotationManipulator::GetDependenciesForAnnotation(object, folder, images, sounds, flashFiles,
                                                                      videoFiles, attachments, files3D, htmlFolders,
                                                                      metadataFiles);
    if (FAILED(hr))
        return hr;

    bool ok = CopyFilesInto(images, firstImage, folder, L"images", true);
    ok = CopyFilesInto(sounds, firstSound, folder, L"sounds", false) && ok;
    ok = CopyFilesInto(attachments, firstAttachment, folder, L"attachments", false) && ok;
    ok = CopyFilesInto(metadataFiles, firstMetadata, folder, L"annotationmetadata", false) && ok;
    if (firstHtml < htmlFolders.GetCount()) {
        COrvelDirectoryPath html = folder;
        html.AddDirectoryToPath(L"html");
        ok = CDirectoryManipulator::CreateDirectory(html) && ok;
        for (size_t i = firstHtml; i < htmlFolders.GetCount(); ++i) {
            const COrvelDirectoryPath source(htmlFolders[i].GetFilePathString());
            const COrvelDirectoryPath target =
                COrvelDirectoryPath::CreateUniqueSubDirectoryPath(html, source.GetLastDirectoryName());
            ok = SUCCEEDED(CDirectoryManipulator::RecursivelyCopyDirectory(source, target, false)) && ok;
        }
    }
    return ok ? S_OK : E_FAIL;
}

HRESULT CGalleryItemFileHelper::SavePageToGalleryItemFile(const COrvelFilePath& item, const CAtlStringA& pageSvg,
                                                          CAnnotationArray& objects,
                                                          const boost::shared_ptr<SDImage>& preview,
                                                          const SDBrushConfigure& background,
                                                          const COrvelDirectoryPath& given)
{
    const COrvelDirectoryPath folder = given.IsEmptyPath() ? NewAssemblyFolder() : given;
    if (folder.IsEmptyPath())
        return E_FAIL;
    DependentFiles files;
    HRESULT hr = AssemblePage(folder, pageSvg, objects, background, files);
    if (SUCCEEDED(hr))
        hr = SavePreview(preview, folder);
    if (SUCCEEDED(hr) && !files.WriteManifest(folder))
        hr = E_FAIL;
    if (SUCCEEDED(hr))
        hr = WriteMetadataXml(folder.CreateFilePath(kMetadataFile),
                              CAtlString(L"application/x-orveltech-galleryitem;x-original-type=image/xml+svg;"
                                         L"x-orveltech-folioset-page=template"),
                              CAtlString());
    if (SUCCEEDED(hr))
        hr = ZipInto(folder, item);
    return hr;
}

HRESULT CGalleryItemFileHelper::SavePageToCompactGalleryItemFile(const COrvelFilePath& item,
                                                                 const CAtlStringA& pageSvg,
                                                                 CAnnotationArray& objects,
                                                                 const boost::shared_ptr<SDImage>& /*preview*/,
                                                                 const SDBrushConfigure& background,
                                                                 const COrvelDirectoryPath& given)
{
    const COrvelDirectoryPath folder = given.IsEmptyPath() ? NewAssemblyFolder() : given;
    if (folder.IsEmptyPath())
        return E_FAIL;
    DependentFiles files;
    HRESULT hr = AssemblePage(folder, pageSvg, objects, background, files);
    if (SUCCEEDED(hr) && files.attachments.GetCount() > 0 && !files.WriteManifest(folder))
        hr = E_FAIL;
    if (FAILED(hr))
        return hr;
    if (item.FileExists() && !CFileManipulator::DeleteFile(item))
        return E_FAIL;
    return ZipInto(folder, item);
}

namespace {

HRESULT SaveObject(IAnnotation4Base* object, const COrvelFilePath& item, IGalleryItemPackageFiles* own)
{
    if (!object)
        return E_INVALIDARG;
    const COrvelDirectoryPath folder = NewAssemblyFolder();
    if (folder.IsEmptyPath())
        return E_FAIL;
    HRESULT hr = AssembleObject(object, folder, own);
    if (SUCCEEDED(hr))
        hr = ZipInto(folder, item);
    CDirectoryManipulator::RemoveDirectoryAndContents(folder);
    return hr;
}

} // namespace

HRESULT CGalleryItemFileHelper::SaveAnnotationToGalleryItemFile(IAnnotation4Base* object, const COrvelFilePath& item)
{
    return SaveObject(object, item, nullptr);
}

HRESULT SaveAnnotationToGalleryItemFileWith(IAnnotation4Base* object, const COrvelFilePath& item,
                                            IGalleryItemPackageFiles& files)
{
    return SaveObject(object, item, &files);
}
