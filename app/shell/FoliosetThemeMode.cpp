#include "FoliosetThemeMode.h"

#include "AnnProp.h"
#include "FoliosetThemeView.h"
#include "Gallery.h"
#include "GalleryActivity.h"
#include "GalleryFile.h"
#include "GalleryTheme.h"
#include "IAnnotation4Base.h"
#include "IDocumentCommandsView.h"
#include "IDocumentUIState.h"
#include "IFoliosetThemeController.h"
#include "INotePageModel.h"
#include "IPageListModel.h"
#include "MainToolBar.h"
#include "MainWindow.h"
#include "OVAppInfo.h"
#include "OVGalleryTabWidget.h"
#include "OVSidePageDockWidget.h"
#include "OVUseThemeDialog.h"
#include "PageListController.h"
#include "ToolManager.h"
#include "UndoRedoManager.h"
#include "UnixWinEmul.h"

#include <QFile>
#include <QMessageBox>
#include <QStackedWidget>

namespace {

const int kPageSorterTab = 0;
const int kAttachmentsTab = 2;
const int kPropertiesTab = 3;

bool isAnimationObject(IAnnotation4Base* object)
{
    CStringProp animation(PROPID_ANIMATIONTYPE);
    return object && SUCCEEDED(object->GetProperty(&animation)) && !animation.m_value.IsEmpty();
}

} // namespace

FoliosetThemeController::FoliosetThemeController()
{
    m_pThemeView = new FoliosetThemeView(CMainWindow::instance());
    m_pThemeView->hide();
    connect(m_pThemeView, &FoliosetThemeView::OnSavedClicked, this, &FoliosetThemeController::SlotSaveClicked);
    connect(m_pThemeView, &FoliosetThemeView::OnCancelClicked, this, &FoliosetThemeController::SlotCancelClicked);
}

FoliosetThemeController::~FoliosetThemeController()
{
    delete m_pThemeView;
    m_pThemeView = nullptr;
    m_document.reset();
}

int FoliosetThemeController::CreateNewTheme(IFoliosetDocumentPtr document)
{
    m_document = document;
    m_mode = 1;
    StartThemeMode(document);
    return 0;
}

int FoliosetThemeController::UsePageToCreateNewTheme(IFoliosetDocumentPtr document)
{
    m_document = document;
    if (!document || !document->GetDocUIState())
        return 0;
    const PAGE_ID page = document->GetDocUIState()->GetCurrentPage();
    CGalleryTheme source;
    source.m_pDoc = document.get();
    source.m_ThemePageID = page;
    if (CGalleryThemeHelper::ContainsInteractiveAnnotation(source))
        showInformation(tr("All interactive annotations will be removed from the theme background!"));
    boost::shared_ptr<INotePageModel> model =
        document->GetPageListModel() ? document->GetPageListModel()->GetPageModel(page) : boost::shared_ptr<INotePageModel>();
    if (model) {
        // One notice per animated object.
        for (unsigned i = 0; i < model->GetForegroundAnnotationCount(); ++i)
            if (isAnimationObject(model->GetForegroundAnnotationByIndex(i)))
                showInformation(tr("Folioset software will remove all animation objects from the theme."));
    }

    m_mode = 1;
    StartThemeMode(document);
    CGalleryTheme theme;
    theme.m_pDoc = document.get();
    theme.m_ThemePageID = m_themePage;
    CGalleryThemeHelper::CopyPageInThemePage(page, theme);
    if (model) {
        QString name = model->GetPageName();
        m_pThemeView->SetThemeName(name);
    }
    return 0;
}

void FoliosetThemeController::UseThemeToCreateNewTheme(IFoliosetDocumentPtr document, COrvelFilePath path)
{
    m_document = document;
    m_mode = 3;
    LoadThemeStyle(document, path);
}

void FoliosetThemeController::EditTheme(IFoliosetDocumentPtr document, CGalleryObject* object)
{
    m_document = document;
    m_mode = 2;
    m_pEditedObject = object;
    const bool isFile = object && object->GetType() == GOT_File;
    LoadThemeStyle(document, isFile ? static_cast<CGalleryFile*>(object)->GetHrefFilePath() : COrvelFilePath());
}

void FoliosetThemeController::LoadThemeStyle(IFoliosetDocumentPtr document, COrvelFilePath path)
{
    StartThemeMode(document);
    CGalleryTheme theme;
    theme.m_pDoc = document.get();
    theme.m_ThemePageID = m_themePage;
    CGalleryThemeHelper::EditTheme(path, theme);
    QString name = theme.m_strThemeName;
    m_pThemeView->SetThemeName(name);
}

int FoliosetThemeController::UseTheme(IFoliosetDocumentPtr document, COrvelFilePath path)
{
    CMainWindow* window = CMainWindow::instance();
    OVUseThemeDialog dialog(window ? window->whiteboardView() : nullptr);
    if (dialog.exec() != QDialog::Accepted)
        return 0;
    const int scope = dialog.getThemeScope();
    if (scope != 0 && document && document->GetThemeController())
        document->GetThemeController()->UseThemeFromGalleryFile(path, static_cast<eThemeScope>(scope));
    return 0;
}

void FoliosetThemeController::StartThemeMode(IFoliosetDocumentPtr document)
{
    CMainWindow* window = CMainWindow::instance();
    if (!document || !window)
        return;
    OVAppInfo::applicationInfo()->inThemeMode = true;
    OVAppInfo::applicationInfo()->inGroupView = false;

    document->SetThemeDesignMode(true);
    if (document->GetUndoRedoManager())
        document->GetUndoRedoManager()->SetCheckpoint();

    enableSideTabs(false);
    window->sideDock()->getTabWidget()->setCurrentIndex(kPropertiesTab);

    giveLastPointerSelectionTool();

    m_previousPage = document->GetDocUIState() ? document->GetDocUIState()->GetCurrentPage() : PAGE_ID();
    m_themePage = CGalleryThemeHelper::AddThemePage(document.get(), m_mode == 1);

    m_pThemeView->InsertWhiteboardWidget(window->whiteboardView());
    window->centralStack()->addWidget(m_pThemeView);
    window->centralStack()->setCurrentWidget(m_pThemeView);

    QString name = tr("Custom");
    m_pThemeView->SetThemeName(name);

    layOutThemeView();
    m_pThemeView->show();
}

void FoliosetThemeController::EndThemeMode(IFoliosetDocumentPtr document)
{
    CMainWindow* window = CMainWindow::instance();
    if (!document || !window)
        return;
    document->SetThemeDesignMode(false);
    OVAppInfo::applicationInfo()->inThemeMode = false;

    if (document->GetUndoRedoManager())
        document->GetUndoRedoManager()->EmptyUndoRedoHistoryTillLastCheckpoint();

    enableSideTabs(true);
    giveLastPointerSelectionTool();

    if (document->GetDocUIState())
        document->GetDocUIState()->SetCurrentPage(m_previousPage, true, false);
    if (auto* pages = dynamic_cast<CPageListController*>(document->GetPageListController().get()))
        if (!m_themePage.IsEmpty())
            pages->DeletePage(m_themePage);
    m_themePage = PAGE_ID();
    // Deleting the design page moves to the page after it: the teacher is
    // taken back to where they were.
    if (boost::shared_ptr<IDocumentUIState> state = document->GetDocUIState()) {
        boost::shared_ptr<IPageListModel> list = document->GetPageListModel();
        if (list && list->IsValidPageID(m_previousPage) && state->GetCurrentPage() != m_previousPage)
            state->SetCurrentPage(m_previousPage, true, false);
    }

    m_pThemeView->RemoveWhiteboardWidget();
    window->centralStack()->removeWidget(m_pThemeView);
    window->centralStack()->addWidget(window->whiteboardView());
    window->centralStack()->setCurrentWidget(window->whiteboardView());
    m_pThemeView->hide();
}

void FoliosetThemeController::SlotSaveClicked(QString name)
{
    CGalleryTheme theme;
    theme.m_pDoc = m_document.get();
    theme.m_ThemePageID = m_themePage;
    if (CGalleryThemeHelper::ContainsInteractiveAnnotation(theme))
        showInformation(tr("All interactive annotations will be removed from the theme background!"));

    CMainWindow* window = CMainWindow::instance();
    if (window && window->documentCommandsView())
        window->documentCommandsView()->FinishEditing();

    if (name.isEmpty())
        name = tr("Custom");
    m_themeName = name;

    if (m_mode == 2)
        ModifyTheme(m_document);
    else
        CreateThemeGalleryObject(m_document);
    EndThemeMode(m_document);
}

void FoliosetThemeController::SlotCancelClicked()
{
    EndThemeMode(m_document);
}

HRESULT FoliosetThemeController::CreateThemeGalleryObject(IFoliosetDocumentPtr document)
{
    CGalleryTheme theme;
    theme.m_pDoc = document.get();
    theme.m_ThemePageID = m_themePage;
    theme.m_strThemeName = CAtlString(m_themeName);
    const COrvelFilePath item = CGalleryThemeHelper::CreateNewGalleryThemeObject(theme);
    if (item.IsEmptyPath())
        return E_FAIL;
    CAtlArray<COrvelFilePath> files;
    files.Add(item);
    CAtlArray<COrvelFilePath> notAdded;
    HRESULT result = CGallery::AddFilePathsToGallery(static_cast<CGalleryActivity*>(CGallery::GetMyContent()),
                                                      files, notAdded, true);
    // A file the gallery passed over is no new item either.
    if (SUCCEEDED(result) && notAdded.GetCount() > 0)
        result = E_FAIL;
    QFile::remove(QString(item.GetFilePathString()));
    return result;
}

HRESULT FoliosetThemeController::ModifyTheme(IFoliosetDocumentPtr document)
{
    // The new item first: when writing or adding it fails, the edited theme
    // is still in the gallery.
    const HRESULT result = CreateThemeGalleryObject(document);
    if (FAILED(result) || !m_pEditedObject)
        return result;
    CAtlArray<CGalleryObject*> old;
    old.Add(m_pEditedObject);
    CGallery::DeleteObjectsFromGallery(old);
    m_pEditedObject = nullptr;
    return result;
}

void FoliosetThemeController::contextualToolbarUpdated()
{
    layOutThemeView();
}

void FoliosetThemeController::giveLastPointerSelectionTool()
{
    CMainWindow* window = CMainWindow::instance();
    if (pGlobalToolManager_G)
        pGlobalToolManager_G->PutCurrentTool(pGlobalToolManager_G->GetLastReceivedPointerID(),
                                             pGlobalToolManager_G->CreateSelectionTool(), true);
    if (window)
        window->SlotUpdateMenuForBoardTool(TOOL(0));
}

void FoliosetThemeController::enableSideTabs(bool enable)
{
    CMainWindow* window = CMainWindow::instance();
    if (!window || !window->sideDock())
        return;
    OVGalleryTabWidget* tabs = window->sideDock()->getTabWidget();
    tabs->setTabEnabled(kPageSorterTab, enable);
    tabs->setTabEnabled(kAttachmentsTab, enable);
}

void FoliosetThemeController::layOutThemeView()
{
    CMainWindow* window = CMainWindow::instance();
    MainToolBar* toolbar = window ? window->mainToolBar() : nullptr;
    const bool contextual = toolbar && toolbar->isContextualToolbarShowing();
    const bool bottom = window && toolbar && window->toolBarArea(toolbar) == Qt::BottomToolBarArea;
    m_pThemeView->doLayout(contextual, bottom);
}

void FoliosetThemeController::showInformation(const QString& text)
{
    QMessageBox box(QMessageBox::Information, OVAppInfo::applicationName(), text, QMessageBox::Ok,
                    CMainWindow::instance());
    RunMessageBox(box);
}
