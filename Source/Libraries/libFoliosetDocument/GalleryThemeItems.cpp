// Reading theme gallery items: the pages of an item, the objects a theme
// background may hold, and loading an item into a theme record.
#include "GalleryTheme.h"

#include "AnnProp.h"
#include "AnnotationArray.h"
#include "DirectoryManipulator.h"
#include "FileManipulator.h"
#include "FontInfoProp.h"
#include "GalleryItemFileHelper.h"
#include "IFoliosetDocument.h"
#include "INotePageModel.h"
#include "IPageListModel.h"
#include "ITempFileManager.h"
#include "NotePageModel.h"
#include "TemplateInfo.h"
#include "annotationhelper.h"

namespace {

const PROPERTYID kThemeTextFlag = 90;
const PROPERTYID kFont = 28;
const PROPERTYID kObjectID = 7;
const PROPERTYID kLockFlags = 5;
const LONG kLockedInPlace = 30;

bool IsThemeText(IAnnotation4Base* object)
{
    if (object->GetAnnotationType() != ANNOTATION_TEXT)
        return false;
    // Starts as false, and a failed read also counts as no, so a text without the flag is treated
    // as ordinary content.
    CBoolProp flag(kThemeTextFlag, false);
    return SUCCEEDED(object->GetProperty(&flag)) && flag.m_value;
}

// The theme text gives the record its style.
void TakeThemeTextStyle(IAnnotation4Base* text, CGalleryTheme& theme)
{
    CFontInfoProp font(kFont);
    if (FAILED(text->GetProperty(&font)))
        return;
    // The face name and colour repeat parts of m_Font and are set together with it to stay in
    // step. If the font cannot be read, the record keeps its earlier style.
    theme.m_Font = font.m_value;
    theme.m_strFontName = font.m_value.m_strFace;
    theme.m_crFontColor = font.m_value.m_crColor;
}

} // namespace

// Tests in two steps: first the kind of the object itself, then whether a sound or link is
// attached, since a plain picture may carry either. Null is not valid.
bool IsAnnotationValidForThemeBackground(IAnnotation4Base* object)
{
    if (!object)
        return false;
    const CAtlString format = CGalleryItemFileHelper::GetAnnotationFormat(object);
    const GalleryItemType kind = CGalleryItemFileHelper::GetGalleryItemType(format.GetString());
    if (kind == GALLERY_ITEM_SOUND || kind == GALLERY_ITEM_FLASH || kind == GALLERY_ITEM_VIDEO)
        return false;
    return !CGalleryItemFileHelper::HasSoundInAnnotation(format) && !CGalleryItemFileHelper::HasLinkInAnnotation(format);
}

// Works on a copy of the item placed in the manager's staging area, which the manager turns into
// page forms.
HRESULT GetPagesFromGalleryItem(ITempFileManager* manager, const COrvelFilePath& item,
                                CAtlArray<boost::shared_ptr<CTemplateInfo>>& pages)
{
    if (!manager)
        return E_POINTER;
    const COrvelDirectoryPath staging(manager->GetStagingAreaPath());
    // An existing staging folder is reused, but it is emptied at the end, so nothing that must
    // last may be kept there.
    if (staging.IsEmptyPath() || (!staging.DirectoryExists() && !CDirectoryManipulator::CreateDirectory(staging)))
        return E_FAIL;
    // Stays a failure unless the copy succeeds and the manager reports otherwise.
    HRESULT hr = E_FAIL;
    const COrvelFilePath copy = staging.CreateTempFileNameInDirectory(item.GetBaseFileName(), item.GetFileExtension());
    if (!copy.IsEmptyPath() && CFileManipulator::CopyFileTo(item, copy, false))
        hr = manager->CreateThemePagesOnFilesInStagingArea(copy, pages);
    // Runs whether or not the reading worked, so no staged copy is left to mix with the next item.
    CDirectoryManipulator::RemoveAllFilesAndSubDirectories(staging);
    CDirectoryManipulator::RemoveDirectory(staging);
    return hr;
}

// Copies the item into a new folder, lays out its page in a temporary model, takes brush and text
// style from it, and merges the remaining objects into one background picture. The folder and name
// are set early, so a false answer does not mean that the record is unchanged.
bool CGalleryThemeHelper::ReadThemeItem(CGalleryTheme& theme, const COrvelFilePath& item)
{
    IFoliosetDocument* document = theme.m_pDoc;
    if (!document || !item.FileExists())
        return false;
    const COrvelDirectoryPath folder =
        COrvelDirectoryPath::CreateUniqueSubDirectoryPath(COrvelDirectoryPath::GetTempDirectoryPath(), item.GetBaseFileName());
    if (folder.IsEmptyPath() || !CDirectoryManipulator::CreateDirectory(folder))
        return false;
    // The old folder goes only once the new one exists, so failing to create one leaves the record
    // with its former folder. From here the record's destructor is responsible for the new one.
    if (!theme.m_WorkingFolder.IsEmptyPath() && !theme.m_WorkingFolder.IsEqualPath(folder))
        CDirectoryManipulator::RemoveDirectoryAndContents(theme.m_WorkingFolder);
    theme.m_WorkingFolder = folder;
    if (!CFileManipulator::CopyFileTo(item, folder.CreateFilePath(L"theme.galleryitem"), false))
        return false;
    theme.m_strThemeName = item.GetBaseFileName();

    CTemplateInfoArray forms;
    if (FAILED(GetPagesFromGalleryItem(document->GetTempFileManager(), item, forms)))
        return false;
    // A local model that serves only to lay out the item and is gone when the method returns.
    CNotePageModel model(document, document->GetNextUniquePageID(), L"Theme Page");
    // Only an item with exactly one page form is laid out. With none or several, the steps below
    // run on the newly made model.
    if (forms.GetCount() == 1) {
        if (FAILED(model.ReadPageFromTemplateInfo(forms[0])))
            return false;
        // A negative height marks a page form that could not be laid out.
        if (model.GetPageHeight() < 0)
            return true;
    }
    theme.m_BackgroundBrush = model.GetBackgroundBrush();

    CAnnotationArray objects;
    model.GetAnnotationArray(objects);
    // Walks a separate list, so taking an object off the model does not shift the index.
    for (size_t i = 0; i < objects.GetCount(); ++i) {
        IAnnotation4Base* object = objects[i];
        // A theme text only supplies the style and is then removed, as it would otherwise be drawn
        // into the background. With two such texts, the later one's style wins.
        if (IsThemeText(object)) {
            TakeThemeTextStyle(object, theme);
            CLongProp id(kObjectID, INVALID_ANNOTATION_ID);
            if (SUCCEEDED(object->GetProperty(&id)))
                model.RemoveFromForeground(static_cast<ANNOTATION_ID>(id.m_value));
        } else {
            object->PutProperty(CLongProp(kLockFlags, kLockedInPlace));
        }
    }
    // Must follow the loop, when the theme texts are gone, and precede the fetch below, which
    // takes the picture from the protected layer.
    if (FAILED(model.MoveAnnotationsToProtectedLayer()))
        return false;
    theme.m_pBackgroundImage = model.GetProtectedNonRepeatingPattern();
    return true;
}

// One unsuitable object is enough for true. A missing document, page list or page counts as
// holding none, so false does not prove that the page exists.
bool CGalleryThemeHelper::ThemePageHasInteractiveObject(CGalleryTheme& theme)
{
    if (!theme.m_pDoc || theme.m_ThemePageID.IsEmpty())
        return false;
    const boost::shared_ptr<IPageListModel> pages = theme.m_pDoc->GetPageListModel();
    const boost::shared_ptr<INotePageModel> model = pages ? pages->GetPageModel(theme.m_ThemePageID) : nullptr;
    if (!model)
        return false;
    CAnnotationArray objects;
    model->GetAnnotationArray(objects);
    for (size_t i = 0; i < objects.GetCount(); ++i)
        if (!IsAnnotationValidForThemeBackground(objects[i]))
            return true;
    return false;
}

// Adds to the theme page rather than clearing it first. From a page with a picture, a video and a
// plain text, the picture and text are cloned and the video is left out.
void CGalleryThemeHelper::CopyPageDesign(PAGE_ID page, CGalleryTheme& theme)
{
    IFoliosetDocument* document = theme.m_pDoc;
    const boost::shared_ptr<IPageListModel> pages = document ? document->GetPageListModel() : nullptr;
    if (!pages || page.IsEmpty() || theme.m_ThemePageID.IsEmpty())
        return;
    const boost::shared_ptr<INotePageModel> from = pages->GetPageModel(page);
    const boost::shared_ptr<INotePageModel> to = pages->GetPageModel(theme.m_ThemePageID);
    // Copying a page onto itself would double its objects.
    if (!from || !to || from == to)
        return;
    ITempFileManager* manager = document->GetTempFileManager();
    to->SetBackgroundBrush(from->GetBackgroundBrush());
    CAnnotationArray objects;
    from->GetAnnotationArray(objects);
    for (size_t i = 0; i < objects.GetCount(); ++i) {
        if (!IsAnnotationValidForThemeBackground(objects[i]))
            continue;
        // Clones keep the two pages independent, so editing the theme page leaves the source
        // objects alone. An object that cannot be cloned is skipped and the rest still go over.
        CComPtr<IAnnotation4Base> clone = CAnnotationManipulator::CloneAnnotation(objects[i], manager);
        if (clone)
            to->AddToForeground(to->AddToMasterList(clone, true), CNotePageModel::kAtToolBoundary);
    }
    // A pattern the source lacks is not cleared on the theme page; whatever was there stays.
    if (CComPtr<IAnnotation4Base> pattern = from->GetProtectedNonRepeatingPattern())
        to->SetProtectedNonRepeatingPattern(CAnnotationManipulator::CloneAnnotation(pattern, manager));
    if (CComPtr<IAnnotation4Base> pattern = from->GetProtectedRepeatingPattern())
        to->SetProtectedRepeatingPattern(CAnnotationManipulator::CloneAnnotation(pattern, manager));
}
