// Theme gallery items: the pages of an item, the objects a theme background
// may hold, loading an item into a theme record or onto the design page, and
// saving the design page as an item.
#include "GalleryTheme.h"

#include "AnnProp.h"
#include "AnnotationArray.h"
#include "DirectoryManipulator.h"
#include "DrawPageHelper.h"
#include "FileManipulator.h"
#include "FontInfoProp.h"
#include "GalleryItemFileHelper.h"
#include "ICrashRecovery.h"
#include "IFoliosetDocument.h"
#include "INotePageModel.h"
#include "IPageListModel.h"
#include "ITempFileManager.h"
#include "NotePageModel.h"
#include "SDBackingStore.h"
#include "SDBrush.h"
#include "SDGraphicsContext.h"
#include "TemplateInfo.h"
#include "annotationhelper.h"
#include "createorvelxmlwriter.h"
#include "ziphelper.h"

#include <QFileInfo>

namespace {

const PROPERTYID kFont = 28;
const LONG kLockedInPlace = 30;

// Needs both the text type and the flag; a text whose flag cannot be read counts as ordinary text.
// The object must not be null, as it is used without a check.
bool IsThemeText(IAnnotation4Base* object)
{
    if (object->GetAnnotationType() != ANNOTATION_TEXT)
        return false;
    CBoolProp flag(PROPID_THEMETEXT, false);
    return SUCCEEDED(object->GetProperty(&flag)) && flag.m_value;
}

// The theme text gives the record its style.
void TakeThemeTextStyle(IAnnotation4Base* text, CGalleryTheme& theme)
{
    // If the font cannot be read, the record keeps the style it had. Otherwise the face and colour
    // are stored beside the full font, so the three fields have to change together.
    CFontInfoProp font(kFont);
    if (FAILED(text->GetProperty(&font)))
        return;
    theme.m_Font = font.m_value;
    theme.m_strFontName = font.m_value.m_strFace;
    theme.m_crFontColor = font.m_value.m_crColor;
}

const int kPreviewSize = 128;
// 128 / 0.16 = 800, so a page width of 800 units fills the preview exactly. The preview is square,
// so it also shows 800 units of height.
const float kPreviewScale = 0.16f;
const wchar_t kThemeItemFormat[] = L"application/x-orveltech-galleryitem;x-orveltech-folioset-page=theme";

// Where the item holds the copies of files of the page, so that its
// manifest names entries of the item and not files of the working folder.
void CopiesInItem(const COrvelFilePathArray& files, COrvelDirectoryPath folder, const wchar_t* name,
                  COrvelFilePathArray& copies)
{
    // The folder was passed by value, so adding the subfolder does not affect the caller. Only
    // paths are formed here and nothing is copied: a picture "sun.png" from anywhere becomes
    // images/sun.png under the item folder.
    folder.AddDirectoryToPath(name);
    for (size_t i = 0; i < files.GetCount(); ++i)
        copies.Add(folder.CreateFilePath(files[i].GetFileName()));
}

// The texture picture of the fill is not one of an object's files, so
// nothing else copies it into the item.
bool CopyTextureIntoItem(const SDBrushConfigure& fill, COrvelDirectoryPath folder)
{
    // Other kinds of fill have no picture file, so there is nothing to copy and that is success.
    if (fill.GetActiveBrushType() != SDBrushTypeTextureFill)
        return true;
    const COrvelFilePath picture = fill.m_TextureBrush.GetPathToTempFile();
    folder.AddDirectoryToPath(L"images");
    if (!CDirectoryManipulator::CreateDirectory(folder))
        return false;
    const COrvelFilePath copy = folder.CreateFilePath(picture.GetFileName());
    // A file of that name already in the folder is taken as the copy, for instance when an object
    // on the page uses the same picture.
    return copy.FileExists() || CFileManipulator::CopyFileTo(picture, copy, false);
}

// The order matters. SaveThemePageSVG comes before the texture copy, the manifest and the preview,
// because it refreshes the record's fill, removes unsuitable objects from the page and fills the
// file lists that those steps use. The first failure ends the work; the caller removes the folder.
HRESULT WriteThemeItemFolder(CGalleryTheme& theme, const COrvelDirectoryPath& folder)
{
    HRESULT hr = CGalleryItemFileHelper::WriteMetadataXml(folder.CreateFilePath(L"metadata.xml"),
                                                          CAtlString(kThemeItemFormat), CAtlString(L"\xFEFF"));
    if (FAILED(hr))
        return hr;
    COrvelFilePathArray pictures, sounds, flash, videos, others;
    const COrvelFilePath page = folder.CreateFilePath(L"page0.svg");
    hr = SaveThemePageSVG(theme, page, folder, pictures, sounds, flash, videos, others);
    if (FAILED(hr))
        return hr;
    if (!CopyTextureIntoItem(theme.m_BackgroundBrush, folder))
        return E_FAIL;
    COrvelFilePathArray pages, pictureCopies, soundCopies;
    pages.Add(page);
    // The lists name the files where the page uses them, so they are turned into paths inside the
    // item before the manifest is written.
    CopiesInItem(pictures, folder, L"images", pictureCopies);
    CopiesInItem(sounds, folder, L"sounds", soundCopies);
    if (!CGalleryItemFileHelper::WriteManifestXml(
            folder.CreateFilePath(L"imsmanifest.xml"), pages, pictureCopies, soundCopies, CStringList(), CStringList(),
            flash, videos, COrvelFilePathArray(), COrvelFilePathArray(), COrvelFilePathArray(), COrvelFilePathArray(),
            CStringToStringMap(), CStringToStringMap(), CStringList(), CStringList(), CFilePathArrayList()))
        return E_FAIL;
    // Uses the fill and the reduced set of objects that SaveThemePageSVG left, so the preview
    // matches the saved page.
    return CreatePreviewImage(folder.CreateFilePath(L"preview.png"), theme);
}

// The page forms of an item, read with the document's working-folder
// manager; false when the item could not be read.
bool ReadPageForms(IFoliosetDocument* document, const COrvelFilePath& item, CTemplateInfoArray& forms)
{
    // The tests run from left to right, so the document is used only after it is known to exist.
    // The forms are meaningful only when this returns true.
    return document && item.FileExists() && SUCCEEDED(GetPagesFromGalleryItem(document->GetTempFileManager(), item, forms));
}

} // namespace

// A null object counts as not valid, so callers can pass array entries unchecked.
bool IsAnnotationValidForThemeBackground(IAnnotation4Base* object)
{
    if (!object)
        return false;
    const CAtlString format = CGalleryItemFileHelper::GetAnnotationFormat(object);
    const GalleryItemType kind = CGalleryItemFileHelper::GetGalleryItemType(format.GetString());
    if (kind == GALLERY_ITEM_SOUND || kind == GALLERY_ITEM_FLASH || kind == GALLERY_ITEM_VIDEO)
        return false;
    // The kind alone is not enough: an object of an allowed kind, such as a picture, may still
    // carry a sound or a link, and is refused for that.
    return !CGalleryItemFileHelper::HasSoundInAnnotation(format) && !CGalleryItemFileHelper::HasLinkInAnnotation(format);
}

// Succeeds as soon as the copy of the item is made, even if no page comes out of it, so callers
// must look at the number of pages. Everything in the staging area is removed at the end,
// including files that were there before the call.
HRESULT GetPagesFromGalleryItem(ITempFileManager* manager, const COrvelFilePath& item,
                                CAtlArray<boost::shared_ptr<CTemplateInfo>>& pages)
{
    if (!manager)
        return E_POINTER;
    const COrvelDirectoryPath staging(manager->GetStagingAreaPath());
    if (staging.IsEmptyPath() || (!staging.DirectoryExists() && !CDirectoryManipulator::CreateDirectory(staging)))
        return E_FAIL;
    // Stays a failure unless the copy succeeds. The code is kept rather than returned at once so
    // that the staging area is cleaned up either way.
    HRESULT hr = E_FAIL;
    const COrvelFilePath copy = staging.CreateTempFileNameInDirectory(item.GetBaseFileName(), item.GetFileExtension());
    // An item whose page cannot be read holds no page: the theme is empty.
    if (!copy.IsEmptyPath() && CFileManipulator::CopyFileTo(item, copy, false)) {
        manager->CreateThemePagesOnFilesInStagingArea(copy, pages);
        hr = S_OK;
    }
    CDirectoryManipulator::RemoveAllFilesAndSubDirectories(staging);
    CDirectoryManipulator::RemoveDirectory(staging);
    return hr;
}

// Works on the record step by step, so a false result can leave it with a new working folder and
// name but its former fill, style and picture. The page is read into a temporary model, and the
// record takes its parts from there.
bool CGalleryThemeHelper::LoadThemeFromGalleryItem(CGalleryTheme& theme, const COrvelFilePath& item)
{
    IFoliosetDocument* document = theme.m_pDoc;
    // A file of another kind would load as an empty theme and wipe the
    // fills of every page it is applied to.
    if (!document || !item.FileExists() || CGalleryItemFileHelper::GetGalleryItemType(item) != GALLERY_ITEM_THEME)
        return false;
    // Made in one step: two programs loading one theme never share a folder,
    // nor remove each other's.
    const COrvelDirectoryPath folder =
        CreateUniqueWorkingFolder(COrvelDirectoryPath::GetTempDirectoryPath(), item.GetBaseFileName());
    // Leaves before the record is touched: without a new folder it keeps the old one and the files
    // in it.
    if (folder.IsEmptyPath())
        return false;
    // The old folder is removed only now that its replacement exists. Once the record holds the
    // new path, its destructor removes that folder, also when a later step fails.
    if (!theme.m_WorkingFolder.IsEmptyPath() && !theme.m_WorkingFolder.IsEqualPath(folder))
        CDirectoryManipulator::RemoveDirectoryAndContents(theme.m_WorkingFolder);
    theme.m_WorkingFolder = folder;
    // The fixed name is the one LoadThemeFromFolioset looks for in a theme folder.
    if (!CFileManipulator::CopyFileTo(item, folder.CreateFilePath(L"theme.galleryitem"), false))
        return false;
    theme.m_strThemeName = item.GetBaseFileName();

    CTemplateInfoArray forms;
    if (!ReadPageForms(document, item, forms))
        return false;
    // A scratch page that is not added to the document's page list here; it exists only to lay out
    // the form.
    CNotePageModel model(document, document->GetNextUniquePageID(), L"Theme Page");
    // With no form, or with more than one, the model stays a blank page. Loading then goes on with
    // a blank page's fill and without objects, and still succeeds.
    if (forms.GetCount() == 1) {
        if (FAILED(model.ReadPageFromTemplateInfo(forms[0])))
            return false;
        // A negative height marks a page form that could not be laid out.
        if (model.GetPageHeight() < 0)
            return true;
    }
    theme.m_BackgroundBrush = model.GetBackgroundBrush();

    // The loop runs over this separate array, so removing the theme text from the model does not
    // shift the entries still to come.
    CAnnotationArray objects;
    model.GetAnnotationArray(objects);
    for (size_t i = 0; i < objects.GetCount(); ++i) {
        IAnnotation4Base* object = objects[i];
        if (IsThemeText(object)) {
            TakeThemeTextStyle(object, theme);
            // Removal goes by id, so the id is read from the object first. The theme text only
            // supplies the style and must be gone before the rest is turned into the background
            // picture.
            CLongProp id(PROPID_ANNOTATIONID, INVALID_ANNOTATION_ID);
            if (SUCCEEDED(object->GetProperty(&id)))
                model.RemoveFromForeground(static_cast<ANNOTATION_ID>(id.m_value));
        } else {
            // Everything that is not theme text gets the lock flags before it moves to the
            // protected layer.
            object->PutProperty(CLongProp(PROPID_LOCKFLAGS, kLockedInPlace));
        }
    }
    // Moves what is left in the foreground to the protected layer, whose non-repeating pattern
    // then becomes the background picture. Called earlier, it would take the theme text along.
    if (FAILED(model.MoveAnnotationsToProtectedLayer()))
        return false;
    theme.m_pBackgroundImage = model.GetProtectedNonRepeatingPattern();
    return true;
}

// Without a design page there is nothing to object to, so the answer is false. The search stops at
// the first unsuitable object and changes nothing, unlike SaveThemePageSVG, which removes such
// objects.
bool CGalleryThemeHelper::ContainsInteractiveAnnotation(CGalleryTheme& theme)
{
    const boost::shared_ptr<INotePageModel> model = theme.GetDesignPageModel();
    if (!model)
        return false;
    CAnnotationArray objects;
    model->GetAnnotationArray(objects);
    for (size_t i = 0; i < objects.GetCount(); ++i)
        if (!IsAnnotationValidForThemeBackground(objects[i]))
            return true;
    return false;
}

// Adds to what the design page already holds and replaces only its fill and patterns. There is no
// result: a failed step ends the copy, and what was placed before it stays.
void CGalleryThemeHelper::CopyPageInThemePage(PAGE_ID page, CGalleryTheme& theme)
{
    IFoliosetDocument* document = theme.m_pDoc;
    const boost::shared_ptr<IPageListModel> pages = document ? document->GetPageListModel() : nullptr;
    if (!pages || page.IsEmpty() || theme.m_ThemePageID.IsEmpty())
        return;
    const boost::shared_ptr<INotePageModel> from = pages->GetPageModel(page);
    const boost::shared_ptr<INotePageModel> to = theme.GetDesignPageModel();
    // Copying the design page onto itself would double its objects, so that case is left out
    // together with missing pages.
    if (!from || !to || from == to)
        return;
    ITempFileManager* manager = document->GetTempFileManager();
    // The design page takes what it has room for; the user is told of the rest.
    if (!to->SetBackgroundBrush(from->GetBackgroundBrush()))
        return;
    CAnnotationArray objects;
    from->GetAnnotationArray(objects);
    for (size_t i = 0; i < objects.GetCount(); ++i) {
        if (!IsAnnotationValidForThemeBackground(objects[i]))
            continue;
        // The design page receives clones, so the source page keeps its own objects. An object
        // that cannot be cloned is skipped, whereas one that cannot be added ends the copy.
        CComPtr<IAnnotation4Base> clone = CAnnotationManipulator::CloneAnnotation(objects[i], manager);
        if (clone && FAILED(to->AddToForeground(to->AddToMasterList(clone, true), CNotePageModel::kAtToolBoundary)))
            return;
    }
    // Patterns are set only when the source has them; otherwise the design page keeps its own.
    if (CComPtr<IAnnotation4Base> pattern = from->GetProtectedNonRepeatingPattern())
        if (FAILED(to->SetProtectedNonRepeatingPattern(CAnnotationManipulator::CloneAnnotation(pattern, manager))))
            return;
    if (CComPtr<IAnnotation4Base> pattern = from->GetProtectedRepeatingPattern())
        if (FAILED(to->SetProtectedRepeatingPattern(CAnnotationManipulator::CloneAnnotation(pattern, manager))))
            return;
}

// Unlike LoadThemeFromGalleryItem, this reads straight onto the design page and leaves the
// record's fill, style and working folder alone.
bool CGalleryThemeHelper::EditTheme(const COrvelFilePath& file, CGalleryTheme& theme)
{
    const boost::shared_ptr<INotePageModel> design = theme.GetDesignPageModel();
    if (!design)
        return false;
    // The name is taken before the item is read, so it has changed even when the result is false.
    theme.m_strThemeName = file.GetBaseFileName();
    CTemplateInfoArray forms;
    if (!ReadPageForms(theme.m_pDoc, file, forms))
        return false;
    // An item with no page, or with several, is accepted, but the design page stays as it was.
    if (forms.GetCount() != 1)
        return true;
    return SUCCEEDED(design->ReadPageFromTemplateInfo(forms[0]));
}

// Draws from back to front: fill, protected layer, then the page's objects. The fill comes from
// the record and not from the page, so the record must be up to date; SaveThemePageSVG sees to
// that when an item is saved.
HRESULT CreatePreviewImage(const COrvelFilePath& path, CGalleryTheme& theme)
{
    const boost::shared_ptr<INotePageModel> design = theme.GetDesignPageModel();
    if (!design)
        return E_FAIL;
    SDBackingStore store(kPreviewSize, kPreviewSize, false);
    const boost::shared_ptr<SDGraphicsContext> context = store.GetGraphics();
    if (!context)
        return E_FAIL;
    const RectF whole(0, 0, float(kPreviewSize), float(kPreviewSize));
    // Sets the fill's box to the preview square before the brush is made. The fill is then painted
    // ahead of the scaling, in preview pixels. The new box stays in the record's brush.
    theme.m_BackgroundBrush.SetBoundingBox(whole);
    std::unique_ptr<SDBrush> brush(theme.m_BackgroundBrush.GetBrush(255, context->NeedHandleFlip(), nullptr));
    if (brush)
        context->FillRectangle(brush.get(), whole);
    // From here on coordinates are page units: a point at 400 lands on pixel 64.
    context->ScaleTransform(kPreviewScale, kPreviewScale);
    context->SetSmoothingMode(SDSmoothingModeNone);
    CRect area(0, 0, kPreviewSize, kPreviewSize);
    DrawProtectedLayerHelper(context, area, design->GetProtectedNonRepeatingPattern(),
                             design->GetProtectedRepeatingPattern(), true, CRect(0, 0, 0, 0));
    // The objects come after the protected layer so that they lie on top of it. The null test must
    // stand before IsThemeText, which uses the object directly.
    CAnnotationArray objects;
    design->GetAnnotationArray(objects);
    for (size_t i = 0; i < objects.GetCount(); ++i)
        if (objects[i] && !IsThemeText(objects[i]))
            objects[i]->DrawAnnotation(context, static_cast<tagRECT*>(nullptr), true, 1.0f);
    const QString file = QString::fromWCharArray(path.GetFilePathString().GetString());
    store.Save(path.GetFilePathString().GetString(), nullptr);
    // The store's writer reports nothing: a missing file is its failure.
    return QFileInfo(file).isFile() && QFileInfo(file).size() > 0 ? S_OK : E_FAIL;
}

// Changes the design page itself, not a copy: objects that a theme cannot hold are gone from it
// afterwards, even if a later step fails. The file lists are added to and not cleared first.
HRESULT SaveThemePageSVG(CGalleryTheme& theme, const COrvelFilePath& svg, const COrvelDirectoryPath& folder,
                         COrvelFilePathArray& pictures, COrvelFilePathArray& sounds, COrvelFilePathArray& flash,
                         COrvelFilePathArray& videos, COrvelFilePathArray& others)
{
    const boost::shared_ptr<INotePageModel> design = theme.GetDesignPageModel();
    if (!design)
        return E_FAIL;
    CAnnotationArray objects;
    design->GetAnnotationArray(objects);
    for (size_t i = 0; i < objects.GetCount(); ++i)
        if (!IsAnnotationValidForThemeBackground(objects[i]))
            design->RemoveFromForeground(objects[i]);
    theme.m_BackgroundBrush = design->GetBackgroundBrush();
    // The texture belongs to the fill and not to an object, so it is listed here by hand. Only its
    // path is recorded; CopyTextureIntoItem brings the file into the item.
    if (theme.m_BackgroundBrush.GetActiveBrushType() == SDBrushTypeTextureFill)
        pictures.Add(theme.m_BackgroundBrush.m_TextureBrush.GetPathToTempFile());

    CComPtr<IORVELXMLWriter> writer;
    // The page is written to memory first, so a failure while writing it leaves no half-finished
    // file at the target path.
    HRESULT hr = IORVELXMLWriter::CreateORVELXMLWriterOnString(&writer);
    if (FAILED(hr) || !writer)
        return FAILED(hr) ? hr : E_FAIL;
    writer->OutputXMLHeader();
    hr = design->WritePageToXML(writer, XSAVE(5), 0);
    if (FAILED(hr))
        return hr;
    const CAtlStringA text = writer->get_output();
    hr = CFileManipulator::WriteAsciiStringToFile(svg, text.GetString(), text.GetLength());
    if (FAILED(hr))
        return hr;

    // Fetched afresh, because the first array still holds the objects just removed, and their
    // files must not reach the item. The two patterns are added since they too may depend on
    // files; a null entry for a missing one is skipped in the loop.
    CAnnotationArray kept;
    design->GetAnnotationArray(kept);
    kept.Add(design->GetProtectedNonRepeatingPattern());
    kept.Add(design->GetProtectedRepeatingPattern());
    COrvelFilePathArray files3D, html, metadata;
    for (size_t i = 0; i < kept.GetCount(); ++i) {
        if (!kept[i])
            continue;
        hr = CGalleryItemFileHelper::ExtractDependentFilesToFolder(kept[i], folder, pictures, sounds, flash, videos,
                                                                  others, files3D, html, metadata);
        if (FAILED(hr))
            return hr;
    }
    return S_OK;
}

// Builds the item in a folder of its own, zips that folder and removes it whatever the outcome. An
// empty path is the only sign of failure.
COrvelFilePath CGalleryThemeHelper::CreateNewGalleryThemeObject(CGalleryTheme& theme)
{
    if (!theme.GetDesignPageModel())
        return COrvelFilePath();
    const COrvelDirectoryPath folder =
        CreateUniqueWorkingFolder(COrvelDirectoryPath::GetTempDirectoryPath(), L"orvelgallery");
    if (folder.IsEmptyPath())
        return COrvelFilePath();
    // From here the result is kept in hr instead of returned, so that every way out passes the
    // removal of the folder at the end.
    HRESULT hr = CDirectoryManipulator::RemoveAllFilesAndSubDirectories(folder) ? S_OK : E_FAIL;
    if (SUCCEEDED(hr))
        hr = WriteThemeItemFolder(theme, folder);
    // A theme without a name gets this one in the record too, even when writing the item failed.
    if (theme.m_strThemeName.IsEmpty())
        theme.m_strThemeName = L"Custom";
    // The file name is made from the theme name but may differ from it: a name of nothing but
    // spaces is trimmed away and the file is called "Custom", while the record keeps its own name.
    CAtlString name = COrvelFilePath::MakeNameLegal(theme.m_strThemeName);
    name.Trim();
    if (name.IsEmpty())
        name = L"Custom";
    COrvelFilePath item;
    if (SUCCEEDED(hr)) {
        item = COrvelFilePath::CreateTempFileName(L".galleryitem", name);
        // The item is zipped only from a completely written folder.
        if (!CZipHelper::ZipFolderToFile(folder, item)) {
            // A zip cut short is no item.
            CFileManipulator::DeleteFile(item);
            item = COrvelFilePath();
        }
    }
    // The zip is finished or given up by now, so the folder is no longer needed.
    CDirectoryManipulator::RemoveDirectoryAndContents(folder);
    return item;
}
