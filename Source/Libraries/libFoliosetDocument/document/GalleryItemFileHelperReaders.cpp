// Gallery item files: taking single things back out of an item (its inner
// XML files, preview, sound, media files, text and ink).
#include "GalleryItemFileHelper.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cstdlib>
#include <cstring>

#include <tinyxml.h>

#include "AnnProp.h"
#include "AnnotationArray.h"
#include "ExclusiveFile.h"
#include "ITempFileManager.h"
#include "OrvelDrawImageHelper.h"
#include "SDBitmap.h"
#include "SDImage.h"
#include "TextSpans.h"
#include "XMLHelper.h"
#include "annotationhelper.h"
#include "xmlannotation.h"
#include "utf8utils.h"
#include "ziphelper.h"

namespace {

// Opens a gallery item and hands one part of it back, by two main routes. Image, Flash and video
// items go through the temporary file manager, which makes an object of the item and resolves the
// object's token to a file; text and ink items have their page0.svg parsed and its objects loaded
// directly. Both routes classify the item first and refuse a wrong kind with E_INVALIDARG. Preview
// and sound skip that check and copy a ZIP entry to a temporary file, while the display size comes
// from a byte scan of page0.svg, not an XML parse.
const PROPERTYID kPropTextModel = 25;
const PROPERTYID kPropPlainText = 27;
const PROPERTYID kPropFileToken = 37;
// The size scan asks for this many bytes of page0.svg; its buffer has one more, left zero, so that
// strstr and strtol stop inside it.
const size_t kHeadSize = 1000;
const size_t kLastTokenOffset = 990;
const int kPreviewMargin = 26;

// Classifies the item, makes its objects through the working folder and
// gives the path of the one object's file.
HRESULT ExtractMediaFile(const COrvelFilePath& item, GalleryItemType itemType, ANNOTATION_TYPE objectType,
                         COrvelFilePath& path, ITempFileManager* manager)
{
    if (!manager || CGalleryItemFileHelper::GetGalleryItemType(item) != itemType)
        return E_INVALIDARG;
    COrvelFilePathArray files;
    files.Add(item);
    CAnnotationArray objects;
    if (FAILED(manager->CreateAnnotationsOnFiles(files, objects)) || objects.GetCount() != 1 || !objects[0] ||
        objects[0]->GetAnnotationType() != objectType)
        return E_INVALIDARG;
    CStringProp token(kPropFileToken);
    if (FAILED(objects[0]->GetProperty(&token)))
        return E_INVALIDARG;
    const COrvelFilePath found = manager->GetPathNameForToken(token.m_value);
    if (found.IsEmptyPath() || !found.FileExists())
        return E_INVALIDARG;
    // The caller's path is assigned only here, so a failed call leaves it as it was.
    path = found;
    return S_OK;
}

// The objects of the item's "page0.svg", for the text and ink items.
HRESULT LoadPageObjects(const COrvelFilePath& item, CAnnotationArray& objects)
{
    boost::shared_ptr<TiXmlDocument> document(new TiXmlDocument());
    HRESULT hr = CGalleryItemFileHelper::GetDocumentForInternalXMLFile(item, L"page0.svg", document);
    if (FAILED(hr))
        return hr;
    TiXmlElement* root = document->RootElement();
    if (!root)
        return E_FAIL;
    return CXMLAnnotationHelper::LoadSubAnnotationsFromNode(objects, root, nullptr);
}

HRESULT SingleTextObject(const COrvelFilePath& item, CComPtr<IAnnotation4Base>& text)
{
    if (CGalleryItemFileHelper::GetGalleryItemType(item) != GALLERY_ITEM_TEXT)
        return E_INVALIDARG;
    CAnnotationArray objects;
    HRESULT hr = LoadPageObjects(item, objects);
    if (FAILED(hr))
        return hr;
    if (objects.GetCount() != 1 || !objects[0] || objects[0]->GetAnnotationType() != ANNOTATION_TEXT)
        return E_INVALIDARG;
    text = objects[0];
    return S_OK;
}

bool IsBlank(char c)
{
    // The cast keeps UTF-8 bytes of 0x80 and up from reaching isspace as negative values, for
    // which its behaviour is undefined.
    return isspace(static_cast<unsigned char>(c)) != 0;
}

// Skips white space from position; false past the last offset a value may start.
bool SkipBlanks(const char* buffer, size_t& position)
{
    while (position < kHeadSize && IsBlank(buffer[position]))
        ++position;
    // The loop can stop at kHeadSize itself, so callers test this result before they read
    // buffer[position].
    return position <= kLastTokenOffset;
}

} // namespace

HRESULT CGalleryItemFileHelper::GetDocumentForInternalXMLFile(const COrvelFilePath& item, const CAtlString& entry,
                                                              const boost::shared_ptr<TiXmlDocument>& document)
{
    BYTE* data = nullptr;
    DWORD size = 0;
    if (!CZipHelper::UnzipToMemory(item, entry, data, size))
        return E_FAIL;
    // Exactly the entry's bytes, which carry no terminator of their own.
    const std::string text(reinterpret_cast<const char*>(data), size);
    // The string holds its own copy, so the block handed over by UnzipToMemory can go before
    // parsing.
    free(data);
    return TiXmlHelper::InitializeTiXmlDocumentFromText(document, text.c_str());
}

// Items come from downloads and other people's folders: the copy goes under
// a name made exclusively in the user's private temporary folder (the ZIP
// layer streams the entry in and renames it over that name), readable by the
// user alone, never under a name merely chosen in a folder others can write to.
COrvelFilePath CGalleryItemFileHelper::GetPreviewFileFromGalleryItemFile(const COrvelFilePath& item)
{
    COrvelFilePath target;
    const int reserved =
        CreateExclusiveFile(COrvelDirectoryPath::GetTempDirectoryPath(), "fskdroppreviewimage", ".png", target);
    if (reserved < 0)
        return COrvelFilePath();
    ::close(reserved);
    const CAtlStringA path = MakeUTF8StringFromUnicodeString(target.GetFilePathString());
    // The mode is set after extraction because the rename puts a new file, with its own
    // permissions, in place of the reserved one. If either step fails the name is unlinked, so no
    // empty or partial preview stays behind.
    if (!CZipHelper::GetSingleFileFromZip(item, L"preview.png", target, false) ||
        ::chmod(path.GetString(), 0600) != 0) {
        ::unlink(path.GetString());
        return COrvelFilePath();
    }
    return target;
}

boost::shared_ptr<SDImage> CGalleryItemFileHelper::GetPreviewImageFromGalleryItemFile(const COrvelFilePath& item,
                                                                                      bool scaleToDisplaySize,
                                                                                      float factor)
{
    const COrvelFilePath file = GetPreviewFileFromGalleryItemFile(item);
    if (file.IsEmptyPath())
        return boost::shared_ptr<SDImage>();
    boost::shared_ptr<SDImage> image;
    if (FAILED(OrvelDrawImageHelper::OrvelDrawImageLoadfromFile(image, file)) || !image)
        return boost::shared_ptr<SDImage>();
    long width = 0, height = 0;
    if (!scaleToDisplaySize || !GetDisplaySizeOfPreviewImage(item, width, height))
        return image;
    // The margin is added once to the width and once to the height, before scaling: 100 by 50
    // gives 126 by 76, and a factor of 0.5 makes that 63 by 38.
    width += kPreviewMargin;
    height += kPreviewMargin;
    if (static_cast<long>(image->GetWidth()) == width)
        return image;
    boost::shared_ptr<SDBitmap> scaled = OrvelDrawImageHelper::ScaleImage(
        static_cast<int>(factor * width), static_cast<int>(factor * height), image);
    return scaled ? boost::shared_ptr<SDImage>(scaled) : image;
}

HRESULT CGalleryItemFileHelper::ExtractSoundFromFile(const COrvelFilePath& item, CAtlString& token,
                                                     ITempFileManager* manager)
{
    // The temporary MP3 is named after the item without its extension, whatever the letter case:
    // Bell.galleryitem and Bell.GALLERYITEM both give the base Bell.
    CAtlString base = item.GetFileName();
    const CAtlString extension(L".galleryitem");
    if (base.GetLength() >= extension.GetLength() &&
        base.Right(extension.GetLength()).CompareNoCase(extension) == 0)
        base = base.Left(base.GetLength() - extension.GetLength());
    const COrvelFilePath sound = COrvelFilePath::CreateTempFileName(L".mp3", base);
    // When no sound comes out, the result is S_OK with token untouched, so a caller has to look at
    // the token to tell the two outcomes apart.
    if (!CZipHelper::GetFirstSoundFileFromZip(item, sound))
        return S_OK;
    if (!sound.FileExists() || !manager)
        return E_INVALIDARG;
    return manager->CopyFileToWorkingSet(sound, sound.GetBaseFileName(), token);
}

HRESULT CGalleryItemFileHelper::ExtractSWFFromFile(const COrvelFilePath& item, COrvelFilePath& path,
                                                   ITempFileManager* manager)
{
    return ExtractMediaFile(item, GALLERY_ITEM_FLASH, ANNOTATION_FLASH, path, manager);
}

HRESULT CGalleryItemFileHelper::ExtractImageFromFile(const COrvelFilePath& item, COrvelFilePath& path,
                                                     ITempFileManager* manager)
{
    return ExtractMediaFile(item, GALLERY_ITEM_IMAGE, ANNOTATION_RASTERIMAGE, path, manager);
}

HRESULT CGalleryItemFileHelper::ExtractFLVFromFile(const COrvelFilePath& item, COrvelFilePath& path,
                                                   ITempFileManager* manager)
{
    return ExtractMediaFile(item, GALLERY_ITEM_VIDEO, ANNOTATION_VIDEO, path, manager);
}

HRESULT CGalleryItemFileHelper::ExtractTextFromFile(const COrvelFilePath& item, CAtlString& text)
{
    CComPtr<IAnnotation4Base> object;
    HRESULT hr = SingleTextObject(item, object);
    if (FAILED(hr))
        return hr;
    CStringProp plain(kPropPlainText);
    hr = object->GetProperty(&plain);
    if (FAILED(hr))
        return hr;
    text = plain.m_value;
    return S_OK;
}

HRESULT CGalleryItemFileHelper::ExtractFontFromFile(const COrvelFilePath& item, CAtlString& html)
{
    CComPtr<IAnnotation4Base> object;
    HRESULT hr = SingleTextObject(item, object);
    if (FAILED(hr))
        return hr;
    CTextPropertiesPtr model(kPropTextModel);
    hr = object->GetProperty(&model);
    // A success code with no model becomes E_INVALIDARG, since there is then nothing to read the
    // HTML from.
    if (FAILED(hr) || !model.m_value)
        return FAILED(hr) ? hr : E_INVALIDARG;
    // The object hands out a copy of its text model.
    html = model.m_value->GetHTMLText();
    delete model.m_value;
    return S_OK;
}

HRESULT CGalleryItemFileHelper::ExtractInkFromFile(const COrvelFilePath& item, CAnnotationArray& objects)
{
    if (GetGalleryItemType(item) != GALLERY_ITEM_INK)
        return E_INVALIDARG;
    // The caller's array may already hold objects, so the pen check starts at the first new one.
    // With 3 objects before and 2 loaded, only indexes 3 and 4 are checked.
    const size_t first = objects.GetCount();
    HRESULT hr = LoadPageObjects(item, objects);
    if (FAILED(hr))
        return hr;
    for (size_t i = first; i < objects.GetCount(); ++i)
        if (!CAnnotationManipulator::HasOnlyPenAnnotations(objects[i]))
            return E_INVALIDARG;
    return S_OK;
}

// Gives the offset of the first character of the named attribute's value, or 0 when it is not
// found; no value can start at 0, as its name comes before it. White space may surround the equals
// sign, but the value must be in double quotes. For a buffer holding svg width = "640" and start
// 4, the name matches at 4, the sign is at 10 and the quote at 12, so the result is 13.
size_t FindToken(const char* buffer, size_t start, const char* name)
{
    const size_t length = strlen(name);
    for (size_t offset = start; offset < kHeadSize && offset + length <= kHeadSize; ++offset) {
        // The white space required before the name keeps width from matching inside stroke-width,
        // and the test for offset 0 keeps the look back inside the buffer.
        if (offset == 0 || !IsBlank(buffer[offset - 1]) || memcmp(buffer + offset, name, length) != 0)
            continue;
        size_t position = offset + length;
        if (!SkipBlanks(buffer, position) || buffer[position] != '=')
            return 0;
        ++position;
        if (!SkipBlanks(buffer, position) || buffer[position] != '"')
            return 0;
        return position + 1;
    }
    return 0;
}

// False means that page0.svg could not be read, and width and height are then untouched. Otherwise
// both are set, to 0 where no value was found.
bool GetDisplaySizeOfPreviewImage(const COrvelFilePath& item, long& width, long& height)
{
    char head[kHeadSize + 1] = {};
    if (!CZipHelper::GetSingleFileFromZipToBuffer(item, L"page0.svg", reinterpret_cast<BYTE*>(head), kHeadSize))
        return false;
    width = 0;
    height = 0;
    const char* svg = strstr(head, "<svg");
    const size_t offset = svg ? static_cast<size_t>(svg - head) : 0;
    if (offset < 1 || offset > 979)
        return true;
    // The start lies past the four characters just found and the one after them, which FindToken
    // can still look back at as the blank before the name.
    const size_t widthAt = FindToken(head, offset + 5, "width");
    if (widthAt == 0)
        return true;
    // Conversion stops at the first character that is no digit, so a value of 800.5 gives 800.
    width = strtol(head + widthAt, nullptr, 10);
    // Searching again from the same start lets height stand before width.
    const size_t heightAt = FindToken(head, offset + 5, "height");
    if (heightAt != 0)
        height = strtol(head + heightAt, nullptr, 10);
    return true;
}
