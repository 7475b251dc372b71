// The worker that loads the gallery's content when it starts: preferences,
// the long-lived facade objects, the stock, personal and team collections,
// repositories and the My Content folder, checked before observers are told
// that the gallery is ready. It holds the gallery lock for its whole run.
#pragma once

#include "GalleryManifest.h"
#include "GalleryThreadBase.h"

class CGalleryActivity;
class CGalleryOrganization;

class CGalleryInitializeThread : public CGalleryThreadBase, public IGalleryManifestOpenObserver
{
public:
    explicit CGalleryInitializeThread(bool loadContent) : m_loadContent(loadContent) {}
    ~CGalleryInitializeThread() override = default;

    // Stops a manifest read once this worker is cancelled.
    HRESULT NotifyOpenProgress(float fraction) override;
    // Loading ended successfully (Initialized was sent).
    bool IsFinished() const { return m_finished; }
    // The personal collection's organization and activity, found by their
    // fixed identifiers or added, titled "My Content".
    static HRESULT FindOrAddMyContent(CGalleryManifest* manifest, CGalleryOrganization** organization,
                                      CGalleryActivity** activity);

protected:
    int32_t ThreadProc() override;

private:
    const bool m_loadContent;
    std::atomic<bool> m_finished{false};
};
