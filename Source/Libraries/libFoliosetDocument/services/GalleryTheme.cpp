/*
 * Holds the life of a theme record and creates the page on which a theme is designed. A new design
 * page is inserted after the current one, flagged, given its sample text if wanted, and only then
 * made current. The record refers to that page by id and looks its model up in the document at
 * each request.
 */
#include "GalleryTheme.h"

#include "AnnProp.h"
#include "DirectoryManipulator.h"
#include "FontInfoProp.h"
#include "GroupHelper.h"
#include "IDocumentUIState.h"
#include "IFoliosetDocument.h"
#include "INotePageModel.h"
#include "IOrvelResourceManager.h"
#include "IPageListController.h"
#include "IPageListModel.h"
#include "IToolManager.h"
#include "ResourceManagerFactory.h"
#include "TextSpansLinux.h"

namespace {

const PROPERTYID kThemeTextFlag = 90;
const PROPERTYID kFont = 28;
const float kThemeTextLeft = 150.0f;
const float kThemeTextTop = 30.0f;

CAtlString ThemeTextWording()
{
    // Without a resource manager the untranslated wording is used.
    IOrvelResourceManager* resources = CResourceManagerFactory::GetResourceManager();
    return resources ? resources->GetTranslatedString("Theme text style", nullptr) : CAtlString(L"Theme text style");
}

} // namespace

CGalleryTheme::CGalleryTheme() : m_crFontColor(0), m_pDoc(nullptr) {}

// The record owns its working folder and deletes it with its contents. This is why it cannot be
// copied: two records would share one folder.
CGalleryTheme::~CGalleryTheme()
{
    if (!m_WorkingFolder.IsEmptyPath())
        CDirectoryManipulator::RemoveDirectoryAndContents(m_WorkingFolder);
}

boost::shared_ptr<INotePageModel> CGalleryTheme::GetDesignPageModel() const
{
    if (!m_pDoc || m_ThemePageID.IsEmpty())
        return boost::shared_ptr<INotePageModel>();
    const boost::shared_ptr<IPageListModel> pages = m_pDoc->GetPageListModel();
    return pages ? pages->GetPageModel(m_ThemePageID) : boost::shared_ptr<INotePageModel>();
}

bool CGalleryThemeHelper::LoadThemeFromFolioset(CGalleryTheme& theme, const COrvelDirectoryPath& folder)
{
    return LoadThemeFromGalleryItem(theme, folder.CreateFilePath(L"theme.galleryitem"));
}

PAGE_ID CGalleryThemeHelper::AddThemePage(IFoliosetDocument* document, bool withText)
{
    if (!document)
        return PAGE_ID();
    const boost::shared_ptr<IDocumentUIState> view = document->GetDocUIState();
    const boost::shared_ptr<IPageListModel> pages = document->GetPageListModel();
    const boost::shared_ptr<IPageListController> controller = document->GetPageListController();
    if (!view || !pages || !controller)
        return PAGE_ID();
    // Right after the current page, in its group.
    tagGROUPID group;
    const PAGE_ID current = view->GetCurrentPage(group);
    const unsigned index = CGroupHelper::GetPageDisplayIndex(document, group, current);
    // This value means the current page has no display index. It must be caught here, since adding
    // 1 would wrap it to 0.
    if (index == 0xFFFFFFFFu)
        return PAGE_ID();
    const PAGE_ID page = controller->AddPageWithGroup(group, index + 1, false);
    const boost::shared_ptr<INotePageModel> model = page.IsEmpty() ? nullptr : pages->GetPageModel(page);
    // A new page takes every change; one that did not would be no design page.
    if (!model || !model->SetThemeDesignPageFlag(true))
        return PAGE_ID();
    if (withText)
        AddThemeTextAnnotation(document, page, L"Arial", 0);
    view->SetCurrentPage(page, true, false);
    return page;
}

void CGalleryThemeHelper::AddThemeTextAnnotation(IFoliosetDocument* document, PAGE_ID page,
                                                 const CAtlString& /*face*/, unsigned long /*colour*/)
{
    const boost::shared_ptr<IPageListModel> pages = document ? document->GetPageListModel() : nullptr;
    const boost::shared_ptr<INotePageModel> model = pages ? pages->GetPageModel(page) : nullptr;
    if (!model)
        return;
    // Without a tool manager the text keeps the property's default font.
    CFontInfoProp font(kFont);
    if (pGlobalToolManager)
        pGlobalToolManager->GetToolProperty(&font, TOOL_TEXT);
    CComPtr<IAnnotation4Base> text =
        CTextHelper::CreateTextAnnotation(ThemeTextWording(), &font.m_value, document->GetTempFileManager(), 800, 400, true);
    if (!text)
        return;
    // The object enters the master list first, and the id from there places it in the foreground.
    if (FAILED(model->AddToForeground(model->AddToMasterList(text, true), 1)))
        return;
    RectF position;
    // Reads the position first so that the text keeps its width and height; only the left and top
    // edges change.
    text->get_RawPosition(&position);
    position.X = kThemeTextLeft;
    position.Y = kThemeTextTop;
    text->put_RawPosition(position);
    // Marks the object as theme text, as opposed to ordinary text on the page.
    text->PutProperty(CBoolProp(kThemeTextFlag, true));
}
