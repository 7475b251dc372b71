// Seeds of the gallery's thumbnail harness: item files (zips made by the
// suite's ZIP layer) whose previews are pictures of several shapes and
// forms, one with a preview that is not a picture, and one without.
#include "SeedCorpus.h"

#include "orvelfileutils.h"
#include "ziphelper.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>

#include <string>

namespace {

// The bytes of an item file holding a page and, when given, this preview.
std::string ItemWith(const QByteArray* preview)
{
    const QString folder = QString::fromStdString(seeds::Root()) + "/gallery-thumbnail.tmp";
    QDir(folder).removeRecursively();
    QDir().mkpath(folder + "/content");
    QFile page(folder + "/content/page0.svg");
    page.open(QIODevice::WriteOnly);
    page.write("<svg/>");
    page.close();
    if (preview) {
        QFile picture(folder + "/content/preview.png");
        picture.open(QIODevice::WriteOnly);
        picture.write(*preview);
        picture.close();
    }
    const QString item = folder + "/item.galleryitem";
    CZipHelper::ZipFolderToFile(COrvelDirectoryPath(CAtlString(folder + "/content")),
                                COrvelFilePath(CAtlString(item)));
    const std::string bytes = seeds::ReadFile(item.toStdString());
    QDir(folder).removeRecursively();
    return bytes;
}

QByteArray Png(int width, int height, QImage::Format format)
{
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(qRgba(200, 40, 40, 180));
    image = image.convertToFormat(format);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

void WriteGalleryThumbnailSeeds()
{
    const struct {
        const char* name;
        int width, height;
        QImage::Format format;
    } pictures[] = {
        {"wide.galleryitem", 200, 100, QImage::Format_ARGB32},
        {"tall.galleryitem", 10, 40, QImage::Format_RGB32},
        {"grey.galleryitem", 68, 68, QImage::Format_Grayscale8},
        {"palette.galleryitem", 3, 300, QImage::Format_Indexed8},
    };
    for (const auto& p : pictures) {
        const QByteArray png = Png(p.width, p.height, p.format);
        seeds::Write("fuzz_gallerythumbnail", p.name, ItemWith(&png));
    }
    const QByteArray broken("not a picture");
    seeds::Write("fuzz_gallerythumbnail", "broken.galleryitem", ItemWith(&broken));
    seeds::Write("fuzz_gallerythumbnail", "bare.galleryitem", ItemWith(nullptr));
}

const seeds::SeedWriter registration(&WriteGalleryThumbnailSeeds);

} // namespace
