// One windowless instance of the Flash player plug-in, owned by its
// container: the plug-in paints into an X pixmap of ours that is copied into
// the page when the object is drawn, input reaches it as synthetic X events,
// and it is fed URL streams, scripted through its scriptable object and
// talks back through the page's "FSKObj". GUI thread only.
#pragma once

#include <QString>
#include <boost/shared_ptr.hpp>
#include <vector>

#include "AtlGeometry.h"
#include "AtlString.h"
#include "INSPluginHostWnd.h"
#include "SDTypes.h"

class IFlashParent;
class IAppWindowInformation;
class NSPluginHostCtrl;
class NSPluginHostWndImpl;
class SDBitmap;
class SDGraphicsContext;
struct _XRegion;

// A URL the plug-in asked for, with its notification data.
struct NSPluginStreamRequest {
    void* notifyData;
    QString url;
};

// While one of these lives anywhere, commands from movies are handed on at
// once instead of after the plug-in call that sent them.
class CAutoFSCommandDelayPreventer
{
public:
    CAutoFSCommandDelayPreventer() { ++s_count; }
    ~CAutoFSCommandDelayPreventer() { --s_count; }
    CAutoFSCommandDelayPreventer(const CAutoFSCommandDelayPreventer&) = delete;
    CAutoFSCommandDelayPreventer& operator=(const CAutoFSCommandDelayPreventer&) = delete;
    static bool IsDelayPrevented() { return s_count > 0; }

private:
    static int s_count;
};

class NSPluginHostWnd : public INSPluginHostWnd
{
public:
    // folder: the movie's folder; url: "file://" and the movie's path; the
    // container is reached through its window-side operations. Takes one
    // user of the plug-in host; the rectangle is not used.
    NSPluginHostWnd(RectF bounds, QString const& folder, QString const& url, IAppWindowInformation* window,
                    IFlashParent* container);
    // Destroys the instance, then the companion widget with everything still
    // pending on it.
    ~NSPluginHostWnd() override;
    NSPluginHostWnd(const NSPluginHostWnd&) = delete;
    NSPluginHostWnd& operator=(const NSPluginHostWnd&) = delete;

    // --- Instance, size and drawing ---------------------------------------
    // 3 without NPP_New; NPP_New's error; else the first sizing's result.
    NPError CreatePluginInstance(RectF bounds);
    NPError SizeToFitPluginInstance(RectF rect);
    void ResizeInternalFlashControlToScreenPixels(RectF rect);
    NPError SetWindow(NPWindow window);
    // Asks the plug-in for a full repaint and draws the pixmap into
    // destination; with a transparent container the pixels of colour (red in
    // the lowest byte) are left out.
    void DrawBitmapIntoGraphics(boost::shared_ptr<SDGraphicsContext> const& gc, RectF destination,
                                unsigned long colour);
    // The pixmap as it is, without a repaint; empty without one.
    boost::shared_ptr<SDBitmap> GetFlashSnapshotAsSDBitmapPtr();
    // False unless the container is transparent and the pixel there has the
    // colour last drawn with; false outside the pixmap.
    bool IsPixelTransparent(PointF point);
    // A Windows input message as an X event; false when none is sent or the
    // plug-in did not handle it.
    bool OnFlashWindowMessage(unsigned int message, unsigned int wParam, long lParam);
    // NPP_HandleEvent's answer; false without it, true without an event.
    bool sendFakeEvent(void* event);
    void PauseFlashControl() { m_paused = true; }
    void ResumeFlashControl() { m_paused = false; }
    bool IsFlashPaused() override { return m_paused; }
    void OnVisibleDocumentChanged(CRect visible);
    void InvalidateFlash(tagRECT& rect);
    void ForceRedrawRect(NPRect* rect) override;
    void ForceRedraw() override {}
    void ForceRedraw(_XRegion*) {}
    void SetPluginWindowless(bool windowless) override { m_windowless = windowless; }
    void SetPluginTransparent(bool transparent) override { m_transparent = transparent; }
    bool IsPluginWindowless() override { return m_windowless; }
    bool IsPluginTransparent() { return m_transparent; }
    bool SupportsXEmbed() override { return m_supportsXEmbed; }
    bool SupportsCoreGraphics() { return m_supportsCoreGraphics; }
    void* GetDisplay() override;
    // The scale is kept; nothing drawn changes.
    void DisplayBitmap(float scale, bool) { m_scale = scale; }
    void HideBitmap() {}
    // NPP_Destroy's answer (0 without it); saved data is freed.
    NPError DestroyPluginInstance();

    // --- Streams -------------------------------------------------------------
    void requestURL(const char* url, const char* target, void* notifyData, bool notify) override;
    void StartStreamRequestTimer(NSPluginStreamRequest* request);
    void AddNewRequest(NSPluginStreamRequest* request);
    void StreamRequestTimerFired();
    // Delivers one URL: a local file inside the movie's folder or the
    // working folder, or the text a javascript: URL gives.
    NPError newStream(QString const& url, void* notifyData);
    // The file a movie's URL names ("file:" URL, path, or a name relative
    // to the current folder or else the movie's folder): only a regular
    // file that lies, after links and "..", inside the movie's folder or the
    // document's working folder, since the movie may hand what it reads on.
    // Empty when none.
    static QString ServedFilePath(QString const& url, QString const& folder, QString const& workingFolder);
    // The document's working folder, whose files the movie may also read
    // (a video player movie sits in a folder of its own beside its video).
    void SetWorkingFolder(QString const& folder) { m_workingFolder = folder; }

    // --- Scripting -------------------------------------------------------------
    // Calls the player's method of that name: false when there is no result;
    // a void result when it has no such method.
    bool SendFlashCommand(const char* method, NPVariant* result);
    // 0 on success, 1 on failure; the window's first state restore waits.
    HRESULT SetVariable(int playerId, CAtlString name, CAtlString value);
    bool initSetVariableDelayTimer(int playerId, CAtlString name, CAtlString value);
    void pluginready();
    void fscommand(CAtlStringA command, CAtlStringA arguments);
    void FSCommandHandler(CAtlStringA const& command, CAtlStringA const& arguments);
    void NSPluginHostWndWrapperObject(JSContext* context, JS::HandleObject global) override;
    JSContext* GetGlobalContext() override;
    JSObject* GetGlobalObject() override;

    NPP GetInstance() { return &m_npp; }
    QString const& MovieFolder() const { return m_folder; }
    QString const& MovieUrl() const { return m_url; }
    QString const& WorkingFolder() const { return m_workingFolder; }
    NPWindow const& LastWindow() const { return m_window; }
    float PluginX() const { return m_x; }
    float PluginY() const { return m_y; }
    float PluginWidth() const { return m_width; }
    float PluginHeight() const { return m_height; }
    NSPluginHostWndImpl* Impl() const { return m_impl; }

private:
    bool GetScriptableObject();
    // A "FSKObj" left pointing here points nowhere.
    void ForgetScriptObject();
    NPPluginFuncs Funcs() const;

    NSPluginHostCtrl* m_host;
    NSPluginHostWndImpl* m_impl;
    IFlashParent* m_container;
    QString m_url;
    QString m_folder;
    QString m_workingFolder;
    NPP_t m_npp;
    const char* m_mimeType;
    NPWindow m_window;
    NPObject* m_scriptable;
    bool m_windowless;
    bool m_transparent;
    bool m_supportsXEmbed;
    bool m_supportsCoreGraphics;
    bool m_paused;
    std::vector<NSPluginStreamRequest*> m_requests;
    [[maybe_unused]] IAppWindowInformation* m_appWindow;
    float m_x;
    float m_y;
    float m_width;
    float m_height;
    float m_scale;
    CRect m_visible;
};
