// The browser plug-in's web view for one web-page object: it starts its own
// renderer process and page proxy, turns the object's coordinates into page
// pixels, forwards input, size, zoom, focus, navigation and page actions,
// hands the object the page's picture, raises the object's load events from
// the renderer's messages, and answers the renderer's questions: drop-down
// lists, script dialogs, translations and drags out of the page.
#pragma once

#include "IAnnotationBrowserDelegate.h"
#include "Message.h"

#include <boost/shared_ptr.hpp>

#include <string>

class BrowserMainProcess;
class IAppWindowInformation;
class IOVRequestRedraw;
class QComboBox;
class QNetworkProxy;
class QString;
class QtBrowserManager;
class WebPageProxy;
class WebkitViewDelegate;

class CQtWebkitViewDelegate : public IAnnotationBrowserDelegate
{
public:
    // Starts nothing: Initialize does.
    explicit CQtWebkitViewDelegate(QtBrowserManager* manager);
    ~CQtWebkitViewDelegate() override;
    CQtWebkitViewDelegate(const CQtWebkitViewDelegate&) = delete;
    CQtWebkitViewDelegate& operator=(const CQtWebkitViewDelegate&) = delete;

    // What the last owner's shared pointer calls: deletes the delegate, or,
    // while a handler of its page runs (a dialog or drop-down waiting for
    // the user, a drag), detaches it at once and deletes it once that
    // handler has returned.
    static void release(CQtWebkitViewDelegate* delegate);

    bool Initialize() override;
    void Terminate() override;
    void SetPosition(RectF const& rect) override;
    boost::shared_ptr<QPixmap> Render(RectF const& rect, bool, float, bool) override;
    void Action(std::string const& action) override;
    void NavigateTo(std::string const& url) override;
    std::string CurrentUrl() override;
    void OnKeyDown(unsigned key, unsigned second, unsigned modifiers, unsigned character) override;
    void OnKeyUp(unsigned key, unsigned modifiers) override;
    void OnChar(unsigned character, unsigned modifiers) override;
    void RegisterAppRequest(IOVRequestRedraw* target) override;
    void SetFocus(bool focused) override;
    bool GetFocus() override;
    void SetWindowInformation(IAppWindowInformation* information) override;
    void OnMultiPointContact(AnnotationContactList const& contacts) override;
    PFCURSOR CurrentCursor() override;
    int OnMouseDown(PointF const& point, unsigned modifiers) override;
    void OnMouseMove(PointF const& point, unsigned modifiers) override;
    int OnMouseUp(PointF const& point, unsigned modifiers) override;
    void OnMouseWheel(PointF const& point, int delta, unsigned modifiers) override;
    bool ShouldShowOopsScreen() const override;
    void OnDoubleClick(PointF const& point, unsigned modifiers) override;
    void SetZoomFactor(float factor) override;

    // Every load goes with the default proxy: no settings of our own.
    virtual bool getProxySettings(std::string const& url, QNetworkProxy& proxy);
    // Sends the object's size, rounded up to whole pixels.
    virtual void Reinitialize();
    virtual void Invalid(RectF const&) {}
    // A document point as a page pixel.
    virtual PointF AdjustPoint(PointF point);
    virtual void Paint(RectF const& rect);

    IOVRequestRedraw* redrawTarget() const { return m_redrawTarget; }
    // A choice in the open drop-down list.
    void setComboSelection(int index);

    // Page messages.
    void handleLoadStarted(const Message::LoadStarted& message);
    void handleLoadFinished(const Message::LoadFinished& message);
    void handleLoadProgress(const Message::LoadProgress& message);
    void handleCursorChangeMessage(const Message::CursorChange& message);
    void handleStartDragAndDrop(const Message::StartDragAndDrop& message);

    // The renderer's questions, each answered before it goes on.
    bool handleRequestComboBoxPosition(const Message::RequestComboBoxPosition& request,
                                       Message::ComboBoxPosition& reply);
    bool handleJavaScriptAlertMessage(const Message::JavaScriptAlert& request,
                                      Message::JavaScriptAlertResponse& reply);
    bool handleJavaScriptConfirmMessage(const Message::JavaScriptConfirm& request,
                                        Message::JavaScriptConfirmResponse& reply);
    bool handleJavaScriptPromptMessage(const Message::JavaScriptPrompt& request,
                                       Message::JavaScriptPromptResponse& reply);
    bool handleTranslateStringMessage(const Message::TranslateString& request,
                                      Message::TranslateStringResponse& reply);

    // For the tests: the parts the delegate is made of.
    BrowserMainProcess* process() const { return m_process.get(); }
    WebPageProxy* page() const { return m_page.get(); }
    QComboBox* dropDown() const { return m_dropDown; }
    RectF position() const { return m_position; }

private:
    void registerHandlers();
    // The page's host, the title of its dialogs.
    QString dialogTitle() const;

    RectF m_position;
    IOVRequestRedraw* m_redrawTarget = nullptr;
    WebkitViewDelegate* m_slots = nullptr;
    boost::shared_ptr<QPixmap> m_image;
    IAppWindowInformation* m_windowInformation = nullptr;
    boost::shared_ptr<BrowserMainProcess> m_process;
    boost::shared_ptr<WebPageProxy> m_page;
    bool m_dropDownOpen = false;
    int m_cursor = 0;
    QComboBox* m_dropDown = nullptr;
    unsigned m_lastKey = 0;
    QtBrowserManager* m_manager;
};
