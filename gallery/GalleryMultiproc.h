// The background re-check of the gallery's collections: CGalleryMultiproc
// runs endlessly on its own thread and, phase by phase, reloads the
// personal, shared and stock collections and the repositories whose files
// changed on disk; CGalleryMultiprocHelper holds the steps.
#pragma once

#include <cstdint>
#include <functional>

#include "AtlContainers.h"
#include "GalleryManifest.h"
#include "GalleryThreadBase.h"
#include "WinTypes.h"

class CGalleryExtensionInfo;
class CGalleryObject;
class CGalleryRepository;

class CGalleryMultiproc : public CGalleryThreadBase, public IGalleryManifestOpenObserver
{
public:
    CGalleryMultiproc() = default;
    ~CGalleryMultiproc() override;

    // E_ABORT once the thread has been cancelled, so a long read stops.
    HRESULT NotifyOpenProgress(float fraction) override;

    // Whether a shared manifest is due for its next check; records the time
    // of the check when it is.
    static bool NeedToCheckRefreshTeamContentManifest(CGalleryManifest* manifest,
                                                     const CAtlArray<CGalleryExtensionInfo>& extensions);
    // Forgets every recorded check time (for tests).
    static void ResetLastCheckTimes();
    // The clock the check intervals are measured by; null restores the
    // system's.
    static void SetClock(int64_t (*now)());

protected:
    int32_t ThreadProc() override;
};

// Every step runs with the gallery lock held and lets go of it around file
// reads and notifications. Replaced objects are deleted only after the
// observers were told.
class CGalleryMultiprocHelper
{
public:
    CGalleryMultiprocHelper() = delete;

    // The manifest that is current afterwards: itself when up to date or
    // unreadable, null when its file is gone, else the one read anew (which
    // takes its place in the collection, when one is given).
    static CGalleryManifest* Check(CGalleryManifest* manifest, CGalleryManifestCollection* collection);
    // The personal, the stock or a shared manifest; true when replaced.
    static bool Check(CGalleryManifest* manifest);
    // New, gone and changed collections and sub-folders; true when anything
    // changed.
    static bool Check(CGalleryRepository* repository);
    static bool Check(CGalleryObject* object);

    // Puts the manifest in the shared manifests in place of the one of the
    // same path; the one taken out goes to retired when given, else it is
    // deleted.
    static void LoadManifest(CGalleryManifest* manifest, CAtlArray<CGalleryManifest*>* retired = nullptr);
    // Replaces a loaded shared manifest by a placeholder of its path; the
    // manifest goes to retired when given, else it is deleted.
    static void UnloadManifest(CGalleryManifest* manifest, CAtlArray<CGalleryManifest*>* retired = nullptr);
    // Loads a placeholder whose file is back, unloads a shared manifest
    // whose file is gone; changed tells whether it did.
    static void RefreshManifest(CGalleryManifest* manifest, bool& changed,
                                CAtlArray<CGalleryManifest*>* retired = nullptr);
    // Loads the configured shared locations not yet loaded and refreshes the
    // due ones; true when a loaded one changed.
    static bool TeamContentExtensionCheck(CGalleryMultiproc* thread);
    static void RefreshTeamContentFolderFromGUI(CGalleryManifest* manifest);

    // Disposes and deletes the manifests.
    static void Release(CAtlArray<CGalleryManifest*>& manifests);

    // How every step lets go of what it replaced or removed: at once on the
    // GUI thread (or without an application); from another thread, under
    // the gallery lock once the GUI thread has handled the notifications
    // posted before, whose queued handlers and folder tree still point into
    // it.
    static void DeleteOnceHandled(const std::function<void()>& deletion);
};
