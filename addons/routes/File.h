// The add-on API's file routes: a host uploads a file under a token of its
// own (the bytes in a multipart form, a web address to fetch, or a file of
// its own folder), then asks what the file is or has it placed on the
// current page. Uploaded files land in the current document's staging area.
#pragma once

#include "APIHandler.h"

#include "orvelfileutils.h"

#include <cstddef>
#include <map>
#include <string>
#include <utility>

namespace v1_0_0 {

class File : public CAPIHandler
{
public:
    explicit File(const boost::shared_ptr<CAPIServer>& server);
    bool canRoute() override;
    Tallix::StringBuffer Path() override;

    RouteStatus GetFileInfo(const json::jobject& params, RouteData& data);
    RouteStatus UploadFile(const json::jobject& params, RouteData& data);
    RouteStatus AddFile(const json::jobject& params, RouteData& data);

    // The file called `name` in the current document's staging area, which
    // is made when missing; empty without a document.
    static COrvelFilePath CreateFilePath(Tallix::StringBuffer name);
    // The calling host's file uploaded under the token params["id"]; empty
    // for an unknown or empty token.
    COrvelFilePath GetFileFromToken(json::jobject params);
    RouteStatus UploadLocalFile(const json::jobject& params, RouteData& data);
    RouteStatus UploadExternalFile(const json::jobject& params, RouteData& data);

    // The last segment of a name after "/" or "\", without control
    // characters; empty when nothing usable ("." or "..") is left.
    static std::string PlainFileName(const std::string& name);
    // The most a fetched file may hold and the longest its fetch may take.
    void SetDownloadLimits(unsigned long bytes, int seconds);

private:
    // Keyed by the uploading host, then its token: a host names only its
    // own uploads.
    typedef std::pair<std::string, std::string> UploadKey;
    void enter(const json::jobject& params, const std::string& token, const COrvelFilePath& file);
    bool copyFromHostFolder(const std::string& caller, const std::string& path, COrvelFilePath& target);
    bool download(const CAtlString& url, const COrvelFilePath& target);

    std::map<UploadKey, COrvelFilePath> m_uploads;
    unsigned long m_mostBytes = 512ul * 1024ul * 1024ul;
    int m_mostSeconds = 300;
};

} // namespace v1_0_0
