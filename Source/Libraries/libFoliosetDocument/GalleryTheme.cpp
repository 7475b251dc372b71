/*
 * Routes theme operations either to registered functions or to built-in fallbacks. Loaders and
 * page services sit in process-wide slots that the static helper methods consult on each call, so
 * a registration takes effect from the next call on. A record filled by the built-in reader owns a
 * folder on disk, which its destructor deletes.
 */
#include "GalleryTheme.h"

#include "DirectoryManipulator.h"
#include "IFoliosetDocument.h"

namespace {

CGalleryThemeHelper::ItemLoader& ItemLoaderHook()
{
    // Built on first use, so registration also works from another file's static initialiser,
    // whatever order those run in.
    static CGalleryThemeHelper::ItemLoader loader;
    return loader;
}

CGalleryThemeHelper::FolderLoader& FolderLoaderHook()
{
    static CGalleryThemeHelper::FolderLoader loader;
    return loader;
}

} // namespace

CGalleryTheme::CGalleryTheme() : m_crFontColor(0), m_pDoc(nullptr) {}

CGalleryTheme::~CGalleryTheme()
{
    // Deletes the folder with its contents, so paths into it must not be used after the record. An
    // empty path means nothing was unpacked.
    if (!m_WorkingFolder.IsEmptyPath())
        CDirectoryManipulator::RemoveDirectoryAndContents(m_WorkingFolder);
}

void CGalleryThemeHelper::SetLoaders(const ItemLoader& fromItem, const FolderLoader& fromFolder)
{
    ItemLoaderHook() = fromItem;
    FolderLoaderHook() = fromFolder;
}

bool CGalleryThemeHelper::LoadThemeFromGalleryItem(CGalleryTheme& theme, const COrvelFilePath& file)
{
    // A registered loader replaces the built-in reader entirely; if it fails, the reader is not
    // tried as a second chance.
    return ItemLoaderHook() ? ItemLoaderHook()(theme, file) : ReadThemeItem(theme, file);
}

bool CGalleryThemeHelper::LoadThemeFromFolioset(CGalleryTheme& theme, const COrvelDirectoryPath& folder)
{
    return FolderLoaderHook() ? FolderLoaderHook()(theme, folder)
                              : ReadThemeItem(theme, folder.CreateFilePath(L"theme.galleryitem"));
}

// ---- Theme mode ------------------------------------------------------------

namespace {

CGalleryThemeHelper::ThemePageServices& ThemePageServicesHook()
{
    static CGalleryThemeHelper::ThemePageServices services;
    return services;
}

} // namespace

void CGalleryThemeHelper::SetThemePageServices(const ThemePageServices& services)
{
    // Replaces the whole set: a member left empty in the new set goes back to its fallback even if
    // it was registered before.
    ThemePageServicesHook() = services;
}

PAGE_ID CGalleryThemeHelper::AddThemePage(IFoliosetDocument* document, bool withSample)
{
    if (!document)
        return PAGE_ID();
    tagGROUPID group;
    const PAGE_ID page = document->InsertNewPageAfterCurrent(group);
    // Preparation needs a page that exists, so it is skipped when the insertion gave an empty id.
    if (!page.IsEmpty() && ThemePageServicesHook().prepareThemePage)
        ThemePageServicesHook().prepareThemePage(*document, page, withSample);
    return page;
}

void CGalleryThemeHelper::CopyPageInThemePage(PAGE_ID page, CGalleryTheme& theme)
{
    if (ThemePageServicesHook().copyPageInThemePage)
        ThemePageServicesHook().copyPageInThemePage(page, theme);
    else
        CopyPageDesign(page, theme);
}

bool CGalleryThemeHelper::EditTheme(const COrvelFilePath& file, CGalleryTheme& theme)
{
    // There is no built-in editor; without the service the answer is false and the record stays
    // untouched.
    return ThemePageServicesHook().editTheme ? ThemePageServicesHook().editTheme(file, theme) : false;
}

bool CGalleryThemeHelper::ContainsInteractiveAnnotation(CGalleryTheme& theme)
{
    return ThemePageServicesHook().containsInteractiveAnnotation
               ? ThemePageServicesHook().containsInteractiveAnnotation(theme)
               : ThemePageHasInteractiveObject(theme);
}

COrvelFilePath CGalleryThemeHelper::CreateNewGalleryThemeObject(CGalleryTheme& theme)
{
    return ThemePageServicesHook().createNewGalleryThemeObject
               ? ThemePageServicesHook().createNewGalleryThemeObject(theme)
               : COrvelFilePath();
}
