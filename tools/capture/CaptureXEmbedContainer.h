// A widget that holds another client's X window (the Flash player host's GTK
// window) through a Qt window container. The client goes back to the root
// window before this widget's own X window goes, whoever deletes the widget
// (its owner or the application window it lies in): destroying the client
// with it would end the client's toolkit.
#pragma once

#include <QWidget>

namespace capture {

class CXEmbedContainer : public QWidget
{
public:
    // Needs a widget application on X; the client must exist on the server.
    CXEmbedContainer(unsigned long client, QWidget* parent);
    ~CXEmbedContainer() override;

    // Unmaps the client and hands it back to the root window; once.
    void ReleaseClient();
    unsigned long Client() const { return m_client; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    unsigned long m_client;
    QWidget* m_inner;
};

} // namespace capture
