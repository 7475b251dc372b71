// The framework's command table: companion programs, screen tools, the
// on-screen pointer and the application buttons.
#include "BaseController.h"

#include "AboutBoxUtil.h"
#include "CommandButton.h"
#include "CommandToolModel.h"
#include "PointerToolModel.h"

#include "BoardToolsLauncher.h"
#include "IPCChannel.h"
#include "applauncher.h"

#include <QWidget>

namespace
{

unsigned long rgb(unsigned red, unsigned green, unsigned blue)
{
    return red | (green << 8) | (blue << 16);
}

const wchar_t* const SNAPPER = L"Screen Snapper";
const wchar_t* const FLOATING_TOOLS = L"VoduvadaViziv";
const wchar_t* const NO_PEN_TRAY = L"-nopentray";

} // namespace

const unsigned long CBaseController::clrPointerToolColorArray[9] = {
    rgb(255, 255, 102), rgb(102, 102, 255), rgb(153, 0, 0),   rgb(240, 240, 240), rgb(153, 102, 51),
    rgb(51, 51, 51),    rgb(153, 255, 153), rgb(255, 153, 51), rgb(102, 0, 102),
};

const unsigned long CBaseController::DEFAULT_POINTER_COLOR = rgb(240, 240, 240);

void CBaseController::launch(const wchar_t* program, const wchar_t* arguments)
{
    CBoardToolsLauncher launcher;
    launcher.StartApplication(nullptr, program, arguments, 1, true, nullptr, false);
}

void CBaseController::StartApplication(int command)
{
    CBoardToolsLauncher launcher;
    switch (command) {
    case 100: launch(SNAPPER, L"-area"); break;
    case 101: launcher.StartSnapshot(false, nullptr); break;
    case 102: launch(SNAPPER, L"-screen"); break;
    case 103: launch(SNAPPER, L"-window"); break;
    case 110: DoClearRestore(); break;
    case 117: launch(SNAPPER, L"-freeHand"); break;
    case 126:
    case 413:
        if (m_customDialog) {
            if (QWidget* parent = m_customDialog->parentWidget())
                parent->hide();
            OnCustomDlgOpen(nullptr);
            m_customDialog->show();
        }
        break;
    case 127: CustomizeCurrentTool(); break;
    case 129:
    case 406: CloseWindow(); break;
    case 200: launcher.StartKeyboard(nullptr, false); break;
    case 201: launcher.StartFolioset(1, false, CAtlString()); break;
    case 202: launcher.StartSpotlight(false); break;
    case 205:
        if (IsPellorBoardConnected())
            launch(FLOATING_TOOLS, NO_PEN_TRAY);
        else
            launcher.StartVoduvadaViziv(CAtlString(), CAtlString(), false);
        break;
    case 206: CIPCClient::PostMessage(FindWindow(L"BoardKitWndClass"), POINTER_MESSAGE, nullptr, 0); break;
    case 207: launcher.StartControlPanel(0, 0, false, false, CAtlString()); break;
    case 208: launcher.StartMagnifier(false); break;
    case 209: CAppLauncher::OpenCalculator(); break;
    case 210: launcher.StartScreenCurtain(true); break;
    case 212: OnPointerToolClick(nullptr); break;
    case 411: launcher.StartOrient(L"0", L"0", true); break;
    case 512: DisplayHelp(CAtlString(), 0, 0, CAtlString()); break;
    case 709: OnLockWendraButtonClick(); break;
    case 936: launch(FLOATING_TOOLS, NO_PEN_TRAY); break;
    default: break;
    }
}

void CBaseController::OnCommandButton(CCommandButton* button)
{
    if (!button)
        return;
    CToolModel* model = GetToolModel(button);
    if (!model || (model->kind != TOOL_COMMAND && model->kind != TOOL_APPLICATION))
        return;
    CCommandToolModel* command = static_cast<CCommandToolModel*>(model);
    if (command->ToolID == CCommandToolModel::APPLICATION_TOOL_ID)
        runApplicationPath(command->applicationPath);
    else
        StartApplication(command->ToolID);
}

void CBaseController::runApplicationPath(const CAtlString& path)
{
    if (path.IsEmpty())
        return;
    // The whole path names the program: a folder name with a blank must
    // not split it, and nothing of it reaches a shell.
    CBoardToolsLauncher launcher;
    launcher.LaunchExecutable(path, CAtlString(), 1);
}

unsigned long CBaseController::PointerColorFor(CToolView* view)
{
    CToolModel* model = view ? view->model : nullptr;
    if (!model || model->kind != TOOL_POINTER)
        return DEFAULT_POINTER_COLOR;
    return PointerColor(static_cast<CPointerToolModel*>(model)->PointerNum);
}

unsigned long CBaseController::PointerColor(long long pointerNum)
{
    if (pointerNum < 0 || pointerNum >= 9)
        return DEFAULT_POINTER_COLOR;
    return clrPointerToolColorArray[pointerNum];
}

void CBaseController::OnPointerToolClick(CToolView* view)
{
    unsigned long colour = PointerColorFor(view);
    int values[3] = {static_cast<int>(colour & 0xFF), static_cast<int>((colour >> 8) & 0xFF),
                     static_cast<int>((colour >> 16) & 0xFF)};
    if (!CIPCClient::PostMessage(FindWindow(L"PointerWndClass"), POINTER_MESSAGE, values, 3)) {
        CBoardToolsLauncher launcher;
        launcher.StartPointerTool(colour, false, false);
    }
}
