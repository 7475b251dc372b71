/*
 * Keeps the toolbar's shared state: the pressed tools, the layout file, the shared strings and the
 * count of open customization dialogs. Two selections run side by side: drawing tool clicks move
 * m_currentTool and send the tool to the service, state tool clicks move m_currentStateTool and
 * send a mouse state. A drawing tool click first ends an active state tool, while a state tool
 * click leaves the drawing tool selected.
 */
#include "BaseController.h"

#include "LayoutModel.h"
#include "StateToolModel.h"
#include "StringManager.h"
#include "ToolModel.h"
#include "ToolView.h"

#include "IPCChannel.h"
#include "OBSDK2.h"
#include "OBSDK2Advanced.h"
#include "OBSDK2BoardSettings.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace
{

const int STATE_TOOL_FIRST = 107;
const int STATE_TOOL_LAST = 109;
// The board reports that its state tool is done.
const int MOUSE_STATE_RELEASED = 7;
// The board setting that must be 0 for a board of the Pellor kind.
const int PELLOR_SETTING = 41;

bool isStateToolId(int id)
{
    return id >= STATE_TOOL_FIRST && id <= STATE_TOOL_LAST;
}

// Gives 0 for a null view, a missing model or another kind of tool; 0 lies outside 107 to 109, so
// isStateToolId rejects it. The kind has to be tested before the unchecked cast.
int toolIdOfStateView(CToolView* view)
{
    CToolModel* model = view ? view->model : nullptr;
    if (!model || model->kind != TOOL_STATE)
        return 0;
    return static_cast<CStateToolModel*>(model)->ToolID;
}

} // namespace

CBaseController::CBaseController()
    : m_customizationCount(0), m_notifyCustomization(false), m_customDialog(nullptr), m_strings(new CStringManager),
      m_helpContext(-1)
{
    PopulateSharedString();
}

CBaseController::~CBaseController()
{
    delete m_strings;
}

// ---- Layout file ---------------------------------------------------------------

int CBaseController::OutputToFile(CLayoutModel* model)
{
    if (!model)
        model = m_activeLayoutModel;
    if (m_layoutFilePath.IsEmptyPath() || !model)
        return 1;
    CAtlString text;
    model->ConvertToXML(&text);
    // Written beside the file and renamed over it, so that a failed save
    // leaves the last layout in place.
    QSaveFile file(QString(m_layoutFilePath.GetFilePathString()));
    if (!file.open(QIODevice::WriteOnly))
        return 1;
    QByteArray bytes = QString(text).toUtf8();
    if (file.write(bytes) != bytes.size() || !file.commit())
        return 1;
    return 0;
}

bool CBaseController::LoadDefaultOVLFile(CAtlString resource)
{
    QString target = m_layoutFilePath.GetFilePathString();
    {
        // Opening for writing tests the path, and also creates the file or empties an existing
        // one. On failure m_layoutFilePath itself moves to a temporary .ovl file, so later saves
        // by OutputToFile go there too. The block closes the probe before the target is opened
        // again.
        QFile probe(target);
        if (target.isEmpty() || !probe.open(QIODevice::WriteOnly)) {
            m_layoutFilePath = COrvelFilePath::CreateTempFileName(L".ovl", L"temp");
            target = m_layoutFilePath.GetFilePathString();
        }
    }
    QFile source{QString(resource)};
    // A missing or unreadable resource counts as success and copies nothing; false means that the
    // target could not be opened.
    if (!source.exists() || !source.open(QIODevice::ReadOnly))
        return true;
    QDir folder = QFileInfo(target).dir();
    if (!folder.exists())
        folder.mkpath(QStringLiteral("."));
    QFile out(target);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    while (!source.atEnd()) {
        // A longer line comes in pieces that are written unchanged, so 2500 bytes take three
        // reads. The empty check ends the loop after a read error, where atEnd may stay false.
        QByteArray line = source.readLine(1023);
        if (line.isEmpty())
            break;
        out.write(line);
    }
    return true;
}

// ---- Tool buttons --------------------------------------------------------------

void CBaseController::OnAnnotToolClick(CToolView* view)
{
    if (m_currentStateTool)
        OnStateToolClick(m_currentStateTool);
    CToolView* previous = m_currentTool;
    Release(previous);
    // Clicking the current tool again, or passing null, returns to the default tool, which is
    // pressed and sent. Without a default, no tool stays current and nothing is sent.
    if ((previous && previous == view) || !view) {
        Release(view);
        m_currentTool = m_defaultTool;
        if (m_defaultTool) {
            Press(m_defaultTool);
            SendToolModelToService(GetDrawToolModelFromView(m_defaultTool));
        }
        return;
    }
    m_currentTool = view;
    Press(view);
    SendToolModelToService(GetDrawToolModelFromView(view));
}

void CBaseController::OnAnnotToolDblClick(CToolView* view)
{
    // Selects without toggling and sends nothing to the service, so a second call with the same
    // view leaves it pressed.
    Release(m_currentTool);
    m_currentTool = view;
    Press(view);
}

void CBaseController::CustomizeCurrentTool()
{
    if (m_currentTool)
        OnAnnotToolDblClick(m_currentTool);
}

void CBaseController::OnNoTool(int)
{
    // Without a default tool the current one stays pressed. Unlike OnAnnotToolClick with null,
    // this method sends nothing to the service.
    if (!m_defaultTool)
        return;
    Release(m_currentTool);
    m_currentTool = m_defaultTool;
    Press(m_defaultTool);
}

void CBaseController::OnStateToolClick(CToolView* view)
{
    int toolId = toolIdOfStateView(view);
    if (!isStateToolId(toolId))
        return;
    if (m_currentStateTool) {
        CToolView* current = m_currentStateTool;
        Release(current);
        current->OnButtonToggle(false);
        // A click on the active state tool only switches it off. With 107 active, a click on 108
        // instead toggles 107 off, then presses 108 and sends 108 as the mouse state.
        if (current == view) {
            m_currentStateTool = nullptr;
            return;
        }
    }
    m_currentStateTool = view;
    Press(view);
    view->OnButtonToggle(true);
    SendMouseState(static_cast<unsigned int>(toolId));
}

void CBaseController::OnMouseStateChange(OBSDK_MOUSE_STATE state)
{
    if (static_cast<int>(state) != MOUSE_STATE_RELEASED || !m_currentStateTool)
        return;
    Release(m_currentStateTool);
    m_currentStateTool->OnButtonToggle(false);
    m_currentStateTool = nullptr;
}

bool CBaseController::IsPellorBoardConnected()
{
    if (!m_sdk || !m_sdkAdvanced || !m_sdkBoardSettings)
        return false;
    int count = m_sdk->OBSDKGetBoardCount();
    for (int board = 1; board <= count; ++board) {
        // Boards are numbered from 1. The settings are asked only for a board whose status is 0,
        // and the first match ends the search.
        if (m_sdkAdvanced->OBSDKGetBoardStatus(board) == 0 && m_sdkBoardSettings->OBSDKIsBoardMorvane(board) &&
            m_sdkBoardSettings->OBSDKGetBoardIntSetting(static_cast<_OBSDK_BOARD_INT_SETTING>(PELLOR_SETTING),
                                                        board) == 0)
            return true;
    }
    return false;
}

// ---- Strings -------------------------------------------------------------------

void CBaseController::AddString(int id, CAtlString text)
{
    if (m_strings)
        m_strings->AddString(id, text);
}

CAtlString CBaseController::LoadStringFromID(int id)
{
    return m_strings ? m_strings->GetString(id) : CAtlString();
}

void CBaseController::PopulateSharedString()
{
    static const struct {
        int id;
        const char* text;
    } shared[] = {
        {910, QT_TRANSLATE_NOOP("CBaseController", "OK")},
        {911, QT_TRANSLATE_NOOP("CBaseController", "Cancel")},
        {105, QT_TRANSLATE_NOOP("CBaseController", "More...")},
        {918, QT_TRANSLATE_NOOP("CBaseController", "Customize Toolbar View")},
        {919, QT_TRANSLATE_NOOP("CBaseController", "Button Size")},
        {920, QT_TRANSLATE_NOOP("CBaseController", "Small icons")},
        {939, QT_TRANSLATE_NOOP("CBaseController", "Medium icons")},
        {921, QT_TRANSLATE_NOOP("CBaseController", "Large icons")},
        {922, QT_TRANSLATE_NOOP("CBaseController", "Exit")},
        {930, QT_TRANSLATE_NOOP("CBaseController", "To enable this feature, connect a Orvel Board unit or a Orvel "
                                                   "Podavex lectern to your computer.")},
        {512, QT_TRANSLATE_NOOP("CBaseController", "Help")},
        {940, QT_TRANSLATE_NOOP("CBaseController", "Rotate")},
    };
    // QT_TRANSLATE_NOOP only marks the literals for extraction; the lookup happens here and needs
    // the same context name. Since the constructor calls this, a translator has to be installed
    // before the controller is created.
    for (const auto& entry : shared)
        AddString(entry.id, CAtlString(QCoreApplication::translate("CBaseController", entry.text)));
}

// ---- Messages to other programs ------------------------------------------------

void CBaseController::OnCustomDlgOpen(QWidget*)
{
    if (!m_notifyCustomization)
        return;
    // Only the first open dialog posts 1 and only the last one closed posts 0: opening two and
    // closing both counts 1, 2, 1, 0 and posts twice.
    if (++m_customizationCount == 1)
        PostMessage(FindWindow(L"InkLayerWndClass"), RegisterIPCMessage(L"UM_FT_CONFIGURE"), 1, 0);
}

void CBaseController::OnCustomDlgClose(QWidget*)
{
    if (!m_notifyCustomization)
        return;
    --m_customizationCount;
    // A close without a matching open puts the count back to 0 and posts nothing, so the next open
    // counts as the first.
    if (m_customizationCount < 0) {
        m_customizationCount = 0;
        return;
    }
    if (m_customizationCount == 0)
        PostMessage(FindWindow(L"InkLayerWndClass"), RegisterIPCMessage(L"UM_FT_CONFIGURE"), 0, 0);
}

void CBaseController::DoClearRestore()
{
    CIPCClient::PostMessage(FindWindow(L"InkLayerWndClass"), RegisterIPCMessage(L"MARKER_CLEAR_RESTORE"), nullptr, 0);
}
