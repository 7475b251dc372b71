// The fallback Flash container, shown when no usable Flash player is
// installed: it draws the "no Flash" placeholder and plays nothing. Also the
// process-wide set of movie checksums that mark movies needing numeric
// handwriting recognition.
#pragma once

#include <set>

#include "IFlashInterface.h"

class IFlashAnnotation;

class CFakeFlashContainer : public IFlashInterface
{
public:
    // version: the installed player's major version (0 when none).
    CFakeFlashContainer(IFlashAnnotation* owner, int version);

    void ResumeFlashControl() override {}
    void PauseFlashControl() override {}
    HRESULT Play() override { return E_FAIL; }
    HRESULT Rewind() override { return E_FAIL; }
    HRESULT StepForward() override { return E_FAIL; }
    HRESULT StepBack() override { return E_FAIL; }
    HRESULT Loop() override { return E_FAIL; }
    HRESULT Stop() override { return E_FAIL; }
    void SetActive(bool) override {}
    bool IsPlaying() override { return false; }
    bool IsLooping() override { return false; }
    bool IsScaleModeSetToNoScale() override { return false; }
    void OnFlashWindowMessage(unsigned int, unsigned int, long) override {}
    HRESULT ShowFlashMenu() override { return S_OK; }
    boost::shared_ptr<SDBitmap> GetFlashSnapshotAsSDBitmapPtr(bool) override { return m_snapshot; }
    // Refuses a missing file and a stage of 9 pixels or less either way.
    BOOL HookupFlashControl(COrvelFilePath const& movie, CSize& stageSize, IAppWindowInformation* window,
                            RectF const& bounds) override;
    BOOL UnhookFlashControl() override { return 0; }
    BOOL ResizeInternalFlashControlToScreenPixels(CSize size) override;
    // Draws the placeholder stretched into destination; nothing without it.
    void DrawBitmapIntoGraphics(boost::shared_ptr<SDGraphicsContext> const& gc, RectF destination, RectF source,
                                int alpha, bool flag) override;
    void SetParentInvalid() override {}
    void SetTransparentWindow() override {}
    HRESULT SetVariable(int, CAtlString, CAtlString) override { return E_NOTIMPL; }
    int InstalledFlashVersion() override { return m_version; }
    // The placeholder never claims a usable player, whatever the version.
    bool IsFlashInstalled(int) const { return false; }
    void ForceInternalInvalidate(RectF const&) override {}
    void DisplayBitmap(float, bool) override {}
    void HideBitmap() override {}
    void OnVisibleDocumentChanged(CRect) override {}

    void OnPenDown(PointF, CAtlString const&, CAtlString const&, CAtlString const&, CAtlString const&, long, long,
                   long) override
    {
    }
    void OnPenUp(PointF, long, long, long) override {}
    void OnPenMove(PointF, long, long, long) override {}
    void OnPenSelect(CAtlString const&, CAtlString const&, CAtlString const&, CAtlString const&, CAtlString const&,
                     long, long, long) override
    {
    }
    void OnFlashEraser(long, long) override {}
    void OnFlashNoTool(long, long) override {}
    void OnSendDesktopBounds(int, RectF, RectF) override {}
    void OnWriteState() override {}
    void addFlashListeners() override {}
    void removeFlashListeners() override {}
    bool IsPixelTransparent(PointF) override { return false; }
    void OnSendZoomRatio(int, float) override {}
    void OnSendHostMessage(CAtlString const&) override {}
    void OnEnter() override {}
    void OnLeave() override {}
    void OnSelected() override {}
    void OnUnselected() override {}

    CSize MovieSize() const { return m_movieSize; }
    DWORD BackgroundColor() const { return m_backgroundColor; }

private:
    [[maybe_unused]] IFlashAnnotation* m_owner;
    boost::shared_ptr<SDBitmap> m_snapshot;
    COrvelFilePath m_moviePath;
    CSize m_movieSize;
    int m_version;
    DWORD m_backgroundColor;
};

// MD5 digests (32 hex digits) of movies that want numeric handwriting.
extern std::set<CAtlString> g_NumericFlashChecksums;

// Replaces the whole set with a copy of checksums.
void SetFlashNumericHandwritingChecksums(std::set<CAtlString> const& checksums);
// Whether the movie file's digest is in the set, in any letter case; false
// for a file that cannot be mapped (missing, empty, 2 GiB or more).
bool FlashUsesNumericHandwriting(COrvelFilePath const& movie);
