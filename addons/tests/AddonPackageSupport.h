// A private temporary tree, settings and a current document for the add-on
// handler tests, and ".addon" packages written with the ZIP library.
#pragma once

#include "AddonTestSupport.h"
#include "PackageTestSupport.h"
#include "SettingsSandbox.h"

#include "AddonHandler.h"
#include "DirectoryManipulator.h"
#include "FSSDKSettings.h"
#include "Preference.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QByteArray>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include <zip.h>

namespace {

typedef std::vector<std::pair<std::string, std::string>> Entries;

inline bool WriteZip(const std::string& path, const Entries& entries)
{
    int error = 0;
    zip_t* archive = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!archive)
        return false;
    for (const auto& entry : entries) {
        zip_source_t* source = zip_source_buffer(archive, entry.second.data(), entry.second.size(), 0);
        if (!source || zip_file_add(archive, entry.first.c_str(), source, ZIP_FL_ENC_UTF_8) < 0) {
            zip_source_free(source);
            zip_discard(archive);
            return false;
        }
    }
    return zip_close(archive) == 0;
}

// A manifest listing the files given (path and digest of their bytes).
inline std::string AddonManifest(const std::string& id, const std::string& version, const Entries& files,
                                 const std::string& access = "addon")
{
    std::string text = "<?xml version=\"1.0\"?>\n<manifest><id>" + id + "</id><version>" + version +
                       "</version><minimum-version>1.0.0</minimum-version><access-level>" + access +
                       "</access-level><content>";
    for (const auto& file : files)
        text += "<file path=\"" + file.first + "\" hash=\"" + Sha1Hex(file.second) + "\"/>";
    return text + "</content></manifest>";
}

inline std::string Utf8(const CAtlString& text)
{
    return CAtlStringA(text).GetString();
}

inline std::string ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline bool Exists(const std::string& path)
{
    return QFileInfo::exists(QString::fromStdString(path));
}

} // namespace

// Temporary files, add-on data (below the data folder) and the preference tree live in private
// folders, a document is current, and packages are signed with a test key.
class AddonWorld : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const char* before = std::getenv("TMPDIR");
        hadTmp = before != nullptr;
        if (hadTmp)
            savedTmp = before;
        ::setenv("TMPDIR", temp.path().toUtf8().constData(), 1);
        const char* data = std::getenv("XDG_DATA_HOME");
        hadData = data != nullptr;
        if (hadData)
            savedData = data;
        ::setenv("XDG_DATA_HOME", (temp.path() + "/data").toUtf8().constData(), 1);
        root = temp.path().toStdString() + "/packages";
        QDir().mkpath(QString::fromStdString(root));
        app.OpenDocument();
        key = MakeKey();
        FSSDK::Settings::ClearForTesting();
    }

    void TearDown() override
    {
        handler.reset();
        FSSDK::Settings::ClearForTesting();
        if (hadTmp)
            ::setenv("TMPDIR", savedTmp.c_str(), 1);
        else
            ::unsetenv("TMPDIR");
        if (hadData)
            ::setenv("XDG_DATA_HOME", savedData.c_str(), 1);
        else
            ::unsetenv("XDG_DATA_HOME");
    }

    // The add-on folders the handler searches.
    void UseFolders(const std::string& value)
    {
        WritePreferenceString(PREFERENCE_SCOPE_USER,
                              L"Software\\Orvel Technologies\\Folioset Software\\Orvel Folioset\\Settings",
                              L"PathAddons", CAtlString(value.c_str()));
    }

    CAddonHandler& Handler()
    {
        if (!handler) {
            handler.reset(new CAddonHandler(25001, {CAtlString(L"1.0.0")}));
            handler->UseVerificationKeys({key.publicText});
            handler->SetHostKeyIssuer([](const std::string& host) { return "K-" + host; });
        }
        return *handler;
    }

    void DeveloperMode() { FSSDK::Settings::SetSetting(L"ExtensionDeveloperMode", L"true"); }

    // A package whose manifest lists `listed`; `extra` entries are stored
    // but not listed. Signed unless asked otherwise.
    std::string Package(const std::string& file, const std::string& manifest, const Entries& files,
                        bool sign = true, const std::string& folder = std::string())
    {
        const std::string where = folder.empty() ? root : folder;
        QDir().mkpath(QString::fromStdString(where));
        Entries entries = files;
        entries.push_back({"manifest.xml", manifest});
        if (sign)
            entries.push_back({"manifest.sig", Sign(key, manifest)});
        const std::string path = where + "/" + file;
        EXPECT_TRUE(WriteZip(path, entries));
        return path;
    }

    std::string SignedAddon(const std::string& file, const std::string& id, const std::string& version,
                            const Entries& files = {{"index.html", "<p>tool</p>"}})
    {
        return Package(file, AddonManifest(id, version, files), files);
    }

    bool Load(const std::string& path) { return Handler().loadAddonFromPackage(COrvelFilePath(CAtlString(path.c_str()))); }

    std::set<CAtlString> Ids()
    {
        std::set<CAtlString> ids;
        Handler().getAddonsList(ids);
        return ids;
    }

    // Makes the current document's set without any add-on folder.
    void NewSet()
    {
        UseFolders(temp.path().toStdString() + "/none");
        ASSERT_TRUE(Handler().loadAddonsForNewDocument());
    }

    QTemporaryDir temp;
    SettingsSandbox settings;
    CTestApplication app;
    TestKey key;
    std::string root;
    boost::shared_ptr<CAddonHandler> handler;

private:
    bool hadTmp = false;
    std::string savedTmp;
    bool hadData = false;
    std::string savedData;
};
