// Files dropped, pasted or downloaded into the staging area, made into
// objects, fills and pages by their extension.
#include "TempFileManager.h"

#include <tinyxml.h>

#include "AnnProp.h"
#include "AttachmentsController.h"
#include "CompressImageCommand.h"
#include "DirectoryManipulator.h"
#include "ExtensionList.h"
#include "FileManipulator.h"
#include "GalleryItemFileHelper.h"
#include "ManagedTempFile.h"
#include "OrvelDrawImageHelper.h"
#include "SDImage.h"
#include "TemplateInfo.h"
#include "annotationhelper.h"
#include "brushconfig.h"
#include "brushhelper.h"
#include "createorvelxmlwriter.h"
#include "xmlannotation.h"

namespace {

const PROPERTYID kMetadataToken = 74;
const float kMaximumObjectWidth = 800.0f;

bool NeedsPngCopy(const CAtlString& lowerExtension)
{
    return IsOneOfExtensions(lowerExtension, {L".bmp", L".tiff", L".tif", L".dib", L".ppm", L".xbm", L".xpm"});
}

} // namespace

void LimitAnnotationsToMaximumWidth(CAnnotationArray& objects, float maximum, bool together)
{
    if (together) {
        // The only caller keeps each object apart; the page width is the
        // limit here.
        float widest = 0;
        for (size_t i = 0; i < objects.GetCount(); ++i) {
            float left, top, right, bottom;
            if (!objects[i])
                continue;
            objects[i]->get_RawPosition(&left, &top, &right, &bottom);
            widest = std::max(widest, right - left);
        }
        if (widest <= kMaximumObjectWidth)
            return;
        const float scale = kMaximumObjectWidth / widest;
        for (size_t i = 0; i < objects.GetCount(); ++i) {
            float left, top, right, bottom;
            if (!objects[i])
                continue;
            objects[i]->get_RawPosition(&left, &top, &right, &bottom);
            objects[i]->put_RawPosition(left * scale, top * scale, right * scale, bottom * scale, true);
        }
        return;
    }
    for (size_t i = 0; i < objects.GetCount(); ++i) {
        float left, top, right, bottom;
        if (!objects[i])
            continue;
        objects[i]->get_RawPosition(&left, &top, &right, &bottom);
        const float width = right - left;
        if (width <= maximum)
            continue;
        // The height follows the original width, keeping the aspect ratio.
        objects[i]->put_RawPosition(left, top, left + maximum, top + maximum * (bottom - top) / width, true);
    }
}

COrvelFilePath CTempFileManager::PngCopyInStagingArea(const COrvelFilePath& file)
{
    const COrvelFilePath png = m_StagingArea.CreateTempFileNameInDirectory(file.GetBaseFileName(), L".png");
    if (!OrvelDrawImageHelper::CreatePNGFromImageFile(file, png))
        return COrvelFilePath();
    return png;
}

CAtlStringA CTempFileManager::ImageElementText(const CAtlString& token, long width, long height)
{
    // The token comes from a file name: the writer escapes it.
    CComPtr<IORVELXMLWriter> writer;
    if (FAILED(IORVELXMLWriter::CreateORVELXMLWriterOnString(&writer)) || !writer)
        return CAtlStringA();
    CAtlStringA number;
    writer->startElement("image");
    writer->WriteTextAttribute("x", "0");
    writer->WriteTextAttribute("y", "0");
    number.Format("%ld", width);
    writer->WriteTextAttribute("width", number.GetString());
    number.Format("%ld", height);
    writer->WriteTextAttribute("height", number.GetString());
    writer->WriteTextAttributeW("xlink:href", token.GetString());
    writer->endElement("image");
    const CAtlStringA text = writer->get_output();
    writer->Close();
    return text;
}

CSize CTempFileManager::StagedPictureSize(const CAtlString& token)
{
    // A picture taken into the working set is decoded on its way in (or was
    // when its twin came): that decode says whether it can be read, and
    // measures it, without decoding it again.
    const CManagedTempFilePtr managed = LookupToken(token);
    if (managed && !managed->HasPicture())
        return CSize(0, 0);
    if (managed && managed->IsImageLoaded()) {
        const boost::shared_ptr<SDImage> image = managed->GetImage();
        return CSize(static_cast<int>(image->GetWidth()), static_cast<int>(image->GetHeight()));
    }
    return OrvelDrawImageHelper::GetImageFileSize(GetPathNameForToken(token));
}

CComPtr<IAnnotation4Base> CTempFileManager::HandleStagingAreaImage(const COrvelFilePath& file)
{
    CAtlString token;
    const size_t known = m_ManagedFiles.GetCount();
    if (FAILED(MoveStagingAreaFileToWorkingSet(file, file.GetBaseFileName(), token)))
        return CComPtr<IAnnotation4Base>();
    const CSize size = StagedPictureSize(token);
    const CAtlStringA text = ImageElementText(token, size.cx, size.cy);
    CComPtr<IAnnotation4Base> object;
    if (text.IsEmpty() || FAILED(CXMLAnnotationHelper::CreateAnnotationFromXMLText(text.GetString(), this, &object,
                                                                                    false))) {
        // No picture came of it: the file goes back to the staging area, to
        // be taken as any file no object came of, and leaves no copy among
        // the pictures. One the working set held already stays there.
        GiveBackToStagingArea(token, m_ManagedFiles.GetCount() > known, file);
        return CComPtr<IAnnotation4Base>();
    }
    return object;
}

void CTempFileManager::GiveBackToStagingArea(const CAtlString& token, bool takenNow, const COrvelFilePath& file)
{
    const COrvelFilePath taken = GetPathNameForToken(token);
    if (!takenNow) {
        CFileManipulator::CopyFileTo(taken, file, false);
        return;
    }
    UnManageFile(token);
    if (!CFileManipulator::MoveFileTo(taken, file))
        CFileManipulator::DeleteFile(taken);
}

bool CTempFileManager::HandleStagingAreaFile(const COrvelFilePath& file, CAnnotationArray& objects)
{
    if (file.IsDirectory()) {
        CComPtr<IAnnotation4Base> object;
        if (SUCCEEDED(LoadHTMLDirectory(COrvelDirectoryPath(file.GetFilePathString()), object)) && object)
            objects.Add(object);
        return true;
    }
    const CAtlString asWritten = file.GetFileExtension();
    CAtlString extension = asWritten;
    extension.MakeLower();
    CComPtr<IAnnotation4Base> object;
    if (IsOneOfExtensions(extension, {L".jpg", L".jpeg", L".png", L".gif"})) {
        object = HandleStagingAreaImage(file);
    } else if (NeedsPngCopy(extension)) {
        const COrvelFilePath png = PngCopyInStagingArea(file);
        if (!png.IsEmptyPath()) {
            object = HandleStagingAreaImage(png);
            if (object)
                CFileManipulator::DeleteFile(file);
            else
                CFileManipulator::DeleteFile(png);
        }
    } else if (IsOneOfExtensions(extension, {L".mp3", L".ogg"})) {
        CAtlString token;
        if (SUCCEEDED(CopyOrMoveToWorkingSet(file, file.GetBaseFileName(), token, false)))
            CAnnotationManipulator::CreateAnnotationForSound(token, file.GetBaseFileName(), this, &object);
    } else if (extension == L".flv") {
        CAtlString token;
        if (SUCCEEDED(CopyOrMoveToWorkingSet(file, file.GetBaseFileName(), token, false)))
            CAnnotationManipulator::CreateAnnotationForFlashVideo(token, this, &object);
    } else if (extension == L".swf") {
        CAtlString token;
        AddFlashFile(file, token, false);
        CAnnotationManipulator::CreateAnnotationForFlashFile(GetPathNameForToken(token), token, this, &object);
    } else if (extension == L".galleryitem") {
        const GalleryItemType type = CGalleryItemFileHelper::GetGalleryItemType(file);
        if (type == GALLERY_ITEM_PAGE_TEMPLATE || type == GALLERY_ITEM_PAGE_BACKGROUND || type == GALLERY_ITEM_THEME)
            return true;
        CAnnotationArray made;
        ProcessGalleryItemFile(file, made, type == GALLERY_ITEM_3D);
        for (size_t i = 0; i < made.GetCount(); ++i)
            objects.Add(made[i]);
        if (!made.IsEmpty())
            CFileManipulator::DeleteFile(file);
        return false;
    } else if (extension == L".url") {
        const CAtlString address = CFileManipulator::ResolveURLShortcut(file);
        const CAtlString name = file.GetBaseFileName();
        const CAtlString shown = COrvelFilePath::MakeNameLegal(address).Find(name) == 0 ? address : name;
        if (SUCCEEDED(CAnnotationManipulator::CreateTextAnnotationForLink(address, shown, this, &object, 20)) && object)
            CFileManipulator::DeleteFile(file);
    } else if (extension == L".lnk") {
        if (SUCCEEDED(CAnnotationManipulator::CreateTextAnnotationForFile(file, this, &object)) && object)
            CFileManipulator::DeleteFile(file);
    } else if (asWritten == L".folioset") {
        return true;
    } else if (asWritten == L".htm" || asWritten == L".html") {
        CAtlString token;
        AddHtmlFile(file, token, false);
        CAnnotationManipulator::CreateAnnotationForHtmlFile(token, this, &object);
    }
    if (object)
        objects.Add(object);
    return false;
}

HRESULT CTempFileManager::CreateAnnotationsOnFilesInStagingArea(const COrvelFilePathArray& files,
                                                                CAnnotationArray& objects)
{
    for (size_t i = 0; i < files.GetCount(); ++i) {
        const size_t before = objects.GetCount();
        const bool skipped = HandleStagingAreaFile(files[i], objects);
        if (skipped || objects.GetCount() != before || files[i].IsDirectory() || !m_pAttachments)
            continue;
        const tagATTACHMENT_ID id = m_pAttachments->AddThisPath(files[i], false);
        if (id.IsEmpty())
            continue;
        CComPtr<IAnnotation4Base> link;
        if (SUCCEEDED(CAnnotationManipulator::CreateTextAnnotationForLink(CAtlString(L"file://") + id,
                                                                          files[i].GetFileName(), this, &link, 20)) &&
            link)
            objects.Add(link);
    }
    LimitAnnotationsToMaximumWidth(objects, kMaximumObjectWidth, false);
    return S_OK;
}

HRESULT CTempFileManager::CreateAnnotationsOnFiles(const COrvelFilePathArray& files, CAnnotationArray& objects)
{
    COrvelFilePathArray copies;
    for (size_t i = 0; i < files.GetCount(); ++i) {
        CDirectoryManipulator::CreateDirectory(m_StagingArea);
        const COrvelFilePath copy =
            m_StagingArea.CreateTempFileNameInDirectory(files[i].GetBaseFileName(), files[i].GetFileExtension());
        if (CFileManipulator::CopyFileTo(files[i], copy, true))
            copies.Add(copy);
    }
    return CreateAnnotationsOnFilesInStagingArea(copies, objects);
}

HRESULT CTempFileManager::Create3DAnnotationsOnFileSources(const COrvelFilePathArray& files, CAnnotationArray& objects)
{
    for (size_t i = 0; i < files.GetCount(); ++i) {
        if (!CFileManipulator::Is3DFileExtension(files[i].GetFileExtension()))
            continue;
        CComPtr<IAnnotation4Base> object = HandleOriginalColladaFiles(files[i]);
        if (object)
            objects.Add(object);
    }
    return S_OK;
}

HRESULT CTempFileManager::CreatePagesOnFilesInStagingArea(const COrvelFilePathArray& files, CTemplateInfoArray& pages,
                                                          CAtlArray<CAtlString>& groupTitles,
                                                          CAtlArray<CAtlArray<CAtlString>>& groupPages, bool keepCopy)
{
    HRESULT result = S_OK;
    for (size_t i = 0; i < files.GetCount(); ++i) {
        const CAtlString extension = files[i].GetFileExtension();
        if (extension.CompareNoCase(L".galleryitem") == 0) {
            const GalleryItemType type = CGalleryItemFileHelper::GetGalleryItemType(files[i]);
            if (type != GALLERY_ITEM_PAGE_TEMPLATE && type != GALLERY_ITEM_PAGE_BACKGROUND)
                continue;
            boost::shared_ptr<CTemplateInfo> page;
            HRESULT hr = LoadPageFromGalleryItemFile(files[i], page, keepCopy, i > 0);
            if (SUCCEEDED(hr) && page)
                pages.Add(page);
            else if (SUCCEEDED(result))
                result = FAILED(hr) ? hr : E_FAIL;
        } else if (extension.CompareNoCase(L".folioset") == 0) {
            CAtlArray<boost::shared_ptr<CAtlArray<CAtlString>>> lists;
            HRESULT hr = LoadPagesFromFoliosetFile(files[i], pages, groupTitles, lists, keepCopy);
            for (size_t g = 0; g < lists.GetCount(); ++g) {
                groupPages.SetCount(groupPages.GetCount() + 1);
                if (lists[g])
                    groupPages[groupPages.GetCount() - 1].Copy(*lists[g]);
            }
            if (FAILED(hr) && SUCCEEDED(result))
                result = hr;
        }
    }
    return result;
}

HRESULT CTempFileManager::CreateThemePagesOnFilesInStagingArea(const COrvelFilePath& file, CTemplateInfoArray& pages)
{
    if (file.GetFileExtension().CompareNoCase(L".galleryitem") != 0 ||
        CGalleryItemFileHelper::GetGalleryItemType(file) != GALLERY_ITEM_THEME)
        return S_OK;
    boost::shared_ptr<CTemplateInfo> page;
    HRESULT hr = LoadPageFromGalleryItemFile(file, page, false, false);
    if (SUCCEEDED(hr) && page)
        pages.Add(page);
    return hr;
}

CComPtr<IAnnotation4Base> CTempFileManager::HandleStagingAreaDownloadPreview(const COrvelFilePath& preview)
{
    CAtlString token;
    if (FAILED(MoveStagingAreaFileToWorkingSet(preview, preview.GetBaseFileName(), token)))
        return CComPtr<IAnnotation4Base>();
    const CSize size = StagedPictureSize(token);
    return CAnnotationManipulator::CreateDownloadAnnotation(this, 0, 0, static_cast<float>(size.cx),
                                                            static_cast<float>(size.cy), token);
}

HRESULT CTempFileManager::HandleStagingAreaDownloadContent(const COrvelFilePath& content,
                                                           const COrvelFilePath& metadata, IAnnotation4Base** object)
{
    if (!object)
        return E_POINTER;
    *object = nullptr;
    COrvelFilePathArray files;
    files.Add(content);
    CAnnotationArray made;
    CreateAnnotationsOnFilesInStagingArea(files, made);
    // Content that gives no object or several cannot stand in for one
    // placeholder: say so rather than drop it silently.
    if (made.GetCount() != 1 || !made[0])
        return E_FAIL;
    *object = made[0];
    (*object)->AddRef();
    if (metadata.FileExists()) {
        CAtlString token;
        HRESULT hr = MoveStagingAreaFileToWorkingSet(metadata, metadata.GetBaseFileName(), token);
        if (FAILED(hr))
            return hr;
        (*object)->PutProperty(CStringProp(kMetadataToken, token));
    }
    return S_OK;
}

CComPtr<IAnnotation4Base> CTempFileManager::HandleStagingAreaLearningObject(const COrvelFilePath& zip,
                                                                            const CAtlString& title)
{
    CAtlString token;
    if (FAILED(MoveStagingAreaFileToWorkingSet(zip, zip.GetBaseFileName(), token)))
        return CComPtr<IAnnotation4Base>();
    CComPtr<IAnnotation4Base> object = CAnnotationManipulator::CreateLearningObjectAnnotation(this, title, token, 0, 0, 0, 0);
    if (title.IsEmpty() || !object)
        return object;
    const COrvelFilePath metadata = m_StagingArea.CreateFilePath(zip.GetBaseFileName() + L".xml");
    if (SUCCEEDED(CGalleryItemFileHelper::WriteMetadataXml(metadata, L"application/x-orveltech-galleryitem", title))) {
        CAtlString metadataToken;
        if (MoveStagingAreaFileToWorkingSet(metadata, metadata.GetBaseFileName(), metadataToken) != S_OK)
            CFileManipulator::DeleteFile(metadata);
        else
            object->PutProperty(CStringProp(kMetadataToken, metadataToken));
    }
    return object;
}

HRESULT CTempFileManager::HandleStagingAreaBrush(const COrvelFilePath& image, SDBrushConfigure& fill)
{
    CAtlString token;
    if (FAILED(MoveStagingAreaFileToWorkingSet(image, image.GetBaseFileName(), token)))
        return E_FAIL;
    fill.m_eBrushType = static_cast<eSDBrushType>(1);
    fill.m_TextureBrush.m_strToken = token;
    fill.m_TextureBrush.m_strPath = m_ImagesFolder.CreateFilePath(COrvelFilePath(token).GetFileName()).GetFilePathString();
    fill.m_TextureBrush.AttachTempFileManager(this);
    fill.m_TextureBrush.Flush();
    fill.m_nID = SDBrushHelper::GetNextAvailableID(false);
    return S_OK;
}

HRESULT CTempFileManager::CreateBrushOnFileInStagingArea(const COrvelFilePath& file, SDBrushConfigure& fill)
{
    CAtlString extension = file.GetFileExtension();
    extension.MakeLower();
    const bool animated = extension == L".gif" && OrvelCompressImage::CCompressImageCommand::IsAnimatedGif(file);
    HRESULT hr;
    if (IsOneOfExtensions(extension, {L".jpg", L".jpeg", L".png"}) || (extension == L".gif" && !animated)) {
        hr = HandleStagingAreaBrush(file, fill);
    } else if (NeedsPngCopy(extension) || animated) {
        const COrvelFilePath png = PngCopyInStagingArea(file);
        hr = png.IsEmptyPath() ? E_FAIL : HandleStagingAreaBrush(png, fill);
    } else {
        return S_OK;
    }
    if (FAILED(hr)) {
        fill = SDBrushConfigure();
        fill.m_nID = SDBrushHelper::GetNextAvailableID(false);
    }
    return hr;
}
