// The add-on server of the program, measured from outside: wrk against a
// small static add-on file and a JSON route, beside nginx serving the same
// file; Python's websockets clients against our WebSocket stack and the
// websockets module's own server (round trip of a 100-byte message, events
// delivered to 50 connected clients). The program runs offscreen in this
// process, so that its GUI-thread routes are answered while the tools run.
#include "BenchHarness.h"
#include "ProgramHarness.h"

#include "FSSDKAddons.h"
#include "FSSDKServer.h"
#include "message.h"
#include "server.h"
#include "stringbuffer.h"
#include "websocketsupport.h"

#include <QFile>
#include <QHostAddress>
#include <QProcess>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
#include <QTimer>

#include <vector>

namespace {

// Sets how many add-ons are written, how many keys are read and how many sockets listen on each
// side. The row names and notes spell out 50 as text, and wrk's -c50 is separate, so a change here
// must be carried there by hand.
const int kListeners = 50;
const char kRoute[] = "pages/list/";

// Pads the number to two digits, so 7 gives com.example.bench07. The same id names the folder,
// fills the manifest and appears in the URLs, so all of them must come from here.
QString AddonId(int n)
{
    return QString("com.example.bench%1").arg(n, 2, 10, QChar('0'));
}

// About the size of a small add-on page or script.
QByteArray StaticFile()
{
    QByteArray page = "<!DOCTYPE html><html><head><title>add-on</title></head><body>\n";
    // The opening line is 62 bytes and each paragraph 65, so the loop stops after 15 paragraphs at
    // 1037 bytes; the closing tags bring the file to 1052.
    while (page.size() < 1000)
        page += "<p>A small static file of an add-on, served as it is stored.</p>\n";
    return page + "</body></html>\n";
}

// Replaces any earlier content of the file. The parent folder must already exist, and a write that
// takes fewer bytes than given counts as a failure.
bool Write(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// The add-on folders and the settings that load them, unsigned, in
// developer mode.
bool PrepareAddons(const QString& folder)
{
    bool ok = true;
    for (int n = 0; n < kListeners; ++n) {
        const QString dir = folder + "/" + AddonId(n);
        QDir().mkpath(dir);
        // Once one write has failed, the && skips the remaining ones, so a single false result
        // stands for the whole set. The add-ons differ only in their id.
        ok = ok && Write(dir + "/manifest.xml",
                         ("<?xml version=\"1.0\"?>\n<manifest><id>" + AddonId(n) +
                          "</id><version>1.0.0</version><minimum-version>1.0.0</minimum-version>"
                          "<access-level>addon</access-level><content></content></manifest>")
                             .toUtf8()) &&
             Write(dir + "/index.html", "<p>bench</p>") && Write(dir + "/static.html", StaticFile());
    }
    QSettings settings;
    settings.setValue(FoliosetSettings::ExtensionDeveloperModeKey, "true");
    settings.setValue("Software/Orvel Technologies/Folioset Software/Orvel Folioset/Settings/PathAddons", folder);
    // Pushes the values out to the settings store now, so that they can be read through another
    // settings object when the program starts.
    settings.sync();
    return ok;
}

// Runs a tool to its end while the program's event loop goes on, so that
// the routes handed to the GUI thread are answered at once.
QString RunPumping(const QString& program, const QStringList& arguments, int seconds = 120)
{
    // Returns the tool's standard output, or an empty string when it timed out or could not start.
    // The exit code is not looked at: callers notice a failure because an empty text matches no
    // pattern and converts to the number 0.
    QProcess process;
    // Keeping the channels apart leaves only the result on standard output, which callers parse as
    // a number or compare byte for byte.
    process.setProcessChannelMode(QProcess::SeparateChannels);
    QEventLoop loop;
    QObject::connect(&process, QOverload<int, QProcess::ExitStatus>::of(&QProcess::finished), &loop,
                     &QEventLoop::quit);
    // A program that cannot be started never emits finished, so without this connection the loop
    // would wait for the whole time limit.
    QObject::connect(&process, &QProcess::errorOccurred, &loop, &QEventLoop::quit);
    QTimer::singleShot(seconds * 1000, &loop, &QEventLoop::quit);
    process.start(program, arguments);
    // If the start has already failed here, the quit came before the loop ran and is lost;
    // entering the loop would then block until the timer fires.
    if (process.state() != QProcess::NotRunning)
        loop.exec();
    // Still running after the loop means that the time limit ended it. The process is killed and
    // waited for, and its partial output is dropped so that it can't pass for a result.
    if (process.state() != QProcess::NotRunning) {
        process.kill();
        process.waitForFinished();
        return QString();
    }
    const QByteArray errors = process.readAllStandardError();
    if (!errors.isEmpty())
        std::printf("NOTE\t%s: %s\n", qPrintable(program), errors.left(300).constData());
    return QString::fromUtf8(process.readAllStandardOutput());
}

int FreePort()
{
    // Port 0 lets the system choose a free port. The probe closes when the function returns, which
    // releases the number for the server that is to bind it.
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

// A value that could not be read from wrk's report stays 0.
struct Load {
    double perRequest = 0; // seconds
    double p99 = 0;        // seconds
    bool clean = false;    // every answer a success, and some answers
};

// Converts a figure with wrk's unit to seconds: 1.25 with ms gives 0.00125, and 2 with m gives
// 120. Any other unit is taken as seconds.
double LatencySeconds(const QString& number, const QString& unit)
{
    const double value = number.toDouble();
    return unit == "us" ? value / 1e6 : unit == "ms" ? value / 1e3 : unit == "m" ? value * 60 : value;
}

// 50 keep-alive connections for a few seconds.
Load Wrk(const QString& url, const QStringList& headers = QStringList())
{
    QStringList arguments = {"-t4", "-c50", "-d3s", "--latency"};
    for (const QString& header : headers)
        arguments << "-H" << header;
    const QString out = RunPumping("wrk", arguments << url, 60);
    Load load;
    // The rate is turned into its inverse: 50000 requests per second become 0.00002 s, or 20 us.
    // That is the server's time per request over all connections together, not how long one
    // request waits; the percentile below measures that.
    const QRegularExpressionMatch rate = QRegularExpression("Requests/sec:\\s+([0-9.]+)").match(out);
    // In the unit, ms has to stand before m in the alternatives, or 3.10ms would be read as 3.10
    // minutes.
    const QRegularExpressionMatch p99 = QRegularExpression("\\n\\s+99%\\s+([0-9.]+)(us|ms|s|m)").match(out);
    const QRegularExpressionMatch total = QRegularExpression("([0-9]+) requests in").match(out);
    if (rate.hasMatch() && rate.captured(1).toDouble() > 0)
        load.perRequest = 1.0 / rate.captured(1).toDouble();
    if (p99.hasMatch())
        load.p99 = LatencySeconds(p99.captured(1), p99.captured(2));
    // wrk prints the Non-2xx and Socket errors lines only when there were such answers or errors,
    // so their absence together with a positive request count means that every answer was a
    // success.
    load.clean = total.hasMatch() && total.captured(1).toLongLong() > 0 && !out.contains("Non-2xx") &&
                 !out.contains("Socket errors");
    if (!load.clean)
        std::printf("NOTE\twrk %s: %s\n", qPrintable(url), qPrintable(out.simplified().left(300)));
    return load;
}

// nginx on a port of its own, serving the same file from a folder of its own;
// one process, as the user that runs the benchmark (no worker switches to
// another user that could not read the folder).
class Nginx
{
public:
    // Returns true only once a connection to the port succeeds, so a caller may send requests
    // right away. The port is set even when the start fails.
    bool Start(const QString& folder, const QByteArray& file)
    {
        QDir().mkpath(folder + "/www");
        QDir().mkpath(folder + "/temp");
        Write(folder + "/www/static.html", file);
        port = FreePort();
        // Without a master or a daemon, the process started here is the one that serves, so the
        // destructor's signal reaches it. The temp paths lie in the folder because an ordinary
        // user may not write to the default ones, and the high keepalive_requests stops nginx from
        // closing connections in the middle of a run.
        const QString conf = QString("worker_processes 1;\nmaster_process off;\ndaemon off;\nerror_log %1/error.log;\npid %1/nginx.pid;\n"
                                     "events { worker_connections 1024; }\n"
                                     "http {\n access_log off;\n client_body_temp_path %1/temp/body;\n"
                                     " proxy_temp_path %1/temp/proxy;\n fastcgi_temp_path %1/temp/fastcgi;\n"
                                     " uwsgi_temp_path %1/temp/uwsgi;\n scgi_temp_path %1/temp/scgi;\n"
                                     " keepalive_requests 100000000;\n"
                                     " types { text/html html; }\n"
                                     " server { listen 127.0.0.1:%2; root %1/www; }\n}\n")
                                 .arg(folder)
                                 .arg(port);
        Write(folder + "/nginx.conf", conf.toUtf8());
        m_process.start("/usr/sbin/nginx", {"-p", folder, "-c", folder + "/nginx.conf"});
        if (!m_process.waitForStarted(10000))
            return false;
        // A started process may not be listening yet. A refused connection returns at once, so the
        // 50 ms pause sets the pace, and 100 tries give nginx about five seconds.
        for (int i = 0; i < 100; ++i) {
            QTcpSocket probe;
            probe.connectToHost(QHostAddress::LocalHost, port);
            if (probe.waitForConnected(100))
                return true;
            QThread::msleep(50);
        }
        return false;
    }
    ~Nginx()
    {
        // Asks nginx to end, kills it after five seconds if it has not, and waits either way, so
        // that no server outlives this object.
        if (m_process.state() != QProcess::NotRunning) {
            m_process.terminate();
            if (!m_process.waitForFinished(5000))
                m_process.kill();
            m_process.waitForFinished();
        }
    }
    int port = 0;

private:
    QProcess m_process;
};

// The websockets module's own server, in Python.
class ReferenceServer
{
public:
    bool Start(const QString& script, const QString& folder)
    {
        const QString portFile = folder + "/reference.port";
        // The port file is how the script reports its port. One left from an earlier run would be
        // read as the answer before the new server has written its own.
        QFile::remove(portFile);
        m_process.start("/usr/bin/python3", {script, "server", portFile});
        if (!m_process.waitForStarted(10000))
            return false;
        // Polls for up to about ten seconds. A file that is missing or still empty leaves the port
        // at 0, so the loop goes on.
        for (int i = 0; i < 200 && port <= 0; ++i) {
            QThread::msleep(50);
            QFile file(portFile);
            if (file.open(QIODevice::ReadOnly))
                port = file.readAll().trimmed().toInt();
        }
        return port > 0;
    }
    ~ReferenceServer()
    {
        m_process.kill();
        m_process.waitForFinished();
    }
    int port = 0;

private:
    QProcess m_process;
};

// Our WebSocket stack as the add-on server runs it, echoing every text
// frame from the daemon thread that read it.
class EchoServer
{
public:
    bool Start()
    {
        m_server.reset(new Tallix::Server(true, nullptr, nullptr));
        m_server->WSDataReceived.connect([](boost::shared_ptr<Tallix::Server>& server,
                                            boost::shared_ptr<Tallix::Client>& client,
                                            boost::shared_ptr<Tallix::WSData>& data) {
            // Other kinds of data get no answer. The echo goes back to the same client on the
            // channel it came in on.
            if (data->Kind == Tallix::WSData::TextReceived)
                server->WriteThroughWebSocket(client, data->Channel, data->Data);
        });
        m_server->Start(Tallix::U16(u"http://127.0.0.1:0/"), true);
        if (m_server->BlockUntil(Tallix::ServerStates::Started, 10) != Tallix::ServerStates::Started)
            return false;
        // The URL asked for port 0, so the real port is known only after the server has started. A
        // missing address gives 0, which counts as a failed start.
        port = m_server->Address ? m_server->Address->Port : 0;
        return port > 0;
    }
    ~EchoServer()
    {
        if (m_server)
            m_server->Stop(5);
    }
    int port = 0;

private:
    boost::shared_ptr<Tallix::Server> m_server;
};

// Cuts the key out of the add-on's URL: everything after "hostkey=", which is 8 characters long,
// up to the end of the text. An empty result means that the add-on has no URL or the URL has no
// key, and main takes it as not loaded.
QString HostKey(const QString& id)
{
    CAtlString url;
    if (!FSSDK::Addons::GetAddonUrl(CAtlString(id), url))
        return QString();
    const QString text(url);
    const int at = text.indexOf("hostkey=");
    return at < 0 ? QString() : text.mid(at + 8);
}

// Turns seconds into a row's unit: a scale of 1e6 gives microseconds, 1e3 milliseconds.
Bench::Samples Samples(const std::vector<double>& seconds, double scale)
{
    Bench::Samples samples;
    for (double s : seconds)
        samples.values.push_back(s * scale);
    return samples;
}

} // namespace

// Each stage relies on the one before: folders and settings, the program, its port and keys, then
// the HTTP and the WebSocket measurements. Without a first page or loaded add-ons it ends early
// through Bench::Finish, while a missing nginx or reference server only skips its own part.
int main(int argc, char** argv)
{
    const int rounds = Bench::Rounds(argc, argv, 3);
    const QString scratch = argc > 2 ? argv[2] : "/tmp/folioset-bench-addon";
    // Deletes the whole folder with its content, so a second argument must name one that may be
    // lost.
    QDir(scratch).removeRecursively();
    QDir().mkpath(scratch);
    const QString script = QString(BENCH_SOURCE_DIR) + "/websocket_reference.py";

    Bench::Program program(argc, argv, scratch + "/program");
    // Has to come before Start, so that the add-on folders and the settings naming them are in
    // place when the program comes up.
    Bench::Verify(PrepareAddons(scratch + "/addons"), "the add-on folders are written");
    if (!program.Start(1280, 1024)) {
        Bench::Verify(false, "the program shows its first page");
        return Bench::Finish();
    }
    const int port = FSSDK::Server::GetPort();
    std::vector<QString> keys;
    // The order matters: keys[n] belongs to AddonId(n), and the listener URLs below pair them by
    // index.
    for (int n = 0; n < kListeners; ++n)
        keys.push_back(HostKey(AddonId(n)));
    bool loaded = port > 0;
    for (const QString& key : keys)
        loaded = loaded && !key.isEmpty();
    Bench::Verify(loaded, "the add-on server listens and the 50 add-ons are loaded");
    if (!loaded)
        return Bench::Finish();

    const QByteArray file = StaticFile();
    Nginx nginx;
    const bool nginxUp = nginx.Start(scratch + "/nginx", file);
    Bench::Verify(nginxUp, "nginx serves on a port of its own");
    const QString ours = QString("http://127.0.0.1:%1/").arg(port);
    const QString staticOurs = ours + "addon/" + AddonId(0) + "/static.html";
    const QString staticNginx = QString("http://127.0.0.1:%1/static.html").arg(nginx.port);
    const QString jsonOurs = ours + "1.0.0/" + kRoute;
    // Checked before any timing, so that both sides are known to send the same bytes. The file is
    // plain ASCII, so the way through QString and back changes nothing.
    for (const QString& url : {staticOurs, staticNginx})
        Bench::Verify(RunPumping("curl", {"-s", url}).toUtf8() == file, "the static file as stored from " +
                                                                             url.toStdString());
    Bench::Verify(RunPumping("curl", {"-s", jsonOurs}).contains("\"index\":0"), "the page list from the JSON route");

    const std::string staticRate = "addon http: static file, 50 keep-alive connections, per request";
    const std::string staticTail = "addon http: static file, 99th percentile latency";
    const std::string jsonRate = "addon http: JSON route (page list), per request (ref: nginx file)";
    const std::string jsonTail = "addon http: JSON route (page list), 99th percentile latency";
    Bench::Goal(staticRate, "<= 2x nginx (half its rate)");
    Bench::Goal(jsonTail, "< 5 ms");
    if (nginxUp && (Bench::Selected("addon http"))) {
        std::vector<double> oursRate, oursTail, refRate, refTail, jsonRates, jsonTails;
        bool clean = true;
        for (int r = 0; r < rounds; ++r) {
            for (int side = 0; side < 2; ++side) {
                // Swaps the order from round to round, so that neither side always runs first:
                // round 0 takes ours and then nginx, round 1 nginx and then ours.
                const bool nginxTurn = (side == 0) == (r % 2 == 1);
                const Load load = Wrk(nginxTurn ? staticNginx : staticOurs);
                clean = clean && load.clean;
                (nginxTurn ? refRate : oursRate).push_back(load.perRequest);
                (nginxTurn ? refTail : oursTail).push_back(load.p99);
            }
            const Load json = Wrk(jsonOurs);
            clean = clean && json.clean;
            jsonRates.push_back(json.perRequest);
            jsonTails.push_back(json.p99);
        }
        Bench::Verify(clean, "every wrk answer was a success");
        Bench::Row(staticRate, Samples(oursRate, 1e6), Samples(refRate, 1e6), "us");
        Bench::Row(staticTail, Samples(oursTail, 1e3), Samples(refTail, 1e3), "ms");
        // nginx has no JSON route, so the static file's figures serve as the reference for both
        // JSON rows.
        Bench::Row(jsonRate, Samples(jsonRates, 1e6), Samples(refRate, 1e6), "us");
        Bench::Row(jsonTail, Samples(jsonTails, 1e3), Samples(refTail, 1e3), "ms");
        Bench::Note("HTTP: wrk -t4 -c50 -d3s per side and round; nginx runs one process, ours the program's "
                    "server threads; per request = 1 / requests per second");
    }

    EchoServer echo;
    ReferenceServer reference;
    // The reference server is not started when our echo server fails. Both objects are declared
    // after the program, so they are stopped before it is destroyed.
    const bool socketsUp = echo.Start() && reference.Start(script, scratch);
    Bench::Verify(socketsUp, "our echo and the reference server listen");
    const std::string trip = "addon websocket: round trip of a 100-byte message";
    const std::string fan = "addon websocket: events to 50 clients, per event delivered";
    const std::string fanApart = "addon websocket: events to 50 clients, poster apart, per event delivered";
    Bench::Goal(trip, "<= reference");
    Bench::Goal(fan, "<= reference (at least its events per second)");
    if (socketsUp && Bench::Selected("addon websocket")) {
        std::vector<double> oursTrip, refTrip, oursFan, refFan, oursApart, refApart;
        QStringList oursListen, refListen;
        for (int n = 0; n < kListeners; ++n) {
            // The id and the key go in through one two-argument call, which replaces both markers
            // in a single pass; a percent sign inside a key is therefore not taken for a marker.
            oursListen << QString("ws://127.0.0.1:%1/1.0.0/events/%2/?hostkey=%3").arg(port).arg(AddonId(n), keys[n]);
            refListen << QString("ws://127.0.0.1:%1/listen").arg(reference.port);
        }
        const QString oursPost = ours + "1.0.0/events/postevent?hostkey=" + keys[0];
        const QString refPost = QString("ws://127.0.0.1:%1/post").arg(reference.port);
        // The closing note repeats this count and the 500 round trips as text, so they must be
        // changed together.
        const int events = 200;
        bool answered = true;
        for (int r = 0; r < rounds; ++r) {
            for (int side = 0; side < 2; ++side) {
                const bool refTurn = (side == 0) == (r % 2 == 1);
                // Round trips on our side go to the echo server's own port, while the fan-out runs
                // below use the program's add-on server.
                const QString url = QString("ws://127.0.0.1:%1/echo").arg(refTurn ? reference.port : echo.port);
                const double seconds = RunPumping("/usr/bin/python3", {script, "roundtrip", url, "500"}).toDouble();
                answered = answered && seconds > 0;
                (refTurn ? refTrip : oursTrip).push_back(seconds);
                const QString out = RunPumping("/usr/bin/python3", QStringList{script, "fanout", QString::number(events),
                                                                               refTurn ? refPost : oursPost} +
                                                                       (refTurn ? refListen : oursListen));
                // The script prints events per second and the row wants time per event: 50000
                // becomes 20 us. A failed run reads as 0, is stored as 0 instead of being divided
                // by, and makes the check after the loop fail.
                const double rate = out.toDouble();
                answered = answered && rate > 0;
                (refTurn ? refFan : oursFan).push_back(rate > 0 ? 1.0 / rate : 0);
                const double apart = RunPumping("/usr/bin/python3", QStringList{script, "fanout-apart", QString::number(events),
                                                                                refTurn ? refPost : oursPost} +
                                                                        (refTurn ? refListen : oursListen))
                                         .toDouble();
                answered = answered && apart > 0;
                (refTurn ? refApart : oursApart).push_back(apart > 0 ? 1.0 / apart : 0);
            }
        }
        Bench::Verify(answered, "every echo came back and every listener got every event");
        Bench::Row(trip, Samples(oursTrip, 1e6), Samples(refTrip, 1e6), "us");
        Bench::Row(fan, Samples(oursFan, 1e6), Samples(refFan, 1e6), "us");
        Bench::Row(fanApart, Samples(oursApart, 1e6), Samples(refApart, 1e6), "us");
        Bench::Note("WebSocket: the same Python websockets clients time both sides (median of 500 round trips; "
                    "200 events to 50 listeners). Ours: the echo is our WebSocket stack as the add-on server runs "
                    "it; events are posted to the add-on server's event route and pushed to 50 add-ons' sockets. "
                    "Reference: the websockets module's server, events sent to it as messages and broadcast. "
                    "In the first row both posters are coroutines of the listeners' process that never wait for "
                    "an answer: ours writes its requests pipelined on one keep-alive connection and reads the "
                    "answers (each a 200) as they come, the reference's sends messages; every listener checks it "
                    "got every event in order. Poster apart: the poster in a process of its own, as an add-on page "
                    "posts from its own; ours there waits for each answer before the next request");
    }
    return Bench::Finish();
}
