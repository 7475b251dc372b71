#include "OfflineContent.h"

#include "FOMInterface.h"
#include "FileServerHelper.h"

#include "ExternalDataConverter.h"
#include "Gallery.h"
#include "GalleryItemFileHelper.h"
#include "IDocumentUIState.h"
#include "IFoliosetDocument.h"
#include "IFoliosetThemeController.h"
#include "ITempFileManager.h"
#include "base64helper.h"
#include "orvelfileutils.h"

#include <boost/bind/bind.hpp>

#include <vector>

namespace v1_0_0 {
namespace Galix {

namespace {

const unsigned long kRestrictedJson = kRouteRestrictedAccess | kRouteJson;

RouteStatus Ok()
{
    return RouteStatus(200, CAtlString());
}

RouteStatus Fail(const wchar_t* text)
{
    return RouteStatus(500, CAtlString(text));
}

RouteStatus NotReady()
{
    return Fail(L"The gallery is not ready yet");
}

std::string Base64(const std::string& bytes)
{
    const CAtlStringA text = ConvertRawBytesIntoBase64String(reinterpret_cast<const unsigned char*>(bytes.data()),
                                                             static_cast<unsigned>(bytes.size()), "");
    return std::string(text.GetString(), static_cast<size_t>(text.GetLength()));
}

// A path placeholder holds no '/': thumbnail paths carry the URL-safe
// alphabet, and both alphabets are read back.
std::string PathSafe(std::string text)
{
    for (char& c : text)
        c = c == '/' ? '_' : c == '+' ? '-' : c;
    return text;
}

std::string DecodeUri(std::string text)
{
    for (char& c : text)
        c = c == '_' ? '/' : c == '-' ? '+' : c;
    std::vector<unsigned char> bytes(3 * (text.size() / 4) + 3);
    unsigned length = 0;
    if (text.empty() || !decode64(text.c_str(), static_cast<unsigned>(text.size()), bytes.data(), &length))
        return std::string();
    const std::string decoded(reinterpret_cast<const char*>(bytes.data()), length);
    return decoded.substr(0, decoded.find('\0'));
}

CAtlString Wide(const std::string& text)
{
    return CGallery::ConvertUTF8(text.c_str());
}

bool Missing(const json::jobject& body, const char* key)
{
    return !body[key];
}

std::string Text(const json::jobject& body, const char* key)
{
    return Missing(body, key) ? std::string() : body[key].stringValue();
}

bool IsFile(const std::string& path)
{
    const COrvelFilePath file(Wide(path));
    return !path.empty() && file.FileExists() && !file.IsDirectory();
}

} // namespace

OfflineContent::OfflineContent(const boost::shared_ptr<CAPIServer>& server) : CAPIHandler(server)
{
    const Tallix::Methods::Enumeration GET = Tallix::Methods::GET, POST = Tallix::Methods::POST;
    Register(POST, "/MyContent/Search", &OfflineContent::DoSearch, kRestrictedJson);
    Register(GET, "/MyContent/ListContentAreas", &OfflineContent::ListContentAreas, kRestrictedJson);
    Register(POST, "/MyContent/SearchAsync", &OfflineContent::DoSearchAsync, kRestrictedJson);
    Register(POST, "/MyContent/CancelSearch", &OfflineContent::DoCancelSearch, kRestrictedJson);
    Register(POST, "/MyContent/AddItemToMyContent", &OfflineContent::AddItemToMyContent, kRestrictedJson);
    Register(POST, "/MyContent/DeleteItemFromMyContent", &OfflineContent::DeleteItemFromMyContent, kRestrictedJson);
    Register(POST, "/MyContent/AddFolder", &OfflineContent::AddFolderToMyContent, kRestrictedJson);
    Register(POST, "/MyContent/DeleteFolder", &OfflineContent::DeleteFolderFromMyContent, kRestrictedJson);
    Register(POST, "/MyContent/RenameFolder", &OfflineContent::RenameFolderInMyContent, kRestrictedJson);
    Register(POST, "/MyContent/RenameItem", &OfflineContent::RenameItemInMyContent, kRestrictedJson);
    Register(POST, "/MyContent/MoveFolder", &OfflineContent::MoveFolderInMyContent, kRestrictedJson);
    Register(POST, "/MyContent/GetOfflineContentPath", &OfflineContent::GetOfflineContentPath, kRestrictedJson);
    Register(POST, "/MyContent/List", &OfflineContent::ListMyContent, kRestrictedJson | kRouteServerThread);
    Register(POST, "/MyContent/MoveItems", &OfflineContent::MoveItemsToFolder, kRestrictedJson);
    Register(POST, "/MyContent/GetContentItemInfo", &OfflineContent::GetContentItemInfo, kRestrictedJson);
    Register(POST, "/MyContent/GetItemArea", &OfflineContent::GetItemArea, kRestrictedJson);
    Register(GET, "/MyContent/Thumbnail/[URI]", &OfflineContent::GetThumbnail, kRouteRestrictedAccess | kRouteRaw);
    Register(POST, "/MyContent/GetOfflineInfo", &OfflineContent::GetOfflineInfo, kRestrictedJson);
    Register(POST, "/MyContent/SetOfflineItemKeywords", &OfflineContent::SetOfflineItemKeywords, kRestrictedJson);
    Register(POST, "/MyContent/SetOfflineItemTitles", &OfflineContent::SetOfflineItemTitles, kRestrictedJson);
    Register(POST, "/MyContent/SetGalleryItemAsPageBackground", &OfflineContent::SetGalleryItemAsPageBackground,
             kRestrictedJson);
    Register(POST, "/MyContent/SetGalleryItemAsPageTheme", &OfflineContent::SetGalleryItemAsPageTheme,
             kRestrictedJson);
}

OfflineContent::~OfflineContent()
{
    m_wrapper.SetNotifier(nullptr);
}

void OfflineContent::Register(Tallix::Methods::Enumeration method, const char* pattern, Route route,
                              unsigned long flags)
{
    internalRoute(method, Tallix::StringBuffer(pattern),
                  boost::bind(route, this, boost::placeholders::_1, boost::placeholders::_2), flags);
}

bool OfflineContent::canRoute()
{
    return true;
}

Tallix::StringBuffer OfflineContent::Path()
{
    return Tallix::StringBuffer("/MyContent/.*");
}

// --- JSON forms --------------------------------------------------------------------------

json::jobject OfflineContent::BuildJObjectFromContentItem(const libGalix::ContentItem& item)
{
    json::jobject out;
    out["URI"] = json::jobject(item.uri);
    out["Title"] = json::jobject(item.title);
    out["IsFolder"] = json::jobject(item.contentTypes == libGalix::sFolderContentType);
    out["ParentUri"] = json::jobject(item.parentUri);
    out["ContentTypes"] = json::jobject(item.contentTypes);
    out["ItemsCount"] = json::jobject(item.itemsCount);
    out["TotalItemsCount"] = json::jobject(item.totalItemsCount);
    out["ActivitiesCount"] = json::jobject(item.activitiesCount);
    out["TotalActivitiesCount"] = json::jobject(item.totalActivitiesCount);
    out["Content"] = json::jobject("file:///" + Base64(item.filePath));
    out["Thumbnail"] = json::jobject("MyContent/Thumbnail/" + PathSafe(Base64(item.uri)));
    return out;
}

json::jobject OfflineContent::BuildJObjFromContentArea(const libGalix::ContentArea& area)
{
    json::jobject out;
    out["name"] = json::jobject(area.name);
    out["writeable"] = json::jobject(area.writeable);
    out["isTeamFolder"] = json::jobject(area.isTeamFolder);
    out["xmlPath"] = json::jobject(area.xmlPath);
    out["ItemsCount"] = json::jobject(area.itemsCount);
    out["TotalItemsCount"] = json::jobject(area.totalItemsCount);
    out["ActivitiesCount"] = json::jobject(area.activitiesCount);
    out["TotalActivitiesCount"] = json::jobject(area.totalActivitiesCount);
    return out;
}

libGalix::ContentArea OfflineContent::BuildContentAreaFromJObj(const json::jobject& object)
{
    libGalix::ContentArea area;
    area.name = Text(object, "name");
    area.writeable = object["writeable"].boolValue();
    area.isTeamFolder = object["isTeamFolder"].boolValue();
    area.xmlPath = Text(object, "xmlPath");
    return area;
}

void OfflineContent::ParseContentAreas(const json::jobject& request, CAtlArray<libGalix::ContentArea>& areas)
{
    areas.RemoveAll();
    const json::jobject list = request["contentAreas"];
    for (int i = 0; list && i < list.length(); ++i)
        areas.Add(BuildContentAreaFromJObj(list[i]));
}

std::vector<libGalix::LocalizedString> OfflineContent::ParseLocalizedStrings(const json::jobject& list)
{
    std::vector<libGalix::LocalizedString> out;
    for (int i = 0; list && i < list.length(); ++i)
        out.push_back(libGalix::LocalizedString{Text(list[i], "locale"), Text(list[i], "text")});
    return out;
}

// --- Routes ------------------------------------------------------------------------------

RouteStatus OfflineContent::ListContentAreas(const json::jobject&, RouteData& data)
{
    if (!m_wrapper.InitializeIfNecessary())
        return NotReady();
    CAtlArray<libGalix::ContentArea> areas;
    m_wrapper.GetContentAreas(areas);
    for (size_t i = 0; i < areas.GetCount(); ++i) {
        if (i == 0)
            data.result = json::parse("[]");
        data.result.push(BuildJObjFromContentArea(areas[i]));
    }
    return Ok();
}

RouteStatus OfflineContent::AddItemToMyContent(const json::jobject&, RouteData& data)
{
    const json::jobject& body = data.body;
    if (Missing(body, "path") && Missing(body, "id"))
        return Fail(L"Must pass 'path' or 'id' argument");
    if (!m_wrapper.InitializeIfNecessary())
        return NotReady();
    std::string file;
    if (!Missing(body, "id")) {
        CAtlString guid = Wide(Text(body, "id"));
        IAnnotation4Base* object = FOMInterface::getAnnotationByGuid(guid);
        if (!object)
            return Fail(L"Unable to find the annotation");
        const COrvelFilePath item =
            COrvelFilePath::CreateTempFileName(CAtlString(L".galleryitem"), CAtlString(L"folioset"));
        if (FAILED(CGalleryItemFileHelper::SaveAnnotationToGalleryItemFile(object, item)))
            return Fail(L"Couldn't add annotation");
        const CAtlStringA utf8 = item.GetFilePathStringA_UTF8();
        file.assign(utf8.GetString(), static_cast<size_t>(utf8.GetLength()));
    } else {
        file = Text(body, "path");
        if (!IsFile(file))
            return Fail(L"Nonexistent 'path' passed in");
    }
    const std::string uri = m_wrapper.AddGalleryItemToMyContent(Text(body, "parent"), file);
    if (uri.empty())
        return Fail(L"Couldn't add annotation");
    data.result["URI"] = json::jobject(uri);
    return Ok();
}

RouteStatus OfflineContent::ChangeByUri(const json::jobject& body, const char* second,
                                        const wchar_t* missingSecond, const Change& change, const wchar_t* failure)
{
    if (Missing(body, "URI"))
        return Fail(L"Must pass 'URI' argument");
    if (second && Missing(body, second))
        return Fail(missingSecond);
    if (!m_wrapper.InitializeIfNecessary())
        return NotReady();
    return change(Text(body, "URI"), second ? Text(body, second) : std::string()) ? Ok() : Fail(failure);
}

RouteStatus OfflineContent::DeleteItemFromMyContent(const json::jobject&, RouteData& data)
{
    return ChangeByUri(data.body, nullptr, nullptr,
                       [this](const std::string& uri, const std::string&) {
                           return m_wrapper.DeleteGalleryItemFromMyContent(uri);
                       },
                       L"Couldn't delete item");
}

RouteStatus OfflineContent::AddFolderToMyContent(const json::jobject&, RouteData& data)
{
    if (Missing(data.body, "name"))
        return Fail(L"Must pass 'name' argument");
    if (!m_wrapper.InitializeIfNecessary())
        return NotReady();
    const std::string uri = m_wrapper.AddFolderToMyContent(Text(data.body, "parent"), Text(data.body, "name"));
    if (uri.empty())
        return Fail(L"Couldn't add folder");
    data.result["URI"] = json::jobject(uri);
    return Ok();
}

RouteStatus OfflineContent::DeleteFolderFromMyContent(const json::jobject&, RouteData& data)
{
    return ChangeByUri(data.body, nullptr, nullptr,
                       [this](const std::string& uri, const std::string&) {
                           return m_wrapper.DeleteFolderFromMyContent(uri);
                       },
                       L"Couldn't delete folder");
}

RouteStatus OfflineContent::RenameFolderInMyContent(const json::jobject&, RouteData& data)
{
    return ChangeByUri(data.body, "name", L"Must pass 'name' argument",
                       [this](const std::string& uri, const std::string& name) {
                           return m_wrapper.RenameFolderInMyContent(uri, name);
                       },
                       L"Couldn't rename folder");
}

RouteStatus OfflineContent::RenameItemInMyContent(const json::jobject&, RouteData& data)
{
    return ChangeByUri(data.body, "name", L"Must pass 'name' argument",
                       [this](const std::string& uri, const std::string& name) {
                           return m_wrapper.RenameItemInMyContent(uri, name);
                       },
                       L"Couldn't rename item");
}

RouteStatus OfflineContent::MoveFolderInMyContent(const json::jobject&, RouteData& data)
{
    return ChangeByUri(data.body, "destination", L"Must pass 'destination' argument",
                       [this](const std::string& uri, const std::string& destination) {
                           return m_wrapper.MoveFolderToFolder(uri, destination);
                       },
                       L"Couldn't move folder");
}

RouteStatus OfflineContent::GetOfflineContentPath(const json::jobject&, RouteData& data)
{
    if (Missing(data.body, "URI"))
        return Fail(L"Must pass 'URI' argument");
    if (!m_wrapper.InitializeIfNecessary())
        return NotReady();
    data.result = json::jobject(std::string());
    std::string path = m_wrapper.GetOfflineContentPath(Text(data.body, "URI"));
    if (!path.empty()) {
        for (char& c : path)
            c = c == '\\' ? '/' : c;
        data.result = json::jobject();
        data.result["path"] = json::jobject("file:///" + path);
    }
    return Ok();
}

RouteStatus OfflineContent::ListMyContent(const json::jobject&, RouteData& data)
{
    if (!m_wrapper.InitializeIfNecessary())
        return NotReady();
    CGalleryLockHold lock;
    CAtlArray<libGalix::ContentArea> areas;
    ParseContentAreas(data.body, areas);
    const json::jobject first = data.body["contentAreas"][0];
    std::vector<libGalix::ContentItem> items;
    m_wrapper.ListMyContent(areas, Text(first, "URI"), items, first["justListContentTypes"].boolValue());
    json::jobject files = json::parse("[]");
    for (const libGalix::ContentItem& item : items)
        files.push(BuildJObjectFromContentItem(item));
    data.result["files"] = files;
    return Ok();
}

RouteStatus OfflineContent::MoveItemsToFolder(const json::jobject&, RouteData& data)
{
    const json::jobject& body = data.body;
    if (Missing(body, "items"))
        return Fail(L"Must pass array 'items'");
    if (Missing(body, "destination"))
        return Fail(L"Must specify 'destination'");
    if (!m_wrapper.InitializeIfNecessary())
        return NotReady();
    CAtlArray<std::string> uris;
    const json::jobject items = body["items"];
    for (int i = 0; i < items.length(); ++i)
        uris.Add(items[i].stringValue());
    return m_wrapper.MoveItemsToFolder(uris, Text(body, "destination")) ? Ok() : Fail(L"Couldn't move items");
}

RouteStatus OfflineContent::GetContentItemInfo(const json::jobject&, RouteData& data)
{
    if (!m_wrapper.InitializeIfNecessary())
        return NotReady();
    libGalix::ContentItem item;
    m_wrapper.GetContentItemInfo(Text(data.body, "URI"), item);
    data.result["info"] = BuildJObjectFromContentItem(item);
    return Ok();
}

RouteStatus OfflineContent::GetItemArea(const json::jobject&, RouteData& data)
{
    if (!m_wrapper.InitializeIfNecessary())
        return NotReady();
    libGalix::ContentArea area;
    if (!m_wrapper.GetItemArea(Text(data.body, "URI"), area))
        return Fail(L"Object at \"URI\" not found");
    data.result["area"] = BuildJObjFromContentArea(area);
    return Ok();
}

RouteStatus OfflineContent::GetThumbnail(const json::jobject& parameters, RouteData& data)
{
    if (!m_wrapper.InitializeIfNecessary())
        return NotReady();
    std::string path;
    if (!m_wrapper.GetThumbnailForItem(DecodeUri(Text(parameters, "URI")), path))
        return Fail(L"Invalid URI");
    boost::shared_ptr<Tallix::Message> message = data.getRawMessage();
    if (message)
        CFileServerHelper::ReadFileIntoMessage(message, COrvelFilePath(Wide(path)));
    return Ok();
}

RouteStatus OfflineContent::GetOfflineInfo(const json::jobject&, RouteData& data)
{
    if (!m_wrapper.InitializeIfNecessary())
        return NotReady();
    libGalix::OfflineInfoStruct info;
    m_wrapper.GetOfflineInfo(Text(data.body, "URI"), info);
    data.result["xml"] = json::jobject(info.xml);
    data.result["mtime"] = json::jobject(info.mtime);
    return Ok();
}

RouteStatus OfflineContent::SetOfflineItemKeywords(const json::jobject&, RouteData& data)
{
    if (!m_wrapper.InitializeIfNecessary())
        return NotReady();
    if (!m_wrapper.SetOfflineItemKeywords(Text(data.body, "URI"), ParseLocalizedStrings(data.body["keywords"])))
        return Fail(L"Couldn't set keywords");
    return Ok();
}

RouteStatus OfflineContent::SetOfflineItemTitles(const json::jobject&, RouteData& data)
{
    if (!m_wrapper.InitializeIfNecessary())
        return NotReady();
    if (!m_wrapper.SetOfflineItemTitles(Text(data.body, "URI"), ParseLocalizedStrings(data.body["titles"])))
        return Fail(L"Couldn't set titles");
    return Ok();
}

RouteStatus OfflineContent::SetGalleryItemAsPageBackground(const json::jobject&, RouteData& data)
{
    const std::string path = Text(data.body, "path");
    if (!IsFile(path))
        return Fail(L"Nonexistent 'path' passed in");
    IFoliosetDocument* document = FOMInterface::getCurrentDocument();
    boost::shared_ptr<IDocumentUIState> state = document ? document->GetDocUIState() : nullptr;
    if (!document || !state)
        return Fail(L"Unable to get the document");
    CExternalDataConverter converter(false, 0, 0);
    COrvelFilePathArray files;
    files.Add(COrvelFilePath(Wide(path)));
    CAnnotationArray objects;
    converter.InitializeToTempFileManager(
        boost::shared_ptr<ITempFileManager>(document->GetTempFileManager(), null_deleter()), files, nullptr, nullptr,
        objects);
    CAtlArray<ANNOTATION_ID> newIds;
    const HRESULT added = converter.AddExternalDataToPage(
        PointF(0.0f, 0.0f), boost::shared_ptr<IFoliosetDocument>(document, null_deleter()),
        state->GetCurrentPageIndex(), false, false, newIds, CAtlString(), false, false, true, false);
    if (FAILED(added))
        return Fail(L"Couldn't set the page background");
    return Ok();
}

RouteStatus OfflineContent::SetGalleryItemAsPageTheme(const json::jobject&, RouteData& data)
{
    const std::string path = Text(data.body, "path");
    if (!IsFile(path))
        return Fail(L"Nonexistent 'path' passed in");
    IFoliosetDocument* document = FOMInterface::getCurrentDocument();
    boost::shared_ptr<IFoliosetThemeController> themes = document ? document->GetThemeController() : nullptr;
    if (!themes)
        return Fail(L"Unable to get the document");
    const int scope = data.body["scope"].intValue();
    if (scope < eThemeScopeCurrentPage || scope > eThemeScopeAllPages)
        return Fail(L"Must pass 'scope' 1, 2 or 3");
    if (FAILED(themes->UseThemeFromGalleryFile(COrvelFilePath(Wide(path)), static_cast<eThemeScope>(scope))))
        return Fail(L"Couldn't set the page theme");
    return Ok();
}

} // namespace Galix
} // namespace v1_0_0
