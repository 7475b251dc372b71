/*
 * Loads a theme into m_GalleryTheme, from a gallery file or a document folder, and then serves
 * everything from that object: the font and colour getters, the two ways of writing the theme to
 * disk, and its application to a page. A load has to come first, since the constructor fills in
 * only the document and the identifier. Both writers copy theme.galleryitem out of the theme's
 * working folder rather than building it from the loaded fields.
 */
#include "FoliosetTheme.h"

#include "DirectoryManipulator.h"
#include "FileManipulator.h"
#include "FontInfoProp.h"
#include "IFoliosetDocument.h"
#include "INotePageModel.h"
#include "IPageListModel.h"
#include "AnnotationTypes.h"

namespace {

const PROPERTYID kFontInfoProperty = 28;

bool TakesThemeFont(ANNOTATION_TYPE type)
{
    return type == ANNOTATION_TEXT || type == ANNOTATION_TABLE || type == ANNOTATION_GRAPHTABLE;
}

} // namespace

CFoliosetTheme::CFoliosetTheme(const CAtlString& themeId, IFoliosetDocument* document)
    : m_pDoc(document), m_strThemeID(themeId)
{
    m_GalleryTheme.m_pDoc = document;
    m_GalleryTheme.m_strThemeID = themeId;
}

CFoliosetTheme::~CFoliosetTheme() {}

bool CFoliosetTheme::LoadThemeFromGalleryObject(COrvelFilePath file)
{
    // Recorded before the load is tried, so GetThemeFilePath gives this path even after a failed
    // load. LoadThemeFromFolioset leaves the path as it was.
    m_ThemeFilePath = file;
    m_GalleryTheme.m_pDoc = m_pDoc;
    return CGalleryThemeHelper::LoadThemeFromGalleryItem(m_GalleryTheme, file);
}

bool CFoliosetTheme::LoadThemeFromFolioset(COrvelDirectoryPath folder)
{
    return CGalleryThemeHelper::LoadThemeFromFolioset(m_GalleryTheme, folder);
}

CAtlStringA CFoliosetTheme::GetFontName()
{
    // Goes through UTF-8 so that letters outside the local code page survive: é becomes the two
    // bytes C3 A9. The named array keeps the bytes alive until the string has copied them.
    const QByteArray utf8 = QString::fromWCharArray(m_GalleryTheme.m_strFontName.GetString()).toUtf8();
    return CAtlStringA(utf8.constData());
}

COLORREF CFoliosetTheme::GetFontColor()
{
    return m_GalleryTheme.m_crFontColor;
}

CAtlString CFoliosetTheme::GetThemeID()
{
    return m_strThemeID;
}

COrvelFilePath CFoliosetTheme::GetThemeFilePath()
{
    return m_ThemeFilePath;
}

CAtlString CFoliosetTheme::GetThemeSaveName()
{
    return m_strThemeID;
}

bool CFoliosetTheme::IsThemeBackgroundImage()
{
    return m_GalleryTheme.m_pBackgroundImage != nullptr;
}

CFontInfo CFoliosetTheme::GetThemeFont() const
{
    return m_GalleryTheme.m_Font;
}

HRESULT CFoliosetTheme::SaveTheme(COrvelDirectoryPath folder)
{
    const CAtlString name = GetThemeSaveName();
    // The folder made is the unique path returned here, which need not end in the plain save name;
    // KeepThemeIn uses the plain name so that it can find its earlier copy.
    const COrvelDirectoryPath target = COrvelDirectoryPath::CreateUniqueSubDirectoryPath(folder, name);
    // A theme that is not written out would be missing from the saved
    // document: the caller has to hear of it.
    if (!CDirectoryManipulator::CreateDirectory(target))
        return E_FAIL;
    const COrvelFilePath item = m_GalleryTheme.m_WorkingFolder.CreateFilePath(L"theme.galleryitem");
    if (!CFileManipulator::CopyFileTo(item, target, true))
        return E_FAIL;
    return S_OK;
}

HRESULT CFoliosetTheme::KeepThemeIn(COrvelDirectoryPath folder)
{
    const COrvelFilePath item = m_GalleryTheme.m_WorkingFolder.CreateFilePath(L"theme.galleryitem");
    // The folder was passed by value, so extending it does not touch the caller's path.
    folder.AddDirectoryToPath(GetThemeSaveName());
    const COrvelFilePath kept = folder.CreateFilePath(L"theme.galleryitem");
    // Written once: the identifier is never handed out again, so a whole
    // file under its name is this theme's.
    if (kept.FileExists() && (!item.FileExists() || kept.GetFileSize() == item.GetFileSize()))
        return S_OK;
    // Reached when there is no kept file or its size differs from the source: a kept file of 4,000
    // bytes beside a source of 9,000 is copied again.
    if (!CDirectoryManipulator::CreateDirectory(folder) || !CFileManipulator::CopyFileTo(item, kept, false))
        return E_FAIL;
    return S_OK;
}

HRESULT CFoliosetTheme::UseThemeOnAPage(PAGE_ID page)
{
    boost::shared_ptr<IPageListModel> pages = m_pDoc ? m_pDoc->GetPageListModel() : boost::shared_ptr<IPageListModel>();
    boost::shared_ptr<INotePageModel> model = pages ? pages->GetPageModel(page) : boost::shared_ptr<INotePageModel>();
    // Without a document, page list or page model there is nothing to change, and that counts as
    // success.
    if (!model)
        return S_OK;
    // A page that refuses the theme (the user is told) keeps its own looks.
    HRESULT hr = model->SetProtectedNonRepeatingPattern(CComPtr<IAnnotation4Base>());
    // Both old patterns are cleared before the brush and image are set, so a theme without an
    // image does not leave the previous one showing. Each step runs only if the one before
    // succeeded.
    if (SUCCEEDED(hr))
        hr = model->SetProtectedRepeatingPattern(CComPtr<IAnnotation4Base>());
    // The brush setter answers with a bool, so a refusal is turned into an HRESULT for the checks
    // below.
    if (SUCCEEDED(hr) && !model->SetBackgroundBrush(m_GalleryTheme.m_BackgroundBrush))
        hr = INotePageModel::kKeptAsStored;
    if (SUCCEEDED(hr) && m_GalleryTheme.m_pBackgroundImage) {
        hr = model->SetProtectedNonRepeatingPattern(m_GalleryTheme.m_pBackgroundImage);
        model->RecalculatePageHeight();
    }
    if (FAILED(hr))
        return hr;
    // A theme that names no font face leaves the fonts of the page's objects alone.
    if (m_GalleryTheme.m_Font.m_strFace.IsEmpty())
        return S_OK;
    // Marks all fields valid on a copy, leaving the flags of the theme's own font as loaded.
    CFontInfo font(m_GalleryTheme.m_Font);
    font.m_dwValidFields = FONTINFO_ALL_VALID;
    const CFontInfoProp property(kFontInfoProperty, font);
    const unsigned count = model->GetForegroundAnnotationCount();
    for (unsigned i = 0; i < count; ++i) {
        CComPtr<IAnnotation4Base> object = model->GetForegroundAnnotationByIndex(i);
        if (object && TakesThemeFont(object->GetAnnotationType()))
            object->PutProperty(property);
    }
    return S_OK;
}
