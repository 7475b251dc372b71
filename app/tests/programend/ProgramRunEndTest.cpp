// The program run from its start to its end, as main runs it: a gallery
// download still running when the window closes is stopped, and the
// Download folder is emptied; nothing is made among the machine-wide
// settings, which run as root it could write. Its own process: the program
// makes and ends the application itself.
#include "FSSDKServer.h"
#include "FoliosetStartup.h"
#include "GalleryDownload.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;

// Answers one request on 127.0.0.1 with the start of a long body, then
// sends nothing more and notes when the client closes the connection.
class StallingServer
{
public:
    StallingServer()
    {
        m_listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (m_listener < 0 || ::bind(m_listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
            ::listen(m_listener, 1) != 0 ||
            ::getsockname(m_listener, reinterpret_cast<sockaddr*>(&address), &length) != 0)
            return;
        m_port = ntohs(address.sin_port);
        m_thread = std::thread([this] { serve(); });
    }
    ~StallingServer()
    {
        m_stop = true;
        if (m_thread.joinable())
            m_thread.join();
        if (m_listener >= 0)
            ::close(m_listener);
    }
    int port() const { return m_port; }
    bool sentPart() const { return m_sentPart; }
    bool clientClosed() const { return m_clientClosed; }

private:
    // Waits for the socket to be readable, in short steps so that a stop
    // is seen; false once stopped.
    bool waitReadable(int fd)
    {
        pollfd entry{fd, POLLIN, 0};
        while (!m_stop) {
            if (::poll(&entry, 1, 20) > 0)
                return true;
        }
        return false;
    }
    void serve()
    {
        if (!waitReadable(m_listener))
            return;
        const int client = ::accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC);
        if (client < 0)
            return;
        std::string request;
        char buffer[4096];
        while (request.find("\r\n\r\n") == std::string::npos && waitReadable(client)) {
            const ssize_t got = ::recv(client, buffer, sizeof buffer, 0);
            if (got <= 0)
                break;
            request.append(buffer, size_t(got));
        }
        const std::string head = "HTTP/1.1 200 OK\r\nContent-Type: image/png\r\nContent-Length: 100000000\r\n\r\n";
        const std::string part(65536, 'x');
        m_sentPart = ::send(client, head.data(), head.size(), MSG_NOSIGNAL) == ssize_t(head.size()) &&
                     ::send(client, part.data(), part.size(), MSG_NOSIGNAL) == ssize_t(part.size());
        while (waitReadable(client)) {
            if (::recv(client, buffer, sizeof buffer, 0) <= 0) {
                m_clientClosed = true;
                break;
            }
        }
        ::close(client);
    }

    int m_listener = -1;
    int m_port = 0;
    std::atomic<bool> m_stop{false};
    std::atomic<bool> m_sentPart{false};
    std::atomic<bool> m_clientClosed{false};
    std::thread m_thread;
};

// A download whose owner only waits for it.
class RunningDownload : public CGalleryDownload
{
public:
    explicit RunningDownload(const CAtlString& url) : CGalleryDownload(url) {}

protected:
    void Progress(int) override {}
    void DetailProgress(unsigned long, unsigned long) override {}
    void Complete(long) override {}
};

QStringList entriesOf(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
}

template <class Condition>
bool waitFor(Condition condition, std::chrono::seconds limit)
{
    const Clock::time_point end = Clock::now() + limit;
    while (!condition()) {
        if (Clock::now() > end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

// What the start hook needs: set by the test before the program runs.
StallingServer* g_server = nullptr;
QString g_downloads;
long g_downloadId = -1;
bool g_flowing = false;

// Runs as the program makes its application: the download starts and is
// under way, its first bytes in the Download folder, before the window even
// exists, so that it is still running when the window closes.
void startDownload()
{
    const CAtlString url(QString("http://127.0.0.1:%1/picture.png").arg(g_server->port()));
    auto* download = new RunningDownload(url);
    g_downloadId = download->GetID();
    if (FAILED(download->Download()))
        return;
    g_flowing = waitFor(
        [] { return g_server->sentPart() && entriesOf(g_downloads).size() >= 2; }, std::chrono::seconds(30));
}

TEST(ProgramRunEndTest, TheProgramsEndStopsARunningDownloadAndEmptiesTheDownloadFolder)
{
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    for (const char* name : {"HOME", "XDG_CONFIG_HOME", "XDG_STATE_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME",
                             "TMPDIR"}) {
        const QString folder = home.filePath(QString::fromLatin1(name).toLower());
        ASSERT_TRUE(QDir().mkpath(folder));
        qputenv(name, QFile::encodeName(folder));
    }
    // The machine-wide settings, which the program reads only.
    const QString machine = home.filePath("machine");
    ASSERT_TRUE(QDir().mkpath(machine));
    for (QSettings::Format format : {QSettings::NativeFormat, QSettings::IniFormat})
        QSettings::setPath(format, QSettings::SystemScope, machine);
    // The window closes itself once the event loop runs, as the user would
    // close it.
    qputenv("FOLIOSET_TEST_CLOSE_AFTER_START", "1");
    // The add-on server listens where the system says, not on its own port.
    FSSDK::Server::SetFirstPortForTesting(0);
    g_downloads = home.filePath("Download");
    ASSERT_TRUE(QDir().mkpath(g_downloads));
    CGalleryDownload::DownloadDirectoryPath = COrvelDirectoryPath(CAtlString(g_downloads));
    // What an earlier download left.
    QFile earlier(g_downloads + "/earlier.png");
    ASSERT_TRUE(earlier.open(QIODevice::WriteOnly));
    earlier.write("half of a picture");
    earlier.close();
    StallingServer server;
    ASSERT_NE(0, server.port());
    g_server = &server;
    qAddPreRoutine(startDownload);

    char program[] = "folioset";
    char minimized[] = "-M";
    char quiet[] = "--nowelcomecenter";
    char* argv[] = {program, minimized, quiet, nullptr};
    int argc = 3;
    EXPECT_EQ(0, runFolioset(argc, argv));

    EXPECT_TRUE(g_flowing) << "the download was not under way when the window closed";
    CAtlArray<CGalleryDownload*> left;
    CGalleryDownload::GetAllDownloads(left);
    EXPECT_EQ(0u, left.GetCount()) << "a download outlived the program";
    EXPECT_TRUE(CGalleryDownload::GetUrl(g_downloadId).IsEmpty());
    EXPECT_EQ(QStringList(), entriesOf(g_downloads));
    EXPECT_TRUE(waitFor([&] { return server.clientClosed(); }, std::chrono::seconds(10)))
        << "the transfer was not stopped";
    EXPECT_EQ(QStringList(), entriesOf(machine)) << "made among the machine-wide settings";
    // A download the program left running can no longer be ended once the
    // application is gone: its transfer waits for events nothing delivers,
    // and joining it would keep a failing test from ever ending.
    if (left.GetCount() == 0)
        CGalleryDownload::CleanUp();
    CGalleryDownload::DownloadDirectoryPath = COrvelDirectoryPath();
    g_server = nullptr;
}

} // namespace
