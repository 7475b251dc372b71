// The plug-in's mirror of the page that one renderer holds: every request
// of the browser delegate (size, address, input, focus, zoom, actions,
// touch) becomes one message to the renderer; it keeps the page's address
// and focus as far as the plug-in knows them, attaches the page buffer the
// renderer announces and turns it into the picture the object draws.
#pragma once

#include "IAnnotationBrowserHost.h"
#include "Message.h"
#include "SDTypes.h"

#include <QString>

#include <boost/shared_ptr.hpp>

#include <string>

class BrowserMainProcess;
class MemoryMappedFile;
class QNetworkProxy;
class QPixmap;
class QRect;
class QSystemSemaphore;

class WebPageProxy
{
public:
    // Registers its handlers with the process and opens the buffer's
    // semaphore under the process's server name.
    explicit WebPageProxy(BrowserMainProcess* process);
    ~WebPageProxy();
    WebPageProxy(const WebPageProxy&) = delete;
    WebPageProxy& operator=(const WebPageProxy&) = delete;

    // Each send is dropped while the renderer is not connected.
    void setSize(int width, int height);
    // The address is remembered even when nothing can be sent.
    void navigateTo(const QString& url, const QNetworkProxy& proxy);
    void mouseDown(const PointF& point, unsigned modifiers);
    void mouseUp(const PointF& point, unsigned modifiers);
    void mouseMove(const PointF& point, unsigned modifiers);
    void doubleClick(const PointF& point, unsigned modifiers);
    void mouseWheel(const PointF& point, int delta, unsigned modifiers);
    void keyDown(unsigned character, unsigned modifiers, unsigned key);
    void keyUp(unsigned character, unsigned modifiers, unsigned key);
    // Remembered even when nothing can be sent.
    void setFocus(bool focused);
    void setZoomFactor(float factor);
    // "back", "forward", "refresh", "home", "debug", "load", "stop".
    void setAction(const QString& action);
    void multiPointContact(const AnnotationContactList& contacts);

    // The page as the buffer holds it now, a new picture each call; empty
    // without a buffer or with an empty page.
    boost::shared_ptr<QPixmap> getImage();
    std::string currentUrl() const { return m_url; }
    bool getFocus() const { return m_focus; }
    void render(const QRect&) {}

    void handleUpdateViewMessage(const Message::UpdateView& message);
    void handleUpdateBackingStoreMessage(const Message::UpdateBackingStore& message);
    void handleUrlChanged(const Message::UrlChanged& message);

    // The buffer attached, or null.
    const MemoryMappedFile* buffer() const { return m_buffer; }

private:
    bool canSend() const;
    template <class T>
    void send(const T& message);

    BrowserMainProcess* m_process;
    MemoryMappedFile* m_buffer = nullptr;
    boost::shared_ptr<QPixmap> m_image;
    std::string m_url;
    bool m_focus = false;
    QSystemSemaphore* m_semaphore = nullptr;
};
