// The whiteboard view's services for inserts, downloads, themes, scripts
// and the screen snapshot tool in the running program.
#include "WhiteBoardViewServices.h"

#include <QMessageBox>

#include "DesktopInfo.h"
#include "FoliosetThemeMode.h"
#include "MainWindow.h"
#include "OVAppInfo.h"
#include "OVLinkDialog.h"
#include "OVSoundDialog.h"
#include "orvelfileutils.h"
#include "GenPtr.h"
#include "ScriptService.h"
#include "ServiceBroker.h"
#include "UnixWinEmul.h"


ViewSoundDialogAnswer CWhiteBoardViewServices::ExecSoundDialog(QWidget* parent, const CAtlString& file, bool corner,
                                                               bool flag)
{
    OVSoundDialog dialog(QString(file), corner, flag, parent);
    ViewSoundDialogAnswer answer;
    if (dialog.exec() != QDialog::Accepted)
        return answer;
    answer.answer = 1;
    answer.fileName = CAtlString(dialog.soundFileName());
    answer.cornerLaunch = dialog.cornerLaunchType();
    return answer;
}

ViewLinkDialogAnswer CWhiteBoardViewServices::ExecLinkDialog(const CAtlString& link, const IFoliosetDocumentPtr& document,
                                                             int area, bool flag)
{
    CAtlString existing = link;
    OVLinkDialog dialog(existing, document, area, flag, nullptr);
    ViewLinkDialogAnswer answer;
    if (dialog.exec() != QDialog::Accepted)
        return answer;
    answer.answer = 1;
    answer.link = dialog.GetLink();
    answer.text = dialog.GetTextToDisplay();
    answer.area = dialog.GetLaunchArea();
    COrvelFilePath path;
    if (dialog.NeedToAddFileToAttachments(path))
        answer.attachment = path;
    return answer;
}

int CWhiteBoardViewServices::ShowWarning(QWidget* parent, const QString& text, int buttons)
{
    QMessageBox box(QMessageBox::Warning, OVAppInfo::applicationName(), text, QMessageBox::StandardButtons(buttons),
                    parent);
    RunMessageBox(box);
    return box.standardButton(box.clickedButton());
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

bool CWhiteBoardViewServices::HasScriptService()
{
    return ServiceBroker::GetInstance()->getComponent(CAtlString(SCRIPT_SERVICE_GUID)) != nullptr;
}

// The view ignores the outcome; errors go to the diagnostic trace.
void CWhiteBoardViewServices::RunScript(const CAtlStringA& script)
{
    if (IScriptService* service = FindComponent<IScriptService>(SCRIPT_SERVICE_GUID))
        service->RunScript(script.GetString(), nullptr, nullptr, nullptr);
}
