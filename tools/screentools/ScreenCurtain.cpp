#include "ScreenCurtain.h"

#include "ScreenCurtainDlg.h"

ScreenCurtain::ScreenCurtain(bool run)
{
    if (run)
        Run();
}

ScreenCurtain::~ScreenCurtain()
{
    delete m_shade;
}

void ScreenCurtain::ShowMonitorDlg()
{
    ScreenToolController::ShowMonitorDlg(tr("Select the display on which Screen Curtain appears"));
}

void ScreenCurtain::ShowScreenCurtain()
{
    // A window of its own on the chosen screen.
    m_shade = new ScreenCurtainDlg(ChosenScreenGeometry(), nullptr);
    RunUntilClosed(m_shade, false);
}
