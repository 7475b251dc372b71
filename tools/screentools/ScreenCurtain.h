// The screen shade program: the display picker when there are several
// screens, then the shade on the chosen screen until it closes.
#pragma once

#include "ScreenToolController.h"

class ScreenCurtainDlg;

class ScreenCurtain : public ScreenToolController
{
    Q_OBJECT

public:
    // Runs the whole program unless told to leave it to the caller.
    explicit ScreenCurtain(bool run = true);
    ~ScreenCurtain() override;

    void ShowMonitorDlg();
    void ShowScreenCurtain();
    ScreenCurtainDlg* Shade() const { return m_shade; }

private:
    void ShowPicker() override { ShowMonitorDlg(); }
    void ShowToolWindow() override { ShowScreenCurtain(); }

    ScreenCurtainDlg* m_shade = nullptr;
};
