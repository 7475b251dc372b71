/*
 * Serves the /persist/ routes, through which a host loads, saves, removes and lists named values
 * in its own JSON store. All four routes pass IsOwnStore before a store file is touched, so a
 * caller reaches no store but the one whose id equals its _HOSTGUID. save and remove share
 * changeStore, which reads the whole store, changes one member and writes the whole store back.
 * load and list go through loadData, where an unreadable file looks like a missing one;
 * changeStore asks readStore itself because it must tell the two apart.
 */
#include "Persist.h"

#include "AddonHandler.h"

#include "AtomicFileReplace.h"
#include "DirectoryManipulator.h"
#include "FileManipulator.h"
#include "utf8utils.h"

#include <QByteArray>
#include <QJsonDocument>
#include <QJsonParseError>

namespace v1_0_0 {

namespace {

const wchar_t kNotTheCaller[] = L"Cannot access API";
const wchar_t kNotLoaded[] = L"Unable to load data";
const wchar_t kNotSaved[] = L"Unable to save data";
const wchar_t kUnreadable[] = L"The stored values cannot be read";
const wchar_t kNoValue[] = L"The value is not JSON";

RouteStatus Fail(const wchar_t* text)
{
    return RouteStatus(500, CAtlString(text));
}

// The store named in the path must be the caller's own, and its id one
// that may name a folder.
bool IsOwnStore(const json::jobject& params)
{
    const std::string id = params["id"].stringValue();
    // The empty test is needed because an empty id would equal an empty _HOSTGUID. The match is
    // byte for byte, so ids that differ only in letter case do not match.
    return !id.empty() && id == params["_HOSTGUID"].stringValue() &&
           CAddonHandler::IsValidAddonId(MakeWideStringFromUTF8String(CAtlStringA(id.c_str())));
}

std::string Utf8Path(const COrvelFilePath& file)
{
    // The converted string is a temporary, so its characters are copied before the statement ends.
    return std::string(static_cast<const char*>(MakeUTF8StringFromUnicodeString(file.GetFilePathString())));
}

} // namespace

Persist::Persist(const boost::shared_ptr<CAPIServer>& server) : CAPIHandler(server)
{
    // The bracketed parts of a path reach the methods as params["id"] and params["key"].
    internalRoute(Tallix::Methods::GET, Tallix::StringBuffer("/persist/[id]/[key]/"),
                  [this](const json::jobject& params, RouteData& data) { return load(params, data); }, kRouteJson);
    internalRoute(Tallix::Methods::PUT, Tallix::StringBuffer("/persist/[id]/[key]/"),
                  [this](const json::jobject& params, RouteData& data) { return save(params, data); }, kRouteJson);
    internalRoute(Tallix::Methods::GET, Tallix::StringBuffer("/persist/[id]/"),
                  [this](const json::jobject& params, RouteData& data) { return list(params, data); }, kRouteJson);
    internalRoute(Tallix::Methods::DELETE, Tallix::StringBuffer("/persist/[id]/[key]/"),
                  [this](const json::jobject& params, RouteData& data) { return remove(params, data); }, kRouteJson);
}

bool Persist::canRoute()
{
    return true;
}

Tallix::StringBuffer Persist::Path()
{
    return Tallix::StringBuffer("/persist/.*");
}

COrvelFilePath Persist::StoreFile(std::string const& id)
{
    const COrvelDirectoryPath folder = GetHostPath(id, true, false);
    return folder.IsEmptyPath() ? COrvelFilePath() : folder.CreateFilePath(CAtlString(L"persist.json"));
}

Persist::Store Persist::readStore(std::string const& id, json::jobject& store)
{
    store = json::jobject();
    const COrvelFilePath file = StoreFile(id);
    if (file.IsEmptyPath())
        return Store::NoFolder;
    // A host that has saved nothing yet has an empty store, not a faulty one. Answering Read with
    // an undefined store lets the first save create the file.
    if (!file.FileExists())
        return Store::Read;
    std::string text;
    if (!CFileManipulator::ReadRegularFile(Utf8Path(file), text))
        return Store::Unreadable;
    if (text.empty())
        return Store::Read;
    QJsonParseError error;
    const QJsonDocument document =
        QJsonDocument::fromJson(QByteArray(text.data(), static_cast<int>(text.size())), &error);
    // A well-formed array is refused too, since values are addressed by name: {"a":1} passes, [1]
    // is Unreadable.
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return Store::Unreadable;
    store = json::parse(text);
    return Store::Read;
}

json::jobject Persist::loadData(std::string const& id)
{
    json::jobject store;
    if (readStore(id, store) != Store::Read)
        return json::jobject();
    return store;
}

bool Persist::saveData(std::string const& id, json::jobject const& data)
{
    const COrvelFilePath file = StoreFile(id);
    if (file.IsEmptyPath())
        return false;
    const COrvelDirectoryPath folder = file.GetDirectoryPath();
    // The folder may be missing before the first save. Whether saveData succeeds is decided by the
    // write below, not by this step.
    if (!folder.DirectoryExists())
        CDirectoryManipulator::CreateDirectory(folder);
    const std::string text = data.toString();
    return AtomicFileReplace::WriteFile(Utf8Path(file), text.data(), text.size());
}

template <typename Change>
RouteStatus Persist::changeStore(const json::jobject& params, Change change)
{
    if (!IsOwnStore(params))
        return Fail(kNotTheCaller);
    const std::string id = params["id"].stringValue();
    json::jobject store;
    switch (readStore(id, store)) {
    case Store::NoFolder:
        return Fail(kNotSaved);
    case Store::Unreadable:
        return Fail(kUnreadable);
    case Store::Read:
        break;
    }
    // A missing or empty file leaves the store undefined; it becomes an empty object here so that
    // the change has something to set members on.
    if (!store.isObject())
        store = json::parse("{}");
    change(store);
    return saveData(id, store) ? RouteStatus(200, CAtlString()) : Fail(kNotSaved);
}

RouteStatus Persist::load(const json::jobject& params, RouteData& data)
{
    if (!IsOwnStore(params))
        return Fail(kNotTheCaller);
    const json::jobject store = loadData(params["id"].stringValue());
    const std::string key = params["key"].stringValue();
    // An absent key and a key stored as null both end in kNotLoaded, so a host cannot tell them
    // apart.
    const json::jobject value = store.isObject() && store.hasProperty(key) ? store[key] : json::jobject();
    if (value.isUndefined() || value.isNull())
        return Fail(kNotLoaded);
    data.result = value;
    return RouteStatus(200, CAtlString());
}

RouteStatus Persist::save(const json::jobject& params, RouteData& data)
{
    // A body that is no JSON value would leave a store that cannot be read.
    if (data.body.isUndefined())
        return Fail(kNoValue);
    const std::string key = params["key"].stringValue();
    const json::jobject value = data.body;
    return changeStore(params, [&](json::jobject& store) { store[key] = value; });
}

RouteStatus Persist::remove(const json::jobject& params, RouteData&)
{
    const std::string key = params["key"].stringValue();
    // The answer tells whether the store was written, not whether the key had been there.
    return changeStore(params, [&](json::jobject& store) { store.removeProperty(key); });
}

RouteStatus Persist::list(const json::jobject& params, RouteData& data)
{
    if (!IsOwnStore(params))
        return Fail(kNotTheCaller);
    const json::jobject store = loadData(params["id"].stringValue());
    std::vector<std::pair<std::string, int>> names;
    if (store.isObject())
        store.enumerate(names);
    // Only names are sent, not their values. With no names the loop adds nothing to the result and
    // the status is still 200.
    for (const auto& name : names)
        data.result.push(json::jobject(name.first));
    return RouteStatus(200, CAtlString());
}

} // namespace v1_0_0
