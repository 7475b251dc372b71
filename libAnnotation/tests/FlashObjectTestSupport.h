// Test doubles for Flash objects: a container that logs what the object
// asks of it, and the object with that container in place of the player
// and its fields open to the test.
#pragma once

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "FlashCtrl.h"
#include "annotationflash.h"
#include "utf8utils.h"

namespace flashobject {

// Records the page's redraw requests of an object.
class CRedrawLog : public IRedrawAdvise
{
public:
    void RequestRedraw(unsigned long id) override { ids.push_back(id); }
    void RequestRedraw(tagRECT rect) override { rects.push_back(rect); }
    std::vector<unsigned long> ids;
    std::vector<tagRECT> rects;
};

// A container that logs what the object asks of it into a log the test
// keeps, so calls made while the object is destroyed are seen too.
class CLoggingContainer : public CFakeFlashContainer
{
public:
    CLoggingContainer(IFlashAnnotation* owner, std::shared_ptr<std::vector<std::string>> log)
        : CFakeFlashContainer(owner, 10), m_log(log)
    {
    }
    ~CLoggingContainer() override { m_log->push_back("deleted"); }

    void ResumeFlashControl() override { m_log->push_back("resume"); }
    void PauseFlashControl() override { m_log->push_back("pause"); }
    bool IsPlaying() override { return playing; }
    BOOL HookupFlashControl(COrvelFilePath const& movie, CSize&, IAppWindowInformation*, RectF const&) override
    {
        m_log->push_back("hookup " + ToStd(movie.GetFilePathString()));
        return refuse ? FALSE : TRUE;
    }
    BOOL UnhookFlashControl() override
    {
        m_log->push_back("unhook");
        return TRUE;
    }
    void SetParentInvalid() override { m_log->push_back("parent invalid"); }
    void OnVisibleDocumentChanged(CRect visible) override
    {
        m_log->push_back("visible " + std::to_string(visible.Width()));
    }

    // What the newer operations ask, kept apart from the life-cycle log.
    void OnFlashWindowMessage(unsigned int message, unsigned int wParam, long lParam) override
    {
        calls.push_back("message " + Hex(message) + " " + std::to_string(wParam) + " " + Hex(unsigned(lParam)));
    }
    HRESULT ShowFlashMenu() override
    {
        calls.push_back("menu");
        return S_OK;
    }
    HRESULT Play() override { return Note("play"); }
    HRESULT Rewind() override { return Note("rewind"); }
    HRESULT StepForward() override { return Note("forward"); }
    HRESULT StepBack() override { return Note("back"); }
    HRESULT Loop() override { return Note("loop"); }
    void SetActive(bool active) override { calls.push_back(active ? "active" : "inactive"); }
    bool IsScaleModeSetToNoScale() override { return noScale; }
    BOOL ResizeInternalFlashControlToScreenPixels(CSize size) override
    {
        calls.push_back("resize " + std::to_string(size.cx) + "x" + std::to_string(size.cy));
        return TRUE;
    }
    void DrawBitmapIntoGraphics(boost::shared_ptr<SDGraphicsContext> const&, RectF destination, RectF, int alpha,
                                bool) override
    {
        calls.push_back("draw " + Box(destination) + " " + std::to_string(alpha));
    }
    void ForceInternalInvalidate(RectF const& area) override { calls.push_back("invalidate " + Box(area)); }
    void RespondToMove(RectF const& bounds) override { calls.push_back("moved " + Box(bounds)); }
    boost::shared_ptr<SDBitmap> GetFlashSnapshotAsSDBitmapPtr(bool) override { return snapshot; }
    void OnPenDown(PointF p, CAtlString const&, CAtlString const&, CAtlString const&, CAtlString const&, long, long,
                   long) override
    {
        calls.push_back("down " + Point(p));
    }
    void OnPenMove(PointF p, long, long, long) override { calls.push_back("move " + Point(p)); }
    void OnPenUp(PointF p, long, long, long) override { calls.push_back("up " + Point(p)); }
    void OnSendZoomRatio(int id, float ratio) override
    {
        calls.push_back("zoom " + std::to_string(id) + " " + Num(ratio));
    }
    void OnSendHostMessage(CAtlString const& text) override { calls.push_back(ToStd(text)); }
    void OnSelected() override { calls.push_back("selected"); }
    void OnUnselected() override { calls.push_back("unselected"); }
    bool IsPixelTransparent(PointF) override { return transparentPixels; }
    void addFlashListeners() override { calls.push_back("container listeners added"); }
    void removeFlashListeners() override { calls.push_back("container listeners removed"); }

    static std::string Num(float value)
    {
        char buffer[32];
        std::snprintf(buffer, sizeof buffer, "%g", value);
        return buffer;
    }
    static std::string Point(PointF p) { return Num(p.X) + "," + Num(p.Y); }
    static std::string Box(const RectF& r) { return Num(r.X) + "," + Num(r.Y) + "," + Num(r.Width) + "," + Num(r.Height); }
    static std::string Hex(unsigned value)
    {
        char buffer[16];
        std::snprintf(buffer, sizeof buffer, "0x%X", value);
        return buffer;
    }

    bool refuse = false;
    bool playing = true;
    bool noScale = false;
    bool transparentPixels = false;
    boost::shared_ptr<SDBitmap> snapshot;
    std::vector<std::string> calls;

private:
    HRESULT Note(const char* call)
    {
        calls.push_back(call);
        return S_OK;
    }
    static std::string ToStd(const CAtlString& text) { return std::string(MakeUTF8StringFromUnicodeString(text).GetString()); }
    std::shared_ptr<std::vector<std::string>> m_log;
};

// The object with a logging container in place of the player, and its
// fields open to the test.
class CTestedFlash : public CoAnnotationFlash
{
public:
    explicit CTestedFlash(std::shared_ptr<std::vector<std::string>> log, ANNOTATION_TYPE type = ANNOTATION_FLASH,
                          ITempFileManager* manager = nullptr)
        : CoAnnotationFlash(manager, type), m_log(log)
    {
    }

    HRESULT CreateFlashPlugin() override
    {
        container = new CLoggingContainer(this, m_log);
        m_pFlash = container;
        return S_OK;
    }
    void SetMovie(const CAtlString& path, const CAtlString& token)
    {
        m_moviePath = COrvelFilePath(path);
        m_movieToken = token;
    }
    void SetReferences(const char* help, const char* about)
    {
        m_helpReference = help;
        m_aboutReference = about;
    }
    void SetPersistence(bool enabled) { m_bPersistenceEnabled = enabled; }
    void SetResources(const CFlashResource& resources) { m_resources = resources; }
    void SetState(const CAtlString& state) { m_persistenceState = state; }
    void SetMovieSize(int width, int height) { m_movieSize = CSize(width, height); }
    void SetDrawingScale(float scale) { m_fDrawingScale = scale; }
    void SetLockFlags(LONG flags, bool cloner)
    {
        m_lockFlags = flags;
        m_bCloner = cloner;
    }
    void SetTransparency(bool transparent, bool clickThrough)
    {
        m_bTransparent = transparent;
        m_bClickThrough = clickThrough;
    }
    void SetSelectionAnnounced(bool announced, float barHeight)
    {
        m_bSelectionAnnounced = announced;
        m_fBarHeight = barHeight;
    }
    void SetSmooth(bool smooth) { m_bSmoothInk = smooth; }
    void SetDrop(const CAtlString& type, bool known)
    {
        m_dropType = type;
        m_bDropTypeKnown = known;
    }
    // Drop descriptions: the file's name, or a failure for names holding "bad".
    HRESULT createAnnInfoForFlash(COrvelFilePath const& file, CAtlString& data, CAtlString& dataType) override
    {
        if (realDescriptions)
            return CoAnnotationFlash::createAnnInfoForFlash(file, data, dataType);
        const CAtlString name = file.GetFileName();
        if (name.Find(L"bad") >= 0)
            return E_FAIL;
        data = CAtlString(L"<dnddata>") + name + L"</dnddata>";
        dataType = m_dropType;
        return S_OK;
    }
    using CAnnotationBase::IsBigEnoughForClickFunnel;
    using CAnnotationBase::IsBigEnoughForRecognition;
    bool realDescriptions = false;
    // The real bridge listeners, for the tests that fire bridge events.
    bool realListeners = false;
    void addAnnotationFlashListeners() override
    {
        if (realListeners)
            CoAnnotationFlash::addAnnotationFlashListeners();
        else
            m_log->push_back("listeners added");
    }
    void removeAnnotationFlashListeners() override
    {
        if (realListeners)
            CoAnnotationFlash::removeAnnotationFlashListeners();
        else
            m_log->push_back("listeners removed");
    }

    CLoggingContainer* container = nullptr;

private:
    std::shared_ptr<std::vector<std::string>> m_log;
};

} // namespace flashobject
