#include "WhiteBoardViewServices.h"

#include "HWRManager.h"
#include "IOrvelResourceManager.h"
#include "LinuxBoardSettingCache.h"
#include "MainWindow.h"
#include "OVAppInfo.h"
#include "QMimeDataUtils.h"
#include "ResourceManagerFactory.h"
#include "VOInkRecognizer.h"
#include "WhiteboardPage.h"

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

// The main window has no link timer or contextual toolbar yet; these answer
// as a window without them.
void CWhiteBoardViewServices::RefreshMenuActions()
{
    if (CMainWindow* window = CMainWindow::instance())
        window->RefreshMenuActions();
}

void CWhiteBoardViewServices::StopShowAllLinksTimer()
{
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

bool CWhiteBoardViewServices::IsContextualToolbarShowing()
{
    return false;
}

void CWhiteBoardViewServices::HideContextualToolbar()
{
}

void CWhiteBoardViewServices::WhiteboardViewGeometryChange()
{
}

const QMimeData* CWhiteBoardViewServices::SelectionClipboardData()
{
    return MimeUtils::getMimeDataFromSelectionClipboard();
}

// The script registry is not built yet: script navigation and evaluation
// have no listener, as when the registry lacks the components.
void CWhiteBoardViewServices::RegisterScriptServices(CWhiteBoardView&)
{
}

// Board-service registration comes with the board pen and touch events.
void CWhiteBoardViewServices::AttachBoardService(unsigned long)
{
}

void CWhiteBoardViewServices::StartOnScreenKeyboard()
{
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
