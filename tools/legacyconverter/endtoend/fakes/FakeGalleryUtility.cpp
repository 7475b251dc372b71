// Gallery rewrites for the tests. An item or template file is taken as the
// old lesson it stands for, unless it begins with "unreadable". A
// collection file lists one old lesson and its kind per line ("a.qvk 2"),
// beside the collection; its items are to be made in the folder "<name>
// items" beside it. "unreadable" fails the rewrite.
#include "CGalleryUtility.h"
#include "FakeConverters.h"

#include "FileManipulator.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QStringList>

namespace {

QString PathOf(const COrvelFilePath& file)
{
    return QString::fromUtf8(file.GetFilePathStringA_UTF8().GetString());
}

COrvelFilePath FileAt(const QString& path)
{
    return COrvelFilePath(CAtlString(path.toUtf8().constData()));
}

QByteArray ContentOf(const COrvelFilePath& file)
{
    QFile in(PathOf(file));
    return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray("unreadable");
}

bool CopyAsLesson(const COrvelFilePath& source, const COrvelFilePath& lesson, const char* event)
{
    FakeConverterEvents().push_back(event);
    const QByteArray content = ContentOf(source);
    if (content.startsWith("unreadable"))
        return false;
    QFile::remove(PathOf(lesson));
    return QFile::copy(PathOf(source), PathOf(lesson));
}

} // namespace

bool CGalleryUtility::CreateQVKFromQVT(const COrvelFilePath& source, const COrvelFilePath& lesson)
{
    return CopyAsLesson(source, lesson, "qvt");
}

bool CGalleryUtility::CreateQVKFromQVI(const COrvelFilePath& source, const COrvelFilePath& lesson)
{
    return CopyAsLesson(source, lesson, "qvi");
}

bool CGalleryUtility::CreateQVKFromQVC(const COrvelFilePath& source, COrvelFilePathArray& lessons,
                                       COrvelFilePathArray& items,
                                       CAtlArray<eLegacyFileType>& kinds)
{
    FakeConverterEvents().push_back("qvc");
    const QByteArray content = ContentOf(source);
    if (content.startsWith("unreadable"))
        return false;
    const QFileInfo collection(PathOf(source));
    const QDir folder = collection.dir();
    const QString itemFolder = folder.filePath(collection.completeBaseName() + " items");
    QDir().mkpath(itemFolder);
    for (const QByteArray& line : content.split('\n')) {
        const QList<QByteArray> fields = line.simplified().split(' ');
        if (fields.size() != 2)
            continue;
        const QString lesson = folder.filePath(QString::fromUtf8(fields[0]));
        lessons.Add(FileAt(lesson));
        items.Add(FileAt(itemFolder + "/" + QFileInfo(lesson).completeBaseName() + ".galleryitem"));
        kinds.Add(static_cast<eLegacyFileType>(fields[1].toInt()));
    }
    return true;
}
