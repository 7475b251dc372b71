#include "HttpProxy.h"

#include "Events.h"
#include "FSSDKSettings.h"
#include "GalixMainThread.h"

#include "base64helper.h"
#include "orvelfileutils.h"
#include "utf8utils.h"

#include <QHostAddress>
#include <QHostInfo>
#include <QUrl>

#include <boost/bind/bind.hpp>

#include <cctype>

namespace v1_0_0 {
namespace Galix {

const wchar_t* const HttpProxy::AllowLocalSetting = L"HttpProxyAllowLocalAddresses";
const wchar_t* const HttpProxy::MaxBytesSetting = L"HttpProxyMaxBytes";

namespace {

const wchar_t kInvalidId[] = L"Invalid download ID";

std::string Utf8(const CAtlString& text)
{
    const CAtlStringA utf8 = MakeUTF8StringFromUnicodeString(text);
    return std::string(utf8.GetString(), static_cast<size_t>(utf8.GetLength()));
}

CAtlString Wide(const std::string& text)
{
    return MakeWideStringFromUTF8String(CAtlStringA(text.c_str()));
}

long IdOf(const json::jobject& parameters)
{
    return json::jobject(parameters["id"].stringValue()).intValue();
}

// Only the proxy's own downloads answer to the proxy's routes: the gallery's
// downloads share the registry and are not the add-on's to stop or free.
HPGalleryDownload* FindProxyDownload(long id, CAtlArray<CGalleryDownload*>& downloads)
{
    for (size_t i = 0; i < downloads.GetCount(); ++i)
        if (downloads[i] && downloads[i]->GetID() == id)
            return dynamic_cast<HPGalleryDownload*>(downloads[i]);
    return nullptr;
}

HPGalleryDownload* FindProxyDownload(long id)
{
    CAtlArray<CGalleryDownload*> downloads;
    CGalleryDownload::GetAllDownloads(downloads);
    return FindProxyDownload(id, downloads);
}

// A name is taken as soon as a download holds it, not only once its file
// exists: the file appears when the transfer ends, and two transfers started
// together must not write, hand out or clean up the same file.
COrvelFilePath FreeTargetPath(const CAtlString& extension)
{
    CAtlArray<CGalleryDownload*> downloads;
    CGalleryDownload::GetAllDownloads(downloads);
    const auto held = [&downloads](const COrvelFilePath& path) {
        for (size_t i = 0; i < downloads.GetCount(); ++i)
            if (downloads[i] && downloads[i]->GetTargetFilePath().IsEqualPath(path))
                return true;
        return false;
    };
    COrvelFilePath path = COrvelFilePath::CreateTempFileName(extension, CAtlString(L"temp"));
    for (int number = 1; held(path); ++number) {
        CAtlString base;
        base.Format(L"temp(%d)", number);
        path = COrvelFilePath::CreateTempFileName(extension, base);
    }
    return path;
}

uint32_t MaxBytes()
{
    const CAtlString text = FSSDK::Settings::GetSetting(HttpProxy::MaxBytesSetting);
    const long long value = text.IsEmpty() ? 0 : std::wcstoll(text.GetString(), nullptr, 10);
    return value > 0 && value < 0xFFFFFFFFll ? static_cast<uint32_t>(value) : HttpProxy::DefaultMaxBytes;
}

bool IsLocal(const QHostAddress& address)
{
    if (address.isLoopback() || address.isNull() || address.isMulticast() || address == QHostAddress::AnyIPv4 ||
        address == QHostAddress::AnyIPv6)
        return true;
    QHostAddress plain = address;
    bool mapped = false;
    const quint32 v4 = address.toIPv4Address(&mapped);
    if (mapped)
        plain = QHostAddress(v4);
    static const std::pair<const char*, int> kLocalRanges[] = {
        {"0.0.0.0", 8},     {"10.0.0.0", 8},   {"100.64.0.0", 10}, {"127.0.0.0", 8}, {"169.254.0.0", 16},
        {"172.16.0.0", 12}, {"192.168.0.0", 16}, {"fc00::", 7},     {"fe80::", 10},   {"::1", 128}};
    for (const auto& range : kLocalRanges)
        if (plain.isInSubnet(QHostAddress(QString::fromLatin1(range.first)), range.second))
            return true;
    return false;
}

} // namespace

// --- The download --------------------------------------------------------------------------

HPGalleryDownload::HPGalleryDownload(const CAtlString& url, bool returnData, uint32_t maxBytes)
    : CGalleryDownload(url), m_returnData(returnData), m_maxBytes(maxBytes)
{
}

HPGalleryDownload::~HPGalleryDownload()
{
    // The worker may still be handing an event to this object: wait for it
    // while this part of the object still exists.
    Join();
}

HRESULT HPGalleryDownload::OnProgress(unsigned long done, unsigned long total, unsigned long unused,
                                      const wchar_t* text)
{
    if (done > m_maxBytes || total > m_maxBytes)
        return E_FAIL;
    return CGalleryDownload::OnProgress(done, total, unused, text);
}

bool HPGalleryDownload::MayFollowRedirect(const CAtlString& url)
{
    return HttpProxy::CheckUrl(Utf8(url)).IsEmpty();
}

void HPGalleryDownload::DetailProgress(unsigned long done, unsigned long total)
{
    m_current = static_cast<uint32_t>(done);
    m_total = static_cast<uint32_t>(total);
    const uint32_t current = m_current, all = m_total;
    RunOnMainThread([this, current, all] { ThisShouldBeOnMainThread(current, all, false); }, true);
}

void HPGalleryDownload::Complete(long result)
{
    m_outcome = result;
    const uint32_t all = m_total;
    RunOnMainThread([this, all] { ThisShouldBeOnMainThread(all, all, true); }, true);
}

std::string HPGalleryDownload::BuildEventText(uint32_t current, uint32_t total, bool final) const
{
    json::jobject event;
    event["eventName"] = json::jobject("Galix.HTTPProxy.Progress");
    event["id"] = json::jobject(static_cast<int>(GetID()));
    event["total"] = json::jobject(static_cast<int>(total));
    event["current"] = json::jobject(static_cast<int>(current));
    if (current == total) {
        const COrvelFilePath target = GetTargetFilePath();
        if (m_returnData) {
            CAtlStringA data;
            if (target.FileExists() && FAILED(ConvertBinaryFileToBase64String(target, data, "")))
                data = CAtlStringA();
            event["data"] = json::jobject(std::string(data.GetString(), static_cast<size_t>(data.GetLength())));
        } else {
            event["data"] = json::jobject(Utf8(target.GetFilePathString()));
        }
    }
    // The final event tells a failed or cancelled transfer from a good one.
    if (final)
        event["succeeded"] = json::jobject(m_outcome == S_OK && GetTargetFilePath().FileExists());
    return event.toString();
}

void HPGalleryDownload::ThisShouldBeOnMainThread(uint32_t current, uint32_t total, bool final)
{
    v1_0_0::Events::bufferEventExternal(Tallix::StringBuffer(BuildEventText(current, total, final).c_str()));
}

// --- The routes -------------------------------------------------------------------------------

HttpProxy::HttpProxy(const boost::shared_ptr<CAPIServer>& server) : CAPIHandler(server)
{
    const unsigned long flags = kRouteRestrictedAccess | kRouteJson;
    internalRoute(Tallix::Methods::POST, Tallix::StringBuffer("/httpproxy/sync/get"), &HttpProxy::SyncMakeRequest,
                  flags);
    internalRoute(Tallix::Methods::POST, Tallix::StringBuffer("/httpproxy/async/get"), &HttpProxy::AsyncMakeRequest,
                  flags);
    internalRoute(Tallix::Methods::GET, Tallix::StringBuffer("/httpproxy/async/cancel/[id]"),
                  &HttpProxy::AsyncCancelRequest, flags);
    internalRoute(Tallix::Methods::GET, Tallix::StringBuffer("/httpproxy/async/getstatus/[id]"),
                  &HttpProxy::AsyncGetRequestStatus, flags);
    internalRoute(Tallix::Methods::GET, Tallix::StringBuffer("/httpproxy/async/cleanup/[id]"), &HttpProxy::Cleanup,
                  flags);
}

bool HttpProxy::canRoute()
{
    return true;
}

Tallix::StringBuffer HttpProxy::Path()
{
    return Tallix::StringBuffer("/httpproxy/.*");
}

void HttpProxy::ConvertJSONToHeaders(const json::jobject& headers, CAtlArray<CAtlString>& lines)
{
    if (!headers || !headers.isObject())
        return;
    std::vector<std::pair<std::string, int>> names;
    headers.enumerate(names);
    for (const auto& name : names) {
        if (name.first.empty())
            continue;
        lines.Add(Wide(name.first + ":" + headers[name.first].stringValue()));
    }
}

void HttpProxy::ConvertHeadersToJSON(json::jobject& out, const CAtlArray<CAtlString>& lines)
{
    for (size_t i = 0; i < lines.GetCount(); ++i) {
        const std::string line = Utf8(lines[i]);
        const CAtlStringA text = ConvertRawBytesIntoBase64String(
            reinterpret_cast<const unsigned char*>(line.data()), static_cast<unsigned>(line.size()), "");
        out.push(json::jobject(std::string(text.GetString(), static_cast<size_t>(text.GetLength()))));
    }
}

CAtlString HttpProxy::GetExtension(const std::string& url)
{
    const size_t dot = url.rfind('.');
    if (dot == std::string::npos)
        return CAtlString();
    size_t end = dot + 1;
    while (end < url.size() && std::isalnum(static_cast<unsigned char>(url[end])))
        ++end;
    return Wide(url.substr(dot, end - dot));
}

CAtlString HttpProxy::CheckUrl(const std::string& url)
{
    const QUrl address(QString::fromStdString(url), QUrl::StrictMode);
    const QString scheme = address.scheme().toLower();
    if (!address.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https")) ||
        address.host().isEmpty())
        return CAtlString(L"Only http and https URLs can be fetched");
    if (FSSDK::Settings::GetBoolSetting(AllowLocalSetting))
        return CAtlString();
    QHostAddress literal;
    QList<QHostAddress> addresses;
    if (literal.setAddress(address.host()))
        addresses.append(literal);
    else
        addresses = QHostInfo::fromName(address.host()).addresses();
    // A name that does not resolve now could resolve to a local one later.
    if (addresses.isEmpty())
        return CAtlString(L"Local addresses cannot be fetched");
    for (const QHostAddress& one : addresses)
        if (IsLocal(one))
            return CAtlString(L"Local addresses cannot be fetched");
    return CAtlString();
}

RouteStatus HttpProxy::SyncMakeRequest(const json::jobject&, RouteData& data)
{
    CAtlArray<CAtlString> lines;
    ConvertJSONToHeaders(data.body["headers"], lines);
    return RouteStatus(500, CAtlString(L"Not implemented on this platform"));
}

RouteStatus HttpProxy::AsyncMakeRequest(const json::jobject&, RouteData& data)
{
    const json::jobject& body = data.body;
    const std::string url = body["url"] ? body["url"].stringValue() : std::string();
    const CAtlString refused = CheckUrl(url);
    if (!refused.IsEmpty())
        return RouteStatus(500, refused);
    CAtlArray<CAtlString> lines;
    ConvertJSONToHeaders(body["headers"], lines);
    HPGalleryDownload* download = new HPGalleryDownload(Wide(url), body["returnData"].boolValue(), MaxBytes());
    download->SetHeaders(lines);
    download->SetTargetFilePath(FreeTargetPath(GetExtension(url)));
    // Owned by the registry from here on; only the clean-up route frees it.
    download->Download();
    data.result["id"] = json::jobject(static_cast<int>(download->GetID()));
    data.result["path"] = json::jobject(Utf8(download->GetTargetFilePath().GetFilePathString()));
    return RouteStatus(200, CAtlString());
}

RouteStatus HttpProxy::AsyncCancelRequest(const json::jobject& parameters, RouteData&)
{
    const long id = IdOf(parameters);
    if (!FindProxyDownload(id) || !CGalleryDownload::IsDownloadInProgress(id))
        return RouteStatus(500, CAtlString(kInvalidId));
    CGalleryDownload::Cancel(id);
    return RouteStatus(200, CAtlString());
}

RouteStatus HttpProxy::AsyncGetRequestStatus(const json::jobject& parameters, RouteData& data)
{
    const long id = IdOf(parameters);
    CAtlArray<CGalleryDownload*> active;
    CGalleryDownload::GetExistingDownloads(CGalleryDownload::GetUrl(id), nullptr, active);
    if (active.IsEmpty())
        return RouteStatus(500, CAtlString(kInvalidId));
    if (HPGalleryDownload* download = FindProxyDownload(id, active)) {
        data.result["current"] = json::jobject(static_cast<int>(download->GetCurrentBytes()));
        data.result["total"] = json::jobject(static_cast<int>(download->GetTotalBytes()));
    }
    return RouteStatus(200, CAtlString());
}

RouteStatus HttpProxy::Cleanup(const json::jobject& parameters, RouteData&)
{
    const long id = IdOf(parameters);
    HPGalleryDownload* download = FindProxyDownload(id);
    if (!download)
        return RouteStatus(200, CAtlString());
    if (CGalleryDownload::IsDownloadInProgress(id))
        return RouteStatus(500, CAtlString(L"Tried to clean up an active download"));
    // Leaves the registry and waits for the worker; the file stays.
    delete download;
    return RouteStatus(200, CAtlString());
}

} // namespace Galix
} // namespace v1_0_0
