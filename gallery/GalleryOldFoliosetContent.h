// The conversion of an earlier program version's gallery content: on a
// worker, the earlier content is gathered under one new folder of a
// collection in the old content folder, which becomes a shared content
// location. Until it is done the gallery tree shows it as a node (kind 6).
#pragma once

#include <atomic>
#include <functional>

#include "GalleryManifest.h"
#include "GalleryObject.h"
#include "GalleryThreadBase.h"
#include "orvelfileutils.h"

class CGalleryOldFoliosetContent : public CGalleryObject, public CGalleryThreadBase, public IGalleryManifestOpenObserver
{
public:
    // Fills the new manifest with the earlier content: at least one
    // organization whose folders are the earlier content's folders.
    typedef std::function<HRESULT(CGalleryManifest* manifest, IGalleryManifestOpenObserver* progress)> ContentReader;

    static HRESULT CreateInstance(CGalleryOldFoliosetContent** out);
    // Waits for a running conversion, frees the object (unless it lies in a
    // loaded image) and clears the caller's pointer.
    static void DeleteInstance(CGalleryOldFoliosetContent** content);

    HRESULT Initialize();
    void Finalize() {}

    bool IsFinished() const { return m_finished; }
    float GetProgress() const { return m_progress; }
    // Stores the fraction; E_FAIL once the thread has been cancelled.
    HRESULT NotifyOpenProgress(float fraction) override;

    // How the earlier content is read; without one the conversion fails
    // with E_NOTIMPL.
    void SetContentReader(ContentReader reader) { m_reader = std::move(reader); }
    // The folder the collection is written to; the old physical content
    // folder unless set.
    void SetContentFolder(const COrvelDirectoryPath& folder) { m_folder = folder; }
    COrvelDirectoryPath GetContentFolder() const;

protected:
    int32_t ThreadProc() override;

private:
    CGalleryOldFoliosetContent() : CGalleryObject(GOT_OldFoliosetContent) {}
    ~CGalleryOldFoliosetContent() override;

    HRESULT Gather(CGalleryManifest* manifest);

    std::atomic<float> m_progress{0.0f};
    std::atomic<bool> m_finished{false};
    ContentReader m_reader;
    COrvelDirectoryPath m_folder;
};
