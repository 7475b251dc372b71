// Makes the main program reachable by the suite's other programs as the
// pseudo window "FoliosetWndClass", and turns the capture tool's paste
// request into a signal for the main window.
#pragma once

#include "IPCChannel.h"

#include <QObject>

class CAppController : public QObject, public IIPCEventInterface
{
    Q_OBJECT
public:
    CAppController();
    // Closes the endpoint, so that no message reaches a controller that is
    // gone.
    ~CAppController() override;

    using IIPCEventInterface::OnIPCMessageReceived;
    // Called on a thread of the channel.
    void OnIPCMessageReceived(unsigned int message, int* data, int count) override;

signals:
    // 1: paste on a new page; 0: paste on the current page.
    void onMarkerScreenSnapper(int value);

private:
    CIPCServer* m_pServer;
};
