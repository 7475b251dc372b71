#include "GalleryTheme.h"

#include "DirectoryManipulator.h"

namespace {

CGalleryThemeHelper::ItemLoader& ItemLoaderHook()
{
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
    return ItemLoaderHook() ? ItemLoaderHook()(theme, file) : false;
}

bool CGalleryThemeHelper::LoadThemeFromFolioset(CGalleryTheme& theme, const COrvelDirectoryPath& folder)
{
    return FolderLoaderHook() ? FolderLoaderHook()(theme, folder) : false;
}
