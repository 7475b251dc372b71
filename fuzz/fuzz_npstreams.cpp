// The URLs a movie asks the host to stream: whatever the text, the file it
// is served must be a regular file inside the movie's folder or the
// document's working folder (here also the current folder), never the one
// beside them, and nothing may be opened to decide.
#include "FuzzSupport.h"

#include "NSPluginHostWnd.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>

#include <string>
#include <unistd.h>

namespace {

std::string root;
QString lesson;
QString work;

bool Inside(const QString& path, const QString& folder)
{
    const QString canonical = QFileInfo(folder).canonicalFilePath();
    return path.startsWith(canonical + "/");
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    FuzzSupport::EnsureApplication();
    root = FuzzSupport::MakeTempFolder("npstreams");
    const QString base = QString::fromStdString(root);
    lesson = base + "/lesson";
    work = base + "/work";
    QDir().mkpath(lesson + "/sub");
    QDir().mkpath(work);
    QDir().mkpath(base + "/outside");
    for (const QString& path : {lesson + "/movie.swf", lesson + "/sub/inner.txt", work + "/here.txt",
                                base + "/outside/secret.txt"}) {
        QFile file(path);
        FuzzSupport::Check(file.open(QIODevice::WriteOnly), "cannot write the fixture");
        file.write("x");
    }
    QFile::link(base + "/outside/secret.txt", lesson + "/link.txt");
    QFile::link(base + "/outside", lesson + "/away");
    FuzzSupport::Check(chdir(work.toUtf8().constData()) == 0, "cannot enter the working folder");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzSupport::OutsideAccessWatch watch({root});
    const QString url = QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<int>(size));
    const QString served = NSPluginHostWnd::ServedFilePath(url, lesson, work);
    if (served.isEmpty())
        return 0;
    FuzzSupport::Check(QFileInfo(served).isFile(), "served something that is no file");
    FuzzSupport::Check(Inside(served, lesson) || Inside(served, work), "served a file outside both folders");
    FuzzSupport::Check(!served.endsWith("secret.txt"), "served the file beside the folders");
    return 0;
}
