// The spotlight program: the display picker when there are several
// screens, then the cover on the chosen screen until it closes.
#pragma once

#include "ScreenToolController.h"

class SpotlightDlg;

class Spotlight : public ScreenToolController
{
    Q_OBJECT

public:
    // Runs the whole program unless told to leave it to the caller.
    explicit Spotlight(bool run = true);
    ~Spotlight() override;

    void ShowMonitorDlg();
    void ShowSpotLight();
    SpotlightDlg* Cover() const { return m_cover; }

private:
    void ShowPicker() override { ShowMonitorDlg(); }
    void ShowToolWindow() override { ShowSpotLight(); }

    SpotlightDlg* m_cover = nullptr;
};
