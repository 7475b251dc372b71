#include "WhiteBoardViewServices.h"

#include "BoardToolsLauncher.h"
#include "GenPtr.h"
#include "WhiteBoardView.h"
#include "PageNavigator.h"
#include "ScriptService.h"
#include "libServices.h"

#include "HWRManager.h"
#include "IOrvelResourceManager.h"
#include "LinuxBoardSettingCache.h"
#include "MainWindow.h"
#include "OVAppInfo.h"
#include "QMimeDataUtils.h"
#include "ResourceManagerFactory.h"
#include "VOInkRecognizer.h"
#include "WhiteboardPage.h"

#include "CustomQAction.h"
#include "CustomQMenu.h"
#include "OVContextHelp.h"
#include "OVSimpleColorMenu.h"

#include "BoardServiceFacades.h"
#include "BoardToTool.h"
#include "IFoliosetDocument.h"
#include "IFoliosetThemeController.h"
#include "MainToolBar.h"
#include "OvlScrollingToolbarView.h"
#include "OVSidePageDockWidget.h"
#include "Properties.h"
#include "PropertiesTabImpl.h"
#include "PropertiesTabTypes.h"

#include <QAction>
#include <QCursor>
#include <QMenu>
#include <QPointer>

boost::shared_ptr<IWhiteboardPage3> CWhiteBoardViewServices::CreatePage(
    const tagWBStrings& strings, const boost::shared_ptr<IFoliosetDocument>& document)
{
    return CreateWhiteboardPage(strings, document);
}

CAtlString CWhiteBoardViewServices::TranslatedString(const CAtlString& text)
{
    IOrvelResourceManager* resources = CResourceManagerFactory::GetResourceManager();
    return resources ? resources->GetTranslatedString(text, nullptr) : text;
}

bool CWhiteBoardViewServices::IsThemeDesignMode()
{
    OVAppInfo* info = OVAppInfo::applicationInfo();
    return info && info->inThemeMode;
}

void CWhiteBoardViewServices::RefreshMenuActions()
{
    if (CMainWindow* window = CMainWindow::instance())
        window->RefreshMenuActions();
}

void CWhiteBoardViewServices::StopShowAllLinksTimer()
{
    if (CMainWindow* window = CMainWindow::instance())
        window->stopShowAllLinksTimer();
}

bool CWhiteBoardViewServices::IsAutoHideOn()
{
    CMainWindow* window = CMainWindow::instance();
    return window && window->autoHideSideDock();
}

void CWhiteBoardViewServices::AutoHideSideTab(int state)
{
    if (CMainWindow* window = CMainWindow::instance())
        window->autoHideSideTab(state);
}

static MainToolBar* mainToolBarOfWindow()
{
    CMainWindow* window = CMainWindow::instance();
    return window ? window->getMainToolBar() : nullptr;
}

bool CWhiteBoardViewServices::IsContextualToolbarShowing()
{
    MainToolBar* toolbar = mainToolBarOfWindow();
    return toolbar && toolbar->isContextualToolbarShowing();
}

void CWhiteBoardViewServices::HideContextualToolbar()
{
    if (MainToolBar* toolbar = mainToolBarOfWindow())
        toolbar->hideContextualToolbar();
}

void CWhiteBoardViewServices::WhiteboardViewGeometryChange()
{
    if (MainToolBar* toolbar = mainToolBarOfWindow())
        toolbar->whiteboardViewGeometryChange();
}

const QMimeData* CWhiteBoardViewServices::SelectionClipboardData()
{
    return MimeUtils::getMimeDataFromSelectionClipboard();
}

// Scripts' page requests are carried out on the view's document; texts to
// evaluate join the view's script queue. The ids are not kept: a view that
// has gone simply no longer answers.
void CWhiteBoardViewServices::RegisterScriptServices(CWhiteBoardView& view)
{
    Scripting::InitializeServices();
    const QPointer<CWhiteBoardView> target(&view);
    if (IPageNavigator* navigator = FindComponent<IPageNavigator>(PAGE_NAVIGATOR_GUID)) {
        navigator->addSetPageListener([target](PAGE_ID page) {
            if (target)
                target->SlotSetCurrentPage(page);
        });
        navigator->addGetPageListener([target] { return target ? target->SlotGetCurrentPage() : PAGE_ID(); });
        navigator->addNextPageListener([target] {
            if (target)
                target->SlotNextPage();
        });
        navigator->addPreviousPageListener([target] {
            if (target)
                target->SlotPreviousPage();
        });
        navigator->addLastPageListener([target] {
            if (target)
                target->SlotLastPage();
        });
        navigator->addFirstPageListener([target] {
            if (target)
                target->SlotFirstPage();
        });
    }
    if (IScriptService* scripts = FindComponent<IScriptService>(SCRIPT_SERVICE_GUID)) {
        scripts->addEvaluateListener([target](CAtlString text) {
            if (target)
                target->OnExecuteScript(text);
        });
    }
}

// The view's facades register its window, with its tool, gesture, mouse
// and contact choices, when the view attaches it.
void CWhiteBoardViewServices::AttachBoardService(unsigned long)
{
}

void CWhiteBoardViewServices::StartOnScreenKeyboard()
{
    CBoardToolsLauncher launcher;
    launcher.StartKeyboard(nullptr, false);
}

unsigned long CWhiteBoardViewServices::RecognitionLanguage()
{
    const unsigned long cached =
        CORVELLanguageSettingsCache::GetInstance(CAtlString(L"Folioset"))->GetCurrentRecoLanguageID();
    return CHWRManager::GetInstance()->GetDefaultRecoLanguage(cached);
}

IORVELInkRecognizer* CWhiteBoardViewServices::CreateInkRecognizer(unsigned long language)
{
    return CreateMultiLanguageInkRecognizer(false, language);
}

// --- Edit commands ---------------------------------------------------------------------

const QMimeData* CWhiteBoardViewServices::ClipboardData()
{
    return MimeUtils::getMimeDataFromClipboard();
}

bool CWhiteBoardViewServices::IsSupportedMimeData(const QMimeData* data)
{
    return data && MimeUtils::isSupportedMimeData(data);
}

void CWhiteBoardViewServices::AddAnnotationDataToClipboard(CAnnotationArray& objects)
{
    MimeUtils::addAnnotationDataToClipboard(objects);
}

HRESULT CWhiteBoardViewServices::AddMimeDataToCurrentPage(const QMimeData* data, QPoint at, bool first, bool second,
                                                          int undoType, CAtlArray<ANNOTATION_ID>& ids)
{
    return MimeUtils::addMimeDataToCurrentPage(data, at, first, second, tagUNDOREDOTYPE(undoType), ids);
}

HRESULT CWhiteBoardViewServices::AddClipBoardDataToCurrentPage(QPoint at, bool first, bool second, int undoType,
                                                               CAtlArray<ANNOTATION_ID>& ids)
{
    return MimeUtils::addClipBoardDataToCurrentPage(at, first, second, tagUNDOREDOTYPE(undoType), ids);
}

void CWhiteBoardViewServices::CloneCurrentPage(int index)
{
    MimeUtils::cloneCurrentPage(index);
}

COrvelFilePath CWhiteBoardViewServices::ThemeGalleryItem(const QMimeData* data)
{
    if (!data || !MimeUtils::HasThemeGalleryItemInMimeType(data))
        return COrvelFilePath();
    return MimeUtils::GetFirstThemeGalleryItemFromMimeType(data);
}

bool CWhiteBoardViewServices::IsMainWindowFullScreen()
{
    CMainWindow* window = CMainWindow::instance();
    return window && window->IsFullScreen();
}

// The main window shows its properties window over the full-screen page.
void CWhiteBoardViewServices::ShowFullScreenPropertiesWindow()
{
    if (CMainWindow* window = CMainWindow::instance())
        window->showFullScreenPropertiesWindow();
}

bool CWhiteBoardViewServices::SetSidePanelTab(int tab)
{
    CMainWindow* window = CMainWindow::instance();
    if (!window || !window->sideDock())
        return false;
    window->sideDock()->setCurrentTab(tab);
    return true;
}

void CWhiteBoardViewServices::ShowFillProperties()
{
    CMainWindow* window = CMainWindow::instance();
    if (window && window->sideDock() && window->sideDock()->propertiesTabWindow())
        window->sideDock()->propertiesTabWindow()->showPropertyGroup(PROPTABITEM_FILL_EFFECTS);
}

// The menu opens at the cursor preset to the colour; closing it without a
// choice answers an invalid colour.
QColor CWhiteBoardViewServices::PromptForColor(QWidget* parent, const QColor& initial)
{
    OVSimpleColorMenu menu(parent);
    menu.setColor(initial);
    menu.exec(QCursor::pos());
    return menu.getSelectedColor();
}

void CWhiteBoardViewServices::DisplayHelpTopic(int topic)
{
    OVContextHelp::displayHelpTopic(OVContextHelp::HelpTopic(topic));
}

// --- Board service and tools ---------------------------------------------------------

std::shared_ptr<IBoardServiceFacades> CWhiteBoardViewServices::CreateBoardServiceFacades()
{
    return std::make_shared<CBoardServiceFacades>();
}

boost::shared_ptr<CBoardToTool> CWhiteBoardViewServices::CreateToolConverter(IBoardServiceFacades& facades)
{
    CBoardServiceFacades* real = dynamic_cast<CBoardServiceFacades*>(&facades);
    return boost::shared_ptr<CBoardToTool>(new CBoardToTool(real ? real->Version2() : nullptr));
}

void CWhiteBoardViewServices::HideSideDock()
{
    if (CMainWindow* window = CMainWindow::instance())
        window->hideSideDock();
}

bool CWhiteBoardViewServices::HasSidePanel()
{
    CMainWindow* window = CMainWindow::instance();
    return window && window->sideDock();
}

// The side dock's properties tab follows the view's current tool.
void CWhiteBoardViewServices::PropertiesToolChanged(TOOL tool, int pointer)
{
    CMainWindow* window = CMainWindow::instance();
    OVSidePageDockWidget* dock = window ? window->sideDock() : nullptr;
    const boost::shared_ptr<CProperties> bridge = dock ? dock->propertiesBridge() : boost::shared_ptr<CProperties>();
    if (bridge)
        bridge->OnCurrentToolChange(tool, pointer);
}

void CWhiteBoardViewServices::MainToolBarToolChanged(TOOL tool, int pointer)
{
    if (MainToolBar* toolbar = mainToolBarOfWindow())
        toolbar->OnCurrentToolChange(tool, pointer);
}

const void* CWhiteBoardViewServices::CurrentContextualToolbar()
{
    MainToolBar* toolbar = mainToolBarOfWindow();
    return toolbar ? toolbar->getCurrentContextualToolbar().get() : nullptr;
}

void CWhiteBoardViewServices::ShowContextualToolbar(TOOL tool)
{
    if (MainToolBar* toolbar = mainToolBarOfWindow())
        toolbar->showContextualToolbar(tool);
}

// --- Custom tool menus -----------------------------------------------------------------

// The tool menus are picture menus: each entry is painted as the tool's own
// drawing.
QMenu* CWhiteBoardViewServices::NewToolMenu(QWidget* parent)
{
    return new CustomQMenu(parent);
}

QAction* CWhiteBoardViewServices::AddToolMenuEntry(QMenu* menu, const QPixmap& picture, QObject* parent)
{
    auto* entry = new CustomQAction(picture, parent);
    if (auto* pictures = qobject_cast<CustomQMenu*>(menu))
        pictures->addCustomAction(entry);
    else
        menu->addAction(entry);
    return entry;
}

QAction* CWhiteBoardViewServices::AddToolMenuEntryDrawnWhenShown(QMenu* menu, const QSize& size,
                                                                 std::function<QPixmap()> draw, QObject* parent)
{
    auto* entry = new CustomQAction(size, std::move(draw), parent);
    if (auto* pictures = qobject_cast<CustomQMenu*>(menu))
        pictures->addCustomAction(entry);
    else
        menu->addAction(entry);
    return entry;
}

// Entries that are not picture entries keep what they show.
bool CWhiteBoardViewServices::SetToolMenuEntryPicture(QAction* entry, const QPixmap& picture)
{
    auto* pictureEntry = qobject_cast<CustomQAction*>(entry);
    if (!pictureEntry)
        return false;
    pictureEntry->setPixmap(picture);
    return true;
}

// --- In-place text editing ---------------------------------------------------------------

void CWhiteBoardViewServices::PauseClearToolAssignments()
{
    if (CMainWindow* window = CMainWindow::instance())
        window->PauseClearToolAssignments();
}

QMenu* CWhiteBoardViewServices::TextMenu()
{
    CMainWindow* window = CMainWindow::instance();
    return window ? window->TextMenu() : nullptr;
}

void CWhiteBoardViewServices::TextEditSelectionChanged(const CComPtr<IRichEditWrapper>& service)
{
    CMainWindow* window = CMainWindow::instance();
    OVSidePageDockWidget* dock = window ? window->sideDock() : nullptr;
    if (!dock)
        return;
    // Held for the call: the dock may let go of its bridge meanwhile.
    const boost::shared_ptr<CProperties> bridge = dock->propertiesBridge();
    if (bridge)
        bridge->OnTextEditSelectionChange(service);
}
