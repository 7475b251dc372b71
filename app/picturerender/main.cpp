// picturerender: draws the program's SVG pictures into the PNG files the
// program asks for by name, and writes the resource collection that lists
// them. Run at build time; any picture that does not draw fails the build.
//
//   picturerender LIST SVG_FOLDER OUT_FOLDER QRC_FILE
//
// Each line of LIST reads "output.png source.svg width height"; "#" starts
// a comment.
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QSaveFile>
#include <QSvgRenderer>
#include <QTextStream>

#include <cstdio>

namespace {

struct Picture {
    QString output;
    QString source;
    QSize size;
};

bool fail(const QString& message)
{
    std::fprintf(stderr, "picturerender: %s\n", qPrintable(message));
    return false;
}

bool readList(const QString& path, QVector<Picture>& pictures)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return fail(QStringLiteral("cannot read %1").arg(path));
    QTextStream in(&file);
    int lineNumber = 0;
    while (!in.atEnd()) {
        ++lineNumber;
        const QString line = in.readLine().section(QLatin1Char('#'), 0, 0).trimmed();
        if (line.isEmpty())
            continue;
        const QStringList fields = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        bool wideOk = false;
        bool highOk = false;
        const int width = fields.value(2).toInt(&wideOk);
        const int height = fields.value(3).toInt(&highOk);
        if (fields.size() != 4 || !wideOk || !highOk || width <= 0 || height <= 0 || width > 1024 || height > 1024)
            return fail(QStringLiteral("%1:%2: expected \"output source width height\"").arg(path).arg(lineNumber));
        // Each name is one resource beside the others: no folders, no twins.
        if (fields[0].contains(QLatin1Char('/')) || fields[0].startsWith(QLatin1Char('.')))
            return fail(QStringLiteral("%1:%2: %3 is not a plain file name").arg(path).arg(lineNumber).arg(fields[0]));
        for (const Picture& earlier : pictures)
            if (earlier.output == fields[0])
                return fail(QStringLiteral("%1:%2: %3 is listed twice").arg(path).arg(lineNumber).arg(fields[0]));
        pictures.append({fields[0], fields[1], QSize(width, height)});
    }
    return true;
}

bool hasInk(const QImage& image)
{
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) != 0)
                return true;
    return false;
}

int warnings = 0;

void countWarning(QtMsgType type, const QMessageLogContext&, const QString& text)
{
    std::fprintf(stderr, "%s\n", qPrintable(text));
    if (type != QtDebugMsg && type != QtInfoMsg)
        ++warnings;
}

bool render(const Picture& picture, const QDir& sources, const QDir& target)
{
    warnings = 0;
    QSvgRenderer svg(sources.filePath(picture.source));
    if (!svg.isValid())
        return fail(QStringLiteral("%1 is not a drawable SVG").arg(picture.source));
    QImage image(picture.size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    svg.render(&painter);
    painter.end();
    if (warnings != 0)
        return fail(QStringLiteral("%1 uses what the renderer does not draw").arg(picture.source));
    if (!hasInk(image))
        return fail(QStringLiteral("%1 draws nothing").arg(picture.source));
    // Written whole or not at all, so that a stopped build leaves no half file.
    QSaveFile out(target.filePath(picture.output));
    if (!out.open(QIODevice::WriteOnly) || !image.save(&out, "PNG") || !out.commit())
        return fail(QStringLiteral("cannot write %1").arg(out.fileName()));
    return true;
}

bool writeCollection(const QString& path, const QDir& target, const QVector<Picture>& pictures)
{
    QSaveFile out(path);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Text))
        return fail(QStringLiteral("cannot write %1").arg(path));
    QTextStream text(&out);
    text << "<!DOCTYPE RCC><RCC version=\"1.0\">\n<qresource prefix=\"/\">\n";
    const QDir qrcFolder = QFileInfo(path).absoluteDir();
    for (const Picture& picture : pictures)
        text << "  <file alias=\"resources/" << picture.output << "\">"
             << qrcFolder.relativeFilePath(target.absoluteFilePath(picture.output)) << "</file>\n";
    text << "</qresource>\n</RCC>\n";
    text.flush();
    return out.commit() || fail(QStringLiteral("cannot write %1").arg(path));
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    const QStringList arguments = application.arguments();
    if (arguments.size() != 5) {
        fail(QStringLiteral("usage: picturerender LIST SVG_FOLDER OUT_FOLDER QRC_FILE"));
        return 2;
    }
    QVector<Picture> pictures;
    if (!readList(arguments[1], pictures))
        return 1;
    const QDir sources(arguments[2]);
    QDir target(arguments[3]);
    if (!target.mkpath(QStringLiteral("."))) {
        fail(QStringLiteral("cannot make %1").arg(target.path()));
        return 1;
    }
    // A drawing that the renderer only partly understands fails the build
    // rather than showing up half drawn.
    qInstallMessageHandler(countWarning);
    for (const Picture& picture : pictures)
        if (!render(picture, sources, target))
            return 1;
    return writeCollection(arguments[4], target, pictures) ? 0 : 1;
}
