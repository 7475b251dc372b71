// A content package of the gallery: the folder that holds "imsmanifest.xml"
// and the content files it lists, in memory as the package's organizations
// (each the root of an activity tree), its own metadata and its per-language
// version strings. Here are its record and what the tree below it asks of
// it; opening and saving its stored forms come with the manifest reader.
#pragma once

#include <cstdint>

#include "Gallery.h"
#include "GalleryObject.h"
#include "WinTypes.h"
#include "orvelfileutils.h"

class CGalleryLanguageStringCollection;
class CGalleryMemory;
class CGalleryOrganizationCollection;

class CGalleryManifest : public CGalleryObject
{
public:
    static HRESULT CreateInstance(CGalleryManifest** out) { return CreateNode(out); }
    static void DeleteInstance(CGalleryManifest** manifest) { DeleteNode(manifest); }

    // Kind 4 with no path, an empty memory block, organization collection,
    // metadata and version strings.
    HRESULT Initialize();
    // Deletes the owned parts without disposing them.
    void Finalize();
    // Releases the organizations' trees and the owned parts.
    void Dispose();

    // The standardized path of the package's "imsmanifest.xml"; empty when
    // unset.
    const wchar_t* GetXmlPath() const { return m_pwszXmlPath; }
    HRESULT SetXmlPath(const wchar_t* path);
    const wchar_t* GetCachePath() const { return m_pwszCachePath; }
    HRESULT SetCachePath(const wchar_t* path);
    // The folder of the XML path.
    COrvelDirectoryPath GetContentDirectoryPath() const;
    CGalleryOrganizationCollection* GetOrganizations() const { return m_pOrganizations; }
    CGalleryMemory* GetMemory() const { return m_pMemory; }
    CGalleryLanguageStringCollection* GetStringVersions() const { return m_pStringVersions; }
    bool GetUpdated() const { return m_bUpdated; }
    void SetUpdated(bool updated) { m_bUpdated = updated; }
    bool GetTemporary() const { return m_bTemporary; }
    void SetTemporary(bool temporary) { m_bTemporary = temporary; }

    // 0x1040 when any organization is read-only, else 0x5048.
    uint32_t GetActions() const;
    // A disconnected manifest passes, any kind but 4 fails; deep: the
    // owned parts and both paths pass.
    bool PerformSanityChecks(bool deep) const;

private:
    friend class CGalleryObject;
    CGalleryManifest() = default;
    ~CGalleryManifest() { Finalize(); }

    wchar_t* m_pwszXmlPath = CGallery::EmptyString;
    wchar_t* m_pwszCachePath = CGallery::EmptyString;
    bool m_bUpdated = false;
    bool m_bTemporary = false;
    CGalleryMemory* m_pMemory = nullptr;
    CGalleryLanguageStringCollection* m_pStringVersions = nullptr;
    CGalleryOrganizationCollection* m_pOrganizations = nullptr;
};
