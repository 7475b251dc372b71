#include "XBaseController.h"

#include "DrawToolModel.h"
#include "LayoutModel.h"
#include "LayoutView.h"
#include "ToolView.h"

#include "IAnnotation4Base.h"
#include "OBSDK2.h"
#include "OBSDK2Advanced.h"
#include "OBSDK2BoardSettings.h"
#include "OBSDK2Diag.h"

const wchar_t* const CXBaseController::NO_TOOL_XML = L"<no_tool />";

CXBaseController::CXBaseController()
    : m_activeLayoutModel(nullptr), m_activeLayoutView(nullptr), m_currentTool(nullptr), m_defaultTool(nullptr),
      m_currentStateTool(nullptr), m_sdk(new COBSDK2(true)), m_sdkAdvanced(new COBSDK2Advanced(m_sdk)),
      m_sdkBoardSettings(new COBSDK2BoardSettings(m_sdk)), m_sdkDiag(new COBSDK2Diag(m_sdk)), m_currentBoard(0)
{
}

CXBaseController::~CXBaseController()
{
    deleteFacades();
}

void CXBaseController::deleteFacades()
{
    // The facades over the SDK go before the SDK facade whose core they use.
    delete m_sdkDiag;
    delete m_sdkBoardSettings;
    delete m_sdkAdvanced;
    delete m_sdk;
    m_sdkDiag = nullptr;
    m_sdkBoardSettings = nullptr;
    m_sdkAdvanced = nullptr;
    m_sdk = nullptr;
}

void CXBaseController::SetBoardFacades(COBSDK2* sdk, COBSDK2Advanced* advanced, COBSDK2BoardSettings* settings,
                                       COBSDK2Diag* diag)
{
    deleteFacades();
    m_sdk = sdk;
    m_sdkAdvanced = advanced;
    m_sdkBoardSettings = settings;
    m_sdkDiag = diag;
}

void CXBaseController::AddLayoutMapping(CLayoutModel* model, CLayoutView* view)
{
    CLayoutView* earlier = nullptr;
    if (m_layoutMap.Lookup(model, earlier))
        m_layoutViewMap.RemoveKey(earlier);
    m_layoutMap.SetAt(model, view);
    m_layoutViewMap.SetAt(view, model);
    AttachLayoutViewToSDK(view);
}

void CXBaseController::RemoveLayoutMapping(CLayoutModel* model)
{
    CLayoutView* view = nullptr;
    if (!m_layoutMap.Lookup(model, view))
        return;
    m_layoutMap.RemoveKey(model);
    m_layoutViewMap.RemoveKey(view);
    DetachLayoutViewFromSDK(view);
    if (m_activeLayoutView == view)
        m_activeLayoutView = nullptr;
    delete view;
}

void CXBaseController::AddToolMapping(CToolModel* model, CToolView* view)
{
    CToolView* earlier = nullptr;
    if (m_toolMap.Lookup(model, earlier))
        m_toolViewMap.RemoveKey(earlier);
    m_toolMap.SetAt(model, view);
    m_toolViewMap.SetAt(view, model);
}

void CXBaseController::RemoveToolMapping(CToolModel* model)
{
    CToolView* view = nullptr;
    if (!m_toolMap.Lookup(model, view))
        return;
    m_toolMap.RemoveKey(model);
    m_toolViewMap.RemoveKey(view);
}

void CXBaseController::DestroyAllTools()
{
    POSITION position = m_layoutMap.GetStartPosition();
    while (position) {
        CLayoutModel* model = nullptr;
        CLayoutView* view = nullptr;
        m_layoutMap.GetNextAssoc(position, model, view);
        if (m_activeLayoutModel == model)
            m_activeLayoutModel = nullptr;
        delete model;
        if (view) {
            DetachLayoutViewFromSDK(view);
            delete view;
        }
    }
    m_layoutMap.RemoveAll();
    m_layoutViewMap.RemoveAll();
    m_activeLayoutView = nullptr;
}

void CXBaseController::SetActiveLayoutView(CLayoutView* view)
{
    if (!view)
        return;
    POSITION position = m_layoutMap.GetStartPosition();
    while (position) {
        CLayoutModel* model = nullptr;
        CLayoutView* mapped = nullptr;
        m_layoutMap.GetNextAssoc(position, model, mapped);
        if (!mapped)
            continue;
        bool active = mapped == view;
        if (active) {
            m_activeLayoutView = view;
            m_layoutViewMap.Lookup(view, m_activeLayoutModel);
        }
        int show = active ? 5 : 0;
        for (size_t i = 0; i < mapped->panelViews.GetCount(); ++i) {
            if (CPanelView* panel = mapped->panelViews[i]) {
                panel->ShowWindow(show);
                panel->ShowToolViews(show);
            }
        }
    }
}

int CXBaseController::GetNumberOfTools()
{
    CLayoutView* view = nullptr;
    if (!m_activeLayoutModel || !m_layoutMap.Lookup(m_activeLayoutModel, view) || !view)
        return 0;
    int count = 0;
    for (size_t i = 0; i < view->panelViews.GetCount(); ++i)
        if (view->panelViews[i])
            count += view->panelViews[i]->ButtonCount();
    return count;
}

void CXBaseController::ClearAllToolSelectionOnView()
{
    CLayoutView* view = nullptr;
    if (!m_activeLayoutModel || !m_layoutMap.Lookup(m_activeLayoutModel, view) || !view)
        return;
    for (size_t i = 0; i < view->panelViews.GetCount(); ++i)
        if (view->panelViews[i])
            view->panelViews[i]->ClearToolSelections();
}

void CXBaseController::UnselectAllTools()
{
    ClearAllToolSelectionOnView();
    m_currentTool = nullptr;
}

void CXBaseController::ResetToolPointersValues()
{
    m_currentTool = nullptr;
    m_defaultTool = nullptr;
    m_currentStateTool = nullptr;
}

CToolModel* CXBaseController::GetToolModel(CToolView* view)
{
    CToolModel* model = nullptr;
    if (view && m_toolViewMap.Lookup(view, model))
        return model;
    return view ? view->model : nullptr;
}

CDrawToolModel* CXBaseController::GetDrawToolModelFromView(CToolView* view)
{
    CToolModel* model = nullptr;
    if (!view || !m_toolViewMap.Lookup(view, model))
        return nullptr;
    return dynamic_cast<CDrawToolModel*>(model);
}

IAnnotation4Base* CXBaseController::GetModelAnnotation(CToolView* view)
{
    CDrawToolModel* model = GetDrawToolModelFromView(view);
    IAnnotation4Base* annotation = model ? model->GetAnnotation() : nullptr;
    if (annotation)
        annotation->AddRef();
    return annotation;
}

void CXBaseController::SendToolModelToService(CDrawToolModel* model)
{
    if (!model)
        return;
    unsigned int id = model->ToolID;
    bool objectTool = id == 104 || id == 111 || id == 115 || (id >= 501 && id <= 505);
    if (!objectTool) {
        SetCursorTool(model);
        return;
    }
    if (m_sdkAdvanced) {
        CAtlString xml = model->GetCAtlStringFromToolModel();
        m_sdkAdvanced->OBSDKSetToolXMLW(xml.GetString());
    }
}

void CXBaseController::SetCursorTool(CDrawToolModel*)
{
    if (m_sdkAdvanced)
        m_sdkAdvanced->OBSDKSetToolXMLW(NO_TOOL_XML);
}

void CXBaseController::SendMouseState(unsigned int toolId)
{
    if (!m_sdkAdvanced)
        return;
    int state = 0;
    switch (toolId) {
    case 108: state = 1; break;
    case 109: state = 2; break;
    case 107: state = 6; break;
    default: m_currentStateTool = nullptr; break;
    }
    m_sdkAdvanced->OBSDKSetMouseState(static_cast<OBSDK_MOUSE_STATE>(state));
}

int CXBaseController::UpdateCurrentToolForCurrentBoard()
{
    if (m_sdk) {
        int board = m_sdk->OBSDKGetCurrentBoard();
        if (board != 0)
            m_currentBoard = board;
    }
    return m_currentBoard;
}

void CXBaseController::Press(CToolView* view)
{
    if (view)
        view->SetDown(true);
}

void CXBaseController::Release(CToolView* view)
{
    if (view)
        view->SetDown(false);
}
