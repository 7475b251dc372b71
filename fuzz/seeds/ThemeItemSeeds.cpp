// Seeds of the theme-item reader: theme gallery items saved from a design
// page (a plain fill, a rectangle, and a rectangle with the theme text).
#include "SeedCorpus.h"

#include <cstdio>

#include "AnnProp.h"
#include "AnnotationKinds.h"
#include "ComPtr.h"
#include "FoliosetDocument.h"
#include "GalleryTheme.h"
#include "IAnnotation4Base.h"
#include "INotePageModel.h"
#include "IPageListModel.h"
#include "TextSpansLinux.h"
#include "orvelfileutils.h"
#include "xmlannotation.h"

#include <QFile>
#include <QString>

#include <string>

namespace {

using seeds::Write;

// Saves one theme page three times as a gallery item, adding to it between the saves, and copies
// each item into the corpus. The page belongs to a new, empty document, and its changes add up:
// first nothing, then a rectangle, then the rectangle with text. Placing an object skips a null
// one, and a refusal by the page is only reported, so the item is then saved without that object.
void Place(INotePageModel& page, IAnnotation4Base* object)
{
    if (object && FAILED(page.AddToForeground(page.AddToMasterList(object, true), -1)))
        std::fprintf(stderr, "a seed page refused one of its objects\n");
}

void WriteThemeItemSeeds()
{
    RegisterBuiltInAnnotationKinds();
    const COrvelDirectoryPath previous = COrvelDirectoryPath::GetTempFileDirectoryPath();
    // Set before the document is created, so that temporary paths asked for from here on lie in
    // the corpus folder.
    COrvelDirectoryPath::SetTempFileDirectoryPath(COrvelDirectoryPath(CAtlString(seeds::Root().c_str())));
    boost::shared_ptr<CFoliosetDocument> document = CreateFoliosetDocument(L"Seeds", nullptr, L" ", L"", L"", -1);
    if (!document || FAILED(document->InitializeNewEmptyFolioset()))
        return;
    CGalleryTheme theme;
    // The theme holds a bare pointer, so the document must outlive it; being declared earlier, the
    // document is released later.
    theme.m_pDoc = document.get();
    theme.m_ThemePageID = document->GetPageListModel()->GetIDFromIndex(0);
    boost::shared_ptr<INotePageModel> page = theme.GetDesignPageModel();
    // The theme is captured by reference, so every call saves its current state under a new name.
    // An empty path means no item was made, and that seed is left out.
    auto save = [&theme](const char* name) {
        theme.m_strThemeName = CAtlString(name);
        const COrvelFilePath item = CGalleryThemeHelper::CreateNewGalleryThemeObject(theme);
        if (item.IsEmptyPath())
            return;
        const std::string path = seeds::Bytes(QString::fromWCharArray(item.GetFilePathString().GetString()).toUtf8());
        Write("fuzz_themeitem", std::string(name) + ".galleryitem", seeds::ReadFile(path));
        // The item has been copied under the harness's folder by now, so the file the helper made
        // is removed.
        QFile::remove(QString::fromStdString(path));
    };
    save("plain");
    CComPtr<IAnnotation4Base> box;
    CXMLAnnotationHelper::CreateAnnotationFromXMLText(
        "<rect x=\"20\" y=\"20\" width=\"200\" height=\"100\" stroke-width=\"2\"/>", nullptr, &box, false);
    Place(*page, box);
    save("box");
    const CFontInfo font(CAtlString(L"DejaVu Sans"), 0, 24.0f, false, false, false, 0xFF0000);
    CComPtr<IAnnotation4Base> text =
        CTextHelper::CreateTextAnnotation(L"Theme text style", &font, document->GetTempFileManager(), 800, 400, true);
    // The check is needed here because the property is put through the pointer before Place could
    // skip a null object.
    if (text) {
        text->PutProperty(CBoolProp(90, true));
        Place(*page, text);
    }
    save("styled");
    COrvelDirectoryPath::SetTempFileDirectoryPath(previous);
}

const seeds::SeedWriter registration(&WriteThemeItemSeeds);

} // namespace
