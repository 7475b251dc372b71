#include "ScreenCurtain.h"

#include "ScreenCurtainDlg.h"

#include <QEventLoop>

ScreenCurtain::ScreenCurtain(bool run)
{
    if (!run)
        return;
    FindScreenType();
    if (ScreenKindFound() != OneScreen)
        ShowMonitorDlg();
    if (!Cancelled())
        ShowScreenCurtain();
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
    PlaceOnChosenScreen(m_shade);
    QEventLoop loop;
    connect(m_shade, &ScreenCurtainDlg::Closed, &loop, &QEventLoop::quit);
    m_shade->show();
    loop.exec();
}
