// The add-on API's "/httpproxy/" routes: a restricted add-on has a URL
// fetched into the program's temporary-files folder, follows the transfer by
// "Galix.HTTPProxy.Progress" events and a status route, may cancel it and
// releases it when done. Only http and https URLs of outside hosts are
// fetched (local and private addresses only when the server setting
// "HttpProxyAllowLocalAddresses" is "true"), and a transfer stops past the
// size cap ("HttpProxyMaxBytes", 64 MiB by default).
#pragma once

#include "APIHandler.h"
#include "GalleryDownload.h"

#include <atomic>
#include <cstdint>

namespace v1_0_0 {
namespace Galix {

// The proxy's kind of gallery download: progress and the end become add-on
// events, built and sent on the GUI thread while the transfer waits.
class HPGalleryDownload : public CGalleryDownload
{
public:
    HPGalleryDownload(const CAtlString& url, bool returnData, uint32_t maxBytes);
    ~HPGalleryDownload() override;

    uint32_t GetCurrentBytes() const { return m_current; }
    uint32_t GetTotalBytes() const { return m_total; }
    // A redirect is followed only to where the add-on could have asked for.
    bool MayFollowRedirect(const CAtlString& url) override;
    // Stops the transfer once it passes the size cap.
    HRESULT OnProgress(unsigned long done, unsigned long total, unsigned long, const wchar_t* text) override;
    // The event text; `final` marks the one sent when the transfer ended.
    std::string BuildEventText(uint32_t current, uint32_t total, bool final) const;
    void ThisShouldBeOnMainThread(uint32_t current, uint32_t total, bool final);

protected:
    void Progress(int) override {}
    void DetailProgress(unsigned long done, unsigned long total) override;
    void Complete(long result) override;

private:
    std::atomic<uint32_t> m_current{0};
    std::atomic<uint32_t> m_total{0};
    const bool m_returnData;
    const uint32_t m_maxBytes;
    std::atomic<long> m_outcome{S_OK};
};

class HttpProxy : public CAPIHandler
{
public:
    explicit HttpProxy(const boost::shared_ptr<CAPIServer>& server);
    bool canRoute() override;
    Tallix::StringBuffer Path() override;

    static RouteStatus SyncMakeRequest(const json::jobject& parameters, RouteData& data);
    static RouteStatus AsyncMakeRequest(const json::jobject& parameters, RouteData& data);
    static RouteStatus AsyncCancelRequest(const json::jobject& parameters, RouteData& data);
    static RouteStatus AsyncGetRequestStatus(const json::jobject& parameters, RouteData& data);
    static RouteStatus Cleanup(const json::jobject& parameters, RouteData& data);

    static void ConvertJSONToHeaders(const json::jobject& headers, CAtlArray<CAtlString>& lines);
    static void ConvertHeadersToJSON(json::jobject& out, const CAtlArray<CAtlString>& lines);
    // The '.' after the URL's last dot and the letters and digits after it.
    static CAtlString GetExtension(const std::string& url);
    // Empty when the URL may be fetched, else why not.
    static CAtlString CheckUrl(const std::string& url);

    static const wchar_t* const AllowLocalSetting;
    static const wchar_t* const MaxBytesSetting;
    static constexpr uint32_t DefaultMaxBytes = 64u * 1024u * 1024u;
};

} // namespace Galix
} // namespace v1_0_0
