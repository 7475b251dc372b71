// The two online portals shown as gallery objects: the online resources
// (kind 9) and the marketplace (kind 14). Their pages and addresses are
// loaded by the gallery's online code; here they carry their display name.
#pragma once

#include <mutex>

#include "AtlString.h"
#include "Gallery.h"

class CGalleryOnlinePortal : public CGalleryObject
{
public:
    explicit CGalleryOnlinePortal(eGalleryObjectType kind) : CGalleryObject(kind) {}
    virtual ~CGalleryOnlinePortal() {}
    void SetName(const CAtlString& name) { m_name = name; }
    const CAtlString& GetName() const { return m_name; }
    // Loads the portal's addresses; S_FALSE while there is nothing to load.
    virtual HRESULT LoadUrls() { return S_FALSE; }
    // The address the gallery window shows: empty while nothing is known,
    // a copy taken under the lock (the portal's worker writes it).
    virtual CAtlString GetUrl() const
    {
        std::lock_guard<std::mutex> hold(m_urlLock);
        return CAtlString(m_url.GetString());
    }

protected:
    void SetUrl(const CAtlString& url)
    {
        std::lock_guard<std::mutex> hold(m_urlLock);
        m_url = url.GetString();
    }

private:
    CAtlString m_name;
    mutable std::mutex m_urlLock;
    CAtlString m_url;
};

class CGalleryOnlineResources : public CGalleryOnlinePortal
{
public:
    CGalleryOnlineResources() : CGalleryOnlinePortal(GOT_OnlineResources) {}
};

class CGalleryOnlineMarketplace : public CGalleryOnlinePortal
{
public:
    CGalleryOnlineMarketplace() : CGalleryOnlinePortal(GOT_OnlineMarketplace) {}
    // Whether the marketplace entry is shown: not without its addresses.
    virtual bool IsEnabled() const { return false; }
};
