// The whiteboard view's services for inserts, downloads, themes, scripts
// and the screen snapshot tool in the running program.
#include "WhiteBoardViewServices.h"

#include <QMessageBox>

#include "DesktopInfo.h"
#include "FoliosetThemeMode.h"
#include "MainWindow.h"
#include "OVAppInfo.h"
#include "ServiceBroker.h"

namespace {

// The component under which the script service registers.
const wchar_t* const kScriptServiceId = L"{58147EE2-25F3-447c-9435-5CF820F97A37}";

} // namespace

int CWhiteBoardViewServices::ShowWarning(QWidget* parent, const QString& text, int buttons)
{
    return QMessageBox::warning(parent, OVAppInfo::applicationName(), text, QMessageBox::StandardButtons(buttons),
                                QMessageBox::NoButton);
}

bool CWhiteBoardViewServices::ConvertFile(const COrvelFilePath& from, const COrvelFilePath& to)
{
    CMainWindow* window = CMainWindow::instance();
    return window && window->ConvertFile(from, to);
}

void CWhiteBoardViewServices::ThemeRequest(ViewThemeRequest request, const IFoliosetDocumentPtr& document,
                                           const COrvelFilePath& path, CGalleryObject* item)
{
    CMainWindow* window = CMainWindow::instance();
    FoliosetThemeController* themes = window ? window->getThemeController() : nullptr;
    if (!themes)
        return;
    switch (request) {
    case ViewThemeRequest::Use: themes->UseTheme(document, path); break;
    case ViewThemeRequest::Edit: themes->EditTheme(document, item); break;
    case ViewThemeRequest::UseToCreateNew: themes->UseThemeToCreateNewTheme(document, path); break;
    case ViewThemeRequest::CreateNew: themes->CreateNewTheme(document); break;
    case ViewThemeRequest::UsePageToCreate: themes->UsePageToCreateNewTheme(document); break;
    }
}

bool CWhiteBoardViewServices::LaunchScreenSnapper()
{
    OVAppInfo* info = OVAppInfo::applicationInfo();
    if (!info || !info->canLaunchScreenSnapper())
        return false;
    return DesktopInfo::runProgram(info->getScreenSnapperPath(), QStringList()) != nullptr;
}

// The script service's own interface comes with the scripting services;
// until then a registered component runs nothing.
bool CWhiteBoardViewServices::HasScriptService()
{
    return ServiceBroker::GetInstance()->getComponent(CAtlString(kScriptServiceId)) != nullptr;
}
