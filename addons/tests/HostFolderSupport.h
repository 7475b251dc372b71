// Add-on hosts with folders of the test's own: a registry that the server
// asks for their access levels and their install and data folders, and a
// request as a host (with the key the server gave it) to any route handler.
#pragma once

#include "RouteTestSupport.h"

#include "APIServer.h"
#include "orvelfileutils.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <map>
#include <string>

class CFolderRegistry : public IAddonRegistry
{
public:
    struct Host {
        unsigned long level;
        std::string install;
        std::string data;
    };
    bool getAccessLevel(const std::string& id, unsigned long& level) override
    {
        const auto found = hosts.find(id);
        if (found == hosts.end())
            return false;
        level = found->second.level;
        return true;
    }
    COrvelDirectoryPath getHostFolder(const std::string& id, bool installFolder) override
    {
        const auto found = hosts.find(id);
        if (found == hosts.end())
            return COrvelDirectoryPath();
        return COrvelDirectoryPath(CAtlString((installFolder ? found->second.install : found->second.data).c_str()));
    }
    std::map<std::string, Host> hosts;
};

// A host with an install folder and a data folder under `root`, both made.
inline void AddHost(CFolderRegistry& registry, const QTemporaryDir& root, const std::string& id)
{
    const std::string base = root.path().toStdString() + "/" + id;
    QDir().mkpath(QString::fromStdString(base + "/install"));
    QDir().mkpath(QString::fromStdString(base + "/data"));
    registry.hosts[id] = {0x8000, base + "/install", base + "/data"};
}

inline bool WriteBytes(const std::string& path, const std::string& bytes)
{
    QDir().mkpath(QString::fromStdString(path.substr(0, path.rfind('/'))));
    QFile file(QString::fromStdString(path));
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
           file.write(bytes.data(), static_cast<qint64>(bytes.size())) == static_cast<qint64>(bytes.size());
}

inline std::string ReadBytes(const std::string& path)
{
    QFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::ReadOnly))
        return std::string();
    return file.readAll().toStdString();
}

inline boost::shared_ptr<Tallix::Message> SendAsHost(CAPIHandler& routes, CAPIServer& server, const std::string& host,
                                                     Tallix::Methods::Enumeration method, const std::string& path,
                                                     const std::string& body = std::string())
{
    boost::shared_ptr<Tallix::Message> message =
        MakeRequest(method, path, body, std::string(), host.empty() ? std::string() : server.IssueHostKey(host));
    CRect dirty(0, 0, 0, 0);
    EXPECT_TRUE(routes.doRouteForMessage(message, dirty)) << path;
    return message;
}
