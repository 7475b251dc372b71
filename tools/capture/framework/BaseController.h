// The controller that programs derive theirs from: the reactions to tool
// buttons and board reports, the framework's commands and companion
// programs, the string table, and the layout document's file operations.
#pragma once

#include "XBaseController.h"

class CButtonBase;
class CCommandButton;
class CKeyButton;
class CStringManager;
class QAction;
class QMouseEvent;
class QWidget;

class CBaseController : public CXBaseController
{
public:
    // The pointer colours by PointerNum, red in the low byte.
    static const unsigned long clrPointerToolColorArray[9];
    // The colour of a pointer without a table entry.
    static const unsigned long DEFAULT_POINTER_COLOR;
    // The window message that shows or hides the pointer (and, with no
    // data, opens the board tools).
    static const unsigned int POINTER_MESSAGE = 273;

    CBaseController();
    ~CBaseController() override;

    int OutputToFile(CLayoutModel* model) override;
    void DoClearRestore() override;
    void OnNoTool(int) override;

    virtual void OnMouseStateChange(OBSDK_MOUSE_STATE state);
    virtual void OnButtonClick(CButtonBase*) {}
    virtual void OnCommandButton(CCommandButton* button);
    virtual void OnAnnotToolClick(CToolView* view);
    virtual void OnAnnotToolDblClick(CToolView* view);
    virtual void OnPointerToolClick(CToolView* view);
    virtual void OnCollapseView() {}
    virtual void OnLockWendraButtonClick() {}
    virtual void KeyButtonUp(CKeyButton*) {}
    virtual void OnKeyButtonFocusIn() {}
    virtual void SetIsKeyboardModifierUsed(bool) {}
    virtual void OnHoldKeyButtonChange(QMouseEvent*, CKeyButton*) {}
    virtual void OnStateToolClick(CToolView* view);
    virtual void CloseWindow() {}
    virtual void UpdateMenuItems(CAtlArray<QAction*>*) {}
    virtual void OnBoardStatusChange() {}
    virtual void OnRightClickBubble(int, int) {}
    virtual void OnWendraMute(int, bool) {}
    virtual void OnBoardMute(int, bool) {}
    virtual void OnBubbleNotification(int, _OBSDK_BUBBLE_NOTIFICATION_TYPE, int, int) {}
    virtual void OnCustomDlgOpen(QWidget* dialog);
    virtual void OnCustomDlgClose(QWidget* dialog);
    virtual void OnRotateOrientation() {}
    // Copies the built-in layout document over the layout file.
    virtual bool LoadDefaultOVLFile(CAtlString resource);

    // Runs one of the framework's commands; the empty virtual form for an
    // unsigned number stays a hook of its own.
    using CXBaseController::StartApplication;
    void StartApplication(int command);
    void CustomizeCurrentTool();
    bool IsPellorBoardConnected();

    void AddString(int id, CAtlString text);
    CAtlString LoadStringFromID(int id);
    void PopulateSharedString();

    QWidget* GetCustomDlg() const { return m_customDialog; }
    void SetCustomDlg(QWidget* dialog) { m_customDialog = dialog; }
    void SetNotifyCustomization(bool notify) { m_notifyCustomization = notify; }
    int GetHelpContext() const { return m_helpContext; }
    void SetHelpContext(int context) { m_helpContext = context; }

    // The pointer colour for the view's model.
    static unsigned long PointerColorFor(CToolView* view);
    // The table colour of that PointerNum; the default colour for -1 and
    // for every number the table does not hold.
    static unsigned long PointerColor(long long pointerNum);
    // The arrow of the pointer buttons: 16 small, 24 middle, any other
    // value large (this framework's controller gives 0).
    int GetPointerArrowSize() const { return m_pointerArrowSize; }
    void SetPointerArrowSize(int size) { m_pointerArrowSize = size; }

protected:
    // Starts a companion program by name the way the command table does.
    void launch(const wchar_t* program, const wchar_t* arguments);
    // Starts the application button's whole path as the program.
    void runApplicationPath(const CAtlString& path);

    int m_customizationCount;
    bool m_notifyCustomization;
    QWidget* m_customDialog;
    CStringManager* m_strings;
    int m_helpContext;
    int m_pointerArrowSize = 0;
};
