// The controller layer that knows models, views and the board service: it
// maps layout and tool models to their views, keeps the pressed drawing,
// default and state tools, and tells the board service which tool the pen
// is and which mouse state the board is in.
#pragma once

#include "AtlContainers.h"
#include "AtlString.h"
#include "ComPtr.h"
#include "OBSDKTypes.h"
#include "orvelfileutils.h"

class CAnnotationArray;
class CDrawToolModel;
class IAnnotation4Base;
class CLayoutModel;
class CLayoutView;
class CToolModel;
class CToolView;
class COBSDK2;
class COBSDK2Advanced;
class COBSDK2BoardSettings;
class COBSDK2Diag;

// The texts of a tool property dialog; empty unless a controller fills them.
struct tagPROPERTYDIALOG_STRINGS {
    CAtlString texts[25];
};

class CXBaseController
{
public:
    // The tool XML that leaves the pen without an object tool.
    static const wchar_t* const NO_TOOL_XML;

    // Makes its board SDK facades on a private core.
    CXBaseController();
    virtual ~CXBaseController();
    CXBaseController(const CXBaseController&) = delete;
    CXBaseController& operator=(const CXBaseController&) = delete;

    virtual int InitializeLayoutModel() { return 0; }
    virtual int OutputToFile(CLayoutModel* model) = 0;
    virtual void OutputErrorMessage(CAtlString) {}
    virtual void DoClearRestore() {}
    virtual void InitializeDialogStrings() {}
    virtual void DetachLayoutViewFromSDK(CLayoutView*) {}
    virtual void AttachLayoutViewToSDK(CLayoutView*) {}
    virtual void ConnectToSDK(CLayoutView*, bool) {}
    virtual void OnNoTool(int) {}
    virtual void StartApplication(unsigned int) {}

    // ---- Models, views and mappings -------------------------------------------
    void SetActiveLayoutModel(CLayoutModel* model) { m_activeLayoutModel = model; }
    CLayoutModel* GetActiveLayoutModel() const { return m_activeLayoutModel; }
    CLayoutView* GetActiveLayoutView() const { return m_activeLayoutView; }
    void AddLayoutMapping(CLayoutModel* model, CLayoutView* view);
    // Deletes the view, never the model.
    void RemoveLayoutMapping(CLayoutModel* model);
    void AddToolMapping(CToolModel* model, CToolView* view);
    void RemoveToolMapping(CToolModel* model);
    // Deletes every mapped layout model and its view.
    void DestroyAllTools();
    void SetActiveLayoutView(CLayoutView* view);
    int GetNumberOfTools();
    void ClearAllToolSelectionOnView();
    void UnselectAllTools();
    void ClearToolSelection() { m_currentTool = nullptr; }
    void ResetToolPointersValues();
    CDrawToolModel* GetDrawToolModelFromView(CToolView* view);
    // A new reference, or null.
    class IAnnotation4Base* GetModelAnnotation(CToolView* view);
    CToolModel* GetToolModel(CToolView* view);

    CToolView* GetCurrentTool() const { return m_currentTool; }
    void SetCurrentTool(CToolView* view) { m_currentTool = view; }
    CToolView* GetDefaultTool() const { return m_defaultTool; }
    void SetDefaultTool(CToolView* view) { m_defaultTool = view; }
    CToolView* GetCurrentStateTool() const { return m_currentStateTool; }

    // ---- Board service ---------------------------------------------------------
    void SendToolModelToService(CDrawToolModel* model);
    void SetCursorTool(CDrawToolModel* model);
    void SendMouseState(unsigned int toolId);
    int UpdateCurrentToolForCurrentBoard();
    // Hands the facades over; the controller deletes whichever it holds.
    void SetBoardFacades(COBSDK2* sdk, COBSDK2Advanced* advanced, COBSDK2BoardSettings* settings, COBSDK2Diag* diag);
    COBSDK2* GetSDK() const { return m_sdk; }
    COBSDK2Advanced* GetSDKAdvanced() const { return m_sdkAdvanced; }
    COBSDK2BoardSettings* GetSDKBoardSettings() const { return m_sdkBoardSettings; }

    // ---- Tool samples --------------------------------------------------------
    // Fills the list with variants of a drawing tool's object for a tool
    // property dialog to pick from; false for a null object or a kind that
    // has none (the list then stays as it was).
    bool CreateAnnotationArray(CAnnotationArray& samples, CComPtr<IAnnotation4Base> object);

    // ---- Layout file -------------------------------------------------------------
    void SetLayoutFilePath(const COrvelFilePath& path) { m_layoutFilePath = path; }
    const COrvelFilePath& GetLayoutFilePath() const { return m_layoutFilePath; }

protected:
    void Press(CToolView* view);
    void Release(CToolView* view);
    void deleteFacades();

    CAtlMap<CLayoutModel*, CLayoutView*> m_layoutMap;
    CAtlMap<CLayoutView*, CLayoutModel*> m_layoutViewMap;
    CAtlMap<CToolModel*, CToolView*> m_toolMap;
    CAtlMap<CToolView*, CToolModel*> m_toolViewMap;
    CLayoutModel* m_activeLayoutModel;
    CLayoutView* m_activeLayoutView;
    CToolView* m_currentTool;
    CToolView* m_defaultTool;
    CToolView* m_currentStateTool;
    COrvelFilePath m_layoutFilePath;
    COBSDK2* m_sdk;
    COBSDK2Advanced* m_sdkAdvanced;
    COBSDK2BoardSettings* m_sdkBoardSettings;
    COBSDK2Diag* m_sdkDiag;
    tagPROPERTYDIALOG_STRINGS m_dialogStrings;
    int m_currentBoard;
};
