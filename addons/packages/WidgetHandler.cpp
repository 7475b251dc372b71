#include "WidgetHandler.h"

#include "AnnProp.h"
#include "AppPathUtils.h"
#include "FSSDKSettings.h"
#include "FileManipulator.h"
#include "FileServerHelper.h"
#include "IAnnotation4Base.h"
#include "UnixWinEmul.h"
#include "XMLHelper.h"
#include "annotationhelper.h"
#include "WidgetRedirectHandler.h"

#include "format.h"
#include "message.h"
#include "url.h"

#include <boost/regex.hpp>
#include <boost/thread/lock_guard.hpp>

#include <tinyxml.h>

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <cwchar>
#include <string>
#include <vector>

namespace {

// Element text without carriage returns, line feeds and tabs.
CAtlString FormatNodeValue(const TiXmlElement* element)
{
    const char* text = element->GetText();
    CAtlStringA value(text ? text : "");
    value.Remove('\r');
    value.Remove('\n');
    value.Remove('\t');
    return CAtlString(value);
}

CAtlString RawNodeValue(const TiXmlElement* element)
{
    const char* text = element->GetText();
    return CAtlString(text ? text : "");
}

CAtlStringA Attribute(const TiXmlElement* element, const char* name)
{
    const char* value = element->Attribute(name);
    return CAtlStringA(value ? value : "");
}

bool IsExempt(const CAtlString& file, const CAtlString& folder)
{
    static const wchar_t* const names[] = {L"/manifest.xml", L"/manifest.sig", L"/_fs/persist.json"};
    for (const wchar_t* name : names) {
        if (file.CompareNoCase(folder + name) == 0)
            return true;
    }
    return false;
}

// Every subfolder at any depth, their files in listing order, then the
// folder's own files.
void GatherFiles(const COrvelDirectoryPath& folder, COrvelFilePathArray& files)
{
    COrvelDirectoryPathArray folders;
    folder.ListSubDirectories(L"*", folders, true);
    for (size_t i = 0; i < folders.GetCount(); ++i)
        folders[i].FindFilesInDirectory(L"*", files);
    folder.FindFilesInDirectory(L"*", files);
}

} // namespace

CWidgetHandler::CWidgetHandler(int port_, std::set<CAtlString> versions)
    : port(port_)
    , apiVersions(std::move(versions))
{
    CAnnotationManipulator::GetWidgetRedirectHandler()->SetRedirectHandler(this);
    registered = true;
}

CWidgetHandler::CWidgetHandler() {}

CWidgetHandler::~CWidgetHandler()
{
    // A newer handler may have taken the slot; only our own entry goes.
    if (registered)
        CAnnotationManipulator::GetWidgetRedirectHandler()->WithdrawRedirectHandler(this);
}

void CWidgetHandler::SetHostKeyIssuer(HostKeyIssuer issuer)
{
    hostKeyIssuer = std::move(issuer);
}

CAtlString CWidgetHandler::HostKeyQuery(const CAtlString& host)
{
    if (!hostKeyIssuer)
        return CAtlString();
    const CAtlStringA utf8(host);
    return CAtlString(L"?hostkey=") + CAtlString(hostKeyIssuer(std::string(utf8.GetString())).c_str());
}

void CWidgetHandler::log(const CAtlString& name, const wchar_t* message, ...)
{
    char line[1024];
    const CAtlStringA text(message);
    if (name.IsEmpty()) {
        va_list arguments;
        va_start(arguments, message);
        std::vsnprintf(line, sizeof line, text.GetString(), arguments);
        va_end(arguments);
    } else {
        char filled[1024];
        va_list arguments;
        va_start(arguments, message);
        std::vsnprintf(filled, sizeof filled, text.GetString(), arguments);
        va_end(arguments);
        // A line longer than the buffer is cut, as the message alone is above.
        std::string whole = std::string("(") + CAtlStringA(name).GetString() + "): " + filled;
        whole.resize(std::min(whole.size(), sizeof line - 1));
        std::memcpy(line, whole.c_str(), whole.size() + 1);
    }
    ATLTRACE("%s\n", line);
    (void)line;
}

bool CWidgetHandler::IsValidVersion(const CAtlString& text)
{
    const CAtlStringA utf8(text);
    int major = 0, minor = 0, patch = 0;
    if (std::sscanf(utf8.GetString(), "%d.%d.%d", &major, &minor, &patch) != 3)
        return false;
    return static_cast<long long>(major) + minor + patch >= 1;
}

bool CWidgetHandler::IsGetUnder(boost::shared_ptr<Tallix::Message>& request, const char* prefix)
{
    if (!request || request->Method != Tallix::Methods::GET || !request->Url)
        return false;
    std::string path;
    request->Url->Path.toUTF8String(path);
    return path.rfind(prefix, 0) == 0;
}

bool CWidgetHandler::IsWidgetRequest(boost::shared_ptr<Tallix::Message>& request)
{
    return IsGetUnder(request, "/widget/annotation.");
}

bool CWidgetHandler::HandleRequest(boost::shared_ptr<Tallix::Message>& request)
{
    std::string path;
    if (request->Url)
        request->Url->Path.toUTF8String(path);
    COrvelFilePath file;
    boost::smatch found;
    std::call_once(expressionOnce,
                   [this] { expression = boost::regex(GetExpressionForRequest().GetString(), boost::regex::perl); });
    if (boost::regex_match(path, found, expression))
        file = GetJSFile(CAtlString(found[1].str().c_str()));
    else
        file = ResolveRedirectUrl(CAtlString(path.c_str()));
    if (file.IsEmptyPath() || !file.FileExists()) {
        request->StatusCode = 404;
        return false;
    }
    // Folders pass the existence test; the file server answers them 404.
    CFileServerHelper::ReadFileIntoMessage(request, file);
    return request->StatusCode == 200;
}

COrvelFilePath CWidgetHandler::ResolveRedirectUrl(const CAtlString& path)
{
    CAtlString guid, part;
    if (!SplitServedPath(path, L"/widget/", guid, part))
        return COrvelFilePath();
    const COrvelDirectoryPath folder = GetWidgetFolder(guid);
    if (folder.IsEmptyPath() || !folder.DirectoryExists() || part.IsEmpty())
        return COrvelFilePath();
    // Nothing outside the widget folder is served.
    if (!IsInsidePath(part))
        return COrvelFilePath();
    return COrvelFilePath(folder.GetDirectoryPathString() + L"/" + part);
}

bool CWidgetHandler::SplitServedPath(const CAtlString& path, const wchar_t* prefix, CAtlString& id, CAtlString& part)
{
    const int start = path.Find(prefix);
    if (start < 0)
        return false;
    const int idStart = start + static_cast<int>(wcslen(prefix));
    const int slash = path.Find(L'/', idStart);
    if (slash < 0)
        return false;
    id = path.Mid(idStart, slash - idStart);
    part = path.Mid(slash + 1);
    return true;
}

bool CWidgetHandler::IsInsidePath(const CAtlString& path)
{
    const std::string relative(CAtlStringA(path).GetString());
    if (relative.empty() || relative[0] == '/' || relative[0] == '\\')
        return false;
    static const boost::regex parent("(^|.*[/\\\\])\\.\\.([/\\\\].*|$)");
    return !boost::regex_match(relative, parent);
}

CAtlStringA CWidgetHandler::GetExpressionForRequest()
{
    return CAtlStringA("/widget/annotation.[\\w]+/fs-([\\d]+\\.[\\d]+\\.[\\d]+).js");
}

COrvelFilePath CWidgetHandler::GetJSFile(const CAtlString& version)
{
    return COrvelFilePath(CAppPathUtils::GetAppDirectory() + L"/FSSDK/fs-" + version + L".js");
}

COrvelDirectoryPath CWidgetHandler::GetWidgetFolder(const CAtlString& guid)
{
    boost::lock_guard<boost::mutex> hold(widgetFoldersLock);
    const auto entry = widgetFolders.find(guid);
    return entry == widgetFolders.end() ? COrvelDirectoryPath() : COrvelDirectoryPath(entry->second);
}

void CWidgetHandler::RememberWidgetFolder(const CAtlString& guid, const CAtlString& folder)
{
    boost::lock_guard<boost::mutex> hold(widgetFoldersLock);
    widgetFolders[guid] = folder;
}

CAtlString CWidgetHandler::GetFileToServe(const COrvelFilePath& path, bool& isFolder)
{
    const COrvelDirectoryPath folder(path.GetFilePathString());
    isFolder = path.IsDirectory();
    if (!isFolder)
        return path.GetFileName();
    COrvelFilePathArray pages;
    folder.FindFilesInDirectory(L"*.htm*", pages);
    if (pages.GetCount() == 0)
        return CAtlString();
    if (pages.GetCount() == 1)
        return pages[0].GetFileName();
    static const std::vector<CAtlString> defaults = {L"default.html", L"default.htm", L"index.html", L"index.htm"};
    for (const CAtlString& name : defaults) {
        int matches = 0;
        for (size_t i = 0; i < pages.GetCount(); ++i)
            matches += pages[i].GetFileName() == name;
        if (matches == 1)
            return name;
    }
    return CAtlString();
}

CAtlString CWidgetHandler::GetRedirectUrl(IAnnotation4Base* object, const COrvelFilePath&)
{
    if (!object)
        return CAtlString();
    CStringProp guid(PROPERTYID(71));
    CStringProp folder(PROPERTYID(170));
    object->GetProperty(&guid);
    object->GetProperty(&folder);
    RememberWidgetFolder(guid.m_value, folder.m_value);
    bool isFolder = false;
    const CAtlString start = GetFileToServe(COrvelFilePath(folder.m_value), isFolder);
    icu::Formattable arguments[3] = {icu::Formattable(port), icu::Formattable(Tallix::StringBuffer(guid.m_value)),
                                     icu::Formattable(Tallix::StringBuffer(start))};
    std::string url;
    Tallix::MessageFormat(Tallix::U16(u"http://127.0.0.1:{0,number,#}/widget/{1}/{2}"), arguments, 3).toUTF8String(url);
    return CAtlString(url.c_str()) + HostKeyQuery(guid.m_value);
}

bool CWidgetHandler::verifyWidget(const COrvelDirectoryPath& folder)
{
    if (FSSDK::Settings::GetBoolSetting(L"ExtensionDeveloperMode"))
        return true;
    const CAtlString name = folder.GetLastDirectoryName() + L".widget";
    const COrvelFilePath manifestFile = folder.CreateFilePath(L"manifest.xml");
    const COrvelFilePath signatureFile = folder.CreateFilePath(L"manifest.sig");
    if (!manifestFile.FileExists() || !signatureFile.FileExists())
        return false;
    std::string signature;
    std::string manifest;
    if (!CFileManipulator::ReadRegularFile(signatureFile.GetFilePathStringA_UTF8().GetString(), signature) ||
        signature.empty() ||
        !CFileManipulator::ReadRegularFile(manifestFile.GetFilePathStringA_UTF8().GetString(), manifest))
        return false;
    manifest = manifest.substr(0, manifest.find('\0'));
    if (!crypto.VerifySignature(reinterpret_cast<const unsigned char*>(signature.data()),
                                static_cast<int>(signature.size()), manifest))
        return false;
    boost::shared_ptr<WidgetDefinition> definition(new WidgetDefinition());
    if (!loadManifest(manifest, definition, name, true))
        return false;
    COrvelFilePathArray files;
    GatherFiles(folder, files);
    const CAtlString root = folder.GetDirectoryPathString();
    for (size_t i = 0; i < files.GetCount(); ++i) {
        const CAtlString path = files[i].GetFilePathString();
        if (IsExempt(path, root))
            continue;
        const WidgetFile* entry = nullptr;
        for (size_t j = 0; j < definition->files.GetCount() && !entry; ++j) {
            if (root + L"/" + CAtlString(definition->files[j].path) == path)
                entry = &definition->files[j];
        }
        if (!entry) {
            CFileManipulator::DeleteFile(files[i]);
            continue;
        }
        if (!CryptoInterface::VerifyHash(files[i], entry->hash)) {
            log(name, L"Hash of the file \"%s\" does not match", entry->path.GetString());
            return false;
        }
    }
    return true;
}

bool CWidgetHandler::loadManifest(const std::string& text, boost::shared_ptr<WidgetDefinition>& definition,
                                  const CAtlString& name, bool needFiles)
{
    if (!definition)
        return false;
    boost::shared_ptr<TiXmlDocument> document(new TiXmlDocument());
    if (FAILED(TiXmlHelper::InitializeTiXmlDocumentFromText(document, text.c_str()))) {
        log(name, L"Unable to load the manifest");
        ATLTRACE("%s\n", text.c_str());
        return false;
    }
    const TiXmlElement* root = document->FirstChildElement();
    if (!root) {
        log(name, L"Unable to get the root element of the manifest");
        return false;
    }
    if (std::string(root->Value()) != "manifest") {
        log(name, L"Unable to find the manifest node");
        return false;
    }
    WidgetDefinition& d = *definition;
    d.access = 0;
    for (const TiXmlElement* child = root->FirstChildElement(); child; child = child->NextSiblingElement()) {
        const std::string tag = child->Value();
        if (tag == "id") {
            d.id = FormatNodeValue(child);
        } else if (tag == "version") {
            d.version = FormatNodeValue(child);
            if (!IsValidVersion(d.version)) {
                log(name, L"Version number is invalid");
                return false;
            }
        } else if (tag == "name") {
            d.name = FormatNodeValue(child);
        } else if (tag == "description") {
            d.description = RawNodeValue(child);
        } else if (tag == "company") {
            d.company = FormatNodeValue(child);
        } else if (tag == "contact") {
            for (const TiXmlElement* item = child->FirstChildElement(); item; item = item->NextSiblingElement()) {
                const std::string kind = item->Value();
                if (kind == "phone")
                    d.phone = FormatNodeValue(item);
                else if (kind == "email")
                    d.email = FormatNodeValue(item);
                else if (kind == "address")
                    d.address = RawNodeValue(item);
            }
        } else if (tag == "authors") {
            for (const TiXmlElement* item = child->FirstChildElement("author"); item;
                 item = item->NextSiblingElement("author"))
                d.authors.Add(FormatNodeValue(item));
        } else if (tag == "minimum-version") {
            d.minimumVersion = FormatNodeValue(child);
            if (!IsValidVersion(d.minimumVersion)) {
                log(name, L"Version number of the API is not supported");
                return false;
            }
            if (apiVersions.find(d.minimumVersion) == apiVersions.end()) {
                log(name, L"The addon/widget is not supported with the current version of the SDK");
                return false;
            }
        } else if (tag == "access-level") {
            if (!getAccessFromString(CAtlStringA(FormatNodeValue(child)), name, d.access))
                return false;
        } else if (tag == "copyright") {
            d.copyright = FormatNodeValue(child);
        } else if (tag == "content") {
            for (const TiXmlElement* item = child->FirstChildElement("file"); item;
                 item = item->NextSiblingElement("file")) {
                WidgetFile file;
                file.path = Attribute(item, "path");
                file.path.Replace('\\', '/');
                file.hash = Attribute(item, "hash");
                d.files.Add(file);
            }
        }
    }
    return CheckMandatoryTags(definition, name, needFiles);
}

bool CWidgetHandler::CheckMandatoryTags(const boost::shared_ptr<WidgetDefinition>& definition, const CAtlString& name,
                                        bool needFiles)
{
    bool complete = CheckVersionTags(*definition, name);
    if (definition->access != 0) {
        log(name, L"Error in the manifest: Access level is not set to widget");
        complete = false;
    }
    return CheckFileTags(*definition, name, needFiles) && complete;
}

bool CWidgetHandler::CheckVersionTags(const WidgetDefinition& definition, const CAtlString& name)
{
    bool complete = true;
    if (definition.version.IsEmpty()) {
        log(name, L"Manifest incomplete: Version undefined");
        complete = false;
    }
    if (definition.minimumVersion.IsEmpty()) {
        log(name, L"Manifest incomplete: API version undefined");
        complete = false;
    }
    return complete;
}

bool CWidgetHandler::CheckFileTags(const WidgetDefinition& definition, const CAtlString& name, bool needFiles)
{
    if (needFiles && definition.files.IsEmpty()) {
        log(name, L"No file in the manifest");
        return false;
    }
    return true;
}

bool CWidgetHandler::getAccessFromString(const CAtlStringA& text, const CAtlString& name, unsigned long& access)
{
    if (text == "widget") {
        access = 0;
        return true;
    }
    log(name, L"Unrecognized access level");
    return false;
}
