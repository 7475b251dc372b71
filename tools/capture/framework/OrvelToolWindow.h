// The floating, always-on-top window of a toolbar: captions and one panel
// view built from a layout model, an optional cut-corner shape with a dark
// border, its position kept in the user's preferences and its layout saved
// on close. It is also the toolbar's board-service client: it makes the
// board facades for its controller and hands the board's events to it on
// the GUI thread.
#pragma once

#include "AtlContainers.h"
#include "OBSDK2.h"
#include "OBSDK2Advanced.h"
#include "OBSDK2BoardSettingsEventHandler.h"
#include "PanelView.h"
#include "WindowPositionHelpers.h"

#include <QPoint>
#include <QWidget>

#include <boost/shared_ptr.hpp>

class CBaseController;
class CLayoutModel;
class CToolCaption;
class COBSDK2BoardSettings;
class QPainter;
class SDGraphicsContext;

class COrvelToolWindow : public QWidget,
                         public COBSDK2EventHandler,
                         public COBSDK2AdvancedEventHandler,
                         public COBSDK2BoardSettingsEventHandler
{
    Q_OBJECT

public:
    COrvelToolWindow(CBaseController* baseController, bool shaped);
    ~COrvelToolWindow() override;

    // Captions and the panel view from the layout; nothing without a model
    // or a controller.
    virtual void CreateToolWindow(CLayoutModel* model);
    // Replaces the panel view with one built from these panels.
    void InitToolPanelView(CAtlArray<CPanelModel*>* panels);
    void AddCaption(CToolCaption* caption);
    void RemoveCaptions();
    void RemoveAllViews();
    // The panel view's per-level tool views; null without a panel view.
    ToolViewLists* GetToolList();

    // The saved position, or the defaults where none is saved, kept on the
    // displays that are there now.
    QPoint LoadWindowPosition(int defaultX, int defaultY);
    void SaveWindowPosition();

    void DrawBorder(const boost::shared_ptr<SDGraphicsContext>& context, QRect* rect);
    void DrawMask();
    virtual void DrawWindowControls(const boost::shared_ptr<QPainter>&) {}

    CPanelView* PanelView() const { return m_panelView; }
    const CAtlArray<CToolCaption*>& Captions() const { return m_captions; }
    CBaseController* Controller() const { return m_controller; }
    COBSDK2* BoardSDK() const { return m_sdk; }
    // Where the caption's drags and the position helpers keep the snapping.
    WindowSnapState& SnapState() { return m_snap; }

    // The board's events, forwarded to the controller.
    void OnOBSDKBoardStatusChange() override;
    void OnRightClickBubble(int board, int pointer) override;
    void OnWendraMute(int board, bool mute) override;
    void OnBoardMute(int board, bool mute) override;
    void OnBubbleNotification(int board, _OBSDK_BUBBLE_NOTIFICATION_TYPE type, int x, int y) override;
    // On the service's receiving thread: the queued messages are processed
    // later on the GUI thread.
    bool OnOBSDK2MessageReceived() override;

signals:
    void OBSDKProcessDataSignal();

public slots:
    void OBSDKProcessDataSlot();

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    CBaseController* m_controller;
    CPanelView* m_panelView = nullptr;
    CAtlArray<CToolCaption*> m_captions;
    bool m_shaped;
    WindowSnapState m_snap;
    COBSDK2* m_sdk = nullptr;
    COBSDK2Advanced* m_sdkAdvanced = nullptr;
    COBSDK2BoardSettings* m_sdkBoardSettings = nullptr;
};
