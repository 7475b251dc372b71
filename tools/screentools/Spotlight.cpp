#include "Spotlight.h"

#include "SpotlightDlg.h"

Spotlight::Spotlight(bool run)
{
    if (run)
        Run();
}

Spotlight::~Spotlight()
{
    delete m_cover;
}

void Spotlight::ShowMonitorDlg()
{
    ScreenToolController::ShowMonitorDlg(tr("Select the display on which the Spotlight appears"));
}

void Spotlight::ShowSpotLight()
{
    // A window of its own on the chosen screen.
    m_cover = new SpotlightDlg(ChosenScreenGeometry(), nullptr);
    RunUntilClosed(m_cover, true);
}
