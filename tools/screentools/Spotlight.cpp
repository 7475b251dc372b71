#include "Spotlight.h"

#include "SpotlightDlg.h"

#include <QEventLoop>

Spotlight::Spotlight(bool run)
{
    if (!run)
        return;
    FindScreenType();
    if (ScreenKindFound() != OneScreen)
        ShowMonitorDlg();
    if (!Cancelled())
        ShowSpotLight();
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
    PlaceOnChosenScreen(m_cover);
    QEventLoop loop;
    connect(m_cover, &SpotlightDlg::Closed, &loop, &QEventLoop::quit);
    m_cover->showFullScreen();
    loop.exec();
}
