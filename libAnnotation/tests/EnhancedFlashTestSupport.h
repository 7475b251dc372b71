// A Flash object with a player id, saved state and a transparent flag, and
// a container over it whose player records the variables it is given and
// shows a snapshot of the test's choosing; the bridge's fakes registered.
#pragma once

#include <string>
#include <vector>

#include <boost/make_shared.hpp>

#include "EnhancedFlashContainer.h"
#include "FlashBridgeFakes.h"
#include "IAnnotation4Base.h"
#include "IFlashAnnotation.h"
#include "SDBitmap.h"

class CTestFlashObject : public IFlashAnnotation
{
public:
    HRESULT QueryInterface(const _GUID&, void** out) override
    {
        *out = nullptr;
        return E_NOINTERFACE;
    }
    ULONG AddRef() override { return 1; }
    ULONG Release() override { return 1; }
    COrvelFilePath GetTempFilePath() override { return COrvelFilePath(); }
    HRESULT DrawGalleryThumbnail(const boost::shared_ptr<SDGraphicsContext>&) override { return S_OK; }
    int GetEnhancedFlashID() override { return playerId; }
    bool IsTransparent() override { return transparent; }
    bool GetRestoreData(CAtlString& state, CAtlString& resources) override
    {
        ++restoreRequests;
        state.Empty();
        if (savedState.IsEmpty() && savedResources.IsEmpty())
            return false;
        state = savedState;
        resources = savedResources;
        return true;
    }
    int StorePersistanceData(CAtlString const& state, CAtlString const& resources) override
    {
        stored.push_back(bridgefake::Text(state) + " | " + bridgefake::Text(resources));
        return 1;
    }

    int playerId = 7;
    bool transparent = false;
    CAtlString savedState;
    CAtlString savedResources;
    int restoreRequests = 0;
    std::vector<std::string> stored;
};

class CTestFlashContainer : public CEnhancedFlashContainer
{
public:
    explicit CTestFlashContainer(IFlashAnnotation* flash) : CEnhancedFlashContainer(flash) {}

    void ResumeFlashControl() override {}
    void PauseFlashControl() override {}
    HRESULT Play() override { return S_OK; }
    HRESULT Rewind() override { return S_OK; }
    HRESULT StepForward() override { return S_OK; }
    HRESULT StepBack() override { return S_OK; }
    HRESULT Loop() override { return S_OK; }
    HRESULT Stop() override { return S_OK; }
    bool IsPlaying() override { return false; }
    bool IsLooping() override { return false; }
    void OnFlashWindowMessage(unsigned int, unsigned int, long) override {}
    HRESULT ShowFlashMenu() override { return S_OK; }
    boost::shared_ptr<SDBitmap> GetFlashSnapshotAsSDBitmapPtr(bool) override { return snapshot; }
    BOOL HookupFlashControl(COrvelFilePath const&, CSize&, IAppWindowInformation*, RectF const&) override
    {
        return TRUE;
    }
    BOOL UnhookFlashControl() override { return TRUE; }
    BOOL ResizeInternalFlashControlToScreenPixels(CSize) override { return TRUE; }
    void DrawBitmapIntoGraphics(boost::shared_ptr<SDGraphicsContext> const&, RectF, RectF, int, bool) override {}
    void SetTransparentWindow() override {}
    // Records what reaches the player, whichever player it is for.
    HRESULT SetVariable(int player, CAtlString name, CAtlString value) override
    {
        variables.push_back(std::to_string(player) + " " + bridgefake::Text(name) + "=" + bridgefake::Text(value));
        return S_OK;
    }
    int InstalledFlashVersion() override { return 10; }
    void ForceInternalInvalidate(RectF const&) override {}
    void DisplayBitmap(float, bool) override {}
    void HideBitmap() override {}
    void OnVisibleDocumentChanged(CRect) override {}
    void InvalidateFlash(tagRECT&) override {}

    void SetNumericHandwriting(bool numeric) { m_bNumericHandwriting = numeric; }

    std::vector<std::string> variables;
    boost::shared_ptr<SDBitmap> snapshot;
};
