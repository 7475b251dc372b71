// Serves widget files over the add-on server and checks widget folders
// against their signed manifests; also reads the manifest format that
// widgets and add-ons share. The add-on handler derives from it.
#pragma once

#include "CryptoInterface.h"
#include "IWidgetRedirectHandler.h"

#include "AtlContainers.h"
#include "AtlString.h"
#include "orvelfileutils.h"

#include <boost/regex.hpp>
#include <boost/shared_ptr.hpp>
#include <boost/thread/mutex.hpp>

#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace Tallix {
class Message;
}

// One file entry of a manifest: its path from the package root ('/'
// separated) and its SHA-1 digest in lower-case hexadecimal.
struct WidgetFile {
    CAtlStringA path;
    CAtlStringA hash;
};

// The content of one manifest.
struct WidgetDefinition {
    CAtlString id;
    CAtlString version;
    CAtlString name;
    CAtlString description;
    CAtlString company;
    CAtlString phone;
    CAtlString email;
    CAtlString address;
    CAtlString copyright;
    CAtlArray<CAtlString> authors;
    CAtlString minimumVersion;
    CAtlString packagePath;
    CAtlString folder;
    CAtlString url;
    CAtlArray<WidgetFile> files;
    unsigned long access = 0;
};

class CWidgetHandler : public IWidgetRedirectHandler
{
public:
    // Registers itself as the process-wide widget redirect handler.
    CWidgetHandler(int port, std::set<CAtlString> apiVersions);
    ~CWidgetHandler() override;

    CAtlString GetRedirectUrl(IAnnotation4Base* object, const COrvelFilePath& file) override;
    bool verifyWidget(const COrvelDirectoryPath& folder) override;

    virtual COrvelFilePath ResolveRedirectUrl(const CAtlString& path);
    virtual CAtlStringA GetExpressionForRequest();
    virtual bool loadManifest(const std::string& text, boost::shared_ptr<WidgetDefinition>& definition,
                              const CAtlString& name, bool needFiles);
    virtual bool CheckMandatoryTags(const boost::shared_ptr<WidgetDefinition>& definition, const CAtlString& name,
                                    bool needFiles);
    virtual bool getAccessFromString(const CAtlStringA& text, const CAtlString& name, unsigned long& access);

    bool IsWidgetRequest(boost::shared_ptr<Tallix::Message>& request);
    bool HandleRequest(boost::shared_ptr<Tallix::Message>& request);
    COrvelDirectoryPath GetWidgetFolder(const CAtlString& guid);
    // Records (or replaces) the folder served for a widget object's guid.
    void RememberWidgetFolder(const CAtlString& guid, const CAtlString& folder);
    CAtlString GetFileToServe(const COrvelFilePath& path, bool& isFolder);
    COrvelFilePath GetJSFile(const CAtlString& version);

    // Gives the key a host presents with its API calls; the start URLs
    // carry it as "hostkey". Without one the URLs carry no key.
    typedef std::function<std::string(const std::string& host)> HostKeyIssuer;
    void SetHostKeyIssuer(HostKeyIssuer issuer);

    // Checks signatures against another key list (tests sign with keys of
    // their own).
    void UseVerificationKeys(std::vector<std::string> keys) { crypto = CryptoInterface(std::move(keys)); }

    // "%d.%d.%d" read whole numbers summing to at least 1; the rest ignored.
    static bool IsValidVersion(const CAtlString& text);
    // A relative path that stays inside its folder: not absolute, no ".."
    // segment with either separator.
    static bool IsInsidePath(const CAtlString& path);

    // The diagnostic line: the message, or "(name): message".
    // The format is a plain pointer: a reference before the arguments cannot
    // start a variable argument list.
    static void log(const CAtlString& name, const wchar_t* message, ...);

protected:
    // Base of the add-on handler: registers nothing.
    CWidgetHandler();

    // A GET whose path starts with the prefix.
    static bool IsGetUnder(boost::shared_ptr<Tallix::Message>& request, const char* prefix);
    // "...<prefix>ID/PART": the id up to the next '/' and the rest.
    static bool SplitServedPath(const CAtlString& path, const wchar_t* prefix, CAtlString& id, CAtlString& part);
    // The checks both manifest forms share, each logging its own line.
    static bool CheckVersionTags(const WidgetDefinition& definition, const CAtlString& name);
    static bool CheckFileTags(const WidgetDefinition& definition, const CAtlString& name, bool needFiles);

    // "?hostkey=..." for the host, or empty without an issuer.
    CAtlString HostKeyQuery(const CAtlString& host);

    int port = 0;
    std::set<CAtlString> apiVersions;
    CryptoInterface crypto;

private:
    std::map<CAtlString, CAtlString> widgetFolders;
    boost::mutex widgetFoldersLock;
    // The request expression, compiled at the first request rather than
    // at every one.
    std::once_flag expressionOnce;
    boost::regex expression;
    bool registered = false;
    HostKeyIssuer hostKeyIssuer;
};
