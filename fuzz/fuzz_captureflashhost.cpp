// What a movie hands the capture tool's Flash player host: the URLs it asks
// to be streamed and the commands it sends. The first byte chooses which;
// a URL may only ever name a regular file inside the movie's folder, and
// commands are answered 1 without opening anything.
#include "FuzzSupport.h"

#include "CaptureNSPluginHostFlashContainer.h"
#include "CaptureNSPluginHostWnd.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstdlib>
#include <string>

namespace {

std::string temporary;
QString movies;

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    FuzzSupport::EnsureApplication();
    temporary = FuzzSupport::MakeTempFolder("fuzz-captureflashhost");
    setenv("TMPDIR", temporary.c_str(), 1);
    // No player in this home folder: the host never loads one.
    setenv("HOME", temporary.c_str(), 1);
    movies = QString::fromStdString(temporary) + "/movies";
    QDir().mkpath(movies + "/sub");
    for (const char* name : {"/movie.swf", "/data.xml", "/sub/inner.txt", "/../secret.txt"}) {
        QFile file(movies + name);
        file.open(QIODevice::WriteOnly);
        file.write("x");
    }
    QFile::link(movies + "/../secret.txt", movies + "/link.txt");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const QByteArray rest(reinterpret_cast<const char*>(data + 1), int(size - 1));
    if (data[0] % 2 == 0) {
        const QString served = capture::NSPluginHostWnd::ServedFile(movies, QString::fromLatin1(rest));
        if (!served.isEmpty()) {
            const QString folder = QFileInfo(movies).canonicalFilePath() + "/";
            FuzzSupport::Check(served.startsWith(folder), "a file outside the movie's folder was served");
            FuzzSupport::Check(QFileInfo(served).isFile(), "something other than a regular file was served");
        }
        return 0;
    }
    FuzzSupport::OutsideAccessWatch watch({temporary + "/"});
    const int split = rest.indexOf('\0');
    const CAtlStringA command(rest.left(split < 0 ? rest.size() : split).constData());
    const CAtlStringA argument(split < 0 ? "" : rest.mid(split + 1).constData());
    capture::CNSPluginHostFlashContainer container(nullptr);
    FuzzSupport::Check(container.FSCommandHandler(command, argument) == 1, "a command was not answered 1");
    return 0;
}
